#pragma once
// Where the save files live. The game reads and writes whole files by name
// through SaveStorage: the game through the platform it runs on
// (PlatformStorage), tests and tools from memory or a folder.
//
// Writes replace a file atomically: a crash, a full disk or a failed write
// leaves the previous file as it was, never a damaged or empty one.
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace zk {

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
};

// Files kept in memory: tests, tools, and runs without a save directory.
class MemoryStorage : public SaveStorage {
  public:
    std::optional<std::vector<uint8_t>> read(const std::string& name,
                                             std::string* error = nullptr) override;
    bool write(const std::string& name, std::span<const uint8_t> bytes,
               std::string* error = nullptr) override;

    std::map<std::string, std::vector<uint8_t>> files;
    bool fail_writes = false;  // every write fails, as on a full device
    int writes = 0;            // successful writes
};

// Files in one directory, for tools and tests that work on a folder without
// a platform. Reads and the atomic replacement are the platform's own
// (platform/platform.h): a write goes to "<name>.tmp", is flushed to the
// device and renamed over the old file.
class DirectoryStorage : public SaveStorage {
  public:
    explicit DirectoryStorage(std::string dir, FileOps* ops = nullptr)
        : dir_(std::move(dir)), ops_(ops) {}

    std::optional<std::vector<uint8_t>> read(const std::string& name,
                                             std::string* error = nullptr) override {
        std::vector<uint8_t> bytes;
        if (!read_whole_file(path_of(name), bytes, error)) return std::nullopt;
        return bytes;
    }
    bool write(const std::string& name, std::span<const uint8_t> bytes,
               std::string* error = nullptr) override {
        std::string why;
        const bool ok = write_file_atomic(path_of(name), bytes, why, ops_);
        if (!ok && error) *error = why;
        return ok;
    }

    const std::string& dir() const { return dir_; }
    std::string path_of(const std::string& name) const { return dir_ + "/" + name; }

    static constexpr size_t kReadLimit = kFileReadLimit;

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

  private:
    Platform& platform_;
};

}  // namespace zk
