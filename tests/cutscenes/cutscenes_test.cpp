// The story's pictures, the ending and the staff roll, on a booted headless
// game: which picture each floor opens with however it was chosen, the
// typing and when the player may leave, the Challenge ending on its result,
// the story ending on the staff roll and the roll's timing against its music.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/audio/audio.h"
#include "core/floors/floor_registry.h"
#include "core/game.h"
#include "core/game_flow/game_flow.h"
#include "core/game_flow/score_counter.h"
#include "core/localisation/fonts.h"
#include "core/localisation/language_set.h"
#include "core/localisation/language_table.h"
#include "engine/core/world.h"
#include "engine/music/score.h"
#include "engine/render/sprite.h"
#include "engine/render/utf8.h"
#include "frontend/draw/text_fit.h"
#include "frontend/ending/cutscene.h"
#include "frontend/ending/ending.h"
#include "frontend/menu/title.h"
#include "frontend/results/challenge.h"
#include "frontend/transitions/transitions.h"
#include "platform/headless/headless_platform.h"
#include "player/aftermath.h"
#include "tests/support/headless_game.h"

namespace zk::test {
namespace {

// The closing doors change the room on their 80th frame.
constexpr int kDoorsFrames = 80;

// Gives each test a booted game and a record of the sounds it starts. Tests set the globals
// directly, start a scene, then step frame by frame and look at the room and its objects. All
// stepping goes through run(), which keeps polls level with the frames played; scripted input is
// stamped with that count. The platform is declared before the game, so the game is destroyed
// first.
class Cutscenes : public ::testing::Test {
  protected:
    Cutscenes() {
        // The hook is set before SetUp boots a game and captures this fixture, so it has to be
        // cleared before the fixture dies. It stays in place over every restart().
        audio_set_play_hook([this](const Game&, std::string_view name, uint64_t frame) {
            played.push_back({std::string(name), frame});
        });
    }
    // Runs before the members are destroyed, so a sound started while the game is torn down no
    // longer reaches the played list.
    ~Cutscenes() override { audio_set_play_hook(nullptr); }

    void SetUp() override { restart(); }

    // Replaces game and platform with new ones, so settings made on the old game, such as floor,
    // language or music, must be made again. Pointers to its objects are dead afterwards. The seed
    // is fixed, which keeps runs repeatable.
    void restart(int runtime = kRuntimeDesktop, int view_width = kViewWidth) {
        game.reset();
        platform.reset();
        HeadlessConfig c;
        c.seed = 3;
        c.runtime_type = runtime;
        c.display_width = view_width;
        c.display_height = kViewHeight;
        platform = std::make_unique<HeadlessPlatform>(c);
        GameOptions o;
        o.seed = 3;
        game = std::make_unique<Game>(*platform, o);
        ASSERT_TRUE(boot(*game)) << "the game did not boot in 600 frames";
        // Booting takes frames of its own, so the count starts from the game's number and not from
        // 0; otherwise scripted input would be stamped with frames already gone by.
        polls = int(game->frames_run());
        // Sounds of the boot are dropped, so plays() counts from this point on.
        played.clear();
    }

    Game& g() { return *game; }
    World& w() { return game->world; }
    Globals& G() { return game->global; }

    void run(int frames) {
        for (int i = 0; i < frames; ++i) {
            step_game(*game);
            ++polls;
        }
    }
    // Runs until the room is `name`; false if it is not within `limit`.
    bool run_until_room(const std::string& name, int limit) {
        // The room is checked before each step, so no frame is spent if the game is already there.
        // The check after the loop covers the last step.
        for (int i = 0; i < limit && w().room_name() != name; ++i)
            run(1);
        return w().room_name() == name;
    }
    // Runs until the game stands in the floor's first room.
    bool run_until_first_room(int limit) {
        for (int i = 0; i < limit; ++i) {
            // The list must be tested first, because front() on an empty vector is undefined.
            if (!G().floor_current_list.empty() && w().room() == G().floor_current_list.front())
                return true;
            run(1);
        }
        return false;
    }
    // Scripts a press for the coming frame and its release for the one after, then runs only the
    // first. A press therefore counts as one frame in the timing tests, and the release arrives
    // with the next frame run.
    void press(Key k) {
        InputEvent e;
        e.type = InputEvent::Type::Key;
        e.key = k;
        e.frame = uint64_t(polls);
        e.down = true;
        platform->script().add(e);
        e.frame = uint64_t(polls + 1);
        e.down = false;
        platform->script().add(e);
        run(1);
    }
    int plays(const std::string& name) const {
        return int(std::count_if(played.begin(), played.end(),
                                 [&](const Played& p) { return p.name == name; }));
    }
    // Null unless a picture scene is running. The pointer is good only while that viewer lives, so
    // it is fetched again after each restart.
    objCutsceneViewer* viewer() { return w().first<objCutsceneViewer>(); }

    struct Played {
        std::string name;
        uint64_t frame;
    };
    std::unique_ptr<HeadlessPlatform> platform;
    std::unique_ptr<Game> game;
    std::vector<Played> played;
    int polls = 0;
};

// [SECTION] Which picture

TEST_F(Cutscenes, EachOfTheFiveFloorsOpensWithItsOwnPictureHoweverItWasChosen) {
    // The two ways a floor is reached: chosen outright, or as the next floor of a story slot.
    // Floor 1 has no slot case, since the floor before it would be 0.
    enum Way { FromAMenu, StorySlotMovesOn };
    struct Case {
        int floor;  // 1..13
        Way way;
        int cutscene;
        const char* picture;
    };
    const Case cases[] = {
        {1, FromAMenu, 0, "sprCutscene1"},         {4, FromAMenu, 1, "sprCutscene2"},
        {4, StorySlotMovesOn, 1, "sprCutscene2"},  {7, FromAMenu, 2, "sprCutscene3"},
        {7, StorySlotMovesOn, 2, "sprCutscene3"},  {10, FromAMenu, 3, "sprCutscene4"},
        {10, StorySlotMovesOn, 3, "sprCutscene4"}, {13, FromAMenu, 4, "sprCutscene5"},
        {13, StorySlotMovesOn, 4, "sprCutscene5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.floor) + "F" +
                     (c.way == FromAMenu ? " from a menu" : " by the slot"));
        restart();
        if (c.way == FromAMenu) {
            game_set_floor(G(), floor_id_of_tower(c.floor));
            ASSERT_TRUE(is_cutscene_appear(G()));
            cutscene_start(g());
        } else {
            G().save_current = 0;
            // The slot stands on the floor before, and advancing must open the wanted one: for
            // floor 4 the slot holds floor 3.
            G().save_stage[0] = floor_id_of_tower(c.floor - 1);
            game_advance_story_slot(g());
        }
        // The room changes on the doors' 80th frame; two more frames are allowed as slack.
        ASSERT_TRUE(run_until_room("rmCutscene", kDoorsFrames + 2));
        objCutsceneViewer* v = viewer();
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(v->cutscene_index, c.cutscene);
        ASSERT_NE(v->picture, nullptr);
        EXPECT_EQ(v->picture->name, c.picture);
        // The picture has the frames its drawing asks for.
        EXPECT_GE(v->picture->frame_count(), c.cutscene == 4 ? 5 : 3);
    }
}

TEST_F(Cutscenes, OnlyTheFiveFloorsHaveAPicture) {
    // Indices count from 0, so index 3 is the fourth floor and has picture 1. The range also runs
    // past both ends of the thirteen floors, where the answer must be -1.
    for (int index = -1; index < 28; ++index) {
        const int expected = index == 0    ? 0
                             : index == 3  ? 1
                             : index == 6  ? 2
                             : index == 9  ? 3
                             : index == 12 ? 4
                                           : -1;
        EXPECT_EQ(cutscene_of_floor(index), expected) << index;
    }
}

// [SECTION] Typing and leaving

TEST_F(Cutscenes, TheNarrationTypesALetterEveryTwoFramesAndConfirmWaitsForItsEnd) {
    game_set_floor(G(), floor_id_of_tower(4));
    // Set by hand, because the count of sndCutscene below depends on the music being on.
    G().is_music_on = 1;
    cutscene_start(g());
    ASSERT_TRUE(run_until_room("rmCutscene", kDoorsFrames + 2));
    objCutsceneViewer* v = viewer();
    ASSERT_NE(v, nullptr);
    const int total = v->narration_length();
    ASSERT_GT(total, 40) << "three lines of narration";
    EXPECT_EQ(plays("sndCutscene"), 1);

    // The viewer was made in the frame the room changed: 30 frames of
    // stillness, then a letter every other frame.
    run(29);
    // Frame 29 is still silent and frame 30 brings the first letter. Nine more at two frames each
    // make ten letters on frame 48.
    EXPECT_EQ(v->length, 0);
    run(1);
    EXPECT_EQ(v->length, 1);
    run(2 * 9);
    EXPECT_EQ(v->length, 10);
    EXPECT_GT(plays("sndTextBeep"), 0);

    // Confirm while it types changes nothing.
    press(Key::Enter);
    press(Key::Z);
    EXPECT_EQ(w().room_name(), "rmCutscene");
    EXPECT_FALSE(w().exists(kind_of<objFadeInterface>()));

    const int left = total - v->length;
    // The last letter falls on the last of these frames, so the wait of 30 frames is counted from
    // here: 26, a press, 2, and a press make 30.
    run(2 * left);
    EXPECT_EQ(v->length, total);
    // The whole text stands 30 frames before the player may go.
    run(26);
    press(Key::Enter);  // the 27th frame
    // A press that comes too early is not remembered: the scene goes on waiting until confirm is
    // pressed again.
    EXPECT_EQ(v->is_skipable, 0);
    EXPECT_FALSE(w().exists(kind_of<objFadeInterface>()));
    run(2);
    press(Key::Enter);  // the 30th
    EXPECT_TRUE(w().exists(kind_of<objFadeInterface>())) << "30 frames after the last letter";
    // The flag is 0 before the wait is over and again once leaving has begun; it reads 1 only
    // while the scene waits for the player.
    EXPECT_EQ(v->is_skipable, 0);
    ASSERT_TRUE(run_until_first_room(kDoorsFrames + 2)) << "the floor's first room follows";
    EXPECT_FALSE(audio_is_playing(g(), "sndCutscene"));
}

TEST_F(Cutscenes, EachWayOfLeavingLeadsIntoTheFloor) {
    struct Case {
        const char* what;
        int runtime;
        bool touch;
        Key key;
    };
    const Case cases[] = {
        {"Enter on the desktop", kRuntimeDesktop, false, Key::Enter},
        {"the confirm letter on the desktop", kRuntimeDesktop, false, Key::Z},
        {"a touch on a phone", kRuntimePhone, true, Key::Enter},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restart(c.runtime);
        game_set_floor(G(), floor_id_of_tower(1));
        cutscene_start(g());
        ASSERT_TRUE(run_until_room("rmCutscene", kDoorsFrames + 2));
        objCutsceneViewer* v = viewer();
        ASSERT_NE(v, nullptr);
        // The whole course of the scene: 30 still frames, two per letter, 30 of waiting and 2
        // spare. A text of 60 letters would take 182.
        run(30 + 2 * v->narration_length() + 30 + 2);
        ASSERT_EQ(v->is_skipable, 1);
        // press() can only make key events, so the touch is scripted by hand with the same
        // one-frame hold. The key in that row of the table goes unread.
        if (c.touch) {
            InputEvent e;
            e.type = InputEvent::Type::Touch;
            e.touch = 0;
            e.tx = 100;
            e.ty = 100;
            e.frame = uint64_t(polls);
            e.down = true;
            platform->script().add(e);
            e.frame = uint64_t(polls + 1);
            e.down = false;
            platform->script().add(e);
            run(1);
        } else {
            press(c.key);
        }
        EXPECT_TRUE(w().exists(kind_of<objFadeInterface>()));
        EXPECT_TRUE(run_until_first_room(kDoorsFrames + 2));
    }
}

TEST_F(Cutscenes, WithMusicOffNoMusicPlays) {
    G().is_music_on = 0;
    game_set_floor(G(), floor_id_of_tower(7));
    cutscene_start(g());
    ASSERT_TRUE(run_until_room("rmCutscene", kDoorsFrames + 2));
    // Long enough to get well past the 30 still frames, so letters are being typed and their beeps
    // can be counted.
    run(400);
    EXPECT_EQ(plays("sndCutscene"), 0);
    EXPECT_GT(plays("sndTextBeep"), 0) << "the beeps are sounds, not music";
}

// [SECTION] Texts

TEST_F(Cutscenes, EveryNarrationFitsUnderItsPictureInEachLanguage) {
    for (int view_width : {kViewWidth}) {
        restart(kRuntimeDesktop, view_width);
        for (int language : {0, 1, 2}) {
            language_set(g(), language);
            const objLanguage* t = language_table(g());
            ASSERT_NE(t, nullptr);
            ASSERT_EQ(t->text_cutscene.size(), 5u);
            Renderer& r = g().renderer;
            // The font is fetched after the language is set, since it is asked for by the game's
            // current language.
            r.set_font(&language_font(g()));
            for (size_t i = 0; i < 5; ++i) {
                const std::string& text = t->text_cutscene[i];
                SCOPED_TRACE("language " + std::to_string(language) + ", cutscene " +
                             std::to_string(i) + ": " + text);
                EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2) << "three lines";
                std::istringstream lines(text);
                std::string line;
                while (std::getline(lines, line))
                    EXPECT_LE(r.string_width(line), view_width - 8);
                // From the picture's centre: the text below it ends inside
                // the view.
                const double h = r.string_height(text) / 2.0;
                const double y0 =
                    std::round(kViewHeight / 2.0 - (objCutsceneViewer::kPictureToText + h) / 2);
                EXPECT_LE(y0 + objCutsceneViewer::kPictureToText + 2 * h, kViewHeight - 8);
                // Sprite names count from 1 while the texts count from 0.
                const Sprite& pic = g().sprites.get("sprCutscene" + std::to_string(i + 1));
                // A sprite is placed by its origin, so its top edge lies yorigin above y0.
                EXPECT_GE(y0 - pic.yorigin, 0) << "the picture's top stays in the view";
                EXPECT_LE(y0 - pic.yorigin + pic.height, y0 + objCutsceneViewer::kPictureToText)
                    << "the picture ends above the text";
            }
        }
        g().reset_draw_state();
    }
}

// Lines that run wider than the view are broken again: at a space where
// the line has one, between characters where it has none, keeping the
// text's own breaks. Every glyph of this font is 6 px wide.
TEST(FitLines, BreaksOnlyTheLinesThatRunWiderThanTheLimit) {
    Font font;
    // With 6 px for each glyph, the space included, a limit of 30 holds five characters and 29
    // only four. The last five letters take three bytes each in UTF-8, so a break counted in bytes
    // would split them.
    for (char32_t cp : std::u32string(U"abcdefgh \u3042\u3044\u3046\u3048\u304a"))
        font.add_glyph(cp, Image(6, 8), 6);
    const struct {
        const char* text;
        int width;
        const char* fitted;
    } cases[] = {
        {"aa bb cc", 48, "aa bb cc"},           // fits: unchanged
        {"aa bb cc", 30, "aa bb\ncc"},          // at the last space that fits
        {"aa bb cc", 29, "aa\nbb\ncc"},         // each at the space before
        {"aa\nbb cc dd", 30, "aa\nbb cc\ndd"},  // its own break kept
        {"abcdefgh", 18, "abc\ndef\ngh"},       // a word wider than the line
        {"\u3042\u3044\u3046\u3048\u304a", 18, "\u3042\u3044\u3046\n\u3048\u304a"},  // no spaces
        {"a", 2, "a"},  // one glyph keeps its line
        {"", 10, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " in " + std::to_string(c.width) + " px");
        const std::string fitted = fit_lines(font, c.text, c.width);
        EXPECT_EQ(fitted, c.fitted);
    }
}

// A phone held upright can have a view 216 px wide: there the narration is
// broken again so that no line runs off the picture, and the letters typed
// out are the narration's own.
TEST_F(Cutscenes, OnANarrowPhoneEveryLineOfTheNarrationStaysInTheView) {
    restart(kRuntimePhone, 216);
    // Confirms that the narrow display really gives a view of 216 px; the line limits below rest
    // on it.
    ASSERT_EQ(w().view.width, 216);
    for (int language : {0, 1, 2}) {
        for (int cutscene = 0; cutscene < objCutsceneViewer::kCount; ++cutscene) {
            restart(kRuntimePhone, 216);
            // Comes after the restart because the language belongs to the game, and a new game has
            // just been made.
            language_set(g(), language);
            // Turns a picture's number into its tower floor: 0 gives 1, 1 gives 4 and 4 gives 13.
            game_set_floor(G(), floor_id_of_tower(1 + 3 * cutscene));
            cutscene_start(g());
            ASSERT_TRUE(run_until_room("rmCutscene", kDoorsFrames + 2));
            objCutsceneViewer* v = viewer();
            ASSERT_NE(v, nullptr);
            // The viewer's text as broken for this view; the table's own text is taken next to it
            // for comparison.
            const std::string text = v->narration();
            const std::string own = language_table(g())->text_cutscene[size_t(cutscene)];
            SCOPED_TRACE("language " + std::to_string(language) + ": " + text);
            std::istringstream lines(text);
            std::string line;
            while (std::getline(lines, line))
                EXPECT_LE(language_font(g()).line_width(line),
                          216 - 2 * objCutsceneViewer::kNarrationMargin);
            // Breaking may turn a space into a line break or add one between characters, so both
            // are removed before comparing. Doing this byte by byte cannot harm longer characters,
            // as no byte of theirs in UTF-8 equals a space or a newline.
            auto letters = [](std::string s) {
                s.erase(std::remove_if(s.begin(), s.end(),
                                       [](char ch) { return ch == ' ' || ch == '\n'; }),
                        s.end());
                return s;
            };
            EXPECT_EQ(letters(text), letters(own));
            // The length counts characters, line breaks included, and not bytes, which would make
            // the typing run on too long in scripts of several bytes a letter.
            EXPECT_EQ(v->narration_length(), int(utf8_decode(text).size()));
        }
    }
}

TEST_F(Cutscenes, CreditsFitTheViewInTheSmallFont) {
    Renderer& r = g().renderer;
    // The renderer measures with this font while f looks up its glyphs, so both must be the same
    // one.
    r.set_font(&font_small(g()));
    const Font& f = font_small(g());
    for (const StaffRollSection& s : staff_roll_sections()) {
        SCOPED_TRACE(s.heading);
        for (const std::string& text : {std::string(s.heading), std::string(s.lines)}) {
            std::istringstream lines(text);
            std::string line;
            while (std::getline(lines, line)) {
                EXPECT_LE(r.string_width(line), kViewWidth - 16) << line;
                // Width alone would not reveal a character the font lacks, so each is looked up.
                // The space is exempt, as it needs no picture.
                for (char32_t cp : utf8_decode(line))
                    EXPECT_TRUE(cp == ' ' || f.find(cp)) << line << ": U+" << int(cp);
            }
        }
    }
    g().reset_draw_state();
}

// [SECTION] The ending

TEST_F(Cutscenes, AChallengeRunEndsOnItsResult200FramesIntoTheEnding) {
    game_set_floor(G(), kFloorIdChallenge);
    // The run has to be started properly, because that is what brings the score counter which the
    // ending must still find.
    game_start(g(), kFadeNone);
    run(2);
    ASSERT_NE(w().first<objUIScoreCounter>(), nullptr);
    // Goes straight to the ending without playing the floors; the change takes effect in the next
    // frame run.
    w().room_goto(g().room_index("rmEnding"));
    run(1);
    ASSERT_EQ(w().room_name(), "rmEnding");
    ASSERT_NE(w().first<objUIScoreCounter>(), nullptr) << "the counter lives through the change";
    ASSERT_NE(w().first<objEndingTower>(), nullptr);
    run(199);
    EXPECT_EQ(w().first<objGameOverChallenge>(), nullptr);
    run(1);
    objGameOverChallenge* result = w().first<objGameOverChallenge>();
    ASSERT_NE(result, nullptr) << "the result on the ending's 200th frame";
    EXPECT_EQ(result->depth, -90);
    // With the 200 frames before, this makes 1700, far beyond the roughly 620 after which a story
    // ending has given way to the staff roll.
    run(1500);
    EXPECT_EQ(w().room_name(), "rmEnding") << "a Challenge never reaches the staff roll";
    EXPECT_EQ(w().first<objEndingTower>()->is_fading, 0);
}

TEST_F(Cutscenes, AStoryEndingFadesFromFrame320IntoTheStaffRollAndOnToTheTitle) {
    // No Challenge run is started first, so the ending takes the story's way.
    w().room_goto(g().room_index("rmEnding"));
    run(1);
    objEndingTower* e = w().first<objEndingTower>();
    ASSERT_NE(e, nullptr);
    EXPECT_GT(e->alpha, 1.0) << "it opens white";
    run(156);
    EXPECT_GT(e->alpha, 0.0);
    run(2);
    // The value must be exactly zero: the fade has to stop there and not run below it.
    EXPECT_EQ(e->alpha, 0.0) << "the beam is out by frame 158";
    // 156 and 2 frames have passed, and these 161 lead to frame 319, the last one before the fade.
    run(320 - 159);
    EXPECT_EQ(e->is_fading, 0);
    EXPECT_EQ(e->black_alpha, 0.0);
    run(1);
    EXPECT_EQ(e->is_fading, 1);
    // Brings the count to 610, still within the fade; the room must then change in the next 20
    // frames.
    run(290);
    EXPECT_EQ(w().room_name(), "rmEnding");
    ASSERT_TRUE(run_until_room("rmStaffRoll", 20)) << "about 300 frames of fading";
    EXPECT_EQ(w().first<objGameOverChallenge>(), nullptr);
    // And on through the roll to the title.
    G().last_menu_state = 0;
    ASSERT_TRUE(run_until_room("rmMenu", 5672 + kDoorsFrames + 2));
    run(1);
    EXPECT_NE(w().first<objTitle>(), nullptr);
}

// [SECTION] The staff roll

TEST_F(Cutscenes, TheStaffRollKeepsToItsMusicsBeatsAndEndsInTheMenu) {
    G().is_music_on = 1;
    w().room_goto(g().room_index("rmStaffRoll"));
    run(1);
    objStaffRoll* roll = w().first<objStaffRoll>();
    ASSERT_NE(roll, nullptr);
    EXPECT_EQ(plays("sndBG9"), 1);
    EXPECT_TRUE(audio_is_playing(g(), "sndBG9"));

    // Beat b falls on frame ceil(b * 3600 / 139) of the roll.
    auto frame_of_beat = [](double b) { return int(std::ceil(b * 3600 / 139 - 1e-9)); };
    EXPECT_EQ(frame_of_beat(32), 829);
    EXPECT_EQ(frame_of_beat(219), 5672);
    int runner_at = -1, menu_doors_at = -1;
    // Ends as soon as the doors to the menu appear, with 28 frames to spare beyond the expected
    // 5672.
    for (int f = 1; f <= 5700 && menu_doors_at < 0; ++f) {
        run(1);
        // Only the first sighting is noted, since the runner stays in the room for many frames.
        if (runner_at < 0 && w().first<objStaffRollPlayer>()) runner_at = f;
        if (w().exists(kind_of<objFadeInterface>())) menu_doors_at = f;
    }
    EXPECT_EQ(runner_at, 829);
    EXPECT_EQ(menu_doors_at, 5672);
    EXPECT_EQ(plays("sndBG9"), 1) << "played once";
    // The runner has reached the hall's far end and stands there.
    EXPECT_EQ(w().first<objStaffRollPlayer>(), nullptr);
    EXPECT_TRUE(run_until_room("rmMenu", kDoorsFrames + 2));

    // The music: it plays once, at the roll's own tempo, long enough for the
    // roll, and every page of the credits turns on a bar line inside it.
    std::ifstream in(std::string(ZK_SOURCE_DIR) + "/assets/music/sndBG9.mus");
    ASSERT_TRUE(in) << "the staff roll's score";
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    auto score = music::parse_score(text.str(), error);
    ASSERT_TRUE(score) << error;
    // A value of -1 stands for a score that does not loop.
    EXPECT_EQ(score->loop_from, -1);
    EXPECT_DOUBLE_EQ(score->tempo, objStaffRoll::kBpm);
    // Beats are summed over the playing order and not over the list of sections, so a section that
    // is played twice counts twice.
    double beats = 0;
    for (int s : score->order)
        beats += score->sections[size_t(s)].beats;
    EXPECT_GE(beats, objStaffRoll::kMenuBeat);
    // The first page must begin where the runner does; from there each page hands its end to the
    // next, which rules out gaps and overlaps.
    double last_end = objStaffRoll::kRunnerBeat;
    for (const StaffRollSection& s : staff_roll_sections()) {
        SCOPED_TRACE(s.heading);
        EXPECT_EQ(s.start, last_end) << "each page follows the one before";
        // A remainder of zero puts the start on a bar line: with bars of four beats, for instance,
        // beat 32 passes and beat 34 does not.
        EXPECT_EQ(std::fmod(s.start, score->bar_beats()), 0.0);
        EXPECT_LE(s.end, beats);
        last_end = s.end;
    }
    // The credits are over three beats before beat 219, on which the doors to the menu close.
    EXPECT_EQ(last_end, 216);
}

TEST_F(Cutscenes, WithMusicOffTheStaffRollStillRunsItsCourseInSilence) {
    G().is_music_on = 0;
    w().room_goto(g().room_index("rmStaffRoll"));
    // One frame for the change of room, then the roll's full length. The roll must keep its own
    // count of time, because there is no music to follow.
    run(1 + 5672);
    EXPECT_EQ(plays("sndBG9"), 0);
    EXPECT_TRUE(w().exists(kind_of<objFadeInterface>()));
}

}  // namespace
}  // namespace zk::test
