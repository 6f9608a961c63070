// The transforming turret in small rooms made in code: its bullet form's rate and cone, the
// change of form (by leaving its track's reach, and exactly once whatever the animation's speed),
// the chase, the sight and beam cycle with its floor and sparks, and its parts going with it.
#include "game/enemies/laser_turrets.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/combat/bullets.hpp"
#include "game/enemies/enemy_hit.hpp"
#include "game/framework/game_control.hpp"
#include "game/framework/state.hpp"
#include "game/kinds.hpp"
#include "game/player/player.hpp"
#include "support/flyer_room.hpp"

namespace {

using test::FlyerRoom;
using test::kRoomW;

// The ceiling wall's top is at 48 and its underside at 64. The turret is placed 8 below that, at y
// = 72, and the tests' heights follow from there.
constexpr double kCeilingTop = 48, kCeilingUnder = 64, kFlush = 8;
constexpr double kFloor = 240;

// Builds the usual scene: a floor across the room, a ceiling from 100 to 380 that serves as the
// track, the turret at its middle, x = 240, and one player. The pointers are to instances held by
// the room's world, so Rig doesn't delete them.
struct Rig {
    FlyerRoom room;
    game::Turret6* t = nullptr;
    game::Player* p = nullptr;
    explicit Rig(double px = 200, double py = kFloor, double skill = 1) {
        room.gs().opt.opt_skill = skill;
        room.walls(0, kRoomW, kFloor);
        room.walls(100, 380, kCeilingTop);
        t = room.make<game::Turret6>(game::kTurret6, 240, kCeilingUnder + kFlush);
        p = room.make<game::Player>(game::kPlayer, px, py);
        // The player's position is given twice, to the instance and to the stage's play_x and
        // play_y. Later tests move only the stage's copy to keep the target under the turret.
        room.gs().stage.play_x = px;
        room.gs().stage.play_y = py;
        game::set_skill_changes(room.world());
    }
    // One alerted frame with the player held where it stands.
    void step() {
        // Set again before every frame, so that a drop in alertness during a step can't quiet the
        // turret halfway through a test.
        t->alert = game::kAlertFull;
        room.step();
    }
};

// Counts the shots whose step is still 0, those made in the frame just run. Called once after each
// frame, it counts no shot twice.
int blue_shots_made(FlyerRoom& room) {
    int n = 0;
    for (rt::Instance* i : room.world().all(game::kLazerFire))
        if (static_cast<game::LazerFire*>(i)->step == 0) ++n;
    return n;
}

TEST(LaserTurrets, TheBulletFormFiresAtOnceThenEveryIntervalAndKeepsItsFormAWhile) {
    const double want[] = {30, 21, 17};
    for (int skill = 0; skill < 3; ++skill) {
        SCOPED_TRACE(skill);
        Rig r(300, kFloor, skill);
        std::vector<int> at;
        // Over 209 frames the slowest rate, one shot every 30, fires at frames 0, 30 and so on to
        // 180, seven in all. The form must not change in that time, nor its animation start.
        for (int f = 0; f < 209; ++f) {
            r.step();
            if (blue_shots_made(r.room) > 0) at.push_back(f);
            EXPECT_EQ(r.t->mode, 1) << f;
            EXPECT_EQ(r.t->mySwitch, rt::kNoone) << f;
        }
        // Guards the reading of at[0] and makes sure there are at least two intervals to compare.
        ASSERT_GE(at.size(), 3u);
        EXPECT_EQ(at[0], 0);
        for (size_t i = 1; i < at.size(); ++i) EXPECT_EQ(at[i] - at[i - 1], want[skill]);
    }
}

TEST(LaserTurrets, BulletFormShotsAtAPlayerLevelWithItGoDownwardOnItsSide) {
    struct Case {
        double dx;
        double lo, hi;
    };
    // Angles are in degrees with 0 to the right and 270 straight down. 340 to 355 is thus 5 to 20
    // degrees below level on the right, and 185 to 200 is the same cone on the left.
    for (const Case& c : {Case{100, 340, 355}, Case{-100, 185, 200}}) {
        SCOPED_TRACE(c.dx);
        for (int k = 0; k < 20; ++k) {
            Rig r(240 + c.dx, kCeilingUnder + kFlush);
            r.room.gs().stage.play_y = r.t->y;
            // Seeds 1 to 20 try different random draws within the cone, and a failure comes back
            // the same on the next run. Seeding comes just before the step that fires.
            r.room.world().random().reseed(static_cast<uint64_t>(k + 1));
            r.step();
            for (rt::Instance* i : r.room.world().all(game::kLazerFire)) {
                EXPECT_GE(i->direction(), c.lo - 1e-9);
                EXPECT_LE(i->direction(), c.hi + 1e-9);
            }
        }
    }
}

// Puts the turret in its laser form straight away.
void laser_form(Rig& r) {
    // The mode, its sprite and the canswitch value for mode 2 are set together, so the turret
    // doesn't go into the laser form with the bullet form's picture or count.
    r.t->mode = 2;
    r.t->sprite_index = static_cast<rt::SpriteId>(r.t->sprite_lazer);
    r.t->canswitch = r.t->canswitchmax[2];
}

TEST(LaserTurrets, PastItsTracksEndTheLaserFormChangesBackAtOnceAndFlipsOnce) {
    // At the higher speeds the animation can jump over pictures within one frame, so a change of
    // form tied to one exact picture could be missed or come twice.
    for (double speed : {1.0, 3.0, 8.0}) {
        SCOPED_TRACE(speed);
        Rig r(kRoomW - 20);
        laser_form(r);
        r.step();
        ASSERT_NE(r.t->mySwitch, rt::kNoone);
        EXPECT_EQ(r.t->firing, 0);
        // The handle is kept so that a second animation, which would have another handle, is
        // noticed in the loop.
        const rt::Handle anim = r.t->mySwitch;
        ASSERT_NE(r.room.world().find(anim), nullptr);
        r.room.world().find(anim)->image_speed = speed;  // however fast, the form flips once
        int flips = 0;
        double mode = r.t->mode;
        for (int f = 0; f < 60; ++f) {
            const rt::Instance* a = r.room.world().find(anim);
            // Read before the step, so it is the picture shown going into the frame in which the
            // form may flip. It is -1 once the animation has gone.
            const double shown = a ? std::round(a->image_index) : -1;
            r.step();
            // One transformation only: back in the bullet form it stays.
            EXPECT_TRUE(r.t->mySwitch == rt::kNoone || r.t->mySwitch == anim) << f;
            if (r.t->mode != mode) {
                ++flips;
                mode = r.t->mode;
                // Only at normal speed does the picture before the step say when the flip came; at
                // speed 8 it may still be a low one.
                if (speed == 1) {
                    EXPECT_GE(shown, 3);
                }
            }
        }
        EXPECT_EQ(flips, 1);
        EXPECT_EQ(r.t->mode, 1);
        EXPECT_EQ(r.t->sprite_index, static_cast<rt::SpriteId>(r.t->sprite_bullets));
    }
}

TEST(LaserTurrets, WithThePlayerAboveItTheLaserFormDoesNotChase) {
    for (double xs : {-1.5, 1.5}) {
        SCOPED_TRACE(xs);
        Rig r(200, 20);
        laser_form(r);
        r.t->xs = xs;
        r.step();
        // The player is to the left at x = 200 but above the ceiling. Movement to the left stops
        // dead, while movement to the right only loses a tenth, 1.5 to 1.35.
        if (xs < 0)
            EXPECT_EQ(r.t->xs, 0);
        else
            EXPECT_NEAR(r.t->xs, 1.5 * 0.9, 1e-9);
    }
}

TEST(LaserTurrets, SightTwentyNineFramesThenBeamEightyNineDownToThePlatformBelow) {
    Rig r(260);
    // A platform 40 px below the turret, between it and the floor.
    r.room.platforms(200, 280, r.t->y + 40);
    laser_form(r);
    r.t->canfirelazer = 1;  // the cycle starts this frame
    int sight = 0, beam = 0, sparks = 0;
    bool both = false;
    // One cycle is 29 + 89 = 118 frames, so 130 holds it whole with 12 to spare.
    for (int f = 0; f < 130; ++f) {
        r.t->alert = game::kAlertFull;
        r.room.gs().stage.play_x = r.t->x;  // held under it: no chase, no change of form
        r.room.step();
        const bool s = r.t->myAim != rt::kNoone, b = r.t->myLazer != rt::kNoone;
        sight += s;
        beam += b;
        both = both || (s && b);
        if (b) {
            rt::Instance* l = r.room.world().find(r.t->myLazer);
            ASSERT_NE(l, nullptr);
            // The turret is at y = 72 and the platform at 112; those 40 px come to a scale of 5,
            // or 8 px for each unit. Reaching for the floor at 240 would give far more.
            EXPECT_DOUBLE_EQ(l->image_yscale, 5);
            EXPECT_EQ(l->speed(), 0);
            EXPECT_DOUBLE_EQ(l->x, r.t->x);
            for (rt::Instance* th : r.room.world().all(game::kThing))
                if (th != r.room.world().find(r.t->myAim)) {
                    EXPECT_DOUBLE_EQ(th->y, r.t->y + 40);
                    ++sparks;
                }
        }
    }
    EXPECT_EQ(sight, 29);
    EXPECT_EQ(beam, 89);
    EXPECT_FALSE(both);
    // The division is between integers, 89 / 3 = 29, so 28 to 30 sightings of a spark pass, about
    // one for every three frames of beam.
    EXPECT_NEAR(sparks, 89 / 3, 1);
}

TEST(LaserTurrets, HangingUnderAPlatformTheBeamReachesDownNeverUp) {
    FlyerRoom room;
    room.walls(0, kRoomW, kFloor);
    room.platforms(100, 380, kCeilingUnder - 8);  // it hangs under a platform
    auto* t = room.make<game::Turret6>(game::kTurret6, 240, kCeilingUnder + kFlush);
    room.make<game::Player>(game::kPlayer, 240, kFloor);
    t->mode = 2;
    t->canfirelazer = 1;
    // Forty frames outlast the 29 of the sight, so the beam is on when the loop ends.
    for (int f = 0; f < 40; ++f) {
        t->alert = game::kAlertFull;
        room.gs().stage.play_x = t->x;
        room.step();
    }
    rt::Instance* l = room.world().find(t->myLazer);
    ASSERT_NE(l, nullptr);
    EXPECT_GE(l->image_yscale, 0);
    EXPECT_DOUBLE_EQ(t->hity, test::kRoomH);  // no platform below: the room's bottom
}

TEST(LaserTurrets, HowEverTheTurretGoesItsBeamAndSightGoInThatFrame) {
    for (bool by_hits : {true, false}) {
        for (bool at_sight : {true, false}) {
            SCOPED_TRACE(std::to_string(by_hits) + std::to_string(at_sight));
            Rig r(260);
            laser_form(r);
            r.t->canfirelazer = 1;
            // Five frames fall within the sight's 29, and forty fall within the beam that follows.
            for (int f = 0; f < (at_sight ? 5 : 40); ++f) {
                r.t->alert = game::kAlertFull;
                r.room.gs().stage.play_x = r.t->x;
                r.room.step();
            }
            const rt::Handle part = at_sight ? r.t->myAim : r.t->myLazer;
            ASSERT_NE(part, rt::kNoone);
            if (by_hits) {
                while (r.room.world().exists(r.t->id)) game::enemy_hit(*r.t, true, 1);
            } else {
                // Removes the turret without a hit, so the clearing away of its parts can't depend
                // on the code that handles damage.
                r.room.world().destroy(r.t);
            }
            // No step is run after the turret goes, so its part must already be gone, not left for
            // the next frame.
            EXPECT_FALSE(r.room.world().exists(part));
        }
    }
}

TEST(LaserTurrets, ThirtyHurtingHits) {
    Rig r;
    int taken = 0;
    // The limit of 100 ends the loop if the turret never dies, and the count then fails the check
    // below.
    while (r.room.world().exists(r.t->id) && taken < 100) {
        game::enemy_hit(*r.t, true, 1);
        ++taken;
    }
    EXPECT_EQ(taken, 30);
}

}  // namespace
