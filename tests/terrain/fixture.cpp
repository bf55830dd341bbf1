/*
 * Storage for the platform and game a suite's tests share.
 */
#include "tests/terrain/fixture.h"

namespace zk {

// Null until suite setup.
HeadlessPlatform* TerrainGame::platform_ = nullptr;
Game* TerrainGame::game_ = nullptr;

}  // namespace zk
