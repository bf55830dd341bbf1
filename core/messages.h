#pragma once
// The messages kinds send each other across layers, and the roles a lower
// layer asks a higher one to fill. Each is declared once, here, with who
// sends it and who answers; a kind lists what it answers in its describe()
// (`k.answer<BeamHit>(&objEnP::on_beam_hit)`) and plays a role beside its
// registration (`ZK_KIND_PLAYS(objUI, RoleHud)`). A sender never needs the
// answering kind's class, so a kind of any layer can be told.
#include "engine/core/kind.h"

namespace zk {

// [SECTION] Messages

// A struck plain core gives the one who struck it a step of his life bonus.
// Answered by the hero.
struct CoreBonusTick {};

// The room's danger ends: every danger stops and every door opens. Broadcast
// by the enemy that falls; answered by doors, hazards, emitters and anything
// else that must stop. Enemies themselves are told through their own hook.
struct RoomCleared {};

// The colours of the coloured cores and of the walls each set opens.
enum class CoreColour : int { Blue = 0, Yellow = 1, Red = 2 };

// A coloured core was struck: broadcast by the core; every enemy answers by
// running its colour-set step.
struct ColourSetStruck {
    CoreColour colour = CoreColour::Blue;
};

// The last lit core of a colour was struck: broadcast by each enemy in turn
// (so the set's walls go with the first and the others find none). Answered
// by the walls of the colour, the core triggers, turrets and bosses that
// change with a set.
struct ColourSetCleared {
    CoreColour colour = CoreColour::Blue;
};

// Shake the view: a strength in px; a weaker request while a stronger shake
// runs changes nothing. Answered by the HUD (nothing happens without one).
struct ScreenShake {
    double size = 0;
};

// The room's music becomes another track, looped at priority 100 (a story
// boss falls and the clear music starts). Answered by the HUD, which keeps
// the playing track.
struct RoomMusicChange {
    const char* sound = "";
};

// Play ends in the current room without leaving it (every game-over screen,
// a floor cleared): the HUD fades out and stops the room's music, the pause
// button can no longer be pressed, boss gauges go.
struct PlayEnded {};

// [SECTION] Roles

// The in-game HUD and room controller, made by the hero when play has none.
ZK_ROLE(RoleHud);
// The game-over screens the hero's death shows, by mode.
ZK_ROLE(RoleGameOver);
ZK_ROLE(RoleGameOverPerfect);
ZK_ROLE(RoleGameOverChallenge);
// The hero standing in the door of a fixed floor's last room.
ZK_ROLE(RolePlayerStand);
// The pause holder that freezes play while the pause screen is open.
ZK_ROLE(RolePause);
// The stage-clear screen an orb's pick-up shows.
ZK_ROLE(RoleStageClear);
// The message box a fountain's text shows in.
ZK_ROLE(RoleMessage);
// The "life up" text that rises where a hit point is won back.
ZK_ROLE(RoleLifeUp);

}  // namespace zk
