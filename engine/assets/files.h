#pragma once
// Reading asset files: bytes first, parsing elsewhere. Assets live in the
// source tree's assets/ during development, or in assets/ beside the
// executable, or in ../share/zarkenly/assets from the executable's folder
// once installed (cmake --install, the .deb).
#include <cstdint>
#include <string>
#include <vector>

namespace zk {

bool read_text_file(const std::string& path, std::string& out);
bool read_binary_file(const std::string& path, std::vector<uint8_t>& out);
bool file_exists(const std::string& path);
// The asset folder: the first of beside-the-executable, the install share
// folder found from /proc/self/exe (so a moved prefix still works) and the
// build's source tree that holds rooms/order.txt.
std::string find_asset_dir();
// Names of files in `dir` ending in `ext` (e.g. ".png"), sorted.
std::vector<std::string> list_files(const std::string& dir, const std::string& ext);

}  // namespace zk
