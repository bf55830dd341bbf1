#pragma once
// The game's three picture effects, run on the CPU while a sprite (or a
// surface, or text) is drawn:
//   shaFlash - mixes the picture toward white; the draw's opacity is the
//              amount of white (1 a white silhouette) and the picture keeps
//              its own transparency.
//   shaWave  - a sinusoidal ripple of the picture (water, wavy cutscene
//              layers): u_fTime (phase, one full wave per unit), u_vPower
//              (x and y strength as a fraction of the picture's size),
//              u_fColorWave (0..1: how much the brightness and hue ripple too).
//   shaMagic - a shimmering glow that pulses and sweeps across the picture:
//              u_fTime (radians-like running time; it may wrap at 360 pi).
// Parameters are looked up once by name (uniform_handle) and then set by
// handle, the way the game keeps its handles in globals.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zk {

enum class ShaderEffect { Flash, Wave, Magic };

class Shader {
  public:
    static Shader flash() { return Shader(ShaderEffect::Flash); }
    static Shader wave() { return Shader(ShaderEffect::Wave); }
    static Shader magic() { return Shader(ShaderEffect::Magic); }
    // "shaFlash", "shaWave" or "shaMagic"; nothing for another name.
    static std::optional<Shader> by_name(std::string_view name);

    explicit Shader(ShaderEffect effect);

    ShaderEffect effect() const { return effect_; }
    const std::string& name() const { return name_; }

    // Index of a parameter, or -1 when this shader has none of that name
    // (reported: a misspelt parameter would otherwise silently do nothing).
    int uniform_handle(std::string_view name) const;
    // Sets up to four floats of a parameter; a bad handle is reported and
    // ignored. Unset trailing values are 0.
    void set_uniform(int handle, float v0, float v1 = 0, float v2 = 0, float v3 = 0);
    bool set_uniform(std::string_view name, float v0, float v1 = 0, float v2 = 0, float v3 = 0);
    std::array<float, 4> uniform(int handle) const;

    // Convenience reads for the renderer.
    float time() const { return values_[0][0]; }

  private:
    ShaderEffect effect_;
    std::string name_;
    std::vector<std::string> names_;
    std::vector<std::array<float, 4>> values_;
};

}  // namespace zk
