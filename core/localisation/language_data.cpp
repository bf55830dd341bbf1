/*
 * Turns the text tables of the languages into named lists of strings, checked against one fixed
 * list of fields, and fills numbered placeholders in those strings. load_language parses the
 * English file first and then the chosen language's file into the same LanguageData, so whatever
 * the second leaves out keeps its English text. Each parse runs in two passes: lines become
 * entries, then entries are checked and copied into the fields. Problems are collected as messages
 * while parsing goes on, so one bad line costs only its own entry. Because every listed field is
 * given its full length even when input is missing, the lookups find an element for any valid
 * index after a load.
 */
#include "core/localisation/language_data.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>

#include "core/localisation/utf8.h"

namespace zk {

namespace {

using K = LanguageFieldKind;

// The contract between the tables and the game: every screen reads these
// names, so a table that lacks one would show an empty caption.
constexpr LanguageField kFields[] = {
    {"font", 1, false, K::Text},
    {"font_shadowed", 1, false, K::Integer},
    {"font_offset_y", 1, false, K::Integer},
    {"language_name_native", 1, false, K::Text},
    {"text_mode_normal", 1, false, K::Text},
    {"text_mode_perfect", 1, false, K::Text},
    {"text_move", 1, false, K::Text},
    {"text_accept", 1, false, K::Text},
    {"text_back", 1, false, K::Text},
    {"text_story_mode", 1, false, K::Text},
    {"text_challenge_mode", 1, false, K::Text},
    {"text_settings", 1, false, K::Text},
    {"text_story_new_game", 1, false, K::Text},
    {"text_story_select_stage", 1, false, K::Text},
    {"text_story_select_mode", 1, false, K::Text},
    {"text_challenge_start", 1, false, K::Text},
    {"text_challenge_leaderboard", 1, false, K::Text},
    {"text_challenge_leaderboard_requesting", 1, false, K::Text},
    {"text_challenge_leaderboard_failed", 1, false, K::Text},
    {"text_challenge_leaderboard_name", 4, true, K::Text},
    {"text_challenge_daily", 2, true, K::Text},
    {"text_setting_music", 1, false, K::Text},
    {"text_setting_music_on", 1, false, K::Text},
    {"text_setting_music_off", 1, false, K::Text},
    {"text_setting_language", 1, false, K::Text},
    {"text_setting_tutorial", 1, false, K::Text},
    {"text_setting_achievements", 1, false, K::Text},
    {"text_setting_screen_mode", 1, false, K::Text},
    {"text_setting_screen_mode_full", 1, false, K::Text},
    {"text_setting_screen_mode_scale", 1, false, K::Text},
    {"text_setting_screen_orientation", 1, false, K::Text},
    {"text_setting_screen_orientation_none", 1, false, K::Text},
    {"text_setting_screen_orientation_mode_1", 1, false, K::Text},
    {"text_setting_screen_orientation_mode_2", 1, false, K::Text},
    {"text_ingame_resume", 1, false, K::Text},
    {"text_ingame_retry", 1, false, K::Text},
    {"text_ingame_exit", 1, false, K::Text},
    {"text_sign", 40, true, K::Text},
    {"text_recovery", 3, true, K::Text},
    {"text_floor_name", 26, true, K::Text},
    {"text_cutscene", 5, true, K::Text},
    {"text_notice_progress_not_loaded", 1, false, K::Text},
    {"text_notice_backup_loaded", 1, false, K::Text},
    {"text_notice_progress_left", 1, false, K::Text},
    {"text_notice_save_failed", 1, false, K::Text},
    {"text_notice_saving_off", 1, false, K::Text},
    {"text_setting_options", 1, false, K::Text},
    {"text_setting_credits", 1, false, K::Text},
    {"text_option_scaling", 1, false, K::Text},
    {"text_option_scaling_mode", 3, true, K::Text},
    {"text_option_rumble", 1, false, K::Text},
    {"text_credits", 11, true, K::Text},
    {"text_option_vsync", 1, false, K::Text},
    {"text_option_music_volume", 1, false, K::Text},
    {"text_option_effects_volume", 1, false, K::Text},
    {"text_assist", 9, true, K::Text},
    {"text_title_touch_start", 1, false, K::Text},
    {"text_title_press_start", 1, false, K::Text},
    {"text_title_credit", 1, false, K::Text},
    {"text_achievement_unlocked", 1, false, K::Text},
    {"text_achievement_name", 15, true, K::Text},
    {"text_controls", 25, true, K::Text},
    {"text_room_being_built", 1, false, K::Text},
};

// What a field holds when neither the file nor the fallback gives it: the
// English drawing fields (so text is at least drawn in the small font), empty
// texts otherwise.
std::string default_value(const LanguageField& field) {
    if (field.name == "font") return "font_small";
    if (field.name == "font_shadowed") return "1";
    if (field.name == "language_name_native") return "English";
    // The integer fields not named above, such as font_offset_y, start at "0", which passes the
    // same whole-number check as a value from a file.
    return field.kind == K::Integer ? "0" : "";
}

bool is_space(char c) {
    return c == ' ' || c == '\t';
}

// Runs on the raw text before unescape, so a "\n" escape at either end of a value survives while
// plain blanks there are dropped.
std::string_view trim(std::string_view s) {
    while (!s.empty() && is_space(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && is_space(s.back()))
        s.remove_suffix(1);
    return s;
}

// Capitals, blanks and brackets are excluded, so "text_sign [3]" is refused: cutting the key at
// the bracket leaves a trailing blank in the name.
bool is_name_char(char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

std::string at_line(size_t line, std::string_view what) {
    return "line " + std::to_string(line) + ": " + std::string(what);
}

// Turns the escapes of a value into their characters: "\n" a line break,
// "\\" a backslash. Anything else after a backslash is kept and reported.
std::string unescape(std::string_view raw, size_t line, std::vector<std::string>& errors) {
    // Scans left to right and takes an escape as a pair, so a doubled backslash followed by n
    // yields one backslash and the letter n, not a line break.
    std::string out;
    out.reserve(raw.size());
    for (size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] != '\\') {
            out.push_back(raw[i]);
            continue;
        }
        if (i + 1 < raw.size() && raw[i + 1] == 'n') {
            out.push_back('\n');
            ++i;
        } else if (i + 1 < raw.size() && raw[i + 1] == '\\') {
            out.push_back('\\');
            ++i;
        } else {
            // The index is not moved past the next character, so "\t" comes out as a backslash and
            // then a plain t on the next round. A lone backslash at the end of the value lands
            // here too.
            errors.push_back(at_line(line, "unknown escape after \\ (use \\n or \\\\)"));
            out.push_back('\\');
        }
    }
    return out;
}

// One "name = text" line together with its "|" lines, held between the two passes. The line number
// is that of the first line, which later messages refer to.
struct Entry {
    std::string name;
    int index = -1;  // -1: written without [i]
    std::string value;
    size_t line = 0;
    bool bad = false;  // already reported as unusable
};

}  // namespace

// The span views a constant table, so it and the pointers from find_language_field stay valid for
// the whole run.
std::span<const LanguageField> language_fields() {
    return kFields;
}

const LanguageField* find_language_field(std::string_view name) {
    for (const auto& f : kFields)
        if (f.name == name) return &f;
    return nullptr;
}

// Any number other than Korean or Japanese counts as English, so the result always names one of
// the three table files.
std::string_view language_code(int language) {
    switch (language) {
        case kLanguageKorean:
            return "ko";
        case kLanguageJapanese:
            return "ja";
        default:
            return "en";
    }
}

// An unknown name or an index past the end yields a reference to a shared empty string. Otherwise
// the reference points into the fields themselves and must not be kept across a reload, which
// clears them.
const std::string& LanguageData::text(std::string_view name, size_t index) const {
    static const std::string empty;
    auto it = fields.find(name);
    if (it == fields.end() || index >= it->second.size()) return empty;
    return it->second[index];
}

const std::vector<std::string>& LanguageData::array(std::string_view name) const {
    static const std::vector<std::string> empty;
    auto it = fields.find(name);
    return it == fields.end() ? empty : it->second;
}

// Reads element 0 and accepts it only when the whole string is a number that fits an int: "12"
// gives 12, while "", "12px" and an overflowing figure give the fallback.
int LanguageData::integer(std::string_view name, int fallback) const {
    const std::string& s = text(name);
    int v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || ec != std::errc() || end != s.data() + s.size()) return fallback;
    return v;
}

// Writes over what `out` already holds and does not clear it; that is how a second table is laid
// over the English one. The result is true only if this call added no message, so messages already
// in `errors` do not count against it. A field absent from the bytes counts as an error even when
// `out` has a value for it.
bool parse_language_table(std::string_view bytes, LanguageData& out,
                          std::vector<std::string>& errors) {
    const size_t errors_before = errors.size();
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);  // editors add a BOM

    // Pass 1: lines into entries. A "|" line continues the entry above it.
    std::vector<std::string_view> lines;
    // The bound includes the end position, so input that is empty or ends in a line break yields
    // one last empty line, which the loop below skips.
    for (size_t pos = 0; pos <= bytes.size();) {
        size_t end = bytes.find('\n', pos);
        if (end == std::string_view::npos) end = bytes.size();
        std::string_view line = bytes.substr(pos, end - pos);
        // Files are read in binary mode, so the carriage return of a CRLF ending is still here and
        // would otherwise end up in the value.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        pos = end + 1;
    }
    std::vector<Entry> entries;
    bool continuable = false;  // the entry above may take "|" lines
    for (size_t n = 0; n < lines.size(); ++n) {
        const size_t line_no = n + 1;
        const std::string_view body = trim(lines[n]);
        // Skipping leaves `continuable` untouched, so blank lines and "#" lines may stand between
        // an entry and its "|" lines.
        if (body.empty() || body.front() == '#') continue;
        if (body.front() == '|') {
            if (!continuable) {
                errors.push_back(at_line(line_no, "a '|' line must follow a field's first line"));
                continue;
            }
            // `continuable` is set only after an entry was pushed, so the list cannot be empty
            // here.
            Entry& e = entries.back();
            // "text_sign[0] = A" followed by "| B" gives "A", a line break and "B". A bare "|"
            // adds an empty line.
            e.value += '\n';
            e.value += unescape(trim(body.substr(1)), line_no, errors);
            continue;
        }
        // Cleared before the line is checked, so the "|" lines under a rejected line are reported
        // instead of being joined to an older entry.
        continuable = false;
        // Only the first "=" separates, so the text itself may contain more of them.
        const size_t eq = body.find('=');
        if (eq == std::string_view::npos) {
            errors.push_back(at_line(line_no, "expected 'name = text'"));
            continue;
        }
        std::string_view key = trim(body.substr(0, eq));
        Entry e;
        e.line = line_no;
        e.value = unescape(trim(body.substr(eq + 1)), line_no, errors);
        if (const size_t br = key.find('['); br != std::string_view::npos) {
            const std::string_view idx = key.substr(br + 1);
            int v = -1;
            auto [p, ec] = std::from_chars(idx.data(), idx.data() + idx.size(), v);
            const char* idx_end = idx.data() + idx.size();
            // The number must be followed by "]" and nothing else: in "text_sign[3]" parsing stops
            // at the bracket, which is the last character. The test for the end comes before the
            // read of *p, so "text_sign[3" does not read past the key. With no digits or an
            // overflow v stays -1.
            if (ec != std::errc() || v < 0 || p == idx_end || *p != ']' || p + 1 != idx_end) {
                errors.push_back(at_line(line_no, "bad index in '" + std::string(key) + "'"));
                // The entry is still stored, so its "|" lines have somewhere to go and cause no
                // further messages; the second pass then drops it.
                e.bad = true;
            }
            e.index = v;
            key = key.substr(0, br);
        }
        if (key.empty() || !std::all_of(key.begin(), key.end(), is_name_char)) {
            errors.push_back(at_line(line_no, "bad field name '" + std::string(key) + "'"));
            continue;
        }
        e.name = std::string(key);
        entries.push_back(std::move(e));
        continuable = true;
    }

    // Pass 2: entries into fields, checked against the contract.
    std::map<std::string, std::map<int, const Entry*>, std::less<>> given;
    // The list no longer grows from here on, so the pointers to its entries kept in `given` stay
    // valid until the values are copied out.
    for (Entry& e : entries) {
        if (e.bad) continue;
        const LanguageField* field = find_language_field(e.name);
        if (!field) {
            errors.push_back(at_line(e.line, "unknown field '" + e.name + "'"));
            continue;
        }
        if (field->array && e.index < 0) {
            errors.push_back(at_line(e.line, "'" + e.name + "' has " +
                                                 std::to_string(field->count) +
                                                 " elements: write " + e.name + "[i]"));
            continue;
        }
        if (!field->array && e.index >= 0) {
            errors.push_back(
                at_line(e.line, "'" + e.name + "' is a single text: write it without [i]"));
            continue;
        }
        // A single text is treated as an array of one, so both kinds share the range check, the
        // duplicate check and the copying below.
        const int index = field->array ? e.index : 0;
        if (index >= field->count) {
            errors.push_back(at_line(e.line, e.name + "[" + std::to_string(index) +
                                                 "] is past the end (" + e.name + " has " +
                                                 std::to_string(field->count) + " elements)"));
            continue;
        }
        // Decoded only as a check, after the "|" lines are joined; the field keeps the UTF-8
        // bytes.
        std::u32string decoded;
        if (!utf8_decode_strict(e.value, decoded)) {
            errors.push_back(at_line(e.line, "'" + e.name + "' is not valid UTF-8"));
            continue;
        }
        if (field->kind == K::Integer) {
            int v = 0;
            auto [p, ec] = std::from_chars(e.value.data(), e.value.data() + e.value.size(), v);
            if (e.value.empty() || ec != std::errc() || p != e.value.data() + e.value.size()) {
                errors.push_back(at_line(e.line, "'" + e.name + "' must be a whole number"));
                continue;
            }
        }
        // Reached only by entries that passed every check above. A field whose sole entry was
        // rejected therefore gets no slots and is also reported as missing.
        auto& slots = given[e.name];
        // The first of two entries for the same element wins, and the message gives the line of
        // that first one.
        if (slots.count(index)) {
            errors.push_back(at_line(
                e.line, "'" + e.name + (field->array ? "[" + std::to_string(index) + "]" : "") +
                            "' is given twice (first on line " +
                            std::to_string(slots[index]->line) + ")"));
            continue;
        }
        slots[index] = &e;
    }

    for (const LanguageField& field : kFields) {
        std::vector<std::string>& values = out.fields[std::string(field.name)];
        // resize fills only elements that do not exist yet. On the first parse that is all of
        // them, with defaults; on the second the English values are already there and stay.
        values.resize(size_t(field.count), default_value(field));
        auto it = given.find(field.name);
        if (it == given.end()) {
            errors.push_back("missing field '" + std::string(field.name) + "'");
            continue;
        }
        std::string missing;
        int missing_count = 0;
        // Only the given elements are overwritten. If the second table has just text_recovery[1],
        // elements 0 and 2 keep their English text and the message says 1 of 3 elements, missing
        // 0, 2.
        for (int i = 0; i < field.count; ++i) {
            auto slot = it->second.find(i);
            if (slot == it->second.end()) {
                missing += (missing_count++ ? ", " : "") + std::to_string(i);
                continue;
            }
            values[size_t(i)] = slot->second->value;
        }
        if (missing_count > 0)
            errors.push_back("'" + std::string(field.name) + "' has " +
                             std::to_string(field.count - missing_count) + " of " +
                             std::to_string(field.count) + " elements; missing " + missing);
    }
    return errors.size() == errors_before;
}

// Returns false if either file could not be read or had any message, yet `out` is filled in full
// even then, so a caller can go on with it.
bool load_language(const std::string& text_dir, int language, LanguageData& out,
                   std::vector<std::string>& errors) {
    bool ok = true;
    auto parse_file = [&](std::string_view code) {
        const std::string path = text_dir + "/" + std::string(code) + ".txt";
        std::ifstream in(path, std::ios::binary);
        std::string bytes;
        if (in) bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (!in) {
            errors.push_back(path + ": cannot be read");
            ok = false;
            bytes.clear();  // still parsed, so every field exists
        }
        // Collected apart from `errors` so that each message can get the file's path in front, or
        // be dropped when the file was not read.
        std::vector<std::string> mine;
        if (!parse_language_table(bytes, out, mine)) ok = false;
        // A missing file already said it all; its "missing field" lines would only repeat it.
        if (!in) return;
        for (auto& m : mine)
            errors.push_back(path + ": " + m);
    };
    // Without this, elements the new tables lack would keep the text of the language loaded
    // before.
    out.fields.clear();
    // English must come first, since the later table overwrites the earlier one. For English
    // itself a second parse would add nothing but repeated messages.
    parse_file("en");
    const std::string_view code = language_code(language);
    if (code != "en") parse_file(code);
    return ok;
}

// Makes one pass per argument over the result of the pass before: "{0}/{1}" with "3" and "10"
// becomes "3/{1}" and then "3/10". Every occurrence of a placeholder is replaced, and one without
// an argument stays as written.
std::string string_variable_list(std::string_view format, std::span<const std::string> args) {
    std::string text(format);
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string place = "{" + std::to_string(i) + "}";
        // The result is built in a separate string and the search resumes after the placeholder in
        // the old one, so an argument that contains its own placeholder cannot loop forever.
        std::string next;
        size_t from = 0;
        for (size_t at; (at = text.find(place, from)) != std::string::npos;
             from = at + place.size()) {
            next.append(text, from, at - from);
            next += args[i];
        }
        next.append(text, from, std::string::npos);
        text = std::move(next);
    }
    return text;
}

std::string string_variable_arg(long long v) {
    return std::to_string(v);
}

// Whole numbers below 1e15 in size print without decimals and the rest with two: 3.0 gives "3" and
// 2.5 gives "2.50".
std::string string_variable_arg(double v) {
    // Handled first so that the spelling is fixed here and not left to the platform's printf. Only
    // NaN differs from itself.
    if (!std::isfinite(v)) return v != v ? "nan" : (v > 0 ? "inf" : "-inf");
    char buf[64];
    if (v == std::floor(v) && std::fabs(v) < 1e15)
        std::snprintf(buf, sizeof buf, "%.0f", v);
    else
        std::snprintf(buf, sizeof buf, "%.2f", v);
    return buf;
}

}  // namespace zk
