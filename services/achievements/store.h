#pragma once
// The desktop's achievement provider of our own: the achievements unlocked
// and the statistics, kept in a small text file of the save folder
// (achievements.dat), until a store's service takes its place behind the
// same calls.
//
//   zarkenly achievements 1
//   achievement ACH_ZARKENLY_01
//   stat STAT_ZARKENLY_07 57
//
// The file is written whole through a temporary file renamed over it, as
// the save files are. It is a copy of what the profile already knows (the
// counters behind the statistics are saved there), so a store that cannot
// be read costs nothing else: it is reported to the debug log, moved aside
// as achievements.dat.bad, and the store starts empty. A statistic that
// changes is written with the next unlock, or at most once every
// kStatWriteFrames; an unlock is written at once.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace zk {

class Game;

class AchievementStore {
  public:
    static constexpr const char* kFileName = "achievements.dat";
    static constexpr const char* kBadName = "achievements.dat.bad";
    static constexpr int kStatWriteFrames = 600;

    // True when it was not unlocked before (the toast shows then).
    bool unlock(Game& g, const std::string& id);
    void stat_set(Game& g, const std::string& name, int value);
    bool unlocked(Game& g, const std::string& id);
    int stat(Game& g, const std::string& name);  // 0 when never set

    // The file's text, and back: false (with the line) for anything that
    // is not exactly the format above.
    std::string encode() const;
    static bool decode(std::string_view text, std::map<std::string, int>& achieved,
                       std::map<std::string, int>& stats, std::string& problem);

  private:
    void load(Game& g);
    void write(Game& g);
    bool loaded_ = false;
    std::map<std::string, int> achieved_;  // id -> 1
    std::map<std::string, int> stats_;
    bool stats_dirty_ = false;
    uint64_t last_write_ = 0;
    bool written_ = false;
};

}  // namespace zk
