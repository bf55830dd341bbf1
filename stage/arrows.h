#pragma once
// The arrow trap: floor switches lit one at a time in a shuffled order, a
// charger that counts the presses and, at the fourth, charges and fires an
// arrow to the right that strikes every core it passes. Arrows fly through
// green walls and stop at every other solid.
#include <vector>

#include "core/state_key.h"
#include "engine/core/instance.h"

namespace zk {

class objPlayer;
class objCoreP;
class objSolidParent;

// [SECTION] Switch
// Frame 0 lit (waiting to be pressed), 1 off, 2 pressed; it never animates.
// The hero presses a lit one by coming down onto it.
class objArrowSwitch : public Instance {
    ZK_KIND_BODY(objArrowSwitch)
  public:
    static constexpr int kLit = 0, kOff = 1, kPressed = 2;
    static void describe(KindSetup<objArrowSwitch>& k);
    void on_create() override;
    int shown() const { return int(image_index); }
    void show(int frame) { image_index = frame; }
    void touch_hero(objPlayer& hero);
    // The press: a click, the switch down, and every charger counts it.
    void press();
    void on_state_key(StateKeyQuery& q) { q.add(shown()); }
};

// [SECTION] Charger
// Its shown frame is the number of presses in the current sequence. At the
// fourth it charges (eleven steps 5 frames apart) and fires 5 frames after
// the last, 55 frames after the press; then the sequence starts over with a
// fresh order. A room needs at least four switches for it.
class objArrowCharger : public Instance {
    ZK_KIND_BODY(objArrowCharger)
  public:
    static constexpr int kPresses = 4;
    static constexpr int kChargeSteps = 10;  // steps that count up `delay`
    static constexpr int kStepFrames = 5;
    static constexpr double kArrowSpeed = 9;  // px/frame, to the right
    // The shot's timer comes before the charge's, so the last charge step sets
    // it for a full 5 frames.
    static constexpr int kFireTimer = 0, kChargeTimer = 1;

    int switchno = 0;             // switches in the room
    std::vector<int> switchlist;  // the order the switches are lit in
    int delay = 0;                // charge steps done

    static void describe(KindSetup<objArrowCharger>& k);
    void on_create() override;
    void on_room_start() override;
    void on_timer(int n) override;
    void on_draw(Renderer& r) override;
    int presses() const { return int(image_index); }
    // A switch was pressed: count it, then light the next or charge.
    void count_press();
    void charge_step();
    void fire();
    void on_state_key(StateKeyQuery& q);
    ZK_FIELDS(objArrowCharger, switchno, switchlist, delay);

  private:
    // Every switch off, a fresh order, and the first of it lit.
    void start_sequence();
    void light(int place);
};

// [SECTION] Arrow
// Flies on a fixed frame; strikes every core it touches and flies on.
// Meeting a solid other than a green wall it stops, plays its breaking
// animation and goes.
class objArrowBullet : public Instance {
    ZK_KIND_BODY(objArrowBullet)
  public:
    static constexpr double kBreakSpeed = 0.25;  // frames per frame once stopped
    static void describe(KindSetup<objArrowBullet>& k);
    void on_create() override;
    void on_animation_end() override;
    void touch_core(objCoreP& core);
    void touch_solid(objSolidParent& solid);
    bool stopped() const { return image_speed > 0; }
    void on_state_key(StateKeyQuery& q);
};

}  // namespace zk
