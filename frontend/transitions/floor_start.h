#pragma once
// [SECTION] The floor banner
// objFloorStart names the floor at the start of a game: a shadowed line grows
// from 60 toward 120 px, the floor's caption (small font) sits above it and
// its name (the language's font) below, low on the left of the view. It fades
// in from its 35th frame, holds, fades out from its 145th and goes (about 185
// frames). While the pause screen is open it neither moves on nor draws. The
// tutorial, the secret floor and the Challenge have no banner: one made there
// draws nothing and goes on its first step.
#include "engine/core/instance.h"
#include "state/globals.h"

namespace zk {

class objFloorStart : public Instance {
    ZK_KIND_BODY(objFloorStart)
  public:
    static constexpr int kShowFrom = 35;   // step the line starts to grow and the text to show
    static constexpr int kHideFrom = 145;  // step the fade-out starts

    double max_length = 120;  // px
    double length = 0.5;      // of max_length
    double alpha = 0;
    int step = 0;
    double offset = 100;  // px above the HUD's bottom edge

    void on_create() override;
    void on_step() override;
    void on_draw(Renderer& r) override;
    // True for the floor in play when it shows a banner.
    static bool floor_has_banner(const Globals& g);
    // True on the floors that never show one, named or not.
    static bool floor_refuses_banner(const Globals& g);
    ZK_FIELDS(objFloorStart, max_length, length, alpha, step, offset);

  private:
    bool pause_open() const;
};

}  // namespace zk
