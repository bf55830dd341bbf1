// The language table in play: language_set makes exactly one persistent
// table of the right kind whose named fields carry the whole file, the fonts
// are read once however often the language changes, and boot leaves the
// table of the system's language in the state dump.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/localisation/fonts.h"
#include "core/localisation/language_set.h"
#include "core/localisation/language_table.h"
#include "platform/headless/headless_platform.h"

namespace zk {
namespace {

const std::string kRoot = ZK_SOURCE_DIR;

// The member order matters: game takes the platform in its constructor, so platform has to be
// built first and is destroyed last.
struct LangGame {
    HeadlessPlatform platform{HeadlessConfig{}};
    Game game{platform, GameOptions{"", 3}};
};

// Every field as text, the way the table file holds it.
struct FieldTexts final : FieldVisitor {
    // Single values are stored as lists of one, so that each field can be compared directly with
    // the list LanguageData::array gives. An int of -1 becomes {"-1"} and true becomes {"1"}.
    std::map<std::string, std::vector<std::string>> out;
    void field(const char* n, double& v) override { out[n] = {std::to_string(v)}; }
    void field(const char* n, int& v) override { out[n] = {std::to_string(v)}; }
    void field(const char* n, bool& v) override { out[n] = {v ? "1" : "0"}; }
    void field(const char* n, std::string& v) override { out[n] = {v}; }
    // The language table is expected to have no number lists and no sprites, so a visit to one of
    // these fails the test instead of being dropped silently.
    void field(const char*, std::vector<double>&) override { ADD_FAILURE(); }
    void field(const char*, std::vector<int>&) override { ADD_FAILURE(); }
    void field(const char* n, std::vector<std::string>& v) override { out[n] = v; }
    void sprite_field(const char*, const Sprite*&) override { ADD_FAILURE(); }
};

struct SetCase {
    // May be outside the known languages: 5 and -1 are both expected to give language 0, the
    // English table.
    int asked;
    const char* kind;
    int language;
    const char* font_name;
    int font_shadowed;
    int font_offset_y;
};

class LanguageSet : public ::testing::TestWithParam<SetCase> {};

TEST_P(LanguageSet, MakesOnePersistentTableOfTheLanguageWithEveryFieldOfItsFile) {
    const SetCase& c = GetParam();
    LangGame lg;
    Game& g = lg.game;
    objLanguage* t = language_set(g, c.asked, 40, 60);
    ASSERT_NE(t, nullptr);

    EXPECT_EQ(g.world.count<objLanguage>(), 1);  // found as objLanguage, whichever kind
    EXPECT_EQ(t->kind->name, c.kind);
    EXPECT_EQ(language_table(g), t);
    EXPECT_EQ(language_active(g), c.language);
    EXPECT_TRUE(t->persistent);
    EXPECT_EQ(t->depth, 0);
    EXPECT_EQ(t->x.get(), 40);
    EXPECT_EQ(t->y.get(), 60);

    EXPECT_EQ(t->font_name, c.font_name);
    EXPECT_EQ(t->font_shadowed, c.font_shadowed);
    EXPECT_EQ(t->font_offset_y, c.font_offset_y);
    ASSERT_NE(g.font(t->font), nullptr);
    // A floor on the glyph count tells a font that was really read from an empty one.
    EXPECT_GE(g.font(t->font)->glyph_count(), 90u);
    // Compares addresses: language_font must hand back the very font behind the table's handle,
    // not an equal copy.
    EXPECT_EQ(&language_font(g), g.font(t->font));
    // English reads no font of its own; it shares the handle of the small font the game already
    // has.
    if (c.language == kLanguageEnglish) {
        EXPECT_EQ(t->font, g.global.font_small);
    }

    // Every field of the file reaches a named field of the same name.
    LanguageData data;
    std::vector<std::string> errors;
    ASSERT_TRUE(load_language(kRoot + "/assets/text", c.language, data, errors));
    FieldTexts seen;
    // Visits the table's fields with the collector, so the comparison below runs on what the live
    // table holds and not on a second reading of the file.
    t->fields(seen);
    // The font is named in the file and held as a font handle in the table.
    EXPECT_EQ(seen.out["font_name"], data.array("font"));
    for (const LanguageField& f : language_fields()) {
        if (f.name == "font") continue;
        // Checked before the lookup, because operator[] on a map would add an empty list for a
        // missing name and hide the real fault behind a plain mismatch.
        ASSERT_TRUE(seen.out.count(std::string(f.name))) << f.name;
        EXPECT_EQ(seen.out[std::string(f.name)], data.array(f.name)) << f.name;
    }
    // A clean switch logs nothing, so each line found is reported as a failure with its text.
    for (const std::string& line : g.debug_log)
        ADD_FAILURE() << line;
}

INSTANTIATE_TEST_SUITE_P(Languages, LanguageSet,
                         ::testing::Values(SetCase{0, "objLanguage", 0, "font_small", 1, 0},
                                           SetCase{1, "objLanguageKo", 1, "fntKorean", 0, 0},
                                           SetCase{2, "objLanguageJa", 2, "fntJapanese", 0, -1},
                                           SetCase{5, "objLanguage", 0, "font_small", 1, 0},
                                           SetCase{-1, "objLanguage", 0, "font_small", 1, 0}),
                         [](const auto& info) {
                             // Test names may not contain a minus sign, so the case asked with -1
                             // is named asked_99.
                             return "asked_" +
                                    std::to_string(info.param.asked < 0 ? 99 : info.param.asked);
                         });

TEST(LanguageSet, ChangingTheLanguageReplacesTheTableAndReadsEachFontOnce) {
    LangGame lg;
    Game& g = lg.game;
    std::map<int, int> font_of;  // language -> font handle the first time
    // The sequence returns to each language at least once and ends with 2 twice, so replacing a
    // table by one of the same language is covered too.
    for (int language : {0, 1, 2, 1, 0, 2, 2}) {
        objLanguage* t = language_set(g, language);
        // The old table is gone at once, not at the end of the frame.
        EXPECT_EQ(g.world.count<objLanguage>(), 1) << language;
        EXPECT_EQ(language_active(g), language);
        // emplace stores the handle only the first time a language comes up. Later it leaves the
        // entry alone and returns first as false, and the new table must then carry the stored
        // handle.
        auto [it, first] = font_of.emplace(language, t->font);
        if (!first) {
            EXPECT_EQ(t->font, it->second) << "font read again for " << language;
        }
    }
    // English adds nothing here because it uses font_small, so seven changes leave two handles.
    EXPECT_EQ(g.font_handles.size(), 2u);  // fntKorean and fntJapanese, once each
    EXPECT_NE(font_of[1], font_of[2]);
    // The frame reclaims the removed tables; one is left.
    step_game(g);
    EXPECT_EQ(g.world.count<objLanguage>(), 1);
    EXPECT_EQ(language_active(g), 2);
}

TEST(LanguageSet, ATableMadeByNameReadsItsOwnLanguage) {
    LangGame lg;
    Game& g = lg.game;
    // Makes the table without language_set, so it has to find its language from its own kind.
    Instance* i = g.world.create_by_name("objLanguageKo", 0, 0);
    ASSERT_NE(i, nullptr);
    ASSERT_TRUE(i->is<objLanguage>());
    const objLanguage& t = static_cast<const objLanguage&>(*i);
    LanguageData ko;
    std::vector<std::string> errors;
    load_language(kRoot + "/assets/text", kLanguageKorean, ko, errors);
    EXPECT_EQ(t.text_back, ko.text("text_back"));
    EXPECT_EQ(t.language_name_native, "한국어");
    // Floor names have indexes 0 to 25. Index 16 gives the text of the file, while 26, one past
    // the end, and -1 give an empty string instead of reading outside the list.
    EXPECT_EQ(objLanguage::element(t.text_floor_name, 16), ko.text("text_floor_name", 16));
    EXPECT_EQ(objLanguage::element(t.text_floor_name, 26), "");
    EXPECT_EQ(objLanguage::element(t.text_floor_name, -1), "");
}

TEST(LanguageSet, AMissingTextFolderKeepsEveryFieldInRangeAndIsReported) {
    HeadlessPlatform platform{HeadlessConfig{}};
    Game g(platform, GameOptions{"", 3});
    // Set after the game is built, so it affects what language_set loads from here on.
    g.asset_dir = "/nonexistent-zarkenly-assets";
    objLanguage* t = language_set(g, kLanguageJapanese);
    ASSERT_NE(t, nullptr);
    // The lists keep their full length without a file, so code that indexes them stays in range.
    EXPECT_EQ(t->text_sign.size(), 40u);
    EXPECT_EQ(t->text_floor_name.size(), 26u);
    EXPECT_EQ(t->text_challenge_leaderboard_name.size(), 4u);
    EXPECT_FALSE(g.debug_log.empty());
    EXPECT_NE(g.font(t->font), nullptr);  // the small font stands in for English
}

TEST(LanguageSet, TheTableIsPartOfTheSavedGameState) {
    LangGame lg;
    Game& g = lg.game;
    language_set(g, kLanguageJapanese);
    GameSnapshot saved;
    g.save_state(saved);
    language_set(g, kLanguageEnglish);
    // Runs a frame after the change, so the removed Japanese table has been reclaimed and
    // load_state has to bring it back from the snapshot, not find it still waiting.
    step_game(g);
    g.load_state(saved);
    EXPECT_EQ(g.world.count<objLanguage>(), 1);
    EXPECT_EQ(language_active(g), kLanguageJapanese);
    ASSERT_NE(language_table(g), nullptr);
    EXPECT_EQ(language_table(g)->font_offset_y, -1);
    // The font handle is part of the restored table and must still lead to the font read before
    // the save.
    EXPECT_EQ(&language_font(g), g.font(g.font_handles.at("fntJapanese")));
}

TEST(LanguageSet, APausedGameStillReadsAndReplacesItsTable) {
    LangGame lg;
    Game& g = lg.game;
    language_set(g, kLanguageKorean);
    g.world.deactivate_all();
    // Confirms the premise: an ordinary search no longer finds the table, so the answer of
    // language_active on the next line has to come from the deactivated ones.
    ASSERT_EQ(g.world.first<objLanguage>(), nullptr);
    EXPECT_EQ(language_active(g), kLanguageKorean);
    // The deactivated table goes too: no second one waits to come back.
    language_set(g, kLanguageEnglish);
    // Had the Korean table been left behind, this would wake it and the count would be 2.
    g.world.activate_all();
    EXPECT_EQ(g.world.count<objLanguage>(), 1);
    EXPECT_EQ(language_active(g), kLanguageEnglish);
}

TEST(LanguageSet, TextListsTakeRoomSettingsAndGoToTheDumpAsArrays) {
    LangGame lg;
    Game& g = lg.game;
    objLanguage* t = language_set(g, kLanguageEnglish);
    // The setting is split at its commas, and the one at the end counts: "Ah!,Fresh," gives three
    // elements, the last of them empty.
    g.world.apply_settings(*t, Settings{{"text_recovery", "Ah!,Fresh,"}});
    EXPECT_EQ(t->text_recovery, (std::vector<std::string>{"Ah!", "Fresh", ""}));
    nlohmann::json dump;
    g.dump_state(dump);
    int seen = 0;
    for (const auto& inst : dump["instances"]) {
        if (inst["kind"] != "objLanguage") continue;
        ++seen;
        EXPECT_EQ(inst["fields"]["text_recovery"], nlohmann::json({"Ah!", "Fresh", ""}));
        EXPECT_EQ(inst["fields"]["text_back"], "Back");
        EXPECT_EQ(inst["fields"]["font_offset_y"], 0);
    }
    // Guards the loop above, which would pass without checking anything if the dump held no such
    // table.
    EXPECT_EQ(seen, 1);
}

// [SECTION] Boot, through the headless runner

struct BootCase {
    // Given to the simulator as --system-language. A language without a table, such as "de", is
    // expected to end up with English.
    const char* system_language;
    const char* kind;
    int language;
};

class BootLanguage : public ::testing::TestWithParam<BootCase> {};

TEST_P(BootLanguage, TheDumpHoldsTheSystemLanguagesTableAfterTheFirstRooms) {
    const BootCase& c = GetParam();
    // The language is part of the folder name, so cases running side by side do not share a save
    // folder or a dump.
    const auto dir = std::filesystem::temp_directory_path() /
                     ("zk-lang-dump-" + std::string(c.system_language) + "-" +
                      std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    std::filesystem::create_directories(dir);
    const std::string dump = (dir / "dump.json").string();
    const std::string cmd = std::string(ZK_BINARY_DIR) + "/zarkenly-sim --frames 12 --save-dir " +
                            dir.string() + " --system-language " + c.system_language +
                            " --dump 11:" + dump;
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    std::ifstream in(dump);
    // A missing or broken dump gives a discarded value and no exception. The folder is removed
    // before that is asserted, so a failure there leaves nothing behind.
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    std::filesystem::remove_all(dir);
    ASSERT_FALSE(j.is_discarded());
    EXPECT_NE(j["room"], "rmInit");  // it has lived on through a room change
    EXPECT_EQ(j["globals"]["language"], c.language);

    LanguageData data;
    std::vector<std::string> errors;
    load_language(kRoot + "/assets/text", c.language, data, errors);
    int tables = 0;
    for (const auto& inst : j["instances"]) {
        const std::string kind = inst["kind"];
        // rfind with position 0 matches only at the start, so this picks objLanguage and also
        // objLanguageKo and objLanguageJa. A second table of another kind would therefore be
        // counted and fail the check for exactly one.
        if (kind.rfind("objLanguage", 0) != 0) continue;
        ++tables;
        EXPECT_EQ(kind, c.kind);
        const auto& f = inst["fields"];
        EXPECT_EQ(f["text_back"], data.text("text_back"));
        EXPECT_EQ(f["font_name"], data.font());
        EXPECT_EQ(f["text_sign"].size(), 40u);
        EXPECT_EQ(f["text_floor_name"][16], data.text("text_floor_name", 16));
    }
    EXPECT_EQ(tables, 1);
}

INSTANTIATE_TEST_SUITE_P(SystemLanguages, BootLanguage,
                         ::testing::Values(BootCase{"en", "objLanguage", 0},
                                           BootCase{"ko", "objLanguageKo", 1},
                                           BootCase{"ja", "objLanguageJa", 2},
                                           BootCase{"de", "objLanguage", 0}),
                         [](const auto& info) { return std::string(info.param.system_language); });

}  // namespace
}  // namespace zk
