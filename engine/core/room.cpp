/*
 * Turns the text of a room into a RoomDef. The text is read line by line, and a section header
 * decides how the lines after it are understood: header settings, legend, terrain, entities or
 * decoration. Faults are added to a list of messages and reading goes on, so a room is returned
 * even when there are errors and the caller has to look at the list. Defaults, a size taken from
 * the terrain and the check of terrain symbols come after the last line, since they need the whole
 * room.
 */
#include "engine/core/room.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace zk {

namespace {

// The result is a view into the caller's text and is empty when there is nothing but whitespace.
std::string_view trim(std::string_view s) {
    size_t a = 0, b = s.size();
    // The cast matters because isspace is undefined for negative values, which a plain char can
    // hold for bytes above 127.
    while (a < b && std::isspace(static_cast<unsigned char>(s[a])))
        ++a;
    while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1])))
        --b;
    return s.substr(a, b - a);
}

// Comments run from '#' to the end of the line, except in the terrain grid
// (where '#' is a wall) and inside quotes.
std::string_view strip_comment(std::string_view s) {
    bool quoted = false;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '"') quoted = !quoted;
        if (s[i] == '#' && !quoted) return s.substr(0, i);
    }
    return s;
}

bool parse_number(std::string_view s, double& out) {
    // strtod needs a terminated string, which a string_view does not promise, hence the copy.
    std::string tmp(s);
    if (tmp.empty()) return false;
    char* end = nullptr;
    // The whole word has to be consumed: "12px" stops at 'p' and is refused. The output is
    // overwritten even when the result is false.
    out = std::strtod(tmp.c_str(), &end);
    // strtod also reads "nan" and "inf", which no size or position can be.
    return end && *end == 0 && std::isfinite(out);
}

// Entities may stand outside the room (off-screen spawners), but not so far
// that their pixel boxes leave the range of an int.
constexpr double kMaxEntityCoord = 1000000;  // px

// Takes the first word off the front of s and leaves s at the rest. When no words are left it
// returns an empty view, which parse_number() refuses, so a missing number fails the same test as
// a malformed one.
std::string_view next_word(std::string_view& s) {
    s = trim(s);
    size_t i = 0;
    while (i < s.size() && !std::isspace(static_cast<unsigned char>(s[i])))
        ++i;
    std::string_view w = s.substr(0, i);
    s = s.substr(i);
    return w;
}

}  // namespace

// Appends pairs to out in text order and keeps duplicates. On failure the pairs read before the
// fault stay in out. For example, a=1 b="x y" gives a with 1 and b with x y.
bool parse_settings(std::string_view text, Settings& out, std::string& error) {
    size_t i = 0;
    while (true) {
        while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
            ++i;
        if (i >= text.size()) return true;
        size_t k0 = i;
        // Whitespace ends a key too, so "a = 1" stops before the '=' and is refused below.
        while (i < text.size() && text[i] != '=' &&
               !std::isspace(static_cast<unsigned char>(text[i])))
            ++i;
        std::string key(text.substr(k0, i - k0));
        // Catches a key at the end of the text, a key followed by a space, and an '=' with no key
        // before it.
        if (i >= text.size() || text[i] != '=' || key.empty()) {
            error = "setting \"" + key + "\" has no value (write key=value)";
            return false;
        }
        ++i;  // '='
        std::string value;
        if (i < text.size() && text[i] == '"') {
            ++i;
            while (i < text.size() && text[i] != '"') {
                // A backslash takes the next character literally, so a quote can stand inside the
                // value; only 'n' is special and becomes a newline.
                if (text[i] == '\\' && i + 1 < text.size()) {
                    ++i;
                    value += text[i] == 'n' ? '\n' : text[i];
                } else {
                    value += text[i];
                }
                ++i;
            }
            if (i >= text.size()) {
                error = "unterminated quote in setting \"" + key + "\"";
                return false;
            }
            ++i;  // closing quote
        } else {
            // An unquoted value runs to the next whitespace and may be empty, as in "a=".
            size_t v0 = i;
            while (i < text.size() && !std::isspace(static_cast<unsigned char>(text[i])))
                ++i;
            value = std::string(text.substr(v0, i - v0));
        }
        out.emplace_back(std::move(key), std::move(value));
    }
}

// Rows may differ in length, so a position past the end of a row, or outside the grid altogether,
// reads as an empty cell.
char RoomDef::cell(int col, int row) const {
    if (row < 0 || row >= int(terrain.size())) return '.';
    const std::string& r = terrain[row];
    if (col < 0 || col >= int(r.size())) return '.';
    return r[col];
}

// Null means the key was not given, which differs from a key with an empty value. The pointer
// refers into the room's own map.
const std::string* RoomDef::property(const std::string& key) const {
    auto it = properties.find(key);
    return it == properties.end() ? nullptr : &it->second;
}

RoomDef parse_room(std::string_view text, std::string_view name, const RoomDef* defaults,
                   std::vector<std::string>& errors) {
    RoomDef room;
    // The caller's name holds unless a "name" line in the header replaces it.
    room.name = std::string(name);
    enum class Section { Header, Legend, Terrain, Entities, Decoration } section = Section::Header;
    bool explicit_size = false;
    int line_no = 0;
    size_t pos = 0;
    // Declared outside the loop body because t is made a view of it for legend lines.
    std::string legend_line;
    auto raw_first = [](std::string_view r) { return trim(r).front(); };
    auto report = [&](const std::string& msg) {
        errors.push_back("line " + std::to_string(line_no) + ": " + msg);
    };
    // The test includes the end position, so empty text or text after a final newline counts as
    // one more blank line; pos then passes the end and the loop stops.
    while (pos <= text.size()) {
        size_t nl = text.find('\n', pos);
        if (nl == std::string_view::npos) nl = text.size();
        std::string_view raw = text.substr(pos, nl - pos);
        // Accepts files whose lines end in a carriage return and a newline.
        if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
        pos = nl + 1;
        ++line_no;
        std::string_view t = trim(raw);
        // Tested before the section's own rules, so a header is recognised even inside the
        // terrain. A single character cannot match both brackets, so the length below never wraps.
        if (!t.empty() && t.front() == '[' && t.back() == ']') {
            std::string_view s = t.substr(1, t.size() - 2);
            if (s == "legend")
                section = Section::Legend;
            else if (s == "terrain")
                section = Section::Terrain;
            else if (s == "entities")
                section = Section::Entities;
            else if (s == "decoration")
                section = Section::Decoration;
            else
                report("unknown section [" + std::string(s) + "]");
            continue;
        }
        if (section == Section::Terrain) {
            // Terrain rows keep '#' (a wall). A row may be framed by '|' on
            // both sides so that leading and trailing empty cells show.
            if (t.empty() || t.front() == ';') continue;  // ';' starts a comment row
            std::string_view row = t;
            // Trimming has already removed outer spaces, so an unframed "  #" puts the wall in
            // column 0, while "|  #|" keeps it in column 2.
            if (row.front() == '|') {
                row.remove_prefix(1);
                if (!row.empty() && row.back() == '|') row.remove_suffix(1);
            }
            room.terrain.emplace_back(row);
            continue;
        }
        if (section == Section::Legend && t.size() >= 2 &&
            std::isspace(static_cast<unsigned char>(t[1]))) {
            // The symbol itself may be '#'; comments start after it.
            std::string rest(trim(strip_comment(t.substr(1))));
            t = std::string_view();
            // Rebuilds the line as symbol, space and stripped rest: "# objWall merge=0 # note"
            // becomes "# objWall merge=0". A legend line starting with '#' and a space is
            // therefore an entry and not a comment.
            legend_line.assign(1, raw_first(raw));
            legend_line += ' ';
            legend_line += rest;
            t = legend_line;
        } else {
            t = trim(strip_comment(t));
        }
        if (t.empty()) continue;
        if (section == Section::Header) {
            // The first '=' splits the line, so a value may itself contain one.
            size_t eq = t.find('=');
            if (eq == std::string_view::npos) {
                report("expected key = value");
                continue;
            }
            std::string key(trim(t.substr(0, eq)));
            std::string value(trim(t.substr(eq + 1)));
            if (key == "size") {
                std::string_view v = value;
                double w = 0, h = 0;
                // The words are taken left to right, width first. The upper limit is checked
                // before the conversion to int.
                if (!parse_number(next_word(v), w) || !parse_number(next_word(v), h) || w <= 0 ||
                    h <= 0 || w > 100000 || h > 100000) {
                    report("size wants two positive numbers: size = WIDTH HEIGHT");
                    continue;
                }
                room.width = int(w);
                room.height = int(h);
                explicit_size = true;
            } else if (key == "name") {
                room.name = value;
            } else {
                // Other keys are kept as plain text; a repeated key keeps its last value.
                room.properties[key] = value;
            }
        } else if (section == Section::Legend) {
            // Three characters are the least that can hold a symbol, a space and a kind. "x #
            // note" is reduced to "x " and reported here.
            if (t.size() < 3 || !std::isspace(static_cast<unsigned char>(t[1]))) {
                report("legend lines are: SYMBOL KIND [key=value ...]");
                continue;
            }
            LegendEntry e;
            e.symbol = t[0];
            std::string_view rest = t.substr(1);
            e.kind = std::string(next_word(rest));
            std::string err;
            Settings s;
            // A bad setting is reported, but the entry stays with the settings read before it.
            if (!parse_settings(rest, s, err)) report(err);
            for (auto& kv : s) {
                // "merge" goes into its own field and is left out of the settings; anything except
                // "0" turns it on.
                if (kv.first == "merge")
                    e.merge = kv.second != "0";
                else
                    e.settings.push_back(kv);
            }
            if (e.symbol == '.' || e.symbol == ' ') {
                report("'.' and space are empty cells and cannot be given a kind");
                continue;
            }
            room.legend[e.symbol] = std::move(e);
        } else if (section == Section::Decoration) {
            // SPRITE FRAME X Y
            std::string_view rest = t;
            Decoration d;
            d.line = line_no;
            d.sprite = std::string(next_word(rest));
            double f = 0, dx = 0, dy = 0;
            // Unlike a size line, a decoration line must have nothing after its last number.
            if (!parse_number(next_word(rest), f) || !parse_number(next_word(rest), dx) ||
                !parse_number(next_word(rest), dy) || !trim(rest).empty()) {
                report("decoration lines are: SPRITE FRAME X Y");
                continue;
            }
            // Checked before the conversion to int, which then drops any fraction: frame 2.9
            // becomes 2.
            if (f < 0 || f > 1000 || std::fabs(dx) > kMaxEntityCoord ||
                std::fabs(dy) > kMaxEntityCoord) {
                report("decoration frame or position out of range");
                continue;
            }
            d.frame = int(f);
            d.x = dx;
            d.y = dy;
            room.decorations.push_back(std::move(d));
        } else {  // entities
            std::string_view rest = t;
            PlacedEntity pe;
            pe.line = line_no;
            pe.kind = std::string(next_word(rest));
            double ex = 0, ey = 0;
            // Both words are taken before the test, which leaves rest at the settings.
            std::string_view xs = next_word(rest), ys = next_word(rest);
            if (!parse_number(xs, ex) || !parse_number(ys, ey)) {
                report("entity lines are: KIND X Y [key=value ...]");
                continue;
            }
            if (std::fabs(ex) > kMaxEntityCoord || std::fabs(ey) > kMaxEntityCoord) {
                report("entity position is more than 1000000 px from the room's corner");
                continue;
            }
            pe.x = ex;
            pe.y = ey;
            std::string err;
            // As in the legend, an entity with a bad setting is still placed, with the settings
            // before the fault.
            if (!parse_settings(rest, pe.settings, err)) report(err);
            room.entities.push_back(std::move(pe));
        }
    }
    // Only symbols the room leaves undefined are filled in, so its own legend wins. This must
    // precede the terrain check, or symbols defined just in the defaults would be reported.
    if (defaults) {
        for (const auto& [sym, e] : defaults->legend)
            if (!room.legend.count(sym)) room.legend[sym] = e;
    }
    if (!explicit_size) {
        // The longest row sets the width: rows of 10 and 12 cells give 12 * kCellSize by 2 *
        // kCellSize. Without terrain the size is 0 by 0.
        size_t cols = 0;
        for (const auto& r : room.terrain)
            cols = std::max(cols, r.size());
        room.width = int(cols) * kCellSize;
        room.height = int(room.terrain.size()) * kCellSize;
    }
    for (size_t row = 0; row < room.terrain.size(); ++row) {
        for (char c : room.terrain[row]) {
            if (c != '.' && c != ' ' && !room.legend.count(c)) {
                errors.push_back("terrain row " + std::to_string(row) + ": symbol '" +
                                 std::string(1, c) + "' is not in the legend");
                // One message per row is enough; rows are counted from 0 within the grid, not by
                // line of the text.
                break;
            }
        }
    }
    return room;
}

}  // namespace zk
