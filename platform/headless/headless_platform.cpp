/*
 * Serves the game's file calls from a save folder and keeps a list of what went wrong. The plain
 * read and write calls are wrappers over the save-file calls, so both kinds leave their messages
 * in that one list.
 */
#include "platform/headless/headless_platform.h"

namespace zk {

HeadlessPlatform::HeadlessPlatform(HeadlessConfig cfg) : cfg_(std::move(cfg)) {
    folder_.open(cfg_.save_dir);
    folder_notes_ = folder_.take_notes();
}

bool HeadlessPlatform::read_file(const std::string& name, std::vector<uint8_t>& out) {
    std::string error;
    return read_save_file(name, out, error) == FileState::Ok;
}

FileState HeadlessPlatform::read_save_file(const std::string& name, std::vector<uint8_t>& out,
                                           std::string& error) {
    const FileState st = folder_.read(name, out, error);
    // Tests the text, not the state: a read that is Ok may still say the file was cut at the size
    // limit, while a missing file says nothing.
    if (!error.empty()) file_errors_.push_back(error);
    return st;
}

bool HeadlessPlatform::write_file(const std::string& name, const std::vector<uint8_t>& bytes) {
    std::string error;
    return write_save_file(name, bytes, {}, error);
}

bool HeadlessPlatform::write_save_file(const std::string& name, const std::vector<uint8_t>& bytes,
                                       const SaveExtras& extras, std::string& error) {
    if (fail_writes_) {
        error = "cannot write " + name + ": refused (storage full)";
        file_errors_.push_back(error);
        return false;
    }
    std::string note;
    const bool ok = folder_.write(name, bytes, extras, error, &note);
    // A note can come with a write that succeeds, as when just the backup could not be made.
    if (!note.empty()) file_errors_.push_back(note);
    if (!ok) {
        file_errors_.push_back(error);
        return false;
    }
    ++writes_;
    return true;
}

bool HeadlessPlatform::rename_save_file(const std::string& from, const std::string& to,
                                        std::string& error) {
    if (folder_.rename(from, to, error)) return true;
    file_errors_.push_back(error);
    return false;
}

}  // namespace zk
