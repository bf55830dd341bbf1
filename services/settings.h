#pragma once
// The services' own settings: a small text file in the save folder,
// services.cfg, one "name = value" a line ("#" starts a comment). Nothing
// in it is needed: a missing file or a missing name keeps the default, and
// a line that cannot be read is reported to the debug log and skipped.
//
//   leaderboard = local          the desktop board answers from the local
//                                table; "unavailable" makes it fail
//   leaderboard = http://HOST:PORT   the game's own online board
//                                (tools/zarkenly-leaderboard): finished
//                                Challenge runs are posted to it with their
//                                replays, and the Daily run is offered
//   player_name = Player         the name the local board shows
//   gameserver_id = 000000000    the console's game server (nine digits)
//   gameserver_access_key = 00000000   its key (eight hex digits)
//
// The game-server ID and key are issued for the product; they are read
// here and never written to the log.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zk {

class Game;

struct ServiceSettings {
    static constexpr const char* kFileName = "services.cfg";

    bool leaderboard_unavailable = false;
    // The online board's address ("http://host:port"); empty: none.
    std::string leaderboard_address;
    std::string player_name = "Player";
    uint32_t gameserver_id = 0;
    std::string gameserver_access_key = "00000000";

    // Reads the settings text; each line it cannot use goes to `problems`.
    static ServiceSettings parse(std::string_view text, std::vector<std::string>& problems);
    // From the game's save area, problems to the debug log.
    static ServiceSettings load(Game& g);
    // "http://host[:port]" or "https://...", the host plain letters, digits,
    // dots and dashes, no path (a trailing "/" is dropped).
    static bool valid_address(std::string_view address);
};

}  // namespace zk
