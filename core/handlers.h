#pragma once
// The numbered handlers entities call on each other (Instance::on_handler).
// A handler runs to completion inside the caller.
namespace zk {

enum GameHandler : int {
    // The hero's (or any striker's) step of the life bonus, run by a struck plain core.
    kHandlerCoreBonusTick = 0,
    // The enemy contract.
    kHandlerHit = 10,        // a beam reached this enemy
    kHandlerClearAll = 11,   // the room's danger ends, the door opens
    kHandlerDeathEffect = 12,
    kHandlerBlueSet = 13,
    kHandlerYellowSet = 14,
    kHandlerRedSet = 15,
    kHandlerBossPhase = 16,  // the floor-8 boss changes phase when the blue set clears
    // The Challenge score counter.
    kHandlerScoreStrike = 20,  // a core was struck (its centre in the counter's fields)
    kHandlerScoreHit = 21,     // the hero took a hit
};

}  // namespace zk
