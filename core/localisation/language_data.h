#pragma once
// The language tables: every text the game shows in one language, plus how it
// is drawn (font, shadow style, vertical offset). One UTF-8 file per language
// in assets/text/ (format: assets/text/README.md). The entity kinds that carry
// the active table in play are built on top of LanguageData; nothing here
// knows about entities.
//
// English is the fallback: a translated table is parsed over a copy of the
// English one, so a field or array element the translation lacks (or gets
// wrong) keeps its English text, and the fault is reported.
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zk {

enum class LanguageFieldKind {
    Text,     // any UTF-8 text; "\n" in the value is a line break
    Integer,  // a whole number (font_shadowed, font_offset_y)
};

struct LanguageField {
    std::string_view name;
    int count;   // elements; 1 for a single field
    bool array;  // written as name[i]; a single field is written plain
    LanguageFieldKind kind;
};

// Every field a table must hold, in the order the English file lists them.
std::span<const LanguageField> language_fields();
// Null for a name that is not a table field.
const LanguageField* find_language_field(std::string_view name);

// Language numbers as the game keeps them in global.language.
inline constexpr int kLanguageEnglish = 0;
inline constexpr int kLanguageKorean = 1;
inline constexpr int kLanguageJapanese = 2;

// "en", "ko" or "ja": the table file's base name. Any number other than
// Korean or Japanese gives English, as choosing a language does.
std::string_view language_code(int language);

struct LanguageData {
    // Every field by name; a single field holds one element. After a parse
    // every field of language_fields() is present with its full count.
    std::map<std::string, std::vector<std::string>, std::less<>> fields;

    // The element, or "" when the field or element does not exist (only a
    // table that was never parsed lacks one).
    const std::string& text(std::string_view name, size_t index = 0) const;
    // The whole array; empty when the field does not exist.
    const std::vector<std::string>& array(std::string_view name) const;
    // An integer field's value, `fallback` if it is missing or not a number.
    int integer(std::string_view name, int fallback = 0) const;

    // The drawing fields.
    const std::string& font() const { return text("font"); }
    bool font_shadowed() const { return integer("font_shadowed", 1) != 0; }
    int font_offset_y() const { return integer("font_offset_y", 0); }  // px, added to y
    const std::string& language_name_native() const { return text("language_name_native"); }
};

// Reads one table file's bytes into `out`, over whatever `out` already holds
// (see the fallback rule above). Every problem is appended to `errors` as one
// line ("line 12: ..."): unreadable lines, unknown fields, duplicates, bad
// escapes, ill-formed UTF-8, non-numeric integers, missing fields or
// elements, and array indices past the field's count. A field with no value
// at all, here or in `out`, is created with empty elements (integers "0") so
// that every read stays in range. Returns true when nothing was reported.
bool parse_language_table(std::string_view bytes, LanguageData& out,
                          std::vector<std::string>& errors);

// Builds the table of `language` from the files in `text_dir`: en.txt first,
// then, for Korean or Japanese, the translation over it. Problems are
// reported with the file name in front; a missing file is reported and leaves
// the fallback (for English: empty texts and the English drawing fields).
bool load_language(const std::string& text_dir, int language, LanguageData& out,
                   std::vector<std::string>& errors);

// Fills "{0}", "{1}", ... places: for i = 0, 1, ... in turn, every "{i}" in
// the text produced so far is replaced by args[i]. A place without an
// argument stays as it is; a place that an earlier argument brought in is
// filled by a later one ("{0}" with "{1}", "x" gives "x").
std::string string_variable_list(std::string_view format, std::span<const std::string> args);

// The text of one argument: strings as they are, integers in decimal, other
// numbers as whole numbers when they are whole, else with two decimals.
inline std::string string_variable_arg(std::string_view s) {
    return std::string(s);
}
inline std::string string_variable_arg(const char* s) {
    return s ? std::string(s) : std::string();
}
inline std::string string_variable_arg(const std::string& s) {
    return s;
}
std::string string_variable_arg(long long v);
std::string string_variable_arg(double v);
inline std::string string_variable_arg(int v) {
    return string_variable_arg((long long)v);
}
inline std::string string_variable_arg(long v) {
    return string_variable_arg((long long)v);
}

template <typename... Args>
std::string string_variable(std::string_view format, const Args&... args) {
    const std::string list[] = {std::string(), string_variable_arg(args)...};
    return string_variable_list(format, std::span<const std::string>(list + 1, sizeof...(Args)));
}

}  // namespace zk
