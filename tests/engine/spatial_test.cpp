// The spatial index must give exactly what a brute-force scan gives, however
// instances move, scale, leave the room or are removed between queries.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/world.h"

namespace zk {
namespace {

// Checks the world's collision queries against a plain scan of the instance list, then against
// points, segments and box edges worked out by hand. The random test runs a frame, changes
// instances directly, and queries before end_frame, so the index has to notice changes made since
// the frame ran. Results are compared as ordered id lists, which makes the order of hits part of
// the contract.
class tstBlock : public Instance {
    ZK_KIND_BODY(tstBlock)
  public:
    void on_create() override { set_mask_box(0, 0, 15, 15); }
};
ZK_KIND_ROOT(tstBlock);

// Adds nothing of its own, so it keeps the inherited 16 px mask; a query for tstBlock must return
// these too, while one for tstBlockB must leave plain blocks out.
class tstBlockB : public tstBlock {
    ZK_KIND_BODY(tstBlockB)
};
ZK_KIND(tstBlockB, tstBlock);

class tstProbe : public Instance {
    ZK_KIND_BODY(tstProbe)
  public:
    void on_create() override { set_mask_box(-4, -4, 4, 4); }
};
ZK_KIND_ROOT(tstProbe);

// The reference answer, kept free of any index. Destroyed instances stay in the list until
// end_frame, so the active() test has to drop them here.
std::vector<InstanceId> brute(World& w, const Box& b, const Kind* k, const Instance* ex) {
    std::vector<InstanceId> out;
    for (auto& i : w.all_instances())
        if (i.get() != ex && i->active() && i->is_a(k) && i->box().overlaps(b))
            out.push_back(i->id);
    return out;
}

TEST(SpatialIndex, MatchesBruteForceUnderRandomMotion) {
    World w(3);
    RoomDef d;
    d.name = "rmBig";
    d.width = 1000;
    d.height = 800;
    w.start_room_def(d);
    Rng r(11);
    for (int i = 0; i < 400; ++i) {
        Instance* b =
            i % 3 ? static_cast<Instance*>(w.create<tstBlock>(r.random(1000), r.random(800)))
                  : w.create<tstBlockB>(r.random(1000), r.random(800));
        // At up to 9 px a frame for 40 frames a block can drift 360 px, enough to carry many
        // across the room's edges.
        b->hspeed = r.random_range(-9, 9);
        b->vspeed = r.random_range(-9, 9);
    }
    auto* probe = w.create<tstProbe>(0, 0);
    InputFrame in{};
    std::vector<Instance*> got;
    for (int frame = 0; frame < 40; ++frame) {
        w.run_frame(in);
        // scale some, teleport some far outside the room, remove a few
        for (auto& i : w.all_instances()) {
            // The probe is spared because every query below uses it; the bands of u give 2%
            // scaled, 1% teleported and 0.5% destroyed per frame.
            if (!i->alive() || i.get() == probe) continue;
            double u = r.real();
            if (u < 0.02)
                i->image_xscale = r.random_range(0.5, 6);
            else if (u < 0.03)
                i->x = r.random_range(-3000, 4000);
            else if (u < 0.035)
                i->destroy();
        }
        for (int q = 0; q < 50; ++q) {
            double px = r.random_range(-200, 1200), py = r.random_range(-200, 1000);
            const Kind* k = q % 2 ? kind_of<tstBlock>() : kind_of<tstBlockB>();
            w.place_all(*probe, px, py, k, got);
            std::vector<InstanceId> ids;
            for (auto* g : got)
                ids.push_back(g->id);
            auto want = brute(w, probe->box_at(px, py), k, probe);
            ASSERT_EQ(ids, want) << "frame " << frame << " query " << q;
            Instance* first = w.place(*probe, px, py, k);
            // place must agree with the head of the full list, and return null exactly when that
            // list is empty.
            ASSERT_EQ(first ? first->id : kNoone, want.empty() ? kNoone : want.front());
        }
        w.end_frame();
    }
}

TEST(SpatialIndex, PointAndSegmentQueries) {
    World w(1);
    auto* a = w.create<tstBlock>(100, 100);  // covers 100..115
    auto* b = w.create<tstBlock>(200, 100);
    EXPECT_EQ(w.position(100, 100, kind_of<tstBlock>()), a);
    // Pixel 115 is the last one covered and reaches up to 116, so 115.9 still hits and 116 misses.
    EXPECT_EQ(w.position(115.9, 115.9, kind_of<tstBlock>()), a);
    EXPECT_EQ(w.position(116, 100, kind_of<tstBlock>()), nullptr);
    // A segment that crosses both finds the older one first.
    EXPECT_EQ(w.collision_line(0, 108, 300, 108, kind_of<tstBlock>()), a);
    EXPECT_EQ(w.collision_line(0, 108, 300, 108, kind_of<tstBlock>(), a), b);
    EXPECT_EQ(w.collision_line(0, 90, 300, 90, kind_of<tstBlock>()), nullptr);
    // Diagonal just missing the corner, then just touching it.
    EXPECT_EQ(w.collision_line(90, 90, 99, 99, kind_of<tstBlock>()), nullptr);
    EXPECT_EQ(w.collision_line(90, 90, 100, 100, kind_of<tstBlock>()), a);
}

TEST(SpatialIndex, BoxEdgesRoundToWholePixels) {
    World w(1);
    auto* a = w.create<tstBlock>(10.4, 20.6);
    Box b = a->box();
    EXPECT_EQ(b.left, 10);
    EXPECT_EQ(b.right, 25);
    EXPECT_EQ(b.top, 21);
    EXPECT_EQ(b.bottom, 36);
    a->image_xscale = -1;  // mirrored: the box flips around the origin
    b = a->box();
    // The left edge -5.6 rounds to -6; the open right edge 10.4 rounds to 10, which makes 9 the
    // last pixel.
    EXPECT_EQ(b.left, -6);  // covers [-5.6, 10.4): still 16 px
    EXPECT_EQ(b.right, 9);
}

}  // namespace
}  // namespace zk
