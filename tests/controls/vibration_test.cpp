// The console's rumble patterns: the pattern file, the boot's loading and
// its log lines, and the emitters that play a pattern five samples a frame,
// panned between a controller's motors, on every controller slot.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/services.h"
#include "engine/assets/files.h"
#include "platform/headless/headless_platform.h"
#include "services/rumble/switch_vibration.h"
#include "tests/support/headless_game.h"

namespace zk {
namespace {

namespace fs = std::filesystem;

// The path starts from a macro fixed when the tests are built, so the shipped patterns come from
// the source tree and not from the working directory.
std::string vibration_dir() {
    return std::string(ZK_SOURCE_DIR) + "/assets/vibration";
}

// Gives each sample its own low band, so a dropped or swapped sample shows. With n = 12, sample 3
// gets amplitude 3 / 12 = 0.25 and frequency 103. The rate is left at the type's default.
VibrationPattern ramp(int n) {
    VibrationPattern p;
    for (int i = 0; i < n; ++i)
        p.samples.push_back({float(i) / float(n), 100.0f + float(i), 0.5f, 300.0f});
    return p;
}

// [SECTION] the file

TEST(VibrationFile, ReadsBackWhatItWrites) {
    const VibrationPattern p = ramp(12);
    VibrationPattern back;
    std::string error;
    ASSERT_TRUE(vibration_parse(vibration_bytes(p), back, error)) << error;
    ASSERT_EQ(back.samples.size(), 12u);
    EXPECT_EQ(back.rate, 300);
    for (size_t i = 0; i < 12; ++i) {
        // Amplitudes may drift by 1e-4 on their way through the bytes; frequencies must come back
        // exactly.
        EXPECT_NEAR(back.samples[i].low_amplitude, p.samples[i].low_amplitude, 1e-4);
        EXPECT_EQ(back.samples[i].low_frequency, p.samples[i].low_frequency);
        EXPECT_NEAR(back.samples[i].high_amplitude, 0.5f, 1e-4);
        EXPECT_EQ(back.samples[i].high_frequency, 300.0f);
    }
}

TEST(VibrationFile, DamagedFilesAreRefused) {
    // Each case below is this valid file of three samples with one thing spoiled, so a refusal can
    // be traced to that one thing.
    const std::vector<uint8_t> good = vibration_bytes(ramp(3));
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    // Works on a copy, so the damage of one case does not reach the next.
    auto with = [&](size_t at, uint8_t v) {
        auto b = good;
        b[at] = v;
        return b;
    };
    auto cut = [&](size_t n) { return std::vector<uint8_t>(good.begin(), good.begin() + long(n)); };
    auto longer = good;
    longer.push_back(0);
    const Case cases[] = {
        {"empty", {}},
        {"half a header", cut(6)},
        {"another magic", with(0, 'X')},
        {"version 2", with(4, 2)},
        {"rate 0",
         [&] {
             // The rate takes up bytes 6 and 7, and both must be cleared: 300 is 0x012C, so
             // clearing only one would leave 44 or 256.
             auto b = with(6, 0);
             b[7] = 0;
             return b;
         }()},
        {"no samples",
         [&] {
             // Twelve bytes are the header alone. Clearing the count at byte 8 makes it agree with
             // the empty body, which leaves the lack of samples as the reason to refuse.
             auto b = cut(12);
             b[8] = 0;
             return b;
         }()},
        {"a sample short", cut(good.size() - 1)},
        {"a byte too many", longer},
        {"more samples than it holds", with(8, 200)},
    };
    for (const Case& c : cases) {
        // A fresh error string per case, so that text left by an earlier refusal cannot satisfy
        // the check below.
        VibrationPattern out;
        std::string error;
        EXPECT_FALSE(vibration_parse(c.bytes, out, error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
}

TEST(VibrationFile, TheFiveShippedPatternsAreShortAndInRange) {
    for (const char* name : kVibrationFiles) {
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(read_binary_file(vibration_dir() + "/" + name, bytes)) << name;
        VibrationPattern p;
        std::string error;
        ASSERT_TRUE(vibration_parse(bytes, p, error)) << name << ": " << error;
        EXPECT_GE(p.samples.size(), 10u) << name;
        // The rate counts samples per second, so a pattern with no more samples than its rate
        // lasts one second or less.
        EXPECT_LE(p.samples.size(), size_t(p.rate)) << name << ": a second at most";
        float peak = 0;
        for (const VibrationValue& v : p.samples)
            peak = std::max({peak, v.low_amplitude, v.high_amplitude});
        EXPECT_GT(peak, 0.2f) << name << " is felt";
        EXPECT_LT(p.samples.back().low_amplitude, 0.1f) << name << " fades out";
    }
}

// [SECTION] a console game

class ConsoleRumble : public ::testing::Test {
  protected:
    void make(int runtime, std::vector<std::string> controllers = {"Handheld"}) {
        // The old game must go before its platform is replaced below, because it was built on that
        // platform.
        game_.reset();
        HeadlessConfig c;
        c.runtime_type = runtime;
        c.display_width = 1280;
        c.display_height = 720;
        c.console_controllers = std::move(controllers);
        platform_ = std::make_unique<HeadlessPlatform>(c);
        game_ = std::make_unique<Game>(*platform_, GameOptions{});
        ASSERT_TRUE(test::boot(*game_));
        RoomDef room;
        room.name = "rmRumbleTest";
        // The panning test divides by this width; changing it means changing the 400 there as
        // well.
        room.width = 400;
        room.height = 360;
        g().world.start_room_def(room);
        step_game(g());
    }
    Game& g() { return *game_; }
    // Copies the log from the first line equal to the given text to the end. If no line matches,
    // find returns the end and the result is empty.
    std::vector<std::string> log_from(const std::string& first) {
        const auto& log = g().debug_log;
        auto it = std::find(log.begin(), log.end(), first);
        return {it, log.end()};
    }
    std::unique_ptr<HeadlessPlatform> platform_;
    std::unique_ptr<Game> game_;
};

TEST_F(ConsoleRumble, BootLoadsAllFiveAndSaysSo) {
    make(kRuntimeSwitch);
    const auto lines = log_from("Loading explosion.bnvib");
    ASSERT_FALSE(lines.empty()) << "no loading line at boot";
    std::vector<std::string> loaded;
    // A search that may only match at position 0 is a test for a prefix. Lines starting with "vib
    // :" are kept too, so a reported failure would spoil the comparison below.
    for (const std::string& l : lines)
        if (l.rfind("SampleA.bnvib loaded: ", 0) == 0 || l.rfind("vib :", 0) == 0)
            loaded.push_back(l);
    // Each line names the same file whichever pattern was loaded; only the number tells them
    // apart.
    EXPECT_EQ(loaded,
              (std::vector<std::string>{"SampleA.bnvib loaded: 0", "SampleA.bnvib loaded: 1",
                                        "SampleA.bnvib loaded: 2", "SampleA.bnvib loaded: 3",
                                        "SampleA.bnvib loaded: 4"}));
    EXPECT_EQ(g().global.vibration, (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST_F(ConsoleRumble, TheCheckStopsAtTheFirstFileMissing) {
    make(kRuntimeSwitch);
    const fs::path dir = fs::path(testing::TempDir()) / "zk-vibration-missing";
    // Clears what an earlier, interrupted run may have left, since a stray copy of a missing file
    // would change the result.
    fs::remove_all(dir);
    fs::create_directories(dir);
    for (const char* name : kVibrationFiles)
        if (std::string(name) != "vib_door.bnvib" && std::string(name) != "vib_bossdead.bnvib")
            fs::copy_file(vibration_dir() + "/" + name, dir / name);
    // The boot inside make() has already loaded all five patterns and logged it; those lines must
    // not mix with the second load.
    g().debug_log.clear();
    switch_vibration_initialize(g(), dir.string());
    std::vector<std::string> said;
    for (const std::string& l : g().debug_log)
        if (l.rfind("Loading", 0) == 0 || l.rfind("SampleA", 0) == 0 ||
            l.rfind("vib : failed", 0) == 0)
            said.push_back(l);
    // Pattern 3 loaded, but the check stopped at 2; pattern 4 is never named.
    EXPECT_EQ(said,
              (std::vector<std::string>{"Loading explosion.bnvib", "SampleA.bnvib loaded: 0",
                                        "SampleA.bnvib loaded: 1", "vib : failed to load! : 2"}));
    // Handles count the loads that succeeded, not the places in the list: the pattern at place 3
    // gets handle 2 because place 2 failed and holds -1.
    EXPECT_EQ(g().global.vibration, (std::vector<int>{0, 1, -1, 2, -1}));
    // A pattern that did not load plays nothing.
    const size_t before = platform_->vibration_calls().size();
    switch_vibration_start(g(), Rumble::Door);
    for (int i = 0; i < 5; ++i)
        step_game(g());
    EXPECT_EQ(platform_->vibration_calls().size(), before);
    EXPECT_EQ(g().world.count<objVibrationEmitter>(), 0);
    fs::remove_all(dir);
}

TEST_F(ConsoleRumble, EachSlotPlaysFiveSamplesAFramePannedByItsPlace) {
    make(kRuntimeSwitch, {"Pro Controller", "Joy-Con (L)", "Something Else"});
    const VibrationPattern* p = switch_vibration_pattern(g(), g().global.vibration[3]);
    ASSERT_NE(p, nullptr);
    const int n = int(p->samples.size());
    switch_vibration_start(g(), Rumble::Damage);
    std::vector<objVibrationEmitter*> e;
    g().world.with<objVibrationEmitter>([&](objVibrationEmitter& v) { e.push_back(&v); });
    ASSERT_EQ(e.size(), 3u);
    // Expected types in slot order. The name that is not recognised gives 0, yet its slot still
    // gets an emitter.
    const int types[] = {2, 8, 0};
    for (size_t s = 0; s < 3; ++s) {
        EXPECT_EQ(e[s]->mController, int(s));
        EXPECT_EQ(e[s]->mControllerType, types[s]);
        EXPECT_EQ(e[s]->vibeType, 3);
        // The position has to lie within the room, or the gains worked out below would leave the
        // range 0 to 1.
        EXPECT_GE(e[s]->x.get(), 0);
        EXPECT_LE(e[s]->x.get(), 400);
    }
    // The positions are copied now because the emitters are gone once the pattern ends, and the
    // pointers in e must not be used after that.
    std::vector<double> xs;
    for (auto* v : e)
        xs.push_back(v->x.get());
    const size_t start = platform_->vibration_calls().size();
    // Samples 0, 5, 10, ... while one follows; then the emitters go.
    const int plays = (n - 1 + 4) / 5;
    // Two frames more than needed, to show that the calls stop. With 12 samples, plays is (11 + 4)
    // / 5 = 3, for samples 0, 5 and 10; with 11 it is 2, because nothing follows sample 10.
    for (int f = 0; f < plays + 2; ++f)
        step_game(g());
    EXPECT_EQ(g().world.count<objVibrationEmitter>(), 0);
    const auto& calls = platform_->vibration_calls();
    // Two motors each on the Pro Controller and the other pad, one on the
    // single Joy-Con.
    ASSERT_EQ(int(calls.size() - start), plays * 5);
    for (size_t i = start; i < calls.size(); ++i) {
        const auto& c = calls[i];
        const int k = int(i - start);
        const int frame = k / 5;  // five calls a frame: 2 + 1 + 2
        // Call 7, for example, belongs to frame 7 / 5 = 1 and must carry sample 5.
        const VibrationValue& want = p->samples[size_t(frame * 5)];
        const double x = xs[size_t(c.slot)];
        // Motor 0 is strongest at the left edge, motor 1 at the right. At x = 100 they get 0.75
        // and 0.25 of the amplitude; the frequency is not scaled.
        const double gain = c.motor == 0 ? (400 - x) / 400 : x / 400;
        EXPECT_NEAR(c.value.low_amplitude, want.low_amplitude * gain, 1e-5) << k;
        EXPECT_NEAR(c.value.high_amplitude, want.high_amplitude * gain, 1e-5) << k;
        EXPECT_EQ(c.value.low_frequency, want.low_frequency);
        if (c.slot == 1) {
            EXPECT_EQ(c.motor, 0) << "a single Joy-Con has one motor";
        }
    }
}

TEST_F(ConsoleRumble, OtherPlatformsMakeNoEmitters) {
    make(kRuntimeDesktop);
    switch_vibration_start(g(), Rumble::Jump);
    EXPECT_EQ(g().world.count<objVibrationEmitter>(), 0);
    EXPECT_TRUE(g().global.vibration.empty());
    // The same start call still rumbles here, but through the platform's other list of calls.
    EXPECT_EQ(platform_->rumble_calls().size(), 1u) << "the desktop's own pad pattern";
}

TEST(VibrationSim, TheSwitchRunnerPlaysTheHerosJumps) {
    const std::string out = testing::TempDir() + "/zk-rumble-switch.txt";
    const std::string err = testing::TempDir() + "/zk-rumble-switch.err";
    const std::string cmd = std::string(ZK_BINARY_DIR) +
                            "/zarkenly-sim --platform switch --floor 101 --frames 240 --rumble " +
                            out + " 2>" + err;
    // Runs the simulator as a process of its own through the shell. The rumble goes to one file
    // and the log, written to stderr, to the other.
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    std::string text, log;
    ASSERT_TRUE(read_text_file(out, text));
    ASSERT_TRUE(read_text_file(err, log));
    // Handles count up from 0, so number 4 shows that all five patterns loaded.
    EXPECT_NE(log.find("log: SampleA.bnvib loaded: 4"), std::string::npos);
    EXPECT_NE(text.find("motor "), std::string::npos) << "the hero lands and jumps";
    EXPECT_EQ(text.find("pads "), std::string::npos) << "the console plays no pad patterns";
}

}  // namespace
}  // namespace zk
