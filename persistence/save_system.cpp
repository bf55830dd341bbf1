/*
 * Loads and saves the profile and config files so that a damaged file is noticed, kept and, where
 * possible, replaced by its backup. A load reads the checksums stored beside the file, tries the
 * file and if need be the backup on copies of the globals, and moves at most one copy into place.
 * What it learned stays in storage.guards under the file's name, where save_file looks to decide
 * whether it may write and what becomes the backup. So load a file before its first save: an empty
 * guard asks for no backup and blocks nothing.
 */
#include "persistence/save_system.h"

#include <algorithm>
#include <cassert>
#include <cstdio>

namespace zk {

namespace {

void note(SaveLog* log, std::string line) {
    if (log) log->push_back(std::move(line));
}

void tell(SaveNotices* notices, SaveNoticeKind kind, std::string value) {
    if (notices) notices->push_back({kind, std::move(value)});
}

// Must match the first line of a checksum file exactly. With another text here, files already
// written would be refused and their saves taken without a checksum.
constexpr const char* kChecksumHeader = "zarkenly checksums fnv1a64";

std::string hex64(uint64_t v) {
    // Sixteen digits and the closing zero. The digits are lower case and padded with zeros because
    // parse_checksum_file accepts nothing else.
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(v));
    return buf;
}

}  // namespace

// [SECTION] checksums

uint64_t save_checksum(std::span<const uint8_t> bytes) {
    // FNV-1a with 64 bits: xor first, then multiply, wrapping on overflow. Empty input gives the
    // start value. Any change here makes the checksums already on disk stop matching.
    uint64_t h = 0xcbf29ce484222325ull;
    for (uint8_t b : bytes) {
        h ^= b;
        h *= 0x100000001b3ull;
    }
    return h;
}

std::vector<uint8_t> checksum_file_bytes(const std::vector<uint64_t>& sums) {
    std::string text = std::string(kChecksumHeader) + "\n";
    for (uint64_t s : sums)
        text += hex64(s) + "\n";
    return std::vector<uint8_t>(text.begin(), text.end());
}

// Strict on purpose of the format: a wrong header, a blank line, upper-case digits or a carriage
// return all fail. On false, sums may hold the lines read so far, so the caller has to clear it.
bool parse_checksum_file(std::span<const uint8_t> bytes, std::vector<uint64_t>& sums) {
    sums.clear();
    const std::string text(bytes.begin(), bytes.end());
    size_t at = 0;
    bool header = true;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        // The last line may lack its newline; at then lands past the end and the loop stops.
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(at, end - at);
        at = end + 1;
        if (header) {
            if (line != kChecksumHeader) return false;
            header = false;
            continue;
        }
        if (line.size() != 16) return false;
        uint64_t v = 0;
        for (char c : line) {
            int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
            if (d < 0) return false;
            // Sixteen digits of four bits fill the 64 bits exactly, so the shift by 16 never loses
            // one.
            v = v * 16 + uint64_t(d);
        }
        sums.push_back(v);
    }
    return !header && !sums.empty();
}

namespace {

// The checksums the file may have, when the game wrote them.
struct Checksums {
    bool present = false;
    std::vector<uint64_t> sums;
    bool vouches(uint64_t h) const {
        // Without a usable checksum file any sum passes, and damage_of is left with the structure
        // of the file alone.
        return !present || std::find(sums.begin(), sums.end(), h) != sums.end();
    }
};

Checksums read_checksums(SaveStorage& storage, const std::string& name, SaveLog* log) {
    Checksums c;
    std::vector<uint8_t> bytes;
    std::string error;
    const std::string sum_name = name + kChecksumSuffix;
    const FileState st = storage.read_state(sum_name, bytes, error);
    // No checksum file is an ordinary case and is not logged; one that is there but unusable is
    // logged below, and both leave present false.
    if (st == FileState::Missing) return c;
    if (st == FileState::Failed || !parse_checksum_file(bytes, c.sums)) {
        note(log, "Load: " + sum_name + (error.empty() ? " is not a checksum file" : ": " + error) +
                      "; " + name + " is taken without its checksum");
        c.sums.clear();
        return c;
    }
    c.present = true;
    return c;
}

// Why the bytes must not be taken as the file, or "" when they are good.
std::string damage_of(const LoadReport& report, uint64_t sum, const Checksums& sums) {
    // The order picks the message: first whether it is a save file at all, then its checksum, then
    // its structure. Problems in a file that is otherwise whole do not count as damage; they are
    // only logged.
    if (!report.accepted) return report.problems.empty() ? "not a save file" : report.problems[0];
    if (!sums.vouches(sum))
        return "changed since the game saved it (its checksum " + hex64(sum) +
               " is not one it wrote)";
    if (!report.reached_end || report.chunks_damaged > 0) {
        std::string what = "damaged";
        for (const std::string& p : report.problems)
            what += ": " + p;
        return what;
    }
    return {};
}

// A name nothing has yet: base, else base-2, base-3, ...
std::string free_name(SaveStorage& storage, const std::string& base) {
    if (!storage.exists(base)) return base;
    for (int n = 2; n < 10000; ++n) {
        const std::string name = base + "-" + std::to_string(n);
        if (!storage.exists(name)) return name;
    }
    // Reached when base and the numbers 2 to 9999 are all taken. This name is not tested, so it
    // relies on rename refusing to replace an existing file.
    return base + "-" +
           std::to_string(save_checksum(std::span<const uint8_t>(
               reinterpret_cast<const uint8_t*>(base.data()), base.size())));
}

// Moves a file that could not be used out of the way. Returns the name it is
// kept under, or "" (then `why` says what failed).
std::string move_aside(SaveStorage& storage, const std::string& name, bool unreadable,
                       std::string& why) {
    const std::string stamp = storage.date_stamp();
    // Without a clock, a damaged profile0.dat becomes profile0.dat.damaged, and the next one
    // profile0.dat.damaged-2.
    const std::string base =
        name + (unreadable ? ".unreadable" : ".damaged") + (stamp.empty() ? "" : "-" + stamp);
    const std::string kept = free_name(storage, base);
    if (storage.rename(name, kept, why)) return kept;
    return {};
}

// One candidate read: what it holds once loaded over `start`.
struct Candidate {
    FileState state = FileState::Missing;
    std::string read_error;  // also a note on an Ok read (a file cut at the read limit)
    std::vector<uint8_t> bytes;
    Globals loaded;
    LoadReport report;
    uint64_t sum = 0;
    std::string damage;  // "" when good
};

Candidate try_file(SaveStorage& storage, const std::string& name, const Globals& start,
                   const Checksums& sums) {
    Candidate c;
    c.state = storage.read_state(name, c.bytes, c.read_error);
    if (c.state == FileState::Failed) {
        c.damage = c.read_error.empty() ? "cannot be read" : c.read_error;
        return c;
    }
    // Damage stays empty for a missing file, so callers must test state as well before they take a
    // candidate.
    if (c.state == FileState::Missing) return c;
    // Loading works on a copy, so values from a file that proves bad never reach the caller's
    // globals unless the candidate is taken.
    c.loaded = start;
    c.report = system_load_bytes(c.loaded, c.bytes);
    c.sum = save_checksum(c.bytes);
    c.damage = damage_of(c.report, c.sum, sums);
    return c;
}

bool save_file(const Globals&, SaveStorage& storage, const char* name,
               const std::vector<uint8_t>& bytes, SaveLog* log, SaveNotices* notices) {
    SaveFileGuard& guard = storage.guards[name];
    const std::string off = storage.saving_off_reason();
    if (!off.empty()) {
        note(log,
             std::string("Save failed: ") + name + ": saving is off for this run (" + off + ")");
        return false;
    }
    // Set by a load that could neither use the file nor move it aside; writing now would destroy
    // the only copy.
    if (!guard.blocked.empty()) {
        note(log, std::string("Save failed: ") + name + ": " + guard.blocked);
        return false;
    }
    const uint64_t sum = save_checksum(bytes);
    SaveExtras extras;
    std::vector<uint64_t> sums{sum};
    if (guard.good) {
        // The file there is good: it becomes the backup, and both stay
        // vouched for until the new one is in place.
        extras.backup = std::string(name) + kBackupSuffix;
        // If the old sum is A and the new one B, the list is B, A: it fits the new file and the
        // backup made from the old one.
        sums.push_back(*guard.good);
    } else if (guard.backup) {
        // Nothing good is under the name, but the backup was loaded. No new backup is asked for,
        // so the old one stays, and its sum must stay listed or the next load would reject it.
        sums.push_back(*guard.backup);
    }
    extras.companion = std::string(name) + kChecksumSuffix;
    extras.companion_bytes = checksum_file_bytes(sums);

    std::string error, backup_note;
    if (!storage.write_with(name, bytes, extras, error, &backup_note)) {
        note(log, std::string("Save failed: ") + name + ": " + error);
        // Only the first failure in a row reaches the player; the log gets each one. A successful
        // save clears failing, so a later failure is told again.
        if (!guard.failing) tell(notices, SaveNoticeKind::SaveFailed, file_error_reason(error));
        guard.failing = true;
        return false;
    }
    if (!backup_note.empty()) note(log, std::string("Save: ") + name + ": " + backup_note);
    // The backup's sum moves on only if no note came back; after a failed backup the earlier value
    // is kept.
    if (guard.good && backup_note.empty()) guard.backup = guard.good;
    guard.good = sum;
    guard.failing = false;
    storage.commit();
    return true;
}

}  // namespace

// [SECTION] loading

LoadReport system_load_file(Globals& g, SaveStorage& storage, const std::string& name, SaveLog* log,
                            SaveNotices* notices) {
    SaveFileGuard& guard = storage.guards[name];
    // Whatever an earlier load or save knew is dropped, so a reload can also lift a block.
    guard = {};
    const bool saving_off = !storage.saving_off_reason().empty();
    const std::string backup_name = name + kBackupSuffix;
    // One list serves both the file and its backup, since save_file writes the sums of both into
    // it.
    const Checksums sums = read_checksums(storage, name, log);

    // Moves the globals out of the candidate, so it may be used once per candidate. Until then g
    // is unchanged, and the backup is tried over the same start values as the main file.
    auto take = [&](Candidate& c) {
        g = std::move(c.loaded);
        return c.report;
    };
    auto note_problems = [&](const std::string& file, const Candidate& c) {
        for (const std::string& p : c.report.problems)
            note(log, "Load: " + file + ": " + p);
    };

    Candidate main = try_file(storage, name, g, sums);
    if (main.state == FileState::Ok && !main.read_error.empty())
        note(log, "Load: " + name + ": " + main.read_error);
    if (main.state == FileState::Ok && main.damage.empty()) {
        guard.good = main.sum;
        note_problems(name, main);
        return take(main);
    }

    if (main.state == FileState::Missing) {
        // A run that moved a bad file aside and ended before it saved.
        Candidate backup = try_file(storage, backup_name, g, sums);
        // Nothing usable under either name: g keeps its values and the report says not accepted.
        if (backup.state != FileState::Ok || !backup.damage.empty()) return {};
        note(log, "Load: " + name + " is missing; loaded " + backup_name);
        // good stays empty, so the next save leaves this backup in place instead of replacing it.
        guard.backup = backup.sum;
        return take(backup);
    }

    // The file is there and cannot be used: out of the way with it first.
    const bool unreadable = main.state == FileState::Failed;
    std::string line = "Load: " + name + ": " + main.damage;
    std::string kept;
    // With saving off no file is renamed. No block is needed, because save_file tests the same
    // reason first.
    if (saving_off) {
        line += "; left as it is (saving is off)";
    } else {
        std::string why;
        // The bytes already read stay in main, so they can still be loaded below after the rename.
        kept = move_aside(storage, name, unreadable, why);
        if (kept.empty()) {
            guard.blocked = "the file there could not be used nor moved aside (" + why +
                            "); it is never saved over";
            line += "; could not be moved aside (" + why + "), so it is never saved over";
        } else {
            line += "; kept as " + kept;
        }
    }

    Candidate backup = try_file(storage, backup_name, g, sums);
    LoadReport report;
    if (backup.state == FileState::Ok && backup.damage.empty()) {
        line += "; loaded " + backup_name + " instead";
        note(log, line);
        note_problems(backup_name, backup);
        guard.backup = backup.sum;
        report = take(backup);
        tell(notices, SaveNoticeKind::BackupLoaded, kept.empty() ? name : kept);
    } else {
        if (backup.state != FileState::Missing) {
            // A bad backup is kept too: the next save would replace it.
            line += "; " + backup_name + " is no good either (" + backup.damage + ")";
            std::string why;
            if (!saving_off) {
                const std::string bkept =
                    move_aside(storage, backup_name, backup.state == FileState::Failed, why);
                line += bkept.empty() ? " and stays" : " and is kept as " + bkept;
            }
        }
        // Last resort: a file with the right magic number but a wrong checksum or cut chunks still
        // gives the values read whole. guard.good stays empty, so the next save does not make a
        // backup of it.
        if (main.state == FileState::Ok && main.report.accepted) {
            line += "; loaded what could be read";
            report = take(main);
        } else {
            line += "; the defaults stay";
        }
        note(log, line);
        // An empty kept means the file is still under its own name, so the notice names that;
        // otherwise it names the file moved aside.
        if (kept.empty()) {
            tell(notices, SaveNoticeKind::ProgressLeftInPlace, name);
        } else {
            tell(notices, SaveNoticeKind::ProgressNotLoaded, kept);
        }
    }
    return report;
}

// Loading goes on even when saving is off. Only the profile load sends this notice, so loading
// both files tells the player once.
void system_load_profile(Globals& g, SaveStorage& storage, SaveLog* log, SaveNotices* notices) {
    const std::string off = storage.saving_off_reason();
    if (!off.empty()) {
        note(log, "Saving is off for this run: " + off);
        tell(notices, SaveNoticeKind::SavingOff, off);
    }
    system_load_file(g, storage, kProfileFile, log, notices);
}

void system_load_config(Globals& g, SaveStorage& storage, SaveLog* log, SaveNotices* notices) {
    system_load_file(g, storage, kConfigFile, log, notices);
}

// [SECTION] saving

bool system_save_profile(const Globals& g, SaveStorage& storage, SaveLog* log,
                         SaveNotices* notices) {
    return save_file(g, storage, kProfileFile, system_save_profile_bytes(g), log, notices);
}

bool system_save_config(const Globals& g, SaveStorage& storage, SaveLog* log,
                        SaveNotices* notices) {
    return save_file(g, storage, kConfigFile, system_save_config_bytes(g), log, notices);
}

bool system_delete(Globals& g, SaveStorage& storage, int slot, SaveLog* log, SaveNotices* notices) {
    assert(slot >= 0 && slot < Globals::kSlots && "no such story slot");
    // In builds without asserts a bad slot ends here, with the globals and the file untouched.
    if (slot < 0 || slot >= Globals::kSlots) return false;
    const size_t s = size_t(slot);
    // The slot is cleared in memory first and the whole profile is then written. If that save
    // fails, the slot stays cleared in g while the file still holds it.
    g.save_stage[s] = -1;
    g.save_mode[s] = 0;
    g.save_status_dead[s] = 0;
    g.save_status_time[s] = 0;
    return system_save_profile(g, storage, log, notices);
}

}  // namespace zk
