// The game reaches its save files through the platform: what it writes comes
// back at the next boot, and a write that fails is reported while the game
// and the old file carry on.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>

#include "core/game.h"
#include "platform/headless/headless_platform.h"

namespace zk {
namespace {

namespace fs = std::filesystem;

// Saves through a headless platform that writes to a real temporary directory, then boots a second
// game on the same directory to see what it reads back. The fixture makes an empty directory for
// each test and points cfg at it, and boot() steps a new game until it has booted. Failure is
// produced by swapping the platform's file operations for ones whose rename fails.
class RenameFails : public FileOps {
  public:
    // The comma expression sets errno and then yields -1, the way a failing rename reports itself.
    int rename(const char*, const char*) override { return errno = EXDEV, -1; }
};

class SaveFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id and the test's name keep tests that run side by side apart; anything left
        // under the same name is removed first.
        dir = fs::temp_directory_path() /
              ("zk-boot-save-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        cfg.save_dir = dir.string();
    }
    void TearDown() override { fs::remove_all(dir); }

    // The game is built on the caller's platform, which must therefore outlive it.
    std::unique_ptr<Game> boot(HeadlessPlatform& p) {
        GameOptions opts;
        opts.seed = 3;
        opts.wait_for_sound_groups = true;
        auto g = std::make_unique<Game>(p, opts);
        g->start();
        for (int f = 0; f < 5 && !g->booted(); ++f)
            step_game(*g);
        // EXPECT and not ASSERT, because ASSERT needs a function that returns void.
        EXPECT_TRUE(g->booted());
        return g;
    }

    fs::path dir;
    HeadlessConfig cfg;
};

TEST_F(SaveFiles, WhatTheGameSavesTheNextRunReads) {
    {
        HeadlessPlatform p(cfg);
        auto g = boot(p);
        g->global.save_stage[1] = 701;
        g->global.stage_map[601] = 2;
        g->global.language = 1;
        g->global.is_music_on = 0;
        EXPECT_TRUE(g->save_profile());
        EXPECT_TRUE(g->save_config());
        // One commit for each of the two saves.
        EXPECT_EQ(p.commits(), 2);
    }
    EXPECT_TRUE(fs::is_regular_file(dir / "profile0.dat"));
    // No temporary file may remain beside the finished one.
    EXPECT_FALSE(fs::exists(dir / "profile0.dat.tmp"));
    HeadlessPlatform p(cfg);
    auto g = boot(p);
    EXPECT_EQ(g->global.save_stage[1], 701);
    EXPECT_EQ(g->global.stage_map.at(601), 2);
    EXPECT_EQ(g->global.language, 1);
    EXPECT_EQ(g->global.is_music_on, 0);
}

TEST_F(SaveFiles, AFailedWriteIsReportedAndKeepsTheOldFile) {
    HeadlessPlatform p(cfg);
    auto g = boot(p);
    g->global.save_stage[0] = 101;
    ASSERT_TRUE(g->save_profile());
    const auto before = fs::file_size(dir / "profile0.dat");

    RenameFails ops;
    p.set_file_ops(&ops);
    g->global.save_stage[0] = 1301;
    g->global.stage_map[1201] = 1;
    // Emptied so that the one line expected below can only come from the failed save.
    g->debug_log.clear();
    EXPECT_FALSE(g->save_profile());
    ASSERT_EQ(g->debug_log.size(), 1u);
    EXPECT_NE(g->debug_log[0].find("profile0.dat"), std::string::npos) << g->debug_log[0];
    EXPECT_NE(p.last_file_error().find("rename"), std::string::npos) << p.last_file_error();
    EXPECT_EQ(fs::file_size(dir / "profile0.dat"), before);
    EXPECT_FALSE(fs::exists(dir / "profile0.dat.tmp"));
    EXPECT_EQ(g->global.save_stage[0], 1301);  // play goes on with its globals

    // ops is destroyed before p, so the platform must stop using it before the test ends.
    p.set_file_ops(nullptr);
    HeadlessPlatform again(cfg);
    auto g2 = boot(again);
    // The next boot reads 101 from the earlier save, not the 1301 that never reached the file.
    EXPECT_EQ(g2->global.save_stage[0], 101);
}

TEST_F(SaveFiles, ADirectoryInPlaceOfAFileIsIgnoredAtBoot) {
    fs::create_directories(dir / "config0.dat");
    cfg.system_language = "ja";
    HeadlessPlatform p(cfg);
    auto g = boot(p);
    EXPECT_EQ(g->global.language, 2);  // from the system, as with no file
    EXPECT_NE(p.last_file_error().find("not a file"), std::string::npos) << p.last_file_error();
}

}  // namespace
}  // namespace zk
