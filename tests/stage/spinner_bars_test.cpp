// The turning bars of sparks of the observatory's hidden passage and the
// witch's lodging, in the rooms themselves: each named placed entity is the
// middle of a stone pillar and carries a bar of seven spinners, and a bar
// stays one straight line of sparks 10 px apart from its centre outwards on
// every frame of a long run, however often it comes round.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "core/game.h"
#include "enemies/missiles.h"
#include "engine/core/world.h"
#include "physics/terrain.h"
#include "platform/headless/headless_platform.h"
#include "player/player.h"
#include "tests/support/headless_game.h"

namespace zk {
namespace {

struct BarCase {
    int placed;    // the placed entity the bar turns round
    double dirpp;  // degrees a frame
};
struct RoomCase {
    const char* room;
    std::vector<BarCase> bars;
};

void PrintTo(const RoomCase& c, std::ostream* os) {
    *os << c.room;
}

const RoomCase kRooms[] = {
    {"rmE03", {{10, 1}, {11, 1}, {12, -1}, {13, 1}}},
    {"rmE05", {{5, 1}, {6, -1}, {7, 1}, {8, 2}}},
};

// Long enough for the slow bars to come round three times and the fast one
// six, through the point where the angle starts again from 0.
constexpr int kRunFrames = 1200;
// Frames the longest spoke (60 px at 2 px a frame) takes to open out.
constexpr int kOpenFrames = 30;

class SpinnerBars : public ::testing::TestWithParam<RoomCase> {
  protected:
    HeadlessPlatform platform{HeadlessConfig{}};
    Game game{platform, GameOptions{}};
};

TEST_P(SpinnerBars, EachPillarCarriesAStraightBarThatTurnsAsOne) {
    const RoomCase& c = GetParam();
    ASSERT_TRUE(test::boot(game));
    const int index = game.room_index(c.room);
    ASSERT_GE(index, 0) << c.room;
    game.world.start_room(index);
    ASSERT_EQ(game.world.room_name(), c.room) << "the room loaded as a stand-in";
    // Nobody strikes a core: the room is never cleared under the bars.
    if (objPlayer* hero = game.world.first<objPlayer>()) hero->destroy();

    struct Bar {
        BarCase want;
        InstanceId centre;
        std::vector<objEnmis_spin*> spokes;  // by their length
    };
    std::vector<Bar> bars;
    int spinners = 0;
    game.world.with<objEnmis_spin>([&](objEnmis_spin&) { ++spinners; });
    EXPECT_EQ(spinners, int(7 * c.bars.size())) << "spinners hung on anything else";
    for (const BarCase& b : c.bars) {
        SCOPED_TRACE("placed entity " + std::to_string(b.placed));
        Instance* centre = game.world.placed_entity(b.placed);
        ASSERT_NE(centre, nullptr);
        // The bar turns round the middle of a pillar: every cell touching its
        // centre is wall.
        EXPECT_TRUE(centre->kind->is_a(kind_of<objWall>())) << centre->kind->name;
        for (double dx : {-10.0, 10.0})
            for (double dy : {-10.0, 10.0})
                EXPECT_NE(game.world.position(centre->x + dx, centre->y + dy, kind_of<objWall>()),
                          nullptr)
                    << "no wall at " << dx << ", " << dy << " from the bar's centre";
        Bar bar{b, centre->id, std::vector<objEnmis_spin*>(7, nullptr)};
        game.world.with<objEnmis_spin>([&](objEnmis_spin& s) {
            if (s.p != centre->id) return;
            const int n = int(std::lround(s.dislimit / 10));
            ASSERT_TRUE(n >= 0 && n < 7 && s.dislimit == 10.0 * n) << s.dislimit;
            EXPECT_EQ(bar.spokes[size_t(n)], nullptr) << "two spokes of length " << s.dislimit;
            bar.spokes[size_t(n)] = &s;
            EXPECT_DOUBLE_EQ(s.dir, 90);
            EXPECT_DOUBLE_EQ(s.dirpp, b.dirpp);
            EXPECT_DOUBLE_EQ(s.dispp, 2);
            EXPECT_DOUBLE_EQ(s.center, 0);
            EXPECT_EQ(s.destroyable, 0) << "the hero's hit must not break a bar";
            EXPECT_TRUE(s.has_look("sprEnMis2"));
        });
        for (objEnmis_spin* s : bar.spokes)
            ASSERT_NE(s, nullptr) << "a bar is missing a spoke";
        bars.push_back(bar);
    }

    // Where each bar points (degrees, counter-clockwise) and how far it has
    // turned in all, followed frame by frame.
    std::vector<double> last(bars.size(), 90), turned(bars.size(), 0);
    for (int f = 1; f <= kRunFrames; ++f) {
        step_game(game);
        for (size_t b = 0; b < bars.size(); ++b) {
            Bar& bar = bars[b];
            const Instance* centre = game.world.find(bar.centre);
            ASSERT_NE(centre, nullptr);
            const objEnmis_spin& tip = *bar.spokes[6];
            const double tx = tip.x - centre->x, ty = centre->y - tip.y;
            const double reach = std::hypot(tx, ty);
            ASSERT_GT(reach, 1) << "frame " << f;
            for (int n = 0; n < 7; ++n) {
                const objEnmis_spin& s = *bar.spokes[size_t(n)];
                ASSERT_TRUE(game.world.find(s.id)) << "a spoke went, frame " << f;
                const double sx = s.x - centre->x, sy = centre->y - s.y;
                // On the tip's line, on its side of the centre.
                EXPECT_NEAR((sx * ty - sy * tx) / reach, 0, 1e-6)
                    << c.room << " entity " << bar.want.placed << " spoke " << n << " frame " << f;
                EXPECT_GE(sx * tx + sy * ty, -1e-6) << "spoke " << n << " frame " << f;
                const double want = f >= kOpenFrames ? 10.0 * n : std::min(10.0 * n, 2.0 * f);
                EXPECT_NEAR(std::hypot(sx, sy), want, 1e-6)
                    << c.room << " entity " << bar.want.placed << " spoke " << n << " frame " << f;
            }
            const double a = std::atan2(ty, tx) * 180 / 3.14159265358979323846;
            double step = a - last[b];
            while (step > 180)
                step -= 360;
            while (step < -180)
                step += 360;
            turned[b] += step;
            last[b] = a;
        }
        if (HasFailure()) return;
    }
    // Each bar has turned its own way at its own rate (where its angle
    // starts again from 0 it may hold still for a frame, once a turn).
    for (size_t b = 0; b < bars.size(); ++b) {
        const double rate = std::fabs(bars[b].want.dirpp);
        const double turns = std::ceil((90 + rate * kRunFrames) / 360);
        EXPECT_NEAR(turned[b], bars[b].want.dirpp * kRunFrames, rate * turns + 1e-6)
            << c.room << " entity " << bars[b].want.placed;
    }
}

INSTANTIATE_TEST_SUITE_P(Rooms, SpinnerBars, ::testing::ValuesIn(kRooms),
                         [](const ::testing::TestParamInfo<RoomCase>& info) {
                             return std::string(info.param.room);
                         });

}  // namespace
}  // namespace zk
