// The fixed 1/60 s step on real time: whole steps, no drift, a cap after
// stalls.
#include <gtest/gtest.h>

#include <vector>

#include "platform/shared/step_clock.h"

namespace zk {
namespace {

constexpr double kStep = StepClock::kStep;

// Steps run for each of the given loop times.
std::vector<int> run(const std::vector<double>& elapsed) {
    StepClock c;
    std::vector<int> out;
    for (double e : elapsed)
        out.push_back(c.advance(e));
    return out;
}

TEST(StepClock, StepsPerLoopForRefreshRates) {
    struct C {
        const char* name;
        std::vector<double> elapsed;
        std::vector<int> want;
    } cases[] = {
        {"60 Hz", {kStep, kStep, kStep}, {1, 1, 1}},
        {"120 Hz", {kStep / 2, kStep / 2, kStep / 2, kStep / 2}, {0, 1, 0, 1}},
        {"30 Hz", {kStep * 2, kStep * 2}, {2, 2}},
        // 144 Hz: 6.94 ms a loop, a step every 2 or 3 loops.
        {"144 Hz", std::vector<double>(6, 1.0 / 144), {0, 0, 1, 0, 1, 0}},
        {"a backwards clock", {-1.0, kStep}, {0, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(run(c.elapsed), c.want);
    }
}

TEST(StepClock, OneSecondOfAnyRefreshRateIsSixtySteps) {
    for (int hz : {50, 59, 60, 75, 144, 165, 240}) {
        StepClock c;
        int steps = 0;
        // A hair past the second, so rounding in the sum cannot lose the
        // last step.
        for (int i = 0; i < hz; ++i)
            steps += c.advance(1.0 / hz);
        steps += c.advance(1e-9);
        EXPECT_EQ(steps, 60) << hz << " Hz";
        EXPECT_EQ(c.dropped(), 0) << hz << " Hz";
    }
}

TEST(StepClock, AStallCatchesUpAFewStepsAndDropsTheRest) {
    StepClock c;
    EXPECT_EQ(c.advance(kStep), 1);
    // Half a second lost: 30 steps due, 4 run, 26 dropped.
    EXPECT_EQ(c.advance(0.5 + 1e-9), StepClock::kMaxStepsPerLoop);
    EXPECT_EQ(c.dropped(), 30 - StepClock::kMaxStepsPerLoop);
    // No backlog afterwards: the next loop is an ordinary one.
    EXPECT_EQ(c.advance(kStep), 1);
    EXPECT_EQ(c.advance(kStep), 1);
}

TEST(StepClock, AnyLoopRunsAtMostTheCap) {
    StepClock c;
    for (double e : {0.0, 10.0, kStep * 5, 1e6, kStep * 4, kStep * 4.9})
        EXPECT_LE(c.advance(e), StepClock::kMaxStepsPerLoop) << e;
}

TEST(StepClock, TimeUntilTheNextStep) {
    StepClock c;
    EXPECT_DOUBLE_EQ(c.until_next_step(), kStep);
    c.advance(kStep * 0.25);
    EXPECT_NEAR(c.until_next_step(), kStep * 0.75, 1e-12);
    c.advance(kStep);
    EXPECT_NEAR(c.until_next_step(), kStep * 0.75, 1e-12);
}

}  // namespace
}  // namespace zk
