// The story-mode screen and the mode choice, driven by scripted keys: a new
// game in a slot, continuing a slot, deleting one by holding its bin, what a
// slot shows, and Back.
#include <filesystem>

#include "core/game_flow/game_flow.h"
#include "tests/story_menu/fixture.h"

namespace zk::test {
namespace {

// The tests set slots and cleared floors, open a screen, feed it key or pointer frames, and read
// the outcome from the globals, the sounds, the room or the saved profile. Confirming an empty
// slot replaces the slots with the mode choice, which fills the slot once a mode is picked; a used
// slot goes straight to its floor. Screens are destroyed and built anew on the way, so their
// pointers are fetched again after such a step. The StoryDelete tests add a save folder on disk,
// from which a second game reads back what a deletion left.
constexpr int kFloor1F = floor_id_of_tower(1);
// Taken from the button itself, so the hold lengths below follow when its count changes.
constexpr int kHold = objStoryModeDeleteButton::kHoldFrames;

// [SECTION] What a slot shows

TEST(StorySlotText, PlayTimeIsHoursMinutesSeconds) {
    struct Case {
        int tenths;
        const char* shown;
    };
    // Tenths are cut off, not rounded: 9 still shows zero seconds. 50345 tenths are 5034 whole
    // seconds, which is 1 hour (3600), 23 minutes (1380) and 54 seconds. Hours may grow past two
    // digits, and a negative time shows as zero.
    const Case cases[] = {
        {0, "00:00:00"},     {9, "00:00:00"},     {10, "00:00:01"},     {600, "00:01:00"},
        {35990, "00:59:59"}, {36000, "01:00:00"}, {360000, "10:00:00"}, {3600000, "100:00:00"},
        {50345, "01:23:54"}, {-5, "00:00:00"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(story_slot_time_text(c.tenths), c.shown) << c.tenths;
}

TEST(StorySlotText, OneDeathManyDeaths) {
    // Zero takes the singular as well; the plural starts at 2.
    EXPECT_EQ(story_slot_death_text(0), "0 Death");
    EXPECT_EQ(story_slot_death_text(1), "1 Death");
    EXPECT_EQ(story_slot_death_text(2), "2 Deaths");
    EXPECT_EQ(story_slot_death_text(137), "137 Deaths");
}

// [SECTION] Layout and links

TEST_F(StoryMenu, TheScreenLaysOutItsSlotsAndLinksThem) {
    // One used slot between two empty ones lets the same loop check a shown bin and hidden ones.
    fill_slot(1, floor_id_of_tower(5));
    objStoryMode* s = open_story();
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->button_slot.size(), 3u);
    EXPECT_EQ(hovered(), s->button_slot[0]);
    // The view is 288 x 360: the window's top is 70, its left 48.
    for (int i = 0; i < 3; ++i) {
        auto* slot = as<objStoryModeSaveButton>(s->button_slot[size_t(i)]);
        auto* bin = as<objStoryModeDeleteButton>(s->button_delete[size_t(i)]);
        ASSERT_TRUE(slot && bin);
        // The slots start 8 px inside the window, at 48 + 8 across and 70 + 8 down. They are 46 px
        // high and 50 apart, so their tops are at 78, 128 and 178 with 4 px between them.
        EXPECT_EQ(slot->x, 56);
        EXPECT_EQ(slot->y, 78 + 50 * i);
        EXPECT_EQ(slot->width(), 176);
        EXPECT_EQ(slot->height(), 46);
        EXPECT_EQ(slot->depth, kScreenDepth - 1);
        EXPECT_EQ(bin->x, 56 + 176 - 27);
        EXPECT_EQ(bin->depth, kScreenDepth - 2);
        EXPECT_EQ(bin->type, objButtonParent::kTypeSilent);
        EXPECT_EQ(bin->visible, i == 1) << "a bin shows only over a used slot";
        // The link to the bin is there for empty slots too. It is the bin's visibility that
        // decides whether the focus can follow it, as the last step of this test shows.
        EXPECT_EQ(slot->navigate_right, bin->id);
        EXPECT_EQ(bin->navigate_left, slot->id);
    }
    auto* back = as<objButtonParent>(s->button_back);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->type, objButtonParent::kTypeBack);
    // Down from the top: slot 1, 2, 3, Select Stage, Back; and back up.
    const std::vector<int> down = {s->button_slot[1], s->button_slot[2], s->button_select_stage,
                                   s->button_back};
    for (int id : down) {
        press(Key::Down);
        EXPECT_EQ(hovered(), id);
    }
    press(Key::Down);
    EXPECT_EQ(hovered(), s->button_back) << "no wrap at the bottom";
    // The walk up stops at the second slot on purpose: it is the used one, so the next Right has a
    // visible bin to reach.
    for (int id : {s->button_select_stage, s->button_slot[2], s->button_slot[1]}) {
        press(Key::Up);
        EXPECT_EQ(hovered(), id);
    }
    // Across to the used slot's bin, and down from it to the next slot.
    press(Key::Right);
    EXPECT_EQ(hovered(), s->button_delete[1]);
    press(Key::Down);
    EXPECT_EQ(hovered(), s->button_slot[2]);
    press(Key::Right);
    EXPECT_EQ(hovered(), s->button_slot[2]) << "an empty slot's hidden bin takes no focus";
}

// [SECTION] A new game

TEST_F(StoryMenu, ANewGameInAnEmptySlotGoesThroughTheModeChoiceTo1FsCutscene) {
    struct Case {
        const char* what;
        int slot;
        int mode;
    };
    const Case cases[] = {
        {"slot 1, Perfect", 0, 1},
        {"slot 2, Normal", 1, 0},
        {"slot 3, Perfect", 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restart();
        stage_set(G(), floor_id_of_tower(13), 1);  // Perfect is offered
        // Both values are preset to something other than what a new game leaves, so the later
        // checks prove that they were written.
        G().save_current = -1;
        G().last_menu_state = 1;
        objStoryMode* s = open_story();
        ASSERT_NE(s, nullptr);
        for (int i = 0; i < c.slot; ++i)
            press(Key::Down);
        // The count is taken before the slot is confirmed, so that the rise checked after the mode
        // is picked shows a save happened in between.
        const int writes_before = platform->writes();
        press(Key::Enter);
        EXPECT_EQ(story(), nullptr) << "the slots give way to the mode choice";
        objStoryModeSelect* m = mode_choice();
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->index, c.slot);
        EXPECT_EQ(m->depth, kScreenDepth);
        EXPECT_EQ(hovered(), m->button_normal);
        EXPECT_EQ(G().save_stage[size_t(c.slot)], -1) << "nothing is written before a mode";
        if (c.mode == 1) press(Key::Down);
        // No frames run after the press, so the slot and the globals are seen as the confirm left
        // them, with the room still unchanged.
        press(Key::Enter, 1, 0);
        EXPECT_EQ(G().save_stage[size_t(c.slot)], kFloor1F);
        EXPECT_EQ(G().save_mode[size_t(c.slot)], c.mode);
        EXPECT_EQ(G().save_status_time[size_t(c.slot)], 0);
        EXPECT_EQ(G().save_status_dead[size_t(c.slot)], 0);
        EXPECT_EQ(G().save_current, c.slot);
        EXPECT_EQ(G().last_menu_state, 0);
        EXPECT_GT(platform->writes(), writes_before) << "the new slot is saved at once";
        EXPECT_EQ(G().floor_current, floor_get_index(G(), kFloor1F));
        EXPECT_TRUE(w().exists(kind_of<objFadeInterface>())) << "play is reached by the doors";
        EXPECT_EQ(run_until_room_changes(), "rmCutscene") << "1F opens with its cutscene";
    }
}

TEST_F(StoryMenu, PerfectIsLockedUntil13FHasBeenCleared) {
    open_mode_choice(w(), kScreenDepth, 0);
    run(kSettle);
    objStoryModeSelect* m = mode_choice();
    ASSERT_NE(m, nullptr);
    auto* perfect = as<objStoryModeSelectButton>(m->button_perfect);
    ASSERT_NE(perfect, nullptr);
    EXPECT_EQ(perfect->enabled, 0);
    EXPECT_EQ(perfect->image_blend, 0x404040u) << "drawn dark grey while locked";
    // Keys walk past it to Back, and back up to Normal.
    press(Key::Down);
    EXPECT_EQ(hovered(), m->button_back);
    press(Key::Up);
    EXPECT_EQ(hovered(), m->button_normal);
    // Neither a confirm on it nor the pointer chooses it.
    button_navigate_set_hovered(w(), m->button_perfect);
    run(5);  // long enough on it for keys to count
    press(Key::Enter, 4, 4);
    ASSERT_EQ(mode_choice(), m);
    EXPECT_EQ(G().save_stage[0], -1);
    // Held on the button for four frames and then released over it, so that neither the press nor
    // the release may pick the mode.
    InputFrame over;
    over.mouse_x = float(perfect->x + 20);
    over.mouse_y = float(perfect->y + 20);
    over.mouse_left = true;
    for (int i = 0; i < 4; ++i)
        g().frame(over);
    over.mouse_left = false;
    g().frame(over);
    EXPECT_EQ(G().save_stage[0], -1);
    EXPECT_EQ(w().room_name(), "rmStoryMenuTest");
}

TEST_F(StoryMenu, BackFromTheModeChoiceReturnsToTheSlots) {
    open_story();
    press(Key::Enter);
    ASSERT_NE(mode_choice(), nullptr);
    press(Key::Escape);
    EXPECT_EQ(mode_choice(), nullptr);
    // A new screen, not the one opened at the start: that one gave way to the mode choice.
    objStoryMode* s = story();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->depth, kScreenDepth);
    EXPECT_EQ(hovered(), s->button_slot[0]);
    EXPECT_EQ(G().save_stage[0], -1);
    EXPECT_EQ(plays("sndDiscard"), 1);
}

// [SECTION] Continuing

TEST_F(StoryMenu, AUsedSlotResumesAtTheStartOfItsStoredFloor) {
    struct Case {
        const char* what;
        int slot;
        int stored;
        int plays;  // the floor it starts
        bool cutscene;
    };
    const Case cases[] = {
        {"2F: straight into its first room", 0, floor_id_of_tower(2), floor_id_of_tower(2), false},
        {"4F: its cutscene first", 1, floor_id_of_tower(4), floor_id_of_tower(4), true},
        {"12F", 2, floor_id_of_tower(12), floor_id_of_tower(12), false},
        {"a damaged slot (no such floor) starts at 1F", 0, 555, kFloor1F, true},
        {"a damaged slot naming an extra stage starts at 1F", 1, floor_id_of_extra(3), kFloor1F,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restart();
        fill_slot(c.slot, c.stored, 1, 1234, 3);
        G().last_menu_state = 1;
        objStoryMode* s = open_story();
        ASSERT_NE(s, nullptr);
        for (int i = 0; i < c.slot; ++i)
            press(Key::Down);
        press(Key::Enter, 1, 0);
        EXPECT_NE(story(), nullptr) << "the screen stays until the room changes";
        EXPECT_EQ(mode_choice(), nullptr);
        EXPECT_EQ(G().save_current, c.slot);
        EXPECT_EQ(G().last_menu_state, 0);
        // The slot itself is put right, not just the floor that starts: a stored 555 reads as 1F
        // afterwards, while the death count stays at 3.
        EXPECT_EQ(G().save_stage[size_t(c.slot)], c.plays);
        EXPECT_EQ(G().save_status_dead[size_t(c.slot)], 3) << "continuing keeps the record";
        const int f = floor_get_index(G(), c.plays);
        EXPECT_EQ(G().floor_current, f);
        const std::string room = run_until_room_changes();
        if (c.cutscene) {
            EXPECT_EQ(room, "rmCutscene");
        } else {
            ASSERT_FALSE(G().floor_current_list.empty());
            EXPECT_EQ(w().room(), G().floor_current_list.front()) << room;
            EXPECT_EQ(G().floor_current_number, 0);
            EXPECT_EQ(G().floor_current_mode, 1) << "the slot's mode is played";
        }
    }
}

TEST_F(StoryMenu, ThePointerCanStartANewGameAnywhereOnAnEmptySlot) {
    // The hidden bin over an empty slot's right end leaves the slot whole.
    objStoryMode* s = open_story();
    auto* slot = as<objStoryModeSaveButton>(s->button_slot[2]);
    ASSERT_NE(slot, nullptr);
    InputFrame f;
    // The bin begins 176 - 27 = 149 px into the slot, so a pointer at 166 px is over the end where
    // it hides. A click there must still reach the slot.
    f.mouse_x = float(slot->x + 176 - 10);
    f.mouse_y = float(slot->y + 20);
    for (int i = 0; i < 3; ++i)
        g().frame(f);
    f.mouse_left = true;
    g().frame(f);
    f.mouse_left = false;
    g().frame(f);
    ASSERT_NE(mode_choice(), nullptr);
    EXPECT_EQ(mode_choice()->index, 2);
}

// [SECTION] Deleting

class StoryDelete : public StoryMenu {
  protected:
    // The folder carries the test's name, so tests do not share one, and is emptied of what an
    // earlier run left. It must exist before restart gets it. The filled slots are saved before
    // the screen opens: without that, a slot missing on disk would say nothing about the deletion.
    void SetUp() override {
        save_dir = ::testing::TempDir() + "story_delete_" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::remove_all(save_dir);
        std::filesystem::create_directories(save_dir);
        restart(save_dir);
        fill_slot(1, floor_id_of_tower(6), 1, 72000, 4);
        fill_slot(2, floor_id_of_tower(9), 0, 100, 0);
        ASSERT_TRUE(g().save_profile());
        s = open_story();
        ASSERT_NE(s, nullptr);
        // To the second slot's bin.
        presses({Key::Down, Key::Right});
        ASSERT_EQ(hovered(), s->button_delete[1]);
        bin = as<objStoryModeDeleteButton>(s->button_delete[1]);
        ASSERT_NE(bin, nullptr);
        // Drops the sounds made on the way to the bin, so the counts in the tests start with the
        // hold.
        played.clear();
    }
    void TearDown() override {
        // The game runs on the platform and so goes first; the folder is removed once neither is
        // left to use it.
        game.reset();
        platform.reset();
        std::filesystem::remove_all(save_dir);
    }
    // The second slot as a fresh game reads it from the save folder.
    int stored_slot_on_disk() {
        // Boots a second game on the same folder while the first is still alive, so it sees what
        // was written to disk and nothing held in memory. The platform is declared before the game
        // that refers to it and therefore outlives it.
        HeadlessConfig c;
        c.save_dir = save_dir;
        c.seed = 3;
        auto p = std::make_unique<HeadlessPlatform>(c);
        GameOptions o;
        o.seed = 3;
        Game fresh(*p, o);
        EXPECT_TRUE(boot(fresh));
        return fresh.global.save_stage[1];
    }
    std::string save_dir;
    objStoryMode* s = nullptr;
    objStoryModeDeleteButton* bin = nullptr;
};

TEST_F(StoryDelete, HoldingConfirmOnTheBinEmptiesTheSlotAndSavesIt) {
    // The bin has held the focus long enough for keys: every frame Enter is
    // down counts, and a full hold is 150 frames.
    press(Key::Enter, kHold, 0);
    EXPECT_EQ(G().save_stage[1], -1);
    EXPECT_EQ(G().save_mode[1], 0);
    EXPECT_EQ(G().save_status_time[1], 0);
    EXPECT_EQ(G().save_status_dead[1], 0);
    EXPECT_EQ(G().save_stage[2], floor_id_of_tower(9)) << "the other slots stay";
    EXPECT_FALSE(bin->visible);
    EXPECT_EQ(hovered(), s->button_slot[1]) << "the focus goes to the slot itself";
    auto* slot = as<objStoryModeSaveButton>(s->button_slot[1]);
    ASSERT_NE(slot, nullptr);
    EXPECT_FALSE(slot->used()) << "it reads Start New Game now";
    EXPECT_TRUE(w().exists(kind_of<objStoryModeDeleteEffect>()));
    EXPECT_EQ(plays("sndDelete"), 1);
    // The ticks: one at the start of the hold and every 3 frames after.
    EXPECT_EQ(plays("sndDeleting"), kHold / 3);
    run(kSettle);
    // The 30 frames after the press give the flash time to end before it is looked for.
    press(Key::Enter, 1, 30);  // a second confirm on the slot now starts a new game
    EXPECT_FALSE(w().exists(kind_of<objStoryModeDeleteEffect>())) << "the flash ends";
    EXPECT_NE(mode_choice(), nullptr);
    EXPECT_EQ(stored_slot_on_disk(), -1) << "the profile on disk no longer has the slot";
}

TEST_F(StoryDelete, ReleasingOneFrameShortDeletesNothingAndTheNextHoldStartsOver) {
    press(Key::Enter, kHold - 1, 0);
    EXPECT_EQ(G().save_stage[1], floor_id_of_tower(6));
    EXPECT_NEAR(bin->delete_delta, (kHold - 1) / double(kHold), 1e-9);
    EXPECT_EQ(bin->delete_alpha, 1);
    run(10);
    EXPECT_LT(bin->delete_alpha, 0.2) << "the bar fades once let go";
    EXPECT_NEAR(bin->delete_delta, (kHold - 1) / double(kHold), 1e-9) << "kept while it fades";
    // A short hold again: it starts from nothing.
    press(Key::Enter, 10, 0);
    // 10 of 150 frames. Had the new hold carried on from the 149 kept before, it would have passed
    // 150 and deleted the slot.
    EXPECT_NEAR(bin->delete_delta, 10 / double(kHold), 1e-9);
    EXPECT_EQ(G().save_stage[1], floor_id_of_tower(6));
    EXPECT_EQ(plays("sndDelete"), 0);
    EXPECT_EQ(stored_slot_on_disk(), floor_id_of_tower(6));
}

TEST_F(StoryDelete, AClickOnTheBinDeletesNothingAndAHeldPointerDeletes) {
    InputFrame f;
    f.mouse_x = float(bin->x + 10);
    f.mouse_y = float(bin->y + 20);
    g().frame(f);
    f.mouse_left = true;
    g().frame(f);
    f.mouse_left = false;
    for (int i = 0; i < 5; ++i)
        g().frame(f);
    EXPECT_EQ(G().save_stage[1], floor_id_of_tower(6)) << "a plain click does nothing";
    EXPECT_EQ(story(), s) << "the screen lets the bin's report be";
    f.mouse_left = true;
    // The click before had one frame down. Were it still counted, these 149 would complete the
    // hold, so the check after the loop also shows that letting go starts the count over.
    for (int i = 0; i < kHold - 1; ++i)
        g().frame(f);
    EXPECT_EQ(G().save_stage[1], floor_id_of_tower(6));
    // Sliding off the bin keeps the hold until the button is let go.
    f.mouse_x = 20;
    // The 150th frame down, with the pointer left of the window's edge at 48, completes the hold.
    g().frame(f);
    EXPECT_EQ(G().save_stage[1], -1);
    EXPECT_EQ(stored_slot_on_disk(), -1);
}

// [SECTION] Back

TEST_F(StoryMenu, BackLeavesTheSlotsAndTakesTheirButtonsAlong) {
    const int before = buttons_alive();
    open_story();
    // Three slots, three bins, Select Stage and Back. The bins count even though they are hidden
    // over empty slots.
    EXPECT_EQ(buttons_alive(), before + 8);
    // Escape is the desktop's back key (Backspace itself is off there) and X
    // the back letter.
    for (Key k : {Key::Escape, Key::X}) {
        SCOPED_TRACE(int(k));
        if (!story()) open_story();
        press(k);
        EXPECT_EQ(story(), nullptr);
        EXPECT_EQ(mode_choice(), nullptr);
        int mine = 0;
        // Counts just the two kinds that belong to the slots, because the main menu that Back
        // leads to may bring buttons of its own.
        w().with<objImageButton>([&](objImageButton& b) {
            if (b.is<objStoryModeSaveButton>() || b.is<objStoryModeDeleteButton>()) ++mine;
        });
        EXPECT_EQ(mine, 0);
    }
}

TEST_F(StoryMenu, SelectStageOpensTheStageSelectAndItsBackComesBackToSelectStage) {
    stage_set(G(), floor_id_of_tower(1), 1);
    // Stands in for a floor played earlier, so that the -1 at the end proves Back cleared it.
    G().floor_current = floor_get_index(G(), floor_id_of_tower(1));
    objStoryMode* s = open_story();
    button_navigate_set_hovered(w(), s->button_select_stage);
    run(kSettle);
    press(Key::Enter);
    EXPECT_EQ(story(), nullptr);
    objStoryModeStageSelect* st = stage_select();
    ASSERT_NE(st, nullptr);
    EXPECT_EQ(st->depth, kScreenDepth);
    press(Key::Escape);
    EXPECT_EQ(stage_select(), nullptr);
    ASSERT_NE(story(), nullptr);
    EXPECT_EQ(hovered(), story()->button_select_stage);
    EXPECT_EQ(G().floor_current, -1) << "Back forgets the floor last played";
}

}  // namespace
}  // namespace zk::test
