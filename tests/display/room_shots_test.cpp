// The runner's room pictures: every room of the room order from the logo on
// (the rooms before it are boot itself), one PNG each at the run's display,
// and with --room-shots-all at each of the eight store sizes, each picture
// the size of the view that display gets.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/floors/room_order.h"
#include "engine/render/png.h"
#include "play/debug/screenshots.h"

namespace zk {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> rooms_from_the_logo() {
    const RoomOrder order =
        RoomOrder::from_file(std::string(ZK_SOURCE_DIR) + "/assets/rooms/order.txt");
    std::vector<std::string> names = order.names();
    const int logo = order.index_of("rmLogo");
    EXPECT_GE(logo, 0);
    names.erase(names.begin(), names.begin() + std::max(0, logo));
    return names;
}

void expect_pictures(const fs::path& dir, const std::vector<std::string>& rooms, int w, int h) {
    int missing = 0, wrong = 0;
    for (const std::string& r : rooms) {
        const auto bytes = read_file_bytes((dir / (r + ".png")).string());
        if (!bytes) {
            ++missing;
            continue;
        }
        const auto img = decode_png(*bytes);
        if (!img || img->w != w || img->h != h) ++wrong;
    }
    EXPECT_EQ(missing, 0) << dir;
    EXPECT_EQ(wrong, 0) << dir << ": pictures not " << w << "x" << h;
    int files = 0;
    for (const auto& e : fs::directory_iterator(dir))
        files += e.path().extension() == ".png";
    EXPECT_EQ(files, int(rooms.size())) << dir;
}

TEST(RoomShots, EveryRoomAtTheDisplayAndAtEveryStoreSize) {
    const fs::path dir = fs::path(testing::TempDir()) / "zk-room-shots";
    fs::remove_all(dir);
    const std::string cmd = std::string(ZK_BINARY_DIR) + "/zarkenly-sim --quiet --room-shots-all " +
                            dir.string() + " --room-shots-frames 2";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    const std::vector<std::string> rooms = rooms_from_the_logo();
    ASSERT_GT(rooms.size(), 100u);
    expect_pictures(dir, rooms, 288, 360);
    for (int i = 0; i < kScreenshotSizes; ++i) {
        int vw = 0, vh = 0;
        screenshot_view_size(kScreenshotSize[i].width, kScreenshotSize[i].height, vw, vh);
        expect_pictures(dir / screenshot_folder_name(i), rooms, vw, vh);
    }
    fs::remove_all(dir);
}

}  // namespace
}  // namespace zk
