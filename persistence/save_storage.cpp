/*
 * Gives the save system whole-file reads, writes and renames over three kinds of storage: memory,
 * a folder and the platform's save area. The base class builds the finer calls from plain read and
 * write, so a storage that overrides nothing more still works, without backups or renaming. The
 * folder and platform versions hand the work to platform functions and add paths, fallback
 * messages and the form of the date. Results come back as a state or a bool, with the reason in an
 * error string.
 */
#include "persistence/save_storage.h"

namespace zk {

// [SECTION] the finer calls' defaults

FileState SaveStorage::read_state(const std::string& name, std::vector<uint8_t>& out,
                                  std::string& error) {
    error.clear();
    auto bytes = read(name, &error);
    if (bytes) {
        out = std::move(*bytes);
        return FileState::Ok;
    }
    out.clear();
    // Only the error text tells the two cases apart: read must leave it empty for a file that is
    // not there and fill it for one that cannot be read.
    return error.empty() ? FileState::Missing : FileState::Failed;
}

bool SaveStorage::write_with(const std::string& name, std::span<const uint8_t> bytes,
                             const SaveExtras& extras, std::string& error, std::string*) {
    // The companion goes first, and if it fails the file itself is not touched. extras.backup is
    // not used here.
    if (!extras.companion.empty() && !write(extras.companion, extras.companion_bytes, &error))
        return false;
    return write(name, bytes, &error);
}

bool SaveStorage::exists(const std::string& name) {
    std::vector<uint8_t> bytes;
    std::string error;
    // A file that is there but cannot be read counts as existing, so free_name does not hand out
    // its name.
    return read_state(name, bytes, error) != FileState::Missing;
}

// With this default a bad file cannot be moved aside, and system_load_file then blocks its name
// against saving.
bool SaveStorage::rename(const std::string& from, const std::string&, std::string& error) {
    error = "cannot rename " + from + " here";
    return false;
}

// [SECTION] memory

std::optional<std::vector<uint8_t>> MemoryStorage::read(const std::string& name, std::string*) {
    auto it = files.find(name);
    if (it == files.end()) return std::nullopt;
    return it->second;
}

bool MemoryStorage::write(const std::string& name, std::span<const uint8_t> bytes,
                          std::string* error) {
    if (fail_writes) {
        if (error) *error = "write of " + name + " refused: storage full";
        return false;
    }
    files[name].assign(bytes.begin(), bytes.end());
    ++writes;
    return true;
}

bool MemoryStorage::write_with(const std::string& name, std::span<const uint8_t> bytes,
                               const SaveExtras& extras, std::string& error, std::string*) {
    // Tested before anything is stored, so a refused write leaves file, backup and companion as
    // they were.
    if (fail_writes) {
        error = "write of " + name + " refused: storage full";
        return false;
    }
    auto it = files.find(name);
    // The old bytes are copied before the assign below replaces them. Adding entries to a std::map
    // leaves the iterator valid.
    if (!extras.backup.empty() && it != files.end()) files[extras.backup] = it->second;
    if (!extras.companion.empty()) files[extras.companion] = extras.companion_bytes;
    files[name].assign(bytes.begin(), bytes.end());
    ++writes;
    return true;
}

bool MemoryStorage::rename(const std::string& from, const std::string& to, std::string& error) {
    auto it = files.find(from);
    // Renaming a file to its own name fails too, as that name is taken.
    if (it == files.end() || files.count(to)) {
        error = "cannot rename " + from + " to " + to;
        return false;
    }
    files[to] = std::move(it->second);
    files.erase(from);
    return true;
}

// [SECTION] a folder

bool DirectoryStorage::write_with(const std::string& name, std::span<const uint8_t> bytes,
                                  const SaveExtras& extras, std::string& error, std::string* note) {
    // Empty names must stay empty: path_of("") would give the folder and a slash, which no longer
    // reads as "none wanted".
    return write_file_guarded(path_of(name), bytes,
                              extras.backup.empty() ? "" : path_of(extras.backup),
                              extras.companion.empty() ? "" : path_of(extras.companion),
                              extras.companion_bytes, error, note, ops_);
}

// [SECTION] the platform's save area

std::optional<std::vector<uint8_t>> PlatformStorage::read(const std::string& name,
                                                          std::string* error) {
    std::vector<uint8_t> bytes;
    std::string why;
    const FileState st = platform_.read_save_file(name, bytes, why);
    // Passed on even when the read succeeds, since the text may be a note on a file that was read
    // only in part.
    if (error) *error = why;
    if (st != FileState::Ok) return std::nullopt;
    return bytes;
}

bool PlatformStorage::write(const std::string& name, std::span<const uint8_t> bytes,
                            std::string* error) {
    std::string why;
    return write_with(name, bytes, {}, error ? *error : why);
}

FileState PlatformStorage::read_state(const std::string& name, std::vector<uint8_t>& out,
                                      std::string& error) {
    return platform_.read_save_file(name, out, error);
}

bool PlatformStorage::write_with(const std::string& name, std::span<const uint8_t> bytes,
                                 const SaveExtras& extras, std::string& error, std::string*) {
    error.clear();
    if (platform_.write_save_file(name, std::vector<uint8_t>(bytes.begin(), bytes.end()), extras,
                                  error))
        return true;
    // A failure without a reason gets one here, because the save system logs this text and takes
    // the player's notice from it.
    if (error.empty()) {
        const std::string dir = platform_.save_dir();
        error = "cannot write " + name + (dir.empty() ? "" : " in " + dir);
    }
    return false;
}

void PlatformStorage::commit() {
    platform_.commit_save_data();
}

std::string PlatformStorage::date_stamp() {
    // "YYYY-MM-DD HH:MM" to "YYYYMMDD"; anything else gives no date.
    const std::string dt = platform_.local_datetime();
    std::string out;
    for (size_t i = 0; i < dt.size() && i < 10; ++i) {
        const char c = dt[i];
        if (c >= '0' && c <= '9') {
            out += c;
        } else if (c != '-') {
            return {};
        }
    }
    // Ten characters less two dashes leave eight digits. A month written with one digit brings the
    // space into the first ten and gives no date.
    return out.size() == 8 ? out : std::string();
}

}  // namespace zk
