/*
 * Sets the game's shared state to its starting values and writes it out as JSON. Hit points take a
 * detour: the reset stores them in the protected store and keeps only slot numbers in the fields,
 * and the dump follows those numbers back to the clear values. Both methods name the fields by
 * hand, so a new one is neither reset nor dumped until it is added to each. The reset leaves alone
 * the platform type, view size, user account, drawing handles, skins, rumble patterns and the
 * hero's published position.
 */
#include "state/globals.h"

#include <nlohmann/json.hpp>

namespace zk {

// The two escapes count as one character each, so the first literal holds 64 characters. Up to the
// underscore a glyph's index is its code minus 32; from 'a' it is the code minus 33, so 'a' (97)
// is glyph 64.
const char* const kFontSmallIncludes =
    " !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_"
    "abcdefghijklmnopqrstuvwxyz";

void Globals::reset_to_boot_defaults(Rng& rng) {
    screen_padding_left = 0;
    screen_padding_right = 0;
    screen_padding_top = 0;
    screen_padding_bottom = 0;

    floor_current = -1;
    floor_current_list.clear();
    floor_current_number = 0;
    floor_count = 0;
    floor_current_mode = 0;
    // Back to full speed with no helps, so any() is false.
    run_assist = RunAssist{};
    // A floor count of 0 means an empty table: registration appends to it.
    floor_id.clear();
    // These arrays share one index and must be emptied together. If one kept 5 old entries, the
    // next floor 0 would land at its index 5 and no longer line up with the others.
    floor_caption.clear();
    floor_caption_short.clear();
    floor_name_index.clear();
    floor_type.clear();
    floor_rooms.clear();
    floor_room.clear();
    floor_length.clear();
    floor_boss.clear();
    floor_music_boss.clear();
    floor_musics.clear();
    floor_music.clear();
    floor_stage_list.clear();

    last_menu_state = 0;
    language = -1;
    is_music_on = 1;
    screen_mode = 0;
    screen_orientation = 0;

    // With the store emptied, create() finds no dead slot to reuse and appends, so these calls
    // yield 0, 1 and 2 in this order. Each also draws at least one number from rng, so adding or
    // moving a call changes the random sequence that follows.
    variables.clear();
    current_hp = variables.create(rng, 0);
    current_hp_bonus = variables.create(rng, 0);
    max_hp = variables.create(rng, 3);

    warning_step = 0;

    stage_map.clear();
    achievement_map.clear();
    fountain_flag_map.clear();
    sign_flag_map.clear();

    save_current = -1;
    for (int s = 0; s < kSlots; ++s) {
        save_stage[size_t(s)] = -1;
        save_mode[size_t(s)] = 0;
        save_status_time[size_t(s)] = 0;
        save_status_dead[size_t(s)] = 0;
    }

    is_find_secret = 0;
    need_tutorial = 1;
    hit_count = 0;
    switch_count = 0;
    heal_count = 0;

    // The count and both lists describe the same entries, so they are emptied together.
    local_scores = 0;
    local_score_point.clear();
    local_score_date.clear();
}

namespace {

// JSON keys must be strings, so they sort as text: 10 comes before 2. Starting from object() makes
// an empty map come out as {} and not null.
nlohmann::json map_json(const std::map<int, int>& m) {
    nlohmann::json o = nlohmann::json::object();
    for (const auto& [k, v] : m)
        o[std::to_string(k)] = v;
    return o;
}

// Null marks a slot that is not live, such as the -1 held before the first reset. Calling get()
// there would trip its assert, or return 0 with asserts off, which looks like a real value.
nlohmann::json slot_json(const VariableStore& store, int slot) {
    if (!store.is_live(slot)) return nullptr;
    return store.get(slot);
}

}  // namespace

void Globals::to_json(nlohmann::json& out) const {
    using nlohmann::json;
    // Whatever the caller had in out is discarded.
    out = json::object();
    out["runtime_type"] = runtime_type;
    out["screen_padding_left"] = screen_padding_left;
    out["screen_padding_right"] = screen_padding_right;
    out["screen_padding_top"] = screen_padding_top;
    out["screen_padding_bottom"] = screen_padding_bottom;
    out["screen_width"] = screen_width;
    out["screen_height"] = screen_height;
    // Only the console loads rumble patterns.
    if (!vibration.empty()) out["vibration"] = vibration;

    out["floor_current"] = floor_current;
    out["floor_current_list"] = floor_current_list;
    out["floor_current_number"] = floor_current_number;
    out["floor_current_mode"] = floor_current_mode;
    out["hit_count"] = hit_count;
    out["save_current"] = save_current;
    out["run_assist"] = json{{"game_speed", run_assist.game_speed},
                             {"extra_hp", run_assist.extra_hp},
                             {"invincible", run_assist.invincible},
                             {"arc_preview", run_assist.arc_preview}};

    out["floor_count"] = floor_count;
    out["floor_id"] = floor_id;
    out["floor_caption"] = floor_caption;
    out["floor_caption_short"] = floor_caption_short;
    out["floor_name_index"] = floor_name_index;
    out["floor_type"] = floor_type;
    out["floor_rooms"] = floor_rooms;
    out["floor_room"] = floor_room;
    out["floor_length"] = floor_length;
    out["floor_boss"] = floor_boss;
    out["floor_music_boss"] = floor_music_boss;
    out["floor_musics"] = floor_musics;
    out["floor_music"] = floor_music;
    out["floor_stage_list"] = floor_stage_list;

    out["last_menu_state"] = last_menu_state;
    out["language"] = language;
    out["is_music_on"] = is_music_on;
    out["screen_mode"] = screen_mode;
    out["screen_orientation"] = screen_orientation;

    // Destroyed slots count too, since destroy() blanks a slot without removing it.
    out["variable_count"] = variable_count();
    out["current_hp"] = slot_json(variables, current_hp);
    out["current_hp_bonus"] = slot_json(variables, current_hp_bonus);
    out["max_hp"] = slot_json(variables, max_hp);
    out["warning_step"] = warning_step;

    out["stage_map"] = map_json(stage_map);
    out["achievement_map"] = map_json(achievement_map);
    out["fountain_flag_map"] = map_json(fountain_flag_map);
    out["sign_flag_map"] = map_json(sign_flag_map);
    out["save_stage"] = save_stage;
    out["save_mode"] = save_mode;
    out["save_status_time"] = save_status_time;
    out["save_status_dead"] = save_status_dead;
    out["is_find_secret"] = is_find_secret;
    out["need_tutorial"] = need_tutorial;
    out["switch_count"] = switch_count;
    out["heal_count"] = heal_count;

    out["local_scores"] = local_scores;
    out["local_score_point"] = local_score_point;
    out["local_score_date"] = local_score_date;
    out["user_index"] = user_index;

    out["shaWave_u_fTime"] = shaWave_u_fTime;
    out["shaWave_u_fColorWave"] = shaWave_u_fColorWave;
    out["shaWave_u_vPower"] = shaWave_u_vPower;
    out["shaMagic_u_fTime"] = shaMagic_u_fTime;
    out["font_small_includes"] = font_small_includes;
    out["font_small"] = font_small;
    out["player_skin_idle"] = player_skin_idle;
    out["player_skin_hand"] = player_skin_hand;
    out["player_skin_stand"] = player_skin_stand;
    out["player_skin_walk"] = player_skin_walk;
    out["player_skin_dead"] = player_skin_dead;

    out["player_x"] = player_x;
    out["player_y"] = player_y;
}

}  // namespace zk
