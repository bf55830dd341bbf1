/*
 * Ties each effect to a fixed list of parameter names, chosen in the constructor. A handle is an
 * index into names_, and the values sit at the same index in values_, so the two lists must keep
 * the same order.
 */
#include "engine/render/shader.h"

#include "engine/render/report.h"

namespace zk {

Shader::Shader(ShaderEffect effect) : effect_(effect) {
    switch (effect) {
        case ShaderEffect::Flash:
            name_ = "shaFlash";
            break;
        case ShaderEffect::Wave:
            name_ = "shaWave";
            names_ = {"u_fTime", "u_fColorWave", "u_vPower"};
            break;
        case ShaderEffect::Magic:
            name_ = "shaMagic";
            names_ = {"u_fTime"};
            break;
    }
    // Flash has no parameters but still gets one zeroed slot, because time() reads values_[0][0]
    // without a check. For the same reason u_fTime must stay first in the Wave and Magic lists.
    values_.assign(names_.empty() ? 1 : names_.size(), std::array<float, 4>{});
}

std::optional<Shader> Shader::by_name(std::string_view name) {
    if (name == "shaFlash") return flash();
    if (name == "shaWave") return wave();
    if (name == "shaMagic") return magic();
    render_report("unknown shader " + std::string(name));
    return std::nullopt;
}

int Shader::uniform_handle(std::string_view name) const {
    for (size_t i = 0; i < names_.size(); ++i)
        if (names_[i] == name) return int(i);
    render_report(name_ + " has no parameter " + std::string(name));
    return -1;
}

void Shader::set_uniform(int handle, float v0, float v1, float v2, float v3) {
    // The bound is names_, not values_: Flash has one value slot, yet handle 0 is refused for it.
    if (handle < 0 || size_t(handle) >= names_.size()) {
        render_report(name_ + ": bad parameter handle " + std::to_string(handle));
        return;
    }
    values_[size_t(handle)] = {v0, v1, v2, v3};
}

bool Shader::set_uniform(std::string_view name, float v0, float v1, float v2, float v3) {
    int h = uniform_handle(name);
    if (h < 0) return false;
    set_uniform(h, v0, v1, v2, v3);
    return true;
}

std::array<float, 4> Shader::uniform(int handle) const {
    if (handle < 0 || size_t(handle) >= names_.size()) return {};
    return values_[size_t(handle)];
}

}  // namespace zk
