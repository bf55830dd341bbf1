// The stage's gimmicks with the real hero in rooms of tests/gimmicks/rooms/
// and hand-built ones: springs, fountains, signs and the message box, the
// secret trigger and key, gun triggers, torches, the orb and its clear, and
// the tutorial's signs at room start.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "core/camera.h"
#include "core/floors/floor_registry.h"
#include "core/game.h"
#include "core/game_flow/game_flow.h"
#include "core/localisation/language_set.h"
#include "core/messages.h"
#include "core/services.h"
#include "engine/core/room.h"
#include "frontend/results/results.h"
#include "physics/effects.h"
#include "physics/terrain.h"
#include "platform/headless/headless_platform.h"
#include "play/results/message.h"
#include "player/player.h"
#include "stage/cores.h"
#include "stage/gimmicks.h"
#include "stage/orbs.h"
#include "stage/signs.h"
#include "stage/water.h"
#include "state/protected/variables.h"

namespace zk {

// A gun as the gun trigger sees it: it takes the trigger's settings when
// the trigger's box overlaps its own.
class tstGun : public Instance {
    ZK_KIND_BODY(tstGun)
  public:
    double spd = 0;
    int interval = 90;
    // Ties the GunTrigger message to on_trigger, so a trigger reaches the guns through the world
    // and needs no pointer to any of them.
    static void describe(KindSetup<tstGun>& k) { k.answer<GunTrigger>(&tstGun::on_trigger); }
    void on_create() override { set_mask_box(0, 0, 19, 19); }
    void on_draw(Renderer&) override {}
    void on_trigger(GunTrigger& m) {
        // Leaves before any field is written, so a gun outside the trigger's box keeps spd 0,
        // interval 90 and an idle timer. The far gun in the gun trigger test relies on this.
        if (!m.covers(*this)) return;
        spd = m.shotspd;
        hspeed = m.hspd;
        vspeed = m.vspd;
        interval = m.interval;
        // The wait comes from the message and not from the gun's own fields: with interval 90 and
        // firstshot_interval 45 the timer starts at 135.
        timer[0] = m.first_shot();
        // The message is passed by reference, so this count goes back to the sender.
        ++m.guns;
    }
};
ZK_KIND_ROOT(tstGun);

namespace {

// Keeps what the game reports to the services.
struct Reports : ServiceSeam {
    std::vector<std::pair<Progress, int>> got;
    void achievement_set(Game&, Progress kind, int value) override { got.push_back({kind, value}); }
    void vibration_start(Game&, Rumble) override {}
    void sign_in(Game&) override {}
    void initialize_console(Game&) override {}
    // The last report of a kind, -1 if none.
    int last(Progress kind) const {
        // Searches from the newest report backwards, so several reports of one kind in a step give
        // the latest value.
        for (auto it = got.rbegin(); it != got.rend(); ++it)
            if (it->first == kind) return it->second;
        return -1;
    }
};

// A closed room of 15 by 18 cells; at 20 px a cell the bottom row begins at y 340, where the tests
// stand the hero. The text ends in a newline so that enter() can append the entities section
// directly.
constexpr const char* kBox = R"(
[terrain]
###############
#.............#
#.............#
#.............#
#.............#
#.............#
#.............#
#.............#
#.............#
#.............#
#.............#
#.............#
#.............#
#.............#
#.............#
#.............#
#.............#
###############
)";

// A file that cannot be opened gives an empty string and no error; enter_fixture turns that into a
// test failure with the path.
std::string read_text(const std::string& path) {
    std::ifstream f(path);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

// Each test gets its own Game with a fixed seed, set up by hand instead of played through the boot
// screens. Within one test the globals live on from room to room, and several tests count on that.
class Gimmicks : public ::testing::Test {
  protected:
    Gimmicks() : platform(HeadlessConfig{}) {
        GameOptions opts;
        opts.seed = 5;
        game = std::make_unique<Game>(platform, opts);
        G().reset_to_boot_defaults(w().rng);
        floor_register_all(G(), game->room_order);
        language_set(g(), kLanguageEnglish);
        services = game->services;
        game->services = &reports;
    }
    // Puts the game's own seam back before the members go. They are destroyed in reverse order, so
    // reports dies before game, which would otherwise still point at it while shutting down.
    ~Gimmicks() override { game->services = services; }

    Game& g() { return *game; }
    World& w() { return game->world; }
    Globals& G() { return game->global; }

    // A room from its text; a fresh Normal game outside any floor, 3 of 3
    // hit points.
    void enter_text(const std::string& text, const std::string& name) {
        // Comes before the room starts, so objects created there already see the values. It also
        // means a test that wants other hit points must call set_hp after entering, as the
        // fountain test does.
        set_hp(3, 3);
        std::vector<std::string> errors;
        RoomDef def = parse_room(text, name, &g().rooms->default_legend(), errors);
        // A fatal assertion leaves this helper before the room is started, but the test that
        // called it runs on.
        ASSERT_TRUE(errors.empty()) << errors.front();
        w().start_room_def(def);
    }
    void enter(const std::string& entities) {
        enter_text(std::string(kBox) + "[entities]\n" + entities, "tstGimmickRoom");
    }
    // One of the fixture rooms, by its file name without ".room".
    void enter_fixture(const std::string& name) {
        const std::string path =
            std::string(ZK_SOURCE_DIR) + "/tests/gimmicks/rooms/" + name + ".room";
        const std::string text = read_text(path);
        ASSERT_FALSE(text.empty()) << "no fixture room " << path;
        enter_text(text, name);
    }
    // The bonus is zeroed too because hp() reads current_hp alone and would not show a bonus left
    // from before.
    void set_hp(int hp, int max) {
        variable_set(G(), w().rng, G().max_hp, max);
        variable_set(G(), w().rng, G().current_hp, hp);
        variable_set(G(), w().rng, G().current_hp_bonus, 0);
    }
    int hp() { return variable_get(G(), G().current_hp); }
    void run(int frames) {
        for (int i = 0; i < frames; ++i)
            step_game(g());
    }
    // Runs until `done` holds, at most `limit` frames; false if it never did.
    template <class F>
    bool run_until(F done, int limit = 300) {
        // The condition is tested before each step, so one that already holds costs no frame and
        // the world stays exactly at the frame where it came true. Tests that count frames from
        // that moment depend on it. The check after the loop covers the last step.
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            step_game(g());
        }
        return done();
    }
    template <class T>
    T* first() {
        return w().first<T>();
    }
    const objLanguage& table() { return *language_table(g()); }

    // Declared before game, which is built on it: members are destroyed in reverse order, so the
    // platform outlives the game.
    HeadlessPlatform platform;
    std::unique_ptr<Game> game;
    Reports reports;
    ServiceSeam* services = nullptr;
};

// [SECTION] Springs

TEST_F(Gimmicks, SpringThrowsAFallingHeroAndStandsUpNineFramesLater) {
    enter_fixture("springs");
    objPlayer* hero = first<objPlayer>();
    objSpring* spring = first<objSpring>();
    ASSERT_TRUE(hero && spring);
    ASSERT_TRUE(run_until([&] { return spring->compressed(); }, 120)) << "he never met the spring";
    EXPECT_DOUBLE_EQ(hero->vsp, objPlayer::kSpringSpeed);
    EXPECT_EQ(hero->kSpringSpeed, -10);
    // run_until stopped on the frame of the contact, so these are frames 1 to 8 after it; the
    // spring must stand up on the ninth.
    run(8);
    EXPECT_TRUE(spring->compressed());
    run(1);
    EXPECT_FALSE(spring->compressed());
}

TEST_F(Gimmicks, SpringThrowsOnlyFromAbove) {
    // The spring's box ends on row 339; the hero's feet are at his y.
    struct Case {
        const char* what;
        double feet_y;  // px
        double vsp;     // px/frame
        bool thrown;
    } cases[] = {
        {"falling onto it", 330, 2, true},
        {"at rest on its foot", 340, 0, true},
        {"rising through it", 330, -3, false},
        {"below its foot", 350, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        enter("objSpring 140 320\nobjPlayer 140 100\n");
        objPlayer* hero = first<objPlayer>();
        objSpring* spring = first<objSpring>();
        hero->y = c.feet_y;
        hero->vsp = c.vsp;
        // Called directly with no frame run in between, so gravity and movement cannot change the
        // y and vsp set just above.
        spring->touch_hero(*hero);
        // None of the cases starts at the spring speed of -10, so an equal vsp can come only from
        // the throw.
        EXPECT_EQ(hero->vsp == objPlayer::kSpringSpeed, c.thrown);
        EXPECT_EQ(spring->compressed(), c.thrown);
        EXPECT_EQ(spring->timer[0], c.thrown ? objSpring::kCompressedFrames : -1);
    }
}

TEST_F(Gimmicks, MovingSpringsTurnBack) {
    // A marker turns both kinds of spring, a wall just the double one. Each obstacle starts 10 px
    // to the right of a spring moving right at 2 px a frame, and one frame must settle it.
    struct Case {
        const char* what;
        const char* room;
        bool turns;
    } cases[] = {
        {"spring at a marker", "objSpring 110 100 hspeed=2\nobjReverseMarker 120 100\n", true},
        {"spring at a wall", "objSpring 110 100 hspeed=2\nobjWall 120 100\n", false},
        {"double spring at a marker",
         "objDoubleSpring 110 100 hspeed=2\nobjReverseMarker 120 100\n", true},
        {"double spring at a wall", "objDoubleSpring 110 100 hspeed=2\nobjWall 120 100\n", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        enter(c.room);
        // Two of the rooms hold a double spring and no plain one, so this lookup has to find kinds
        // derived from objSpring as well.
        Instance* s = w().nth(kind_of<objSpring>(), 0);
        run(1);
        EXPECT_EQ(s->hspeed < 0, c.turns) << s->hspeed;
    }
}

TEST_F(Gimmicks, ActiveCoreTriggerSetsTheDoubleSpringMoving) {
    enter("objDoubleSpring 100 200\nobjCoreTrigger 100 200 spd=-1.5 action=0\n");
    auto* s = first<objDoubleSpring>();
    auto* t = first<objCoreTrigger>();
    run(2);
    EXPECT_EQ(s->vspeed, 0) << "an inactive trigger does nothing";
    t->is_active = 1;
    // One frame with the trigger active is enough: its spd of -1.5 becomes the spring's vspeed,
    // which is upwards, and the trigger is used up.
    run(1);
    EXPECT_DOUBLE_EQ(s->vspeed, -1.5);
    EXPECT_EQ(w().count<objCoreTrigger>(), 0);
}

// [SECTION] Fountains

TEST_F(Gimmicks, FountainLoopsWithoutItsDryFrameUntilDrunk) {
    enter("objFountain 100 200\n");
    auto* f = first<objFountain>();
    // The last picture is the dry one, so an undrunk fountain must stay below this index and still
    // reach last - 1. Requiring at least 2 leaves two or more flowing pictures to loop through.
    const int last = f->frame_count() - 1;
    ASSERT_GE(last, 2);
    double highest = 0;
    for (int i = 0; i < 60; ++i) {
        run(1);
        EXPECT_LT(int(f->image_index), last);
        highest = std::max(highest, double(f->image_index));
    }
    EXPECT_GE(int(highest), last - 1) << "it shows every flowing frame";
    FountainDrunk d;
    w().send(*f, d);
    run(5);
    EXPECT_EQ(int(f->image_index), last);
    EXPECT_EQ(f->drink, 1);
    EXPECT_FALSE(f->gives_light());
}

TEST_F(Gimmicks, FountainGivesAHitPointAndMarksItsFloorOnce) {
    G().floor_current = 5;
    // The order of the steps matters because they share one Game. The first marks floor 5 and
    // saves; the second finds the mark, so it heals and reports the count of 1 again without
    // saving; the third drinks nothing and reports nothing, yet the mark remains.
    struct Step {
        const char* what;
        int hp_before;
        int hp_after;
        int writes_added;   // profile saves
        int floors_marked;  // reported with the fountain progress
    } steps[] = {
        {"first fountain of the floor", 2, 3, 1, 1},
        {"another fountain, same floor", 1, 2, 0, 1},
        {"at full hit points he leaves it", 3, 3, 0, -1},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        enter_fixture("fountain");
        set_hp(s.hp_before, 3);
        // Cleared after the room is entered, so the step sees no report from the step before it.
        reports.got.clear();
        const int writes = platform.writes();
        auto* f = first<objFountain>();
        run(40);
        EXPECT_EQ(hp(), s.hp_after);
        EXPECT_EQ(f->drink, s.hp_after > s.hp_before ? 1 : 0);
        EXPECT_EQ(platform.writes() - writes, s.writes_added);
        EXPECT_EQ(reports.last(Progress::FountainFloors), s.floors_marked);
        EXPECT_EQ(G().fountain_flag_map.size(), 1u);
        EXPECT_EQ(G().fountain_flag_map.at(5), 1);
        if (s.hp_after > s.hp_before) {
            // his remark at the fountain is one of the three recovery lines
            auto* m = first<objMessage>();
            ASSERT_NE(m, nullptr);
            const auto& lines = table().text_recovery;
            EXPECT_NE(std::find(lines.begin(), lines.end(), m->text), lines.end()) << m->text;
        }
    }
}

// [SECTION] Signs and the message box

TEST_F(Gimmicks, SignSpeaksOnceInItsQuietTimeAndAgainAfter) {
    enter_fixture("signs");
    auto* sign = first<objSign>();
    ASSERT_TRUE(run_until([&] { return sign->is_read == 1; }, 60)) << "he never read the sign";
    auto* m = first<objMessage>();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->text, table().text_sign[0]);
    // The id is kept instead of the pointer, because a later message is a different instance even
    // if it carries the same text.
    const InstanceId first_id = m->id;
    // He lands on it again and again within the 150 frames: the message stays.
    run(objSign::kQuietFrames - 2);
    ASSERT_NE(first<objMessage>(), nullptr);
    EXPECT_EQ(first<objMessage>()->id, first_id);
    EXPECT_EQ(sign->is_read, 1);
    // Afterwards his next landing on it speaks again.
    ASSERT_TRUE(
        run_until([&] { return first<objMessage>() && first<objMessage>()->id != first_id; }, 60));
}

TEST_F(Gimmicks, SignsCountTowardTheReadSetOnce) {
    // The read set lives in the globals and survives each new room. Sign 3 is saved once and
    // counted as 1 both times, sign 12 raises the count to 2, and an achievement_index of -1
    // leaves the set alone.
    struct Step {
        const char* what;
        int text_index, achievement_index;
        int writes_added;
        int reported;  // signs read, -1 for no report
    } steps[] = {
        {"a collectable sign", 3, 3, 1, 1},
        {"the same sign in another game", 3, 3, 0, 1},
        {"a second collectable sign", 12, 12, 1, 2},
        {"a tutorial sign counts nothing", 36, -1, 0, -1},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        // Entering again gives a fresh, unread sign while the read set stays, which is how the
        // second step plays the same sign in another game.
        enter("objSign 100 200 text_index=" + std::to_string(s.text_index) +
              " achievement_index=" + std::to_string(s.achievement_index) + "\n");
        reports.got.clear();
        const int writes = platform.writes();
        first<objSign>()->speak();
        EXPECT_EQ(platform.writes() - writes, s.writes_added);
        EXPECT_EQ(reports.last(Progress::SignsRead), s.reported);
        ASSERT_NE(first<objMessage>(), nullptr);
        EXPECT_EQ(first<objMessage>()->text, table().text_sign[size_t(s.text_index)]);
    }
    EXPECT_EQ(G().sign_flag_map, (std::map<int, int>{{3, 1}, {12, 1}}));
}

TEST_F(Gimmicks, MessageTypesHoldsFadesAndGivesWayToTheNext) {
    enter("objSign 100 200 text_index=36\nobjSign 140 200 text_index=1\n");
    first<objSign>()->speak();
    auto* m = first<objMessage>();
    ASSERT_NE(m, nullptr);
    const int n = m->text_length();
    ASSERT_GT(n, 10);
    // The text types one character a frame, so n - 1 frames leave it one short and the next
    // completes it.
    run(n - 1);
    EXPECT_EQ(m->length, n - 1);
    run(1);
    EXPECT_EQ(m->length, n);
    EXPECT_EQ(m->shown(), m->text);
    // The hold is set while the timers run, so its first frame is the one
    // the text completes on.
    run(m->remain - 2);
    EXPECT_DOUBLE_EQ(m->image_alpha, 1);
    run(1);
    EXPECT_NEAR(m->image_alpha, 0.95, 1e-9);
    // Each frame of the fade takes 0.05: from 0.95 these 18 frames take 0.9 and leave 0.05, and
    // one more removes the message.
    run(18);
    // Fatal on purpose: m is read on the next line and must still exist.
    ASSERT_EQ(w().count<objMessage>(), 1);
    EXPECT_NEAR(m->image_alpha, 0.05, 1e-9);
    run(1);
    EXPECT_EQ(w().count<objMessage>(), 0) << "gone after a 20-frame fade";

    // A second sign read while the first message types replaces it at once.
    first<objSign>()->is_read = 0;
    first<objSign>()->speak();
    run(3);
    static_cast<objSign*>(w().nth(kind_of<objSign>(), 1))->speak();
    ASSERT_EQ(w().count<objMessage>(), 1);
    EXPECT_EQ(first<objMessage>()->text, table().text_sign[1]);
    // The first message had three frames to type, so a length of 0 shows that the new text starts
    // from its beginning.
    EXPECT_EQ(first<objMessage>()->length, 0);
}

TEST_F(Gimmicks, MessageCountsCharactersNotBytes) {
    enter("");
    auto* m = static_cast<objMessage*>(w().create_kind(role_kind<RoleMessage>(), 0, 0));
    ASSERT_NE(m, nullptr);
    w().apply_settings(*m, Settings{{"text", "\xEC\x95\x88\xEB\x85\x95!"}});  // two Hangul, '!'
    // The string is 3 + 3 + 1 = 7 bytes in UTF-8 but three characters. Showing one character must
    // therefore give the first three bytes, never a part of a character.
    EXPECT_EQ(m->text_length(), 3);
    m->length = 1;
    EXPECT_EQ(m->shown(), "\xEC\x95\x88");
}

TEST_F(Gimmicks, TutorialSignsSpeakAtRoomStart) {
    struct Case {
        int floor_id;
        const char* room;
        int text;  // -1: no message
    } cases[] = {
        {kFloorIdTutorial, "rmTutorial01", 36},
        {kFloorIdTutorial, "rmTutorial02", 37},
        {kFloorIdTutorial, "rmTutorial04", 39},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.room);
        // The floor is set before the room starts, since the signs decide during the start whether
        // to speak.
        game_set_floor(G(), c.floor_id);
        w().start_room(g().room_index(c.room));
        ASSERT_NE(first<objSign>(), nullptr) << "the room has no sign";
        // No frame has been run yet, so the message must come from the room start itself and not
        // from the hero landing on the sign.
        auto* m = first<objMessage>();
        ASSERT_NE(m, nullptr) << "no lesson at room start";
        EXPECT_EQ(m->text, table().text_sign[size_t(c.text)]);
        EXPECT_EQ(first<objSign>()->text_index, c.text);
        EXPECT_EQ(first<objSign>()->achievement_index, -1);
    }
    // Outside the tutorial a sign waits for the hero to land on it.
    G().floor_current = -1;
    enter("objSign 100 200 text_index=0\nobjPlayer 40 340\n");
    EXPECT_EQ(w().count<objMessage>(), 0);
}

// [SECTION] Secrets

TEST_F(Gimmicks, SecretPassageOpensOnlyForAnUnhurtHero) {
    struct Case {
        int hit_count;
        bool opens;
    } cases[] = {{0, true}, {1, false}, {3, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hit_count);
        enter_fixture("secret");
        // Set after the room has started and before its first frame, so the hero meets the trigger
        // with exactly this count.
        G().hit_count = c.hit_count;
        ASSERT_EQ(w().count<objBreakableWall>(), 2);
        // The breakable walls are not part of this count; otherwise it would drop by 2 when the
        // passage opens.
        const int walls = w().count<objWall>();
        run(60);
        EXPECT_EQ(w().count<objBreakableWall>(), c.opens ? 0 : 2);
        EXPECT_EQ(w().count<objSecretTrigger>(), c.opens ? 0 : 1);
        EXPECT_EQ(w().count<objWall>(), walls) << "walls outside its box stay";
    }
}

TEST_F(Gimmicks, SecretKeyIsFoundOnceAndSavedOnce) {
    enter("objCowLevelKey 140 320\nobjPlayer 140 340\n");
    G().is_find_secret = 0;
    // Taken after the room is entered, so the difference holds just the saves made while the hero
    // is at the key.
    const int writes = platform.writes();
    run(30);
    EXPECT_EQ(G().is_find_secret, 1);
    EXPECT_EQ(platform.writes() - writes, 1);
    run(60);
    EXPECT_EQ(platform.writes() - writes, 1) << "touching it again saves nothing";
}

// [SECTION] Gun triggers and torches

TEST_F(Gimmicks, GunTriggerHandsItsSettingsToTheGunsItCovers) {
    // The switch works in two stages. The hero touches objGunTrigger, which disappears and turns
    // objGunTrigger2 on; a frame later that one hands out its settings and goes too. Its box,
    // stretched from x 40 by xscale 3, reaches the gun at 60 but not the one at 200.
    enter(
        "objGunTrigger 140 300 yscale=2\n"
        "objGunTrigger2 40 100 xscale=3 shotspd=2.5 hspd=1 vspd=-0.5 interval=90 "
        "firstshot_interval=45\n"
        "tstGun 60 100\ntstGun 200 100\nobjPlayer 140 340\n");
    auto* near = static_cast<tstGun*>(w().nth(kind_of<tstGun>(), 0));
    auto* far = static_cast<tstGun*>(w().nth(kind_of<tstGun>(), 1));
    ASSERT_TRUE(run_until([&] { return w().count<objGunTrigger>() == 0; }, 30));
    EXPECT_EQ(first<objGunTrigger2>()->on, 1);
    EXPECT_EQ(near->spd, 0) << "the guns are set on the trigger's next frame";
    run(1);
    EXPECT_EQ(w().count<objGunTrigger2>(), 0);
    EXPECT_DOUBLE_EQ(near->spd, 2.5);
    EXPECT_DOUBLE_EQ(near->hspeed, 1);
    EXPECT_DOUBLE_EQ(near->vspeed, -0.5);
    EXPECT_EQ(near->interval, 90);
    EXPECT_EQ(near->timer[0], 135) << "first shot after interval + first-shot wait";
    EXPECT_EQ(far->spd, 0);
    EXPECT_EQ(far->interval, 90);
    EXPECT_EQ(far->timer[0], -1);
}

TEST_F(Gimmicks, TorchGoesOutUnderWaterOnly) {
    // y grows downwards, so water placed at 280 lies beneath the torch at 240, while water at 200
    // covers it.
    struct Case {
        const char* what;
        const char* room;
        bool lit;
    } cases[] = {
        {"dry room", "objTorch 60 240\n", true},
        {"water below it", "objTorch 60 240\nobjWater 0 280\n", true},
        {"water over it", "objTorch 60 240\nobjWater 0 200\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        enter(c.room);
        run(3);
        auto* t = first<objTorch>();
        EXPECT_EQ(t->gives_light(), c.lit);
        EXPECT_EQ(t->sprite()->name, c.lit ? "sprTorch" : "sprTorchOff");
    }
}

TEST_F(Gimmicks, TorchGoesOutOnceWithAPuff) {
    enter_fixture("fountain");
    auto* t = first<objTorch>();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->sprite()->name, "sprTorch");
    run(120);
    EXPECT_TRUE(t->gives_light()) << "no water in the room";
    // Other dust may already be in the room, so the puff is counted as a difference. No frame runs
    // between the two calls and the check, so the second put_out must add nothing.
    const int puffs = w().count<objDust2>();
    t->put_out();
    t->put_out();
    EXPECT_EQ(t->sprite()->name, "sprTorchOff");
    EXPECT_FALSE(t->gives_light());
    EXPECT_EQ(w().count<objDust2>(), puffs + 1);
}

// [SECTION] The orb and the clear

TEST_F(Gimmicks, OrbRisesFortyFramesBeforeItCanBeTaken) {
    enter("objOrb 150 300\n");
    auto* orb = first<objOrb>();
    run(39);
    EXPECT_FALSE(orb->risen());
    // The tolerance is 10.5 px, so any y from 249.5 to 270.5 passes.
    EXPECT_NEAR(double(orb->y), 300 - 40, 1.5 + 9);
    run(1);
    EXPECT_TRUE(orb->risen());
    // the rings' trails: white at the head fading to nothing at the tail
    EXPECT_DOUBLE_EQ(objOrb::point_alpha(0), 1);
    EXPECT_DOUBLE_EQ(objOrb::point_alpha(7), 1);
    EXPECT_DOUBLE_EQ(objOrb::point_alpha(15), 0);
    EXPECT_EQ(objOrb::point_colour(0, 0, 0), 0xFFFFFFu);
    // a hero touching it now would take it; one touching it earlier could not
    enter("objOrb 150 300\nobjPlayer 140 100\n");
    objPlayer* hero = first<objPlayer>();
    // The new orb has not risen by a single frame, so even a direct touch must neither win the
    // stage nor create the pick-up.
    first<objOrb>()->touch_hero(*hero);
    EXPECT_EQ(hero->is_win, 0);
    EXPECT_EQ(w().count<objOrbGet>(), 0);
}

TEST_F(Gimmicks, TakingTheOrbFreezesTheHeroRecordsTheClearAndStartsTheNextFloor) {
    struct Case {
        const char* what;
        int slot;       // story slot, -1 for none
        int hit_count;  // before the orb
        int result;     // recorded
    } cases[] = {
        {"story slot, no hit", 0, 0, 2},
        {"story slot, hit", 0, 2, 1},
        {"stage select, no slot", -1, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int floor_id = 201;  // 2F
        game_set_floor(G(), floor_id);
        G().save_current = c.slot;
        // The slot is put on the floor being played, so its move from 201 to 301 after the clear
        // can be seen.
        if (c.slot >= 0) G().save_stage[size_t(c.slot)] = floor_id;
        // Drops the result of the case before, so the value read later was recorded by this clear.
        G().stage_map.clear();
        enter_fixture("orb");
        G().hit_count = c.hit_count;
        auto* orb = first<objOrb>();
        // An arbitrary picture that the pick-up must take over from the orb; it is checked once
        // the orb is gone.
        orb->image_index = 3;
        objPlayer* hero = first<objPlayer>();
        // He jumps straight up under the orb: keep him clear while it rises.
        hero->x = orb->x + 60;
        run(40);
        ASSERT_TRUE(orb->risen());
        // Put him on it.
        hero->x = orb->x - 10;
        hero->y = orb->y + 15;
        // Copied now because the orb is destroyed during the next frame and its pointer must not
        // be used after that.
        const double ox = orb->x, oy = orb->y;
        run(1);
        ASSERT_EQ(w().count<objOrb>(), 0) << "the orb was not taken";
        auto* get = first<objOrbGet>();
        ASSERT_NE(get, nullptr);
        EXPECT_NEAR(double(get->x), ox, 3);
        EXPECT_NEAR(double(get->y), oy, 3);
        EXPECT_EQ(get->depth, -81);
        EXPECT_EQ(int(get->image_index), 3);
        EXPECT_EQ(hero->is_win, 1);
        EXPECT_EQ(stage_get(G(), floor_id), c.result);
        // The stage-clear screen the hero put up records the clear; the
        // pick-up leaves it to the screen.
        EXPECT_EQ(get->clear_status, 0);
        auto* screen = first<objStageClear>();
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->clear_status, c.result);
        EXPECT_EQ(int(screen->image_index), c.result == 2 ? 1 : 0);
        // it holds the camera
        CameraAim aim;
        // Starts at a value other than 0, so the 0 found after the broadcast shows that the
        // pick-up cancelled the push.
        aim.push_x = 12;
        w().broadcast(aim);
        EXPECT_EQ(aim.target_x, double(get->x));
        EXPECT_EQ(aim.target_y, double(get->y));
        EXPECT_EQ(aim.push_x, 0);
        // The frozen hero stays put while the pick-up shows.
        const double hx = hero->x, hy = hero->y;
        const int room = w().room();
        // Stops two frames short of the delay to check that the hero and the room are unchanged;
        // the two frames after it complete the delay.
        run(objOrbGet::kClearDelay - 2);
        EXPECT_EQ(double(hero->x), hx);
        EXPECT_EQ(double(hero->y), hy);
        EXPECT_EQ(w().room(), room);
        run(2);
        // What follows starts behind the closing doors, which change the
        // room on their 80th frame.
        EXPECT_EQ(w().room(), room);
        run(80);
        if (c.slot >= 0) {
            EXPECT_EQ(G().save_stage[size_t(c.slot)], 301) << "the slot moves on to 3F";
            // floor_current holds an index into the registered floors, not a floor id, so 301 has
            // to be converted before comparing.
            EXPECT_EQ(G().floor_current, floor_get_index(G(), 301));
            EXPECT_NE(w().room(), room);
        } else {
            // Without a story slot there is no next floor to go to, so the clear leads back to the
            // menu.
            EXPECT_EQ(w().room(), objOrbGet::kMenuRoom);
        }
    }
}

}  // namespace
}  // namespace zk
