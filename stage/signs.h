#pragma once
// [SECTION] Signs
// A sign speaks when the hero lands on it: its text (the language table's
// text_sign at its text_index) shows in the message box, and the sign keeps
// quiet for 150 frames. A sign with an achievement index is one of the
// collectable signs: the first reading ever puts the index in the profile's
// set of signs read (global.sign_flag_map, saved at once), and every reading
// reports how many the set holds.
//
// On the guided tutorial floor every sign of the room speaks as the room
// starts, so each lesson greets the hero; the last one made speaks last and
// its message is the one that stays.
#include "engine/core/instance.h"

namespace zk {

class objPlayer;

class objSign : public Instance {
    ZK_KIND_BODY(objSign)
  public:
    static constexpr int kQuietFrames = 150;

    int text_index = -1;         // into objLanguage::text_sign
    int achievement_index = -1;  // key in global.sign_flag_map; -1 for none
    int is_read = 0;             // 1 for the 150 frames after it spoke

    static void describe(KindSetup<objSign>& k);
    void on_create() override;
    void on_timer(int n) override;
    void on_room_start() override;
    void touch_hero(objPlayer& hero);
    // Shows its message, keeps quiet for a while and counts the reading.
    void speak();
    ZK_FIELDS(objSign, text_index, achievement_index, is_read);
};

}  // namespace zk
