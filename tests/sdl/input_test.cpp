// SDL's keys, pad buttons and axes as the game's, and the held states kept
// between two frames.
#include <gtest/gtest.h>

#include <set>

#include "platform/sdl2/input_map.h"
#include "platform/shared/input_tracking.h"

namespace zk {
namespace {

TEST(KeyMap, EveryKeyTheGameTestsHasAKey) {
    struct C {
        SDL_Keycode code;
        Key key;
    } cases[] = {
        {SDLK_LEFT, Key::Left},     {SDLK_RIGHT, Key::Right},  {SDLK_UP, Key::Up},
        {SDLK_DOWN, Key::Down},     {SDLK_RETURN, Key::Enter}, {SDLK_KP_ENTER, Key::Enter},
        {SDLK_z, Key::Z},           {SDLK_x, Key::X},          {SDLK_BACKSPACE, Key::Backspace},
        {SDLK_ESCAPE, Key::Escape}, {SDLK_F1, Key::F1},        {SDLK_F5, Key::F5},
        {SDLK_F9, Key::F9},         {SDLK_LSHIFT, Key::Shift},
    };
    for (const C& c : cases) {
        auto k = key_for_keycode(c.code);
        ASSERT_TRUE(k.has_value()) << c.code;
        EXPECT_EQ(*k, c.key) << key_name(c.key);
    }
    // Every game key is reachable from some key.
    std::set<Key> bound;
    for (const KeyBinding& b : kKeyBindings)
        bound.insert(b.key);
    EXPECT_EQ(int(bound.size()), kKeyCount);
}

TEST(KeyMap, OtherKeysAreIgnored) {
    for (SDL_Keycode code :
         {SDLK_y, SDLK_SPACE, SDLK_F10, SDLK_F12, SDLK_RSHIFT, SDLK_a, SDLK_KP_4, SDLK_DELETE})
        EXPECT_FALSE(key_for_keycode(code).has_value()) << code;
}

TEST(PadMap, ButtonsByPosition) {
    struct C {
        int sdl;
        PadButton want;
    } cases[] = {
        {SDL_CONTROLLER_BUTTON_A, PadButton::A},
        {SDL_CONTROLLER_BUTTON_B, PadButton::B},
        {SDL_CONTROLLER_BUTTON_X, PadButton::X},
        {SDL_CONTROLLER_BUTTON_Y, PadButton::Y},
        {SDL_CONTROLLER_BUTTON_BACK, PadButton::Back},
        {SDL_CONTROLLER_BUTTON_START, PadButton::Start},
        {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, PadButton::LB},
        {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, PadButton::RB},
        {SDL_CONTROLLER_BUTTON_DPAD_UP, PadButton::DpUp},
        {SDL_CONTROLLER_BUTTON_DPAD_DOWN, PadButton::DpDown},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, PadButton::DpLeft},
        {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, PadButton::DpRight},
    };
    for (const C& c : cases) {
        auto b = pad_button_for(c.sdl);
        ASSERT_TRUE(b.has_value()) << c.sdl;
        EXPECT_EQ(*b, c.want) << pad_button_name(c.want);
    }
    // Paddles, the touchpad and unknown numbers are not the game's.
    EXPECT_FALSE(pad_button_for(SDL_CONTROLLER_BUTTON_PADDLE1).has_value());
    EXPECT_FALSE(pad_button_for(SDL_CONTROLLER_BUTTON_TOUCHPAD).has_value());
    EXPECT_FALSE(pad_button_for(SDL_CONTROLLER_BUTTON_INVALID).has_value());
    EXPECT_FALSE(pad_button_for(99).has_value());
}

TEST(PadMap, EveryButtonOnceAndTriggersFromAxes) {
    // One SDL button per game button, none twice; the triggers are SDL axes.
    std::set<PadButton> seen;
    std::set<int> sdl_seen;
    for (const PadButtonBinding& b : kPadButtonBindings) {
        EXPECT_TRUE(seen.insert(b.button).second) << pad_button_name(b.button);
        EXPECT_TRUE(sdl_seen.insert(b.sdl).second) << b.sdl;
    }
    EXPECT_EQ(int(seen.size()) + 2, kPadButtonCount);
    EXPECT_FALSE(seen.count(PadButton::LT));
    EXPECT_FALSE(seen.count(PadButton::RT));
    std::set<PadAxis> axes;
    for (const PadAxisBinding& a : kPadAxisBindings)
        axes.insert(a.axis);
    EXPECT_EQ(int(axes.size()), kPadAxisCount);
    EXPECT_EQ(pad_axis_for(SDL_CONTROLLER_AXIS_TRIGGERLEFT), PadAxis::TriggerLeft);
    EXPECT_EQ(pad_axis_for(SDL_CONTROLLER_AXIS_LEFTY), PadAxis::LeftY);
    EXPECT_FALSE(pad_axis_for(SDL_CONTROLLER_AXIS_INVALID).has_value());
}

TEST(PadMap, AxisValues) {
    EXPECT_FLOAT_EQ(axis_value(0), 0.0f);
    EXPECT_FLOAT_EQ(axis_value(32767), 1.0f);
    // SDL's most negative reading is one step further than its most positive.
    EXPECT_FLOAT_EQ(axis_value(-32768), -1.0f);
    EXPECT_NEAR(axis_value(16384), 0.5f, 1e-4);
    // A stick half way up crosses the game's -0.5 threshold.
    EXPECT_LE(axis_value(-16384), -0.5f);
}

TEST(KeyTracker, AQuickTapIsSeenForOneFrame) {
    KeyTracker<16> keys;
    keys.press(3, Key::Z);
    keys.release(3);
    auto f1 = keys.sample();
    EXPECT_TRUE(f1[int(Key::Z)]);
    auto f2 = keys.sample();
    EXPECT_FALSE(f2[int(Key::Z)]);
}

TEST(KeyTracker, HeldUntilEveryKeyBoundToItIsUp) {
    KeyTracker<16> keys;
    keys.press(1, Key::Enter);  // Return
    keys.press(2, Key::Enter);  // keypad Enter
    keys.sample();
    keys.release(1);
    EXPECT_TRUE(keys.sample()[int(Key::Enter)]);
    keys.release(2);
    EXPECT_FALSE(keys.sample()[int(Key::Enter)]);
}

TEST(KeyTracker, ReleasedByThePhysicalKeyThatPressedIt) {
    // The layout changes while Z is down: its release names the same
    // physical key, which must let go of Z.
    KeyTracker<16> keys;
    keys.press(7, Key::Z);
    keys.sample();
    keys.release(7);
    auto f = keys.sample();
    EXPECT_FALSE(f[int(Key::Z)]);
}

TEST(KeyTracker, LosingFocusLetsGoOfEverything) {
    KeyTracker<16> keys;
    keys.press(1, Key::Left);
    keys.press(2, Key::X);
    keys.release_all();
    auto f = keys.sample();
    EXPECT_FALSE(f[int(Key::Left)]);
    EXPECT_FALSE(f[int(Key::X)]);
    // Out-of-range physical keys are ignored, not written.
    keys.press(-1, Key::Up);
    keys.press(16, Key::Up);
    EXPECT_FALSE(keys.sample()[int(Key::Up)]);
}

TEST(ButtonLatch, HeldTappedAndReleased) {
    ButtonLatch<3> b;
    b.press(0);
    EXPECT_TRUE(b.sample()[0]);
    EXPECT_TRUE(b.sample()[0]);  // still held
    b.release(0);
    EXPECT_FALSE(b.sample()[0]);
    // A tap owes one frame whatever is held.
    b.tap(2);
    EXPECT_TRUE(b.sample()[2]);
    EXPECT_FALSE(b.sample()[2]);
}

TEST(TouchSlots, FingersKeepTheirSlots) {
    TouchSlots t;
    ASSERT_TRUE(t.down(100, 1, 2));
    ASSERT_TRUE(t.down(200, 3, 4));
    t.sample();
    t.up(100, 1, 2);
    t.move(200, 30, 40);
    auto f = t.sample();
    EXPECT_FALSE(f[0].down);
    EXPECT_TRUE(f[1].down);
    EXPECT_FLOAT_EQ(f[1].x, 30);
    EXPECT_FLOAT_EQ(f[1].y, 40);
    // A new finger takes the first free slot.
    ASSERT_TRUE(t.down(300, 5, 6));
    f = t.sample();
    EXPECT_TRUE(f[0].down);
    EXPECT_FLOAT_EQ(f[0].x, 5);
}

TEST(TouchSlots, FiveFingersAtMost) {
    TouchSlots t;
    for (int i = 0; i < kMaxTouches; ++i)
        EXPECT_TRUE(t.down(i + 10, float(i), 0));
    EXPECT_FALSE(t.down(99, 0, 0));
    EXPECT_EQ(t.active(), kMaxTouches);
    // Moving or lifting an ignored finger changes nothing.
    t.move(99, 7, 7);
    t.up(99, 7, 7);
    auto f = t.sample();
    for (int i = 0; i < kMaxTouches; ++i) {
        EXPECT_TRUE(f[i].down);
        EXPECT_FLOAT_EQ(f[i].x, float(i));
    }
}

TEST(TouchSlots, ATapBetweenFramesIsSeenOnce) {
    TouchSlots t;
    t.down(1, 50, 60);
    t.up(1, 52, 61);
    auto f = t.sample();
    EXPECT_TRUE(f[0].down);
    EXPECT_FLOAT_EQ(f[0].x, 52);
    EXPECT_FALSE(t.sample()[0].down);
    EXPECT_EQ(t.active(), 0);
}

}  // namespace
}  // namespace zk
