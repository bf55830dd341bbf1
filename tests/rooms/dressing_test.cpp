// The rooms' decoration follows the dressing rules (tools/rooms/check_decoration.py):
// on the grid, on empty cells, clear of cores, doors, starts and enemies,
// two-cell pieces whole, rubble standing on something.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

namespace {

TEST(RoomDressing, EveryRealRoomKeepsTheDressingRules) {
    namespace fs = std::filesystem;
    const std::string root = ZK_SOURCE_DIR;
    ASSERT_TRUE(fs::exists("/usr/bin/python3")) << "python3 is needed for the dressing check";
    std::string rooms;
    for (const auto& e : fs::directory_iterator(root + "/assets/rooms")) {
        if (e.path().extension() == ".room") rooms += " '" + e.path().string() + "'";
    }
    const std::string out =
        ::testing::TempDir() + "/zk-dressing-" + std::to_string(::getpid()) + ".txt";
    const std::string cmd = "/usr/bin/python3 '" + root + "/tools/rooms/check_decoration.py'" +
                            rooms + " > '" + out + "' 2>&1";
    const int rc = std::system(cmd.c_str());
    EXPECT_EQ(rc, 0) << "see " << out;
}

}  // namespace
