// The input guide at the foot of the menus shows the keys the player uses:
// while a job keeps its key the strip's own mark shows; once the player has
// moved it, the guide prints the new key's name on a blank key, and the line
// grows to hold it.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/key_codes.h"
#include "frontend/widgets/panel.h"
#include "persistence/input_bindings.h"
#include "platform/headless/headless_platform.h"
#include "tests/support/headless_game.h"

namespace zk {
namespace {

// Checks the text the input guide prints in place of a strip's own mark, and the width this text
// adds to the line. Each test works on a freshly booted headless game: it writes the live bindings
// in the preferences, then asks the guide's functions for a label or a width, with no key ever
// pressed. An empty label means that the strip's own mark stays. The game is built on the
// platform, so the platform is declared first and, members being destroyed in reverse, outlives
// it.
class GuideMarks : public ::testing::Test {
  protected:
    void SetUp() override {
        platform_ = std::make_unique<HeadlessPlatform>(HeadlessConfig{});
        game_ = std::make_unique<Game>(*platform_, GameOptions{});
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests may take a
        // booted game for granted.
        ASSERT_TRUE(test::boot(*game_));
    }
    Game& g() { return *game_; }
    const Sprite* strip(const char* name) { return g().sprites.find(name); }
    std::unique_ptr<HeadlessPlatform> platform_;
    std::unique_ptr<Game> game_;
};

TEST_F(GuideMarks, AMovedJobShowsTheNameOfItsNewKeyOrButton) {
    ASSERT_NE(g().sprites.find("sprUIInputGuideCap"), nullptr);
    ASSERT_NE(g().sprites.find("sprFontKeycap"), nullptr);
    const int c = key_code_from_name("c"), space = key_code_from_name("space");
    const int w = key_code_from_name("w"), a = key_code_from_name("a");
    const int s = key_code_from_name("s"), d = key_code_from_name("d");
    // Pad buttons as the bindings store them. The cases expect 13 to read RB and, on the
    // PlayStation strip, 10 to read Square.
    constexpr int kRightShoulder = 13, kWest = 10;
    struct Case {
        const char* what;
        const char* strip;
        // A plain function pointer, so the lambdas below cannot capture the key codes. They arrive
        // as arguments in the order c, space, w, a, s, d.
        void (*bind)(InputBindings&, int, int, int, int, int, int);
        const char* move;
        const char* confirm;
        const char* cancel;
    };
    const Case cases[] = {
        {"the defaults", "sprUIInputGuide", [](InputBindings&, int, int, int, int, int, int) {}, "",
         "", ""},
        {"confirm on C", "sprUIInputGuide",
         [](InputBindings& b, int c, int, int, int, int, int) { b.keys[kBindConfirm] = c; }, "",
         "C", ""},
        {"back letter on Space", "sprUIInputGuide",
         [](InputBindings& b, int, int sp, int, int, int, int) { b.keys[kBindCancel] = sp; }, "",
         "", "Space"},
        {"steering on WASD", "sprUIInputGuide",
         [](InputBindings& b, int, int, int w, int a, int s, int d) {
             // The label joins the directions as up, left, down, right. One changed direction
             // spells out all four: the next case unbinds up alone and expects a dash before the
             // other names.
             b.keys[kBindUp] = w;
             b.keys[kBindLeft] = a;
             b.keys[kBindDown] = s;
             b.keys[kBindRight] = d;
         },
         "W/A/S/D", "", ""},
        {"one direction off", "sprUIInputGuide",
         [](InputBindings& b, int, int, int, int, int, int) { b.keys[kBindUp] = kBindNone; },
         "-/Left/Down/Right", "", ""},
        // The keyboard's moves do not touch the pad's marks, and the other
        // way round.
        {"a pad, keys moved", "sprUIInputGuidePad",
         [](InputBindings& b, int c, int, int, int, int, int) { b.keys[kBindConfirm] = c; }, "", "",
         ""},
        {"a pad, confirm on RB", "sprUIInputGuidePad",
         [](InputBindings& b, int, int, int, int, int, int) {
             b.pad[kBindConfirm] = kRightShoulder;
         },
         "", "RB", ""},
        {"a PlayStation pad, back on Square", "sprUIInputGuidePadPS",
         [](InputBindings& b, int, int, int, int, int, int) { b.pad[kBindCancel] = kWest; }, "", "",
         "Square"},
        // The console's own marks stay: its buttons are its buttons.
        {"the console", "sprUIInputGuideConsole",
         [](InputBindings& b, int, int, int, int, int, int) {
             // The same change that gives RB on the ordinary pad strip must leave this strip's
             // label empty.
             b.pad[kBindConfirm] = kRightShoulder;
         },
         "", "", ""},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // Without this reset, C on confirm from the second case would still show in the third.
        g().preferences.bindings = InputBindings::defaults();
        k.bind(g().preferences.bindings, c, space, w, a, s, d);
        const Sprite* st = strip(k.strip);
        ASSERT_NE(st, nullptr);
        // All three jobs are asked for in each case, which also proves that the jobs left alone
        // keep their marks. Confirm belongs to kGlyphFaceB and cancel to kGlyphFaceA.
        EXPECT_EQ(input_guide_bound_label(g(), st, kGlyphMove), k.move);
        EXPECT_EQ(input_guide_bound_label(g(), st, kGlyphFaceB), k.confirm);
        EXPECT_EQ(input_guide_bound_label(g(), st, kGlyphFaceA), k.cancel);
    }
}

TEST_F(GuideMarks, TheLineGrowsForALongNameAndIsDrawnAsMeasured) {
    Renderer& r = g().renderer;
    r.set_halign(HAlign::Left);
    // Both measurements use the same two entries, so the bindings are the only thing that can
    // change the width.
    const auto width = [&] {
        return input_guide_width(g(), r, {{kGlyphMove, "Move"}, {kGlyphFaceB, "Select"}});
    };
    g().preferences.bindings = InputBindings::defaults();
    const double plain = width();
    g().preferences.bindings.keys[kBindConfirm] = key_code_from_name("space");
    const double wide = width();
    EXPECT_GT(wide, plain) << "Space does not fit the strip's key";
    // Drawing returns a width too, and it must equal the measured one exactly.
    EXPECT_DOUBLE_EQ(
        draw_input_guide(g(), r, 10, 100, {{kGlyphMove, "Move"}, {kGlyphFaceB, "Select"}}), wide);
    g().reset_draw_state();
}

}  // namespace
}  // namespace zk
