// The menu room: the title screen's start rules on each platform, the
// overlay that brings up the main menu and its music, the main menu's
// buttons and focus, and the phone's back key that leaves the game from the
// first screens.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/audio/audio.h"
#include "frontend/menu/main_menu.h"
#include "frontend/menu/screens.h"
#include "frontend/menu/title.h"
#include "tests/menu/menu_fixture.h"

namespace zk {
namespace {

// A game standing in the menu room's first frame.
struct Menu : test::MenuRun {
    // Jumps from the logo straight into the menu room, so that frame counts in the tests start
    // with the title's first frame. ok turns false unless exactly one title stands there, and
    // tests must check it before going on.
    explicit Menu(int runtime = kRuntimeDesktop) : MenuRun(runtime) {
        if (ok) {
            w().start_room(g().room_index("rmMenu"));
            ok = w().count<objTitle>() == 1;
        }
    }
    // Both lookups search the world anew and give null once the object is gone. Ask again after
    // running frames instead of keeping the pointer.
    objTitle* title() { return w().first<objTitle>(); }
    objMenu* menu() { return w().first<objMenu>(); }
    // Runs until the main menu is up (at most `limit` frames); false if never.
    bool until_menu(int limit = 200) {
        // A result of 0 counts as success too: the menu was already up.
        return run_until([&] { return menu() != nullptr; }, limit) >= 0;
    }
};

// Frames the title's intro takes to reach 1 (its steps of 0.0125).
constexpr int kIntro = 80;

// The intro ends after 80 frames. A press at 75, held for 3, is over before that and must not be
// remembered; one at 82 counts.
TEST(Title, StartIsTakenOnlyOnceTheIntroIsOver) {
    struct Case {
        int press_at;  // frames into the title
        bool starts;
    } cases[] = {
        {10, false}, {40, false}, {kIntro - 5, false}, {kIntro + 2, true}, {kIntro + 60, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE("Enter at frame " + std::to_string(c.press_at));
        Menu m;
        ASSERT_TRUE(m.ok);
        m.press(c.press_at, "enter", 3);
        // The press is seen by step press_at + 1, and three more frames give the overlay time to
        // appear.
        m.run(c.press_at + 4);
        EXPECT_EQ(m.w().count<objTitleOverlay>(), c.starts ? 1 : 0);
        if (!c.starts) {
            ASSERT_NE(m.title(), nullptr);
            EXPECT_EQ(m.title()->closing, 0) << "a press during the intro is forgotten";
        }
    }
}

TEST(Title, EachPlatformStartsWithItsOwnInput) {
    struct Case {
        const char* what;
        int runtime;
        std::vector<std::string> held;  // pressed together
        bool starts;
    } cases[] = {
        {"desktop: Enter", kRuntimeDesktop, {"enter"}, true},
        {"desktop: a pad's Start", kRuntimeDesktop, {"pad:start"}, true},
        {"desktop: Z does not", kRuntimeDesktop, {"z"}, false},
        {"desktop: a click does not", kRuntimeDesktop, {"touch:0:900:500"}, false},
        {"phone: a touch anywhere", kRuntimePhone, {"touch:0:30:40"}, true},
        {"phone: Enter does not", kRuntimePhone, {"enter"}, false},
        {"console: + (Enter)", kRuntimeSwitch, {"pad:start"}, true},
        {"console: L and R together", kRuntimeSwitch, {"pad:lb", "pad:rb"}, true},
        {"console: L alone does not", kRuntimeSwitch, {"pad:lb"}, false},
        {"console: R alone does not", kRuntimeSwitch, {"pad:rb"}, false},
        {"desktop: both shoulders do not", kRuntimeDesktop, {"pad:lb", "pad:rb"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Menu m(c.runtime);
        ASSERT_TRUE(m.ok);
        // With the intro over, a refused input can only be refused for its kind and not for coming
        // too early.
        m.run(kIntro + 5);
        // All go down on the same frame and are held for 6, so the two shoulder buttons overlap.
        for (const std::string& k : c.held)
            m.press(0, k, 6);
        m.run(8);
        EXPECT_EQ(m.w().count<objTitleOverlay>(), c.starts ? 1 : 0);
    }
}

// Follows one press through the whole change of screens. The title needs 13 frames to close and
// the menu another 17, which makes the 30 counted from the overlay. Along the way each new object
// is given a depth one smaller than the last: title, overlay, menu.
TEST(Title, ClosesIn13FramesWhileTheOverlayBringsTheMenuAndItsMusic) {
    Menu m;
    ASSERT_TRUE(m.ok);
    ASSERT_EQ(m.w().count<objTitleBackground>(), 1);
    m.run(kIntro + 5);
    EXPECT_FALSE(audio_is_playing(m.g(), "sndMenu")) << "the title screen plays no music";
    m.press(0, "enter");
    m.run(1);
    ASSERT_NE(m.title(), nullptr);
    EXPECT_EQ(m.title()->closing, 1);
    const objTitleOverlay* o = m.w().first<objTitleOverlay>();
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->depth, m.title()->depth - 1);
    // Counting starts after the frame that took the press, so that frame is not part of the 13.
    const int gone = m.run_until([&] { return m.title() == nullptr; });
    EXPECT_EQ(gone, 13) << "13 frames after the press";
    const int up = m.run_until([&] { return m.menu() != nullptr; });
    EXPECT_EQ(gone + up, 30) << "the menu comes 30 frames after the overlay";
    EXPECT_TRUE(audio_is_playing(m.g(), "sndMenu"));
    EXPECT_EQ(m.menu()->depth, m.w().first<objTitleOverlay>()->depth - 1);
}

TEST(Title, WithTheMusicOffTheMenuComesInSilence) {
    Menu m;
    ASSERT_TRUE(m.ok);
    // Switched off before Enter is pressed, as the overlay starts the music together with the
    // menu.
    audio_set_music_on(m.g(), false);
    m.run(kIntro + 5);
    m.press(0, "enter");
    ASSERT_TRUE(m.until_menu());
    EXPECT_FALSE(audio_is_playing(m.g(), "sndMenu"));
}

// The press that closes the title is still down when the menu appears with story mode in focus.
// The menu may show it but must wait for a new press.
TEST(MainMenu, TheConfirmPressThatLeftTheTitleDoesNotOpenStoryMode) {
    Menu m;
    ASSERT_TRUE(m.ok);
    m.run(kIntro + 5);
    // Enter is held from the title's start until well after the menu is up.
    m.script(0, "enter down");
    ASSERT_TRUE(m.until_menu());
    // Long enough for a held key to have acted if the menu took it for a press.
    m.run(20);
    ASSERT_NE(m.menu(), nullptr) << "held, the press opened story mode";
    auto* story = m.w().find_as<objButtonParent>(m.menu()->button_story_mode);
    ASSERT_NE(story, nullptr);
    EXPECT_EQ(story->navigate_hovered, 1);
    EXPECT_EQ(story->navigate_pressed, 1) << "holding only shows the press";
    // The id is kept because the button disappears with the menu; story must not be used after
    // that, while an id can still be looked up.
    const InstanceId story_id = story->id;
    // Let go and press again: now it acts.
    m.script(0, "enter up");
    m.press(2, "enter");
    // Enter goes down at 2 and would come up at 4, so these four frames end with the key still
    // held: the button acts on the press, not on the release.
    m.run(4);
    EXPECT_EQ(m.menu(), nullptr) << "a new press opens story mode";
    EXPECT_EQ(m.w().find(story_id), nullptr) << "the menu's buttons go with it";
}

TEST(MainMenu, ArrowsWalkTheThreeButtonsWithoutWrapping) {
    Menu m;
    ASSERT_TRUE(m.ok);
    // Opens the menu directly, without the title's closing or the overlay, so only the focus is
    // under test.
    const InstanceId menu_id = open_main_menu(m.w(), -2, MainMenuFocus::StoryMode);
    objMenu* menu = m.w().find_as<objMenu>(menu_id);
    ASSERT_NE(menu, nullptr);
    // Pressing Up on the first button and Down on the last must leave the focus where it is, hence
    // the 0 after the first step and the repeated 2.
    struct Step {
        const char* key;
        int expect;  // 0 story, 1 challenge, 2 settings
    } steps[] = {{"up", 0}, {"down", 1}, {"down", 2}, {"down", 2}, {"up", 1}, {"up", 0}};
    m.run(4);
    for (const Step& s : steps) {
        m.press(0, s.key);
        // Each press lasts 2 of these 6 frames, so the key is up again before the next one and the
        // steps stay separate.
        m.run(6);
        const InstanceId want[] = {menu->button_story_mode, menu->button_challenge_mode,
                                   menu->button_settings};
        EXPECT_EQ(button_hovered(m.w()), want[s.expect]) << "after " << s.key;
    }
}

TEST(MainMenu, ComingBackPutsTheFocusOnTheButtonThatWasUsed) {
    struct Case {
        int runtime;
        MainMenuFocus focus;
        // On a phone no button has the focus, whichever one was asked for.
        int expect;  // 0 story, 1 challenge, 2 settings, -1 none
    } cases[] = {
        {kRuntimeDesktop, MainMenuFocus::StoryMode, 0},
        {kRuntimeDesktop, MainMenuFocus::ChallengeMode, 1},
        {kRuntimeDesktop, MainMenuFocus::Settings, 2},
        {kRuntimeSwitch, MainMenuFocus::Settings, 2},
        {kRuntimePhone, MainMenuFocus::ChallengeMode, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("runtime " + std::to_string(c.runtime) + ", focus " +
                     std::to_string(int(c.focus)));
        Menu m(c.runtime);
        ASSERT_TRUE(m.ok);
        const InstanceId id = open_main_menu(m.w(), -2, c.focus);
        objMenu* menu = m.w().find_as<objMenu>(id);
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->depth, -2);
        const InstanceId want[] = {menu->button_story_mode, menu->button_challenge_mode,
                                   menu->button_settings};
        // With -1 the array is not indexed; kNoone is expected instead.
        EXPECT_EQ(button_hovered(m.w()), c.expect < 0 ? kNoone : want[c.expect]);
        int buttons = 0;
        m.w().with<objImageButton>([&](objImageButton& b) {
            // Counts only the menu's own buttons, so others in the room cannot change the total.
            if (b.parent != menu->id) return;
            ++buttons;
            EXPECT_EQ(b.depth, -3) << "one layer above the menu";
            EXPECT_EQ(b.fixed, 1);
            EXPECT_TRUE(b.is<objCommonButtonNative>());
        });
        EXPECT_EQ(buttons, 3);
    }
}

TEST(MainMenu, HasNoBackButtonSoTheBackKeysDoNothingOffPhones) {
    Menu m;
    ASSERT_TRUE(m.ok);
    open_main_menu(m.w(), -2, MainMenuFocus::StoryMode);
    m.run(4);
    m.press(0, "escape");
    // Comes after Escape has been released, so each key gets its own chance to act.
    m.press(4, "x");
    m.run(8);
    EXPECT_EQ(m.w().count<objMenu>(), 1);
    EXPECT_FALSE(m.platform.quit_requested());
}

TEST(Phone, TheBackKeyQuitsFromTheTitleAndTheMainMenuOnly) {
    struct Case {
        const char* what;
        // Each screen is reached from the one before: 1 needs the touch that leaves the title, 2
        // adds a back button to that menu.
        int screen;  // 0 the title, 1 the main menu, 2 a screen with its own back button
        bool quits;
    } cases[] = {
        {"the title", 0, true},
        {"the main menu", 1, true},
        {"a screen with a back button", 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Menu m(kRuntimePhone);
        ASSERT_TRUE(m.ok);
        m.run(kIntro + 5);
        if (c.screen >= 1) {
            m.press(0, "touch:0:100:100");
            ASSERT_TRUE(m.until_menu());
        }
        if (c.screen == 2) {
            // Any screen above keeps a back button of its own: the newest
            // back button is the one that answers.
            objMenu* menu = m.menu();
            // Stands in for a real screen: one extra button on the main menu is enough, because
            // the type set below is what makes it answer the back key.
            auto* back = button_native_create(*menu, true, 8, 8, 60, 30, "Back");
            back->type = objButtonParent::kTypeBack;
        }
        m.run(4);
        m.press(0, "backspace");
        m.run(4);
        EXPECT_EQ(m.platform.quit_requested(), c.quits);
    }
}

TEST(MenuRoom, ComesBackToTheScreenTheLastMenuStateNames) {
    struct Case {
        int state;
        bool title;
    } cases[] = {{0, true}, {1, false}, {2, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE("last_menu_state " + std::to_string(c.state));
        // The plain MenuRun is used because Menu starts the room in its constructor, and
        // last_menu_state has to be set before the room starts and reads it.
        test::MenuRun m;
        ASSERT_TRUE(m.ok);
        m.G().last_menu_state = c.state;
        m.w().start_room(m.g().room_index("rmMenu"));
        const objTitleBackground* b = m.w().first<objTitleBackground>();
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->depth, 1000);
        EXPECT_EQ(m.w().count<objTitle>(), c.title ? 1 : 0);
        EXPECT_EQ(m.w().count<objTitleOverlay>(), c.title ? 0 : 1);
        EXPECT_EQ(b->animate, c.title ? 0 : 1) << "back to a screen, the scene is in place";
        if (c.title) continue;
        // When a screen is restored, the overlay is there for the flash and the music only; it has
        // no menu to create.
        EXPECT_EQ(m.w().first<objTitleOverlay>()->next_object, objTitleOverlay::kNextNone);
        bool screen = false;
        // The screen's type depends on the state, so it is recognised by its depth of -2.
        // Instances that are no longer alive are passed over.
        for (const auto& i : m.w().all_instances())
            if (i->alive() && i->depth == -2) screen = true;
        EXPECT_TRUE(screen) << "the screen stands under the overlay";
        // Stops one frame short, so that the next single step shows the music starting on frame 30
        // exactly.
        m.run(29);
        EXPECT_FALSE(audio_is_playing(m.g(), "sndMenu"));
        m.run(1);
        EXPECT_TRUE(audio_is_playing(m.g(), "sndMenu")) << "the music 30 frames in";
        EXPECT_EQ(m.w().count<objMenu>(), 0) << "the overlay brings no main menu of its own";
    }
}

// The backdrop moves in steps of 0.0125 like the title's intro: 24 frames bring animate to 0.3,
// where the rise begins, and 80 bring it to 1, where push is 0.
TEST(Backdrop, RisesIntoPlaceAndItsCyclesWrap) {
    Menu m;
    ASSERT_TRUE(m.ok);
    objTitleBackground* b = m.w().first<objTitleBackground>();
    ASSERT_NE(b, nullptr);
    EXPECT_DOUBLE_EQ(b->push(), 120);
    m.run(24);
    EXPECT_DOUBLE_EQ(b->push(), 120) << "held low until animate 0.3";
    m.run(56);
    // A tolerance is needed because 80 additions of 0.0125 need not land on exactly 1.
    EXPECT_NEAR(b->push(), 0, 1e-9);
    m.run(170);  // 250 frames: delta has gone round once
    EXPECT_LT(b->delta, 0.01);
    EXPECT_GE(b->scroll, 0);
    EXPECT_LT(b->scroll, 320);
    EXPECT_EQ(m.w().count<objImageButton>(), 0) << "no hidden back button off phones";
}

}  // namespace
}  // namespace zk

namespace zk {
namespace {

// From the title to each of the main menu's screens and back with the back
// key: the menu comes back with the focus on the button that was used.
TEST(MainMenu, EveryScreenLeftWithBackReturnsToItsButton) {
    struct Case {
        const char* what;
        int downs;  // presses of Down before confirming
        const char* back;
    } cases[] = {
        {"story mode, Escape", 0, "escape"},
        {"Challenge mode, Escape", 1, "escape"},
        {"settings, Escape", 2, "escape"},
        {"settings, the back letter", 2, "x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::MenuRun m;
        ASSERT_TRUE(m.ok);
        m.w().start_room(m.g().room_index("rmMenu"));
        m.run(kIntro + 5);
        m.press(0, "enter");
        // The menu is due 30 frames after the overlay, so a limit of 100 leaves ample time and
        // still fails quickly.
        ASSERT_GE(m.run_until([&] { return m.w().first<objMenu>() != nullptr; }, 100), 0);
        m.run(6);
        for (int i = 0; i < c.downs; ++i) {
            m.press(0, "down");
            // The key is released well before the next press, so two presses of Down move the
            // focus by two buttons.
            m.run(8);
        }
        objMenu* menu = m.w().first<objMenu>();
        const InstanceId want_slot[] = {menu->button_story_mode, menu->button_challenge_mode,
                                        menu->button_settings};
        // Makes sure that the right button is about to be confirmed; otherwise the end of the test
        // would prove nothing about it.
        ASSERT_EQ(button_hovered(m.w()), want_slot[c.downs]);
        m.press(0, "enter");
        m.run(10);
        ASSERT_EQ(m.w().first<objMenu>(), nullptr) << "the screen took the menu's place";
        m.press(0, c.back);
        ASSERT_GE(m.run_until([&] { return m.w().first<objMenu>() != nullptr; }, 60), 0)
            << "Back never led to the main menu";
        // This is a new menu with new buttons, so the pointer and the ids from before the screen
        // opened are fetched again.
        menu = m.w().first<objMenu>();
        EXPECT_EQ(menu->depth, -2) << "at the depth of the screen it replaced";
        const InstanceId want[] = {menu->button_story_mode, menu->button_challenge_mode,
                                   menu->button_settings};
        EXPECT_EQ(button_hovered(m.w()), want[c.downs]);
    }
}

}  // namespace
}  // namespace zk
