#include "state/protected/variable_store.h"

#include <cassert>
#include <cstddef>

namespace zk {

using std::size_t;

namespace {

// Spreads the key over all 32 bits before it meets the value, so that small
// keys do not leave the value's low bits readable.
constexpr uint32_t kSpread = 0x9E3779B9u;

uint32_t rotl(uint32_t x, unsigned r) {
    r &= 31u;
    return r == 0 ? x : (x << r) | (x >> (32u - r));
}
uint32_t rotr(uint32_t x, unsigned r) {
    r &= 31u;
    return r == 0 ? x : (x >> r) | (x << (32u - r));
}

uint32_t mask(uint32_t value, uint32_t key) {
    return rotl((value ^ (key * kSpread)) + key, key >> 27);
}
uint32_t unmask(uint32_t masked, uint32_t key) {
    return (rotr(masked, key >> 27) - key) ^ (key * kSpread);
}

}  // namespace

void VariableStore::clear() {
    slots_.clear();
}

int VariableStore::create(Rng& rng, int value) {
    int slot = -1;
    for (int i = 0; i < count(); ++i) {
        if (!slots_[size_t(i)].live) {
            slot = i;
            break;
        }
    }
    if (slot < 0) {
        slot = count();
        slots_.emplace_back();
    }
    set(rng, slot, value);
    return slot;
}

void VariableStore::destroy(int slot) {
    assert(is_live(slot) && "destroying a slot that is not live");
    if (!is_live(slot)) return;
    slots_[size_t(slot)] = StoredForm{};
}

int VariableStore::get(int slot) const {
    assert(is_live(slot) && "reading a slot that is not live");
    if (!is_live(slot)) return 0;
    const StoredForm& s = slots_[size_t(slot)];
    return int(unmask(s.masked, s.key));
}

void VariableStore::set(Rng& rng, int slot, int value) {
    assert(slot >= 0 && slot < count() && "writing a slot that was never created");
    if (slot < 0 || slot >= count()) return;
    StoredForm& s = slots_[size_t(slot)];
    const uint32_t clear = uint32_t(value);
    // Draw until the new form differs from the old one and neither word
    // equals the value itself; the retry is needed about once in 2^31 writes.
    StoredForm next;
    next.live = true;
    do {
        next.key = rng.next_u32();
        next.masked = mask(clear, next.key);
    } while (next == s || next.masked == clear || next.key == clear);
    s = next;
}

void VariableStore::remask_all(Rng& rng) {
    for (int i = 0; i < count(); ++i) {
        if (slots_[size_t(i)].live) set(rng, i, get(i));
    }
}

bool VariableStore::is_live(int slot) const {
    return slot >= 0 && slot < count() && slots_[size_t(slot)].live;
}

VariableStore::StoredForm VariableStore::stored_form(int slot) const {
    if (slot < 0 || slot >= count()) return {};
    return slots_[size_t(slot)];
}

}  // namespace zk
