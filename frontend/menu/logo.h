#pragma once
// The logo room: three cards slide in from the right one after another, each
// pushing the last one out to the left, then the picture fades and a white
// flash leads into the menu room, or straight into the tutorial on a first
// run.
//
//   15 frames of black, then sndLogo and the first card
//   card 1 for 60 frames, cards 2 and 3 for 55 each
//   the fade: 0.06 a frame, about 17 frames
//
// Backspace (Escape) and, on phones, a touch hurry it on one step a press:
// the first card at once, the next card at once, or the fade at once. The
// console's logo shows out in full.
#include <vector>

#include "core/audio/audio.h"
#include "core/game.h"
#include "engine/core/instance.h"

namespace zk {

class objLogo : public Instance {
    ZK_KIND_BODY(objLogo)
  public:
    static constexpr int kWaitFrames = 15;       // black before the first card
    static constexpr int kFirstCardFrames = 60;  // the first card's time
    static constexpr int kCardFrames = 55;       // every later card's time
    static constexpr double kSlideStep = 0.075;  // animate a frame
    static constexpr double kFadeStep = 0.06;    // opacity a frame, once fading
    static constexpr int kTimerStart = 0, kTimerCard = 1;

    int started = 0;
    int fade = 0;
    double animate = 0;       // 0..1, the current card's slide
    int frame = 0;            // the current card, 0..2
    std::vector<int> cards;   // sprLogo frames in the order shown
    int delay = kCardFrames;  // frames of every card after the first
    int finished = 0;         // 1 once it has handed over
    VoiceId logo_voice;       // the playing sndLogo

    void on_create() override;
    void on_step() override;
    void on_timer(int n) override;
    void on_draw(Renderer& r) override;

    // One press of a skipping input.
    void skip();
    ZK_FIELDS(objLogo, started, fade, animate, frame, cards, delay, finished);

  private:
    void start();
    void begin_fade();
    void finish();
    bool skip_pressed();
};

}  // namespace zk
