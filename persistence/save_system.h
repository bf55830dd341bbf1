#pragma once
// The save points' entry: load both files at boot, rewrite one whole whenever
// one of its values changes. A failed write is reported and the game goes on
// with its globals; the old file stays as it was.
#include <string>
#include <vector>

#include "state/globals.h"
#include "persistence/save_format.h"
#include "persistence/save_storage.h"

namespace zk {

inline constexpr const char* kProfileFile = "profile0.dat";
inline constexpr const char* kConfigFile = "config0.dat";

// Lines for the debug log; nullptr drops them.
using SaveLog = std::vector<std::string>;

// A missing file does nothing; a file too short or with another magic number
// is ignored; anything else is loaded as far as it goes.
LoadReport system_load_file(Globals& g, SaveStorage& storage, const std::string& name,
                            SaveLog* log = nullptr);
void system_load_profile(Globals& g, SaveStorage& storage, SaveLog* log = nullptr);
void system_load_config(Globals& g, SaveStorage& storage, SaveLog* log = nullptr);

// Each returns whether the file was written; false leaves the old file.
bool system_save_profile(const Globals& g, SaveStorage& storage, SaveLog* log = nullptr);
bool system_save_config(const Globals& g, SaveStorage& storage, SaveLog* log = nullptr);

// Empties one story slot (stage -1, mode 0, deaths 0, time 0) and saves the
// profile; clear results, flags, counters and scores stay.
bool system_delete(Globals& g, SaveStorage& storage, int slot, SaveLog* log = nullptr);

}  // namespace zk
