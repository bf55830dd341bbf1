#pragma once
// The game's one random generator (PCG32). The simulation owns a single
// instance, seeded by the platform (from the clock in the game, explicitly in
// tests and tools), so the same seed and input always give the same run.
#include <cstdint>

namespace zk {

class Rng {
  public:
    explicit Rng(uint64_t seed = 1) { seed_with(seed); }

    void seed_with(uint64_t seed) {
        state_ = 0;
        inc_ = (seed << 1u) | 1u;
        next_u32();
        state_ += 0x853c49e6748fea9bULL ^ seed;
        next_u32();
    }

    uint32_t next_u32() {
        uint64_t old = state_;
        state_ = old * 6364136223846793005ULL + inc_;
        uint32_t xorshifted = uint32_t(((old >> 18u) ^ old) >> 27u);
        uint32_t rot = uint32_t(old >> 59u);
        return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
    }

    // Uniform integer in [0, n) without modulo bias; n == 0 gives 0.
    uint32_t below(uint32_t n) {
        if (n == 0) return 0;
        uint32_t threshold = uint32_t(-n) % n;
        for (;;) {
            uint32_t r = next_u32();
            if (r >= threshold) return r % n;
        }
    }

    // Uniform integer in [lo, hi], both inclusive.
    int irandom_range(int lo, int hi) {
        if (hi < lo) {
            int t = lo;
            lo = hi;
            hi = t;
        }
        return lo + int(below(uint32_t(hi - lo) + 1u));
    }

    // Uniform real in [0, 1).
    double real() { return (next_u32() >> 8) * (1.0 / 16777216.0); }

    // Uniform real in [0, x).
    double random(double x) { return real() * x; }

    double random_range(double lo, double hi) { return lo + real() * (hi - lo); }

    uint64_t state() const { return state_; }
    uint64_t stream() const { return inc_; }
    void restore(uint64_t state, uint64_t inc) {
        state_ = state;
        inc_ = inc;
    }

  private:
    uint64_t state_ = 0;
    uint64_t inc_ = 1;
};

}  // namespace zk
