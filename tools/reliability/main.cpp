// Saving under fire: writers that save the profile over and over (to be
// killed at any moment by the scripts beside this file) and a checker that
// says whether what is left in the folder is whole.
//
//   reliability save DIR            the game's way: the platform's save folder,
//                                   its lock, backup and checksum file
//   reliability save-unlocked DIR   the same protocol without the lock, so two
//                                   writers really race over the same files
//   reliability check DIR           prints "good K", "none" or "damaged: why";
//                                   exit 0, 0 and 1
//
// Save number K holds a pattern the checker can recognise whole: slot 0 at
// floor K, and floors 101.. up to a count that depends on K cleared.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "persistence/save_storage.h"
#include "persistence/save_system.h"
#include "platform/headless/headless_platform.h"

namespace {

using namespace zk;

Globals generation(int k) {
    Rng rng(1);
    Globals g;
    g.reset_to_boot_defaults(rng);
    g.save_stage[0] = k;
    const int floors = 1 + k % 13;
    for (int f = 1; f <= floors; ++f)
        g.stage_map[f * 100 + 1] = 1 + (k + f) % 2;
    return g;
}

bool matches(const Globals& g, int k) {
    return g.stage_map == generation(k).stage_map;
}

int save_loop(SaveStorage& storage) {
    Rng rng(1);
    Globals g;
    g.reset_to_boot_defaults(rng);
    system_load_profile(g, storage);  // as boot: learns which file is good
    for (int k = g.save_stage[0] > 0 ? g.save_stage[0] + 1 : 1;; ++k)
        system_save_profile(generation(k), storage);
}

int check(const std::string& dir) {
    // Never move anything here: the checker only looks.
    struct LookOnly : DirectoryStorage {
        using DirectoryStorage::DirectoryStorage;
        std::string saving_off_reason() override { return "checking"; }
    } look(dir);
    Rng rng(1);
    Globals g;
    g.reset_to_boot_defaults(rng);
    SaveLog log;
    SaveNotices notices;
    system_load_profile(g, look, &log, &notices);
    std::string why;
    for (const SaveNotice& n : notices)
        if (n.kind != SaveNoticeKind::SavingOff) why += " notice " + std::to_string(int(n.kind));
    for (const std::string& l : log)
        if (l.rfind("Saving is off", 0) != 0) why += " | " + l;
    if (g.save_stage[0] < 0) {
        if (!why.empty()) {
            std::printf("damaged:%s\n", why.c_str());
            return 1;
        }
        std::printf("none\n");
        return 0;
    }
    if (!matches(g, g.save_stage[0]))
        why += " | the floors do not match save " + std::to_string(g.save_stage[0]);
    if (!why.empty()) {
        std::printf("damaged:%s\n", why.c_str());
        return 1;
    }
    std::printf("good %d\n", g.save_stage[0]);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: reliability save|save-unlocked|check DIR\n");
        return 2;
    }
    const std::string mode = argv[1], dir = argv[2];
    if (mode == "check") return check(dir);
    if (mode == "save") {
        HeadlessConfig cfg;
        cfg.save_dir = dir;
        HeadlessPlatform platform(cfg);
        PlatformStorage storage(platform);
        if (!platform.saving_off_reason().empty()) {
            std::printf("saving off: %s\n", platform.saving_off_reason().c_str());
            std::fflush(stdout);
        }
        return save_loop(storage);
    }
    if (mode == "save-unlocked") {
        DirectoryStorage storage(dir);
        return save_loop(storage);
    }
    std::fprintf(stderr, "reliability: unknown mode %s\n", mode.c_str());
    return 2;
}
