#pragma once
// Boot: the first three rooms of the order.
//   rmInit (0)    its set-up script spawns objInit, which builds every
//                 global, registers the floors, loads the save files, picks
//                 the language and screen mode, starts the platform services
//                 and asks for sound group 1; when the group is in memory it
//                 goes to room 1.
//   rmStartup (1) objDelayInit waits a frame (and refreshes the screen mode
//                 once more on the Switch), then goes to room 2.
//   rmLogo (2)    boot is done (Game::booted); the logo cards (the front
//                 end's objLogo) lead into the tutorial while it is still
//                 needed, else to rmMenu (3).
// The set-up scripts of the first two rooms are registered here, by room
// name; the logo room's is the front end's.
#include "core/game.h"

namespace zk {

class objInit : public Instance {
    ZK_KIND_BODY(objInit)

  public:
    void on_create() override;  // the whole start-up, in order
    void on_timer(int n) override;
    void on_begin_step() override;  // waits for sound group 1

    int waiting_for_group = 0;  // 1 once group 1 was asked for, 0 before and after
    ZK_FIELDS(objInit, waiting_for_group);
};

class objDelayInit : public Instance {
    ZK_KIND_BODY(objDelayInit)

  public:
    void on_create() override;
    void on_timer(int n) override;
};

// The sound group boot waits for before play can begin.
constexpr int kBootSoundGroup = 1;

}  // namespace zk
