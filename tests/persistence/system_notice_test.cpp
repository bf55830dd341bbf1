// The player's notices on screen: one after the other near the top of the
// view, each for its time, fading in and out; a game without notices never
// makes the entity.
#include <gtest/gtest.h>

#include "core/game.h"
#include "frontend/notice/system_notice.h"
#include "platform/headless/headless_platform.h"

namespace zk {
namespace {

struct Booted {
    HeadlessPlatform platform{HeadlessConfig{}};
    std::unique_ptr<Game> game;
    Booted() {
        GameOptions opts;
        opts.seed = 3;
        game = std::make_unique<Game>(platform, opts);
        game->start();
        for (int f = 0; f < 10 && !game->booted(); ++f)
            step_game(*game);
    }
    // Pixels of the band the notices are drawn in that differ between two
    // pictures.
    static int band_difference(const Image& a, const Image& b) {
        int n = 0;
        for (int y = objSystemNotice::kTop - 4; y < objSystemNotice::kTop + 40; ++y)
            for (int x = 0; x < a.w; ++x)
                for (int c = 0; c < 3; ++c)
                    n += a.rgba[(size_t(y) * size_t(a.w) + size_t(x)) * 4 + size_t(c)] !=
                         b.rgba[(size_t(y) * size_t(a.w) + size_t(x)) * 4 + size_t(c)];
        return n;
    }
};

TEST(SystemNotice, NoNoticeNoEntity) {
    Booted b;
    ASSERT_TRUE(b.game->booted());
    for (int f = 0; f < 30; ++f)
        step_game(*b.game);
    EXPECT_EQ(b.game->world.count<objSystemNotice>(), 0);
}

TEST(SystemNotice, ShowsEachNoticeInTurnFadingInAndOut) {
    Booted b;
    Game& g = *b.game;
    ASSERT_TRUE(g.booted());
    g.player_notices.push_back({PlayerNoticeKind::SaveFailed, "disk full"});
    g.player_notices.push_back({PlayerNoticeKind::ProgressNotLoaded, "profile0.dat.damaged-1"});
    step_game(g);
    objSystemNotice* n = g.world.first<objSystemNotice>();
    ASSERT_NE(n, nullptr);
    EXPECT_TRUE(n->persistent);
    step_game(g);
    EXPECT_EQ(n->notice_kind, int(PlayerNoticeKind::SaveFailed));
    EXPECT_EQ(g.player_notices.size(), 1u);
    EXPECT_LT(n->opacity(), 0.5);  // fading in

    // Drawn: the band at the top differs from the same frame without it.
    for (int f = 0; f < objSystemNotice::kFadeFrames + 5; ++f)
        step_game(g);
    EXPECT_DOUBLE_EQ(n->opacity(), 1.0);
    g.draw();
    const Image with = g.view_surface.image();
    const int kind = n->notice_kind;
    n->notice_kind = -1;
    g.draw();
    const Image without = g.view_surface.image();
    n->notice_kind = kind;
    EXPECT_GT(Booted::band_difference(with, without), 100);
    EXPECT_EQ(system_notice_text(g, {PlayerNoticeKind::SaveFailed, "disk full"}),
              "Could not save: disk full");

    // The first goes after its time, fading out; the second follows.
    while (n->notice_kind == int(PlayerNoticeKind::SaveFailed)) {
        step_game(g);
        if (n->shown == objSystemNotice::kShowFrames - 5) {
            EXPECT_LT(n->opacity(), 0.5);
        }
    }
    EXPECT_EQ(n->notice_kind, int(PlayerNoticeKind::ProgressNotLoaded));
    EXPECT_TRUE(g.player_notices.empty());
    const std::string text =
        system_notice_text(g, {PlayerNoticeKind::ProgressNotLoaded, "profile0.dat.damaged-1"});
    EXPECT_NE(text.find("profile0.dat.damaged-1"), std::string::npos) << text;
    for (int f = 0; f < objSystemNotice::kShowFrames + 2; ++f)
        step_game(g);
    EXPECT_EQ(n->notice_kind, -1);
    EXPECT_DOUBLE_EQ(n->opacity(), 0.0);
}

}  // namespace
}  // namespace zk
