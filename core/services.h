#pragma once
// What gameplay reports to the platform's services, and the seam behind it.
// Gameplay never names a service: it reports one of the progress kinds with
// a count, or asks for one of the rumble patterns, and the services layer
// (services/) decides what that means on the platform the game runs on. The
// services layer installs itself into every Game (see GamePlugin); a game
// without it logs what it would have reported.
#include <string>

namespace zk {

class Game;

// Progress kinds of achievement_set, with the count each one reports.
enum class Progress : int {
    SignsRead = 1,          // signs read so far
    FountainFloors = 2,     // floors whose fountain was drunk from
    CoresStruck = 3,        // plain cores struck in normal play
    HitPointsRegained = 4,  // hit points won back through the life bonus
    ClearAfterHits = 5,     // a floor cleared after four or more hits (count 1)
    FinalBossDefeated = 6,  // count 1
    PerfectFloors = 7,      // tower floors cleared without a hit
};

// The console's rumble patterns, in the order their files load.
enum class Rumble : int {
    Jump = 0,          // he lands and jumps; a spring; a boss's last blast
    SwitchToggle = 1,  // the blue or yellow walls open
    Door = 2,          // the room is cleared and the door opens
    Damage = 3,        // he loses a hit point
    BossDead = 4,      // each blast of a falling boss
};
constexpr int kRumblePatterns = 5;

// The services layer's side of the seam.
class ServiceSeam {
  public:
    virtual ~ServiceSeam() = default;
    virtual void achievement_set(Game& g, Progress kind, int value) = 0;
    virtual void vibration_start(Game& g, Rumble pattern) = 0;
    // Boot: sign in to the achievement service.
    virtual void sign_in(Game& g) = 0;
    // Boot on the console: leaderboards and rumble patterns.
    virtual void initialize_console(Game& g) = 0;
    // A finished Challenge run's result for the platform's online board.
    virtual void leaderboard_post(Game& g, int score) {}
};

// Reports progress of one kind; the services clear what it reaches.
void achievement_set(Game& g, Progress kind, int value);
// Plays a rumble pattern (the console only; nothing elsewhere).
void switch_vibration_start(Game& g, Rumble pattern);
void services_sign_in(Game& g);
void services_initialize_console(Game& g);
// Posts a Challenge result to the platform's leaderboard.
void leaderboard_post(Game& g, int score);

}  // namespace zk
