/*
 * Maps a system language code to the number kept in global.language, and swaps the table entity;
 * storing the number alone leaves the current table in place until language_set runs.
 */
#include "core/localisation/language_set.h"

#include "core/localisation/language_table.h"

namespace zk {

int language_from_code(std::string_view code) {
    if (code == "ko") return kLanguageKorean;
    if (code == "ja") return kLanguageJapanese;
    return kLanguageEnglish;
}

void language_choose_from_system(Game& g) {
    g.global.language = language_from_code(g.platform.system_language());
}

objLanguage* language_set(Game& g, int language, double x, double y) {
    // Every table goes, whichever language it held (also a deactivated one).
    const Kind* base = kind_of<objLanguage>();
    // is_a also matches the derived Korean and Japanese kinds; an old table left alive could be
    // the one language_table() finds instead of the new one.
    for (const auto& inst : g.world.all_instances())
        if (inst->alive() && inst->is_a(base)) g.world.destroy(inst.get());
    objLanguage* t;
    switch (language) {
        case kLanguageKorean:
            t = g.world.create<objLanguageKo>(x, y);
            break;
        case kLanguageJapanese:
            t = g.world.create<objLanguageJa>(x, y);
            break;
        default:
            t = g.world.create<objLanguage>(x, y);
            break;
    }
    t->depth = 0;
    return t;
}

}  // namespace zk
