// The registry as the linked game leaves it: every contact rule reaches a
// registered kind, and every role a layer declares is played by a kind,
// except the roles whose kind is still to be built.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "core/messages.h"
#include "engine/core/kind.h"

namespace zk {
namespace {

// Roles that lower layers already ask for but whose kind is not built yet.
// A role leaves this list the day its kind plays it.
const std::set<std::string> kRolesToBeBuilt = {
    // the HUD's pieces
};

TEST(Registry, EveryContactRuleReachesARegisteredKind) {
    KindRegistry::global().finalize();
    std::string list;
    for (const std::string& u : KindRegistry::global().unresolved())
        list += "\n  " + u;
    EXPECT_TRUE(KindRegistry::global().unresolved().empty())
        << "contact rules whose kind is not registered (they never fire):" << list;
}

TEST(Registry, EveryDeclaredRoleIsPlayedByARegisteredKind) {
    KindRegistry::global().finalize();
    ASSERT_FALSE(role_table().empty()) << "no roles declared at all";
    for (const RoleInfo& r : role_table()) {
        const bool to_be_built = kRolesToBeBuilt.count(r.role) > 0;
        if (r.kind_name.empty()) {
            EXPECT_TRUE(to_be_built) << r.role << " is played by no kind";
            continue;
        }
        EXPECT_NE(KindRegistry::global().find(r.kind_name), nullptr)
            << r.role << " is played by " << r.kind_name << ", which is not registered";
        EXPECT_FALSE(to_be_built) << r.role << " is played by " << r.kind_name
                                  << " now: take it off the list of roles to be built";
    }
    for (const std::string& role : kRolesToBeBuilt) {
        const bool declared = std::any_of(role_table().begin(), role_table().end(),
                                          [&](const RoleInfo& r) { return r.role == role; });
        EXPECT_TRUE(declared) << role << " is on the list of roles to be built but not declared";
    }
}

// The table above only sees roles that reached role_table(); every ZK_ROLE in
// the game's sources must be there, so none is left out of the check.
TEST(Registry, EveryRoleInTheSourcesIsDeclared) {
    namespace fs = std::filesystem;
    const fs::path root = ZK_SOURCE_DIR;
    const std::regex role_line(R"(^\s*ZK_ROLE\((\w+)\);)");
    int found = 0;
    for (const char* layer : {"engine", "state", "persistence", "core", "physics", "player",
                              "stage", "enemies", "play", "frontend", "services"}) {
        ASSERT_TRUE(fs::is_directory(root / layer)) << (root / layer);
        for (const auto& entry : fs::recursive_directory_iterator(root / layer)) {
            if (entry.path().extension() != ".h") continue;
            std::ifstream in(entry.path());
            std::string line;
            while (std::getline(in, line)) {
                std::smatch m;
                if (!std::regex_search(line, m, role_line)) continue;
                ++found;
                const std::string role = m[1];
                const bool declared =
                    std::any_of(role_table().begin(), role_table().end(),
                                [&](const RoleInfo& r) { return r.role == role; });
                EXPECT_TRUE(declared)
                    << role << " (" << entry.path().string() << ") is not in the role table";
            }
        }
    }
    EXPECT_GT(found, 0) << "no ZK_ROLE found under " << root;
}

}  // namespace
}  // namespace zk
