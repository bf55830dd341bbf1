// Stage select, driven by scripted keys: exactly the cleared floors, the
// extra stages of perfect clears and the secret floor once found; the marks;
// the grid's links; starting a stage without a slot.
#include <map>

#include "core/game_flow/game_flow.h"
#include "tests/story_menu/fixture.h"

namespace zk::test {
namespace {

// Checks which stages the grid offers for given results, where the buttons sit, how the focus
// moves between them and what a pick does. A test sets the results and the secret flag, opens the
// screen, and then compares the buttons or plays keys and reads the globals. Grid positions tie it
// together: the 13 tower floors take 0 to 12, earned extra stages follow without gaps, and the
// secret floor comes last. The screen's buttons and stage_ids run in parallel by that position, so
// one index serves both.
constexpr int F(int n) {
    return floor_id_of_tower(n);
}
constexpr int Ex(int n) {
    return floor_id_of_extra(n);
}

std::vector<std::string> tower_captions() {
    std::vector<std::string> out;
    for (int n = 1; n <= 13; ++n)
        out.push_back(std::to_string(n) + "F");
    return out;
}

// One profile and the grid expected for it. marks need not name every caption: one left out is not
// checked, while an empty string demands that the button has no mark.
struct Listing {
    const char* what;
    std::map<int, int> stage_map;
    int secret_found;
    std::vector<std::string> captions;         // in grid order
    std::vector<int> enabled;                  // the entries that can be picked, by grid position
    std::map<std::string, std::string> marks;  // caption -> corner mark ("" none)
};

std::vector<Listing> listings() {
    // Appends to the tower's 13 captions, so the first extra entry lands at position 13 whichever
    // floor it belongs to. With 3F and 7F perfect, Ex3 is at 13 and Ex7 at 14.
    auto with = [](std::vector<std::string> extra) {
        std::vector<std::string> c = tower_captions();
        c.insert(c.end(), extra.begin(), extra.end());
        return c;
    };
    std::map<int, int> all_perfect, all_cleared;
    for (int n = 1; n <= 13; ++n) {
        all_perfect[F(n)] = 2;
        all_cleared[F(n)] = 1;
    }
    // 13 tower floors, 12 extra stages and the secret floor make 26 entries, positions 0 to 25.
    std::vector<int> every(26);
    for (int i = 0; i < 26; ++i)
        every[size_t(i)] = i;
    std::vector<int> tower13(13);
    for (int i = 0; i < 13; ++i)
        tower13[size_t(i)] = i;
    // With no extra stage earned, the secret floor follows the tower directly and so sits at
    // position 13.
    std::vector<int> tower_and_secret = tower13;
    tower_and_secret.push_back(13);
    return {
        {"a fresh profile: the tower, all shut", {}, 0, tower_captions(), {}, {{"1F", ""}}},
        {"the secret floor is listed only once found", {}, 1, with({"???"}), {13}, {}},
        {"1F and 3F cleared, 2F perfect",
         {{F(1), 1}, {F(2), 2}, {F(3), 1}},
         0,
         with({"Ex2"}),
         {0, 1, 2, 13},
         {{"1F", "sprUIStageClear"},
          {"2F", "sprUIStagePerfect"},
          {"3F", "sprUIStageClear"},
          {"4F", ""},
          {"Ex2", ""}}},
        {"perfect 3F and 7F only: Ex3 and Ex7 in cells 13 and 14",
         {{F(3), 2}, {F(7), 2}},
         0,
         with({"Ex3", "Ex7"}),
         {2, 6, 13, 14},
         {{"3F", "sprUIStagePerfect"}, {"7F", "sprUIStagePerfect"}}},
        {"a never-cleared result of 0 lists nothing", {{F(5), 0}}, 0, tower_captions(), {}, {}},
        {"13F has no extra stage", {{F(13), 2}}, 0, tower_captions(), {12}, {}},
        {"everything cleared once: no extra stage",
         all_cleared,
         1,
         with({"???"}),
         tower_and_secret,
         {{"13F", "sprUIStageClear"}}},
        {"everything perfect and the secret found: all 26",
         all_perfect,
         1,
         with({"Ex1", "Ex2", "Ex3", "Ex4", "Ex5", "Ex6", "Ex7", "Ex8", "Ex9", "Ex10", "Ex11",
               "Ex12", "???"}),
         every,
         {{"13F", "sprUIStagePerfect"}, {"Ex12", ""}, {"???", ""}}},
    };
}

class StageSelect : public StoryMenu {
  protected:
    objStoryModeStageSelect* open_with(const std::map<int, int>& results, int secret) {
        G().stage_map = results;
        G().is_find_secret = secret;
        return open_stages();
    }
    objCommonButton* entry(objStoryModeStageSelect* s, size_t i) {
        return as<objCommonButton>(s->buttons[i]);
    }
};

TEST_F(StageSelect, ListsExactlyTheClearedFloorsTheEarnedExtrasAndTheSecretOnceFound) {
    for (const Listing& c : listings()) {
        SCOPED_TRACE(c.what);
        restart();
        objStoryModeStageSelect* s = open_with(c.stage_map, c.secret_found);
        ASSERT_NE(s, nullptr);
        // Both sizes are asserted before the loop, which indexes the buttons by the expected
        // captions and would run past the end of a shorter list.
        ASSERT_EQ(s->buttons.size(), c.captions.size());
        ASSERT_EQ(s->stage_ids.size(), c.captions.size());
        for (size_t i = 0; i < c.captions.size(); ++i) {
            objCommonButton* b = entry(s, i);
            ASSERT_NE(b, nullptr) << i;
            EXPECT_EQ(b->caption, c.captions[i]) << i;
            const bool open =
                std::find(c.enabled.begin(), c.enabled.end(), int(i)) != c.enabled.end();
            EXPECT_EQ(b->enabled, open ? 1 : 0) << c.captions[i];
            EXPECT_EQ(b->image_blend, open ? 0xFFFFFFu : 0x404040u) << c.captions[i];
            // 38 x 30 in rows of 5, 42 and 34 px apart.
            EXPECT_EQ(b->width(), 38);
            EXPECT_EQ(b->height(), 30);
            // Position 13 is column 3 of row 2, so it sits 8 + 126 = 134 px right of the window's
            // left edge and 8 + 68 = 76 px below its top.
            EXPECT_EQ(b->x, s->draw_left + 8 + 42 * double(i % 5)) << i;
            EXPECT_EQ(b->y, s->draw_begin_y + 8 + 34 * double(i / 5)) << i;
            auto mark = c.marks.find(b->caption);
            if (mark != c.marks.end()) {
                EXPECT_EQ(b->image_sub ? b->image_sub->name : std::string(), mark->second)
                    << b->caption;
            }
        }
        // The window grows with the rows and stays centred 9 px above the
        // view's middle.
        const int rows = int(c.captions.size() + 4) / 5;
        // Adding 4 before dividing rounds up to whole rows: 13 entries give 3, 26 give 6. Three
        // rows make a height of 114 and a top of 114, so the middle is at 171; six rows make 216
        // and 63, again with the middle at 171.
        EXPECT_EQ(s->draw_height, 12 + 34 * rows);
        EXPECT_EQ(s->draw_begin_y, 180 - 15 - 17 * rows);
        auto* back = as<objButtonParent>(s->button_back);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->y, s->draw_begin_y + s->draw_height + 6);
    }
}

TEST_F(StageSelect, AFreshProfileFocuses1FWhichDoesNothingAndDownReachesBack) {
    objStoryModeStageSelect* s = open_with({}, 0);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(hovered(), s->buttons[0]);
    press(Key::Enter);
    EXPECT_EQ(stage_select(), s);
    EXPECT_EQ(w().room_name(), "rmStoryMenuTest");
    EXPECT_EQ(plays("sndConfirm"), 0);
    press(Key::Down);
    EXPECT_EQ(hovered(), s->button_back) << "down walks the shut column to Back";
    press(Key::Up);
    EXPECT_EQ(hovered(), s->button_back) << "nothing open above";
    // The pointer cannot pick a shut floor either.
    objCommonButton* first = entry(s, 0);
    // A click takes three frames here: the pointer arrives, the button goes down, the button comes
    // up. The same InputFrame is reused, so the position holds throughout.
    InputFrame f;
    f.mouse_x = float(first->x + 10);
    f.mouse_y = float(first->y + 10);
    g().frame(f);
    f.mouse_left = true;
    g().frame(f);
    f.mouse_left = false;
    g().frame(f);
    EXPECT_EQ(stage_select(), s);
    EXPECT_EQ(w().room_name(), "rmStoryMenuTest");
}

TEST_F(StageSelect, TheGridIsLinkedRowByRowWithBackBelow) {
    objStoryModeStageSelect* s = open_with({{F(3), 2}, {F(7), 2}}, 0);
    ASSERT_EQ(s->buttons.size(), 15u);
    auto link = [&](size_t i) { return as<objButtonParent>(s->buttons[i]); };
    auto id = [&](size_t i) { return s->buttons[i]; };
    // Sideways in reading order: a row's end leads on to the next row.
    EXPECT_EQ(link(3)->navigate_right, id(4));
    EXPECT_EQ(link(4)->navigate_right, id(5));
    EXPECT_EQ(link(5)->navigate_left, id(4));
    EXPECT_EQ(link(0)->navigate_left, kNoone);
    EXPECT_EQ(link(14)->navigate_right, kNoone);
    // Down a column, and up again.
    EXPECT_EQ(link(2)->navigate_down, id(7));
    EXPECT_EQ(link(7)->navigate_up, id(2));
    EXPECT_EQ(link(14)->navigate_down, s->button_back);
    // Back goes up to the last row's third entry.
    EXPECT_EQ(as<objButtonParent>(s->button_back)->navigate_up, id(12));

    // Six rows, the last holding the secret floor alone: Back's up is it.
    restart();
    std::map<int, int> all;
    for (int n = 1; n <= 13; ++n)
        all[F(n)] = 2;
    s = open_with(all, 1);
    ASSERT_EQ(s->buttons.size(), 26u);
    // Back normally leads up to the third cell of the last row. That row has one entry here, so
    // the link falls to the entry itself.
    EXPECT_EQ(as<objButtonParent>(s->button_back)->navigate_up, id(25));
    // The next-to-last row's cells past the last entry's column go down to it.
    for (size_t i = 20; i < 25; ++i)
        EXPECT_EQ(link(i)->navigate_down, id(25)) << i;
    // Five cells lead down to 25 but it can lead up to just one, 25 - 5 = 20. Going down from 24
    // and up again therefore ends on 20.
    EXPECT_EQ(link(25)->navigate_up, id(20)) << "the entry directly above keeps it";
}

TEST_F(StageSelect, BackLeadsUpToAnOpenFloorWhenItsColumnIsShut) {
    // Only 1F cleared: the column above Back (13F, 8F, 3F) is all shut; Back
    // still leads up to 1F, so a player who went down to Back can return.
    objStoryModeStageSelect* s = open_with({{F(1), 1}}, 0);
    EXPECT_EQ(hovered(), s->buttons[0]);
    // 6F and 11F, below 1F in its column, are shut too, so one press passes both and lands on
    // Back.
    press(Key::Down);
    EXPECT_EQ(hovered(), s->button_back);
    press(Key::Up);
    EXPECT_EQ(hovered(), s->buttons[0]);
}

TEST_F(StageSelect, TheFloorLastPlayedHoldsTheFocus) {
    struct Case {
        const char* what;
        int current;  // floor id, -1 none
        size_t focus;
    };
    const Case cases[] = {
        {"none played: the first entry", -1, 0},
        {"3F", F(3), 2},
        {"Ex7 after 3F and 7F perfect", Ex(7), 14},
        {"a floor not listed: the first entry", Ex(5), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restart();
        // floor_current holds an index into the floor list, not a floor id, so the id is
        // converted. It is set before the screen opens, which is when the first focus is chosen.
        G().floor_current = c.current < 0 ? -1 : floor_get_index(G(), c.current);
        objStoryModeStageSelect* s = open_with({{F(3), 2}, {F(7), 2}}, 0);
        EXPECT_EQ(hovered(), s->buttons[c.focus]);
    }
}

TEST_F(StageSelect, AStageStartsWithoutASlotAndComesBackHere) {
    struct Case {
        const char* what;
        int stage;
        std::vector<Key> keys;  // from the first entry
        bool cutscene;
    };
    // With these results the open positions are 0, 1, 2, then 13 for Ex2 and 14 for the secret
    // floor. Right skips the shut 4F to 13F, so the third press goes from 3F to Ex2 and the fourth
    // on to the secret floor.
    const Case cases[] = {
        {"1F: its cutscene first", F(1), {}, true},
        {"2F: straight in", F(2), {Key::Right}, false},
        {"Ex2, past the shut floors", Ex(2), {Key::Right, Key::Right, Key::Right}, false},
        {"the secret floor",
         kFloorIdSecret,
         {Key::Right, Key::Right, Key::Right, Key::Right},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restart();
        // Preset to a real slot, so that the -1 read later proves that starting a stage cleared
        // it.
        G().save_current = 1;
        objStoryModeStageSelect* s = open_with({{F(1), 1}, {F(2), 2}, {F(3), 1}}, 1);
        for (Key k : c.keys)
            press(k);
        const auto it = std::find(s->buttons.begin(), s->buttons.end(), hovered());
        ASSERT_NE(it, s->buttons.end());
        EXPECT_EQ(s->stage_ids[size_t(it - s->buttons.begin())], c.stage);
        // One frame down and none after: the globals are read as the confirm left them, before the
        // room changes.
        press(Key::Enter, 1, 0);
        EXPECT_EQ(G().save_current, -1) << "no slot";
        EXPECT_EQ(G().last_menu_state, 1) << "its end comes back to stage select";
        EXPECT_EQ(G().floor_current, floor_get_index(G(), c.stage));
        EXPECT_EQ(plays("sndConfirm"), 1);
        const std::string room = run_until_room_changes();
        if (c.cutscene) {
            EXPECT_EQ(room, "rmCutscene");
        } else {
            // The list must hold a room before front() may be called; its first room is where play
            // begins.
            ASSERT_FALSE(G().floor_current_list.empty());
            EXPECT_EQ(w().room(), G().floor_current_list.front()) << room;
        }
    }
}

TEST_F(StageSelect, BackWhileTheDoorsCloseIsIgnored) {
    objStoryModeStageSelect* s = open_with({{F(2), 1}}, 0);
    press(Key::Right);
    // The two frames after the press let the doors appear but are too few for the room to change.
    press(Key::Enter, 1, 2);
    ASSERT_TRUE(w().exists(kind_of<objFadeInterface>()));
    press(Key::Escape);
    EXPECT_EQ(stage_select(), s) << "the screen takes no input while the doors close";
    EXPECT_EQ(G().last_menu_state, 1);
}

}  // namespace
}  // namespace zk::test
