#pragma once
// The comforts of the player's preferences, for whatever draws them: how
// strongly the screen shakes, whether flashes are dimmed, whether the HUD's
// captions are drawn large. They change the picture only, never the play:
// the shake still moves the view in the game's state and draws its random
// steps as ever, and only the drawn view is held back (core/camera.h's
// ViewDrawShift), so a run plays the same whatever the player chose.
#include <string>

#include "core/game.h"
#include "core/localisation/language_table.h"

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

// The mark an assisted run shows in its results and beside its time
// ("ASSIST" in the player's language, for his language's font); "" for a
// run without help.
inline std::string run_assist_mark(Game& g) {
    if (!g.global.run_assist.any()) return {};
    const objLanguage* t = language_table(g);
    constexpr int kMark = 8;  // text_assist's last element
    const std::string mark = t ? objLanguage::element(t->text_assist, kMark) : std::string();
    return mark.empty() ? "ASSIST" : mark;
}

}  // namespace zk
