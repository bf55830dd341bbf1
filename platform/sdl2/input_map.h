#pragma once
// [SECTION] SDL's keys, buttons and axes as the game's
// The game tests a handful of keys and the standard pad layout; everything
// else SDL reports is ignored. Tables, not code, so they can be read at a
// glance and checked whole.
#include <algorithm>
#include <array>
#include <optional>

#include "engine/core/input.h"
#include "platform/sdl2/sdl_include.h"

namespace zk {

// Keys go by what is printed on them (key codes, not positions), so "Z" is
// the key the on-screen guides name on any keyboard layout.
struct KeyBinding {
    SDL_Keycode code;
    Key key;
};
inline constexpr std::array<KeyBinding, 20> kKeyBindings{{
    {SDLK_LEFT, Key::Left},     {SDLK_RIGHT, Key::Right},  {SDLK_UP, Key::Up},
    {SDLK_DOWN, Key::Down},     {SDLK_RETURN, Key::Enter}, {SDLK_KP_ENTER, Key::Enter},
    {SDLK_z, Key::Z},           {SDLK_x, Key::X},          {SDLK_BACKSPACE, Key::Backspace},
    {SDLK_ESCAPE, Key::Escape}, {SDLK_F1, Key::F1},        {SDLK_F2, Key::F2},
    {SDLK_F3, Key::F3},         {SDLK_F4, Key::F4},        {SDLK_F5, Key::F5},
    {SDLK_F6, Key::F6},         {SDLK_F7, Key::F7},        {SDLK_F8, Key::F8},
    {SDLK_F9, Key::F9},         {SDLK_LSHIFT, Key::Shift},
}};

inline std::optional<Key> key_for_keycode(SDL_Keycode code) {
    for (const KeyBinding& b : kKeyBindings)
        if (b.code == code) return b.key;
    return std::nullopt;
}

// Buttons by position on the standard layout (A is the bottom face button on
// every make; SDL is told not to swap Nintendo pads by their labels).
struct PadButtonBinding {
    SDL_GameControllerButton sdl;
    PadButton button;
};
inline constexpr std::array<PadButtonBinding, 15> kPadButtonBindings{{
    {SDL_CONTROLLER_BUTTON_A, PadButton::A},
    {SDL_CONTROLLER_BUTTON_B, PadButton::B},
    {SDL_CONTROLLER_BUTTON_X, PadButton::X},
    {SDL_CONTROLLER_BUTTON_Y, PadButton::Y},
    {SDL_CONTROLLER_BUTTON_BACK, PadButton::Back},
    {SDL_CONTROLLER_BUTTON_GUIDE, PadButton::Guide},
    {SDL_CONTROLLER_BUTTON_START, PadButton::Start},
    {SDL_CONTROLLER_BUTTON_LEFTSTICK, PadButton::LeftStick},
    {SDL_CONTROLLER_BUTTON_RIGHTSTICK, PadButton::RightStick},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, PadButton::LB},
    {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, PadButton::RB},
    {SDL_CONTROLLER_BUTTON_DPAD_UP, PadButton::DpUp},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, PadButton::DpDown},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, PadButton::DpLeft},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, PadButton::DpRight},
}};

inline std::optional<PadButton> pad_button_for(int sdl_button) {
    for (const PadButtonBinding& b : kPadButtonBindings)
        if (int(b.sdl) == sdl_button) return b.button;
    return std::nullopt;
}

struct PadAxisBinding {
    SDL_GameControllerAxis sdl;
    PadAxis axis;
};
inline constexpr std::array<PadAxisBinding, 6> kPadAxisBindings{{
    {SDL_CONTROLLER_AXIS_LEFTX, PadAxis::LeftX},
    {SDL_CONTROLLER_AXIS_LEFTY, PadAxis::LeftY},
    {SDL_CONTROLLER_AXIS_RIGHTX, PadAxis::RightX},
    {SDL_CONTROLLER_AXIS_RIGHTY, PadAxis::RightY},
    {SDL_CONTROLLER_AXIS_TRIGGERLEFT, PadAxis::TriggerLeft},
    {SDL_CONTROLLER_AXIS_TRIGGERRIGHT, PadAxis::TriggerRight},
}};

inline std::optional<PadAxis> pad_axis_for(int sdl_axis) {
    for (const PadAxisBinding& b : kPadAxisBindings)
        if (int(b.sdl) == sdl_axis) return b.axis;
    return std::nullopt;
}

// SDL's axis reading (-32768..32767; y grows downward, as the game's does)
// as -1..1 for sticks and 0..1 for triggers, which SDL reports as 0..32767.
inline float axis_value(Sint16 raw) {
    return std::clamp(float(raw) / 32767.0f, -1.0f, 1.0f);
}

// Triggers are axes in SDL and buttons to the game: held past half way.
constexpr float kTriggerHeld = 0.5f;

}  // namespace zk
