// Applying a placed entity's settings: built-in instance properties first,
// then the kind's own fields by name.
#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/core/world.h"
#include "engine/render/sprite.h"

namespace zk {

namespace {

// Settings are positions, speeds, scales, counts and times; none comes near a
// million, and within that range a scaled box or an int field cannot overflow.
// strtod also reads "nan" and "inf", which no setting can be.
constexpr double kMaxSetting = 1e6;

// Accepts the whole string or nothing: strtod must stop at the terminating zero, so "12" gives 12
// while "12px" fails. "true" and "false" count as 1 and 0, so bool settings share the numeric
// path. After a false result `out` may hold a rejected value, so callers look at the result first.
bool to_number(const std::string& s, double& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    if (end && *end == 0) return std::isfinite(out) && std::fabs(out) <= kMaxSetting;
    if (s == "true") {
        out = 1;
        return true;
    }
    if (s == "false") {
        out = 0;
        return true;
    }
    return false;
}

// Instance::fields hands it the kind's fields, and the overload whose name equals the key converts
// the text to that field's type. `found` and `ok` together tell three outcomes apart: no such
// field, a field with unusable text, and a field written. It keeps references to key, value and
// world, so it must not outlive them.
class SettingWriter final : public FieldVisitor {
  public:
    SettingWriter(const std::string& key, const std::string& value, World& w)
        : key_(key), value_(value), world_(w) {}
    bool found = false;
    bool ok = true;

    void field(const char* name, double& v) override {
        if (key_ != name) return;
        found = true;
        double d;
        if ((ok = to_number(value_, d))) v = d;
    }
    void field(const char* name, int& v) override {
        if (key_ != name) return;
        found = true;
        double d;
        // The cast drops the fraction towards zero, 2.7 to 2 and -2.7 to -2, and cannot overflow
        // because to_number has bounded d.
        if ((ok = to_number(value_, d))) v = int(d);
    }
    void field(const char* name, bool& v) override {
        if (key_ != name) return;
        found = true;
        double d;
        if ((ok = to_number(value_, d))) v = d != 0;
    }
    void field(const char* name, std::string& v) override {
        if (key_ != name) return;
        found = true;
        v = value_;
    }
    void field(const char* name, std::vector<double>& v) override { list(name, v); }
    void field(const char* name, std::vector<int>& v) override { list(name, v); }
    // A list of texts is written like a list of numbers: items between commas.
    void field(const char* name, std::vector<std::string>& v) override {
        if (key_ != name) return;
        found = true;
        v.clear();
        size_t i = 0;
        // `<=` also visits the position after a final comma: "a,b," gives "a", "b" and an empty
        // item, and an empty value gives one empty item. The loop ends because c becomes the size
        // and i then passes it.
        while (i <= value_.size()) {
            size_t c = value_.find(',', i);
            if (c == std::string::npos) c = value_.size();
            v.push_back(value_.substr(i, c - i));
            i = c + 1;
        }
    }
    void sprite_field(const char* name, const Sprite*& v) override {
        if (key_ != name) return;
        found = true;
        const Sprite* s = world_.sprite_lookup ? world_.sprite_lookup(value_) : nullptr;
        if ((ok = s != nullptr)) v = s;
    }

  private:
    template <class T>
    void list(const char* name, std::vector<T>& v) {
        if (key_ != name) return;
        found = true;
        v.clear();
        size_t i = 0;
        // Splits as the text list does, but an empty item is no number: "1,2," fails at its third
        // item. The field then holds the items read before the bad one.
        while (i <= value_.size()) {
            size_t c = value_.find(',', i);
            if (c == std::string::npos) c = value_.size();
            double d;
            if (!to_number(value_.substr(i, c - i), d)) {
                ok = false;
                return;
            }
            v.push_back(T(d));
            i = c + 1;
        }
    }
    const std::string& key_;
    const std::string& value_;
    World& world_;
};

}  // namespace

// Each pair tries timers, then sprite and mask, then the built-in table, then the blend colour,
// then the kind's own fields, and the first that knows the key ends the search. A kind's field
// with a built-in's name is therefore not reached from here. Pairs apply in list order, a later
// one over an earlier one with the same key, and a bad pair is reported without stopping the rest.
void World::apply_settings(Instance& inst, const Settings& s) {
    for (const auto& kv : s) {
        const std::string& key = kv.first;
        const std::string& value = kv.second;
        double d = 0;
        bool num = to_number(value, d);
        auto bad = [&] {
            report("settings of " + inst.kind->name + ": " + key + "=" + value + " is not valid");
        };
        // The size test lets a plain "timer" fall through to the kind's fields; "timer2=30" sets
        // inst.timer[2] to 30 if 2 is below kTimerCount.
        if (key.rfind("timer", 0) == 0 && key.size() > 5) {
            int n = std::atoi(key.c_str() + 5);
            if (n >= 0 && n < kTimerCount && num)
                inst.timer[n] = int(d);
            else
                bad();
            continue;
        }
        if (key == "sprite" || key == "mask") {
            const Sprite* spr = sprite_lookup ? sprite_lookup(value) : nullptr;
            if (!spr) {
                bad();
                continue;
            }
            if (key == "sprite")
                inst.set_sprite(spr);
            else
                inst.set_mask(spr);
            continue;
        }
        struct Builtin {
            const char* name;
            void (*set)(Instance&, double);
        };
        static const Builtin builtins[] = {
            {"x", [](Instance& i, double v) { i.x = v; }},
            {"y", [](Instance& i, double v) { i.y = v; }},
            {"hspeed", [](Instance& i, double v) { i.hspeed = v; }},
            {"vspeed", [](Instance& i, double v) { i.vspeed = v; }},
            {"speed", [](Instance& i, double v) { i.set_speed(v); }},
            {"direction", [](Instance& i, double v) { i.set_direction(v); }},
            {"friction", [](Instance& i, double v) { i.friction = v; }},
            {"gravity", [](Instance& i, double v) { i.gravity = v; }},
            {"gravity_direction", [](Instance& i, double v) { i.gravity_direction = v; }},
            {"visible", [](Instance& i, double v) { i.visible = v != 0; }},
            {"persistent", [](Instance& i, double v) { i.persistent = v != 0; }},
            {"depth", [](Instance& i, double v) { i.depth = int(v); }},
            {"frame", [](Instance& i, double v) { i.image_index = v; }},
            {"image_speed", [](Instance& i, double v) { i.image_speed = v; }},
            {"xscale", [](Instance& i, double v) { i.image_xscale = v; }},
            {"yscale", [](Instance& i, double v) { i.image_yscale = v; }},
            {"angle", [](Instance& i, double v) { i.image_angle = v; }},
            {"alpha", [](Instance& i, double v) { i.image_alpha = v; }},
        };
        bool done = false;
        for (const Builtin& b : builtins) {
            if (key == b.name) {
                if (num)
                    b.set(inst, d);
                else
                    bad();
                done = true;
                break;
            }
        }
        if (done) continue;
        if (key == "blend") {
            // value[0] can be read on an empty string too, where it yields the terminating zero.
            // The hex.empty() test below is needed because strtoul takes an empty text as 0 with
            // `end` at the terminator.
            std::string hex = value[0] == '#' ? value.substr(1) : value;
            char* end = nullptr;
            unsigned long c = std::strtoul(hex.c_str(), &end, 16);
            if (end && *end == 0 && !hex.empty())
                inst.image_blend = uint32_t(c & 0xFFFFFF);
            else
                bad();
            continue;
        }
        SettingWriter w(key, value, *this);
        inst.fields(w);
        if (!w.found)
            report("settings of " + inst.kind->name + ": unknown setting " + key);
        else if (!w.ok)
            bad();
    }
}

}  // namespace zk

namespace zk {

namespace {
// Reads or writes one numeric field by name. `set_` and `get_` are optional pointers: the setter
// passes only the first, the getter only the second. Text, list and sprite fields are passed over,
// so their names count as not found.
class NumberField final : public FieldVisitor {
  public:
    NumberField(const char* name, double* set, double* get) : name_(name), set_(set), get_(get) {}
    bool found = false;
    void field(const char* n, double& v) override { visit(n, v); }
    void field(const char* n, int& v) override {
        // The int goes through a double and back, which is exact for fields that do not match; a
        // written 2.7 is stored as 2.
        double d = v;
        visit(n, d);
        v = int(d);
    }
    void field(const char* n, bool& v) override {
        double d = v;
        visit(n, d);
        v = d != 0;
    }
    void field(const char*, std::string&) override {}
    void field(const char*, std::vector<double>&) override {}
    void field(const char*, std::vector<int>&) override {}
    void field(const char*, std::vector<std::string>&) override {}
    void sprite_field(const char*, const Sprite*&) override {}

  private:
    void visit(const char* n, double& v) {
        if (found || std::string_view(n) != name_) return;
        found = true;
        if (set_) v = *set_;
        if (get_) *get_ = v;
    }
    std::string_view name_;
    double* set_;
    double* get_;
};
}  // namespace

// Returns false when no numeric field has the name. There is no range check here, so a value meant
// for an int field must fit an int.
bool set_number_field(Instance& inst, const char* name, double value) {
    NumberField f(name, &value, nullptr);
    inst.fields(f);
    return f.found;
}

// `fallback` comes back when no numeric field has the name; a bool field reads as 0 or 1.
double get_number_field(Instance& inst, const char* name, double fallback) {
    double out = fallback;
    NumberField f(name, nullptr, &out);
    inst.fields(f);
    return f.found ? out : fallback;
}

}  // namespace zk
