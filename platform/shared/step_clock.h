#pragma once
// [SECTION] The fixed time step
// The game counts everything in frames of 1/60 s, so it runs whole frames
// whatever the monitor's refresh rate: real time is collected and spent in
// whole steps. After a stall (a dragged window, a breakpoint, a slow disk)
// only a few steps are caught up and the rest of the backlog is dropped, so a
// slow machine plays slower instead of falling ever further behind.
//
// The game-speed assist stretches the step: at 50 % a step of the game is
// due every 1/30 s of real time, so the game runs 30 frames a second and
// every frame is the frame it would have been at full speed.

namespace zk {

class StepClock {
  public:
    static constexpr double kStep = 1.0 / 60.0;  // s
    static constexpr int kMaxStepsPerLoop = 4;
    static constexpr int kSpeedMin = 50, kSpeedMax = 100;  // % of full speed

    // The game's speed in % of its 60 frames a second, kept within
    // kSpeedMin..kSpeedMax. Time already gathered is kept.
    void set_speed(int percent) {
        speed_ = percent < kSpeedMin ? kSpeedMin : percent > kSpeedMax ? kSpeedMax : percent;
        step_ = speed_ == kSpeedMax ? kStep : kStep * kSpeedMax / speed_;
    }
    int speed() const { return speed_; }
    // s of real time one step takes at this speed.
    double step_length() const { return step_; }

    // Adds `elapsed` seconds of real time; returns how many steps to run now
    // (0 to kMaxStepsPerLoop). A clock that went backwards adds nothing.
    int advance(double elapsed) {
        if (elapsed > 0) acc_ += elapsed;
        int steps = int(acc_ / step_);
        acc_ -= steps * step_;
        if (steps > kMaxStepsPerLoop) {
            dropped_ += steps - kMaxStepsPerLoop;
            steps = kMaxStepsPerLoop;
        }
        // Rounding can leave a hair under zero; never owe time.
        if (acc_ < 0) acc_ = 0;
        return steps;
    }

    // Seconds until the next step is due.
    double until_next_step() const { return step_ - acc_; }
    // Steps skipped after stalls since the clock began (for the log).
    long dropped() const { return dropped_; }

  private:
    double acc_ = 0;       // s of real time not yet spent on a step
    double step_ = kStep;  // s of real time a step takes
    int speed_ = kSpeedMax;
    long dropped_ = 0;
};

}  // namespace zk
