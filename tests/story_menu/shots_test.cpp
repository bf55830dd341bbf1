// The story screens in every language: each text they show has every glyph
// in its font and fits the place it is drawn in, and a picture of each
// screen is written for a reviewer (into the test's temporary folder, or
// ZK_STORY_SHOTS when set).
#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "core/game_flow/game_flow.h"
#include "core/localisation/fonts.h"
#include "core/localisation/language_set.h"
#include "core/localisation/language_table.h"
#include "engine/render/png.h"
#include "tests/story_menu/fixture.h"

namespace zk::test {
namespace {

const char* const kLanguageCodes[] = {"en", "ko", "ja"};

std::string shot_dir() {
    const char* env = std::getenv("ZK_STORY_SHOTS");
    std::string dir = env && *env ? env : ::testing::TempDir() + "story_menu_shots";
    std::filesystem::create_directories(dir);
    return dir;
}

class StoryShots : public StoryMenu, public ::testing::WithParamInterface<int> {
  protected:
    void shoot(const std::string& name) {
        const std::string path =
            shot_dir() + "/" + name + "-" + kLanguageCodes[GetParam()] + ".png";
        std::string error;
        EXPECT_TRUE(write_png_file(path, g().view_surface.image(), &error)) << error;
        std::cout << "picture: " << path << "\n";
    }
};

TEST_P(StoryShots, EveryTextHasItsGlyphsAndFitsItsPlace) {
    language_set(g(), GetParam());
    const objLanguage* t = language_table(g());
    ASSERT_NE(t, nullptr);
    Renderer& r = g().renderer;
    const Font& lang = language_font(g());
    const Font& small = font_small(g());
    struct Case {
        const char* what;
        std::string text;
        const Font* font;
        int max_width;  // px the place leaves
    };
    // The bin and the icon take their share of a button; a title may take
    // the whole view less a margin.
    const std::vector<Case> cases = {
        {"title: story mode", t->text_story_mode, &lang, kViewWidth - 16},
        {"title: select mode", t->text_story_select_mode, &lang, kViewWidth - 16},
        {"title: select stage", t->text_story_select_stage, &lang, kViewWidth - 16},
        {"empty slot", t->text_story_new_game, &lang, 176 - 16},
        {"Select Stage button, beside its icon", t->text_story_select_stage, &lang, 176 - 16 - 20},
        {"Back", t->text_back, &lang, 84 - 8},
        {"Normal mode's two lines", t->text_mode_normal, &lang, 200 - 8},
        {"Perfect mode's two lines", t->text_mode_perfect, &lang, 200 - 8},
        {"guide: move", t->text_move, &lang, 80},
        {"guide: select", t->text_accept, &lang, 80},
        {"mode name", "Perfect mode", &small, 200 - 16},
        {"slot mode", "Perfect", &small, 60},
        {"slot time", "100:00:00", &small, 60},
        {"slot deaths", "9999 Deaths", &small, 70},
        {"longest stage caption", "Ex12", &small, 38 - 4},
        {"secret caption", "???", &small, 38 - 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_FALSE(c.text.empty());
        EXPECT_EQ(c.font->count_missing(c.text), 0) << c.text;
        r.set_font(c.font);
        EXPECT_LE(r.string_width(c.text), c.max_width) << c.text;
    }
    // Every floor the stage select can list, in the small font.
    for (int f = 0; f < G().floor_count; ++f)
        EXPECT_EQ(small.count_missing(G().floor_caption_short[size_t(f)]), 0)
            << G().floor_caption_short[size_t(f)];
    // The two-line texts stay two lines.
    for (const std::string* s : {&t->text_mode_normal, &t->text_mode_perfect})
        EXPECT_EQ(std::count(s->begin(), s->end(), '\n'), 1) << *s;
}

TEST_P(StoryShots, PicturesOfEveryScreen) {
    language_set(g(), GetParam());
    fill_slot(0, floor_id_of_tower(3), 0, 50345, 1);
    fill_slot(1, floor_id_of_tower(13), 1, 3600000, 12);
    open_story();
    run(10);
    shoot("story-mode");
    // Halfway through a held delete of the second slot.
    presses({Key::Down, Key::Right});
    press(Key::Enter, 80, 0);
    shoot("story-mode-deleting");
    // Let go, then held on to the end: the slot goes in a flash.
    run(10);
    press(Key::Enter, objStoryModeDeleteButton::kHoldFrames, 4);
    shoot("story-mode-deleted");
    run(200);
    story()->destroy();
    open_mode_choice(w(), kScreenDepth, 2);
    run(kSettle);
    shoot("mode-choice-locked");
    mode_choice()->destroy();
    stage_set(G(), floor_id_of_tower(13), 1);
    open_mode_choice(w(), kScreenDepth, 2);
    run(kSettle);
    press(Key::Down);
    shoot("mode-choice");
    mode_choice()->destroy();
    G().stage_map.clear();
    open_stages();
    run(10);
    shoot("stage-select-fresh");
    stage_select()->destroy();
    for (int n = 1; n <= 7; ++n)
        stage_set(G(), floor_id_of_tower(n), n % 3 == 0 ? 2 : 1);
    open_stages();
    run(10);
    shoot("stage-select-some");
    stage_select()->destroy();
    for (int n = 1; n <= 13; ++n)
        stage_set(G(), floor_id_of_tower(n), 2);
    G().is_find_secret = 1;
    open_stages();
    run(10);
    shoot("stage-select-all");
}

INSTANTIATE_TEST_SUITE_P(Languages, StoryShots, ::testing::Values(0, 1, 2),
                         [](const auto& info) { return std::string(kLanguageCodes[info.param]); });

}  // namespace
}  // namespace zk::test
