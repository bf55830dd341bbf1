#pragma once
// [SECTION] Sound between the game thread and the device
// The game mixes exactly 1/60 s of sound per frame it runs and hands it over;
// the device's callback takes blocks of its own size on its own thread. This
// single-producer, single-consumer queue of stereo frames sits between them
// without a lock, so the callback never waits for the game.
//
// Two clocks drive it (the game's steps follow the system clock, the device
// plays by its own crystal), so its fill level drifts slowly, and a stall
// starves it for a moment. An empty queue plays silence and then waits until
// it holds `prefill` frames again, rather than crackling frame by frame; a
// queue grown past `high_water` jumps ahead to `target`, keeping the delay
// between a jump and its sound short.
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <vector>

namespace zk {

struct AudioFifoLimits {
    int capacity = 8192;    // frames
    int prefill = 1470;     // frames queued before playing (two game frames)
    int high_water = 6000;  // frames; above this the player skips ahead
    int target = 2205;      // frames left after a skip
};

class AudioFifo {
  public:
    explicit AudioFifo(AudioFifoLimits limits = {})
        : lim_(limits), buf_(size_t(std::max(1, limits.capacity)) * 2, 0.0f) {}

    // Game thread. Returns the frames taken; what does not fit is dropped.
    int push(const float* stereo, int frames) {
        if (frames <= 0) return 0;
        const uint64_t r = read_.load(std::memory_order_acquire);
        const uint64_t w = write_.load(std::memory_order_relaxed);
        const int space = lim_.capacity - int(w - r);
        const int n = std::min(frames, space);
        for (int i = 0; i < n; ++i) {
            const size_t at = size_t((w + i) % uint64_t(lim_.capacity)) * 2;
            buf_[at] = stereo[i * 2];
            buf_[at + 1] = stereo[i * 2 + 1];
        }
        write_.store(w + uint64_t(n), std::memory_order_release);
        if (n < frames) dropped_.fetch_add(frames - n, std::memory_order_relaxed);
        return n;
    }

    // Device thread. Fills all `frames` of `out` (silence where the queue has
    // nothing) and returns how many came from the queue.
    int pop(float* out, int frames) {
        if (frames <= 0) return 0;
        const uint64_t w = write_.load(std::memory_order_acquire);
        uint64_t r = read_.load(std::memory_order_relaxed);
        int level = int(w - r);
        int n = 0;
        if (priming_ && level >= lim_.prefill) priming_ = false;
        if (!priming_) {
            if (level > lim_.high_water) {
                skipped_.fetch_add(level - lim_.target, std::memory_order_relaxed);
                r += uint64_t(level - lim_.target);
                level = lim_.target;
            }
            n = std::min(frames, level);
            for (int i = 0; i < n; ++i) {
                const size_t at = size_t((r + i) % uint64_t(lim_.capacity)) * 2;
                out[i * 2] = buf_[at];
                out[i * 2 + 1] = buf_[at + 1];
            }
            read_.store(r + uint64_t(n), std::memory_order_release);
            if (n < frames) {
                priming_ = true;
                underruns_.fetch_add(1, std::memory_order_relaxed);
            }
        }
        std::memset(out + n * 2, 0, size_t(frames - n) * 2 * sizeof(float));
        return n;
    }

    int level() const {
        return int(write_.load(std::memory_order_acquire) - read_.load(std::memory_order_acquire));
    }
    // Counters for the debug log.
    long dropped() const { return dropped_.load(std::memory_order_relaxed); }
    long skipped() const { return skipped_.load(std::memory_order_relaxed); }
    long underruns() const { return underruns_.load(std::memory_order_relaxed); }

  private:
    AudioFifoLimits lim_;
    std::vector<float> buf_;          // capacity stereo frames, interleaved
    std::atomic<uint64_t> write_{0};  // frames ever pushed
    std::atomic<uint64_t> read_{0};   // frames ever played or skipped
    bool priming_ = true;             // device thread only
    std::atomic<long> dropped_{0}, skipped_{0}, underruns_{0};
};

}  // namespace zk
