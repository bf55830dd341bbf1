// The game in a browser: the web platform and the game on it. The page
// (platform/web/shell.html) mounts the save storage, reads its query
// (platform=phone|desktop, lang, seed, lockstep) into Module.zkConfig, and
// then calls the exported functions below as events happen.
#include <emscripten.h>

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "core/game.h"
#include "core/replay/recorder.h"
#include "platform/web/web_platform.h"

namespace {

std::unique_ptr<zk::WebPlatform> g_platform;
std::unique_ptr<zk::Game> g_game;
std::string g_text;  // what the last text query handed back

// clang-format off
EM_JS(int, zk_js_config_int, (const char* name, int fallback), {
    const c = Module.zkConfig || {};
    const v = c[UTF8ToString(name)];
    return (typeof v === "number") ? v : fallback;
});
EM_JS(int, zk_js_config_string, (const char* name, char* out, int size), {
    const c = Module.zkConfig || {};
    const v = c[UTF8ToString(name)];
    if (typeof v !== "string") return 0;
    stringToUTF8(v, out, size);
    return 1;
});
// clang-format on

void flush_log() {
    for (const std::string& line : g_game->debug_log)
        emscripten_log(EM_LOG_CONSOLE, "%s", line.c_str());
    g_game->debug_log.clear();
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void zk_web_resize(int w, int h, int left, int right, int top, int bottom) {
    if (g_platform) g_platform->page_resized(w, h, zk::SafeArea{left, right, top, bottom});
}
EMSCRIPTEN_KEEPALIVE void zk_web_key(int index, int down) {
    if (g_platform) g_platform->key(index, down != 0);
}
EMSCRIPTEN_KEEPALIVE void zk_web_touch(int id, double x, double y, int phase) {
    if (g_platform) g_platform->touch(id, x, y, phase);
}
EMSCRIPTEN_KEEPALIVE void zk_web_mouse(double x, double y, int button, int phase) {
    if (g_platform) g_platform->mouse(x, y, button, phase);
}
EMSCRIPTEN_KEEPALIVE void zk_web_focus_lost() {
    if (g_platform) g_platform->focus_lost();
}
EMSCRIPTEN_KEEPALIVE void zk_web_hidden(int hidden) {
    if (g_platform) g_platform->set_hidden(hidden != 0);
}
EMSCRIPTEN_KEEPALIVE void zk_web_audio_pull(float* out, int frames) {
    if (g_platform) g_platform->pull_audio(out, frames);
}
EMSCRIPTEN_KEEPALIVE void zk_web_tick(double now_ms) {
    if (g_platform) g_platform->tick(now_ms / 1000.0);
}
// Lockstep (the page's test driver): n frames now.
EMSCRIPTEN_KEEPALIVE void zk_web_step(int n) {
    if (g_platform) g_platform->run_frames(n);
}
// Where a display pixel is on the page, in output pixels (the test driver
// touches the page where the headless runner's script touches the display).
EMSCRIPTEN_KEEPALIVE double zk_web_output_x(double display_x) {
    return g_platform ? g_platform->display_to_output_x(display_x) : display_x;
}
EMSCRIPTEN_KEEPALIVE double zk_web_output_y(double display_y) {
    return g_platform ? g_platform->display_to_output_y(display_y) : display_y;
}
EMSCRIPTEN_KEEPALIVE int zk_web_frames_run() {
    return g_game ? int(g_game->frames_run()) : 0;
}
// The game state as the headless runner dumps it, and its hash as replays
// record it (hexadecimal): what the browser test compares.
EMSCRIPTEN_KEEPALIVE const char* zk_web_dump() {
    nlohmann::json j;
    if (g_game) g_game->dump_state(j);
    g_text = j.dump(1);
    return g_text.c_str();
}
EMSCRIPTEN_KEEPALIVE const char* zk_web_state_hash() {
    char buf[24];
    std::snprintf(buf, sizeof buf, "%016llx",
                  (unsigned long long)(g_game ? zk::replay_state_hash(*g_game) : 0));
    g_text = buf;
    return g_text.c_str();
}

}  // extern "C"

int main() {
    zk::WebConfig cfg;
    cfg.runtime_type = zk_js_config_int("runtime", zk::kRuntimeDesktop);
    cfg.seed = uint64_t(std::max(0, zk_js_config_int("seed", 0)));
    cfg.lockstep = zk_js_config_int("lockstep", 0) != 0;
    char lang[16] = {};
    if (zk_js_config_string("lang", lang, int(sizeof lang))) cfg.system_language = lang;

    g_platform = std::make_unique<zk::WebPlatform>(cfg);
    zk::GameOptions options;
    // One thread: sound groups and tracks render on the frame that asks.
    options.wait_for_sound_groups = true;
    options.seed = cfg.seed;
    g_game = std::make_unique<zk::Game>(*g_platform, options);
    g_platform->set_log([](const std::string& line) { g_game->log(line); });
    g_platform->set_game([](const zk::InputFrame& in) { return g_game->frame(in); }, flush_log);
    EM_ASM({ Module.zkSizeChanged(); });
    g_game->start();
    flush_log();
    EM_ASM({ Module.zkReady(); });
    return 0;
}
