#include "play/debug/screenshots.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>

#include "core/display/screen_mode.h"
#include "core/game.h"
#include "engine/core/world.h"
#include "engine/render/png.h"
#include "play/lighting/room_light.h"
#include "stage/water.h"

namespace zk {

ZK_KIND_ROOT(objScreenshot);

const ScreenshotSize kScreenshotSize[kScreenshotSizes] = {
    {1125, 2436, "iPhoneX"},
    {1242, 2208, "iPhone5.5"},
    {2048, 2732, "iPad12.9"},
    {1440, 2960, "GalaxyS8"},
    {1242, 2688, "GalaxyS8"},
    {1080, 2160, "Standard-16-8-1080p"},
    {1080, 1920, "Standard-16-9-1080p"},
    {1080, 1728, "Standard-16-10-1080p"},
};

namespace {

namespace fs = std::filesystem;

constexpr const char* kStatusFile = "screenshot.status";
constexpr const char* kIndexFile = "screenshot.index";

// What a capture keeps outside the game state: the saved moment and the
// view it had. Keyed by game; a capture's own restored copy finds it here.
struct Capture {
    std::string folder;  // empty: the save folder
    std::unique_ptr<GameSnapshot> moment;
    int view_width = 0, view_height = 0;
    int last_number = 0;
};
std::map<const Game*, Capture>& captures() {
    static std::map<const Game*, Capture> all;
    return all;
}
Capture& capture_of(const Game& g) {
    return captures()[&g];
}

fs::path in_folder(const std::string& folder, const std::string& name) {
    return fs::path(folder) / name;
}

int read_index(const std::string& folder) {
    std::ifstream f(in_folder(folder, kIndexFile));
    double v = -1;
    if (!(f >> v) || !std::isfinite(v)) return -1;
    return int(std::lround(v));
}

bool write_index(Game& g, const std::string& folder, int index) {
    std::ofstream f(in_folder(folder, kIndexFile), std::ios::binary | std::ios::trunc);
    f << index << "\n";
    if (!f) g.log("screenshot: cannot write " + in_folder(folder, kIndexFile).string());
    return bool(f);
}

void remove_work_files(const std::string& folder) {
    std::error_code ec;
    fs::remove(in_folder(folder, kStatusFile), ec);
    fs::remove(in_folder(folder, kIndexFile), ec);
}

// The view becomes w x h: the light map and the water's copies of the room
// are made again at that size on their next drawing.
void set_view_size(Game& g, int w, int h) {
    g.world.view.width = w;
    g.world.view.height = h;
    g.world.with<objRoomLight>([](objRoomLight& l) { l.drop_surface(); });
    g.world.with<objWater>([](objWater& w) { w.drop_surface(); });
}

void set_capture_size(Game& g, int index) {
    int w = 0, h = 0;
    screenshot_view_size(kScreenshotSize[index].width, kScreenshotSize[index].height, w, h);
    set_view_size(g, w, h);
}

// The frame's picture as the display shows it at that size: the view fills a
// display at least as tall as 4:5, else stands centred between black bars.
Image display_picture(const Image& view, int width, int height) {
    Image out(width, height);
    for (size_t i = 3; i < out.rgba.size(); i += 4)
        out.rgba[i] = 255;
    if (view.empty()) return out;
    double scale_x = double(width) / view.w, scale_y = double(height) / view.h;
    int left = 0, pic_w = width;
    if (double(width) / height > 0.8) {
        scale_x = scale_y;
        pic_w = int(std::lround(view.w * scale_y));
        left = int(std::lround((width - pic_w) / 2.0));
    }
    for (int y = 0; y < height; ++y) {
        const int sy = std::min(view.h - 1, int(y / scale_y));
        for (int x = std::max(0, left); x < std::min(width, left + pic_w); ++x) {
            const int sx = std::min(view.w - 1, int((x - left) / scale_x));
            const uint8_t* s = view.at(sx, sy);
            uint8_t* d = out.at(x, y);
            d[0] = s[0];
            d[1] = s[1];
            d[2] = s[2];
        }
    }
    return out;
}

}  // namespace

std::string screenshot_folder_name(int index) {
    const ScreenshotSize& s = kScreenshotSize[std::clamp(index, 0, kScreenshotSizes - 1)];
    return std::to_string(s.width) + "x" + std::to_string(s.height) + "_" + s.label;
}

void screenshot_view_size(int display_w, int display_h, int& view_w, int& view_h) {
    // The same view the game itself lays out for a display of that size.
    const ViewLayout l = view_layout_for(display_w, display_h);
    view_w = l.view_width;
    view_h = l.view_height;
}

void screenshot_set_folder(Game& g, const std::string& folder) {
    capture_of(g).folder = folder;
}

std::string screenshot_folder(const Game& g) {
    const std::string& set = capture_of(g).folder;
    return set.empty() ? g.platform.save_dir() : set;
}

bool screenshot_start(Game& g) {
    if (screenshot_running(g)) return false;
    return g.world.create<objScreenshot>(0, 0) != nullptr;
}

bool screenshot_running(const Game& g) {
    return g.world.first<objScreenshot>() != nullptr;
}

int screenshot_last_number(const Game& g) {
    return capture_of(g).last_number;
}

void objScreenshot::on_create() {
    Instance::on_create();
    persistent = true;
    depth = kDepth;
    Game& g = game_of(*this);
    Capture& c = capture_of(g);
    folder = screenshot_folder(g);
    c.moment.reset();
    // A game whose files live in memory only has nowhere to put them: the
    // tool goes again at its first step.
    if (folder.empty()) return;
    // The first number free in the first size's folder.
    const fs::path first = in_folder(folder, screenshot_folder_name(0));
    std::error_code ec;
    number = 1;
    while (fs::exists(first / (std::to_string(number) + ".png"), ec))
        ++number;
    remove_work_files(folder);
    index = -1;
    write_index(g, folder, -1);
}

void objScreenshot::on_begin_step() {
    if (folder.empty()) {
        game_of(*this).log("screenshot: no folder to write to");
        world->destroy(this);
        return;
    }
    index = read_index(folder);
    if (index >= 0 && index < kScreenshotSizes) set_capture_size(game_of(*this), index);
}

void objScreenshot::on_draw_display(Renderer& r) {
    if (folder.empty()) return;
    Game& g = game_of(*this);
    Capture& c = capture_of(g);
    // The picture is whole only if nothing draws after this.
    for (const auto& i : world->all_instances()) {
        if (i.get() == this || !i->active() || !i->visible) continue;
        if (i->depth < depth || (i->depth == depth && i->id > id)) {
            g.log("screenshot: " + i->kind->name + " draws after the screenshot tool; no capture");
            remove_work_files(folder);
            world->destroy(this);
            return;
        }
    }
    index = read_index(folder);
    if (index < 0) {
        // The moment to capture: the state as this frame leaves it.
        c.moment = std::make_unique<GameSnapshot>();
        g.save_state(*c.moment);
        c.view_width = world->view.width;
        c.view_height = world->view.height;
        nlohmann::json dump;
        g.dump_state(dump);
        std::ofstream(in_folder(folder, kStatusFile), std::ios::binary) << dump.dump(1) << "\n";
    } else if (index < kScreenshotSizes) {
        const ScreenshotSize& s = kScreenshotSize[index];
        const fs::path dir = in_folder(folder, screenshot_folder_name(index));
        std::error_code ec;
        fs::create_directories(dir, ec);
        const fs::path file = dir / (std::to_string(number) + ".png");
        std::string why;
        if (!write_png_file(file.string(),
                            display_picture(g.view_surface.image(), s.width, s.height), &why))
            g.log("screenshot: cannot write " + file.string() + (why.empty() ? "" : ": " + why));
        c.last_number = number;
    }
    const int next = index < 0 ? 0 : index + 1;
    if (next < kScreenshotSizes && c.moment) {
        write_index(g, folder, next);
        if (index >= 0) {
            // Back to the saved moment: this instance is replaced by its copy
            // in the saved state, so nothing of it is touched from here on.
            g.load_state(*c.moment);
        }
        set_capture_size(g, next);
        return;
    }
    // Done: the real view again, the work files gone.
    set_view_size(g, c.view_width > 0 ? c.view_width : kViewWidth,
                  c.view_height > 0 ? c.view_height : kViewHeight);
    c.moment.reset();
    remove_work_files(folder);
    world->destroy(this);
}

}  // namespace zk
