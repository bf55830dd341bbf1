// The settings screen: which buttons each platform gets and where, what each
// option steps through, that every change is applied at once and is in the
// save files after a restart, the tutorial, Back, and the two further pages.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/audio/audio.h"
#include "core/display/screen_mode.h"
#include "core/floors/floor_registry.h"
#include "core/localisation/fonts.h"
#include "core/localisation/language_set.h"
#include "core/localisation/language_table.h"
#include "engine/render/png.h"
#include "frontend/menu/screens.h"
#include "frontend/settings/settings.h"
#include "persistence/save_format.h"
#include "persistence/save_system.h"
#include "platform/headless/headless_platform.h"
#include "tests/support/headless_game.h"

namespace zk {
namespace {

namespace fs = std::filesystem;

// A booted game standing in an empty menu-sized room with the settings
// screen open.
class Settings : public ::testing::Test {
  protected:
    ~Settings() override {
        // The hook is set through a free function and outlives a game. One test installs a lambda
        // that refers to its own local vector, so it must be cleared before another test plays a
        // sound.
        audio_set_play_hook(nullptr);
        game_.reset();
        platform_.reset();
        if (!dir_.empty()) fs::remove_all(dir_);
    }

    // save_dir "" keeps the files in memory.
    void start(int runtime, int display_h = 1080, const std::string& save_dir = "") {
        // A second call within a test works as a restart: the old game is gone before the new one
        // reads the save folder. The game goes before the platform it was built on.
        game_.reset();
        platform_.reset();
        HeadlessConfig c;
        c.runtime_type = runtime;
        c.display_width = 1920;
        c.display_height = display_h;
        c.save_dir = save_dir;
        platform_ = std::make_unique<HeadlessPlatform>(c);
        game_ = std::make_unique<Game>(*platform_, GameOptions{});
        ASSERT_TRUE(test::boot(*game_));
        G().request_sound_group(1);
        RoomDef room;
        room.name = "rmSettingsTest";
        room.width = kViewWidth;
        room.height = kViewHeight;
        G().world.start_room_def(room);
        // The last argument is false for an ordinary opening; true puts the focus on Tutorial, as
        // a later test shows.
        open_settings(G().world, -100, false);
        idle(4);
    }
    std::string temp_dir() {
        // The folder is made on the first call and the same path is returned afterwards, so both
        // runs of a restart test share it. The test's name is part of the path, which keeps tests
        // from reading one another's files.
        if (dir_.empty()) {
            dir_ = (fs::temp_directory_path() /
                    ("zk-settings-" +
                     std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                     ::testing::UnitTest::GetInstance()->current_test_info()->name()))
                       .string();
            // Clears what an interrupted earlier run may have left, since an old configuration
            // would otherwise be loaded at the first start.
            fs::remove_all(dir_);
            fs::create_directories(dir_);
        }
        return dir_;
    }
    Game& G() { return *game_; }
    // Looked up afresh on each call. Leaving for another page destroys the screen and coming back
    // makes a new one, so a pointer kept across that change would dangle.
    objSettings* screen() { return G().world.first<objSettings>(); }
    template <class T = objCommonButton>
    T* button(int id) {
        return G().world.find_as<T>(id);
    }
    void frame(const InputFrame& in = {}) { step_with(in); }
    void step_with(const InputFrame& in) { G().frame(in); }
    void idle(int n) {
        for (int i = 0; i < n; ++i)
            frame();
    }
    void press(Key k) {
        InputFrame f;
        // The key is down for one frame and up for the four that follow, so two presses of the
        // same key count as two.
        f.keys[size_t(k)] = true;
        frame(f);
        idle(4);
    }
    // Tells the screen its button was pressed, as the button does.
    void activate(int id) {
        // ASSERT_ macros return from the function they stand in, which has to return void. A
        // failure here ends activate() and not the test that called it.
        ASSERT_NE(id, kNoone);
        auto* b = button<objButtonParent>(id);
        ASSERT_NE(b, nullptr);
        b->button_activate();
        idle(2);
    }
    // A file that was not written reads as an empty vector, which the options page test relies on.
    std::vector<uint8_t> config_bytes() {
        auto bytes = G().storage.read(kConfigFile);
        return bytes ? *bytes : std::vector<uint8_t>{};
    }
    // Decodes the saved configuration into separate globals, so a check sees what is in the file
    // and not what the running game holds in memory. The language starts at -1, which is none of
    // the three, so a language that was not saved cannot pass for one that was.
    Globals config_globals() {
        Globals g;
        g.language = -1;
        g.is_music_on = 1;
        MemoryStorage m;
        m.write(kConfigFile, config_bytes());
        system_load_config(g, m);
        return g;
    }

    std::unique_ptr<HeadlessPlatform> platform_;
    std::unique_ptr<Game> game_;
    std::string dir_;
};

// [SECTION] layout

TEST_F(Settings, EachPlatformHasItsColumnOfFourAndTheWindowIs180Tall) {
    // The flags say which platform-dependent buttons exist. One of achievements, fullscreen and
    // orientation is set per row, and with Music, Language and Tutorial that makes the column of
    // four.
    struct Case {
        const char* name;
        int runtime;
        bool achievements, fullscreen, orientation, options;
    };
    const Case cases[] = {
        {"desktop", kRuntimeDesktop, false, true, false, true},
        {"phone", kRuntimePhone, true, false, false, true},
        {"switch", kRuntimeSwitch, false, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start(c.runtime);
        objSettings* s = screen();
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->buttons, 4);
        // Four buttons of 38 px at steps of 42 px take 3 * 42 + 38 = 164 px, and a margin of 8 px
        // above and below gives 180.
        EXPECT_EQ(s->window_height(), 180);
        EXPECT_EQ(s->button_achievements != kNoone, c.achievements);
        EXPECT_EQ(s->button_fullscreen != kNoone, c.fullscreen);
        EXPECT_EQ(s->button_orientation != kNoone, c.orientation);
        EXPECT_EQ(s->button_options != kNoone, c.options);
        EXPECT_NE(s->button_credits, kNoone);
        // (cx, cy) = (144, 180): the window's top is cy - 90 - 9.
        const double top = 180 - 90 - 9;
        EXPECT_EQ(s->window_top(), top);
        EXPECT_EQ(s->window_left(), 144 - 80);
        std::vector<int> column{s->button_music, s->button_language, s->button_tutorial};
        for (int b : {s->button_achievements, s->button_fullscreen, s->button_orientation})
            if (b != kNoone) column.push_back(b);
        for (size_t j = 0; j < column.size(); ++j) {
            auto* b = button(column[j]);
            ASSERT_NE(b, nullptr);
            EXPECT_EQ(b->x.get(), 144 - 72) << j;
            // With the top at 81 the four buttons lie at 89, 131, 173 and 215.
            EXPECT_EQ(b->y.get(), top + 8 + 42 * double(j)) << j;
            EXPECT_EQ(b->width(), 144);
            EXPECT_EQ(b->height(), 38);
            EXPECT_TRUE(b->is<objCommonButtonNative>());
        }
        auto* back = button(s->button_back);
        ASSERT_NE(back, nullptr);
        EXPECT_TRUE(back->is<objBackButton>());
        // Half of the button's 84 px to the left of the centre at 144, so Back is centred under
        // the window.
        EXPECT_EQ(back->x.get(), 144 - 42);
        EXPECT_EQ(back->y.get(), top + 180 + 6);
        EXPECT_EQ(back->width(), 84);
        EXPECT_EQ(back->height(), 30);
        // Buttons draw one layer above the screen, which took the layer asked for.
        EXPECT_EQ(s->depth, -100);
        EXPECT_EQ(back->depth, -101);
        // The focus starts on Music, except on phones, which have none.
        EXPECT_EQ(button_hovered(G().world), c.runtime == kRuntimePhone ? kNoone : s->button_music);
    }
}

TEST_F(Settings, TheKeysWalkTheColumnToBackWithoutWrappingAndBesideBack) {
    start(kRuntimeDesktop);
    objSettings* s = screen();
    const std::vector<int> column{s->button_music, s->button_language, s->button_tutorial,
                                  s->button_fullscreen, s->button_back};
    // Starts at 1 because Music, column[0], already has the focus when the screen opens.
    for (size_t j = 1; j < column.size(); ++j) {
        press(Key::Down);
        EXPECT_EQ(button_hovered(G().world), column[j]) << j;
    }
    press(Key::Down);  // no wrap
    EXPECT_EQ(button_hovered(G().world), s->button_back);
    press(Key::Left);
    EXPECT_EQ(button_hovered(G().world), s->button_options);
    // Up from Options returns to the bottom of the column, the same button that lies above Back.
    press(Key::Up);
    EXPECT_EQ(button_hovered(G().world), s->button_fullscreen);
    // Three presses already lead from Screen Size to Music. The other three show that the focus
    // stays there.
    for (int i = 0; i < 6; ++i)
        press(Key::Up);
    EXPECT_EQ(button_hovered(G().world), s->button_music);  // no wrap upwards either
}

// Checks caption and icon frame together, restarting on the other platforms for the button that
// each has in place of Screen Size.
TEST_F(Settings, CaptionsShowEachValueInEnglish) {
    start(kRuntimeDesktop);
    objSettings* s = screen();
    EXPECT_EQ(button(s->button_music)->caption, "Music: On");
    EXPECT_EQ(button(s->button_music)->image_frame, 8);
    EXPECT_EQ(button(s->button_language)->caption, "Language: English");
    EXPECT_EQ(button(s->button_language)->image_frame, 5);
    EXPECT_EQ(button(s->button_tutorial)->caption, "Tutorial");
    EXPECT_EQ(button(s->button_tutorial)->image_frame, 6);
    EXPECT_EQ(button(s->button_fullscreen)->caption, "Screen Size: Full");
    EXPECT_EQ(button(s->button_fullscreen)->image_frame, 12);
    EXPECT_EQ(button(s->button_back)->caption, "Back");
    EXPECT_EQ(button(s->button_options)->caption, "Options");
    EXPECT_EQ(button(s->button_credits)->caption, "Credits");
    start(kRuntimeSwitch);
    EXPECT_EQ(button(screen()->button_orientation)->caption, "Rotation: None");
    start(kRuntimePhone);
    EXPECT_EQ(button(screen()->button_achievements)->caption, "Achievements");
    EXPECT_EQ(button(screen()->button_achievements)->image_frame, 7);
}

// [SECTION] the options

TEST_F(Settings, ScreenSizeCyclesUpToTheLargestWindowTheDisplayHolds) {
    // The rows agree with one rule: scale n fits when n * 360 + 48 is at most the display's
    // height. For 1080, X2 needs 768 and fits, X3 needs 1128 and does not, so the next press
    // returns to Full. 408 is exactly enough for X1 and 407 is one pixel short.
    struct Case {
        int display_h;
        std::vector<int> modes;  // after each press
        std::vector<const char*> captions;
    };
    const Case cases[] = {
        {1080, {1, 2, 0}, {"Screen Size: X1", "Screen Size: X2", "Screen Size: Full"}},
        {407, {0, 0}, {"Screen Size: Full", "Screen Size: Full"}},
        {408, {1, 0}, {"Screen Size: X1", "Screen Size: Full"}},
        {1488, {1, 2, 3, 4, 0}, {"", "", "", "Screen Size: X4", "Screen Size: Full"}},
        {20, {0}, {"Screen Size: Full"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.display_h);
        start(kRuntimeDesktop, c.display_h);
        for (size_t i = 0; i < c.modes.size(); ++i) {
            activate(screen()->button_fullscreen);
            // Mode 0 is Full and a mode n above it is the window at scale n.
            EXPECT_EQ(G().global.screen_mode, c.modes[i]) << i;
            // Applied at once and written at once.
            EXPECT_EQ(platform_->screen_mode(), c.modes[i]) << i;
            EXPECT_EQ(config_globals().screen_mode, c.modes[i]) << i;
            // An empty caption in the table means that the text of this step is not compared; the
            // mode is still checked in all three places.
            if (*c.captions[i]) {
                EXPECT_EQ(button(screen()->button_fullscreen)->caption, c.captions[i]);
            }
        }
    }
}

// Tests the stepping function without a screen. Besides the ordinary steps it covers a stored mode
// too large for the display (5 on 1080), the largest scale (5 on 2160), and heights of zero or
// less; these lead to 0.
TEST_F(Settings, NextScreenModeTable) {
    struct Case {
        int mode, display_h, next;
    };
    const Case cases[] = {
        {0, 1080, 1}, {1, 1080, 2}, {2, 1080, 0}, {0, 407, 0},  {0, 408, 1},
        {5, 1080, 0}, {0, 0, 0},    {0, -5, 0},   {3, 2160, 4}, {5, 2160, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(settings_next_screen_mode(c.mode, c.display_h), c.next)
            << c.mode << " on " << c.display_h;
}

TEST_F(Settings, RotationStepsThroughItsThreeValuesOnTheSwitch) {
    start(kRuntimeSwitch);
    const char* captions[] = {"Rotation: Mode 1", "Rotation: Mode 2", "Rotation: None"};
    for (int i = 0; i < 3; ++i) {
        activate(screen()->button_orientation);
        // Starting from 0, the three presses give 1, 2 and 0, so the last one also proves the way
        // back.
        EXPECT_EQ(G().global.screen_orientation, (i + 1) % 3);
        EXPECT_EQ(config_globals().screen_orientation, (i + 1) % 3);
        EXPECT_EQ(button(screen()->button_orientation)->caption, captions[i]);
    }
}

TEST_F(Settings, LanguageChangesEverythingAtOnceAndThreePressesComeBack) {
    start(kRuntimeDesktop);
    struct Step {
        int language;
        const char* music;
        const char* language_caption;
    };
    const Step steps[] = {
        {1, "음악: 켜짐", "언어: 한국어"},
        {2, "音楽：オン", "言語：日本語"},
        {0, "Music: On", "Language: English"},
    };
    for (const Step& st : steps) {
        activate(screen()->button_language);
        SCOPED_TRACE(st.language);
        EXPECT_EQ(G().global.language, st.language);
        // The setting in the globals and the language table in use are separate state. Both must
        // move, or the captions would disagree with what gets saved.
        EXPECT_EQ(language_active(G()), st.language);
        EXPECT_EQ(button(screen()->button_music)->caption, st.music);
        EXPECT_EQ(button(screen()->button_language)->caption, st.language_caption);
        EXPECT_EQ(config_globals().language, st.language);
        // The buttons draw in the new table's font from the next frame.
        EXPECT_EQ(&language_font(G()), G().font(language_table(G())->font));
    }
}

TEST_F(Settings, MusicOffSilencesTheMenuMusicAtOnceAndOnStartsItAgain) {
    start(kRuntimeDesktop);
    // The music is started by the test itself, because the room made by start() is an empty one
    // and not the real menu.
    audio_play_sound(G(), "sndMenu", 100, true);
    idle(1);
    ASSERT_TRUE(audio_is_playing(G(), "sndMenu"));
    activate(screen()->button_music);
    EXPECT_EQ(G().global.is_music_on, 0);
    EXPECT_FALSE(audio_is_playing(G(), "sndMenu"));
    EXPECT_EQ(button(screen()->button_music)->caption, "Music: Off");
    EXPECT_EQ(button(screen()->button_music)->image_frame, 9);
    EXPECT_EQ(config_globals().is_music_on, 0);
    activate(screen()->button_music);
    EXPECT_EQ(G().global.is_music_on, 1);
    // The test does not play the sound a second time, so it is the option that has started the
    // music again.
    EXPECT_TRUE(audio_is_playing(G(), "sndMenu"));
    EXPECT_EQ(config_globals().is_music_on, 1);
}

TEST_F(Settings, KeysPressTheFocusedOptionWithItsSound) {
    start(kRuntimeDesktop);
    std::vector<std::string> played;
    // Installed after start(), so sounds from booting and opening the screen are not counted. The
    // lambda holds played by reference; the fixture's destructor removes the hook.
    audio_set_play_hook(
        [&](const Game&, std::string_view name, uint64_t) { played.emplace_back(name); });
    press(Key::Down);  // Language
    press(Key::Enter);
    EXPECT_EQ(G().global.language, 1);
    // Z confirms just as Enter does. The one move and two confirmations account for the counts
    // below: sndNavigate once, sndConfirm twice.
    press(Key::Z);
    EXPECT_EQ(G().global.language, 2);
    EXPECT_EQ(std::count(played.begin(), played.end(), "sndNavigate"), 1);
    EXPECT_EQ(std::count(played.begin(), played.end(), "sndConfirm"), 2);
}

TEST_F(Settings, WhatTheSettingsChangedIsThereAfterARestart) {
    const std::string dir = temp_dir();
    start(kRuntimeDesktop, 1080, dir);
    activate(screen()->button_language);  // Korean
    activate(screen()->button_music);     // off
    activate(screen()->button_fullscreen);
    // The first press goes from Full to X1, this one to X2. All the values changed here now differ
    // from those of a fresh start, so the checks after the restart cannot pass on defaults.
    activate(screen()->button_fullscreen);  // X2
    // The file holds exactly the four settings.
    EXPECT_EQ(config_bytes(),
              (std::vector<uint8_t>{0x40, 0x11, 0x54, 0x4F, 0x06, 0,    0, 0, 0x02, 0,
                                    0,    1,    2,    0,    0x58, 0x58, 0, 0, 0,    0}));
    // Closes the first game and boots another on the same folder; nothing but the saved files
    // connects the two.
    start(kRuntimeDesktop, 1080, dir);
    EXPECT_EQ(G().global.language, 1);
    EXPECT_EQ(language_active(G()), 1);
    EXPECT_EQ(G().global.is_music_on, 0);
    EXPECT_EQ(G().global.screen_mode, 2);
    EXPECT_EQ(platform_->screen_mode(), 2);
    EXPECT_EQ(button(screen()->button_language)->caption, "언어: 한국어");
}

// [SECTION] leaving

TEST_F(Settings, TutorialStartsTheTutorialAndTheMenuComesBackToSettings) {
    start(kRuntimeDesktop);
    // Given a value other than -1 beforehand, so that the reset made by the button can be seen.
    G().global.save_current = 1;
    activate(screen()->button_tutorial);
    EXPECT_EQ(G().global.save_current, -1);
    EXPECT_EQ(G().global.last_menu_state, 2);
    // The index is looked up by the floor's identifier, so the test holds if the order of floors
    // changes.
    EXPECT_EQ(G().global.floor_current, floor_get_index(G().global, kFloorIdTutorial));
}

TEST_F(Settings, BackRemovesTheScreenAndItsButtons) {
    start(kRuntimeDesktop);
    // Taken while the screen exists; the buttons are matched by this parent id after it has gone.
    const InstanceId id = screen()->id;
    press(Key::Escape);
    EXPECT_EQ(screen(), nullptr);
    for (const auto& i : G().world.all_instances())
        if (i->alive() && i->is<objImageButton>()) {
            EXPECT_NE(static_cast<objImageButton&>(*i).parent, id) << "a settings button stayed";
        }
}

TEST_F(Settings, ReopenedAfterTheTutorialTheFocusIsOnTutorial) {
    start(kRuntimeDesktop);
    // Removes the screen that start() opened, so that screen() finds the new one and not the
    // first.
    screen()->destroy();
    idle(1);
    const InstanceId id = open_settings(G().world, -100, true);
    ASSERT_NE(id, kNoone);
    idle(1);
    EXPECT_EQ(button_hovered(G().world), screen()->button_tutorial);
}

// [SECTION] the further pages

TEST_F(Settings, OptionsPageStepsScalingAndRumbleAndKeepsThemInTheirOwnFile) {
    const std::string dir = temp_dir();
    start(kRuntimeDesktop, 1080, dir);
    activate(screen()->button_options);
    // The options page replaces the settings screen, so screen() is null until the page's Back
    // button is used.
    ASSERT_EQ(screen(), nullptr);
    auto* page = G().world.first<objSettingsOptions>();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(button(page->button_scaling)->caption, "Scaling: Pixel-exact");
    EXPECT_EQ(button(page->button_rumble)->caption, "Rumble: On");
    const char* scaling[] = {"Scaling: Fit", "Scaling: Stretch", "Scaling: Pixel-exact"};
    for (int i = 0; i < 3; ++i) {
        activate(page->button_scaling);
        EXPECT_EQ(G().preferences.scaling, (i + 1) % 3);
        EXPECT_EQ(button(page->button_scaling)->caption, scaling[i]);
    }
    // Leaves the scaling on Fit, a value that differs from the one it began with, so that the file
    // and the restart have a change to show.
    activate(page->button_scaling);  // Fit
    EXPECT_EQ(button(page->button_vsync)->caption, "VSync: On");
    activate(page->button_vsync);
    EXPECT_EQ(button(page->button_vsync)->caption, "VSync: Off");
    EXPECT_FALSE(platform_->vsync());
    // VSync is switched back on, which is why the saved preferences below hold 1 for it while
    // rumble holds 0.
    activate(page->button_vsync);
    EXPECT_TRUE(platform_->vsync());
    activate(page->button_rumble);
    EXPECT_EQ(button(page->button_rumble)->caption, "Rumble: Off");
    // The volumes: full, silent, then up in fifths; the mixer follows at once.
    EXPECT_EQ(button(page->button_music_volume)->caption, "Music Volume: 100%");
    activate(page->button_music_volume);
    EXPECT_EQ(button(page->button_music_volume)->caption, "Music Volume: 0%");
    // Read from the mixer itself, not from the preferences, to show that the change has already
    // reached the sound output.
    EXPECT_FLOAT_EQ(G().audio.mixer().music_volume(), 0.0f);
    activate(page->button_music_volume);
    activate(page->button_music_volume);
    EXPECT_EQ(button(page->button_music_volume)->caption, "Music Volume: 40%");
    // Four presses from 100% go through 0, 20 and 40 to 60%.
    activate(page->button_effects_volume);
    activate(page->button_effects_volume);
    activate(page->button_effects_volume);
    activate(page->button_effects_volume);
    EXPECT_EQ(button(page->button_effects_volume)->caption, "Sound Volume: 60%");
    EXPECT_FLOAT_EQ(G().audio.mixer().effects_volume(), 0.6f);
    // The configuration keeps its format; the preferences have their file.
    EXPECT_EQ(config_bytes().size(), 0u);
    auto prefs = G().storage.read(kPreferencesFile);
    ASSERT_TRUE(prefs.has_value());
    // In order: scaling, rumble, VSync, music volume and effects volume. The volumes are kept in
    // tenths, so 4 is 40% and 6 is 60%.
    EXPECT_EQ(preferences_parse(*prefs), (Preferences{kScalingFit, 0, 1, 4, 6}));
    // Back to the settings, the focus on Options.
    activate(page->button_back);
    ASSERT_NE(screen(), nullptr);
    EXPECT_EQ(button_hovered(G().world), screen()->button_options);
    start(kRuntimeDesktop, 1080, dir);
    EXPECT_EQ(G().preferences, (Preferences{kScalingFit, 0, 1, 4, 6}));
    // Read back with the configuration, the volumes reach the mixer at boot.
    EXPECT_FLOAT_EQ(G().audio.mixer().music_volume(), 0.4f);
    EXPECT_FLOAT_EQ(G().audio.mixer().effects_volume(), 0.6f);
}

TEST_F(Settings, CreditsPageGoesBackToCredits) {
    start(kRuntimeDesktop);
    activate(screen()->button_credits);
    auto* page = G().world.first<objSettingsCredits>();
    ASSERT_NE(page, nullptr);
    // The focus opens on Back here, not on a first button as on the settings screen.
    EXPECT_EQ(button_hovered(G().world), page->button_back);
    press(Key::Escape);
    ASSERT_NE(screen(), nullptr);
    EXPECT_EQ(G().world.first<objSettingsCredits>(), nullptr);
    EXPECT_EQ(button_hovered(G().world), screen()->button_credits);
}

// Measures texts and does not look at pictures. A changed translation or font that would run over
// its button fails here, with the offending text in the message.
TEST_F(Settings, EveryCaptionAndCreditLineFitsInEachLanguage) {
    start(kRuntimeDesktop);
    for (int language = 0; language < 3; ++language) {
        SCOPED_TRACE(language);
        G().global.language = language;
        // The global alone does not change the table. This call does, and the table has to be
        // fetched again after it for each language.
        language_set(G(), language);
        const objLanguage* t = language_table(G());
        ASSERT_NE(t, nullptr);
        const Font* font = G().font(t->font);
        ASSERT_NE(font, nullptr);
        Renderer& r = G().renderer;
        // string_width() measures in the renderer's current font, so the language's own font has
        // to be set before any width is taken.
        r.set_font(font);
        auto width = [&](const std::string& s) { return r.string_width(s); };
        // Captions beside a 16-px icon in a 144-px button.
        std::vector<std::string> wide{
            string_variable(t->text_setting_music, t->text_setting_music_on),
            string_variable(t->text_setting_music, t->text_setting_music_off),
            string_variable(t->text_setting_language, t->language_name_native),
            t->text_setting_tutorial, t->text_setting_achievements};
        wide.push_back(
            string_variable(t->text_setting_screen_mode, t->text_setting_screen_mode_full));
        // Goes up to 9, further than the scale of 5 in the step table, so there is room to spare
        // for larger scales.
        for (int n = 1; n <= 9; ++n)
            wide.push_back(string_variable(t->text_setting_screen_mode,
                                           string_variable(t->text_setting_screen_mode_scale, n)));
        for (const auto& m : t->text_option_scaling_mode)
            wide.push_back(string_variable(t->text_option_scaling, m));
        wide.push_back(string_variable(t->text_option_rumble, t->text_setting_music_off));
        wide.push_back(string_variable(t->text_option_vsync, t->text_setting_music_off));
        // Volume captions have no icon: the whole 144-px button.
        for (int v = 0; v <= 100; v += 20)
            for (const std::string* f :
                 {&t->text_option_music_volume, &t->text_option_effects_volume})
                EXPECT_LE(width(string_variable(*f, v)), 136) << *f;
        for (const std::string& s : wide) {
            EXPECT_FALSE(s.empty());
            // 112 px is what the limit leaves of the 144-px button: 16 for the icon and another 16
            // for the space around icon and text.
            EXPECT_LE(width(s), 112) << s;
        }
        // The side buttons beside Back are 64 px.
        for (const std::string* s : {&t->text_setting_options, &t->text_setting_credits}) {
            EXPECT_FALSE(s->empty());
            // The limit keeps 4 px of the 64-px button free.
            EXPECT_LE(width(*s), 60) << *s;
        }
        ASSERT_EQ(t->text_credits.size(), 11u);
        for (const std::string& line : t->text_credits) {
            EXPECT_FALSE(line.empty());
            EXPECT_LE(width(line), 264 - 8) << line;
        }
    }
}

TEST(Preferences, TheFileReadsBackAndBadLinesAreSkippedAndReported) {
    // A row that gives three values leaves the volumes at their default of 10, as the last row
    // spells out. A refused line counts as one problem and leaves its setting unchanged, while the
    // good lines around it still apply: "vsync = 0" takes effect after two bad lines.
    struct Case {
        const char* name;
        const char* text;
        Preferences want;
        size_t problems;
    };
    const Case cases[] = {
        {"as written",
         "# Zarkenly preferences\nscaling = 2\nrumble = 0\nvsync = 0\n",
         {2, 0, 0},
         0},
        {"empty: the defaults", "", {0, 1, 1}, 0},
        {"spaces, CRLF and comments", "  scaling=1\r\n# rumble = 0\r\n", {1, 1, 1}, 0},
        {"out of range", "scaling = 3\nrumble = -1\n", {0, 1, 1}, 2},
        {"not a number", "scaling = fit\n", {0, 1, 1}, 1},
        {"unknown name and no '='", "volume = 3\nrumble\nvsync = 0\n", {0, 1, 0}, 2},
        {"trailing garbage", "scaling = 1x\n", {0, 1, 1}, 1},
        {"the volumes", "music_volume = 0\neffects_volume = 7\n", {0, 1, 1, 0, 7}, 0},
        {"a volume past full", "music_volume = 11\n", {0, 1, 1, 10, 10}, 1},
    };
    for (const Case& c : cases) {
        // The copy owns the bytes that the span below points at, so it has to live until parsing
        // is done.
        const std::string text = c.text;
        std::vector<std::string> problems;
        const Preferences p = preferences_parse(
            std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()),
            &problems);
        EXPECT_EQ(p, c.want) << c.name;
        EXPECT_EQ(problems.size(), c.problems) << c.name;
    }
    // Every value round-trips through the file.
    for (int scaling = 0; scaling < kScalingModes; ++scaling)
        for (int flags = 0; flags < 4; ++flags) {
            // Bit 0 of flags is rumble and bit 1 is VSync, so flags = 2 means rumble off and VSync
            // on. The volumes stay at their defaults here.
            const Preferences p{scaling, flags & 1, flags >> 1};
            EXPECT_EQ(preferences_parse(preferences_bytes(p)), p);
        }
}

// The three pages in each language look different from one another (the
// texts change with the language); the pictures are written for review into
// the folder ZK_SETTINGS_SHOTS names, when it names one.
TEST_F(Settings, EachLanguageDrawsItsOwnPages) {
    // Without the variable this is null and no files are written; the comparison of the pictures
    // takes place either way.
    const char* out = std::getenv("ZK_SETTINGS_SHOTS");
    const char* names[] = {"en", "ko", "ja"};
    std::vector<std::vector<uint8_t>> pictures;
    auto shot = [&](const std::string& page, int language) {
        // New captions show up in the picture once the page has been drawn again, so frames have
        // to pass before the copy.
        idle(2);
        // The pixels are copied, because the surface is reused for each later page.
        pictures.push_back(G().view_surface.image().rgba);
        if (out) {
            EXPECT_TRUE(
                write_png_file(std::string(out) + "/" + page + "_" + names[language] + ".png",
                               G().view_surface.image()));
        }
    };
    for (int language = 0; language < 3; ++language) {
        start(kRuntimeDesktop);
        G().global.language = language;
        language_set(G(), language);
        // The screen was opened by start() before the language changed, so its captions have to be
        // built again. The options and credits pages are opened afterwards and need no such call.
        screen()->settings_refresh_captions();
        shot("settings", language);
        activate(screen()->button_options);
        shot("options", language);
        // Back opens a new settings screen, and the next line fetches that one through screen().
        activate(G().world.first<objSettingsOptions>()->button_back);
        activate(screen()->button_credits);
        shot("credits", language);
    }
    // Three pages in three languages. Checked first, because a lost picture would otherwise just
    // mean fewer comparisons.
    ASSERT_EQ(pictures.size(), 9u);
    // b starts after a, so each pair is compared once and no picture with itself: 36 comparisons
    // for nine pictures.
    for (size_t a = 0; a < pictures.size(); ++a)
        for (size_t b = a + 1; b < pictures.size(); ++b)
            EXPECT_NE(pictures[a], pictures[b]) << a << " and " << b << " look the same";
}

}  // namespace
}  // namespace zk
