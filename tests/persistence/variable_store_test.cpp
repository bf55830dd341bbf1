// The protected value store: values come back exactly, the stored form never.
#include <gtest/gtest.h>

#include <climits>
#include <set>

#include "state/globals.h"
#include "state/protected/variables.h"

namespace zk {
namespace {

class VariableStoreTest : public ::testing::Test {
  protected:
    // A fixed seed makes the keys, and so any failure, repeat from run to run.
    Rng rng{2024};
    VariableStore store;
};

TEST_F(VariableStoreTest, FreedSlotIsReusedBeforeTheTableGrows) {
    const int a = store.create(rng, 10);
    const int b = store.create(rng, 20);
    store.destroy(a);
    EXPECT_FALSE(store.is_live(a));
    const int c = store.create(rng, 30);
    EXPECT_EQ(c, a);
    // The count is the size of the table, free slots included, so reusing a slot leaves it at 2.
    EXPECT_EQ(store.count(), 2);
    // Slot numbers are handles held by callers: freeing and refilling a must not move b.
    EXPECT_EQ(store.get(b), 20);
    EXPECT_EQ(store.get(c), 30);
    // With nothing free it appends.
    EXPECT_EQ(store.create(rng, 40), 2);
    EXPECT_EQ(store.count(), 3);
}

TEST_F(VariableStoreTest, FreeSlotHoldsNoMaskedValue) {
    const int a = store.create(rng, 1234);
    store.destroy(a);
    // A freed slot goes back to the default form, so nothing of 1234 stays behind.
    EXPECT_EQ(store.stored_form(a), VariableStore::StoredForm{});
}

TEST_F(VariableStoreTest, ValuesReadBackExactlyAndAreNeverStoredInTheClear) {
    // The negative values and both int limits check that the trip through unsigned storage loses
    // no bit.
    for (int v : {0, 1, -1, 3, 18, 700, -700, 123456789, INT_MAX, INT_MIN}) {
        const int slot = store.create(rng, v);
        std::set<std::pair<uint32_t, uint32_t>> forms;
        for (int frame = 0; frame < 200; ++frame) {
            const auto f = store.stored_form(slot);
            // Neither half may equal the value; for 0 this means that neither the key nor the
            // masked half may be zero.
            EXPECT_NE(f.masked, uint32_t(v));
            EXPECT_NE(f.key, uint32_t(v));
            forms.insert({f.key, f.masked});
            ASSERT_EQ(store.get(slot), v);
            // Even frames rewrite the same value and odd frames remask the table, so each path
            // gets 100 turns.
            if (frame % 2 == 0) {
                store.set(rng, slot, v);  // an unchanged value, written again
            } else {
                store.remask_all(rng);
            }
        }
        // Every write and every frame left a different form.
        EXPECT_EQ(forms.size(), 200u) << v;
    }
}

TEST_F(VariableStoreTest, RemaskingKeepsEveryValueAndSkipsFreeSlots) {
    const int a = store.create(rng, -5);
    const int b = store.create(rng, 0);
    const int c = store.create(rng, 99);
    // Slot b is freed between two live ones, so the remask has to step over a gap in the middle.
    store.destroy(b);
    const auto before_a = store.stored_form(a);
    store.remask_all(rng);
    EXPECT_NE(store.stored_form(a), before_a);
    EXPECT_EQ(store.get(a), -5);
    EXPECT_EQ(store.get(c), 99);
    EXPECT_FALSE(store.is_live(b));
    EXPECT_EQ(store.stored_form(b), VariableStore::StoredForm{});
}

TEST_F(VariableStoreTest, HitPointArithmeticThroughTheGlobals) {
    Globals g;
    g.reset_to_boot_defaults(rng);
    variable_set(g, rng, g.max_hp, 1);
    variable_set(g, rng, g.current_hp, variable_get(g, g.max_hp));
    // Read, subtract, write back: 1 becomes 0, while the maximum in its own slot stays 1.
    variable_set(g, rng, g.current_hp, variable_get(g, g.current_hp) - 1);
    variable_remask_all(g, rng);
    EXPECT_EQ(variable_get(g, g.current_hp), 0);
    EXPECT_EQ(variable_get(g, g.max_hp), 1);

    // The score counter's three slots come after the hit-point slots and are
    // handed out again to the next run.
    const int t = variable_create(g, rng, 0), bonus = variable_create(g, rng, 0),
              best = variable_create(g, rng, 0);
    EXPECT_EQ(t, 3);
    EXPECT_EQ(bonus, 4);
    EXPECT_EQ(best, 5);
    for (int s : {t, bonus, best})
        variable_destroy(g, s);
    // Slots 3, 4 and 5 are all free here, and the lowest is handed out, not the last one freed.
    EXPECT_EQ(variable_create(g, rng, 0), 3);
    // Three hit-point slots and three score slots; 4 and 5 still count although they are free.
    EXPECT_EQ(g.variable_count(), 6);
}

}  // namespace
}  // namespace zk
