/*
 * Runs three linked screens of the menu: the main settings, the options and the credits. A
 * screen's on_create() works out its window from the number of buttons, creates them as child
 * instances and keeps their ids; the presses come back as ButtonPressed and are told apart by
 * those ids. A press either changes a value in Globals or Preferences, saves it and rewrites the
 * captions, or destroys the screen and creates the next one at the same depth. The functions at
 * the end open a screen from elsewhere and choose the button that has the focus.
 */
#include "frontend/settings/settings.h"

#include <algorithm>
#include <cmath>

#include "core/audio/audio.h"
#include "core/display/screen_mode.h"
#include "core/floors/floor_registry.h"
#include "core/game_flow/game_flow.h"
#include "core/localisation/fonts.h"
#include "core/localisation/language_set.h"
#include "core/localisation/language_table.h"
#include "frontend/draw/text_shadowed.h"
#include "frontend/menu/screens.h"
#include "frontend/settings/assist_page.h"
#include "frontend/settings/controls_page.h"
#include "frontend/widgets/panel.h"
#include "frontend/widgets/ui_input.h"

// [SECTION] index
//   shared pieces: texts, the title, the guide line, moving a screen's layer
//   objSettings
//   objSettingsOptions
//   objSettingsCredits
//   opening the screens

namespace zk {

ZK_KIND_ROOT(objSettings);
ZK_KIND_ROOT(objSettingsOptions);
ZK_KIND_ROOT(objSettingsCredits);

// [SECTION] shared pieces

namespace {

constexpr int kMenuMusicPriority = 100;

// Takes a pointer to a member, so one function serves every plain text of the table. The result is
// a reference, which is why the fallback without a language table is a static empty string: a
// local one would be gone on return.
const std::string& text_of(Game& g, const std::string objLanguage::*field) {
    static const std::string kNone;
    const objLanguage* t = language_table(g);
    return t ? t->*field : kNone;
}

// Returns a copy, unlike text_of(), because the entry is picked out by index and the fallback is a
// temporary.
std::string element_of(Game& g, const std::vector<std::string> objLanguage::*field, int i) {
    const objLanguage* t = language_table(g);
    return t ? objLanguage::element(t->*field, i) : std::string();
}

const Sprite* icons(Game& g) {
    return g.sprites.find("sprUIIngameIcons");
}

// Does nothing when the id finds no button. The refresh functions rely on this: they set captions
// for buttons that exist on one platform alone without asking which platform it is.
void set_caption(World& w, int id, const std::string& caption) {
    if (auto* b = w.find_as<objCommonButton>(id)) b->caption = caption;
}

// The window title: centred, in the language's font, shadowed.
void draw_title(Game& g, Renderer& r, double x, double y, const std::string& text) {
    // The alignment is read first and put back at the end, but the font is not: callers get
    // font_small back whatever they had set, so a caller that draws more in the language's font
    // must set it again.
    const HAlign h = r.halign();
    const VAlign v = r.valign();
    r.set_font(&language_font(g));
    r.set_halign(HAlign::Centre);
    r.set_valign(VAlign::Middle);
    draw_text_shadowed(g, r, x, y, text);
    r.set_font(&font_small(g));
    r.set_halign(h);
    r.set_valign(v);
}

void draw_window(Game& g, Renderer& r, double left, double top, double w, double h) {
    // left and top are measured from the view's corner; the view's own position is added here, so
    // callers must not add it themselves.
    const View& v = g.world.view;
    if (const Sprite* window = g.sprites.find("sprWindowPanel"))
        draw_sprite_panel(r, *window, 0, v.x + left, v.y + top, w, h);
}

// A screen made at `depth`: it and its buttons (one layer above it) move
// there together.
void move_to_depth(World& w, Instance& screen, int depth) {
    screen.depth = depth;
    // Finds the buttons by their parent id among the world's instances, so it has to run after the
    // screen's on_create() has made them. A button added later would keep the depth it was created
    // with.
    for (const auto& i : w.all_instances())
        if (i->alive() && i->is<objImageButton>())
            if (static_cast<objImageButton&>(*i).parent == screen.id) i->depth = depth - 1;
}

// Phones get no focused button. An id of kNoone is passed over, so callers may hand in a button
// that this platform does not have.
void focus(World& w, InstanceId id) {
    const Game& g = *static_cast<const Game*>(w.owner);
    if (!ui_is_phone(g.global) && id != kNoone) button_navigate_set_hovered(w, id);
}

}  // namespace

// The result is the number of whole view heights that fit once 48 px are set aside: a display of
// 48 + 3 * kViewHeight gives 3, one pixel less gives 2. 0 means that no scaled window fits, which
// leaves full screen alone.
int settings_largest_screen_mode(int display_height) {
    // floor, also for a display shorter than the 48 px it leaves free
    const int spare = display_height - 48;
    return spare < 0 ? 0 : spare / kViewHeight;
}

// With 3 as the largest mode the steps run 0, 1, 2, 3 and back to 0. A stored mode too large for
// the present display, say 5 after a move to a smaller one, also goes to 0.
int settings_next_screen_mode(int mode, int display_height) {
    const int next = mode + 1;
    return next > settings_largest_screen_mode(display_height) ? 0 : next;
}

// [SECTION] objSettings

void objSettings::describe(KindSetup<objSettings>& k) {
    k.answer<ButtonPressed>(&objSettings::on_button_pressed);
}

// Depends on `buttons`, so on_create() must set that before it asks for window_height() or
// window_top(). Four buttons give 42 * 4 + 12 = 180.
double objSettings::window_height() const {
    return 42.0 * buttons + 12;
}

double objSettings::window_left() const {
    return std::floor(world->view.width / 2.0) - kWindowWidth / 2;
}

// Centred, then raised by 9 px. In a view 240 high with four buttons the top is 120 - 90 - 9 = 21.
// Flooring keeps the window on whole pixels when the view's height is odd.
double objSettings::window_top() const {
    return std::floor(world->view.height / 2.0 - window_height() / 2 - 9);
}

void objSettings::on_create() {
    Instance::on_create();
    Game& g = game_of(*this);
    World& w = *world;
    const int rt = g.global.runtime_type;
    const bool phone = rt == kRuntimePhone;
    // The column, in order; a platform's own button only where it exists.
    buttons = 3 + (phone || rt == kRuntimeDesktop || rt == kRuntimeSwitch ? 1 : 0);
    const double cx = std::floor(w.view.width / 2.0);
    const double left = cx - 72;
    double y = window_top() + 8;
    // Makes one button of the column and moves y down for the next, so the order of the calls
    // below is the order on the screen. The caption starts empty; settings_refresh_captions()
    // fills it at the end of on_create().
    auto option = [&](int frame) {
        const int id = button_native_create(*this, true, left, y, kButtonWidth, kButtonHeight, "",
                                            icons(g), frame)
                           ->id;
        y += kButtonStep;
        return id;
    };
    button_music = option(kIconMusicOn);
    button_language = option(kIconLanguage);
    button_tutorial = option(kIconTutorial);
    // These three tests must agree with the count in `buttons` above. The runtime type has one
    // value, so at most one of the three buttons is made; another one without a change to the
    // count would run out of the window.
    if (phone) button_achievements = option(kIconAchievements);
    if (rt == kRuntimeDesktop) button_fullscreen = option(kIconScreen);
    if (rt == kRuntimeSwitch) button_orientation = option(kIconScreen);

    const double by = window_top() + window_height() + 6;
    button_back =
        button_create<objBackButton>(*this, true, cx - kBackWidth / 2, by, kBackWidth, kBackHeight,
                                     text_of(g, &objLanguage::text_back), nullptr, 0)
            ->id;
    button_options = button_native_create(*this, true, cx - kBackWidth / 2 - kSideGap - kSideWidth,
                                          by, kSideWidth, kBackHeight, "")
                         ->id;
    button_credits = button_native_create(*this, true, cx + kBackWidth / 2 + kSideGap, by,
                                          kSideWidth, kBackHeight, "")
                         ->id;

    // One chain down the column to Back (no wrap); Options and Credits sit
    // on either side of Back and lead up into the column as Back does.
    std::vector<InstanceId> chain;
    // Lists the buttons from top to bottom. Those not made on this platform still hold kNoone and
    // are left out, so that the chain has no gap.
    for (int b : {button_music, button_language, button_tutorial, button_achievements,
                  button_fullscreen, button_orientation})
        if (b != kNoone) chain.push_back(b);
    // Has to be read before Back joins the chain, while the end is still the lowest option. The
    // music, language and tutorial buttons are made on every platform, so the chain is not empty
    // here.
    const InstanceId last_option = chain.back();
    chain.push_back(button_back);
    button_navigate_set_vertical(w, chain);
    button_navigate_set_horizontal(w, {button_options, button_back, button_credits});
    for (int side : {button_options, button_credits})
        if (auto* b = w.find_as<objButtonParent>(side)) b->navigate_up = last_option;
    // The default focus; settings_open() may move it to another button afterwards.
    focus(w, button_music);
    settings_refresh_captions();
}

void objSettings::on_destroy() {
    button_child_cleanup(*world, *this);
}

// Rewrites the whole set rather than the one caption that changed, because a change of language
// touches them all. Without a language table the captions stay as they were.
void objSettings::settings_refresh_captions() {
    Game& g = game_of(*this);
    World& w = *world;
    const Globals& G = g.global;
    const objLanguage* t = language_table(g);
    if (!t) return;
    set_caption(w, button_music,
                string_variable(t->text_setting_music, G.is_music_on ? t->text_setting_music_on
                                                                     : t->text_setting_music_off));
    // The icon follows the music's state as the caption does, so both have to be set here.
    if (auto* b = w.find_as<objCommonButton>(button_music))
        b->image_frame = G.is_music_on ? kIconMusicOn : kIconMusicOff;
    set_caption(w, button_language,
                string_variable(t->text_setting_language, t->language_name_native));
    set_caption(w, button_tutorial, t->text_setting_tutorial);
    set_caption(w, button_achievements, t->text_setting_achievements);
    // A mode of 0 or less reads as full screen; a positive one puts its number into the scale
    // text, so mode 2 shows 2.
    set_caption(
        w, button_fullscreen,
        string_variable(t->text_setting_screen_mode,
                        G.screen_mode <= 0
                            ? t->text_setting_screen_mode_full
                            : string_variable(t->text_setting_screen_mode_scale, G.screen_mode)));
    const std::string* rotation[] = {&t->text_setting_screen_orientation_none,
                                     &t->text_setting_screen_orientation_mode_1,
                                     &t->text_setting_screen_orientation_mode_2};
    // The clamp keeps the index inside the three texts above: a stored 7 shows the last one and -1
    // the first.
    set_caption(w, button_orientation,
                string_variable(t->text_setting_screen_orientation,
                                *rotation[std::clamp(G.screen_orientation, 0, 2)]));
    set_caption(w, button_back, t->text_back);
    set_caption(w, button_options, t->text_setting_options);
    set_caption(w, button_credits, t->text_setting_credits);
}

void objSettings::leave_to_main_menu() {
    World& w = *world;
    // The depth is copied and the world held by reference before destroy(), so nothing is read
    // from the screen once it has been destroyed. The other changes of screen keep the same order.
    const int d = depth;
    destroy();
    open_main_menu(w, d, MainMenuFocus::Settings);
}

void objSettings::on_button_pressed(ButtonPressed& m) {
    last_button = m.button;
    // A press can arrive when the screen has already been destroyed. It is still noted in
    // last_button, but acting on it could open a second screen.
    if (!alive()) return;
    Game& g = game_of(*this);
    World& w = *world;
    Globals& G = g.global;
    if (last_button == button_back) {
        leave_to_main_menu();
    } else if (last_button == button_music) {
        const bool on = G.is_music_on == 0;
        audio_set_music_on(g, on);
        if (on) {
            // The track loops, so it is started only when it is not already playing; otherwise two
            // copies could sound together.
            if (!audio_is_playing(g, "sndMenu"))
                audio_play_sound(g, "sndMenu", kMenuMusicPriority, true);
        } else {
            audio_stop_sound(g, "sndMenu");
        }
        g.save_config();
        settings_refresh_captions();
    } else if (last_button == button_language) {
        // Anything but a known language steps to the first.
        G.language = G.language >= 0 && G.language < 2 ? G.language + 1 : 0;
        // Must come before the refresh, which reads the language table again for the new texts.
        // The step above runs 0, 1, 2, 0, and a stored -1 or 9 becomes 0.
        language_set(g, G.language);
        g.save_config();
        settings_refresh_captions();
    } else if (last_button == button_fullscreen) {
        // The display's height is asked for at each press, so the largest mode fits the display as
        // it is now.
        G.screen_mode = settings_next_screen_mode(G.screen_mode, g.platform.display_height());
        g.save_config();
        screen_mode_refresh(g);
        settings_refresh_captions();
    } else if (last_button == button_orientation) {
        // Steps 0, 1, 2 and round to 0; a value outside that range starts again at 0.
        G.screen_orientation =
            G.screen_orientation >= 0 && G.screen_orientation < 2 ? G.screen_orientation + 1 : 0;
        g.save_config();
        screen_mode_refresh(g);
        settings_refresh_captions();
    } else if (last_button == button_tutorial) {
        // The globals for the tutorial are written before game_start(), which comes last.
        G.save_current = -1;
        G.last_menu_state = 2;
        game_set_floor(G, kFloorIdTutorial);
        game_start(g);
    } else if (last_button == button_achievements) {
        g.platform.achievements_sign_in();
        g.platform.show_achievements();
    } else if (last_button == button_options) {
        // The next screen is created at 0, 0 because its layout comes from the view and not from
        // its position. It then takes over this screen's depth together with its buttons.
        const int d = depth;
        destroy();
        if (Instance* s = w.create<objSettingsOptions>(0, 0)) move_to_depth(w, *s, d);
    } else if (last_button == button_credits) {
        const int d = depth;
        destroy();
        if (Instance* s = w.create<objSettingsCredits>(0, 0)) move_to_depth(w, *s, d);
    }
}

void objSettings::on_draw(Renderer& r) {
    Game& g = game_of(*this);
    const View& v = world->view;
    // Colour and alpha belong to the shared renderer, so they are kept here and put back at the
    // end for whatever is drawn next.
    const Colour keep_c = r.colour();
    const double keep_a = r.alpha();
    r.set_colour(kWhite);
    r.set_alpha(1);
    draw_window(g, r, window_left(), window_top(), kWindowWidth, window_height());
    draw_title(g, r, v.x + std::floor(v.width / 2.0), v.y + window_top() - 12,
               text_of(g, &objLanguage::text_settings));
    draw_guide_line(g, r, 10 + kGuideRise);
    r.set_colour(keep_c);
    r.set_alpha(keep_a);
}

// [SECTION] objSettingsOptions

void objSettingsOptions::describe(KindSetup<objSettingsOptions>& k) {
    k.answer<ButtonPressed>(&objSettingsOptions::on_button_pressed);
}

// Needs `buttons` set first, as on the settings screen: five buttons give 222, three give 138 and
// two give 96.
double objSettingsOptions::window_height() const {
    return 42.0 * buttons + 12;
}

double objSettingsOptions::window_left() const {
    return std::floor(world->view.width / 2.0) - objSettings::kWindowWidth / 2;
}

double objSettingsOptions::window_top() const {
    return std::floor(world->view.height / 2.0 - window_height() / 2 - 9);
}

void objSettingsOptions::on_create() {
    Instance::on_create();
    Game& g = game_of(*this);
    World& w = *world;
    const bool desktop = g.global.runtime_type == kRuntimeDesktop;
    // Phones have no pads of their own to rumble.
    const bool phone = g.global.runtime_type == kRuntimePhone;
    // Must match the buttons made below: desktop 2 + 1 + 2 = 5, a phone 0 + 0 + 2 = 2, other
    // platforms 0 + 1 + 2 = 3. It has to be set before window_top() is called for y.
    buttons = (desktop ? 2 : 0) + (phone ? 0 : 1) + 2;
    const double cx = std::floor(w.view.width / 2.0);
    double y = window_top() + 8;
    // A frame of -1 asks for a button without an icon: no sprite is passed, and the frame number
    // is raised to 0 so that a negative one is not handed on.
    auto option = [&](int frame) {
        const int id = button_native_create(*this, true, cx - 72, y, objSettings::kButtonWidth,
                                            objSettings::kButtonHeight, "",
                                            frame >= 0 ? icons(g) : nullptr, std::max(frame, 0))
                           ->id;
        y += objSettings::kButtonStep;
        return id;
    };
    if (desktop) button_scaling = option(objSettings::kIconScreen);
    if (desktop) button_vsync = option(objSettings::kIconScreen);
    if (!phone) button_rumble = option(-1);
    button_music_volume = option(objSettings::kIconMusicOn);
    button_effects_volume = option(-1);
    button_back =
        button_create<objBackButton>(*this, true, cx - objSettings::kBackWidth / 2,
                                     window_top() + window_height() + 6, objSettings::kBackWidth,
                                     objSettings::kBackHeight, "", nullptr, 0)
            ->id;
    // The controls page sits beside Back, as Options does on the settings
    // screen; phones have no keys or pads to bind.
    if (!phone)
        button_controls =
            button_native_create(
                *this, true,
                cx - objSettings::kBackWidth / 2 - objSettings::kSideGap - objSettings::kSideWidth,
                window_top() + window_height() + 6, objSettings::kSideWidth,
                objSettings::kBackHeight, "")
                ->id;
    // Back is made on every platform and goes in last, so the entry before it is always the lowest
    // option. The side buttons use that below.
    std::vector<InstanceId> chain;
    for (int b : {button_scaling, button_vsync, button_rumble, button_music_volume,
                  button_effects_volume, button_back})
        if (b != kNoone) chain.push_back(b);
    button_navigate_set_vertical(w, chain);
    if (button_controls != kNoone) {
        button_navigate_set_horizontal(w, {button_controls, button_back});
        // Up from Controls leads to the option above Back, the last but one in the chain. On
        // desktop the chain has six entries, so this is index 4, the effects volume.
        if (auto* b = w.find_as<objButtonParent>(button_controls))
            b->navigate_up = chain.size() > 1 ? chain[chain.size() - 2] : kNoone;
    }
    // The first option differs by platform: scaling on desktop and rumble on the others with pads.
    // On a phone focus() does nothing.
    focus(w, chain.front());
    // The assist page's button sits on the right of Back.
    button_assist =
        button_native_create(*this, true, cx + objSettings::kBackWidth / 2 + objSettings::kSideGap,
                             window_top() + window_height() + 6, objSettings::kSideWidth,
                             objSettings::kBackHeight, "")
            ->id;
    button_navigate_set_horizontal(w, {button_back, button_assist});
    // Leads up to the same option as Controls does, so the three buttons of the bottom row behave
    // alike.
    if (auto* b = w.find_as<objButtonParent>(button_assist))
        b->navigate_up = chain.size() > 1 ? chain[chain.size() - 2] : kNoone;
    // Comes last because a caption can be set only on a button that already exists.
    options_refresh_captions();
}

void objSettingsOptions::on_destroy() {
    button_child_cleanup(*world, *this);
}

void objSettingsOptions::options_refresh_captions() {
    Game& g = game_of(*this);
    World& w = *world;
    const objLanguage* t = language_table(g);
    if (!t) return;
    const Preferences& p = g.preferences;
    // The clamp keeps the index within the known modes even when the stored preference is out of
    // range; the press handler clamps in the same way, so the next step starts from the mode shown
    // here.
    set_caption(w, button_scaling,
                string_variable(t->text_option_scaling,
                                objLanguage::element(t->text_option_scaling_mode,
                                                     std::clamp(p.scaling, 0, kScalingModes - 1))));
    // The on and off words are those of the music setting, shared by vsync and rumble.
    set_caption(w, button_vsync,
                string_variable(t->text_option_vsync,
                                p.vsync ? t->text_setting_music_on : t->text_setting_music_off));
    set_caption(w, button_rumble,
                string_variable(t->text_option_rumble,
                                p.rumble ? t->text_setting_music_on : t->text_setting_music_off));
    // Volumes are stored from 0 to 10 and shown times ten, so a stored 4 reads 40.
    set_caption(w, button_music_volume,
                string_variable(t->text_option_music_volume, p.music_volume * 10));
    set_caption(w, button_effects_volume,
                string_variable(t->text_option_effects_volume, p.effects_volume * 10));
    set_caption(w, button_assist, objLanguage::element(t->text_assist, 0));
    set_caption(w, button_back, t->text_back);
    set_caption(w, button_controls, objLanguage::element(t->text_controls, 0));
}

// The buttons that lead to another screen return at once, since this screen is then destroyed. The
// others change a preference and fall through to the common end, which saves and rewrites the
// captions.
void objSettingsOptions::on_button_pressed(ButtonPressed& m) {
    last_button = m.button;
    if (!alive()) return;
    Game& g = game_of(*this);
    World& w = *world;
    Preferences& p = g.preferences;
    if (last_button == button_assist) {
        const int d = depth;
        destroy();
        assist_page_open(w, d);
        return;
    }
    if (last_button == button_back) {
        const int d = depth;
        destroy();
        // Names the button that led here, so the focus returns to Options and not to the top of
        // the column.
        settings_open(w, d, SettingsFocus::Options);
        return;
    }
    if (last_button == button_controls) {
        const int d = depth;
        destroy();
        controls_page_open(w, d);
        return;
    }
    if (last_button == button_scaling) {
        // Clamped before the step, so a stored value below 0 counts as mode 0 and goes to 1, and
        // one that is too large counts as the last and wraps to 0.
        p.scaling = (std::clamp(p.scaling, 0, kScalingModes - 1) + 1) % kScalingModes;
        g.platform.set_scaling(p.scaling);
    } else if (last_button == button_vsync) {
        p.vsync = p.vsync ? 0 : 1;
        g.platform.set_vsync(p.vsync != 0);
    } else if (last_button == button_rumble) {
        p.rumble = p.rumble ? 0 : 1;
    } else if (last_button == button_music_volume || last_button == button_effects_volume) {
        // Full, then silent, then up in fifths.
        int& v = last_button == button_music_volume ? p.music_volume : p.effects_volume;
        // The reference lets one line serve both volumes. From 10 the steps are 0, 2, 4, 6, 8, 10;
        // an odd 9 stops at 10 instead of reaching 11.
        v = v >= 10 ? 0 : std::min(10, v + 2);
        // Has to follow the change above, so that the new level is the one applied.
        g.apply_volumes();
    } else {
        // A press from an unknown button changes nothing, so it skips the save as well.
        return;
    }
    g.save_preferences();
    options_refresh_captions();
}

void objSettingsOptions::on_draw(Renderer& r) {
    Game& g = game_of(*this);
    const View& v = world->view;
    const Colour keep_c = r.colour();
    const double keep_a = r.alpha();
    r.set_colour(kWhite);
    r.set_alpha(1);
    draw_window(g, r, window_left(), window_top(), objSettings::kWindowWidth, window_height());
    draw_title(g, r, v.x + std::floor(v.width / 2.0), v.y + window_top() - 12,
               text_of(g, &objLanguage::text_setting_options));
    draw_guide_line(g, r, 10 + objSettings::kGuideRise);
    r.set_colour(keep_c);
    r.set_alpha(keep_a);
}

// [SECTION] objSettingsCredits

void objSettingsCredits::describe(KindSetup<objSettingsCredits>& k) {
    k.answer<ButtonPressed>(&objSettingsCredits::on_button_pressed);
}

namespace {
// Sets both the window's height and the number of lines drawn, so it must grow with the list of
// credits.
constexpr int kCreditLines = 11;
// The credits fall into three sections: the game, the Korean font, the
// Japanese and Latin font with where the licences are.
bool section_starts(int line) {
    return line == 3 || line == 8;
}
}  // namespace

// Keeps at least 4 px free on either side: a view 300 wide gives 272, one 200 wide gives 192.
double objSettingsCredits::window_width() const {
    return std::min(272.0, double(world->view.width) - 8);
}

// The 12 is 6 px above the first line and 6 below the last, matching the 6 at which on_draw()
// starts.
double objSettingsCredits::window_height() const {
    return 12 + kCreditLines * kLineHeight + 2 * kSectionGap;
}

double objSettingsCredits::window_left() const {
    return std::floor((world->view.width - window_width()) / 2);
}

double objSettingsCredits::window_top() const {
    return std::floor(world->view.height / 2.0 - window_height() / 2 - 9);
}

void objSettingsCredits::on_create() {
    Instance::on_create();
    Game& g = game_of(*this);
    World& w = *world;
    const double cx = std::floor(w.view.width / 2.0);
    // The text is given at once because this screen has no refresh: nothing on it can change the
    // language. With a single button there is no chain to set up either.
    button_back = button_create<objBackButton>(*this, true, cx - objSettings::kBackWidth / 2,
                                               window_top() + window_height() + 6,
                                               objSettings::kBackWidth, objSettings::kBackHeight,
                                               text_of(g, &objLanguage::text_back), nullptr, 0)
                      ->id;
    focus(w, button_back);
}

void objSettingsCredits::on_destroy() {
    button_child_cleanup(*world, *this);
}

void objSettingsCredits::on_button_pressed(ButtonPressed& m) {
    last_button = m.button;
    if (!alive() || last_button != button_back) return;
    World& w = *world;
    const int d = depth;
    destroy();
    settings_open(w, d, SettingsFocus::Credits);
}

void objSettingsCredits::on_draw(Renderer& r) {
    Game& g = game_of(*this);
    const View& v = world->view;
    const Colour keep_c = r.colour();
    const double keep_a = r.alpha();
    r.set_colour(kWhite);
    r.set_alpha(1);
    const double left = window_left(), top = window_top();
    draw_window(g, r, left, top, window_width(), window_height());
    const double cx = v.x + std::floor(v.width / 2.0);
    draw_title(g, r, cx, v.y + top - 12, text_of(g, &objLanguage::text_setting_credits));
    // draw_title() has left font_small set, so the language's font is chosen again for the lines.
    r.set_font(&language_font(g));
    const HAlign h = r.halign();
    const VAlign va = r.valign();
    r.set_halign(HAlign::Centre);
    r.set_valign(VAlign::Middle);
    // The lines are aligned on their middle, so the first y is half a line below the 6 px margin.
    double y = v.y + top + 6 + kLineHeight / 2;
    for (int i = 0; i < kCreditLines; ++i) {
        if (section_starts(i)) y += kSectionGap;
        // The game's name stands out in the hero's bone white; the rest in
        // the window's pale stone.
        r.set_colour(i == 0 ? Colour(240, 232, 208) : Colour(206, 214, 230));
        draw_text_shadowed(g, r, cx, y, element_of(g, &objLanguage::text_credits, i));
        y += kLineHeight;
    }
    // Undoes the colour of the last line, so the guide line is drawn in white as on the other two
    // screens.
    r.set_colour(kWhite);
    r.set_halign(h);
    r.set_valign(va);
    r.set_font(&font_small(g));
    draw_guide_line(g, r, 10 + objSettings::kGuideRise);
    r.set_colour(keep_c);
    r.set_alpha(keep_a);
}

// [SECTION] opening the screens

InstanceId settings_open(World& w, int depth, SettingsFocus where) {
    objSettings* s = w.create<objSettings>(0, 0);
    if (!s) return kNoone;
    // The buttons exist by now, since create() has run on_create(). That has already focused the
    // music button, which is why First needs no step of its own and the other cases simply move
    // the focus.
    move_to_depth(w, *s, depth);
    switch (where) {
        case SettingsFocus::First:
            break;
        case SettingsFocus::Tutorial:
            focus(w, s->button_tutorial);
            break;
        case SettingsFocus::Options:
            focus(w, s->button_options);
            break;
        case SettingsFocus::Credits:
            focus(w, s->button_credits);
            break;
    }
    return s->id;
}

InstanceId settings_options_open(World& w, int depth, bool focus_controls) {
    objSettingsOptions* s = w.create<objSettingsOptions>(0, 0);
    if (!s) return kNoone;
    move_to_depth(w, *s, depth);
    // Without focus_controls the first option keeps the focus it got in on_create(). A phone has
    // no Controls button, and focus() then does nothing.
    if (focus_controls) focus(w, s->button_controls);
    return s->id;
}

InstanceId open_settings(World& w, int depth, bool focus_tutorial) {
    return settings_open(w, depth, focus_tutorial ? SettingsFocus::Tutorial : SettingsFocus::First);
}

// Like settings_options_open(), but the focus goes to the Assist button, which is made on every
// platform.
InstanceId settings_options_return_from_assist(World& w, int depth) {
    objSettingsOptions* s = w.create<objSettingsOptions>(0, 0);
    if (!s) return kNoone;
    move_to_depth(w, *s, depth);
    focus(w, s->button_assist);
    return s->id;
}

}  // namespace zk
