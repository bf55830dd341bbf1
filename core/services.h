#pragma once
// What gameplay reports to the platform's services, and the seam behind it.
// Gameplay never names a service: it reports one of the progress kinds with
// a count, or asks for one of the rumble patterns, and the services layer
// (services/) decides what that means on the platform the game runs on. The
// services layer installs itself into every Game (see GamePlugin); a game
// without it logs what it would have reported.
#include <string>
#include <vector>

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

// The online lists the leaderboard screen asks the board for.
enum class LeaderboardList : int {
    Top = 1,           // ranks 1 to 50
    AroundPlayer = 2,  // four ranks above the player to five below
    Friends = 3,       // the player's friends
    DailyTop = 4,      // ranks 1 to 50 of today's Daily run (the game's own online board)
};

// One row of an online list.
struct LeaderboardEntry {
    int rank = 0;
    std::string name;
    int score = 0;
};

// An answer of the board, handed over in the frame loop some frames after
// its download was asked for. `entries` is the service's own text (a JSON
// list of {"rank", "name", "score"} records); anything else in it means the
// download failed (leaderboard_decode_entries). The console's game server
// answers with its rank mode and an error code instead of the request.
struct LeaderboardAnswer {
    int request = -1;   // what leaderboard_download returned
    int event = 0;      // the console's event code (2002 for scores), 0 elsewhere
    int error = 0;      // the console's error code, 0 for success
    int rank_mode = 0;  // the console's rank mode (1, 2 or 3), 0 elsewhere
    std::string entries;
};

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
    // Asks the board for one list. The request's id at once, or -1 when
    // the service cannot be reached (the list fails at once); the answer
    // comes later through leaderboard_answers.
    virtual int leaderboard_download(Game& g, LeaderboardList list) { return -1; }
    // The answers that have arrived by this frame, oldest first; each is
    // handed over once.
    virtual std::vector<LeaderboardAnswer> leaderboard_answers(Game& g) { return {}; }
    // Phones and tablets: the platform's own leaderboard display.
    virtual void leaderboard_show(Game& g) {}
    // The console: whether it is on a network, and the log-in of the
    // leaderboard's user (global.user_index) when none is logged in.
    virtual bool leaderboard_network_connected(Game& g) { return false; }
    virtual void leaderboard_initialize(Game& g) {}
    // The console's own error display for an error code of an answer.
    virtual void error_display_show(Game& g, int code) {}
    // The start of every frame, before any step: what the services' own
    // threads have finished (a download's answer, a post's reply) is picked
    // up here and only here, so the frame's steps see one settled state.
    virtual void frame_started(Game& g) {}
    // The game's own online board is set up (the desktop with a service
    // address): the Daily run and its board are offered then.
    virtual bool leaderboard_online(Game& g) { return false; }
    // The leaderboard screen closed: the answers still on their way are
    // dropped, so nothing of the screen lives on into play.
    virtual void leaderboard_cancel(Game& g) {}
    // The system's two-part information on an error code, as "first -
    // second" (the console; empty elsewhere).
    virtual std::string error_info(Game& g, int code) { return {}; }
};

// Reports progress of one kind; the services clear what it reaches.
void achievement_set(Game& g, Progress kind, int value);
// Plays a rumble pattern (the console only; nothing elsewhere).
void switch_vibration_start(Game& g, Rumble pattern);
void services_sign_in(Game& g);
void services_initialize_console(Game& g);
// Posts a Challenge result to the platform's leaderboard.
void leaderboard_post(Game& g, int score);
// The leaderboard operations of the screen (see ServiceSeam); without the
// services layer every download fails at once and no answer comes.
int leaderboard_download(Game& g, LeaderboardList list);
std::vector<LeaderboardAnswer> leaderboard_answers(Game& g);
void leaderboard_show(Game& g);
bool leaderboard_network_connected(Game& g);
void switch_leaderboard_initialize(Game& g);
void error_display_show(Game& g, int code);
std::string error_info(Game& g, int code);
bool leaderboard_online(Game& g);
void leaderboard_cancel(Game& g);

// The entries text of an answer as rows: true when it is a JSON list whose
// every element holds an integer "rank", a text "name" and an integer
// "score" (an empty list is a good answer); false leaves `out` empty.
bool leaderboard_decode_entries(const std::string& text, std::vector<LeaderboardEntry>& out);
// The same rows written as an answer's entries text.
std::string leaderboard_encode_entries(const std::vector<LeaderboardEntry>& rows);

}  // namespace zk
