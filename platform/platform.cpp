#include "platform/platform.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace zk {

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

// [SECTION] whole files

bool write_file_atomic(const std::string& path, std::span<const uint8_t> bytes, std::string& error,
                       FileOps* ops) {
    FileOps real;
    if (!ops) ops = &real;
    const std::string temp = path + ".tmp";
    auto fail = [&](const char* step, int err) {
        error = std::string(step) + " " + temp + ": " + std::strerror(err);
        return false;
    };

    std::filesystem::path dir = std::filesystem::path(path).parent_path();
    if (dir.empty()) dir = ".";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);  // already there: no error

    int fd = ops->open_for_write(temp.c_str());
    if (fd < 0) return fail("cannot create", errno);

    // Everything below either ends in the rename or removes the temporary
    // file; the old file is not touched until the new one is complete on disk.
    auto abandon = [&](const char* step, int err, bool opened) {
        if (opened) ops->close(fd);
        ops->unlink(temp.c_str());
        return fail(step, err);
    };

    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ops->write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return abandon("cannot write", n < 0 ? errno : ENOSPC, true);
        done += size_t(n);
    }
    if (ops->fsync(fd) != 0) return abandon("cannot flush", errno, true);
    if (ops->close(fd) != 0) return abandon("cannot close", errno, false);
    if (ops->rename(temp.c_str(), path.c_str()) != 0) return abandon("cannot rename", errno, false);
    ops->sync_directory(dir.string().c_str());
    return true;
}

bool read_whole_file(const std::string& path, std::vector<uint8_t>& out, std::string* error) {
    out.clear();
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (!std::filesystem::exists(status)) return false;
    if (!std::filesystem::is_regular_file(status)) {
        if (error) *error = path + " is not a file";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = "cannot open " + path;
        return false;
    }
    out.resize(kFileReadLimit);
    in.read(reinterpret_cast<char*>(out.data()), std::streamsize(out.size()));
    out.resize(size_t(in.gcount()));
    if (in.bad()) {
        out.clear();
        if (error) *error = "read error in " + path;
        return false;
    }
    if (out.size() == kFileReadLimit && in.peek() != std::char_traits<char>::eof() && error)
        *error =
            path + " is larger than " + std::to_string(kFileReadLimit) + " bytes; read its start";
    return true;
}

}  // namespace zk
