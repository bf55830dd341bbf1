/*
 * Reads whole files into memory, lists a folder and finds the folder that assets are loaded from.
 * The text reader goes through the binary one, so neither changes line ends or encoding. The
 * folder search builds its candidates from the running executable's own path and probes each with
 * the file test. Disk errors come back as false or an empty list, because the directory calls take
 * an error code instead of throwing.
 */
#include "engine/assets/files.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

#ifndef ZK_INSTALLED_ASSET_DIR
#define ZK_INSTALLED_ASSET_DIR "../share/zarkenly/assets"
#endif

namespace zk {

bool read_binary_file(const std::string& path, std::vector<uint8_t>& out) {
    out.clear();
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    uint8_t buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
        out.insert(out.end(), buf, buf + n);
    // fread gives 0 at the end of the file and on an error alike, so ferror tells them apart.
    // After an error `out` keeps what was read before it.
    bool ok = !std::ferror(f);
    std::fclose(f);
    return ok;
}

bool read_text_file(const std::string& path, std::string& out) {
    std::vector<uint8_t> bytes;
    if (!read_binary_file(path, bytes)) return false;
    out.assign(bytes.begin(), bytes.end());
    return true;
}

bool file_exists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

std::string find_asset_dir() {
    std::vector<std::string> candidates;
    char buf[4096];
    // readlink writes no terminating null; the byte held back leaves room for it.
    ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n > 0) {
        buf[n] = 0;
        const std::filesystem::path bin = std::filesystem::path(buf).parent_path();
        candidates.push_back((bin / "assets").string());
        // Installed: <prefix>/bin/zarkenly reads <prefix>/share/zarkenly/assets,
        // wherever the prefix was put (CMake passes the path from its bin
        // folder to its data folder).
        candidates.push_back((bin / ZK_INSTALLED_ASSET_DIR).lexically_normal().string());
    }
#ifdef ZK_ASSET_DIR
    candidates.push_back(ZK_ASSET_DIR);
#endif
    for (auto& c : candidates)
        if (file_exists(c + "/rooms/order.txt")) return c;
    return candidates.empty() ? "assets" : candidates.back();
}

std::vector<std::string> list_files(const std::string& dir, const std::string& ext) {
    std::vector<std::string> out;
    std::error_code ec;
    for (auto it = std::filesystem::directory_iterator(dir, ec);
         !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        std::string name = it->path().filename().string();
        // The size test comes first, as the subtraction would wrap for a name shorter than `ext`.
        if (name.size() >= ext.size() &&
            name.compare(name.size() - ext.size(), ext.size(), ext) == 0)
            out.push_back(name);
    }
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace zk
