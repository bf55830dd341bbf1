// The logo room: the cards' timings and what skips them, the fade into the
// menu room, and the first run that goes straight into the tutorial.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/audio/audio.h"
#include "frontend/menu/logo.h"
#include "frontend/transitions/transitions.h"
#include "tests/menu/menu_fixture.h"

namespace zk {
namespace {

// What the logo did and on which frame, counted in frames from its room's
// first frame (1 is the first frame it runs).
struct Timeline {
    // For this and the other frame fields, -1 means that it did not happen within the watched
    // frames.
    int started = -1;
    std::vector<int> card_at;  // the frame each later card came up
    int fade = -1;
    int menu = -1;  // the frame at whose end the room became rmMenu
    // Copied while the logo still exists, because the object can no longer be asked once the menu
    // room is up.
    std::vector<int> cards;
    bool sound_stopped_with_fade = false;
};

// Steps the game one frame at a time and notes the first frame on which each change is visible, so
// a result of f means the state after f steps. The limit of 400 is well past the slowest expected
// run, 201 frames.
Timeline watch(test::MenuRun& run, int limit = 400) {
    Timeline t;
    // The logo begins on card 0, so starting from 0 keeps the first card out of card_at.
    int last_card = 0;
    for (int f = 1; f <= limit; ++f) {
        run.run(1);
        // Checked before the logo is looked up, so that reaching the menu ends the watch whether
        // or not a logo remains.
        if (run.w().room_name() == "rmMenu") {
            t.menu = f;
            break;
        }
        const objLogo* logo = run.w().first<objLogo>();
        if (!logo) continue;
        t.cards = logo->cards;
        if (logo->started && t.started < 0) t.started = f;
        if (logo->frame != last_card) {
            t.card_at.push_back(f);
            last_card = logo->frame;
        }
        if (logo->fade && t.fade < 0) {
            t.fade = f;
            // Sampled on the very frame the fade is first seen; a later look could not tell
            // whether the sound stopped with it.
            t.sound_stopped_with_fade = !audio_is_playing(run.g(), "sndLogo");
        }
    }
    return t;
}

// The numbers of the first case add up as 15 + 60 = 75, 75 + 55 = 130 and 130 + 55 = 185 for the
// fade, whose 17 frames end on 201. A press moves only part of that chain. Escape on frame 5
// starts the logo there and shifts all the rest by 10, while a skipped card leaves the running
// timers alone, so the next change still comes at 75.
TEST(Logo, CardsTheirTimesAndWhatSkipsThem) {
    // Without input: 15 frames of black, the first card for 60 frames, the
    // others for 55, then the fade (17 frames, its first the frame it
    // begins) and the menu room.
    struct Case {
        const char* what;
        int runtime;
        // Presses count from 0 and results from 1: a press at 29 is seen by the 30th step, which
        // is why the second card is expected at 30.
        std::vector<std::pair<int, std::string>> presses;  // frame (from 0), key
        int started;
        std::vector<int> card_at;
        // -2 marks the case with three quick presses, which has checks of its own; its card_at and
        // menu values are not used.
        int fade;
        int menu;
    } cases[] = {
        {"no input", kRuntimeDesktop, {}, 15, {75, 130}, 185, 201},
        {"Escape before the start starts at once",
         kRuntimeDesktop,
         {{4, "escape"}},
         5,
         {65, 120},
         175,
         191},
        {"Escape on the first card brings the second; the timer runs on",
         kRuntimeDesktop,
         {{29, "escape"}},
         15,
         {30, 75},
         130,
         146},
        {"Escape on the last card fades at once",
         kRuntimeDesktop,
         {{139, "escape"}},
         15,
         {75, 130},
         140,
         156},
        {"one press a step, three steps",
         kRuntimeDesktop,
         {{0, "escape"}, {9, "escape"}, {19, "escape"}},
         1,
         {10},
         -2,
         0},
        {"a touch skips on a phone",
         kRuntimePhone,
         {{29, "touch:0:500:500"}},
         15,
         {30, 75},
         130,
         146},
        {"Backspace skips on a phone", kRuntimePhone, {{29, "backspace"}}, 15, {30, 75}, 130, 146},
        {"nothing skips on the console",
         kRuntimeSwitch,
         {{4, "escape"}, {29, "pad:back"}, {40, "pad:a"}, {50, "enter"}},
         15,
         {75, 130},
         185,
         201},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::MenuRun run(c.runtime);
        ASSERT_TRUE(run.ok) << "boot never reached the logo";
        ASSERT_EQ(run.w().room_name(), "rmLogo");
        // All input is queued before watch() runs the first frame, because script() counts its
        // frames from the moment it is called.
        for (const auto& [at, key] : c.presses) {
            if (key.rfind("touch:", 0) == 0) {
                run.script(at, key + " down");
                run.script(at + 2, key + " up");
            } else {
                run.press(at, key);
            }
        }
        const Timeline t = watch(run);
        EXPECT_EQ(t.started, c.started);
        if (c.fade == -2) {
            // Three presses in quick succession: start, next card, next card.
            ASSERT_EQ(t.card_at.size(), 2u);
            EXPECT_EQ(t.card_at[0], 10);
            EXPECT_EQ(t.card_at[1], 20);
            // The logo started on frame 1 and the first card's timer takes 60 frames, so it runs
            // out on 61.
            EXPECT_EQ(t.fade, 61) << "the first card's timer, still running, ends the last";
            continue;
        }
        EXPECT_EQ(t.card_at, c.card_at);
        EXPECT_EQ(t.fade, c.fade);
        EXPECT_EQ(t.menu, c.menu);
        // Cards are numbers in the order shown. Only the first differs: 3 on the console, 2 on the
        // other platforms tried here.
        const std::vector<int> order =
            c.runtime == kRuntimeSwitch ? std::vector<int>{3, 0, 1} : std::vector<int>{2, 0, 1};
        EXPECT_EQ(t.cards, order)
            << "the platform's card first, then the studio's and the engine's";
    }
}

TEST(Logo, HurryingToTheFadeStopsTheJingleAtOnce) {
    test::MenuRun run;
    ASSERT_TRUE(run.ok);
    // The black lead-in lasts 15 frames, so after 16 the first card is up and its jingle has
    // begun.
    run.run(16);
    ASSERT_TRUE(audio_is_playing(run.g(), "sndLogo")) << "the jingle plays from the first card";
    run.press(0, "escape");
    run.press(4, "escape");
    run.press(8, "escape");
    // The third press is seen by the ninth step, so the run stops on the frame that begins the
    // fade. With one more frame, fade would no longer have to be 1.
    run.run(9);
    const objLogo* logo = run.w().first<objLogo>();
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(logo->fade, 1);
    EXPECT_EQ(logo->animate, 1) << "the last card shows in full while it fades";
    EXPECT_FALSE(audio_is_playing(run.g(), "sndLogo"));
}

TEST(Logo, TheFadeLeavesAWhiteFlashThatLivesIntoTheMenuRoom) {
    test::MenuRun run;
    ASSERT_TRUE(run.ok);
    const int took = run.run_until([&] { return run.w().room_name() == "rmMenu"; });
    ASSERT_GT(took, 0);
    EXPECT_EQ(run.w().count<objFadeWhite>(), 1);
    EXPECT_EQ(run.w().count<objLogo>(), 0);
    EXPECT_EQ(run.G().floor_current, -1) << "no game is started on the way to the menu";
}

TEST(Logo, AFirstRunGoesFromTheLogoStraightIntoTheTutorial) {
    // No profile is written for this run, so the game boots as it does for a new player.
    test::MenuRun run(kRuntimeDesktop, /*tutorial_done=*/false);
    ASSERT_TRUE(run.ok);
    ASSERT_EQ(run.G().need_tutorial, 1);
    bool saw_menu = false;
    const int took = run.run_until([&] {
        // Kept once true, and looked at before each step, so even a menu room that lasted a single
        // frame would be noticed.
        saw_menu = saw_menu || run.w().room_name() == "rmMenu";
        return run.w().room_name() == "rmTutorial01";
    });
    ASSERT_GT(took, 0) << "the tutorial never came";
    EXPECT_FALSE(saw_menu) << "no title screen on the first run";
    EXPECT_EQ(run.G().save_current, -1);
    EXPECT_EQ(run.w().count<objFadeWhite>(), 1) << "the tutorial opens in the white flash";
}

}  // namespace
}  // namespace zk
