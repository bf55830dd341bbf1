#pragma once
// Small signal-processing pieces shared by the sound-effect and the music
// synthesisers.

namespace zk {

// PolyBLEP: band-limits the step of a square or saw at phase 0 (t and dt in
// turns, dt the phase advance per sample), so high chip tones stay clean
// instead of whistling.
inline float poly_blep(float t, float dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0f;
    }
    if (t > 1.0f - dt) {
        t = (t - 1.0f) / dt;
        return t * t + t + t + 1.0f;
    }
    return 0.0f;
}

}  // namespace zk
