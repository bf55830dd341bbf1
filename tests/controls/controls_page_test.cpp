// The controls page: reached from the Options page, a key or a button given
// a new job and kept after a restart, refused changes with their line, and
// the two-second hold that puts every binding back, in process and from the
// headless runner.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "core/input/input.h"
#include "core/input/pad_mapping.h"
#include "core/localisation/language_data.h"
#include "core/localisation/language_set.h"
#include "core/localisation/language_table.h"
#include "engine/render/png.h"
#include "frontend/settings/controls_page.h"
#include "frontend/settings/settings.h"
#include "frontend/widgets/button.h"
#include "platform/headless/headless_platform.h"
#include "tests/support/headless_game.h"

namespace zk {
namespace {

namespace fs = std::filesystem;

constexpr int kA = 65, kF5 = 116;

class ControlsPage : public ::testing::Test {
  protected:
    ~ControlsPage() override {
        game_.reset();
        platform_.reset();
        if (!dir_.empty()) fs::remove_all(dir_);
    }
    std::string dir() {
        if (dir_.empty()) {
            dir_ = (fs::path(testing::TempDir()) /
                    ("zk-controls-" +
                     std::string(testing::UnitTest::GetInstance()->current_test_info()->name())))
                       .string();
            fs::remove_all(dir_);
            fs::create_directories(dir_);
        }
        return dir_;
    }
    // A booted game in a menu-sized room with the Options page open.
    void start(int runtime = kRuntimeDesktop) {
        game_.reset();
        platform_.reset();
        HeadlessConfig c;
        c.runtime_type = runtime;
        c.save_dir = dir();
        platform_ = std::make_unique<HeadlessPlatform>(c);
        game_ = std::make_unique<Game>(*platform_, GameOptions{});
        ASSERT_TRUE(test::boot(*game_));
        RoomDef room;
        room.name = "rmControlsTest";
        room.width = kViewWidth;
        room.height = kViewHeight;
        G().world.start_room_def(room);
        settings_options_open(G().world, -100, false);
        idle(4);
    }
    Game& G() { return *game_; }
    objSettingsOptions* options() { return G().world.first<objSettingsOptions>(); }
    objSettingsControls* page() { return G().world.first<objSettingsControls>(); }
    objCommonButton* button(int id) { return G().world.find_as<objCommonButton>(id); }
    void frame(const InputFrame& in = {}) { G().frame(in); }
    void idle(int n) {
        for (int i = 0; i < n; ++i)
            frame();
    }
    void activate(int id) {
        auto* b = G().world.find_as<objButtonParent>(id);
        ASSERT_NE(b, nullptr);
        b->button_activate();
        idle(3);
    }
    // One key pressed for a frame, then let go.
    void tap_code(int code) {
        InputFrame f;
        f.codes[size_t(code)] = true;
        frame(f);
        idle(3);
    }
    void tap_pad(PadButton b) {
        InputFrame f;
        f.pads[0].connected = true;
        f.pads[0].buttons[size_t(b)] = true;
        frame(f);
        InputFrame up;
        up.pads[0].connected = true;
        frame(up);
        frame(up);
    }
    std::string preferences_text() {
        std::ifstream in(fs::path(dir()) / "preferences0.txt");
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::string line(int i) {
        const objLanguage* t = language_table(G());
        return t ? objLanguage::element(t->text_controls, i) : "";
    }
    std::unique_ptr<HeadlessPlatform> platform_;
    std::unique_ptr<Game> game_;
    std::string dir_;
};

TEST_F(ControlsPage, ReachedFromOptionsAndBackToItsButton) {
    start();
    ASSERT_NE(options()->button_controls, kNoone);
    EXPECT_EQ(button(options()->button_controls)->caption, "Controls");
    activate(options()->button_controls);
    ASSERT_EQ(options(), nullptr);
    ASSERT_NE(page(), nullptr);
    EXPECT_EQ(button_hovered(G().world), page()->button_keys[kBindLeft]);
    EXPECT_EQ(button(page()->button_keys[kBindLeft])->caption, "Left");
    EXPECT_EQ(button(page()->button_pads[kBindConfirm])->caption, "A");
    activate(page()->button_back);
    ASSERT_NE(options(), nullptr);
    EXPECT_EQ(button_hovered(G().world), options()->button_controls);
}

TEST_F(ControlsPage, PhonesHaveNoControlsButton) {
    start(kRuntimePhone);
    EXPECT_EQ(options()->button_controls, kNoone);
}

TEST_F(ControlsPage, AKeyChangedTakesEffectAndSurvivesARestart) {
    start();
    activate(options()->button_controls);
    activate(page()->button_keys[kBindLeft]);
    EXPECT_EQ(button(page()->button_keys[kBindLeft])->caption, "...");
    tap_code(kA);
    EXPECT_EQ(G().preferences.bindings.keys[kBindLeft], kA);
    EXPECT_EQ(button(page()->button_keys[kBindLeft])->caption, "A");
    EXPECT_NE(preferences_text().find("key_left = a\n"), std::string::npos);
    // The game hears A as Left from the next frame on, and the arrow no more.
    InputFrame a;
    a.codes[size_t(kA)] = true;
    frame(a);
    EXPECT_TRUE(G().world.input.key_down(Key::Left));
    InputFrame arrow;
    arrow.keys[size_t(Key::Left)] = true;
    frame(arrow);
    EXPECT_FALSE(G().world.input.key_down(Key::Left));
    // After a restart it is still so.
    start();
    EXPECT_EQ(G().preferences.bindings.keys[kBindLeft], kA);
    frame(a);
    EXPECT_TRUE(input_left(G().world.input));
}

TEST_F(ControlsPage, APadButtonChanged) {
    start();
    activate(options()->button_controls);
    activate(page()->button_pads[kBindConfirm]);
    tap_pad(PadButton::Y);
    EXPECT_EQ(G().preferences.bindings.pad[kBindConfirm], kSlotFaceTop);
    EXPECT_EQ(button(page()->button_pads[kBindConfirm])->caption, "Y");
    EXPECT_NE(preferences_text().find("pad_confirm = y\n"), std::string::npos);
}

// By touch: a tap on a cell makes it wait, a second tap gives up, and a
// key pressed while it waits is bound. (A 1920 x 1080 display shows the
// view three times over from x 528.)
TEST_F(ControlsPage, ATapMakesACellWaitAndAnotherGivesUp) {
    start();
    activate(options()->button_controls);
    auto* cell = button(page()->button_keys[kBindUp]);
    ASSERT_NE(cell, nullptr);
    const float tx = float(528 + (cell->x.get() + 20) * 3);
    const float ty = float((cell->y.get() + 10) * 3);
    auto tap = [&] {
        InputFrame down;
        down.touches[0] = {true, tx, ty};
        down.mouse_x = tx;
        down.mouse_y = ty;
        down.mouse_left = true;
        frame(down);
        InputFrame up;
        up.touches[0] = {false, tx, ty};
        up.mouse_x = tx;
        up.mouse_y = ty;
        frame(up);
        idle(2);
    };
    tap();
    EXPECT_EQ(page()->capture_action, int(kBindUp));
    EXPECT_EQ(page()->capture_state, objSettingsControls::kWaitPress);
    tap();
    EXPECT_EQ(page()->capture_state, objSettingsControls::kIdle);
    EXPECT_EQ(G().preferences.bindings, InputBindings::defaults());
    tap();
    ASSERT_EQ(page()->capture_state, objSettingsControls::kWaitPress);
    tap_code(87);  // W
    EXPECT_EQ(G().preferences.bindings.keys[kBindUp], 87);
}

TEST_F(ControlsPage, RefusedChangesSayWhyAndChangeNothing) {
    struct Case {
        const char* what;
        int action;
        int code;
        int line;
    };
    const Case cases[] = {
        {"a debug key", kBindUp, kF5, 14},
        {"right on the left arrow", kBindRight, 37, 17},
        {"left on the right arrow", kBindLeft, 39, 18},
    };
    start();
    activate(options()->button_controls);
    for (const Case& c : cases) {
        activate(page()->button_keys[size_t(c.action)]);
        tap_code(c.code);
        EXPECT_EQ(G().preferences.bindings, InputBindings::defaults()) << c.what;
        EXPECT_EQ(page()->message, c.line) << c.what;
        EXPECT_FALSE(line(c.line).empty());
        idle(2);
    }
    // Escape gives up waiting: no change, no line.
    activate(page()->button_keys[kBindUp]);
    tap_code(kKeyCodeEscape);
    EXPECT_EQ(page()->capture_state, objSettingsControls::kIdle);
    EXPECT_EQ(G().preferences.bindings, InputBindings::defaults());
    // Reset is always there.
    activate(page()->button_keys[kBindUp]);
    tap_code(kA);
    ASSERT_EQ(G().preferences.bindings.keys[kBindUp], kA);
    activate(page()->button_reset);
    EXPECT_EQ(G().preferences.bindings, InputBindings::defaults());
    EXPECT_EQ(page()->message, 22);
}

TEST_F(ControlsPage, HoldingEscapeTwoSecondsPutsEveryBindingBack) {
    start();
    ASSERT_EQ(bindings_set(G().preferences.bindings, false, kBindLeft, kA, false),
              BindRefusal::None);
    ASSERT_EQ(bindings_set(G().preferences.bindings, true, kBindConfirm, kSlotFaceTop, false),
              BindRefusal::None);
    InputFrame esc;
    esc.codes[size_t(kKeyCodeEscape)] = true;
    for (int f = 1; f < kBindingsResetFrames; ++f) {
        frame(esc);
        ASSERT_NE(G().preferences.bindings, InputBindings::defaults()) << f;
    }
    EXPECT_EQ(G().bindings_state.reset_held, kBindingsResetFrames - 1);
    frame(esc);
    EXPECT_EQ(G().preferences.bindings, InputBindings::defaults());
    EXPECT_NE(preferences_text().find("key_left = left\n"), std::string::npos);
    // A tap of Escape (going back) resets nothing.
    idle(2);
    ASSERT_EQ(bindings_set(G().preferences.bindings, false, kBindLeft, kA, false),
              BindRefusal::None);
    for (int f = 0; f < 30; ++f)
        frame(esc);
    idle(1);
    EXPECT_EQ(G().bindings_state.reset_held, 0);
    EXPECT_EQ(G().preferences.bindings.keys[kBindLeft], kA);
    // Start and Select held together on a pad do it too.
    InputFrame both;
    both.pads[0].connected = true;
    both.pads[0].buttons[size_t(PadButton::Start)] = true;
    both.pads[0].buttons[size_t(PadButton::Back)] = true;
    for (int f = 0; f < kBindingsResetFrames; ++f)
        frame(both);
    EXPECT_EQ(G().preferences.bindings, InputBindings::defaults());
}

// Every line of the page fits where it goes, in each language: the jobs in
// the column left of the cells, the heads over their cells, the refusals,
// prompts and the hint in the window, the page's button beside Back. A
// picture of each language's page goes to the test's temporary folder.
TEST_F(ControlsPage, EveryLineFitsInEachLanguage) {
    start();
    activate(options()->button_controls);
    objSettingsControls* p = page();
    ASSERT_NE(p, nullptr);
    const double width = objSettingsControls::kWindowWidth;
    const double cells_left = width - 8 - 2 * objSettingsControls::kCellWidth - 4;
    for (int language = 0; language < 3; ++language) {
        SCOPED_TRACE(language);
        G().global.language = language;
        language_set(G(), language);
        const objLanguage* t = language_table(G());
        ASSERT_NE(t, nullptr);
        ASSERT_EQ(t->text_controls.size(), 25u);
        for (const std::string& s : t->text_controls)
            EXPECT_FALSE(s.empty());
        Renderer& r = G().renderer;
        r.set_font(G().font(t->font));
        auto w = [&](const std::string& s) { return r.string_width(s); };
        for (int i = 3; i <= 10; ++i)
            EXPECT_LE(w(t->text_controls[size_t(i)]), cells_left - 12)
                << t->text_controls[size_t(i)];
        for (int i : {1, 2})
            EXPECT_LE(w(t->text_controls[size_t(i)]), objSettingsControls::kCellWidth)
                << t->text_controls[size_t(i)];
        for (int i = 14; i <= 24; ++i)
            EXPECT_LE(w(t->text_controls[size_t(i)]), width - 12) << t->text_controls[size_t(i)];
        for (int job = 3; job <= 10; ++job)
            for (int prompt : {12, 13})
                EXPECT_LE(w(string_variable(t->text_controls[size_t(prompt)],
                                            t->text_controls[size_t(job)])),
                          232 - 12)
                    << prompt << " " << job;
        for (int i : {0, 11})
            EXPECT_LE(w(t->text_controls[size_t(i)]), 60) << t->text_controls[size_t(i)];
        idle(2);
        const std::string shot =
            testing::TempDir() + "/zk-controls-page-" + std::to_string(language) + ".png";
        EXPECT_TRUE(write_png_file(shot, G().view_surface.image()));
    }
    // The prompt of a waiting cell, drawn over the page.
    activate(p->button_keys[kBindLeft]);
    idle(2);
    EXPECT_EQ(p->capture_state, objSettingsControls::kWaitPress);
    EXPECT_TRUE(
        write_png_file(testing::TempDir() + "/zk-controls-prompt.png", G().view_surface.image()));
    G().global.language = 0;
    language_set(G(), 0);
}

// From the runner: a save folder whose preferences bind Left to A, Escape
// held from frame 100 on. The bar shows while it is held, and the file says
// the defaults afterwards.
TEST(ControlsHold, TheRunnerResetsTheBindingsWithABarWhileHeld) {
    const fs::path dir = fs::path(testing::TempDir()) / "zk-controls-hold";
    fs::remove_all(dir);
    fs::create_directories(dir);
    {
        std::ofstream p(dir / "preferences0.txt");
        p << "# Zarkenly preferences\nkey_left = a\npad_confirm = y\n";
        std::ofstream s(dir / "hold.txt");
        s << "100 escape down\n260 escape up\n";
    }
    const std::string shot = (dir / "held.png").string();
    const std::string cmd = std::string(ZK_BINARY_DIR) + "/zarkenly-sim --quiet --save-dir " +
                            dir.string() + " --input " + (dir / "hold.txt").string() +
                            " --frames 280 --shot 170:" + shot;
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    std::ifstream in(dir / "preferences0.txt");
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("key_left = left\n"), std::string::npos) << text.str();
    EXPECT_NE(text.str().find("pad_confirm = a\n"), std::string::npos);
    // 70 frames held: the bar, 200 px wide at the top of the view, half full.
    auto bytes = read_file_bytes(shot);
    ASSERT_TRUE(bytes.has_value());
    auto img = decode_png(*bytes);
    ASSERT_TRUE(img.has_value());
    auto is_fill = [&](int x, int y) {
        const uint8_t* p = img->at(x, y);
        return p[0] == 240 && p[1] == 160 && p[2] == 64;
    };
    const int left = (img->w - 200) / 2 + 8;
    EXPECT_TRUE(is_fill(left + 2, 4 + 23));
    EXPECT_TRUE(is_fill(left + 80, 4 + 23));
    EXPECT_FALSE(is_fill(left + 150, 4 + 23)) << "not full yet";
    fs::remove_all(dir);
}

}  // namespace
}  // namespace zk
