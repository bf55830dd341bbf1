// The arrow trap in hand-built rooms: switches lit one at a time in the
// charger's shuffled order, presses by the hero, the charge and the shot 55
// frames after the fourth press, and the arrow striking cores through green
// walls and breaking on other solids.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "physics/effects.h"
#include "physics/terrain.h"
#include "stage/arrows.h"
#include "stage/cores.h"
#include "tests/terrain/fixture.h"

namespace zk {
namespace {

class Arrows : public TerrainGame {
  protected:
    // The charger on the left at mid height, four switches on the floor.
    void enter_trap(int switches = 4, const std::string& more = "") {
        std::string e = "objArrowCharger 20 100\n";
        for (int i = 0; i < switches; ++i)
            e += "objArrowSwitch " + std::to_string(40 + 60 * i) + " 320\n";
        enter(e + more);
    }
    objArrowCharger* charger() { return nth<objArrowCharger>(0); }
    objArrowSwitch* sw(int place) { return nth<objArrowSwitch>(place); }
    // The places of the switches showing `frame`.
    std::vector<int> showing(int frame) {
        std::vector<int> out;
        for (int i = 0; i < w().count<objArrowSwitch>(); ++i)
            if (sw(i)->shown() == frame) out.push_back(i);
        return out;
    }
};

TEST_F(Arrows, ChargerShufflesTheSwitchesAndLightsTheFirst) {
    for (int switches : {4, 6}) {
        enter_trap(switches);
        objArrowCharger* c = charger();
        EXPECT_EQ(c->switchno, switches);
        std::vector<int> sorted = c->switchlist;
        std::sort(sorted.begin(), sorted.end());
        std::vector<int> all(static_cast<size_t>(switches));
        for (int i = 0; i < switches; ++i)
            all[size_t(i)] = i;
        EXPECT_EQ(sorted, all) << "each switch once";
        EXPECT_EQ(showing(objArrowSwitch::kLit), std::vector<int>{c->switchlist[0]});
        EXPECT_EQ(int(showing(objArrowSwitch::kOff).size()), switches - 1);
        EXPECT_EQ(c->presses(), 0);
    }
}

TEST_F(Arrows, ChargerPlacedAfterItsSwitchesFindsThemAtOnce) {
    enter(
        "objArrowSwitch 40 320\nobjArrowSwitch 100 320\nobjArrowSwitch 160 320\n"
        "objArrowSwitch 220 320\nobjArrowCharger 20 100\n");
    EXPECT_EQ(charger()->switchno, 4);
    EXPECT_EQ(showing(objArrowSwitch::kLit).size(), 1u);
}

TEST_F(Arrows, EachPressLightsTheNextAndTheFourthFiresAfter55Frames) {
    enter_trap(5);
    objArrowCharger* c = charger();
    const std::vector<int> order = c->switchlist;
    for (int n = 0; n < objArrowCharger::kPresses; ++n) {
        ASSERT_EQ(showing(objArrowSwitch::kLit), std::vector<int>{order[size_t(n)]})
            << "press " << n;
        sw(order[size_t(n)])->press();
        EXPECT_EQ(sw(order[size_t(n)])->shown(), objArrowSwitch::kPressed);
        EXPECT_EQ(c->presses(), n + 1);
    }
    // The fourth press lights nothing and starts the charge.
    EXPECT_TRUE(showing(objArrowSwitch::kLit).empty());
    EXPECT_EQ(c->delay, 1);
    run(54);
    EXPECT_EQ(w().count<objArrowBullet>(), 0);
    run(1);
    ASSERT_EQ(w().count<objArrowBullet>(), 1);
    auto* a = w().first<objArrowBullet>();
    EXPECT_EQ(a->depth, -10);
    EXPECT_EQ(a->hspeed, objArrowCharger::kArrowSpeed);
    EXPECT_NEAR(a->x, c->x + 10 + objArrowCharger::kArrowSpeed, 1e-9);
    EXPECT_NEAR(a->y, c->y + 10, 1e-9);
    // The sequence starts over: counter 0, all off but the new first.
    EXPECT_EQ(c->presses(), 0);
    EXPECT_EQ(c->delay, 0);
    EXPECT_EQ(showing(objArrowSwitch::kLit), std::vector<int>{c->switchlist[0]});
    EXPECT_EQ(showing(objArrowSwitch::kPressed).size(), 0u);
}

TEST_F(Arrows, HeroPressesOnlyALitSwitchComingDown) {
    struct Case {
        const char* what;
        int frame;   // the switch's frame before he reaches it
        double vsp;  // his speed, px/frame
        bool pressed;
    };
    const Case cases[] = {
        {"lit, coming down", objArrowSwitch::kLit, 2, true},
        {"lit, barely moving", objArrowSwitch::kLit, -0.1, false},
        {"lit, going up", objArrowSwitch::kLit, -3, false},
        {"off, coming down", objArrowSwitch::kOff, 2, false},
        {"pressed, coming down", objArrowSwitch::kPressed, 2, false},
    };
    for (const Case& c : cases) {
        enter_trap(4);
        objArrowCharger* ch = charger();
        const int target = ch->switchlist[0];
        objArrowSwitch* s = sw(target);
        s->show(c.frame);
        // His feet a few px above the plate (rows 332..339 of the switch).
        auto* p = w().create<objPlayer>(s->x, 336);
        p->vsp = c.vsp;
        run(1);
        EXPECT_EQ(ch->presses(), c.pressed ? 1 : 0) << c.what;
        EXPECT_EQ(s->shown(), c.pressed ? objArrowSwitch::kPressed : c.frame) << c.what;
    }
}

TEST_F(Arrows, ArrowStrikesCoresThroughGreenWallsAndBreaksOnOtherSolids) {
    struct Case {
        const char* what;
        const char* ahead;  // entity lines on the arrow's row (y 100..119)
        int struck;         // plain cores struck
        double stop_x;      // px, where it stops (the wall's left side), 0 if it flies on
    };
    const Case cases[] = {
        {"a core behind a green wall, then a wall",
         "objGreenWall 100 100\nobjCore 140 100\nobjWall 220 100\n", 1, 220},
        {"two cores in a row", "objCore 100 100\nobjCore 160 100\n", 2, 280},
        {"a wall before the core", "objWall 100 100\nobjCore 160 100\n", 0, 100},
        // A one-way floor is solid to an arrow; its box starts 4 px in.
        {"a one-way floor before the core", "objFloor 100 100\nobjCore 160 100\n", 0, 104},
    };
    for (const Case& c : cases) {
        enter(std::string("objArrowCharger 20 100\n") + c.ahead);
        charger()->fire();
        objArrowBullet* a = w().first<objArrowBullet>();
        ASSERT_NE(a, nullptr) << c.what;
        int frames = 0;
        while (!a->stopped() && frames < 100) {
            run(1);
            ++frames;
        }
        ASSERT_TRUE(a->stopped()) << c.what;
        EXPECT_EQ(a->hspeed, 0) << c.what;
        EXPECT_GE(a->bbox_right(), c.stop_x) << c.what;
        EXPECT_LE(a->bbox_right(), c.stop_x + objArrowCharger::kArrowSpeed) << c.what;
        int struck = 0;
        w().with<objCore>([&](objCore& core) { struck += !core.lit(); });
        EXPECT_EQ(struck, c.struck) << c.what;
        // It plays its breaking frames and goes.
        const int frames_left = int(a->sprite()->frame_count() / objArrowBullet::kBreakSpeed);
        run(frames_left - 1);
        EXPECT_EQ(w().count<objArrowBullet>(), 1) << c.what;
        run(1);
        EXPECT_EQ(w().count<objArrowBullet>(), 0) << c.what;
    }
}

}  // namespace
}  // namespace zk
