#include "persistence/save_storage.h"

#include <fcntl.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace zk {

// [SECTION] memory

std::optional<std::vector<uint8_t>> MemoryStorage::read(const std::string& name, std::string*) {
    auto it = files.find(name);
    if (it == files.end()) return std::nullopt;
    return it->second;
}

bool MemoryStorage::write(const std::string& name, std::span<const uint8_t> bytes,
                          std::string* error) {
    if (fail_writes) {
        if (error) *error = "write of " + name + " refused (storage full)";
        return false;
    }
    files[name].assign(bytes.begin(), bytes.end());
    ++writes;
    return true;
}

// [SECTION] operating-system calls

int FileOps::open_for_write(const char* path) {
    return ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
}
ssize_t FileOps::write(int fd, const void* data, size_t n) {
    return ::write(fd, data, n);
}
int FileOps::fsync(int fd) {
    return ::fsync(fd);
}
int FileOps::close(int fd) {
    return ::close(fd);
}
int FileOps::rename(const char* from, const char* to) {
    return std::rename(from, to);
}
int FileOps::unlink(const char* path) {
    return ::unlink(path);
}

void FileOps::sync_directory(const char* dir) {
    // Makes the rename itself durable; some file systems refuse fsync on a
    // directory, which costs nothing but that guarantee.
    int fd = ::open(dir, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// [SECTION] directory

DirectoryStorage::DirectoryStorage(std::string dir, FileOps* ops)
    : dir_(std::move(dir)), ops_(ops ? ops : &default_ops_) {}

std::string DirectoryStorage::path_of(const std::string& name) const {
    return (std::filesystem::path(dir_) / name).string();
}

std::optional<std::vector<uint8_t>> DirectoryStorage::read(const std::string& name,
                                                           std::string* error) {
    const std::string path = path_of(name);
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (!std::filesystem::exists(status)) return std::nullopt;
    if (!std::filesystem::is_regular_file(status)) {
        if (error) *error = path + " is not a file";
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = "cannot open " + path;
        return std::nullopt;
    }
    std::vector<uint8_t> bytes(kReadLimit);
    in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size()));
    bytes.resize(size_t(in.gcount()));
    if (in.bad()) {
        if (error) *error = "read error in " + path;
        return std::nullopt;
    }
    if (bytes.size() == kReadLimit && in.peek() != std::char_traits<char>::eof() && error) {
        *error = path + " is larger than " + std::to_string(kReadLimit) + " bytes; read its start";
    }
    return bytes;
}

bool DirectoryStorage::write(const std::string& name, std::span<const uint8_t> bytes,
                             std::string* error) {
    const std::string path = path_of(name);
    const std::string temp = path + ".tmp";
    auto fail = [&](const char* step, int err) {
        if (error) *error = std::string(step) + " " + temp + ": " + std::strerror(err);
        return false;
    };

    std::error_code ec;
    std::filesystem::create_directories(dir_, ec);  // already there: no error

    int fd = ops_->open_for_write(temp.c_str());
    if (fd < 0) return fail("cannot create", errno);

    // Everything below either ends in the rename or removes the temporary
    // file; the old file is not touched until the new one is complete on disk.
    auto abandon = [&](const char* step, int err, bool opened) {
        if (opened) ops_->close(fd);
        ops_->unlink(temp.c_str());
        return fail(step, err);
    };

    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ops_->write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return abandon("cannot write", n < 0 ? errno : ENOSPC, true);
        done += size_t(n);
    }
    if (ops_->fsync(fd) != 0) return abandon("cannot flush", errno, true);
    if (ops_->close(fd) != 0) return abandon("cannot close", errno, false);
    if (ops_->rename(temp.c_str(), path.c_str()) != 0)
        return abandon("cannot rename", errno, false);
    ops_->sync_directory(dir_.c_str());
    return true;
}

}  // namespace zk
