#pragma once
// The boss gauge at the top of the screen: one per boss, made by the HUD at
// room start (RoleBossGauge) and told its boss with GaugeTarget. It opens over
// 40 frames, shows the boss's hit points as a fill with a white trail that
// keeps the old length for a moment after a hit and then shrinks to the
// fill, names the boss, and fades out once no boss has hit points left. Play
// ending (a game over, a floor cleared) removes it.
#include "core/messages.h"
#include "engine/core/instance.h"
#include "play/hud/hud.h"

namespace zk {

class objEnP;

class objUIBossGauge : public Instance {
    ZK_KIND_BODY(objUIBossGauge)
  public:
    static constexpr double kOpenStep = 0.025;       // scale per frame (40 frames)
    static constexpr double kFadeStep = 0.08;        // opacity per frame
    static constexpr double kFlashStep = 0.05;       // trail strength per frame
    static constexpr double kFlashRest = 0.25;       // the trail's strength rests just above this
    static constexpr double kFlashHold = 0.8;        // the trail shrinks once below this
    static constexpr double kTrailStep = 0.003;      // of the full bar per frame
    static constexpr double kMarginX = 20;           // px, either side of the view
    static constexpr double kTop = 10 + 36;          // px under the view's top and safe area
    static constexpr double kNameX = 3, kNameY = 7;  // px, the label from the bar's corner
    static constexpr int kPieceWidth = 8;            // px, every frame of sprUIBossGauge

    // Frames of sprUIBossGauge.
    enum : int { kLeftCap = 0, kBody = 1, kRightCap = 2, kFill = 3, kTrail = 4 };

    double alpha = 0;          // opacity
    double scale = 0;          // opening, 0..1
    double flash = 0;          // the damage trail's strength
    double flash_scale = 0;    // the trail's length, a fraction of the full bar
    int last_hp = 0;           // the boss's hp as last seen
    InstanceId boss = kNoone;  // the boss it follows; kNoone: the room's first boss

    static void describe(KindSetup<objUIBossGauge>& k);
    void on_create() override;
    void on_step() override;
    void on_draw(Renderer& r) override;

    void on_gauge_target(GaugeTarget& m);
    void on_play_ended(PlayEnded&) { destroy(); }

    // The fill's fraction of the full bar, 0 without a boss.
    double fill() const;
    // The opening's ease, 1 - (1 - scale)^4.
    double opening() const;

  private:
    objEnP* target() const;
    ZK_FIELDS(objUIBossGauge, alpha, scale, flash, flash_scale, last_hp, boss);
};

}  // namespace zk
