#pragma once
// The enemy contract. Every enemy and boss derives from objEnP. The hero
// never touches an enemy: each struck plain core's beam runs the hit handler
// of every enemy. The base owns the hit handler, the boss hit points, the
// clear-all handler that ends the danger and opens the door, the story
// bosses' blast sequence, the death effects and the colour-set handlers.
#include <string>

#include "engine/core/instance.h"

namespace zk {

class objEnP : public Instance {
    ZK_KIND_BODY(objEnP)
public:
    // Boss kinds.
    enum : int { kRegular = 0, kStoryBoss = 1, kExtraBoss = 2, kChallengeBoss = 3 };
    static constexpr int kBlastTimer = 10;

    int hp = 1;
    int hp_max = 1;
    std::string name = "???";
    int is_boss = kRegular;
    double flash = 0;  // white-flash strength; drawn white while above 0
    int beat = 0;      // blast counter

    void on_create() override;
    void on_begin_step() override;
    void on_timer(int n) override;
    void on_handler(int n) override;
    void on_draw(Renderer& r) override;
    void fields(FieldVisitor& v) override;

    // Writing a frame shows it and stops the animation (0 alive, 1 defeated).
    void show_frame(int f) {
        image_index = f;
        image_speed = 0;
    }
    double centre_x() const;
    double centre_y() const;

    // The handlers, each run as this enemy.
    virtual void hit();
    virtual void clear_all();
    virtual void blast_step();
    virtual void death_effect();
    void colour_set(int handler);
};

}  // namespace zk
