#include "services/achievements/achievements.h"

#include <cstdio>
#include <limits>
#include <string>

#include "core/game.h"
#include "services/achievements/toast.h"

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
    const std::string id = achievement_platform_id(g.global.runtime_type, n);
    if (AchievementProvider* p = achievement_provider(g); p && !id.empty()) p->unlock(g, n, id);
}

void DesktopAchievements::unlock(Game& g, int n, const std::string& id) {
    // The card only the first time ever: after a restart the same event
    // reports the achievement again, and the store already has it.
    if (store.unlock(g, id)) achievement_toast_show(g, n);
    g.platform.achievement_post(id);
}

void DesktopAchievements::stat_set(Game& g, const std::string& name, int value) {
    store.stat_set(g, name, value);
    g.platform.stat_set(name, value);
}

void PlatformAchievements::unlock(Game& g, int, const std::string& id) {
    g.platform.achievement_post(id);
}

void PlatformAchievements::stat_set(Game&, const std::string&, int) {
    // The phones' services keep no statistics.
}

const char* achievement_stat_name(Progress kind) {
    // Steam keeps a statistic beside five of the kinds.
    static const char* const kStats[7] = {"STAT_ZARKENLY_02",
                                          "STAT_ZARKENLY_04",
                                          "STAT_ZARKENLY_07",
                                          "STAT_ZARKENLY_10",
                                          nullptr,
                                          nullptr,
                                          "STAT_ZARKENLY_15"};
    const int k = int(kind);
    return k >= 1 && k <= 7 ? kStats[k - 1] : nullptr;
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
    // The statistic is set on every report of its kind, cleared or not; set
    // first, so the store's write for an unlock below carries it too.
    if (const char* stat = achievement_stat_name(progress);
        stat && g.global.runtime_type == kRuntimeDesktop)
        if (AchievementProvider* p = achievement_provider(g)) p->stat_set(g, stat, value);
    for (const Step& s : kSteps[kind - 1]) {
        if (s.achievement > 0 && value >= s.at_least) achievement_clear(g, s.achievement);
    }
}

}  // namespace zk
