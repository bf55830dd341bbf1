// No floor strands the player: a room whose file is still a placeholder is
// played as a stand-in (a hero, a core, the enemy it fells, a sign, and the
// door, or in a boss room the orb), which the validator proves, and a floor
// of stand-ins is played through to its clear. The game is pointed at a
// copy of the assets whose 1F rooms are placeholders, so these hold however
// many real rooms the tower has.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>

#include <unistd.h>

#include "core/floors/floor_registry.h"
#include "core/floors/stand_in_rooms.h"
#include "core/game_flow/game_flow.h"
#include "platform/headless/headless_platform.h"
#include "play/sim_hooks.h"
#include "play/validation/room_validator.h"
#include "player/player.h"
#include "stage/orbs.h"

namespace zk {
namespace {

namespace fs = std::filesystem;
const fs::path kAssets = fs::path(ZK_SOURCE_DIR) / "assets";

const char* kPlaceholder =
    "# Placeholder layout.\n"
    "placeholder = 1\n"
    "tileset = 3\n"
    "[terrain]\n"
    "#####\n"
    "#...#\n"
    "#####\n"
    "[entities]\n";

// A room drawn without a hero: a floor must never lead into it.
const char* kNoHero =
    "tileset = 1\n"
    "[terrain]\n"
    "#######\n"
    "#.....#\n"
    "#######\n"
    "[entities]\n"
    "objCore 40 20\n"
    "objDoor 100 20\n";

bool places(const RoomDef& d, const char* kind) {
    for (const PlacedEntity& e : d.entities)
        if (e.kind == kind) return true;
    return false;
}

// A copy of the assets (every folder linked, the rooms copied) in which
// the rooms `replace` names are given other files.
class AssetCopy {
  public:
    explicit AssetCopy(const std::map<std::string, std::string>& replace) {
        dir_ = fs::path(::testing::TempDir()) /
               ("zk-stand-in-" + std::to_string(::getpid()) + "-" + std::to_string(++made_));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        for (const auto& e : fs::directory_iterator(kAssets)) {
            if (e.path().filename() == "rooms") continue;
            fs::create_directory_symlink(e.path(), dir_ / e.path().filename());
        }
        fs::copy(kAssets / "rooms", dir_ / "rooms", fs::copy_options::recursive);
        for (const auto& [name, text] : replace)
            std::ofstream(dir_ / "rooms" / (name + ".room"), std::ios::binary) << text;
    }
    ~AssetCopy() {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    std::string path() const { return dir_.string(); }

  private:
    fs::path dir_;
    static inline int made_ = 0;
};

// Every room of 1F's pool and its arena replaced by a placeholder.
std::map<std::string, std::string> first_floor_as_placeholders() {
    std::map<std::string, std::string> out;
    char name[32];
    for (int n = 1; n <= 15; ++n) {
        std::snprintf(name, sizeof name, "rm1FStage%02d", n);
        out[name] = kPlaceholder;
    }
    out["rm1FBoss"] = kPlaceholder;
    return out;
}

struct BootedGame {
    explicit BootedGame(const std::string& assets, uint64_t seed = 5)
        : platform(HeadlessConfig{}), game(platform, options(assets, seed)), session(game) {}
    static GameOptions options(const std::string& assets, uint64_t seed) {
        GameOptions o;
        o.asset_dir = assets;
        o.seed = seed;
        o.wait_for_sound_groups = true;
        return o;
    }
    void step() {
        session.before_frame();
        step_game(game);
    }
    // Plays on until `done`, each room with a hero steered by the route the
    // validator finds from the moment he arrives.
    bool play_until(const std::function<bool()>& done, int max_frames) {
        int routed = -2;
        for (int f = 0; f < max_frames; ++f) {
            if (done()) return true;
            World& w = game.world;
            if (w.room() != routed && w.pending_room() < 0 && w.first<objPlayer>()) {
                routed = w.room();
                rooms += w.room_name() + " ";
                const ValidationResult r = validate_current_room(game);
                if (!r.ok) {
                    failure = w.room_name() + ": " + r.reason;
                    return false;
                }
                InputScript route;
                std::string err;
                if (!route.parse(r.script, err)) {
                    failure = err;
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
    HeadlessPlatform platform;
    Game game;
    SimSession session;
    std::string rooms, failure;
};

TEST(StandIn, APlaceholderLoadsAsTheStandInAndADrawnRoomAsDrawn) {
    AssetCopy assets(std::map<std::string, std::string>{{"rm1FStage01", kPlaceholder},
                                                        {"rm1FBoss", kPlaceholder}});
    BootedGame b(assets.path());
    std::string err;
    ASSERT_TRUE(validator_boot(b.game, err)) << err;
    struct Case {
        const char* room;
        bool stand_in, door, orb;
    };
    const Case cases[] = {
        {"rm1FStage01", true, true, false},
        {"rm1FBoss", true, false, true},  // a boss room: the orb, no door
        {"rm1FStage02", false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.room);
        const RoomDef* d = b.game.rooms->room_def(b.game.room_index(c.room));
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->name, c.room);
        EXPECT_FALSE(room_is_placeholder(*d));
        const std::string* flag = d->property("stand_in");
        EXPECT_EQ(flag != nullptr, c.stand_in);
        EXPECT_TRUE(places(*d, "objPlayer"));
        EXPECT_EQ(places(*d, "objDoor"), c.door);
        EXPECT_EQ(places(*d, "objStandInOrb"), c.orb);
        if (!c.stand_in) continue;
        EXPECT_TRUE(places(*d, "objStandInSign"));
        EXPECT_TRUE(places(*d, "objCore"));
        ASSERT_NE(d->property("tileset"), nullptr);
        EXPECT_EQ(*d->property("tileset"), "3") << "the placeholder's tile set is kept";
    }
}

TEST(StandIn, TheStandInsAreProvenWithDamageOnAndTheBossOneEndsOnTheOrb) {
    AssetCopy assets(std::map<std::string, std::string>{{"rm1FStage01", kPlaceholder},
                                                        {"rm1FBoss", kPlaceholder}});
    BootedGame b(assets.path());
    std::string err;
    ASSERT_TRUE(validator_boot(b.game, err)) << err;
    const ValidationResult room = validate_room(b.game, b.game.room_index("rm1FStage01"));
    ASSERT_TRUE(room.ok) << room.reason;
    EXPECT_EQ(room.route_hits, 0);
    const ValidationResult boss = validate_room(b.game, b.game.room_index("rm1FBoss"));
    ASSERT_TRUE(boss.ok) << boss.reason;
    const objPlayer* hero = b.game.world.first<objPlayer>();
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(hero->is_win, 1) << "the route ends with the orb taken";
    EXPECT_EQ(b.game.world.count<objOrbGet>(), 1);
}

TEST(StandIn, AFloorOfStandInsIsPlayedThroughToItsClear) {
    AssetCopy assets(first_floor_as_placeholders());
    BootedGame run(assets.path(), 21);
    run.session.start_floor_after_boot = 101;
    run.game.start();
    Globals& G = run.game.global;
    const bool cleared = run.play_until([&] { return stage_get(G, 101) > 0; }, 60 * 60 * 3);
    ASSERT_TRUE(cleared) << run.failure << "\nrooms: " << run.rooms;
    EXPECT_EQ(run.game.world.room_name(), "rm1FBoss");
    EXPECT_EQ(G.floor_current_number, 5) << run.rooms;
}

TEST(StandIn, TheValidatorFailsARoomAFloorNamesThatHasNoHero) {
    AssetCopy assets(std::map<std::string, std::string>{{"rm1FStage07", kNoHero}});
    BootedGame b(assets.path());
    std::string err;
    ASSERT_TRUE(validator_boot(b.game, err)) << err;
    const std::vector<int> named = floor_named_rooms(b.game.global);
    const int bad = b.game.room_index("rm1FStage07");
    ASSERT_NE(std::find(named.begin(), named.end(), bad), named.end());
    for (const char* other : {"rmTutorial01", "rmTutorial04", "rm1FBoss", "rm13FBoss", "rmE12",
                              "rmSecret06", "rm13FBossA"}) {
        EXPECT_NE(std::find(named.begin(), named.end(), b.game.room_index(other)), named.end())
            << other << " is named by a floor";
    }
    const ValidationResult r = validate_room(b.game, bad);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.reason.find("no hero"), std::string::npos) << r.reason;
}

// The validator as CI runs it, with no arguments: every room a floor names
// is proven, stand-ins included.
TEST(StandIn, TheValidatorWithNoArgumentsProvesEveryRoomAFloorNames) {
    const std::string tool = std::string(ZK_BINARY_DIR) + "/room-validator";
    ASSERT_TRUE(fs::exists(tool)) << tool;
    const std::string out =
        ::testing::TempDir() + "/zk-validator-" + std::to_string(::getpid()) + ".txt";
    const int rc = std::system(("'" + tool + "' > '" + out + "' 2>&1").c_str());
    std::ifstream in(out);
    std::stringstream text;
    text << in.rdbuf();
    std::string failures;
    std::istringstream lines(text.str());
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("FAIL", 0) == 0) failures += line + "\n";
    EXPECT_EQ(rc, 0) << failures
                     << text.str().substr(text.str().rfind('\n', text.str().size() - 2));
    EXPECT_EQ(failures, "");
    std::remove(out.c_str());
}

}  // namespace
}  // namespace zk
