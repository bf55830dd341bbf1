/*
 * Shows a floor's story picture with its narration typed out below, then starts the floor.
 * Creation picks the picture and sets the typing timer, which rearms itself letter by letter and
 * at the end hands over to the wait timer. That one sets is_skipable, and only then does the step
 * look for input and call game_start. The letter count is measured against narration(), and
 * drawing cuts its prefix from the same wrapped text, so the two agree.
 */
#include "frontend/ending/cutscene.h"

#include <cmath>

#include "core/audio/audio.h"
#include "core/game_flow/game_flow.h"
#include "core/localisation/fonts.h"
#include "core/localisation/language_table.h"
#include "engine/core/world.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"
#include "engine/render/utf8.h"
#include "frontend/draw/text_fit.h"
#include "frontend/draw/text_shadowed.h"
#include "frontend/widgets/ui_input.h"

namespace zk {

ZK_KIND_ROOT(objCutsceneViewer);

namespace {

// Indexed by cutscene_index, so the order must match the numbers that cutscene_of_floor returns.
constexpr const char* kPictures[objCutsceneViewer::kCount] = {
    "sprCutscene1", "sprCutscene2", "sprCutscene3", "sprCutscene4", "sprCutscene5"};

// A touch, or the mouse's left button, that went down in this frame.
bool pointer_pressed(Game& g) {
    return ui_pointer_now(g).down && !ui_pointer_before(g).down;
}

// Draws one frame of the picture through the wave effect.
void draw_wavy(Game& g, Renderer& r, const Sprite& s, int frame, double x, double y, double time,
               double colour_wave, double power, double alpha) {
    const Globals& G = g.global;
    g.shaWave.set_uniform(G.shaWave_u_fTime, float(time));
    g.shaWave.set_uniform(G.shaWave_u_fColorWave, float(colour_wave));
    g.shaWave.set_uniform(G.shaWave_u_vPower, float(power), float(power));
    r.set_shader(&g.shaWave);
    r.draw_sprite_ext(s, frame, x, y, 1, 1, 0, kWhite, alpha);
    // Without the reset, whatever is drawn next would go through the wave as well.
    r.reset_shader();
}

}  // namespace

int cutscene_of_floor(int floor_index) {
    switch (floor_index) {
        case 0:
            return 0;
        case 3:
            return 1;
        case 6:
            return 2;
        case 9:
            return 3;
        case 12:
            return 4;
        default:
            return -1;
    }
}

// Steps over whole code points, so the cut does not fall inside a multi-byte letter. A count past
// the end gives the whole text, zero or less an empty one.
std::string utf8_prefix(const std::string& text, int letters) {
    size_t i = 0;
    for (int n = 0; n < letters && i < text.size(); ++n)
        utf8_next(text, i);
    return text.substr(0, i);
}

void objCutsceneViewer::on_create() {
    Game& g = game_of(*this);
    // A room entered outside the five floors (a debug jump) still shows
    // the first picture rather than nothing.
    const int c = cutscene_of_floor(g.global.floor_current);
    cutscene_index = c < 0 ? 0 : c;
    picture = g.sprites.find(kPictures[cutscene_index]);
    length = 0;
    time = 0;
    is_skipable = 0;
    if (g.global.is_music_on) audio_play_sound(g, "sndCutscene", kMusicPriority, true);
    timer_start(kTimerType, kStartDelay);
}

std::string objCutsceneViewer::narration() {
    const objLanguage* t = language_table(game_of(*this));
    if (!t || cutscene_index >= int(t->text_cutscene.size())) return {};
    // The narration's own lines fit the desktop's view; a narrow phone view
    // breaks them again so that no line runs off the picture.
    return fit_lines(language_font(game_of(*this)), t->text_cutscene[cutscene_index],
                     world->view.width - 2 * kNarrationMargin);
}

// Counts the wrapped text, not the table's: a break put at a space replaces it, but one put
// between two characters adds a code point, which takes a typing tick of its own.
int objCutsceneViewer::narration_length() {
    return int(utf8_decode(narration()).size());
}

void objCutsceneViewer::on_timer(int n) {
    Game& g = game_of(*this);
    if (n == kTimerSkipable) {
        is_skipable = 1;
        return;
    }
    if (n != kTimerType) return;
    // With three letters the ticks come after 30, 32 and 34 frames, and the third starts the
    // finishing wait. An empty narration goes to that wait at the first tick.
    const int total = narration_length();
    if (length < total) ++length;
    if (length < total) {
        // A beep still sounding is not started over. The last letter has none, as length has then
        // reached total.
        if (!audio_is_playing(g, "sndTextBeep")) audio_play_sound(g, "sndTextBeep");
        timer_start(kTimerType, kLetterFrames);
    } else {
        timer_start(kTimerSkipable, kFinishDelay);
    }
}

void objCutsceneViewer::on_step() {
    time += kTimeStep;
    if (!is_skipable) return;
    Game& g = game_of(*this);
    const bool leave =
        ui_is_phone(g.global) ? pointer_pressed(g) : ui_confirm_pressed(g.global, world->input);
    if (!leave) return;
    // Cleared so that a further step of this viewer cannot start the floor a second time.
    is_skipable = 0;
    if (g.global.is_music_on) audio_stop_sound(g, "sndCutscene");
    game_start(g);
}

void objCutsceneViewer::on_draw(Renderer& r) {
    Game& g = game_of(*this);
    const View& v = world->view;
    const std::string text = narration();
    r.set_font(&language_font(g));
    // Measured on the full text, not the typed part, so that nothing moves while letters appear;
    // the font has to be set before this.
    const double h = r.string_height(text) / 2.0;
    const double x0 = v.x + std::round(v.width / 2.0);
    // Centres the span from the picture's centre to the text's middle. With a 300 px view and 40
    // px of text, h is 20 and y0 is 150 - 77.5, rounded to 73; the text then runs from 208 to 248.
    const double y0 = v.y + std::round(v.height / 2.0 - (kPictureToText + h) / 2);
    if (const Sprite* s = picture) {
        const int frames = s->frame_count();
        // The first three pictures are plain stacks of frames. The last two need two still frames
        // and a third for the wave, and with fewer no picture is drawn.
        if (cutscene_index <= 2) {
            for (int f = 0; f < frames; ++f)
                r.draw_sprite_ext(*s, f, x0, y0, 1, 1, 0, kWhite, 1);
        } else if (frames >= 3) {
            r.draw_sprite_ext(*s, 0, x0, y0, 1, 1, 0, kWhite, 1);
            r.draw_sprite_ext(*s, 1, x0, y0, 1, 1, 0, kWhite, 1);
            if (cutscene_index == 3) {
                draw_wavy(g, r, *s, 2, x0, y0, time, 0, 0.012, 0.9);
                // The same layer again, faint and on a slower, shifted clock, added as light over
                // the first pass. The blend mode must be back to Normal before the text is drawn.
                r.set_blend(BlendMode::Add);
                draw_wavy(g, r, *s, 2, x0, y0, 0.77 * time + 0.29, 1, 0.05, 0.2);
                r.set_blend(BlendMode::Normal);
            } else {
                draw_wavy(g, r, *s, 2, x0, y0, time, 0, 0.02, 1);
                for (int f = 3; f < frames; ++f)
                    r.draw_sprite_ext(*s, f, x0, y0, 1, 1, 0, kWhite, 1);
            }
        }
    }
    r.set_halign(HAlign::Centre);
    r.set_valign(VAlign::Top);
    r.set_colour(kTextColour);
    draw_text_shadowed(g, r, x0, y0 + kPictureToText, utf8_prefix(text, length));
    g.reset_draw_state();
}

namespace {

void cutscene_room_setup(World& w) {
    w.create<objCutsceneViewer>(0, 0);
}

// The lambda runs during static initialisation, which registers the room script without a call
// from elsewhere; the bool only gives it a place to run.
[[maybe_unused]] const bool kCutsceneRoomRegistered = [] {
    RoomScriptRegistry::global().add("rmCutscene", cutscene_room_setup);
    return true;
}();

}  // namespace

}  // namespace zk
