#pragma once
// [SECTION] Stand-ins for rooms still being built
// A room not designed yet is played as a stand-in (core/floors/
// stand_in_rooms.h): these are the two kinds only a stand-in places.
//
// objStandInSign: a sign that tells the player, as he arrives and whenever
// he lands on it, that the room is still being built (the language table's
// text_room_being_built). It counts toward no collection.
//
// objStandInOrb: where a boss room's stand-in leaves its orb. Nothing shows
// until the room is cleared (the guard felled by the last core); then the
// orb rises there, and taking it clears the floor as a boss's would.
#include "core/messages.h"
#include "engine/core/instance.h"

namespace zk {

class objPlayer;

class objStandInSign : public Instance {
    ZK_KIND_BODY(objStandInSign)
  public:
    static constexpr int kQuietFrames = 150;
    int is_read = 0;  // 1 for the 150 frames after it spoke

    static void describe(KindSetup<objStandInSign>& k);
    void on_create() override;
    void on_timer(int n) override;
    void on_room_start() override;
    void touch_hero(objPlayer& hero);
    void speak();
    ZK_FIELDS(objStandInSign, is_read);
};

class objStandInOrb : public Instance {
    ZK_KIND_BODY(objStandInOrb)
  public:
    int left = 0;  // 1 once the orb is out

    static void describe(KindSetup<objStandInOrb>& k);
    void on_create() override;
    void on_room_cleared(RoomCleared&);
    ZK_FIELDS(objStandInOrb, left);
};

}  // namespace zk
