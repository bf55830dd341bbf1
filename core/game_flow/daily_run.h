#pragma once
// [SECTION] The Daily run
// One Challenge tower a UTC day, the same for every player: the run is
// played from the day's seed, and the online board keeps a board of its
// own for each day. The day is handed in by the platform ("YYYY-MM-DD");
// the simulation never reads a clock. The online service computes the same
// seed from the same day (tools/zarkenly-leaderboard), so a run played here
// is checked there against the tower it claims.
#include <cstdint>
#include <string>
#include <string_view>

#include "core/game.h"

namespace zk {

// The day's seed; never 0 (the game takes 0 as "a seed from the clock").
uint64_t challenge_daily_seed(std::string_view day);
// A real date written as "YYYY-MM-DD" (years 1970 to 9999).
bool utc_day_valid(std::string_view day);
// The day before a valid day ("2026-03-01" -> "2026-02-28"); "" for an
// invalid one.
std::string utc_day_before(std::string_view day);
// The online board of a day's runs: "daily-YYYY-MM-DD".
std::string challenge_daily_board(std::string_view day);

// Seeds the world's random generator from the day and has the next run's
// replay name that seed: what the run started next is played from. False,
// changing nothing, for a day that is not a valid date.
bool challenge_daily_prepare(Game& g, std::string_view day);
// Starts the Challenge (floor 2) on the day's tower: the world's random
// generator is seeded from the day, and the run's replay names that seed.
// False, starting nothing, for a day that is not a valid date.
bool challenge_daily_start(Game& g, std::string_view day);

}  // namespace zk
