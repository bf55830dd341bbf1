#include "services/rumble/rumble.h"

#include <array>

namespace zk {

namespace {

// Short and clean: a light tick for a jump, a double click for the walls, a
// rising thump for the open door, a hard jolt fading for a lost hit point,
// a long boom for each blast of a falling boss.
constexpr RumbleStep kJump[] = {{0.15f, 0.35f, 3}};
constexpr RumbleStep kSwitchToggle[] = {{0.0f, 0.6f, 3}, {0.0f, 0.0f, 3}, {0.0f, 0.6f, 3}};
constexpr RumbleStep kDoor[] = {{0.3f, 0.2f, 4}, {0.6f, 0.4f, 6}, {0.2f, 0.1f, 6}};
constexpr RumbleStep kDamage[] = {{1.0f, 0.8f, 6}, {0.6f, 0.4f, 6}, {0.25f, 0.15f, 8}};
constexpr RumbleStep kBossDead[] = {{0.9f, 0.5f, 8}, {0.5f, 0.3f, 10}, {0.2f, 0.1f, 12}};

const std::array<std::span<const RumbleStep>, kRumblePatterns> kPatterns{kJump, kSwitchToggle,
                                                                         kDoor, kDamage, kBossDead};

}  // namespace

std::span<const RumbleStep> rumble_pattern(Rumble pattern) {
    const int i = int(pattern);
    if (i < 0 || i >= kRumblePatterns) return {};
    return kPatterns[size_t(i)];
}

bool rumble_start(Game& g, Rumble pattern) {
    const int rt = g.global.runtime_type;
    if (rt == kRuntimeSwitch) return false;
    // Phones have no pads of their own to shake; the player may have
    // switched rumble off.
    if (rt == kRuntimePhone || !g.preferences.rumble) return true;
    const auto steps = rumble_pattern(pattern);
    if (!steps.empty()) g.platform.rumble_pads(steps);
    return true;
}

}  // namespace zk
