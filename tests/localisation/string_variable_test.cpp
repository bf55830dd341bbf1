// Filling "{0}" places, as the settings captions do.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/localisation/language_data.h"

namespace zk {
namespace {

TEST(StringVariable, FillsPlacesInArgumentOrder) {
    struct Case {
        const char* format;
        std::vector<std::string> args;
        const char* expected;
    } cases[] = {
        {"Music: {0}", {"On"}, "Music: On"},
        {"{0}{0} and {0}", {"ab"}, "abab and ab"},
        {"{1} before {0}", {"a", "b"}, "b before a"},
        {"no places", {"x"}, "no places"},
        // a place without an argument stays
        {"{0} {1}", {"x"}, "x {1}"},
        {"{0}", {}, "{0}"},
        // a place brought in by an earlier argument is filled by a later one
        {"{0}", {"{1}", "x"}, "x"},
        // ... but never by an earlier one, and never loops
        {"{1}", {"a", "{0}"}, "{0}"},
        {"{0}", {"{0}"}, "{0}"},
        {"{10} {1}", {"a", "b"}, "{10} b"},
        {"{ 0} {0 } {0", {"a"}, "{ 0} {0 } {0"},
        {"", {"a"}, ""},
        {"화면: {0}", {"2배"}, "화면: 2배"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(string_variable_list(c.format, c.args), c.expected) << c.format;
}

TEST(StringVariable, ArgumentsOfAnyKindBecomeText) {
    EXPECT_EQ(string_variable("X{0}", 3), "X3");
    EXPECT_EQ(string_variable("{0}/{1}", -12, 7L), "-12/7");
    EXPECT_EQ(string_variable("{0}", 2.0), "2");
    EXPECT_EQ(string_variable("{0}", 2.5), "2.50");
    EXPECT_EQ(string_variable("{0} {1} {2}", "c", std::string("s"), std::string_view("v")),
              "c s v");
    EXPECT_EQ(string_variable("Screen Size: {0}", string_variable("X{0}", 2)), "Screen Size: X2");
    EXPECT_EQ(string_variable("left {0}"), "left {0}");
}

}  // namespace
}  // namespace zk
