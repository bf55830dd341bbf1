#pragma once
// Where the save files live. The game reads and writes whole files by name
// through SaveStorage; the platform picks the implementation (a directory on
// desktops and phones, memory in tests and tools).
//
// Writes replace a file atomically: a crash, a full disk or a failed write
// leaves the previous file as it was, never a damaged or empty one.
#include <sys/types.h>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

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

// The operating-system calls a directory write is made of, behind one seam so
// tests can make any step fail the way a full disk or a pulled card does.
class FileOps {
  public:
    virtual ~FileOps() = default;
    virtual int open_for_write(const char* path);  // fd, or -1 with errno
    virtual ssize_t write(int fd, const void* data, size_t n);
    virtual int fsync(int fd);
    virtual int close(int fd);
    virtual int rename(const char* from, const char* to);
    virtual int unlink(const char* path);
    virtual void sync_directory(const char* dir);
};

// Files in one directory (created on the first write if missing). A write
// goes to "<name>.tmp" in the same directory, is flushed to the device, and
// is then renamed over the old file.
class DirectoryStorage : public SaveStorage {
  public:
    explicit DirectoryStorage(std::string dir, FileOps* ops = nullptr);

    std::optional<std::vector<uint8_t>> read(const std::string& name,
                                             std::string* error = nullptr) override;
    bool write(const std::string& name, std::span<const uint8_t> bytes,
               std::string* error = nullptr) override;

    const std::string& dir() const { return dir_; }
    std::string path_of(const std::string& name) const;

    // Save files are a few hundred bytes; only this much of a file is ever
    // read, so a huge file of garbage cannot exhaust memory.
    static constexpr size_t kReadLimit = size_t(1) << 20;

  private:
    std::string dir_;
    FileOps* ops_;
    FileOps default_ops_;
};

}  // namespace zk
