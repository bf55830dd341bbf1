#include "platform/headless/headless_platform.h"

namespace zk {

bool HeadlessPlatform::read_file(const std::string& name, std::vector<uint8_t>& out) {
    if (cfg_.save_dir.empty()) {
        for (auto& [n, b] : memory_files_)
            if (n == name) {
                out = b;
                return true;
            }
        return false;
    }
    return read_whole_file(cfg_.save_dir + "/" + name, out);
}

bool HeadlessPlatform::write_file(const std::string& name, const std::vector<uint8_t>& bytes) {
    if (fail_writes_) return false;
    if (cfg_.save_dir.empty()) {
        for (auto& [n, b] : memory_files_)
            if (n == name) {
                b = bytes;
                return true;
            }
        memory_files_.emplace_back(name, bytes);
        return true;
    }
    std::string err;
    return write_file_atomic(cfg_.save_dir + "/" + name, bytes, err);
}

}  // namespace zk
