#pragma once
// After the Wizard falls: the ending room and the staff roll.
//
//   objEndingTower      rmEnding: the title's castle in its ending form,
//                       opening on a white flash while a flickering beam
//                       of light narrows over the tower and goes out; a
//                       story game fades to black from frame 320 and goes
//                       on to the staff roll, a Challenge run brings up its
//                       result 200 frames in and stays
//   objStaffRoll        rmStaffRoll: sndBG9 once, "Congratulations!", the
//                       credits sliding through on the music's beats (a
//                       page every 16 beats from beat 32), then the menu
//   objStaffRollPlayer  the hero running and hopping through the staff
//                       roll's hall from beat 32, standing at its far end
#include <string>
#include <vector>

#include "core/game.h"
#include "engine/core/instance.h"

namespace zk {

// [SECTION] The ending

class objEndingTower : public Instance {
    ZK_KIND_BODY(objEndingTower)
  public:
    static constexpr int kChallengeResultFrames = 200;
    static constexpr int kFadeStartFrames = 320;
    static constexpr double kBlackStep = 0.006;   // black_alpha a frame
    static constexpr double kBlackEnd = 1.8;      // the staff roll past this
    static constexpr double kScrollStep = 0.125;  // px a frame the clouds drift
    static constexpr double kCloudWidth = 320;
    static constexpr double kDeltaStep = 0.01;
    static constexpr double kAlphaStep = 0.007;
    static constexpr int kResultDepth = -90;
    static constexpr int kTimerResult = 0, kTimerFade = 1;

    double scroll = 0;   // 0..320 px
    double delta = 0;    // 0..2
    double alpha = 1.1;  // the flash and the beam, falling to 0
    int is_fading = 0;
    double black_alpha = 0;  // 0.. past 1.8
    int room_moved = 0;

    void on_create() override;
    void on_timer(int n) override;
    void on_step() override;
    void on_draw(Renderer& r) override;
    ZK_FIELDS(objEndingTower, scroll, delta, alpha, is_fading, black_alpha, room_moved);
};

// [SECTION] The staff roll

struct StaffRollSection {
    const char* heading;
    const char* lines;  // line breaks between names; empty for none
    double start, end;  // beats
};
// The credits, in the order they pass.
const std::vector<StaffRollSection>& staff_roll_sections();

class objStaffRoll : public Instance {
    ZK_KIND_BODY(objStaffRoll)
  public:
    static constexpr double kBpm = 139;
    static constexpr double kRunnerBeat = 32;
    static constexpr double kMenuBeat = 219;
    static constexpr int kMusicPriority = 100;
    static constexpr double kRunnerX = 200, kRunnerY = 340;
    static constexpr Colour kHeadingColour{255, 255, 0};

    double bpm = kBpm;
    double beat = 0;  // beats since the roll began
    int music = 0;    // 1 when sndBG9 was started
    int player_created = 0;
    int room_moved = 0;

    void on_create() override;
    void on_step() override;
    void on_draw(Renderer& r) override;
    ZK_FIELDS(objStaffRoll, bpm, beat, music, player_created, room_moved);
};

// One section: heading and lines slide in from the right during the two beats
// before `start` and out to the left during the last two before `end`.
void draw_staff_roll_text(Game& g, Renderer& r, const std::string& heading,
                          const std::string& lines, double beat, double start, double end);

class objStaffRollPlayer : public Instance {
    ZK_KIND_BODY(objStaffRollPlayer)
  public:
    static constexpr double kRunSpeed = 0.849;  // px/frame
    static constexpr double kStopX = 3920;
    static constexpr double kJumpSpeed = -5.5;  // px/frame
    static constexpr double kDustSpeed = 1.25;  // px/frame
    static constexpr int kLandFrames = 10;

    double hsp = kRunSpeed;  // px/frame
    double vsp = 0;          // px/frame, positive down
    int finished = 0;
    int land_frames = 0;  // frames frame 1 still shows

    void on_create() override;
    void on_step() override;
    void on_draw(Renderer& r) override;
    ZK_FIELDS(objStaffRollPlayer, hsp, vsp, finished, land_frames);
};

}  // namespace zk
