#include "stage/stand_in.h"

#include "core/game.h"
#include "core/localisation/language_table.h"
#include "engine/core/world.h"
#include "player/player.h"
#include "stage/orbs.h"

namespace zk {

ZK_KIND_ROOT(objStandInSign);
ZK_KIND_ROOT(objStandInOrb);

// [SECTION] objStandInSign

void objStandInSign::describe(KindSetup<objStandInSign>& k) {
    k.contact<objPlayer>(&objStandInSign::touch_hero);
}

void objStandInSign::on_create() {
    set_sprite(&game_of(*this).sprites.get("sprSign"));
    image_speed = 0;
}

void objStandInSign::on_timer(int n) {
    if (n == 0) is_read = 0;
}

void objStandInSign::on_room_start() {
    // Said at once: the player should know why the room is so plain.
    if (world->exists(kind_of<objPlayer>())) speak();
}

void objStandInSign::touch_hero(objPlayer& hero) {
    if (!is_read && hero.may_read_sign()) speak();
}

void objStandInSign::speak() {
    Game& g = game_of(*this);
    if (const Kind* box = role_kind<RoleMessage>()) {
        const objLanguage* table = language_table(g);
        const std::string text = table ? table->text_room_being_built : std::string();
        if (text.empty()) {
            g.log("stand-in sign: no text_room_being_built");
        } else {
            Instance* m = world->create_kind(box, 0, 0);
            m->depth = -90;
            world->apply_settings(*m, Settings{{"text", text}});
        }
    }
    // Set even when no box or text was found, so a hero who stays on the sign does not log the
    // lack again until timer 0 clears the mark.
    is_read = 1;
    timer[0] = kQuietFrames;
}

// [SECTION] objStandInOrb

void objStandInOrb::describe(KindSetup<objStandInOrb>& k) {
    k.answer<RoomCleared>(&objStandInOrb::on_room_cleared);
}

void objStandInOrb::on_create() {
    visible = false;
}

void objStandInOrb::on_room_cleared(RoomCleared&) {
    // A second RoomCleared finds `left` at 1 and makes no second orb.
    if (left) return;
    left = 1;
    world->create<objOrb>(x + 10, y + 10);
}

}  // namespace zk
