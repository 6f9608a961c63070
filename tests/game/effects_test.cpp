// The generic effect kinds: fragments bouncing, capping their fall and ending; the one-shots
// and trail pieces ending with their animation; the sprite holders; the shot-landing flash.
#include "game/combat/effects.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "game/framework/state.hpp"
#include "game/kinds.hpp"
#include "game/stage/solids.hpp"
#include "runtime/headless.hpp"
#include "support/sprites.hpp"

namespace {

// Runs effect kinds in a headless world and compares what the steps leave behind with tables of
// expected results. The fixture registers kinds and sprites, builds the world from those
// registries and then binds the game state to it. A typical case creates an instance, sets its
// fields by hand, steps the world and asks by handle whether the instance still exists. Cases of
// one test share a world, so what a case makes is destroyed before the next begins.
constexpr rt::KindId kMaker = 9970;      // throws one fragment from its first step
constexpr rt::SpriteId kSprPiece = 500;  // 4 by 4, origin in the middle, 4 frames
constexpr rt::SpriteId kSprLong = 501;   // 4 by 4, origin in the middle, 9 frames
constexpr rt::SpriteId kSprSolid = 502;  // 32 by 8, origin top-left
constexpr rt::SpriteId kSprFlash = 510;  // the four flash sprites from here on
constexpr double kEps = 1e-9;
// A marker that is compared but not written to a fragment. Zero could not serve, since a pull of 0
// is a real setting.
constexpr double kDefaultGravity = -1;  // in a case: keep the fragment's own pull

// Throws a fragment with the given motion from its first step, as an enemy's death does.
class Maker : public rt::Instance {
  public:
    double vspeed0 = 0, gravity0 = kDefaultGravity;
    rt::Handle made = rt::kNoone;
    void on_step() override {
        if (made != rt::kNoone) return;
        // Creating the fragment inside a step puts it into a frame already under way, so it can
        // move before its own step has had a chance to limit its speed.
        rt::Instance* f = world().create(game::kFragment, x, y);
        f->sprite_index = kSprPiece;
        f->set_vspeed(vspeed0);
        if (gravity0 != kDefaultGravity) f->gravity = gravity0;
        made = f->id;
    }
};

class Effects : public ::testing::Test {
  protected:
    void SetUp() override {
        game::register_effect_kinds(kinds_);
        game::register_solid_kinds(kinds_);
        kinds_.add<Maker>(kMaker, "maker", rt::kNone);
        std::string err;
        ASSERT_TRUE(kinds_.finalise(err)) << err;
        add_sprite(kSprPiece, "spr_test_piece", 4, 4, 2, 2, 4);
        add_sprite(kSprLong, "spr_test_long", 4, 4, 2, 2, 9);
        add_sprite(kSprSolid, "spr_test_solid", 32, 8, 0, 0, 1);
        const char* flashes[] = {game::kSprHitFlashA, game::kSprHitFlashB, game::kSprHitFlashDiagA,
                                 game::kSprHitFlashDiagB};
        // The array order fixes the ids: 510 and 511 are the straight pair, 512 and 513 the
        // diagonal one. ShotLandingFlashFacesTheShot relies on that split.
        for (int i = 0; i < 4; ++i) add_sprite(kSprFlash + i, flashes[i], 12, 9, 11, 4, 4);
        h_ = std::make_unique<rt::Headless>(kinds_, sprites_, 360, 202, false);
        game::bind_state(world(), gs_);
        world().set_room_size(360, 4000);
        world().report = [this](const std::string& m) { messages_.push_back(m); };
    }
    rt::World& world() { return h_->world(); }

    void add_sprite(rt::SpriteId id, const char* name, int w, int h, int xo, int yo, int frames) {
        ASSERT_TRUE(sprites_.add(test::make_sprite(id, name, w, h, xo, yo, frames)));
    }
    // A still fragment (no pull) of sprite `spr` at (x, y).
    game::Fragment* still_fragment(double x, double y, rt::SpriteId spr = kSprPiece) {
        auto* f = world().create_as<game::Fragment>(game::kFragment, x, y);
        f->sprite_index = spr;
        f->gravity = 0;
        return f;
    }

    // Declared before h_, so the registries and gs_ are built before the world and destroyed after
    // it.
    rt::KindRegistry kinds_;
    rt::SpriteRegistry sprites_;
    game::GameState gs_;
    std::unique_ptr<rt::Headless> h_;
    std::vector<std::string> messages_;
};

// The pull is expected within 2 degrees of 270, which is downwards. Twenty fragments give a value
// outside the ranges more chances to show than one would.
TEST_F(Effects, FragmentStartsWithItsOwnPullAndAStoppedFrame) {
    for (int i = 0; i < 20; ++i) {
        rt::Instance* f = world().create(game::kFragment, 100, 100);
        EXPECT_GE(f->gravity, 0.05);
        EXPECT_LT(f->gravity, 0.06);
        EXPECT_GE(f->gravity_direction, 268);
        EXPECT_LT(f->gravity_direction, 272);
        EXPECT_EQ(f->image_speed, 0);
        world().destroy(f);
    }
}

// The fragment overlaps a solid whose top is at y 98; one frame is run.
TEST_F(Effects, FragmentBouncesOffWhatItFallsOnto) {
    struct Case {
        const char* name;
        rt::KindId solid;  // rt::kNone: open air
        double vspeed, hspeed;
        bool gone;
        double vspeed_after, hspeed_after;
    };
    const Case cases[] = {
        {"lands on a platform at 3", game::kPlatformBase, 3, 2, false, -1, 1.4},
        {"lands on a wall at 3", game::kWallParent, 3, -2, false, -1, -1.4},
        {"lands at 1.5: too soft", game::kPlatformBase, 1.5, 2, true, 0, 0},
        {"rising through a platform", game::kPlatformBase, -1, 2, false, -1, 2},
        {"open air", rt::kNone, 2, 1, false, 2, 1},
    };
    for (const Case& c : cases) {
        rt::Instance* solid = nullptr;
        if (c.solid != rt::kNone) {
            // The solid covers x 90 to 122 and y 98 to 106, the fragment 98 to 102 on both axes.
            // They overlap before the frame's move and still do after it.
            solid = world().create(c.solid, 90, 98);
            solid->sprite_index = kSprSolid;
        }
        game::Fragment* f = still_fragment(100, 100);
        f->set_vspeed(c.vspeed);
        f->set_hspeed(c.hspeed);
        // Copied before the step so that existence can be asked without going through f.
        const rt::Handle id = f->id;
        h_->step();
        ASSERT_EQ(!world().exists(id), c.gone) << c.name;
        if (!c.gone) {
            EXPECT_NEAR(f->vspeed(), c.vspeed_after, kEps) << c.name;
            EXPECT_NEAR(f->hspeed(), c.hspeed_after, kEps) << c.name;
            world().destroy(f);
        }
        if (solid) world().destroy(solid);
    }
}

// Every frame, whether the fragment was made before the frame or during a step, with its own
// pull or a strong one: it never falls more than 3 pixels a frame, and it reaches 3.
TEST_F(Effects, FragmentFallIsCappedEveryFrame) {
    struct Case {
        const char* name;
        bool made_in_step;
        double vspeed, gravity;
    };
    const Case cases[] = {
        {"made before the frame, strong pull", false, 2.9, 0.2},
        {"made before the frame, own pull", false, 0, kDefaultGravity},
        {"thrown down fast during a step", true, 5, kDefaultGravity},
        {"thrown just under the cap during a step", true, 2.98, 0.2},
    };
    constexpr int kFrames = 120;
    for (const Case& c : cases) {
        rt::Handle id = rt::kNoone;
        Maker* maker = nullptr;
        if (c.made_in_step) {
            maker = world().create_as<Maker>(kMaker, 100, 50);
            maker->vspeed0 = c.vspeed;
            maker->gravity0 = c.gravity;
        } else {
            rt::Instance* f = world().create(game::kFragment, 100, 50);
            f->sprite_index = kSprPiece;
            f->set_vspeed(c.vspeed);
            if (c.gravity != kDefaultGravity) f->gravity = c.gravity;
            id = f->id;
        }
        // Both ways of making the fragment start it at y 50, so the first difference includes a
        // move made in the frame of its creation.
        double last_y = 50, fall = 0;
        for (int i = 0; i < kFrames; ++i) {
            h_->step();
            if (maker) id = maker->made;
            rt::Instance* f = world().find(id);
            ASSERT_NE(f, nullptr) << c.name << " frame " << i;
            fall = f->y - last_y;
            last_y = f->y;
            // Distance and speed are checked separately: a speed trimmed after the move would look
            // right although the fragment had already gone too far.
            EXPECT_LE(fall, game::kFragmentMaxFall + kEps) << c.name << " frame " << i;
            EXPECT_LE(f->vspeed(), game::kFragmentMaxFall + kEps) << c.name << " frame " << i;
        }
        // fall holds the last frame's distance, which has to equal the cap, so a limit that is too
        // tight fails as well.
        EXPECT_NEAR(fall, game::kFragmentMaxFall, kEps) << c.name;
        world().destroy(id);
        if (maker) world().destroy(maker);
    }
}

// The degrade cases fit a quarter of a sprite frame per step: 32 steps reach 8.0 and the 33rd
// passes it with 8.25, while 16 steps reach 4.0, the end of the shorter sprite. From y 3996 the
// fall gives 3999, then 4002, past the room's height of 4000.
TEST_F(Effects, FragmentEndsAsItsMakerSaid) {
    struct Case {
        const char* name;
        double die, degrade;
        int alarm;
        rt::SpriteId spr;
        double y, vspeed;
        int alive_after, gone_after;  // frames; gone_after -1: still there at alive_after
    };
    const Case cases[] = {
        {"die countdown", 5, 0, -1, kSprPiece, 100, 0, 4, 5},
        {"alarm 0", -1, 0, 5, kSprPiece, 100, 0, 4, 5},
        {"degrades past frame 8", -1, 1, -1, kSprLong, 100, 0, 32, 33},
        {"degrades through a shorter sprite", -1, 1, -1, kSprPiece, 100, 0, 15, 16},
        {"nothing set: lives on", -1, 0, -1, kSprPiece, 100, 0, 600, -1},
        {"falls out of the room", -1, 0, -1, kSprPiece, 3996, 3, 0, 2},
    };
    for (const Case& c : cases) {
        game::Fragment* f = still_fragment(100, c.y, c.spr);
        f->die = c.die;
        f->degrade = c.degrade;
        f->alarm[0] = c.alarm;
        f->set_vspeed(c.vspeed);
        const rt::Handle id = f->id;
        h_->step(c.alive_after);
        EXPECT_TRUE(world().exists(id)) << c.name;
        if (c.gone_after >= 0) {
            h_->step(c.gone_after - c.alive_after);
            EXPECT_FALSE(world().exists(id)) << c.name;
        }
        world().destroy(id);
    }
}

// A still fragment trailing a 4-frame sprite: pieces around it, one depth behind, near its
// frame, and never more at once than one piece's life at the slowest speed allows.
TEST_F(Effects, FragmentTrailPiecesStayFewAndNearby) {
    game::Fragment* f = still_fragment(100, 100);
    f->trail = kSprPiece;
    f->image_index = 1;
    f->depth = 10;
    // The bound counts from frame 0, where 4 / 0.4 gives 10 steps, although the fragment here
    // shows frame 1.
    constexpr int kMostAlive = 11;  // 4 frames at 0.4 frames a frame, plus the newest
    for (int i = 0; i < 60; ++i) {
        h_->step();
        const auto pieces = world().all(game::kLazerTrail);
        ASSERT_FALSE(pieces.empty());
        ASSERT_LE(static_cast<int>(pieces.size()), kMostAlive);
        for (rt::Instance* p : pieces) {
            EXPECT_EQ(p->sprite_index, kSprPiece);
            EXPECT_EQ(p->depth, 11);
            EXPECT_LE(std::abs(p->x - 100), 0.5);
            EXPECT_LE(std::abs(p->y - 100), 0.5);
            EXPECT_EQ(std::abs(p->image_xscale), 1);
            EXPECT_EQ(std::abs(p->image_yscale), 1);
        }
    }
}

// Sprite of 4 frames from frame 1 at half speed: the animation ends in the sixth frame.
TEST_F(Effects, OneShotsEndWithTheirAnimation) {
    struct Case {
        const char* name;
        rt::KindId kind;
        rt::SpriteId spr;
        double speed;
        int alive_after, gone_after;
    };
    const Case cases[] = {
        {"thing_end_animation", game::kThingEndAnimation, kSprPiece, 0.5, 5, 6},
        {"eff_gunblaze", game::kEffGunblaze, kSprPiece, 0.5, 5, 6},
        {"anim_end_die", game::kAnimEndDie, kSprPiece, 0.5, 5, 6},
        {"lazer_trail", game::kLazerTrail, kSprPiece, 0.5, 5, 6},
        {"one-shot without a sprite", game::kThingEndAnimation, rt::kNone, 0.5, 0, 1},
        {"trail without a sprite", game::kLazerTrail, rt::kNone, 0.5, 0, 1},
        {"trail with a stopped animation", game::kLazerTrail, kSprPiece, 0, 0, 1},
    };
    for (const Case& c : cases) {
        rt::Instance* a = world().create(c.kind, 100, 100);
        a->sprite_index = c.spr;
        a->image_index = 1;
        a->image_speed = c.speed;
        const rt::Handle id = a->id;
        h_->step(c.alive_after);
        EXPECT_TRUE(world().exists(id)) << c.name;
        h_->step(c.gone_after - c.alive_after);
        EXPECT_FALSE(world().exists(id)) << c.name;
        world().destroy(id);
    }
}

// The alarm decides here: set to 10, it leaves the holder for nine steps and ends it in the tenth.
// At -1 it is off.
TEST_F(Effects, SpriteHoldersLastUntilTheirAlarm) {
    struct Case {
        const char* name;
        rt::KindId kind;
        int alarm;
        int alive_after, gone_after;  // gone_after -1: still there
    };
    const Case cases[] = {
        {"thing with an alarm", game::kThing, 10, 9, 10},
        {"thing without one", game::kThing, -1, 600, -1},
        {"thing_outline with an alarm", game::kThingOutline, 10, 9, 10},
    };
    for (const Case& c : cases) {
        rt::Instance* t = world().create(c.kind, 100, 100);
        t->sprite_index = kSprPiece;
        t->alarm[0] = c.alarm;
        const rt::Handle id = t->id;
        h_->step(c.alive_after);
        EXPECT_TRUE(world().exists(id)) << c.name;
        if (c.gone_after >= 0) {
            h_->step(c.gone_after - c.alive_after);
            EXPECT_FALSE(world().exists(id)) << c.name;
        }
        world().destroy(id);
    }
}

// At 0 degrees the direction shows as a mirrored xscale; at 90 the image is turned instead, and
// xscale stays 1 even with direction -1. The diagonal has its own sprites and is not turned.
// Sprite, flip and y may differ between calls, hence ten per case.
TEST_F(Effects, ShotLandingFlashFacesTheShot) {
    struct Case {
        int angle;
        double dir;
        std::set<rt::SpriteId> sprites;
        double xscale, image_angle;
        bool may_flip;
    };
    const Case cases[] = {
        {0, -1, {kSprFlash, kSprFlash + 1}, -1, 0, true},
        {45, 1, {kSprFlash + 2, kSprFlash + 3}, 1, 0, false},
        {90, -1, {kSprFlash, kSprFlash + 1}, 1, 90, true},
    };
    for (const Case& c : cases) {
        for (int i = 0; i < 10; ++i) {
            rt::Instance* f = game::spr_gun_hit(world(), 100, 100, c.angle, c.dir);
            ASSERT_NE(f, nullptr) << c.angle;
            EXPECT_EQ(f->kind, game::kEffGunblaze);
            EXPECT_TRUE(c.sprites.count(f->sprite_index)) << c.angle;
            EXPECT_EQ(f->image_xscale, c.xscale) << c.angle;
            EXPECT_EQ(f->image_angle, c.image_angle) << c.angle;
            if (c.may_flip)
                EXPECT_EQ(std::abs(f->image_yscale), 1) << c.angle;
            else
                EXPECT_EQ(f->image_yscale, 1) << c.angle;
            EXPECT_EQ(f->x, 101) << c.angle;
            EXPECT_GE(f->y, 100) << c.angle;
            EXPECT_LT(f->y, 102) << c.angle;
            EXPECT_EQ(f->image_speed, 0.5) << c.angle;
            // Destroyed at once so that the final count shows whether the refused angle created
            // anything.
            world().destroy(f);
        }
    }
    // An angle of 30 is refused with one message. The total of one also shows that the 30 calls
    // before it reported nothing.
    EXPECT_EQ(game::spr_gun_hit(world(), 100, 100, 30, 1), nullptr);
    EXPECT_EQ(messages_.size(), 1u);
    EXPECT_EQ(world().count(game::kEffGunblaze), 0);
}

}  // namespace
