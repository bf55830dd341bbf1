#include "platform/headless/headless_platform.h"

namespace zk {

bool HeadlessPlatform::read_file(const std::string& name, std::vector<uint8_t>& out) {
    if (cfg_.save_dir.empty()) {
        return memory_files_.read(name, out);
    }
    std::string error;
    const bool ok = read_whole_file(cfg_.save_dir + "/" + name, out, &error);
    if (!error.empty()) last_file_error_ = error;
    return ok;
}

bool HeadlessPlatform::write_file(const std::string& name, const std::vector<uint8_t>& bytes) {
    if (fail_writes_) {
        last_file_error_ = "write of " + name + " refused";
        return false;
    }
    ++writes_;
    if (cfg_.save_dir.empty()) {
        memory_files_.write(name, bytes);
        return true;
    }
    std::string error;
    if (write_file_atomic(cfg_.save_dir + "/" + name, bytes, error, file_ops_)) return true;
    --writes_;
    last_file_error_ = error;
    return false;
}

}  // namespace zk
