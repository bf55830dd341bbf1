// The hero in hand-built rooms: jumping, steering, hits, healing, death,
// the door, the play-time clock, and the bodies left behind.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "core/game.h"
#include "core/messages.h"
#include "enemies/enemy_base.h"
#include "engine/core/room.h"
#include "frontend/results/results.h"
#include "physics/movement.h"
#include "physics/terrain.h"
#include "platform/headless/headless_platform.h"
#include "play/hud/hud.h"
#include "play/lighting/room_light.h"
#include "player/aftermath.h"
#include "player/attack.h"
#include "player/player.h"
#include "state/protected/variables.h"
#include "tests/player/stand_ins.h"
#include "tests/support/headless_game.h"

namespace zk {
namespace {

constexpr const char* kBox = test::kClosedBox;
constexpr double kFloorTop = test::kClosedBoxFloorTop;

class Hero : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        platform_ = new HeadlessPlatform(HeadlessConfig{});
        GameOptions opts;
        opts.seed = 5;
        game_ = new Game(*platform_, opts);
    }
    static void TearDownTestSuite() {
        delete game_;
        delete platform_;
        game_ = nullptr;
        platform_ = nullptr;
    }

    Game& g() { return *game_; }
    World& w() { return game_->world; }
    Globals& G() { return game_->global; }

    // Enters a room made of kBox plus the given entity lines, with a fresh
    // Normal-mode game outside any floor: 3 hit points, no bonus.
    objPlayer* enter(const std::string& entities = "objPlayer 140 340\n") {
        G().reset_to_boot_defaults(w().rng);
        set_hp(3, 3, 0);
        std::vector<std::string> errors;
        RoomDef def = parse_room(std::string("[terrain]") + kBox + "[entities]\n" + entities,
                                 "tstHeroRoom", &g().rooms->default_legend(), errors);
        EXPECT_TRUE(errors.empty()) << errors.front();
        w().start_room_def(def);
        return w().first<objPlayer>();
    }
    void set_hp(int hp, int max, int bonus) {
        variable_set(G(), w().rng, G().max_hp, max);
        variable_set(G(), w().rng, G().current_hp, hp);
        variable_set(G(), w().rng, G().current_hp_bonus, bonus);
    }
    int hp() { return variable_get(G(), G().current_hp); }
    int bonus() { return variable_get(G(), G().current_hp_bonus); }
    void run(int frames, const InputFrame& in = {}) {
        for (int i = 0; i < frames; ++i) {
            w().run_frame(in);
            w().end_frame();
        }
    }
    // The hero if he is still in the room.
    objPlayer* hero() { return w().first<objPlayer>(); }

    static HeadlessPlatform* platform_;
    static Game* game_;
};
HeadlessPlatform* Hero::platform_ = nullptr;
Game* Hero::game_ = nullptr;

TEST_F(Hero, JumpsOnEveryLandingToTheSameHeight) {
    // Off a landing at -5.5 px/frame with 0.175 of gravity he rises for 32
    // frames (the speed reaches -0.075 on the 32nd), so his feet climb
    // 32 x 5.5 - 0.175 x (0 + 1 + ... + 31) = 176 - 86.8 = 89.2 px. Falling
    // back, the probe one pixel below his feet meets the floor on the 64th
    // frame after the jump: he lands every 64 frames, forever.
    objPlayer* p = enter();
    ASSERT_NE(p, nullptr);
    std::vector<int> landings;
    double top = kFloorTop;
    for (int f = 1; f <= 300; ++f) {
        run(1);
        ASSERT_EQ(hero(), p);
        top = std::min(top, double(p->y));
        if (p->floor_frame == 1) {
            landings.push_back(f);
            EXPECT_EQ(p->vsp, objPlayer::kJumpSpeed);
            EXPECT_EQ(double(p->y), kFloorTop);
            EXPECT_EQ(p->shown_frame(), 1);
            EXPECT_EQ(w().count(KindRegistry::global().find("objDust")), 2) << "frame " << f;
        }
    }
    ASSERT_GE(landings.size(), 4u);
    EXPECT_EQ(landings.front(), 1);  // he stands on the floor at creation
    for (size_t i = 1; i < landings.size(); ++i)
        EXPECT_EQ(landings[i] - landings[i - 1], 64);
    EXPECT_NEAR(kFloorTop - top, 89.2, 1e-9);
}

TEST_F(Hero, LandingFrameShowsForTenFrames) {
    objPlayer* p = enter();
    run(1);
    ASSERT_EQ(p->floor_frame, 1);
    run(9);
    EXPECT_EQ(p->shown_frame(), 1);
    EXPECT_LE(p->floor_frame, 0);
    run(1);
    EXPECT_EQ(p->shown_frame(), 0);
}

TEST_F(Hero, InWaterHeJumpsLowerAndSteersSlower) {
    StandIns stand_ins;
    // Water over the lower half of the room, from y 200 down.
    objPlayer* p = enter("objPlayer 140 340\ntstWater 0 200\n");
    Instance* water = w().nth(kind_of<tstWater>(), 0);
    water->set_mask_box(0, 0, 299, 159);
    // Placed in the water, he counts as in it from his creation on.
    EXPECT_EQ(p->water_status, 0) << "the water was placed after him";
    p->water_status = 1;
    InputFrame right;
    right.keys[int(Key::Right)] = true;
    run(1, right);
    EXPECT_EQ(p->vsp, objPlayer::kJumpSpeedWater);
    EXPECT_DOUBLE_EQ(double(p->x), 140 + 1.35);
    EXPECT_EQ(w().count(KindRegistry::global().find("objDust")), 0) << "no dust in water";
}

TEST_F(Hero, EnteringWaterBrakesTheFall) {
    StandIns stand_ins;
    struct Case {
        double vsp, after;
    } cases[] = {
        {6, 6 * 0.75 + kGravityWater},    // the full fall: push 6
        {-2, -2 * 0.75 + kGravityWater},  // rising in: the speed is still cut
        {0.25, 0.25 * 0.75 + kGravityWater},
    };
    for (const Case& c : cases) {
        objPlayer* p = enter("objPlayer 140 100\ntstWater 0 60\n");
        w().nth(kind_of<tstWater>(), 0)->set_mask_box(0, 0, 299, 200);
        p->vsp = c.vsp;
        ASSERT_EQ(p->water_status, 0);
        run(1);
        EXPECT_EQ(p->water_status, 1) << c.vsp;
        EXPECT_DOUBLE_EQ(p->vsp, c.after) << c.vsp;
        // Leaving the water has no other effect than the flag.
        p->y = 20;
        const double v = p->vsp;
        run(1);
        EXPECT_EQ(p->water_status, 0);
        EXPECT_DOUBLE_EQ(p->vsp, v + kGravity);
    }
}

TEST_F(Hero, SteersWithTheArrowKeysAndStopsAtWalls) {
    objPlayer* p = enter();
    InputFrame right;
    right.keys[int(Key::Right)] = true;
    run(4, right);
    EXPECT_DOUBLE_EQ(double(p->x), 150);
    EXPECT_EQ(p->xscale, 1);
    InputFrame left;
    left.keys[int(Key::Left)] = true;
    run(1, left);
    EXPECT_DOUBLE_EQ(double(p->x), 147.5);
    EXPECT_EQ(p->xscale, -1);
    // The left wall's right edge is at x 19: he ends up touching it.
    run(200, left);
    EXPECT_EQ(p->bbox_left(), 20);
    // Both held cancel out; the facing stays.
    InputFrame both = left;
    both.keys[int(Key::Right)] = true;
    const double x = p->x;
    run(3, both);
    EXPECT_DOUBLE_EQ(double(p->x), x);
    EXPECT_EQ(p->xscale, -1);
    // The pad's d-pad steers too.
    InputFrame pad;
    pad.pads[0].connected = true;
    pad.pads[0].buttons[int(PadButton::DpRight)] = true;
    run(2, pad);
    EXPECT_DOUBLE_EQ(double(p->x), x + 5);
}

TEST_F(Hero, InvincibleAtRoomStart) {
    objPlayer* p = enter();
    EXPECT_EQ(p->invin, objPlayer::kInvinStart);
    // A missile resting on him does nothing until the count runs out.
    Instance* m = w().create_by_name("objEnmis", p->x + 10, p->y - 15);
    ASSERT_NE(m, nullptr);
    m->set_mask_box(-40, -200, 40, 60);  // wide enough to stay on him while he jumps
    InstanceId mid = m->id;
    int hurt_at = -1;
    for (int f = 1; f <= 120 && hurt_at < 0; ++f) {
        run(1);
        if (hp() < 3) hurt_at = f;
    }
    EXPECT_EQ(hurt_at, objPlayer::kInvinStart);
    EXPECT_EQ(w().find(mid), nullptr) << "a destroyable missile goes when it hurts";
    EXPECT_EQ(p->invin, objPlayer::kInvinHit);
}

TEST_F(Hero, LifeBonusNeedsNineteenStrikesBelowFull) {
    objPlayer* p = enter();
    // At full hit points strikes count for nothing.
    for (int i = 0; i < 40; ++i)
        p->core_bonus_tick();
    EXPECT_EQ(hp(), 3);
    EXPECT_EQ(bonus(), 0);
    set_hp(2, 3, 0);
    for (int i = 0; i < 18; ++i)
        p->core_bonus_tick();
    EXPECT_EQ(hp(), 2);
    EXPECT_EQ(bonus(), 18);
    p->core_bonus_tick();
    EXPECT_EQ(hp(), 3);
    EXPECT_EQ(bonus(), 0);
    // Outside any floor healing is not counted toward the statistics.
    EXPECT_EQ(G().heal_count, 0);
}

// A fountain as the hero sees it: a `drink` field and frames to show.
class tstFountain : public Instance {
    ZK_KIND_BODY(tstFountain)
  public:
    int drink = 0;
    void on_create() override {
        set_sprite(&game_of(*this).sprites.get("sprPlayerIdle"));  // 4 frames
        image_speed = 0.5;
    }
    void fields(FieldVisitor& v) override { v.field("drink", drink); }
    static void describe(KindSetup<tstFountain>& k) {
        k.answer<FountainDrunk>(&tstFountain::drunk);
    }
    // As the fountain will: drunk, it shows its last frame.
    void drunk(FountainDrunk&) {
        drink = 1;
        image_index = frame_count() - 1;
        image_speed = 0;
    }
};
ZK_KIND_ROOT(tstFountain);

TEST_F(Hero, DrinkingAFountainGivesAHitPointAndMarksTheFloor) {
    objPlayer* p = enter();
    set_hp(1, 3, 5);
    G().floor_current = 4;
    auto* f = w().create<tstFountain>(160, 320);
    p->drink_fountain(*f);
    EXPECT_EQ(f->drink, 1);
    EXPECT_EQ(int(f->image_index), 3) << "the last frame";
    EXPECT_EQ(f->image_speed, 0);
    EXPECT_EQ(hp(), 2);
    EXPECT_EQ(bonus(), 5);
    EXPECT_EQ(G().fountain_flag_map.at(4), 1);
    G().floor_current = -1;
}

TEST_F(Hero, HitFromFullLosesTheBonusBelowFullKeepsIt) {
    struct Case {
        int hp_before, bonus_before, hp_after, bonus_after;
    } cases[] = {{3, 7, 2, 0}, {2, 7, 1, 7}};
    for (const Case& c : cases) {
        objPlayer* p = enter();
        set_hp(c.hp_before, 3, c.bonus_before);
        Instance* cause = w().create_by_name("objEnmis", p->x, p->y);
        p->hurt(*cause);
        EXPECT_EQ(hp(), c.hp_after);
        EXPECT_EQ(bonus(), c.bonus_after);
        EXPECT_EQ(G().hit_count, 1);
        EXPECT_EQ(p->invin, objPlayer::kInvinHit);
        EXPECT_EQ(p->flash, 2);
        EXPECT_EQ(p->is_hurt, 1);
        EXPECT_EQ(w().count<objPlayerHurtEffect>(), 1);
        ASSERT_NE(w().first<objUI>(), nullptr) << "the hero brings the HUD";
        EXPECT_GE(w().first<objUI>()->shake_size, 2);
        // The hurt frames go after 20 frames.
        run(objPlayer::kHurtFrames - 1);
        EXPECT_EQ(p->is_hurt, 1);
        run(1);
        EXPECT_EQ(p->is_hurt, 0);
    }
}

TEST_F(Hero, KillingHitThrowsTheBodyWithAFastCause) {
    objPlayer* p = enter();
    set_hp(1, 3, 0);
    G().save_current = -1;
    Instance* cause = w().create_by_name("objEnmis", p->x - 30, p->y);
    cause->hspeed = 3;  // moving right at 3 px/frame
    const double hx = p->x, hy = p->y;
    p->hurt(*cause);
    EXPECT_FALSE(p->alive());
    EXPECT_EQ(G().hit_count, 0) << "the killing hit is not counted";
    auto* body = w().first<objPlayerDead>();
    ASSERT_NE(body, nullptr);
    EXPECT_DOUBLE_EQ(double(body->x), hx + 10);
    EXPECT_DOUBLE_EQ(double(body->y), hy);
    EXPECT_GE(body->hsp, 3 * 0.3 + 1.75);
    EXPECT_LE(body->hsp, 3 * 0.4 + 2.5);
    EXPECT_GE(body->vsp, -4);
    EXPECT_LE(body->vsp, -3.25);
    EXPECT_EQ(w().count(KindRegistry::global().find("objGameOver")), 1);
    EXPECT_EQ(w().count<objPlayerHurtEffect>(), 1);
    // A slow cause pushes the body away from itself: this one is on his right.
    objPlayer* q = enter();
    set_hp(1, 3, 0);
    Instance* slow = w().create_by_name("objEnmis", q->x + 40, q->y);
    q->hurt(*slow);
    body = w().first<objPlayerDead>();
    ASSERT_NE(body, nullptr);
    EXPECT_LE(body->hsp, -1.75);
    EXPECT_GE(body->hsp, -2.5);
}

TEST_F(Hero, DeathIsCountedInTheStorySlot) {
    objPlayer* p = enter();
    G().save_current = 1;
    G().save_status_dead = {0, 4, 0};
    set_hp(1, 3, 0);
    p->hurt(*w().create_by_name("objEnmis", p->x, p->y));
    EXPECT_EQ(G().save_status_dead[1], 5);
    EXPECT_EQ(G().save_status_dead[0], 0);
}

TEST_F(Hero, GameOverStartsAgainAfterItsDelay) {
    objPlayer* p = enter();
    set_hp(1, 3, 0);
    p->hurt(*w().create_by_name("objEnmis", p->x, p->y));
    const Kind* over = KindRegistry::global().find("objGameOver");
    ASSERT_EQ(w().count(over), 1);
    run(149);
    EXPECT_EQ(w().count(over), 1);
    EXPECT_EQ(w().count<objGameOverPopup>(), 0);
    // The picture gives way to Retry and Exit.
    G().hit_count = 3;
    run(1);
    EXPECT_EQ(w().count(over), 0);
    auto* popup = w().first<objGameOverPopup>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(G().hit_count, 3);
    // Retry: outside any floor there is no list of rooms to start again, but
    // play resets for a new game.
    ButtonPressed retry{popup->button_retry};
    w().send(*popup, retry);
    EXPECT_EQ(G().hit_count, 0);
    EXPECT_EQ(hp(), 3);
    EXPECT_EQ(popup->show_ground, 0);
}

TEST_F(Hero, PerfectModeStartsAgainByItself) {
    objPlayer* p = enter();
    G().floor_current_mode = 1;
    set_hp(1, 1, 0);
    p->hurt(*w().create_by_name("objEnmis", p->x, p->y));
    const Kind* perfect = KindRegistry::global().find("objGameOverPerfect");
    ASSERT_EQ(w().count(perfect), 1);
    EXPECT_EQ(w().count(KindRegistry::global().find("objGameOver")), 0);
    run(99);
    EXPECT_EQ(w().count(perfect), 1);
    run(1);
    EXPECT_EQ(w().count(perfect), 0);
}

TEST_F(Hero, CrushKillsEvenWhileInvincibleAndLeavesNoBody) {
    StandIns stand_ins;
    // A rising floor whose top is at 330 lifts him to it; a wall 20 px above
    // his head once lifted (rows 280..299) is within 4 px of it.
    objPlayer* p = enter("objPlayer 140 340\nobjWall 140 280\ntstRisingFloor 0 330 xscale=15\n");
    ASSERT_GT(p->invin, 0);
    G().hit_count = 0;
    run(1);
    EXPECT_EQ(hero(), nullptr);
    EXPECT_EQ(hp(), 0);
    EXPECT_EQ(w().count<objPlayerDead>(), 0) << "a crush leaves no body";
    EXPECT_EQ(w().count<objPlayerHurtEffect>(), 1);
    EXPECT_EQ(G().hit_count, 0);
    EXPECT_EQ(w().count(KindRegistry::global().find("objGameOver")), 1);
    // With nothing above him the rising floor only carries him.
    objPlayer* q = enter("objPlayer 140 340\ntstRisingFloor 0 330 xscale=15\n");
    run(1);
    EXPECT_EQ(hero(), q);
    EXPECT_EQ(q->floor_frame, 1);
}

TEST_F(Hero, BreakableFloorBreaksAndHeJumps) {
    objPlayer* p = enter("objPlayer 140 320\nobjBreakableWall 140 320\n");
    ASSERT_EQ(w().count<objBreakableWall>(), 1);
    run(1);
    EXPECT_EQ(p->floor_frame, 1);
    EXPECT_EQ(p->vsp, objPlayer::kJumpSpeed);
    EXPECT_EQ(w().count<objBreakableWall>(), 0);
    EXPECT_EQ(w().count(KindRegistry::global().find("objPiece")), 4);
}

TEST_F(Hero, DoorIsTakenOnTheLandingFrameOnly) {
    // An open door (no core is lit) that he rises through first: nothing
    // happens while he passes it in the air.
    int target = -1;
    g().transition_start = [&](Game&, int, int room) {
        target = room;
        return true;
    };
    objPlayer* p = enter("objPlayer 140 340\nobjDoor 150 220\n");
    Instance* door = w().nth(KindRegistry::global().find("objDoor"), 0);
    ASSERT_NE(door, nullptr);
    ASSERT_EQ(int(door->image_index), 1);
    run(1);  // the first landing, on the floor, far below the door
    EXPECT_EQ(target, -1);
    // Rising through the door's box: no landing, no door.
    bool overlapped = false;
    for (int f = 0; f < 40; ++f) {
        run(1);
        overlapped |= w().overlaps(*p, *door);
        EXPECT_EQ(target, -1);
    }
    EXPECT_TRUE(overlapped);
    // Now a door where he lands: taken on that frame.
    objPlayer* q = enter("objPlayer 140 340\nobjDoor 150 320\n");
    run(1);
    EXPECT_EQ(q->floor_frame, 1);
    // Outside a floor the next room of the order follows; this hand-made
    // room has no place in the order, so the menu does.
    EXPECT_EQ(target, g().room_index("rmMenu"));
    EXPECT_TRUE(q->alive()) << "outside a floor he stays";
    g().transition_start = nullptr;
}

TEST_F(Hero, PlayTimeCountsOnlyInAStorySlot) {
    objPlayer* p = enter();
    G().save_current = 0;
    G().save_status_time = {0, 0, 0};
    run(6 * 10);
    EXPECT_EQ(G().save_status_time[0], 10);
    EXPECT_EQ(p->time_save, 10);
    // At the cap the clock stops for the rest of the room.
    G().save_status_time[0] = objPlayer::kClockCap;
    run(30);
    EXPECT_EQ(G().save_status_time[0], objPlayer::kClockCap);
    G().save_status_time[0] = 0;
    run(30);
    EXPECT_EQ(G().save_status_time[0], 0);
    // No slot: nothing is counted.
    enter();
    G().save_current = -1;
    run(60);
    EXPECT_EQ(G().save_status_time, (std::array<int, 3>{0, 0, 0}));
}

TEST_F(Hero, PublishesHisReferencePoint) {
    objPlayer* p = enter();
    EXPECT_DOUBLE_EQ(G().player_x, 150);
    EXPECT_DOUBLE_EQ(G().player_y, 325);
    run(5);
    EXPECT_DOUBLE_EQ(G().player_x, p->x + 10);
    EXPECT_DOUBLE_EQ(G().player_y, p->y - 15);
}

// Pure white pixels and pixels that differ from `base` inside the hero's
// 24 x 32 frame on the view.
struct Region {
    int white = 0;
    std::vector<uint8_t> rgb;
};
Region region_of(Game& g, const objPlayer& p) {
    g.draw();
    const Image& img = g.view_surface.image();
    Region r;
    const int left = int(p.x + 10 - 12 - g.world.view.x), top = int(p.y - 32 - g.world.view.y);
    for (int yy = top; yy < top + 32; ++yy)
        for (int xx = left; xx < left + 24; ++xx) {
            if (xx < 0 || yy < 0 || xx >= img.w || yy >= img.h) continue;
            const uint8_t* px = img.at(xx, yy);
            r.white += px[0] == 255 && px[1] == 255 && px[2] == 255;
            r.rgb.insert(r.rgb.end(), px, px + 3);
        }
    return r;
}

TEST_F(Hero, DrawnWhiteWhileFlashingAndBlinkingWhileInvincible) {
    objPlayer* p = enter();
    // The room's light shades him by where he stands; this is about his own
    // pixels, so the room is left unlit.
    w().with<objRoomLight>([](objRoomLight& l) { l.visible = false; });
    run(20);       // in the air, away from the floor's art
    p->invin = 2;  // blink phase: not drawn
    const Region hidden = region_of(g(), *p);
    p->invin = -1;  // drawn steadily
    const Region shown = region_of(g(), *p);
    EXPECT_NE(hidden.rgb, shown.rgb);
    p->invin = 5;  // 5 mod 4 = 1: a visible blink frame
    EXPECT_EQ(region_of(g(), *p).rgb, shown.rgb);
    p->flash = 1;
    const Region white = region_of(g(), *p);
    EXPECT_GT(white.white, shown.white + 100) << "a white silhouette";
    // Facing left mirrors him about his centre line: the same pixels, reversed.
    p->flash = 0;
    p->xscale = -1;
    const Region left = region_of(g(), *p);
    EXPECT_NE(left.rgb, shown.rgb);
    auto at = [](const Region& r, int row, int col) {
        const size_t i = size_t((row * 24 + col) * 3);
        return std::array<uint8_t, 3>{r.rgb[i], r.rgb[i + 1], r.rgb[i + 2]};
    };
    int compared = 0;
    for (int row = 0; row < 32; ++row)
        for (int col = 0; col < 24; ++col) {
            const int m = 23 - col;
            if (at(shown, row, m) == at(hidden, row, m)) continue;  // background there
            ++compared;
            ASSERT_EQ(at(left, row, col), at(shown, row, m)) << "row " << row << " col " << col;
        }
    EXPECT_GT(compared, 200);
}

TEST_F(Hero, BodyReboundsFromFloorsAndWalls) {
    enter("");
    // Landing at 4 px/frame: back up at 18.5% of that, lying.
    auto* body =
        static_cast<objPlayerDead*>(w().create_by_name("objPlayerDead", 150, kFloorTop - 2));
    body->vsp = 4;
    body->hsp = 0;
    run(1);
    EXPECT_NEAR(body->vsp, -0.74, 1e-12);
    EXPECT_EQ(int(body->image_index), 1);
    EXPECT_DOUBLE_EQ(double(body->y), kFloorTop);
    // Thrown at the left wall: back at 70%, and it faces away from its travel.
    auto* thrown = static_cast<objPlayerDead*>(w().create_by_name("objPlayerDead", 31, 200));
    thrown->hsp = -3;
    thrown->vsp = 0;
    run(1);
    EXPECT_NEAR(thrown->hsp, 2.1, 1e-12);
    EXPECT_EQ(thrown->xscale, -1);
    EXPECT_EQ(thrown->bbox_left(), 20);
}

TEST_F(Hero, StandingHeroWalksInDarkensAndGoes) {
    enter("");
    auto* s = static_cast<objPlayerStand*>(w().create_by_name("objPlayerStand", 140, 340));
    run(objPlayerStand::kStandFrames - 1);
    EXPECT_EQ(s->fade, 0);
    EXPECT_EQ(s->sprite()->name, "sprPlayerStand");
    run(1);
    EXPECT_EQ(s->fade, 1);
    EXPECT_EQ(s->sprite()->name, "sprPlayerWalk");
    // Fifty frames to black, then twenty to nothing.
    run(49);
    EXPECT_EQ(s->blend, 1);
    EXPECT_EQ(s->image_blend, 0x000000u);
    EXPECT_DOUBLE_EQ(s->image_alpha, 1);
    const InstanceId id = s->id;
    run(19);
    EXPECT_NE(w().find(id), nullptr);
    run(1);
    EXPECT_EQ(w().find(id), nullptr);
}

// An enemy that counts the beam's hits; its sprite's centre is (x, y - 16).
class tstTarget : public objEnP {
    ZK_KIND_BODY(tstTarget)
  public:
    int hits = 0;
    void on_create() override {
        objEnP::on_create();
        set_sprite(&game_of(*this).sprites.get("sprPlayerDead"));
    }
    static void describe(KindSetup<tstTarget>& k) { k.answer<BeamHit>(&tstTarget::on_beam); }
    void on_beam(BeamHit& m) {
        ++hits;
        m.beam.reach(centre_x(), centre_y(), beam_piece_look());
    }
};
ZK_KIND(tstTarget, objEnP);

TEST_F(Hero, BeamHitsEveryEnemyAndAimsAtTheLast) {
    enter("");
    auto* a = w().create<tstTarget>(40, 56);
    auto* b = w().create<tstTarget>(200, 116);
    auto* beam = w().create<objPlAtk>(100, 300);
    EXPECT_EQ(a->hits, 1);
    EXPECT_EQ(b->hits, 1);
    // Drawn once, from the core's centre to the last enemy's centre (200, 100).
    EXPECT_NEAR(beam->image_angle, std::atan2(200.0, 100.0) * 180 / M_PI, 1e-9);
    EXPECT_NEAR(beam->image_xscale * beam->sprite()->width, std::hypot(100.0, 200.0), 1e-9);
    EXPECT_EQ(beam->image_yscale, 4);
    EXPECT_EQ(w().count(KindRegistry::global().find("objDust2")), 10);
    // It fades by its height: gone on its 45th frame.
    const InstanceId id = beam->id;
    run(44);
    EXPECT_NE(w().find(id), nullptr);
    run(1);
    EXPECT_EQ(w().find(id), nullptr);
}

TEST_F(Hero, BeamKnocksPiecesOffAllButExtraBosses) {
    struct Case {
        int cls;
        int pieces;
        const char* sprite;
    } cases[] = {{0, 2, "sprEnemyParticle"},
                 {1, 2, "sprEnemyParticleBlack"},
                 {2, 0, ""},
                 {3, 2, "sprEnemyParticle"}};
    const Kind* piece = KindRegistry::global().find("objPiece");
    for (const Case& c : cases) {
        enter("");
        auto* e = w().create<tstTarget>(100, 116);
        e->is_boss = c.cls;
        w().create<objPlAtk>(100, 300);
        EXPECT_EQ(w().count(piece), c.pieces) << "class " << c.cls;
        if (c.pieces) {
            EXPECT_EQ(w().nth(piece, 0)->sprite()->name, c.sprite);
            EXPECT_EQ(w().nth(piece, 0)->depth, 102);
        }
    }
}

TEST_F(Hero, BeamWithoutEnemiesKeepsItsShape) {
    enter("");
    auto* beam = w().create<objPlAtk>(100, 300);
    EXPECT_EQ(beam->image_angle, 0);
    EXPECT_EQ(beam->image_xscale, 1);
    EXPECT_EQ(beam->image_yscale, 4);
}

}  // namespace
}  // namespace zk
