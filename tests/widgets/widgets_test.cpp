// The button family and the drawing helpers the screens share: focus along
// the links with keys and a pad, the pointer, the back keys, the owner told
// of the pressed button; the nine-slice geometry; the small numeric helpers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/audio/audio.h"
#include "core/game.h"
#include "frontend/widgets/button.h"
#include "frontend/widgets/panel.h"
#include "frontend/widgets/ui_input.h"
#include "frontend/widgets/ui_math.h"
#include "platform/headless/headless_platform.h"

namespace zk {
namespace {

// [SECTION] A screen that keeps what its buttons tell it

class tstScreen : public Instance {
    ZK_KIND_BODY(tstScreen)
  public:
    // Starts at kNoone, and the tests set it back before a press, so a press nobody reported
    // cannot be taken for a real id. The told list next to it keeps each report, so a button that
    // fires twice shows up as size 2 although last_button looks right.
    int last_button = kNoone;
    std::vector<int> told;
    // Registers on_pressed as the screen's answer to the ButtonPressed message. This is the one
    // way a button's press reaches the tests, so checking told and last_button checks the whole
    // path from input to owner.
    static void describe(KindSetup<tstScreen>& k) {
        k.answer<ButtonPressed>(&tstScreen::on_pressed);
    }
    void on_pressed(ButtonPressed& m) {
        last_button = m.button;
        told.push_back(m.button);
    }
};
ZK_KIND_ROOT(tstScreen);

// With the display the same size as the view, a mouse at (40, 50) is at (40, 50) in an unscrolled
// view, and tests can give the pointer in the same numbers as the buttons.
HeadlessConfig config() {
    HeadlessConfig c;
    c.display_width = kViewWidth;  // display pixels are view pixels
    c.display_height = kViewHeight;
    return c;
}

class Widgets : public ::testing::Test {
  protected:
    // The hook goes in after the first restart, so sounds from the setup are not recorded. It
    // notes the name of each sound played from then on, and later restarts keep both the hook and
    // the list.
    Widgets() {
        restart(kRuntimeDesktop);
        audio_set_play_hook([this](const Game&, std::string_view name, uint64_t) {
            played.push_back(std::string(name));
        });
    }
    // The hook captures this fixture, so it has to be taken out before the fixture dies; otherwise
    // the next sound would write into a destroyed list.
    ~Widgets() override { audio_set_play_hook(nullptr); }
    int plays(const std::string& name) const {
        return int(std::count(played.begin(), played.end(), name));
    }
    // A fresh game on a platform of the given kind, standing in an empty
    // room with the menu sounds loaded and a screen to own the buttons.
    void restart(int runtime) {
        // The old game goes first because it was built on *platform_, which is replaced a few
        // lines down. Any button or screen pointer from before a restart is dead afterwards;
        // screen itself is set anew at the end, while held_ and played keep their contents.
        game_.reset();
        HeadlessConfig c = config();
        c.runtime_type = runtime;
        platform_ = std::make_unique<HeadlessPlatform>(c);
        game_ = std::make_unique<Game>(*platform_, GameOptions{});
        G().global.runtime_type = runtime;
        G().request_sound_group(1);  // sndNavigate, sndConfirm, sndDiscard
        RoomDef room;
        room.name = "rmWidgetTest";
        room.width = kViewWidth;
        room.height = kViewHeight;
        G().world.start_room_def(room);
        screen = G().world.create<tstScreen>(0, 0);
        screen->depth = 0;
    }
    // The button belongs to screen, so its presses are told there and button_child_cleanup on
    // screen removes it. The false means it is not pinned to the view; the fixed case is made by
    // hand in its own test.
    objCommonButton* make(double x, double y, double w = 60, double h = 30) {
        return button_common_create(*screen, false, x, y, w, h, "b");
    }
    // Without an argument this frame has every key up, even when held_ has keys down. Use idle to
    // let time pass with held_ still applied.
    void frame(const InputFrame& in = {}) { G().frame(in); }
    void idle(int n) {
        for (int i = 0; i < n; ++i)
            frame(held_);
    }
    // A press: one frame down, one frame up.
    void tap(const InputFrame& down) {
        // Always two frames, which matters where tests count frames. The second one goes back to
        // held_ and not to an empty input, so keys held on purpose stay down, while the tapped key
        // is released and can be pressed afresh by the next tap.
        frame(down);
        frame(held_);
    }
    static InputFrame key(Key k) {
        InputFrame f;
        f.keys[size_t(k)] = true;
        return f;
    }
    // The pad has to be marked connected along with its button. Within a tap it is connected for
    // the first frame only, since held_ normally has no pad.
    static InputFrame pad(PadButton b) {
        InputFrame f;
        f.pads[0].connected = true;
        f.pads[0].buttons[size_t(b)] = true;
        return f;
    }
    // The sign gives the direction: the cases below take a positive LeftY as down and a negative
    // LeftX as left.
    static InputFrame stick(PadAxis a, float v) {
        InputFrame f;
        f.pads[0].connected = true;
        f.pads[0].axes[size_t(a)] = v;
        return f;
    }
    // Each frame carries the whole pointer state, so a drag is written as one frame after another
    // with down kept true.
    static InputFrame mouse(double x, double y, bool down) {
        InputFrame f;
        f.mouse_x = float(x);
        f.mouse_y = float(y);
        f.mouse_left = down;
        return f;
    }

    std::unique_ptr<HeadlessPlatform> platform_;
    std::unique_ptr<Game> game_;
    Game& G() { return *game_; }
    tstScreen* screen = nullptr;
    InputFrame held_{};
    std::vector<std::string> played;
};

// [SECTION] Focus along the links

// Four buttons in a square: a b on top, c d below.
TEST_F(Widgets, FocusMovesAlongTheLinksWithKeysAndPad) {
    struct Case {
        const char* what;
        int from;  // 0 a, 1 b, 2 c, 3 d
        InputFrame input;
        int to;
    };
    // Besides plain moves, the rows cover the outer edges, where no link leads on and the focus
    // must stay, and the stick's threshold, where -0.7 moves the focus and -0.3 does not.
    const Case cases[] = {
        {"Right key", 0, key(Key::Right), 1},
        {"Down key", 0, key(Key::Down), 2},
        {"Left key", 1, key(Key::Left), 0},
        {"Up key", 3, key(Key::Up), 1},
        {"Left at the edge: no wrap", 0, key(Key::Left), 0},
        {"Up at the edge", 1, key(Key::Up), 1},
        {"pad d-pad right", 2, pad(PadButton::DpRight), 3},
        {"pad d-pad up", 2, pad(PadButton::DpUp), 0},
        {"pad stick down", 1, stick(PadAxis::LeftY, 0.8f), 3},
        {"pad stick left", 3, stick(PadAxis::LeftX, -0.7f), 2},
        {"stick pushed too little", 3, stick(PadAxis::LeftX, -0.3f), 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<InstanceId> ids;
        // Column is i % 2 and row is i / 2, so a is at (20, 40), b at (120, 40), c at (20, 100)
        // and d at (120, 100).
        for (int i = 0; i < 4; ++i)
            ids.push_back(make(20 + 100 * (i % 2), 40 + 60 * (i / 2))->id);
        // The links, not the positions, decide where the focus goes: one horizontal chain for each
        // row and one vertical chain for each column. From d, Up follows the b-d chain to b.
        button_navigate_set_horizontal(G().world, {ids[0], ids[1]});
        button_navigate_set_horizontal(G().world, {ids[2], ids[3]});
        button_navigate_set_vertical(G().world, std::vector<InstanceId>{ids[0], ids[2]});
        button_navigate_set_vertical(G().world, {ids[1], ids[3]});
        button_navigate_set_hovered(G().world, ids[size_t(c.from)]);
        // A newly focused button ignores keys for its first three frames, so the tap has to come
        // after them.
        idle(3);
        tap(c.input);
        EXPECT_EQ(button_hovered(G().world), ids[size_t(c.to)]);
        // The screen lives on through all the cases, so each case removes its own buttons before
        // the next one puts new ones in the same places.
        button_child_cleanup(G().world, *screen);
        idle(1);
    }
}

TEST_F(Widgets, KeysWaitThreeHoveredFrames) {
    objCommonButton* a = make(20, 40);
    objCommonButton* b = make(20, 100);
    button_navigate_set_vertical(G().world, {a->id, b->id});
    button_navigate_set_hovered(G().world, a->id);
    frame();
    tap(key(Key::Down));  // the second and third hovered frames: too soon
    EXPECT_EQ(button_hovered(G().world), a->id);
    // Down now arrives in the fourth frame after the focus was set: one frame, then the two of the
    // first tap, then this one. The same key that was ignored in the second frame moves the focus.
    tap(key(Key::Down));
    EXPECT_EQ(button_hovered(G().world), b->id);
}

TEST_F(Widgets, NavigationSkipsHiddenAndDisabledAndStaysWhenNoneCanTakeIt) {
    struct Case {
        const char* what;
        bool b_enabled, b_visible, c_enabled;
        int to;  // 0 a, 1 b, 2 c
    };
    // The three buttons form one chain a, b, c. With b disabled or hidden, Down from a passes over
    // it to c; with both b and c disabled there is no taker and a keeps the focus.
    for (const Case c :
         {Case{"all there", true, true, true, 1}, Case{"b disabled", false, true, true, 2},
          Case{"b hidden", true, false, true, 2},
          Case{"b and c disabled", false, true, false, 0}}) {
        SCOPED_TRACE(c.what);
        std::vector<InstanceId> ids;
        for (int i = 0; i < 3; ++i)
            ids.push_back(make(20, 20 + 50 * i)->id);
        auto* b = G().world.find_as<objButtonParent>(ids[1]);
        b->enabled = c.b_enabled;
        b->visible = c.b_visible;
        G().world.find_as<objButtonParent>(ids[2])->enabled = c.c_enabled;
        button_navigate_set_vertical(G().world, ids);
        button_navigate_set_hovered(G().world, ids[0]);
        idle(3);
        // Forgets the sounds of earlier cases and of the setup, so the count below belongs to this
        // one tap.
        played.clear();
        tap(key(Key::Down));
        EXPECT_EQ(button_hovered(G().world), ids[size_t(c.to)]);
        // One sound for each move, not for each button passed: going from a over a disabled b to c
        // still gives 1, and a move that fails gives 0.
        EXPECT_EQ(plays("sndNavigate"), c.to != 0 ? 1 : 0) << "the move's sound";
        button_child_cleanup(G().world, *screen);
        idle(1);
    }
}

// [SECTION] Confirm keys and the owner

TEST_F(Widgets, TheOwnerIsToldWhichButtonWasPressed) {
    struct Case {
        const char* what;
        int runtime;
        InputFrame press;
        bool acts;
    };
    // X and Z trade places between the desktop and the Switch, so both letters are tried on both.
    // On the desktop X finds no back button here, and therefore nothing at all is told.
    const Case cases[] = {
        {"Enter", kRuntimeDesktop, key(Key::Enter), true},
        {"Z on the desktop", kRuntimeDesktop, key(Key::Z), true},
        {"X on the desktop backs out, no confirm", kRuntimeDesktop, key(Key::X), false},
        {"X on the Switch", kRuntimeSwitch, key(Key::X), true},
        {"Z on the Switch", kRuntimeSwitch, key(Key::Z), false},
        {"pad A", kRuntimeDesktop, pad(PadButton::A), true},
        {"pad Start", kRuntimeDesktop, pad(PadButton::Start), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The runtime differs from row to row, so each row gets a new game. The buttons must be
        // made after this, on the new screen.
        restart(c.runtime);
        objCommonButton* a = make(20, 40);
        objCommonButton* b = make(20, 100);
        button_navigate_set_vertical(G().world, {a->id, b->id});
        // The focus is put on the second button, so the id reported must come from the focus and
        // not from the order of creation.
        button_navigate_set_hovered(G().world, b->id);
        screen->told.clear();
        screen->last_button = kNoone;
        idle(3);
        tap(c.press);
        EXPECT_EQ(screen->last_button, c.acts ? b->id : kNoone);
        // Exactly one report for the two frames of the tap: the release must not count as a second
        // press.
        EXPECT_EQ(screen->told.size(), c.acts ? 1u : 0u);
        button_child_cleanup(G().world, *screen);
        idle(1);
    }
}

TEST_F(Widgets, HoldingConfirmOnlyMarksTheButtonAndADisabledOneDoesNothing) {
    objCommonButton* a = make(20, 40);
    objCommonButton* b = make(20, 100);
    button_navigate_set_vertical(G().world, {a->id, b->id});
    button_navigate_set_hovered(G().world, a->id);
    // The key is already down when the focus arrives: held, never a press.
    held_ = key(Key::Enter);
    // Six frames are more than the three a button waits before it takes keys, so the empty list is
    // not just the wait. The held key shows only in navigate_pressed.
    idle(6);
    EXPECT_TRUE(screen->told.empty());
    EXPECT_EQ(a->navigate_pressed, 1);
    // Enter has to be up for a frame before the next tap. Otherwise that tap would be more of the
    // same hold, and its silence would prove nothing about the disabled button.
    held_ = {};
    idle(1);
    a->enabled = 0;
    tap(key(Key::Enter));
    EXPECT_TRUE(screen->told.empty()) << "disabled";
    tap(key(Key::Down));
    EXPECT_EQ(button_hovered(G().world), b->id) << "the arrows still move away";
}

// [SECTION] The pointer

TEST_F(Widgets, PointerPressAndReleaseOverTheButtonActs) {
    struct Case {
        const char* what;
        double release_x;
        bool acts;
    };
    for (const Case c : {Case{"released on it", 40, true}, Case{"released outside", 200, false}}) {
        SCOPED_TRACE(c.what);
        objCommonButton* a = make(20, 40);
        screen->told.clear();
        idle(2);  // the pointer is taken from the button's second update on
        // The pointer arrives with its button up and is pressed in the next frame, so the press
        // begins over the button.
        frame(mouse(40, 50, false));
        frame(mouse(40, 50, true));
        EXPECT_EQ(a->pressed, 1);
        EXPECT_EQ(a->image_blend, 0xA0A0A0u) << "the pressed tint";
        // The pointer moves while still down and is let go one frame later. At x 200 it has left
        // the button, which cancels the press; at x 40 it never left.
        frame(mouse(c.release_x, 50, true));
        frame(mouse(c.release_x, 50, false));
        EXPECT_EQ(screen->told.size(), c.acts ? 1u : 0u);
        if (c.acts) {
            EXPECT_EQ(screen->last_button, a->id);
        }
        // Checked in both cases: a cancelled press must clear the mark and the tint just as a
        // completed one does.
        EXPECT_EQ(a->pressed, 0);
        EXPECT_EQ(a->image_blend, 0xFFFFFFu);
        button_child_cleanup(G().world, *screen);
        idle(1);
    }
}

TEST_F(Widgets, PointerHoverFocusesOnTheDesktopOnly) {
    struct Case {
        int runtime;
        bool hovers;
    };
    for (const Case c :
         {Case{kRuntimeDesktop, true}, Case{kRuntimePhone, false}, Case{kRuntimeSwitch, false}}) {
        SCOPED_TRACE(c.runtime);
        restart(c.runtime);
        objCommonButton* a = make(20, 40);
        objCommonButton* b = make(20, 100);
        button_navigate_set_hovered(G().world, a->id);
        idle(2);
        // Two frames at two different points over b, with no mouse button down, so hovering is the
        // only thing that could take the focus from a.
        frame(mouse(30, 110, false));
        frame(mouse(31, 111, false));
        EXPECT_EQ(button_hovered(G().world), c.hovers ? b->id : a->id);
        button_child_cleanup(G().world, *screen);
        idle(1);
    }
}

TEST_F(Widgets, TheTopmostButtonTakesThePointer) {
    objCommonButton* under = make(20, 40);
    objCommonButton* over = make(20, 40);
    // The smaller depth lies on top. Both buttons cover the same area, so the depth decides which
    // one gets the pointer.
    over->depth = under->depth - 1;
    idle(2);
    frame(mouse(40, 50, false));
    frame(mouse(40, 50, true));
    frame(mouse(40, 50, false));
    // A size of 1 also shows that the click did not go through to the button below.
    ASSERT_EQ(screen->told.size(), 1u);
    EXPECT_EQ(screen->last_button, over->id);
}

// [SECTION] The back keys

TEST_F(Widgets, OnlyTheNewestBackButtonAnswers) {
    struct Case {
        const char* what;
        bool newer_enabled;
        InputFrame press;
        int answered;  // 0 none, 1 older, 2 newer
    };
    // The second row is the strict one: a disabled newest back button still blocks the older one,
    // so a back key never reaches past it. This is why no row expects answer 1.
    const Case cases[] = {
        {"Backspace, newer answers", true, key(Key::Backspace), 2},
        {"newer disabled: nobody", false, key(Key::Backspace), 0},
        {"back letter X", true, key(Key::X), 2},
        {"pad Back", true, pad(PadButton::Back), 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        objBackButton* older =
            button_create<objBackButton>(*screen, false, 20, 40, 60, 30, "x", nullptr, 0);
        // Made second, which is what makes it the newest. Neither button is given the focus, since
        // the back keys work without it.
        objBackButton* newer =
            button_create<objBackButton>(*screen, false, 20, 100, 60, 30, "y", nullptr, 0);
        newer->enabled = c.newer_enabled;
        screen->told.clear();
        // One frame is enough here; the wait of three hovered frames is for the focused button's
        // keys.
        idle(1);
        tap(c.press);
        const int want = c.answered == 0 ? kNoone : c.answered == 1 ? older->id : newer->id;
        EXPECT_EQ(screen->told.size(), c.answered ? 1u : 0u);
        if (c.answered) {
            EXPECT_EQ(screen->last_button, want);
        }
        button_child_cleanup(G().world, *screen);
        idle(1);
    }
}

TEST_F(Widgets, CleanupRemovesOnlyTheOwnersButtons) {
    tstScreen* other = G().world.create<tstScreen>(0, 0);
    make(20, 40);
    make(20, 100);
    objCommonButton* kept = button_common_create(*other, false, 20, 160, 60, 30, "k");
    button_child_cleanup(G().world, *screen);
    // Three buttons were made and the two owned by screen are gone. No frame runs in between, so
    // the cleanup must take effect at once.
    EXPECT_EQ(G().world.count<objImageButton>(), 1);
    EXPECT_EQ(G().world.find(kept->id), kept);
}

TEST_F(Widgets, AFixedButtonKeepsItsPlaceInTheView) {
    objCommonButton* b = button_common_create(*screen, true, 30, 50, 60, 30, "f");
    // One less than its screen's depth of 0, so the button is drawn in front of its owner.
    EXPECT_EQ(b->depth, screen->depth - 1);
    // The view moves after the button was made, so its place has to be worked out again during the
    // frame: 100 + 30 gives x 130, and 40 + 50 gives y 90.
    G().world.view.x = 100;
    G().world.view.y = 40;
    frame();
    EXPECT_EQ(double(b->x), 130);
    EXPECT_EQ(double(b->y), 90);
    EXPECT_NEAR(b->width(), 60, 1);
    EXPECT_NEAR(b->height(), 30, 1);
}

TEST_F(Widgets, AGroundCoversTheViewAndCatchesThePointer) {
    G().world.view.x = 10;
    G().world.view.y = 20;
    // Created straight in the world and not through a button helper, so its owner has to be set by
    // hand. The box is read without running a frame.
    objGroundButton* ground = G().world.create<objGroundButton>(0, 0);
    ground->parent = screen->id;
    const Box b = ground->box();
    // The ground reaches 8 pixels past the view on each side: 10 - 8 is 2, 20 - 8 is 12, and the
    // size grows by 16. The box's right and bottom are the last pixels inside, hence the + 1
    // below.
    EXPECT_EQ(b.left, 2);
    EXPECT_EQ(b.top, 12);
    EXPECT_EQ(b.right + 1 - b.left, kViewWidth + 16);
    EXPECT_EQ(b.bottom + 1 - b.top, kViewHeight + 16);
    EXPECT_EQ(ground->type, objButtonParent::kTypeGround);
}

// [SECTION] Nine-slice geometry

TEST(NineSlice, PiecesByPanelSize) {
    struct Case {
        double w, h;
        size_t pieces;
        double sx, sy;  // the centre's stretch (0: no centre)
    };
    // The corners are 12 pixels and the source's middle is 8, so the stretch is (size - 24) / 8:
    // 100 gives 9.5 and 56 gives 4. At 24 or less that middle strip is left out, so 24 x 40 has 2
    // x 3 pieces and 20 x 16 only the four corners.
    for (const Case c : {Case{32, 32, 9, 1, 1}, Case{100, 56, 9, 9.5, 4}, Case{24, 40, 6, 0, 2},
                         Case{40, 24, 6, 2, 0}, Case{20, 16, 4, 0, 0}}) {
        SCOPED_TRACE(std::to_string(int(c.w)) + " x " + std::to_string(int(c.h)));
        const std::vector<PanelPiece> p = panel_pieces(10, 20, c.w, c.h);
        ASSERT_EQ(p.size(), c.pieces);
        // The corners stand at the rectangle's corners whatever its size.
        EXPECT_EQ(p.front().x, 10);
        EXPECT_EQ(p.front().y, 20);
        // The pieces run from the top left corner to the bottom right one, so the last is placed
        // 12 pixels back from the far edge. At width 20 it starts 8 pixels in and overlaps the
        // left corner instead of shrinking.
        EXPECT_EQ(p.back().x, 10 + c.w - 12);
        EXPECT_EQ(p.back().y, 20 + c.h - 12);
        EXPECT_EQ(p.back().src_x, 20);
        EXPECT_EQ(p.back().src_y, 20);
        for (const PanelPiece& q : p) {
            // The centre is known by its place in the source. Panels without one have no such
            // piece, and their zero stretch is never compared.
            if (q.src_x == 12 && q.src_y == 12) {
                EXPECT_DOUBLE_EQ(q.xscale, c.sx);
                EXPECT_DOUBLE_EQ(q.yscale, c.sy);
            }
            // Every piece covers its part of the rectangle and nothing past it.
            EXPECT_LE(q.x + q.src_w * q.xscale, 10 + std::max(c.w, 24.0) + 1e-9);
            EXPECT_LE(q.y + q.src_h * q.yscale, 20 + std::max(c.h, 24.0) + 1e-9);
        }
    }
}

TEST_F(Widgets, APanelIsDrawnCornerForCornerFromItsSource) {
    const Sprite& src = G().sprites.get("sprWindowPanel");
    // The spots below are written for a 32 pixel source, so another size would make them
    // meaningless.
    ASSERT_EQ(src.width, 32);
    Surface s;
    s.create(120, 80);
    Renderer r;
    r.set_base_target(&s);
    // Cleared to alpha 0, and alpha is among the four channels compared below, so the panel's own
    // transparency has to come through as well.
    r.clear(kBlack, 0);
    draw_sprite_panel(r, src, 0, 0, 0, 120, 80);
    const Image& img = s.image();
    const Image& f = src.frames[0];
    struct Spot {
        // A point on the drawn panel and the source pixel expected there. In the far corner x 119
        // is 11 pixels into the piece that starts at 108, and 20 + 11 is source column 31.
        int dx, dy, sx, sy;
    };
    // corners one for one, the edges' middle stretched from the source's middle
    for (const Spot p : {Spot{0, 0, 0, 0}, Spot{5, 5, 5, 5}, Spot{119, 0, 31, 0},
                         Spot{114, 74, 26, 26}, Spot{0, 79, 0, 31}, Spot{60, 0, 15, 0},
                         Spot{0, 40, 0, 15}, Spot{60, 40, 15, 15}, Spot{60, 79, 15, 31}}) {
        SCOPED_TRACE(std::to_string(p.dx) + "," + std::to_string(p.dy));
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(img.at(p.dx, p.dy)[c], f.at(p.sx, p.sy)[c]);
    }
}

// [SECTION] The numeric helpers

TEST(UiMath, EasingCurvesAndInverseLerp) {
    struct Case {
        const char* what;
        double got, want;
    };
    // How far the back curve overshoots. At 0.5 the expected value is 0.25 * (1.35079 - 1.70158),
    // about -0.088: the curve dips below 0 before it rises to 1.
    const double s = 1.70158;
    // The ends matter as much as the middles: by its formula ease_out_expo(1) would be 1 - 2^-10,
    // about 0.999, yet exactly 1 is wanted. The backwards inverse lerp is (5 - 6) / (2 - 6), or
    // 0.25, so a range may run downwards.
    const Case cases[] = {
        {"quad 0.5", ease_in_quad(0.5), 0.25},
        {"quartic 0.5", ease_in_quartic(0.5), 0.0625},
        {"back 0.5", ease_in_back(0.5), 0.25 * ((s + 1) * 0.5 - s)},
        {"back 1", ease_in_back(1), 1},
        {"in-out quartic 0.25", ease_in_out_quartic(0.25), 0.5 * 0.0625},
        {"in-out quartic 0.5", ease_in_out_quartic(0.5), 0.5},
        {"in-out quartic 0.75", ease_in_out_quartic(0.75), -0.5 * (0.0625 - 2)},
        {"expo 0", ease_out_expo(0), 0},
        {"expo 0.5", ease_out_expo(0.5), 1 - std::pow(2.0, -5)},
        {"expo 1", ease_out_expo(1), 1},
        {"inverse lerp inside", inverse_lerp(3, 2, 6), 0.25},
        {"inverse lerp below", inverse_lerp(0, 2, 6), 0},
        {"inverse lerp above", inverse_lerp(9, 2, 6), 1},
        {"inverse lerp backwards (fade-out)", inverse_lerp(5, 6, 2), 0.25},
        {"colour product", double(multiply_colour(Colour(255, 128, 10), Colour(128, 255, 255)).g),
         128},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(c.got, c.want, 1e-12) << c.what;
}

TEST(UiMath, TheTransformStackGivesBackWhatWasPushed) {
    Renderer r;
    const Affine before = r.transform();
    EXPECT_TRUE(d3d_transform_stack_push(r));
    d3d_transform_add_rotation_z(r, 90);
    d3d_transform_add_translation(r, 10, 20);
    // rotated first, then moved: the origin lands on the translation
    const Affine m = r.transform();
    // In the other order the rotation would turn the offset too, and the origin would not end at
    // (10, 20).
    EXPECT_NEAR(m.tx, 10, 1e-9);
    EXPECT_NEAR(m.ty, 20, 1e-9);
    EXPECT_TRUE(d3d_transform_stack_pop(r));
    // tx shows that the translation is undone, and a that the rotation is.
    EXPECT_EQ(r.transform().tx, before.tx);
    EXPECT_EQ(r.transform().a, before.a);
    EXPECT_FALSE(d3d_transform_stack_pop(r)) << "nothing left to pop";
}

TEST_F(Widgets, TheInputGuideIsLaidOutFromTheAlignment) {
    Renderer& r = G().renderer;
    // The renderer belongs to the current game, so it is used only before the restart below. Each
    // entry pairs a glyph's number with its text.
    const double w = input_guide_width(G(), r, {{0, "Move"}, {3, "Select"}, {2, "Back"}});
    const Sprite* glyphs = input_guide_sprite(G());
    ASSERT_NE(glyphs, nullptr);
    EXPECT_EQ(glyphs->name, "sprUIInputGuide");
    // Wider than three glyphs alone, so the texts count towards the width.
    EXPECT_GT(w, 3 * glyphs->width);
    InputFrame with_pad;
    with_pad.pads[0].connected = true;
    // The sheet follows the input the game last saw, so the connected pad needs a frame before the
    // guide changes.
    frame(with_pad);
    EXPECT_EQ(input_guide_sprite(G())->name, "sprUIInputGuidePad");
    EXPECT_EQ(input_guide_confirm_glyph(G().global), kGlyphFaceB);
    EXPECT_EQ(input_guide_back_glyph(G().global), kGlyphFaceA);
    // The same pad on the Switch gets another sheet, and the confirm and back glyphs trade places
    // compared with the desktop.
    restart(kRuntimeSwitch);
    frame(with_pad);
    EXPECT_EQ(input_guide_sprite(G())->name, "sprUIInputGuideConsole");
    EXPECT_EQ(input_guide_confirm_glyph(G().global), kGlyphFaceA);
    EXPECT_EQ(input_guide_back_glyph(G().global), kGlyphFaceB);
}

}  // namespace
}  // namespace zk
