// The runtime's frame, kinds, creation and removal, rooms and deactivation.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/world.h"

namespace zk {
namespace {

std::vector<std::string> g_log;

// [SECTION] Fixture kinds

class tstBase : public Instance {
    ZK_KIND_BODY(tstBase)
  public:
    std::string tag;
    int created_timer = -1;
    void on_create() override {
        set_mask_box(0, 0, 9, 9);
        timer[0] = 90;  // a creation default that settings may leave alone
    }
    void on_begin_step() override { g_log.push_back(tag + ":begin"); }
    void on_timer(int n) override { g_log.push_back(tag + ":timer" + std::to_string(n)); }
    void on_step() override { g_log.push_back(tag + ":step"); }
    void on_end_step() override { g_log.push_back(tag + ":end"); }
    void on_room_start() override { g_log.push_back(tag + ":room_start"); }
    void on_room_end() override { g_log.push_back(tag + ":room_end"); }
    void on_destroy() override { g_log.push_back(tag + ":destroy"); }
    void fields(FieldVisitor& v) override {
        v.field("tag", tag);
        v.field("created_timer", created_timer);
    }
};
ZK_KIND_ROOT(tstBase);

class tstMid : public tstBase {
    ZK_KIND_BODY(tstMid)
  public:
    double interval = 90;
    void fields(FieldVisitor& v) override {
        tstBase::fields(v);
        v.field("interval", interval);
    }
};
ZK_KIND(tstMid, tstBase);

class tstLeaf : public tstMid {
    ZK_KIND_BODY(tstLeaf)
};
ZK_KIND(tstLeaf, tstMid);

class tstOther : public Instance {
    ZK_KIND_BODY(tstOther)
  public:
    void on_create() override { set_mask_box(0, 0, 9, 9); }
};
ZK_KIND_ROOT(tstOther);

// Reacts to every tstBase (so also tstMid and tstLeaf).
class tstToucher : public tstBase {
    ZK_KIND_BODY(tstToucher)
  public:
    static void describe(KindSetup<tstToucher>& k) { k.contact<tstBase>(&tstToucher::touch); }
    void touch(tstBase& other) { g_log.push_back(tag + ":touch:" + other.tag); }
};
ZK_KIND(tstToucher, tstBase);

// Replaces the inherited reaction to tstBase with its own.
class tstToucher2 : public tstToucher {
    ZK_KIND_BODY(tstToucher2)
  public:
    static void describe(KindSetup<tstToucher2>& k) { k.contact<tstBase>(&tstToucher2::touch2); }
    void touch2(tstBase& other) { g_log.push_back(tag + ":touch2:" + other.tag); }
};
ZK_KIND(tstToucher2, tstToucher);

template <class T>
T* make(World& w, const std::string& tag, double x = 0, double y = 0) {
    T* t = w.create<T>(x, y);
    t->tag = tag;
    t->timer[0] = -1;
    return t;
}

class WorldTest : public ::testing::Test {
  protected:
    void SetUp() override { g_log.clear(); }
    std::vector<std::string> log_of(const std::string& prefix) {
        std::vector<std::string> out;
        for (auto& l : g_log)
            if (l.rfind(prefix, 0) == 0) out.push_back(l);
        return out;
    }
    World w{7};
    InputFrame in{};
};

// [SECTION] Kinds

TEST_F(WorldTest, KindTestsIncludeEveryDerivedKind) {
    make<tstBase>(w, "b");
    make<tstMid>(w, "m");
    make<tstLeaf>(w, "l");
    make<tstToucher>(w, "t");
    w.create<tstOther>(0, 0);
    EXPECT_EQ(w.count<tstBase>(), 4);
    EXPECT_EQ(w.count<tstMid>(), 2);
    EXPECT_EQ(w.count<tstLeaf>(), 1);
    std::vector<std::string> seen;
    w.with<tstMid>([&](tstMid& m) { seen.push_back(m.tag); });
    EXPECT_EQ(seen, (std::vector<std::string>{"m", "l"}));
    EXPECT_TRUE(kind_of<tstLeaf>()->is_a(kind_of<tstBase>()));
    EXPECT_FALSE(kind_of<tstBase>()->is_a(kind_of<tstLeaf>()));
    EXPECT_FALSE(kind_of<tstOther>()->is_a(kind_of<tstBase>()));
}

TEST_F(WorldTest, CreationByNameAndRegistryListsParents) {
    Instance* i = w.create_by_name("tstLeaf", 5, 6);
    ASSERT_NE(i, nullptr);
    EXPECT_TRUE(i->is<tstMid>());
    EXPECT_EQ(i->x, 5);
    EXPECT_EQ(w.create_by_name("tstNoSuchKind", 0, 0), nullptr);
    const Kind* leaf = KindRegistry::global().find("tstLeaf");
    ASSERT_NE(leaf, nullptr);
    ASSERT_NE(leaf->parent, nullptr);
    EXPECT_EQ(leaf->parent->name, "tstMid");
}

// [SECTION] The frame

TEST_F(WorldTest, FrameRunsPhasesInOrder) {
    auto* a = make<tstToucher>(w, "a");
    auto* b = make<tstBase>(w, "b");
    a->timer[3] = 1;
    b->timer[1] = 1;
    b->timer[0] = 1;
    w.run_frame(in);
    std::vector<std::string> want = {"a:begin",   "b:begin",  // begin steps, creation order
                                     "b:timer0",  "b:timer1",
                                     "a:timer3",             // timer 0 of all, then timer 1, ...
                                     "a:step",    "b:step",  // steps
                                     "a:touch:b",            // contacts (a and b overlap at 0,0)
                                     "a:end",     "b:end"};
    EXPECT_EQ(g_log, want);
}

TEST_F(WorldTest, TimersCountDownAndSwitchOff) {
    auto* a = make<tstBase>(w, "a");
    a->timer[2] = 3;
    for (int f = 0; f < 5; ++f)
        w.run_frame(in);
    EXPECT_EQ(log_of("a:timer"), (std::vector<std::string>{"a:timer2"}));
    EXPECT_EQ(a->timer[2], -1);
}

TEST_F(WorldTest, MotionFrictionGravityAndAnimation) {
    auto* a = make<tstBase>(w, "a", 10, 10);
    a->hspeed = 2;
    a->vspeed = 0;
    a->friction = 0.5;
    a->gravity = 0.25;
    w.run_frame(in);
    // moved by the old velocity, then friction off the speed, then gravity
    EXPECT_DOUBLE_EQ(a->x, 12);
    EXPECT_DOUBLE_EQ(a->y, 10);
    EXPECT_DOUBLE_EQ(a->hspeed, 1.5);
    EXPECT_NEAR(a->vspeed, 0.25, 1e-12);
}

TEST_F(WorldTest, ContactsAreInheritedAndReplacedNotDoubled) {
    make<tstToucher2>(w, "t2");
    make<tstBase>(w, "b");
    w.run_frame(in);
    EXPECT_EQ(log_of("t2:touch"), (std::vector<std::string>{"t2:touch2:b"}));
}

TEST_F(WorldTest, InvisibleInstancesStillReact) {
    auto* t = make<tstToucher>(w, "t");
    auto* b = make<tstBase>(w, "b");
    t->visible = false;
    b->visible = false;
    w.run_frame(in);
    EXPECT_EQ(log_of("t:touch"), (std::vector<std::string>{"t:touch:b"}));
}

// [SECTION] Creation and removal during a phase

class tstSpawner : public tstBase {
    ZK_KIND_BODY(tstSpawner)
  public:
    void on_step() override {
        tstBase::on_step();
        if (!spawned) {
            spawned = true;
            make<tstBase>(*world, "child", 100, 100);
        }
    }
    bool spawned = false;
};
ZK_KIND(tstSpawner, tstBase);

TEST_F(WorldTest, CreatedDuringStepJoinsFromTheNextPhase) {
    make<tstSpawner>(w, "s");
    w.run_frame(in);
    // The child's creation ran inside the step; it did not step this frame
    // but takes the end step.
    EXPECT_EQ(log_of("child"), (std::vector<std::string>{"child:end"}));
    g_log.clear();
    w.run_frame(in);
    EXPECT_EQ(log_of("child"),
              (std::vector<std::string>{"child:begin", "child:step", "child:end"}));
}

// A kind whose name sorts after every other, so that no world has filed an
// instance of it before the test below makes one.
class tstzzLateKind : public Instance {
    ZK_KIND_BODY(tstzzLateKind)
};
ZK_KIND_ROOT(tstzzLateKind);

TEST_F(WorldTest, VisitingAKindSurvivesCreatingAKindNeverSeenBefore) {
    // An enemy's fall throws pieces while every enemy is being visited: the
    // first instance of a kind in a room must not upset the visit.
    for (int i = 0; i < 20; ++i)
        make<tstBase>(w, "b" + std::to_string(i));
    std::vector<std::string> seen;
    w.with<tstBase>([&](tstBase& b) {
        seen.push_back(b.tag);
        if (seen.size() == 1) w.create<tstzzLateKind>(0, 0);
    });
    ASSERT_EQ(seen.size(), 20u);
    EXPECT_EQ(seen.back(), "b19");
    EXPECT_EQ(w.count<tstzzLateKind>(), 1);
}

class tstKiller : public tstBase {
    ZK_KIND_BODY(tstKiller)
  public:
    InstanceId victim = kNoone;
    void on_step() override {
        tstBase::on_step();
        if (Instance* v = world->find(victim)) v->destroy();
    }
};
ZK_KIND(tstKiller, tstBase);

TEST_F(WorldTest, RemovalIsImmediateForQueriesAndDeferredForMemory) {
    auto* k = make<tstKiller>(w, "k", 500, 500);
    auto* v = make<tstBase>(w, "v", 0, 0);
    auto* t = make<tstToucher>(w, "t", 0, 0);
    InstanceId vid = v->id;
    k->victim = vid;
    w.run_frame(in);
    // destroyed in k's step: ran its destroy handler at once, took no step,
    // no contact and no end step
    EXPECT_EQ(log_of("v:"), (std::vector<std::string>{"v:begin", "v:destroy"}));
    EXPECT_TRUE(log_of("t:touch").empty());
    EXPECT_EQ(w.find(vid), nullptr);
    EXPECT_EQ(w.count<tstBase>(), 2);
    // Still in memory until end_frame, so a pointer taken this frame is safe.
    EXPECT_FALSE(v->alive());
    w.end_frame();
    EXPECT_EQ(w.all_instances().size(), 2u);
    // Ids are never reused.
    auto* n = make<tstBase>(w, "n");
    EXPECT_GT(n->id, t->id);
}

// [SECTION] Deactivation

TEST_F(WorldTest, DeactivatedInstancesTakePartInNothing) {
    auto* p = make<tstBase>(w, "p", 0, 0);
    auto* q = make<tstToucher>(w, "q", 0, 0);
    w.deactivate_all(q);
    EXPECT_EQ(w.count<tstBase>(), 1);
    EXPECT_EQ(w.find(p->id), nullptr);
    EXPECT_EQ(w.position(1, 1, kind_of<tstBase>(), q), nullptr);
    p->timer[0] = 1;
    w.run_frame(in);
    EXPECT_TRUE(log_of("p:").empty());
    EXPECT_TRUE(log_of("q:touch").empty());
    EXPECT_EQ(p->timer[0], 1);  // timers hold still while deactivated
    w.activate_all();
    EXPECT_EQ(w.find(p->id), p);
    w.run_frame(in);
    EXPECT_EQ(log_of("q:touch"), (std::vector<std::string>{"q:touch:p"}));
}

// [SECTION] Saving and restoring

TEST_F(WorldTest, RestoredStateReplaysExactly) {
    auto* a = make<tstSpawner>(w, "a", 10, 10);
    a->hspeed = 1.5;
    a->timer[4] = 7;
    auto* b = make<tstToucher>(w, "b", 30, 10);
    b->vspeed = -0.5;
    w.run_frame(in);
    w.end_frame();
    WorldSnapshot snap;
    w.save_state(snap);
    auto run = [&] {
        g_log.clear();
        std::vector<std::string> trace;
        for (int f = 0; f < 12; ++f) {
            w.run_frame(in);
            w.end_frame();
            for (auto& i : w.all_instances())
                trace.push_back(std::to_string(i->id) + "@" + std::to_string(i->x.get()) + "," +
                                std::to_string(i->y.get()) + "r" +
                                std::to_string(w.rng.next_u32()));
        }
        trace.insert(trace.end(), g_log.begin(), g_log.end());
        return trace;
    };
    auto first = run();
    w.load_state(snap);
    auto second = run();
    EXPECT_EQ(first, second);
    // The restored instances are live: queries and kind lists see them.
    w.load_state(snap);
    EXPECT_EQ(w.count<tstBase>(), 3);
    EXPECT_NE(w.position(12, 12, kind_of<tstBase>()), nullptr);
}

// [SECTION] Rooms

class TestRooms : public RoomSource {
  public:
    std::vector<RoomDef> defs;
    int room_count() const override { return int(defs.size()); }
    std::string room_name(int i) const override { return defs[i].name; }
    const RoomDef* room_def(int i) override { return &defs[i]; }
};

RoomDef room_from(const std::string& text, const std::string& name) {
    std::vector<std::string> errors;
    RoomDef d = parse_room(text, name, nullptr, errors);
    EXPECT_TRUE(errors.empty()) << (errors.empty() ? "" : errors[0]);
    return d;
}

TEST_F(WorldTest, RoomChangeKeepsPersistentInstancesOnly) {
    TestRooms rooms;
    rooms.defs.push_back(room_from("[entities]\ntstBase 0 0 tag=first\n", "rmA"));
    rooms.defs.push_back(room_from("[entities]\ntstBase 40 0 tag=second\n", "rmB"));
    w.set_room_source(&rooms);
    w.start_room(0);
    auto* keeper = make<tstBase>(w, "keeper");
    keeper->persistent = true;
    g_log.clear();
    w.room_goto(1);
    EXPECT_EQ(w.room(), 0);  // nothing happens until the end of the frame
    w.run_frame(in);
    w.end_frame();
    EXPECT_EQ(w.room(), 1);
    EXPECT_EQ(w.room_name(), "rmB");
    std::vector<std::string> tags;
    w.with<tstBase>([&](tstBase& b) { tags.push_back(b.tag); });
    EXPECT_EQ(tags, (std::vector<std::string>{"keeper", "second"}));
    // room end for everyone in the old room, no destroy handler for those
    // left behind, room start for everyone in the new one
    EXPECT_EQ(log_of("first:room_end").size(), 1u);
    EXPECT_TRUE(log_of("first:destroy").empty());
    EXPECT_EQ(log_of("keeper:room_start").size(), 1u);
    EXPECT_EQ(log_of("second:room_start").size(), 1u);
}

TEST_F(WorldTest, SettingsApplyRightAfterCreation) {
    RoomDef d = room_from(
        "[entities]\n"
        "tstMid 20 40 interval=120 tag=\"a gun\"\n"
        "tstMid 60 40 interval=120 timer0=20 visible=0 hspeed=-1.5\n"
        "tstMid 100 40 nonsense=1\n",
        "rmSettings");
    std::vector<std::string> reports;
    w.log = [&](const std::string& s) { reports.push_back(s); };
    w.start_room_def(d);
    ASSERT_EQ(w.placed().size(), 3u);
    auto* a = static_cast<tstMid*>(w.placed_entity(0));
    auto* b = static_cast<tstMid*>(w.placed_entity(1));
    EXPECT_EQ(a->interval, 120);
    EXPECT_EQ(a->tag, "a gun");
    EXPECT_EQ(a->timer[0], 90);  // the creation default stays unless set too
    EXPECT_EQ(b->timer[0], 20);
    EXPECT_FALSE(b->visible);
    EXPECT_EQ(b->hspeed, -1.5);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find("nonsense"), std::string::npos);
}

TEST(RoomFile, DecorationsAreReadAndBadLinesReported) {
    std::vector<std::string> errors;
    RoomDef d = parse_room(
        "[decoration]\n"
        "sprDeco1 2 60 40   # a moonlit window\n"
        "sprDeco1 3 60 60\n"
        "sprDeco1 x 0 0\n"
        "sprDeco1 1 0\n",
        "rmDeco", nullptr, errors);
    ASSERT_EQ(d.decorations.size(), 2u);
    EXPECT_EQ(d.decorations[0].sprite, "sprDeco1");
    EXPECT_EQ(d.decorations[0].frame, 2);
    EXPECT_EQ(d.decorations[1].y, 60);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("line 4"), std::string::npos);
}

TEST_F(WorldTest, TerrainRunsMergeIntoOneStretchedInstance) {
    RoomDef d = room_from(
        "[legend]\n"
        "# tstOther merge=1\n"
        "o tstOther\n"
        "[terrain]\n"
        "|..###.o|\n"
        "|.......|\n",
        "rmTerrain");
    w.start_room_def(d);
    EXPECT_EQ(w.room_width, 140);
    EXPECT_EQ(w.room_height, 40);
    ASSERT_EQ(w.count<tstOther>(), 2);
    Instance* run = w.nth(kind_of<tstOther>(), 0);
    EXPECT_EQ(run->x, 40);
    EXPECT_EQ(run->image_xscale, 3);
    // A 10-px mask box stretched three times covers 30 px.
    EXPECT_EQ(run->box().left, 40);
    EXPECT_EQ(run->box().right, 69);
}

}  // namespace
}  // namespace zk
