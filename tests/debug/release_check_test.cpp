// What a game that is not a debug game lacks, through zarkenly-sim: run
// without --debug there is no objDebug and the function keys change nothing.
// In a build without the debug tools (-DZK_DEBUG_TOOLS=OFF, the Release and
// packaged builds) the kinds are not even registered and --debug is refused.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

struct TempDir {
    fs::path path;
    TempDir() {
        char tmpl[] = "/tmp/zk-release-check-XXXXXX";
        const char* d = mkdtemp(tmpl);
        path = d ? d : "";
    }
    ~TempDir() {
        std::error_code ec;
        if (!path.empty()) fs::remove_all(path, ec);
    }
};

std::string sim() {
    return std::string(ZK_BINARY_DIR) + "/zarkenly-sim";
}
std::string room() {
    return std::string(ZK_SOURCE_DIR) + "/tests/water/rooms/rmE01.room";
}

std::string read_text(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// Every function key pressed in turn, F9 last, while the room plays.
std::string every_f_key() {
    std::string script;
    int frame = 40;
    for (const char* k : {"f1", "f2", "f3", "f4", "f5", "f6", "f7", "f8", "f9"}) {
        script += std::to_string(frame) + " " + k + " down\n";
        script += std::to_string(frame + 2) + " " + k + " up\n";
        frame += 4;
    }
    return script;
}

int run(const std::string& args, const fs::path& dir) {
    // Run in the folder: a debug game's F9 writes its pictures there.
    const std::string cmd = "cd " + dir.string() + " && " + sim() +
                            " --quiet --seed 3 --save-dir " + dir.string() + " " + args + " > " +
                            (dir / "out.txt").string() + " 2>&1";
    return std::system(cmd.c_str());
}

bool has_kind(const nlohmann::json& dump, const std::string& kind) {
    for (const auto& i : dump["instances"])
        if (i["kind"] == kind) return true;
    return false;
}

TEST(ReleaseCheck, WithoutDebugNoOverlayAndTheFunctionKeysChangeNothing) {
    TempDir with, without;
    ASSERT_FALSE(with.path.empty());
    ASSERT_FALSE(without.path.empty());
    std::ofstream(with.path / "keys.txt") << every_f_key();
    ASSERT_EQ(run("--room " + room() + " --input " + (with.path / "keys.txt").string() +
                      " --dump 100:" + (with.path / "a.json").string(),
                  with.path),
              0)
        << read_text(with.path / "out.txt");
    ASSERT_EQ(
        run("--room " + room() + " --dump 100:" + (without.path / "a.json").string(), without.path),
        0)
        << read_text(without.path / "out.txt");
    const nlohmann::json a = nlohmann::json::parse(read_text(with.path / "a.json"));
    const nlohmann::json b = nlohmann::json::parse(read_text(without.path / "a.json"));
    EXPECT_FALSE(has_kind(a, "objDebug"));
    EXPECT_FALSE(has_kind(a, "objScreenshot"));
    ASSERT_TRUE(has_kind(a, "objRoomLight")) << "the room did not start";
    EXPECT_EQ(a, b) << "the function keys changed the game";
    // No picture folders, no work files: F9 did nothing.
    for (const auto& e : fs::directory_iterator(with.path)) {
        const std::string name = e.path().filename().string();
        EXPECT_FALSE(e.is_directory()) << name;
        EXPECT_NE(name, "screenshot.index");
        EXPECT_NE(name, "screenshot.status");
    }
}

TEST(ReleaseCheck, TheKindsAreInTheBuildOnlyWithTheDebugTools) {
    TempDir dir;
    ASSERT_FALSE(dir.path.empty());
    ASSERT_EQ(run("--list-kinds", dir.path), 0);
    const std::string kinds = read_text(dir.path / "out.txt");
    ASSERT_NE(kinds.find("objPlayer "), std::string::npos) << kinds;
#if ZK_DEBUG_TOOLS
    EXPECT_NE(kinds.find("objDebug "), std::string::npos);
    EXPECT_NE(kinds.find("objScreenshot "), std::string::npos);
    ASSERT_EQ(run("--debug --frames 2", dir.path), 0) << read_text(dir.path / "out.txt");
#else
    EXPECT_EQ(kinds.find("objDebug "), std::string::npos);
    EXPECT_EQ(kinds.find("objScreenshot "), std::string::npos);
    EXPECT_NE(run("--debug --frames 2", dir.path), 0) << "--debug accepted without debug tools";
    EXPECT_NE(read_text(dir.path / "out.txt").find("no debug tools"), std::string::npos);
#endif
}

#if ZK_DEBUG_TOOLS
TEST(ReleaseCheck, WithDebugTheKeysDoTheirWork) {
    // The same run as a debug game: F4 hides the room light (pressed with
    // the others; F5 then freezes the room, F6 hides the overlay).
    TempDir dir;
    ASSERT_FALSE(dir.path.empty());
    std::ofstream(dir.path / "keys.txt") << every_f_key();
    ASSERT_EQ(run("--debug --room " + room() + " --input " + (dir.path / "keys.txt").string() +
                      " --dump 100:" + (dir.path / "a.json").string(),
                  dir.path),
              0)
        << read_text(dir.path / "out.txt");
    const nlohmann::json a = nlohmann::json::parse(read_text(dir.path / "a.json"));
    ASSERT_TRUE(has_kind(a, "objDebug"));
    for (const auto& i : a["instances"]) {
        if (i["kind"] == "objRoomLight") {
            EXPECT_FALSE(i["visible"].get<bool>());
        }
        if (i["kind"] == "objDebug") {
            EXPECT_EQ(i["fields"]["freeze_on"], 1);
            EXPECT_EQ(i["fields"]["overlay_shown"], 0);
        }
    }
    EXPECT_EQ(a["globals"]["is_find_secret"], 1);
    EXPECT_TRUE(fs::exists(dir.path / "1125x2436_iPhoneX" / "1.png")) << "F9 took no picture";
}
#endif

}  // namespace
