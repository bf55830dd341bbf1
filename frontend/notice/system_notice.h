#pragma once
// The player's notices (Game::player_notices): a save that failed, a profile
// that could not be loaded, saving switched off. One persistent entity of
// the display layer shows them one after the other near the top of the view,
// a few seconds each, fading in and out, in the active language's font with
// the shadowed text helper. It is made the first frame a notice waits (the
// game's present_notices hook, installed for every Game), so runs without a
// notice never see it.
#include <string>

#include "core/game.h"
#include "engine/core/instance.h"

namespace zk {

class objSystemNotice : public Instance {
    ZK_KIND_BODY(objSystemNotice)

  public:
    static constexpr int kShowFrames = 300;  // 5 s a notice, fades included
    static constexpr int kFadeFrames = 20;
    static constexpr int kTop = 36;  // px from the top of the view to the text

    // The notice on show (a PlayerNoticeKind; -1: none) and its frames so far.
    int notice_kind = -1;
    std::string notice_value;
    int shown = 0;

    void on_create() override;
    void on_step() override;
    void on_draw(Renderer& r) override {}
    void on_draw_display(Renderer& r) override;
    // The opacity of the notice on show, 0..1.
    double opacity() const;

    ZK_FIELDS(objSystemNotice, notice_kind, notice_value, shown);
};

// The text of a notice in the active language (English before any table).
std::string system_notice_text(const Game& g, const PlayerNotice& notice);

}  // namespace zk
