/*
 * Keeps achievements and statistics in two maps and mirrors them to a text file in the save
 * folder. unlock, stat_set, unlocked and stat call load first, which reads the file at most once,
 * so earlier records are in the maps before a test or a change. Changes go out through encode as a
 * whole new file, an unlock at once and a statistic at a limited rate. Without a save folder the
 * maps work alone.
 */
#include "services/achievements/store.h"

#include <cctype>
#include <charconv>

#include "core/game.h"
#include "platform/platform.h"

namespace zk {

namespace {

constexpr std::string_view kHeader = "zarkenly achievements 1";

// A name that passes holds no space or line break, the two separators of the file's format.
bool good_name(std::string_view s) {
    if (s.empty() || s.size() > 64) return false;
    for (char c : s)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_')) return false;
    return true;
}

}  // namespace

// Both maps are sorted by name, so equal contents give equal text.
std::string AchievementStore::encode() const {
    std::string out(kHeader);
    out += '\n';
    for (const auto& [id, on] : achieved_)
        if (on) out += "achievement " + id + "\n";
    for (const auto& [name, value] : stats_)
        out += "stat " + name + " " + std::to_string(value) + "\n";
    return out;
}

// Stops at the first bad line. The maps may then hold the lines before it, so the caller must
// clear them.
bool AchievementStore::decode(std::string_view text, std::map<std::string, int>& achieved,
                              std::map<std::string, int>& stats, std::string& problem) {
    achieved.clear();
    stats.clear();
    int number = 0;
    bool header = false;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // The last line may lack a newline. Without the npos test, end + 1 would wrap to 0 and the
        // loop would never finish.
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        ++number;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const std::string where = "line " + std::to_string(number);
        if (!header) {
            if (line != kHeader) {
                problem = where + ": not an achievement store";
                return false;
            }
            header = true;
            continue;
        }
        if (line.empty()) continue;
        if (line.substr(0, 12) == "achievement ") {
            const std::string_view id = line.substr(12);
            if (!good_name(id)) {
                problem = where + ": a bad achievement name";
                return false;
            }
            achieved[std::string(id)] = 1;
        } else if (line.substr(0, 5) == "stat ") {
            const std::string_view rest = line.substr(5);
            const size_t sp = rest.find(' ');
            if (sp == std::string_view::npos || !good_name(rest.substr(0, sp))) {
                problem = where + ": a bad statistic";
                return false;
            }
            const std::string_view digits = rest.substr(sp + 1);
            int value = 0;
            const auto [ptr, ec] =
                std::from_chars(digits.data(), digits.data() + digits.size(), value);
            // from_chars stops at the first character it can't use, so "12x" parses as 12 and only
            // the ptr test rejects it; a number too big for int sets ec.
            if (ec != std::errc() || ptr != digits.data() + digits.size() || digits.empty()) {
                problem = where + ": a bad statistic value";
                return false;
            }
            stats[std::string(rest.substr(0, sp))] = value;
        } else {
            problem = where + ": not an achievement or a statistic";
            return false;
        }
    }
    if (!header) {
        problem = "the file is empty";
        return false;
    }
    return true;
}

void AchievementStore::load(Game& g) {
    if (loaded_) return;
    // Set before reading, so a missing or unreadable file is not tried again and can't replace
    // later changes.
    loaded_ = true;
    const std::string dir = g.platform.save_dir();
    if (dir.empty()) return;  // memory only: nothing to read
    std::vector<uint8_t> bytes;
    std::string error;
    const std::string path = dir + "/" + kFileName;
    const FileState state = read_file_state(path, bytes, error);
    if (state == FileState::Missing) return;
    std::string problem = error;
    // When the read itself failed, decode is skipped and problem keeps the read error.
    if (state == FileState::Ok &&
        decode(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
               achieved_, stats_, problem))
        return;
    achieved_.clear();
    stats_.clear();
    // Kept for a look, never written over; the store starts again.
    std::string moved;
    std::string why;
    if (g.platform.saving_off_reason().empty() &&
        rename_no_replace(path, dir + "/" + kBadName, why))
        moved = std::string(", kept as ") + kBadName;
    g.log(std::string("achievements: ") + kFileName + " cannot be read (" + problem + ")" + moved +
          "; the store starts empty");
}

void AchievementStore::write(Game& g) {
    const std::string dir = g.platform.save_dir();
    // Noted even when saving is off, so stat_set's rate limit still holds.
    last_write_ = g.frames_run();
    written_ = true;
    stats_dirty_ = false;
    if (dir.empty() || !g.platform.saving_off_reason().empty()) return;
    const std::string text = encode();
    std::string error;
    const std::string path = dir + "/" + kFileName;
    // A store moved aside this run stays where it is: the new file takes
    // the name.
    if (!write_file_atomic(
            path,
            std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()),
            error))
        g.log("achievements: " + std::string(kFileName) + " not written (" + error + ")");
}

bool AchievementStore::unlock(Game& g, const std::string& id) {
    load(g);
    // A new id is inserted as 0, so the first unlock returns true and later ones false, also after
    // a restart once the file holds it.
    int& on = achieved_[id];
    if (on) return false;
    on = 1;
    write(g);
    return true;
}

void AchievementStore::stat_set(Game& g, const std::string& name, int value) {
    load(g);
    auto it = stats_.find(name);
    if (it != stats_.end() && it->second == value) return;
    stats_[name] = value;
    // After a write at frame 1000, a change before 1000 + kStatWriteFrames stays in memory; the
    // next write of any kind carries it.
    stats_dirty_ = true;
    // Every core struck sets a statistic: the file follows at a gentler pace.
    if (!written_ || g.frames_run() >= last_write_ + kStatWriteFrames) write(g);
}

bool AchievementStore::unlocked(Game& g, const std::string& id) {
    load(g);
    // Uses find because indexing would insert an entry for an id merely asked about.
    auto it = achieved_.find(id);
    return it != achieved_.end() && it->second;
}

int AchievementStore::stat(Game& g, const std::string& name) {
    load(g);
    auto it = stats_.find(name);
    return it == stats_.end() ? 0 : it->second;
}

}  // namespace zk
