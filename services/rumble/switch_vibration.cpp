/*
 * Turns pattern files into values for the controllers' motors. switch_vibration_initialize parses
 * the files into the game's bank and keeps each one's index in global.vibration; the emitters made
 * by switch_vibration_emit look their pattern up through that list on every timer. Initialization
 * must come first, as an emitter that finds no pattern destroys itself. vibration_bytes writes the
 * layout vibration_parse reads, so the two must change together.
 */
#include "services/rumble/switch_vibration.h"

#include <algorithm>

#include "engine/assets/files.h"

namespace zk {

ZK_KIND_ROOT(objVibrationEmitter);

// The place in this list is the pattern number vibeType holds, so reordering it would play another
// moment's rumble.
const char* const kVibrationFiles[kRumblePatterns] = {"vib_jump.bnvib", "vib_switchtoggle.bnvib",
                                                      "vib_door.bnvib", "vib_damage.bnvib",
                                                      "vib_bossdead.bnvib"};

// [SECTION] the file

namespace {

// Four letters, a 16-bit version, a 16-bit rate and a 32-bit count make 12 bytes; a sample is four
// 16-bit values.
constexpr size_t kHeader = 12, kSampleBytes = 8;

// Low byte first: bytes 44 and 1 give 44 + 256 = 300. The caller makes sure that at + 1 lies
// inside b.
unsigned u16(std::span<const uint8_t> b, size_t at) {
    return unsigned(b[at]) | unsigned(b[at + 1]) << 8;
}

void put16(std::vector<uint8_t>& out, unsigned v) {
    out.push_back(uint8_t(v & 0xff));
    out.push_back(uint8_t(v >> 8 & 0xff));
}

// Rounds to the nearest step, so an amplitude from vibration_parse goes back to the same 16 bits;
// 0.5 gives 32767.5 + 0.5, so 32768.
unsigned amplitude_bits(float a) {
    return unsigned(std::clamp(a, 0.0f, 1.0f) * 65535.0f + 0.5f);
}

unsigned frequency_bits(float f) {
    return unsigned(std::clamp(f, 0.0f, 65535.0f) + 0.5f);
}

}  // namespace

bool vibration_parse(std::span<const uint8_t> b, VibrationPattern& out, std::string& error) {
    if (b.size() < kHeader) {
        error = "shorter than its header";
        return false;
    }
    if (b[0] != 'Z' || b[1] != 'K' || b[2] != 'V' || b[3] != 'B') {
        error = "not a pattern file";
        return false;
    }
    if (u16(b, 4) != 1) {
        error = "version " + std::to_string(u16(b, 4)) + " unknown";
        return false;
    }
    const unsigned rate = u16(b, 6);
    const uint64_t n = uint64_t(u16(b, 8)) | uint64_t(u16(b, 10)) << 16;
    if (rate == 0 || n == 0 || n > kVibrationMaxSamples) {
        error = "rate " + std::to_string(rate) + " or sample count " + std::to_string(n) +
                " out of range";
        return false;
    }
    // An exact match keeps the reads below inside b: two samples need 12 + 2 * 8 = 28 bytes, and a
    // longer file is refused too.
    if (b.size() != kHeader + n * kSampleBytes) {
        error =
            "size " + std::to_string(b.size()) + " does not hold " + std::to_string(n) + " samples";
        return false;
    }
    VibrationPattern p;
    p.rate = int(rate);
    p.samples.resize(size_t(n));
    for (size_t i = 0; i < n; ++i) {
        const size_t at = kHeader + i * kSampleBytes;
        VibrationValue& v = p.samples[i];
        v.low_amplitude = float(u16(b, at)) / 65535.0f;
        v.low_frequency = float(u16(b, at + 2));
        v.high_amplitude = float(u16(b, at + 4)) / 65535.0f;
        v.high_frequency = float(u16(b, at + 6));
    }
    // Written only here, so a refused file leaves the caller's pattern as it was.
    out = std::move(p);
    return true;
}

// vibration_parse takes the result back only for a rate of 1 to 65535 and 1 to
// kVibrationMaxSamples samples.
std::vector<uint8_t> vibration_bytes(const VibrationPattern& p) {
    std::vector<uint8_t> out{'Z', 'K', 'V', 'B'};
    put16(out, 1);
    put16(out, unsigned(p.rate));
    put16(out, unsigned(p.samples.size() & 0xffff));
    put16(out, unsigned(p.samples.size() >> 16 & 0xffff));
    for (const VibrationValue& v : p.samples) {
        put16(out, amplitude_bits(v.low_amplitude));
        put16(out, frequency_bits(v.low_frequency));
        put16(out, amplitude_bits(v.high_amplitude));
        put16(out, frequency_bits(v.high_frequency));
    }
    return out;
}

// [SECTION] loading at boot

void switch_vibration_initialize(Game& g, const std::string& dir) {
    std::vector<VibrationPattern>* bank = switch_vibration_bank(g);
    const std::string from = dir.empty() ? g.asset_dir + "/vibration" : dir;
    g.log("Loading explosion.bnvib");
    std::vector<int>& handles = g.global.vibration;
    handles.assign(kRumblePatterns, -1);
    if (bank) bank->clear();
    for (int i = 0; i < kRumblePatterns; ++i) {
        std::vector<uint8_t> bytes;
        VibrationPattern p;
        std::string error;
        if (!bank) continue;
        if (!read_binary_file(from + "/" + kVibrationFiles[i], bytes)) {
            g.log(std::string("vib : ") + kVibrationFiles[i] + " cannot be read");
            continue;
        }
        if (!vibration_parse(bytes, p, error)) {
            g.log(std::string("vib : ") + kVibrationFiles[i] + ": " + error);
            continue;
        }
        // A file that fails takes no place in the bank, so a handle can differ from its pattern
        // number: with only the second file bad, the handles are 0, -1, 1, 2, 3.
        handles[size_t(i)] = int(bank->size());
        bank->push_back(std::move(p));
    }
    // The check stops at the first pattern that did not load.
    for (int i = 0; i < kRumblePatterns; ++i) {
        if (handles[size_t(i)] < 0) {
            g.log("vib : failed to load! : " + std::to_string(i));
            break;
        }
        g.log("SampleA.bnvib loaded: " + std::to_string(handles[size_t(i)]));
    }
}

// The pointer leads into the bank's vector, so it must not be kept across another
// switch_vibration_initialize, which clears and refills it.
const VibrationPattern* switch_vibration_pattern(Game& g, int handle) {
    std::vector<VibrationPattern>* bank = switch_vibration_bank(g);
    if (!bank || handle < 0 || handle >= int(bank->size())) return nullptr;
    return &(*bank)[size_t(handle)];
}

int vibration_controller_type(std::string_view d) {
    if (d == "Handheld") return 1;
    if (d == "Pro Controller") return 2;
    if (d == "Joy-Con") return 4;
    if (d == "Joy-Con (L)") return 8;
    if (d == "Joy-Con (R)") return 16;
    return 0;
}

// [SECTION] playing

void switch_vibration_emit(Game& g, Rumble pattern) {
    if (g.global.runtime_type != kRuntimeSwitch) return;
    World& w = g.world;
    const int slots = g.platform.vibration_slots();
    for (int s = 0; s < slots; ++s) {
        // Drawn in statements of their own, x first: the order of a call's
        // arguments is the compiler's.
        const double x = double(w.rng.irandom_range(0, std::max(0, w.room_width)));
        const double y = double(w.rng.irandom_range(0, std::max(0, w.room_height)));
        auto* e = w.create<objVibrationEmitter>(x, y);
        if (!e) continue;
        // Filling the fields after creation is early enough because on_create only sets a timer;
        // vibration_play reads them when that runs out.
        e->vibeType = int(pattern);
        e->mController = s;
        e->mControllerType = vibration_controller_type(g.platform.controller_description(s));
    }
}

void objVibrationEmitter::on_create() {
    Instance::on_create();
    visible = false;
    // Playback starts a frame after the emitter is made.
    timer[0] = 1;
}

void objVibrationEmitter::on_timer(int n) {
    if (n != 0) return;
    vibration_play();
    // vibration_play may just have destroyed the emitter, and only a live one goes on to another
    // frame.
    if (alive()) timer[0] = 1;
}

void objVibrationEmitter::vibration_play() {
    Game& g = game_of(*this);
    const std::vector<int>& handles = g.global.vibration;
    const VibrationPattern* p = vibeType >= 0 && vibeType < int(handles.size())
                                    ? switch_vibration_pattern(g, handles[size_t(vibeType)])
                                    : nullptr;
    // Nothing there, or nothing after this sample: done.
    if (!p || mPosition < 0 || mPosition + 1 >= int(p->samples.size())) {
        destroy();
        return;
    }
    const VibrationValue& s = p->samples[size_t(mPosition)];
    // At least 1, so the divisions below never meet a zero width. In a room 400 wide, an emitter
    // at x 100 gets 0.25 on the right and 0.75 on the left.
    const double width = std::max(1, world->room_width);
    const float right = float(std::clamp(x.get() / width, 0.0, 1.0));
    const float left = float(std::clamp((width - x.get()) / width, 0.0, 1.0));
    // Scales a copy, because other emitters read the same samples from the bank; the frequencies
    // stay as they are.
    auto panned = [&](float gain) {
        VibrationValue v = s;
        v.low_amplitude *= gain;
        v.high_amplitude *= gain;
        return v;
    };
    g.platform.vibration_send(mController, 0, panned(left));
    // A single Joy-Con has one motor.
    if (mControllerType != 8 && mControllerType != 16)
        g.platform.vibration_send(mController, 1, panned(right));
    mPosition += kSamplesPerFrame;
}

}  // namespace zk
