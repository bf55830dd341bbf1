#pragma once
// The stone round a boss arena. The arenas stand at the room's top left
// corner, with walls one or two cells thick, because the bosses' walls of
// bullets, flood lines and lasers are fixed room coordinates. The camera
// follows the hero past the room's edge, so this draws the floor's solid
// wall tiles over every cell of the view outside the room: past the edge the
// player sees wall, as in every other room, never the void.
#include "engine/core/instance.h"

namespace zk {

struct Sprite;

class objBossArenaEdge : public Instance {
    ZK_KIND_BODY(objBossArenaEdge)
  public:
    static constexpr int kSolidFrame = 15;  // the wall tile with wall on all four sides

    void on_create() override;
    void on_draw(Renderer& r) override;

  private:
    const Sprite* wall_look() const;
};

}  // namespace zk
