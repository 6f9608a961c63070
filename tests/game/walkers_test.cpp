// The walking creatures: their creates, the resting spiders' wake and the lobbing spider's
// reload, the jump after a hit on either floor, the cat's tail replaying its history, a shot
// on a segment, the cat's death and its segments going with it however it goes.
#include "game/enemies/walkers.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/combat/bullets.hpp"
#include "game/enemies/enemy_base.hpp"
#include "game/enemies/enemy_hit.hpp"
#include "game/enemies/riflemen.hpp"
#include "game/framework/sound.hpp"
#include "game/framework/state.hpp"
#include "game/kinds.hpp"
#include "game/player/player.hpp"
#include "support/game_world.hpp"

namespace {

constexpr double kFloorY = 150;
constexpr int kRoomW = 800, kRoomH = 300;

class WalkStage {
  public:
    WalkStage() {
        world().set_room_size(kRoomW, kRoomH);
        world().random().reseed(11);
        game_.gs.opt.opt_skill = 1;
        game_.gs.view.VIEW_L = 0;
        game_.gs.view.VIEW_R = kRoomW;
    }
    rt::World& world() { return game_.world(); }
    game::GameState& gs() { return game_.gs; }
    rt::Instance* floor(double x0, double x1, bool walls = true, double y = kFloorY) {
        rt::Instance* s = world().create(walls ? game::kWall1 : game::kPlatG1A, x0, y);
        s->image_xscale = (x1 - x0) / (walls ? 16 : 8);
        return s;
    }
    template <class T = game::HumanEnemy>
    T* make(rt::KindId kind, double x, double y = kFloorY) {
        return world().create_as<T>(kind, x, y);
    }
    void step(int frames = 1) { game_.step(frames); }

  private:
    test::GameWorld game_{{}};
};

struct CreateCase {
    rt::KindId kind;
    double hits, run_lo, run_hi;
    int voice;
    double hurts;
    bool rests, armed;
};

// Each creature's create: hits, speed, voice, contact, rest and arms; every one a red walker
// without recoil, without a gun to throw, facing a random side.
TEST(Walkers, CreatesByKind) {
    const CreateCase cases[] = {
        {game::kWalkSpider1, 4, 1.1, 1.2, game::VOICE_SET_CREATURE, 1, true, false},
        {game::kWalkSpider2, 5, 1.1, 1.2, game::VOICE_SET_CREATURE, 1, true, true},
        {game::kCat1, 3, 1.5, 1.5, game::VOICE_SET_ENEMY, 1, false, false},
        {game::kWildBoar, 3, 1.1, 1.2, game::VOICE_SET_ENEMY, 0, false, false},
        {game::kSlime, 2, 0.9, 1.1, game::VOICE_SET_ENEMY, 0, false, false},
    };
    for (const CreateCase& c : cases) {
        SCOPED_TRACE(c.kind);
        WalkStage s;
        s.floor(0, kRoomW);
        game::HumanEnemy* e = s.make(c.kind, 200);
        EXPECT_EQ(e->hits, c.hits);
        EXPECT_GE(e->body.maxrun, c.run_lo);
        EXPECT_LE(e->body.maxrun, c.run_hi);
        if (c.kind != game::kCat1) {
            EXPECT_DOUBLE_EQ(e->body.maxclimb, 0.9 * e->body.maxrun);
        }
        EXPECT_EQ(e->voice, c.voice);
        EXPECT_EQ(e->hurt_player_on_collision, c.hurts);
        EXPECT_EQ(e->body.mode == game::MODE_REST, c.rests);
        EXPECT_EQ(e->armed == 1, c.armed);
        EXPECT_EQ(e->ETYPE, game::SoldierFamily::kRed);
        EXPECT_FALSE(e->hitrecoil);
        EXPECT_EQ(e->body.dropped_gun_spr, rt::kNone);
        EXPECT_NE(e->body.runspr, rt::kNone);
        EXPECT_NE(e->body.restspr, rt::kNone);
    }
}

// One look per slime: every pose is the same sprite, one of the two.
TEST(Walkers, SlimeKeepsOneLook) {
    WalkStage s;
    int a = 0;
    for (int i = 0; i < 20; ++i) {
        game::HumanEnemy* e = s.make(game::kSlime, 100 + i * 20);
        const game::HumanBody& b = e->body;
        for (rt::SpriteId spr : {b.standspr, b.climbspr, b.climbflipsrp, b.hitspr, b.restspr})
            EXPECT_EQ(spr, b.runspr);
        if (b.runspr == s.world().sprites().find("spr_slime_a")) ++a;
    }
    EXPECT_GT(a, 0);
    EXPECT_LT(a, 20);
}

// A resting spider sleeps with its reload frozen; touched, shot or seen it wakes in the next
// controller frame and runs for good. The lobbing spider's first burst waits for its reload
// counted from the wake.
TEST(Walkers, RestingSpidersWakeAndTheLobberReloads) {
    WalkStage s;
    s.floor(0, kRoomW);
    auto* spider = s.make(game::kWalkSpider2, 200);
    spider->dir = spider->image_xscale = 1;
    spider->canfire = 100;
    // A player far behind it, out of sight.
    s.world().create(game::kWall1, 150, kFloorY - 32)->image_yscale = 2;
    s.world().create_as<game::Player>(game::kPlayer, 60, kFloorY);
    s.step(300);
    EXPECT_EQ(spider->body.mode, game::MODE_REST);
    EXPECT_EQ(spider->canfire, 100);
    EXPECT_EQ(spider->x, 200);
    game::enemy_hit(*spider, false, 1);  // a touch
    EXPECT_EQ(spider->alert, game::kAlertFull);
    s.step();
    EXPECT_EQ(spider->body.mode, game::MODE_WALK);
    int first = -1;
    for (int f = 1; f <= 200 && first < 0; ++f) {
        spider->alert = game::kAlertFull;
        s.step();
        for (rt::Instance* b : s.world().all(game::kLazerFire))
            if (static_cast<game::LazerFire*>(b)->step == 1) first = f;
    }
    EXPECT_GE(first, 99);
    EXPECT_GT(spider->alerted, 0);
}

// After a hurting hit while chasing, a walker jumps ahead one time in two when a floor lies
// ahead, a floor of walls as well as a platform; never over nothing.
TEST(Walkers, JumpAfterAHitOnEitherFloor) {
    struct Case {
        const char* what;
        bool walls, floor_ahead;
        double want;
    };
    const Case cases[] = {
        {"walls ahead", true, true, 0.5},
        {"platform ahead", false, true, 0.5},
        {"nothing ahead", true, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WalkStage s;
        s.floor(150, 210, c.walls);
        if (c.floor_ahead) s.floor(220, 300, c.walls);
        game::HumanEnemy* e = s.make(game::kSlime, 200);
        s.gs().stage.play_x = 400;
        constexpr int kHits = 2000;
        int jumped = 0;
        for (int i = 0; i < kHits; ++i) {
            e->dir = 1;
            e->justhit = 5;
            e->alerted = 300;
            e->amjumping = 0;
            e->body.jump = 0;
            e->body.mode = game::MODE_WALK;
            game::enemy4_control(*e);
            if (e->body.jump == 1) ++jumped;
            EXPECT_EQ(e->justhit, 0);
        }
        EXPECT_NEAR(static_cast<double>(jumped) / kHits, c.want, 0.04);
    }
}

// --- The cat -------------------------------------------------------------------------------

// Segment t shows the cat's history entry 6 (t + 1), which is where the cat was 6 (t + 1) - 1
// frames before: position, facing and the tail piece; segment t shows frame t.
TEST(Cat, SegmentsReplayTheHistory) {
    WalkStage s;
    s.floor(0, kRoomW);
    auto* cat = s.make<game::Cat>(game::kCat1, 100);
    s.world().create_as<game::Player>(game::kPlayer, 700, kFloorY);
    std::vector<double> xs, scales;
    for (int f = 0; f < 80; ++f) {
        s.step();
        xs.push_back(cat->x);
        scales.push_back(cat->image_xscale);
    }
    const int now = static_cast<int>(xs.size()) - 1;
    EXPECT_NE(xs.front(), xs.back());  // it ran
    for (int t = 0; t < game::kCatTail; ++t) {
        SCOPED_TRACE(t);
        auto* seg = s.world().find_as<game::EnemyTail>(cat->my_tail[t]);
        ASSERT_NE(seg, nullptr);
        EXPECT_EQ(seg->movei, 6 * (t + 1));
        EXPECT_DOUBLE_EQ(seg->x, xs[now - 6 * (t + 1) + 1]);
        EXPECT_DOUBLE_EQ(seg->image_xscale, scales[now - 6 * (t + 1) + 1]);
        EXPECT_EQ(seg->image_index, t);
        EXPECT_EQ(seg->sprite_index, s.world().sprites().find(game::kSprCatBody));
        EXPECT_EQ(seg->depth, cat->depth + 1);
    }
}

// A shot on the third segment: it and the cat flash, the cat loses a hit and plays its hit
// voice; the segment itself keeps its hits.
TEST(Cat, ShotOnASegmentHurtsTheCat) {
    WalkStage s;
    s.floor(0, kRoomW);
    auto* cat = s.make<game::Cat>(game::kCat1, 100);
    auto* seg = s.world().find_as<game::EnemyTail>(cat->my_tail[2]);
    ASSERT_NE(seg, nullptr);
    const double seg_hits = seg->hits;
    game::enemy_hit(*seg, true, 1);
    EXPECT_EQ(cat->hits, 2);
    EXPECT_EQ(cat->hiteffect, cat->hiteffectmax);
    EXPECT_EQ(seg->hiteffect, seg->hiteffectmax);
    EXPECT_EQ(seg->hits, seg_hits);
    EXPECT_EQ(seg->dir, 0);
    EXPECT_EQ(cat->hitdir, 0);
    EXPECT_EQ(cat->alert, 0);  // the cat's own hit alerts nothing
}

// The cat's last hit: six small blasts at the segments and a larger one at the cat, all seven
// gone.
TEST(Cat, DeathTakesTheTail) {
    WalkStage s;
    s.floor(0, kRoomW);
    auto* cat = s.make<game::Cat>(game::kCat1, 100);
    s.step(40);
    cat->hits = 1;
    const int before = s.world().count(game::kExploder);
    game::enemy_hit(*cat, true, 1);
    EXPECT_EQ(s.world().count(game::kExploder) - before, 7);
    EXPECT_EQ(s.world().count(game::kCat1), 0);
    EXPECT_EQ(s.world().count(game::kEnemyTail), 0);
}

// However the cat goes (the clear key, a creator's kill), its segments go with it; a shot on a
// segment whose cat is gone is dropped.
TEST(Cat, SegmentsGoWithTheCat) {
    WalkStage s;
    s.floor(0, kRoomW);
    auto* cat = s.make<game::Cat>(game::kCat1, 100);
    auto* orphan = s.world().create_as<game::EnemyTail>(game::kEnemyTail, 300, kFloorY);
    orphan->head = cat->id;
    s.world().destroy(cat);
    EXPECT_EQ(s.world().count(game::kEnemyTail), 1);  // the one the cat never owned
    game::enemy_hit(*orphan, true, 1);                // dropped: no cat to pass it to
    s.step();
    EXPECT_EQ(s.world().count(game::kEnemyTail), 0);  // and it goes on its next step
}

}  // namespace
