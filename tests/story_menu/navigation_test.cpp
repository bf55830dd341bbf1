// The focus on every story screen: from the first focus the arrow keys reach
// every button that can be pressed, every step lands on one shown button,
// and the back keys leave each screen on every platform.
#include <map>
#include <set>

#include "core/game_flow/game_flow.h"
#include "tests/story_menu/fixture.h"

namespace zk::test {
namespace {

// Two of the tests open a screen directly on a prepared profile; the third plays one unbroken
// session with a pad, so its steps depend on the focus and slots left by the steps before. The
// reach test treats the focus as a graph: it starts at the first focused button, tries the four
// arrows from each button it finds, then compares what it saw with the buttons that can be
// pressed. The back test closes a screen for each pairing of platform key and screen and looks at
// what took its place.
enum class Screen { Slots, ModeChoice, Stages };

struct Profile {
    const char* what;
    std::map<int, int> stage_map;
    int secret = 0;
    std::vector<int> slots;  // stored floor per slot, -1 empty
};

// The back test takes entry 3 by position, so a profile inserted before it changes what that test
// runs on. The used slots differ between entries (none, first, second, first and third, all
// three), which moves the bins the arrows have to reach.
std::vector<Profile> profiles() {
    std::map<int, int> all_perfect;
    for (int n = 1; n <= 13; ++n)
        all_perfect[floor_id_of_tower(n)] = 2;
    return {
        {"fresh", {}, 0, {-1, -1, -1}},
        {"1F cleared", {{floor_id_of_tower(1), 1}}, 0, {201, -1, -1}},
        {"1F and 2F, 2F perfect: Ex2 alone in a row of shut floors",
         {{floor_id_of_tower(1), 1}, {floor_id_of_tower(2), 2}},
         0,
         {-1, 301, -1}},
        {"3F and 7F perfect, secret found",
         {{floor_id_of_tower(3), 2}, {floor_id_of_tower(7), 2}},
         1,
         {801, -1, 401}},
        {"everything", all_perfect, 1, {1301, 1301, 1301}},
    };
}

class StoryNavigation : public StoryMenu {
  protected:
    // Has to run after restart and before open, so that the screen opens on this state. Of a slot
    // just the stored floor is set here, not its mode, time or deaths.
    void apply(const Profile& p) {
        G().stage_map = p.stage_map;
        G().is_find_secret = p.secret;
        for (size_t i = 0; i < p.slots.size(); ++i)
            G().save_stage[i] = p.slots[i];
    }
    Instance* open(Screen s) {
        switch (s) {
            case Screen::Slots:
                return open_story();
            case Screen::ModeChoice:
                open_mode_choice(w(), kScreenDepth, 0);
                run(kSettle);
                return mode_choice();
            default:
                return open_stages();
        }
    }
    // The buttons of `screen` that a player could press: shown and enabled.
    std::set<int> pressable(const Instance& screen) {
        std::set<int> out;
        w().with<objImageButton>([&](objImageButton& b) {
            if (b.parent == screen.id && b.visible && b.enabled) out.insert(b.id);
        });
        return out;
    }
    int hovered_count() {
        // The flags are added up as numbers, so two buttons marked at once give 2, which a lookup
        // of one focused id could hide.
        int n = 0;
        w().with<objButtonParent>([&](objButtonParent& b) { n += b.navigate_hovered; });
        return n;
    }
};

TEST_F(StoryNavigation, TheArrowKeysReachEveryButtonThatCanBePressed) {
    const std::pair<Screen, const char*> screens[] = {{Screen::Slots, "story mode"},
                                                      {Screen::ModeChoice, "mode choice"},
                                                      {Screen::Stages, "stage select"}};
    for (const Profile& p : profiles()) {
        for (const auto& [screen, name] : screens) {
            SCOPED_TRACE(std::string(p.what) + ", " + name);
            restart();
            apply(p);
            Instance* s = open(screen);
            ASSERT_NE(s, nullptr);
            const int start = hovered();
            ASSERT_NE(start, kNoone) << "the screen gives the focus to a button";
            std::set<int> seen{start};
            std::vector<int> todo{start};
            while (!todo.empty()) {
                const int at = todo.back();
                todo.pop_back();
                for (Key k : {Key::Up, Key::Down, Key::Left, Key::Right}) {
                    // The key before may have moved the focus away, so it is put back on the
                    // button under test. It then has to rest there for some frames before a key
                    // counts.
                    button_navigate_set_hovered(w(), at);
                    run(kSettle);
                    press(k);
                    ASSERT_EQ(hovered_count(), 1) << "one button holds the focus";
                    const int now = hovered();
                    auto* b = as<objButtonParent>(now);
                    ASSERT_NE(b, nullptr);
                    EXPECT_TRUE(b->visible) << "the focus never rests on a hidden button";
                    // A key with nowhere to go leaves the focus in place, and that place may be
                    // shut: on the fresh profile stage select starts on 1F, which is disabled. So
                    // the check covers moves alone.
                    if (now != at) {
                        EXPECT_TRUE(b->enabled) << "keys never move onto a shut one";
                    }
                    if (seen.insert(now).second) todo.push_back(now);
                }
            }
            for (int id : pressable(*s))
                EXPECT_TRUE(seen.count(id)) << "button " << id << " cannot be reached by keys";
        }
    }
}

TEST_F(StoryNavigation, EveryScreenIsLeftWithTheBackKeysOnEveryPlatform) {
    struct Platform {
        const char* what;
        int runtime;
        Key key;
    };
    const Platform platforms[] = {
        {"desktop: Escape", kRuntimeDesktop, Key::Escape},
        {"desktop: the back letter X", kRuntimeDesktop, Key::X},
        {"switch: the back letter Z", kRuntimeSwitch, Key::Z},
        {"phone: the system back key", kRuntimePhone, Key::Backspace},
    };
    const std::pair<Screen, const char*> screens[] = {{Screen::Slots, "story mode"},
                                                      {Screen::ModeChoice, "mode choice"},
                                                      {Screen::Stages, "stage select"}};
    for (const Platform& pf : platforms) {
        for (const auto& [screen, name] : screens) {
            SCOPED_TRACE(std::string(pf.what) + ", " + name);
            restart("", pf.runtime);
            apply(profiles()[3]);
            Instance* s = open(screen);
            ASSERT_NE(s, nullptr);
            if (pf.runtime == kRuntimePhone) {
                EXPECT_EQ(hovered(), kNoone) << "phones have no focus";
            }
            // Back destroys the screen, after which s must not be read; the saved id can still be
            // looked up.
            const InstanceId id = s->id;
            press(pf.key);
            EXPECT_EQ(w().find(id), nullptr) << "the screen is gone";
            // Where it went: the slots lead to the main menu, the other
            // two back to the slots.
            if (screen == Screen::Slots) {
                EXPECT_EQ(story(), nullptr);
            } else {
                ASSERT_NE(story(), nullptr);
                // Stage select hands the focus to the button that opens it; the mode choice hands
                // it to the first slot.
                if (pf.runtime != kRuntimePhone) {
                    EXPECT_EQ(hovered(), screen == Screen::Stages ? story()->button_select_stage
                                                                  : story()->button_slot[0]);
                }
            }
            EXPECT_EQ(w().room_name(), "rmStoryMenuTest") << "Back never starts play";
        }
    }
}

}  // namespace
}  // namespace zk::test

namespace zk::test {
namespace {

// A player with a pad alone: a new game through the slots and the mode
// choice, a slot deleted, stage select opened and left.
TEST_F(StoryMenu, APadAloneReachesAndLeavesEveryStoryScreen) {
    fill_slot(0, floor_id_of_tower(2));
    objStoryMode* s = open_story();
    // The first slot's bin, held with the south face button.
    pad_press(PadButton::DpRight);
    EXPECT_EQ(hovered(), s->button_delete[0]);
    pad_press(PadButton::A, objStoryModeDeleteButton::kHoldFrames, kSettle);
    EXPECT_EQ(G().save_stage[0], -1);
    EXPECT_EQ(hovered(), s->button_slot[0]);
    // Stage select and back with the east face button.
    pad_press(PadButton::DpDown);
    pad_press(PadButton::DpDown);
    pad_press(PadButton::DpDown);
    EXPECT_EQ(hovered(), s->button_select_stage);
    pad_press(PadButton::A);
    ASSERT_NE(stage_select(), nullptr);
    pad_press(PadButton::B);
    EXPECT_EQ(stage_select(), nullptr);
    // Back builds a new story screen, so the old pointer is stale and is fetched again before its
    // buttons are compared.
    s = story();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(hovered(), s->button_select_stage);
    // A new game in the third slot, Normal.
    pad_press(PadButton::DpUp);
    EXPECT_EQ(hovered(), s->button_slot[2]);
    pad_press(PadButton::A);
    ASSERT_NE(mode_choice(), nullptr);
    pad_press(PadButton::B);
    ASSERT_NE(story(), nullptr) << "the east button backs out of the mode choice";
    s = story();
    // Coming back from the mode choice puts the focus on the first slot, not on the third one that
    // opened it, so two downs are needed to reach index 2 again.
    pad_press(PadButton::DpDown);
    pad_press(PadButton::DpDown);
    pad_press(PadButton::A);
    ASSERT_NE(mode_choice(), nullptr);
    EXPECT_EQ(mode_choice()->index, 2);
    // Normal holds the first focus. No frames run after the press, so the slot is read before the
    // room changes.
    pad_press(PadButton::A, 1, 0);
    EXPECT_EQ(G().save_stage[2], floor_id_of_tower(1));
    EXPECT_EQ(G().save_mode[2], 0);
    EXPECT_EQ(run_until_room_changes(), "rmCutscene");
}

}  // namespace
}  // namespace zk::test
