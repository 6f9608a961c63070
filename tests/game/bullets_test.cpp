// The enemy bullet: skill speeds, acceleration, bursts and sparks on walls and platforms,
// bouncing grenades, the split fan, held beams, trails, homing, curving and the spacer.
#include "game/combat/bullets.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "game/combat/effects.hpp"
#include "game/combat/explosions.hpp"
#include "game/framework/sound.hpp"
#include "game/framework/state.hpp"
#include "game/kinds.hpp"
#include "game/stage/solids.hpp"
#include "runtime/headless.hpp"
#include "support/game_world.hpp"
#include "support/sprites.hpp"

namespace {

constexpr rt::SpriteId kSprShot = 600;   // 4 by 4, origin in the middle
constexpr rt::SpriteId kSprSolid = 601;  // 32 by 8, origin top-left
constexpr rt::SpriteId kSprTrail = 602;  // 4 by 4, 3 frames
constexpr rt::SpriteId kSprSplit = 603;  // the split shots
constexpr rt::SpriteId kSprSpark = 604;  // the burst's spark
constexpr rt::SpriteId kSprFlashA = 30, kSprFlashB = 32;
constexpr rt::KindId kSpacer = 9960;
constexpr double kEps = 1e-9;

class Bullets : public ::testing::Test {
  protected:
    // The built sprites are left out and small ones of known size are added, so the tests can work
    // out contact points and extents by hand. The room is large enough that a bullet leaves by the
    // border only where a test wants it to.
    void SetUp() override {
        game_ = std::make_unique<test::GameWorld>(
            test::GameWorld::Setup{.test_kinds =
                                       [](rt::KindRegistry& kinds) {
                                           kinds.add<rt::Instance>(kSpacer, "spacer", rt::kNone);
                                       },
                                   .built_sprites = false,
                                   .test_sprites = add_sprites});
        world().set_room_size(2000, 2000);
        // A fixed seed makes the random parts of the effects repeat from run to run.
        world().effects_random().reseed(5);
    }
    static void add_sprites(rt::SpriteRegistry& sprites) {
        auto add_sprite = [&](rt::SpriteId id, const std::string& name, int w, int h, int xo,
                              int yo, int frames) {
            // A sprite that cannot be added fails the test here, instead of showing up later as a
            // bullet that hits nothing.
            EXPECT_TRUE(sprites.add(test::make_sprite(id, name, w, h, xo, yo, frames)));
        };
        add_sprite(kSprShot, game::kSprEnemyBullet, 4, 4, 2, 2, 1);
        add_sprite(kSprSolid, "spr_test_solid", 32, 8, 0, 0, 1);
        add_sprite(kSprTrail, game::kSprEnemyBulletTrail, 4, 4, 2, 2, 3);
        add_sprite(kSprSplit, "spr_test_split", 4, 4, 2, 2, 1);
        add_sprite(kSprSpark, game::kSprBulletHit, 8, 8, 4, 4, 4);
        add_sprite(kSprFlashA, game::kSprHitFlashA, 12, 9, 11, 4, 4);
        add_sprite(kSprFlashB, game::kSprHitFlashB, 12, 9, 11, 4, 4);
        for (rt::SpriteId d : {game::kBulletDebris1, game::kBulletDebris2})
            add_sprite(d, "spr_test_debris_" + std::to_string(d), 2, 2, 1, 1, 4);
    }
    rt::World& world() { return game_->world(); }

    // Removes every instance, as between two stages.
    void fresh() {
        for (rt::Instance* i : world().all_instances()) world().destroy(i);
        // Destroying the instances does not clear the sound lockouts, which live in the game
        // state. Left over from one pass, a lockout would affect the impact sound that the next
        // pass checks.
        game::sound_lockouts_reset(gs().sound);
    }
    // The sprite is set by hand so that the bullet is 4 by 4 around its position. The motion is
    // the raw one, before the scaling in the bullet's first step.
    game::LazerFire* shot(double x, double y, double dir, double speed,
                          rt::KindId kind = game::kLazerFire) {
        auto* b = world().create_as<game::LazerFire>(kind, x, y);
        b->sprite_index = kSprShot;
        b->set_motion(dir, speed);
        return b;
    }
    // A solid of `kind` with its top-left at (x, y), `xscale` cells wide.
    rt::Instance* solid(rt::KindId kind, double x, double y, double xscale = 1) {
        rt::Instance* s = world().create(kind, x, y);
        s->sprite_index = kSprSolid;
        s->image_xscale = xscale;
        return s;
    }
    std::vector<rt::Instance*> all(rt::KindId kind) { return world().all(kind); }

    std::unique_ptr<test::GameWorld> game_;
    game::GameState& gs() { return game_->gs; }
};

TEST_F(Bullets, FirstStepScalesTheSpeedForSkillNeverBelowOne) {
    struct Case {
        const char* name;
        double skill, speed;
        double adjust = 1, player = 0, die_on_collide = 1;
        double expected;
    };
    // The factors are 0.55, 0.65 and 0.8 for skills 0, 1 and 2, so a speed of 3 becomes 1.65, 1.95
    // and 2.4. At skill 0 a speed of 1.75 would give 0.9625 and is lifted to 1. Only a held beam
    // with no speed escapes the lift.
    const Case cases[] = {
        {"1.75 at skill 0", 0, 1.75, 1, 0, 1, 1},
        {"1.75 at skill 1", 1, 1.75, 1, 0, 1, 1.1375},
        {"1.75 at skill 2", 2, 1.75, 1, 0, 1, 1.4},
        {"3 at skill 0", 0, 3, 1, 0, 1, 1.65},
        {"3 at skill 1", 1, 3, 1, 0, 1, 1.95},
        {"3 at skill 2", 2, 3, 1, 0, 1, 2.4},
        {"unscaled by its shooter", 0, 3, 0, 0, 1, 3},
        {"a craft's shot", 0, 3, 1, 1, 1, 3},
        {"a still bullet is lifted", 2, 0, 1, 0, 1, 1},
        {"a held beam stays still", 2, 0, 1, 0, 0, 0},
        {"a moving beam is scaled", 0, 3, 1, 0, 0, 1.65},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        gs().opt.opt_skill = c.skill;
        game::LazerFire* b = shot(500, 500, 200, c.speed);
        b->adjust_speed_for_skill = c.adjust;
        b->player = c.player;
        b->dieOnCollide = c.die_on_collide;
        const rt::Handle id = b->id;
        game_->step(1);
        // The bullet is looked up again by its handle, so one that was removed during the step
        // fails the check instead of being read through an old pointer.
        b = world().find_as<game::LazerFire>(id);
        ASSERT_NE(b, nullptr);
        EXPECT_NEAR(b->speed(), c.expected, kEps);
        // The direction must survive the scaling, also for the bullet that starts at speed 0: it
        // is lifted to 1 along the 200 degrees it was given. The beam that stays still has its
        // position checked instead.
        if (c.expected > 0) {
            EXPECT_NEAR(b->direction(), 200, kEps);
        }
        game_->step(5);
        EXPECT_NEAR(b->speed(), c.expected, kEps) << "scaled only once";
        if (c.expected == 0) {
            EXPECT_EQ(b->x, 500);
            EXPECT_EQ(b->y, 500);
        }
    }
}

TEST_F(Bullets, AcceleratingShotPassesItsTopSpeedByLessThanOneIncrement) {
    gs().opt.opt_skill = 0;
    // At skill 0 the start of 0.095 is scaled and then lifted to 1, and the same step adds 0.019,
    // giving 1.019. After 72 steps the speed is 2.368, still under 2.375, so step 73 adds once
    // more and reaches 2.387. From there it stays.
    game::LazerFire* b = shot(100, 1000, 0, 0.095);
    b->speed_max = 2.375;
    b->speed_accel = 0.019;
    const rt::Handle id = b->id;
    game_->step(1);
    EXPECT_NEAR(b->speed(), 1.019, kEps);
    game_->step(72);
    ASSERT_TRUE(world().exists(id));
    EXPECT_NEAR(b->speed(), 2.387, kEps);
    game_->step(5);
    EXPECT_NEAR(b->speed(), 2.387, kEps);
}

// One step of a bullet sitting in a solid; the burst's four fragments fan around `centre`.
TEST_F(Bullets, BurstFansAwayFromTheStruckFace) {
    struct Case {
        const char* name;
        rt::KindId surface;
        double dir;
        double centre;  // fragments head within 80 degrees of it
    };
    const Case cases[] = {
        {"moving left into a wall", game::kWallParent, 180, 0},
        {"moving right into a wall", game::kWallParent, 0, 180},
        {"falling onto a platform", game::kPlatformBase, 270, 90},
        {"rising into a platform", game::kPlatformBase, 90, 270},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fragments' directions are random, so ten bursts per case sample the spread.
        for (int trial = 0; trial < 10; ++trial) {
            fresh();
            solid(c.surface, 100, 100);
            game::LazerFire* b = shot(110, 104, c.dir, 2);
            // The step is called directly, without running a frame of the world, so the bullet is
            // handled exactly where it was placed, inside the solid. The result false means the
            // bullet is gone.
            EXPECT_FALSE(game::lazer_step(*b));
            EXPECT_TRUE(b->destroyed());
            const std::vector<rt::Instance*> frags = all(game::kFragment);
            ASSERT_EQ(frags.size(), 4u);
            // angle_difference takes the shorter way round, so a fragment at 350 counts as 10
            // degrees from a centre of 0, not 350.
            for (rt::Instance* f : frags)
                EXPECT_LE(std::abs(rt::angle_difference(f->direction(), c.centre)), 80 + kEps)
                    << f->direction();
            EXPECT_EQ(gs().sound.sfx_playing[game::SFX_IMPACT], game::kSfxLockoutFrames);
        }
    }
}

// A ping bullet sparks on the face it struck, found from the solid's extent: the wall here
// is three cells wide, wider than its sprite.
TEST_F(Bullets, PingSparksOnTheStruckFace) {
    struct Case {
        const char* name;
        rt::KindId surface;
        double bx, by, dir;
        double spark_x, spark_y, xscale, angle;
    };
    // The solid covers x 100 to 196 (three times 32) and y 100 to 108. The spark sits on the face
    // the bullet came through and keeps the bullet's other coordinate. Moving left at (190, 104)
    // it lands at (196, 104), mirrored by an xscale of -1; on platforms it is turned by 90 degrees
    // instead.
    const Case cases[] = {
        {"moving right into a wall", game::kWallParent, 102, 104, 0, 100, 104, 1, 0},
        {"moving left into a wide wall", game::kWallParent, 190, 104, 180, 196, 104, -1, 0},
        {"falling onto a platform", game::kPlatformBase, 150, 101, 270, 150, 100, 1, -90},
        {"rising into a platform", game::kPlatformBase, 150, 107, 90, 150, 108, 1, 90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        solid(c.surface, 100, 100, 3);
        game::LazerFire* b = shot(c.bx, c.by, c.dir, 2);
        b->ping = 1;
        EXPECT_FALSE(game::lazer_step(*b));
        // The spark takes the place of the burst, so a ping bullet leaves no fragments.
        EXPECT_TRUE(all(game::kFragment).empty());
        const std::vector<rt::Instance*> sparks = all(game::kEffGunblaze);
        ASSERT_EQ(sparks.size(), 1u);
        const rt::Instance* s = sparks[0];
        // Either flash sprite may be picked, so both are accepted.
        EXPECT_TRUE(s->sprite_index == kSprFlashA || s->sprite_index == kSprFlashB);
        EXPECT_EQ(s->x, c.spark_x);
        EXPECT_EQ(s->y, c.spark_y);
        EXPECT_EQ(s->image_xscale, c.xscale);
        EXPECT_EQ(s->image_angle, c.angle);
    }
}

// A grenade dropped onto a platform whose top is at y 300; landings are counted until it bursts
// or the frames run out.
TEST_F(Bullets, GrenadeBouncesUntilItsCountRunsOut) {
    struct Case {
        const char* name;
        double y, dir, speed, bounces;
        int frames;
        bool bursts;
        int bounced;  // reversals seen (at least this many when it never bursts)
    };
    // With a count of 3 only two reversals are seen, because the third landing bursts the grenade.
    // The rising one loses 0.04 of its 2.4 a frame and would need about 60 frames to stop, so its
    // 55 frames end before it can fall back onto the platform. A count of 0 means no limit.
    const Case cases[] = {
        {"three bounces", 250, 270, 1, 3, 3000, true, 2},
        {"rising through from below", 320, 90, 2.4, 3, 55, false, 0},
        {"no count: bounces on", 250, 270, 1, 0, 3000, false, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        solid(game::kPlatformBase, 100, 300, 4);
        game::LazerFire* b = shot(150, c.y, c.dir, c.speed);
        // Skill scaling is switched off so that the speeds in the table are the ones the grenade
        // flies with.
        b->adjust_speed_for_skill = 0;
        b->bounce = 1;
        b->gravity = 0.04;
        b->bounces = c.bounces;
        const rt::Handle id = b->id;
        int bounced = 0;
        for (int f = 0; f < c.frames && world().exists(id); ++f) {
            const double before = b->vspeed();
            game_->step(1);
            // A bounce is a change from falling (positive) to rising (negative) within one frame.
            // Existence is tested first because the grenade may have burst in this step, and then
            // its pointer must not be read.
            if (world().exists(id) && before > 0 && b->vspeed() < 0) ++bounced;
        }
        EXPECT_EQ(!world().exists(id), c.bursts);
        EXPECT_EQ(!all(game::kFragment).empty(), c.bursts);
        if (c.bursts) {
            EXPECT_EQ(bounced, c.bounced);
        } else {
            EXPECT_GE(bounced, c.bounced);
        }
    }
}

TEST_F(Bullets, SplitShotIgnoresWallsAndFansOutOnAPlatform) {
    for (double type : {1.0, 2.0}) {
        SCOPED_TRACE(type);
        fresh();
        // The wall and the platform lie on top of each other, so the bullet touches both at once.
        // The wall must have no effect, and whether the shot splits depends on its type.
        solid(game::kWallParent, 100, 100);
        solid(game::kPlatformBase, 100, 100);
        game::LazerFire* b = shot(110, 104, 270, 2);
        b->adjust_speed_for_skill = 0;
        b->depth = 5;
        b->bulletsplit = kSprSplit;
        b->bulletsplit_type = type;
        b->bulletsplitdebris1 = game::kBulletDebris1;
        b->bulletsplitdebris2 = game::kBulletDebris2;
        b->trail = kSprTrail;
        const bool alive = game::lazer_step(*b);
        EXPECT_TRUE(all(game::kFragment).empty());
        EXPECT_TRUE(all(game::kLazerTrail).empty());
        // Type 2 passes through both solids here: it stays alive and is the only shot left. Type 1
        // splits on the platform.
        if (type != 1) {
            EXPECT_TRUE(alive);
            EXPECT_EQ(all(game::kLazerFire).size(), 1u);
            continue;
        }
        EXPECT_FALSE(alive);
        const std::vector<rt::Instance*> shots = all(game::kLazerFire);
        // Nine in all means that the split shot itself is gone from the list and only the new ones
        // remain.
        ASSERT_EQ(shots.size(), 9u);
        for (size_t i = 0; i < shots.size(); ++i) {
            const auto* s = static_cast<const game::LazerFire*>(shots[i]);
            // The fan opens upward in steps of 15 degrees, from 30 for the first shot to 30 + 15 *
            // 8 = 150 for the ninth, so it is even on both sides of 90.
            EXPECT_NEAR(s->direction(), 30 + 15.0 * i, kEps);
            EXPECT_NEAR(s->speed(), 1.7, kEps);
            EXPECT_EQ(s->x, 110);
            EXPECT_NEAR(s->y, 104 - 2, kEps);  // one step back up
            EXPECT_EQ(s->sprite_index, kSprSplit);
            // The new shots do not inherit the trail. They are drawn one depth behind the old
            // shot, at 5 + 1, and take their debris from its split debris fields.
            EXPECT_EQ(s->trail, rt::kNone);
            EXPECT_EQ(s->depth, 6);
            EXPECT_EQ(s->debris1, game::kBulletDebris1);
            EXPECT_EQ(s->debris2, game::kBulletDebris2);
            EXPECT_EQ(s->gravity, 0.02);
            EXPECT_EQ(s->gravity_direction, 270);
            EXPECT_EQ(s->maxvspeed, 3);
            // The speed of 1.7 is not final: the flag is on, so the new shots are scaled for skill
            // in their own first step.
            EXPECT_EQ(s->adjust_speed_for_skill, 1);
        }
    }
}

TEST_F(Bullets, HeldBeamCrossesSolidsAndLeavesOnlyByTheRoomBorder) {
    for (rt::KindId surface : {game::kWallParent, game::kPlatformBase}) {
        SCOPED_TRACE(surface);
        fresh();
        world().set_room_size(400, 400);
        solid(surface, 100, 100, 2);
        game::LazerFire* b = shot(90, 104, 0, 4);
        b->adjust_speed_for_skill = 0;
        // With dieOnCollide at 0, touching a solid does not end the shot.
        b->dieOnCollide = 0;
        const rt::Handle id = b->id;
        // At 4 px a step the beam is at 90 + 120 = 210 after 30 steps, well past the solid that
        // ends at 164. After 50 more it is at 410, outside the room of 400, and must be gone.
        game_->step(30);
        EXPECT_TRUE(world().exists(id));
        EXPECT_TRUE(all(game::kFragment).empty());
        game_->step(50);
        EXPECT_FALSE(world().exists(id));
        // fresh() removes instances but leaves the room size alone, so it is put back here.
        world().set_room_size(2000, 2000);
    }
}

TEST_F(Bullets, TrailPiecesFollowTheirFrequency) {
    struct Case {
        const char* name;
        double freq, random;
        std::vector<int> pieces;  // trail pieces alive after steps 1, 2, 3, 4
    };
    // A frequency of 2 makes a piece in steps 1 and 3, so the first step already leaves one. A
    // frequency of 1 makes one per step.
    const Case cases[] = {
        {"odd steps", 2, 1, {1, 1, 2, 2}},
        {"every step", 1, 1, {1, 2, 3, 4}},
        {"exact pieces", 1, 0, {1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        game::LazerFire* b = shot(500, 500, 0, 1);
        b->depth = 3;
        b->trail = kSprTrail;
        b->trail_freq = c.freq;
        b->trail_random = c.random;
        b->trailspd = 0.01;  // pieces outlive the test
        size_t made = 0;
        for (int n : c.pieces) {
            const double bx = b->x, by = b->y;
            EXPECT_TRUE(game::lazer_step(*b));
            // lazer_step is called without a frame of the world around it, so the test moves the
            // bullet itself. Successive pieces then have different places to match against the
            // position taken before the step.
            b->x += 1;
            const std::vector<rt::Instance*> t = all(game::kLazerTrail);
            ASSERT_EQ(static_cast<int>(t.size()), n);
            // A step that added no piece has nothing new to check.
            if (t.size() == made) continue;
            made = t.size();
            const rt::Instance* last = t.back();
            // Pieces are drawn one depth behind the bullet, at 3 + 1. With no randomness a piece
            // lies exactly where the bullet was; otherwise it may be up to half a pixel off in x
            // and y.
            EXPECT_EQ(last->depth, 4);
            EXPECT_EQ(last->sprite_index, kSprTrail);
            if (c.random == 0) {
                EXPECT_EQ(last->x, bx);
                EXPECT_EQ(last->y, by);
                EXPECT_EQ(last->image_index, 0);
                EXPECT_EQ(last->image_speed, 0.01);
                EXPECT_EQ(last->image_xscale, 1);
            } else {
                EXPECT_LE(std::abs(last->x - bx), 0.5);
                EXPECT_LE(std::abs(last->y - by), 0.5);
            }
        }
    }
}

TEST_F(Bullets, NoTrailInAStepThatBouncesOffAPlatform) {
    solid(game::kPlatformBase, 100, 100);
    game::LazerFire* b = shot(110, 104, 270, 1);
    b->bounce = 1;
    b->trail = kSprTrail;
    // At a frequency of 1 a piece would be due in this very step, so the empty list shows that the
    // bounce held it back.
    b->trail_freq = 1;
    EXPECT_TRUE(game::lazer_step(*b));
    EXPECT_TRUE(all(game::kLazerTrail).empty());
    EXPECT_LT(b->vspeed(), 0);
}

TEST_F(Bullets, SteeringTurnsTheDirection) {
    struct Case {
        const char* name;
        double dir, turn_towards, turnspd, turnaccel;
        int steps;
        double dir_after, turnspd_after;
    };
    // The player is straight above the bullet (at 90 degrees).
    const Case cases[] = {
        {"homes in at most 5 a step", 0, 5, 0, 0, 3, 15, 0},
        {"homing stops on the line", 80, 5, 0, 0, 3, 90, 0},
        {"homes the shorter way", 180, 5, 0, 0, 2, 170, 0},
        {"curves steadily", 0, 0, 2, 0, 10, 20, 2},
        {"curve eases out, then stops", 0, 0, 1, -0.25, 6, 2.5, 0},
        {"curve eases out the other way", 0, 0, -1, 0.5, 4, 358.5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        gs().stage.play_x = 500;
        gs().stage.play_y = 100;
        game::LazerFire* b = shot(500, 500, c.dir, 1);
        b->adjust_speed_for_skill = 0;
        b->turn_towards = c.turn_towards;
        b->turnspd = c.turnspd;
        b->turnaccel = c.turnaccel;
        for (int i = 0; i < c.steps; ++i) {
            game::lazer_step(*b);
            // Putting the bullet back after the step keeps the player at exactly 90 degrees from
            // it, so the expected angles do not depend on the path flown.
            b->x = 500;
            b->y = 500;
        }
        EXPECT_NEAR(b->direction(), c.dir_after, kEps);
        EXPECT_NEAR(b->turnspd, c.turnspd_after, kEps);
    }
}

TEST_F(Bullets, SpacerTravelsWithTheBulletAndGoesWithIt) {
    game::LazerFire* b = shot(500, 500, 0, 3);
    // The spacer starts far away at (0, 0), so finding it on the bullet after one step shows that
    // it was carried there.
    rt::Instance* spacer = world().create(kSpacer, 0, 0);
    b->mySpacer = spacer->id;
    const rt::Handle sid = spacer->id;
    EXPECT_TRUE(game::lazer_step(*b));
    EXPECT_EQ(spacer->x, b->x);
    EXPECT_EQ(spacer->y, b->y);
    world().destroy(b);
    // Destroying the bullet takes the spacer with it at once, without waiting for a frame, so the
    // check goes through the saved handle.
    EXPECT_FALSE(world().exists(sid));
}

TEST_F(Bullets, MaxVspeedCapsTheFall) {
    game::LazerFire* b = shot(500, 500, 270, 5);
    b->adjust_speed_for_skill = 0;
    b->maxvspeed = 3;
    EXPECT_TRUE(game::lazer_step(*b));
    // Falling straight down at 5, the bullet is cut to 3. Positive vspeed is downward.
    EXPECT_NEAR(b->vspeed(), 3, kEps);
}

TEST_F(Bullets, BouncingKindAlwaysBounces) {
    solid(game::kPlatformBase, 100, 100);
    game::LazerFire* b = shot(110, 104, 270, 1, game::kLazerFireBounce);
    // The flag is cleared on purpose: this kind has to set it again in its own step, before the
    // platform is dealt with, or the shot would burst.
    b->bounce = 0;
    const rt::Handle id = b->id;
    game_->step(1);
    ASSERT_TRUE(world().exists(id));
    EXPECT_EQ(b->bounce, 1);
    EXPECT_LT(b->vspeed(), 0);
}

}  // namespace
