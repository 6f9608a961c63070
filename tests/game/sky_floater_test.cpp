// The big floater of the sky: its box from the walls, its swing and homing, its gun circling
// the hull, its aimed fire, hits to die and the gun it leaves as a follower.
#include "game/enemies/sky_floater.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "game/combat/bullets.hpp"
#include "game/enemies/followers.hpp"
#include "game/kinds.hpp"
#include "runtime/world.hpp"
#include "support/flyer_room.hpp"
#include "support/game_world.hpp"
#include "support/room_json.hpp"

namespace {

using game::SkyFloater;

constexpr int kW = 960, kH = 540;
constexpr double kX = 480, kY = 270;

// A large room, with the walls a test adds.
class SkyHall {
  public:
    SkyHall() {
        g_.world().random().reseed(3);
        EXPECT_TRUE(test::enter_room(g_.world(), {}, kW, kH));
    }
    rt::World& world() { return g_.world(); }
    game::GameState& gs() { return g_.gs; }
    void step(int n = 1) { g_.step(n); }
    void wall(double x, double y, double w, double h) {
        rt::Instance* s = world().create(game::kWall1, x, y);
        s->image_xscale = w / 16;
        s->image_yscale = h / 16;
    }
    SkyFloater* floater(double x = kX, double y = kY) {
        return world().create_as<SkyFloater>(game::kEvBigFloater, x, y);
    }
    // The craft as the floater reads it.
    void craft_at(double x, double y) {
        gs().stage.play_x = x;
        gs().stage.play_y = y;
        gs().stage.play_in_veh = 1;
    }

  private:
    test::GameWorld g_;
};

TEST(SkyFloater, ItsBoxKeepsOffTheWallsWithinItsReachOfHome) {
    struct Case {
        const char* what;
        bool walls;
        double maxl, maxr, miny, maxy;
    };
    // Walls 100 px to the left and 60 px above; the others far off.
    const Case cases[] = {
        {"walls far off", false, kX - 160, kX + 160, kY - 160, kY + 160},
        {"walls close", true, kX - 100 + 48, kX + 160, kY - 60 + 24, kY + 160},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SkyHall h;
        if (c.walls) {
            h.wall(kX - 100 - 16, 0, 16, kH);
            h.wall(0, kY - 60 - 16, kW, 16);
        }
        SkyFloater* f = h.floater();
        EXPECT_EQ(f->maxl, c.maxl);
        EXPECT_EQ(f->maxr, c.maxr);
        EXPECT_EQ(f->miny, c.miny);
        EXPECT_EQ(f->maxy, c.maxy);
    }
}

// Seeing the craft, it swings to the top or the bottom of its box and back, 100 frames a swing;
// 100 frames after the last sighting its next leg goes home, and gets there in 100 more.
TEST(SkyFloater, SwingsWhileAlertedThenGoesHome) {
    SkyHall h;
    SkyFloater* f = h.floater();
    h.craft_at(kX + 150, kY);
    double ends[2];
    for (double& end : ends) {
        for (int i = 0; i < 100; ++i) {
            f->alert = game::kAlertFull;  // the craft in sight
            h.step();
        }
        end = f->y;
        EXPECT_TRUE(end == f->miny || end == f->maxy) << end;
        EXPECT_GE(f->x, f->maxl);
        EXPECT_LE(f->x, f->maxr);
    }
    EXPECT_NE(ends[0], ends[1]) << "top, then bottom, or the other way";
    h.step(100);  // one more swing while the alert runs down to 500
    EXPECT_NE(f->y, kY);
    h.step(100);
    EXPECT_EQ(f->x, kX);
    EXPECT_EQ(f->y, kY);
}

// A leg starting at an alert of exactly 500 heads home; just above it swings; a leg heading
// home runs on whatever the alert.
TEST(SkyFloater, AnAlertOfFiveHundredSendsTheNextLegHome) {
    for (double alert : {501.0, 502.0}) {
        SCOPED_TRACE(alert);
        SkyHall h;
        SkyFloater* f = h.floater();
        f->alert = alert;  // 500 or 501 in the step
        h.step();
        const bool home = alert == 501;
        EXPECT_EQ(f->targx == kX && f->targy == kY, home);
        if (!home) continue;
        h.step(9);
        EXPECT_EQ(f->targp, 10) << "never restarted";
    }
}

// The gun goes round the hull at 5 px, 4 degrees a frame, placed where the hull is after its
// move, even in the fastest part of a swing.
TEST(SkyFloater, ItsGunCirclesTheHullWhereTheHullIs) {
    SkyHall h;
    SkyFloater* f = h.floater();
    h.craft_at(kX + 150, kY);
    rt::Instance* gun = h.world().find(f->myGun);
    ASSERT_NE(gun, nullptr);
    double last = f->guna;
    for (int i = 0; i < 100; ++i) {
        f->alert = game::kAlertFull;
        h.step();
        EXPECT_NEAR(std::hypot(gun->x - f->x, gun->y - f->y), 5, 1e-9) << i;
        EXPECT_NEAR(std::fmod(f->guna - last + 360, 360), 4, 1e-9);
        last = f->guna;
    }
}

// It fires aimed shots from the gun for the first 150 frames of an alert, one every reload.
TEST(SkyFloater, FiresAimedShotsFromItsGunEarlyInAnAlert) {
    SkyHall h;
    SkyFloater* f = h.floater();
    h.craft_at(kX + 200, kY + 40);
    f->alert = game::kAlertFull;
    std::set<rt::Handle> seen;
    int last_shot = -1;
    for (int i = 0; i < 300; ++i) {
        h.step();
        for (rt::Instance* b : h.world().all(game::kLazerFire)) {
            if (!seen.insert(b->id).second) continue;
            last_shot = i;
            // Made at the gun, aimed from the hull's centre at the craft, 5 px up, give or take
            // 3 degrees.
            EXPECT_NEAR(std::hypot(b->xstart - f->x, b->ystart - f->y), 5, 1e-9);
            const double aim = rt::point_direction(f->x, f->y, kX + 200, kY + 35);
            EXPECT_LE(std::abs(b->direction() - aim), 3);
        }
    }
    EXPECT_EQ(seen.size(), 38u) << "frames 1, 5, ... 149 of the alert";
    EXPECT_EQ(last_shot, 148);
}

TEST(SkyFloater, FortyHitsThenItsGunFliesOnAsAFollower) {
    test::FlyerRoom r;
    auto* f = r.make<SkyFloater>(game::kEvBigFloater, 240, 135);
    ASSERT_NE(f, nullptr);
    r.step();
    const rt::Handle prop = f->myGun;
    const test::Killed k = test::hit_until_gone(r, *f, 100);
    EXPECT_EQ(k.hits, 40);
    EXPECT_TRUE(k.always_sounded);
    EXPECT_EQ(r.world().find(prop), nullptr) << "the gun prop went with the hull";
    ASSERT_EQ(r.count(game::kFollower1), 1);
    auto* g = static_cast<game::Follower*>(r.world().first(game::kFollower1));
    EXPECT_EQ(g->x, f->gunx);
    EXPECT_EQ(g->y, f->guny);
    EXPECT_EQ(g->hits, 20);
    EXPECT_EQ(g->maxspd, 2.5);
    EXPECT_EQ(g->accel, 0.03);
    EXPECT_EQ(g->bulletspeed, 1.5);
    EXPECT_EQ(g->canfiremax, 25);
    EXPECT_EQ(g->spr_move, game::kSprFloaterGunMove);
    EXPECT_EQ(g->spr_stop, game::kSprFloaterGunStop);
    r.step();
    EXPECT_EQ(r.count(game::kExplosionPart), test::explosion_parts_of(32));
    // The follower takes its own 20 hits.
    EXPECT_EQ(test::hit_until_gone(r, *g, 100).hits, 20);
}

// Removed any other way, it takes its gun prop along in the same frame and leaves nothing.
TEST(SkyFloater, RemovedOtherwiseItLeavesNoGun) {
    test::FlyerRoom r;
    auto* f = r.make<SkyFloater>(game::kEvBigFloater, 240, 135);
    r.step();
    r.world().destroy(f);
    EXPECT_EQ(r.count(game::kThing), 0);
    EXPECT_EQ(r.count(game::kEnemyView), 0);
    EXPECT_EQ(r.count(game::kFollower1), 0);
}

}  // namespace
