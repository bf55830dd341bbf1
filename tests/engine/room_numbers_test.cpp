// Numbers in room files that a hand edit can get wrong: not-a-number,
// infinities and values so large that a pixel box or an int overflows. The
// parser and the settings must turn them away with a report, never hand
// them on to the entities.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/room.h"
#include "engine/core/world.h"

namespace zk {
namespace {

class tstNumbers : public Instance {
    ZK_KIND_BODY(tstNumbers)
  public:
    int count = 7;
    double rate = 0.5;
    void on_create() override { set_mask_box(0, 0, 9, 9); }
    void fields(FieldVisitor& v) override {
        v.field("count", count);
        v.field("rate", rate);
    }
};
ZK_KIND_ROOT(tstNumbers);

struct BadRoomCase {
    const char* what;
    const char* text;
    const char* error;  // the one report expected
};

class RoomNumbers : public testing::TestWithParam<BadRoomCase> {};

TEST_P(RoomNumbers, AreReportedAndTheLineSkipped) {
    const BadRoomCase& c = GetParam();
    std::vector<std::string> errors;
    RoomDef d = parse_room(c.text, "rmNumbers", nullptr, errors);
    ASSERT_EQ(errors.size(), 1u) << c.what;
    EXPECT_EQ(errors[0], c.error) << c.what;
    EXPECT_TRUE(d.entities.empty()) << c.what;
    // A size that was refused leaves the room as big as its grid (none here).
    EXPECT_EQ(d.width, 0) << c.what;
    EXPECT_EQ(d.height, 0) << c.what;
}

// The first case is the input that stopped the room fuzzer: the hero at
// "nan nan" reached int conversions of his box.
INSTANTIATE_TEST_SUITE_P(
    Cases, RoomNumbers,
    testing::Values(
        BadRoomCase{"nan position", "[entities]\nobjPlayer nan nan\n",
                    "line 2: entity lines are: KIND X Y [key=value ...]"},
        BadRoomCase{"infinite position", "[entities]\ntstNumbers inf -inf\n",
                    "line 2: entity lines are: KIND X Y [key=value ...]"},
        BadRoomCase{"far position", "[entities]\ntstNumbers 1e300 0\n",
                    "line 2: entity position is more than 1000000 px from the room's corner"},
        BadRoomCase{"just past the limit", "[entities]\ntstNumbers 0 -1000001\n",
                    "line 2: entity position is more than 1000000 px from the room's corner"},
        BadRoomCase{"nan size", "size = nan nan\n",
                    "line 1: size wants two positive numbers: size = WIDTH HEIGHT"}),
    [](const testing::TestParamInfo<BadRoomCase>& i) { return std::to_string(i.index); });

TEST(RoomNumbersFar, OffScreenPositionsWithinTheLimitStay) {
    std::vector<std::string> errors;
    RoomDef d = parse_room("[entities]\ntstNumbers -1000000 1000000\ntstNumbers -40 400.5\n",
                           "rmNumbers", nullptr, errors);
    EXPECT_TRUE(errors.empty());
    ASSERT_EQ(d.entities.size(), 2u);
    EXPECT_EQ(d.entities[0].x, -1000000);
    EXPECT_EQ(d.entities[1].y, 400.5);
}

// Settings reach int fields and the instance's scales and timers: values no
// setting can mean are reported and leave the field as it was.
TEST(RoomNumbersSettings, OutOfRangeValuesAreRefused) {
    World w;
    std::vector<std::string> log;
    w.log = [&](const std::string& l) { log.push_back(l); };
    RoomDef d;
    d.name = "rmNumbers";
    PlacedEntity e;
    e.kind = "tstNumbers";
    e.x = 10;
    e.y = 20;
    e.settings = {{"count", "1e300"}, {"rate", "nan"}, {"xscale", "inf"}, {"x", "-1e7"},
                  {"timer0", "3e9"},  {"count", "12"}, {"rate", "-1e6"},  {"yscale", "1e6"}};
    d.entities.push_back(e);
    w.start_room_def(d);
    auto* n = dynamic_cast<tstNumbers*>(w.placed_entity(0));
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->count, 12);
    EXPECT_EQ(n->rate, -1e6);
    EXPECT_EQ(double(n->image_xscale), 1);
    EXPECT_EQ(double(n->image_yscale), 1e6);
    EXPECT_EQ(double(n->x), 10);
    const std::vector<std::string> want = {
        "settings of tstNumbers: count=1e300 is not valid",
        "settings of tstNumbers: rate=nan is not valid",
        "settings of tstNumbers: xscale=inf is not valid",
        "settings of tstNumbers: x=-1e7 is not valid",
        "settings of tstNumbers: timer0=3e9 is not valid",
    };
    EXPECT_EQ(log, want);
}

}  // namespace
}  // namespace zk
