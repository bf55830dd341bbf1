// Typed messages between kinds and the roles a lower layer asks filled.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/world.h"

namespace zk {
namespace {

struct msgPing {
    std::vector<std::string>* heard;
};
struct msgMake {};
struct msgNobodyAnswers {};

// A root that answers a ping, a kind that inherits the answer, one that
// replaces it, and one that answers nothing.
class tstMsgRoot : public Instance {
    ZK_KIND_BODY(tstMsgRoot)
  public:
    std::string tag;
    static void describe(KindSetup<tstMsgRoot>& k) {
        k.answer<msgPing>(&tstMsgRoot::ping);
        k.answer<msgMake>(&tstMsgRoot::make);
    }
    void ping(msgPing& m) { m.heard->push_back("root:" + tag); }
    // Makes another instance while the broadcast walks the list.
    void make(msgMake&) { world->create<tstMsgRoot>(0, 0)->tag = "late"; }
};
ZK_KIND_ROOT(tstMsgRoot);

class tstMsgHeir : public tstMsgRoot {
    ZK_KIND_BODY(tstMsgHeir)
};
ZK_KIND(tstMsgHeir, tstMsgRoot);

class tstMsgOwn : public tstMsgRoot {
    ZK_KIND_BODY(tstMsgOwn)
  public:
    static void describe(KindSetup<tstMsgOwn>& k) { k.answer<msgPing>(&tstMsgOwn::own); }
    void own(msgPing& m) { m.heard->push_back("own:" + tag); }
};
ZK_KIND(tstMsgOwn, tstMsgRoot);

class tstMsgDeaf : public Instance {
    ZK_KIND_BODY(tstMsgDeaf)
};
ZK_KIND_ROOT(tstMsgDeaf);

ZK_ROLE(RoleTstPlayed);
ZK_ROLE(RoleTstUnplayed);
ZK_KIND_PLAYS(tstMsgHeir, RoleTstPlayed);

template <class T>
T* make(World& w, const char* tag) {
    T* t = w.create<T>(0, 0);
    t->tag = tag;
    return t;
}

TEST(Messages, BroadcastReachesEveryAnswerInCreationOrderWithInheritance) {
    World w(1);
    make<tstMsgOwn>(w, "a");
    w.create<tstMsgDeaf>(0, 0);
    make<tstMsgRoot>(w, "b");
    auto* gone = make<tstMsgHeir>(w, "gone");
    make<tstMsgHeir>(w, "c");
    gone->destroy();
    std::vector<std::string> heard;
    EXPECT_EQ(w.broadcast(msgPing{&heard}), 3);
    EXPECT_EQ(heard, (std::vector<std::string>{"own:a", "root:b", "root:c"}));
    EXPECT_EQ(w.broadcast(msgNobodyAnswers{}), 0);
}

TEST(Messages, InstancesMadeDuringABroadcastAreNotVisited) {
    World w(1);
    make<tstMsgRoot>(w, "a");
    make<tstMsgRoot>(w, "b");
    EXPECT_EQ(w.broadcast(msgMake{}), 2);
    EXPECT_EQ(w.count<tstMsgRoot>(), 4);
}

TEST(Messages, SendRunsOneAnswerAndReportsWhetherThereWasOne) {
    World w(1);
    auto* heir = make<tstMsgHeir>(w, "h");
    auto* deaf = w.create<tstMsgDeaf>(0, 0);
    std::vector<std::string> heard;
    msgPing ping{&heard};
    EXPECT_TRUE(w.send(*heir, ping));
    EXPECT_FALSE(w.send(*deaf, ping));
    w.deactivate(heir);
    EXPECT_FALSE(w.send(*heir, ping)) << "a deactivated instance takes part in nothing";
    EXPECT_EQ(heard, (std::vector<std::string>{"root:h"}));
}

TEST(Roles, AKindPlaysTheRoleItClaims) {
    World w(1);  // the registry is final once a world exists
    EXPECT_EQ(role_kind<RoleTstPlayed>(), kind_of<tstMsgHeir>());
    EXPECT_EQ(role_kind<RoleTstUnplayed>(), nullptr);
}

}  // namespace
}  // namespace zk

namespace zk {
namespace {

// Timer 1 started from timer 0's handler, and timer 0 from timer 1's: each
// must fire exactly the frames it was given later.
class tstChain : public Instance {
    ZK_KIND_BODY(tstChain)
  public:
    std::vector<std::pair<int, uint64_t>> fired;  // (timer, frame)
    void on_timer(int n) override {
        fired.push_back({n, world->frame_number()});
        if (fired.size() < 4) timer_start(1 - n, 10);
    }
};
ZK_KIND_ROOT(tstChain);

TEST(Timers, AStartedTimerFiresItsFramesLaterWhicheverTimerStartedIt) {
    World w(1);
    auto* c = w.create<tstChain>(0, 0);
    c->timer_start(0, 5);  // outside the timer phase: the raw count
    for (int f = 0; f < 60; ++f) {
        w.run_frame(InputFrame{});
        w.end_frame();
    }
    ASSERT_EQ(c->fired.size(), 4u);
    for (size_t i = 1; i < c->fired.size(); ++i)
        EXPECT_EQ(c->fired[i].second - c->fired[i - 1].second, 10u)
            << "timer " << c->fired[i].first << " after timer " << c->fired[i - 1].first;
}

}  // namespace
}  // namespace zk
