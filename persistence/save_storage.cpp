#include "persistence/save_storage.h"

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

// [SECTION] the platform's save area

std::optional<std::vector<uint8_t>> PlatformStorage::read(const std::string& name, std::string*) {
    // The platform does not tell a missing file from an unreadable one; both
    // leave the boot defaults, which is all the loader needs.
    std::vector<uint8_t> bytes;
    if (!platform_.read_file(name, bytes)) return std::nullopt;
    return bytes;
}

bool PlatformStorage::write(const std::string& name, std::span<const uint8_t> bytes,
                            std::string* error) {
    if (platform_.write_file(name, std::vector<uint8_t>(bytes.begin(), bytes.end()))) return true;
    if (error) {
        const std::string dir = platform_.save_dir();
        *error = "cannot write " + name + (dir.empty() ? "" : " in " + dir);
    }
    return false;
}

void PlatformStorage::commit() {
    platform_.commit_save_data();
}

}  // namespace zk
