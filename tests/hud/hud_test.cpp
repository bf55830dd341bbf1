// The HUD and room controller: the camera's rules, the shake, the hearts and
// the room strip, the door guide, the room's music and the touch zones.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "core/audio/audio.h"
#include "core/game.h"
#include "core/game_flow/game_flow.h"
#include "enemies/enemy_base.h"
#include "engine/audio/pcm.h"
#include "engine/render/png.h"
#include "platform/headless/headless_platform.h"
#include "play/hud/hud.h"
#include "play/lighting/room_light.h"
#include "player/player.h"
#include "stage/door.h"
#include "state/protected/variables.h"

namespace zk {
namespace {

// [SECTION] A small game to put the controller in

struct HudGame {
    explicit HudGame(int runtime = kRuntimeDesktop)
        : platform(config(runtime)), game(platform, GameOptions{"", 7}) {
        game.global.runtime_type = runtime;
        game.global.is_music_on = 1;
    }
    static HeadlessConfig config(int runtime) {
        HeadlessConfig c;
        c.runtime_type = runtime;
        return c;
    }
    HeadlessPlatform platform;
    Game game;

    // One random floor: `drawn` rooms drawn from a pool of 15 (positions
    // 100..114), the boss room 200, a stage track and a boss track.
    void random_floor(int drawn) {
        Globals& g = game.global;
        g.floor_count = 1;
        g.floor_id = {701};
        g.floor_caption = {"7F"};
        g.floor_caption_short = {"7F"};
        g.floor_name_index = {-1};  // no banner in these tests
        g.floor_type = {2};
        std::vector<int> pool;
        for (int i = 0; i < 15; ++i)
            pool.push_back(100 + i);
        g.floor_room = {pool};
        g.floor_rooms = {15};
        g.floor_length = {drawn};
        g.floor_boss = {200};
        g.floor_music_boss = {"sndHudTestBoss"};
        g.floor_music = {{"sndHudTestStage"}};
        g.floor_musics = {1};
        g.floor_current = 0;
        g.floor_current_list.assign(pool.begin(), pool.begin() + drawn);
        g.floor_current_number = 0;
        PcmBuffer tone;
        tone.channels = 1;
        tone.samples.assign(4410, 0.1f);
        game.audio.bank().add_sound_data("sndHudTestStage", 0, tone, true);
        game.audio.bank().add_sound_data("sndHudTestBoss", 0, tone, true);
    }

    objUI* make_hud() { return game.world.create<objUI>(0, 0); }

    // Enters a hand-made room holding one enemy of boss kind `is_boss` (or
    // none when is_boss < 0); the controller lives on into it.
    void enter_room(int is_boss, int index = -1) {
        RoomDef def;
        def.name = "rmHudTest";
        def.width = 288;
        def.height = 720;
        if (is_boss >= 0) {
            PlacedEntity e;
            e.kind = "objEnP";
            e.x = 100;
            e.y = 100;
            e.settings = {{"is_boss", std::to_string(is_boss)}};
            def.entities.push_back(e);
        }
        game.world.start_room_def(def, index);
    }
    int sound(const char* name) { return game.audio.sound_id(name); }
};

// The hero in a walled room 300 x 720 at (140, 600), with full hit points;
// the controller he makes, or null.
objUI* enter_hero_room(HudGame& h, const char* name) {
    Globals& g = h.game.global;
    Rng& rng = h.game.world.rng;
    g.current_hp = variable_create(g, rng, 3);
    g.current_hp_bonus = variable_create(g, rng, 0);
    g.max_hp = variable_create(g, rng, 3);
    RoomDef def;
    def.name = name;
    def.width = 300;
    def.height = 720;
    LegendEntry wall;
    wall.symbol = '#';
    wall.kind = "objWall";
    def.legend['#'] = wall;
    def.terrain.assign(36, "#.............#");
    def.terrain[0] = def.terrain[35] = "###############";
    PlacedEntity hero;
    hero.kind = "objPlayer";
    hero.x = 140;
    hero.y = 600;
    def.entities.push_back(hero);
    h.game.world.start_room_def(def);
    return h.game.world.first<objUI>();
}

// Plays `Role` by the stand-in `kind` for one test, in place of whatever
// kind of the game plays it, and gives the role back after.
template <class Role>
struct RoleForTest {
    explicit RoleForTest(const char* kind) {
        std::string& played = role_table()[size_t(Role::role_index())].kind_name;
        before = played;
        played = kind;
    }
    ~RoleForTest() { role_table()[size_t(Role::role_index())].kind_name = before; }
    std::string before;
};

// Stand-ins for kinds of play and of the stage that answer the HUD: a rising
// spike and its stop line pull the camera as those kinds do, a boss gauge
// keeps the boss it is told, a pause screen only exists.
class tstHudSpike : public Instance {
    ZK_KIND_BODY(tstHudSpike)
  public:
    static void describe(KindSetup<tstHudSpike>& k) {
        k.answer<CameraAim>(&tstHudSpike::on_camera_aim);
    }
    void on_camera_aim(CameraAim& aim) { aim.limit_below(y); }
};
ZK_KIND_ROOT(tstHudSpike);

class tstHudSpikeStop : public Instance {
    ZK_KIND_BODY(tstHudSpikeStop)
  public:
    bool is_over = false;
    static void describe(KindSetup<tstHudSpikeStop>& k) {
        k.answer<CameraAim>(&tstHudSpikeStop::on_camera_aim);
    }
    void on_camera_aim(CameraAim& aim) { aim.stop_line(y, is_over); }
};
ZK_KIND_ROOT(tstHudSpikeStop);

class tstHudGauge : public Instance {
    ZK_KIND_BODY(tstHudGauge)
  public:
    InstanceId target = kNoone;
    static void describe(KindSetup<tstHudGauge>& k) {
        k.answer<GaugeTarget>(&tstHudGauge::on_gauge_target);
    }
    void on_gauge_target(GaugeTarget& m) { target = m.boss; }
};
ZK_KIND_ROOT(tstHudGauge);

class tstHudPauseScreen : public Instance {
    ZK_KIND_BODY(tstHudPauseScreen)
};
ZK_KIND_ROOT(tstHudPauseScreen);

// [SECTION] Camera target, follow and lead

struct DeadZoneCase {
    const char* what;
    double top, bottom, last_floor_y;
    double want_target_y, want_last_floor_y;
};

TEST(HudCamera, DeadZoneKeepsTheTargetUntilTheHeroLeavesItOrLands) {
    // Target 200, half zone 75, offset -20: the zone runs from top 105 to
    // bottom 255.
    const DeadZoneCase cases[] = {
        {"inside", 150, 180, -10000, 200, -10000},
        {"top on the upper edge", 105, 135, -10000, 200, -10000},
        {"bottom on the lower edge", 225, 255, -10000, 200, -10000},
        {"top above the zone", 100, 130, -10000, 195, -10000},
        {"bottom below the zone", 240, 270, -10000, 215, -10000},
        {"a landing inside the zone", 150, 180, 181, 126, -10000},
        {"a landing waits at -1000", 150, 180, -1000, -1055, -10000},
        {"a used landing", 150, 180, -1001, 200, -1001},
        {"leaving the zone beats a landing", 100, 130, 131, 195, 131},
    };
    for (const auto& c : cases) {
        objUI ui;
        ui.view_target_y = 200;
        HeroSight hero{c.top, c.bottom, 77, c.last_floor_y};
        ui.target_follow_hero(hero, 0);
        EXPECT_DOUBLE_EQ(ui.view_target_y, c.want_target_y) << c.what;
        EXPECT_DOUBLE_EQ(hero.last_floor_y, c.want_last_floor_y) << c.what;
        EXPECT_DOUBLE_EQ(ui.view_target_x, 77) << c.what;
    }
}

TEST(HudCamera, FollowsATenthOfTheWayAndAtMostSixPixelsVertically) {
    objUI ui;
    ui.view_target_x = 100;
    ui.view_target_y = 300;
    ui.follow_step();
    EXPECT_DOUBLE_EQ(ui.view_current_x, 10);
    EXPECT_DOUBLE_EQ(ui.view_current_y, 6);  // a tenth would be 30
    ui.view_target_y = 6 + 20;
    ui.follow_step();
    EXPECT_DOUBLE_EQ(ui.view_current_y, 8);  // a tenth of 20 is under the limit
    ui.view_target_y = -500;
    ui.follow_step();
    EXPECT_DOUBLE_EQ(ui.view_current_y, 2);  // upward too
    // The lead is added to the horizontal target.
    objUI led;
    led.view_target_x = 100;
    led.push_x = 30;
    led.follow_step();
    EXPECT_DOUBLE_EQ(led.view_current_x, 13);
}

TEST(HudCamera, LeadGrowsByThreeUpToThirtyAndDecaysByAtMostOnePixel) {
    objUI ui;
    HeroSight hero{150, 180, 0, -10000};
    ui.view_target_y = 200;
    for (int i = 0; i < 9; ++i)
        ui.target_follow_hero(hero, 1);
    EXPECT_DOUBLE_EQ(ui.push_x, 27);
    ui.target_follow_hero(hero, 1);
    ui.target_follow_hero(hero, 1);
    EXPECT_DOUBLE_EQ(ui.push_x, 30);
    for (int i = 0; i < 25; ++i)
        ui.target_follow_hero(hero, -1);
    EXPECT_DOUBLE_EQ(ui.push_x, -30);
    ui.target_follow_hero(hero, 0);
    EXPECT_DOUBLE_EQ(ui.push_x, -30);

    struct {
        double before, after;
    } decay[] = {{30, 29}, {-30, -29}, {1, 0.075}, {0.5, 0.5 - 0.4625}, {0, 0}};
    for (const auto& d : decay) {
        objUI u;
        u.push_x = d.before;
        u.follow_step();
        EXPECT_NEAR(u.push_x, d.after, 1e-12) << d.before;
    }
}

TEST(HudCamera, CameraSightPullsTheTargetAndDropsTheLead) {
    objUI ui;
    ui.view_target_x = 100;
    ui.view_target_y = 100;
    ui.push_x = 20;
    ui.target_pull(200, 0, 0.25);
    EXPECT_DOUBLE_EQ(ui.view_target_x, 125);
    EXPECT_DOUBLE_EQ(ui.view_target_y, 75);
    EXPECT_DOUBLE_EQ(ui.push_x, 0);
}

TEST(HudCamera, CameraSightFollowRisesToOneAndTheSightGoesAfter120Frames) {
    HudGame h;
    auto* sight = h.game.world.create<objCameraSight>(50, 60);
    const InstanceId id = sight->id;
    EXPECT_DOUBLE_EQ(sight->follow, 0.1);
    InputFrame none;
    for (int f = 1; f < 120; ++f) {
        h.game.world.run_frame(none);
        h.game.world.end_frame();
        auto* s = h.game.world.find_as<objCameraSight>(id);
        ASSERT_NE(s, nullptr) << "frame " << f;
        EXPECT_NEAR(s->follow, std::min(1.0, 0.1 + 0.075 * f), 1e-12) << "frame " << f;
    }
    h.game.world.run_frame(none);
    h.game.world.end_frame();
    EXPECT_EQ(h.game.world.find(id), nullptr);
}

TEST(HudCamera, SightsPullTheTargetInTheWorldAndTheFallenBodyHoldsIt) {
    HudGame h;
    objUI* ui = h.make_hud();
    ui->push_x = 12;
    h.game.world.create<objCameraSight>(50, 60);
    InputFrame none;
    h.game.world.run_frame(none);
    // The controller stepped first, with the sight's starting pull of 0.1.
    EXPECT_NEAR(ui->view_target_x, 5, 1e-12);
    EXPECT_NEAR(ui->view_target_y, 6, 1e-12);
    EXPECT_DOUBLE_EQ(ui->push_x, 0);
    h.game.world.run_frame(none);
    EXPECT_NEAR(ui->view_target_x, 5 + 45 * 0.175, 1e-12);

    // The hero's falling body wins over the sight: it is looked at last.
    Instance* body = h.game.world.create_by_name("objPlayerDead", 100, 200);
    ASSERT_NE(body, nullptr);
    body->hspeed = body->vspeed = body->gravity = 0;
    h.game.world.run_frame(none);
    EXPECT_DOUBLE_EQ(ui->view_target_x, body->x);
    EXPECT_DOUBLE_EQ(ui->view_target_y, body->y - 10);
}

// [SECTION] The shake

TEST(HudShake, WeakerRequestChangesNothingAndTheShakeDiesByPointNinePerFrame) {
    HudGame h;
    screen_shake(h.game, 3);  // no HUD yet: nothing to shake, nothing breaks
    objUI* ui = h.make_hud();
    screen_shake(h.game, 8);
    screen_shake(h.game, 5);
    EXPECT_DOUBLE_EQ(ui->shake_size, 8);
    screen_shake(h.game, 12);
    EXPECT_DOUBLE_EQ(ui->shake_size, 12);

    ui->shake_size = 8;
    ui->shake_step = 0;
    Rng rng(3);
    int frames = 0;
    while (ui->shake_size > 0) {
        const double size = ui->shake_size, step = ui->shake_step;
        double sx, sy;
        ui->shake_update(rng, sx, sy);
        // The offset uses the strength and phase from before the update.
        EXPECT_NEAR(sx, size * 0.5 * std::cos(step * M_PI / 180), 1e-9);
        EXPECT_NEAR(sy, -size * std::sin(step * M_PI / 180), 1e-9);
        if (size < 0.01) {
            EXPECT_EQ(ui->shake_size, 0);
            EXPECT_EQ(ui->shake_step, step);
        } else {
            EXPECT_NEAR(ui->shake_size, size * 0.9, 1e-12);
            const double grown = ui->shake_step + (ui->shake_step < step ? 360 : 0) - step;
            EXPECT_GE(grown, 120);
            EXPECT_LT(grown, 190);
        }
        EXPECT_GE(ui->shake_step, 0);
        EXPECT_LE(ui->shake_step, 360);
        ASSERT_LT(++frames, 200);
    }
    // 8 x 0.9^64 is the first strength below 0.01; the next frame ends it.
    EXPECT_EQ(frames, 65);
}

// [SECTION] Hearts

TEST(HudHearts, ChargeFillsTheFirstEmptyHeartFromTheBottom) {
    EXPECT_EQ(hud_heart_fill_rows(10), 7);  // ceil(10 / 19 x 12)
    EXPECT_EQ(hud_heart_fill_rows(1), 1);
    EXPECT_EQ(hud_heart_fill_rows(18), 12);
    EXPECT_EQ(hud_heart_fill_rows(0), 0);

    // 2 of 3 with a charge of 10: two full hearts, the third filled 7 rows.
    const std::vector<HeartPart> parts = hud_heart_parts(2, 3, 10, 0.25, 0.5);
    const std::vector<HeartPart> want = {
        {0, kHeartFrameEmpty, 13, 1},  {0, kHeartFrameFull, 13, 1},
        {1, kHeartFrameEmpty, 13, 1},  {1, kHeartFrameFull, 13, 1},
        {2, kHeartFrameEmpty, 13, 1},  {2, kHeartFrameCharge, 7, 1 - 0.6 * 0.5},
        {2, kHeartFrameFlash, 7, 0.5},
    };
    EXPECT_EQ(parts, want);
}

TEST(HudHearts, FullHeartsShowNoChargeAndAGainedPointFlashes) {
    // 3 of 3 with a charge: nothing beyond the full hearts.
    for (const HeartPart& p : hud_heart_parts(3, 3, 10, 0, 1))
        EXPECT_TRUE(p.frame == kHeartFrameEmpty || p.frame == kHeartFrameFull) << p.index;
    // No charge: the last full heart carries the flash.
    const std::vector<HeartPart> parts = hud_heart_parts(2, 3, 0, 0, 0.75);
    ASSERT_EQ(parts.size(), 6u);
    EXPECT_EQ(parts[4], (HeartPart{1, kHeartFrameFlash, 13, 0.75}));
    // The pulse stays at its lowest once live_animate passes 0.5.
    EXPECT_DOUBLE_EQ(hud_heart_parts(0, 1, 5, 0.9, 0)[1].alpha, 0.4);
}

TEST(HudHearts, FlashFollowsGainsAndLossesOfHitPointsAndCharge) {
    objUI ui;
    ui.last_hp = 2;
    ui.last_hp_bonus = 3;
    ui.live_flash = 0.5;
    ui.live_update(2, 4);  // a core strike
    EXPECT_DOUBLE_EQ(ui.live_flash, 1);
    EXPECT_DOUBLE_EQ(ui.live_animate, 0);
    ui.live_update(2, 4);
    EXPECT_DOUBLE_EQ(ui.live_flash, 0.875);
    EXPECT_DOUBLE_EQ(ui.live_animate, 0.04);
    ui.live_update(1, 4);  // a hit
    EXPECT_DOUBLE_EQ(ui.live_flash, 0);
    ui.live_update(2, 0);  // the charge turned into a hit point
    EXPECT_DOUBLE_EQ(ui.live_flash, 1);
    EXPECT_EQ(ui.last_hp, 2);
    EXPECT_EQ(ui.last_hp_bonus, 0);
    for (int i = 0; i < 30; ++i)
        ui.live_update(2, 0);
    EXPECT_GE(ui.live_animate, 0);
    EXPECT_LE(ui.live_animate, 1);
}

// [SECTION] Room strip

TEST(HudRoomStrip, MarksPerKindOfFloor) {
    struct {
        const char* what;
        int rooms;
        bool random;
        int marks;
    } cases[] = {
        {"5 drawn rooms and the boss", 5, true, 6},
        {"the tutorial's 4 rooms", 4, false, 4},
        {"a 1-room floor and its boss", 1, true, 2},
        {"an extra stage", 1, false, 0},
        {"the Challenge", 13, false, 0},
        {"ten rooms", 10, false, 10},
    };
    for (const auto& c : cases) {
        const int n = hud_room_mark_count(c.rooms, c.random);
        const auto marks = hud_room_marks(n, c.random, 0, 144);
        ASSERT_EQ(int(marks.size()), c.marks) << c.what;
        for (size_t i = 0; i < marks.size(); ++i) {
            const bool boss = c.random && i + 1 == marks.size();
            EXPECT_EQ(marks[i].frame, boss ? 1 : 0) << c.what << " mark " << i;
        }
    }
    // Six marks 12 px apart, centred on 144.
    const auto six = hud_room_marks(6, true, 2, 144);
    ASSERT_EQ(six.size(), 6u);
    EXPECT_EQ(six[0].x, 144 - 30 - 1);
    EXPECT_EQ(six[5].x, 144 + 30 - 1);
    for (size_t i = 0; i < six.size(); ++i)
        EXPECT_EQ(six[i].current, i == 2);
}

TEST(HudRoomStrip, PoolNumberOfTheCurrentRoom) {
    HudGame h;
    h.random_floor(5);
    Globals& g = h.game.global;
    EXPECT_EQ(hud_room_pool_string(g, 100), "1");
    EXPECT_EQ(hud_room_pool_string(g, 112), "13");
    EXPECT_EQ(hud_room_pool_string(g, 200), "");  // the boss room has none
    g.floor_room = {{42}};                        // a pool of one room (3F)
    EXPECT_EQ(hud_room_pool_string(g, 42), "");
    g.floor_current = -1;
    EXPECT_EQ(hud_room_pool_string(g, 42), "");

    // The controller takes it at room start, with the strip position.
    HudGame h2;
    h2.random_floor(5);
    h2.game.global.floor_current_number = 3;
    objUI* ui = h2.make_hud();
    h2.enter_room(-1, 104);
    EXPECT_EQ(ui->current_room_string, "5");
    EXPECT_EQ(ui->current_room_position, 3);
    EXPECT_EQ(ui->current_room_flash, 1);
}

// [SECTION] Door guide

TEST(HudDoorGuide, AttachesNearTheDoorAndPointsFromTheHeroWhenFar) {
    // Near: jumps onto the door, pointing down, the bounce opening.
    DoorArrow a;
    door_arrow_update(a, 100, 100, 110, 120, 100, 150);
    EXPECT_EQ(a.show, 1);
    EXPECT_EQ(a.attach, 1);
    EXPECT_DOUBLE_EQ(a.x, 100);
    EXPECT_DOUBLE_EQ(a.y, 83);
    EXPECT_DOUBLE_EQ(a.angle, 270);
    EXPECT_DOUBLE_EQ(a.animate_delta, 0.2);
    EXPECT_DOUBLE_EQ(a.animate, 0.03);

    // Far from the view's centre: 32 px from the hero toward the door.
    DoorArrow far;
    door_arrow_update(far, 100, 98, 100, 400, 100, 400);
    EXPECT_EQ(far.attach, 0);
    EXPECT_NEAR(far.angle, 90, 1e-9);  // straight up
    EXPECT_NEAR(far.x, 100, 1e-9);
    EXPECT_NEAR(far.y, 368, 1e-9);
    EXPECT_DOUBLE_EQ(far.animate_delta, 0);

    // Between 96 and 140 px it keeps its state either way.
    DoorArrow keep = a;
    door_arrow_update(keep, 100, 98, 100, 220, 100, 300);
    EXPECT_EQ(keep.attach, 1);
    EXPECT_NEAR(keep.y, 83 + (81 - 83) * 0.175, 1e-9);
    DoorArrow stay_off = far;
    door_arrow_update(stay_off, 100, 98, 100, 220, 100, 300);
    EXPECT_EQ(stay_off.attach, 0);

    // Once shown it turns toward 270 by 0.175 of the way, the short way.
    DoorArrow turn;
    turn.show = 1;
    turn.attach = 1;
    turn.angle = 10;
    turn.x = 100;
    turn.y = 83;
    door_arrow_update(turn, 100, 100, 110, 120, 100, 150);
    EXPECT_NEAR(turn.angle, 10 - 100 * 0.175, 1e-9);
}

TEST(HudDoorGuide, DrawnAngleStepsBy11_25AndTheBounceRunsBackAlongTheArrow) {
    DoorArrow a;
    a.x = 50;
    a.y = 40;
    a.angle = 270;
    a.animate = 0;
    a.animate_delta = 1;
    double x, y, ang;
    door_arrow_pose(a, x, y, ang);
    EXPECT_DOUBLE_EQ(x, 50);
    EXPECT_DOUBLE_EQ(y, 34);  // 6 px back up from a downward arrow
    EXPECT_DOUBLE_EQ(std::fmod(ang, 360), 0);
    a.angle = 100;
    a.animate = 0.5;
    door_arrow_pose(a, x, y, ang);
    EXPECT_DOUBLE_EQ(ang, 191.25);
    EXPECT_DOUBLE_EQ(y, 40);
}

// [SECTION] Music at room start

TEST(HudMusic, BossRoomStopsTheStageTrackAndStartsTheBossTrack) {
    HudGame h;
    h.random_floor(5);
    objUI* ui = h.make_hud();
    h.enter_room(0);
    const int stage = h.sound("sndHudTestStage"), boss = h.sound("sndHudTestBoss");
    EXPECT_EQ(ui->current_music, stage);
    EXPECT_TRUE(h.game.audio.is_sound_playing(stage));

    h.game.global.floor_current_number = 5;  // five doors taken: the boss room
    h.enter_room(1);
    EXPECT_EQ(ui->current_music, boss);
    EXPECT_FALSE(h.game.audio.is_sound_playing(stage));
    EXPECT_TRUE(h.game.audio.is_sound_playing(boss));
    EXPECT_EQ(h.game.audio.mixer().active_voices(), 1);
}

TEST(HudMusic, PlayingMusicIsNotRestarted) {
    HudGame h;
    h.random_floor(5);
    objUI* ui = h.make_hud();
    const int stage = h.sound("sndHudTestStage"), boss = h.sound("sndHudTestBoss");

    // The track of the first room plays on through the next rooms.
    VoiceId v = h.game.audio.play(stage, 100, true);
    ui->current_music = stage;
    h.game.global.floor_current_number = 1;
    h.enter_room(0);
    EXPECT_TRUE(h.game.audio.is_playing(v));
    EXPECT_EQ(h.game.audio.mixer().active_voices(), 1);

    // Back in the boss room (a retry) with the boss track still on.
    h.game.audio.stop_all();
    VoiceId b = h.game.audio.play(boss, 100, true);
    ui->current_music = boss;
    h.game.global.floor_current_number = 5;
    h.enter_room(1);
    EXPECT_TRUE(h.game.audio.is_playing(b));
    EXPECT_EQ(h.game.audio.mixer().active_voices(), 1);

    // No enemy (or an extra-stage boss): a track only when none plays.
    h.game.global.floor_current_number = 2;
    h.enter_room(-1);
    EXPECT_TRUE(h.game.audio.is_playing(b));
    h.game.audio.stop_all();
    h.enter_room(2);
    EXPECT_EQ(ui->current_music, stage);
    EXPECT_TRUE(h.game.audio.is_sound_playing(stage));
}

TEST(HudMusic, MusicOffOrNoFloorStartsNothing) {
    HudGame h;
    h.random_floor(5);
    h.game.global.is_music_on = 0;
    objUI* ui = h.make_hud();
    h.enter_room(0);
    h.enter_room(-1);
    EXPECT_EQ(ui->current_music, -1);
    h.game.global.is_music_on = 1;
    h.game.global.floor_current = -1;
    h.enter_room(0);
    EXPECT_EQ(ui->current_music, -1);
    EXPECT_EQ(h.game.audio.mixer().active_voices(), 0);
}

// [SECTION] Room start, persistence and the view

TEST(HudRoomStart, CameraJumpsToTheTargetAndTheControllerGoesOnceDisabled) {
    HudGame h;
    h.random_floor(5);
    objUI* ui = h.make_hud();
    const InstanceId id = ui->id;
    ui->push_x = 25;
    h.enter_room(0);
    ASSERT_EQ(h.game.world.find(id), ui);
    EXPECT_EQ(ui->push_x, 0);
    EXPECT_EQ(ui->view_current_x, ui->view_target_x);
    EXPECT_EQ(ui->view_current_y, ui->view_target_y);
    EXPECT_EQ(h.game.world.view.x, std::round(ui->view_current_x - 144));
    EXPECT_EQ(h.game.world.view.y, std::round(ui->view_current_y - 180));

    h.game.world.broadcast(PlayEnded{});  // play ends in this room
    EXPECT_EQ(ui->enabled, 0);
    h.enter_room(0);
    EXPECT_EQ(h.game.world.find(id), nullptr);
}

TEST(HudRoomStart, OpacityRisesWhileEnabledAndFallsAfter) {
    HudGame h;
    objUI* ui = h.make_hud();
    InputFrame none;
    for (int i = 0; i < 10; ++i)
        h.game.world.run_frame(none);
    EXPECT_NEAR(ui->image_alpha, 0.25, 1e-12);
    EXPECT_EQ(h.game.global.warning_step, 10);
    for (int i = 0; i < 40; ++i)
        h.game.world.run_frame(none);
    EXPECT_DOUBLE_EQ(ui->image_alpha, 1);
    EXPECT_EQ(h.game.global.warning_step, 10);  // wrapped at 40
    ui->enabled = 0;
    h.game.world.run_frame(none);
    EXPECT_NEAR(ui->image_alpha, 0.975, 1e-12);
}

// [SECTION] Drawing

// Pixels of the view that differ from the room's empty night.
int lit_pixels(const Surface& s, int x0, int y0, int x1, int y1) {
    const Rgba night = s.get_pixel(s.width() - 1, s.height() / 2);
    int n = 0;
    for (int y = std::max(0, y0); y <= std::min(s.height() - 1, y1); ++y)
        for (int x = std::max(0, x0); x <= std::min(s.width() - 1, x1); ++x) {
            const Rgba p = s.get_pixel(x, y);
            n += p.r != night.r || p.g != night.g || p.b != night.b;
        }
    return n;
}

TEST(HudDrawing, HeartsStripAndCaptionLandInsideTheMargins) {
    HudGame h;
    h.random_floor(5);
    Globals& g = h.game.global;
    Rng& rng = h.game.world.rng;
    g.current_hp = variable_create(g, rng, 2);
    g.current_hp_bonus = variable_create(g, rng, 10);
    g.max_hp = variable_create(g, rng, 3);
    g.floor_current_number = 2;
    objUI* ui = h.make_hud();
    h.enter_room(0, 101);
    ui->image_alpha = 1;
    h.game.draw();
    const Surface& view = h.game.view_surface;
    if (const char* out = std::getenv("ZK_HUD_SHOT")) write_png_file(out, view.image());

    // Three hearts from (10, 10), 16 px apart; nothing left of the margin.
    for (int i = 0; i < 3; ++i)
        EXPECT_GT(lit_pixels(view, 10 + 16 * i, 10, 10 + 16 * i + 17, 22), 20) << "heart " << i;
    EXPECT_EQ(lit_pixels(view, 0, 0, 9, 40), 0);
    EXPECT_EQ(lit_pixels(view, 10 + 16 * 3 + 2, 10, 120, 22), 0);  // no fourth heart
    // The green charge fills the third heart's bottom 7 rows, not above.
    auto green = [&](int y0, int y1) {
        int n = 0;
        for (int y = y0; y <= y1; ++y)
            for (int x = 42; x < 42 + 18; ++x) {
                const Rgba p = view.get_pixel(x, y);
                n += p.g > p.r + 20 && p.g > p.b + 20;
            }
        return n;
    };
    EXPECT_GT(green(10 + 6, 10 + 12), 10);
    EXPECT_EQ(green(10, 10 + 5), 0);
    // Six marks on the row 29 px above the bottom, centred.
    const int mark_y = 360 - 10 - 19;
    for (int i = 0; i < 6; ++i) {
        const int mx = 144 - 30 + 12 * i - 1;
        EXPECT_GT(lit_pixels(view, mx - 3, mark_y - 4, mx + 5, mark_y + 4), 4) << "mark " << i;
    }
    EXPECT_EQ(lit_pixels(view, 0, mark_y - 4, 144 - 30 - 6, mark_y + 4), 0);
    // The pool number above the current mark (room 101 is the pool's 2nd).
    const int cx = 144 - 30 + 24 - 1 + 1;
    EXPECT_GT(lit_pixels(view, cx - 4, mark_y - 14, cx + 4, mark_y - 6), 0);
    EXPECT_EQ(lit_pixels(view, 144 - 30 - 4, mark_y - 14, 144 - 30 + 4, mark_y - 6), 0);
    // The caption centred 5 px above the bottom margin.
    EXPECT_GT(lit_pixels(view, 130, 360 - 10 - 10, 158, 360 - 10), 5);
}

TEST(HudDrawing, NothingButTheArrowsWhileTheHudIsClearAndNoHeartsInTheTutorial) {
    HudGame h;
    h.random_floor(5);
    Globals& g = h.game.global;
    Rng& rng = h.game.world.rng;
    g.current_hp = variable_create(g, rng, 3);
    g.current_hp_bonus = variable_create(g, rng, 0);
    g.max_hp = variable_create(g, rng, 3);
    objUI* ui = h.make_hud();
    h.enter_room(0, 101);
    // Only the HUD's own drawing counts here: the room's light and its glows
    // are left out.
    h.game.world.with<objRoomLight>([](objRoomLight& l) { l.visible = false; });
    ui->image_alpha = 0;
    h.game.draw();
    EXPECT_EQ(lit_pixels(h.game.view_surface, 0, 0, 287, 359), 0);
    g.floor_type = {0};
    ui->image_alpha = 1;
    h.game.draw();
    EXPECT_EQ(lit_pixels(h.game.view_surface, 0, 0, 287, 40), 0);
}

// [SECTION] With the hero

TEST(HudWithHero, TheHeroMakesTheControllerAndTheCameraSettlesOnHisLanding) {
    HudGame h;
    Globals& g = h.game.global;
    Rng& rng = h.game.world.rng;
    g.current_hp = variable_create(g, rng, 3);
    g.current_hp_bonus = variable_create(g, rng, 0);
    g.max_hp = variable_create(g, rng, 3);
    RoomDef def;
    def.name = "rmHudHero";
    def.width = 300;
    def.height = 720;
    LegendEntry wall;
    wall.symbol = '#';
    wall.kind = "objWall";
    def.legend['#'] = wall;
    def.terrain.assign(36, "#.............#");
    def.terrain[0] = def.terrain[35] = "###############";
    PlacedEntity hero;
    hero.kind = "objPlayer";
    hero.x = 140;
    hero.y = 600;
    def.entities.push_back(hero);
    h.game.world.start_room_def(def);

    objUI* ui = h.game.world.first<objUI>();
    ASSERT_NE(ui, nullptr);
    EXPECT_EQ(ui->depth, objUI::kDepth);
    Instance* him = h.game.world.placed_entity(0);
    ASSERT_NE(him, nullptr);
    // At room start the target (from 0) is below him, so his bottom edge
    // sets it; the landing height his creation recorded waits.
    const double feet = him->bbox_bottom();
    EXPECT_DOUBLE_EQ(ui->view_target_y, feet - 75 + 20);
    EXPECT_DOUBLE_EQ(ui->view_current_y, ui->view_target_y);
    const objPlayer* player = h.game.world.first<objPlayer>();
    ASSERT_EQ(player, him);
    EXPECT_DOUBLE_EQ(player->last_floor_y, feet);
    EXPECT_DOUBLE_EQ(ui->view_target_x, him->x + him->sprite()->width / 2.0);

    // He falls onto the floor (top at 700) and jumps: the camera takes the
    // landing in the frame it happens.
    InputFrame none;
    bool landed = false;
    for (int f = 0; f < 120 && !landed; ++f) {
        h.game.world.run_frame(none);
        h.game.world.end_frame();
        landed = ui->view_target_y == 700 - 75 + 20;
    }
    EXPECT_TRUE(landed);
    EXPECT_DOUBLE_EQ(player->last_floor_y, -10000);
    EXPECT_EQ(h.game.world.view.y, std::round(ui->view_current_y - 180));
}

// [SECTION] What pulls the camera: rising spikes and their stop lines

TEST(HudCameraAim, SpikesLimitTheTargetAndAStopLineHoldsOnceTheHeroIsTwentyPixelsAbove) {
    struct {
        const char* what;
        bool has_hero;
        double hero_y, stop_y;
        bool was_over;
        bool want_over;
        double want_target_y;
    } cases[] = {
        // bottom margin 100, target 500: a line holds the target at y - 116.
        {"the hero just 20 px above", true, 580, 600, false, false, 500},
        {"the hero 21 px above", true, 579, 600, false, true, 484},
        {"the hero below the line", true, 700, 600, false, false, 500},
        {"once over, for good", true, 700, 600, true, true, 484},
        {"a line far below holds nothing", true, 100, 900, false, true, 500},
        {"no hero: neither set nor held", false, 0, 600, false, false, 500},
        {"no hero: a line over holds nothing", false, 0, 600, true, true, 500},
    };
    for (const auto& c : cases) {
        CameraAim aim;
        aim.target_y = 500;
        aim.bottom_margin = 100;
        aim.has_hero = c.has_hero;
        aim.hero_y = c.hero_y;
        bool over = c.was_over;
        aim.stop_line(c.stop_y, over);
        EXPECT_EQ(over, c.want_over) << c.what;
        EXPECT_DOUBLE_EQ(aim.target_y, c.want_target_y) << c.what;
    }
    CameraAim spike;
    spike.target_y = 500;
    spike.bottom_margin = 100;
    spike.has_hero = true;
    spike.limit_below(650);
    EXPECT_DOUBLE_EQ(spike.target_y, 500);
    spike.limit_below(550);
    EXPECT_DOUBLE_EQ(spike.target_y, 450);
}

TEST(HudCameraAim, TheHudTellsTheSpikesAboutTheHeroAndTheViewsMargin) {
    HudGame h;
    objUI* ui = enter_hero_room(h, "rmHudSpikes");
    ASSERT_NE(ui, nullptr);
    objPlayer* hero = h.game.world.first<objPlayer>();
    ASSERT_NE(hero, nullptr);
    // The view is 360 high: the margin is 140. The hero's y is 600.
    auto* passed = h.game.world.create<tstHudSpikeStop>(0, 640);  // 40 px below him
    auto* ahead = h.game.world.create<tstHudSpikeStop>(0, 615);   // 15 px below him
    InputFrame none;
    h.game.world.run_frame(none);
    EXPECT_TRUE(passed->is_over);
    EXPECT_FALSE(ahead->is_over);
    EXPECT_DOUBLE_EQ(ui->view_target_y, 640 - 16 - 140);

    // A spike above the line holds the view higher still.
    h.game.world.create<tstHudSpike>(0, 560);
    h.game.world.run_frame(none);
    EXPECT_DOUBLE_EQ(ui->view_target_y, 560 - 140);
}

// [SECTION] Play's kinds the HUD makes

TEST(HudSpawns, EveryBossGetsAGaugeToldItsBoss) {
    RoleForTest<RoleBossGauge> role("tstHudGauge");
    HudGame h;
    h.random_floor(5);
    objUI* ui = h.make_hud();
    h.enter_room(objEnP::kRegular);
    EXPECT_EQ(h.game.world.count<tstHudGauge>(), 0);
    h.enter_room(1);
    ASSERT_EQ(h.game.world.count<tstHudGauge>(), 1);
    const tstHudGauge* gauge = h.game.world.first<tstHudGauge>();
    const objEnP* boss = h.game.world.first<objEnP>();
    EXPECT_EQ(gauge->target, boss->id);
    EXPECT_EQ(gauge->depth, ui->depth);
    EXPECT_DOUBLE_EQ(gauge->x, boss->x);
}

TEST(HudSpawns, AnOpenPauseScreenHoldsTheCameraAndHidesTheHud) {
    RoleForTest<RolePauseScreen> role("tstHudPauseScreen");
    HudGame h;
    objUI* ui = h.make_hud();
    ui->shake_size = 8;
    h.game.world.create<tstHudPauseScreen>(0, 0);
    InputFrame none;
    h.game.world.run_frame(none);
    EXPECT_EQ(h.game.global.warning_step, 0);
    EXPECT_DOUBLE_EQ(ui->shake_size, 8);
    EXPECT_NEAR(ui->image_alpha, 0.025, 1e-12);  // the fade goes on
    h.game.world.destroy_all(kind_of<tstHudPauseScreen>());
    h.game.world.end_frame();
    h.game.world.run_frame(none);
    EXPECT_EQ(h.game.global.warning_step, 1);
    EXPECT_LT(ui->shake_size, 8);
}

// [SECTION] The door keeps its arrow

TEST(HudDoorGuide, TheDoorsArrowDumpsAndSetsUnderItsSevenFieldNames) {
    HudGame h;
    objDoor* door = h.game.world.create<objDoor>(0, 0);
    struct {
        const char* name;
        double DoorArrow::*real;
        int DoorArrow::*whole;
    } fields[] = {
        {"arrow_show", nullptr, &DoorArrow::show},
        {"arrow_attach", nullptr, &DoorArrow::attach},
        {"arrow_x", &DoorArrow::x, nullptr},
        {"arrow_y", &DoorArrow::y, nullptr},
        {"arrow_angle", &DoorArrow::angle, nullptr},
        {"arrow_animate", &DoorArrow::animate, nullptr},
        {"arrow_animate_delta", &DoorArrow::animate_delta, nullptr},
    };
    double v = 1;
    for (const auto& f : fields) {
        ASSERT_TRUE(set_number_field(*door, f.name, v)) << f.name;
        const double got = f.real ? door->arrow.*f.real : door->arrow.*f.whole;
        EXPECT_DOUBLE_EQ(got, v) << f.name;
        EXPECT_DOUBLE_EQ(get_number_field(*door, f.name, -1), v) << f.name;
        ++v;
    }
    // The HUD moves the door's own arrow.
    objUI* ui = enter_hero_room(h, "rmHudDoorArrow");
    ASSERT_NE(ui, nullptr);
    objDoor* open = h.game.world.create<objDoor>(150, 500);
    open->open();
    InputFrame none;
    h.game.world.run_frame(none);
    EXPECT_EQ(open->arrow.show, 1);
}

// [SECTION] Touch zones

TEST(HudTouch, PhonesGetTwoSteeringZonesInScreenPixels) {
    HudGame h(kRuntimePhone);
    h.game.world.view.width = 240;
    h.game.world.view.height = 426;
    h.game.global.screen_width = 1080;
    h.game.global.screen_padding_top = 19;
    objUI* ui = h.make_hud();
    EXPECT_EQ(ui->virtual_key_visible, 1);
    EXPECT_DOUBLE_EQ(ui->virtual_key_alpha, 1);
    h.enter_room(-1);
    ASSERT_EQ(ui->virtual_keys, 2);
    EXPECT_EQ(ui->virtual_key_code, (std::vector<int>{37, 39}));
    EXPECT_EQ(ui->virtual_key_x, (std::vector<double>{0, 120}));
    EXPECT_EQ(ui->virtual_key_width, (std::vector<double>{120, 120}));
    EXPECT_EQ(ui->virtual_key_height, (std::vector<double>{359, 359}));  // 426 - 48 - 19
    EXPECT_EQ(ui->virtual_key_y, (std::vector<double>{67, 67}));
    // With the zones shown the view sits 40 px lower.
    EXPECT_EQ(h.game.world.view.y, std::round(ui->view_current_y - 213 + 40));

    InputFrame in;
    in.touches[0] = {true, 100, 1000};
    in.touches[1] = {true, 1000,
                     300};  // x 1000 of 1080, y 300 = view 66.7: below the edge at 301.5
    EXPECT_TRUE(ui->virtual_key_held(in, 37));
    EXPECT_FALSE(ui->virtual_key_held(in, 39));
    in.touches[1].y = 302;
    EXPECT_TRUE(ui->virtual_key_held(in, 39));

    // Rebuilt, not added to, in every room.
    h.enter_room(-1);
    EXPECT_EQ(ui->virtual_keys, 2);
    EXPECT_EQ(ui_virtual_key_add(h.game, 10, 10, 20, 20, 13), 2);
}

TEST(HudTouch, TouchSteeringLeadsTheCameraAsTheKeysDo) {
    // The touch zones steer the hero; the camera must lead the same way,
    // or on a phone it lags behind every move he makes.
    HudGame h(kRuntimePhone);
    Globals& g = h.game.global;
    Rng& rng = h.game.world.rng;
    g.current_hp = variable_create(g, rng, 3);
    g.current_hp_bonus = variable_create(g, rng, 0);
    g.max_hp = variable_create(g, rng, 3);
    g.screen_width = h.game.world.view.width;  // touch points in view pixels
    RoomDef def;
    def.name = "rmHudTouchLead";
    def.width = 300;
    def.height = 720;
    LegendEntry wall;
    wall.symbol = '#';
    wall.kind = "objWall";
    def.legend['#'] = wall;
    def.terrain.assign(36, "#.............#");
    def.terrain[0] = def.terrain[35] = "###############";
    PlacedEntity hero;
    hero.kind = "objPlayer";
    hero.x = 140;
    hero.y = 600;
    def.entities.push_back(hero);
    h.game.world.start_room_def(def);
    objUI* ui = h.game.world.first<objUI>();
    ASSERT_NE(ui, nullptr);
    ASSERT_EQ(ui->virtual_keys, 2);
    Instance* him = h.game.world.placed_entity(0);
    ASSERT_NE(him, nullptr);
    const double x0 = him->x;

    InputFrame in;
    in.touches[0] = {true, float(h.game.world.view.width - 20), 300};  // the right zone
    h.game.world.run_frame(in);
    h.game.world.end_frame();
    EXPECT_DOUBLE_EQ(double(him->x), x0 + 2.5);
    // +3 for the steering, then the lead gives back at most 1 px.
    EXPECT_DOUBLE_EQ(ui->push_x, 2);
}

TEST(HudTouch, NoZonesOffPhonesAndNoControllerMeansNoIndex) {
    HudGame h;
    EXPECT_EQ(ui_virtual_key_add(h.game, 0, 0, 10, 10, 37), -1);
    EXPECT_FALSE(ui_virtual_key_held(h.game, 37));
    objUI* ui = h.make_hud();
    h.enter_room(-1);
    EXPECT_EQ(ui->virtual_keys, 0);
    EXPECT_EQ(ui->virtual_key_alpha, 0);
}

}  // namespace
}  // namespace zk
