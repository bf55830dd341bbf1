#pragma once
// Every global of the game as one plain struct. Boot creates it once; after
// that every subsystem reads and writes these fields (the game has no other
// global state). Tables are parallel arrays indexed by floor or by story slot.
//
// Rooms are kept as their position in the room order (core/floors/room_order.h),
// -1 for none; sounds by name, empty for none. Maps are ordered so that a run
// (and a saved file) is the same from one machine to the next.
#include <array>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/rng.h"
#include "state/assist.h"
#include "state/protected/variable_store.h"

namespace zk {

// The 90 characters of the small font, in glyph order: space to underscore,
// then a to z. The leaderboard replaces anything else in a name by "?".
extern const char* const kFontSmallIncludes;

struct Globals {
    static constexpr int kSlots = 3;  // story save slots

    // --- platform
    int runtime_type = 0;         // 2 phone/tablet, 3 desktop, 4 Switch, 0 other
    int screen_padding_left = 0;  // safe-area margins, view px
    int screen_padding_right = 0;
    int screen_padding_top = 0;
    int screen_padding_bottom = 0;
    int screen_width = 0;  // view size in px, set by the screen-mode refresh
    int screen_height = 0;

    // --- current game
    int floor_current = -1;               // registry index, -1 none selected
    std::vector<int> floor_current_list;  // rooms of this game, play order
    int floor_current_number = 0;         // doors taken so far
    int floor_current_mode = 0;           // 0 Normal, 1 Perfect
    int hit_count = 0;                    // hits taken in this game
    int save_current = -1;                // story slot in play, -1 none
    RunAssist run_assist;                 // the helps this game was started with

    // --- floor registry, indexed by floor (filled once at boot)
    int floor_count = 0;
    std::vector<int> floor_id;
    std::vector<std::string> floor_caption;
    std::vector<std::string> floor_caption_short;
    std::vector<int> floor_name_index;          // into text_floor_name, -1 none
    std::vector<int> floor_type;                // 0 guided, 1 fixed rooms, 2 random + boss
    std::vector<int> floor_rooms;               // size of floor_room[f]
    std::vector<std::vector<int>> floor_room;   // play order, or the pool
    std::vector<int> floor_length;              // rooms drawn (random floors)
    std::vector<int> floor_boss;                // boss room (random floors), -1
    std::vector<std::string> floor_music_boss;  // empty: none
    std::vector<int> floor_musics;              // size of floor_music[f]
    std::vector<std::vector<std::string>> floor_music;
    std::vector<int> floor_stage_list;  // the 13 tower floors, 1F first

    // --- menus and settings
    int last_menu_state = 0;  // 0 title, 1 stage select, 2 settings
    int language = -1;        // -1 not chosen, 0 English, 1 Korean, 2 Japanese
    int is_music_on = 1;
    int screen_mode = 0;         // 0 full screen, n a window of n x (288 x 360)
    int screen_orientation = 0;  // 0 none, 1 and 2 the rotated holds (Switch)

    // --- protected values: the slot indices live here, the values in the store
    VariableStore variables;
    int current_hp = -1;        // slot: hit points left
    int current_hp_bonus = -1;  // slot: healing charge, 0..18
    int max_hp = -1;            // slot: 3 Normal, 1 Perfect
    int variable_count() const { return variables.count(); }

    int warning_step = 0;  // 0..39, makes warning marks blink

    // --- progress (saved in the profile)
    std::map<int, int> stage_map;                       // floor id -> 1 cleared, 2 perfect
    std::map<int, int> achievement_map;                 // achievements unlocked this run
    std::map<int, int> fountain_flag_map;               // floor index -> 1 fountain used
    std::map<int, int> sign_flag_map;                   // sign number -> 1 read
    std::array<int, kSlots> save_stage{-1, -1, -1};     // floor id to play next
    std::array<int, kSlots> save_mode{0, 0, 0};         // 0 Normal, 1 Perfect
    std::array<int, kSlots> save_status_time{0, 0, 0};  // tenths of a second
    std::array<int, kSlots> save_status_dead{0, 0, 0};  // deaths
    int is_find_secret = 0;
    int need_tutorial = 1;
    int switch_count = 0;  // cores struck outside the tutorial, all time
    int heal_count = 0;    // hit points regained outside the tutorial, all time

    // --- local Challenge best scores, best first, at most 10
    int local_scores = 0;
    std::vector<int> local_score_point;
    std::vector<double> local_score_date;  // OLE Automation date, local time

    // --- the console's leaderboard: the logged-in user account, -1 none
    int user_index = -1;

    // --- drawing resources looked up at boot (handles, -1 until then)
    int shaWave_u_fTime = -1;
    int shaWave_u_fColorWave = -1;
    int shaWave_u_vPower = -1;
    int shaMagic_u_fTime = -1;
    std::string font_small_includes = kFontSmallIncludes;
    int font_small = -1;
    std::string player_skin_idle;  // sprite names, set at boot
    std::string player_skin_hand;
    std::string player_skin_stand;
    std::string player_skin_walk;
    std::string player_skin_dead;

    // --- the console's rumble patterns: a handle per pattern, -1 when its
    // file did not load (filled at boot on the Switch only)
    std::vector<int> vibration;

    // --- the hero's published position (x + 10, y - 15), px
    double player_x = 0;
    double player_y = 0;

    // Boot's resets, in boot's order: screen paddings and the current-floor
    // state (the registry is emptied too: call floor_register_all after this,
    // never before), then
    // settings, the protected store with its three hit-point slots (always
    // slots 0, 1, 2), the maps, the story slots, counters and local scores.
    void reset_to_boot_defaults(Rng& rng);

    // Every global by name for the state dump; protected slots as their clear
    // values, maps as objects with string keys.
    void to_json(nlohmann::json& out) const;
};

}  // namespace zk
