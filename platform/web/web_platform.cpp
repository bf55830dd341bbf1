/*
 * Carries data between the page's script and the game. Key, touch, mouse and focus events are
 * gathered in trackers as they arrive, and poll_input() turns them into an InputFrame for the next
 * game frame, reading the pads at that moment. tick() turns the browser's time into a number of
 * frames for run_frames(), which runs the game, queues its sound and shows the newest picture.
 * show() also renews the mapping that later pointer events are converted with. Successful writes
 * and renames in the save folder are followed by a sync to the browser's storage.
 */
#include "platform/web/web_platform.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace zk {

// [SECTION] the page's side

// clang-format off
EM_JS(double, zk_js_clock_seed, (), {
    return (Date.now() * 1000 + Math.floor(performance.now() * 1000)) % 9007199254740991;
});

// Writes local time as "YYYY-MM-DD HH:MM", 16 characters and a terminator. getMonth() counts from
// 0, hence the + 1.
EM_JS(int, zk_js_datetime, (char* out, int size), {
    const d = new Date();
    const p = (n) => String(n).padStart(2, "0");
    const s = d.getFullYear() + "-" + p(d.getMonth() + 1) + "-" + p(d.getDate()) + " " +
              p(d.getHours()) + ":" + p(d.getMinutes());
    stringToUTF8(s, out, size);
    return 1;
});

// The pads the browser sees: per pad 1 + 17 buttons + 4 axes.
EM_JS(int, zk_js_read_pads, (float* out, int pads), {
    const list = navigator.getGamepads ? navigator.getGamepads() : [];
    const stride = 22;
    for (let i = 0; i < pads; ++i) {
        // The browser's list can be shorter than pads, or hold null for an empty slot; either way
        // the tests below write zeros.
        const p = list[i];
        // out is a byte address while HEAPF32 is indexed in 4-byte floats, so the shift divides by
        // four. Pad 1 then starts 22 floats after pad 0.
        const base = (out >> 2) + i * stride;
        // Only the "standard" mapping fixes which index is which button, so a pad with another
        // layout is reported as not connected.
        HEAPF32[base] = (p && p.connected && p.mapping === "standard") ? 1 : 0;
        for (let b = 0; b < 17; ++b)
            HEAPF32[base + 1 + b] = (p && p.buttons[b]) ? p.buttons[b].value : 0;
        for (let a = 0; a < 4; ++a)
            HEAPF32[base + 18 + a] = (p && p.axes[a] !== undefined) ? p.axes[a] : 0;
    }
    return 1;
});

// The subarray is a window on the WebAssembly memory, not a copy: the page must use or copy the
// pixels before the image changes.
EM_JS(void, zk_js_present, (const uint8_t* rgba, int w, int h, int x, int y, int cw, int ch), {
    Module.zkPresent(HEAPU8.subarray(rgba, rgba + w * h * 4), w, h, x, y, cw, ch);
});

EM_JS(void, zk_js_sync_saves, (), {
    Module.zkSyncSaves();
});

EM_JS(void, zk_js_log, (const char* line), {
    console.log(UTF8ToString(line));
});
// clang-format on

// [SECTION] the platform

WebPlatform::WebPlatform(WebConfig cfg) : cfg_(std::move(cfg)) {
    folder_.open(kSaveMount);
    // sink_ is still empty during construction, so these notes go to the browser's console even if
    // set_log() is called later.
    for (const std::string& line : folder_.take_notes())
        log(line);
}

void WebPlatform::log(const std::string& line) {
    if (sink_)
        sink_(line);
    else
        zk_js_log(line.c_str());
}

uint64_t WebPlatform::random_seed() {
    if (cfg_.seed) return cfg_.seed;
    // Setting the lowest bit keeps the seed from being 0, whatever the clock gives.
    return uint64_t(zk_js_clock_seed()) | 1;
}

std::string WebPlatform::local_datetime() {
    char buf[32] = {};
    zk_js_datetime(buf, int(sizeof buf));
    return buf[0] ? std::string(buf) : std::string("1970-01-01 00:00");
}

void WebPlatform::page_resized(int w, int h, const SafeArea& insets) {
    // A size of 0 or less counts as 1, so the picture is never placed in an empty page.
    output_w_ = std::max(1, w);
    output_h_ = std::max(1, h);
    // The page is the display: the game fits its view into it, and on a
    // phone shapes the view to it.
    display_w_ = output_w_;
    display_h_ = output_h_;
    safe_ = insets;
    // Showing the last picture again renews the placement and the pointer mapping at once, without
    // waiting for the next frame.
    if (picture_) show(*picture_);
}

// Relies on the mapping from the last show(); before the first picture it is still the default
// one.
void WebPlatform::to_display(double ox, double oy, float& dx, float& dy) const {
    dx = float(mapping_.to_display_x(ox));
    dy = float(mapping_.to_display_y(oy));
}

void WebPlatform::key(int index, bool down) {
    // The index is a place in kWebKeyCodes, which follows the order of Key, so it can be cast to
    // Key once it is known to be in range.
    if (index < 0 || index >= kKeyCount) return;
    if (down)
        keys_.press(index, Key(index));
    else
        keys_.release(index);
}

void WebPlatform::touch(int id, double x, double y, int phase) {
    float dx = 0, dy = 0;
    to_display(x, y, dx, dy);
    if (phase == 0) {
        // The first finger on the glass also moves the mouse, as phones do
        // (the headless runner's scripts do the same with finger 0).
        if (touches_.active() == 0) mouse_finger_ = id;
        if (!touches_.down(id, dx, dy))
            log("more than " + std::to_string(kMaxTouches) +
                " touch points; the others are ignored");
    } else if (phase == 1) {
        touches_.move(id, dx, dy);
    } else {
        touches_.up(id, dx, dy);
    }
    // With finger 5 down first and 7 second, only 5 moves the mouse. When 5 lifts, the button is
    // released and 7 does not take over, because a mouse finger is chosen only on a press with no
    // other touch active.
    if (id == mouse_finger_) {
        mouse_x_ = dx;
        mouse_y_ = dy;
        if (phase == 0) mouse_buttons_.press(0);
        if (phase == 2) {
            mouse_buttons_.release(0);
            mouse_finger_ = -1;
        }
    }
}

void WebPlatform::mouse(double x, double y, int button, int phase) {
    to_display(x, y, mouse_x_, mouse_y_);
    // The position above is taken for any button number. Button 0 becomes mouse_left and 1
    // mouse_right in poll_input().
    if (button < 0 || button > 1) return;
    if (phase == 0) mouse_buttons_.press(button);
    if (phase == 2) mouse_buttons_.release(button);
}

void WebPlatform::focus_lost() {
    // Keys held when the page lost the keyboard never see their release.
    keys_.release_all();
    mouse_buttons_.release_all();
}

InputFrame WebPlatform::poll_input() {
    InputFrame f;
    f.keys = keys_.sample();
    // Must stay equal to the stride in zk_js_read_pads: the flag is p[0], the buttons p[1] to
    // p[17], the axes p[18] to p[21].
    constexpr int kStride = 22;
    float pads[kMaxPads * kStride] = {};
    zk_js_read_pads(pads, kMaxPads);
    for (int i = 0; i < kMaxPads; ++i) {
        const float* p = pads + i * kStride;
        PadState& s = f.pads[size_t(i)];
        s.connected = p[0] > 0.5f;
        if (!s.connected) continue;
        // Buttons arrive as values from 0 to 1 and count as pressed above one half. The test for
        // -1 keeps unread buttons from indexing the array.
        for (int b = 0; b < int(kWebPadButtons.size()); ++b)
            if (kWebPadButtons[size_t(b)] >= 0)
                s.buttons[size_t(kWebPadButtons[size_t(b)])] = p[1 + b] > 0.5f;
        s.axes[size_t(PadAxis::LeftX)] = std::clamp(p[18], -1.0f, 1.0f);
        s.axes[size_t(PadAxis::LeftY)] = std::clamp(p[19], -1.0f, 1.0f);
        s.axes[size_t(PadAxis::RightX)] = std::clamp(p[20], -1.0f, 1.0f);
        s.axes[size_t(PadAxis::RightY)] = std::clamp(p[21], -1.0f, 1.0f);
        // The standard layout has the triggers as buttons 6 and 7, not as axes. A trigger pulled
        // to 0.4 gives an axis of 0.4 here while its button above stays up.
        s.axes[size_t(PadAxis::TriggerLeft)] = std::clamp(p[1 + 6], 0.0f, 1.0f);
        s.axes[size_t(PadAxis::TriggerRight)] = std::clamp(p[1 + 7], 0.0f, 1.0f);
    }
    f.mouse_x = mouse_x_;
    f.mouse_y = mouse_y_;
    const auto mb = mouse_buttons_.sample();
    f.mouse_left = mb[0];
    f.mouse_right = mb[1];
    f.touches = touches_.sample();
    f.suspended = hidden_;
    return f;
}

void WebPlatform::queue_audio(const float* stereo, int frames) {
    if (stretch_.speed() == AudioStretch::kSpeedMax) {
        fifo_.push(stereo, frames);
        return;
    }
    // The stretcher's own frame count goes with its output, since it can differ from the count
    // passed in.
    const std::vector<float>& out = stretch_.stretch(stereo, frames);
    fifo_.push(out.data(), stretch_.frames_out());
}

// [SECTION] saves: the browser's storage, flushed after every save

bool WebPlatform::read_file(const std::string& name, std::vector<uint8_t>& out) {
    std::string error;
    // The error text is dropped because read_save_file() has already logged it.
    return read_save_file(name, out, error) == FileState::Ok;
}

FileState WebPlatform::read_save_file(const std::string& name, std::vector<uint8_t>& out,
                                      std::string& error) {
    const FileState st = folder_.read(name, out, error);
    if (!error.empty()) log(error);
    return st;
}

bool WebPlatform::write_file(const std::string& name, const std::vector<uint8_t>& bytes) {
    std::string error;
    return write_save_file(name, bytes, {}, error);
}

bool WebPlatform::write_save_file(const std::string& name, const std::vector<uint8_t>& bytes,
                                  const SaveExtras& extras, std::string& error) {
    std::string note;
    const bool ok = folder_.write(name, bytes, extras, error, &note);
    if (!note.empty()) log(note);
    if (!ok) log("cannot write " + name + ": " + error);
    // The file system lives in memory; only a flush puts it in the
    // browser's storage. The save code commits after every save, but a
    // write outside a save (the settings) is flushed here too.
    if (ok) zk_js_sync_saves();
    return ok;
}

bool WebPlatform::rename_save_file(const std::string& from, const std::string& to,
                                   std::string& error) {
    // A rename, like a write, changes only the file system in memory until it is synced; a failed
    // one has nothing to flush.
    if (folder_.rename(from, to, error)) {
        zk_js_sync_saves();
        return true;
    }
    log(error);
    return false;
}

void WebPlatform::commit_save_data() {
    zk_js_sync_saves();
}

// [SECTION] the loop

void WebPlatform::set_game(GameFrameFn frame, std::function<void()> after_pass) {
    frame_ = std::move(frame);
    after_pass_ = std::move(after_pass);
}

void WebPlatform::show(const Image& view) {
    // A buffer shorter than w * h * 4 bytes would make the page read past its end. A view of 288
    // by 360 needs 414,720 bytes.
    if (view.empty() || view.rgba.size() < size_t(view.w) * view.h * 4) return;
    placement_ = place_picture(view.w, view.h, output_w_, output_h_);
    mapping_ = mapping_for_view(placement_, view.w, view.h, display_w_, display_h_);
    zk_js_present(view.rgba.data(), view.w, view.h, placement_.x, placement_.y, placement_.w,
                  placement_.h);
}

// With n = 3 the input is polled three times and each frame's sound is queued, but only the last
// picture is shown and after_pass_ runs once. With n = 0 the old picture is shown again and
// after_pass_ still runs.
void WebPlatform::run_frames(int n) {
    if (!frame_) return;
    for (int i = 0; i < n; ++i) {
        const FrameOutput out = frame_(poll_input());
        if (out.sound && out.sound_frames > 0) queue_audio(out.sound, out.sound_frames);
        // Only the pointer is kept, so the image must stay alive until a later frame replaces it.
        // A frame without a picture leaves the earlier one in place.
        if (out.picture) picture_ = out.picture;
    }
    if (picture_) show(*picture_);
    if (after_pass_) after_pass_();
}

void WebPlatform::tick(double now_seconds) {
    if (cfg_.lockstep) return;
    // last_tick_ starts at -1, so the first call counts as one step instead of all the time on the
    // page's clock.
    const double elapsed = last_tick_ < 0 ? StepClock::kStep : now_seconds - last_tick_;
    // Moved to the present before the cap below: after 10 seconds away, 0.25 is passed on and the
    // other 9.75 are dropped for good.
    last_tick_ = now_seconds;
    // A hidden page gets no animation frames; coming back, the time it was
    // away is not owed.
    run_frames(clock_.advance(std::min(elapsed, 0.25)));
}

}  // namespace zk
