// The run timer on the HUD, and what it learns from play: the run's time at
// the top of the view (when the player's speedrun options ask for it), with
// the last split against the floor's best under it for a while; the pause
// screen that holds the time; a boss's fall, which is a split.
#include <cmath>
#include <cstdlib>

#include "core/display/comfort.h"
#include "core/localisation/fonts.h"
#include "core/timer/run_timer.h"
#include "enemies/enemy_base.h"
#include "engine/core/world.h"
#include "engine/render/renderer.h"
#include "play/hud/hud.h"

namespace zk {

namespace {

constexpr int kDeltaFrames = 180;  // how long a split's difference shows
const Colour kAhead(96, 208, 112), kBehind(224, 96, 80), kShadow(16, 12, 28);

void watch_bosses(Game& g, RunTimer& t) {
    g.world.with<objEnP>([&](objEnP& e) {
        if (e.is_boss != objEnP::kRegular && e.fallen) t.boss_fell(g, e.id, e.name);
    });
}

void install_run_timer(Game& g) {
    RunTimer& t = run_timer(g);
    t.paused = [](const Game& game) {
        const Kind* k = role_kind<RolePauseScreen>();
        return k && game.world.exists(k);
    };
    t.watch = watch_bosses;
}

}  // namespace

ZK_GAME_PLUGIN(run_timer_watch, install_run_timer);

// The last split against the same split of the floor's best (frames, ahead
// below 0); false when there is nothing to compare it with.
bool run_timer_last_delta(Game& g, RunTimer& t, int& delta, uint32_t& at) {
    const std::vector<RunSplit>& splits = t.splits();
    if (splits.empty()) return false;
    const PersonalBests& b = t.bests(g);
    auto it = b.floors.find(t.floor_id());
    if (it == b.floors.end()) return false;
    const size_t i = splits.size() - 1;
    const std::vector<RunSplit>& best = it->second.splits;
    // A best set by this very run compares with nothing.
    if (t.last_run_was_best() || i >= best.size() || best[i].kind != splits[i].kind) return false;
    delta = int(splits[i].frame) - int(best[i].frame);
    at = splits[i].frame;
    return true;
}

void objUI::draw_run_timer(Renderer& r, double centre, double top) {
    Game& g = game_of(*this);
    if (!g.speedrun_timer) return;
    RunTimer& t = *g.speedrun_timer;
    if (!t.options(g).show_timer || (!t.running() && t.frames() == 0)) return;
    const Font* font = small_font();
    if (!font) return;
    r.set_font(font);
    r.set_halign(HAlign::Centre);
    r.set_valign(VAlign::Top);
    r.set_alpha(1);
    auto shadowed = [&](double x, double y, const std::string& text, Colour c) {
        r.set_colour(kShadow);
        r.draw_text(x + 1, y + 1, text);
        r.set_colour(c);
        r.draw_text(x, y, text);
    };
    const double x = std::round(centre), y = std::round(top);
    shadowed(x, y, run_time_text(t.frames()), kWhite);
    int delta = 0;
    uint32_t at = 0;
    if (run_timer_last_delta(g, t, delta, at) && t.frames() < uint64_t(at) + kDeltaFrames) {
        const std::string text = (delta < 0 ? "-" : "+") + run_time_text(uint64_t(std::abs(delta)));
        shadowed(x, y + 10, text, delta < 0 ? kAhead : kBehind);
    }
    // A run with help is no run to race: its time says so.
    if (t.assisted()) {
        const std::string mark = run_assist_mark(g);
        r.set_font(&language_font(g));
        r.set_valign(VAlign::Top);
        shadowed(x, y + 20, mark, Colour(255, 216, 112));
        r.set_font(font);
    }
}

}  // namespace zk
