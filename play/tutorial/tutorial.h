#pragma once
// [SECTION] The tutorial's own kinds
// The tutorial is the guided floor of rmTutorial01 to rmTutorial04. Its
// rooms play by the ordinary rules; these two kinds add the lessons that
// are not signs:
//
// objTutorial1Key shows where to touch to steer: the two touch zones and
// their arrow buttons, glowing over the view's lower part wherever the HUD's
// on-screen keys show (its opacity is multiplied by theirs, so it is
// invisible on a device without them). The first room makes it and it lives
// on through the tutorial's rooms; in any later room the first steering
// input starts its fade (120 frames' wait, then 0.0015 a frame). It goes
// with the first room outside the tutorial floor.
//
// objTutorial4Trigger is the last room's life-up lesson: once no plain core
// is lit it shows the life-up effect on the hero, without a hit point, once.
//
// Both live in play because the hint reads the HUD's key opacity.
#include "engine/core/instance.h"

namespace zk {

class objTutorial1Key : public Instance {
    ZK_KIND_BODY(objTutorial1Key)
  public:
    static constexpr int kFadeDelay = 120;       // frames from the first steer to the fade
    static constexpr double kFadeStep = 0.0015;  // opacity per frame
    static constexpr int kDepth = -88;

    double opacity = 1;
    int start_room = -1;  // room position it was made in
    int is_fading = 0;

    void on_create() override;
    void on_step() override;
    void on_timer(int n) override;
    void on_room_start() override;
    void on_draw(Renderer&) override {}
    void on_draw_display(Renderer& r) override;
    ZK_FIELDS(objTutorial1Key, opacity, start_room, is_fading);

  private:
    bool paused() const;
};

class objTutorial4Trigger : public Instance {
    ZK_KIND_BODY(objTutorial4Trigger)
  public:
    int triggered = 0;

    void on_end_step() override;
    void on_draw(Renderer&) override {}
    ZK_FIELDS(objTutorial4Trigger, triggered);
};

}  // namespace zk
