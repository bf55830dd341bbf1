/*
 * Reads, writes and renames save files so that a failed or interrupted write leaves the old file
 * whole. SaveFolder decides where a save goes: refused while another process holds the folder's
 * lock, kept in memory when there is no folder, and otherwise passed to the whole-file functions.
 * Those make the backup first, then write the companion, then the file itself, each new file being
 * finished under a temporary name before it is renamed into place. File contents are read and
 * written through a FileOps, so a caller can hand in its own and make a single step fail.
 */
#include "platform/platform.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace zk {

// [SECTION] operating-system calls

int FileOps::open_for_write(const char* path) {
    // O_EXCL makes the open fail with EEXIST when the name is taken, even by a link; open_temp
    // relies on that to pick another name.
    return ::open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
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
    // Nothing is reported from here: the rename has already happened, so the caller's result
    // stands.
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

int FileOps::open_for_read(const char* path) {
    // O_NONBLOCK keeps the open of a FIFO without a writer from hanging, and O_NOCTTY keeps a
    // terminal from becoming the controlling one. read_file_state then turns both down by their
    // type.
    return ::open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
}
ssize_t FileOps::read(int fd, void* data, size_t n) {
    return ::read(fd, data, n);
}
int FileOps::fstat(int fd, struct stat* st) {
    return ::fstat(fd, st);
}
int FileOps::lstat(const char* path, struct stat* st) {
    // Looks at a link itself and not at its target, so a link to nothing still counts as something
    // there.
    return ::lstat(path, st);
}
int FileOps::link(const char* from, const char* to) {
    return ::link(from, to);
}

// [SECTION] errors

std::string errno_phrase(int err) {
    switch (err) {
        case ENOSPC:
            return "disk full";
#ifdef EDQUOT
        case EDQUOT:
            return "disk quota full";
#endif
        case EACCES:
        case EPERM:
            return "no permission";
        case EROFS:
            return "read-only storage";
        case EIO:
            return "device error";
        case ELOOP:
            return "a link that loops";
        case ENOENT:
            return "no such file or folder";
        case ENOTDIR:
            return "a file where a folder should be";
        case EISDIR:
            return "a folder where a file should be";
        case EXDEV:
            return "cannot move across devices";
        case EEXIST:
            return "the name is taken";
        default:
            return std::strerror(err);
    }
}

std::string file_error_reason(const std::string& error) {
    // Takes what follows the last ": ", so "cannot write a.dat: disk full" gives "disk full". A
    // text without that mark comes back whole.
    const size_t at = error.rfind(": ");
    return at == std::string::npos ? error : error.substr(at + 2);
}

namespace {

std::string describe(const std::string& step, const std::string& path, int err) {
    return step + " " + path + ": " + errno_phrase(err);
}

std::string dir_of(const std::string& path) {
    std::filesystem::path dir = std::filesystem::path(path).parent_path();
    // A bare file name has an empty parent path; "." names the folder it really lies in.
    return dir.empty() ? std::string(".") : dir.string();
}

// A name beside `path` that no other writer picks: the process, a count
// within it and a few bits of the clock; the exclusive create catches the
// rest.
std::string temp_name(const std::string& path, const char* what) {
    static std::atomic<uint64_t> counter{0};
    const uint64_t n = counter.fetch_add(1);
    const uint64_t t = uint64_t(std::chrono::steady_clock::now().time_since_epoch().count());
    uint64_t mix = (uint64_t(::getpid()) << 32) ^ (n * 0x9E3779B97F4A7C15ull) ^ t;
    static const char kChars[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::string tail;
    // Eight base-36 digits, lowest first: a `mix` of 37 would give "bbaaaaaa".
    for (int i = 0; i < 8; ++i) {
        tail += kChars[mix % 36];
        mix /= 36;
    }
    // SaveFolder::open finds left-overs by this pattern, as in "a.dat.tmp-" plus the tail. A
    // change to the form here needs the same change there.
    return path + "." + what + "-" + tail;
}

// Opens a new temporary file beside `path`; its name goes to `temp`.
int open_temp(FileOps& ops, const std::string& path, const char* what, std::string& temp) {
    for (int attempt = 0; attempt < 64; ++attempt) {
        temp = temp_name(path, what);
        const int fd = ops.open_for_write(temp.c_str());
        // Only a taken name is worth another try. Other failures return at once, with errno still
        // set for the caller's message.
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

// Writes everything, looping over short writes.
bool write_all(FileOps& ops, int fd, std::span<const uint8_t> bytes, int& err) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ops.write(fd, bytes.data() + done, bytes.size() - done);
        // A signal came before any byte was written, so the same range is tried again.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A write of zero bytes sets no errno. It is reported as a full disk, and stopping
            // here keeps the loop from spinning without progress.
            err = n < 0 ? errno : ENOSPC;
            return false;
        }
        done += size_t(n);
    }
    return true;
}

}  // namespace

// [SECTION] whole files

bool write_file_atomic(const std::string& path, std::span<const uint8_t> bytes, std::string& error,
                       FileOps* ops) {
    FileOps real;
    if (!ops) ops = &real;
    const std::string dir = dir_of(path);
    std::error_code ec;
    // `ec` is not looked at: if the folder could not be made, creating the temporary file just
    // below fails and gives the reason.
    std::filesystem::create_directories(dir, ec);  // already there: no error

    std::string temp;
    // The temporary file lies beside `path` and so normally on the same file system, which rename
    // needs to swap the files in one step.
    const int fd = open_temp(*ops, path, "tmp", temp);
    if (fd < 0) {
        error = describe("cannot create", temp, errno);
        return false;
    }

    // Everything below either ends in the rename or removes the temporary
    // file; the old file is not touched until the new one is complete on disk.
    auto abandon = [&](const char* step, int err, bool opened) {
        // `opened` is false once close has been called, even if it failed: the descriptor's number
        // may already belong to another file. `err` arrives by value because close and unlink may
        // change errno.
        if (opened) ops->close(fd);
        ops->unlink(temp.c_str());
        error = describe(step, temp, err);
        return false;
    };

    int err = 0;
    if (!write_all(*ops, fd, bytes, err)) return abandon("cannot write", err, true);
    // The data must be on disk before the rename. Otherwise a power cut could leave the final name
    // on a file whose contents never arrived.
    if (ops->fsync(fd) != 0) return abandon("cannot flush", errno, true);
    // Some file systems, network ones above all, report a failed write only at close, so this
    // result counts as well.
    if (ops->close(fd) != 0) return abandon("cannot close", errno, false);
    if (ops->rename(temp.c_str(), path.c_str()) != 0) return abandon("cannot rename", errno, false);
    ops->sync_directory(dir.c_str());
    return true;
}

namespace {

// The file at `from` becomes `to` as well: a hard link under a temporary
// name renamed over `to`, so `to` is always the old backup or the new one.
// Where the file system has no hard links, a copy written atomically.
bool keep_backup(FileOps& ops, const std::string& from, const std::string& to, std::string& error) {
    for (int attempt = 0; attempt < 64; ++attempt) {
        const std::string temp = temp_name(to, "tmp");
        // link refuses a name that is taken, so it cannot replace an old backup directly; the
        // rename that follows can.
        if (ops.link(from.c_str(), temp.c_str()) == 0) {
            if (ops.rename(temp.c_str(), to.c_str()) == 0) return true;
            // Saved before unlink, which may overwrite errno.
            const int err = errno;
            ops.unlink(temp.c_str());
            error = describe("cannot rename", temp, err);
            return false;
        }
        if (errno == EEXIST) continue;
        // The first save under a name has nothing to back up, and that counts as success.
        if (errno == ENOENT) return true;  // no file to keep
        break;
    }
    std::vector<uint8_t> bytes;
    std::string why;
    const FileState st = read_file_state(from, bytes, why, &ops);
    if (st == FileState::Missing) return true;
    if (st == FileState::Failed) {
        error = why;
        return false;
    }
    return write_file_atomic(to, bytes, error, &ops);
}

}  // namespace

bool write_file_guarded(const std::string& path, std::span<const uint8_t> bytes,
                        const std::string& backup, const std::string& companion,
                        std::span<const uint8_t> companion_bytes, std::string& error,
                        std::string* note, FileOps* ops) {
    FileOps real;
    if (!ops) ops = &real;
    // This has to come first, while `path` still holds the old save. A failure goes only into
    // `note`, and the save goes on without a new backup.
    if (!backup.empty()) {
        std::string why;
        if (!keep_backup(*ops, path, backup, why) && note)
            *note = "the backup " + backup + " was not made (" + why + ")";
    }
    // If the companion cannot be written, the main file is not touched. The two are renamed
    // separately, so a stop in between leaves the new companion beside the old file.
    if (!companion.empty() && !write_file_atomic(companion, companion_bytes, error, ops))
        return false;
    return write_file_atomic(path, bytes, error, ops);
}

FileState read_file_state(const std::string& path, std::vector<uint8_t>& out, std::string& error,
                          FileOps* ops) {
    FileOps real;
    if (!ops) ops = &real;
    out.clear();
    error.clear();
    const int fd = ops->open_for_read(path.c_str());
    if (fd < 0) {
        const int err = errno;
        if (err == ENOENT) {
            struct stat st {};
            // open also gives ENOENT for a link whose target is gone. Only when lstat finds no
            // entry either is the file Missing; a dangling link is Failed, so it is not mistaken
            // for a free name.
            if (ops->lstat(path.c_str(), &st) != 0 && errno == ENOENT) return FileState::Missing;
            error = path + " is not a file but a link to nothing";
        } else {
            error = describe("cannot open", path, err);
        }
        return FileState::Failed;
    }
    struct stat st {};
    // Examines the open descriptor and not the path, so what is checked is what gets read even if
    // the name changes hands meanwhile.
    if (ops->fstat(fd, &st) != 0) {
        error = describe("cannot examine", path, errno);
        ops->close(fd);
        return FileState::Failed;
    }
    if (!S_ISREG(st.st_mode)) {
        const char* what = S_ISDIR(st.st_mode)    ? "a folder"
                           : S_ISFIFO(st.st_mode) ? "a FIFO"
                           : S_ISCHR(st.st_mode)  ? "a device"
                           : S_ISBLK(st.st_mode)  ? "a device"
                           : S_ISSOCK(st.st_mode) ? "a socket"
                                                  : "something else";
        error = path + " is not a file but " + what;
        ops->close(fd);
        return FileState::Failed;
    }
    // One byte more than the limit tells a file of exactly the limit, which passes without a
    // message, from a larger one, which fills the extra byte.
    out.resize(kFileReadLimit + 1);
    size_t done = 0;
    while (done < out.size()) {
        const ssize_t n = ops->read(fd, out.data() + done, out.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = describe("cannot read", path, errno);
            ops->close(fd);
            // A failed read hands back no partial contents.
            out.clear();
            return FileState::Failed;
        }
        if (n == 0) break;
        done += size_t(n);
    }
    ops->close(fd);
    out.resize(done);
    if (out.size() > kFileReadLimit) {
        // The state stays Ok although `error` is set, so success has to be judged by the state and
        // not by an empty text.
        out.resize(kFileReadLimit);
        error =
            path + " is larger than " + std::to_string(kFileReadLimit) + " bytes; read its start";
    }
    return FileState::Ok;
}

bool read_whole_file(const std::string& path, std::vector<uint8_t>& out, std::string* error,
                     FileOps* ops) {
    std::string why;
    // Missing and Failed both give false here; the text tells them apart, being empty for a
    // missing file.
    const FileState st = read_file_state(path, out, why, ops);
    if (error) *error = why;
    return st == FileState::Ok;
}

bool path_exists(const std::string& path, FileOps* ops) {
    FileOps real;
    if (!ops) ops = &real;
    struct stat st {};
    // Only a clear ENOENT means the name is free. If the path cannot be examined, say for lack of
    // permission, it counts as taken and rename_no_replace leaves it alone.
    return ops->lstat(path.c_str(), &st) == 0 || errno != ENOENT;
}

bool rename_no_replace(const std::string& from, const std::string& to, std::string& error,
                       FileOps* ops) {
    FileOps real;
    if (!ops) ops = &real;
    // rename would silently replace a file at `to`, so the name is checked first.
    if (path_exists(to, ops)) {
        error = describe("cannot rename to", to, EEXIST);
        return false;
    }
    if (ops->rename(from.c_str(), to.c_str()) != 0) {
        error = describe("cannot rename", from, errno);
        return false;
    }
    ops->sync_directory(dir_of(to).c_str());
    return true;
}

// [SECTION] the save folder

SaveFolder::~SaveFolder() {
    if (lock_fd_ >= 0) ::close(lock_fd_);  // releases the lock
}

void SaveFolder::open(const std::string& dir) {
    // Opening again first gives up the earlier lock and the reason for saving being off. With an
    // empty `dir` it ends there: no lock, and saves live in memory.
    if (lock_fd_ >= 0) ::close(lock_fd_);
    lock_fd_ = -1;
    saving_off_.clear();
    dir_ = dir;
    if (dir_.empty()) return;
    const std::string lock_path = path_of("zarkenly.lock");
    lock_fd_ = ::open(lock_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (lock_fd_ < 0) {
        // A folder we cannot write to: saves fail by themselves and say so.
        notes_.push_back(describe("cannot make the lock file", lock_path, errno));
        return;
    }
    // LOCK_NB returns at once instead of waiting for the other process. The lock belongs to the
    // open descriptor, so it ends with the process even if that is killed; the lock file left
    // behind blocks nobody.
    if (::flock(lock_fd_, LOCK_EX | LOCK_NB) != 0) {
        // Kept before close can change errno, since the message depends on it.
        const int err = errno;
        ::close(lock_fd_);
        lock_fd_ = -1;
        saving_off_ = err == EWOULDBLOCK
                          ? "another Zarkenly is running with the save folder " + dir_
                          : describe("cannot lock", lock_path, err);
        notes_.push_back("saving is off for this run: " + saving_off_);
        return;
    }
    // The folder is ours: temporary files of a run that was killed while
    // saving are left-overs no writer is using.
    std::error_code ec;
    // With `ec` passed, a folder that cannot be opened for listing gives an empty range instead of
    // an exception.
    for (const auto& entry : std::filesystem::directory_iterator(dir_, ec)) {
        const std::string name = entry.path().filename().string();
        // Only unfinished writes of these three endings go: "a.dat.tmp-" with its tail is removed,
        // while "a.dat" and "a.txt.tmp-" with a tail stay.
        if (name.find(".dat.tmp-") == std::string::npos &&
            name.find(".sum.tmp-") == std::string::npos &&
            name.find(".bak.tmp-") == std::string::npos)
            continue;
        std::error_code rm;
        if (std::filesystem::remove(entry.path(), rm))
            notes_.push_back("removed the left-over temporary file " + name);
    }
}

FileState SaveFolder::read(const std::string& name, std::vector<uint8_t>& out, std::string& error) {
    error.clear();
    // Memory has no failed reads: a name is either there or Missing.
    if (dir_.empty()) return memory_.read(name, out) ? FileState::Ok : FileState::Missing;
    return read_file_state(path_of(name), out, error, ops_);
}

bool SaveFolder::write(const std::string& name, const std::vector<uint8_t>& bytes,
                       const SaveExtras& extras, std::string& error, std::string* note) {
    // Reading has no such check, so a run without the lock can still load existing saves.
    if (!saving_off_.empty()) {
        error = "cannot write " + name + ": saving is off (" + saving_off_ + ")";
        return false;
    }
    if (dir_.empty()) {
        std::vector<uint8_t> old;
        // Same order as on disk: the old contents go to the backup before the new bytes replace
        // them.
        if (!extras.backup.empty() && memory_.read(name, old)) memory_.write(extras.backup, old);
        if (!extras.companion.empty()) memory_.write(extras.companion, extras.companion_bytes);
        memory_.write(name, bytes);
        return true;
    }
    // Empty names are passed on empty and not through path_of, because write_file_guarded takes an
    // empty path as the sign to skip that step.
    return write_file_guarded(path_of(name), bytes,
                              extras.backup.empty() ? "" : path_of(extras.backup),
                              extras.companion.empty() ? "" : path_of(extras.companion),
                              extras.companion_bytes, error, note, ops_);
}

bool SaveFolder::exists(const std::string& name) {
    if (dir_.empty()) return memory_.exists(name);
    return path_exists(path_of(name), ops_);
}

bool SaveFolder::rename(const std::string& from, const std::string& to, std::string& error) {
    if (!saving_off_.empty()) {
        error = "cannot rename " + from + ": saving is off (" + saving_off_ + ")";
        return false;
    }
    if (dir_.empty()) {
        if (memory_.rename(from, to)) return true;
        error = "cannot rename " + from + " to " + to + ": the name is taken";
        return false;
    }
    return rename_no_replace(path_of(from), path_of(to), error, ops_);
}

// [SECTION] the platform's defaults

FileState Platform::read_save_file(const std::string& name, std::vector<uint8_t>& out,
                                   std::string& error) {
    error.clear();
    // read_file only says yes or no, so this default never returns Failed; a platform that can
    // tell the difference overrides it.
    return read_file(name, out) ? FileState::Ok : FileState::Missing;
}

bool Platform::write_save_file(const std::string& name, const std::vector<uint8_t>& bytes,
                               const SaveExtras& extras, std::string& error) {
    // This default makes no backup, and its return value speaks for the main file alone.
    if (!extras.companion.empty()) write_file(extras.companion, extras.companion_bytes);
    if (write_file(name, bytes)) return true;
    const std::string dir = save_dir();
    error = "cannot write " + name + (dir.empty() ? "" : " in " + dir);
    return false;
}

bool Platform::save_file_exists(const std::string& name) {
    std::vector<uint8_t> bytes;
    std::string error;
    // A file that is there but cannot be read still counts as existing, so its name is not taken
    // for a free one.
    return read_save_file(name, bytes, error) != FileState::Missing;
}

bool Platform::rename_save_file(const std::string& from, const std::string& to,
                                std::string& error) {
    // Refuses until a platform overrides it, so callers must be ready for a rename that fails.
    error = "cannot rename " + from + " on this platform";
    return false;
}

}  // namespace zk
