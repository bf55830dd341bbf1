// Input scripts written by hand for test runs and replays: what a touch line
// may say.
#include <gtest/gtest.h>

#include <string>

#include "platform/headless/input_script.h"

namespace zk {
namespace {

TEST(InputScriptTouch, PositionsMustBeNumbersOnTheDisplay) {
    struct Case {
        const char* text;
        bool ok;
    } cases[] = {
        {"1 touch:0:144.5:-3 down\n", true},
        // The first is the line that stopped the input-script fuzzer: strtof
        // read "nan", and the game would have turned it into view pixels.
        {"1 touch:0:nan:5 down\n", false},
        {"1 touch:0:5:-nan down\n", false},
        {"1 touch:1:inf:5 down\n", false},
        {"1 touch:0:1e39:5 down\n", false},  // past a float: infinity
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        InputScript s;
        std::string error;
        EXPECT_EQ(s.parse(c.text, error), c.ok);
        if (!c.ok) {
            EXPECT_EQ(error.rfind("line 1: touch events are touch:N:X:Y", 0), 0u) << error;
            EXPECT_TRUE(s.events().empty());
        }
    }
}

}  // namespace
}  // namespace zk
