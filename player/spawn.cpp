#include "player/spawn.h"

#include "core/audio/audio.h"
#include "core/game.h"

namespace zk {

const Kind* find_kind(const char* name) {
    return KindRegistry::global().find(name);
}

bool is_kind(const Instance& i, const char* name) {
    const Kind* k = find_kind(name);
    return k && i.is_a(k);
}

Instance* spawn_named(World& w, const char* kind, double x, double y, int depth) {
    Instance* inst = w.create_by_name(kind, x, y);
    if (inst) inst->depth = depth;
    return inst;
}

const Sprite& sprite_named(const Instance& i, std::string_view name) {
    return game_of(i).sprites.get(name);
}

void play_sound(const Instance& i, std::string_view name, float gain) {
    audio_play_sound(game_of(i), name, 0, false, gain);
}

}  // namespace zk
