// The assist page: reached from the Options page with keys, a pad or a
// touch, every option stepped and saved at once, in three languages with no
// letter missing from the fonts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/localisation/fonts.h"
#include "core/localisation/language_set.h"
#include "core/localisation/language_table.h"
#include "engine/core/room.h"
#include "frontend/settings/assist_page.h"
#include "frontend/settings/settings.h"
#include "tests/assist/assist_support.h"

namespace zk {
namespace {

// A booted game in a quiet room of the view's size with the Options page
// open; on a phone the display is the view, so touches land in view px.
struct Page {
    explicit Page(int runtime = kRuntimeDesktop) : a("", runtime) {
        EXPECT_TRUE(a.booted);
        RoomDef room;
        room.name = "rmAssistPageTest";
        room.width = kViewWidth;
        room.height = kViewHeight;
        a.game.world.start_room_def(room);
        // The Options page, as the settings screen's Options button opens it.
        settings_open(w(), -100, SettingsFocus::Options);
        idle(4);
        if (auto* s = w().first<objSettings>()) press_button(s->button_options);
        idle(4);
    }
    World& w() { return a.game.world; }
    Game& g() { return a.game; }
    void frame(const InputFrame& in = {}) { a.game.frame(in); }
    void idle(int n) {
        for (int i = 0; i < n; ++i)
            frame();
    }
    void tap(Key k) {
        idle(objButtonParent::kKeyDelay + 1);
        InputFrame f;
        f.keys[size_t(k)] = true;
        frame(f);
        frame();
        idle(2);
    }
    void tap(PadButton b) {
        idle(objButtonParent::kKeyDelay + 1);
        InputFrame f;
        f.pads[0].connected = true;
        f.pads[0].buttons[size_t(b)] = true;
        frame(f);
        InputFrame up;
        up.pads[0].connected = true;
        frame(up);
        idle(2);
    }
    // A finger on the button's middle for a few frames, then lifted.
    void touch(int id) {
        auto* b = w().find_as<objButtonParent>(id);
        ASSERT_NE(b, nullptr);
        InputFrame f;
        const float x = float(b->anchor_x + b->width() / 2),
                    y = float(b->anchor_y + b->height() / 2);
        // The platform moves the mouse with the first finger, as phones do.
        f.touches[0] = {true, x, y};
        f.mouse_x = x;
        f.mouse_y = y;
        for (int i = 0; i < 4; ++i)
            frame(f);
        // Lifted where it was.
        f.touches[0].down = false;
        frame(f);
        idle(4);
    }
    void press_button(int id) {
        if (auto* b = w().find_as<objButtonParent>(id)) b->button_activate();
    }
    Preferences saved() {
        const auto bytes = g().storage.read(kPreferencesFile);
        return bytes ? preferences_parse(*bytes) : Preferences{};
    }
    InstanceId focused() { return button_hovered(w()); }
    AssistGame a;
};

TEST(AssistPage, KeysReachItFromTheOptionsPageStepEveryOptionAndSaveAtOnce) {
    Page p;
    auto* options = p.w().first<objSettingsOptions>();
    ASSERT_NE(options, nullptr);
    ASSERT_NE(options->button_assist, kNoone);
    // Down the column to Back, then right to Assist.
    for (int i = 0; i < 8 && p.focused() != options->button_back; ++i)
        p.tap(Key::Down);
    ASSERT_EQ(p.focused(), options->button_back);
    p.tap(Key::Right);
    ASSERT_EQ(p.focused(), options->button_assist);
    p.tap(Key::Enter);
    auto* page = p.w().first<objSettingsAssist>();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(p.w().first<objSettingsOptions>(), nullptr);
    EXPECT_EQ(p.focused(), page->button_speed);

    // Each option in turn, Enter on it, Down to the next; each press is in
    // the file at once.
    struct Step {
        const char* what;
        int Preferences::*field;
        int want;
    };
    const Step steps[] = {
        {"game speed", &Preferences::game_speed, 90},
        {"extra hits", &Preferences::extra_hp, 1},
        {"invincible", &Preferences::invincible, 1},
        {"landing arc", &Preferences::arc_preview, 1},
        {"shake", &Preferences::shake, 8},
        {"reduced flashes", &Preferences::reduced_flashes, 1},
        {"large captions", &Preferences::large_captions, 1},
    };
    for (const Step& s : steps) {
        p.tap(Key::Enter);
        EXPECT_EQ(p.g().preferences.*s.field, s.want) << s.what;
        EXPECT_EQ(p.saved().*s.field, s.want) << s.what << " (the file)";
        p.tap(Key::Down);
    }
    EXPECT_EQ(p.a.platform.game_speed(), 90);
    // Back, with the focus on Assist again.
    EXPECT_EQ(p.focused(), page->button_back);
    p.tap(Key::Enter);
    options = p.w().first<objSettingsOptions>();
    ASSERT_NE(options, nullptr);
    EXPECT_EQ(p.focused(), options->button_assist);
}

TEST(AssistPage, ValuesCycleThroughWhatTheGameOffers) {
    std::vector<int> speeds, hits, shakes;
    int s = 100, h = 0, k = 10;
    for (int i = 0; i < 7; ++i) {
        speeds.push_back(s = assist_next_speed(s));
        hits.push_back(h = assist_next_extra_hp(h));
        shakes.push_back(k = assist_next_shake(k));
    }
    EXPECT_EQ(speeds, (std::vector<int>{90, 80, 70, 60, 50, 100, 90}));
    EXPECT_EQ(hits, (std::vector<int>{1, 2, 0, 1, 2, 0, 1}));
    EXPECT_EQ(shakes, (std::vector<int>{8, 6, 4, 2, 0, 10, 8}));
    // A value from an edited file off the steps still steps somewhere sane.
    EXPECT_EQ(assist_next_speed(55), 100);
    EXPECT_EQ(assist_next_shake(5), 3);
    EXPECT_EQ(assist_next_shake(1), 0);
}

TEST(AssistPage, APadAndATouchWorkItToo) {
    {
        Page p;
        auto* options = p.w().first<objSettingsOptions>();
        ASSERT_NE(options, nullptr);
        p.press_button(options->button_assist);
        p.idle(4);
        auto* page = p.w().first<objSettingsAssist>();
        ASSERT_NE(page, nullptr);
        p.tap(PadButton::DpDown);
        EXPECT_EQ(p.focused(), page->button_extra_hp);
        p.tap(PadButton::A);
        EXPECT_EQ(p.saved().extra_hp, 1);
        p.tap(PadButton::B);  // back
        EXPECT_NE(p.w().first<objSettingsOptions>(), nullptr);
    }
    {
        Page p(kRuntimePhone);
        auto* options = p.w().first<objSettingsOptions>();
        ASSERT_NE(options, nullptr);
        ASSERT_NE(options->button_assist, kNoone);
        p.touch(options->button_assist);
        auto* page = p.w().first<objSettingsAssist>();
        ASSERT_NE(page, nullptr);
        p.touch(page->button_arc);
        EXPECT_EQ(p.saved().arc_preview, 1);
        p.touch(page->button_speed);
        EXPECT_EQ(p.saved().game_speed, 90);
    }
}

TEST(AssistPage, EveryCaptionInEachLanguageHasItsLettersAndFitsItsButton) {
    Page p;
    auto* options = p.w().first<objSettingsOptions>();
    ASSERT_NE(options, nullptr);
    p.press_button(options->button_assist);
    p.idle(4);
    auto* page = p.w().first<objSettingsAssist>();
    ASSERT_NE(page, nullptr);
    const int ids[] = {page->button_speed, page->button_extra_hp, page->button_invincible,
                       page->button_arc,   page->button_shake,    page->button_flashes,
                       page->button_large, page->button_back};
    for (int lang = 0; lang < 3; ++lang) {
        language_set(p.g(), lang);
        // Every value each caption can show: the widest are the longest.
        Preferences& pr = p.g().preferences;
        pr.game_speed = 100;
        pr.extra_hp = 2;
        pr.shake = 10;
        pr.invincible = pr.arc_preview = pr.reduced_flashes = pr.large_captions = 0;
        page->assist_refresh_captions();
        const Font& font = language_font(p.g());
        const objLanguage* t = language_table(p.g());
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->text_assist.size(), 9u);
        for (const std::string& s : t->text_assist)
            EXPECT_FALSE(s.empty()) << lang;
        // The mark an assisted run shows.
        const std::string mark = objLanguage::element(t->text_assist, objSettingsAssist::kTextMark);
        EXPECT_EQ(font.count_missing(mark), 0) << lang << ": " << mark;
        for (int id : ids) {
            auto* b = p.w().find_as<objCommonButton>(id);
            ASSERT_NE(b, nullptr);
            EXPECT_FALSE(b->caption.empty()) << lang;
            EXPECT_EQ(font.count_missing(b->caption), 0) << lang << ": " << b->caption;
            EXPECT_LE(font.line_width(b->caption), objSettingsAssist::kButtonWidth - 16)
                << lang << ": " << b->caption;
        }
        auto* assist = p.w().find_as<objCommonButton>(page->button_speed);
        EXPECT_NE(assist->caption.find("100"), std::string::npos);
    }
}

}  // namespace
}  // namespace zk
