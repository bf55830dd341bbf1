// The Challenge's scoring: the counter's strikes, combos and hits, the two
// display helpers, and the result screen's bonuses and local table.
#include <gtest/gtest.h>

#include <vector>

#include "core/game_flow/game_flow.h"
#include "core/game_flow/score_counter.h"
#include "core/messages.h"
#include "frontend/results/challenge.h"
#include "frontend/results/results.h"
#include "stage/cores.h"
#include "tests/results/fixture.h"

namespace zk {
namespace {

// Checks the Challenge's points from the strike to the saved result. The counter adds up strikes
// and combos during the run, then the result screen takes its score and best combo together with
// floor_current_number, forms three row totals and enters their sum in the local table. Most tests
// call challenge() for a fresh run, feed the counter by hand and create the result screen
// themselves instead of playing to it. Rooms and frames still matter, because combos decay by the
// frame and only while cores remain.
class Scoring : public ResultsGame {
  protected:
    // A Challenge run in its first room (whose cores are lit).
    objUIScoreCounter* challenge() {
        game_set_floor(G(), 2);
        game_start(g(), kFadeNone);
        run(1);
        auto* c = w().first<objUIScoreCounter>();
        // These are EXPECTs because a function that returns a value cannot use ASSERT, so callers
        // that go on to use the pointer check it themselves.
        EXPECT_NE(c, nullptr);
        // A lit core is a precondition of the decay test: with none left in the room a combo is
        // held instead of counting down.
        EXPECT_GT(cores_lit(w(), kind_of<objCoreP>()), 0);
        return c;
    }
};

// The step shrinks with the distance left, and its size is full of nines so that the lower digits
// change too. Towards 12345, a gap of 12345 moves 3579, a gap of 8766 moves 579, a gap of 660
// moves 79, a gap of 28 moves 9 and a gap of 1 moves 1. It therefore lands exactly on the target
// without overshooting.
TEST(FollowInteger, CountsFrom0To12345In27FramesRollingEveryDigit) {
    std::vector<int> shown;
    int v = 0;
    // The cap of 100 ends the loop with a failed comparison if the value ever stops short of its
    // target.
    while (v != 12345 && shown.size() < 100) {
        v = follow_integer(v, 12345);
        shown.push_back(v);
    }
    const std::vector<int> want = {3579,  4158,  4737,  5316,  5895,  6474,  7053,  7632,  8211,
                                   8790,  9369,  9948,  10527, 11106, 11685, 11764, 11843, 11922,
                                   12001, 12080, 12159, 12238, 12317, 12326, 12335, 12344, 12345};
    EXPECT_EQ(shown, want);
    // The same steps work downwards and from below zero: 500 to 0 moves by 79 to 421, and -3 moves
    // up by 1. A value already at its target stays there.
    struct Case {
        int current, target, next;
    } cases[] = {{500, 0, 421}, {7, 7, 7}, {-3, 0, -2}, {20000, 0, 16421}, {5, 0, 4}};
    for (const Case& c : cases)
        EXPECT_EQ(follow_integer(c.current, c.target), c.next) << c.current << " to " << c.target;
}

// Padding goes on the left and only fills what is missing, so an empty text becomes all padding
// and a text wider than the field is not cut.
TEST(StringPadding, PadsToTheWidthAndLeavesLongTextsAlone) {
    struct Case {
        const char *text, *pad;
        int width;
        const char* out;
    } cases[] = {{"7", "0", 2, "07"},
                 {"12", "0", 2, "12"},
                 {"123", "0", 2, "123"},
                 {"", "0", 2, "00"},
                 {"5", " ", 3, "  5"}};
    for (const Case& c : cases)
        EXPECT_EQ(string_padding(c.text, c.width, c.pad), c.out) << c.text;
}

TEST_F(Scoring, StrikesAtFrames0_100And150Score700_705And710) {
    auto* c = challenge();
    ASSERT_NE(c, nullptr);
    struct Strike {
        int at;  // frame of the room
        int gained, bonus;
    } strikes[] = {{0, 700, 0}, {100, 705, 5}, {150, 710, 10}};
    int frame = 0;
    for (const Strike& s : strikes) {
        // The table holds absolute frames, so this runs only the difference: 0, then 100, then 50.
        // Both gaps are under the 200 frames after which a combo starts to fall, so the bonus
        // climbs from 0 to 5 to 10.
        run(s.at - frame);
        frame = s.at;
        const int before = c->score();
        c->report_strike(100, 100);
        EXPECT_EQ(c->score() - before, s.gained) << "frame " << s.at;
        EXPECT_EQ(c->bonus_value(), s.bonus);
    }
    // 700 + 705 + 710. The bonus is added to each strike's points as well as being kept as the
    // combo's value.
    EXPECT_EQ(c->score(), 2115);
    EXPECT_EQ(c->max_bonus_value(), 10);
    EXPECT_EQ(w().count<objUIScoreText>(), 2) << "a +n for each combo strike";
    auto* text = w().first<objUIScoreText>();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->animate, 1) << "the older text ends its flash";
    // No doors taken makes the third row 0. The first row is the counter's score, and the second
    // is 100 for a best combo of 10.
    G().floor_current_number = 0;
    auto* screen = static_cast<objGameOverChallenge*>(
        w().create_kind(role_kind<RoleGameOverChallenge>(), 0, 0));
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->total, (std::vector<int>{2115, 100, 0}));
    EXPECT_EQ(w().count<objUIScoreCounter>(), 0) << "the counter goes with the run";
}

TEST_F(Scoring, AComboDecaysAfter200FramesAndAHitBreaksItAtOnce) {
    struct Case {
        const char* what;
        bool hit;
        int wait;                // frames after the third strike before looking
        std::vector<int> bonus;  // the bonus on each following frame
    } cases[] = {
        // Held for 199 frames; on the 200th a point goes, then one every 3.
        {"no hit", false, 198, {10, 9, 9, 9, 8, 8, 8, 7}},
        // A hit: 9 at once, 8 three frames later.
        {"a hit", true, 0, {9, 9, 9, 8, 8, 8, 7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starting the run again gives each case a counter at zero, which the exact score at the
        // end relies on.
        auto* sc = challenge();
        ASSERT_NE(sc, nullptr);
        for (int i = 0; i < 3; ++i)
            sc->report_strike(50, 50);
        ASSERT_EQ(sc->bonus_value(), 10);
        // With no hit, 198 frames pass here and the loop's first look is at frame 199, still 10.
        // Its second look is at frame 200, where the bonus drops to 9.
        run(c.wait);
        std::vector<int> seen;
        if (c.hit) {
            sc->report_hit();
            // Recorded before any frame runs, because the hit must take its point inside the call
            // itself. The loop then fills in the frames after it.
            seen.push_back(sc->bonus_value());
        }
        while (seen.size() < c.bonus.size()) {
            run(1);
            seen.push_back(sc->bonus_value());
        }
        EXPECT_EQ(seen, c.bonus);
        EXPECT_EQ(sc->max_bonus_value(), 10) << "the best combo stays";
        EXPECT_EQ(sc->score(), 700 + 705 + 710) << "the points earned stay";
    }
}

TEST_F(Scoring, AComboWithEveryCoreStruckIsHeldUntilTheNextRoomStarts) {
    auto* c = challenge();
    ASSERT_NE(c, nullptr);
    c->report_strike(50, 50);
    c->report_strike(50, 50);
    // Every core of the room struck: nothing counts the combo down.
    w().with<objCoreP>([](objCoreP& core) { core.destroy(); });
    // Twice the time a combo normally holds, so an unchanged 5 shows that the countdown is stopped
    // and not just slow.
    run(400);
    EXPECT_EQ(c->bonus_value(), 5);
    EXPECT_EQ(c->bonus_enabled, 1);
    // Going to the same room still counts as a room start, and it happens in the next frame. The
    // counter outlives the change with its 1405 points, losing only the combo.
    w().room_goto(w().room());
    run(1);
    EXPECT_EQ(c->bonus_value(), 0);
    EXPECT_EQ(c->bonus_enabled, 0);
    EXPECT_EQ(c->score(), 1405);
    EXPECT_TRUE(c->visible) << "shown once the hero is in the room";
}

TEST_F(Scoring, TheFloorBonusIs2000ForEveryDoorTaken) {
    struct Case {
        const char* what;
        int doors;
        int bonus;
    } cases[] = {
        {"dying in the first room", 0, 0},
        {"dying in the fourth room", 3, 6000},
        {"the last boss felled", 12, 24000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        challenge();
        // Stands in for walking through the doors: the bonus is this number times 2000, so 3 gives
        // 6000. It has to be set before the screen is created, since the totals are formed then.
        G().floor_current_number = c.doors;
        auto* screen = static_cast<objGameOverChallenge*>(
            w().create_kind(role_kind<RoleGameOverChallenge>(), 0, 0));
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->total[2], c.bonus);
        screen->destroy();
    }
}

TEST_F(Scoring, TheLocalTableKeepsTheTenBestAndOlderEqualScoresFirst) {
    struct Case {
        const char* what;
        int result;
        bool kept;
        int at;  // where it went, -1 nowhere
    } cases[] = {
        {"equal to all ten: not kept", 5000, false, -1},
        {"better: first, the last 5000 drops", 5001, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Refilled for each case, because an accepted score shifts the whole table.
        G().local_scores = 10;
        G().local_score_point.assign(10, 5000);
        G().local_score_date.assign(10, 46000.0);
        EXPECT_EQ(local_scores_insert(G(), c.result, 46100.5), c.kept);
        EXPECT_EQ(G().local_scores, 10);
        ASSERT_EQ(G().local_score_point.size(), 10u);
        ASSERT_EQ(G().local_score_date.size(), 10u);
        for (int i = 0; i < 10; ++i) {
            const bool ours = i == c.at;
            EXPECT_EQ(G().local_score_point[size_t(i)], ours ? c.result : 5000) << i;
            // With ten equal scores the points alone cannot show which entry moved, so the dates
            // identify the new one and prove that both lists shift together.
            EXPECT_EQ(G().local_score_date[size_t(i)], ours ? 46100.5 : 46000.0) << i;
        }
    }
    // A short table grows; an equal score goes after the older one.
    G().local_scores = 2;
    G().local_score_point = {900, 300};
    G().local_score_date = {1, 2};
    EXPECT_TRUE(local_scores_insert(G(), 300, 3));
    EXPECT_EQ(G().local_score_point, (std::vector<int>{900, 300, 300}));
    // The points would read the same with the two 300s swapped. Only the dates show that the newer
    // one went last.
    EXPECT_EQ(G().local_score_date, (std::vector<double>{1, 2, 3}));
}

TEST_F(Scoring, TheResultIsSavedWithThePlatformsDateAndPosted) {
    challenge()->report_strike(10, 10);
    G().local_scores = 0;
    G().local_score_point.clear();
    G().local_score_date.clear();
    G().floor_current_number = 1;
    const int writes = platform.writes();
    w().create_kind(role_kind<RoleGameOverChallenge>(), 0, 0);
    EXPECT_EQ(platform.writes() - writes, 1);
    ASSERT_EQ(G().local_scores, 1);
    // One strike gives 700 with no combo, and one door adds 2000. No frame has run since the
    // screen was created, so the saving and the posting both belong to its creation.
    EXPECT_EQ(G().local_score_point[0], 2700);
    // The headless platform's 2026-01-01 12:00.
    EXPECT_DOUBLE_EQ(G().local_score_date[0], 46023.5);
    const auto& log = g().debug_log;
    EXPECT_NE(std::find_if(log.begin(), log.end(),
                           [](const std::string& l) {
                               return l.find("leaderboard: Challenge score 2700") !=
                                      std::string::npos;
                           }),
              log.end());
}

TEST_F(Scoring, TheRowsCountOneAfterAnotherAndConfirmBringsUpRetryAndExit) {
    challenge()->report_strike(10, 10);
    G().floor_current_number = 2;
    auto* s = static_cast<objGameOverChallenge*>(
        w().create_kind(role_kind<RoleGameOverChallenge>(), 0, 0));
    ASSERT_NE(s, nullptr);
    run(30);
    EXPECT_EQ(s->current_row(), 0);
    EXPECT_EQ(s->delay[0], 0);
    EXPECT_EQ(s->is_beeping, 1) << "the tick runs while a row counts";
    // What a confirm does depends on the current row's state: it finishes a running count, or cuts
    // short a wait that has not ended. The row itself advances only in the next frame.
    s->confirm();  // the count jumps to its total
    EXPECT_EQ(s->display[0], 700);
    run(1);
    EXPECT_EQ(s->current_row(), 1);
    s->confirm();  // the second row's wait ends
    EXPECT_EQ(s->delay[1], 0);
    // Row 3 is one past the last, meaning all three are done. The lower bound of 30 frames shows
    // that confirming on the second row did not also skip the third, which has 4000 to count.
    const int frames = run_until([&] { return s->current_row() == 3; }, 400);
    EXPECT_GT(frames, 30);
    EXPECT_EQ(s->display, s->total);
    run(1);
    EXPECT_EQ(s->is_beeping, 0);
    s->confirm();
    EXPECT_TRUE(s->alive()) << "input is ignored for 40 frames after the last row";
    run(objGameOverChallenge::kIgnoreInput);
    s->confirm();
    // Checked right after the call, with no frame in between, while the pointer can still be read.
    // The popup takes the screen's place in the same call.
    EXPECT_FALSE(s->alive());
    EXPECT_EQ(w().count<objGameOverPopup>(), 1);
}

TEST_F(Scoring, HoldingTheLeftShiftKeyDrawsTwoGreyGuideLinesOnTheResult) {
    challenge();
    auto* s = static_cast<objGameOverChallenge*>(
        w().create_kind(role_kind<RoleGameOverChallenge>(), 0, 0));
    ASSERT_NE(s, nullptr);
    const View& v = w().view;
    const int cx = int(s->draw_x), cy = v.height / 2;
    auto grey = [&](int x, int y) {
        // Reads the finished picture, so this test covers the drawing itself and not just a flag.
        const uint8_t* p = g().view_surface.image().at(x, y);
        return p[0] == 64 && p[1] == 64 && p[2] == 64;
    };
    struct Case {
        const char* what;
        bool shift;
    } cases[] = {{"Shift held", true}, {"Shift up", false}, {"held again", true}};
    for (const Case& c : cases) {
        InputFrame in;
        in.keys[size_t(Key::Shift)] = c.shift;
        // The frame is run with its own input because the fixture's run() offers no way to hold a
        // key. A new InputFrame per case means Shift is up unless the case sets it, and the third
        // case shows the lines can return.
        g().frame(in);
        for (int dy : {-50, 50}) {
            // Along the whole 160 px, and nothing beyond either end.
            for (int x : {cx - 80, cx, cx + 79})
                EXPECT_EQ(grey(x, cy + dy), c.shift) << c.what << " x " << x << " dy " << dy;
            EXPECT_FALSE(grey(cx - 81, cy + dy)) << c.what;
            EXPECT_FALSE(grey(cx + 80, cy + dy)) << c.what;
            EXPECT_FALSE(grey(cx, cy + dy + 1)) << c.what << ": one pixel high";
        }
    }
}

}  // namespace
}  // namespace zk
