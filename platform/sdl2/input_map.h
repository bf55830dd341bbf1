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

// Every key the player can bind, by the game's key code
// (engine/core/key_codes.h): letters and digits are their own characters in
// SDL's key codes; the rest by table.
struct KeyCodeBinding {
    SDL_Keycode sdl;
    int code;
};
inline constexpr std::array<KeyCodeBinding, 56> kKeyCodeBindings{{
    {SDLK_BACKSPACE, 8},     {SDLK_TAB, 9},         {SDLK_RETURN, 13},    {SDLK_KP_ENTER, 13},
    {SDLK_LSHIFT, 16},       {SDLK_RSHIFT, 16},     {SDLK_LCTRL, 17},     {SDLK_RCTRL, 17},
    {SDLK_LALT, 18},         {SDLK_RALT, 18},       {SDLK_ESCAPE, 27},    {SDLK_SPACE, 32},
    {SDLK_PAGEUP, 33},       {SDLK_PAGEDOWN, 34},   {SDLK_END, 35},       {SDLK_HOME, 36},
    {SDLK_LEFT, 37},         {SDLK_UP, 38},         {SDLK_RIGHT, 39},     {SDLK_DOWN, 40},
    {SDLK_INSERT, 45},       {SDLK_DELETE, 46},     {SDLK_KP_0, 96},      {SDLK_KP_1, 97},
    {SDLK_KP_2, 98},         {SDLK_KP_3, 99},       {SDLK_KP_4, 100},     {SDLK_KP_5, 101},
    {SDLK_KP_6, 102},        {SDLK_KP_7, 103},      {SDLK_KP_8, 104},     {SDLK_KP_9, 105},
    {SDLK_KP_MULTIPLY, 106}, {SDLK_KP_PLUS, 107},   {SDLK_KP_MINUS, 109}, {SDLK_KP_PERIOD, 110},
    {SDLK_KP_DIVIDE, 111},   {SDLK_F1, 112},        {SDLK_F2, 113},       {SDLK_F3, 114},
    {SDLK_F4, 115},          {SDLK_F5, 116},        {SDLK_F6, 117},       {SDLK_F7, 118},
    {SDLK_F8, 119},          {SDLK_F9, 120},        {SDLK_F10, 121},      {SDLK_F11, 122},
    {SDLK_F12, 123},         {SDLK_SEMICOLON, 186}, {SDLK_EQUALS, 187},   {SDLK_COMMA, 188},
    {SDLK_MINUS, 189},       {SDLK_PERIOD, 190},    {SDLK_SLASH, 191},    {SDLK_BACKQUOTE, 192},
}};

inline int key_code_for_keycode(SDL_Keycode sym) {
    if (sym >= SDLK_a && sym <= SDLK_z) return 65 + int(sym - SDLK_a);
    if (sym >= SDLK_0 && sym <= SDLK_9) return 48 + int(sym - SDLK_0);
    if (sym == SDLK_LEFTBRACKET) return 219;
    if (sym == SDLK_BACKSLASH) return 220;
    if (sym == SDLK_RIGHTBRACKET) return 221;
    if (sym == SDLK_QUOTE) return 222;
    for (const KeyCodeBinding& b : kKeyCodeBindings)
        if (b.sdl == sym) return b.code;
    return -1;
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
