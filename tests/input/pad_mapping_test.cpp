// Pads as keys: the three holds' tables slot by slot, the slots read from a
// pad, steering and the virtual codes under each hold, the hold the Switch
// takes from its rotation and dock, pads found and dropped while the game
// runs, the keys Escape and Backspace give on each platform, and the rumble
// patterns reaching the platform.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

#include "core/display/screen_mode.h"
#include "core/input/input.h"
#include "core/input/pad_mapping.h"
#include "core/services.h"
#include "frontend/widgets/panel.h"
#include "platform/headless/headless_platform.h"
#include "services/rumble/rumble.h"
#include "tests/support/headless_game.h"

namespace zk {
namespace {

// [SECTION] the tables

TEST(PadMapping, EverySlotOfEveryHold) {
    // slot: hold 0, hold 1, hold 2 (-1 nothing)
    const int expected[kPadSlots][3] = {
        {38, -1, -1},      // d-pad up
        {37, -1, 90},      // d-pad left
        {39, -1, -1},      // d-pad right
        {40, -1, 88},      // d-pad down
        {13, 13, -1},      // Start
        {-1, -1, 13},      // Select
        {90, -1, -1},      // bottom face
        {88, 90, -1},      // right face
        {-10001, -1, -1},  // left trigger
        {-10002, -1, -1},  // right trigger
        {-10003, -1, -1},  // left face
        {-10004, 88, -1},  // top face
        {-10005, -1, -1},  // left shoulder
        {-10006, -1, -1},  // right shoulder
        {-10007, 39, -1},  // right stick up
        {-10008, 38, -1},  // right stick left
        {-10009, 40, -1},  // right stick right
        {-10010, 37, -1},  // right stick down
        {38, -1, 37},      // left stick up
        {37, -1, 40},      // left stick left
        {39, -1, 38},      // left stick right
        {40, -1, 39},      // left stick down
    };
    // The table is indexed slot first, but pad_slot_code takes the hold first. A row's position is
    // its slot number, so a new slot needs its row at the matching place. Rows left out would be
    // filled with zeros by the language and compared as code 0.
    for (int s = 0; s < kPadSlots; ++s)
        for (int h = 0; h < kPadHolds; ++h)
            EXPECT_EQ(pad_slot_code(h, s), expected[s][h]) << "slot " << s << " hold " << h;
    // One past the last hold, one past the last slot and a negative hold give the none code
    // instead of reading outside the tables.
    EXPECT_EQ(pad_slot_code(3, 0), kKeyCodeNone);
    EXPECT_EQ(pad_slot_code(0, kPadSlots), kKeyCodeNone);
    EXPECT_EQ(pad_slot_code(-1, 0), kKeyCodeNone);
}

// Checks the mapping both ways: code 37 gives Key::Left, and Key::Left gives 37 back.
TEST(PadMapping, KeyCodesAreTheGamesKeys) {
    struct Case {
        int code;
        Key key;
    };
    const Case cases[] = {{37, Key::Left},  {39, Key::Right}, {38, Key::Up}, {40, Key::Down},
                          {13, Key::Enter}, {90, Key::Z},     {88, Key::X},  {8, Key::Backspace}};
    for (const Case& c : cases) {
        // F9 is in none of the cases, so a call that returned true without writing the key would
        // still fail the comparison.
        Key k = Key::F9;
        EXPECT_TRUE(key_for_code(c.code, k)) << c.code;
        EXPECT_EQ(k, c.key) << c.code;
        EXPECT_EQ(code_for_key(c.key), c.code);
    }
    Key k;
    // -10001 is what hold 0 gives for the left trigger: a code with no keyboard key behind it, so
    // the lookup must report failure.
    EXPECT_FALSE(key_for_code(-10001, k));
    EXPECT_FALSE(key_for_code(27, k));  // Escape is no key of the game's
    EXPECT_EQ(code_for_key(Key::F1), kKeyCodeNone);
}

// Takes a plain function pointer, which a lambda converts to only while it captures nothing. The
// pad is marked connected before set runs, so set may still change that.
PadState pad_with(void (*set)(PadState&)) {
    PadState p;
    p.connected = true;
    set(p);
    return p;
}

TEST(PadMapping, SlotsAsReadFromAPad) {
    struct Case {
        const char* name;
        void (*set)(PadState&);
        int slot;
    };
    const Case cases[] = {
        {"d-pad up", [](PadState& p) { p.buttons[int(PadButton::DpUp)] = true; }, kSlotDpadUp},
        {"Start", [](PadState& p) { p.buttons[int(PadButton::Start)] = true; }, kSlotStart},
        {"Select", [](PadState& p) { p.buttons[int(PadButton::Back)] = true; }, kSlotSelect},
        {"south", [](PadState& p) { p.buttons[int(PadButton::A)] = true; }, kSlotFaceBottom},
        {"east", [](PadState& p) { p.buttons[int(PadButton::B)] = true; }, kSlotFaceRight},
        {"west", [](PadState& p) { p.buttons[int(PadButton::X)] = true; }, kSlotFaceLeft},
        {"north", [](PadState& p) { p.buttons[int(PadButton::Y)] = true; }, kSlotFaceTop},
        {"LT", [](PadState& p) { p.buttons[int(PadButton::LT)] = true; }, kSlotTriggerLeft},
        {"RB", [](PadState& p) { p.buttons[int(PadButton::RB)] = true; }, kSlotShoulderRight},
        {"right stick up half way", [](PadState& p) { p.axes[int(PadAxis::RightY)] = -0.5f; },
         kSlotRightStickUp},
        {"left stick right", [](PadState& p) { p.axes[int(PadAxis::LeftX)] = 0.9f; },
         kSlotLeftStickRight},
        {"left stick down", [](PadState& p) { p.axes[int(PadAxis::LeftY)] = 0.5f; },
         kSlotLeftStickDown},
    };
    // Each input is checked against every slot, not just its own, so one that also lit a neighbour
    // would fail here. A stick pushed right must not read as left, nor as the other stick.
    for (const Case& c : cases) {
        const PadState p = pad_with(c.set);
        for (int s = 0; s < kPadSlots; ++s)
            EXPECT_EQ(pad_slot_held(p, s), s == c.slot) << c.name << ": slot " << s;
    }
    // Not quite half way is nothing.
    const PadState p = pad_with([](PadState& q) { q.axes[int(PadAxis::LeftX)] = -0.49f; });
    // The limit includes one half: the cases above hold a slot at exactly 0.5 and -0.5, while
    // -0.49 holds none. On the vertical axes negative is up.
    EXPECT_FALSE(pad_slot_held(p, kSlotLeftStickLeft));
}

TEST(PadMapping, DpadAndStickTheSameWayAreOneKey) {
    InputFrame f;
    // Pad 2 with the first two absent: keys are gathered from whichever pads are connected, not
    // from the first one alone.
    f.pads[2].connected = true;
    f.pads[2].buttons[int(PadButton::DpLeft)] = true;
    f.pads[2].axes[int(PadAxis::LeftX)] = -1;
    // In hold 0 d-pad left and left stick left both carry code 37, so the two inputs merge into
    // the one Left key.
    auto keys = pad_keys_held(f, 0);
    EXPECT_TRUE(keys[int(Key::Left)]);
    EXPECT_FALSE(keys[int(Key::Right)]);
    // Either one alone still holds it; a pad that is gone holds nothing.
    f.pads[2].buttons[int(PadButton::DpLeft)] = false;
    EXPECT_TRUE(pad_keys_held(f, 0)[int(Key::Left)]);
    f.pads[2].connected = false;
    EXPECT_FALSE(pad_keys_held(f, 0)[int(Key::Left)]);
}

TEST(PadMapping, HoldOneSteersWithTheRightStickAndIgnoresTheDpad) {
    InputFrame f;
    f.pads[0].connected = true;
    f.pads[0].axes[int(PadAxis::RightY)] = -1;  // right stick up
    // The same stick position gives a different code under each hold: right stick up is 39, the
    // right arrow, in hold 1, but the virtual code -10007 in hold 0.
    EXPECT_TRUE(pad_code_held(f, 1, kKeyCodeArrowRight));
    EXPECT_FALSE(pad_code_held(f, 0, kKeyCodeArrowRight));
    EXPECT_TRUE(pad_code_held(f, 0, -10007));
    InputFrame d;
    d.pads[0].connected = true;
    d.pads[0].buttons[int(PadButton::DpLeft)] = true;
    // Compares the whole key array with an all-false one. D-pad left has no code in hold 1, so it
    // must not press any other key either.
    EXPECT_EQ(pad_keys_held(d, 1), (std::array<bool, kKeyCount>{}));
    EXPECT_TRUE(pad_keys_held(d, 2)[int(Key::Z)]);  // hold 2: d-pad left confirms
}

// Orientation counts only when the device is a Switch and is in the hands. Docked with orientation
// 1 gives hold 0, and so does an orientation outside the known ones, such as 7.
TEST(PadMapping, TheHoldFollowsRotationOnlyInTheHands) {
    struct Case {
        bool is_switch, handheld;
        int orientation, hold;
    };
    const Case cases[] = {
        {true, true, 0, 0},  {true, true, 1, 1},  {true, true, 2, 2}, {true, false, 1, 0},
        {true, false, 2, 0}, {false, true, 1, 0}, {true, true, 7, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pad_hold_for(c.is_switch, c.handheld, c.orientation), c.hold)
            << c.is_switch << c.handheld << c.orientation;
}

// [SECTION] a running game

struct PadGame {
    explicit PadGame(int runtime = kRuntimeDesktop) {
        HeadlessConfig c;
        c.runtime_type = runtime;
        platform = std::make_unique<HeadlessPlatform>(c);
        game = std::make_unique<Game>(*platform, GameOptions{});
        // The result is kept instead of asserted because gtest's ASSERT macros return from the
        // function and cannot be used in a constructor. Each test therefore asserts booted before
        // it touches the game.
        booted = test::boot(*game);
    }
    objGlobal* global() { return game->world.first<objGlobal>(); }
    // The same input is fed to all n frames, so a button set in it stays held throughout instead
    // of being pressed anew. Without an argument no pad is connected.
    void run(int n, const InputFrame& in = {}) {
        for (int i = 0; i < n; ++i)
            game->frame(in);
    }
    // Declared before the game, which is built on a reference to it. Members are destroyed in
    // reverse order, so the game goes first while its platform still exists.
    std::unique_ptr<HeadlessPlatform> platform;
    std::unique_ptr<Game> game;
    bool booted = false;
};

TEST(PadDiscovery, PadsAreListedAtTheChecksAndDroppedWhenTheyGo) {
    PadGame h;
    ASSERT_TRUE(h.booted);
    objGlobal* o = h.global();
    ASSERT_NE(o, nullptr);
    // Up to 120 frames until the next check; then both pads are listed.
    InputFrame two;
    two.pads[1].connected = true;
    two.pads[3].connected = true;
    // One frame more than the longest wait, so a check falls inside the run wherever the timer
    // stood.
    h.run(121, two);
    EXPECT_EQ(o->joypad_count, 2);
    EXPECT_EQ(o->joypad_index, (std::vector<int>{1, 3}));
    // The two pads' slot states lie in one flat array, 22 for each pad.
    EXPECT_EQ(o->joypad_state.size(), 44u);
    // A pad added makes the next check come after 10 frames.
    InputFrame three = two;
    three.pads[0].connected = true;
    h.run(121, three);
    // A new pad goes to the end of the list, so the order is that of discovery and not of pad
    // number.
    EXPECT_EQ(o->joypad_index, (std::vector<int>{1, 3, 0}));
    // The first pulled out: the last entry takes its place.
    InputFrame after = three;
    after.pads[1].connected = false;
    after.pads[3].buttons[int(PadButton::A)] = true;
    h.run(121, after);
    // From {1, 3, 0}, removing pad 1 moves 0 into the first place and leaves 3 where it was. Code
    // that keeps a position in this list cannot rely on it after a pad goes.
    EXPECT_EQ(o->joypad_index, (std::vector<int>{0, 3}));
    EXPECT_EQ(o->joypad_count, 2);
    // The offset comes from the pad's position in the list, not its number: pad 3 is second, so
    // its slots start at kPadSlots.
    EXPECT_EQ(o->joypad_state[size_t(kPadSlots) + kSlotFaceBottom], 1);  // pad 3's south button
}

TEST(PadDiscovery, APhoneHasNoChecks) {
    PadGame h(kRuntimePhone);
    ASSERT_TRUE(h.booted);
    InputFrame one;
    one.pads[0].connected = true;
    // Longer than three of the 120-frame waits, so a check that was merely late would still show
    // up.
    h.run(400, one);
    EXPECT_EQ(h.global()->joypad_count, 0);
    EXPECT_LE(h.global()->timer[objGlobal::kDiscoveryTimer], 0);
}

TEST(PadDiscovery, RotationInTheHandsSwitchesTheHoldAndDockingTakesItBack) {
    PadGame h(kRuntimeSwitch);
    ASSERT_TRUE(h.booted);
    h.run(2);
    EXPECT_EQ(pad_hold(*h.game), 0);
    h.game->global.screen_orientation = 1;
    // The hold is worked out during a frame, so the new orientation needs one frame before
    // pad_hold shows it.
    h.run(1);
    EXPECT_EQ(pad_hold(*h.game), 1);
    // Steering reads the hold: the right stick up steers right now.
    InputFrame f;
    f.pads[0].connected = true;
    f.pads[0].axes[int(PadAxis::RightY)] = -1;
    h.run(1, f);
    EXPECT_TRUE(input_right(*h.global()));
    // The orientation is still 1 here. Docking alone must bring the hold back to 0.
    h.platform->set_handheld(false);
    h.run(1);
    EXPECT_EQ(pad_hold(*h.game), 0);
}

TEST(Keys, EscapeIsBackEverywhereAndBackspaceOnlyOnPhones) {
    struct Case {
        int runtime;
        Key pressed;
        bool back;
    };
    const Case cases[] = {
        {kRuntimeDesktop, Key::Escape, true},    {kRuntimeDesktop, Key::Backspace, false},
        {kRuntimeSwitch, Key::Backspace, false}, {kRuntimePhone, Key::Backspace, true},
        {kRuntimePhone, Key::Escape, true},
    };
    for (const Case& c : cases) {
        PadGame h(c.runtime);
        ASSERT_TRUE(h.booted);
        InputFrame f;
        f.keys[size_t(c.pressed)] = true;
        h.run(1, f);
        // The game reads its back key as Backspace. Escape must therefore arrive under that name,
        // and on the desktop and the Switch a real Backspace must be kept out.
        EXPECT_EQ(h.game->world.input.key_down(Key::Backspace), c.back)
            << c.runtime << " " << key_name(c.pressed);
    }
}

TEST(Cursor, HidesAfterThreeSecondsStillAndComesBackWhenMoved) {
    PadGame h;
    ASSERT_TRUE(h.booted);
    // A room where nothing moves the view.
    RoomDef room;
    room.name = "rmCursorTest";
    room.width = kViewWidth;
    room.height = kViewHeight;
    h.game->world.start_room_def(room);
    h.run(1);
    InputFrame f;
    f.mouse_x = 700;
    f.mouse_y = 300;
    // The first of these frames brings the mouse to its place, and the rest leave it still. The
    // cursor must show after 179 frames and be gone after 181, which brackets three seconds at 60
    // frames a second.
    h.run(179, f);
    EXPECT_TRUE(h.platform->cursor_visible());
    h.run(2, f);
    EXPECT_FALSE(h.platform->cursor_visible());
    f.mouse_x = 710;
    h.run(1, f);
    EXPECT_TRUE(h.platform->cursor_visible());
}

TEST(GuideGlyphs, FollowTheDeviceUsedLast) {
    PadGame h;
    ASSERT_TRUE(h.booted);
    auto strip = [&] { return input_guide_sprite(*h.game)->name; };
    EXPECT_EQ(strip(), "sprUIInputGuide");
    struct Step {
        const char* what;
        PadFamily family;
        bool pad_press, key_press;
        const char* want;
    };
    const Step steps[] = {
        {"a PlayStation pad pressed", PadFamily::PlayStation, true, false, "sprUIInputGuidePadPS"},
        {"a key pressed", PadFamily::PlayStation, false, true, "sprUIInputGuide"},
        {"a standard pad pressed", PadFamily::Standard, true, false, "sprUIInputGuidePad"},
        {"a Nintendo pad pressed", PadFamily::Nintendo, true, false, "sprUIInputGuideConsole"},
    };
    // The steps share one game, so their order matters: the key step proves a change back only
    // because a pad was used just before it.
    for (const Step& st : steps) {
        InputFrame idle;
        idle.pads[0].connected = true;
        idle.pads[0].family = st.family;
        // Idle frames release everything from the last step and let the new family be seen, so the
        // press that follows is a fresh one.
        h.run(2, idle);
        InputFrame f = idle;
        if (st.pad_press) f.pads[0].buttons[int(PadButton::A)] = true;
        if (st.key_press) f.keys[int(Key::Down)] = true;
        h.run(1, f);
        // The strip is read after the button is let go, so the last device must be remembered. In
        // the key step the pad stays connected, which alone must not bring its glyphs back.
        h.run(1, idle);
        EXPECT_EQ(strip(), st.want) << st.what;
    }
}

// [SECTION] rumble

TEST(Rumble, EachPatternReachesThePadsOnTheDesktopUnlessSwitchedOff) {
    PadGame h;
    ASSERT_TRUE(h.booted);
    for (int p = 0; p < kRumblePatterns; ++p) {
        switch_vibration_start(*h.game, Rumble(p));
        // Calls pile up in order, so call p holds pattern p, which the comparison of pairs below
        // relies on. No frame runs in between: the pattern must reach the platform within the call
        // itself.
        ASSERT_EQ(h.platform->rumble_calls().size(), size_t(p + 1));
        const auto steps = rumble_pattern(Rumble(p));
        EXPECT_FALSE(steps.empty());
        EXPECT_EQ(h.platform->rumble_calls().back().steps,
                  std::vector<RumbleStep>(steps.begin(), steps.end()));
        for (const RumbleStep& s : steps) {
            EXPECT_GE(s.low, 0);
            EXPECT_LE(s.low, 1);
            EXPECT_GE(s.high, 0);
            EXPECT_LE(s.high, 1);
            EXPECT_GT(s.frames, 0);
        }
    }
    // Patterns are told apart: no two alike.
    for (int a = 0; a < kRumblePatterns; ++a)
        for (int b = a + 1; b < kRumblePatterns; ++b)
            EXPECT_NE(h.platform->rumble_calls()[size_t(a)].steps,
                      h.platform->rumble_calls()[size_t(b)].steps);
    h.game->preferences.rumble = 0;
    switch_vibration_start(*h.game, Rumble::Damage);
    // The count stays where the loop left it, so with the preference at 0 not even an empty call
    // is passed on.
    EXPECT_EQ(h.platform->rumble_calls().size(), size_t(kRumblePatterns));
}

TEST(Rumble, PhonesAndTheConsoleDoNotUseThePadPatterns) {
    for (int runtime : {kRuntimePhone, kRuntimeSwitch}) {
        PadGame h(runtime);
        ASSERT_TRUE(h.booted);
        switch_vibration_start(*h.game, Rumble::Door);
        EXPECT_TRUE(h.platform->rumble_calls().empty()) << runtime;
    }
}

TEST(Rumble, PlayingLeavesTheGameStateAsItWas) {
    // The same run with rumble on and off ends in the same state.
    std::string dumps[2];
    // The index is also the preference: 0 is off and 1 is on. Each pass boots its own game, so
    // nothing carries over from the first.
    for (int on = 0; on < 2; ++on) {
        PadGame h;
        ASSERT_TRUE(h.booted);
        h.game->preferences.rumble = on;
        for (int i = 0; i < 30; ++i) {
            // Cycles through the patterns, one start before each frame, so the patterns overlap
            // with running game steps.
            switch_vibration_start(*h.game, Rumble(i % kRumblePatterns));
            h.run(1);
        }
        nlohmann::json j;
        h.game->dump_state(j);
        dumps[on] = j.dump();
    }
    // The dumps are compared as text, so a rumble that left a trace in the dumped state would fail
    // here. The preference itself must stay out of the dump too, since it differs between the
    // runs.
    EXPECT_EQ(dumps[0], dumps[1]);
}

}  // namespace
}  // namespace zk
