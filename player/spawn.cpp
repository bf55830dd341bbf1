/*
 * Forwards sprite lookups and sound requests to the game the given instance belongs to, without
 * keeping state.
 */
#include "player/spawn.h"

#include "core/audio/audio.h"
#include "core/game.h"

namespace zk {

const Sprite& sprite_named(const Instance& i, std::string_view name) {
    return game_of(i).sprites.get(name);
}

void play_sound(const Instance& i, std::string_view name, float gain) {
    audio_play_sound(game_of(i), name, 0, false, gain);
}

}  // namespace zk
