// Feeds arbitrary bytes to the language-table reader twice: as the English
// table on its own, and as a translation read over the real English table,
// as the game reads ko.txt and ja.txt. Whatever the bytes hold, every field
// must come out present with its full count, so that no read in play can go
// out of range.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/localisation/language_data.h"

namespace {

const zk::LanguageData& english() {
    static const zk::LanguageData en = [] {
        zk::LanguageData d;
        std::vector<std::string> errors;
        zk::load_language(std::string(ZK_ASSET_DIR) + "/text", zk::kLanguageEnglish, d, errors);
        return d;
    }();
    return en;
}

void check_complete(const zk::LanguageData& d) {
    for (const zk::LanguageField& f : zk::language_fields()) {
        const auto it = d.fields.find(f.name);
        if (it == d.fields.end() || it->second.size() != size_t(f.count)) __builtin_trap();
    }
    (void)d.font_shadowed();
    (void)d.font_offset_y();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    english();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    for (int over_english = 0; over_english < 2; ++over_english) {
        zk::LanguageData d;
        if (over_english) d = english();
        std::vector<std::string> errors;
        const bool ok = zk::parse_language_table(bytes, d, errors);
        if (ok != errors.empty()) __builtin_trap();
        check_complete(d);
    }
    return 0;
}
