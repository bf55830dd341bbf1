// zarkenly-sim: runs the real game on the headless platform, for tests, tools,
// benchmarks and reviewers. See `zarkenly-sim --help`.
#include <stdlib.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/display/screen_mode.h"
#include "core/game.h"
#include "core/game_flow/daily_run.h"
#include "core/replay/playback.h"
#include "core/replay/recorder.h"
#include "engine/assets/files.h"
#include "platform/headless/headless_platform.h"
#include "play/sim_hooks.h"
#include "services/leaderboards/leaderboards.h"
#if ZK_DEBUG_TOOLS
#include "play/debug/screenshots.h"
#endif

namespace {

// Runs the game without a window and writes what the command line asks for: pictures, state dumps,
// sound, rumble or a replay. main reads the options, checks files and combinations, then makes the
// platform, the game and a SimSession on it. One of four loops drives the frames: room pictures, a
// replay, simulated real time or a plain frame count. The last three call after_frame, which
// writes the shots and dumps due on that frame. Errors end in fail, whose exit with code 2 also
// runs the handler that removes the temporary save folder.
const char* kUsage =
    "usage: zarkenly-sim [options]\n"
    "  --frames N            run N frames, then exit 0\n"
    "  --seconds S           instead: S seconds of a 60 Hz display's time at the game speed\n"
    "                        the preferences set (the step clock runs fewer frames a second\n"
    "                        below 100 %); prints the frames run\n"
    "  --seed N              seed of the random generator (default 1)\n"
    "  --platform P          desktop | phone | switch | other (default desktop)\n"
    "  --display WxH         display size in pixels (default 1920x1080)\n"
    "  --system-language L   the operating system's language code (default en)\n"
    "  --save-dir DIR        where profile0.dat and config0.dat live (default: a new temp dir,\n"
    "                        removed at exit)\n"
    "  --input FILE          input script: FRAME KEY down|up per line\n"
    "  --floor ID            after boot, select floor ID and start it at once (exit 2 if none)\n"
    "  --slot N              with --floor: play it in story slot N (0-2) of the profile, in\n"
    "                        that slot's mode (Normal or Perfect), saving as story play does\n"
    "  --room NAME|FILE      after boot, go to that room outside any floor\n"
    "  --shot F:PATH         after frame F, write the view as a PNG (repeatable)\n"
    "  --dump F:PATH         after frame F, write the game state as JSON (repeatable)\n"
    "  --dump A-B:PATH       one JSON object per line for every frame from A to B\n"
    "  --audio PATH          write everything the mixer played as a 16-bit stereo WAV\n"
    "  --room-shots DIR      after boot, enter every room of the room order in turn, run 30\n"
    "                        frames in it and write DIR/<room>.png, then exit\n"
    "  --room-shots-all DIR  the same, and again at each of the eight store sizes into\n"
    "                        DIR/<W>x<H>_<label>/<room>.png\n"
    "  --room-shots-frames N  frames run in each room before its picture (default 30)\n"
    "  --rumble PATH         write every rumble the game played, one line a call: `pads FRAME\n"
    "                        LOW HIGH FRAMES...` for a pad pattern, `motor FRAME SLOT MOTOR\n"
    "                        LOWAMP LOWHZ HIGHAMP HIGHHZ` for a console motor's sample\n"
    "  --replay FILE         play a recorded run back on the platform it names, checking its\n"
    "                        state hashes (exit 2 for another version, a damaged file or the\n"
    "                        first frame whose state differs); --shot, --dump and --frames\n"
    "                        count the run's frames (0 is its first)\n"
    "  --checkpoint-dumps PATH  with --replay: the state at every hashed frame, one JSON per "
    "line,\n"
    "                        instances keyed by id, each line a merge patch on the one before\n"
    "  --replay-info FILE    print a replay's header and length as JSON, then exit\n"
    "  --record PATH         write the last run recorded (from its start to its end, or to the\n"
    "                        last frame) to PATH as a replay\n"
    "  --sound NAME:PATH     render the named sound to a WAV (a looping track: 120 s), then exit\n"
    "  --list-kinds          print every registered kind with its parent, then exit\n"
    "  --leaderboard URL     post finished Challenge runs to the leaderboard service at URL\n"
    "                        (http://HOST:PORT) and read its boards, as services.cfg's\n"
    "                        leaderboard = URL does; the sim waits for each answer\n"
    "  --utc-date DAY        today in UTC for the Daily run, YYYY-MM-DD (default 2026-01-01)\n"
    "  --daily               with --floor 2: the Daily run, on the tower of --utc-date's day\n"
    "  --quiet               keep the game's debug log off standard error\n"
    "  --debug               run as a debug game: objDebug and its keys (f1..f9 in --input)\n"
    "  --screenshots F:DIR   after frame F, capture that moment at the eight store sizes into\n"
    "                        DIR/<W>x<H>_<label>/N.png (as F9 does; debug-tools builds only)\n"
    "Input scripts and room files are read up to 1 MiB and must be regular files.\n";

// The save folder made for a run without --save-dir, removed at exit.
std::string g_temp_save_dir;

void remove_temp_save_dir() {
    if (g_temp_save_dir.empty()) return;
    std::error_code ec;
    // The error_code form is used because an exception that leaves an atexit handler ends the
    // program through std::terminate.
    std::filesystem::remove_all(g_temp_save_dir, ec);
}

// Text for the terminal: control bytes (NUL included) and bytes that are not
// UTF-8 become \xNN, so a message is one printable line whatever a file or
// an argument held.
std::string printable(const std::string& s) {
    std::string out;
    auto hex = [&](unsigned char c) {
        // Five bytes hold the backslash, the x, two hex digits and the terminator, as in \x1b for
        // the escape byte.
        char buf[5];
        std::snprintf(buf, sizeof buf, "\\x%02x", c);
        out += buf;
    };
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (c < 0x20 || c == 0x7f) {
            hex(c);
            ++i;
            continue;
        }
        if (c < 0x80) {
            out += char(c);
            ++i;
            continue;
        }
        // A whole UTF-8 sequence, shortest form, no surrogates, up to U+10FFFF.
        const int n = c >= 0xf0 && c <= 0xf4 ? 4 : c >= 0xe0 ? 3 : c >= 0xc2 && c < 0xe0 ? 2 : 0;
        // n is the length the first byte announces, or 0 for 0x80 to 0xc1, which start no
        // sequence. The size test comes first so that a sequence cut off by the end of the string
        // is not read past it.
        bool ok = n > 0 && i + size_t(n) <= s.size();
        // The mask drops the length bits of the first byte, and each later byte adds six bits. For
        // e2 82 ac, cp goes from 2 to 0x82 to 0x20ac.
        uint32_t cp = n == 4 ? c & 0x07u : n == 3 ? c & 0x0fu : c & 0x1fu;
        for (int k = 1; ok && k < n; ++k) {
            const unsigned char d = static_cast<unsigned char>(s[i + size_t(k)]);
            if ((d & 0xc0) != 0x80) ok = false;
            cp = (cp << 6) | (d & 0x3fu);
        }
        // These values pass the bit tests but are not allowed: e0 80 80 decodes to 0, which is
        // under 0x800 and so too long a form. Two-byte sequences need no test, since their lowest
        // first byte, 0xc2, already gives 0x80 or more.
        if (ok && ((n == 3 && (cp < 0x800 || (cp >= 0xd800 && cp <= 0xdfff))) ||
                   (n == 4 && (cp < 0x10000 || cp > 0x10ffff))))
            ok = false;
        if (!ok) {
            // Only this one byte is escaped and the scan moves on by one, so a good character
            // right after a broken sequence is still read from its own first byte.
            hex(c);
            ++i;
            continue;
        }
        out.append(s, i, size_t(n));
        i += size_t(n);
    }
    return out;
}

// Callers rely on this not returning: after a failed parse or open they go straight on as if it
// had worked. std::exit runs the atexit handlers but does not destroy main's local objects, so
// nothing may depend on their destructors here.
[[noreturn]] void fail(const std::string& msg) {
    std::fprintf(stderr, "zarkenly-sim: %s\n", printable(msg).c_str());
    std::exit(2);
}

// A file named on the command line: a regular file of at most
// zk::kFileReadLimit bytes, read without waiting on a FIFO or a device.
std::string read_argument_file(const std::string& what, const std::string& path) {
    std::vector<uint8_t> bytes;
    std::string error;
    const zk::FileState st = zk::read_file_state(path, bytes, error);
    if (st == zk::FileState::Missing) fail("cannot read " + what + " " + path + ": no such file");
    if (st == zk::FileState::Failed) fail("cannot read " + what + " " + path + ": " + error);
    // A file over the limit comes back as neither Missing nor Failed but with an error text, so it
    // needs this test of its own.
    if (!error.empty())
        fail(what + " " + path + " is larger than " + std::to_string(zk::kFileReadLimit) +
             " bytes");
    return std::string(bytes.begin(), bytes.end());
}

bool parse_u64(const std::string& s, uint64_t& out) {
    // Nineteen digits cannot overflow: the largest such number, 9999999999999999999, is below
    // 2^64, which is about 1.8 times 10^19. Longer text is refused even if its value would fit.
    // Signs and spaces are refused too, and out is written only on success.
    if (s.empty() || s.size() > 19) return false;
    uint64_t v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + uint64_t(c - '0');
    }
    out = v;
    return true;
}

// The frames an output is wanted for and where it goes; for --screenshots the path is a folder.
// range records how the option was written, not how long the span is: 5-5 is a range of one frame
// and is dumped in the one-object-per-line form.
struct FrameTarget {
    uint64_t from = 0, to = 0;  // inclusive
    std::string path;
    bool range = false;
};

FrameTarget parse_target(const std::string& opt, const std::string& v) {
    // The first colon splits the value, so the path may hold colons and dashes of its own:
    // 10-20:a-b:c means frames 10 to 20 and the path a-b:c. The dash is looked for only in the
    // part before the colon.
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
    // Binary mode writes the bytes as they are, which matters because --record passes a whole
    // replay through here in a string.
    std::ofstream f(path, std::ios::binary);
    if (!f) fail("cannot write " + path);
    f << text;
    if (!f) fail("cannot write " + path);
}

}  // namespace

int main(int argc, char** argv) {
    uint64_t frames = 0;
    bool frames_given = false;
    uint64_t seconds = 0;  // with --seconds: real time played, s
    // Filled from the options first; with --replay the recorded platform settings then replace
    // these fields.
    zk::HeadlessConfig cfg;
    std::string input_path, floor_arg, room_arg, audio_path, sound_arg, save_dir;
    std::string rumble_path;
    std::string room_shots_dir;
    bool room_shots_all = false;
    uint64_t room_shots_frames = 30;
    std::string replay_path, checkpoint_dumps_path, record_path, slot_arg;
    std::string leaderboard_url;
    bool daily = false;
    // Set by --seed, --platform, --display and --system-language. A replay brings these settings
    // itself, and this flag lets --replay refuse them even when the value given equals the
    // default.
    bool platform_given = false;
    std::vector<FrameTarget> shots, dumps;
    bool list_kinds = false;
    bool quiet = false;
    bool debug_game = false;  // --debug
    FrameTarget screenshots_at;
    bool screenshots_given = false;

    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&]() -> std::string {
            // Moves i past the value, so the loop does not read it as an option. The next argument
            // is taken whatever it looks like, a leading dash included.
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
        } else if (a == "--seconds") {
            std::string v = value();
            // Zero is refused because seconds == 0 stands for an option not given when the loop is
            // chosen below.
            if (!parse_u64(v, seconds) || seconds == 0)
                fail("--seconds wants a whole number above 0, got '" + v + "'");
        } else if (a == "--seed") {
            platform_given = true;
            std::string v = value();
            if (!parse_u64(v, cfg.seed)) fail("--seed wants a whole number, got '" + v + "'");
        } else if (a == "--platform") {
            platform_given = true;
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
            platform_given = true;
            std::string v = value();
            size_t x = v.find('x');
            uint64_t w = 0, h = 0;
            // Both numbers are parsed as 64 bits and held to 1 to 16384 before they are narrowed
            // to int, so the casts below cannot change them.
            if (x == std::string::npos || !parse_u64(v.substr(0, x), w) ||
                !parse_u64(v.substr(x + 1), h) || w == 0 || h == 0 || w > 16384 || h > 16384)
                fail("--display wants WIDTHxHEIGHT, got '" + v + "'");
            cfg.display_width = int(w);
            cfg.display_height = int(h);
        } else if (a == "--system-language") {
            platform_given = true;
            cfg.system_language = value();
        } else if (a == "--save-dir") {
            save_dir = value();
        } else if (a == "--input") {
            input_path = value();
        } else if (a == "--floor") {
            floor_arg = value();
        } else if (a == "--slot") {
            slot_arg = value();
        } else if (a == "--room") {
            room_arg = value();
        } else if (a == "--shot") {
            shots.push_back(parse_target(a, value()));
            // parse_target accepts a range for any option, so the options that write for a single
            // moment have to refuse it themselves.
            if (shots.back().range) fail("--shot takes one frame, not a range");
        } else if (a == "--dump") {
            dumps.push_back(parse_target(a, value()));
        } else if (a == "--audio") {
            audio_path = value();
        } else if (a == "--rumble") {
            rumble_path = value();
        } else if (a == "--room-shots" || a == "--room-shots-all") {
            room_shots_dir = value();
            room_shots_all = a == "--room-shots-all";
        } else if (a == "--room-shots-frames") {
            const std::string v = value();
            if (!parse_u64(v, room_shots_frames) || room_shots_frames == 0 ||
                room_shots_frames > 3600)
                fail("--room-shots-frames wants 1 to 3600, got '" + v + "'");
        } else if (a == "--replay") {
            replay_path = value();
        } else if (a == "--replay-info") {
            // This prints and returns while the options are still being read, so the ones after it
            // are not looked at. Unlike --replay it does not call replay_check_version, since it
            // plays nothing.
            const std::string path = value();
            const std::string text = read_argument_file("replay", path);
            zk::Replay r;
            std::string err;
            if (!zk::replay_parse(std::span<const uint8_t>(
                                      reinterpret_cast<const uint8_t*>(text.data()), text.size()),
                                  r, err))
                fail(path + ": " + err);
            const zk::ReplayHeader& h = r.header;
            nlohmann::json j;
            j["game_version"] = h.game_version;
            j["seed"] = h.seed;
            j["start_frame"] = h.start_frame;
            j["floor_id"] = h.floor_id;
            j["save_slot"] = h.save_slot;
            j["mode"] = h.mode;
            j["fade"] = h.fade;
            j["runtime_type"] = h.runtime_type;
            j["system_language"] = h.system_language;
            j["language"] = h.language;
            j["display"] = std::to_string(h.display_width) + "x" + std::to_string(h.display_height);
            j["end_reason"] = h.end_reason;
            j["frames"] = r.frame_count;
            j["checkpoints"] = r.checkpoints.size();
            j["input_bytes"] = r.inputs.size();
            std::printf("%s\n", j.dump(1).c_str());
            return 0;
        } else if (a == "--checkpoint-dumps") {
            checkpoint_dumps_path = value();
        } else if (a == "--record") {
            record_path = value();
        } else if (a == "--sound") {
            sound_arg = value();
        } else if (a == "--list-kinds") {
            list_kinds = true;
        } else if (a == "--leaderboard") {
            leaderboard_url = value();
        } else if (a == "--daily") {
            daily = true;
        } else if (a == "--utc-date") {
            cfg.utc_date = value();
            if (!zk::utc_day_valid(cfg.utc_date))
                fail("--utc-date wants a day as YYYY-MM-DD, got '" + cfg.utc_date + "'");
        } else if (a == "--quiet") {
            quiet = true;
        } else if (a == "--debug") {
            debug_game = true;
        } else if (a == "--screenshots") {
            screenshots_at = parse_target(a, value());
            screenshots_given = true;
            if (screenshots_at.range) fail("--screenshots takes one frame, not a range");
        } else {
            fail("unknown option '" + a + "' (see --help)");
        }
    }

    if (list_kinds) {
        auto& reg = zk::KindRegistry::global();
        reg.finalize();
        // A kind without a parent prints a dash in its place, so each line has two fields.
        for (const zk::Kind* k : reg.all())
            std::printf("%s %s\n", k->name.c_str(), k->parent ? k->parent->name.c_str() : "-");
        return 0;
    }

    if (!sound_arg.empty()) {
        // The first colon splits the value, so the path may hold more of them but the name may
        // not. Both sides must be non-empty.
        size_t colon = sound_arg.find(':');
        if (colon == std::string::npos || colon == 0 || colon + 1 >= sound_arg.size())
            fail("--sound wants NAME:PATH, got '" + sound_arg + "'");
        std::string err;
        if (!zk::sim_render_sound(sound_arg.substr(0, colon), sound_arg.substr(colon + 1), err))
            fail(err);
        return 0;
    }

    // Everything named on the command line is checked before anything is
    // made, so a bad argument leaves nothing behind.
    std::string input_text;
    // Only read here. The script that parses the text belongs to the platform, which is made
    // further down.
    if (!input_path.empty()) input_text = read_argument_file("input script", input_path);
    // A replay brings its own start and input, and names the platform it
    // plays on.
    zk::Replay replay;
    const bool playing = !replay_path.empty();
    if (playing) {
        if (!input_path.empty() || !floor_arg.empty() || !room_arg.empty() || !slot_arg.empty() ||
            platform_given)
            fail(
                "--replay plays the run as recorded: no --input, --floor, --room, --seed, "
                "--platform, --display or --system-language with it");
        const std::string text = read_argument_file("replay", replay_path);
        std::string err;
        if (!zk::replay_parse(std::span<const uint8_t>(
                                  reinterpret_cast<const uint8_t*>(text.data()), text.size()),
                              replay, err))
            fail(replay_path + ": " + err);
        if (!zk::replay_check_version(replay, err)) fail(replay_path + ": " + err);
        // These replace what cfg held. The check above has already refused options that set the
        // same fields, so no choice from the command line is lost here.
        const zk::ReplayPlatformSettings ps = zk::replay_platform_settings(replay.header);
        cfg.runtime_type = ps.runtime_type;
        cfg.system_language = ps.system_language;
        cfg.seed = ps.seed;
        cfg.display_width = ps.display_width;
        cfg.display_height = ps.display_height;
    } else if (!checkpoint_dumps_path.empty()) {
        fail("--checkpoint-dumps goes with --replay");
    }
    if (!room_arg.empty()) {
        // A plain room name is usually no path at all. With the error_code the folder test then
        // answers false instead of throwing.
        std::error_code ec;
        if (std::filesystem::is_directory(room_arg, ec))
            fail("--room " + room_arg + " is a folder, not a room name or a room file");
        // A slash or .room marks the argument as a file. The text read is dropped: the call is
        // made for its checks, which end the program if the file is missing, unreadable or too
        // large.
        if (room_arg.find('/') != std::string::npos || room_arg.find(".room") != std::string::npos)
            read_argument_file("room file", room_arg);
    }
    if (!save_dir.empty()) {
        std::error_code ec;
        if (!std::filesystem::is_directory(save_dir, ec))
            fail("save directory " + save_dir +
                 (std::filesystem::exists(save_dir, ec) ? " is not a folder" : " is missing"));
        // Only a folder named by the user needs this test, as mkdtemp makes its own with full
        // rights for the current user.
        if (access(save_dir.c_str(), W_OK) != 0)
            fail("save directory " + save_dir + " is not writable");
    } else {
        // mkdtemp overwrites the six X characters in place, so this must be a writable array and
        // not a string literal. The pointer it returns is into the array, which ends with this
        // block; save_dir keeps a copy.
        char tmpl[] = "/tmp/zarkenly-sim-XXXXXX";
        char* d = mkdtemp(tmpl);
        if (!d) fail("cannot make a temporary save directory");
        save_dir = d;
        // Set only for a folder made here. With --save-dir it stays empty, and that is what keeps
        // the user's own folder from being removed at exit.
        g_temp_save_dir = save_dir;
        std::atexit(remove_temp_save_dir);
    }
    cfg.save_dir = save_dir;

    zk::HeadlessPlatform platform(cfg);
    if (!input_path.empty()) {
        std::string err;
        if (!platform.script().parse(input_text, err)) fail(input_path + " " + err);
    }

    if (!frames_given) {
        // Without --frames the run is as long as the outputs need, and at least 60 frames, 0 to
        // 59. A shot at frame 99 makes last 99 and frames 100, because frames is a count and the
        // targets are indices from 0.
        uint64_t last = 59;
        for (auto& t : shots)
            last = std::max(last, t.to);
        for (auto& t : dumps)
            last = std::max(last, t.to);
        // The capture takes a frame per size and one to save the moment.
        if (screenshots_given) last = std::max(last, screenshots_at.from + 10);
        frames = last + 1;
    }

    zk::GameOptions opts;
    opts.seed = cfg.seed;
    // Every sound group and track is in memory on the frame that asks for
    // it, so two runs of the same arguments are the same to the byte.
    opts.wait_for_sound_groups = true;
    if ((debug_game || screenshots_given) && !ZK_DEBUG_TOOLS)
        fail("this build has no debug tools (configure with -DZK_DEBUG_TOOLS=ON)");
    // --screenshots needs the debug tools built in, but leaves this off, so the game it captures
    // is not a debug game unless --debug is given too.
    opts.debug_build = debug_game;
    // The order of these declarations matters: locals are destroyed in reverse, so the platform
    // outlives the game and the game outlives the session.
    zk::Game game(platform, opts);
    zk::SimSession session(game);
    if (!leaderboard_url.empty()) {
        std::string err;
        if (!zk::leaderboard_use_service(game, leaderboard_url, err)) fail("--leaderboard: " + err);
    }
    if (!floor_arg.empty()) {
        uint64_t id = 0;
        // set_floor_after_boot takes an int, so the upper bound has to be checked before the cast.
        // Whether the floor exists is left to that call, which fills err if it refuses.
        if (!parse_u64(floor_arg, id) || id > uint64_t(INT_MAX))
            fail("--floor wants a floor id, got '" + floor_arg + "'");
        std::string err;
        if (!session.set_floor_after_boot(int(id), err)) fail(err);
    }
    // --replay has already refused --floor, so floor_arg is empty in that case and --daily is
    // refused with a replay as well.
    if (daily && floor_arg != "2") fail("--daily goes with --floor 2 (the Challenge)");
    if (!slot_arg.empty()) {
        uint64_t slot = 0;
        if (floor_arg.empty()) fail("--slot goes with --floor");
        // The bound is the game's own slot count. Slots count from 0, so kSlots itself is already
        // out of range.
        if (!parse_u64(slot_arg, slot) || slot >= uint64_t(zk::Globals::kSlots))
            fail("--slot wants a story slot from 0 to " + std::to_string(zk::Globals::kSlots - 1) +
                 ", got '" + slot_arg + "'");
        session.story_slot_after_boot = int(slot);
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
        // Asked before the first frame, so a run that cannot take pictures stops at once and not
        // at the frame of its first shot.
        if (!session.can_shoot(err)) fail(err);
    }

    // The game's debug log goes to standard error a frame at a time (what a
    // broken save file did at boot, among the rest), unless --quiet.
    size_t log_shown = 0;
    // log_shown is the index of the first line not printed yet. The log is only read here, not
    // cleared, so each call goes on where the last one stopped; code that shortened the log would
    // make later lines go unprinted.
    auto show_log = [&] {
        if (quiet) return;
        for (; log_shown < game.debug_log.size(); ++log_shown)
            std::fprintf(stderr, "log: %s\n", printable(game.debug_log[log_shown]).c_str());
    };

    if (!quiet && !g_temp_save_dir.empty())
        std::fprintf(stderr, "log: saves go to %s, removed at exit\n",
                     printable(g_temp_save_dir).c_str());
    // One stream for each entry of dumps, at the same index. Only a range opens its stream, on its
    // first frame, and it stays open so that later frames are added after it.
    std::vector<std::ofstream> range_files(dumps.size());
    // What is asked for after run (or sim) frame f.
    auto after_frame = [&](uint64_t f) {
#if ZK_DEBUG_TOOLS
        // The capture is only started here and takes its pictures over the frames that follow, so
        // the loop has to run on after this one. The folder is set first.
        if (screenshots_given && f == screenshots_at.from) {
            std::error_code ec;
            std::filesystem::create_directories(screenshots_at.path, ec);
            zk::screenshot_set_folder(game, screenshots_at.path);
            if (!zk::screenshot_start(game)) fail("--screenshots: a capture is already running");
        }
#endif
        for (auto& s : shots) {
            if (s.from != f) continue;
            std::string err;
            if (!session.write_shot(s.path, err)) fail(err);
        }
        for (size_t d = 0; d < dumps.size(); ++d) {
            const FrameTarget& t = dumps[d];
            // Both ends belong to the span. For a single frame from and to are equal, so the same
            // test serves both forms.
            if (f < t.from || f > t.to) continue;
            nlohmann::json j;
            game.dump_state(j);
            // A single dump is indented for reading and gets a file of its own. If two single
            // dumps name the same path, the later one replaces the earlier.
            if (!t.range) {
                write_text(t.path, j.dump(1) + "\n");
            } else {
                // Opened on the first frame of the range and not before, so a range the run does
                // not reach leaves no file.
                if (!range_files[d].is_open()) {
                    range_files[d].open(t.path, std::ios::binary);
                    if (!range_files[d]) fail("cannot write " + t.path);
                }
                // dump without an indent puts no line breaks in its output, and breaks inside
                // strings are escaped, which keeps each object on one line.
                range_files[d] << j.dump() << "\n";
            }
        }
    };
    game.start();
    if (!room_shots_dir.empty()) {
        // Every room, one picture each: at the run's own display, then (with
        // --room-shots-all) at each store size, the view laid out for it.
        for (int f = 0; f < 3600 && !game.booted(); ++f)
            step_game(game);
        // The loop above gives boot at most 3600 frames, so a boot that hangs ends in this error
        // and not in an endless run.
        if (!game.booted()) fail("--room-shots: boot did not finish");
        struct Size {
            std::string folder;
            int w, h;
        };
        // The first size has no folder name, so its pictures go straight into the folder given.
        std::vector<Size> sizes{{"", cfg.display_width, cfg.display_height}};
#if ZK_DEBUG_TOOLS
        if (room_shots_all)
            for (int i = 0; i < zk::kScreenshotSizes; ++i)
                sizes.push_back({zk::screenshot_folder_name(i), zk::kScreenshotSize[i].width,
                                 zk::kScreenshotSize[i].height});
#else
        if (room_shots_all) fail("--room-shots-all needs a build with the debug tools");
#endif
        const std::vector<std::string>& rooms = game.room_order.names();
        // Held at 0 or above because it is cast to size_t below, where a negative number would
        // become a huge index and the loop would visit no room.
        const int first_room = std::max(0, game.world.room());
        int written = 0;
        for (const Size& sz : sizes) {
            const std::filesystem::path dir =
                std::filesystem::path(room_shots_dir) / std::filesystem::path(sz.folder);
            std::error_code ec;
            std::filesystem::create_directories(dir, ec);
            zk::view_initialize(game, sz.w, sz.h);
            // The rooms before the one boot hands over to are boot itself:
            // entering them boots the game again.
            for (size_t r = size_t(first_room); r < rooms.size(); ++r) {
                // One game goes through all the rooms and sizes, with no restart between pictures.
                // The index r is a place in room_order, and names the picture as well.
                game.world.start_room(int(r));
                for (uint64_t f = 0; f < room_shots_frames; ++f)
                    step_game(game);
                show_log();
                std::string err;
                if (!session.write_shot((dir / (rooms[r] + ".png")).string(), err)) fail(err);
                ++written;
            }
        }
        if (!quiet) std::fprintf(stderr, "log: %d room pictures written\n", written);
        // Returns ahead of the code that writes outputs at the end, and this mode does not call
        // after_frame, so --shot, --dump, --record, --audio and --rumble write nothing with it.
        return 0;
    }
    if (playing) {
        zk::ReplayPlayback playback(game, replay);
        std::ofstream checkpoint_file;
        // Each checkpoint's state is kept as the change from the one before.
        nlohmann::json last_checkpoint = nlohmann::json::object();
        if (!checkpoint_dumps_path.empty()) {
            checkpoint_file.open(checkpoint_dumps_path, std::ios::binary);
            if (!checkpoint_file) fail("cannot write " + checkpoint_dumps_path);
        }
        std::string err;
        while (playback.before_frame(err)) {
            // The platform's own input frame is ignored. The game gets the recorded input that
            // before_frame has made ready, so before_frame, the step and after_frame must keep
            // this order.
            game.platform.step([&](const zk::InputFrame&) { return game.frame(playback.input()); });
            show_log();
            if (!playback.after_frame(err)) fail(replay_path + ": " + err);
            // Frames that are not part of the recorded run are skipped here, so they get no number
            // and no shot or dump can fall on them.
            if (!playback.played_run_frame()) continue;
            // run_frames is a count and f an index: after the first frame of the run the count is
            // 1 and f is 0.
            const uint64_t f = playback.run_frames() - 1;
            if (playback.at_checkpoint() && checkpoint_file.is_open()) {
                nlohmann::json j;
                zk::replay_state_dump(game, j);
                nlohmann::json keyed = zk::replay_keyed_dump(j);
                checkpoint_file << zk::replay_dump_patch(last_checkpoint, keyed).dump() << "\n";
                // The next patch is made against this state. It starts as an empty object, so the
                // first line written carries the whole state, and a reader has to apply the lines
                // in order from the first.
                last_checkpoint = std::move(keyed);
            }
            after_frame(f);
            // frames holds a default even when --frames is absent, so without the flag a long
            // replay would be cut short at it. With --frames 10 the loop ends after f = 9.
            if (frames_given && f + 1 >= frames) break;
        }
    } else if (seconds > 0) {
        // The desktop's loop on simulated time: each refresh runs the frames
        // the step clock owes at the game speed.
        uint64_t f = 0;
        // One pass is one refresh, so 2 seconds make 120 passes. f is counted inside the callback
        // because a pass need not run exactly one frame, and shots and dumps go by frames, not
        // refreshes.
        for (uint64_t r = 0; r < seconds * 60 && !platform.quit_requested(); ++r)
            platform.run_real_time(1.0 / 60, [&](const zk::InputFrame& in) {
                session.before_frame();
                const zk::FrameOutput out = game.frame(in);
                show_log();
                after_frame(f++);
                return out;
            });
        // The count goes to standard output while the log goes to standard error, so a script can
        // read it by itself.
        std::printf("frames %llu\n", (unsigned long long)f);
    } else {
        bool daily_ready = false;
        for (uint64_t f = 0; f < frames; ++f) {
            // The day's tower is seeded on the frame the floor starts.
            if (daily && !daily_ready && game.booted()) {
                // booted() can still be true on later frames, so the flag keeps the preparation to
                // a single call. It is made before this frame's session.before_frame.
                daily_ready = true;
                zk::challenge_daily_prepare(game, cfg.utc_date);
            }
            session.before_frame();
            step_game(game);
            show_log();
            // Called once the frame has run, so a shot or dump shows its result. Here f counts
            // from the first frame after start, boot included, while in a replay it counts the
            // run's own frames.
            after_frame(f);
            // The game asked to end (a phone's back key on its first
            // screens): the run ends as the app would.
            if (platform.quit_requested()) break;
        }
    }
    // The run still being recorded ends with the sim.
    if (game.replay_recorder && game.replay_recorder->recording())
        game.replay_recorder->finish(game, "quit");
    // Prints what closing the recording may have added to the log since the last frame.
    show_log();
    if (!record_path.empty()) {
        // Whether a run was recorded is known only now, after the loop and after finish has closed
        // one still open. The pointer is tested first because it can be null.
        if (!game.replay_recorder || game.replay_recorder->last_run().empty())
            fail("--record: no run was recorded (a run starts with a floor: --floor or the menus)");
        const std::vector<uint8_t>& b = game.replay_recorder->last_run();
        write_text(record_path, std::string(b.begin(), b.end()));
    }
    for (auto& f : range_files)
        if (f.is_open()) f.close();
    if (!rumble_path.empty()) {
        std::string text;
        // Holds one step or one motor line at a time. snprintf is given its size, so a longer text
        // would be cut and not run over the end.
        char line[160];
        for (const auto& c : platform.rumble_calls()) {
            text += "pads " + std::to_string(c.frame);
            // The steps of one call go on the same line, three numbers each. A call at frame 12
            // with two steps could read: pads 12 0.500 1.000 6 0.000 0.000 3.
            for (const zk::RumbleStep& st : c.steps) {
                std::snprintf(line, sizeof line, " %.3f %.3f %d", st.low, st.high, st.frames);
                text += line;
            }
            text += "\n";
        }
        // The motor lines come after all the pad lines, so the file is two lists one after the
        // other; a reader that wants one timeline has to merge them by the frame number.
        for (const auto& c : platform.vibration_calls()) {
            std::snprintf(line, sizeof line, "motor %llu %d %d %.4f %.1f %.4f %.1f\n",
                          static_cast<unsigned long long>(c.frame), c.slot, c.motor,
                          c.value.low_amplitude, c.value.low_frequency, c.value.high_amplitude,
                          c.value.high_frequency);
            text += line;
        }
        // Written even when the game played no rumble, so the file then exists and is empty.
        write_text(rumble_path, text);
    }
    if (!audio_path.empty()) {
        std::string err;
        if (!session.write_audio(audio_path, err)) fail(err);
    }
    return 0;
}
