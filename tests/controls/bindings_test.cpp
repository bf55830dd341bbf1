// The player's key and button bindings: what a change may and may not do
// (the lock-out guard), how they are kept in the preferences file, and how
// a frame's input is turned into the game's keys by them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/input/key_bindings.h"
#include "core/input/pad_mapping.h"
#include "engine/core/key_codes.h"
#include "persistence/input_bindings.h"
#include "persistence/preferences.h"

namespace zk {
namespace {

// Follows a set of bindings through its three uses: bindings_set changes it, preferences_bytes and
// preferences_parse carry it to text and back, and bindings_apply rewrites an input frame by it.
// The guard tests build a new default set for each case, so no result leans on an earlier one. The
// last two tests join the ends: they bind through bindings_set, then look at the frame that
// bindings_apply returns. A control is a key code for the keyboard and a slot number for the pad,
// so a number means nothing without its pad flag.
constexpr int kA = 65, kD = 68, kSpace = 32, kF5 = 116, kF12 = 123;

// [SECTION] the guard

struct SetCase {
    const char* what;
    // Chooses the table the case works on, and with it how control is read: 40 is refused as a pad
    // slot, while 37 and 39 are the arrow keys.
    bool pad;
    // One of the kBind values; it indexes the keys and the pad table alike.
    int action;
    int control;
    bool swapped;  // the Switch's letters
    BindRefusal expected;
};

TEST(Bindings, RefusedBindingsLeaveTheSetAsItWas) {
    // A refusal can come from the job that loses its control, not the one being bound. Binding
    // Right to 37 takes the left arrow from Left, which then has nothing, so the answer is NoLeft.
    // Up on 90 takes Z from Confirm, but Enter still confirms, so it passes.
    const SetCase cases[] = {
        // Taken freely: a new key, or one another job had (that job is left
        // without, which is fine while something still confirms and backs).
        {"left on A", false, kBindLeft, kA, false, BindRefusal::None},
        {"confirm on space", false, kBindConfirm, kSpace, false, BindRefusal::None},
        {"up on Z: confirm keeps Enter", false, kBindUp, 90, false, BindRefusal::None},
        {"pause on Z: confirm keeps Enter", false, kBindPause, 90, false, BindRefusal::None},
        {"pad confirm on Y", true, kBindConfirm, kSlotFaceTop, false, BindRefusal::None},
        {"pad left on the right stick", true, kBindLeft, kSlotRightStickLeft, false,
         BindRefusal::None},
        // Refused.
        {"F5 is a debug key", false, kBindUp, kF5, false, BindRefusal::ReservedKey},
        {"F12 takes screenshots", false, kBindConfirm, kF12, false, BindRefusal::ReservedKey},
        {"Escape for left", false, kBindLeft, kKeyCodeEscape, false, BindRefusal::EscapeIsBack},
        {"back off Escape", false, kBindBack, kA, false, BindRefusal::EscapeIsBack},
        {"right on the left arrow: left has none", false, kBindRight, 37, false,
         BindRefusal::NoLeft},
        {"left on the right arrow: right has none", false, kBindLeft, 39, false,
         BindRefusal::NoRight},
        {"pad right on d-pad left", true, kBindRight, kSlotDpadLeft, false, BindRefusal::NoLeft},
        {"pad left on the left stick", true, kBindLeft, kSlotLeftStickLeft, false,
         BindRefusal::LeftStickFixed},
        {"not a key", false, kBindUp, 250, false, BindRefusal::UnknownControl},
        {"not a pad slot", true, kBindUp, 40, false, BindRefusal::UnknownControl},
    };
    for (const SetCase& c : cases) {
        InputBindings b = InputBindings::defaults();
        // Compared as a whole after a refusal, so a change that had already cleared another job's
        // control before being refused would show up too.
        const InputBindings before = b;
        EXPECT_EQ(bindings_set(b, c.pad, c.action, c.control, c.swapped), c.expected) << c.what;
        // An accepted change is checked only at the job it names; what happens to the job that
        // lost the control is not compared here.
        if (c.expected != BindRefusal::None)
            EXPECT_EQ(b, before) << c.what;
        else
            EXPECT_EQ((c.pad ? b.pad : b.keys)[size_t(c.action)], c.control) << c.what;
    }
}

// Two steps, each fine alone, that together would strand the player: the
// second is refused. The letters swap on the Switch, so what strands him
// there is the other letter.
TEST(Bindings, TheLastWayToConfirmOrGoBackCannotBeTaken) {
    // The first step has no expected result of its own because it must be accepted in every case;
    // only the answer to the second varies.
    struct Steps {
        const char* what;
        bool pad;
        bool swapped;
        int first_action, first_control;
        int second_action, second_control;
        BindRefusal second;
    };
    // By default Enter and Z both confirm. Up takes 13 and Z is left; Down then asks for 90, the
    // last one, and gets NoConfirm. With swapped set, the same request for 90 is accepted and 88
    // is the one refused.
    const Steps cases[] = {
        {"Enter and then Z taken: nothing confirms", false, false, kBindUp, 13, kBindDown, 90,
         BindRefusal::NoConfirm},
        {"the Switch: Enter and then X taken", false, true, kBindUp, 13, kBindDown, 88,
         BindRefusal::NoConfirm},
        {"the Switch: Z may go once Enter confirms", false, true, kBindUp, 13, kBindDown, 90,
         BindRefusal::None},
        {"pad: Select and then B taken: nothing backs", true, false, kBindUp, kSlotSelect,
         kBindDown, kSlotFaceRight, BindRefusal::NoBack},
        {"pad: Start and then A taken: nothing confirms", true, false, kBindUp, kSlotStart,
         kBindDown, kSlotFaceBottom, BindRefusal::NoConfirm},
    };
    for (const Steps& c : cases) {
        InputBindings b = InputBindings::defaults();
        // An assertion, since the second answer proves nothing unless the first change has really
        // landed.
        ASSERT_EQ(bindings_set(b, c.pad, c.first_action, c.first_control, c.swapped),
                  BindRefusal::None)
            << c.what;
        EXPECT_EQ(bindings_set(b, c.pad, c.second_action, c.second_control, c.swapped), c.second)
            << c.what;
    }
}

// [SECTION] the preferences file

TEST(Bindings, TheyGoThroughThePreferencesFile) {
    Preferences p;
    ASSERT_EQ(bindings_set(p.bindings, false, kBindLeft, kA, false), BindRefusal::None);
    ASSERT_EQ(bindings_set(p.bindings, false, kBindRight, kD, false), BindRefusal::None);
    ASSERT_EQ(bindings_set(p.bindings, true, kBindConfirm, kSlotFaceTop, false), BindRefusal::None);
    const auto bytes = preferences_bytes(p);
    const std::string text(bytes.begin(), bytes.end());
    // The newline is part of the search, so the value must be exactly "a" and not merely start
    // with it.
    EXPECT_NE(text.find("key_left = a\n"), std::string::npos);
    EXPECT_NE(text.find("pad_confirm = y\n"), std::string::npos);
    std::vector<std::string> problems;
    // Compares the whole of Preferences, so a setting that was never touched must also survive the
    // trip.
    EXPECT_EQ(preferences_parse(bytes, &problems), p);
    EXPECT_TRUE(problems.empty());
}

TEST(Bindings, OldAndDamagedFilesLoadSoundly) {
    struct FileCase {
        const char* what;
        const char* text;
        InputBindings expected;
        int problems;
    };
    // Written straight into the table instead of through bindings_set, so the expected value does
    // not depend on the guard.
    InputBindings left_a = InputBindings::defaults();
    left_a.keys[kBindLeft] = kA;
    // Two kinds of damage are told apart. An unreadable name costs just its own line: with "key_up
    // = qwerty" Left stays on A. A set that reads well but breaks a rule is dropped whole: with A
    // on both Left and Right, Left loses A as well. Either way one problem is reported.
    const FileCase cases[] = {
        {"a file from before the bindings", "scaling = 1\nrumble = 0\n", InputBindings::defaults(),
         0},
        {"one binding", "key_left = a\n", left_a, 0},
        {"a bad key name keeps that default", "key_left = a\nkey_up = qwerty\n", left_a, 1},
        {"a bad pad name", "pad_left = dpsideways\n", InputBindings::defaults(), 1},
        // Whole sets that would strand the player go back to the defaults.
        {"Escape moved off back", "key_back = a\n", InputBindings::defaults(), 1},
        {"no left", "key_left = none\n", InputBindings::defaults(), 1},
        {"one key twice", "key_left = a\nkey_right = a\n", InputBindings::defaults(), 1},
        {"nothing confirms", "key_confirm = none\nkey_pause = none\n", InputBindings::defaults(),
         1},
        {"F-keys", "key_up = f3\n", InputBindings::defaults(), 1},
        {"the left stick", "pad_up = lsup\n", InputBindings::defaults(), 1},
    };
    for (const FileCase& c : cases) {
        // Owns the bytes that the parse call below is pointed at, so it has to live until that
        // call returns.
        const std::string t = c.text;
        std::vector<std::string> problems;
        const Preferences p =
            preferences_parse({reinterpret_cast<const uint8_t*>(t.data()), t.size()}, &problems);
        EXPECT_EQ(p.bindings, c.expected) << c.what;
        // Zero here also shows that the scaling and rumble lines of the older file are accepted
        // without complaint.
        EXPECT_EQ(int(problems.size()), c.problems) << c.what;
    }
}

// [SECTION] the frame's mapping

InputFrame key_code(int code) {
    InputFrame f;
    // Only the raw code is set and keys stays untouched, so a game key seen after bindings_apply
    // must have come from the bindings.
    f.codes[size_t(code)] = true;
    return f;
}

TEST(Bindings, DefaultBindingsLeaveTheFrameAlone) {
    InputFrame f;
    f.keys[size_t(Key::Left)] = true;
    f.keys[size_t(Key::Escape)] = true;
    // A has no job by default, so holding it must add nothing to the game's keys.
    f.codes[size_t(kA)] = true;
    f.pads[0].connected = true;
    f.pads[0].buttons[size_t(PadButton::Y)] = true;
    const InputFrame out = bindings_apply(InputBindings::defaults(), f);
    EXPECT_EQ(out.keys, f.keys);
    EXPECT_EQ(out.pads[0].buttons, f.pads[0].buttons);
}

TEST(Bindings, BoundKeysArriveAsTheGameKeysOfTheirJobs) {
    InputBindings b = InputBindings::defaults();
    ASSERT_EQ(bindings_set(b, false, kBindLeft, kA, false), BindRefusal::None);
    ASSERT_EQ(bindings_set(b, false, kBindConfirm, kSpace, false), BindRefusal::None);
    struct Case {
        const char* what;
        InputFrame in;
        Key key;
        bool held;
    };
    InputFrame arrow;
    arrow.keys[size_t(Key::Left)] = true;  // a platform that reports only the game's keys
    InputFrame z;
    z.keys[size_t(Key::Z)] = true;
    // The cases go in pairs: the new key must produce the game key, and the old one, though
    // already set in the incoming frame, must be cleared from it. Right and Escape were not
    // rebound and keep working.
    const Case cases[] = {
        {"A steers left", key_code(kA), Key::Left, true},
        {"the left arrow no more", arrow, Key::Left, false},
        {"space confirms", key_code(kSpace), Key::Z, true},
        {"Z no more", z, Key::Z, false},
        {"the right arrow still steers", key_code(39), Key::Right, true},
        {"Escape still goes back", key_code(kKeyCodeEscape), Key::Escape, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(bindings_apply(b, c.in).keys[size_t(c.key)], c.held) << c.what;
}

TEST(Bindings, ABoundPadButtonActsAsTheDefaultButtonOfItsJob) {
    InputBindings b = InputBindings::defaults();
    ASSERT_EQ(bindings_set(b, true, kBindConfirm, kSlotFaceTop, false), BindRefusal::None);
    ASSERT_EQ(bindings_set(b, true, kBindLeft, kSlotShoulderLeft, false), BindRefusal::None);
    // Uses the second pad, so the mapping is shown to reach beyond pads[0].
    auto pad = [](PadButton button) {
        InputFrame f;
        f.pads[1].connected = true;
        f.pads[1].buttons[size_t(button)] = true;
        return f;
    };
    // Y now confirms (the game sees the south button), the south button
    // does nothing, LB steers left through the d-pad's slot.
    EXPECT_TRUE(pad_keys_held(bindings_apply(b, pad(PadButton::Y)), 0)[size_t(Key::Z)]);
    EXPECT_FALSE(pad_keys_held(bindings_apply(b, pad(PadButton::A)), 0)[size_t(Key::Z)]);
    const InputFrame lb = bindings_apply(b, pad(PadButton::LB));
    // Looks at the rewritten buttons themselves: LB has to come out as DpLeft, the default button
    // for Left.
    EXPECT_TRUE(lb.pads[1].buttons[size_t(PadButton::DpLeft)]);
    // The d-pad's own press must not get through, now that LB has its job.
    EXPECT_FALSE(pad_keys_held(bindings_apply(b, pad(PadButton::DpLeft)), 0)[size_t(Key::Left)]);
    // The left stick steers whatever the bindings.
    InputFrame stick;
    stick.pads[0].connected = true;
    // Fully left. No binding can claim this direction, as the guard answers LeftStickFixed, so it
    // must still steer after Left has moved to LB.
    stick.pads[0].axes[size_t(PadAxis::LeftX)] = -1;
    EXPECT_TRUE(pad_keys_held(bindings_apply(b, stick), 0)[size_t(Key::Left)]);
}

}  // namespace
}  // namespace zk
