// The player's two volumes: music and every other sound each turned by
// their own bus, playing voices moving there without a click, and a volume
// of 1 leaving the mix exactly as it was.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/audio/mixer.h"

namespace zk {
namespace {

std::shared_ptr<const PcmBuffer> level(float value) {
    auto p = std::make_shared<PcmBuffer>();
    p->channels = 1;
    p->samples.assign(44100, value);
    return p;
}

// The left channel's last sample after `frames` more frames.
float settle(Mixer& m, int frames) {
    std::vector<float> out(size_t(frames) * 2);
    m.mix(out.data(), frames);
    return out[out.size() - 2];
}

float steady(bool music, float music_volume, float effects_volume) {
    Mixer m;
    m.set_bus_volumes(music_volume, effects_volume);
    PlayParams p;
    p.music = music;
    p.loop = true;
    m.play(level(0.2f), p);
    return settle(m, 2000);
}

TEST(BusVolumes, EachBusTurnsOnlyItsOwnVoices) {
    const float effect_full = steady(false, 1, 1);
    const float music_full = steady(true, 1, 1);
    ASSERT_GT(effect_full, 0.05f);
    struct Case {
        bool music;
        float music_volume, effects_volume, share;
    };
    const Case cases[] = {
        {false, 1, 0.5f, 0.5f}, {false, 0.2f, 1, 1}, {false, 1, 0, 0}, {true, 0.5f, 1, 0.5f},
        {true, 1, 0.2f, 1},     {true, 0, 1, 0},     {false, 7, 1, 1},  // out of range: full at
                                                                        // most
    };
    for (const Case& c : cases) {
        const float full = c.music ? music_full : effect_full;
        EXPECT_NEAR(steady(c.music, c.music_volume, c.effects_volume), full * c.share, 1e-4f)
            << c.music << " " << c.music_volume << " " << c.effects_volume;
    }
}

TEST(BusVolumes, APlayingVoiceRampsToItsNewVolume) {
    Mixer m;
    PlayParams p;
    p.loop = true;
    m.play(level(0.2f), p);
    const float before = settle(m, 2000);
    m.set_bus_volumes(1, 0.25f);
    std::vector<float> out(size_t(4000) * 2);
    m.mix(out.data(), 4000);
    float biggest_step = 0;
    for (size_t i = 2; i < out.size(); i += 2)
        biggest_step = std::max(biggest_step, std::fabs(out[i] - out[i - 2]));
    EXPECT_NEAR(out[out.size() - 2], before * 0.25f, 1e-4f);
    EXPECT_LT(biggest_step, before * 0.75f / 10);  // no jump: spread over the ramp
    EXPECT_FLOAT_EQ(m.effects_volume(), 0.25f);
    EXPECT_FLOAT_EQ(m.music_volume(), 1.0f);
}

}  // namespace
}  // namespace zk
