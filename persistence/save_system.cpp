#include "persistence/save_system.h"

#include <cassert>

namespace zk {

namespace {

void note(SaveLog* log, std::string line) {
    if (log) log->push_back(std::move(line));
}

bool save_file(SaveStorage& storage, const char* name, const std::vector<uint8_t>& bytes,
               SaveLog* log) {
    std::string error;
    if (!storage.write(name, bytes, &error)) {
        note(log, std::string("Save failed: ") + name + ": " + error);
        return false;
    }
    storage.commit();
    return true;
}

}  // namespace

LoadReport system_load_file(Globals& g, SaveStorage& storage, const std::string& name,
                            SaveLog* log) {
    std::string error;
    auto bytes = storage.read(name, &error);
    if (!error.empty()) note(log, "Load: " + name + ": " + error);
    if (!bytes) return {};
    LoadReport report = system_load_bytes(g, *bytes);
    for (const std::string& p : report.problems)
        note(log, "Load: " + name + ": " + p);
    return report;
}

void system_load_profile(Globals& g, SaveStorage& storage, SaveLog* log) {
    system_load_file(g, storage, kProfileFile, log);
}

void system_load_config(Globals& g, SaveStorage& storage, SaveLog* log) {
    system_load_file(g, storage, kConfigFile, log);
}

bool system_save_profile(const Globals& g, SaveStorage& storage, SaveLog* log) {
    return save_file(storage, kProfileFile, system_save_profile_bytes(g), log);
}

bool system_save_config(const Globals& g, SaveStorage& storage, SaveLog* log) {
    return save_file(storage, kConfigFile, system_save_config_bytes(g), log);
}

bool system_delete(Globals& g, SaveStorage& storage, int slot, SaveLog* log) {
    assert(slot >= 0 && slot < Globals::kSlots && "no such story slot");
    if (slot < 0 || slot >= Globals::kSlots) return false;
    const size_t s = size_t(slot);
    g.save_stage[s] = -1;
    g.save_mode[s] = 0;
    g.save_status_dead[s] = 0;
    g.save_status_time[s] = 0;
    return system_save_profile(g, storage, log);
}

}  // namespace zk
