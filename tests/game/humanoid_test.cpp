// The walking body: ground and landing tolerances, jumps and the late-jump window, the jump
// cut, ladders, firing, riding platforms, walls and knock-back.
#include "game/player/humanoid.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "game/framework/state.hpp"
#include "game/kinds.hpp"
#include "game/stage/solids.hpp"
#include "runtime/headless.hpp"
#include "support/humanoid_masks.hpp"
#include "support/sprites.hpp"

namespace {

constexpr rt::KindId kBody = 9960;
// Tops and feet share one scale: y grows downwards, and a body standing on this floor has its own
// y at exactly 150, since the sprite's origin is at the feet.
constexpr double kFloorY = 150;  // top of the floor in most stages below
constexpr int kRoomW = 480, kRoomH = 270;

// A body driven by the test: its controller hands on the intents the test wants.
class Walker : public rt::Instance, public game::HumanController {
  public:
    // The state human_step works on. The tests also set mode, ys and others directly, to start a
    // body in mid-fall, on a ladder or knocked back without playing up to it.
    game::HumanBody body;
    // These three live outside HumanBody and reach the walking code through the references that
    // the body_ methods below return, so what it writes there is what a test reads back.
    double dir = 1, stunned = 0, canfire = 0;
    // The wanted intents keep their value from step to step. Leaving want_jump at 1 is therefore a
    // held button, and a press or release has to be made by changing it between steps.
    double want_lr = 0, want_ud = 0, want_jump = 0, want_fire = 0;
    // Each pose is looked up by the name BodyStage registered it under, so a renamed pose has to
    // change in both places. The run and climb speeds follow human_init, so they stand whatever it
    // sets.
    void on_create() override {
        sprite_index = world().sprites().find("body_stand");
        const rt::SpriteRegistry& s = world().sprites();
        body.standspr = s.find("body_stand");
        body.runspr = s.find("body_run");
        body.duckspr = s.find("body_duck");
        body.firespr = s.find("body_fire");
        body.duckfirespr = s.find("body_duck_fire");
        body.fireupspr = s.find("body_fire_up");
        body.firediagupspr = s.find("body_fire_diag");
        body.jumpfire = s.find("body_jump_fire");
        body.climbspr = s.find("body_climb");
        body.ladfirespr = s.find("body_ladder_fire");
        game::human_init(*this, body);
        body.maxrun = 1.5;
        body.maxclimb = 1;
        body.img_spd = 0.3;
    }
    // The walker passes itself twice, as the instance to move and as the controller to ask.
    void on_step() override { game::human_step(*this, body, *this); }
    double& body_dir() override { return dir; }
    double& body_stunned() override { return stunned; }
    double& body_canfire() override { return canfire; }
    // Copies all four intents, zeros included, so nothing the body held from an earlier call
    // lingers.
    void control(game::HumanBody& b) override {
        b.lr = want_lr;
        b.ud = want_ud;
        b.jump = want_jump;
        b.fire = want_fire;
    }
};

// Gravity is added to ys each frame, jumpspeed is the upward (negative) speed at take-off, and
// falljumpmax is the number of frames after losing the ground in which a jump still starts. The
// last is 7 for the player and 0, no late jump, for the default.
struct Tuning {
    double grav, jumpspeed, falljumpmax;
};
constexpr Tuning kPlayerTuning{0.15, -2.6, 7};
constexpr Tuning kDefaultTuning{0.2, -3, 0};

// A room with the solid kinds, the masks (origin at the feet, box ending just above them) and
// a few poses.
class BodyStage {
  public:
    // The kinds are finalised and the sprites added before the Headless is built from both. One
    // counter numbers the sprites added here, so no two of them share an id.
    BodyStage() {
        game::register_solid_kinds(kinds_);
        kinds_.add<Walker>(kBody, "test_body", rt::kNone);
        std::string err;
        EXPECT_TRUE(kinds_.finalise(err)) << err;
        int id = 1;
        test::add_humanoid_masks(sprites_, id);
        for (const char* pose :
             {"body_stand", "body_run", "body_duck", "body_fire", "body_duck_fire", "body_fire_up",
              "body_fire_diag", "body_jump_fire", "body_climb", "body_ladder_fire"})
            add_sprite(id++, pose, 8, 16, 4, 16);
        add_sprite(id++, "block", 16, 8, 0, 0);   // platforms and walls: origin top-left
        add_sprite(id++, "ladder", 16, 8, 8, 0);  // ladders: climbed along their x
        h_ = std::make_unique<rt::Headless>(kinds_, sprites_, 360, 202, false);
        game::bind_state(world(), gs);
        // The knock-back test needs this size: its right-hand case measures from x 480.
        world().set_room_size(kRoomW, kRoomH);
    }
    void add_sprite(rt::SpriteId id, const std::string& name, int w, int h, int xo, int yo) {
        EXPECT_TRUE(sprites_.add(test::make_sprite(id, name, w, h, xo, yo)));
    }
    rt::World& world() { return h_->world(); }
    void step(int frames = 1) { h_->step(frames); }

    // The tuning goes in after creation, so on_create and its human_init cannot replace it. The y
    // given is that of the feet, and the world keeps the instance.
    Walker* body(double x, double y, const Tuning& t = kPlayerTuning) {
        auto* b = world().create_as<Walker>(kBody, x, y);
        b->body.grav = t.grav;
        b->body.jumpspeed = t.jumpspeed;
        b->body.falljumpmax = t.falljumpmax;
        return b;
    }
    // The block is 16 by 8 px with its origin top-left, so x and y are the left end and the top,
    // and scaling grows it right and down: x 80 with xscale 4 spans 80 to 144.
    game::Solid* solid(rt::KindId kind, double x, double y, double xscale = 1, double yscale = 1) {
        auto* s = world().create_as<game::Solid>(kind, x, y);
        s->sprite_index = sprites_.find("block");
        s->image_xscale = xscale;
        s->image_yscale = yscale;
        return s;
    }
    // A floor of walls across the whole room with its top at kFloorY.
    void wall_floor() { solid(game::kWallParent, 0, kFloorY, kRoomW / 16.0, 2); }
    // The sprite is 8 px high, so the scale is the height over 8: 60 to 150 gives 11.25. Its
    // origin is 8 px in, which makes x the middle of the ladder, where a climber hangs.
    rt::Instance* ladder(double x, double top, double bottom) {
        rt::Instance* l = world().create(game::kLadder, x, top);
        l->sprite_index = sprites_.find("ladder");
        l->image_yscale = (bottom - top) / 8;
        return l;
    }
    rt::SpriteId sprite(const char* name) const { return sprites_.find(name); }

    // Members are destroyed in reverse order, so h_ and its world go first, before the registries
    // and this state that were handed to them. Keep h_ last.
    game::GameState gs;

  private:
    rt::KindRegistry kinds_;
    rt::SpriteRegistry sprites_;
    std::unique_ptr<rt::Headless> h_;
};

// A standing body bears 2 px and one falling at 3 bears 5, so a fall that passes the top within
// one frame still lands. Landing moves the feet to the top, while a body already standing 2 px low
// is left there.
TEST(HumanoidGround, FeetBelowATopStandOrFallByTheTolerance) {
    struct Case {
        const char* name;
        double below;  // px the feet start below the platform's top
        game::HumanMode mode;
        double ys;
        game::HumanMode want_mode;
        double want_y_below;  // after one frame; only checked when the body stands
    };
    const Case cases[] = {
        {"standing 2 px low stays", 2, game::MODE_WALK, 0, game::MODE_WALK, 2},
        {"standing 3 px low falls", 3, game::MODE_WALK, 0, game::MODE_JUMP, 0},
        {"falling at 3, 5 px low, lands", 5, game::MODE_JUMP, 3, game::MODE_WALK, 0},
        {"falling at 3, 5.5 px low, drops through", 5.5, game::MODE_JUMP, 3, game::MODE_JUMP, 0},
        {"rising at the top does not land", 0, game::MODE_JUMP, -1, game::MODE_JUMP, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BodyStage s;
        game::Solid* p = s.solid(game::kPlatformBase, 80, 100, 4);
        Walker* b = s.body(100, 100 + c.below);
        b->body.mode = c.mode;
        b->body.ys = c.ys;
        s.step();
        EXPECT_EQ(b->body.mode, c.want_mode);
        if (c.want_mode == game::MODE_WALK) {
            EXPECT_DOUBLE_EQ(b->y, 100 + c.want_y_below);
            // The ground is remembered by instance id, not by pointer.
            EXPECT_EQ(b->body.plat, p->id);
        }
    }
}

TEST(HumanoidGround, APlatformTooHighGivesWayToTheWallBelow) {
    // A ledge whose top is 4 px above the wall floor the body is on: the ledge fails the
    // tolerance, so the wall is the ground, walking or landing.
    for (game::HumanMode mode : {game::MODE_WALK, game::MODE_JUMP}) {
        SCOPED_TRACE(mode);
        BodyStage s;
        s.wall_floor();
        s.solid(game::kPlatformBase, 90, kFloorY - 4, 2);
        Walker* b = s.body(100, kFloorY);
        b->body.mode = mode;
        // Several frames, because a body that picked the wall once could still climb to the ledge
        // or lose the ground on a later one.
        for (int i = 0; i < 5; ++i) {
            s.step();
            EXPECT_EQ(b->body.mode, game::MODE_WALK) << "frame " << i + 1;
            EXPECT_DOUBLE_EQ(b->y, kFloorY);
        }
    }
}

// Gravity comes before the move, so the take-off frame rises 2.6 - 0.15 = 2.45 px and the second
// 2.3 more, 4.75 in all. Over 17 frames that is 17 * 2.6 - 0.15 * 153 = 21.25, the apex. By frame
// 34 the sum is below zero and the floor stops the body at height 0.
TEST(HumanoidJump, HeldJumpArcByFrame) {
    struct Case {
        const char* name;
        Tuning tuning;
        int frame;      // frames since the jump started (1: the take-off frame)
        double height;  // px above the take-off point after that frame
    };
    const Case cases[] = {
        {"player take-off", kPlayerTuning, 1, 2.45},
        {"player", kPlayerTuning, 2, 4.75},
        {"player apex", kPlayerTuning, 17, 21.25},
        {"player past the apex", kPlayerTuning, 18, 21.15},
        {"player nearly down", kPlayerTuning, 33, 1.65},
        {"player down", kPlayerTuning, 34, 0},
        {"default take-off", kDefaultTuning, 1, 2.8},
        {"default apex", kDefaultTuning, 14, 21},
        {"default nearly down", kDefaultTuning, 28, 2.8},
        {"default down", kDefaultTuning, 29, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BodyStage s;
        s.wall_floor();
        Walker* b = s.body(100, kFloorY, c.tuning);
        b->want_jump = 1;
        s.step(c.frame);
        EXPECT_NEAR(kFloorY - b->y, c.height, 1e-9);
        // Even at height 0 the body is still in jump mode: that frame only brings the feet to the
        // floor, and the next step finds the ground and turns it to walking.
        EXPECT_EQ(b->body.mode, game::MODE_JUMP);
        s.step();
        if (c.height == 0) {
            EXPECT_EQ(b->body.mode, game::MODE_WALK);
        }
    }
}

// The cap of 3 holds for both tunings. Fifteen additions of 0.2 reach it, but twenty of 0.15 end a
// rounding error short of 3 in doubles, so the player is at exactly 3 only on frame 21. Changing
// how gravity is summed can move these frames.
TEST(HumanoidJump, FallReachesItsCap) {
    struct Case {
        Tuning tuning;
        int capped_frame;  // first frame after the ledge at which ys is 3
    };
    for (const Case& c : {Case{kPlayerTuning, 21}, Case{kDefaultTuning, 15}}) {
        BodyStage s;
        Walker* b = s.body(100, 50, c.tuning);  // nothing below: it walks off at once
        s.step(c.capped_frame - 1);
        EXPECT_LT(b->body.ys, 3);
        s.step();
        EXPECT_EQ(b->body.ys, 3);
    }
}

// After the take-off frame's 2.45 px, a release on the next frame leaves only 0.45 px more, a peak
// of 2.9. Releasing past the apex at frame 17 changes nothing, as there is no rise left to cut.
TEST(HumanoidJump, ReleasingJumpCutsTheRise) {
    struct Case {
        const char* name;
        int held;     // frames the jump is held, from the take-off frame
        double peak;  // px above the take-off point
    };
    const Case cases[] = {
        {"released on the second frame", 1, 2.9},
        {"released after the apex", 20, 21.25},
        {"held to the landing", 40, 21.25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BodyStage s;
        s.wall_floor();
        Walker* b = s.body(100, kFloorY);
        b->want_jump = 1;
        double peak = 0;
        for (int f = 0; f < 40; ++f) {
            if (f == c.held) b->want_jump = 0;
            s.step();
            peak = std::max(peak, kFloorY - b->y);
        }
        EXPECT_NEAR(peak, c.peak, 1e-9);
        // For the jump held all 40 frames this also shows that holding does not start a second
        // jump: the body lands on frame 35 and is still walking five frames later.
        EXPECT_EQ(b->body.mode, game::MODE_WALK);
    }
}

// The window counts the frame the ground is lost as its first, so 7 allows presses on frames 0 to
// 6 and refuses frame 7. With 0 even a press on the very frame is too late.
TEST(HumanoidJump, LateJumpWindowAfterALedge) {
    struct Case {
        const char* name;
        double window;
        int press_at;  // frames after the body lost the ground (0: that very frame)
        bool jumps;
    };
    const Case cases[] = {
        {"at once", 7, 0, true},
        {"last frame of the window", 7, 6, true},
        {"window closed", 7, 7, false},
        {"no window", 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BodyStage s;
        Walker* b = s.body(100, 100, {0.15, -2.6, c.window});  // nothing below
        for (int f = 0; f <= c.press_at; ++f) {
            // Zero until the chosen frame, so the body sees a fresh press and not a held button.
            b->want_jump = f == c.press_at ? 1 : 0;
            s.step();
            EXPECT_EQ(b->body.mode, game::MODE_JUMP);
        }
        // The mode is the same for a fall and a jump; only a negative ys, upwards, tells them
        // apart.
        EXPECT_EQ(b->body.ys < 0, c.jumps);
    }
}

TEST(HumanoidJump, HeldJumpJumpsOneFrameAfterTheLedge) {
    BodyStage s;
    s.solid(game::kPlatformBase, 0, kFloorY, 7);  // ends at x 112
    Walker* b = s.body(100, kFloorY);
    // With jumppress set, the held button counts as used and the body walks on without jumping.
    // The jump comes from the late-jump window, one frame later than a fresh press would give.
    b->body.jumppress = 1;  // still held from a jump before the landing
    b->want_jump = 1;
    b->want_lr = 1;
    int lost = -1, jumped = -1;
    // At 1.5 px a frame the body's trailing edge, 4 px behind its x, passes the ledge's end in
    // about eleven frames, so twenty leave room for the jump.
    for (int f = 1; f <= 20 && jumped < 0; ++f) {
        s.step();
        if (lost < 0 && b->body.mode == game::MODE_JUMP) lost = f;
        if (b->body.ys < 0) jumped = f;
    }
    ASSERT_GT(lost, 0);
    EXPECT_EQ(jumped, lost + 1);
}

// The free rise would be 2.45, 4.75 and 7.05 px after three frames, so the third is the one that
// meets a ceiling 5 px up. Without the loss of ys and jumphold the body would hang there until
// gravity used up the rest.
TEST(HumanoidJump, HeadAgainstAWallLosesTheRise) {
    BodyStage s;
    s.wall_floor();
    s.solid(game::kWallParent, 80, kFloorY - 16 - 8 - 5, 4);  // 5 px above the head
    Walker* b = s.body(100, kFloorY);
    b->want_jump = 1;
    s.step(3);
    const double head = b->y - 16, ceiling = kFloorY - 16 - 5;
    EXPECT_GE(head, ceiling);  // up against it, short of the next whole pixel
    EXPECT_LT(head, ceiling + 1);
    EXPECT_EQ(b->body.jumphold, 0);
    EXPECT_EQ(b->body.ys, 0);
    s.step(15);
    EXPECT_EQ(b->body.mode, game::MODE_WALK);
    EXPECT_DOUBLE_EQ(b->y, kFloorY);
}

TEST(HumanoidLadder, UpAtALadderGrabsItUnlessFiring) {
    struct Case {
        double fire;
        game::HumanMode want_mode;
        double want_x;
        const char* want_sprite;
    };
    // Grabbing moves the body from 103 to the ladder's own x, 100. With fire held, up means aim
    // instead, and the body keeps its mode and its place.
    for (const Case& c : {Case{0, game::MODE_CLIMB, 100, "body_climb"},
                          Case{1, game::MODE_WALK, 103, "body_fire_up"}}) {
        SCOPED_TRACE(c.fire);
        BodyStage s;
        s.wall_floor();
        s.ladder(100, 60, kFloorY);
        Walker* b = s.body(103, kFloorY);
        b->want_ud = -1;
        b->want_fire = c.fire;
        s.step();
        EXPECT_EQ(b->body.mode, c.want_mode);
        EXPECT_DOUBLE_EQ(b->x, c.want_x);
        EXPECT_EQ(b->sprite_index, s.sprite(c.want_sprite));
    }
}

// The same delay works both ways: leaving blocks the next grab and grabbing blocks the next
// step-off, each for four frames with the fifth allowed. Without it a held key could flip the body
// between ladder and platform.
TEST(HumanoidLadder, StepOffOntoAPlatformThenNoGrabOrStepOffForFiveFrames) {
    BodyStage s;
    s.ladder(100, 40, 200);
    s.solid(game::kPlatformBase, 100, 120, 2);
    // One pixel below the platform's top, near enough to step onto it; the step-off then sets the
    // feet to 120.
    Walker* b = s.body(100, 121);
    b->body.mode = game::MODE_CLIMB;
    struct Frame {
        double lr, ud;
        game::HumanMode want_mode;
    };
    std::vector<Frame> script = {{1, 0, game::MODE_WALK}};  // steps off onto the top
    for (int i = 0; i < 4; ++i) script.push_back({0, -1, game::MODE_WALK});
    script.push_back({0, -1, game::MODE_CLIMB});  // the fifth frame after: grabs again
    for (int i = 0; i < 4; ++i) script.push_back({1, 0, game::MODE_CLIMB});
    script.push_back({1, 0, game::MODE_WALK});  // the fifth frame after the grab: off again
    for (size_t f = 0; f < script.size(); ++f) {
        b->want_lr = script[f].lr;
        b->want_ud = script[f].ud;
        s.step();
        EXPECT_EQ(b->body.mode, script[f].want_mode) << "frame " << f + 1;
        if (f == 0) {
            EXPECT_DOUBLE_EQ(b->y, 120);
        }
    }
}

// On the ground firing takes the whole move away; in the air a tenth is left, 1.5 * 0.1 = 0.15 px.
TEST(HumanoidFire, FiringStopsTheBodyOnTheGroundAndSlowsItInTheAir) {
    struct Case {
        const char* name;
        bool air;
        double fire;
        double dx;  // px moved in one frame running right
    };
    const Case cases[] = {
        {"running", false, 0, 1.5},
        {"firing on the ground", false, 1, 0},
        {"running in the air", true, 0, 1.5},
        {"firing in the air", true, 1, 0.15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BodyStage s;
        s.wall_floor();
        // Feet at 60 are 90 px above the floor, so the airborne cases cannot land during the one
        // step.
        Walker* b = s.body(100, c.air ? 60 : kFloorY);
        b->body.mode = c.air ? game::MODE_JUMP : game::MODE_WALK;
        b->want_lr = 1;
        b->want_fire = c.fire;
        s.step();
        EXPECT_NEAR(b->x - 100, c.dx, 1e-9);
        EXPECT_EQ(b->dir, 1);
    }
}

// A sideways intent still turns the body and picks the diagonal pose, though firing keeps it from
// walking. Only aiming down changes the mask, to the duck one.
TEST(HumanoidFire, FiringPoseFollowsTheAim) {
    struct Case {
        double lr, ud;
        const char* sprite;
        bool duck_mask;
    };
    const Case cases[] = {
        {0, 0, "body_fire", false},
        {0, -1, "body_fire_up", false},
        {-1, -1, "body_fire_diag", false},
        {0, 1, "body_duck_fire", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sprite);
        BodyStage s;
        s.wall_floor();
        Walker* b = s.body(100, kFloorY);
        b->want_lr = c.lr;
        b->want_ud = c.ud;
        b->want_fire = 1;
        s.step();
        EXPECT_EQ(b->sprite_index, s.sprite(c.sprite));
        EXPECT_EQ(b->mask_index,
                  s.sprite(c.duck_mask ? game::kSprPlayerMaskDuck : game::kSprPlayerMask));
        EXPECT_DOUBLE_EQ(b->x, 100);
        EXPECT_EQ(b->dir, c.lr == 0 ? 1 : c.lr);
    }
}

// Ten frames at 0.5 px carry the standing body 5 px. The other one falls only about 8 px from y 20
// in that time, so it stays clear of the platform at 100.
TEST(HumanoidRide, AWalkerIsCarriedByWhatItStandsOnButNotInTheAir) {
    struct Case {
        const char* name;
        double y;
        double dx;  // after 10 frames without input
    };
    for (const Case& c : {Case{"standing", 100, 5}, Case{"in the air", 20, 0}}) {
        SCOPED_TRACE(c.name);
        BodyStage s;
        s.solid(game::kPlatformBase, 60, 100, 8)->moving = 0.5;
        Walker* b = s.body(100, c.y);
        s.step(10);
        EXPECT_NEAR(b->x - 100, c.dx, 1e-9);
    }
}

// The body is level with the tops it walks on, so a seam taken for a wall ahead would stop it or
// lift it. The pieces cover 184 px and the walk ends at 160, still on the last one.
TEST(HumanoidWalls, WalkingAcrossAFloorOfWallsNeverSnags) {
    BodyStage s;
    // Pieces of different sizes and scales, edge to edge: 16, 32, 8, 48, 16 and 64 px wide.
    double x = 0;
    for (double scale : {1.0, 2.0, 0.5, 3.0, 1.0, 4.0}) {
        // Blocks grow down from their top, so pieces of different heights still make one level
        // floor.
        s.solid(game::kWallParent, x, kFloorY, scale, scale);
        x += 16 * scale;
    }
    Walker* b = s.body(10, kFloorY);
    b->want_lr = 1;
    for (int f = 1; f <= 100; ++f) {
        s.step();
        ASSERT_DOUBLE_EQ(b->x, 10 + 1.5 * f) << "frame " << f;
        ASSERT_DOUBLE_EQ(b->y, kFloorY) << "frame " << f;
        ASSERT_EQ(b->body.mode, game::MODE_WALK) << "frame " << f;
    }
}

// The push is 1 px a frame towards the nearer side, and the middle has to come from the scaled
// width: 100 + 16 * 4 / 2 = 132. Taken unscaled, the body at 110 would be pushed right, deeper
// into the wall.
TEST(HumanoidWalls, ABodyInsideAWallIsPushedAwayFromItsMiddle) {
    struct Case {
        const char* name;
        double xscale;
        double body_x;
        double push;
    };
    const Case cases[] = {
        {"left half", 1, 104, -1},
        {"right half", 1, 112, 1},
        {"left half of a wide wall", 4, 110, -1},  // middle at 132, not 108
        {"right half of a wide wall", 4, 150, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BodyStage s;
        s.solid(game::kWallParent, 100, 100, c.xscale, 4);
        Walker* b = s.body(c.body_x, 120);
        s.step();
        EXPECT_DOUBLE_EQ(b->x, c.body_x + c.push);
    }
}

// A blocked move goes as far as it can in whole pixels: 5 px towards a wall 3.5 px away gives 3.
// The speed is multiplied first, so 50 at 0.1 asks for the same 5. With walls 0 only walls block;
// with 1 platforms do too.
TEST(HumanoidWalls, MoveAvoidSolidCreepsUpToTheSolid) {
    enum Where { kNowhere, kAhead, kAbove, kBelow };
    struct Case {
        const char* name;
        Where where;  // a solid 3.5 px right of the mask, 2 px above the head, or below the feet
        rt::KindId kind;
        double y0, xs, ys, mult;
        int walls;
        double want_dx, want_dy, want_ys;
        // Blocked and met differ. In the last case 99.2 + 0.9 would pass the floor at 100.05, so
        // the move is blocked and ends at 100, but the floor is not met and ys stays 0.9. Against
        // the ceiling it is met, and ys becomes 0.
        bool want_horiz, want_vert, want_met;  // blocked sideways, blocked vertically, met
    };
    const Case cases[] = {
        {"clear", kNowhere, rt::kNone, 100, 1.5, 0.5, 1, 0, 1.5, 0.5, 0.5, 0, 0, 0},
        {"wall ahead", kAhead, game::kWallParent, 100, 5, 0, 1, 0, 3, 0, 0, 1, 0, 0},
        {"platform ahead, walls only", kAhead, game::kPlatformBase, 100, 5, 0, 1, 0, 5, 0, 0, 0, 0,
         0},
        {"platform ahead, every solid", kAhead, game::kPlatformBase, 100, 5, 0, 1, 1, 3, 0, 0, 1, 0,
         0},
        {"air-firing move against a wall", kAhead, game::kWallParent, 100, 50, 0, 0.1, 0, 3, 0, 0,
         1, 0, 0},
        {"ceiling", kAbove, game::kWallParent, 100, 0, -4, 1, 0, 0, -2, 0, 0, 1, 1},
        {"creep runs out short of the floor", kBelow, game::kWallParent, 99.2, 0, 0.9, 1, 0, 0, 0.8,
         0.9, 0, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BodyStage s;
        Walker* b = s.body(100, c.y0);
        if (c.where == kAhead) s.solid(c.kind, 104 + 3.5, 80, 1, 4);
        if (c.where == kAbove) s.solid(c.kind, 90, 100 - 16 - 8 - 2, 2);
        if (c.where == kBelow) s.solid(c.kind, 90, 100.05, 2);
        const game::SolidMove m = game::move_avoid_solid(*b, c.xs, c.ys, c.mult, c.walls);
        EXPECT_NEAR(b->x - 100, c.want_dx, 1e-9);
        EXPECT_NEAR(b->y - c.y0, c.want_dy, 1e-9);
        EXPECT_DOUBLE_EQ(m.ys, c.want_ys);
        EXPECT_EQ(m.horiz_hit, c.want_horiz);
        EXPECT_EQ(m.vert_hit, c.want_vert);
        EXPECT_EQ(m.vert_met, c.want_met);
    }
}

// Both cases run the same checks on the distance to the nearer side. Within 6 px the speed is
// turned inwards to at least 0.2, and since the mask reaches 4 px from its x, a distance of 4
// keeps it inside the room.
TEST(HumanoidKnockback, NeverPushesIntoASideOfTheRoom) {
    struct Case {
        const char* name;
        double x, xs;
    };
    for (const Case& c : {Case{"left", 12, -2}, Case{"right", kRoomW - 12, 2}}) {
        SCOPED_TRACE(c.name);
        BodyStage s;
        s.wall_floor();
        Walker* b = s.body(c.x, kFloorY - 10);
        b->body.mode = game::MODE_HIT;
        b->body.xs = c.xs;
        b->body.ys = -1;
        b->body.shield = 30;
        double nearest = 1e9;
        // Landing ends the knock-back and with it the loop; 40 frames only bound a body that never
        // lands.
        for (int f = 0; f < 40 && b->body.mode == game::MODE_HIT; ++f) {
            s.step();
            nearest = std::min({nearest, b->x, kRoomW - b->x});
            // The shield does not count down while the body is being knocked back, the landing
            // frame included.
            EXPECT_EQ(b->body.shield, 30);
            if (b->x < 6) {
                EXPECT_GE(b->body.xs, 0.2);
            }
            if (b->x > kRoomW - 6) {
                EXPECT_LE(b->body.xs, -0.2);
            }
        }
        EXPECT_GE(nearest, 4);
        EXPECT_LT(nearest, 6);
        EXPECT_EQ(b->body.mode, game::MODE_WALK);
        EXPECT_DOUBLE_EQ(b->y, kFloorY);
        EXPECT_GT(std::min(b->x, kRoomW - b->x), nearest);  // it was pushed back
    }
}

}  // namespace
