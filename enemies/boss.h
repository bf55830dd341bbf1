#pragma once
// What every boss shares: its hit points from the room's plain cores, the
// table of bosses (label, strength, boss kind, first attack), and BossBase,
// the C++ base the boss kinds are written on.
//
// A boss's behaviour is a set of timer steps. A step fires a volley or
// changes the arena, counts itself in one of the attack counters and
// restarts its own timer until the counter reaches the limit of its phase;
// then it resets the counter (or leaves it, so the next phase starts from
// there and runs fewer volleys) and starts the first timer of the next
// phase. The last phase leads back to the first. Two timers of one boss that
// fire in the same frame run lower number first (the frame runs timer 0 of
// everyone, then timer 1, ...), and the clear-all stops timers 0 to 9, which
// ends every cycle at once.
//
// A telegraph announcing the attack of timer T fades with the frames left on
// T (telegraph_fade): full until the last 30 frames, then gone with the
// attack; once the boss has fallen its timers are stopped and such warnings
// vanish with them. Warnings kept up by a field are hidden by the boss
// itself in its on_clear_all.
//
// BossBase is no kind of its own (no room names it): each boss kind derives
// from it and registers under objEnP.
#include <string_view>

#include "core/state_key.h"
#include "enemies/enemy_base.h"
#include "engine/core/kind.h"

namespace zk {

class objEnmis;
class World;

// [SECTION] Hit points

// The number of plain cores (objCore, not the coloured ones) in the room
// times `factor`. Called in a boss's creation, after the room's cores.
int boss_hp_get(World& w, int factor);

// [SECTION] The boss table

struct BossInfo {
    const char* kind;   // the kind's name
    const char* label;  // what the gauge shows
    int factor;         // hit points per plain core
    int boss_kind;      // objEnP::kStoryBoss, kExtraBoss or kChallengeBoss
    int first_timer;    // the timer its creation starts
    int first_at;       // frames to it; the final boss starts it after its entrance
    const char* look;   // its sprite (frame 0 alive, 1 defeated); "" until drawn
};

// Every boss of the tower, story and Challenge, and of the extra stages.
const BossInfo* boss_table();
int boss_table_size();
// The row of a kind by name; null for a kind that is no boss.
const BossInfo* boss_info(std::string_view kind);

// The frame of sprOrbs that the story boss showing `look` leaves; 0 for a
// look the orbs have no frame of their own for.
int boss_orb_frame_for(std::string_view look);

// [SECTION] BossBase

class BossBase : public objEnP {
  public:
    // A warning area: left, top, width, height (px, room).
    struct Area {
        double x, y, w, h;
    };
    static constexpr double kIdleRate = 0.1;  // frames of the alive loop per frame
    static constexpr double kTelegraphFade = 30;

    // Every boss kind answers the search's state key with its hit points:
    // the cores come back lit after each round, and only the hit points
    // tell the rounds apart.
    template <class T>
    static void describe(KindSetup<T>& k) {
        k.template answer<StateKeyQuery>(&BossBase::on_state_key);
    }
    void on_state_key(StateKeyQuery& q) { q.add(hp); }

    // The base's creation, then the row of the table: label, hit points,
    // boss kind, look (with its alive loop "<look>Idle" where there is one)
    // and the first timer.
    void on_create() override;
    void on_draw(Renderer& r) override;
    int orb_frame() const override;
    const BossInfo& info() const { return *info_; }

    // The fade value of a telegraph announcing the attack of timer `t`: the
    // frames left on it, 0 once it is stopped.
    double telegraph_fade(int t) const { return timer[t] > 0 ? timer[t] : 0; }

  protected:
    explicit BossBase(const char* kind);

    // A boss's timer steps, 0 to kLastAttackTimer: every kind gives its own.
    virtual void boss_timer(int n) = 0;

    // The direction from (sx, sy) to the hero's aim point.
    double aim_from(double sx, double sy) const;
    // A missile of `kind` at (sx, sy), layer -10.
    objEnmis* shoot(const Kind* kind, double sx, double sy, double speed, double direction);
    objEnmis* shoot_plain(double sx, double sy, double speed, double direction);
    // Positional sound where the boss stands, or at (px, py).
    void sound_at_boss(const char* name, double volume = 1.0);
    void sound_at(double px, double py, const char* name, double volume = 1.0);
    // Sound played directly, at full volume.
    void sound(const char* name);
    // Runs `f` on every enemy missile showing the look `look`.
    template <class F>
    void each_missile_showing(const char* look, F&& f);
    // Removes every enemy missile.
    void remove_all_missiles();
    // The room's water bodies (objWater) take `level` (px, the surface line)
    // as their target, or their start level back: the bosses that flood
    // their arenas raise and lower the water through these.
    void water_target(double level);
    void water_target_start();
    // The step of a phase that counts: while `counter` < `limit` it adds 1
    // and returns true (the phase goes on); at the limit it returns false and
    // leaves the counter as it is.
    static bool count_on(int& counter, int limit) {
        if (counter >= limit) return false;
        counter += 1;
        return true;
    }
    // Draws a list of warning areas with one fade.
    void draw_areas(Renderer& r, const Area* areas, int n, double fade) const;
    template <int N>
    void draw_areas(Renderer& r, const Area (&areas)[N], double fade) const {
        draw_areas(r, areas, N, fade);
    }
    // True while the boss shows its living look.
    bool showing_alive() const { return int(image_index) == kFrameAlive; }

  private:
    void enemy_timer(int n) final;
    const BossInfo* info_;
    const Sprite* idle_ = nullptr;  // the alive loop, null where the art has none
};

}  // namespace zk

#include "enemies/missiles.h"
#include "engine/core/world.h"

namespace zk {

template <class F>
void BossBase::each_missile_showing(const char* look, F&& f) {
    world->with<objEnmis>([&](objEnmis& m) {
        if (m.has_look(look)) f(m);
    });
}

}  // namespace zk
