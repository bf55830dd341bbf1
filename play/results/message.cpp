/*
 * Types a message out, holds it and fades it, driven by two timers that re-arm themselves. The
 * type timer adds characters until the text is complete, then starts the fade timer, which lowers
 * the opacity until the instance destroys itself. Drawing measures the whole text but prints only
 * the part typed so far, through a text style that other screens can use too.
 */
#include "play/results/message.h"

#include <cmath>

#include "core/audio/audio.h"
#include "core/localisation/fonts.h"
#include "core/localisation/language_table.h"
#include "core/messages.h"
#include "enemies/enemy_base.h"
#include "engine/core/world.h"
#include "engine/render/renderer.h"
#include "engine/render/utf8.h"

namespace zk {

ZK_KIND_ROOT(objMessage);
ZK_KIND_PLAYS(objMessage, RoleMessage);

namespace {

// The shade a text runs down to and its drop shadow, as fractions of the
// drawing colour (channels on 0..255).
constexpr Colour kShadeDark{183, 195, 201};
constexpr Colour kShadow{36, 53, 87};
const Colour kMessageColour = kYellow;

// A channel of 255 in one colour leaves the other's unchanged: 255 x 183 / 255 = 183.
Colour multiply(Colour a, Colour b) {
    return Colour(uint8_t(a.r * b.r / 255), uint8_t(a.g * b.g / 255), uint8_t(a.b * b.b / 255));
}

}  // namespace

void draw_text_language_style(Game& g, Renderer& r, double x, double y, std::string_view text) {
    const objLanguage* table = language_table(g);
    // Without a language table the text is drawn plainly too, with no offset.
    if (!table || table->font_shadowed) {
        r.draw_text(x, y, text);
        return;
    }
    const Colour c = r.colour();
    const Colour dark = multiply(c, kShadeDark);
    const Colour shadow = multiply(c, kShadow);
    y += table->font_offset_y;
    r.draw_text_colour(x + 1, y + 1, text, CornerColours{{shadow, shadow, shadow, shadow}},
                       r.alpha());
    // Corners run top-left, top-right, bottom-right, bottom-left.
    r.draw_text_colour(x, y, text, CornerColours{{c, c, dark, dark}}, r.alpha());
}

// [SECTION] The message box

void objMessage::on_create() {
    // Only the newest message shows.
    world->with<objMessage>([this](objMessage& m) {
        if (&m != this) m.destroy();
    });
    length = 0;
    image_alpha = 1;
    timer[kTypeTimer] = 1;
}

// utf8_next moves `i` past one character, so `n` counts code points, not bytes.
int objMessage::text_length() const {
    int n = 0;
    for (size_t i = 0; i < text.size(); ++n)
        utf8_next(text, i);
    return n;
}

// Cuts at a character boundary, never inside a UTF-8 sequence. The view points into `text` and is
// valid only until that changes.
std::string_view objMessage::shown() const {
    size_t i = 0;
    for (int n = 0; n < length && i < text.size(); ++n)
        utf8_next(text, i);
    return std::string_view(text).substr(0, i);
}

void objMessage::on_timer(int n) {
    if (n == kTypeTimer) {
        const int total = text_length();
        if (length < total) ++length;
        // Tested again after the increment, so the last character starts the hold at once, without
        // a beep. An empty text goes straight to the hold.
        if (length < total) {
            timer[kTypeTimer] = 1;
            Game& g = game_of(*this);
            // A beep still sounding is left to finish, not started over.
            if (!audio_is_playing(g, "sndTextBeep")) audio_play_sound(g, "sndTextBeep");
        } else {
            timer[kFadeTimer] = remain;
        }
    } else if (n == kFadeTimer) {
        image_alpha -= kFadeStep;
        // Twenty steps of 0.05 reach 0 give or take the rounding of each.
        if (image_alpha <= 1e-9)
            destroy();
        else
            timer[kFadeTimer] = 1;
    }
}

void objMessage::on_draw(Renderer& r) {
    if (text.empty() || length <= 0) return;
    Game& g = game_of(*this);
    const View& v = world->view;
    r.set_font(&language_font(g));
    r.set_halign(HAlign::Left);
    r.set_valign(VAlign::Top);
    // Placed by the whole text, so it stays put while it is typed.
    const int width = r.string_width(text);
    const int height = r.string_height(text);
    const double dx = v.x + v.width / 2.0 - std::round(width / 2.0);
    const double dy = v.y + v.height - 10 - g.global.screen_padding_bottom - kAboveBottom - height;
    r.set_colour(kMessageColour);
    r.set_alpha(image_alpha);
    draw_text_language_style(g, r, dx, dy, shown());
    g.reset_draw_state();
}

}  // namespace zk
