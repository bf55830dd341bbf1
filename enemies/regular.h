#pragma once
// Regular enemies: stationary creatures that fall together with the room.
// objEn0 never attacks; objEn1 to objEn45 (no 24, no 27) each fire their own
// pattern of missiles on timer 0, the first volley 50 frames after the room
// starts, until the room's last lit plain core is struck.
//
// Most of them differ only in what one volley is and how their `dir` turns:
// those are PatternEnemy kinds, each described by one row of the pattern
// table in regular.cpp. The kinds with steps of their own (a shared volley, a
// burst, sparkling cores, rings, a freeze, a charged line, ...) are small
// classes of their own, in regular_special.cpp.
#include <vector>

#include "enemies/enemy_base.h"

namespace zk {

class objEnmis;

// [SECTION] Common parts

// Every shooting regular enemy: boss kind 0, 1 hit point, the look sprEnN
// (frame 0 alive, frame 1 defeated) with its alive loop sprEnNIdle where the
// art has one, and timer 0 at 50 at creation. Not a kind of its own.
class RegularEnemy : public objEnP {
  public:
    static constexpr int kFirstVolley = 50;  // frames from creation to timer 0
    static constexpr double kShotX = 20;     // px, the shot point from (x, y)
    static constexpr double kShotY = 20;
    static constexpr double kIdleRate = 0.125;  // frames of the alive loop per frame

    void on_create() override;
    void on_draw(Renderer& r) override;

  protected:
    explicit RegularEnemy(int number) : number_(number) {}
    double shot_x() const { return x + kShotX; }
    double shot_y() const { return y + kShotY; }
    // The direction from the shot point to the hero's aim point.
    double aim() const;
    // A missile of `kind` from (sx, sy) at `speed` along `direction`.
    objEnmis* shoot(const Kind* kind, double sx, double sy, double speed, double direction);
    // The same from the shot point.
    objEnmis* shoot(const Kind* kind, double speed, double direction) {
        return shoot(kind, shot_x(), shot_y(), speed, direction);
    }
    // Plays a sound where the enemy stands.
    void sound(const char* name);

  private:
    int number_;                    // N of objEnN
    const Sprite* idle_ = nullptr;  // the alive loop, null where the art has none
};

// Draws an enemy alive on its loop `idle` (with the room's clock), or, while
// it flashes, is defeated or has no loop, as the enemy contract draws it.
void regular_enemy_draw(objEnP& e, const Sprite* idle, Renderer& r);

// Sweeps `dir` by `step` between 0 and 180 and back: up while `rev` is 0,
// down while it is 1; turning at 180 and at 0 so each end is fired once.
void regular_sweep(double& dir, int& rev, double step);

struct RegularPattern;

// A kind whose volley and turn are one row of the pattern table. Timer 0
// fires the volley (sndShot at the enemy), turns `dir` and restarts at the
// row's interval (a fixed count or `alm`).
class PatternEnemy : public RegularEnemy {
  public:
    double dir = 0;  // degrees, the pattern's turning base angle
    int alm = 0;     // frames between volleys, where the row uses it
    double spd = 0;  // px/frame, the missile speed, where the row uses it
    int rev = 0;     // sweeping kinds: 0 turning up, 1 turning down

    void on_create() override;

  protected:
    explicit PatternEnemy(int number);
    void enemy_timer(int n) override;
    // The row's volley, with `dir` turned before or after it as the row says,
    // and sndShot.
    void fire_volley();
    // Frames to the next volley.
    int interval() const;

  private:
    void turn();
    const RegularPattern* pattern_;
};

// [SECTION] The table-driven kinds

class objEn1 : public PatternEnemy {
    ZK_KIND_BODY(objEn1)
  public:
    objEn1() : PatternEnemy(1) {}
    ZK_FIELDS(objEn1, dir);
};
class objEn3 : public PatternEnemy {
    ZK_KIND_BODY(objEn3)
  public:
    objEn3() : PatternEnemy(3) {}
    ZK_FIELDS(objEn3, dir);
};
class objEn4 : public PatternEnemy {
    ZK_KIND_BODY(objEn4)
  public:
    objEn4() : PatternEnemy(4) {}
    ZK_FIELDS(objEn4, dir);
};
class objEn5 : public PatternEnemy {
    ZK_KIND_BODY(objEn5)
  public:
    objEn5() : PatternEnemy(5) {}
    ZK_FIELDS(objEn5, dir, alm);
};
class objEn6 : public PatternEnemy {
    ZK_KIND_BODY(objEn6)
  public:
    objEn6() : PatternEnemy(6) {}
    ZK_FIELDS(objEn6, dir);
};
class objEn7 : public PatternEnemy {
    ZK_KIND_BODY(objEn7)
  public:
    objEn7() : PatternEnemy(7) {}
    ZK_FIELDS(objEn7, dir, alm, spd);
};
class objEn8 : public PatternEnemy {
    ZK_KIND_BODY(objEn8)
  public:
    objEn8() : PatternEnemy(8) {}
    ZK_FIELDS(objEn8, dir, alm);
};
class objEn9 : public PatternEnemy {
    ZK_KIND_BODY(objEn9)
  public:
    objEn9() : PatternEnemy(9) {}
    ZK_FIELDS(objEn9, dir, alm);
};
class objEn10 : public PatternEnemy {
    ZK_KIND_BODY(objEn10)
  public:
    objEn10() : PatternEnemy(10) {}
    ZK_FIELDS(objEn10, dir);
};
class objEn11 : public PatternEnemy {
    ZK_KIND_BODY(objEn11)
  public:
    objEn11() : PatternEnemy(11) {}
    ZK_FIELDS(objEn11, dir);
};
class objEn13 : public PatternEnemy {
    ZK_KIND_BODY(objEn13)
  public:
    objEn13() : PatternEnemy(13) {}
    ZK_FIELDS(objEn13, dir, alm, spd);
};
class objEn14 : public PatternEnemy {
    ZK_KIND_BODY(objEn14)
  public:
    objEn14() : PatternEnemy(14) {}
    ZK_FIELDS(objEn14, dir);
};
class objEn15 : public PatternEnemy {
    ZK_KIND_BODY(objEn15)
  public:
    objEn15() : PatternEnemy(15) {}
    ZK_FIELDS(objEn15, dir);
};
// Sweeps one stream of wall shots from 0 to 180 degrees and back.
class objEn16 : public PatternEnemy {
    ZK_KIND_BODY(objEn16)
  public:
    objEn16() : PatternEnemy(16) {}
    ZK_FIELDS(objEn16, dir, rev);
};
class objEn18 : public PatternEnemy {
    ZK_KIND_BODY(objEn18)
  public:
    objEn18() : PatternEnemy(18) {}
    ZK_FIELDS(objEn18, dir, alm, spd);
};
class objEn20 : public PatternEnemy {
    ZK_KIND_BODY(objEn20)
  public:
    objEn20() : PatternEnemy(20) {}
    ZK_FIELDS(objEn20, dir);
};
class objEn25 : public PatternEnemy {
    ZK_KIND_BODY(objEn25)
  public:
    objEn25() : PatternEnemy(25) {}
    ZK_FIELDS(objEn25, dir);
};
class objEn29 : public PatternEnemy {
    ZK_KIND_BODY(objEn29)
  public:
    objEn29() : PatternEnemy(29) {}
    ZK_FIELDS(objEn29, dir);
};
class objEn30 : public PatternEnemy {
    ZK_KIND_BODY(objEn30)
  public:
    objEn30() : PatternEnemy(30) {}
    ZK_FIELDS(objEn30, dir, alm);
};
class objEn31 : public PatternEnemy {
    ZK_KIND_BODY(objEn31)
  public:
    objEn31() : PatternEnemy(31) {}
    ZK_FIELDS(objEn31, dir);
};
// Sweeps one stream of wall shots from 180 to 360 degrees and back.
class objEn36 : public PatternEnemy {
    ZK_KIND_BODY(objEn36)
  public:
    objEn36() : PatternEnemy(36) {}
    ZK_FIELDS(objEn36, dir, rev);
};
class objEn38 : public PatternEnemy {
    ZK_KIND_BODY(objEn38)
  public:
    objEn38() : PatternEnemy(38) {}
    ZK_FIELDS(objEn38, dir);
};
class objEn39 : public PatternEnemy {
    ZK_KIND_BODY(objEn39)
  public:
    objEn39() : PatternEnemy(39) {}
    ZK_FIELDS(objEn39, dir);
};
class objEn40 : public PatternEnemy {
    ZK_KIND_BODY(objEn40)
  public:
    objEn40() : PatternEnemy(40) {}
    ZK_FIELDS(objEn40, dir);
};
class objEn41 : public PatternEnemy {
    ZK_KIND_BODY(objEn41)
  public:
    objEn41() : PatternEnemy(41) {}
    ZK_FIELDS(objEn41, dir);
};
class objEn43 : public PatternEnemy {
    ZK_KIND_BODY(objEn43)
  public:
    objEn43() : PatternEnemy(43) {}
    ZK_FIELDS(objEn43, dir);
};
class objEn44 : public PatternEnemy {
    ZK_KIND_BODY(objEn44)
  public:
    objEn44() : PatternEnemy(44) {}
    ZK_FIELDS(objEn44, dir);
};
class objEn45 : public PatternEnemy {
    ZK_KIND_BODY(objEn45)
  public:
    objEn45() : PatternEnemy(45) {}
    ZK_FIELDS(objEn45, dir);
};

// [SECTION] Table volleys with steps of their own

// Every objEn2 of the room fires together: when the timer of any of them
// runs out, each fires its own volley and restarts its timer.
class objEn2 : public PatternEnemy {
    ZK_KIND_BODY(objEn2)
  public:
    objEn2() : PatternEnemy(2) {}

  protected:
    void enemy_timer(int n) override;
    ZK_FIELDS(objEn2, dir);
};

// Fires its volley, then stops every missile of the room half way to the
// next one; the next volley first sets them going again.
class objEn22 : public PatternEnemy {
    ZK_KIND_BODY(objEn22)
  public:
    static constexpr int kFreezeAfter = 45;  // frames from a volley to the freeze
    static constexpr int kThawAfter = 45;    // frames from the freeze to the next volley
    // The missiles it stopped, by id, with the direction each was flying.
    std::vector<int> frozen;
    std::vector<double> frozen_dir;
    objEn22() : PatternEnemy(22) {}

  protected:
    void enemy_timer(int n) override;

  private:
    double frozen_direction(const objEnmis& m) const;
    ZK_FIELDS(objEn22, dir);
};

// A plain stream turning by `dir` on timer 0 and, on timer 1, a wall shot
// at the hero without a sound.
class objEn23 : public PatternEnemy {
    ZK_KIND_BODY(objEn23)
  public:
    static constexpr int kAimedEvery = 90;  // frames between the aimed shots
    static constexpr double kAimedSpeed = 4;
    objEn23() : PatternEnemy(23) {}
    void on_create() override;

  protected:
    void enemy_timer(int n) override;
    ZK_FIELDS(objEn23, dir);
};

// A slow ring of wall shots; a second later every missile of the room darts
// on at full speed.
class objEn26 : public PatternEnemy {
    ZK_KIND_BODY(objEn26)
  public:
    static constexpr int kDartAfter = 60;  // frames from the volley to the speed-up
    static constexpr int kNextAfter = 80;  // frames from the speed-up to the next volley
    static constexpr double kDartSpeed = 5;
    objEn26() : PatternEnemy(26) {}

  protected:
    void enemy_timer(int n) override;
    ZK_FIELDS(objEn26, dir);
};

// Aimed wall shots, and two arms of spinners that turn around it from its
// creation on.
class objEn42 : public PatternEnemy {
    ZK_KIND_BODY(objEn42)
  public:
    static constexpr int kArmSpinners = 16;
    objEn42() : PatternEnemy(42) {}
    void on_create() override;
    ZK_FIELDS(objEn42, dir);
};

// [SECTION] Kinds with steps of their own

// Bursts of four aimed shots 10 frames apart, the first plain, the others
// wall-stopped, then a pause of `alm`.
class objEn12 : public RegularEnemy {
    ZK_KIND_BODY(objEn12)
  public:
    static constexpr int kBurst = 4;
    static constexpr int kBurstSpacing = 10;  // frames
    static constexpr double kSpeed = 2;
    double dir = 0;
    int alm = 80;  // frames between bursts
    int shot = 0;  // shots fired in the current burst
    objEn12() : RegularEnemy(12) {}
    void on_create() override;

  protected:
    void enemy_timer(int n) override;
    ZK_FIELDS(objEn12, dir, alm, shot);
};

// The room's plain cores sparkle ten times, then each fires at the room's
// first enemy: wall-stopped from a lit core, plain from a struck one.
class objEn17 : public RegularEnemy {
    ZK_KIND_BODY(objEn17)
  public:
    static constexpr int kSparkles = 10;
    static constexpr int kSparkleSpacing = 5;  // frames
    static constexpr int kVolleyAfter = 5;     // frames from the last sparkle's turn
    static constexpr int kRest = 90;           // frames from the volley to the sparkles
    static constexpr double kSpeed = 2;
    int delay = 0;  // sparkle bursts done before the volley
    objEn17() : RegularEnemy(17) {}
    void on_create() override;

  protected:
    void enemy_timer(int n) override;
    ZK_FIELDS(objEn17, delay);
};

// A ring of spinners that grows around the enemy until it leaves the room.
class objEn19 : public RegularEnemy {
    ZK_KIND_BODY(objEn19)
  public:
    double dir = 0;
    objEn19() : RegularEnemy(19) {}
    void on_create() override;

  protected:
    void enemy_timer(int n) override;
    ZK_FIELDS(objEn19, dir);
};

class objEn21 : public RegularEnemy {
    ZK_KIND_BODY(objEn21)
  public:
    double dir = 0;
    objEn21() : RegularEnemy(21) {}
    void on_create() override;

  protected:
    void enemy_timer(int n) override;
    ZK_FIELDS(objEn21, dir);
};

// Four lobbed shots thrown up at random angles and speeds.
class objEn28 : public RegularEnemy {
    ZK_KIND_BODY(objEn28)
  public:
    double dir = 0;
    objEn28() : RegularEnemy(28) {}
    void on_create() override;

  protected:
    void enemy_timer(int n) override;
    ZK_FIELDS(objEn28, dir);
};

// Takes aim (its warning line follows the hero), locks (the line holds),
// then fires a line of twenty bullets that spread out and stop along it.
class objEn32 : public RegularEnemy {
    ZK_KIND_BODY(objEn32)
  public:
    static constexpr int kLineBullets = 20;
    double dir = 0;
    int lockon = 1;  // warning line: 1 follows the hero, 2 fixed along dir, 0 none
    objEn32() : RegularEnemy(32) {}
    void on_create() override;
    void on_draw(Renderer& r) override;

  protected:
    void enemy_timer(int n) override;
    ZK_FIELDS(objEn32, dir, lockon);
};

// Clears the room of missiles, then fires three aimed shots at three speeds.
class objEn33 : public RegularEnemy {
    ZK_KIND_BODY(objEn33)
  public:
    double dir = 0;
    objEn33() : RegularEnemy(33) {}
    void on_create() override;

  protected:
    void enemy_timer(int n) override;
    ZK_FIELDS(objEn33, dir);
};

// Two lobbed shots in a V that the room's first objEn34 turns.
class objEn34 : public RegularEnemy {
    ZK_KIND_BODY(objEn34)
  public:
    double dir = 0;
    objEn34() : RegularEnemy(34) {}
    void on_create() override;

  protected:
    void enemy_timer(int n) override;
    ZK_FIELDS(objEn34, dir);
};

// A sweeping wall stream on timer 1 (unless `notwhip`), and on timer 0,
// every 240 frames, it floods or drains the room's water.
class objEn35 : public RegularEnemy {
    ZK_KIND_BODY(objEn35)
  public:
    static constexpr int kStreamStart = 90;  // frames from creation to the stream
    static constexpr int kStreamSpacing = 5;
    static constexpr int kWaterEvery = 240;
    static constexpr double kStep = 5;
    static constexpr double kSpeed = 3;
    double dir = 0;
    int rev = 0;
    int notwhip = 0;  // 1: no stream at all
    objEn35() : RegularEnemy(35) {}
    void on_create() override;

  protected:
    void enemy_timer(int n) override;
    ZK_FIELDS(objEn35, dir, rev, notwhip);
};

// An orb that slows to a stop and bursts into three.
class objEn37 : public RegularEnemy {
    ZK_KIND_BODY(objEn37)
  public:
    double dir = 0;
    objEn37() : RegularEnemy(37) {}
    void on_create() override;

  protected:
    void enemy_timer(int n) override;
    ZK_FIELDS(objEn37, dir);
};

// [SECTION] objEn0

// Never attacks: serves rooms whose door needs an enemy to open.
class objEn0 : public objEnP {
    ZK_KIND_BODY(objEn0)
  public:
    void on_create() override;
    // While alive it idles on its own loop; defeated it shows frame 1.
    void on_draw(Renderer& r) override;
};

}  // namespace zk
