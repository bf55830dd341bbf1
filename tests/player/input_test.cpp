// Steering from the keyboard and from the pads.
#include <gtest/gtest.h>

#include <functional>

#include "core/input/input.h"

namespace zk {
namespace {

TEST(Steering, KeysAndPadControlsInTheOrdinaryHold) {
    // Each case edits a blank frame and states both directions, so a left control is also checked
    // for not steering right.
    struct Case {
        const char* what;
        std::function<void(InputFrame&)> set;
        bool left, right;
    };
    // The stick threshold includes its edge: -0.5 steers and -0.49 does not. Both arrows report
    // both directions; cancelling them out is left to the caller.
    const Case cases[] = {
        {"nothing", [](InputFrame&) {}, false, false},
        {"left arrow", [](InputFrame& f) { f.keys[int(Key::Left)] = true; }, true, false},
        {"right arrow", [](InputFrame& f) { f.keys[int(Key::Right)] = true; }, false, true},
        {"both arrows",
         [](InputFrame& f) { f.keys[int(Key::Left)] = f.keys[int(Key::Right)] = true; }, true,
         true},
        {"d-pad left", [](InputFrame& f) { f.pads[1].buttons[int(PadButton::DpLeft)] = true; },
         true, false},
        {"d-pad right", [](InputFrame& f) { f.pads[1].buttons[int(PadButton::DpRight)] = true; },
         false, true},
        {"left stick halfway left",
         [](InputFrame& f) { f.pads[1].axes[int(PadAxis::LeftX)] = -0.5f; }, true, false},
        {"left stick barely left",
         [](InputFrame& f) { f.pads[1].axes[int(PadAxis::LeftX)] = -0.49f; }, false, false},
        {"left stick right", [](InputFrame& f) { f.pads[1].axes[int(PadAxis::LeftX)] = 0.8f; },
         false, true},
        {"right stick does not steer",
         [](InputFrame& f) { f.pads[1].axes[int(PadAxis::RightX)] = -1.0f; }, false, false},
        {"left trigger", [](InputFrame& f) { f.pads[1].buttons[int(PadButton::LT)] = true; }, true,
         false},
        {"right shoulder", [](InputFrame& f) { f.pads[1].buttons[int(PadButton::RB)] = true; },
         false, true},
        {"face buttons do not steer",
         [](InputFrame& f) { f.pads[1].buttons[int(PadButton::A)] = true; }, false, false},
    };
    for (const Case& c : cases) {
        InputFrame f;
        // Set for every case, even "nothing", so an idle connected pad is shown not to steer.
        f.pads[1].connected = true;
        c.set(f);
        // A new state for each case keeps a control held in one from carrying over into the next.
        InputState in;
        // The steering queries read the state, not the frame, so the frame has to be fed in first.
        in.advance(f);
        EXPECT_EQ(input_left(in), c.left) << c.what;
        EXPECT_EQ(input_right(in), c.right) << c.what;
    }
    // A pad that is not connected is not read.
    InputFrame f;
    // The same button steers left in the table above, but here the pad's connected flag is left
    // unset.
    f.pads[2].buttons[int(PadButton::DpLeft)] = true;
    InputState in;
    in.advance(f);
    EXPECT_FALSE(input_left(in));
}

}  // namespace
}  // namespace zk
