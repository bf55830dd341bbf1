// The desktop platform itself, on SDL's dummy video and audio drivers: the
// window and its screen modes, the picture read back from the renderer,
// events pushed into SDL's queue as the system would send them, a virtual
// pad plugged in and pulled out, the sound device and the save folder.
//
// These need the SDL platform linked into this test binary. Where the build
// links only the headless platform, SDL's headers are not on the include
// path and a single test reports the skip.
#include <gtest/gtest.h>

#if __has_include(<SDL.h>)

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/game.h"
#include "platform/sdl2/sdl_platform.h"

namespace zk {
namespace {

namespace fs = std::filesystem;

// A 288 x 360 test picture: one colour per quarter, so a read-back pixel
// says which part of the picture landed there.
constexpr uint32_t kQuarter[4] = {0xff2040ff, 0x20ff40ff, 0x4020ffff, 0xf0f0f0ff};
// Rows from h / 2 and columns from w / 2 on belong to the lower and right quarters, so an odd size
// gives those the extra row or column.
Image quarters(int w = 288, int h = 360) {
    Image img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The index counts left to right, then top to bottom. Pixel (200, 100) of a 288 x 360
            // picture lies above row 180 and right of column 144, so it takes 0 * 2 + 1 and gets
            // 0x20ff40ff.
            const uint32_t c = kQuarter[(y >= h / 2) * 2 + (x >= w / 2)];
            uint8_t* p = img.at(x, y);
            p[0] = uint8_t(c >> 24);
            p[1] = uint8_t(c >> 16);
            p[2] = uint8_t(c >> 8);
            p[3] = uint8_t(c);
        }
    return img;
}

// SetUp does not build the platform; each test does, through open() or by hand, so it can change
// the config or the environment before SDL starts.
class SdlPlatformTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The dummy drivers need no display and no sound card.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        // mkdtemp writes the chosen name over the X's, so this has to be a writable array and not
        // a pointer to a literal.
        char tmpl[] = "/tmp/zk_sdl_test_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
    }
    void TearDown() override {
        // The platform goes first, before its save folder is removed. It also has to go before the
        // members are destroyed: log_ is declared after platform_ and dies earlier, so a line
        // logged during shutdown would land in a dead vector.
        platform_.reset();
        // With an error code remove_all reports failure instead of throwing, so a folder that
        // cannot be removed does not fail the test.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    // An empty save_dir is replaced by one in the test's own folder, which keeps the tests out of
    // the user's saves. The returned reference lasts until platform_ is reset or replaced.
    SdlPlatform& open(SdlConfig cfg = {}) {
        if (cfg.save_dir.empty()) cfg.save_dir = dir_ + "/saves";
        platform_ = std::make_unique<SdlPlatform>(cfg);
        platform_->set_log([this](const std::string& l) { log_.push_back(l); });
        // An ASSERT returns without a value and does not compile in a function that returns a
        // reference, so a failed start is recorded here and the test carries on.
        EXPECT_TRUE(platform_->ok()) << platform_->error();
        return *platform_;
    }
    // Searches every line since the log was last cleared, so a match may come from an earlier step
    // of the same test.
    bool logged(const std::string& part) const {
        for (auto& l : log_)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
    // The pump lets the platform handle SDL's size events before the next picture is placed.
    void resize(int w, int h) {
        SDL_SetWindowSize(platform_->window(), w, h);
        platform_->pump_events();
    }
    // The output's pixel at (x, y) as 0xRRGGBBAA.
    uint32_t pixel(int x, int y) {
        SDL_Rect r{x, y, 1, 1};
        uint8_t p[4] = {};
        // If the read fails, p stays zero and the result equals a black bar's 0x000000ff. This
        // check is then the only thing that tells the two apart.
        EXPECT_EQ(SDL_RenderReadPixels(platform_->renderer(), &r, SDL_PIXELFORMAT_RGBA32, p, 4), 0)
            << SDL_GetError();
        // Alpha is forced to 0xff so that only the colour is compared: bytes 20 ff 40 give
        // 0x20ff40ff, which equals kQuarter[1] whatever alpha the renderer kept.
        return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | 0xff;
    }
    // This only queues the event; nothing changes in the platform until the next pump_events.
    void push_window_event(Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        e.window.windowID = SDL_GetWindowID(platform_->window());
        SDL_PushEvent(&e);
    }
    // A pushed key event does not alter SDL's own keyboard state, so SDL_GetKeyboardState would
    // not show it. These tests see a key only if the platform tracks it from the events.
    void push_key(Uint32 type, SDL_Keycode sym, SDL_Scancode sc) {
        SDL_Event e{};
        e.type = type;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = sym;
        e.key.keysym.scancode = sc;
        e.key.windowID = SDL_GetWindowID(platform_->window());
        SDL_PushEvent(&e);
    }

    std::string dir_;
    std::unique_ptr<SdlPlatform> platform_;
    std::vector<std::string> log_;
};

TEST_F(SdlPlatformTest, OpensAWindowOfTheViewTimesTheFactor) {
    SdlConfig cfg;
    cfg.initial_window_factor = 2;
    SdlPlatform& p = open(cfg);
    int w = 0, h = 0;
    SDL_GetWindowSize(p.window(), &w, &h);
    EXPECT_EQ(w, 576);
    EXPECT_EQ(h, 720);
    EXPECT_EQ(p.runtime_type(), kRuntimeDesktop);
    EXPECT_GT(p.display_width(), 0);
    EXPECT_GT(p.display_height(), 0);
    EXPECT_EQ(p.save_dir(), dir_ + "/saves");
    EXPECT_TRUE(fs::is_directory(dir_ + "/saves"));
    EXPECT_EQ(p.system_language().size(), 2u);
    EXPECT_EQ(p.local_datetime().size(), 16u);
    EXPECT_NE(p.random_seed(), p.random_seed());
}

TEST_F(SdlPlatformTest, TheViewIsScaledByWholePixelsAndCentredWithBlackBars) {
    SdlPlatform& p = open();
    const Image view = quarters();
    // The first two sizes fit the view exactly once and twice. At 1000 x 700 the width would hold
    // it three times but the height only once, so the height decides. The last three are smaller
    // than the view in at least one direction, where no whole factor fits and the picture has to
    // shrink.
    const int sizes[][2] = {{288, 360}, {576, 720}, {1000, 700}, {640, 1000},
                            {300, 300}, {100, 100}, {7, 3}};
    for (auto [w, h] : sizes) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        resize(w, h);
        const auto [ow, oh] = p.output_size();
        ASSERT_EQ(ow, w);
        ASSERT_EQ(oh, h);
        p.present_view(view);
        const PictureRect r = p.last_placement();
        // This compares the rectangle with the shared placement rule; the pixel reads below then
        // show that the picture was really drawn there.
        EXPECT_EQ(r, place_picture(288, 360, w, h));
        ASSERT_FALSE(r.empty());
        // The middle of each quarter shows that quarter's colour.
        for (int q = 0; q < 4; ++q) {
            // Quarter centres lie at 1/4 and 3/4 of the picture, so 288 wide gives 72 and 216.
            // Multiplying before dividing matters for tiny pictures: a width of 2 gives columns 0
            // and 1, while 2 / 4 first would give 0 for both.
            const int x = r.x + r.w * (1 + 2 * (q % 2)) / 4;
            const int y = r.y + r.h * (1 + 2 * (q / 2)) / 4;
            EXPECT_EQ(pixel(x, y), kQuarter[q]) << "quarter " << q;
        }
        // The picture's corners are its own; just outside them is black.
        EXPECT_EQ(pixel(r.x, r.y), kQuarter[0]);
        EXPECT_EQ(pixel(r.x + r.w - 1, r.y + r.h - 1), kQuarter[3]);
        // Where the picture touches the window's edge there is no bar, and the read would fall
        // outside the output.
        if (r.x > 0) {
            EXPECT_EQ(pixel(r.x - 1, r.y + r.h / 2), 0x000000ffu);
        }
        if (r.x + r.w < w) {
            EXPECT_EQ(pixel(r.x + r.w, r.y + r.h / 2), 0x000000ffu);
        }
        if (r.y > 0) {
            EXPECT_EQ(pixel(r.x + r.w / 2, r.y - 1), 0x000000ffu);
        }
    }
}

TEST_F(SdlPlatformTest, ADisplayPictureFillsAWindowOfItsSize) {
    SdlPlatform& p = open();
    resize(640, 480);
    const Image display = quarters(640, 480);
    p.present(display);
    // The picture has the window's size, so it sits at the origin with factor 1 and no bars.
    EXPECT_EQ(p.last_placement(), (PictureRect{0, 0, 640, 480, 1}));
    EXPECT_EQ(pixel(0, 0), kQuarter[0]);
    EXPECT_EQ(pixel(639, 0), kQuarter[1]);
    EXPECT_EQ(pixel(0, 479), kQuarter[2]);
    EXPECT_EQ(pixel(639, 479), kQuarter[3]);
}

TEST_F(SdlPlatformTest, EmptyPicturesAndTinyWindowsAreHarmless) {
    SdlPlatform& p = open();
    p.present_view(Image{});
    p.present(Image{});
    Image short_pixels(10, 10);
    // A 10 x 10 picture needs 400 bytes and 20 hold only five pixels, so drawing it by its stated
    // size would read past the buffer. These first calls have no expectation of their own; getting
    // through them is the test.
    short_pixels.rgba.resize(20);  // claims more pixels than it holds
    p.present(short_pixels);
    resize(1, 1);
    p.present_view(quarters());
    // A factor of 0 marks a picture shrunk below its own size, and even then one pixel of it
    // remains.
    EXPECT_EQ(p.last_placement(), (PictureRect{0, 0, 1, 1, 0}));
    push_window_event(SDL_WINDOWEVENT_MINIMIZED);
    p.pump_events();
    p.present_view(quarters());
    EXPECT_FALSE(p.present_waits());
    EXPECT_TRUE(p.poll_input().suspended);
}

TEST_F(SdlPlatformTest, ScreenModesSetTheWindowAndClampToTheDisplay) {
    SdlPlatform& p = open();
    // The display's size depends on the driver, so the largest factor is worked out here instead
    // of being written as a number.
    const int max_n = max_window_factor(288, 360, p.display_width(), p.display_height());
    ASSERT_GE(max_n, 1);
    int w = 0, h = 0;
    p.set_screen_mode(1, 288, 360);
    SDL_GetWindowSize(p.window(), &w, &h);
    EXPECT_EQ(w, 288);
    EXPECT_EQ(h, 360);
    EXPECT_EQ(p.screen_mode(), 1);

    // If the display held factor 2, this would ask for 5 and get 2. screen_mode() then reports the
    // mode in force, while the log names the one asked for.
    p.set_screen_mode(max_n + 3, 288, 360);
    SDL_GetWindowSize(p.window(), &w, &h);
    EXPECT_EQ(w, 288 * max_n);
    EXPECT_EQ(h, 360 * max_n);
    EXPECT_EQ(p.screen_mode(), max_n);
    EXPECT_TRUE(logged("window mode " + std::to_string(max_n + 3) + " does not fit"));

    p.set_screen_mode(0, 288, 360);
    EXPECT_EQ(p.screen_mode(), 0);
    EXPECT_TRUE(SDL_GetWindowFlags(p.window()) & SDL_WINDOW_FULLSCREEN_DESKTOP);
    SDL_GetWindowSize(p.window(), &w, &h);
    EXPECT_EQ(w, p.display_width());
    EXPECT_EQ(h, p.display_height());
    p.set_screen_mode(1, 288, 360);
    // SDL's desktop full-screen flag includes this plain full-screen bit, so finding it clear
    // rules out both kinds.
    EXPECT_FALSE(SDL_GetWindowFlags(p.window()) & SDL_WINDOW_FULLSCREEN);
}

TEST_F(SdlPlatformTest, KeysFromEvents) {
    SdlPlatform& p = open();
    push_key(SDL_KEYDOWN, SDLK_z, SDL_SCANCODE_Z);
    push_key(SDL_KEYDOWN, SDLK_LEFT, SDL_SCANCODE_LEFT);
    push_key(SDL_KEYDOWN, SDLK_SPACE, SDL_SCANCODE_SPACE);
    p.pump_events();
    InputFrame f = p.poll_input();
    EXPECT_TRUE(f.keys[int(Key::Z)]);
    EXPECT_TRUE(f.keys[int(Key::Left)]);
    EXPECT_FALSE(f.keys[int(Key::X)]);
    // Still held on the next frame with no new events.
    EXPECT_TRUE(p.poll_input().keys[int(Key::Z)]);
    push_key(SDL_KEYUP, SDLK_z, SDL_SCANCODE_Z);
    p.pump_events();
    f = p.poll_input();
    EXPECT_FALSE(f.keys[int(Key::Z)]);
    EXPECT_TRUE(f.keys[int(Key::Left)]);
    // Press and release between two frames: seen by exactly one.
    push_key(SDL_KEYDOWN, SDLK_ESCAPE, SDL_SCANCODE_ESCAPE);
    push_key(SDL_KEYUP, SDLK_ESCAPE, SDL_SCANCODE_ESCAPE);
    p.pump_events();
    // Both events are handled in one pump, so the key is already up when polled. The press has to
    // be remembered past its release, and the poll that reports it also uses it up.
    EXPECT_TRUE(p.poll_input().keys[int(Key::Escape)]);
    EXPECT_FALSE(p.poll_input().keys[int(Key::Escape)]);
    // Losing focus lets go of everything and reads as suspended.
    push_window_event(SDL_WINDOWEVENT_FOCUS_LOST);
    p.pump_events();
    f = p.poll_input();
    // No key-up was pushed for Left. A window without focus would not be told of the release, so a
    // key kept held here could stay stuck.
    EXPECT_FALSE(f.keys[int(Key::Left)]);
    EXPECT_TRUE(f.suspended);
    push_window_event(SDL_WINDOWEVENT_FOCUS_GAINED);
    p.pump_events();
    EXPECT_FALSE(p.poll_input().suspended);
}

TEST_F(SdlPlatformTest, BackgroundAndQuit) {
    SdlPlatform& p = open();
    SDL_Event e{};
    e.type = SDL_APP_WILLENTERBACKGROUND;
    // SDL_PushEvent copies the event into the queue, so the same variable can be changed and
    // pushed again below.
    SDL_PushEvent(&e);
    p.pump_events();
    EXPECT_TRUE(p.poll_input().suspended);
    e.type = SDL_APP_DIDENTERFOREGROUND;
    SDL_PushEvent(&e);
    p.pump_events();
    EXPECT_FALSE(p.poll_input().suspended);
    EXPECT_FALSE(p.quit_requested());
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
    p.pump_events();
    // Quitting only raises a flag; the platform stays open and it is up to the caller to stop.
    EXPECT_TRUE(p.quit_requested());
}

TEST_F(SdlPlatformTest, MouseAndTouchInDisplayPixels) {
    SdlPlatform& p = open();
    // Window mode 2 on a display that holds it: the game's display is the
    // 576 x 720 window and the view fills it.
    p.set_screen_mode(2, 288, 360);
    p.pump_events();
    p.present_view(quarters());
    // The coordinates below hold only for this placement, so the test stops here if the display
    // could not take factor 2.
    ASSERT_EQ(p.last_placement(), (PictureRect{0, 0, 576, 720, 2}));
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = SDL_GetWindowID(p.window());
    e.motion.x = 100;
    e.motion.y = 300;
    SDL_PushEvent(&e);
    // The event is a union, so it is cleared to keep the motion's fields from showing up as button
    // data.
    e = {};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.windowID = SDL_GetWindowID(p.window());
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 100;
    e.button.y = 300;
    SDL_PushEvent(&e);
    e = {};
    e.type = SDL_FINGERDOWN;
    e.tfinger.fingerId = 42;
    e.tfinger.x = 0.5f;
    e.tfinger.y = 0.25f;
    SDL_PushEvent(&e);
    p.pump_events();
    InputFrame f = p.poll_input();
    EXPECT_FLOAT_EQ(f.mouse_x, 100);
    EXPECT_FLOAT_EQ(f.mouse_y, 300);
    EXPECT_TRUE(f.mouse_left);
    EXPECT_FALSE(f.mouse_right);
    EXPECT_TRUE(f.touches[0].down);
    // SDL gives finger positions as fractions of the window: 0.5 * 576 is 288 and 0.25 * 720 is
    // 180.
    EXPECT_FLOAT_EQ(f.touches[0].x, 288);
    EXPECT_FLOAT_EQ(f.touches[0].y, 180);

    // A window dragged wider than the game's display: the view stays at
    // twice its size in the middle, and a point on it still comes back as
    // the display pixel the game drew there.
    resize(800, 720);
    p.present_view(quarters());
    // The spare width is 800 - 576 = 224, half of it on each side, which puts the view at x 112.
    // The mouse at window x 212 below therefore comes back as 100.
    ASSERT_EQ(p.last_placement(), (PictureRect{112, 0, 576, 720, 2}));
    e = {};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = SDL_GetWindowID(p.window());
    e.motion.x = 112 + 100;
    e.motion.y = 300;
    SDL_PushEvent(&e);
    e = {};
    e.type = SDL_FINGERUP;
    // The release carries the same finger id as the press, which is what ties it to touch slot 0.
    e.tfinger.fingerId = 42;
    e.tfinger.x = 0.5f;
    e.tfinger.y = 0.5f;
    SDL_PushEvent(&e);
    p.pump_events();
    f = p.poll_input();
    EXPECT_FLOAT_EQ(f.mouse_x, 100);
    EXPECT_FLOAT_EQ(f.mouse_y, 300);
    EXPECT_FALSE(f.touches[0].down);

    p.set_cursor_visible(false);
    // SDL_QUERY asks for the cursor's state without changing it.
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
    p.set_cursor_visible(true);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
}

// A pad as SDL's virtual joystick driver makes one: the standard layout,
// so SDL lists it as a game controller.
int attach_virtual_pad() {
    SDL_VirtualJoystickDesc d{};
    d.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    d.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    d.naxes = SDL_CONTROLLER_AXIS_MAX;
    d.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    // One bit for each button: for a count of n, (1 << n) - 1 sets the low n bits. The axis mask
    // is built the same way.
    d.button_mask = (1u << SDL_CONTROLLER_BUTTON_MAX) - 1;
    d.axis_mask = (1u << SDL_CONTROLLER_AXIS_MAX) - 1;
    d.name = "test pad";
    // The result is a device index, or negative on failure. Detaching takes this index too, and it
    // can shift when other devices come or go.
    return SDL_JoystickAttachVirtualEx(&d);
}

TEST_F(SdlPlatformTest, PadsPlugInAndOutMidGame) {
    SdlPlatform& p = open();
    // SDL drops pad input while no window has the keyboard, and the dummy
    // driver's window never gets it.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    p.pump_events();
    EXPECT_FALSE(p.poll_input().pads[0].connected);

    const int index = attach_virtual_pad();
    ASSERT_GE(index, 0) << SDL_GetError();
    p.pump_events();
    ASSERT_EQ(p.connected_pads(), 1);
    EXPECT_TRUE(logged("pad 1 connected"));

    // SDL counts the opens of one joystick, so this is the test's own hold on the pad, given back
    // by the close further down.
    SDL_Joystick* js = SDL_JoystickOpen(index);
    ASSERT_NE(js, nullptr) << SDL_GetError();
    SDL_JoystickSetVirtualButton(js, SDL_CONTROLLER_BUTTON_A, SDL_PRESSED);
    SDL_JoystickSetVirtualButton(js, SDL_CONTROLLER_BUTTON_DPAD_LEFT, SDL_PRESSED);
    SDL_JoystickSetVirtualAxis(js, SDL_CONTROLLER_AXIS_LEFTX, -32768);
    SDL_JoystickSetVirtualAxis(js, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    p.pump_events();
    InputFrame f = p.poll_input();
    // A reference into f, so it shows the new state once f is assigned again below.
    const PadState& s = f.pads[0];
    ASSERT_TRUE(s.connected);
    EXPECT_TRUE(s.buttons[int(PadButton::A)]);
    EXPECT_TRUE(s.buttons[int(PadButton::DpLeft)]);
    EXPECT_FALSE(s.buttons[int(PadButton::B)]);
    // The low end must come out as exactly -1. Plain division by 32767 would give about -1.00003,
    // which is too far off for this comparison.
    EXPECT_FLOAT_EQ(s.axes[int(PadAxis::LeftX)], -1.0f);
    // SDL reports the triggers as axes; pulled right through, the right one also reads as a
    // button.
    EXPECT_TRUE(s.buttons[int(PadButton::RT)]);
    EXPECT_FALSE(s.buttons[int(PadButton::LT)]);

    // A tap between two frames is still seen once.
    SDL_JoystickSetVirtualButton(js, SDL_CONTROLLER_BUTTON_B, SDL_PRESSED);
    // Setting a virtual button only stores its state, and the update turns a change into an event.
    // Without this call the release would overwrite the press and no event would ever be made.
    SDL_JoystickUpdate();
    SDL_JoystickSetVirtualButton(js, SDL_CONTROLLER_BUTTON_B, SDL_RELEASED);
    p.pump_events();
    EXPECT_TRUE(p.poll_input().pads[0].buttons[int(PadButton::B)]);
    EXPECT_FALSE(p.poll_input().pads[0].buttons[int(PadButton::B)]);

    // Pulled out with A held: the slot reads disconnected and released.
    SDL_JoystickClose(js);
    ASSERT_EQ(SDL_JoystickDetachVirtual(index), 0) << SDL_GetError();
    // Polled before any pump, so the removal event has not been handled yet, and the slot must
    // still read as disconnected. The count of pads and the log line are checked only after the
    // pump.
    f = p.poll_input();
    EXPECT_FALSE(f.pads[0].connected);
    EXPECT_FALSE(f.pads[0].buttons[int(PadButton::A)]);
    p.pump_events();
    EXPECT_EQ(p.connected_pads(), 0);
    EXPECT_TRUE(logged("pad 1 disconnected"));
    EXPECT_FALSE(p.poll_input().pads[0].connected);

    // Plugged in again: slot 1 once more.
    const int again = attach_virtual_pad();
    ASSERT_GE(again, 0);
    p.pump_events();
    EXPECT_TRUE(p.poll_input().pads[0].connected);
    SDL_JoystickDetachVirtual(again);
}

TEST_F(SdlPlatformTest, AFifthPadIsIgnored) {
    SdlPlatform& p = open();
    std::vector<int> pads;
    for (int i = 0; i < kMaxPads + 1; ++i)
        pads.push_back(attach_virtual_pad());
    p.pump_events();
    EXPECT_EQ(p.connected_pads(), kMaxPads);
    EXPECT_TRUE(logged("pads are connected already"));
    InputFrame f = p.poll_input();
    for (int i = 0; i < kMaxPads; ++i)
        EXPECT_TRUE(f.pads[i].connected) << i;
    // Removing a device moves the later ones down an index, so they are detached from the last to
    // the first. The loop uses its own counter as the device index and takes only the count from
    // pads.
    for (int i = int(pads.size()) - 1; i >= 0; --i)
        SDL_JoystickDetachVirtual(i);
    p.pump_events();
    EXPECT_EQ(p.connected_pads(), 0);
}

TEST_F(SdlPlatformTest, SoundGoesToTheDeviceOrIsDroppedSilently) {
    {
        SdlPlatform& p = open();
        EXPECT_TRUE(p.audio_open());
        std::vector<float> frame(735 * 2, 0.25f);
        // The count is in pairs of samples, not in floats: 735 for a buffer of 1470.
        p.queue_audio(frame.data(), 735);
        // The device may already have taken some of the sound, so no exact level can be expected
        // here, unlike in the silent case at the end.
        EXPECT_GE(p.audio_queue().level() + p.audio_queue().underruns(), 0);
        EXPECT_TRUE(logged("sound on dummy"));
        // The device goes away (a headset pulled out): the default one is
        // opened again.
        SDL_Event e{};
        e.type = SDL_AUDIODEVICEREMOVED;
        // The event has to name the device the platform has open, or it would be about some other
        // device.
        e.adevice.which = p.audio_device();
        SDL_PushEvent(&e);
        p.pump_events();
        EXPECT_TRUE(logged("the sound device went away"));
        EXPECT_TRUE(p.audio_open());
        p.queue_audio(frame.data(), 735);
    }
    // The old platform must be gone before the driver is changed. Left to open(), the new one
    // would be built while the old one still held SDL's audio. Clearing the log keeps the first
    // platform's lines from answering the checks below.
    platform_.reset();
    log_.clear();
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    SdlPlatform& p = open();
    // open() has already expected ok(), so a missing sound driver costs only the sound and not the
    // platform.
    EXPECT_FALSE(p.audio_open());
    EXPECT_TRUE(logged("playing silent"));
    std::vector<float> frame(735 * 2, 0.25f);
    p.queue_audio(frame.data(), 735);
    // Nothing drains the queue without a device, so the samples are dropped instead of piling up.
    EXPECT_EQ(p.audio_queue().level(), 0);
}

TEST_F(SdlPlatformTest, SaveFilesInTheFolderAndAtomically) {
    SdlPlatform& p = open();
    const std::vector<uint8_t> bytes{1, 2, 3, 4};
    ASSERT_TRUE(p.write_file("config0.dat", bytes));
    EXPECT_TRUE(fs::exists(dir_ + "/saves/config0.dat"));
    // No temporary file may be left beside the save once the write has returned.
    EXPECT_FALSE(fs::exists(dir_ + "/saves/config0.dat.tmp"));
    std::vector<uint8_t> back;
    ASSERT_TRUE(p.read_file("config0.dat", back));
    EXPECT_EQ(back, bytes);
    EXPECT_FALSE(p.read_file("profile0.dat", back));
}

TEST_F(SdlPlatformTest, AFolderThatCannotBeMadeKeepsSavesInMemory) {
    // A regular file where the folder should be.
    const std::string blocker = dir_ + "/file";
    { std::ofstream(blocker) << "x"; }
    SdlConfig cfg;
    // A path below a regular file cannot be created by any user, whereas a folder closed by its
    // permissions would still open for root.
    cfg.save_dir = blocker + "/zarkenly";
    SdlPlatform& p = open(cfg);
    EXPECT_EQ(p.save_dir(), "");
    EXPECT_TRUE(logged("kept in memory only"));
    const std::vector<uint8_t> bytes{9, 8, 7};
    // The write reports success although nothing reaches the disk, and the same platform can read
    // the bytes back.
    ASSERT_TRUE(p.write_file("profile0.dat", bytes));
    std::vector<uint8_t> back;
    ASSERT_TRUE(p.read_file("profile0.dat", back));
    EXPECT_EQ(back, bytes);
}

TEST_F(SdlPlatformTest, TheXdgFolderByDefault) {
    const char* old = std::getenv("XDG_DATA_HOME");
    // The value is copied because the setenv below may invalidate the pointer that getenv
    // returned.
    const std::string saved = old ? old : "";
    setenv("XDG_DATA_HOME", dir_.c_str(), 1);
    SdlConfig cfg;
    // Built by hand, since open() would fill in save_dir and the default would never be used.
    platform_ = std::make_unique<SdlPlatform>(cfg);
    EXPECT_EQ(platform_->save_dir(), dir_ + "/zarkenly");
    EXPECT_TRUE(fs::is_directory(dir_ + "/zarkenly"));
    // The environment belongs to the whole process, so later tests would inherit the change. A
    // variable that was unset is removed again, not left empty.
    if (old)
        setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
}

TEST_F(SdlPlatformTest, TheGameRunsFramesIntoTheWindow) {
    SdlPlatform& p = open();
    GameOptions opts;
    opts.seed = 7;
    // The game is a local built on the platform, so it is destroyed at the end of the test, before
    // TearDown resets the platform.
    Game game(p, opts);
    game.start();
    for (int i = 0; i < 5; ++i) {
        p.pump_events();
        step_game(game);
        p.present_view(game.view_surface.image());
    }
    EXPECT_EQ(game.frames_run(), 5u);
    // The placement is worked out from the current output size, so the check holds whatever window
    // the game has set up.
    EXPECT_EQ(p.last_placement(),
              place_picture(game.view_surface.width(), game.view_surface.height(),
                            p.output_size().first, p.output_size().second));
}

}  // namespace
}  // namespace zk

#else

// The fixture above is not compiled without SDL's headers, and this one skipped test makes that
// visible in the results.
TEST(SdlPlatform, NeedsTheSdlPlatformLinked) {
    GTEST_SKIP() << "test_sdl is built without the SDL platform (link it with zk_platform_sdl to "
                    "run the window, input, sound and save-folder tests)";
}

#endif
