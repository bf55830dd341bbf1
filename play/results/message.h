#pragma once
// [SECTION] The message box
// objMessage is the one-line (or few-line) yellow text a sign or a fountain
// puts at the bottom of the view. Its spawner gives it its text right after
// making it (the `text` setting). It types the text out one character a
// frame with a beep, holds the whole text for `remain` frames, then fades
// out in 20 frames and goes. Only the newest message shows: a new one
// removes every other at once.
#include <string>
#include <string_view>

#include "core/game.h"
#include "engine/core/instance.h"

namespace zk {

class objMessage : public Instance {
    ZK_KIND_BODY(objMessage)
  public:
    static constexpr int kTypeTimer = 0;
    static constexpr int kFadeTimer = 1;
    static constexpr double kFadeStep = 0.05;   // opacity a frame
    static constexpr double kAboveBottom = 50;  // px between the text and the HUD's bottom edge

    std::string text;  // UTF-8, lines split by '\n'
    int length = 0;    // characters (code points) shown so far
    int remain = 150;  // frames the whole text stays

    void on_create() override;
    void on_timer(int n) override;
    void on_draw(Renderer& r) override;
    // The text's length in characters.
    int text_length() const;
    // The first `length` characters of the text.
    std::string_view shown() const;
    ZK_FIELDS(objMessage, text, length, remain);
};

// Text in the active language's style, as every screen draws its captions:
// plainly when the table's font carries its own shadow, else moved by the
// table's font_offset_y, a dark shadow at (x + 1, y + 1), then the text
// shaded from the drawing colour at the top to a darker one at the bottom.
// Uses the renderer's current colour, opacity, font and alignment.
void draw_text_language_style(Game& g, Renderer& r, double x, double y, std::string_view text);

}  // namespace zk
