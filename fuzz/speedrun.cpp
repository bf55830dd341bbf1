// Arbitrary bytes as the speedrun files of the save folder (speedrun.txt and
// splits/personal-bests.txt), which a player may edit by hand. Reading must
// never fail, and what the game writes back must read to the same again: a
// fixed point after one round.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/timer/run_timer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> problems;
    const zk::RunTimerOptions o = zk::run_timer_parse_options(text, &problems);
    if (o.event_feed_port <= 0 || o.event_feed_port >= 65536) __builtin_trap();
    const std::string options = zk::run_timer_options_text(o);
    problems.clear();
    const zk::RunTimerOptions o2 = zk::run_timer_parse_options(options, &problems);
    if (!problems.empty() || zk::run_timer_options_text(o2) != options) __builtin_trap();

    const zk::PersonalBests b = zk::run_timer_parse_bests(text);
    const std::string bests = zk::run_timer_bests_text(b);
    const zk::PersonalBests b2 = zk::run_timer_parse_bests(bests);
    if (zk::run_timer_bests_text(b2) != bests) __builtin_trap();
    return 0;
}
