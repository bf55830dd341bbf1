#pragma once
// The story's still pictures: before 1F, 4F, 7F, 10F and 13F the cutscene
// room rmCutscene shows one picture of the witch's castle and types three
// lines of narration under it, a letter every two frames with a beep. Once
// the whole text has stood for half a second the player may leave (confirm,
// or a touch on phones), and the floor starts through the closing doors.
//
//   waiting (30 frames) -> typing (2 frames a letter) -> finishing (30
//   frames) -> leavable -> game_start
//
// The cutscene follows the floor in global.floor_current, however the floor
// was chosen (a story slot, stage select, a new game).
#include <string>

#include "core/game.h"
#include "engine/core/instance.h"

namespace zk {

class objCutsceneViewer : public Instance {
    ZK_KIND_BODY(objCutsceneViewer)
  public:
    static constexpr int kCount = 5;
    static constexpr int kStartDelay = 30;   // frames before the first letter
    static constexpr int kLetterFrames = 2;  // frames between letters
    static constexpr int kFinishDelay = 30;  // frames the full text stands first
    static constexpr double kTimeStep = 0.005;
    static constexpr int kMusicPriority = 100;
    static constexpr double kPictureToText = 135;  // px from the picture's centre to the text
    static constexpr int kNarrationMargin = 8;     // px kept clear at each side of a line
    static constexpr Colour kTextColour{255, 255, 0};
    // The timers: the next letter, and the end of the finishing wait.
    static constexpr int kTimerType = 0, kTimerSkipable = 1;

    int cutscene_index = 0;  // 0..4
    const Sprite* picture = nullptr;
    int length = 0;   // letters of the narration shown
    double time = 0;  // the wave layers' clock
    int is_skipable = 0;

    void on_create() override;
    void on_timer(int n) override;
    void on_step() override;
    void on_draw(Renderer& r) override;

    // The narration in the active language (empty without a table).
    std::string narration();
    // Letters (code points) in the narration.
    int narration_length();
    ZK_FIELDS(objCutsceneViewer, cutscene_index, picture, length, time, is_skipable);
};

// The cutscene of a floor index: 0 for 1F, 1 for 4F, ... 4 for 13F, -1 for a
// floor without one.
int cutscene_of_floor(int floor_index);

// The first `letters` code points of a UTF-8 text.
std::string utf8_prefix(const std::string& text, int letters);

}  // namespace zk
