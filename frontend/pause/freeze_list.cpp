#include "frontend/pause/freeze_list.h"

#include "core/game_flow/score_counter.h"
#include "enemies/emitters.h"
#include "enemies/enemy_base.h"
#include "enemies/missiles.h"
#include "frontend/transitions/transitions.h"
#include "physics/effects.h"
#include "play/boss_gauge/boss_gauge.h"
#include "player/aftermath.h"
#include "player/attack.h"
#include "player/player.h"
#include "stage/arrows.h"
#include "stage/cores.h"
#include "stage/door.h"
#include "stage/gimmicks.h"
#include "stage/hazards.h"
#include "stage/orbs.h"
#include "stage/spikes.h"
#include "stage/terrain_moving.h"
#include "stage/water.h"

namespace zk {

namespace {

template <class... Kinds>
struct KindList {
    static std::vector<const Kind*> kinds() { return {kind_of<Kinds>()...}; }
};

// Grouped by what they are; a kind covers its whole family.
using GameElements = KindList<
    // the door's black band, so a room change half done waits
    objFadeNextDoor,
    // the hero, his beam, his fall and the flash of a hit
    objPlayer, objPlAtk, objPlayerDead, objPlayerHurtEffect,
    // every enemy and boss, every missile
    objEnP, objEnmis,
    // guns, laser guns, lightning, turrets and the laser they cast
    objGun, objLaserGun, objLightning, objTurret, objLaser,
    // the arrow trap
    objArrowBullet, objArrowCharger, objArrowSwitch,
    // moving terrain and springs
    objMovingFloor, objMovingFloorCreater, objFlipFloor, objBottomWall, objSpikyBall, objSpring,
    // cores and their recovery, the door, the orb
    objCoreP, objCoreRecovery, objDoor, objOrb, objOrbGet,
    // water and what rises in it
    objWater, objWaterBubble, objWaterParticle,
    // effects: dust, twinkles, hit sparks, rings, flashes, broken pieces; torches
    objAnimOnce, objCircleOn, objFlash, objPiece, objTorch,
    // play's counters: the boss gauge, then the Challenge's score last
    objUIBossGauge, objUIScoreCounter>;

}  // namespace

const std::vector<const Kind*>& game_element_kinds() {
    static const std::vector<const Kind*> kinds = GameElements::kinds();
    return kinds;
}

}  // namespace zk
