#include "core/game_flow/game_flow.h"

#include <algorithm>

#include "core/audio/audio.h"
#include "core/floors/floor_registry.h"
#include "core/game_flow/score_counter.h"
#include "core/messages.h"
#include "core/replay/recorder.h"
#include "core/services.h"
#include "state/protected/variables.h"

namespace zk {

namespace {

bool floor_selected(const Globals& g) {
    return g.floor_current >= 0 && g.floor_current < g.floor_count;
}

// The kinds the flow puts up belong to the layers above; it makes them
// through their roles.
template <class Role>
Instance* spawn(Game& g, const char* what, double x, double y, int depth) {
    const Kind* k = role_kind<Role>();
    Instance* inst = k ? g.world.create_kind(k, x, y) : nullptr;
    if (!inst) {
        g.log(std::string("game flow: no ") + what + " to put up");
        return nullptr;
    }
    inst->depth = depth;
    return inst;
}

// Through the game's sound call, so the capture tools hear it with its frame.
void play(Game& g, const char* sound) {
    audio_play_sound(g, sound);
}

}  // namespace

void game_goto(Game& g, int room, int fade) {
    if (room < 0 || room >= g.room_order.size()) {
        g.log("game flow: no room at position " + std::to_string(room));
        return;
    }
    if (fade != kFadeNone && g.transition_start && g.transition_start(g, fade, room)) return;
    g.world.room_goto(room);
}

void array_shuffle(std::vector<int>& list, Rng& rng) {
    const size_t n = list.size();
    for (size_t i = 0; i < n; ++i)
        std::swap(list[i], list[rng.below(uint32_t(n))]);
}

void game_start(Game& g, int fade) {
    // Every run is recorded from here, before anything is drawn at random.
    replay_run_started(g, fade);
    Globals& G = g.global;
    Rng& rng = g.world.rng;

    G.hit_count = 0;
    const int slot = G.save_current;
    G.floor_current_mode =
        slot >= 0 && slot < Globals::kSlots && G.save_mode[size_t(slot)] == 1 ? 1 : 0;
    G.floor_current_list.clear();
    G.floor_current_number = 0;

    // The helps the player chose are the run's from here to its end; the
    // extra hit points ride on the mode's own (3 Normal, 1 Perfect).
    G.run_assist = run_assist_of(g.preferences);
    G.run_assist.extra_hp = std::clamp(G.run_assist.extra_hp, 0, RunAssist::kExtraHpMax);
    const int max_hp = (G.floor_current_mode == 1 ? 1 : 3) + G.run_assist.extra_hp;
    variable_set(G, rng, G.max_hp, max_hp);
    variable_set(G, rng, G.current_hp_bonus, 0);
    variable_set(G, rng, G.current_hp, max_hp);

    g.audio.stop_all();

    // A new game abandons any Challenge run still going.
    if (const Kind* k = kind_of<objUIScoreCounter>()) g.world.destroy_all(k);

    int target = g.world.room();
    if (floor_selected(G)) {
        const size_t f = size_t(G.floor_current);
        // The floor's tracks render in the background while the game starts.
        if (!g.options.wait_for_sound_groups) {
            for (const std::string& track : G.floor_music[f])
                g.audio.bank().prefetch(g.audio.sound_id(track));
            if (!G.floor_music_boss[f].empty())
                g.audio.bank().prefetch(g.audio.sound_id(G.floor_music_boss[f]));
        }
        const std::vector<int>& rooms = G.floor_room[f];
        if (G.floor_type[f] == kFloorRandom) {
            std::vector<int> work = rooms;
            array_shuffle(work, rng);
            const size_t length = std::min(work.size(), size_t(std::max(0, G.floor_length[f])));
            G.floor_current_list.assign(work.begin(), work.begin() + std::ptrdiff_t(length));
        } else {
            G.floor_current_list = rooms;
        }
        if (!G.floor_current_list.empty()) {
            target = G.floor_current_list.front();
        } else {
            g.log("game_start: floor " + G.floor_caption[f] + " has no rooms");
        }
        if (G.floor_id[f] == kFloorIdChallenge) g.world.create<objUIScoreCounter>(0, 0);
    }
    game_goto(g, target, fade);
}

bool is_cutscene_appear(const Globals& g) {
    switch (g.floor_current) {
        case 0:
        case 3:
        case 6:
        case 9:
        case 12:
            return true;
        default:
            return false;
    }
}

void cutscene_start(Game& g) {
    g.audio.stop_all();
    game_goto(g, g.room_index("rmCutscene"), kFadeInterface);
}

void game_over(Game& g) {
    // The HUD fades out, the pause button goes dead, boss gauges go.
    g.world.broadcast(PlayEnded{});
    replay_run_ended(g, "game over");
}

int stage_get(const Globals& g, int id) {
    auto it = g.stage_map.find(id);
    return it == g.stage_map.end() ? 0 : it->second;
}

void stage_set(Globals& g, int id, int result) {
    g.stage_map[id] = result;
}

bool stage_is_current_normal(const Globals& g) {
    return floor_selected(g) && g.floor_type[size_t(g.floor_current)] != kFloorGuided;
}

int stage_clear(Game& g) {
    Globals& G = g.global;
    const int result = G.hit_count <= 0 ? 2 : 1;
    replay_run_ended(g, "clear");
    if (floor_selected(G)) {
        const int id = G.floor_id[size_t(G.floor_current)];
        stage_set(G, id, std::max(result, stage_get(G, id)));
        g.save_profile();
    }
    if (result == 2 && stage_is_current_normal(G)) {
        int perfect = 0;
        for (int f : G.floor_stage_list)
            if (f >= 0 && f < G.floor_count && stage_get(G, G.floor_id[size_t(f)]) == 2) ++perfect;
        achievement_set(g, Progress::PerfectFloors, perfect);
    }
    if (G.hit_count >= 4 && stage_is_current_normal(G))
        achievement_set(g, Progress::ClearAfterHits, 1);
    return result;
}

void game_take_door(Game& g, Instance& hero, double door_x, double door_y) {
    Globals& G = g.global;
    if (G.floor_current < 0) {
        // A room entered outside any game: the door just leads on, to the
        // next room in the order. A room with no place in the order (made
        // from a file) has no next room; it is left for the menu, as every
        // exit from play is, rather than for the boot room.
        const int here = g.world.room();
        game_goto(g, here >= 0 ? here + 1 : g.room_index("rmMenu"), kFadeDoor);
        return;
    }
    if (G.save_current >= 0) g.save_profile();
    play(g, "sndNextRoom");
    const int hero_depth = hero.depth;
    hero.destroy();
    ++G.floor_current_number;
    const int number = G.floor_current_number;
    if (number < int(G.floor_current_list.size())) {
        game_goto(g, G.floor_current_list[size_t(number)], kFadeDoor);
        return;
    }
    const size_t f = size_t(G.floor_current);
    if (floor_selected(G) && G.floor_type[f] == kFloorRandom) {
        game_goto(g, G.floor_boss[f], kFadeDoor);
        return;
    }
    // The last room of a fixed floor is done: the hero stands in the door
    // and the stage clear shows.
    spawn<RolePlayerStand>(g, "standing hero", door_x - 10, door_y + 20, hero_depth);
    spawn<RoleStageClear>(g, "stage-clear screen", 0, 0, -90);
    if (G.is_music_on) play(g, "sndClear");
}

void game_advance_story_slot(Game& g) {
    Globals& G = g.global;
    const int slot = G.save_current;
    if (slot < 0 || slot >= Globals::kSlots) {
        g.log("game_advance_story_slot: no story slot in use");
        return;
    }
    int& stage = G.save_stage[size_t(slot)];
    const std::vector<int>& tower = G.floor_stage_list;
    for (int i = int(tower.size()) - 1; i >= 0; --i) {
        const int f = tower[size_t(i)];
        if (f < 0 || f >= G.floor_count || G.floor_id[size_t(f)] != stage) continue;
        // 13F ends through the final boss and the ending, never here; a slot
        // already on the last floor stays on it.
        if (i + 1 < int(tower.size())) {
            stage = G.floor_id[size_t(tower[size_t(i + 1)])];
            g.save_profile();
        }
        break;
    }
    game_set_floor(G, stage);
    if (is_cutscene_appear(G)) {
        cutscene_start(g);
    } else {
        game_start(g);
    }
}

}  // namespace zk
