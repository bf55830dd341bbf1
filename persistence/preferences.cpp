/*
 * Keeps the player's preferences as lines of name = value text and carries the assists to and from
 * a run. The table kEntries serves both directions for the numbers: writing walks it in order, and
 * parsing looks a name up in it and tests the value against that row. Bindings go through their
 * own functions, line by line and then once as a whole set. Parsing starts from the defaults, so a
 * refused line costs only its own value.
 */
#include "persistence/preferences.h"

#include <charconv>
#include <string_view>

namespace zk {

namespace {

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    // The '\r' lets a file with Windows line ends read the same.
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

bool parse_int(std::string_view s, int& out) {
    int v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // The whole text must be the number: "10" passes, while "10x", "+5", an empty value and one
    // too large for int fail and leave out alone.
    if (ec != std::errc() || end != s.data() + s.size()) return false;
    out = v;
    return true;
}

// One entry per preference: its name in the file, its range and the step
// its values keep from lo.
struct Entry {
    const char* name;
    // A pointer to member, so one row can read and write its field in whichever Preferences is at
    // hand.
    int Preferences::*field;
    int lo, hi;
    int step = 1;
};
// A number without a row here is neither written nor read. Its default must fit the row's range
// and step, or a file written from the defaults would be refused.
constexpr Entry kEntries[] = {
    {"scaling", &Preferences::scaling, 0, kScalingModes - 1},
    {"rumble", &Preferences::rumble, 0, 1},
    {"vsync", &Preferences::vsync, 0, 1},
    {"music_volume", &Preferences::music_volume, 0, 10},
    {"effects_volume", &Preferences::effects_volume, 0, 10},
    {"game_speed", &Preferences::game_speed, RunAssist::kSpeedMin, RunAssist::kSpeedMax,
     RunAssist::kSpeedStep},
    {"extra_hp", &Preferences::extra_hp, 0, RunAssist::kExtraHpMax},
    {"invincible", &Preferences::invincible, 0, 1},
    {"arc_preview", &Preferences::arc_preview, 0, 1},
    {"shake", &Preferences::shake, 0, 10},
    {"reduced_flashes", &Preferences::reduced_flashes, 0, 1},
    {"large_captions", &Preferences::large_captions, 0, 1},
};

}  // namespace

RunAssist run_assist_of(const Preferences& p) {
    RunAssist a;
    a.game_speed = p.game_speed;
    a.extra_hp = p.extra_hp;
    a.invincible = p.invincible;
    a.arc_preview = p.arc_preview;
    return a;
}

// Must cover the same four fields as run_assist_of, or an assist would be lost on the way back.
void preferences_set_assist(Preferences& p, const RunAssist& a) {
    p.game_speed = a.game_speed;
    p.extra_hp = a.extra_hp;
    p.invincible = a.invincible;
    p.arc_preview = a.arc_preview;
}

std::vector<uint8_t> preferences_bytes(const Preferences& p) {
    std::string text = "# Zarkenly preferences\n";
    for (const Entry& e : kEntries)
        text += std::string(e.name) + " = " + std::to_string(p.*e.field) + "\n";
    bindings_write(p.bindings, text);
    return {text.begin(), text.end()};
}

Preferences preferences_parse(std::span<const uint8_t> bytes, std::vector<std::string>* problems) {
    Preferences p;
    const std::string_view all(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    size_t start = 0;
    int line_no = 0;
    auto report = [&](const std::string& what) {
        if (problems)
            problems->push_back(std::string(kPreferencesFile) + " line " + std::to_string(line_no) +
                                ": " + what);
    };
    while (start < all.size()) {
        size_t end = all.find('\n', start);
        // A last line without a newline still counts; start then passes the end and the loop
        // stops.
        if (end == std::string_view::npos) end = all.size();
        const std::string_view line = trim(all.substr(start, end - start));
        start = end + 1;
        ++line_no;
        if (line.empty() || line.front() == '#') continue;
        const size_t eq = line.find('=');
        if (eq == std::string_view::npos) {
            report("no '='");
            continue;
        }
        const std::string_view name = trim(line.substr(0, eq));
        const std::string_view value = trim(line.substr(eq + 1));
        std::string binding_problem;
        // Tried before the table. A name such as key_jump has the prefix but no job, so it falls
        // through and is reported as unknown.
        if (bindings_parse_line(p.bindings, name, value, binding_problem)) {
            if (!binding_problem.empty()) report(binding_problem);
            continue;
        }
        const Entry* entry = nullptr;
        for (const Entry& e : kEntries)
            if (name == e.name) entry = &e;
        if (!entry) {
            report("unknown name '" + std::string(name) + "'");
            continue;
        }
        int v = 0;
        // With a range of 50 to 100 in steps of 10, 75 is refused: (75 - 50) % 10 is 5.
        if (!parse_int(value, v) || v < entry->lo || v > entry->hi ||
            (v - entry->lo) % entry->step != 0) {
            report("bad value '" + std::string(value) + "' for " + entry->name);
            continue;
        }
        p.*entry->field = v;
    }
    std::string unusable;
    // The settling stands first in the condition so that it runs even when no problem list is
    // given.
    if (!bindings_settle(p.bindings, unusable) && problems)
        problems->push_back(std::string(kPreferencesFile) + ": " + unusable);
    return p;
}

void preferences_load(Preferences& p, SaveStorage& storage, std::vector<std::string>* problems) {
    std::string error;
    const auto bytes = storage.read(kPreferencesFile, &error);
    if (!bytes) {
        if (problems && !error.empty()) problems->push_back(error);
        return;
    }
    // Replaces p as a whole: a preference missing from the file goes to its default, not to what p
    // held.
    p = preferences_parse(*bytes, problems);
}

bool preferences_save(const Preferences& p, SaveStorage& storage, std::string* error) {
    const std::vector<uint8_t> bytes = preferences_bytes(p);
    const bool ok = storage.write(kPreferencesFile, bytes, error);
    if (ok) storage.commit();
    return ok;
}

}  // namespace zk
