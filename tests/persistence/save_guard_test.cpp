// A save the game could not use is never written over: every way a file can
// be unreadable or rejected, at boot and through the next save, leaves the
// original in the save folder and the player told. Beside them: the backup
// and checksum files, two writers at once, a crash at any step of a save,
// the lock that keeps a second instance from saving, and failures heard.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>

#include "core/game.h"
#include "frontend/notice/system_notice.h"
#include "persistence/save_storage.h"
#include "persistence/save_system.h"
#include "platform/headless/headless_platform.h"

namespace zk {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

Bytes read_bytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}
void write_bytes(const fs::path& p, const Bytes& b) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
}

// A profile worth keeping: many floors cleared, a story slot in play.
Globals rich_profile() {
    Rng rng(5);
    Globals g;
    g.reset_to_boot_defaults(rng);
    for (int f = 1; f <= 12; ++f)
        g.stage_map[f * 100 + 1] = f % 3 == 0 ? 2 : 1;
    g.save_stage[0] = 1201;
    g.save_status_time[0] = 123456;
    return g;
}

// Refuses to open one file for reading, as a file without read permission
// does for anyone but root.
class DenyRead : public FileOps {
  public:
    std::string denied;  // a file name
    int open_for_read(const char* path) override {
        if (!denied.empty() && fs::path(path).filename() == denied) return errno = EACCES, -1;
        return FileOps::open_for_read(path);
    }
};

// The way the file at the save's name is spoiled, and what is found after.
struct Spoil {
    const char* name;
    const char* file;                           // profile0.dat or config0.dat
    std::function<void(const fs::path&)> make;  // spoils the file at this path
    bool deny_read = false;                     // the FileOps seam refuses it too
    bool remove_checksum = false;               // as if another build wrote the file
};

class SaveGuardTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        for (char& c : name)
            if (c == '/') c = '_';
        dir = fs::temp_directory_path() / ("zk-guard-" + std::to_string(::getpid()) + "-" + name);
        reset_dir();
        cfg.save_dir = dir.string();
        cfg.datetime = "2026-12-24 18:30";
    }
    void TearDown() override {
        restore_permissions();
        fs::remove_all(dir);
    }
    void reset_dir() {
        restore_permissions();
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void restore_permissions() {
        std::error_code ec;
        if (!fs::exists(dir, ec)) return;
        fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add, ec);
        for (const auto& e : fs::directory_iterator(dir, ec))
            if (!fs::is_symlink(e.symlink_status()) && fs::is_regular_file(e.symlink_status()))
                fs::permissions(e.path(), fs::perms::owner_read | fs::perms::owner_write,
                                fs::perm_options::add, ec);
    }
    // Writes the rich profile and a config as the game does (checksums too).
    void put_good_files() {
        DirectoryStorage storage(dir.string());
        const Globals g = rich_profile();
        ASSERT_TRUE(system_save_profile(g, storage));
        ASSERT_TRUE(system_save_config(g, storage));
    }
    std::unique_ptr<Game> boot(HeadlessPlatform& p) {
        GameOptions opts;
        opts.seed = 3;
        auto g = std::make_unique<Game>(p, opts);
        g->start();
        for (int f = 0; f < 10 && !g->booted(); ++f)
            step_game(*g);
        EXPECT_TRUE(g->booted());
        return g;
    }
    // Whether the player has been told (still waiting, or on show).
    static bool told(Game& g, PlayerNoticeKind kind, std::string* text = nullptr) {
        for (const PlayerNotice& n : g.player_notices)
            if (n.kind == kind) {
                if (text) *text = system_notice_text(g, n);
                return true;
            }
        if (auto* n = g.world.first<objSystemNotice>())
            if (n->notice_kind == int(kind)) {
                if (text) *text = system_notice_text(g, PlayerNotice{kind, n->notice_value});
                return true;
            }
        return false;
    }
    // Every name in the save folder but `except`.
    std::vector<fs::path> entries(const std::string& except = "") {
        std::vector<fs::path> out;
        for (const auto& e : fs::directory_iterator(dir))
            if (e.path().filename() != except) out.push_back(e.path());
        return out;
    }

    fs::path dir;
    HeadlessConfig cfg;
};

Bytes bit_flipped_magic(Bytes b) {
    b[0] ^= 0x01;  // 4416 is 40 11 on disk; one bit off
    return b;
}

const Spoil kSpoils[] = {
    {"NoPermission", kProfileFile, [](const fs::path& p) { fs::permissions(p, fs::perms::none); },
     true},
    {"Fifo", kProfileFile,
     [](const fs::path& p) {
         fs::remove(p);
         ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0) << std::strerror(errno);
     }},
    {"SymlinkToDevice", kProfileFile,
     [](const fs::path& p) {
         fs::remove(p);
         fs::create_symlink("/dev/zero", p);
     }},
    {"SymlinkLoop", kProfileFile,
     [](const fs::path& p) {
         fs::remove(p);
         fs::create_symlink(p.filename().string() + ".loop", p);
         fs::create_symlink(p.filename(), p.string() + ".loop");
     }},
    {"BadMagic", kProfileFile,
     [](const fs::path& p) { write_bytes(p, bit_flipped_magic(read_bytes(p))); }},
    {"Truncated", kProfileFile,
     [](const fs::path& p) {
         Bytes b = read_bytes(p);
         b.resize(b.size() / 2);
         write_bytes(p, b);
     },
     false, true},
    {"TruncatedWithChecksum", kProfileFile,
     [](const fs::path& p) {
         Bytes b = read_bytes(p);
         b.resize(b.size() - 3);
         write_bytes(p, b);
     }},
    {"DamagedPayloadWithChecksum", kProfileFile,
     [](const fs::path& p) {
         Bytes b = read_bytes(p);
         ASSERT_GT(b.size(), 12u + 16u);
         for (size_t i = 12; i < 12 + 16; ++i)
             b[i] = 0xFF;  // into the stage table
         write_bytes(p, b);
     }},
    {"ConfigBadMagic", kConfigFile,
     [](const fs::path& p) { write_bytes(p, bit_flipped_magic(read_bytes(p))); }},
    {"ConfigFifo", kConfigFile,
     [](const fs::path& p) {
         fs::remove(p);
         ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0) << std::strerror(errno);
     }},
};

class SpoiltFile : public SaveGuardTest, public ::testing::WithParamInterface<Spoil> {};

// What stands at a path, to find it again under another name: the bytes of
// a regular file, else its type and a link's target.
struct Found {
    fs::file_type type = fs::file_type::none;
    std::string target;
    Bytes bytes;
    bool operator==(const Found&) const = default;
};
Found found_at(const fs::path& p) {
    Found f;
    f.type = fs::symlink_status(p).type();
    if (f.type == fs::file_type::symlink) f.target = fs::read_symlink(p).string();
    if (f.type == fs::file_type::regular) {
        fs::permissions(p, fs::perms::owner_read, fs::perm_options::add);
        f.bytes = read_bytes(p);
    }
    return f;
}

TEST_P(SpoiltFile, IsKeptThroughBootAndASaveAndThePlayerIsTold) {
    const Spoil& s = GetParam();
    put_good_files();
    const fs::path file = dir / s.file;
    if (s.remove_checksum) fs::remove(dir / (std::string(s.file) + kChecksumSuffix));
    s.make(file);
    const Found original = found_at(file);
    // found_at gave the owner read permission again: take it away once more.
    if (s.deny_read) s.make(file);

    DenyRead deny;
    if (s.deny_read) deny.denied = s.file;
    HeadlessPlatform p(cfg);
    p.set_file_ops(&deny);
    if (s.deny_read) {
        // The case must bite: the file exists and a read of it fails. If it
        // cannot be set up this fails rather than passing untested.
        std::vector<uint8_t> out;
        std::string error;
        ASSERT_EQ(p.read_save_file(s.file, out, error), FileState::Failed) << error;
        ASSERT_NE(error.find("no permission"), std::string::npos) << error;
    }
    auto g = boot(p);
    ASSERT_NE(g, nullptr);

    std::string text;
    ASSERT_TRUE(told(*g, PlayerNoticeKind::ProgressNotLoaded, &text))
        << "no notice; log:\n"
        << [&] {
               std::string all;
               for (auto& l : g->debug_log)
                   all += l + "\n";
               return all;
           }();
    // The notice says where the old file is, with the platform's date.
    EXPECT_NE(text.find(std::string(s.file) + "."), std::string::npos) << text;
    EXPECT_NE(text.find("20261224"), std::string::npos) << text;

    // The next save must not replace what could not be read.
    if (std::string(s.file) == kProfileFile) {
        g->global.stage_map[101] = 1;
        EXPECT_TRUE(g->save_profile());
    } else {
        EXPECT_TRUE(g->save_config());
    }
    EXPECT_TRUE(fs::is_regular_file(file));
    bool kept = false;
    for (const fs::path& e : entries(s.file))
        if (e.filename().string().rfind(std::string(s.file) + ".", 0) == 0 &&
            found_at(e) == original)
            kept = true;
    EXPECT_TRUE(kept) << "the original is gone from " << dir;
}

INSTANTIATE_TEST_SUITE_P(Ways, SpoiltFile, ::testing::ValuesIn(kSpoils),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SaveGuardTest, AMovedAsideNameThatIsTakenGetsACounter) {
    put_good_files();
    write_bytes(dir / "profile0.dat.damaged-20261224", {1, 2, 3});
    write_bytes(dir / kProfileFile, {0x41, 0x11, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    HeadlessPlatform p(cfg);
    auto g = boot(p);
    EXPECT_EQ(read_bytes(dir / "profile0.dat.damaged-20261224"), (Bytes{1, 2, 3}));
    EXPECT_EQ(read_bytes(dir / "profile0.dat.damaged-20261224-2").size(), 12u);
}

TEST_F(SaveGuardTest, AFileThatCannotBeMovedIsNeverSavedOver) {
    put_good_files();
    write_bytes(dir / kProfileFile, bit_flipped_magic(read_bytes(dir / kProfileFile)));
    const Bytes spoilt = read_bytes(dir / kProfileFile);
    class NoRename : public FileOps {
      public:
        int rename(const char* from, const char* to) override {
            if (fs::path(to).filename().string().find(".damaged") != std::string::npos)
                return errno = EACCES, -1;
            return FileOps::rename(from, to);
        }
    } ops;
    HeadlessPlatform p(cfg);
    p.set_file_ops(&ops);
    auto g = boot(p);
    EXPECT_TRUE(told(*g, PlayerNoticeKind::ProgressLeftInPlace));
    EXPECT_FALSE(g->save_profile());
    EXPECT_EQ(read_bytes(dir / kProfileFile), spoilt);
}

// [SECTION] backup and checksums

TEST_F(SaveGuardTest, EverySaveKeepsTheLastGoodFileAsTheBackup) {
    DirectoryStorage storage(dir.string());
    Globals g = rich_profile();
    ASSERT_TRUE(system_save_profile(g, storage));
    const Bytes first = read_bytes(dir / kProfileFile);
    EXPECT_FALSE(fs::exists(dir / "profile0.dat.bak"));  // nothing good before
    g.stage_map[1301] = 1;
    ASSERT_TRUE(system_save_profile(g, storage));
    EXPECT_EQ(read_bytes(dir / "profile0.dat.bak"), first);
    EXPECT_TRUE(fs::exists(dir / "profile0.dat.sum"));
    for (const fs::path& e : entries())
        EXPECT_EQ(e.filename().string().find(".tmp"), std::string::npos) << e;
}

TEST_F(SaveGuardTest, ADamagedFileAtBootTakesTheBackupAndSaysSo) {
    put_good_files();
    {
        // A second save, so the backup holds the rich profile too.
        DirectoryStorage storage(dir.string());
        Globals g = rich_profile();
        Globals loaded = g;
        system_load_profile(loaded, storage);
        ASSERT_TRUE(system_save_profile(g, storage));
        ASSERT_TRUE(fs::exists(dir / "profile0.dat.bak"));
    }
    // 16 bytes of 0xFF into the stage table: a file changed behind the
    // game's back, which the format alone would take.
    Bytes b = read_bytes(dir / kProfileFile);
    for (size_t i = 12; i < 28; ++i)
        b[i] = 0xFF;
    write_bytes(dir / kProfileFile, b);

    HeadlessPlatform p(cfg);
    auto g = boot(p);
    EXPECT_EQ(g->global.stage_map, rich_profile().stage_map);
    EXPECT_EQ(g->global.save_stage[0], 1201);
    std::string text;
    EXPECT_TRUE(told(*g, PlayerNoticeKind::BackupLoaded, &text));
    EXPECT_NE(text.find("profile0.dat.damaged-20261224"), std::string::npos) << text;
    EXPECT_EQ(read_bytes(dir / "profile0.dat.damaged-20261224"), b);
    bool logged = false;
    for (const std::string& l : g->debug_log)
        logged = logged || l.find("loaded profile0.dat.bak instead") != std::string::npos;
    EXPECT_TRUE(logged);
}

TEST_F(SaveGuardTest, AFileWithoutItsChecksumIsTakenAsItIs) {
    put_good_files();
    fs::remove(dir / "profile0.dat.sum");
    HeadlessPlatform p(cfg);
    auto g = boot(p);
    EXPECT_EQ(g->global.stage_map, rich_profile().stage_map);
    EXPECT_TRUE(g->player_notices.empty());
    EXPECT_EQ(g->world.count<objSystemNotice>(), 0);
}

// A crash at any step of a save: from that step on nothing reaches the disk.
class CrashAt : public FileOps {
  public:
    int steps = 0, crash_at = -1;
    bool dead() { return crash_at >= 0 && steps++ >= crash_at; }
    int open_for_write(const char* p) override {
        return dead() ? (errno = EIO, -1) : FileOps::open_for_write(p);
    }
    ssize_t write(int fd, const void* d, size_t n) override {
        return dead() ? (errno = EIO, -1) : FileOps::write(fd, d, n > 7 ? 7 : n);
    }
    int fsync(int fd) override { return dead() ? (errno = EIO, -1) : FileOps::fsync(fd); }
    int close(int fd) override {
        if (dead()) {
            FileOps::close(fd);
            return errno = EIO, -1;
        }
        return FileOps::close(fd);
    }
    int rename(const char* a, const char* b) override {
        return dead() ? (errno = EIO, -1) : FileOps::rename(a, b);
    }
    int unlink(const char* p) override { return dead() ? (errno = EIO, -1) : FileOps::unlink(p); }
    int link(const char* a, const char* b) override {
        return dead() ? (errno = EIO, -1) : FileOps::link(a, b);
    }
};

TEST_F(SaveGuardTest, ACrashAtAnyStepOfASaveLeavesAGoodFile) {
    int crashes = 0;
    for (int at = 0; at < 200; ++at) {
        reset_dir();
        Globals old_g = rich_profile();
        Globals new_g = old_g;
        new_g.stage_map[1301] = 2;
        CrashAt ops;
        {
            DirectoryStorage storage(dir.string(), &ops);
            ASSERT_TRUE(system_save_profile(old_g, storage));
            Globals loaded = old_g;
            system_load_profile(loaded, storage);  // known good, so the next save backs it up
            ASSERT_TRUE(system_save_profile(old_g, storage));
            ops.steps = 0;
            ops.crash_at = at;
            if (system_save_profile(new_g, storage)) break;  // past the last step
            ++crashes;
        }
        DirectoryStorage after(dir.string());
        Rng rng(1);
        Globals back;
        back.reset_to_boot_defaults(rng);
        SaveLog log;
        SaveNotices notices;
        system_load_profile(back, after, &log, &notices);
        EXPECT_TRUE(notices.empty()) << "crash at step " << at << ": " << log.front();
        EXPECT_TRUE(back.stage_map == old_g.stage_map || back.stage_map == new_g.stage_map)
            << "crash at step " << at;
    }
    EXPECT_GT(crashes, 5);
}

// [SECTION] two writers

// Runs a whole second write of the same file in the middle of the first one,
// at the chosen step.
class Interleaved : public FileOps {
  public:
    std::function<void()> other;
    std::string at;  // "write", "fsync", "rename"
    std::function<void()> check;
    void cut_in(const char* step) {
        if (other && at == step) {
            auto run = std::move(other);
            other = nullptr;
            run();
        }
        if (check) check();
    }
    ssize_t write(int fd, const void* d, size_t n) override {
        cut_in("write");
        return FileOps::write(fd, d, n > 5 ? 5 : n);
    }
    int fsync(int fd) override {
        cut_in("fsync");
        return FileOps::fsync(fd);
    }
    int rename(const char* a, const char* b) override {
        cut_in("rename");
        return FileOps::rename(a, b);
    }
};

TEST_F(SaveGuardTest, TwoWritersAtOnceNeverLeaveAPartialFile) {
    const Bytes a(300, 0xAA), b(200, 0xBB), old_bytes(100, 0x11);
    const fs::path path = dir / "profile0.dat";
    for (const char* step : {"write", "fsync", "rename"}) {
        write_bytes(path, old_bytes);
        Interleaved ops;
        ops.at = step;
        ops.other = [&] {
            std::string error;
            EXPECT_TRUE(write_file_atomic(path.string(), b, error)) << error;
        };
        ops.check = [&] {
            const Bytes now = read_bytes(path);
            EXPECT_TRUE(now == old_bytes || now == a || now == b)
                << step << ": " << now.size() << " bytes";
        };
        std::string error;
        EXPECT_TRUE(write_file_atomic(path.string(), a, error, &ops)) << step << ": " << error;
        const Bytes end = read_bytes(path);
        EXPECT_TRUE(end == a || end == b) << step << ": " << end.size() << " bytes";
        for (const fs::path& e : entries())
            EXPECT_EQ(e.filename().string().find(".tmp"), std::string::npos) << e;
    }
}

// [SECTION] one instance per folder

TEST_F(SaveGuardTest, ASecondInstanceRunsWithoutSavingAndSaysSo) {
    put_good_files();
    const Bytes before = read_bytes(dir / kProfileFile);
    HeadlessPlatform first(cfg);
    EXPECT_TRUE(first.saving_off_reason().empty());
    HeadlessPlatform second(cfg);
    EXPECT_NE(second.saving_off_reason().find("another Zarkenly"), std::string::npos);
    auto g = boot(second);
    EXPECT_EQ(g->global.stage_map, rich_profile().stage_map);  // it still reads
    EXPECT_TRUE(told(*g, PlayerNoticeKind::SavingOff));
    g->global.stage_map.clear();
    EXPECT_FALSE(g->save_profile());
    EXPECT_EQ(read_bytes(dir / kProfileFile), before);
    bool logged = false;
    for (const std::string& l : g->debug_log)
        logged = logged || l.find("Saving is off") != std::string::npos;
    EXPECT_TRUE(logged);
}

TEST_F(SaveGuardTest, TheLockGoesWithTheInstanceAndLeftOversAreCleared) {
    write_bytes(dir / "profile0.dat.tmp-deadbeef", Bytes(7, 0));
    {
        HeadlessPlatform first(cfg);
        EXPECT_TRUE(first.saving_off_reason().empty());
        EXPECT_FALSE(fs::exists(dir / "profile0.dat.tmp-deadbeef"));
        EXPECT_TRUE(fs::exists(dir / "zarkenly.lock"));
    }
    HeadlessPlatform again(cfg);
    EXPECT_TRUE(again.saving_off_reason().empty());
}

// [SECTION] failures heard

class DiskFull : public FileOps {
  public:
    bool full = false;
    ssize_t write(int fd, const void* d, size_t n) override {
        if (full) return errno = ENOSPC, -1;
        return FileOps::write(fd, d, n);
    }
};

TEST_F(SaveGuardTest, AFailedSaveTellsThePlayerOnceWithTheReason) {
    DiskFull ops;
    HeadlessPlatform p(cfg);
    p.set_file_ops(&ops);
    auto g = boot(p);
    ASSERT_TRUE(g->save_profile());
    ops.full = true;
    EXPECT_FALSE(g->save_profile());
    EXPECT_FALSE(g->save_profile());
    EXPECT_FALSE(g->save_config());
    int failed = 0;
    std::string text;
    for (const PlayerNotice& n : g->player_notices)
        if (n.kind == PlayerNoticeKind::SaveFailed) {
            ++failed;
            text = system_notice_text(*g, n);
        }
    EXPECT_EQ(failed, 2);  // once for the profile, once for the config
    EXPECT_EQ(text, "Could not save: disk full");
    // Every error is kept, the profile's beside the config's.
    int profile_errors = 0, config_errors = 0;
    for (const std::string& e : p.file_errors()) {
        profile_errors += e.find("profile0.dat") != std::string::npos;
        config_errors += e.find("config0.dat") != std::string::npos;
    }
    EXPECT_GE(profile_errors, 2);
    EXPECT_GE(config_errors, 1);

    ops.full = false;
    EXPECT_TRUE(g->save_profile());
    ops.full = true;
    g->player_notices.clear();
    EXPECT_FALSE(g->save_profile());
    EXPECT_TRUE(told(*g, PlayerNoticeKind::SaveFailed));  // failing again after a good save
}

}  // namespace
}  // namespace zk
