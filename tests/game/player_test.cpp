// The player on foot: the published state, the controls, the gun's rhythm, the stage clear,
// the shield blink, footsteps while riding and contacts after leaving play.
#include "game/player/player.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/framework/sound.hpp"
#include "game/framework/state.hpp"
#include "game/kinds.hpp"
#include "game/player/dropship.hpp"
#include "game/stage/solids.hpp"
#include "runtime/headless.hpp"
#include "support/humanoid_masks.hpp"
#include "support/sprites.hpp"

namespace {

constexpr rt::KindId kKiller = 9961;  // takes the player out of play when it touches it
constexpr rt::KindId kMover = 9962;   // a platform that really moves by its `moving`
constexpr double kFloorY = 150;
// fired() compares canfire with this number, so it has to equal what a shot leaves there; with any
// other value the tests would see no shots at the right frames.
constexpr int kFireRate = 6;

// A bare instance is enough for the followed marker, because the tests only look at where it has
// been put.
class Marker : public rt::Instance {};

class Killer : public rt::Instance {};
// Destroys the player in the middle of a frame. The object itself is freed only at the end of that
// frame, which is the situation the checkpoint test is about.
void killer_touches(Killer&, game::Player& p) {
    p.world().destroy(&p);
}

// Adds `moving` to its own x on every step, so it can slide out from under a player who no longer
// rides along.
class Mover : public game::Solid {
  public:
    void on_step() override { x += moving; }
};

// A headless stage with real solids, player and dropship kinds. Each case builds a new one, so
// held keys, game state and instances never carry over. The constructor fills both registries
// before creating the runtime from them, and binds the state before any test creates a player.
class PlayerStage {
  public:
    PlayerStage() {
        game::register_solid_kinds(kinds_);
        game::register_player_kinds(kinds_);
        game::register_dropship_kinds(kinds_);
        kinds_.add<Marker>(game::kPlayerFollow, "player_follow", rt::kNone);
        kinds_.add<Killer>(kKiller, "killer", rt::kNone);
        kinds_.collision<Killer, game::Player>(kKiller, game::kPlayer, &killer_touches);
        kinds_.add<Mover>(kMover, "mover", game::kPlatformBase);
        std::string err;
        // A constructor cannot use the ASSERT macros, which return from the function, so a failed
        // registration is reported here and the set-up carries on.
        EXPECT_TRUE(kinds_.finalise(err)) << err;
        // The one counter runs through the masks and then the sprites below, so that no two
        // sprites get the same id.
        int id = 1;
        test::add_humanoid_masks(sprites_, id);
        for (const char* pose :
             {game::kSprPlayerStand, game::kSprPlayerRun, game::kSprPlayerDuck,
              game::kSprPlayerStandFire, game::kSprPlayerDuckFire, game::kSprPlayerFireDiagUp,
              game::kSprPlayerFireUp, game::kSprPlayerJumpFire, game::kSprPlayerClimb,
              game::kSprPlayerClimbStop, game::kSprPlayerLadderFire, game::kSprPlayerHit,
              game::kSprPlayerLevelClear, game::kSprPlayerDropGun})
            add_sprite(id++, pose, 8, 16, 4, 16);
        // Its origin is the top-left corner, whereas the poses have theirs at the feet: a player
        // at y 150 stands exactly on a block created at y 150.
        add_sprite(id++, "block", 16, 8, 0, 0);
        add_sprite(id++, "ladder", 16, 8, 8, 0);
        add_sprite(id++, game::kSprCheckpointOff, 16, 16, 8, 16);
        add_sprite(id++, game::kSprCheckpointOn, 16, 16, 8, 16);
        h_ = std::make_unique<rt::Headless>(kinds_, sprites_, 360, 202, false);
        game::bind_state(world(), gs);
        world().set_room_size(480, 270);
        // The state keeps the marker's handle, not a pointer, so a test has to look it up in the
        // world again.
        gs.stage.follow_player = world().create(game::kPlayerFollow, 0, 0)->id;
    }
    void add_sprite(rt::SpriteId id, const std::string& name, int w, int h, int xo, int yo) {
        EXPECT_TRUE(sprites_.add(test::make_sprite(id, name, w, h, xo, yo)));
    }
    rt::World& world() { return h_->world(); }
    void step(int frames = 1) { h_->step(frames); }
    void hold(double key) { h_->hold(static_cast<int>(key)); }
    void release(double key) { h_->release(static_cast<int>(key)); }

    game::Player* player(double x = 100, double y = kFloorY) {
        return world().create_as<game::Player>(game::kPlayer, x, y);
    }
    // Here x and y are the block's top-left corner, and the scales count blocks of 16 by 8 px: an
    // xscale of 3 at x 80 covers 80 to 128.
    game::Solid* solid(rt::KindId kind, double x, double y, double xscale = 1, double yscale = 1) {
        auto* s = world().create_as<game::Solid>(kind, x, y);
        s->sprite_index = sprites_.find("block");
        s->image_xscale = xscale;
        s->image_yscale = yscale;
        return s;
    }
    // 30 blocks of 16 px span the room's whole 480 px width, and two of 8 px make the floor 16 px
    // deep.
    void wall_floor() { solid(game::kWallParent, 0, kFloorY, 30, 2); }
    // The sprite's origin is at the middle of its top edge, so x is the ladder's centre line. From
    // 60 to 150 the 8 px sprite is stretched 11.25 times.
    void ladder(double x, double top, double bottom) {
        rt::Instance* l = world().create(game::kLadder, x, top);
        l->sprite_index = sprites_.find("ladder");
        l->image_yscale = (bottom - top) / 8;
    }
    rt::SpriteId sprite(const char* name) const { return sprites_.find(name); }
    // Whether the player's shot went off in the last frame (a shot restarts the gun's period).
    static bool fired(const game::Player& p) { return p.canfire == kFireRate; }

    game::GameState gs;

  private:
    rt::KindRegistry kinds_;
    rt::SpriteRegistry sprites_;
    // Declared last and therefore destroyed first, while the registries and the state that it was
    // set up with still exist.
    std::unique_ptr<rt::Headless> h_;
};

// The player walks 1.5 px a frame from 100, so after two frames it is at 103 while the published x
// is still 101.5, its position before the second move.
TEST(Player, PublishesItsStateAtTheStartOfEachFrame) {
    PlayerStage s;
    s.wall_floor();
    game::Player* p = s.player();
    EXPECT_EQ(s.gs.stage.player_hits, 3);
    EXPECT_EQ(s.gs.stage.showLives, 1);
    // Set to 1 beforehand, so that the 0 expected below shows the field was really written during
    // the steps.
    s.gs.stage.play_in_veh = 1;
    s.hold(s.gs.opt.opt_key_right);
    s.step(2);
    EXPECT_DOUBLE_EQ(s.gs.stage.play_x, 101.5);  // where the second frame began
    EXPECT_DOUBLE_EQ(p->x, 103);
    EXPECT_DOUBLE_EQ(s.gs.stage.play_y, kFloorY);
    EXPECT_DOUBLE_EQ(s.gs.stage.play_hspeed, 1.5);
    EXPECT_EQ(s.gs.stage.play_in_veh, 0);
    EXPECT_EQ(s.gs.stage.play_ladder, 0);
    const rt::Instance* marker = s.world().find(s.gs.stage.follow_player);
    ASSERT_NE(marker, nullptr);
    EXPECT_DOUBLE_EQ(marker->x, 101.5);
    p->hits = 2;
    p->body.mode = game::MODE_CLIMB;
    // Placed at the player's current x, since the climbing mode was set by hand and needs a ladder
    // there to hold on to.
    s.ladder(p->x, 60, kFloorY);
    s.step();
    EXPECT_EQ(s.gs.stage.player_hits, 2);
    EXPECT_EQ(s.gs.stage.play_ladder, 1);
}

// Opposite keys do not cancel out: right wins over left, and down wins over up. The same values
// must be found in the player's body and in the intents shared through the world.
TEST(Player, KeysBecomeIntentsAndAreShared) {
    struct Case {
        const char* name;
        bool left, right, up, down;
        double lr, ud;
    };
    const Case cases[] = {
        {"left", true, false, false, false, -1, 0},
        {"right", false, true, false, false, 1, 0},
        {"left and right steer right", true, true, false, false, 1, 0},
        {"up", false, false, true, false, 0, -1},
        {"up and down duck", false, false, true, true, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerStage s;
        s.wall_floor();
        game::Player* p = s.player();
        if (c.left) s.hold(s.gs.opt.opt_key_left);
        if (c.right) s.hold(s.gs.opt.opt_key_right);
        if (c.up) s.hold(s.gs.opt.opt_key_up);
        if (c.down) s.hold(s.gs.opt.opt_key_down);
        s.step();
        EXPECT_EQ(p->body.lr, c.lr);
        EXPECT_EQ(p->body.ud, c.ud);
        const game::PlayerIntents& shared = game::player_intents(s.world());
        EXPECT_EQ(shared.lr, c.lr);
        EXPECT_EQ(shared.ud, c.ud);
        EXPECT_EQ(s.gs.stage.play_dir, c.lr);
    }
}

// Sixteen frames are enough for three shots, at 3, 9 and 15; the next would be due at 21.
TEST(Player, HoldingFireShootsEverySixthFrameFromTheThird) {
    PlayerStage s;
    s.wall_floor();
    game::Player* p = s.player();
    s.hold(s.gs.opt.opt_key_fire);
    std::vector<int> shots;
    for (int f = 1; f <= 16; ++f) {
        s.step();
        if (PlayerStage::fired(*p)) shots.push_back(f);
    }
    EXPECT_EQ(shots, (std::vector<int>{3, 9, 15}));
    EXPECT_EQ(game::player_intents(s.world()).fire, 1);
}

// While both keys are down no shot may go off, neither in the jump nor after landing. Once jump is
// let go, the first shot comes on frame 40 + 1 = 41 or 41 + 2 = 43. Both are odd, like the shots
// at 3, 9 and 15, so the wait depends on the frame in which jump is released.
TEST(Player, JumpAndFireTogetherNeverFire) {
    struct Case {
        int held;              // frames jump and fire are held together
        int first_shot_after;  // frames after jump is let go
    };
    for (const Case& c : {Case{40, 1}, Case{41, 2}}) {
        SCOPED_TRACE(c.held);
        PlayerStage s;
        s.wall_floor();
        game::Player* p = s.player();
        s.hold(s.gs.opt.opt_key_fire);
        s.hold(s.gs.opt.opt_key_jump);
        for (int f = 0; f < c.held; ++f) {
            s.step();
            ASSERT_FALSE(PlayerStage::fired(*p)) << "frame " << f + 1;
        }
        ASSERT_EQ(p->body.mode, game::MODE_WALK);  // it jumped once and has landed
        s.release(s.gs.opt.opt_key_jump);
        int shot = 0;
        // Stops at the first shot. If none comes within three frames, shot stays 0 and matches
        // neither case.
        for (int f = 1; f <= 3 && shot == 0; ++f) {
            s.step();
            if (PlayerStage::fired(*p)) shot = f;
        }
        EXPECT_EQ(shot, c.first_shot_after);
    }
}

// Starts halfway up a ladder, 30 px above the floor. Normally the player drops off in the first
// frame and ends in the clear pose at the same x, although right is held. With jumppress set, it
// is still climbing at y 120 after 61 frames.
TEST(Player, StageClearOnALadder) {
    struct Case {
        const char* name;
        double jumppress;  // jump still held from before the clear
        bool stays_on_ladder;
    };
    for (const Case& c : {Case{"lets go, lands, poses", 0, false},
                          Case{"jump held: stays on the ladder", 1, true}}) {
        SCOPED_TRACE(c.name);
        PlayerStage s;
        s.wall_floor();
        s.ladder(100, 60, kFloorY);
        game::Player* p = s.player(100, 120);
        p->body.mode = game::MODE_CLIMB;
        // Written straight into the body, without holding the jump key, to give the state a press
        // before the clear would have left.
        p->body.jumppress = c.jumppress;
        s.gs.stage.level_cleared = 1;
        s.hold(s.gs.opt.opt_key_right);  // ignored once the stage is cleared
        s.step();
        EXPECT_EQ(p->body.mode, c.stays_on_ladder ? game::MODE_CLIMB : game::MODE_JUMP);
        s.step(60);
        if (c.stays_on_ladder) {
            EXPECT_EQ(p->body.mode, game::MODE_CLIMB);
            EXPECT_DOUBLE_EQ(p->y, 120);
            continue;
        }
        EXPECT_EQ(p->body.mode, game::MODE_WALK);
        EXPECT_DOUBLE_EQ(p->y, kFloorY);
        EXPECT_DOUBLE_EQ(p->x, 100);
        EXPECT_EQ(p->sprite_index, s.sprite(game::kSprPlayerLevelClear));
    }
}

// There is no floor in this stage, so once the platform has gone nothing is under the player. It
// must neither fall nor be carried along after the clear.
TEST(Player, ClearPoseHangsOnWhenItsMovingPlatformLeaves) {
    PlayerStage s;
    auto* mover = s.world().create_as<Mover>(kMover, 80, 100);
    mover->sprite_index = s.sprite("block");
    mover->image_xscale = 3;
    mover->moving = 1;
    game::Player* p = s.player(100, 100);
    s.step(2);  // riding
    const double x = p->x;
    s.gs.stage.level_cleared = 1;
    // Over 92 frames in all, 1 px each, the platform's left edge goes from 80 to 172, well past
    // the player.
    s.step(90);  // the platform is far away by now
    EXPECT_GT(mover->x, x + 40);
    EXPECT_DOUBLE_EQ(p->x, x);
    EXPECT_DOUBLE_EQ(p->y, 100);
    EXPECT_EQ(p->body.mode, game::MODE_WALK);
    EXPECT_EQ(p->sprite_index, s.sprite(game::kSprPlayerLevelClear));
}

// No key is held, so the steps come from being carried: one in the first frame and then one every
// ten. At 0.5 px a frame, 25 frames take the player from 100 to 112.5.
TEST(Player, FootstepsWhileCarriedByAMovingPlatform) {
    PlayerStage s;
    game::Solid* plat = s.solid(game::kPlatformBase, 60, 100, 8);
    plat->moving = 0.5;
    game::Player* p = s.player(100, 100);
    std::vector<int> steps;
    for (int f = 1; f <= 25; ++f) {
        s.step();
        // A reference into the state. The full lockout value marks a sound started in this very
        // frame; clearing it afterwards keeps an old lockout from being counted or getting in the
        // way of the next step.
        int& lock = s.gs.sound.sfx_playing[game::SFX_FOOTSTEP];
        if (lock == game::kSfxLockoutFrames) steps.push_back(f);
        lock = 0;
    }
    EXPECT_EQ(steps, (std::vector<int>{1, 11, 21}));
    EXPECT_DOUBLE_EQ(s.gs.stage.play_hspeed, 0.5);
    EXPECT_EQ(s.gs.stage.player_on_plat, plat->id);
    EXPECT_DOUBLE_EQ(p->x, 112.5);
}

TEST(Player, ShieldBlinksAfterAHit) {
    PlayerStage s;
    s.wall_floor();
    game::Player* p = s.player();
    // What a damaging hit leaves (without its knock-back).
    p->hiteffect = game::kPlayerHitFlash;
    p->body.shield = 60;
    p->shield_blink_curr = 0;
    std::vector<int> white;
    // Runs ten frames past the 60 of the shield, so that a fourth blink, which would be due at
    // frame 62, would be noticed.
    for (int f = 1; f <= 70; ++f) {
        s.step();
        if (p->hiteffect > 0) white.push_back(f);
    }
    std::vector<int> want;
    // Ten white frames and ten normal ones by turns: 2 to 11, 22 to 31 and 42 to 51.
    for (int start : {2, 22, 42})
        for (int f = start; f < start + 10; ++f) want.push_back(f);
    EXPECT_EQ(white, want);
    EXPECT_EQ(p->shield_blink, 0);
}

// The checkpoint stands right where the player does and is switched on by the touch, unless the
// player was destroyed earlier in the same frame.
TEST(Player, ALeftPlayerTouchesNoCheckpoint) {
    struct Case {
        const char* name;
        bool killer;
        int want_on;
    };
    for (const Case& c : {Case{"in play", false, 1}, Case{"taken out first", true, 0}}) {
        SCOPED_TRACE(c.name);
        PlayerStage s;
        s.wall_floor();
        if (c.killer) {
            // The block covers x 96 to 112 and y 142 to 150, so it overlaps the player's feet from
            // the start.
            rt::Instance* k = s.world().create(kKiller, 96, kFloorY - 8);
            k->sprite_index = s.sprite("block");
        }
        const rt::Handle player = s.player()->id;
        auto* cp = s.world().create_as<game::Checkpoint>(game::kCheckpoint, 100, kFloorY);
        s.step();
        // A destroyed player is freed at the end of the frame: ask the world by handle.
        EXPECT_EQ(s.world().exists(player), !c.killer);
        EXPECT_EQ(cp->on, c.want_on);
    }
}

}  // namespace
