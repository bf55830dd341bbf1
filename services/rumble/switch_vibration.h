#pragma once
// [SECTION] The console's rumble patterns
// On the Switch the five moments of rumble are pattern files
// (assets/vibration/, format in its README) loaded once at boot, and each
// time one is asked for, every controller slot gets an emitter that plays
// the pattern five samples a frame and pans it between the controller's
// two motors by where in the room the emitter was put (at random).
//
//   switch_vibration_initialize   boot: loads the five files into
//                                 global.vibration and logs what loaded
//   switch_vibration_emit         one objVibrationEmitter per slot
//   objVibrationEmitter           plays one pattern on one controller
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/game.h"
#include "core/services.h"
#include "engine/core/instance.h"

namespace zk {

struct VibrationPattern {
    int rate = 300;  // samples per second
    std::vector<VibrationValue> samples;
};
constexpr int kVibrationMaxSamples = 60000;

// Reads a pattern file from memory; false (and why) for a file it refuses.
bool vibration_parse(std::span<const uint8_t> bytes, VibrationPattern& out, std::string& error);
// The file form of a pattern (tests and tools write it).
std::vector<uint8_t> vibration_bytes(const VibrationPattern& p);

// The files in pattern order (Rumble's order).
extern const char* const kVibrationFiles[kRumblePatterns];

// Boot on the console: the patterns from `dir` (the assets' vibration
// folder when empty).
void switch_vibration_initialize(Game& g, const std::string& dir = "");
// A loaded pattern by its handle; null for -1 or a handle never handed out.
const VibrationPattern* switch_vibration_pattern(Game& g, int handle);
// One emitter per controller slot, each at a random place in the room.
void switch_vibration_emit(Game& g, Rumble pattern);
// The kind of controller from its description: 1 handheld, 2 Pro
// Controller, 4 a pair of Joy-Con, 8 a left Joy-Con alone, 16 a right one,
// 0 anything else.
int vibration_controller_type(std::string_view description);

// The patterns loaded for a game, kept by the services layer (a handle is
// an index into it).
std::vector<VibrationPattern>* switch_vibration_bank(Game& g);

class objVibrationEmitter : public Instance {
    ZK_KIND_BODY(objVibrationEmitter)
  public:
    static constexpr int kSamplesPerFrame = 5;
    int vibeType = 0;         // pattern number
    int mController = 0;      // controller slot
    int mControllerType = 0;  // see vibration_controller_type
    int mPosition = 0;        // the next sample

    void on_create() override;
    void on_timer(int n) override;
    // One frame of playback: the sample at mPosition on the motors, or the
    // emitter goes when the pattern has no sample left to play.
    void vibration_play();

    ZK_FIELDS(objVibrationEmitter, vibeType, mController, mControllerType, mPosition);
};

}  // namespace zk
