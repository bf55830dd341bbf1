#pragma once
// Cores: the switches of a room. The hero (or an arrow bullet) strikes a lit
// core by touching it. A struck plain core beams every enemy; coloured cores
// open the walls of their colour through the enemies' colour-set handlers.
// A core is lit while its sprite is not sprCoreOff; there is no other state.
#include "core/messages.h"
#include "core/state_key.h"
#include "engine/core/instance.h"
#include "physics/terrain.h"

namespace zk {

class objCoreP : public Instance {
    ZK_KIND_BODY(objCoreP)
  public:
    void on_create() override;
    // The striker touched this core (every frame of contact).
    virtual void strike(Instance& striker) {}
    bool lit() const;
    static void describe(KindSetup<objCoreP>& k);
    // For a search over moments of play: whether it is struck, and where it
    // is while it moves.
    void on_state_key(StateKeyQuery& q);
    double centre_x() const { return x + 10; }
    double centre_y() const { return y + 10; }

  protected:
    // Shared first steps of every strike: off and stopped.
    void switch_off();
    // Moving cores turn back at solids and reversal markers.
    void reverse_if_moving();
};

// The plain core: a beam at every enemy, the striker's life bonus, counted.
class objCore : public objCoreP {
    ZK_KIND_BODY(objCore)
  public:
    static void describe(KindSetup<objCore>& k);
    void on_create() override;
    void strike(Instance& striker) override;
    void touch_solid(Instance&) { reverse_if_moving(); }
    void touch_hero(Instance& hero) { strike(hero); }
};

// The coloured cores: no beam, no bonus, not counted.
class objColorCoreP : public objCoreP {
    ZK_KIND_BODY(objColorCoreP)
  public:
    static void describe(KindSetup<objColorCoreP>& k);
    void strike(Instance& striker) override;
    void touch_hero(Instance& hero) { strike(hero); }
    // Which colour set this core belongs to, and its ring tint (each colour
    // overrides both; the family itself is never placed).
    virtual CoreColour colour() const { return CoreColour::Blue; }
    virtual uint32_t ring_tint() const { return 0xFFFFFF; }
};

class objBlueCore : public objColorCoreP {
    ZK_KIND_BODY(objBlueCore)
  public:
    void on_create() override;
    CoreColour colour() const override { return CoreColour::Blue; }
    uint32_t ring_tint() const override { return 0x2060CF; }
};

class objYellowCore : public objColorCoreP {
    ZK_KIND_BODY(objYellowCore)
  public:
    void on_create() override;
    CoreColour colour() const override { return CoreColour::Yellow; }
    uint32_t ring_tint() const override { return 0x9B6420; }
};

class objRedCore : public objColorCoreP {
    ZK_KIND_BODY(objRedCore)
  public:
    static void describe(KindSetup<objRedCore>& k);
    void on_create() override;
    CoreColour colour() const override { return CoreColour::Red; }
    uint32_t ring_tint() const override { return 0xFF00DD; }
    void touch_solid(Instance&) { reverse_if_moving(); }
};

// Relights every plain core 60 frames after a boss survived the last one.
class objCoreRecovery : public Instance {
    ZK_KIND_BODY(objCoreRecovery)
  public:
    void on_create() override;
    void on_timer(int n) override;
};

// Starts a moving part resting on it once its colour set is cleared.
class objCoreTrigger : public Instance {
    ZK_KIND_BODY(objCoreTrigger)
  public:
    int trigger = 0;    // colour set: 0 blue, 1 yellow, 2 red
    int is_active = 0;  // 1 once its colour set is cleared
    double spd = 1;     // px/frame given to the part that touches it
    int action = 0;     // 0: vertical speed, 1: horizontal speed
    static void describe(KindSetup<objCoreTrigger>& k);
    void on_create() override;
    // Its colour set was cleared: it becomes active.
    void on_colour_set(ColourSetCleared& m);
    // A moving part touching the trigger takes its speed while it is active;
    // the trigger then removes itself. Returns true if it acted.
    bool push(Instance& part);
    ZK_FIELDS(objCoreTrigger, trigger, is_active, spd, action);
};

// Coloured walls, removed when the cores of their colour are all struck
// (red cores open the green walls). A wall may hide a core behind it, which
// shows when the wall goes.
class objColourWallP : public objSolidParent {
    ZK_KIND_BODY(objColourWallP)
  public:
    static void describe(KindSetup<objColourWallP>& k);
    virtual CoreColour colour() const { return CoreColour::Blue; }
    void on_colour_set(ColourSetCleared& m);
};
class objBlueWall : public objColourWallP {
    ZK_KIND_BODY(objBlueWall)
  public:
    void on_create() override;
    CoreColour colour() const override { return CoreColour::Blue; }
};
class objYellowWall : public objColourWallP {
    ZK_KIND_BODY(objYellowWall)
  public:
    void on_create() override;
    CoreColour colour() const override { return CoreColour::Yellow; }
};
class objGreenWall : public objColourWallP {
    ZK_KIND_BODY(objGreenWall)
  public:
    void on_create() override;
    CoreColour colour() const override { return CoreColour::Red; }
};

// Counts the plain cores that are still lit.
int cores_lit(World& w);
// Counts the lit cores of one kind (a coloured kind, or objCore).
int cores_lit(World& w, const Kind* kind);
// Counts the lit coloured cores of one colour.
int cores_lit(World& w, CoreColour colour);

}  // namespace zk
