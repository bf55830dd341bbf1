// The board ranks runs played without help: a Challenge run recorded with
// any assist is refused with the assists named, whatever it scores, and a
// replay whose header is made to hide them no longer plays.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/replay/replay.h"
#include "tools/zarkenly-leaderboard/lib/verify.h"

namespace zk::leaderboard {
namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> read_all(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A Challenge run to its result recorded by zarkenly-sim from a save folder
// whose preferences hold `prefs`.
std::vector<uint8_t> record_challenge(const std::string& prefs, std::string& error) {
    std::string dir = (fs::temp_directory_path() / "zk-lb-assist-XXXXXX").string();
    if (!mkdtemp(dir.data())) {
        error = "no temp dir";
        return {};
    }
    std::ofstream(dir + "/preferences0.txt") << prefs;
    std::ofstream(dir + "/steer.txt") << "60 right down\n200 right up\n200 left down\n";
    const std::string sim = std::string(ZK_BINARY_DIR) + "/zarkenly-sim";
    const std::string cmd = sim + " --quiet --save-dir " + dir +
                            " --floor 2 --frames 5000 --input " + dir + "/steer.txt --record " +
                            dir + "/run.zkr > /dev/null 2>&1";
    if (std::system(cmd.c_str()) != 0) error = "failed: " + cmd;
    std::vector<uint8_t> bytes = read_all(dir + "/run.zkr");
    fs::remove_all(dir);
    return bytes;
}

TEST(LeaderboardVerify, RefusesEveryAssistedRun) {
    struct Case {
        const char* prefs;
        const char* named;
    };
    const Case cases[] = {
        {"game_speed = 50\n", "speed 50%"},
        {"extra_hp = 2\n", "+2 hp"},
        {"invincible = 1\nextra_hp = 1\n", "invincible"},
        {"arc_preview = 1\n", "arc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prefs);
        std::string error;
        const std::vector<uint8_t> run = record_challenge(c.prefs, error);
        ASSERT_TRUE(error.empty()) << error;
        ASSERT_FALSE(run.empty());
        Replay r;
        ASSERT_TRUE(replay_parse(run, r, error)) << error;
        ASSERT_TRUE(r.header.assist.any());
        // Refused before it is played, whatever it claims.
        const Verdict v = verify_run(run, 0, {});
        EXPECT_FALSE(v.ok);
        EXPECT_NE(v.error.find("assisted run is not ranked"), std::string::npos) << v.error;
        EXPECT_NE(v.error.find(c.named), std::string::npos) << v.error;
        // The same run with its helps struck from the header: its state held
        // the helps, so its hashes no longer match (or, played with help, it
        // never came to its result).
        r.header.assist = RunAssist{};
        const Verdict hidden = verify_run(replay_write(r), 0, {});
        EXPECT_FALSE(hidden.ok);
        EXPECT_EQ(hidden.error.find("assisted"), std::string::npos) << hidden.error;
        EXPECT_TRUE(hidden.error.find("does not play") != std::string::npos ||
                    hidden.error.find("does not end") != std::string::npos)
            << hidden.error;
    }
    // And a run without help from the same folder is still ranked.
    std::string error;
    const std::vector<uint8_t> plain = record_challenge("shake = 0\nreduced_flashes = 1\n", error);
    ASSERT_TRUE(error.empty()) << error;
    Replay r;
    ASSERT_TRUE(replay_parse(plain, r, error)) << error;
    EXPECT_FALSE(r.header.assist.any()) << "the comforts are no assists";
    const Verdict v = verify_run(plain, 0, {});
    EXPECT_TRUE(v.ok || v.error.find("scores") != std::string::npos) << v.error;
}

}  // namespace
}  // namespace zk::leaderboard
