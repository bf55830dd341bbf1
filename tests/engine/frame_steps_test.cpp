// The frame skips the instances whose kind has no step of its own in a
// phase (it would do nothing) without reading them; every instance whose
// kind has one still runs it, in creation order, through removals, room
// changes and a restored state. And the spatial index's cells, laid out
// side by side at each refill, give what a brute-force scan gives when a
// crowd moves into one cell after the refill and out again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/world.h"

namespace zk {
namespace {

std::vector<std::string>& step_log() {
    static std::vector<std::string> log;
    return log;
}

class stpQuiet : public Instance {
    ZK_KIND_BODY(stpQuiet)
};
ZK_KIND_ROOT(stpQuiet);

class stpStepper : public Instance {
    ZK_KIND_BODY(stpStepper)
  public:
    void on_step() override { step_log().push_back("step " + std::to_string(id)); }
};
ZK_KIND_ROOT(stpStepper);

// Steps from its base.
class stpChildStepper : public stpStepper {
    ZK_KIND_BODY(stpChildStepper)
};
ZK_KIND(stpChildStepper, stpStepper);

// Its steps are private: the frame still runs them.
class stpPrivate : public Instance {
    ZK_KIND_BODY(stpPrivate)
    void on_begin_step() override { step_log().push_back("begin " + std::to_string(id)); }
    void on_end_step() override { step_log().push_back("end " + std::to_string(id)); }
};
ZK_KIND_ROOT(stpPrivate);

struct StepsCase {
    const char* name;
    const Kind* (*kind)();
    bool begin, step, end;
};

class KindSteps : public ::testing::TestWithParam<StepsCase> {};

TEST_P(KindSteps, AreTheOnesItsClassHas) {
    const StepsCase& c = GetParam();
    World w(1);  // the registry is final
    const Kind* k = c.kind();
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(k->has_begin_step, c.begin) << c.name;
    EXPECT_EQ(k->has_step, c.step) << c.name;
    EXPECT_EQ(k->has_end_step, c.end) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Frame, KindSteps,
    ::testing::Values(StepsCase{"none", &kind_of<stpQuiet>, false, false, false},
                      StepsCase{"its_own_step", &kind_of<stpStepper>, false, true, false},
                      StepsCase{"its_bases_step", &kind_of<stpChildStepper>, false, true, false},
                      StepsCase{"private_steps", &kind_of<stpPrivate>, true, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

// The instances of a mixed crowd whose kinds step, in creation order.
std::vector<std::string> expected_steps(World& w) {
    std::vector<std::string> begin, step, end;
    for (const auto& i : w.all_instances()) {
        if (!i->active()) continue;
        const std::string id = std::to_string(i->id);
        if (i->is<stpPrivate>()) begin.push_back("begin " + id), end.push_back("end " + id);
        if (i->is<stpStepper>()) step.push_back("step " + id);
    }
    begin.insert(begin.end(), step.begin(), step.end());
    begin.insert(begin.end(), end.begin(), end.end());
    return begin;
}

TEST(FrameSteps, EveryInstanceWithAStepRunsItInCreationOrder) {
    World w(4);
    std::vector<Instance*> made;
    for (int i = 0; i < 60; ++i) {
        switch (i % 4) {
            case 0:
                made.push_back(w.create<stpQuiet>(i, 0));
                break;
            case 1:
                made.push_back(w.create<stpStepper>(i, 0));
                break;
            case 2:
                made.push_back(w.create<stpPrivate>(i, 0));
                break;
            default:
                made.push_back(w.create<stpChildStepper>(i, 0));
        }
    }
    auto frame = [&](const char* when) {
        const std::vector<std::string> want = expected_steps(w);
        step_log().clear();
        w.run_frame(InputFrame{});
        w.end_frame();
        EXPECT_EQ(step_log(), want) << when;
    };
    frame("at first");
    // Removed instances leave the list: the ones after them move up.
    for (int i : {0, 1, 2, 5, 9, 30, 59})
        made[size_t(i)]->destroy();
    w.end_frame();
    frame("after removals");
    // A deactivated one skips its steps, and takes them again.
    w.deactivate(made[6]);
    frame("one deactivated");
    w.activate(made[6]);
    frame("active again");
    // A restored state keeps the steps with their instances.
    WorldSnapshot snap;
    w.save_state(snap);
    World back(4);
    back.load_state(snap);
    const std::vector<std::string> want = expected_steps(back);
    step_log().clear();
    back.run_frame(InputFrame{});
    EXPECT_EQ(step_log(), want) << "restored";
    EXPECT_GE(want.size(), 40u);  // not an empty comparison
}

// [SECTION] A crowd in one cell after a refill

class stpBlock : public Instance {
    ZK_KIND_BODY(stpBlock)
  public:
    void on_create() override { set_mask_box(0, 0, 5, 5); }
};
ZK_KIND_ROOT(stpBlock);

std::vector<InstanceId> brute(World& w, const Box& b) {
    std::vector<InstanceId> out;
    for (auto& i : w.all_instances())
        if (i->active() && i->is<stpBlock>() && i->box().overlaps(b)) out.push_back(i->id);
    return out;
}

TEST(SpatialIndexCells, ACrowdMovingIntoOneCellAfterARefillIsAllFound) {
    World w(2);
    RoomDef d;
    d.name = "rmCrowd";
    d.width = 640;
    d.height = 480;
    w.start_room_def(d);
    Rng r(9);
    std::vector<Instance*> blocks;
    for (int i = 0; i < 300; ++i) {
        Instance* b = w.create<stpBlock>(r.random(620), r.random(460));
        b->hspeed = r.random_range(-3, 3);
        blocks.push_back(b);
    }
    std::vector<Instance*> got;
    auto check = [&](const char* when) {
        for (int q = 0; q < 40; ++q) {
            const double x = q < 20 ? 100 + r.random(40) : r.random(640);
            const double y = q < 20 ? 100 + r.random(40) : r.random(480);
            const Box probe{int(x), int(y), int(x) + 30, int(y) + 30};
            w.collision_box_all(probe, kind_of<stpBlock>(), nullptr, got);
            std::vector<InstanceId> ids;
            for (Instance* g : got)
                ids.push_back(g->id);
            ASSERT_EQ(ids, brute(w, probe)) << when << " query " << q;
        }
    };
    for (int frame = 0; frame < 6; ++frame) {
        w.run_frame(InputFrame{});  // every block moved: the cells are laid out again
        check("after the refill");
        // A crowd moves into the cells around (100, 100), past the room
        // each cell was given, then some leave, go away or come back.
        for (int i = 0; i < 60; ++i) {
            Instance* b = blocks[size_t(i + frame * 7)];
            b->x = 100 + r.random(30);
            b->y = 100 + r.random(30);
        }
        check("crowded");
        for (int i = 0; i < 60; i += 3)
            blocks[size_t(i + frame * 7)]->x = r.random(620);
        w.deactivate(blocks[size_t(frame * 7 + 1)]);
        blocks[size_t(frame * 7 + 4)]->destroy();
        check("thinned");
        w.activate(blocks[size_t(frame * 7 + 1)]);
        check("one back");
        w.end_frame();
    }
}

}  // namespace
}  // namespace zk
