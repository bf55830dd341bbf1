#pragma once
// The enemy contract. Every enemy and boss derives from objEnP. The hero
// never touches an enemy: each struck plain core's beam reaches every enemy
// (BeamHit). The base owns the hit, the boss hit points, the clear-all that
// ends the danger and opens the door, the story bosses' blast sequence, the
// death effects and the colour-set step; its frame steps are final and call
// the hooks below, so a kind can never lose the contract by forgetting to
// call its base.
//
// A new enemy is a class, its art and its rooms:
//   - on_create(): objEnP::on_create() first, then its own fields;
//   - enemy_begin_step / enemy_step / enemy_end_step / enemy_timer(0..9):
//     its own behaviour while alive (timers 10 and 11 are the base's);
//   - on_clear_all(): anything it must stop beyond its timers (a boss hides
//     its telegraphs);
//   - on_colour_set(colour): anything that changes with a coloured set;
//   - orb_frame() (story bosses), beam_piece_look(), on_draw() as needed.
#include <string>

#include "core/messages.h"
#include "engine/core/instance.h"
#include "player/attack.h"

namespace zk {

class objEnP : public Instance {
    ZK_KIND_BODY(objEnP)
  public:
    // Boss kinds.
    enum : int { kRegular = 0, kStoryBoss = 1, kExtraBoss = 2, kChallengeBoss = 3 };
    // Timers 0 to kLastAttackTimer are the kinds' own (clear-all stops them);
    // the blast sequence runs on kBlastTimer.
    static constexpr int kLastAttackTimer = 9;
    static constexpr int kBlastTimer = 10;
    static constexpr int kBlastSpacing = 11;  // frames between blasts
    static constexpr int kBlasts = 8;
    // Frames of the shown sprite: the living and the defeated look.
    static constexpr int kFrameAlive = 0, kFrameDefeated = 1;

    int hp = 1;
    int hp_max = 1;
    std::string name = "???";
    int is_boss = kRegular;
    double flash = 0;  // white-flash strength; drawn white while above 0
    int beat = 0;      // blast counter
    // True once its fall has begun (blasts running or death effects done):
    // from then on it ignores beams.
    bool fallen = false;

    static void describe(KindSetup<objEnP>& k);
    void on_create() override;
    void on_begin_step() final;
    void on_step() final;
    void on_end_step() final;
    void on_timer(int n) final;
    void on_draw(Renderer& r) override;

    // Writing a frame shows it and stops the animation.
    void show_frame(int f) {
        image_index = f;
        image_speed = 0;
    }
    double centre_x() const;
    double centre_y() const;

    // The contract's steps, each run as this enemy.
    void hit();
    void clear_all();
    void blast_step();
    void death_effect();
    void colour_set(CoreColour colour);

  protected:
    // --- hooks for the kinds
    virtual void enemy_begin_step() {}
    virtual void enemy_step() {}
    virtual void enemy_end_step() {}
    // Timers 0 to kLastAttackTimer.
    virtual void enemy_timer(int n) {}
    // The room's danger ends (clear-all): its timers are already stopped.
    virtual void on_clear_all() {}
    // The last lit core of a colour was struck (run once per enemy).
    virtual void on_colour_set(CoreColour colour) {}
    // A story boss: the frame of sprOrbs its orb shows.
    virtual int orb_frame() const { return 0; }
    // The look of the small pieces a beam knocks off it; null for none.
    virtual const Sprite* beam_piece_look() const;
    // What a boss adds to each blast of its fall (the floor-2 and floor-12
    // bosses); runs after the blast's own effects.
    virtual void on_blast() {}
    // A story boss's fall begins: by default the blast sequence starts at
    // once. A boss whose fall is its own (the final boss) replaces it.
    virtual void fall_begin();

  private:
    void on_beam_hit(BeamHit& m);
    void on_colour_set_struck(ColourSetStruck& m);
    ZK_FIELDS(objEnP, hp, hp_max, name, is_boss, flash, beat, fallen);
};

}  // namespace zk
