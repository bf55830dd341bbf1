// The pause: the holder freezes play and still draws it, Resume goes on from
// the very frame the pause began in, Retry and Exit leave play, positional
// sounds hold and go on, the door's black band waits, a phone sent to the
// background comes back paused, and every kind of play is either frozen by
// the table or known to hold still by itself.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "core/audio/audio_emitter.h"
#include "core/game.h"
#include "core/game_flow/game_flow.h"
#include "enemies/missiles.h"
#include "enemies/regular.h"
#include "frontend/pause/freeze_list.h"
#include "frontend/pause/pause.h"
#include "frontend/transitions/transitions.h"
#include "platform/headless/headless_platform.h"
#include "play/hud/hud.h"
#include "play/sim_hooks.h"
#include "player/player.h"

namespace zk {
namespace {

constexpr int kFloor = 101;

// A game on floor 101 as the sim plays it, in its first room with the HUD
// and the pause button made.
class Play {
  public:
    explicit Play(int runtime = kRuntimeDesktop) {
        HeadlessConfig c;
        c.runtime_type = runtime;
        c.seed = 7;
        platform = std::make_unique<HeadlessPlatform>(c);
        GameOptions o;
        o.seed = 7;
        game = std::make_unique<Game>(*platform, o);
        session = std::make_unique<SimSession>(*game);
        std::string err;
        ok = session->set_floor_after_boot(kFloor, err);
        game->start();
        for (int f = 0; f < 3000 && ok; ++f) {
            frame();
            if (game->world.count<objUIPauseButton>() > 0 && game->world.count<objPlayer>() > 0 &&
                ++settled > 30)
                break;
        }
        ok = ok && settled > 30;
    }
    void frame(const InputFrame& in = {}) {
        session->before_frame();
        game->frame(in);
    }
    void idle(int n) {
        for (int i = 0; i < n; ++i)
            frame();
    }
    void tap(Key k) {
        InputFrame f;
        f.keys[size_t(k)] = true;
        frame(f);
        frame();
    }
    World& world() { return game->world; }
    bool paused() { return world().count<objUIPauseScreen>() > 0; }

    std::unique_ptr<HeadlessPlatform> platform;
    std::unique_ptr<Game> game;
    std::unique_ptr<SimSession> session;
    bool ok = false;
    int settled = 0;
};

// What a frozen or running entity is at a moment.
struct Pose {
    double x, y, image_index;
    std::array<int, kTimerCount> timer;
    bool operator==(const Pose&) const = default;
};
Pose pose_of(const Instance& i) {
    return {i.x, i.y, i.image_index, i.timer};
}

// An enemy and one of its missiles in the view, both made after the pause
// button (the order real rooms after the first have).
struct Danger {
    InstanceId enemy = kNoone, missile = kNoone;
};
Danger make_danger(World& w) {
    Danger d;
    Instance* e = w.create<objEn0>(w.view.x + 30, w.view.y + 40);
    Instance* m = w.create<objEnmis>(w.view.x + 60, w.view.y + 70);
    m->hspeed = 1.5;
    m->vspeed = 0.5;
    d.enemy = e->id;
    d.missile = m->id;
    return d;
}

TEST(Pause, EscapeFreezesTheEnemyAndItsMissilesAndStillDrawsThem) {
    Play p;
    ASSERT_TRUE(p.ok) << "floor 101 never reached play";
    const Danger d = make_danger(p.world());
    p.idle(2);
    p.tap(Key::Escape);
    ASSERT_TRUE(p.paused()) << "Escape (Backspace) opens the pause screen";
    Instance* enemy = p.world().find_any(d.enemy);
    Instance* missile = p.world().find_any(d.missile);
    ASSERT_NE(enemy, nullptr);
    ASSERT_NE(missile, nullptr);
    const Pose e0 = pose_of(*enemy), m0 = pose_of(*missile);
    const Pose hero0 = pose_of(*p.world().find_any(p.game->world.all_instances().front()->id));
    (void)hero0;
    for (int f = 0; f < 40; ++f) {
        p.frame();
        ASSERT_EQ(pose_of(*enemy), e0) << "frame " << f;
        ASSERT_EQ(pose_of(*missile), m0) << "frame " << f;
        ASSERT_FALSE(missile->active()) << "asleep between frames";
    }
    // Still drawn: the picture changes when the frozen missile goes.
    const Image with = p.game->view_surface.image();
    p.world().destroy(missile);
    p.frame();
    const Image& without = p.game->view_surface.image();
    EXPECT_NE(with.rgba, without.rgba) << "the frozen missile was not in the picture";
}

// The same run twice, one paused for a while: after Resume every entity goes
// on exactly as the run that never paused, shifted by the frames paused.
TEST(Pause, ResumeGoesOnFromTheFrameThePauseBeganIn) {
    Play a, b;
    ASSERT_TRUE(a.ok && b.ok);
    ASSERT_EQ(a.game->frames_run(), b.game->frames_run());
    const Danger da = make_danger(a.world()), db = make_danger(b.world());
    a.idle(3);
    b.idle(3);
    InputFrame esc;
    esc.keys[size_t(Key::Escape)] = true;
    a.frame(esc);
    b.frame();
    const uint64_t paused_at = a.game->frames_run();
    ASSERT_TRUE(a.paused());
    a.idle(30);
    InputFrame enter;
    enter.keys[size_t(Key::Enter)] = true;
    a.frame(enter);  // Resume holds the focus
    ASSERT_EQ(a.world().count<objPause>(), 0) << "Resume let play go when the frame was drawn";
    ASSERT_FALSE(a.paused());
    // Every frame from the one after Escape to the one of Enter was frozen.
    const uint64_t shift = a.game->frames_run() - paused_at;
    // Bring b to the same point of play.
    while (b.game->frames_run() < a.game->frames_run() - shift)
        b.frame();
    for (int k = 0; k < 90; ++k) {
        for (auto [ia, ib] : {std::pair{da.enemy, db.enemy}, std::pair{da.missile, db.missile}}) {
            Instance* x = a.world().find(ia);
            Instance* y = b.world().find(ib);
            ASSERT_EQ(x == nullptr, y == nullptr) << "frame " << k;
            if (x) {
                ASSERT_EQ(pose_of(*x), pose_of(*y)) << x->kind->name << " frame " << k;
            }
        }
        objPlayer* ha = a.world().first<objPlayer>();
        objPlayer* hb = b.world().first<objPlayer>();
        ASSERT_TRUE(ha && hb);
        ASSERT_EQ(pose_of(*ha), pose_of(*hb)) << "the hero, frame " << k;
        a.frame();
        b.frame();
    }
}

TEST(Pause, RetryStartsTheFloorAgainAndExitGoesToTheMenu) {
    struct Case {
        const char* what;
        int downs;  // from Resume: 1 Retry, 2 Exit
        int need_tutorial_before, need_tutorial_after;
        bool to_menu;
    };
    for (const Case c : {Case{"Retry", 1, 1, 1, false}, Case{"Exit", 2, 1, 0, true},
                         Case{"Exit, tutorial done", 2, 0, 0, true}}) {
        SCOPED_TRACE(c.what);
        Play p;
        ASSERT_TRUE(p.ok);
        p.game->global.need_tutorial = c.need_tutorial_before;
        const InstanceId old_hero = p.world().first<objPlayer>()->id;
        p.tap(Key::Escape);
        ASSERT_TRUE(p.paused());
        p.idle(3);
        for (int i = 0; i < c.downs; ++i) {
            p.tap(Key::Down);
            p.idle(2);
        }
        p.tap(Key::Enter);
        EXPECT_EQ(p.game->global.need_tutorial, c.need_tutorial_after);
        EXPECT_EQ(p.world().count<objFadeInterface>(), 1) << "the closing doors";
        objUI* hud = hud_find(*p.game);
        if (hud) {
            EXPECT_EQ(hud->enabled, 0);
        }
        EXPECT_EQ(p.world().first<objUIPauseButton>()->enabled, 0);
        // Play stays frozen behind the doors until the room changes.
        const Pose hero_at = pose_of(*p.world().find_any(old_hero));
        for (int f = 0; f < 400 && p.world().count<objFadeInterface>() > 0; ++f) {
            p.frame();
            if (Instance* h = p.world().find_any(old_hero)) {
                ASSERT_EQ(pose_of(*h), hero_at);
            }
        }
        ASSERT_EQ(p.world().count<objFadeInterface>(), 0);
        if (c.to_menu) {
            EXPECT_EQ(p.world().room(), objUIPauseScreen::kMenuRoom);
        } else {
            const std::vector<int>& rooms = p.game->global.floor_current_list;
            ASSERT_FALSE(rooms.empty());
            EXPECT_EQ(p.world().room(), rooms.front()) << "the floor's first room, drawn anew";
            objPlayer* hero = p.world().first<objPlayer>();
            ASSERT_NE(hero, nullptr);
            EXPECT_NE(hero->id, old_hero) << "a new run";
        }
        EXPECT_EQ(p.world().count<objPause>(), 0);
        EXPECT_EQ(p.world().count<objUIPauseScreen>(), 0);
    }
}

TEST(Pause, PositionalSoundsHoldWhilePausedAndGoOnAfter) {
    Play p;
    ASSERT_TRUE(p.ok);
    const View& v = p.world().view;
    const InstanceId id = audio_play_sound_at_position(
        *p.game, v.x + v.width / 2.0, v.y + v.height / 2.0, "sndLightning", true, 1.0, false);
    objAudioEmitter* e = p.world().find_as<objAudioEmitter>(id);
    ASSERT_NE(e, nullptr);
    p.idle(2);
    ASSERT_TRUE(p.game->audio.is_playing(e->voice()));
    ASSERT_FALSE(p.game->audio.is_paused(e->voice()));
    p.tap(Key::Escape);
    p.idle(5);
    EXPECT_TRUE(p.game->audio.is_paused(e->voice()));
    p.tap(Key::Escape);  // Backspace: Resume is the newest back button
    p.idle(3);
    ASSERT_FALSE(p.paused());
    EXPECT_TRUE(p.game->audio.is_playing(e->voice()));
    EXPECT_FALSE(p.game->audio.is_paused(e->voice()));
}

TEST(Pause, TheMusicDipsToAFifthWhilePausedAndComesBackOnResume) {
    Play p;
    ASSERT_TRUE(p.ok);
    objUI* hud = hud_find(*p.game);
    ASSERT_NE(hud, nullptr);
    const int track = hud->current_music;
    ASSERT_GE(track, 0) << "floor 101 plays no music";
    AudioSystem& audio = p.game->audio;
    ASSERT_TRUE(audio.is_sound_playing(track));
    EXPECT_FLOAT_EQ(audio.sound_gain(track), 1.0f);
    p.tap(Key::Escape);
    ASSERT_TRUE(p.paused());
    EXPECT_FLOAT_EQ(audio.sound_gain(track), objUIPauseScreen::kMusicGain);
    EXPECT_TRUE(audio.is_sound_playing(track)) << "the music plays on behind the pause screen";
    // What the mixer makes of it: a twin game, the same track from the same
    // frame, goes on unpaused beside it.
    Play twin;
    ASSERT_TRUE(twin.ok);
    while (twin.game->frames_run() < p.game->frames_run())
        twin.frame();
    ASSERT_EQ(twin.game->frames_run(), p.game->frames_run());
    p.idle(10);  // past the ramp
    twin.idle(10);
    auto energy = [](Play& q) {
        q.game->audio.start_capture();
        q.idle(30);
        double sum = 0;
        for (float s : q.game->audio.take_capture())
            sum += double(s) * s;
        return std::sqrt(sum);
    };
    const double quiet = energy(p), full = energy(twin);
    ASSERT_GT(full, 0.0);
    // 0.2 of the music, and the twin's jumps on top of its music.
    EXPECT_LT(quiet / full, 0.25);
    EXPECT_GT(quiet / full, 0.05) << "the music fell silent instead of dipping";
    EXPECT_FLOAT_EQ(audio.sound_gain(track), objUIPauseScreen::kMusicGain);
    p.tap(Key::Escape);  // Resume
    p.idle(2);
    ASSERT_FALSE(p.paused());
    EXPECT_FLOAT_EQ(audio.sound_gain(track), 1.0f);
}

TEST(Pause, TheDoorsBlackBandWaitsAndThenChangesTheRoom) {
    Play p;
    ASSERT_TRUE(p.ok);
    const int room = p.world().room();
    ASSERT_GE(room, 0);
    game_goto(*p.game, room + 1, kFadeNextDoor);
    p.idle(5);
    objFadeNextDoor* band = p.world().first<objFadeNextDoor>();
    ASSERT_NE(band, nullptr) << "the band runs";
    ASSERT_EQ(band->moved, 0);
    p.tap(Key::Escape);
    ASSERT_TRUE(p.paused());
    const double animate = band->animate;
    p.idle(200);
    EXPECT_EQ(band->animate, animate);
    EXPECT_EQ(p.world().room(), room) << "the band waits";
    p.tap(Key::Escape);
    for (int f = 0; f < 300 && p.world().room() == room; ++f)
        p.frame();
    EXPECT_NE(p.world().room(), room) << "after Resume the band finishes and the room changes";
}

TEST(Pause, APhoneSentToTheBackgroundComesBackPaused) {
    Play p(kRuntimePhone);
    ASSERT_TRUE(p.ok);
    ASSERT_FALSE(p.paused());
    InputFrame away;
    away.suspended = true;
    p.frame(away);
    EXPECT_TRUE(p.paused());
    p.frame();
    EXPECT_TRUE(p.paused()) << "still paused when it comes back";
}

// Every kind the play layers register is frozen by the table (itself or
// through its family) or is known here to need no freezing.
TEST(Pause, EveryKindOfPlayIsFrozenOrHoldsStillByItself) {
    namespace fs = std::filesystem;
    const std::set<std::string> holds_still = {
        // terrain and markers that never change by themselves
        "objSolidParent", "objWall", "objFloor", "objBreakableWall", "objColourWallP",
        "objBlueWall", "objYellowWall", "objGreenWall", "objEndMarker", "objReverseMarker",
        "objTileLayer", "objSkyBackdrop", "objRailHorizontal", "objBossArenaEdge", "objSpike",
        "objSpike2", "objBottomSpikeStop", "objArenaView",
        // triggers that act only when the (frozen) hero touches them
        "objCoreTrigger", "objSecretTrigger", "objGunTrigger", "objGunTrigger2", "objCowLevelKey",
        "objFountain", "objSign", "objStandInSign",
        // a stand-in's orb, which waits for the room to be cleared
        "objStandInOrb",
        // the rising spike floor looks for the holder itself
        "objBottomSpike",
        // after play has ended (no pause button then)
        "objPlayerStand",
        // the final boss's fall, after play has ended
        "objLastBossFade"};
    KindRegistry::global().finalize();
    const std::regex reg(R"(ZK_KIND(?:_ROOT)?\((\w+))");
    int seen = 0;
    for (const char* layer : {"physics", "player", "stage", "enemies"}) {
        for (const auto& f : fs::recursive_directory_iterator(fs::path(ZK_SOURCE_DIR) / layer)) {
            if (f.path().extension() != ".cpp") continue;
            std::ifstream in(f.path());
            const std::string text((std::istreambuf_iterator<char>(in)), {});
            for (std::sregex_iterator it(text.begin(), text.end(), reg), end; it != end; ++it) {
                const std::string name = (*it)[1];
                ++seen;
                const Kind* k = KindRegistry::global().find(name);
                ASSERT_NE(k, nullptr) << name;
                bool frozen = false;
                for (const Kind* g : game_element_kinds())
                    frozen = frozen || k->is_a(g);
                EXPECT_TRUE(frozen != (holds_still.count(name) > 0))
                    << name << " (" << f.path().filename().string() << ") is "
                    << (frozen ? "frozen and also on the list of kinds that hold still"
                               : "neither frozen by the pause nor known to hold still");
            }
        }
    }
    EXPECT_GT(seen, 50);
    for (const Kind* g : game_element_kinds())
        EXPECT_NE(g, nullptr) << "a kind of the table is not registered";
}

}  // namespace
}  // namespace zk
