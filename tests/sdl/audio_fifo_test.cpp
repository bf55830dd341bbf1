// The queue between the game's frames of sound and the device's blocks.
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>
#include <vector>

#include "platform/shared/audio_fifo.h"

namespace zk {
namespace {

// n stereo frames counting up from `first` (left) and negated (right).
std::vector<float> ramp(int first, int n) {
    std::vector<float> v;
    for (int i = 0; i < n; ++i) {
        v.push_back(float(first + i));
        v.push_back(-float(first + i));
    }
    return v;
}

constexpr AudioFifoLimits kSmall{/*capacity*/ 64, /*prefill*/ 8, /*high_water*/ 48,
                                 /*target*/ 16};

TEST(AudioFifo, PlaysWhatWasQueuedInOrderOnceFilled) {
    AudioFifo q(kSmall);
    std::vector<float> out(2 * 4, 99.0f);
    // Below the prefill the device plays silence and takes nothing.
    q.push(ramp(0, 5).data(), 5);
    EXPECT_EQ(q.pop(out.data(), 4), 0);
    EXPECT_EQ(out, std::vector<float>(8, 0.0f));
    q.push(ramp(5, 5).data(), 5);
    EXPECT_EQ(q.pop(out.data(), 4), 4);
    EXPECT_EQ(out, ramp(0, 4));
    EXPECT_EQ(q.pop(out.data(), 4), 4);
    EXPECT_EQ(out, ramp(4, 4));
    EXPECT_EQ(q.level(), 2);
}

TEST(AudioFifo, AnUnderrunPlaysSilenceAndWaitsForThePrefill) {
    AudioFifo q(kSmall);
    q.push(ramp(0, 10).data(), 10);
    std::vector<float> out(2 * 8);
    q.pop(out.data(), 8);
    // Two frames left for a block of eight: they play, then silence.
    EXPECT_EQ(q.pop(out.data(), 8), 2);
    EXPECT_FLOAT_EQ(out[0], 8);
    EXPECT_FLOAT_EQ(out[2], 9);
    for (size_t i = 4; i < out.size(); ++i)
        EXPECT_FLOAT_EQ(out[i], 0.0f);
    EXPECT_EQ(q.underruns(), 1);
    // A trickle below the prefill waits instead of crackling.
    q.push(ramp(10, 3).data(), 3);
    EXPECT_EQ(q.pop(out.data(), 2), 0);
    q.push(ramp(13, 5).data(), 5);
    EXPECT_EQ(q.pop(out.data(), 2), 2);
    EXPECT_FLOAT_EQ(out[0], 10);
}

TEST(AudioFifo, AFullQueueDropsWhatDoesNotFit) {
    AudioFifo q(kSmall);
    EXPECT_EQ(q.push(ramp(0, 60).data(), 60), 60);
    EXPECT_EQ(q.push(ramp(60, 10).data(), 10), 4);
    EXPECT_EQ(q.dropped(), 6);
    EXPECT_EQ(q.level(), 64);
}

TEST(AudioFifo, ALongQueueSkipsAheadToTheTarget) {
    AudioFifo q(kSmall);
    q.push(ramp(0, 50).data(), 50);
    std::vector<float> out(2 * 4);
    // 50 > high water 48: jump to the last 16 frames, then play on.
    EXPECT_EQ(q.pop(out.data(), 4), 4);
    EXPECT_EQ(out, ramp(34, 4));
    EXPECT_EQ(q.skipped(), 34);
    EXPECT_EQ(q.level(), 12);
}

TEST(AudioFifo, WrapsAroundTheRingManyTimes) {
    AudioFifo q(kSmall);
    std::vector<float> out(2 * 7);
    int next_in = 0, next_out = 0;
    q.push(ramp(next_in, 10).data(), 10);
    next_in += 10;
    for (int round = 0; round < 100; ++round) {
        q.push(ramp(next_in, 7).data(), 7);
        next_in += 7;
        ASSERT_EQ(q.pop(out.data(), 7), 7);
        ASSERT_EQ(out, ramp(next_out, 7)) << round;
        next_out += 7;
    }
    EXPECT_EQ(q.dropped() + q.skipped() + q.underruns(), 0);
}

TEST(AudioFifo, AGameThreadAndADeviceThreadPassEveryFrameInOrder) {
    // Never past high water, so nothing is skipped: whatever the two threads'
    // timing, the device plays the game's frames in order, with silence
    // only where it ran dry.
    constexpr AudioFifoLimits kLimits{/*capacity*/ 256, /*prefill*/ 16, /*high_water*/ 256,
                                      /*target*/ 16};
    constexpr int kTotal = 200000;
    AudioFifo q(kLimits);
    std::thread game([&] {
        int sent = 0;
        while (sent < kTotal) {
            const int n = std::min(37, kTotal - sent);
            const std::vector<float> chunk = ramp(sent + 1, n);
            // A full queue refuses the rest; the test hands it over again.
            int done = 0;
            while (done < n) {
                done += q.push(chunk.data() + done * 2, n - done);
                if (done < n) std::this_thread::yield();
            }
            sent += n;
        }
    });
    int next = 1;
    bool in_order = true;
    std::vector<float> block(2 * 29);
    while (next <= kTotal && in_order) {
        const int got = q.pop(block.data(), 29);
        for (int i = 0; i < got; ++i) {
            in_order = in_order && block[i * 2] == float(next) && block[i * 2 + 1] == -float(next);
            ++next;
        }
        if (got == 0) std::this_thread::yield();
        // Near the end the queue may stay below its prefill for good.
        if (got == 0 && q.level() > 0 && q.level() < kLimits.prefill && next + q.level() > kTotal)
            break;
    }
    game.join();
    EXPECT_TRUE(in_order) << "at frame " << next;
    EXPECT_EQ(next - 1 + q.level(), kTotal);
    EXPECT_EQ(q.skipped(), 0);
}

}  // namespace
}  // namespace zk
