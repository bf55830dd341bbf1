// sfx-render: renders the game's sounds to WAV files and prints what the
// loudness matching did, for listening to the set side by side.
//
//   sfx-render [--assets DIR] [--out DIR] [--pictures] [--check] [NAME...]
//
// Without names it renders every sound defined in assets/sounds.
// --pictures also writes NAME.png, a spectrogram over the waveform.
// --check writes nothing and exits 1 if any sound is missing, silent or
// reaches full scale.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/audio_system.h"
#include "engine/audio/sfx.h"
#include "engine/audio/wav.h"
#include "engine/render/png.h"
#include "tools/sfx-render/picture.h"

int main(int argc, char** argv) {
    std::string assets = ZK_ASSET_DIR, out = ".";
    bool check = false, pictures = false;
    std::vector<std::string> names;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--assets" && i + 1 < argc)
            assets = argv[++i];
        else if (a == "--out" && i + 1 < argc)
            out = argv[++i];
        else if (a == "--check")
            check = true;
        else if (a == "--pictures")
            pictures = true;
        else if (a == "--help" || a == "-h") {
            std::printf(
                "usage: sfx-render [--assets DIR] [--out DIR] [--pictures] [--check] [NAME...]\n");
            return 0;
        } else if (a.rfind("--", 0) == 0) {
            std::fprintf(stderr, "sfx-render: unknown option %s\n", a.c_str());
            return 2;
        } else
            names.push_back(a);
    }
    zk::SoundBank bank;
    bank.set_log([](std::string_view line) {
        std::fprintf(stderr, "%.*s\n", int(line.size()), line.data());
    });
    if (!bank.load_assets(assets)) {
        bank.flush_log();
        return 2;
    }
    if (names.empty()) {
        // Every sound defined in the effects folder (music tracks live in
        // the music folder and have their own tools).
        for (int id = 0; id < bank.count(); ++id) {
            const std::string base = assets + "/sounds/" + bank.name(id);
            if (std::filesystem::exists(base + ".sfx") || std::filesystem::exists(base + ".wav"))
                names.push_back(bank.name(id));
        }
    }
    int bad = 0;
    std::printf("%-22s %5s %7s %6s %6s %s\n", "sound", "group", "seconds", "peak", "rms50", "loop");
    for (const std::string& name : names) {
        int id = bank.find(name);
        auto pcm = id >= 0 ? bank.get(id) : nullptr;
        bank.flush_log();
        if (!pcm) {
            std::printf("%-22s missing\n", name.c_str());
            ++bad;
            continue;
        }
        float peak = 0;
        for (float x : pcm->samples)
            peak = std::max(peak, std::fabs(x));
        const bool loops = pcm->loop_end >= 0;
        const float loud =
            loops ? zk::sfx_loudness(*pcm, pcm->loop_start, pcm->loop_end) : zk::sfx_loudness(*pcm);
        std::printf(
            "%-22s %5d %7.3f %6.3f %6.3f %s\n", name.c_str(), bank.group(id),
            double(pcm->frames()) / pcm->sample_rate, peak, loud,
            loops ? (std::to_string(double(pcm->loop_start) / pcm->sample_rate).substr(0, 5) +
                     ".." + std::to_string(double(pcm->loop_end) / pcm->sample_rate).substr(0, 5))
                        .c_str()
                  : "-");
        if (peak < 0.01f || peak >= 0.999f) ++bad;
        if (!check) {
            std::string err;
            if (!zk::render_sound_to_wav(bank, name, out + "/" + name + ".wav", 120, &err)) {
                std::fprintf(stderr, "sfx-render: %s\n", err.c_str());
                ++bad;
            }
            if (pictures) {
                const int width =
                    std::clamp(int(double(pcm->frames()) / pcm->sample_rate * 400), 200, 1200);
                if (!zk::write_png_file(out + "/" + name + ".png", zk::sound_picture(*pcm, width),
                                        &err)) {
                    std::fprintf(stderr, "sfx-render: %s\n", err.c_str());
                    ++bad;
                }
            }
        }
    }
    return bad ? 1 : 0;
}
