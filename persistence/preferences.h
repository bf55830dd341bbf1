#pragma once
// The player's preferences beyond the four settings config0.dat keeps: how
// the picture is scaled and whether pads rumble, the volumes, the assists
// and the comforts. They change nothing in play by themselves (a replay plays
// the same whatever they are), so they stay out of the globals and the state
// dump, in a small text file of their own beside the configuration; a run
// copies the assists into its own state when it starts (Globals::run_assist,
// kept in its replay's header):
//
//     # Zarkenly preferences
//     scaling = 0
//     rumble = 1
//     vsync = 1
//     music_volume = 10
//     effects_volume = 10
//     key_left = left         (and the other key and pad bindings)
//     game_speed = 100        the assists (state/assist.h)
//     extra_hp = 0
//     invincible = 0
//     arc_preview = 0
//     shake = 10              the comforts, which change only the picture
//     reduced_flashes = 0
//     large_captions = 0
//
// Unknown names and bad values are skipped and reported; whatever is not in
// the file keeps its default, so a missing or damaged file is no harm.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "persistence/input_bindings.h"
#include "persistence/save_storage.h"
#include "state/assist.h"

namespace zk {

inline constexpr const char* kPreferencesFile = "preferences0.txt";

// How the picture is fitted into a window or a display that is not a whole
// multiple of it.
enum ScreenScaling : int {
    kScalingInteger = 0,  // the largest whole-number scale, bars around (pixel-exact)
    kScalingFit = 1,      // as large as fits, the shape kept
    kScalingStretch = 2,  // the whole window, the shape lost
};
constexpr int kScalingModes = 3;

struct Preferences {
    int scaling = kScalingInteger;
    int rumble = 1;           // 1: pads that can rumble do
    int vsync = 1;            // 1: the desktop waits for the display's refresh to show a picture
    int music_volume = 10;    // tenths of full volume, 0..10
    int effects_volume = 10;  // tenths of full volume, 0..10
    // --- assists: copied into the run when it starts (run_assist_of)
    int game_speed = RunAssist::kSpeedMax;  // %, 50..100 in steps of 10
    int extra_hp = 0;                       // 0..2
    int invincible = 0;
    int arc_preview = 0;
    // --- comforts: the picture only, never the play
    int shake = 10;           // tenths of the screen shake's strength, 0..10
    int reduced_flashes = 0;  // 1: full-view flashes, the hurt flash and lightning dimmed
    int large_captions = 0;   // 1: the HUD's captions in the larger font
    // The keys and pad buttons of the game's jobs (persistence/input_bindings.h).
    InputBindings bindings = InputBindings::defaults();
    bool operator==(const Preferences&) const = default;
};

// The assists a run started now would take.
RunAssist run_assist_of(const Preferences& p);
// Puts a run's assists back into the preferences (a replay played back).
void preferences_set_assist(Preferences& p, const RunAssist& a);

// Text form and its reading; `problems` gets one line per thing skipped.
std::vector<uint8_t> preferences_bytes(const Preferences& p);
Preferences preferences_parse(std::span<const uint8_t> bytes,
                              std::vector<std::string>* problems = nullptr);

// Through the save area; a missing file leaves `p` as it is.
void preferences_load(Preferences& p, SaveStorage& storage,
                      std::vector<std::string>* problems = nullptr);
bool preferences_save(const Preferences& p, SaveStorage& storage, std::string* error = nullptr);

}  // namespace zk
