#pragma once
// [SECTION] What the desktop tells us about the player's system
// The pieces that are plain string and number work, apart from the calls
// that fetch them, so each rule can be checked on its own.
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <string>
#include <string_view>

namespace zk {

// The language part of a locale name ("ko_KR.UTF-8", "ja-JP", "en") as a
// lower-case two-letter code; empty for anything else ("C", "POSIX", "",
// three-letter codes), so the caller falls back to its default.
inline std::string language_from_locale(std::string_view locale) {
    size_t end = 0;
    while (end < locale.size() && std::isalpha(static_cast<unsigned char>(locale[end])))
        ++end;
    if (end != 2) return {};
    if (end < locale.size() && std::string_view("_-.@").find(locale[end]) == std::string_view::npos)
        return {};
    std::string out(2, ' ');
    for (int i = 0; i < 2; ++i)
        out[i] = char(std::tolower(static_cast<unsigned char>(locale[i])));
    return out;
}

// The per-user data folder under the XDG rules: $XDG_DATA_HOME/zarkenly when
// it is set to an absolute path (relative values are to be ignored), else
// $HOME/.local/share/zarkenly; empty when neither is known.
inline std::string user_data_dir(const char* xdg_data_home, const char* home) {
    if (xdg_data_home && xdg_data_home[0] == '/') {
        std::string d = xdg_data_home;
        while (d.size() > 1 && d.back() == '/')
            d.pop_back();
        return (d == "/" ? "" : d) + "/zarkenly";
    }
    if (home && home[0] != '\0') {
        std::string h = home;
        while (h.size() > 1 && h.back() == '/')
            h.pop_back();
        return (h == "/" ? "" : h) + "/.local/share/zarkenly";
    }
    return {};
}

// "YYYY-MM-DD HH:MM", the score table's date.
inline std::string format_datetime(const std::tm& t) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d", t.tm_year + 1900, t.tm_mon + 1,
                  t.tm_mday, t.tm_hour, t.tm_min);
    return buf;
}

// Spreads clock readings over all 64 bits (splitmix64's finaliser), so two
// runs a moment apart start far apart; never 0, which the game reads as
// "no seed given".
inline uint64_t seed_from_clock(uint64_t wall_ns, uint64_t steady_ns) {
    uint64_t z = wall_ns ^ (steady_ns * 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    return z ? z : 1;
}

}  // namespace zk
