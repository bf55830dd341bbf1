// zarkenly-sim: runs the real game on the headless platform, for tests, tools,
// benchmarks and reviewers. See `zarkenly-sim --help`.
#include <stdlib.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/game.h"
#include "engine/assets/files.h"
#include "platform/headless/headless_platform.h"
#include "play/sim_hooks.h"

namespace {

const char* kUsage =
    "usage: zarkenly-sim [options]\n"
    "  --frames N            run N frames, then exit 0\n"
    "  --seed N              seed of the random generator (default 1)\n"
    "  --platform P          desktop | phone | switch | other (default desktop)\n"
    "  --display WxH         display size in pixels (default 1920x1080)\n"
    "  --system-language L   the operating system's language code (default en)\n"
    "  --save-dir DIR        where profile0.dat and config0.dat live (default: a new temp dir)\n"
    "  --input FILE          input script: FRAME KEY down|up per line\n"
    "  --floor ID            after boot, select floor ID and start it at once (exit 2 if none)\n"
    "  --room NAME|FILE      after boot, go to that room outside any floor\n"
    "  --shot F:PATH         after frame F, write the view as a PNG (repeatable)\n"
    "  --dump F:PATH         after frame F, write the game state as JSON (repeatable)\n"
    "  --dump A-B:PATH       one JSON object per line for every frame from A to B\n"
    "  --audio PATH          write everything the mixer played as a 16-bit stereo WAV\n"
    "  --sound NAME:PATH     render the named sound to a WAV (a looping track: 120 s), then exit\n"
    "  --list-kinds          print every registered kind with its parent, then exit\n";

[[noreturn]] void fail(const std::string& msg) {
    std::fprintf(stderr, "zarkenly-sim: %s\n", msg.c_str());
    std::exit(2);
}

bool parse_u64(const std::string& s, uint64_t& out) {
    if (s.empty() || s.size() > 19) return false;
    uint64_t v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + uint64_t(c - '0');
    }
    out = v;
    return true;
}

struct FrameTarget {
    uint64_t from = 0, to = 0;  // inclusive
    std::string path;
    bool range = false;
};

FrameTarget parse_target(const std::string& opt, const std::string& v) {
    size_t colon = v.find(':');
    if (colon == std::string::npos || colon + 1 >= v.size())
        fail(opt + " wants FRAME:PATH, got '" + v + "'");
    FrameTarget t;
    t.path = v.substr(colon + 1);
    std::string f = v.substr(0, colon);
    size_t dash = f.find('-');
    if (dash != std::string::npos) {
        if (!parse_u64(f.substr(0, dash), t.from) || !parse_u64(f.substr(dash + 1), t.to) ||
            t.to < t.from)
            fail(opt + " wants A-B:PATH with A <= B, got '" + v + "'");
        t.range = true;
    } else {
        if (!parse_u64(f, t.from)) fail(opt + " wants FRAME:PATH, got '" + v + "'");
        t.to = t.from;
    }
    return t;
}

void write_text(const std::string& path, const std::string& text) {
    std::ofstream f(path, std::ios::binary);
    if (!f) fail("cannot write " + path);
    f << text;
    if (!f) fail("cannot write " + path);
}

}  // namespace

int main(int argc, char** argv) {
    uint64_t frames = 0;
    bool frames_given = false;
    zk::HeadlessConfig cfg;
    std::string input_path, floor_arg, room_arg, audio_path, sound_arg, save_dir;
    std::vector<FrameTarget> shots, dumps;
    bool list_kinds = false;

    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) fail(a + " needs a value");
            return argv[++i];
        };
        if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (a == "--frames") {
            std::string v = value();
            if (!parse_u64(v, frames)) fail("--frames wants a whole number, got '" + v + "'");
            frames_given = true;
        } else if (a == "--seed") {
            std::string v = value();
            if (!parse_u64(v, cfg.seed)) fail("--seed wants a whole number, got '" + v + "'");
        } else if (a == "--platform") {
            std::string v = value();
            if (v == "desktop")
                cfg.runtime_type = zk::kRuntimeDesktop;
            else if (v == "phone")
                cfg.runtime_type = zk::kRuntimePhone;
            else if (v == "switch")
                cfg.runtime_type = zk::kRuntimeSwitch;
            else if (v == "other")
                cfg.runtime_type = zk::kRuntimeOther;
            else
                fail("--platform wants desktop, phone, switch or other, got '" + v + "'");
        } else if (a == "--display") {
            std::string v = value();
            size_t x = v.find('x');
            uint64_t w = 0, h = 0;
            if (x == std::string::npos || !parse_u64(v.substr(0, x), w) ||
                !parse_u64(v.substr(x + 1), h) || w == 0 || h == 0 || w > 16384 || h > 16384)
                fail("--display wants WIDTHxHEIGHT, got '" + v + "'");
            cfg.display_width = int(w);
            cfg.display_height = int(h);
        } else if (a == "--system-language") {
            cfg.system_language = value();
        } else if (a == "--save-dir") {
            save_dir = value();
        } else if (a == "--input") {
            input_path = value();
        } else if (a == "--floor") {
            floor_arg = value();
        } else if (a == "--room") {
            room_arg = value();
        } else if (a == "--shot") {
            shots.push_back(parse_target(a, value()));
            if (shots.back().range) fail("--shot takes one frame, not a range");
        } else if (a == "--dump") {
            dumps.push_back(parse_target(a, value()));
        } else if (a == "--audio") {
            audio_path = value();
        } else if (a == "--sound") {
            sound_arg = value();
        } else if (a == "--list-kinds") {
            list_kinds = true;
        } else {
            fail("unknown option '" + a + "' (see --help)");
        }
    }

    if (list_kinds) {
        auto& reg = zk::KindRegistry::global();
        reg.finalize();
        for (const zk::Kind* k : reg.all())
            std::printf("%s %s\n", k->name.c_str(), k->parent ? k->parent->name.c_str() : "-");
        return 0;
    }

    if (!sound_arg.empty()) {
        size_t colon = sound_arg.find(':');
        if (colon == std::string::npos || colon == 0 || colon + 1 >= sound_arg.size())
            fail("--sound wants NAME:PATH, got '" + sound_arg + "'");
        std::string err;
        if (!zk::sim_render_sound(sound_arg.substr(0, colon), sound_arg.substr(colon + 1), err))
            fail(err);
        return 0;
    }

    if (save_dir.empty()) {
        char tmpl[] = "/tmp/zarkenly-sim-XXXXXX";
        char* d = mkdtemp(tmpl);
        if (!d) fail("cannot make a temporary save directory");
        save_dir = d;
    } else if (access(save_dir.c_str(), W_OK) != 0) {
        fail("save directory " + save_dir + " is missing or not writable");
    }
    cfg.save_dir = save_dir;

    zk::HeadlessPlatform platform(cfg);
    if (!input_path.empty()) {
        std::string text;
        if (!zk::read_text_file(input_path, text)) fail("cannot read input script " + input_path);
        std::string err;
        if (!platform.script().parse(text, err)) fail(input_path + " " + err);
    }

    if (!frames_given) {
        uint64_t last = 59;
        for (auto& t : shots)
            last = std::max(last, t.to);
        for (auto& t : dumps)
            last = std::max(last, t.to);
        frames = last + 1;
    }

    zk::GameOptions opts;
    opts.seed = cfg.seed;
    // Every sound group and track is in memory on the frame that asks for
    // it, so two runs of the same arguments are the same to the byte.
    opts.wait_for_sound_groups = true;
    zk::Game game(platform, opts);
    zk::SimSession session(game);
    if (!floor_arg.empty()) {
        uint64_t id = 0;
        if (!parse_u64(floor_arg, id) || id > uint64_t(INT_MAX))
            fail("--floor wants a floor id, got '" + floor_arg + "'");
        std::string err;
        if (!session.set_floor_after_boot(int(id), err)) fail(err);
    }
    if (!room_arg.empty()) {
        std::string err;
        if (!session.set_room_after_boot(room_arg, err)) fail(err);
    }
    if (!audio_path.empty()) {
        std::string err;
        if (!session.capture_audio(err)) fail(err);
    }
    if (!shots.empty()) {
        std::string err;
        if (!session.can_shoot(err)) fail(err);
    }

    std::vector<std::ofstream> range_files(dumps.size());
    game.start();
    for (uint64_t f = 0; f < frames; ++f) {
        session.before_frame();
        step_game(game);
        for (auto& s : shots) {
            if (s.from != f) continue;
            std::string err;
            if (!session.write_shot(s.path, err)) fail(err);
        }
        for (size_t d = 0; d < dumps.size(); ++d) {
            const FrameTarget& t = dumps[d];
            if (f < t.from || f > t.to) continue;
            nlohmann::json j;
            game.dump_state(j);
            if (!t.range) {
                write_text(t.path, j.dump(1) + "\n");
            } else {
                if (!range_files[d].is_open()) {
                    range_files[d].open(t.path, std::ios::binary);
                    if (!range_files[d]) fail("cannot write " + t.path);
                }
                range_files[d] << j.dump() << "\n";
            }
        }
    }
    for (auto& f : range_files)
        if (f.is_open()) f.close();
    if (!audio_path.empty()) {
        std::string err;
        if (!session.write_audio(audio_path, err)) fail(err);
    }
    return 0;
}
