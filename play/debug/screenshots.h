#pragma once
// [SECTION] objScreenshot
// The screenshot tool of debug builds: one moment of the game as PNG files at
// the eight store sizes, one folder per size ("1125x2436_iPhoneX", ...) in
// the screenshot folder, every picture of one capture numbered alike (n.png,
// n the first number free in the first size's folder).
//
// It saves the whole game state once, at the end of the drawing of the frame
// it was made in; then for each size the next frame runs and draws at that
// size, its picture is saved, and the state goes back to the saved moment.
// Two work files sit beside the folders while it runs: "screenshot.status"
// (the saved moment's state dump, for reading; the state itself is kept in
// memory) and "screenshot.index" (the size being captured, -1 before the
// first). The tool reads the index back from the file every frame, so its
// own restored copy knows where the capture stands.
//
// Everything happens inside ordinary frames, so F9 in any debug game and
// `zarkenly-sim --screenshot F` take the same pictures. The tool draws last
// of all (kDepth), since its work follows the frame's whole picture.
#include <string>

#include "engine/core/instance.h"

namespace zk {

class Game;

struct ScreenshotSize {
    int width, height;
    const char* label;
};
constexpr int kScreenshotSizes = 8;
extern const ScreenshotSize kScreenshotSize[kScreenshotSizes];

// "1125x2436_iPhoneX"
std::string screenshot_folder_name(int index);
// The view a display of w x h gets (a display at least as tall as 4:5 gets
// a narrower, taller view; a wider one 288 x 360).
void screenshot_view_size(int display_w, int display_h, int& view_w, int& view_h);

// Where the folders and work files go (default: the game's save folder; a
// game without one, its files in memory only, takes no screenshots).
void screenshot_set_folder(Game& g, const std::string& folder);
std::string screenshot_folder(const Game& g);
// Makes the tool (F9 does this); false while a capture is running.
bool screenshot_start(Game& g);
bool screenshot_running(const Game& g);
// The picture number the last capture wrote (0 before any).
int screenshot_last_number(const Game& g);

class objScreenshot : public Instance {
    ZK_KIND_BODY(objScreenshot)

  public:
    static constexpr int kDepth = -10001;

    int number = 0;  // n of n.png
    int index = -1;  // as read from screenshot.index
    std::string folder;

    void on_create() override;
    void on_begin_step() override;
    void on_draw_display(Renderer& r) override;

  private:
    ZK_FIELDS(objScreenshot, number, index, folder);
};

}  // namespace zk
