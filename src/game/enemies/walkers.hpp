// The walking creatures: two spiders, the cat, the wild boar and the slime. They are red
// walkers without a gun (one spider lobs shots): they always move, chase the player while
// alerted and for a while after, take ladders toward him, jump at the jump markers and after a
// hit, and a hit never knocks them back. The spiders sleep until alerted. The cat drags a tail
// of six segments that replay its past positions; a shot on a segment hurts the cat, and the
// segments go with it.
#pragma once

#include <array>

#include "game/enemies/enemy_base.hpp"
#include "game/enemies/soldiers.hpp"
#include "runtime/kind.hpp"

namespace game {

// Sprites.
inline constexpr const char* kSprSpider1Run = "spr_spider1_run";
inline constexpr const char* kSprSpider1Rest = "spr_spider1_rest";           // five frames or more
inline constexpr const char* kSprSpiderShot = "spr_spider_shot";             // the lobbed shot
inline constexpr const char* kSprCatHeadRight = "spr_boss3_cat_head_right";  // running
inline constexpr const char* kSprCatBody = "spr_boss3_cat_body";  // tail pieces, 6 frames
inline constexpr const char* kSprCatBodyClimb = "spr_boss3_cat_body_climb";  // the same, up

constexpr int kCatTail = 6;                          // segments
constexpr int kCatHistory = 300;                     // entries of the cat's past positions
constexpr int kCatTailSpacing = 6;                   // segment t replays entry 6 (t + 1)
constexpr int kCatSegmentBlast = 8, kCatBlast = 16;  // explosion sizes at its death
constexpr double kCatSegmentDebris = 0.4, kCatDebris = 1;
constexpr double kCatBlastLift = 5;  // px above the feet the explosions go off

// A walking creature: the soldier's body and controller with the creature's values.
class Walker : public HumanEnemy {
  public:
    void on_create() override;  // enemy1_init, then the kind's own create
};

// The cat: a walker that records where it has been for its tail.
class Cat : public Walker {
  public:
    std::array<double, kCatHistory> movesx{}, movesy{}, movesxsc{};
    std::array<rt::SpriteId, kCatHistory> movesspr{};
    std::array<rt::Handle, kCatTail> my_tail{};

    void on_create() override;  // enemy1_init, cat1_init
    void on_step() override;    // human_step, then cat1_step
};

// A segment of the cat's tail: an enemy of its own (it counts for the clear and is shot like
// any enemy) that shows where the cat was `movei` frames ago.
class EnemyTail : public EnemyParent {
  public:
    rt::Handle head = rt::kNoone;
    int movei = 0;

    void on_step() override;  // en_tail_step
};

// The cat's history, after its model step: entry 0 becomes where it is now, then every entry
// takes the one before it, so entry m (from 1) is where it was m - 1 frames ago.
void cat1_step(Cat& cat);
// A segment's step: the cat's history entry `movei`; a segment whose cat is gone goes.
void en_tail_step(EnemyTail& t);
// The cat's hurting hit: a hit off; at none left, a small blast at each segment and a larger
// one at the cat, all seven gone.
void cat1_hit(EnemyParent& cat, bool hurt);
// A segment's hurting hit: passed on to its cat as a hurting hit from no side; dropped when the
// cat is gone.
void en_tail_hit(EnemyParent& segment, bool hurt);

// Registers the five walkers and the tail segment.
void register_walker_kinds(rt::KindRegistry& kinds);

}  // namespace game
