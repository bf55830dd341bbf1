#pragma once
// The comforts of the player's preferences, for whatever draws them: how
// strongly the screen shakes, whether flashes are dimmed, whether the HUD's
// captions are drawn large. They change the picture only, never the play:
// the shake still moves the view in the game's state and draws its random
// steps as ever, and only the drawn view is held back (core/camera.h's
// ViewDrawShift), so a run plays the same whatever the player chose.
#include "core/game.h"

namespace zk {

// What a dimmed flash keeps of its strength: the last core's full-view
// flash over a lit room then stays below a mean brightness of 0.4 (it
// was 0.995, a whole white view).
inline constexpr double kReducedFlashStrength = 0.2;

// The factor a full-view flash, the hurt flash or lightning's glare is drawn
// with: 1, or kReducedFlashStrength with reduced flashes.
inline double comfort_flash(const Game& g) {
    return g.preferences.reduced_flashes ? kReducedFlashStrength : 1.0;
}

// How much of the screen shake reaches the drawn view, 0..1.
inline double comfort_shake(const Game& g) {
    const int s = g.preferences.shake;
    return s <= 0 ? 0.0 : s >= 10 ? 1.0 : s / 10.0;
}

inline bool comfort_large_captions(const Game& g) {
    return g.preferences.large_captions != 0;
}

}  // namespace zk
