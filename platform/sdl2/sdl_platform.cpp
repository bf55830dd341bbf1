/*
 * Connects a game to SDL2: its window, renderer, input devices, sound queue and save folder. The
 * constructor brings these up in order and stops at the first failure that leaves no video, window
 * or renderer, so later code tests the handles. run() then loops: pump_events() records what SDL
 * reports, the step clock says how many game frames are due, poll_input() builds the record for
 * each of them, and the newest picture is drawn. Drawing also renews the mapping that turns window
 * positions into game positions, so pointer input depends on the last placement. The sound queue
 * is shared with SDL's audio thread, which empties it while the loop fills it.
 */
#include "platform/sdl2/sdl_platform.h"
#include "platform/shared/step_clock.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "platform/sdl2/desktop_env.h"
#include "platform/sdl2/input_map.h"
#include "platform/sdl2/picture_scaling.h"

// [SECTION] index
//   set-up and shut-down
//   display: window, screen modes, presenting
//   input: events and the per-frame record
//   sound
//   system: language, seed, date, save files

namespace zk {

namespace {

// The size of the first window before scaling, and what set_screen_mode() uses in place of a width
// or height that is not positive.
constexpr int kDefaultViewW = kViewWidth, kDefaultViewH = kViewHeight;

// SDL_GetError() gives an empty string when nothing was recorded, so that case gets words of its
// own and a log line does not end in a bare colon.
std::string sdl_error() {
    const char* e = SDL_GetError();
    return e && *e ? e : "unknown error";
}

// The counter starts at an arbitrary point, so only the difference between two calls means
// anything.
double now_seconds() {
    return double(SDL_GetPerformanceCounter()) / double(SDL_GetPerformanceFrequency());
}

// SDL calls this on its audio thread with the queue that open_audio() passed as userdata. len is
// in bytes and a stereo float frame takes 8, so a block of 4096 bytes asks for 512 frames.
void SDLCALL audio_callback(void* user, Uint8* stream, int len) {
    auto* fifo = static_cast<AudioFifo*>(user);
    fifo->pop(reinterpret_cast<float*>(stream), len / int(2 * sizeof(float)));
}

}  // namespace

// [SECTION] set-up and shut-down

SdlPlatform::SdlPlatform(SdlConfig cfg) : cfg_(std::move(cfg)) {
    // Pixel art is scaled by whole pixels; pads are read by button position,
    // not by the labels Nintendo prints the other way round.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    SDL_SetHint(SDL_HINT_GAMECONTROLLER_USE_BUTTON_LABELS, "0");
    // Without video there is nothing to run: error_ is set and the window and renderer are not
    // created. The log line is kept in early_log_ until set_log() provides a sink.
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error_ = "cannot start SDL: " + sdl_error();
        log(error_);
        return;
    }
    // Pads are optional; the controller database is SDL's own (its built-in
    // mappings, and SDL_GAMECONTROLLERCONFIG where the player set one).
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) log("no game controllers: " + sdl_error());
    // Done before the window is made, so the save folder is settled even if one of the later steps
    // fails.
    choose_save_dir(cfg_.save_dir);

    // There is no window yet, so the display size asked for here is that of display 0.
    const int n = fit_window_factor(cfg_.initial_window_factor, kDefaultViewW, kDefaultViewH,
                                    display_width(), display_height());
    window_ = SDL_CreateWindow("Zarkenly", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               kDefaultViewW * n, kDefaultViewH * n,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        error_ = "cannot open a window: " + sdl_error();
        log(error_);
        return;
    }
    const Uint32 vsync = cfg_.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
    // Tried from best to worst: hardware with vsync, hardware without, software with vsync,
    // software without. A driver that refuses vsync therefore still gets hardware drawing. When
    // the config has vsync off, the two entries of each pair are the same.
    for (Uint32 flags : {SDL_RENDERER_ACCELERATED | vsync, Uint32(SDL_RENDERER_ACCELERATED),
                         SDL_RENDERER_SOFTWARE | vsync, Uint32(SDL_RENDERER_SOFTWARE)}) {
        renderer_ = SDL_CreateRenderer(window_, -1, flags);
        if (renderer_) break;
    }
    if (!renderer_) {
        error_ = "cannot make a renderer: " + sdl_error();
        log(error_);
        return;
    }
    SDL_RendererInfo info{};
    // Vsync is taken from what the renderer reports, not from what was asked, since the loop above
    // may have settled for less. The texture limits are used by ensure_texture(), where 0 means no
    // known limit.
    if (SDL_GetRendererInfo(renderer_, &info) == 0) {
        vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
        max_texture_w_ = info.max_texture_width;
        max_texture_h_ = info.max_texture_height;
        log(std::string("renderer ") + (info.name ? info.name : "?") + (vsync_ ? ", vsync" : "") +
            " on video driver " + SDL_GetCurrentVideoDriver());
    }
    // The size the game lays out for until set_screen_mode() gives another; present_view() uses it
    // for the pointer mapping.
    game_display_w_ = kDefaultViewW * n;
    game_display_h_ = kDefaultViewH * n;
    if (cfg_.open_audio) open_audio();
}

// Handles go in the reverse order of need: textures before the renderer that owns them, the
// renderer before its window, SDL itself last. Each one is tested because the constructor may have
// returned early.
SdlPlatform::~SdlPlatform() {
    // The device thread reads the queue: stop it before anything goes.
    if (audio_) SDL_CloseAudioDevice(audio_);
    for (Pad& p : pads_)
        if (p.controller) SDL_GameControllerClose(p.controller);
    if (texture_) SDL_DestroyTexture(texture_);
    for (Bar& b : bars_)
        if (b.texture) SDL_DestroyTexture(b.texture);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_Quit();
}

// Hands over the lines logged before a sink existed, in their order, then forgets them so that a
// second call does not repeat them. With an empty sink the lines stay, and log() goes back to
// collecting.
void SdlPlatform::set_log(std::function<void(const std::string&)> sink) {
    sink_ = std::move(sink);
    if (!sink_) return;
    for (auto& line : early_log_)
        sink_(line);
    early_log_.clear();
}

void SdlPlatform::log(const std::string& line) {
    if (sink_)
        sink_(line);
    else
        early_log_.push_back(line);
}

// [SECTION] display: window, screen modes, presenting

int SdlPlatform::display_width() const {
    SDL_DisplayMode m{};
    // SDL answers a failed lookup with -1; the max turns that into display 0, as for the time
    // before the window exists.
    const int d = window_ ? std::max(0, SDL_GetWindowDisplayIndex(window_)) : 0;
    if (SDL_GetDesktopDisplayMode(d, &m) == 0 && m.w > 0) return m.w;
    // A usable size is still needed for choosing a window factor when SDL cannot name the desktop
    // mode.
    return 1920;
}

// Picks the display the same way as display_width(), so the two values describe one screen.
int SdlPlatform::display_height() const {
    SDL_DisplayMode m{};
    const int d = window_ ? std::max(0, SDL_GetWindowDisplayIndex(window_)) : 0;
    if (SDL_GetDesktopDisplayMode(d, &m) == 0 && m.h > 0) return m.h;
    return 1080;
}

// Measured in pixels, which on a high-DPI screen are more than the window's points. A missing
// renderer or a failed query gives 0x0, for which scale_picture() returns an empty rectangle.
std::pair<int, int> SdlPlatform::output_size() const {
    int w = 0, h = 0;
    if (renderer_ && SDL_GetRendererOutputSize(renderer_, &w, &h) != 0) w = h = 0;
    return {w, h};
}

// A mode of 0 or less means full screen; a positive one is the wanted window scale. The view size
// is stored first because both the scale and the pointer mapping are worked out from it.
void SdlPlatform::set_screen_mode(int mode, int view_width, int view_height) {
    if (!window_) return;
    view_w_ = view_width > 0 ? view_width : kDefaultViewW;
    view_h_ = view_height > 0 ? view_height : kDefaultViewH;
    needs_redraw_ = true;
    const int dw = display_width(), dh = display_height();
    if (mode <= 0) {
        // Full screen on the desktop's own mode: no mode switch, the picture
        // is scaled like in a window. The window is first made the display's
        // size, so that it covers the display even where nothing manages
        // windows (a bare X server) and the full-screen request alone would
        // leave it at its old size.
        SDL_SetWindowFullscreen(window_, 0);
        // A maximised or minimised window goes back to a normal one first, so that the new size
        // applies to it.
        SDL_RestoreWindow(window_);
        SDL_SetWindowSize(window_, dw, dh);
        // Displays share one coordinate space, so the corner to move to is not always 0,0: a
        // display to the right of one 1920 wide starts at x = 1920.
        const int d = std::max(0, SDL_GetWindowDisplayIndex(window_));
        SDL_Rect bounds{};
        if (SDL_GetDisplayBounds(d, &bounds) == 0)
            SDL_SetWindowPosition(window_, bounds.x, bounds.y);
        // A refusal is only logged. The window has been given the display's size and place by now,
        // so mode 0 is recorded either way.
        if (SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
            log("cannot switch to full screen: " + sdl_error());
        screen_mode_ = 0;
        game_display_w_ = dw;
        game_display_h_ = dh;
        return;
    }
    // May come back smaller than asked when the view at that scale does not fit the display; the
    // log line tells the player.
    const int n = fit_window_factor(mode, view_w_, view_h_, dw, dh);
    if (n != mode)
        log("window mode " + std::to_string(mode) + " does not fit the " + std::to_string(dw) +
            "x" + std::to_string(dh) + " display; using " + std::to_string(n));
    if (SDL_SetWindowFullscreen(window_, 0) != 0) log("cannot leave full screen: " + sdl_error());
    set_window_factor(n, view_w_, view_h_);
    // The scale in use and the scale asked for can differ. If a 320x240 view wants 4 but gets 3,
    // the window is 960x720 while the game display stays 1280x960; present_view() hands the latter
    // to the mapping, so pointer positions come out in the game's own layout.
    screen_mode_ = n;
    // The game lays its picture out for the mode it asked for.
    game_display_w_ = view_w_ * mode;
    game_display_h_ = view_h_ * mode;
}

// The display is looked up before the resize so the window stays on the monitor it was on.
// Centring comes after the resize, because SDL works out the centre from the current window size.
// window_ must exist; set_screen_mode() checks it.
void SdlPlatform::set_window_factor(int n, int view_w, int view_h) {
    const int d = std::max(0, SDL_GetWindowDisplayIndex(window_));
    SDL_RestoreWindow(window_);
    SDL_SetWindowSize(window_, view_w * n, view_h * n);
    SDL_SetWindowPosition(window_, int(SDL_WINDOWPOS_CENTERED_DISPLAY(d)),
                          int(SDL_WINDOWPOS_CENTERED_DISPLAY(d)));
}

// Keeps one streaming texture and makes a new one only when the picture size changes. Returns
// false when there is no texture of the right size to draw, and show() then leaves the screen
// black.
bool SdlPlatform::ensure_texture(int w, int h) {
    if (texture_ && texture_w_ == w && texture_h_ == h) return true;
    // The old texture stays in place here, so going back to the earlier picture size needs no new
    // one. The warning is given once, as this test runs for each picture shown.
    if ((max_texture_w_ > 0 && w > max_texture_w_) || (max_texture_h_ > 0 && h > max_texture_h_)) {
        if (!warned_huge_)
            log("a " + std::to_string(w) + "x" + std::to_string(h) +
                " picture is larger than the renderer's largest texture (" +
                std::to_string(max_texture_w_) + "x" + std::to_string(max_texture_h_) +
                "); not shown");
        warned_huge_ = true;
        return false;
    }
    if (texture_) SDL_DestroyTexture(texture_);
    texture_ =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, w, h);
    // Sizes go to 0 along with a failed texture, so they never describe one that is not there and
    // the next call tries again.
    texture_w_ = texture_ ? w : 0;
    texture_h_ = texture_ ? h : 0;
    if (!texture_) {
        log("cannot make a " + std::to_string(w) + "x" + std::to_string(h) +
            " texture: " + sdl_error());
        return false;
    }
    // The picture replaces what is there: its alpha means nothing on screen.
    SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
    return true;
}

// Clears to black, draws the picture and the two side bars, then presents. Needs a renderer and a
// full pixel buffer, which both callers check first.
void SdlPlatform::show(const Image& picture, const PictureRect& r) {
    if (!(r == logged_placement_)) {
        // Once per change of window or picture size, for the debug log.
        const auto [ow, oh] = output_size();
        log("a " + std::to_string(picture.w) + "x" + std::to_string(picture.h) +
            " picture shown at " + std::to_string(r.w) + "x" + std::to_string(r.h) + "+" +
            std::to_string(r.x) + "+" + std::to_string(r.y) + " in a " + std::to_string(ow) + "x" +
            std::to_string(oh) + " output");
        logged_placement_ = r;
    }
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    // With an empty rectangle or no texture the black frame is still presented, so an old picture
    // does not stay on screen.
    if (!r.empty() && ensure_texture(picture.w, picture.h)) {
        // The pitch is the bytes in one row, 4 per pixel with no padding between rows.
        SDL_UpdateTexture(texture_, nullptr, picture.rgba.data(), picture.w * 4);
        const SDL_Rect dst{r.x, r.y, r.w, r.h};
        SDL_RenderCopy(renderer_, texture_, nullptr, &dst);
        const auto [ow, oh] = output_size();
        // The bars take what is left beside the picture, at its height. A 1440x1080 picture in a
        // 1920x1080 output sits at x = 240: the left bar is 0 to 240, the right one starts at 1680
        // and is 1920 - 240 - 1440 = 240 wide. A picture as wide as the output leaves widths of 0,
        // which draw_bar() skips.
        draw_bar(bars_[0], SDL_Rect{0, r.y, r.x, r.h});
        draw_bar(bars_[1], SDL_Rect{r.x + r.w, r.y, ow - r.x - r.w, r.h});
    }
    const double t0 = now_seconds();
    SDL_RenderPresent(renderer_);
    // A running average in which the newest present counts for a tenth, so one odd frame does not
    // flip present_waits(). Starting from 0, two presents of 16 ms give 1.6 ms, then 3.04 ms,
    // which is past its 2 ms limit.
    present_seconds_ = present_seconds_ * 0.9 + (now_seconds() - t0) * 0.1;
    needs_redraw_ = false;
}

// For a picture already in the game's display coordinates; the player's scaling choice is not
// applied. Placement and mapping are renewed together, because window_to_display() must undo
// exactly the placement on screen.
void SdlPlatform::present(const Image& display) {
    if (!renderer_ || minimised_) return;
    // SDL reads w * h * 4 bytes from the buffer whatever its real length, so a short one is turned
    // away here. The cast comes first so that the product is worked out in size_t and not in int.
    if (display.empty() || display.rgba.size() < size_t(display.w) * display.h * 4) return;
    const auto [ow, oh] = output_size();
    placement_ = place_picture(display.w, display.h, ow, oh);
    mapping_ = mapping_for_display(placement_, display.w, display.h);
    show(display, placement_);
}

// For the unscaled view. Unlike present(), it follows the player's scaling, and its mapping also
// takes the game display size, since pointer positions are wanted in that layout and not in view
// pixels.
void SdlPlatform::present_view(const Image& view) {
    if (!renderer_ || minimised_) return;
    if (view.empty() || view.rgba.size() < size_t(view.w) * view.h * 4) return;
    const auto [ow, oh] = output_size();
    if (scaling_ == 0) {
        placement_ = place_picture(view.w, view.h, ow, oh);
    } else {
        // Fit or stretch, by the player's choice: no whole-number scale.
        const ScaledRect s = scale_picture(scaling_, view.w, view.h, ow, oh);
        placement_ = PictureRect{s.x, s.y, s.w, s.h, 0};
    }
    mapping_ = mapping_for_view(placement_, view.w, view.h, game_display_w_, game_display_h_);
    show(view, placement_);
}

// Drops the old textures at once; new ones are made by draw_bar() when a bar is first drawn. An
// empty picture leaves its side black.
void SdlPlatform::set_letterbox(const Image& left, const Image& right) {
    for (Bar& b : bars_) {
        if (b.texture) SDL_DestroyTexture(b.texture);
        b = Bar{};
    }
    bars_[0].picture = left;
    bars_[1].picture = right;
    needs_redraw_ = true;
}

// Stretches the whole bar picture over dst. The pixels are uploaded once, when the texture is
// made, and the texture is then reused until set_letterbox() or a device reset drops it.
void SdlPlatform::draw_bar(Bar& b, const SDL_Rect& dst) {
    if (b.picture.empty() || dst.w <= 0 || dst.h <= 0) return;
    if (!b.texture) {
        b.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                      b.picture.w, b.picture.h);
        // The texture stays null after a failure, so the next drawing tries again and this frame
        // keeps its black side.
        if (!b.texture) return;
        SDL_UpdateTexture(b.texture, nullptr, b.picture.rgba.data(), b.picture.w * 4);
        SDL_SetTextureBlendMode(b.texture, SDL_BLENDMODE_NONE);
        // The bars are painted walls, not pixel art: smoothed.
        SDL_SetTextureScaleMode(b.texture, SDL_ScaleModeLinear);
    }
    SDL_RenderCopy(renderer_, b.texture, nullptr, &dst);
}

void SdlPlatform::set_vsync(bool on) {
    if (!renderer_) return;
#if SDL_VERSION_ATLEAST(2, 0, 18)
    // The call exists from SDL 2.0.18 on. vsync_ changes only when it succeeds, so present_waits()
    // keeps describing the renderer as it is.
    if (SDL_RenderSetVSync(renderer_, on ? 1 : 0) == 0) {
        vsync_ = on;
        return;
    }
    log(std::string("cannot switch vsync ") + (on ? "on" : "off") + ": " + sdl_error());
#else
    log("vsync cannot be switched with this SDL");
#endif
}

void SdlPlatform::set_scaling(int mode) {
    // Values outside the three modes go to the nearest one: 7 becomes 2 (stretch), -1 becomes 0
    // (whole-number scale).
    scaling_ = std::clamp(mode, 0, 2);
    needs_redraw_ = true;
}

// Tells run() whether presenting itself holds the loop to the display's pace. When this is false,
// run() sleeps instead; without that it would spin at full speed.
bool SdlPlatform::present_waits() const {
    // A renderer may promise vsync and still return at once (a virtual
    // display, a compositor that throttles elsewhere); only a present that
    // takes time paces the loop.
    return vsync_ && !minimised_ && present_seconds_ > 0.002;
}

void SdlPlatform::handle_window_event(const SDL_WindowEvent& e) {
    switch (e.event) {
        case SDL_WINDOWEVENT_CLOSE:
            // Only a flag is set: the rest of the queue is still read, and run() leaves its loop
            // after pump_events() returns.
            quit_ = true;
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            // Keys let go while another window has the keyboard never send
            // their release here.
            focus_lost_ = true;
            keys_.release_all();
            key_codes_.release_all();
            mouse_buttons_.release_all();
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            focus_lost_ = false;
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
            // While this is set the present functions return at once, and poll_input() reports the
            // game as suspended.
            minimised_ = true;
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SHOWN:
            minimised_ = false;
            // Repaints the last picture even if no game frame is due, since the window's contents
            // may be lost.
            needs_redraw_ = true;
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_EXPOSED:
            // Nothing is resized here: the next present asks for the output size again and places
            // the picture anew.
            needs_redraw_ = true;
            break;
        default:
            break;
    }
}

// [SECTION] input: events and the per-frame record

void SdlPlatform::set_cursor_visible(bool visible) {
    if (window_) SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

// Goes from window points to output pixels, then through the mapping of the last picture shown. In
// a window 960 points wide with a 1920 pixel output, x = 100 becomes pixel 200 before the mapping.
// A window size of 0 leaves the value unscaled, which avoids a division by zero.
void SdlPlatform::window_to_display(double wx, double wy, float& dx, float& dy) const {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    const auto [ow, oh] = output_size();
    // Window points to output pixels (high-DPI screens have more pixels).
    const double ox = ww > 0 ? wx * ow / ww : wx;
    const double oy = wh > 0 ? wy * oh / wh : wy;
    dx = float(mapping_.to_display_x(ox));
    dy = float(mapping_.to_display_y(oy));
}

// Takes a device index, which SDL may renumber as devices come and go. The instance id stays with
// one connection, so that is what is stored and later compared.
void SdlPlatform::add_pad(int device_index) {
    if (!SDL_IsGameController(device_index)) return;
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(device_index);
    for (const Pad& p : pads_)
        if (p.controller && p.id == id) return;  // listed already
    // The lowest free slot is taken, so a pad plugged in after the first one was removed becomes
    // pad 1 while the others keep their numbers.
    Pad* slot = nullptr;
    int index = 0;
    for (; index < kMaxPads; ++index)
        if (!pads_[index].controller) {
            slot = &pads_[index];
            break;
        }
    const char* name = SDL_GameControllerNameForIndex(device_index);
    const std::string label = name ? name : "a pad";
    if (!slot) {
        log(label + " ignored: " + std::to_string(kMaxPads) + " pads are connected already");
        return;
    }
    SDL_GameController* c = SDL_GameControllerOpen(device_index);
    if (!c) {
        log("cannot open " + label + ": " + sdl_error());
        return;
    }
    *slot = Pad{};
    slot->controller = c;
    slot->id = id;
    // The family is passed on with each input record. Types not named here, unknown ones among
    // them, count as Standard.
    switch (SDL_GameControllerGetType(c)) {
        case SDL_CONTROLLER_TYPE_PS3:
        case SDL_CONTROLLER_TYPE_PS4:
        case SDL_CONTROLLER_TYPE_PS5:
            slot->family = PadFamily::PlayStation;
            break;
        case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_PRO:
#if SDL_VERSION_ATLEAST(2, 24, 0)
        case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_JOYCON_LEFT:
        case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_JOYCON_RIGHT:
        case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_JOYCON_PAIR:
#endif
            slot->family = PadFamily::Nintendo;
            break;
        default:
            slot->family = PadFamily::Standard;
            break;
    }
    log("pad " + std::to_string(index + 1) + " connected: " + label +
        (SDL_GameControllerHasRumble(c) ? " (rumbles)" : ""));
}

// Takes the instance id. A pad that was turned away for lack of a slot matches nothing, so its
// removal passes silently. Resetting the entry frees the slot and drops its pending rumble.
void SdlPlatform::remove_pad(SDL_JoystickID id) {
    for (int i = 0; i < kMaxPads; ++i) {
        Pad& p = pads_[i];
        if (!p.controller || p.id != id) continue;
        SDL_GameControllerClose(p.controller);
        p = Pad{};
        log("pad " + std::to_string(i + 1) + " disconnected");
    }
}

// Replaces whatever pattern a pad is playing. Each pad gets its own copy, as each keeps its own
// position in it. With rumble_left at 0, the next poll_input() starts the first step at once.
void SdlPlatform::rumble_pads(std::span<const RumbleStep> steps) {
    for (Pad& p : pads_) {
        if (!p.controller || !SDL_GameControllerHasRumble(p.controller)) continue;
        p.rumble.assign(steps.begin(), steps.end());
        p.rumble_step = 0;
        p.rumble_left = 0;
    }
}

// Called once per game frame while a pattern is loaded. A step of 3 frames starts on one call, the
// next two calls count down to 2 and 1 and return, and the fourth reaches 0 and goes on to the
// following step.
void SdlPlatform::advance_rumble(Pad& p) {
    if (p.rumble_left > 0 && --p.rumble_left > 0) return;
    if (p.rumble_step >= p.rumble.size()) {
        // The last request runs slightly longer than its step, so the motors are stopped
        // explicitly.
        if (!p.rumble.empty()) SDL_GameControllerRumble(p.controller, 0, 0, 0);
        p.rumble.clear();
        p.rumble_step = 0;
        return;
    }
    const RumbleStep& s = p.rumble[p.rumble_step++];
    // Maps 0 to 1 onto SDL's 16-bit range, so 0.5 gives 32768. The clamp keeps larger values from
    // wrapping round in the Uint16.
    auto strength = [](float v) { return Uint16(std::lround(std::clamp(v, 0.0f, 1.0f) * 65535)); };
    // A step of 0 or fewer frames still lasts one. The time below counts 60 frames a second: 6
    // frames give 100 ms plus 20 ms of overlap.
    p.rumble_left = std::max(1, s.frames);
    // A little longer than the step, so that the next step (one game frame
    // later at most) takes over before the motors stop.
    SDL_GameControllerRumble(p.controller, strength(s.low), strength(s.high),
                             Uint32(p.rumble_left * 1000 / 60 + 20));
}

// Asks SDL about each open pad, so one just pulled out is not counted even before its removal
// event is handled, in line with poll_input().
int SdlPlatform::connected_pads() const {
    int n = 0;
    for (const Pad& p : pads_)
        n += p.controller && SDL_GameControllerGetAttached(p.controller);
    return n;
}

// Empties SDL's queue into flags and input trackers without calling the game. One pass of run()
// may hold no game frame or several, so the state is kept here until poll_input() samples it.
void SdlPlatform::pump_events() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
            case SDL_APP_TERMINATING:
                quit_ = true;
                break;
            case SDL_APP_WILLENTERBACKGROUND:
            case SDL_APP_DIDENTERBACKGROUND:
                background_ = true;
                break;
            case SDL_APP_WILLENTERFOREGROUND:
            case SDL_APP_DIDENTERFOREGROUND:
                background_ = false;
                break;
            case SDL_WINDOWEVENT:
                handle_window_event(e.window);
                break;
            case SDL_KEYDOWN:
                // The system repeats key-down events while a key is held; only the first is a
                // press.
                if (e.key.repeat) break;
                if (auto k = key_for_keycode(e.key.keysym.sym))
                    keys_.press(e.key.keysym.scancode, *k);
                key_codes_.press(key_code_for_keycode(e.key.keysym.sym));
                break;
            case SDL_KEYUP:
                // Matched by the physical key, which press() was given too, so the release finds
                // its press even if the layout now gives that key another symbol.
                keys_.release(e.key.keysym.scancode);
                key_codes_.release(key_code_for_keycode(e.key.keysym.sym));
                break;
            case SDL_MOUSEMOTION:
                // Touches arrive as fingers of their own.
                if (e.motion.which == SDL_TOUCH_MOUSEID) break;
                window_to_display(e.motion.x, e.motion.y, mouse_x_, mouse_y_);
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                // SDL can also send a click made from a touch, marked with this id. Taking it
                // would report one tap both as a mouse button and as a finger.
                if (e.button.which == SDL_TOUCH_MOUSEID) break;
                window_to_display(e.button.x, e.button.y, mouse_x_, mouse_y_);
                // 0 and 1 are the places where poll_input() reads the left and right button; other
                // buttons are passed on as -1.
                const int b = e.button.button == SDL_BUTTON_LEFT    ? 0
                              : e.button.button == SDL_BUTTON_RIGHT ? 1
                                                                    : -1;
                if (e.type == SDL_MOUSEBUTTONDOWN)
                    mouse_buttons_.press(b);
                else
                    mouse_buttons_.release(b);
                break;
            }
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                // Only a touch screen touches the picture; a trackpad's
                // fingers (which some systems report too) move the cursor.
                const SDL_TouchDeviceType type = SDL_GetTouchDeviceType(e.tfinger.touchId);
                if (type == SDL_TOUCH_DEVICE_INDIRECT_ABSOLUTE ||
                    type == SDL_TOUCH_DEVICE_INDIRECT_RELATIVE)
                    break;
                // Finger positions come as fractions of the window.
                int ww = 0, wh = 0;
                // A finger at 0.5 in a window 960 points wide is at 480, the same unit as mouse
                // positions, so both share window_to_display().
                SDL_GetWindowSize(window_, &ww, &wh);
                float x = 0, y = 0;
                window_to_display(double(e.tfinger.x) * ww, double(e.tfinger.y) * wh, x, y);
                if (e.type == SDL_FINGERDOWN) {
                    // down() refuses a finger when there is no room for it; this is logged once,
                    // not for each extra finger.
                    if (!touches_.down(e.tfinger.fingerId, x, y) && !warned_touches_) {
                        log("more than " + std::to_string(kMaxTouches) +
                            " touch points; the others are ignored");
                        warned_touches_ = true;
                    }
                } else if (e.type == SDL_FINGERMOTION) {
                    touches_.move(e.tfinger.fingerId, x, y);
                } else {
                    touches_.up(e.tfinger.fingerId, x, y);
                }
                break;
            }
            case SDL_JOYDEVICEADDED:
                // Only logs devices SDL has no mapping for. Those with one also arrive as a
                // controller event, which opens them.
                if (!SDL_IsGameController(e.jdevice.which)) {
                    const char* name = SDL_JoystickNameForIndex(e.jdevice.which);
                    log(std::string("no controller mapping for ") + (name ? name : "a joystick") +
                        "; not used");
                }
                break;
            case SDL_CONTROLLERDEVICEADDED:
                // The field holds a device index when a controller is added but an instance id
                // when it is removed, which is why the two functions take different kinds of
                // number.
                add_pad(e.cdevice.which);
                break;
            case SDL_CONTROLLERDEVICEREMOVED:
                remove_pad(e.cdevice.which);
                break;
            case SDL_CONTROLLERBUTTONDOWN:
                // Remembers the press itself. A button pressed and let go between two game frames
                // already reads as up when poll_input() asks SDL, and would otherwise be missed.
                for (Pad& p : pads_)
                    if (p.controller && p.id == e.cbutton.which)
                        if (auto b = pad_button_for(e.cbutton.button)) p.buttons.tap(int(*b));
                break;
            case SDL_AUDIODEVICEREMOVED:
                // A headset pulled out: play on through the system's default
                // device, or on in silence.
                if (!e.adevice.iscapture && audio_ && e.adevice.which == audio_) {
                    SDL_CloseAudioDevice(audio_);
                    // Cleared before reopening, as open_audio() can return without touching it;
                    // queue_audio() would then go on filling the queue for a closed device.
                    audio_ = 0;
                    log("the sound device went away");
                    open_audio();
                }
                break;
            case SDL_RENDER_DEVICE_RESET:
                // Every texture went with the device.
                if (texture_) SDL_DestroyTexture(texture_);
                texture_ = nullptr;
                // The bar pictures are kept, so draw_bar() can upload them again; the main picture
                // is uploaded on each show() anyway.
                for (Bar& b : bars_) {
                    if (b.texture) SDL_DestroyTexture(b.texture);
                    b.texture = nullptr;
                }
                texture_w_ = texture_h_ = 0;
                needs_redraw_ = true;
                break;
            case SDL_RENDER_TARGETS_RESET:
                needs_redraw_ = true;
                break;
            default:
                break;
        }
    }
}

// Builds the input for one game frame and moves the trackers and rumble on, so it is to be called
// exactly once per frame. run() does so even when several frames are due in one pass.
InputFrame SdlPlatform::poll_input() {
    InputFrame f;
    f.keys = keys_.sample();
    f.codes = key_codes_.sample();
    for (int i = 0; i < kMaxPads; ++i) {
        Pad& p = pads_[i];
        PadState& s = f.pads[size_t(i)];
        const auto taps = p.buttons.sample();
        // A pad pulled out mid-game reads as gone until SDL reports it
        // removed; its slot then frees for the next pad.
        if (!p.controller || !SDL_GameControllerGetAttached(p.controller)) continue;
        s.connected = true;
        s.family = p.family;
        // Rumble plays out by game frames, like everything the game asks for.
        if (!p.rumble.empty()) advance_rumble(p);
        // A button counts as down if it is held now or was tapped since the last frame.
        for (const PadButtonBinding& b : kPadButtonBindings)
            s.buttons[size_t(b.button)] =
                taps[size_t(b.button)] || SDL_GameControllerGetButton(p.controller, b.sdl) != 0;
        for (const PadAxisBinding& a : kPadAxisBindings)
            s.axes[size_t(a.axis)] = axis_value(SDL_GameControllerGetAxis(p.controller, a.sdl));
        // SDL reports the triggers as axes, so their button state is worked out from the pull.
        // This has to follow the loop that fills the axes.
        s.buttons[size_t(PadButton::LT)] = s.axes[size_t(PadAxis::TriggerLeft)] >= kTriggerHeld;
        s.buttons[size_t(PadButton::RT)] = s.axes[size_t(PadAxis::TriggerRight)] >= kTriggerHeld;
    }
    f.mouse_x = mouse_x_;
    f.mouse_y = mouse_y_;
    const auto mb = mouse_buttons_.sample();
    f.mouse_left = mb[0];
    f.mouse_right = mb[1];
    f.touches = touches_.sample();
    // Any one of the three is enough to report the game as suspended.
    f.suspended = background_ || focus_lost_ || minimised_;
    return f;
}

// [SECTION] sound

void SdlPlatform::open_audio() {
    // Also called again after a device is lost, when the audio subsystem is already running. Each
    // failure is logged and leaves the game running without sound.
    if (!SDL_WasInit(SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log("no sound: " + sdl_error() + "; playing silent");
        return;
    }
    SDL_AudioSpec want{};
    want.freq = 44100;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 512;  // about 12 ms a block
    want.callback = audio_callback;
    want.userdata = &fifo_;
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts to whatever the device really takes,
    // so the callback always sees 44100 Hz float stereo.
    audio_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!audio_) {
        log("no sound device could be opened (" + sdl_error() + "); playing silent");
        return;
    }
    log(std::string("sound on ") + SDL_GetCurrentAudioDriver() + ", 44100 Hz stereo, " +
        std::to_string(have.samples) + "-frame blocks");
    // SDL opens a device paused; from this call on, audio_callback() runs on its own thread.
    SDL_PauseAudioDevice(audio_, 0);
}

// Without a device the samples are dropped, so the queue does not grow with nobody reading it. At
// the stretcher's top speed they pass unchanged; otherwise the stretched samples are queued, and
// their number comes from frames_out() because it can differ from frames.
void SdlPlatform::queue_audio(const float* stereo, int frames) {
    if (!audio_ || !stereo) return;
    if (stretch_.speed() == AudioStretch::kSpeedMax) {
        fifo_.push(stereo, frames);
        return;
    }
    const std::vector<float>& out = stretch_.stretch(stereo, frames);
    fifo_.push(out.data(), stretch_.frames_out());
}

// The sound stretcher takes the new speed at once; the step clock takes it at the start of run()'s
// next pass.
void SdlPlatform::set_game_speed(int percent) {
    game_speed_ = percent;
    stretch_.set_speed(std::clamp(percent, StepClock::kSpeedMin, StepClock::kSpeedMax));
}

// [SECTION] system: language, seed, date, save files

std::string SdlPlatform::system_language() const {
#if SDL_VERSION_ATLEAST(2, 0, 14)
    if (SDL_Locale* list = SDL_GetPreferredLocales()) {
        std::string code;
        // The list is in the user's order of preference and ends with an entry whose language is
        // null. The first one that yields a code wins; if none does, LANG is tried, then English.
        for (SDL_Locale* l = list; l->language && code.empty(); ++l)
            code = language_from_locale(l->language);
        SDL_free(list);
        if (!code.empty()) return code;
    }
#endif
    if (const char* lang = std::getenv("LANG")) {
        std::string code = language_from_locale(lang);
        if (!code.empty()) return code;
    }
    return "en";
}

uint64_t SdlPlatform::random_seed() {
    using namespace std::chrono;
    const auto wall = duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count();
    const auto steady = duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count();
    // The wall clock differs from one start to the next, while the steady clock counts from an
    // unrelated origin, so the two together vary more than either alone.
    return seed_from_clock(uint64_t(wall), uint64_t(steady));
}

std::string SdlPlatform::local_datetime() {
    const std::time_t t = std::time(nullptr);
    std::tm local{};
    // A fixed date of the same shape stands in when the conversion fails, so callers always get
    // text.
    if (!localtime_r(&t, &local)) return "1970-01-01 00:00";
    return format_datetime(local);
}

// Ten characters such as 2001-02-03 and the terminator fit the buffer. A failed conversion gives
// an empty string, unlike local_datetime().
std::string SdlPlatform::utc_date() {
    const std::time_t t = std::time(nullptr);
    std::tm utc{};
    if (!gmtime_r(&t, &utc)) return {};
    char buf[16];
    std::strftime(buf, sizeof buf, "%Y-%m-%d", &utc);
    return buf;
}

// Tries the wanted folder, then the one from the environment, then SDL's own choice. The folder is
// opened only after it proves usable; each early return leaves it unopened.
void SdlPlatform::choose_save_dir(const std::string& wanted) {
    std::string dir =
        wanted.empty() ? user_data_dir(std::getenv("XDG_DATA_HOME"), std::getenv("HOME")) : wanted;
    if (dir.empty()) {
        // SDL's path ends in a separator, which is cut so that "/data/zarkenly/" becomes
        // "/data/zarkenly"; a lone "/" is kept. The string belongs to SDL's allocator, hence
        // SDL_free() once it is copied.
        if (char* p = SDL_GetPrefPath("", "zarkenly")) {
            dir = p;
            SDL_free(p);
            while (dir.size() > 1 && dir.back() == '/')
                dir.pop_back();
        }
    }
    if (dir.empty()) {
        log("no home folder is known; saves are kept in memory only");
        return;
    }
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    // A folder that exists already is no error for create_directories(), so it is also tested for
    // being a folder and for being writable.
    if (ec || !std::filesystem::is_directory(dir, ec) || ::access(dir.c_str(), W_OK) != 0) {
        log("cannot make the save folder " + dir + (ec ? " (" + ec.message() + ")" : "") +
            "; saves are kept in memory only");
        return;
    }
    folder_.open(dir);
    for (const std::string& line : folder_.take_notes())
        log(line);
    log("saves in " + dir);
}

std::string SdlPlatform::save_dir() const {
    return folder_.dir();
}

// For callers that need only success or failure: a missing file and an unreadable one both give
// false. Any error text has gone to the log by then.
bool SdlPlatform::read_file(const std::string& name, std::vector<uint8_t>& out) {
    std::string error;
    return read_save_file(name, out, error) == FileState::Ok;
}

// Returns the exact state and the error text, and logs the text too, so callers need not.
FileState SdlPlatform::read_save_file(const std::string& name, std::vector<uint8_t>& out,
                                      std::string& error) {
    const FileState st = folder_.read(name, out, error);
    if (!error.empty()) log(error);
    return st;
}

// The plain form, without extras. The reason for a failure is only in the log.
bool SdlPlatform::write_file(const std::string& name, const std::vector<uint8_t>& bytes) {
    std::string error;
    return write_save_file(name, bytes, {}, error);
}

// The folder may have something to note even when the write succeeds, so the note is logged apart
// from the error. The caller gets the error text as well.
bool SdlPlatform::write_save_file(const std::string& name, const std::vector<uint8_t>& bytes,
                                  const SaveExtras& extras, std::string& error) {
    std::string note;
    const bool ok = folder_.write(name, bytes, extras, error, &note);
    if (!note.empty()) log(note);
    if (!ok) log("cannot write " + name + ": " + error);
    return ok;
}

bool SdlPlatform::save_file_exists(const std::string& name) {
    return folder_.exists(name);
}

bool SdlPlatform::rename_save_file(const std::string& from, const std::string& to,
                                   std::string& error) {
    if (folder_.rename(from, to, error)) return true;
    log(error);
    return false;
}

std::string SdlPlatform::saving_off_reason() const {
    return folder_.saving_off_reason();
}

// [SECTION] The loop

void SdlPlatform::run(const GameFrameFn& game_frame, const std::function<void()>& after_pass,
                      bool debug_stats) {
    StepClock clock;
    double last = now_seconds();
    long dropped_logged = 0;
    // Frames run and pictures shown in the current second (debug builds).
    int frames = 0, presents = 0;
    double second_start = last;
    // Only the pointer is kept. A redraw without a new game frame reads the same image again, so
    // it must stay alive until the game returns another.
    const Image* picture = nullptr;

    while (!quit_requested()) {
        pump_events();
        // Asked again after the events, so that no game frame runs once quitting was requested.
        if (quit_requested()) break;
        const double t = now_seconds();
        if (clock.speed() != game_speed_) clock.set_speed(game_speed_);
        // Turns the time since the last pass into whole game frames: none if the next is not due
        // yet, several after a delay.
        const int steps = clock.advance(t - last);
        last = t;
        for (int i = 0; i < steps; ++i) {
            const FrameOutput out = game_frame(poll_input());
            if (out.sound && out.sound_frames > 0) queue_audio(out.sound, out.sound_frames);
            if (out.picture) picture = out.picture;
        }
        frames += steps;
        // However many frames ran, only the newest picture is drawn. With no new frame it is drawn
        // again only when a redraw is needed, as after a resize.
        if (picture && (steps > 0 || needs_redraw())) {
            present_view(*picture);
            ++presents;
        }
        // The clock's count is a running total, so the difference gives the frames lost since the
        // last message.
        if (clock.dropped() != dropped_logged) {
            log("running behind: " + std::to_string(clock.dropped() - dropped_logged) +
                " frames skipped");
            dropped_logged = clock.dropped();
        }
        if (debug_stats && t - second_start >= 1.0) {
            log("fps " + std::to_string(frames) + ", presents " + std::to_string(presents) +
                ", sound queued " + std::to_string(fifo_.level()) + " frames, underruns " +
                std::to_string(fifo_.underruns()));
            frames = presents = 0;
            second_start = t;
        }
        if (after_pass) after_pass();
        // Presenting paces the loop where it waits for the refresh; else
        // (no vsync, a minimised window, nothing new to show) sleep until
        // the next frame is due.
        if (steps == 0 || !present_waits()) {
            // The time spent on this pass since the clock was advanced is taken off the wait. If
            // the next frame was 10 ms away and the pass took 4.3 ms, 5.7 ms remain and the delay
            // is 5 whole milliseconds; the rest is covered by further passes, as waits of 1 ms or
            // less do not sleep.
            const double wait = clock.until_next_step() - (now_seconds() - last);
            if (wait > 0.001) SDL_Delay(Uint32(wait * 1000));
        }
    }
}

}  // namespace zk
