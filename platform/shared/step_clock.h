#pragma once
// [SECTION] The fixed time step
// The game counts everything in frames of 1/60 s, so it runs whole frames
// whatever the monitor's refresh rate: real time is collected and spent in
// whole steps. After a stall (a dragged window, a breakpoint, a slow disk)
// only a few steps are caught up and the rest of the backlog is dropped, so a
// slow machine plays slower instead of falling ever further behind.

namespace zk {

class StepClock {
  public:
    static constexpr double kStep = 1.0 / 60.0;  // s
    static constexpr int kMaxStepsPerLoop = 4;

    // Adds `elapsed` seconds of real time; returns how many steps to run now
    // (0 to kMaxStepsPerLoop). A clock that went backwards adds nothing.
    int advance(double elapsed) {
        if (elapsed > 0) acc_ += elapsed;
        int steps = int(acc_ / kStep);
        acc_ -= steps * kStep;
        if (steps > kMaxStepsPerLoop) {
            dropped_ += steps - kMaxStepsPerLoop;
            steps = kMaxStepsPerLoop;
        }
        // Rounding can leave a hair under zero; never owe time.
        if (acc_ < 0) acc_ = 0;
        return steps;
    }

    // Seconds until the next step is due.
    double until_next_step() const { return kStep - acc_; }
    // Steps skipped after stalls since the clock began (for the log).
    long dropped() const { return dropped_; }

  private:
    double acc_ = 0;  // s of real time not yet spent on a step
    long dropped_ = 0;
};

}  // namespace zk
