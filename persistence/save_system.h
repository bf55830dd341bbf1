#pragma once
// The save points' entry: load both files at boot, rewrite one whole whenever
// one of its values changes. A failed write is reported and the game goes on
// with its globals; the old file stays as it was.
//
// Nothing the game could not use is ever written over. A file that is there
// but cannot be read (no permission, a FIFO, a device, a link loop) or is
// rejected (another magic number, cut short, damaged chunks, or bytes that
// differ from the checksum the game wrote beside it) is renamed out of the
// way with the date ("profile0.dat.damaged-20261224", a counter added when
// the name is taken), the backup is loaded in its place where it is good,
// and the player is told. Where it cannot be moved, the file is left and
// never saved over.
//
// Every save first keeps the last good file as "<name>.bak" and writes the
// checksums the file may have ("<name>.sum": the new bytes', the old
// file's and the backup's, FNV-1a 64) before the new file replaces the old,
// so a crash at any step leaves a good file or a good backup, and a file
// changed behind the game's back is noticed. A file without a checksum file
// (written by another build) is taken as it is. The formats of the save
// files themselves are unchanged.
#include <string>
#include <vector>

#include "persistence/save_format.h"
#include "persistence/save_storage.h"
#include "state/globals.h"

namespace zk {

inline constexpr const char* kProfileFile = "profile0.dat";
inline constexpr const char* kConfigFile = "config0.dat";
inline constexpr const char* kBackupSuffix = ".bak";
inline constexpr const char* kChecksumSuffix = ".sum";

// Lines for the debug log; nullptr drops them.
using SaveLog = std::vector<std::string>;

// What the player must hear about his save files.
enum class SaveNoticeKind {
    ProgressNotLoaded,    // the file could not be used; value: the name it is kept under
    BackupLoaded,         // the backup was loaded instead; value: where the bad file is kept
    ProgressLeftInPlace,  // could not be used nor moved; value: its name (never saved over)
    SaveFailed,           // value: the short reason ("disk full")
    SavingOff,            // another instance holds the save folder
};
struct SaveNotice {
    SaveNoticeKind kind;
    std::string value;
};
using SaveNotices = std::vector<SaveNotice>;

// FNV-1a 64 of the bytes: the checksum kept beside each file.
uint64_t save_checksum(std::span<const uint8_t> bytes);
// The checksum file's text and its reading (false: not one of ours).
std::vector<uint8_t> checksum_file_bytes(const std::vector<uint64_t>& sums);
bool parse_checksum_file(std::span<const uint8_t> bytes, std::vector<uint64_t>& sums);

// Loads one file as boot does (see above). A missing file with no backup
// does nothing. The report is that of what was loaded.
LoadReport system_load_file(Globals& g, SaveStorage& storage, const std::string& name,
                            SaveLog* log = nullptr, SaveNotices* notices = nullptr);
// The profile's load also tells the player when saving is off for the run.
void system_load_profile(Globals& g, SaveStorage& storage, SaveLog* log = nullptr,
                         SaveNotices* notices = nullptr);
void system_load_config(Globals& g, SaveStorage& storage, SaveLog* log = nullptr,
                        SaveNotices* notices = nullptr);

// Each returns whether the file was written; false leaves the old file. The
// first failure after a good save is a notice for the player.
bool system_save_profile(const Globals& g, SaveStorage& storage, SaveLog* log = nullptr,
                         SaveNotices* notices = nullptr);
bool system_save_config(const Globals& g, SaveStorage& storage, SaveLog* log = nullptr,
                        SaveNotices* notices = nullptr);

// Empties one story slot (stage -1, mode 0, deaths 0, time 0) and saves the
// profile; clear results, flags, counters and scores stay.
bool system_delete(Globals& g, SaveStorage& storage, int slot, SaveLog* log = nullptr,
                   SaveNotices* notices = nullptr);

}  // namespace zk
