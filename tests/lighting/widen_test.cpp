// The room light widens each row of its quarter-size map to the view's
// width two pixels at a time; every pixel must be the one the one-pixel
// form gives, the clamped ends of the row included, at every scale.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/rng.h"
#include "play/lighting/room_light.h"

namespace zk {
namespace {

struct WidenCase {
    const char* name;
    int view_width, map_width, level;
};

class WidenedMapRows : public ::testing::TestWithParam<WidenCase> {};

TEST_P(WidenedMapRows, AreTheOnePixelFormsPixels) {
    const WidenCase& c = GetParam();
    std::vector<objRoomLight::Tap> taps;
    std::vector<uint16_t> weights;
    objRoomLight::make_taps(c.view_width, c.map_width, c.level, taps);
    objRoomLight::tap_weights(taps, weights);
    ASSERT_EQ(taps.size(), size_t(c.view_width));
    Rng rng(uint64_t(c.view_width * 31 + c.level));
    for (int row = 0; row < 20; ++row) {
        std::vector<uint8_t> map(size_t(c.map_width) * 4);
        for (uint8_t& b : map)
            b = uint8_t(rng.random(256));
        if (row == 0) map.assign(map.size(), 255);  // the brightest sums
        std::vector<uint8_t> whole(size_t(c.view_width) * 4), single(whole.size());
        objRoomLight::widen_row(whole.data(), map.data(), taps.data(), weights.data(),
                                c.view_width);
        for (int x = 0; x < c.view_width; ++x)
            objRoomLight::widen_row(&single[size_t(x) * 4], map.data(), &taps[size_t(x)],
                                    &weights[size_t(x) * 8], 1);
        ASSERT_EQ(whole, single) << c.name << " row " << row;
        // The one-pixel form itself, at a pixel well inside: between its two
        // map pixels by the tap's weight.
        const objRoomLight::Tap t = taps[size_t(c.view_width / 2)];
        const uint8_t* a = &map[size_t(t.a) * 4];
        const uint8_t* b = &map[size_t(t.b) * 4];
        EXPECT_EQ(single[size_t(c.view_width / 2) * 4 + 1],
                  uint8_t((a[1] * (256 - t.w) + b[1] * t.w + 128) >> 8));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Light, WidenedMapRows,
    ::testing::Values(WidenCase{"the_view", 288, 72, 4}, WidenCase{"a_wide_view", 640, 160, 4},
                      WidenCase{"an_odd_view", 287, 72, 4}, WidenCase{"level_3", 288, 96, 3},
                      WidenCase{"level_2", 101, 51, 2}, WidenCase{"one_pixel_map", 12, 1, 4}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zk
