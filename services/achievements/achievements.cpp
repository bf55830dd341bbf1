#include "services/achievements/achievements.h"

#include <cstdio>
#include <limits>
#include <string>

#include "core/game.h"

namespace zk {

void achievement_clear(Game& g, int n) {
    if (n < 1 || n > 15) {
        g.log("achievement_clear: no achievement " + std::to_string(n));
        return;
    }
    int& done = g.global.achievement_map[n];
    if (done == 1) return;
    done = 1;
    g.log("Achievement cleared: " + std::to_string(n));
    // The Switch and other systems only keep the record.
    std::string id = achievement_platform_id(g.global.runtime_type, n);
    if (!id.empty()) g.platform.achievement_post(id);
}

std::string achievement_platform_id(int runtime_type, int n) {
    char buf[32];
    if (runtime_type == kRuntimeDesktop) {
        std::snprintf(buf, sizeof buf, "ACH_ZARKENLY_%02d", n);
        return buf;
    }
    if (runtime_type == kRuntimePhone) {
        // Game Center's form; the phone platform maps it to Google Play's
        // identifiers where it runs on Android.
        std::snprintf(buf, sizeof buf, "zark%02denly", n);
        return buf;
    }
    return "";
}

void achievement_report(Game& g, Progress progress, int value) {
    const int kind = int(progress);
    // Thresholds of one kind are tested in order, each on its own, so one
    // report can clear several achievements.
    struct Step {
        int achievement;
        int at_least;
    };
    constexpr int kAlways = std::numeric_limits<int>::min();
    static constexpr Step kSteps[7][3] = {
        {{1, kAlways}, {2, 20}, {0, 0}},     // signs read
        {{3, kAlways}, {4, 5}, {0, 0}},      // floors whose fountain was drunk from
        {{5, 50}, {6, 250}, {7, 1000}},      // cores struck
        {{8, 5}, {9, 25}, {10, 125}},        // hit points regained
        {{11, kAlways}, {0, 0}, {0, 0}},     // a clear after four or more hits
        {{12, kAlways}, {0, 0}, {0, 0}},     // the final boss defeated
        {{13, kAlways}, {14, 5}, {15, 13}},  // perfect tower floors
    };
    if (kind < 1 || kind > 7) return;
    for (const Step& s : kSteps[kind - 1]) {
        if (s.achievement > 0 && value >= s.at_least) achievement_clear(g, s.achievement);
    }
    // Steam keeps a statistic beside five of the kinds, set on every report.
    static const char* const kStats[7] = {"STAT_ZARKENLY_02",
                                          "STAT_ZARKENLY_04",
                                          "STAT_ZARKENLY_07",
                                          "STAT_ZARKENLY_10",
                                          nullptr,
                                          nullptr,
                                          "STAT_ZARKENLY_15"};
    if (kStats[kind - 1] && g.global.runtime_type == kRuntimeDesktop)
        g.platform.stat_set(kStats[kind - 1], value);
}

}  // namespace zk
