#pragma once
// Where the save files live. The game reads and writes whole files by name
// through SaveStorage: the game through the platform it runs on
// (PlatformStorage), tests and tools from memory or a folder.
//
// Writes replace a file atomically: a crash, a full disk or a failed write
// leaves the previous file as it was, never a damaged or empty one. Beside
// the plain read and write, a storage offers the finer calls the save system
// guards the files with (save_system.h): whether a read failed or found
// nothing, a write with a backup and a checksum file, and renaming a file
// that could not be used out of the way.
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace zk {

// What the save system knows of one file between its load and its saves.
struct SaveFileGuard {
    // The checksum of the file now under the name, once it is known to be
    // good (loaded whole, or written by this run).
    std::optional<uint64_t> good;
    // The checksum of its backup, where known.
    std::optional<uint64_t> backup;
    // Not empty: a file that could not be used is still under the name and
    // is never written over; why.
    std::string blocked;
    // The last save of the file failed (the player has been told).
    bool failing = false;
};

class SaveStorage {
  public:
    virtual ~SaveStorage() = default;
    // The whole file, or nothing if it does not exist or cannot be read (the
    // reason, if any, goes to error).
    virtual std::optional<std::vector<uint8_t>> read(const std::string& name,
                                                     std::string* error = nullptr) = 0;
    // Replaces the file whole. On false the old file is untouched.
    virtual bool write(const std::string& name, std::span<const uint8_t> bytes,
                       std::string* error = nullptr) = 0;
    // Hands written data over to the device's storage where the platform
    // asks for it (the Switch); nothing to do elsewhere.
    virtual void commit() {}

    // --- the finer calls; the defaults make do with read and write
    // Missing only when nothing has the name; a file there that cannot be
    // read is Failed, the reason in error.
    virtual FileState read_state(const std::string& name, std::vector<uint8_t>& out,
                                 std::string& error);
    // write with a backup and a companion file (SaveExtras); a failed backup
    // goes to note and the write goes on.
    virtual bool write_with(const std::string& name, std::span<const uint8_t> bytes,
                            const SaveExtras& extras, std::string& error,
                            std::string* note = nullptr);
    virtual bool exists(const std::string& name);
    // Renames, never over an existing name.
    virtual bool rename(const std::string& from, const std::string& to, std::string& error);
    // Not empty while saving is off (another instance holds the folder).
    virtual std::string saving_off_reason() { return {}; }
    // Today's date as "YYYYMMDD" for the names of files moved aside; ""
    // where there is no clock.
    virtual std::string date_stamp() { return {}; }

    // Kept by the save system, by file name.
    std::map<std::string, SaveFileGuard> guards;
};

// Files kept in memory: tests, tools, and runs without a save directory.
class MemoryStorage : public SaveStorage {
  public:
    std::optional<std::vector<uint8_t>> read(const std::string& name,
                                             std::string* error = nullptr) override;
    bool write(const std::string& name, std::span<const uint8_t> bytes,
               std::string* error = nullptr) override;
    bool write_with(const std::string& name, std::span<const uint8_t> bytes,
                    const SaveExtras& extras, std::string& error,
                    std::string* note = nullptr) override;
    bool exists(const std::string& name) override { return files.count(name) != 0; }
    bool rename(const std::string& from, const std::string& to, std::string& error) override;

    std::map<std::string, std::vector<uint8_t>> files;
    bool fail_writes = false;  // every write fails, as on a full device
    int writes = 0;            // successful writes
};

// Files in one directory, for tools and tests that work on a folder without
// a platform. Reads and the atomic replacement are the platform's own
// (platform/platform.h): a write goes to a temporary file of its own, is
// flushed to the device and renamed over the old file.
class DirectoryStorage : public SaveStorage {
  public:
    explicit DirectoryStorage(std::string dir, FileOps* ops = nullptr)
        : dir_(std::move(dir)), ops_(ops) {}

    std::optional<std::vector<uint8_t>> read(const std::string& name,
                                             std::string* error = nullptr) override {
        std::vector<uint8_t> bytes;
        if (!read_whole_file(path_of(name), bytes, error, ops_)) return std::nullopt;
        return bytes;
    }
    bool write(const std::string& name, std::span<const uint8_t> bytes,
               std::string* error = nullptr) override {
        std::string why;
        const bool ok = write_file_atomic(path_of(name), bytes, why, ops_);
        if (!ok && error) *error = why;
        return ok;
    }
    FileState read_state(const std::string& name, std::vector<uint8_t>& out,
                         std::string& error) override {
        return read_file_state(path_of(name), out, error, ops_);
    }
    bool write_with(const std::string& name, std::span<const uint8_t> bytes,
                    const SaveExtras& extras, std::string& error,
                    std::string* note = nullptr) override;
    bool exists(const std::string& name) override { return path_exists(path_of(name), ops_); }
    bool rename(const std::string& from, const std::string& to, std::string& error) override {
        return rename_no_replace(path_of(from), path_of(to), error, ops_);
    }
    std::string date_stamp() override { return stamp; }

    const std::string& dir() const { return dir_; }
    std::string path_of(const std::string& name) const { return dir_ + "/" + name; }

    static constexpr size_t kReadLimit = kFileReadLimit;
    // The date the names of files moved aside carry ("YYYYMMDD", or none).
    std::string stamp;

  private:
    std::string dir_;
    FileOps* ops_;
};

// The game's storage: the save area of the platform it runs on. The
// platform's writes are atomic and committed to the device after each save.
class PlatformStorage : public SaveStorage {
  public:
    explicit PlatformStorage(Platform& platform) : platform_(platform) {}

    std::optional<std::vector<uint8_t>> read(const std::string& name,
                                             std::string* error = nullptr) override;
    bool write(const std::string& name, std::span<const uint8_t> bytes,
               std::string* error = nullptr) override;
    void commit() override;
    FileState read_state(const std::string& name, std::vector<uint8_t>& out,
                         std::string& error) override;
    bool write_with(const std::string& name, std::span<const uint8_t> bytes,
                    const SaveExtras& extras, std::string& error,
                    std::string* note = nullptr) override;
    bool exists(const std::string& name) override { return platform_.save_file_exists(name); }
    bool rename(const std::string& from, const std::string& to, std::string& error) override {
        return platform_.rename_save_file(from, to, error);
    }
    std::string saving_off_reason() override { return platform_.saving_off_reason(); }
    // From the platform's local_datetime(), never the simulation's clock.
    std::string date_stamp() override;

  private:
    Platform& platform_;
};

}  // namespace zk
