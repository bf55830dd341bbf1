// Every extra stage and the secret floor played from the stage select as a
// player comes to them: a profile that has cleared the tower's floors
// perfectly and found the secret, the title, the main menu's Story mode,
// Select Stage, the arrow keys to the stage's button and Enter. In each
// room the validator finds a route from the moment the hero arrives and
// steers the real game by it; the last room's door gives the stage clear,
// the result is recorded in the profile and the game comes back to the
// stage select, on that stage. Rooms still being built are played as their
// stand-ins, so the table needs no change when they are drawn.
//
// Also: the signs of the extra stages bring the count of different signs
// read to the twenty that the signs' second achievement asks for.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "core/floors/floor_registry.h"
#include "core/game.h"
#include "core/game_flow/game_flow.h"
#include "engine/core/room.h"
#include "frontend/menu/main_menu.h"
#include "frontend/menu/title.h"
#include "frontend/story/stage_select.h"
#include "frontend/story/story_mode.h"
#include "frontend/widgets/button.h"
#include "platform/headless/headless_platform.h"
#include "play/sim_hooks.h"
#include "play/validation/room_validator.h"
#include "player/player.h"
#include "stage/cores.h"
#include "stage/door.h"
#include "stage/signs.h"
#include "tests/support/headless_game.h"

namespace zk {
namespace {

namespace fs = std::filesystem;

// A fresh folder under the system's temp folder, removed with the test.
struct TempDir {
    fs::path path;
    TempDir() {
        char tmpl[] = "/tmp/zk-extra-stages-XXXXXX";
        const char* d = mkdtemp(tmpl);
        path = d ? d : "";
    }
    ~TempDir() {
        std::error_code ec;
        if (!path.empty()) fs::remove_all(path, ec);
    }
};

HeadlessConfig config_in(const std::string& dir, uint64_t seed) {
    HeadlessConfig c;
    c.seed = seed;
    c.save_dir = dir;
    return c;
}
GameOptions options(uint64_t seed) {
    GameOptions o;
    o.seed = seed;
    o.wait_for_sound_groups = true;
    return o;
}

// Writes the profile of a player who has cleared 1F to 12F without a hit
// (each opens its extra stage) and found the secret floor.
bool write_unlocked_profile(const std::string& dir) {
    HeadlessPlatform platform(config_in(dir, 3));
    Game game(platform, options(3));
    if (!test::boot(game)) return false;
    Globals& G = game.global;
    for (int n = 1; n <= 12; ++n)
        G.stage_map[floor_id_of_tower(n)] = 2;
    G.is_find_secret = 1;
    G.need_tutorial = 0;
    return game.save_profile();
}

class MenuToStage {
  public:
    MenuToStage(const std::string& dir, uint64_t seed)
        : platform(config_in(dir, seed)), game(platform, options(seed)), session(game) {}

    void step() {
        session.before_frame();
        step_game(game);
    }
    void steps(int n) {
        for (int i = 0; i < n; ++i)
            step();
    }
    // A key held for one frame from the next frame polled, then let go.
    void press(Key k, int after = 6) {
        const uint64_t at = platform.frames_polled();
        for (bool down : {true, false}) {
            InputEvent e;
            e.type = InputEvent::Type::Key;
            e.key = k;
            e.down = down;
            e.frame = at + (down ? 0 : 1);
            platform.script().add(e);
        }
        steps(1 + after);
    }
    template <class T>
    T* wait_for(int limit) {
        for (int i = 0; i < limit; ++i) {
            if (T* t = game.world.first<T>()) return t;
            step();
        }
        return game.world.first<T>();
    }
    InstanceId hovered() { return button_hovered(game.world); }

    // Steps the game until `done` holds; every room with a hero gets the
    // route found from its first moment as its input. False (with `failure`
    // set) when a room has no route or the frames run out.
    bool play_until(const std::function<bool()>& done, int max_frames) {
        int routed = -2;
        for (int f = 0; f < max_frames; ++f) {
            if (done()) return true;
            World& w = game.world;
            if (w.room() != routed && w.pending_room() < 0 && w.first<objPlayer>()) {
                routed = w.room();
                rooms.push_back(w.room_name());
                // A door open while a core is still lit lets the hero
                // leave the room without playing it.
                if (cores_lit(w) > 0)
                    w.with<objDoor>([&](objDoor& d) {
                        if (d.is_open()) open_door_rooms.push_back(w.room_name());
                    });
                // The search that proves the rooms, with its own budget.
                const ValidationResult r = validate_current_room(game, ValidatorOptions{});
                if (!r.ok) {
                    failure = w.room_name() + ": " + r.reason;
                    return false;
                }
                InputScript route;
                std::string err;
                if (!route.parse(r.script, err)) {
                    failure = w.room_name() + ": " + err;
                    return false;
                }
                const uint64_t first = platform.frames_polled();
                for (InputEvent e : route.events()) {
                    e.frame += first;
                    platform.script().add(e);
                }
            }
            step();
        }
        failure = "ran out of frames in " + game.world.room_name();
        return done();
    }
    std::string room_list() const {
        std::string s;
        for (const std::string& r : rooms)
            s += r + " ";
        return s;
    }

    HeadlessPlatform platform;
    Game game;
    SimSession session;
    std::vector<std::string> rooms;            // routed, in order
    std::vector<std::string> open_door_rooms;  // rooms whose door was open at the start
    std::string failure;
};

struct StageCase {
    int id;
    std::vector<const char*> rooms;  // played in this order
};

void PrintTo(const StageCase& c, std::ostream* os) {
    *os << "floor " << c.id;
}

std::vector<StageCase> stages() {
    std::vector<StageCase> v;
    const char* names[] = {"rmE01", "rmE02", "rmE03", "rmE04", "rmE05", "rmE06",
                           "rmE07", "rmE08", "rmE09", "rmE10", "rmE11", "rmE12"};
    for (int k = 1; k <= 12; ++k)
        v.push_back({floor_id_of_extra(k), {names[k - 1]}});
    v.push_back(
        {kFloorIdSecret,
         {"rmSecret01", "rmSecret02", "rmSecret03", "rmSecret04", "rmSecret05", "rmSecret06"}});
    return v;
}

class ExtraStages : public ::testing::TestWithParam<StageCase> {};

TEST_P(ExtraStages, StartedFromTheStageSelectClearedAlongTheRouteAndBackThere) {
    const StageCase& c = GetParam();
    TempDir dir;
    ASSERT_FALSE(dir.path.empty());
    ASSERT_TRUE(write_unlocked_profile(dir.path.string())) << "the profile was not written";

    MenuToStage run(dir.path.string(), uint64_t(c.id));
    ASSERT_TRUE(test::boot(run.game));
    Globals& G = run.game.global;
    ASSERT_EQ(G.stage_map[floor_id_of_tower(12)], 2) << "the profile was not read back";
    ASSERT_EQ(G.is_find_secret, 1);
    ASSERT_EQ(stage_get(G, c.id), 0) << "the stage starts uncleared";

    // The title, then the main menu's Story mode.
    objTitle* title = run.wait_for<objTitle>(600);
    ASSERT_NE(title, nullptr) << "no title in " << run.game.world.room_name();
    run.steps(120);
    run.press(Key::Enter);
    objMenu* menu = run.wait_for<objMenu>(200);
    ASSERT_NE(menu, nullptr) << "Enter on the title opened no main menu";
    run.steps(6);
    button_navigate_set_hovered(run.game.world, menu->button_story_mode);
    run.steps(4);
    run.press(Key::Enter);
    objStoryMode* story = run.wait_for<objStoryMode>(60);
    ASSERT_NE(story, nullptr) << "Story mode opened no story screen";
    run.steps(6);
    button_navigate_set_hovered(run.game.world, story->button_select_stage);
    run.steps(4);
    run.press(Key::Enter);
    objStoryModeStageSelect* select = run.wait_for<objStoryModeStageSelect>(60);
    ASSERT_NE(select, nullptr) << "Select Stage opened no stage select";
    run.steps(6);

    // Thirteen floors, twelve extra stages and the secret floor are listed.
    ASSERT_EQ(select->stage_ids.size(), size_t(26));
    const InstanceId target = select->button_of_stage(c.id);
    ASSERT_NE(target, kNoone) << "the stage is not listed";
    const auto at = [&](InstanceId b) {
        for (size_t i = 0; i < select->buttons.size(); ++i)
            if (select->buttons[i] == b) return int(i);
        return -1;
    };
    const int want = at(target);
    for (int guard = 0; guard < 20 && at(run.hovered()) != want; ++guard) {
        const int now = at(run.hovered());
        ASSERT_GE(now, 0) << "the focus is not on a stage";
        const int cols = objStoryModeStageSelect::kColumns;
        if (now / cols < want / cols)
            run.press(Key::Down);
        else if (now / cols > want / cols)
            run.press(Key::Up);
        else
            run.press(now < want ? Key::Right : Key::Left);
    }
    ASSERT_EQ(at(run.hovered()), want) << "the arrow keys did not reach the stage";
    run.press(Key::Enter, 0);
    EXPECT_EQ(G.save_current, -1) << "a stage from the stage select is played without a slot";
    EXPECT_EQ(G.floor_current, floor_get_index(G, c.id));

    // The rooms, each along the validator's route, to the stage clear.
    const bool cleared = run.play_until([&] { return stage_get(G, c.id) > 0; }, 60 * 60 * 10);
    ASSERT_TRUE(cleared) << run.failure << "\nrooms: " << run.room_list();
    ASSERT_EQ(run.rooms.size(), c.rooms.size()) << run.room_list();
    for (size_t i = 0; i < c.rooms.size(); ++i)
        EXPECT_EQ(run.rooms[i], c.rooms[i]);
    EXPECT_EQ(run.game.world.room_name(), c.rooms.back()) << "the clear is taken in the last room";
    for (const std::string& r : run.open_door_rooms)
        ADD_FAILURE() << r << ": the door is open before the cores are struck";

    // Then the menu room, the stage select again, on the stage just played.
    bool back = false;
    for (int f = 0; f < 60 * 20 && !back; ++f) {
        run.step();
        back = run.game.world.room_name() == "rmMenu" &&
               run.game.world.first<objStoryModeStageSelect>() != nullptr;
    }
    ASSERT_TRUE(back) << "the stage clear did not lead back to the stage select, in "
                      << run.game.world.room_name();
    run.steps(6);
    objStoryModeStageSelect* again = run.game.world.first<objStoryModeStageSelect>();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(run.hovered(), again->button_of_stage(c.id)) << "the focus is on the stage played";
    EXPECT_GE(stage_get(G, c.id), 1);

    // The result was saved: a new start reads it back.
    MenuToStage later(dir.path.string(), uint64_t(c.id) + 1);
    ASSERT_TRUE(test::boot(later.game));
    EXPECT_EQ(stage_get(later.game.global, c.id), stage_get(G, c.id));
}

INSTANTIATE_TEST_SUITE_P(Stages, ExtraStages, ::testing::ValuesIn(stages()),
                         [](const ::testing::TestParamInfo<StageCase>& info) {
                             return info.param.id == kFloorIdSecret
                                        ? std::string("Secret")
                                        : "Ex" + std::to_string(info.param.id - 10000);
                         });

// [SECTION] The signs of the extra stages

const std::string* setting(const Settings& s, const std::string& key) {
    for (const auto& [k, v] : s)
        if (k == key) return &v;
    return nullptr;
}

// The collectable signs a room's file places: each one's achievement index,
// which must equal its text index.
std::vector<int> signs_in(Game& g, const std::string& room) {
    std::vector<int> found;
    const RoomDef d = test::game_room(g, room);
    for (const auto& e : d.entities) {
        if (e.kind != "objSign") continue;
        const std::string* ach = setting(e.settings, "achievement_index");
        const std::string* text = setting(e.settings, "text_index");
        if (!ach) continue;
        EXPECT_TRUE(text && *text == *ach) << room << ": a sign's text is not its key";
        found.push_back(std::atoi(ach->c_str()));
    }
    return found;
}

TEST(ExtraStageSigns, ReadingThemBringsTheSignsReadToTwenty) {
    HeadlessPlatform platform{HeadlessConfig{}};
    Game game(platform, options(9));
    ASSERT_TRUE(test::boot(game));
    // The signs each room is meant to carry, by their keys.
    const struct {
        const char* room;
        std::vector<int> keys;
        bool drawn_here;  // rooms drawn by this suite's authors must have them now
    } rooms[] = {
        {"rmE02", {23, 24}, false}, {"rmE03", {25}, true},      {"rmE06", {26}, false},
        {"rmE07", {27, 28}, true},  {"rmE09", {29}, true},      {"rmE10", {30}, false},
        {"rmE11", {31, 32}, false}, {"rmE12", {33, 34}, false}, {"rmE04", {35}, false},
    };
    std::set<int> extra;
    for (const auto& r : rooms) {
        const RoomDef d = test::game_room(game, r.room);
        const bool stand_in = d.property("placeholder") && *d.property("placeholder") == "1";
        if (stand_in && !r.drawn_here) continue;
        ASSERT_FALSE(stand_in) << r.room;
        const std::vector<int> got = signs_in(game, r.room);
        EXPECT_EQ(std::set<int>(got.begin(), got.end()),
                  std::set<int>(r.keys.begin(), r.keys.end()))
            << r.room;
        extra.insert(got.begin(), got.end());
    }
    // The tower holds 23 signs (0 to 22); the extra stages bring what is
    // left. A player who has read none of the tower's but the first nineteen
    // minus those here reaches twenty only with these.
    ASSERT_FALSE(extra.empty());
    Globals& G = game.global;
    G.sign_flag_map.clear();
    for (int k = 0; int(G.sign_flag_map.size()) + int(extra.size()) < 20; ++k)
        G.sign_flag_map[k] = 1;
    const size_t before = G.sign_flag_map.size();
    ASSERT_LT(before, 20u);

    // Read each sign of the extra stages in its room, as the hero does.
    for (const auto& r : rooms) {
        const RoomDef d = test::game_room(game, r.room);
        if (d.property("placeholder") && *d.property("placeholder") == "1") continue;
        game.global.floor_current = floor_get_index(G, floor_id_of_extra(std::atoi(r.room + 3)));
        game.world.start_room(game.room_index(r.room));
        step_game(game);
        objPlayer* hero = game.world.first<objPlayer>();
        ASSERT_NE(hero, nullptr) << r.room;
        std::vector<objSign*> signs;
        game.world.with<objSign>([&](objSign& s) { signs.push_back(&s); });
        for (objSign* s : signs) {
            if (s->achievement_index < 0) continue;
            // Dropped onto the floor the sign stands on: he reads it as he
            // lands there.
            hero->x = s->x + 10;
            hero->y = s->y + 18;
            hero->vsp = 1;
            for (int f = 0; f < 3; ++f)
                step_game(game);
            EXPECT_EQ(G.sign_flag_map.count(s->achievement_index), 1u)
                << r.room << ": sign " << s->achievement_index << " was not read";
        }
    }
    EXPECT_EQ(G.sign_flag_map.size(), before + extra.size());
    EXPECT_GE(G.sign_flag_map.size(), 20u);
    EXPECT_EQ(G.achievement_map.count(2), 1u) << "twenty signs read clear the second achievement";
}

}  // namespace
}  // namespace zk
