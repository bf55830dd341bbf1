// Feeds arbitrary bytes to both save-file loaders, as boot would find them on
// disk, and checks that whatever they accepted saves and loads back the same.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "persistence/save_format.h"
#include "persistence/save_system.h"
#include "state/globals.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zk::Rng rng(1);
    zk::Globals g;
    g.reset_to_boot_defaults(rng);

    zk::MemoryStorage storage;
    storage.files[zk::kProfileFile].assign(data, data + size);
    storage.files[zk::kConfigFile].assign(data, data + size);
    zk::SaveLog log;
    zk::system_load_profile(g, storage, &log);
    zk::system_load_config(g, storage, &log);

    const std::vector<uint8_t> profile = zk::system_save_profile_bytes(g);
    const std::vector<uint8_t> config = zk::system_save_config_bytes(g);
    zk::Globals back;
    back.reset_to_boot_defaults(rng);
    const zk::LoadReport pr = zk::system_load_bytes(back, profile);
    const zk::LoadReport cr = zk::system_load_bytes(back, config);
    // What the game writes it must read without complaint, and unchanged.
    if (!pr.problems.empty() || !cr.problems.empty()) __builtin_trap();
    if (zk::system_save_profile_bytes(back) != profile) __builtin_trap();
    if (zk::system_save_config_bytes(back) != config) __builtin_trap();
    return 0;
}
