// Saving through real files: a write that fails at any step keeps the old
// file whole, and the game is told.
#include <gtest/gtest.h>

#include <unistd.h>
#include <cerrno>
#include <filesystem>
#include <fstream>

#include "persistence/save_storage.h"
#include "persistence/save_system.h"

namespace zk {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// Fails one chosen step of a write the way the device would.
class FailingOps : public FileOps {
  public:
    // WriteFirst fails with nothing written, while WriteLater leaves a few bytes behind, so the
    // two cover an empty and a half-filled temporary file.
    enum class Step { None, Open, WriteFirst, WriteLater, Fsync, Close, Rename };
    Step fail = Step::None;
    // Counts the calls to write; WriteLater uses it to tell the first call from the ones that
    // follow.
    int writes = 0;

    int open_for_write(const char* path) override {
        // The comma sets errno first and then yields -1, which is how the real call reports a
        // failure.
        if (fail == Step::Open) return errno = EACCES, -1;
        return FileOps::open_for_write(path);
    }
    ssize_t write(int fd, const void* data, size_t n) override {
        ++writes;
        if (fail == Step::WriteFirst) return errno = ENOSPC, -1;
        if (fail == Step::WriteLater) {
            // The disk takes a few bytes, then is full.
            if (writes == 1) return FileOps::write(fd, data, n < 5 ? n : 5);
            return errno = ENOSPC, -1;
        }
        // Short writes are normal; the writer must loop.
        return FileOps::write(fd, data, n > 3 ? 3 : n);
    }
    int fsync(int fd) override {
        if (fail == Step::Fsync) return errno = EIO, -1;
        return FileOps::fsync(fd);
    }
    int close(int fd) override {
        if (fail == Step::Close) {
            // The descriptor is really closed before the error is returned; otherwise each
            // simulated close failure would leak one.
            FileOps::close(fd);
            return errno = EIO, -1;
        }
        return FileOps::close(fd);
    }
    int rename(const char* from, const char* to) override {
        if (fail == Step::Rename) return errno = EXDEV, -1;
        return FileOps::rename(from, to);
    }
};

class SaveStorageTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id and test name keep tests that run at the same time out of each other's
        // files.
        dir = fs::temp_directory_path() /
              ("zk-save-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears leftovers but does not create the directory: the first write has to do that.
        fs::remove_all(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // Reads straight from disk, past the storage under test. A missing file gives empty bytes,
    // which never match a non-empty expectation.
    Bytes file(const std::string& name) {
        std::ifstream in(dir / name, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), {});
    }

    fs::path dir;
};

TEST_F(SaveStorageTest, WriteCreatesTheDirectoryAndReadsBack) {
    FailingOps ops;  // short writes only
    // The storage is handed a pointer to ops, so ops is declared first and outlives it.
    DirectoryStorage storage((dir / "nested").string(), &ops);
    const Bytes data = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    ASSERT_TRUE(storage.write("a.dat", data));
    EXPECT_EQ(storage.read("a.dat"), data);
    EXPECT_FALSE(storage.read("missing.dat").has_value());
    EXPECT_FALSE(fs::exists(dir / "nested" / "a.dat.tmp"));
}

TEST_F(SaveStorageTest, FailedWriteAtAnyStepKeepsTheOldFile) {
    using Step = FailingOps::Step;
    // All rounds share one directory, so each first puts the old file back with no failure armed.
    for (Step step :
         {Step::Open, Step::WriteFirst, Step::WriteLater, Step::Fsync, Step::Close, Step::Rename}) {
        FailingOps ops;
        DirectoryStorage storage(dir.string(), &ops);
        const Bytes old_bytes = {0x40, 0x11, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9};
        ASSERT_TRUE(storage.write("profile0.dat", old_bytes));

        ops.fail = step;
        // The setup write has raised the count. From zero again, WriteLater lets 5 of the 300
        // bytes through and then refuses.
        ops.writes = 0;
        std::string error;
        // The new data differs from the old in both length and content, so even a partial
        // overwrite would show.
        EXPECT_FALSE(storage.write("profile0.dat", Bytes(300, 0xAB), &error)) << int(step);
        EXPECT_FALSE(error.empty()) << int(step);
        EXPECT_EQ(file("profile0.dat"), old_bytes) << int(step);
        EXPECT_FALSE(fs::exists(dir / "profile0.dat.tmp")) << int(step);
    }
}

TEST_F(SaveStorageTest, FailedSaveIsReportedAndTheGameGoesOn) {
    Rng rng(3);
    Globals g;
    g.reset_to_boot_defaults(rng);
    g.stage_map[101] = 2;
    FailingOps ops;
    DirectoryStorage storage(dir.string(), &ops);
    ASSERT_TRUE(system_save_profile(g, storage));

    g.stage_map[201] = 1;
    ops.fail = FailingOps::Step::WriteLater;
    SaveLog log;
    EXPECT_FALSE(system_save_profile(g, storage, &log));
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("profile0.dat"), std::string::npos);
    // Stages 101 and 201 both stay in memory although only 101 reached the disk.
    EXPECT_EQ(g.stage_map.size(), 2u);  // the globals stay the truth

    Globals back;
    back.reset_to_boot_defaults(rng);
    system_load_profile(back, storage);
    // The file still holds the first save, so stage 201 is absent.
    EXPECT_EQ(back.stage_map, (std::map<int, int>{{101, 2}}));
}

TEST_F(SaveStorageTest, LoadingMissingOrGarbageFilesKeepsBootValues) {
    DirectoryStorage storage(dir.string());
    Rng rng(3);
    Globals g;
    g.reset_to_boot_defaults(rng);
    SaveLog log;
    system_load_profile(g, storage, &log);
    system_load_config(g, storage, &log);
    EXPECT_TRUE(log.empty());  // no file is not a fault

    fs::create_directories(dir);
    std::ofstream(dir / "config0.dat", std::ios::binary) << "not a save file at all";
    system_load_config(g, storage, &log);
    EXPECT_EQ(g.language, -1);
    EXPECT_EQ(g.is_music_on, 1);
    // The log is shared by all three loads: the two missing files added nothing, the garbage one
    // line.
    EXPECT_EQ(log.size(), 1u);
}

TEST_F(SaveStorageTest, HugeOrOddFilesAreReadSafely) {
    Rng rng(3);
    Globals g;
    g.reset_to_boot_defaults(rng);
    g.language = 2;
    Bytes big = system_save_config_bytes(g);
    // The valid save sits at the front, so a read cut off at the limit still contains all of it.
    big.resize(DirectoryStorage::kReadLimit + 4096, 0xEE);  // garbage after the end chunk
    DirectoryStorage storage(dir.string());
    ASSERT_TRUE(storage.write(kConfigFile, big));
    fs::create_directories(dir / kProfileFile);  // a directory where a file should be

    Globals back;
    back.reset_to_boot_defaults(rng);
    SaveLog log;
    system_load_profile(back, storage, &log);
    system_load_config(back, storage, &log);
    // 2 differs from the boot value -1, so it can only have come from the file.
    EXPECT_EQ(back.language, 2);
    EXPECT_EQ(log.size(), 2u);  // one line for each odd file
}

TEST_F(SaveStorageTest, MemoryStorageRefusingWritesKeepsItsFiles) {
    Rng rng(3);
    Globals g;
    g.reset_to_boot_defaults(rng);
    MemoryStorage storage;
    ASSERT_TRUE(system_save_config(g, storage));
    // A copy, not a reference, so that a changed stored file could not change the expectation too.
    const Bytes before = storage.files.at(kConfigFile);
    storage.fail_writes = true;
    // Changes what would be saved, so a write that slipped through would not match the earlier
    // bytes.
    g.language = 2;
    SaveLog log;
    EXPECT_FALSE(system_save_config(g, storage, &log));
    EXPECT_EQ(storage.files.at(kConfigFile), before);
    EXPECT_EQ(log.size(), 1u);
}

}  // namespace
}  // namespace zk
