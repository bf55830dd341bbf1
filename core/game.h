#pragma once
// The running game: the world of entities, the globals, the assets and the
// platform it runs on. One Game per run (tests may make several in turn).
// Game code reaches it from any instance through game_of(instance).
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "core/floors/room_order.h"
#include "core/input/key_bindings.h"
#include "core/localisation/language_data.h"
#include "engine/assets/room_library.h"
#include "engine/audio/audio_system.h"
#include "engine/core/world.h"
#include "engine/render/font.h"
#include "engine/render/renderer.h"
#include "engine/render/shader.h"
#include "engine/render/sprite_bank.h"
#include "engine/render/surface.h"
#include "persistence/preferences.h"
#include "persistence/save_storage.h"
#include "platform/platform.h"
#include "state/globals.h"

namespace zk {

class ServiceSeam;
class Game;
class ReplayRecorder;
class RunTimer;

// Layers above core fit themselves into every Game as it is made (the stage
// lays each room's tile layer, the services layer answers the service seam),
// so that tests, tools and the desktop all get the same game. Each registers
// once from its own .cpp:
//     ZK_GAME_PLUGIN(tile_layer, install_tile_layer);
// Plugins run at the end of Game's constructor in name order, so the order
// never depends on the order static initialisers ran in.
using GamePluginFn = void (*)(Game&);
bool add_game_plugin(const char* name, GamePluginFn install);
#define ZK_GAME_PLUGIN(Name, Fn) \
    [[maybe_unused]] static const bool zk_game_plugin_##Name = ::zk::add_game_plugin(#Name, Fn)

// A message for the player, by what happened; `value` fills the text's {0}
// (a file name, a reason).
enum class PlayerNoticeKind {
    ProgressNotLoaded,    // the save could not be used; value: the name it is kept under
    BackupLoaded,         // the backup was loaded instead; value: where the bad file is kept
    ProgressLeftInPlace,  // could not be used nor moved; value: its name, never saved over
    SaveFailed,           // value: the short reason ("disk full")
    SavingOff,            // another instance of the game holds the save folder
};
struct PlayerNotice {
    PlayerNoticeKind kind;
    std::string value;
};

struct GameOptions {
    std::string asset_dir;  // empty: find_asset_dir()
    uint64_t seed = 0;      // 0: ask the platform
    bool debug_build = false;
    // A sound group asked for is in memory by the next frame and a track
    // starts on the frame that plays it, so a run (boot, music, the mixed
    // sound) goes the same way frame for frame on every machine: what tests,
    // tools and the sim get. The desktop turns it off: groups load in the
    // background, boot goes on when its group is done, and a track still
    // rendering starts with the first mixed frame after it is ready.
    bool wait_for_sound_groups = true;
};

// The whole game state between two frames: the world and the globals.
// Sound is not part of it (a restored state plays on in silence).
struct GameSnapshot {
    WorldSnapshot world;
    Globals global;
    uint64_t frames_run = 0;
};

class Game {
  public:
    Game(Platform& platform, GameOptions options = {});
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // Enters room 0 (rmInit), whose set-up starts boot.
    void start();
    // One whole frame on this frame's input: simulation, drawing, the room
    // change and the frame's sound. The picture and sound handed back stay
    // valid until the next frame. The platform's loop calls this; the game
    // never asks the OS for input itself.
    FrameOutput frame(const InputFrame& input);
    // Draws the room and the display layer into view_surface.
    void draw();
    // Saving and restoring the whole state (debug tools, the room validator).
    void save_state(GameSnapshot& out) const;
    void load_state(const GameSnapshot& in);

    // Frames run since start (the frame about to run has this number).
    uint64_t frames_run() const { return frames_run_; }
    // Puts the frame count back (a replay's run starting where it started).
    void set_frames_run(uint64_t n) { frames_run_ = n; }

    Platform& platform;
    // The platform services behind gameplay's reports (core/services.h);
    // installed by the services layer, owned by it.
    ServiceSeam* services = nullptr;
    World world;
    SpriteBank sprites;
    AudioSystem audio;
    // The view: everything in the room is drawn into it through the camera,
    // then the display layer on top in view pixels.
    Surface view_surface;
    Renderer renderer;
    Globals global;
    RoomOrder room_order;
    std::unique_ptr<RoomLibrary> rooms;
    std::string asset_dir;
    // Fixed when the game is made: the sound bank and the mixer are set up
    // from them in the constructor.
    const GameOptions options;

    // Starts the selected floor (global.floor_current) at once, with no
    // transition: game_start(0). With no floor selected the current room
    // starts again as a game without a floor.
    void start_floor_now();

    // --- boot
    // True once boot has handed over to the logo room (set by boot).
    bool booted() const { return booted_; }
    void set_booted() { booted_ = true; }

    // --- sound groups
    // Asks for a group in the background; its completion arrives as a
    // notice in sound_notices at the start of a later frame.
    void request_sound_group(int group);
    // The bank's notices that arrived at the start of this frame; the
    // entities that wait for a group look here during the frame.
    std::vector<BankNotice> sound_notices;

    // --- save files, through the platform's save area. Failures are
    // reported in the debug log and to the player (player_notices), and
    // play goes on.
    PlatformStorage storage;
    void load_profile();
    void load_config();
    bool save_profile();
    bool save_config();
    // The preferences beside the configuration (persistence/preferences.h):
    // read with the configuration, written whenever one changes.
    Preferences preferences;
    bool save_preferences();
    // The physical input and the reset hold of the player's key bindings
    // (core/input/key_bindings.h).
    BindingsState bindings_state;
    // The preferences' music and effects volumes to the mixer.
    void apply_volumes();
    // Empties one story slot and saves the profile (system_delete).
    bool delete_save_slot(int slot);

    // --- drawing resources made at boot
    Shader shaFlash = Shader::flash();
    Shader shaWave = Shader::wave();
    Shader shaMagic = Shader::magic();
    // Fonts by handle (global.font_small is one); null for a bad handle.
    int add_font(Font font);
    const Font* font(int handle) const;
    // The drawing defaults every frame starts from, and that any screen
    // which changes the font or alignment goes back to (reset_draw_state).
    int default_font = -1;
    HAlign default_halign = HAlign::Left;
    VAlign default_valign = VAlign::Top;
    void reset_draw_state();

    // Fonts read once by name (fntKorean, fntJapanese) and their handles for
    // font(); core/localisation/fonts.h fills it.
    std::map<std::string, int, std::less<>> font_handles;

    // --- keys: Escape arrives as the game's Back key (Backspace); the
    // physical Backspace key is switched off where it is not the system's
    // back key. Boot sets both.
    bool escape_as_backspace = false;
    bool backspace_key_enabled = true;

    // --- transitions: how game flow changes rooms (see core/game_flow).
    // Until the transitions exist, or when none is wanted, the room changes
    // at once. Returns false to let the room change at once.
    std::function<bool(Game&, int fade, int target_room)> transition_start;

    // --- messages for the player (a save that failed, a profile that could
    // not be loaded), shown one after the other by the display layer's
    // notice kind, which takes them from the front. Texts come from the
    // language table when shown, so a notice posted before the table exists
    // still reads in the player's language.
    std::vector<PlayerNotice> player_notices;
    // Set by the layer that shows notices: called at the start of a frame
    // while notices wait, so the kind that shows them exists.
    std::function<void(Game&)> present_notices;

    // Records every run in play (core/replay/recorder.h): made when the
    // first run starts, fed each frame's input by frame().
    std::unique_ptr<ReplayRecorder> replay_recorder;
    // Times every run for speedrunners (core/timer/run_timer.h): made when
    // the first run starts; it only watches.
    std::unique_ptr<RunTimer> speedrun_timer;

    // Debug log: every diagnostic line of the run, in order.
    std::vector<std::string> debug_log;
    void log(const std::string& line);

    // The state dump of the running game (see tools/zarkenly-sim).
    void dump_state(nlohmann::json& out) const;

    // Position of a room by name, -1 if none.
    int room_index(const std::string& name) const { return room_order.index_of(name); }

  private:
    uint64_t frames_run_ = 0;
    bool booted_ = false;
    std::deque<Font> fonts_;          // a deque: handed-out pointers stay put
    std::vector<float> audio_frame_;  // one frame of mixed stereo sound
};

// One frame of the loop on the platform the game was made with: the
// platform takes its next input record, runs the game's frame with it and
// queues the frame's sound. Headless runs and tests step the game this way.
inline void step_game(Game& g) {
    g.platform.step([&g](const InputFrame& in) { return g.frame(in); });
}

inline Game& game_of(const Instance& i) {
    return *static_cast<Game*>(i.world->owner);
}
inline Globals& global_of(const Instance& i) {
    return game_of(i).global;
}

}  // namespace zk
