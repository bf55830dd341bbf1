// One frame of a room with N moving, colliding entities: missiles that fly
// under automatic motion, bounce off walls and count each other on contact.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/world.h"

namespace zk {
namespace {

class benWall : public Instance {
    ZK_KIND_BODY(benWall)
  public:
    void on_create() override { set_mask_box(0, 0, 19, 19); }
};
ZK_KIND_ROOT(benWall);

class benMissile : public Instance {
    ZK_KIND_BODY(benMissile)
  public:
    static void describe(KindSetup<benMissile>& k) {
        k.contact<benWall>(&benMissile::bounce);
        k.contact<benMissile>(&benMissile::brush);
    }
    void on_create() override { set_mask_box(-3, -3, 3, 3); }
    void bounce(benWall& w) {
        // Reverse along the axis we came in on.
        if (world->place_meeting(*this, xprevious, y, kind_of<benWall>()))
            vspeed = -vspeed;
        else
            hspeed = -hspeed;
        x = xprevious;
        y = yprevious;
    }
    void brush(benMissile&) { ++contacts; }
    int contacts = 0;
};
ZK_KIND_ROOT(benMissile);

std::unique_ptr<World> make_room(int n) {
    auto w = std::make_unique<World>(5);
    RoomDef d;
    d.name = "rmBench";
    // Keep the crowd about as dense as a busy bullet-hell room whatever n is.
    int side = n <= 100 ? 300 : n <= 1000 ? 800 : 2400;
    d.width = side;
    d.height = side;
    w->start_room_def(d);
    for (int c = 0; c < side; c += 20) {
        w->create<benWall>(c, 0);
        w->create<benWall>(c, side - 20);
        w->create<benWall>(0, c);
        w->create<benWall>(side - 20, c);
    }
    for (int i = 0; i < n; ++i) {
        auto* m = w->create<benMissile>(w->rng.random_range(30, side - 30),
                                        w->rng.random_range(30, side - 30));
        m->motion_set(w->rng.random(360), w->rng.random_range(1, 4));
    }
    return w;
}

void BM_WorldFrame(benchmark::State& state) {
    auto w = make_room(int(state.range(0)));
    InputFrame in{};
    for (auto _ : state) {
        w->run_frame(in);
        w->end_frame();
    }
    state.counters["entities"] = double(state.range(0));
    state.SetLabel("per frame");
}
BENCHMARK(BM_WorldFrame)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kNanosecond);

}  // namespace
}  // namespace zk
