#pragma once
// The store's operations as the rest of the game calls them, on the store held
// in the globals. Arithmetic is done on the clear value: read, compute, write
// back, e.g. losing a hit point is
//   variable_set(g, rng, g.current_hp, variable_get(g, g.current_hp) - 1);
#include "state/globals.h"

namespace zk {

inline int variable_create(Globals& g, Rng& rng, int value) {
    return g.variables.create(rng, value);
}
inline void variable_destroy(Globals& g, int slot) {
    g.variables.destroy(slot);
}
inline int variable_get(const Globals& g, int slot) {
    return g.variables.get(slot);
}
inline void variable_set(Globals& g, Rng& rng, int slot, int value) {
    g.variables.set(rng, slot, value);
}
// Once per frame, from objGlobal's begin step after the gamepad mapping.
inline void variable_remask_all(Globals& g, Rng& rng) {
    g.variables.remask_all(rng);
}

}  // namespace zk
