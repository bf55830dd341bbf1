// A pad alone, from the logo to play: its south button taps through the
// title and the menus until a run starts, then the d-pad and the left stick
// steer the hero both ways. Nothing of the keyboard is touched.
#include <gtest/gtest.h>

#include <memory>

#include "core/game.h"
#include "platform/headless/headless_platform.h"
#include "player/player.h"
#include "tests/support/headless_game.h"

namespace zk {
namespace {

InputFrame pad(PadButton b, bool held) {
    InputFrame f;
    f.pads[0].connected = true;
    f.pads[0].buttons[size_t(b)] = held;
    return f;
}

InputFrame stick(float x) {
    InputFrame f;
    f.pads[0].connected = true;
    f.pads[0].axes[size_t(PadAxis::LeftX)] = x;
    return f;
}

TEST(PadDrive, APadAloneGoesFromTheLogoIntoPlayAndSteers) {
    HeadlessConfig c;
    HeadlessPlatform platform(c);
    Game g(platform, GameOptions{});
    ASSERT_TRUE(test::boot(g));
    objPlayer* hero = nullptr;
    for (int f = 0; f < 4000 && !hero; ++f) {
        g.frame(pad(PadButton::A, f % 40 < 2));
        hero = g.world.first<objPlayer>();
    }
    ASSERT_NE(hero, nullptr) << "no run started from the pad's presses";
    // Let the run settle (the floor's banner, the first landings).
    for (int f = 0; f < 240; ++f)
        g.frame(pad(PadButton::A, false));
    hero = g.world.first<objPlayer>();
    ASSERT_NE(hero, nullptr);
    struct Way {
        const char* what;
        InputFrame in;
        int sign;
    };
    const Way ways[] = {
        {"d-pad right", pad(PadButton::DpRight, true), +1},
        {"d-pad left", pad(PadButton::DpLeft, true), -1},
        {"stick right", stick(1.0f), +1},
        {"stick left", stick(-1.0f), -1},
    };
    for (const Way& w : ways) {
        hero = g.world.first<objPlayer>();
        ASSERT_NE(hero, nullptr) << w.what;
        const double x0 = hero->x.get();
        for (int f = 0; f < 20; ++f)
            g.frame(w.in);
        hero = g.world.first<objPlayer>();
        ASSERT_NE(hero, nullptr) << w.what;
        EXPECT_GT((hero->x.get() - x0) * w.sign, 4.0) << w.what;
    }
}

}  // namespace
}  // namespace zk
