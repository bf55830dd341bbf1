// Sound: the cost of one device block with every voice busy, and how long
// the bank takes from the request to the notice for the boot group and for
// every effect.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/audio/audio_system.h"

namespace {

const std::string kAssets = ZK_ASSET_DIR;

// Every voice busy, through the limiter with no look-ahead (range 1 = 0) or
// with the game's (range 1 = 1): what the look-ahead costs.
void BM_MixFullPool(benchmark::State& state) {
    zk::Mixer mixer(zk::Mixer::kDefaultVoices, zk::kSampleRate,
                    state.range(1) ? zk::Mixer::kLookaheadMs : 0.0f);
    auto pcm = std::make_shared<zk::PcmBuffer>();
    pcm->channels = 1;
    pcm->samples.resize(44100);
    for (size_t i = 0; i < pcm->samples.size(); ++i)
        pcm->samples[i] = std::sin(float(i) * 0.05f);
    for (int i = 0; i < zk::Mixer::kDefaultVoices; ++i) {
        zk::PlayParams p;
        p.loop = true;
        p.pitch = 0.5f + 0.03f * float(i);
        mixer.play(pcm, p);
    }
    std::vector<float> out(size_t(state.range(0)) * 2);
    for (auto _ : state) {
        mixer.mix(out.data(), int(state.range(0)));
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_MixFullPool)->Args({735, 0})->Args({735, 1})->Args({1024, 0})->Args({1024, 1});

// The limiter alone: one quiet voice, so nearly all of the cost is the
// limiter's, without and with the look-ahead.
void BM_MixLimiterOnly(benchmark::State& state) {
    zk::Mixer mixer(4, zk::kSampleRate, state.range(1) ? zk::Mixer::kLookaheadMs : 0.0f);
    auto pcm = std::make_shared<zk::PcmBuffer>();
    pcm->channels = 1;
    pcm->samples.resize(44100);
    for (size_t i = 0; i < pcm->samples.size(); ++i)
        pcm->samples[i] = 1.5f * std::sin(float(i) * 0.05f);  // loud enough to be limited
    zk::PlayParams p;
    p.loop = true;
    mixer.play(pcm, p);
    std::vector<float> out(size_t(state.range(0)) * 2);
    for (auto _ : state) {
        mixer.mix(out.data(), int(state.range(0)));
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_MixLimiterOnly)->Args({735, 0})->Args({735, 1});

void load_groups(benchmark::State& state, std::vector<int> groups) {
    for (auto _ : state) {
        zk::SoundBank bank;
        bank.load_assets(kAssets);
        for (int g : groups)
            bank.load_group_async(g);
        bank.wait_idle();
        benchmark::DoNotOptimize(bank.poll_notices());
    }
}

// What boot waits for before it leaves the first room.
void BM_LoadBootGroup(benchmark::State& state) {
    load_groups(state, {1});
}
BENCHMARK(BM_LoadBootGroup)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LoadEveryEffect(benchmark::State& state) {
    load_groups(state, {1, 2, 3});
}
BENCHMARK(BM_LoadEveryEffect)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
