/*
 * Makes a sign show its text in a message box, either when the hero touches it or as a room starts
 * on the guided floor. Both paths end in speak, which fills the box, silences the sign until timer
 * 0 fires and records a collectable sign. Only the touch path checks that silence.
 */
#include "stage/signs.h"

#include <string>

#include "core/floors/floor_registry.h"
#include "core/game.h"
#include "core/localisation/language_table.h"
#include "core/messages.h"
#include "core/services.h"
#include "engine/core/world.h"
#include "player/player.h"

namespace zk {

ZK_KIND_ROOT(objSign);

namespace {

// A current floor outside the list counts as not guided, and the test comes before the lookup.
bool guided_floor(const Globals& g) {
    const int f = g.floor_current;
    return f >= 0 && f < int(g.floor_type.size()) && g.floor_type[size_t(f)] == kFloorGuided;
}

}  // namespace

void objSign::describe(KindSetup<objSign>& k) {
    k.contact<objPlayer>(&objSign::touch_hero);
}

void objSign::on_create() {
    set_sprite(&game_of(*this).sprites.get("sprSign"));
    image_speed = 0;
}

void objSign::on_timer(int n) {
    if (n == 0) is_read = 0;  // it can be read again
}

void objSign::on_room_start() {
    // The tutorial's lesson: the hero arriving in the room has every sign
    // speak at once.
    if (guided_floor(global_of(*this)) && world->exists(kind_of<objPlayer>())) speak();
}

void objSign::touch_hero(objPlayer& hero) {
    if (!is_read && hero.may_read_sign()) speak();
}

void objSign::speak() {
    Game& g = game_of(*this);
    World& w = *world;
    // Without a message box kind nothing is shown, yet the quiet time and the counting below still
    // run.
    if (const Kind* box = role_kind<RoleMessage>()) {
        Instance* m = w.create_kind(box, 0, 0);
        m->depth = -90;
        const objLanguage* table = language_table(g);
        // With no table this binds to a temporary empty string, which the const reference keeps
        // alive.
        const std::string& text =
            table ? objLanguage::element(table->text_sign, text_index) : std::string();
        if (text.empty())
            g.log("sign: no text_sign " + std::to_string(text_index));
        else
            w.apply_settings(*m, Settings{{"text", text}});
    }
    is_read = 1;
    timer[0] = kQuietFrames;
    if (achievement_index < 0) return;
    Globals& G = g.global;
    auto it = G.sign_flag_map.find(achievement_index);
    // The profile is saved only when the entry changes, so repeated readings cost no save.
    if (it == G.sign_flag_map.end() || it->second != 1) {
        G.sign_flag_map[achievement_index] = 1;
        g.save_profile();
    }
    achievement_set(g, Progress::SignsRead, int(G.sign_flag_map.size()));
}

}  // namespace zk
