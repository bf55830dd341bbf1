// The set-up of the rooms whose placed things carry rings of spinning
// missiles. A room names the thing by its place in the room's list of
// entities; the rings circle it wherever it moves.
#include "enemies/spinner_rooms.h"

#include "enemies/missiles.h"
#include "engine/core/world.h"

namespace zk {

void spinner_ring_add(World& w, Instance& centre, const SpinnerRing& ring) {
    for (int i = 0; i < ring.count; ++i) {
        auto* s = missile_spawn<objEnmis_spin>(w, centre.x + kSpinnerSpawnOffset,
                                               centre.y + kSpinnerSpawnOffset, 0, 0);
        if (!s) return;
        s->set_look("sprEnMis2");
        s->destroyable = 0;
        s->p = centre.id;
        s->center = ring.center;
        s->dir = ring.first + ring.spacing * i;
        s->dispp = ring.dispp;
        s->dirpp = ring.dirpp;
        s->dislimit = ring.dislimit;
    }
}

void spinner_bar_add(World& w, Instance& centre, double dirpp) {
    for (int i = 0; i < kBarSpinners; ++i) {
        const SpinnerRing one{1, kBarAngle, 0, kBarDispp, dirpp, kBarSpacing * i, 0};
        spinner_ring_add(w, centre, one);
    }
}

namespace {

// Hangs each bar on its placed entity; a room whose list is shorter than a
// bar's number leaves that bar out rather than hang it on nothing.
template <size_t N>
void add_bars(World& w, const SpinnerBar (&bars)[N]) {
    for (const SpinnerBar& b : bars)
        if (Instance* centre = w.placed_entity(b.placed)) spinner_bar_add(w, *centre, b.dirpp);
}

// Two rings of four round the room's fifth entity, opening out to 120 and
// 80 px and turning against each other.
constexpr SpinnerRing kStage15Rings[] = {
    {4, 0, 90, 2, 0.5, 120, 20},
    {4, 0, 90, 2, -0.5, 80, 20},
};

[[maybe_unused]] const bool kSpinnerRoomsRegistered = [] {
    RoomScriptRegistry::global().add("rm5FStage15", [](World& w) {
        Instance* centre = w.placed_entity(kStage15Centre);
        if (!centre) return;
        for (const SpinnerRing& r : kStage15Rings)
            spinner_ring_add(w, *centre, r);
    });
    RoomScriptRegistry::global().add("rmE03", [](World& w) { add_bars(w, kPassageBars); });
    RoomScriptRegistry::global().add("rmE05", [](World& w) { add_bars(w, kLodgingBars); });
    return true;
}();

}  // namespace

}  // namespace zk
