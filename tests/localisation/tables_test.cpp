// The shipped tables against the game: every field present, every character
// drawable in the table's font, the same "{0}" places in every language, and
// every text narrow enough for where the game draws it (widths in view px; the
// view is 288 px wide). The places and their limits are listed in
// assets/text/README.md; keep the two in step.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "core/localisation/font_atlas.h"
#include "core/localisation/language_data.h"
#include "engine/render/font.h"
#include "engine/render/png.h"
#include "engine/render/sprite_bank.h"
#include "engine/render/utf8.h"

namespace zk {
namespace {

// Paths such as "/assets/text" are appended to this with their own leading slash, so ZK_SOURCE_DIR
// needs no slash at its end.
const std::string kRoot = ZK_SOURCE_DIR;

// Puts each message on its own line, indented by two spaces. An empty list gives an empty string,
// and FontsLoadWithTheirGlyphs relies on that: it takes an empty font message to mean that the
// font loaded without errors.
std::string joined(const std::vector<std::string>& errors) {
    std::string s;
    for (const auto& e : errors)
        s += "  " + e + "\n";
    return s;
}

// Names each code point by number and by shape, so that a failure can be read even where the log's
// own font cannot show the character. U+AC00 comes out as " U+AC00 '가'".
std::string describe(std::u32string_view cps) {
    std::string s;
    for (char32_t c : cps) {
        // The longest result needs 12 bytes: three for " U+", eight hex digits for a 32-bit value
        // and the closing zero.
        char buf[16];
        std::snprintf(buf, sizeof buf, " U+%04X", unsigned(c));
        s += buf;
        s += " '";
        utf8_append(s, c);
        s += "'";
    }
    return s;
}

// A table together with the font that table asks for. The number is the key into the fixture's
// message maps; the code only labels failures.
struct Language {
    int number;
    const char* code;
    LanguageData data;
    FontAtlas font;
};

// Loads the three tables and their fonts once for the whole suite.
class ShippedTables : public ::testing::Test {
  protected:
    // Nothing is asserted here. What the loaders report is stored per language, and the tests for
    // tables and fonts judge it later, so a broken table fails under its own test name. The order
    // English, Korean, Japanese is fixed: tests reach into the list by index, with 0 for English
    // and 1 for Korean.
    static void SetUpTestSuite() {
        langs_ = new std::vector<Language>();
        for (int n : {kLanguageEnglish, kLanguageKorean, kLanguageJapanese}) {
            Language l{n, nullptr, {}, {}};
            l.code = n == kLanguageEnglish ? "en" : n == kLanguageKorean ? "ko" : "ja";
            std::vector<std::string> errors;
            // The table has to be loaded before the font, because l.data.font() below names the
            // font to load.
            load_errors_[n] = load_language(kRoot + "/assets/text", n, l.data, errors);
            load_messages_[n] = joined(errors);
            // Without this the table's errors would show up again in the font's message and fail
            // the font test as well.
            errors.clear();
            load_language_font(kRoot + "/assets", l.data.font(), l.font, errors);
            font_messages_[n] = joined(errors);
            // The language is moved away here, so its messages are kept in maps keyed by number
            // and not read back from l.
            langs_->push_back(std::move(l));
        }
    }
    static void TearDownTestSuite() { delete langs_; }

    // Static, because gtest builds a new fixture object for each test while the tables should be
    // read once. The tests only read the list, so their order does not matter.
    static std::vector<Language>* langs_;
    // Holds what load_language returned. Despite the name, true is the good result:
    // EveryTableParsesCleanWithEveryField expects it.
    static std::map<int, bool> load_errors_;
    static std::map<int, std::string> load_messages_;
    static std::map<int, std::string> font_messages_;
};
std::vector<Language>* ShippedTables::langs_ = nullptr;
std::map<int, bool> ShippedTables::load_errors_;
std::map<int, std::string> ShippedTables::load_messages_;
std::map<int, std::string> ShippedTables::font_messages_;

// Goes through fields of every kind, not only the drawn texts, and wants the exact number of
// entries with none of them empty.
TEST_F(ShippedTables, EveryTableParsesCleanWithEveryField) {
    for (const Language& l : *langs_) {
        EXPECT_TRUE(load_errors_[l.number]) << l.code << ":\n" << load_messages_[l.number];
        for (const LanguageField& f : language_fields()) {
            // Fatal on purpose: the loop below asks for entries by index up to f.count, which
            // makes sense only if the array has that size. A wrong size ends the whole test, so
            // later fields and languages are not looked at until it is put right.
            ASSERT_EQ(l.data.array(f.name).size(), size_t(f.count)) << l.code << " " << f.name;
            for (int i = 0; i < f.count; ++i)
                EXPECT_FALSE(l.data.text(f.name, size_t(i)).empty())
                    << l.code << " " << f.name << "[" << i << "]";
        }
    }
}

// The rows stand in the order in which SetUpTestSuite loads the languages, and are matched by
// index. A language added or moved there has to be added or moved here too.
TEST_F(ShippedTables, DrawingFieldsPerLanguage) {
    struct Expect {
        const char* font;
        bool shadowed;
        int offset_y;
        const char* native;
    } expect[] = {{"font_small", true, 0, "English"},
                  {"fntKorean", false, 0, "한국어"},
                  {"fntJapanese", false, -1, "日本語"}};
    for (size_t i = 0; i < 3; ++i) {
        const LanguageData& d = (*langs_)[i].data;
        EXPECT_EQ(d.font(), expect[i].font);
        EXPECT_EQ(d.font_shadowed(), expect[i].shadowed);
        EXPECT_EQ(d.font_offset_y(), expect[i].offset_y);
        EXPECT_EQ(d.language_name_native(), expect[i].native);
    }
}

// Pins the wording exactly, line breaks included. Texts come back from the table as written, so
// the expected strings still hold their "{0}" places.
TEST_F(ShippedTables, EnglishLabelsAreTheGamesOwn) {
    const LanguageData& en = (*langs_)[0].data;
    const std::map<std::string, std::string> labels = {
        {"text_move", "Move"},
        {"text_accept", "Select"},
        {"text_back", "Back"},
        {"text_story_mode", "Story mode"},
        {"text_challenge_mode", "Challenge mode"},
        {"text_settings", "Settings"},
        {"text_story_new_game", "Start New Game"},
        {"text_story_select_stage", "Select Stage"},
        {"text_story_select_mode", "Select Mode"},
        {"text_challenge_start", "Start Game"},
        {"text_challenge_leaderboard", "Leaderboard"},
        {"text_challenge_leaderboard_requesting", "Retrieving Data..."},
        {"text_challenge_leaderboard_failed", "Retriving Failed..."},
        {"text_setting_music", "Music: {0}"},
        {"text_setting_music_on", "On"},
        {"text_setting_music_off", "Off"},
        {"text_setting_language", "Language: {0}"},
        {"text_setting_tutorial", "Tutorial"},
        {"text_setting_achievements", "Achievements"},
        {"text_setting_screen_mode", "Screen Size: {0}"},
        {"text_setting_screen_mode_full", "Full"},
        {"text_setting_screen_mode_scale", "X{0}"},
        {"text_setting_screen_orientation", "Rotation: {0}"},
        {"text_setting_screen_orientation_none", "None"},
        {"text_setting_screen_orientation_mode_1", "Mode 1"},
        {"text_setting_screen_orientation_mode_2", "Mode 2"},
        {"text_ingame_resume", "Resume"},
        {"text_ingame_retry", "Retry"},
        {"text_ingame_exit", "Exit"},
        {"text_mode_normal", "Recommended for\nfirst-time players."},
        {"text_mode_perfect", "Try clearing every floor\nwith a perfect record."},
    };
    for (const auto& [field, text] : labels)
        EXPECT_EQ(en.text(field), text) << field;
    const std::vector<std::string> boards = {"Local", "Online (Overall)", "Online (My score)",
                                             "Online (Friends)"};
    // The whole list is compared, so the order and the number of boards count as well as their
    // names.
    EXPECT_EQ(en.array("text_challenge_leaderboard_name"), boards);
    // The indexes are spread over the list: a name inserted or dropped near its start moves the
    // later ones, and the checks at 13, 16 and 25 then fail.
    EXPECT_EQ(en.text("text_floor_name", 0), "Witch's Castle Entrance");
    EXPECT_EQ(en.text("text_floor_name", 13), "Tutorial");
    EXPECT_EQ(en.text("text_floor_name", 16), "Hidden Passage to Observatory");
    EXPECT_EQ(en.text("text_floor_name", 25), "Sealed Sector");
}

// Word order differs between languages. A scale of 2 reads "X2" in English but "2배" in Korean, so
// the place has to come first in this text.
TEST_F(ShippedTables, KoreanScaleIsTheNumberFollowedByTimes) {
    EXPECT_EQ((*langs_)[1].data.text("text_setting_screen_mode_scale"), "{0}배");
}

TEST_F(ShippedTables, FontsLoadWithTheirGlyphs) {
    for (const Language& l : *langs_) {
        EXPECT_TRUE(font_messages_[l.number].empty()) << l.code << ":\n"
                                                      << font_messages_[l.number];
        EXPECT_GT(l.font.line_height, 0) << l.code;
        // Mixed text (numbers, "X2", "(...)") needs all of printable ASCII in
        // the atlases; the small font is the one exception (no ` { | } ~).
        for (char32_t c = 32; c < 127; ++c) {
            // The atlas goes by its sprite name here, while the English table calls the same font
            // "font_small".
            const bool small = l.font.name == "sprFontSmall";
            // The comparison below works both ways: a small font that gained one of the five
            // excluded characters fails just as one that lost a letter does.
            const bool expected =
                !small || small_font_characters().find(c) != std::u32string_view::npos;
            EXPECT_EQ(l.font.find(c) != nullptr, expected)
                << l.code << " U+" << std::hex << unsigned(c);
        }
    }
}

TEST_F(ShippedTables, SmallFontFramesAreTheNinetyCharacters) {
    const FontAtlas& small = (*langs_)[0].font;
    // Printable ASCII runs from 32 to 126, which is 95 characters; without the five the small font
    // leaves out, 90 remain.
    ASSERT_EQ(small.glyphs.size(), 90u);
    EXPECT_EQ(small.find(U' ')->advance, kSmallFontSpaceAdvance);
    // The space has no picture, only an advance taken from a constant. That is why the loop over
    // drawn characters skips it.
    EXPECT_TRUE(small.find(U' ')->image.empty());
    EXPECT_EQ(small.find(U'`'), nullptr);
    EXPECT_EQ(small.find(U'{'), nullptr);
    for (const GlyphRecord& g : small.glyphs) {
        if (g.codepoint == U' ') continue;
        // Every drawn character has ink and its shadow column, so letters set
        // side by side never touch.
        EXPECT_GE(g.advance, 2) << char(g.codepoint);
        EXPECT_LE(g.advance, 7) << char(g.codepoint);
    }
    // Proportional: "i" is narrower than "m".
    EXPECT_LT(small.find(U'i')->advance, small.find(U'm')->advance);
}

TEST_F(ShippedTables, EveryTextIsDrawableInItsFont) {
    for (const Language& l : *langs_) {
        for (const LanguageField& f : language_fields()) {
            // The "font" field is of kind Text but holds the name of a font, which is not shown to
            // the player.
            if (f.kind != LanguageFieldKind::Text || f.name == "font") continue;
            for (int i = 0; i < f.count; ++i) {
                // The "{0}" places are filled before drawing; braces themselves
                // are never drawn.
                const std::string shown = string_variable(l.data.text(f.name, size_t(i)), "");
                // Only "{0}" is filled above, as a single argument is given. A "{1}" in an English
                // text would stay and be reported, since the small font has no braces.
                const std::u32string missing = missing_characters(l.font, shown);
                EXPECT_TRUE(missing.empty())
                    << l.code << " " << f.name << "[" << i << "] uses characters " << l.font.name
                    << " lacks:" << describe(missing);
            }
        }
    }
}

// Compares the places of each text with those of the English one. English is also compared with
// itself, which passes by nature and keeps the loop simple.
TEST_F(ShippedTables, SamePlacesInEveryLanguage) {
    auto places = [](const std::string& text) {
        std::vector<std::string> out;
        // Collects each stretch from a "{" to the next "}", so "Music: {0}" gives the one entry
        // "{0}". An opening brace with no closing one after it is left out.
        for (size_t at = text.find('{'); at != std::string::npos; at = text.find('{', at + 1)) {
            const size_t end = text.find('}', at);
            if (end != std::string::npos) out.push_back(text.substr(at, end - at + 1));
        }
        // Sorted, because a translation may need another word order: "{1} {0}" matches "{0} {1}".
        // Repeats are kept, so a place used twice in English must be used twice elsewhere.
        std::sort(out.begin(), out.end());
        return out;
    };
    const LanguageData& en = (*langs_)[0].data;
    for (const Language& l : *langs_) {
        for (const LanguageField& f : language_fields())
            for (int i = 0; i < f.count; ++i)
                EXPECT_EQ(places(l.data.text(f.name, size_t(i))),
                          places(en.text(f.name, size_t(i))))
                    << l.code << " " << f.name << "[" << i << "]";
    }
}

// Where each text is drawn and how much room it has there.
struct Place {
    // Looked up with array(), so a row covers all entries of its field, for example every floor
    // name.
    const char* field;
    // Inclusive: a text exactly this wide still fits.
    int max_width;  // px
    // Equal minimum and maximum demand an exact count. The cutscene narration must have three
    // lines, and the mode descriptions two.
    int min_lines;
    int max_lines;
    // Only printed when a text is too wide, to tell the translator where the room runs out.
    const char* where;
};
// The limits leave room for the frame and the icon: 144 px buttons with an icon give 112 px to the
// text, 116 px ones give 84, both 32 less. Captions with a "{0}" place and the values put into
// them are not listed, because only the filled caption has a meaningful width;
// SettingsCaptionsFitTheirButtonsWithEveryValue measures those.
const Place kPlaces[] = {
    {"text_sign", 260, 1, 3, "message at the foot of the view, centred"},
    {"text_recovery", 260, 1, 2, "message at the foot of the view, centred"},
    {"text_cutscene", 260, 3, 3, "narration under the cutscene picture"},
    {"text_floor_name", 240, 1, 1, "floor banner, from 23 px in from the left"},
    {"text_mode_normal", 184, 2, 2, "mode button, 200 px wide"},
    {"text_mode_perfect", 184, 2, 2, "mode button, 200 px wide"},
    {"text_move", 60, 1, 1, "input guide"},
    {"text_accept", 60, 1, 1, "input guide"},
    {"text_back", 60, 1, 1, "input guide and 84 px back buttons"},
    {"text_story_mode", 112, 1, 1, "144 px menu button with icon; window title"},
    {"text_challenge_mode", 112, 1, 1, "144 px menu button with icon; window title"},
    {"text_settings", 112, 1, 1, "144 px menu button with icon; window title"},
    {"text_story_new_game", 160, 1, 1, "empty 176 px save slot"},
    {"text_story_select_stage", 144, 1, 1, "176 px button with icon; window title"},
    {"text_story_select_mode", 144, 1, 1, "window title"},
    {"text_challenge_start", 112, 1, 1, "144 px button with icon"},
    {"text_challenge_leaderboard", 112, 1, 1, "144 px button with icon"},
    {"text_challenge_leaderboard_requesting", 200, 1, 1, "inside the 220 px leaderboard window"},
    {"text_challenge_leaderboard_failed", 200, 1, 1, "inside the 220 px leaderboard window"},
    {"text_challenge_leaderboard_name", 180, 1, 1, "leaderboard title between its arrows"},
    {"text_setting_tutorial", 112, 1, 1, "144 px settings button with icon"},
    {"text_setting_achievements", 112, 1, 1, "144 px settings button with icon"},
    {"text_ingame_resume", 84, 1, 1, "116 px pause button with icon"},
    {"text_ingame_retry", 84, 1, 1, "116 px pause and game-over button with icon"},
    {"text_ingame_exit", 84, 1, 1, "116 px pause and game-over button with icon"},
};

TEST_F(ShippedTables, EveryTextFitsItsPlace) {
    for (const Language& l : *langs_) {
        for (const Place& p : kPlaces) {
            const auto& texts = l.data.array(p.field);
            // An empty list would skip the loop below and pass without a single check, so it has
            // to stop the test.
            ASSERT_FALSE(texts.empty()) << p.field;
            for (size_t i = 0; i < texts.size(); ++i) {
                const std::string& t = texts[i];
                const int lines = text_line_count(t);
                EXPECT_GE(lines, p.min_lines) << l.code << " " << p.field << "[" << i << "]: " << t;
                EXPECT_LE(lines, p.max_lines) << l.code << " " << p.field << "[" << i << "]: " << t;
                EXPECT_LE(text_width(l.font, t), p.max_width)
                    << l.code << " " << p.field << "[" << i << "] is " << text_width(l.font, t)
                    << " px wide, " << p.where << " leaves " << p.max_width << ":\n"
                    << t;
            }
        }
    }
}

TEST_F(ShippedTables, SettingsCaptionsFitTheirButtonsWithEveryValue) {
    // The captions as the settings screen fills them, with every value it can
    // show (scales up to X9, more than any display offers).
    for (const Language& l : *langs_) {
        const LanguageData& d = l.data;
        // Values are taken from the same table as the caption, and the language's own native name
        // is used, so each caption can be measured with one font.
        std::vector<std::string> captions = {
            string_variable(d.text("text_setting_music"), d.text("text_setting_music_on")),
            string_variable(d.text("text_setting_music"), d.text("text_setting_music_off")),
            string_variable(d.text("text_setting_language"), d.language_name_native()),
            string_variable(d.text("text_setting_screen_mode"),
                            d.text("text_setting_screen_mode_full")),
            string_variable(d.text("text_setting_screen_orientation"),
                            d.text("text_setting_screen_orientation_none")),
            string_variable(d.text("text_setting_screen_orientation"),
                            d.text("text_setting_screen_orientation_mode_1")),
            string_variable(d.text("text_setting_screen_orientation"),
                            d.text("text_setting_screen_orientation_mode_2")),
        };
        // The scale text is filled first and the result goes into the caption: 2 gives "X2", then
        // "Screen Size: X2". Put in unfilled, "X{0}" would keep its place, since an argument does
        // not fill places it brought in itself.
        for (int scale = 1; scale <= 9; ++scale)
            captions.push_back(
                string_variable(d.text("text_setting_screen_mode"),
                                string_variable(d.text("text_setting_screen_mode_scale"), scale)));
        for (const std::string& c : captions) {
            // A brace left over means that the table holds a place the caller gives no value for.
            EXPECT_EQ(c.find('{'), std::string::npos) << l.code << ": " << c;
            EXPECT_EQ(text_line_count(c), 1) << l.code << ": " << c;
            // The same 112 px that kPlaces allows the other settings buttons.
            EXPECT_LE(text_width(l.font, c), 112)
                << l.code << ": " << c << " is " << text_width(l.font, c) << " px";
        }
    }
}

TEST_F(ShippedTables, RendererFontsMeasureTheSameAsTheseChecks) {
    // The width checks above are only worth something if the renderer lays
    // the texts out the same way: build its fonts from the same files (the
    // small font the way the game does, from the sprite and its notes) and
    // compare every line.
    const std::string dir = kRoot + "/assets/sprites/";
    auto bytes = read_file_bytes(dir + "sprFontSmall.sprite");
    ASSERT_TRUE(bytes.has_value());
    // The notes are parsed through a view of the file's bytes, with no copy made here; bytes stays
    // in scope until the test ends.
    const SpriteMeta meta = parse_sprite_meta(
        std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
    EXPECT_TRUE(meta.problems.empty());
    auto strip = read_png_file(dir + "sprFontSmall.png");
    ASSERT_TRUE(strip.has_value());
    std::vector<std::string> problems;
    auto sprite = sprite_from_strip("sprFontSmall", *strip, meta, &problems);
    ASSERT_TRUE(sprite.has_value());
    EXPECT_TRUE(problems.empty()) << joined(problems);
    // The character list is held as code points, while Font::from_sprite is given UTF-8 text, so
    // it is converted one character at a time.
    std::string chars;
    for (char32_t c : small_font_characters())
        utf8_append(chars, c);
    const Font small = Font::from_sprite(*sprite, chars);
    EXPECT_EQ(small.glyph_count(), 90u);
    EXPECT_EQ(small.line_height(), (*langs_)[0].font.line_height);

    for (const Language& l : *langs_) {
        const Font atlas_font = font_from_atlas(l.font);
        // English is measured with the font built from the sprite, the other languages with one
        // built from their atlas. The reference may point at atlas_font because both end with the
        // same pass of the loop.
        const Font& font = l.number == kLanguageEnglish ? small : atlas_font;
        EXPECT_EQ(font.line_height(), l.font.line_height) << l.code;
        for (const LanguageField& f : language_fields()) {
            if (f.kind != LanguageFieldKind::Text) continue;
            // Texts are measured raw, with their "{0}" still in them. The small font has no
            // braces, so both ways of measuring must also agree on characters that a font lacks.
            for (const std::string& text : l.data.array(f.name)) {
                size_t from = 0;
                // Walks the lines of a text. For "ab\ncd" it takes "ab" from 0, then "cd" from 3,
                // and stops when from is 6, past the size of 5. The test is <= so that an empty
                // text, or the empty line after a final line break, is still measured once.
                for (size_t nl; from <= text.size(); from = nl + 1) {
                    nl = text.find('\n', from);
                    // Needed for the step as well as for the line: npos + 1 wraps to 0 and would
                    // start the text over without end.
                    if (nl == std::string::npos) nl = text.size();
                    const std::string line = text.substr(from, nl - from);
                    EXPECT_EQ(font.line_width(line), text_width(l.font, line))
                        << l.code << ": " << line;
                }
            }
        }
    }
}

TEST(GeneratedFonts, MatchTheirSources) {
    // The strip and the atlases are generated from tools/fontgen/font_small.txt,
    // the tables and Debian's bitmap fonts; a source edited without running
    // the generator must not slip through.
    namespace fs = std::filesystem;
    // The generator can only be run where Python and both font files are installed. Elsewhere the
    // test is skipped, which also leaves the function before the command is built.
    if (!fs::exists("/usr/bin/python3") ||
        !fs::exists("/usr/share/fonts/X11/misc/shnmk12.pcf.gz") ||
        !fs::exists("/usr/share/fonts/X11/75dpi/gulim12.pcf.gz"))
        GTEST_SKIP() << "python3 or the bitmap font packages (scripts/packages/localisation.txt) "
                        "are missing";
    // The single quotes keep a source path with spaces in it together as one word for the shell.
    const std::string cmd = "/usr/bin/python3 '" + kRoot + "/tools/fontgen/fontgen.py' --check";
    EXPECT_EQ(std::system(cmd.c_str()), 0) << "run: python3 tools/fontgen/fontgen.py";
}

}  // namespace
}  // namespace zk
