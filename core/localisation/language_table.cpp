#include "core/localisation/language_table.h"

#include <string_view>

#include "core/localisation/fonts.h"

namespace zk {

ZK_KIND_ROOT(objLanguage);
ZK_KIND(objLanguageKo, objLanguage);
ZK_KIND(objLanguageJa, objLanguage);

namespace {

// Fills a table's texts from parsed table data, by the fields' names: each
// string field is the text of that name, each list of strings the array of
// that name. The drawing fields (font, font_name, font_shadowed,
// font_offset_y) are filled apart: they are not texts.
class TextReader final : public FieldVisitor {
  public:
    explicit TextReader(const LanguageData& data) : data_(data) {}
    void field(const char* name, std::string& v) override {
        if (std::string_view(name) != "font_name") v = data_.text(name);
    }
    void field(const char* name, std::vector<std::string>& v) override {
        v = data_.array(name);
        // A parsed table always has the full count; one that was never
        // parsed (no en.txt at all) still reads in range.
        if (const LanguageField* f = find_language_field(name))
            if (int(v.size()) < f->count) v.resize(size_t(f->count));
    }
    void field(const char*, double&) override {}
    void field(const char*, int&) override {}
    void field(const char*, bool&) override {}
    void field(const char*, std::vector<double>&) override {}
    void field(const char*, std::vector<int>&) override {}
    void sprite_field(const char*, const Sprite*&) override {}

  private:
    const LanguageData& data_;
};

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
    TextReader texts(data);
    fields(texts);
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
