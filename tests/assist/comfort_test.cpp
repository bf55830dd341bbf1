// What the player sees with the assists and comforts: the landing arc is the
// hero's own path, a shake at 0 % leaves the drawn view still, and a room
// cleared with reduced flashes never turns the view white.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/camera.h"
#include "core/display/comfort.h"
#include "engine/core/room.h"
#include "platform/headless/input_script.h"
#include "play/hud/hud.h"
#include "play/sim_hooks.h"
#include "play/validation/room_validator.h"
#include "player/player.h"
#include "tests/assist/assist_support.h"

namespace zk {
namespace {

// The view's mean brightness, 0 (black) to 1 (white): the mean of every
// pixel's red, green and blue.
double mean_brightness(const Image& img) {
    double sum = 0;
    for (size_t i = 0; i + 3 < img.rgba.size(); i += 4)
        sum += img.rgba[i] + img.rgba[i + 1] + img.rgba[i + 2];
    return img.w > 0 && img.h > 0 ? sum / (3.0 * 255 * img.w * img.h) : 0;
}

std::string dump(Game& g) {
    nlohmann::json j;
    g.dump_state(j);
    return j.dump();
}

// [SECTION] the landing arc

// A room of the closed box with the hero on its floor and a one-way ledge
// and a wall block to meet on the way.
constexpr const char* kArcRoom = R"([terrain]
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
#.........#...#
#.........#...#
#.............#
#.............#
#..-----......#
#.............#
#.............#
###############
[entities]
objPlayer 100 340
)";

TEST(ArcPreview, ItsPointsAreTheHerosPathWhileTheInputHolds) {
    struct Case {
        const char* what;
        int from;  // frames played before the preview is taken
        Key held;  // Key::Enter: nothing that steers
    };
    const Case cases[] = {
        {"straight up and down off the floor", 2, Key::Enter},
        {"from the top of a jump", 34, Key::Enter},
        {"steered right into the wall block", 2, Key::Right},
        {"steered left onto the one-way ledge", 20, Key::Left},
        {"steered left from high up", 40, Key::Left},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AssistGame a("arc_preview = 1\n");
        ASSERT_TRUE(a.booted);
        Game& g = a.game;
        std::vector<std::string> errors;
        RoomDef def = parse_room(kArcRoom, "tstArcRoom", &g.rooms->default_legend(), errors);
        ASSERT_TRUE(errors.empty()) << errors.front();
        g.global.run_assist.arc_preview = 1;
        g.world.start_room_def(def);
        InputFrame in;
        if (c.held != Key::Enter) in.keys[size_t(c.held)] = true;
        // The hold starts at once, so the steering is the same from here on.
        for (int f = 0; f < c.from; ++f)
            g.frame(in);
        objPlayer* hero = g.world.first<objPlayer>();
        ASSERT_NE(hero, nullptr);
        const std::string before = dump(g);
        const std::vector<ArcPoint> arc = hero->predict_arc();
        EXPECT_EQ(dump(g), before) << "the preview moved something";
        ASSERT_GE(arc.size(), 2u);
        ASSERT_LT(arc.size(), size_t(objPlayer::kArcFrames)) << "the arc never lands";
        for (size_t i = 0; i < arc.size(); ++i) {
            g.frame(in);  // drawn with the preview on, as in play
            ASSERT_EQ(g.world.first<objPlayer>(), hero);
            EXPECT_EQ(arc[i].x, hero->x + 10) << "point " << i;
            EXPECT_EQ(arc[i].y, double(hero->y)) << "point " << i;
        }
        // The last point is a landing: he jumps off it on that very frame.
        EXPECT_EQ(hero->floor_frame, 1);
    }
}

// [SECTION] shake and flashes in play

// Floor 101 started at once, run until its hero stands in the first room.
void start_first_room(AssistGame& a) {
    a.start_floor(101);
    for (int f = 0; f < 240 && !a.game.world.first<objPlayer>(); ++f)
        step_game(a.game);
}

TEST(ShakeStrength, AtZeroTheDrawnViewHoldsStillThroughAShake) {
    for (const int tenths : {0, 5, 10}) {
        SCOPED_TRACE(std::to_string(tenths * 10) + " %");
        AssistGame a("shake = " + std::to_string(tenths) + "\n");
        ASSERT_TRUE(a.booted);
        start_first_room(a);
        Game& g = a.game;
        objUI* ui = g.world.first<objUI>();
        ASSERT_NE(ui, nullptr);
        int shaken_frames = 0, off_frames = 0;
        double largest = 0;
        for (int f = 0; f < 40; ++f) {
            if (f % 10 == 0) screen_shake(g, 12);
            step_game(g);
            ViewDrawShift shift;
            g.world.broadcast(shift);
            const View& v = g.world.view;
            const double still_x = std::round(ui->view_current_x - v.width / 2.0);
            const double still_y = std::round(ui->view_current_y - v.height / 2.0);
            if (v.x != still_x || v.y != still_y) ++shaken_frames;
            const double off =
                std::max(std::abs(v.x + shift.dx - still_x), std::abs(v.y + shift.dy - still_y));
            if (off > 0) ++off_frames;
            largest = std::max(largest, off);
        }
        // The game's own view shakes whatever the player chose.
        EXPECT_GT(shaken_frames, 20);
        if (tenths == 0) {
            EXPECT_EQ(off_frames, 0);
        } else {
            EXPECT_GT(off_frames, 10);
            // Half the strength, half the reach (12 px, rounded).
            EXPECT_LE(largest, tenths == 5 ? 6.5 : 12.5);
        }
    }
}

// The first room of 1F played to its clear along the validator's route; the
// brightest frame from the room's start to 60 frames after its door opens.
double brightest_clear(bool reduced, bool& cleared) {
    AssistGame a(reduced ? "reduced_flashes = 1\n" : "");
    cleared = false;
    if (!a.booted) return -1;
    SimSession session(a.game);
    start_first_room(a);
    Game& g = a.game;
    ValidatorOptions o;
    o.max_expansions = 20000;
    const ValidationResult r = validate_current_room(g, o);
    if (!r.ok) return -1;
    InputScript route;
    std::string err;
    if (!route.parse(r.script, err)) return -1;
    const uint64_t first = a.platform.frames_polled();
    for (InputEvent e : route.events()) {
        e.frame += first;
        a.platform.script().add(e);
    }
    const int room = g.world.room();
    double brightest = 0;
    int after_clear = -1;
    for (int f = 0; f < r.route_frames + 240 && after_clear < 60; ++f) {
        step_game(g);
        if (g.world.room() != room) break;
        brightest = std::max(brightest, mean_brightness(g.view_surface.image()));
        if (after_clear >= 0) ++after_clear;
        if (after_clear < 0 && g.world.count(KindRegistry::global().find("objFlash")) > 0)
            after_clear = 0;
    }
    cleared = after_clear >= 0;
    return brightest;
}

TEST(ReducedFlashes, ARoomClearNeverTurnsTheViewWhite) {
    bool cleared = false;
    const double full = brightest_clear(false, cleared);
    ASSERT_TRUE(cleared) << "the route never struck the last core";
    // The last core's flash as it always was: the whole view white.
    EXPECT_GT(full, 0.9);
    const double reduced = brightest_clear(true, cleared);
    ASSERT_TRUE(cleared);
    // The bound: a dimmed flash over the lit room stays under 0.4.
    EXPECT_LT(reduced, 0.4) << "brightest frame " << reduced;
    EXPECT_GT(reduced, 0.0);
}

// [SECTION] large captions

TEST(LargeCaptions, TheHudsCaptionsGrowAndNothingElseChanges) {
    std::vector<Image> shots;
    std::vector<std::string> states;
    for (const bool large : {false, true}) {
        AssistGame a(large ? "large_captions = 1\n" : "");
        ASSERT_TRUE(a.booted);
        start_first_room(a);
        a.run(90);
        shots.push_back(a.game.view_surface.image());
        states.push_back(dump(a.game));
    }
    EXPECT_EQ(states[0], states[1]) << "a comfort changed the play";
    const Image& small = shots[0];
    const Image& big = shots[1];
    ASSERT_EQ(small.w, big.w);
    ASSERT_EQ(small.h, big.h);
    // Only the foot of the view, where the strip and the caption are, may
    // differ; there the floor caption's letters stand twice as tall.
    const int foot = small.h - 70;
    for (int y = 0; y < foot; ++y)
        for (int x = 0; x < small.w; ++x)
            ASSERT_EQ(std::memcmp(small.at(x, y), big.at(x, y), 4), 0) << x << "," << y;
    // Rows of light letters under the strip, about the view's centre line.
    auto caption_rows = [&](const Image& im) {
        int rows = 0;
        for (int y = im.h - 25; y < im.h; ++y) {
            bool lit = false;
            for (int x = im.w / 2 - 20; x < im.w / 2 + 20; ++x) {
                const uint8_t* p = im.at(x, y);
                lit = lit || p[0] + p[1] + p[2] > 450;
            }
            rows += lit;
        }
        return rows;
    };
    EXPECT_GE(caption_rows(small), 4);
    EXPECT_GE(caption_rows(big), 2 * caption_rows(small) - 1);
}

}  // namespace
}  // namespace zk
