#include "core/localisation/language_set.h"

namespace zk {

int language_from_code(std::string_view code) {
    if (code == "ko") return kLanguageKorean;
    if (code == "ja") return kLanguageJapanese;
    return kLanguageEnglish;
}

void language_choose_from_system(Game& g) {
    g.global.language = language_from_code(g.platform.system_language());
}

void language_set(Game& g, int language) {
    if (language != kLanguageKorean && language != kLanguageJapanese) language = kLanguageEnglish;
    std::vector<std::string> errors;
    LanguageData table;
    load_language(g.asset_dir + "/text", language, table, errors);
    for (const std::string& e : errors)
        g.log("language table: " + e);
    g.language_table = std::move(table);
    g.language_table_language = language;
}

}  // namespace zk
