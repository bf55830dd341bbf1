#pragma once
// Achievements and the store's statistics: which achievements a progress
// report clears and how each is named on the store the game runs on.
//
// What an unlock or a statistic then does is the provider's: on the desktop
// our own store (services/achievements/store.h) keeps them in the save
// folder and shows the card; on phones the platform's service takes them;
// the console and other systems have none. A store's own provider slots in
// as one more AchievementProvider.
#include <string>

#include "core/services.h"
#include "services/achievements/store.h"

namespace zk {

class Game;

class AchievementProvider {
  public:
    virtual ~AchievementProvider() = default;
    // Achievement n, by the platform's identifier.
    virtual void unlock(Game& g, int n, const std::string& id) = 0;
    virtual void stat_set(Game& g, const std::string& name, int value) = 0;
};

// The desktop: our own store, the card on a first unlock, and the
// platform's achievement calls (where a store's service would answer).
class DesktopAchievements final : public AchievementProvider {
  public:
    void unlock(Game& g, int n, const std::string& id) override;
    void stat_set(Game& g, const std::string& name, int value) override;
    AchievementStore store;
};

// Phones: the platform's service, at 100 percent.
class PlatformAchievements final : public AchievementProvider {
  public:
    void unlock(Game& g, int n, const std::string& id) override;
    void stat_set(Game& g, const std::string& name, int value) override;
};

void achievement_report(Game& g, Progress kind, int value);
void achievement_clear(Game& g, int n);
std::string achievement_platform_id(int runtime_type, int n);
// The statistic a kind sets on the desktop, null for none.
const char* achievement_stat_name(Progress kind);

// The provider of one game (made by the services layer); null where the
// platform has no achievements.
AchievementProvider* achievement_provider(Game& g);
DesktopAchievements* achievement_desktop(Game& g);  // null off the desktop

}  // namespace zk
