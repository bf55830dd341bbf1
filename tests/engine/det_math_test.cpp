// The game's own math functions: close to the C library's everywhere the
// game uses them, and the same bits on every platform (the anchors below
// were computed once and must never change: a replay recorded on one
// machine plays on another only while they hold).
#include "engine/core/det_math.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace zk {
namespace {

// Units in the last place between two doubles of the same sign.
int64_t ulps(double a, double b) {
    if (a == b) return 0;
    if (std::signbit(a) != std::signbit(b)) return std::numeric_limits<int64_t>::max();
    const int64_t ia = std::bit_cast<int64_t>(a), ib = std::bit_cast<int64_t>(b);
    return ia > ib ? ia - ib : ib - ia;
}

struct Unary {
    const char* name;
    double (*ours)(double);
    double (*libc)(double);
    double lo, hi;     // the arguments tried
    int64_t max_ulps;  // allowed distance from the C library
    double abs_floor;  // below this size of result, an absolute bound
};

TEST(DetMath, StaysWithinAFewUlpsOfTheCLibraryOverTheRangesTheGameUses) {
    const std::vector<Unary> cases = {
        {"sin", [](double x) { return det::sin(x); }, [](double x) { return std::sin(x); }, -800,
         800, 4, 1e-15},
        {"cos", [](double x) { return det::cos(x); }, [](double x) { return std::cos(x); }, -800,
         800, 4, 1e-15},
        {"tan", [](double x) { return det::tan(x); }, [](double x) { return std::tan(x); }, -1.5,
         1.5, 6, 1e-15},
        {"atan", [](double x) { return det::atan(x); }, [](double x) { return std::atan(x); }, -1e4,
         1e4, 4, 0},
        {"exp", [](double x) { return det::exp(x); }, [](double x) { return std::exp(x); }, -700,
         700, 4, 0},
        {"exp2", [](double x) { return det::exp2(x); }, [](double x) { return std::exp2(x); }, -60,
         60, 64, 0},
        {"log", [](double x) { return det::log(x); }, [](double x) { return std::log(x); }, 1e-9,
         1e9, 4, 1e-15},
        {"tanh", [](double x) { return det::tanh(x); }, [](double x) { return std::tanh(x); }, -8,
         8, 16, 1e-16},
    };
    for (const Unary& c : cases) {
        int64_t worst = 0;
        double worst_x = 0;
        constexpr int kSteps = 200001;
        for (int i = 0; i < kSteps; ++i) {
            // An even spread plus a little irregularity so that steps do not
            // fall on nice multiples of pi.
            const double t = double(i) / (kSteps - 1);
            double x = c.lo + (c.hi - c.lo) * t;
            if (c.lo > 0) x = c.lo * std::pow(c.hi / c.lo, t);  // log: every decade
            x += (c.lo > 0 ? x : 1.0) * 1e-7 * std::sin(double(i));
            const double want = c.libc(x), got = c.ours(x);
            if (std::fabs(want) < c.abs_floor) {
                EXPECT_NEAR(got, want, c.abs_floor) << c.name << "(" << x << ")";
                continue;
            }
            const int64_t u = ulps(got, want);
            if (u > worst) {
                worst = u;
                worst_x = x;
            }
        }
        EXPECT_LE(worst, c.max_ulps) << c.name << " is " << worst << " ulps off at " << worst_x;
    }
}

TEST(DetMath, Atan2AndHypotAndPowOverTheirPlanes) {
    int64_t worst_atan2 = 0, worst_hypot = 0, worst_pow = 0;
    for (int i = -300; i <= 300; ++i)
        for (int j = -300; j <= 300; ++j) {
            const double x = i * 1.37 + 0.001 * j, y = j * 0.91 - 0.002 * i;
            if (x == 0 && y == 0) continue;
            const double a = det::atan2(y, x), b = std::atan2(y, x);
            if (std::fabs(b) > 1e-12) worst_atan2 = std::max(worst_atan2, ulps(a, b));
            worst_hypot = std::max(worst_hypot, ulps(det::hypot(x, y), std::hypot(x, y)));
            const double base = std::fabs(x) / 50 + 0.01, e = y / 60;
            worst_pow = std::max(worst_pow, ulps(det::pow(base, e), std::pow(base, e)));
        }
    EXPECT_LE(worst_atan2, 6);
    EXPECT_LE(worst_hypot, 1);
    // exp(y log x) carries log's error times |y log x|: a few dozen ulps at
    // the edges of this plane, far below anything the game can see.
    EXPECT_LE(worst_pow, 64);
}

TEST(DetMath, SpecialValuesAsTheCLibraryGivesThem) {
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* what;
        double got, want;
    };
    const std::vector<Case> cases = {
        {"sin 0", det::sin(0.0), 0.0},
        {"cos 0", det::cos(0.0), 1.0},
        {"atan2(0, 1)", det::atan2(0.0, 1.0), 0.0},
        {"atan2(0, -1)", det::atan2(0.0, -1.0), std::atan2(0.0, -1.0)},
        {"atan2(-0, -1)", det::atan2(-0.0, -1.0), std::atan2(-0.0, -1.0)},
        {"atan2(1, 0)", det::atan2(1.0, 0.0), std::atan2(1.0, 0.0)},
        {"atan2(-1, 0)", det::atan2(-1.0, 0.0), std::atan2(-1.0, 0.0)},
        {"atan2(1, 1)", det::atan2(1.0, 1.0), std::atan2(1.0, 1.0)},
        {"atan2(inf, -inf)", det::atan2(inf, -inf), std::atan2(inf, -inf)},
        {"exp 0", det::exp(0.0), 1.0},
        {"exp 1000", det::exp(1000.0), inf},
        {"exp -1000", det::exp(-1000.0), 0.0},
        {"log 1", det::log(1.0), 0.0},
        {"log 0", det::log(0.0), -inf},
        {"pow(2, 10)", det::pow(2.0, 10.0), 1024.0},
        {"pow(-2, 3)", det::pow(-2.0, 3.0), -8.0},
        {"pow(0.5, -2)", det::pow(0.5, -2.0), 4.0},
        {"pow(x, 0)", det::pow(123.0, 0.0), 1.0},
        {"pow(0, 2)", det::pow(0.0, 2.0), 0.0},
        {"exp2(-3)", det::exp2(-3.0), 0.125},
        {"hypot(3, 4)", det::hypot(3.0, 4.0), 5.0},
        {"tanh 30", det::tanh(30.0), 1.0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(std::bit_cast<uint64_t>(c.got), std::bit_cast<uint64_t>(c.want))
            << c.what << ": " << c.got << " vs " << c.want;
    }
    EXPECT_TRUE(std::isnan(det::sin(inf)));
    EXPECT_TRUE(std::isnan(det::log(-1.0)));
    EXPECT_TRUE(std::isnan(det::pow(-2.0, 0.5)));
}

// The bits of a few results, computed once on the desktop: the browser
// build's test (tests/web) runs the same checks through the game, and a
// change to the formulas shows here first.
TEST(DetMath, GivesTheSameBitsItAlwaysHas) {
    struct Anchor {
        const char* what;
        double got;
        uint64_t bits;
    };
    const std::vector<Anchor> anchors = {
        {"sin 1", det::sin(1.0), 0x3feaed548f090ceeULL},
        {"cos 1", det::cos(1.0), 0x3fe14a280fb5068cULL},
        {"sin 100", det::sin(100.0), 0xbfe03425b78c4db8ULL},
        {"atan2(1, 2)", det::atan2(1.0, 2.0), 0x3fddac670561bb4eULL},
        {"exp 1", det::exp(1.0), 0x4005bf0a8b14576aULL},
        {"log 10", det::log(10.0), 0x40026bb1bbb55515ULL},
        {"pow(1.5, 2.5)", det::pow(1.5, 2.5), 0x40060b9fd68a4555ULL},
    };
    for (const Anchor& a : anchors)
        EXPECT_EQ(std::bit_cast<uint64_t>(a.got), a.bits)
            << a.what << " = " << a.got << std::hex << " bits " << std::bit_cast<uint64_t>(a.got);
}

}  // namespace
}  // namespace zk
