// The flyers' development stage as it is shipped: it loads without a message, holds every
// flying robot, big floater and big robot, and plays 5,000 frames at every skill with the hero
// driven by keys through every section, a death in the pit and the stretch without a hero
// that follows: no message, no position that is not a number, a bounded number of
// instances; and once every flyer is shot, none of their probes, beams, sights or exhausts is
// left.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "game/combat/bullets.hpp"
#include "game/enemies/enemy_base.hpp"
#include "game/enemies/enemy_hit.hpp"
#include "game/framework/state.hpp"
#include "game/kinds.hpp"
#include "game/player/player.hpp"
#include "support/dev_room.hpp"

namespace {

constexpr int kFrames = 5000;
constexpr int kSectionFrames = 400;  // frames the hero spends in each section
constexpr int kMaxInstances = 5000;  // bullets, seekers, trails and sparks included
constexpr double kPitX = 3104;       // the middle of the stage's pit
constexpr int kPitAt = 2600;         // the frame the hero is put over the pit
// Where the hero is put for each section, in the stage's order.
constexpr double kSections[] = {60,   740,  1440, 2400, 3360, 3820,
                                4400, 5260, 5760, 6784, 7688, 8072};

const rt::KindId kFlyers[] = {
    game::kRobot1,      game::kRobot2,      game::kRobot3,      game::kRobot4,
    game::kRobot16,     game::kRobot6,      game::kRobot14,     game::kRobot11,
    game::kRobot15,     game::kRobot17,     game::kLazerRobot1, game::kBigFloater1,
    game::kBigFloater2, game::kBigFloater3, game::kBigFloater4, game::kBigFloater5,
    game::kBigFloater6, game::kBigRobot11,  game::kBigRobot12,  game::kBigRobot51,
    game::kBigRobot71,
};

class FlyersStage : public test::DevRoom {
  public:
    explicit FlyersStage(int skill) : DevRoom(GAME_SOURCE_DIR "/rooms/rm_dev_flyers.tmj", skill) {
        step();
    }
    void step(int frames = 1) { game().step(frames); }
    game::Player* player() { return static_cast<game::Player*>(world().first(game::kPlayer)); }
};

TEST(FlyersStage, HoldsEveryFlyerAndLoadsWithoutAMessage) {
    FlyersStage s(1);
    EXPECT_TRUE(s.messages.empty()) << s.messages.front();
    for (rt::KindId k : kFlyers) EXPECT_GE(s.world().count(k), 1) << s.world().kinds().name(k);
    EXPECT_GE(s.world().count(game::kCheckpoint), 4);
    EXPECT_GE(s.world().count(game::kHealthPack2), 4);
}

TEST(FlyersStage, PlaysFiveThousandFramesAtEverySkill) {
    for (int skill : {0, 1, 2}) {
        SCOPED_TRACE(skill);
        FlyersStage s(skill);
        const game::Options& o = s.gs.opt;
        bool without_hero = false;
        for (int f = 0; f < kFrames; ++f) {
            game::Player* p = s.player();
            if (!p) without_hero = true;
            if (p && f % kSectionFrames == 0) {
                p->x = kSections[(f / kSectionFrames) % std::size(kSections)];
                p->y = 300;
            }
            if (p && f == kPitAt) {
                p->x = kPitX;
                p->y = 340;
            }
            // Runs right firing, turning back for a while, jumping now and then, looking up.
            const int t = f % 200;
            test::GameWorld& g = s.game();
            g.release(o.opt_key_left);
            g.release(o.opt_key_right);
            g.hold(t < 150 ? o.opt_key_right : o.opt_key_left);
            test::set_key(g, o.opt_key_fire, f % 3 == 0);
            test::set_key(g, o.opt_key_jump, t % 50 < 20);
            test::set_key(g, o.opt_key_up, t > 60 && t < 120);
            s.step();
            ASSERT_LT(s.world().all_instances().size(), static_cast<size_t>(kMaxInstances)) << f;
            if (f % 10 == 0) {
                ASSERT_TRUE(test::positions_finite(s.world())) << "at frame " << f;
            }
        }
        EXPECT_TRUE(without_hero);  // the pit's death left a stretch without a hero
        EXPECT_TRUE(s.messages.empty()) << s.messages.front();
        // Every flyer shot down: nothing of theirs is left.
        for (int round = 0; round < 200 && s.world().count(game::kEnemyParent) > 0; ++round) {
            for (rt::Instance* i : s.world().all(game::kEnemyParent))
                game::enemy_hit(*game::as_enemy(i), true, 1);
            s.step();
        }
        EXPECT_EQ(s.world().count(game::kEnemyParent), 0);
        s.step(2);
        EXPECT_EQ(s.world().count(game::kEnemyView), 0);
        EXPECT_EQ(s.world().count(game::kExhaust), 0);
        size_t beams = 0;
        for (rt::Instance* b : s.world().all(game::kLazerFire))
            beams += static_cast<game::LazerFire*>(b)->dieOnCollide == 0 ? 1 : 0;
        EXPECT_EQ(beams, 0u);
        size_t sights = 0;
        const rt::SpriteId sight = s.world().sprites().find("spr_lazer_sight_v");
        for (rt::Instance* t : s.world().all(game::kThing)) sights += t->sprite_index == sight;
        EXPECT_EQ(sights, 0u);
        EXPECT_TRUE(s.messages.empty()) << s.messages.front();
    }
}

}  // namespace
