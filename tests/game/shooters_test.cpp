// Shooters: drip shooters' fireballs bursting 3 px into a platform from either side, the
// cannon's exact-zero count and its turned interval, the point shooter's reload and zigzag,
// and the spinner's volleys.
#include "game/stage/shooters.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/combat/bullets.hpp"
#include "game/kinds.hpp"
#include "runtime/room_data.hpp"
#include "support/game_world.hpp"

namespace {

using game::Cannon;
using game::Fireball;
using game::ShooterPoint;
using game::Spinner;

class Shooters : public ::testing::Test {
  protected:
    test::GameWorld game_;
    rt::World& w() { return game_.world(); }
    void SetUp() override {
        w().set_room_size(640, 400);
        game_.gs.opt.opt_skill = 2;
    }
    // Frames (from 1) on which a new instance of `kind` appears, over `frames` frames.
    std::vector<int> appearances(rt::KindId kind, int frames, int most = 3) {
        std::vector<int> at;
        int before = w().count(kind);
        for (int f = 1; f <= frames && static_cast<int>(at.size()) < most; ++f) {
            game_.step();
            const int now = w().count(kind);
            if (now > before) at.push_back(f);
            before = now;
        }
        return at;
    }
};

TEST_F(Shooters, FireballBurstsThreePixelsIntoAPlatformFromEitherSide) {
    struct Case {
        const char* what;
        double start_y, vspeed;
        double want_burst_y;   // the fireball's last y
        double want_pieces_y;  // where its pieces start
        bool want_up;          // pieces head up
    };
    // A platform row from y 200 to 208.
    const Case cases[] = {
        {"falling onto its top", 180, 2, 204, 199, true},
        {"rising into its underside", 230, -2, 204, 209, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::GameWorld game;
        rt::World& wd = game.world();
        wd.set_room_size(640, 400);
        for (double x = 80; x < 120; x += 8) wd.create(game::kPlatG1A, x, 200);
        auto* f = wd.create_as<Fireball>(game::kShooterBull, 100, c.start_y);
        f->set_vspeed(c.vspeed);
        const rt::Handle id = f->id;
        double last_y = f->y;
        for (int i = 0; i < 40 && wd.exists(id); ++i) {
            last_y = wd.find(id)->y;
            game.step();
        }
        EXPECT_FALSE(wd.exists(id));
        EXPECT_EQ(last_y, c.want_burst_y);
        std::vector<rt::Instance*> pieces = wd.all(game::kFragment);
        EXPECT_EQ(pieces.size(), 20u);
        for (rt::Instance* p : pieces) {
            EXPECT_EQ(p->ystart, c.want_pieces_y);
            EXPECT_EQ(p->vspeed() < 0, c.want_up);
        }
    }
}

TEST_F(Shooters, DripShootersDropAFireballEveryLoop) {
    auto* down = w().create(game::kShooterV, 100, 40);
    auto* up = w().create(game::kShooterVU, 200, 300);
    game_.step(200);
    bool down_seen = false, up_seen = false;
    for (rt::Instance* i : w().all(game::kShooterBull)) {
        if (i->x == down->x) down_seen = down_seen || i->vspeed() == 2;
        if (i->x == up->x) up_seen = up_seen || i->vspeed() == -2;
    }
    EXPECT_TRUE(down_seen);
    EXPECT_TRUE(up_seen);
    // Falling out of the room removes them: they never pile up.
    game_.step(2000);
    EXPECT_LE(w().count(game::kShooterBull), 12);
}

TEST_F(Shooters, CannonFiresWhenItsCountComesExactlyToZero) {
    struct Case {
        const char* what;
        int skill;
        double angle;
        double room_canshoot;  // below -100: the default
        std::vector<int> want;
    };
    const Case cases[] = {
        {"upright at the highest skill", 2, 0, -1000, {36, 72, 108}},
        {"turned at the highest skill", 2, 270, -1000, {36, 90, 144}},
        {"turned at the middle skill: 64.5 is 65", 1, -90, -1000, {43, 108, 173}},
        {"room count 15", 2, 0, 15, {15, 51, 87}},
        {"room count 0 never fires", 2, 0, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::GameWorld game;
        game.gs.opt.opt_skill = c.skill;
        rt::World& wd = game.world();
        wd.set_room_size(640, 400);
        // Placed by a room, so its create sees its angle.
        rt::RoomData r;
        r.id = 78;
        r.width = 640;
        r.height = 400;
        rt::RoomLayer l;
        l.name = "Instances";
        rt::PlacedInstance pi;
        pi.kind = "o_shooter_v2";
        pi.x = 300;
        pi.y = 100;
        pi.angle = c.angle;
        l.instances = {pi};
        r.layers = {l};
        wd.add_room(r);
        ASSERT_TRUE(wd.start_room(78));
        auto* k = static_cast<Cannon*>(wd.first(game::kShooterV2));
        if (c.room_canshoot > -100) k->canshoot = c.room_canshoot;
        std::vector<int> at;
        int before = 0;
        for (int f = 1; f <= 200 && at.size() < 3; ++f) {
            game.step();
            const int now = wd.count(game::kLazerFire);
            if (now > before) at.push_back(f);
            before = now;
        }
        EXPECT_EQ(at, c.want);
    }
}

TEST_F(Shooters, PointShooterReloadAndZigzag) {
    auto* p = w().create_as<ShooterPoint>(game::kShooterPoint, 300, 200);
    p->canfiremax = 30;
    p->canfire = 0;
    std::vector<int> at = appearances(game::kLazerFireBounce, 100);
    EXPECT_EQ(at, (std::vector<int>{1, 31, 61}));
    std::vector<rt::Instance*> shots = w().all(game::kLazerFireBounce);
    ASSERT_GE(shots.size(), 2u);
    EXPECT_LT(shots[0]->hspeed(), 0);  // to the left for x scale 1
    EXPECT_LT(shots[0]->ystart, 200);  // the first goes up
    // At the lowest skill it keeps its slow reload whatever the room asks.
    test::GameWorld slow;
    slow.gs.opt.opt_skill = 0;
    auto* q = slow.world().create_as<ShooterPoint>(game::kShooterPoint, 300, 200);
    q->canfiremax = 30;
    slow.step(2);
    EXPECT_EQ(q->canfiremax, 110);
}

TEST_F(Shooters, SpinnerVolleysTurnByAngd) {
    auto* s = w().create_as<Spinner>(game::kSpinner1, 300, 200);
    s->fireno = 5;
    s->angd = -8;
    s->ang = 0;
    game_.step(10);
    std::vector<rt::Instance*> first = w().all(game::kLazerFire);
    ASSERT_EQ(first.size(), 5u);
    for (size_t i = 0; i < first.size(); ++i) EXPECT_NEAR(first[i]->direction(), 72.0 * i, 1e-9);
    EXPECT_EQ(s->ang, 352);
    EXPECT_EQ(w().count(game::kThing), 1 + 15);  // its ring and three pieces a gun
}

}  // namespace
