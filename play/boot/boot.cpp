#include "play/boot/boot.h"

#include "core/audio/audio.h"
#include "core/display/screen_mode.h"
#include "core/floors/floor_registry.h"
#include "core/localisation/fonts.h"
#include "core/localisation/language_set.h"
#include "core/services.h"
#include "engine/render/font.h"
#include "engine/render/renderer.h"
#if ZK_DEBUG_TOOLS
#include "play/debug/debug_overlay.h"
#endif
#include "state/protected/variables.h"

namespace zk {

ZK_KIND_ROOT(objInit);
ZK_KIND_ROOT(objDelayInit);

namespace {

// The rooms' set-up scripts: each of the first two rooms holds one entity.
[[maybe_unused]] const bool kBootRoomsRegistered = [] {
    auto& scripts = RoomScriptRegistry::global();
    scripts.add("rmInit", [](World& w) { w.create<objInit>(0, 0); });
    scripts.add("rmStartup", [](World& w) { w.create<objDelayInit>(0, 0); });
    return true;
}();

// The bank's groups (assets/sounds/bank.txt): 1 logo and menus, 2 play,
// 3 the bosses' cues, 4 the music.
constexpr int kLastEffectsGroup = 3;

}  // namespace

// [SECTION] objInit

void objInit::on_create() {
    Instance::on_create();
    visible = false;
    Game& g = game_of(*this);
    Globals& G = g.global;
    Rng& rng = world->rng;

    // The platform kind, once for the run.
    G.runtime_type = g.platform.runtime_type();

    // Nothing reaches the screen but the view surface that objGlobal
    // presents: the game never draws into a full-window buffer of its own.

    // No safe-area margins until the display asks for them.
    G.screen_padding_left = 0;
    G.screen_padding_right = 0;
    G.screen_padding_top = 0;
    G.screen_padding_bottom = 0;

    // No floor yet, and an empty registry for the floors to fill.
    G.floor_current = -1;
    G.floor_current_list.clear();
    G.floor_current_number = 0;
    G.floor_count = 0;
    G.floor_current_mode = 0;

    // The 28 floors and their rooms.
    {
        std::vector<std::string> problems;
        floor_register_all(G, g.room_order, &problems);
        for (const std::string& p : problems)
            g.log(p);
    }

    // Touch input never reports a double tap as a second mouse button:
    // the input records carry touches and the mouse apart.

    // Escape is the Back key everywhere; the physical Backspace stays on
    // only on phones and tablets, where it is the system's back key.
    g.escape_as_backspace = true;
    g.backspace_key_enabled = G.runtime_type == kRuntimePhone;

    // A new seed per run, so every run draws other rooms (the platform
    // takes it from the clock; tests and tools pass their own).
    rng.seed_with(g.options.seed ? g.options.seed : g.platform.random_seed());

    // The menu, language, music and screen defaults.
    G.last_menu_state = 0;
    G.language = -1;
    G.is_music_on = 1;
    G.screen_mode = 0;
    G.screen_orientation = 0;

    // The hit-point slots always come out as slots 0, 1 and 2.
    G.variables.clear();
    G.current_hp = variable_create(G, rng, 0);
    G.current_hp_bonus = variable_create(G, rng, 0);
    G.max_hp = variable_create(G, rng, 3);

    // The warning telegraphs start from their first step.
    G.warning_step = 0;

    // No floor cleared, no achievement, no fountain drunk, no sign read.
    G.stage_map.clear();
    G.achievement_map.clear();
    G.fountain_flag_map.clear();
    G.sign_flag_map.clear();

    // No story slot in play, and all three empty.
    G.save_current = -1;
    for (int s = 0; s < Globals::kSlots; ++s) {
        G.save_stage[size_t(s)] = -1;
        G.save_mode[size_t(s)] = 0;
        G.save_status_time[size_t(s)] = 0;
        G.save_status_dead[size_t(s)] = 0;
    }

    // The first run has the tutorial ahead and nothing counted.
    G.is_find_secret = 0;
    G.need_tutorial = 1;
    G.hit_count = 0;
    G.switch_count = 0;
    G.heal_count = 0;

    // An empty table of local scores.
    G.local_scores = 0;
    G.local_score_point.clear();
    G.local_score_date.clear();

    // What the files hold overrides the defaults above; a missing or bad
    // file leaves them.
    g.load_profile();
    g.load_config();
    // The mixer mutes music voices by its own flag; it follows the setting
    // from here on.
    audio_set_music_on(g, G.is_music_on != 0);

    // The shaders' parameters, looked up once.
    G.shaWave_u_fTime = g.shaWave.uniform_handle("u_fTime");
    G.shaWave_u_fColorWave = g.shaWave.uniform_handle("u_fColorWave");
    G.shaWave_u_vPower = g.shaWave.uniform_handle("u_vPower");
    G.shaMagic_u_fTime = g.shaMagic.uniform_handle("u_fTime");

    // The small font, one strip frame per character of its string.
    G.font_small_includes = kFontSmallIncludes;
    font_small_build(g);

    // The hero is drawn through these names only.
    G.player_skin_idle = "sprPlayerIdle";
    G.player_skin_hand = "sprPlayerHand";
    G.player_skin_stand = "sprPlayerStand";
    G.player_skin_walk = "sprPlayerWalk";
    G.player_skin_dead = "sprPlayerDead";
    for (const std::string* s : {&G.player_skin_idle, &G.player_skin_hand, &G.player_skin_stand,
                                 &G.player_skin_walk, &G.player_skin_dead}) {
        if (!g.sprites.find(*s)) g.log("boot: no sprite " + *s + " for the hero");
    }

    // Text is drawn in the small font, centred, unless a screen says otherwise.
    g.default_font = G.font_small;
    g.default_halign = HAlign::Centre;
    g.default_valign = VAlign::Middle;

    // The system's language, only when no configuration chose one.
    if (G.language < 0) language_choose_from_system(g);

    // The language table for that language.
    language_set(g, G.language);

    // The rotated holds exist only on the Switch.
    if (G.runtime_type != kRuntimeSwitch) G.screen_orientation = 0;

    // The window or full screen; this also brings objGlobal into being.
    screen_mode_refresh(g);

    // The debug overlay, in debug builds only: compiled in with the debug
    // tools, made when the game is run as a debug game.
#if ZK_DEBUG_TOOLS
    if (g.options.debug_build) {
        if (Instance* d = world->create<objDebug>(0, 0)) d->depth = objDebug::kDepth;
    }
#endif

    // The console's leaderboards, rumble patterns and controller dialog.
    if (G.runtime_type == kRuntimeSwitch) {
        services_initialize_console(g);
        g.platform.show_controller_support_single_player();
    }

    // Signing in and the sound bank follow on the next frame.
    timer[0] = 1;
}

void objInit::on_timer(int n) {
    if (n != 0) return;
    Game& g = game_of(*this);
    // Signing in to the achievement service.
    services_sign_in(g);
    // Play does not begin before this group is in memory.
    waiting_for_group = 1;
    g.request_sound_group(kBootSoundGroup);
}

void objInit::on_begin_step() {
    if (!waiting_for_group) return;
    Game& g = game_of(*this);
    for (const BankNotice& n : g.sound_notices) {
        if (n.group != kBootSoundGroup) continue;
        waiting_for_group = 0;
        // The rest of the sound effects follow in the background, long
        // before play needs them. Music is never loaded as a group: a track
        // takes a fraction of a second to render and tens of megabytes to
        // hold, so each is made when wanted (the menu's now, a floor's when
        // the game starts) and only a few stay in memory.
        for (int group = kBootSoundGroup + 1; group <= kLastEffectsGroup; ++group)
            g.request_sound_group(group);
        if (!g.options.wait_for_sound_groups) g.audio.bank().prefetch(g.audio.sound_id("sndMenu"));
        // On to the start-up room.
        world->room_goto_next();
        return;
    }
}

// [SECTION] objDelayInit

void objDelayInit::on_create() {
    Instance::on_create();
    visible = false;
    timer[0] = 1;
}

void objDelayInit::on_timer(int n) {
    if (n != 0) return;
    Game& g = game_of(*this);
    if (g.global.runtime_type == kRuntimeSwitch) screen_mode_refresh(g);
    // The logo room is where play can be started from.
    g.set_booted();
    world->room_goto_next();
}

}  // namespace zk
