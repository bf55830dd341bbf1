#pragma once
// A booted headless game standing in an empty menu-sized room, with the
// story screens opened straight into it and keys fed through the platform's
// input script, as zarkenly-sim feeds them.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/audio/audio.h"
#include "core/floors/floor_registry.h"
#include "core/game.h"
#include "engine/core/room.h"
#include "engine/core/world.h"
#include "frontend/menu/screens.h"
#include "frontend/story/mode_choice.h"
#include "frontend/story/stage_select.h"
#include "frontend/story/story_mode.h"
#include "frontend/transitions/transitions.h"
#include "frontend/widgets/button.h"
#include "platform/headless/headless_platform.h"
#include "tests/support/headless_game.h"

namespace zk::test {

// The menu room stands its screens at layer -2, over the title's overlay.
inline constexpr int kScreenDepth = -2;
// Frames a new screen is left alone: its buttons take keys from their third
// focused frame on.
inline constexpr int kSettle = 4;

class StoryMenu : public ::testing::Test {
  protected:
    StoryMenu() {
        audio_set_play_hook([this](const Game&, std::string_view name, uint64_t) {
            played.push_back(std::string(name));
        });
    }
    ~StoryMenu() override { audio_set_play_hook(nullptr); }

    void SetUp() override { restart(); }

    // A new game booted on a platform of `runtime`, its files in `save_dir`
    // (in memory when empty), standing in the test room.
    void restart(const std::string& save_dir = "", int runtime = kRuntimeDesktop) {
        game.reset();
        platform.reset();
        HeadlessConfig c;
        c.seed = 7;
        c.save_dir = save_dir;
        c.runtime_type = runtime;
        c.display_width = kViewWidth;  // display pixels are view pixels
        c.display_height = kViewHeight;
        platform = std::make_unique<HeadlessPlatform>(c);
        GameOptions o;
        o.seed = 7;
        game = std::make_unique<Game>(*platform, o);
        ASSERT_TRUE(boot(*game)) << "the game did not boot in 600 frames";
        polls = int(game->frames_run());
        enter_room();
    }
    void enter_room() {
        RoomDef room;
        room.name = "rmStoryMenuTest";
        room.width = kViewWidth;
        room.height = kViewHeight;
        w().start_room_def(room);
        run(1);
        played.clear();
    }

    Game& g() { return *game; }
    World& w() { return game->world; }
    Globals& G() { return game->global; }

    // [SECTION] Frames and keys

    void run(int frames) {
        for (int i = 0; i < frames; ++i) {
            step_game(*game);
            ++polls;
        }
    }
    void key_event(Key k, bool down, int at) {
        InputEvent e;
        e.frame = uint64_t(at);
        e.type = InputEvent::Type::Key;
        e.key = k;
        e.down = down;
        platform->script().add(e);
    }
    // A key held for `hold` frames from the next frame, then `after` frames
    // with it up.
    void press(Key k, int hold = 1, int after = 4) {
        key_event(k, true, polls);
        key_event(k, false, polls + hold);
        run(hold + after);
    }
    // The same with a pad's button.
    void pad_press(PadButton b, int hold = 1, int after = 4) {
        InputEvent e;
        e.type = InputEvent::Type::PadButton;
        e.button = b;
        e.frame = uint64_t(polls);
        e.down = true;
        platform->script().add(e);
        e.frame = uint64_t(polls + hold);
        e.down = false;
        platform->script().add(e);
        run(hold + after);
    }
    void presses(std::initializer_list<Key> keys) {
        for (Key k : keys)
            press(k);
    }
    // Runs until the room is not the test room (at most `limit` frames).
    std::string run_until_room_changes(int limit = 200) {
        for (int i = 0; i < limit && w().room_name() == "rmStoryMenuTest"; ++i)
            run(1);
        return w().room_name();
    }
    int plays(const std::string& name) const {
        return int(std::count(played.begin(), played.end(), name));
    }

    // [SECTION] The screens

    objStoryMode* story() { return w().first<objStoryMode>(); }
    objStoryModeSelect* mode_choice() { return w().first<objStoryModeSelect>(); }
    objStoryModeStageSelect* stage_select() { return w().first<objStoryModeStageSelect>(); }
    objStoryMode* open_story(StoryModeFocus f = StoryModeFocus::FirstSlot) {
        open_story_mode(w(), kScreenDepth, f);
        run(kSettle);
        return story();
    }
    objStoryModeStageSelect* open_stages() {
        open_stage_select(w(), kScreenDepth);
        run(kSettle);
        return stage_select();
    }
    InstanceId hovered() { return button_hovered(w()); }
    template <class T>
    T* as(InstanceId id) {
        return w().find_as<T>(id);
    }
    int buttons_alive() {
        int n = 0;
        w().with<objButtonParent>([&](objButtonParent&) { ++n; });
        return n;
    }
    // A used slot standing on floor `id`.
    void fill_slot(int slot, int id, int mode = 0, int tenths = 0, int deaths = 0) {
        G().save_stage[size_t(slot)] = id;
        G().save_mode[size_t(slot)] = mode;
        G().save_status_time[size_t(slot)] = tenths;
        G().save_status_dead[size_t(slot)] = deaths;
    }

    std::unique_ptr<HeadlessPlatform> platform;
    std::unique_ptr<Game> game;
    int polls = 0;  // input records the platform has handed out
    std::vector<std::string> played;
};

}  // namespace zk::test
