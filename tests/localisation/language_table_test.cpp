// The table parser: what a translator can write, and what happens when the
// file is wrong (reported, and the English text stays).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/localisation/language_data.h"

namespace zk {
namespace {

// A complete table with distinct texts, so a test can tell which file a value
// came from.
std::string full_table(const std::string& tag) {
    std::string s;
    for (const LanguageField& f : language_fields()) {
        for (int i = 0; i < f.count; ++i) {
            s += std::string(f.name);
            // Only array fields carry an index. The parser refuses a bare name for an array and an
            // index on a single field, so the table has to follow the contract here.
            if (f.array) s += "[" + std::to_string(i) + "]";
            s += " = ";
            // Integer fields take only whole numbers, so they get 0 in place of the tagged text.
            if (f.kind == LanguageFieldKind::Integer)
                s += "0";
            else
                s += tag + " " + std::string(f.name) + " " + std::to_string(i);
            s += "\n";
        }
    }
    return s;
}

// Looks for the text inside each message, so callers need to quote only the telling part.
bool mentions(const std::vector<std::string>& errors, const std::string& what) {
    for (const auto& e : errors)
        if (e.find(what) != std::string::npos) return true;
    return false;
}

std::string joined(const std::vector<std::string>& errors) {
    std::string s;
    for (const auto& e : errors)
        s += e + "\n";
    return s;
}

TEST(LanguageTable, CompleteTableParsesWithoutErrors) {
    LanguageData data;
    std::vector<std::string> errors;
    EXPECT_TRUE(parse_language_table(full_table("A"), data, errors)) << joined(errors);
    EXPECT_TRUE(errors.empty());
    for (const LanguageField& f : language_fields())
        EXPECT_EQ(data.array(f.name).size(), size_t(f.count)) << f.name;
    // Index 39 is the last of the 40 signs, so the array was filled right to its end.
    EXPECT_EQ(data.text("text_sign", 39), "A text_sign 39");
    EXPECT_EQ(data.text("text_back"), "A text_back 0");
}

TEST(LanguageTable, ContractHoldsTheArrayCounts) {
    struct Case {
        const char* name;
        int count;
    } cases[] = {{"text_sign", 40},
                 {"text_recovery", 3},
                 {"text_floor_name", 26},
                 {"text_cutscene", 5},
                 {"text_challenge_leaderboard_name", 4},
                 {"text_back", 1},
                 {"font_offset_y", 1}};
    for (const Case& c : cases) {
        // The pointer is asserted before use, since an unknown name gives null, as the last check
        // of this test shows.
        const LanguageField* f = find_language_field(c.name);
        ASSERT_NE(f, nullptr) << c.name;
        EXPECT_EQ(f->count, c.count) << c.name;
        EXPECT_EQ(f->array, c.count > 1) << c.name;
    }
    EXPECT_EQ(find_language_field("text_nothing"), nullptr);
}

TEST(LanguageTable, LineBreaksByContinuationAndEscape) {
    LanguageData data;
    std::vector<std::string> errors;
    // Most fields are absent here, so the call is bound to report errors and its result is not
    // looked at. The doubled backslashes are C++ escapes: the parser sees \n, which becomes a line
    // break, and \\, which becomes one backslash.
    parse_language_table(
        "# comment\r\n"
        "text_mode_normal = First line\r\n"
        "                 |   second line  \r\n"
        "\n"
        "                 | third\n"
        "text_mode_perfect = one\\ntwo \\\\ back\n"
        "text_sign[3] = a | b stays on one line\n",
        data, errors);
    // Spaces around each continued piece are trimmed, and the blank line in between does not end
    // the field.
    EXPECT_EQ(data.text("text_mode_normal"), "First line\nsecond line\nthird");
    EXPECT_EQ(data.text("text_mode_perfect"), "one\ntwo \\ back");
    // A bar continues a field only at the start of a line; within a text it is an ordinary
    // character.
    EXPECT_EQ(data.text("text_sign", 3), "a | b stays on one line");
}

TEST(LanguageTable, ByteOrderMarkIsSkipped) {
    LanguageData data;
    std::vector<std::string> errors;
    // The three leading bytes are the UTF-8 byte order mark. Taken as part of the first line they
    // would spoil its field name, hence the check below for that message.
    parse_language_table("\xEF\xBB\xBFtext_back = Zurück\n", data, errors);
    EXPECT_EQ(data.text("text_back"), "Zurück");
    EXPECT_FALSE(mentions(errors, "bad field name"));
}

TEST(LanguageTable, ProblemsAreReportedAndFallBackToWhatWasThere) {
    // The translation is parsed over the English table, so each fault below
    // must leave the English value in place and say what was wrong.
    LanguageData data;
    std::vector<std::string> errors;
    ASSERT_TRUE(parse_language_table(full_table("EN"), data, errors));

    // Each case gives the faulty line, the element that must keep its English value, and part of
    // the expected message. Signs run from 0 to 39, so index 40 is the first one past the end. In
    // the UTF-8 case C3 opens a two-byte sequence, but 28 cannot continue it.
    struct Case {
        const char* line;
        const char* field;
        int index;
        const char* reported;
    } cases[] = {
        {"text_sign[40] = past the end", "text_sign", 39, "past the end"},
        {"text_sign = no index", "text_sign", 0, "write text_sign[i]"},
        {"text_back[0] = indexed single", "text_back", 0, "without [i]"},
        {"font_offset_y = minus one", "font_offset_y", 0, "whole number"},
        {"text_move = bad \xC3\x28 utf8", "text_move", 0, "UTF-8"},
        {"text_nonsense = hello", "text_back", 0, "unknown field 'text_nonsense'"},
        {"Text_Accept = capitals", "text_accept", 0, "bad field name"},
        {"text_settings Settings", "text_settings", 0, "expected 'name = text'"},
        {"text_sign[x] = bad index", "text_sign", 0, "bad index"},
        {"text_sign[-1] = negative", "text_sign", 0, "bad index"},
    };
    for (const Case& c : cases) {
        // Every case works on its own copy of the English table, so a value overwritten by one
        // cannot affect the next.
        LanguageData t = data;
        std::vector<std::string> errs;
        EXPECT_FALSE(parse_language_table(std::string(c.line) + "\n", t, errs)) << c.line;
        // A table of one line also lacks nearly every other field, which is an error in itself, so
        // the message rather than the false result shows that this fault was noticed.
        EXPECT_TRUE(mentions(errs, c.reported)) << c.line << "\n" << joined(errs);
        EXPECT_EQ(t.text(c.field, size_t(c.index)), data.text(c.field, size_t(c.index))) << c.line;
    }
}

TEST(LanguageTable, MissingFieldsAndElementsAreNamed) {
    LanguageData english;
    std::vector<std::string> errors;
    ASSERT_TRUE(parse_language_table(full_table("EN"), english, errors));

    // A translation that drops two signs and one whole field.
    std::string ko = full_table("KO");
    auto drop_line = [&](const std::string& start) {
        const size_t at = ko.find(start);
        ASSERT_NE(at, std::string::npos) << start;
        // Erases up to and including the line break, so no empty line is left behind.
        ko.erase(at, ko.find('\n', at) + 1 - at);
    };
    // The bracket before the index keeps this from matching text_sign[17] or another index ending
    // in 7.
    drop_line("text_sign[7] =");
    drop_line("text_sign[22] =");
    drop_line("text_ingame_exit =");

    // Parsing writes over what the table already holds, so starting from English is what supplies
    // the fallback texts.
    LanguageData t = english;
    EXPECT_FALSE(parse_language_table(ko, t, errors));
    EXPECT_TRUE(mentions(errors, "'text_sign' has 38 of 40 elements; missing 7, 22"))
        << joined(errors);
    EXPECT_TRUE(mentions(errors, "missing field 'text_ingame_exit'")) << joined(errors);
    // Fallback works element by element: sign 7 stays English while its neighbour 8 is Korean.
    EXPECT_EQ(t.text("text_sign", 7), "EN text_sign 7");
    EXPECT_EQ(t.text("text_sign", 8), "KO text_sign 8");
    EXPECT_EQ(t.text("text_ingame_exit"), "EN text_ingame_exit 0");
    // Missing elements of one array share a single message, so three dropped lines give two
    // errors. The list was still empty after the English table, which parsed without errors.
    EXPECT_EQ(errors.size(), 2u) << joined(errors);
}

TEST(LanguageTable, DuplicateKeepsTheFirstAndNamesBothLines) {
    LanguageData data;
    std::vector<std::string> errors;
    parse_language_table("text_back = first\ntext_back = second\n", data, errors);
    EXPECT_EQ(data.text("text_back"), "first");
    EXPECT_TRUE(mentions(errors, "line 2: 'text_back' is given twice (first on line 1)"))
        << joined(errors);
}

TEST(LanguageTable, StrayContinuationAndBadEscapeAreReported) {
    LanguageData data;
    std::vector<std::string> errors;
    // The first line has no field before it to continue. The second holds a backslash and a "t",
    // an escape the parser does not know, so it is reported and both characters stay in the text.
    parse_language_table("| orphan\ntext_back = a\\tb\n", data, errors);
    EXPECT_TRUE(mentions(errors, "line 1: a '|' line must follow")) << joined(errors);
    EXPECT_TRUE(mentions(errors, "line 2: unknown escape")) << joined(errors);
    EXPECT_EQ(data.text("text_back"), "a\\tb");
}

TEST(LanguageTable, EmptyInputStillYieldsEveryFieldInRange) {
    // Nothing to fall back on: every read must still be safe, and the drawing
    // fields say "small font, shadow baked in".
    LanguageData data;
    std::vector<std::string> errors;
    EXPECT_FALSE(parse_language_table("", data, errors));
    // One error for each field, not for each element: the 40 absent signs count once.
    EXPECT_EQ(errors.size(), language_fields().size());
    EXPECT_EQ(data.array("text_sign").size(), 40u);
    EXPECT_EQ(data.text("text_sign", 39), "");
    EXPECT_EQ(data.font(), "font_small");
    EXPECT_TRUE(data.font_shadowed());
    EXPECT_EQ(data.font_offset_y(), 0);
}

TEST(LanguageTable, ReadsOutsideTheTableAreEmpty) {
    // Nothing has been parsed into this table, so the array is empty, whereas parsing even an
    // empty text gives it 40 elements.
    LanguageData data;
    EXPECT_EQ(data.text("text_sign", 3), "");
    EXPECT_TRUE(data.array("text_sign").empty());
    // The second argument is the value returned when the field is absent.
    EXPECT_EQ(data.integer("font_offset_y", 7), 7);
}

TEST(LanguageCodes, OnlyKoreanAndJapaneseLeaveEnglish) {
    EXPECT_EQ(language_code(kLanguageEnglish), "en");
    EXPECT_EQ(language_code(kLanguageKorean), "ko");
    EXPECT_EQ(language_code(kLanguageJapanese), "ja");
    // Numbers that belong to no language, negative ones included, give English.
    EXPECT_EQ(language_code(5), "en");
    EXPECT_EQ(language_code(-1), "en");
}

TEST(LanguageFiles, MissingTranslationFallsBackToEnglishAndIsReported) {
    // A directory holding only the English table.
    namespace fs = std::filesystem;
    const fs::path dir = fs::path(ZK_BINARY_DIR) / "localisation_only_en";
    fs::create_directories(dir);
    // The directory stays in the build tree between runs, so an older copy is overwritten, and a
    // leftover Japanese table is removed below. Removing a file that does not exist is no error.
    fs::copy_file(fs::path(ZK_SOURCE_DIR) / "assets/text/en.txt", dir / "en.txt",
                  fs::copy_options::overwrite_existing);
    fs::remove(dir / "ja.txt");
    LanguageData data;
    std::vector<std::string> errors;
    // False here means that something was reported, not that the table is unusable: the checks
    // below read complete English texts from it.
    EXPECT_FALSE(load_language(dir.string(), kLanguageJapanese, data, errors));
    ASSERT_EQ(errors.size(), 1u) << joined(errors);
    EXPECT_NE(errors[0].find("ja.txt: cannot be read"), std::string::npos);
    EXPECT_EQ(data.text("text_back"), "Back");
    // The language's own name comes from the same table as the texts, so it names the language
    // really shown, not the one asked for.
    EXPECT_EQ(data.language_name_native(), "English");
}

}  // namespace
}  // namespace zk
