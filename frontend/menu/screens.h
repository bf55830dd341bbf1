#pragma once
// The front end's screens open one another through these calls: each is
// defined beside its own screen, so a screen names the next one without
// including its header, and rmMenu's set-up opens whichever screen
// global.last_menu_state asks for.
//
// Every call creates the screen at `depth` (the drawing layer of the screen
// it replaces: the caller removes itself first) and returns its id.
#include "engine/core/world.h"

namespace zk {

// Where the main menu puts the focus when it comes back (not on phones,
// which have no focus).
enum class MainMenuFocus { StoryMode, ChallengeMode, Settings };

// Where the story-mode screen puts the focus when it comes back.
enum class StoryModeFocus { FirstSlot, SelectStage };

InstanceId open_main_menu(World& w, int depth, MainMenuFocus focus);
InstanceId open_story_mode(World& w, int depth, StoryModeFocus focus);
InstanceId open_stage_select(World& w, int depth);
// focus_leaderboard: back from the leaderboard screen.
InstanceId open_challenge_mode(World& w, int depth, bool focus_leaderboard);
// focus_tutorial: rmMenu entered with last_menu_state 2 (the tutorial was
// started from settings and left).
InstanceId open_settings(World& w, int depth, bool focus_tutorial);

}  // namespace zk
