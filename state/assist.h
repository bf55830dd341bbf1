#pragma once
// The helps a player may take for a run (the assist page of the settings):
// the game slowed down, extra hit points, invincibility and the landing-arc
// preview. A run takes them from the player's preferences when it starts
// and keeps them to its end, so its results, its replay and its splits can
// say it was helped, and the leaderboard can refuse it.
//
// The arc preview changes nothing in play, yet it shows the player what the
// hero will do, which is the help a ranked run has to do without: it counts
// as an assist like the others.
#include <string>

namespace zk {

struct RunAssist {
    static constexpr int kSpeedMin = 50, kSpeedMax = 100, kSpeedStep = 10;  // %
    static constexpr int kExtraHpMax = 2;

    int game_speed = kSpeedMax;  // % of the game's 60 frames a second
    int extra_hp = 0;            // hit points over the mode's 3 (Normal) or 1 (Perfect)
    int invincible = 0;          // 1: nothing hurts the hero
    int arc_preview = 0;         // 1: his next arc is drawn

    bool any() const {
        return game_speed != kSpeedMax || extra_hp != 0 || invincible != 0 || arc_preview != 0;
    }
    bool operator==(const RunAssist&) const = default;
};

// A short list of what helped, for the results, the splits and the logs:
// "speed 70%, +1 hp, invincible, arc" ("" for a run without help).
inline std::string run_assist_summary(const RunAssist& a) {
    std::string s;
    auto add = [&](const std::string& part) { s += (s.empty() ? "" : ", ") + part; };
    if (a.game_speed != RunAssist::kSpeedMax) add("speed " + std::to_string(a.game_speed) + "%");
    if (a.extra_hp != 0) add("+" + std::to_string(a.extra_hp) + " hp");
    if (a.invincible != 0) add("invincible");
    if (a.arc_preview != 0) add("arc");
    return s;
}

}  // namespace zk
