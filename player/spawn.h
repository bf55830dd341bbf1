#pragma once
// Small helpers the hero's kinds share: making instances of kinds by name
// (effects, screens and gimmicks that live in other folders), reaching the
// sprites by name and playing sounds.
#include <string_view>

#include "engine/core/instance.h"

namespace zk {

class Game;
struct Sprite;

// Creates an instance of the named kind at (x, y) with the given depth; null
// (and one line in the debug log) when no such kind is registered.
Instance* spawn_named(World& w, const char* kind, double x, double y, int depth);
// The kind of that name, or null.
const Kind* find_kind(const char* name);
// True if `i` is of the named kind or derives from it (false for an unknown kind).
bool is_kind(const Instance& i, const char* name);
// The sprite of that name (the missing-sprite checker when there is none).
const Sprite& sprite_named(const Instance& i, std::string_view name);
// Plays a sound by name at the given gain.
void play_sound(const Instance& i, std::string_view name, float gain = 1.0f);

}  // namespace zk
