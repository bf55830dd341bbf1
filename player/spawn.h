#pragma once
// Small helpers the hero's kinds share: reaching the sprites by name and
// playing sounds.
#include <string_view>

#include "engine/core/instance.h"

namespace zk {

class Game;
struct Sprite;

// The sprite of that name (the missing-sprite checker when there is none).
const Sprite& sprite_named(const Instance& i, std::string_view name);
// Plays a sound by name at the given gain.
void play_sound(const Instance& i, std::string_view name, float gain = 1.0f);

}  // namespace zk
