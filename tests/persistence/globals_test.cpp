// Boot's defaults and the state dump.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "state/globals.h"
#include "state/protected/variables.h"

namespace zk {
namespace {

// Every field is given a value that differs from its boot value, one boot is run, and then each
// field is checked. A field the boot forgot would still hold its dirty value and fail. A new
// global needs a line in both halves, or its reset goes untested.
TEST(Globals, BootDefaultsOverwriteAnyEarlierState) {
    Rng rng(11);
    Globals g;
    // Dirty every group first: a second boot must not keep any of it.
    g.floor_current = 4;
    g.floor_current_list = {8, 9};
    g.floor_current_number = 2;
    g.floor_count = 1;
    g.floor_id = {101};
    g.floor_current_mode = 1;
    g.screen_padding_top = 30;
    g.language = 2;
    // Dirtied with 0 because music boots as 1, as need_tutorial does further down. Writing 1 here
    // would let the check pass even without a reset.
    g.is_music_on = 0;
    g.screen_mode = 3;
    g.screen_orientation = 1;
    g.last_menu_state = 2;
    // Puts one extra slot, holding 77, in the store. If the boot only added its own three slots,
    // the count checked at the end would be more than 3 and the slot numbers would shift.
    g.variables.create(rng, 77);
    g.warning_step = 12;
    g.stage_map[101] = 2;
    g.achievement_map[3] = 1;
    g.fountain_flag_map[0] = 1;
    g.sign_flag_map[5] = 1;
    g.save_current = 1;
    g.save_stage = {101, 201, 301};
    g.save_mode = {1, 1, 1};
    g.save_status_time = {5, 6, 7};
    g.save_status_dead = {1, 2, 3};
    g.is_find_secret = 1;
    g.need_tutorial = 0;
    g.hit_count = 4;
    g.switch_count = 10;
    g.heal_count = 2;
    g.local_scores = 1;
    g.local_score_point = {700};
    g.local_score_date = {4.0};

    g.reset_to_boot_defaults(rng);

    EXPECT_EQ(g.floor_current, -1);
    EXPECT_TRUE(g.floor_current_list.empty());
    EXPECT_EQ(g.floor_current_number, 0);
    EXPECT_EQ(g.floor_count, 0);
    EXPECT_TRUE(g.floor_id.empty());
    EXPECT_EQ(g.floor_current_mode, 0);
    EXPECT_EQ(g.screen_padding_top, 0);
    EXPECT_EQ(g.language, -1);
    EXPECT_EQ(g.is_music_on, 1);
    EXPECT_EQ(g.screen_mode, 0);
    EXPECT_EQ(g.screen_orientation, 0);
    EXPECT_EQ(g.last_menu_state, 0);
    EXPECT_EQ(g.warning_step, 0);
    EXPECT_TRUE(g.stage_map.empty() && g.achievement_map.empty() && g.fountain_flag_map.empty() &&
                g.sign_flag_map.empty());
    EXPECT_EQ(g.save_current, -1);
    // A stage of -1 marks a slot as unused, since 0 would read as a stage number. Mode, time and
    // deaths simply go back to 0.
    EXPECT_EQ(g.save_stage, (std::array<int, 3>{-1, -1, -1}));
    EXPECT_EQ(g.save_mode, (std::array<int, 3>{0, 0, 0}));
    EXPECT_EQ(g.save_status_time, (std::array<int, 3>{0, 0, 0}));
    EXPECT_EQ(g.save_status_dead, (std::array<int, 3>{0, 0, 0}));
    EXPECT_EQ(g.is_find_secret, 0);
    EXPECT_EQ(g.need_tutorial, 1);
    EXPECT_EQ(g.hit_count, 0);
    EXPECT_EQ(g.switch_count, 0);
    EXPECT_EQ(g.heal_count, 0);
    EXPECT_EQ(g.local_scores, 0);
    // The score count and the two parallel lists have to be reset together, otherwise the count
    // would disagree with the entries held.
    EXPECT_TRUE(g.local_score_point.empty() && g.local_score_date.empty());

    // The store was emptied before the three hit-point slots were made.
    EXPECT_EQ(g.variable_count(), 3);
    // These fields hold slot numbers in the store, not hit points: 0, 1 and 2 in order of
    // creation. The values are reached through variable_get, so max_hp is slot 2 and holds 3.
    EXPECT_EQ(g.current_hp, 0);
    EXPECT_EQ(g.current_hp_bonus, 1);
    EXPECT_EQ(g.max_hp, 2);
    EXPECT_EQ(variable_get(g, g.current_hp), 0);
    EXPECT_EQ(variable_get(g, g.current_hp_bonus), 0);
    EXPECT_EQ(variable_get(g, g.max_hp), 3);
}

TEST(Globals, SmallFontHoldsNinetyCharacters) {
    const std::string s = kFontSmallIncludes;
    // An assert rather than an expect, because the loops below index up to 64 + 26 - 1 = 89 and
    // must not run on a shorter string.
    ASSERT_EQ(s.size(), 90u);
    // Codes 32 to 95 in order, from the space at index 0 to the underscore at index 63.
    for (size_t i = 0; i < 64; ++i)
        EXPECT_EQ(s[i], char(32 + i));
    // Code 96, the backquote, is left out, so 'a' (97) sits at index 64 and not 65. Code minus 32
    // is therefore the wrong index for lower-case letters.
    for (size_t i = 0; i < 26; ++i)
        EXPECT_EQ(s[64 + i], char('a' + i));
}

TEST(Globals, DumpNamesEveryGlobalAndShowsProtectedValuesInTheClear) {
    Rng rng(5);
    Globals g;
    g.reset_to_boot_defaults(rng);
    // Slot 0 now holds 3, so the dump can only show 3 for current_hp if it looks the value up
    // instead of printing the slot number.
    variable_set(g, rng, g.current_hp, 3);
    g.stage_map = {{101, 2}, {1301, 1}};
    g.save_stage = {101, -1, -1};

    nlohmann::json j;
    g.to_json(j);
    EXPECT_EQ(j["current_hp"], 3);
    EXPECT_EQ(j["current_hp_bonus"], 0);
    EXPECT_EQ(j["max_hp"], 3);
    // JSON object keys are strings, so the integer key 101 comes out as "101".
    EXPECT_EQ(j["stage_map"], nlohmann::json({{"101", 2}, {"1301", 1}}));
    EXPECT_EQ(j["save_stage"], nlohmann::json({101, -1, -1}));
    EXPECT_EQ(j["floor_current"], -1);
    for (const char* name : {"runtime_type",
                             "screen_padding_left",
                             "floor_current_list",
                             "floor_current_number",
                             "floor_count",
                             "floor_current_mode",
                             "floor_id",
                             "floor_caption",
                             "floor_caption_short",
                             "floor_name_index",
                             "floor_type",
                             "floor_rooms",
                             "floor_room",
                             "floor_length",
                             "floor_boss",
                             "floor_music_boss",
                             "floor_musics",
                             "floor_music",
                             "floor_stage_list",
                             "last_menu_state",
                             "language",
                             "is_music_on",
                             "screen_mode",
                             "screen_orientation",
                             "variable_count",
                             "warning_step",
                             "achievement_map",
                             "fountain_flag_map",
                             "sign_flag_map",
                             "save_current",
                             "save_mode",
                             "save_status_time",
                             "save_status_dead",
                             "is_find_secret",
                             "need_tutorial",
                             "hit_count",
                             "switch_count",
                             "heal_count",
                             "local_scores",
                             "local_score_point",
                             "local_score_date",
                             "font_small_includes",
                             "player_skin_idle",
                             "shaWave_u_fTime",
                             "shaMagic_u_fTime"}) {
        // contains() does not add a missing key, whereas operator[] on a non-const object would
        // insert a null.
        EXPECT_TRUE(j.contains(name)) << name;
    }
    // Nothing in the dump reveals the stored form.
    EXPECT_FALSE(j.contains("variables"));
}

}  // namespace
}  // namespace zk
