#pragma once
// [SECTION] Sound at a slower game speed
// Every game frame hands over 1/60 s of sound. With the game-speed assist a
// frame lasts longer than that in real time (1/30 s at 50 %), so the sound
// device would run dry half the time. The platform stretches each frame's
// sound to the frame's real length instead: read at the speed's rate with
// linear interpolation, the whole mix plays continuously, lower and slower,
// as slowed-down play sounds. At full speed the samples pass untouched.
#include <cstddef>
#include <vector>

namespace zk {

class AudioStretch {
  public:
    static constexpr int kSpeedMax = 100;  // %

    void set_speed(int percent) {
        speed_ = percent < 1 ? 1 : percent > kSpeedMax ? kSpeedMax : percent;
    }
    int speed() const { return speed_; }

    // `frames` stereo pairs (interleaved) in; about frames * 100 / speed
    // pairs out, valid until the next call. The read position carries over
    // from one call to the next, so the joins between frames are smooth and
    // no sample is lost or repeated over time.
    const std::vector<float>& stretch(const float* stereo, int frames) {
        out_.clear();
        if (!stereo || frames <= 0) return out_;
        if (speed_ == kSpeedMax) {
            out_.assign(stereo, stereo + 2 * size_t(frames));
            have_last_ = true;
            last_[0] = stereo[2 * size_t(frames) - 2];
            last_[1] = stereo[2 * size_t(frames) - 1];
            return out_;
        }
        const double rate = speed_ / double(kSpeedMax);  // input pairs per output pair
        // Sample i of the frame; -1 is the last sample of the frame before.
        auto at = [&](int i, int ch) -> float {
            if (i < 0) return have_last_ ? last_[ch] : stereo[ch];
            return stereo[2 * size_t(i) + size_t(ch)];
        };
        // pos_ runs from -1 (between the last frame's last sample and this
        // frame's first) up to frames - 1.
        while (pos_ <= frames - 1) {
            const int i = pos_ < 0 ? -1 : int(pos_);
            const double f = pos_ - i;
            for (int ch = 0; ch < 2; ++ch) {
                const float a = at(i, ch);
                const float b = i + 1 < frames ? at(i + 1, ch) : a;
                out_.push_back(float(a + (b - a) * f));
            }
            pos_ += rate;
        }
        pos_ -= frames;
        have_last_ = true;
        last_[0] = stereo[2 * size_t(frames) - 2];
        last_[1] = stereo[2 * size_t(frames) - 1];
        return out_;
    }
    int frames_out() const { return int(out_.size() / 2); }

  private:
    int speed_ = kSpeedMax;
    double pos_ = 0;  // read position in the frame being stretched, pairs
    bool have_last_ = false;
    float last_[2] = {0, 0};
    std::vector<float> out_;
};

}  // namespace zk
