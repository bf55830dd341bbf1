#include "core/localisation/language_table.h"

#include "core/localisation/fonts.h"

namespace zk {

ZK_KIND_ROOT(objLanguage);
ZK_KIND(objLanguageKo, objLanguage);
ZK_KIND(objLanguageJa, objLanguage);

namespace {

// The text fields by their names in the table files. The drawing fields
// (font, font_shadowed, font_offset_y) are filled apart: they are not texts.
struct TextMember {
    const char* name;
    std::string objLanguage::*member;
};
struct ArrayMember {
    const char* name;
    std::vector<std::string> objLanguage::*member;
};

#define ZK_TEXT(n)          \
    TextMember {            \
#n, &objLanguage::n \
    }
const TextMember kTexts[] = {
    ZK_TEXT(language_name_native),
    ZK_TEXT(text_mode_normal),
    ZK_TEXT(text_mode_perfect),
    ZK_TEXT(text_move),
    ZK_TEXT(text_accept),
    ZK_TEXT(text_back),
    ZK_TEXT(text_story_mode),
    ZK_TEXT(text_challenge_mode),
    ZK_TEXT(text_settings),
    ZK_TEXT(text_story_new_game),
    ZK_TEXT(text_story_select_stage),
    ZK_TEXT(text_story_select_mode),
    ZK_TEXT(text_challenge_start),
    ZK_TEXT(text_challenge_leaderboard),
    ZK_TEXT(text_challenge_leaderboard_requesting),
    ZK_TEXT(text_challenge_leaderboard_failed),
    ZK_TEXT(text_setting_music),
    ZK_TEXT(text_setting_music_on),
    ZK_TEXT(text_setting_music_off),
    ZK_TEXT(text_setting_language),
    ZK_TEXT(text_setting_tutorial),
    ZK_TEXT(text_setting_achievements),
    ZK_TEXT(text_setting_screen_mode),
    ZK_TEXT(text_setting_screen_mode_full),
    ZK_TEXT(text_setting_screen_mode_scale),
    ZK_TEXT(text_setting_screen_orientation),
    ZK_TEXT(text_setting_screen_orientation_none),
    ZK_TEXT(text_setting_screen_orientation_mode_1),
    ZK_TEXT(text_setting_screen_orientation_mode_2),
    ZK_TEXT(text_ingame_resume),
    ZK_TEXT(text_ingame_retry),
    ZK_TEXT(text_ingame_exit),
};
#undef ZK_TEXT

#define ZK_ARRAY(n)         \
    ArrayMember {           \
#n, &objLanguage::n \
    }
const ArrayMember kArrays[] = {
    ZK_ARRAY(text_challenge_leaderboard_name),
    ZK_ARRAY(text_sign),
    ZK_ARRAY(text_recovery),
    ZK_ARRAY(text_floor_name),
    ZK_ARRAY(text_cutscene),
};
#undef ZK_ARRAY

}  // namespace

void objLanguage::on_create() {
    Game& g = game_of(*this);
    // The table outlives every room; it is drawn nowhere itself.
    persistent = true;
    visible = false;
    std::vector<std::string> errors;
    LanguageData data;
    load_language(g.asset_dir + "/text", language(), data, errors);
    for (const std::string& e : errors)
        g.log("language table: " + e);
    assign(g, data);
}

void objLanguage::assign(Game& g, const LanguageData& data) {
    font_name = data.font();
    font = font_handle(g, font_name);
    font_shadowed = data.font_shadowed() ? 1 : 0;
    font_offset_y = data.font_offset_y();
    for (const TextMember& t : kTexts)
        this->*t.member = data.text(t.name);
    for (const ArrayMember& a : kArrays) {
        std::vector<std::string>& out = this->*a.member;
        out = data.array(a.name);
        // A parsed table always has the full count; one that was never
        // parsed (no en.txt at all) still reads in range.
        if (const LanguageField* f = find_language_field(a.name))
            if (int(out.size()) < f->count) out.resize(size_t(f->count));
    }
}

void objLanguage::fields(FieldVisitor& v) {
    v.field("font", font);
    v.field("font_name", font_name);
    v.field("font_shadowed", font_shadowed);
    v.field("font_offset_y", font_offset_y);
    for (const TextMember& t : kTexts)
        v.field(t.name, this->*t.member);
    for (const ArrayMember& a : kArrays)
        v.field(a.name, this->*a.member);
}

const std::string& objLanguage::element(const std::vector<std::string>& a, int i) {
    static const std::string kNone;
    return i >= 0 && i < int(a.size()) ? a[size_t(i)] : kNone;
}

objLanguage* language_table(Game& g) {
    if (objLanguage* t = g.world.first<objLanguage>()) return t;
    // A paused game deactivates what it pauses; the texts are still wanted.
    const Kind* k = kind_of<objLanguage>();
    for (const auto& inst : g.world.all_instances())
        if (inst->alive() && inst->is_a(k)) return static_cast<objLanguage*>(inst.get());
    return nullptr;
}

const objLanguage* language_table(const Game& g) {
    return language_table(const_cast<Game&>(g));
}

int language_active(const Game& g) {
    const objLanguage* t = language_table(g);
    return t ? t->language() : -1;
}

}  // namespace zk
