/*
 * Builds the floor table and finds rows in it. Each registration ends in append_floor, which adds
 * one element to every parallel array, so one index reads the same floor in all of them;
 * floor_set_bgm then fills that row's music. floor_register_all chains these calls and needs the
 * room order loaded first, since rooms are stored as positions in it. It clears no earlier rows,
 * so a second run would append them again.
 */
#include "core/floors/floor_registry.h"

#include <cassert>
#include <utility>

namespace zk {

namespace {

int append_floor(Globals& g, int id, std::string caption, std::string caption_short, int name_index,
                 int type, std::vector<int> rooms, int length, int boss) {
    // The arrays must already hold floor_count elements each; only then do the pushes below land
    // at this index.
    const int index = g.floor_count;
    g.floor_id.push_back(id);
    g.floor_caption.push_back(std::move(caption));
    g.floor_caption_short.push_back(std::move(caption_short));
    g.floor_name_index.push_back(name_index);
    g.floor_type.push_back(type);
    // The count is taken before the next line moves the list away.
    g.floor_rooms.push_back(int(rooms.size()));
    g.floor_room.push_back(std::move(rooms));
    g.floor_length.push_back(length);
    g.floor_boss.push_back(boss);
    // Empty music entries keep these arrays as long as the others, so floor_set_bgm can assign by
    // index.
    g.floor_music_boss.emplace_back();
    g.floor_musics.push_back(0);
    g.floor_music.emplace_back();
    g.floor_count = index + 1;
    return index;
}

}  // namespace

int floor_add_normal(Globals& g, const RoomOrder& order, int id, std::string caption,
                     std::string caption_short, int name_index, std::string_view prefix, int length,
                     int boss_room) {
    // Walking the order from the start keeps every pool in room order. A plain
    // prefix test suffices: "rm1FStage" cannot match "rm10FStage01", whose
    // fourth character is '0'.
    std::vector<int> pool;
    for (int pos = 0; pos < order.size(); ++pos) {
        // Keeps the boss room out of the random draw even if its name has the prefix. A boss_room
        // of -1 equals no position, so nothing is skipped.
        if (pos == boss_room) continue;
        if (order.name_at(pos).starts_with(prefix)) pool.push_back(pos);
    }
    return append_floor(g, id, std::move(caption), std::move(caption_short), name_index,
                        kFloorRandom, std::move(pool), length, boss_room);
}

int floor_add_single(Globals& g, int id, std::string caption, std::string caption_short,
                     int name_index, bool guided, std::vector<int> rooms) {
    // Length 0 and boss -1: nothing is drawn from a pool, and no room position can match the boss
    // entry.
    return append_floor(g, id, std::move(caption), std::move(caption_short), name_index,
                        guided ? kFloorGuided : kFloorFixed, std::move(rooms), 0, -1);
}

int floor_set_bgm(Globals& g, int index, std::string boss_music, std::vector<std::string> tracks) {
    assert(index >= 0 && index < g.floor_count && "no floor at that index");
    // Where asserts are compiled out, a bad index leaves the table unchanged and is handed back as
    // it came.
    if (index < 0 || index >= g.floor_count) return index;
    g.floor_music_boss[size_t(index)] = std::move(boss_music);
    g.floor_musics[size_t(index)] = int(tracks.size());
    g.floor_music[size_t(index)] = std::move(tracks);
    return index;
}

int floor_get_index(const Globals& g, int id) {
    // Ids do not follow the index: on a table that started empty the tutorial has id 1 but index
    // 13.
    for (int i = 0; i < g.floor_count; ++i) {
        if (g.floor_id[size_t(i)] == id) return i;
    }
    return -1;
}

void game_set_floor(Globals& g, int id) {
    g.floor_current = floor_get_index(g, id);
}

void floor_register_all(Globals& g, const RoomOrder& order, std::vector<std::string>* problems) {
    auto room = [&](const std::string& name) {
        const int pos = order.index_of(name);
        if (pos < 0 && problems) problems->push_back("floor registry: no room named " + name);
        return pos;
    };
    // Drops the -1 of an unknown name, so a fixed floor's list holds only real positions and may
    // come out shorter.
    auto rooms = [&](std::initializer_list<std::string> names) {
        std::vector<int> out;
        for (const std::string& n : names) {
            const int pos = room(n);
            if (pos >= 0) out.push_back(pos);
        }
        return out;
    };

    // The tower: floors with five rooms drawn from fifteen, and the five
    // single-room floors, each closing with its boss.
    struct Tower {
        int length;
        const char* boss_music;
        const char* music;
    };
    static constexpr Tower kTower[13] = {
        {5, "sndBossMusicA", "sndMusicA"}, {5, "sndBossMusicA", "sndMusicK"},
        {1, "sndBossMusicA", "sndMusicG"}, {5, "sndBossMusicA", "sndMusicE"},
        {5, "sndBossMusicA", "sndMusicH"}, {1, "sndBossMusicA", "sndMusicJ"},
        {5, "sndBossMusicC", "sndMusicC"}, {5, "sndBossMusicC", "sndMusicI"},
        {1, "sndBossMusicC", "sndMusicG"}, {5, "sndBossMusicC", "sndMusicD"},
        {5, "sndBossMusicC", "sndMusicB"}, {1, "sndBossMusicC", "sndMusicJ"},
        {1, "sndBossMusicB", "sndMusicF"},
    };
    g.floor_stage_list.assign(13, -1);
    for (int n = 1; n <= 13; ++n) {
        const Tower& t = kTower[n - 1];
        // For n = 3 the tag is "rm3F": the pool takes names beginning "rm3FStage", the boss is
        // looked up as exactly "rm3FBoss", the id is 301 and the name index 2.
        const std::string tag = "rm" + std::to_string(n) + "F";
        const std::string caption = std::to_string(n) + "F";
        // The inner call appends the row and returns its index, which floor_set_bgm uses and
        // passes on.
        const int index =
            floor_set_bgm(g,
                          floor_add_normal(g, order, floor_id_of_tower(n), caption, caption, n - 1,
                                           tag + "Stage", t.length, room(tag + "Boss")),
                          t.boss_music, {t.music});
        g.floor_stage_list[size_t(n - 1)] = index;
        // A pool smaller than the draw is only reported; the floor stays registered, so later
        // indices do not shift.
        if (problems && g.floor_rooms[size_t(index)] < t.length) {
            problems->push_back("floor registry: " + caption + " has a pool of " +
                                std::to_string(g.floor_rooms[size_t(index)]) + " rooms, draws " +
                                std::to_string(t.length));
        }
    }

    floor_set_bgm(
        g,
        floor_add_single(g, kFloorIdTutorial, "Tutorial", "TT", 13, true,
                         rooms({"rmTutorial01", "rmTutorial02", "rmTutorial03", "rmTutorial04"})),
        "", {"sndMusicJ"});

    // Name indices run on from the tutorial's 13, giving 14 to 25. Room numbers have two digits: k
    // = 9 gives "rmE09", k = 10 gives "rmE10". Odd stages play sndMusicJ, even ones sndMusicG.
    for (int k = 1; k <= 12; ++k) {
        const std::string num = std::to_string(k);
        const std::string name = std::string(k < 10 ? "rmE0" : "rmE") + num;
        floor_set_bgm(g,
                      floor_add_single(g, floor_id_of_extra(k), "Ex." + num, "Ex" + num, 13 + k,
                                       false, rooms({name})),
                      "", {k % 2 == 1 ? "sndMusicJ" : "sndMusicG"});
    }

    floor_set_bgm(g,
                  floor_add_single(g, kFloorIdSecret, "???", "???", -1, false,
                                   rooms({"rmSecret01", "rmSecret02", "rmSecret03", "rmSecret04",
                                          "rmSecret05", "rmSecret06"})),
                  "", {"sndMusicL"});

    // Collected in a loop because the names are computed; the rooms stay in tower order, with
    // unknown ones skipped.
    std::vector<int> challenge;
    for (int n = 1; n <= 13; ++n) {
        const int pos = room("rm" + std::to_string(n) + "FBossA");
        if (pos >= 0) challenge.push_back(pos);
    }
    floor_set_bgm(g, floor_add_single(g, kFloorIdChallenge, "Challenge", "A", -1, false, challenge),
                  "", {"sndMusicL"});

    // Covers fixed floors too, which have no draw length to compare. A tower floor with an empty
    // pool is therefore reported twice.
    if (problems) {
        for (int i = 0; i < g.floor_count; ++i) {
            if (g.floor_room[size_t(i)].empty())
                problems->push_back("floor registry: " + g.floor_caption[size_t(i)] +
                                    " has no rooms");
        }
    }
}

}  // namespace zk
