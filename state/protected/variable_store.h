#pragma once
// The protected value store: integer slots whose values never sit in memory in
// the clear. The hit points, the healing charge, the hit-point maximum and the
// Challenge score live here, so that searching the process memory for "3" after
// a hit and "2" after the next one finds nothing that stays put.
//
// Each live slot keeps the value masked with a key drawn fresh from the game's
// generator on every write; the whole table is rewritten once per frame
// (remask_all), so even an unchanged value moves around.
#include <cstdint>
#include <vector>

#include "engine/rng.h"

namespace zk {

class VariableStore {
  public:
    // What one slot holds in memory. Exposed for tests and the debug tools
    // only: game code goes through get/set.
    struct StoredForm {
        bool live = false;
        uint32_t key = 0;     // fresh random bits of the last write
        uint32_t masked = 0;  // the value, scrambled by key
        bool operator==(const StoredForm&) const = default;
    };

    // Empties the table; the next create() returns slot 0.
    void clear();

    // Takes the lowest free slot, or appends one, and stores value in it.
    int create(Rng& rng, int value);
    // Frees a live slot; a later create() may hand its index out again.
    void destroy(int slot);
    // The clear value of a live slot. Reading a free or unknown slot is a
    // programmer error (asserts) and gives 0 in release builds.
    int get(int slot) const;
    // Stores value in a newly masked form.
    void set(Rng& rng, int slot, int value);
    // Once per frame: every live slot is read and written back.
    void remask_all(Rng& rng);

    bool is_live(int slot) const;
    // Slots ever allocated, live or free (slots 0 .. count-1 exist).
    int count() const { return int(slots_.size()); }
    StoredForm stored_form(int slot) const;

  private:
    std::vector<StoredForm> slots_;
};

}  // namespace zk
