// The riflemen and the red soldier: bursts by kind and skill, accelerating shots, the spacer
// rule between fellows, the fire block, the muzzle test, ducked and ladder shots, a burst held
// off the camera, the red walkers' ladder and marker chances, their jumps, their floors, the
// wake from rest by every source, and the sight of a player ahead.
#include "game/enemies/riflemen.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "game/combat/bullets.hpp"
#include "game/enemies/enemy_base.hpp"
#include "game/enemies/enemy_hit.hpp"
#include "game/framework/game_control.hpp"
#include "game/framework/state.hpp"
#include "game/kinds.hpp"
#include "game/player/player.hpp"
#include "game/stage/solids.hpp"
#include "support/game_world.hpp"
#include "support/room_json.hpp"

namespace {

constexpr double kFloorY = 150;
constexpr double kLedgeY = 110;  // a platform the player stands on, out of the bullets' way
constexpr int kRoomW = 800, kRoomH = 300;

class RifleStage {
  public:
    explicit RifleStage(double skill = 1) {
        world().set_room_size(kRoomW, kRoomH);
        world().random().reseed(7);
        game_.gs.opt.opt_skill = skill;
        game_.gs.view.VIEW_L = 0;
        game_.gs.view.VIEW_R = kRoomW;
    }
    rt::World& world() { return game_.world(); }
    game::GameState& gs() { return game_.gs; }
    std::vector<std::string>& messages() { return game_.messages; }

    rt::Instance* solid(rt::KindId kind, double x0, double x1, double y, double cell) {
        rt::Instance* s = world().create(kind, x0, y);
        s->image_xscale = (x1 - x0) / cell;
        return s;
    }
    rt::Instance* floor(double x0, double x1, double y = kFloorY) {
        return solid(game::kWall1, x0, x1, y, 16);
    }
    rt::Instance* platform(double x0, double x1, double y = kFloorY) {
        return solid(game::kPlatG1A, x0, x1, y, 8);
    }
    rt::Instance* wall(double x, double top, double bottom) {
        rt::Instance* s = world().create(game::kWall1, x, top);
        s->image_yscale = (bottom - top) / 16;
        return s;
    }
    game::HumanEnemy* soldier(rt::KindId kind, double x, double dir, double y = kFloorY) {
        auto* e = world().create_as<game::HumanEnemy>(kind, x, y);
        e->dir = dir;
        e->image_xscale = dir;
        return e;
    }
    // The player on a ledge above and ahead of the soldiers: alive, in reach, out of the line.
    game::Player* player(double x, double y = kLedgeY, bool ledge = true) {
        if (ledge) platform(x - 16, x + 16, y);
        return world().create_as<game::Player>(game::kPlayer, x, y);
    }
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            game_.step();
            ++frame_;
            for (rt::Instance* b : world().all(game::kLazerFire)) {
                if (!seen_.insert(b->id).second) continue;
                auto* shot = static_cast<game::LazerFire*>(b);
                auto* sp = world().find_as<game::BulletSpacer>(shot->mySpacer);
                shots.push_back({frame_, sp ? sp->parent_id : rt::kNoone, b->x, b->y, b});
            }
        }
    }
    struct Shot {
        int frame;
        rt::Handle shooter;
        double x, y;
        rt::Instance* bullet;  // valid only in the frame it was found
    };
    std::vector<Shot> shots;
    std::vector<int> frames_of(rt::Handle shooter) const {
        std::vector<int> out;
        for (const Shot& s : shots)
            if (s.shooter == shooter) out.push_back(s.frame);
        return out;
    }
    int frame() const { return frame_; }

  private:
    test::GameWorld game_{{}};
    std::set<rt::Handle> seen_;
    int frame_ = 0;
};

// --- Bursts --------------------------------------------------------------------------------

struct BurstCase {
    rt::KindId kind;
    double skill;
    int shots, spacing, reload;
};

// Alerted, in view and reloaded: the burst's shots from the first frame, evenly spaced, then
// the reload (scaled by skill on the stage's first frame) before the next burst's first shot.
TEST(RiflemenBurst, ShotsSpacingAndReloadByKindAndSkill) {
    const BurstCase cases[] = {
        {game::kEnemy3, 1, 3, 11, 63},        {game::kEnemy3a, 1, 4, 11, 63},
        {game::kEnemy5, 1, 3, 7, 63},         {game::kEnemy5a, 1, 4, 7, 63},
        {game::kEnemyOfficer, 0, 3, 11, 180}, {game::kEnemyOfficer, 1, 4, 11, 126},
        {game::kEnemyOfficer, 2, 4, 11, 103}, {game::kEnemy3, 0, 3, 11, 90},
        {game::kEnemy3, 2, 3, 11, 52},        {game::kEnemy4, 1, 4, 6, 84},
    };
    for (const BurstCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.kind) + " at skill " + std::to_string(c.skill));
        RifleStage s(c.skill);
        s.floor(0, kRoomW);
        s.player(700);
        game::HumanEnemy* e = s.soldier(c.kind, 100, 1);
        game::set_skill_changes(s.world());
        const int want = 2 * c.shots;
        for (int f = 0; f < 400 && static_cast<int>(s.frames_of(e->id).size()) < want; ++f) {
            e->alert = game::kAlertFull;
            s.step();
        }
        const std::vector<int> at = s.frames_of(e->id);
        ASSERT_EQ(static_cast<int>(at.size()), want);
        EXPECT_EQ(at[0], 1);
        for (int i = 1; i < c.shots; ++i) {
            EXPECT_EQ(at[i] - at[i - 1], c.spacing);
            EXPECT_EQ(at[c.shots + i] - at[c.shots + i - 1], c.spacing);
        }
        EXPECT_EQ(at[c.shots] - at[c.shots - 1], c.reload);
    }
}

// The red soldier's shots start at the lowest speed and gain the same each frame up to a top
// that every skill shares; a rifleman's keep their skill-scaled speed.
TEST(RiflemenBurst, AcceleratingShotsBySkill) {
    for (double skill : {0.0, 1.0, 2.0}) {
        SCOPED_TRACE(skill);
        RifleStage s(skill);
        s.floor(0, kRoomW);
        s.player(700);
        game::HumanEnemy* e = s.soldier(game::kEnemy4, 100, 1);
        e->alert = game::kAlertFull;
        s.step();
        ASSERT_EQ(s.shots.size(), 1u);
        auto* b = static_cast<game::LazerFire*>(s.shots[0].bullet);
        const rt::Handle id = b->id;
        double last = 0;
        for (int f = 1; f <= 140; ++f) {
            s.step();
            b = s.world().find_as<game::LazerFire>(id);
            ASSERT_NE(b, nullptr) << "frame " << f;
            const double want = std::min(1 + 0.019 * f, 2.394);
            if (f < 70) {
                EXPECT_NEAR(b->speed(), want, 1e-6) << "frame " << f;
            }
            last = b->speed();
        }
        EXPECT_GE(last, 2.375);
        EXPECT_LT(last, 2.375 + 0.019);
    }
}

// Lobbed shots leave 30 to 33 degrees above the horizontal toward the facing, with gravity and
// no muzzle flash.
TEST(RiflemenBurst, LobsClimbTowardTheFacing) {
    for (double dir : {1.0, -1.0}) {
        SCOPED_TRACE(dir);
        RifleStage s;
        s.floor(0, kRoomW);
        s.player(dir > 0 ? 700 : 100);
        game::HumanEnemy* e = s.soldier(game::kEnemy3, 400, dir);
        e->mortar = 1;
        e->mortarang = 30;
        e->mortarangrand = 3;
        e->bulletbatch = e->bulletbatchleft = 40;
        e->bulletbatchdiffmax = 0;
        double lo = 999, hi = -999;
        for (int f = 0; f < 40; ++f) {
            e->alert = game::kAlertFull;
            s.step();
            for (const auto& shot : s.shots) {
                if (shot.frame != s.frame()) continue;
                auto* b = static_cast<game::LazerFire*>(shot.bullet);
                // Up from the horizontal toward the facing, before gravity bends it.
                const double up = dir > 0 ? b->direction() : 180 - b->direction();
                lo = std::min(lo, up);
                hi = std::max(hi, up);
                EXPECT_DOUBLE_EQ(b->gravity, 0.02);
            }
        }
        EXPECT_GE(s.shots.size(), 30u);
        EXPECT_GE(lo, 29);  // a frame of gravity may bend it a little
        EXPECT_LT(hi, 33);
        EXPECT_GT(hi - lo, 1.5);  // the random part is drawn
        EXPECT_EQ(s.world().count(game::kEffGunblaze), 0);
    }
}

// A burst waits while another shooter's spacer touches the shooter, whether or not its own
// touches it too; its own alone never holds it.
TEST(RiflemenBurst, SpacersOfOthersHoldTheShot) {
    struct Case {
        const char* what;
        bool own, other;
        bool fires;
    };
    const Case cases[] = {
        {"none", false, false, true},
        {"its own", true, false, true},
        {"a fellow's", false, true, false},
        {"its own and a fellow's", true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RifleStage s;
        s.floor(0, kRoomW);
        s.player(700);
        game::HumanEnemy* e = s.soldier(game::kEnemy3, 200, 1);
        game::HumanEnemy* fellow = s.soldier(game::kEnemy3, 100, 1);
        fellow->alert = 0;
        auto spacer = [&](rt::Handle parent) {
            auto* sp = s.world().create_as<game::BulletSpacer>(game::kBulletSpacer, e->x, e->y - 6);
            sp->parent_id = parent;
        };
        if (c.own) spacer(e->id);
        if (c.other) spacer(fellow->id);
        e->alert = game::kAlertFull;
        s.step();
        EXPECT_EQ(s.frames_of(e->id).size(), c.fires ? 1u : 0u);
        EXPECT_EQ(e->body.batchfiring, 1);  // the burst has started either way
    }
}

// Two riflemen in a row facing the player: the rear one's shots pass over the front one, whose
// own shots wait meanwhile; both fire whole bursts.
TEST(RiflemenBurst, TwoInARowTakeTurns) {
    RifleStage s;
    s.floor(0, kRoomW);
    s.player(700);
    game::HumanEnemy* rear = s.soldier(game::kEnemy3, 200, 1);
    game::HumanEnemy* front = s.soldier(game::kEnemy3, 216, 1);
    game::set_skill_changes(s.world());
    for (int f = 0; f < 200; ++f) {
        rear->alert = front->alert = game::kAlertFull;
        // A spacer of the rear one over the front one when the front one's turn comes.
        bool rear_over_front = false;
        for (rt::Instance* i :
             s.world().instance_place_list(*front, front->x, front->y, game::kBulletSpacer))
            rear_over_front =
                rear_over_front || static_cast<game::BulletSpacer*>(i)->parent_id == rear->id;
        const size_t before = s.frames_of(front->id).size();
        s.step();
        if (rear_over_front) {
            EXPECT_EQ(s.frames_of(front->id).size(), before) << "frame " << s.frame();
        }
    }
    const std::vector<int> r = s.frames_of(rear->id), fr = s.frames_of(front->id);
    ASSERT_GE(r.size(), 6u);
    ASSERT_GE(fr.size(), 6u);
    EXPECT_EQ(r[0], 1);
    // The front one's second shot was held while the rear one's first bullet passed over it.
    EXPECT_GT(fr[1] - fr[0], 11);
}

// A solid just ahead of the muzzle stops a burst from starting; at the lobber's muzzle height
// 8 px higher too.
TEST(RiflemenBurst, SolidAheadStopsTheStart) {
    struct Case {
        const char* what;
        double wall_gap;  // px from the soldier's x to the wall's face; 0: no wall
        bool lobber;
        bool fires;
    };
    const Case cases[] = {
        {"open", 0, false, true},
        {"wall close ahead", 6, false, false},
        {"wall further on", 20, false, true},
        {"lobber, wall close ahead", 6, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RifleStage s;
        s.floor(0, kRoomW);
        s.player(700);
        game::HumanEnemy* e = s.soldier(game::kEnemy3, 200, 1);
        if (c.wall_gap > 0) s.wall(200 + c.wall_gap, kFloorY - 48, kFloorY);
        if (c.lobber) e->mortar = 1;
        e->alert = game::kAlertFull;
        s.step();
        EXPECT_EQ(e->body.batchfiring == 1 || !s.frames_of(e->id).empty(), c.fires);
    }
}

// Ducked shots leave 2 px lower, at a ducking or a lower player; standing shots at y - 6
// (y - 5 for the veterans); a shot from a ladder at y - 5.
TEST(RiflemenBurst, ShotHeightByPose) {
    struct Case {
        const char* what;
        rt::KindId kind;
        double player_y;
        bool player_ducks, on_ladder;
        double lift;  // px above the feet the shot leaves
    };
    const Case cases[] = {
        {"player level", game::kEnemy3, kFloorY, false, false, 6},
        {"player level, veteran", game::kEnemy3a, kFloorY, false, false, 5},
        {"player ducking", game::kEnemy3, kFloorY, true, false, 4},
        {"player lower", game::kEnemy3, kFloorY + 40, false, false, 4},
        {"player higher", game::kEnemy3, kLedgeY, false, false, 6},
        {"on a ladder", game::kEnemy3, kFloorY, false, true, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RifleStage s;
        s.floor(0, kRoomW);
        if (c.player_y > kFloorY) s.floor(600, 700, c.player_y);
        // The soldier steps before the player, so it sees the pose given here.
        game::HumanEnemy* e = s.soldier(c.kind, 200, 1);
        game::Player* p = s.player(650, c.player_y, c.player_y < kFloorY);
        if (c.player_ducks) p->sprite_index = p->body.duckspr;
        if (c.on_ladder) {
            s.world().create(game::kLadderPiece, 200, kFloorY - 16);
            e->body.mode = game::MODE_CLIMB;
        }
        e->alert = game::kAlertFull;
        if (c.on_ladder) {
            // The ladder pose is the model's; the burst reads the pose the soldier shows.
            game::enemy3_fire(*e);
            e->sprite_index = e->body.ladfirespr;
            e->body.batchfiring = 1;
            e->bulletbatchleft = e->bulletbatch - 1;  // its first shot is behind it
            game::enemy_batch_firing(*e);
        } else {
            s.step();
        }
        s.step();
        ASSERT_FALSE(s.shots.empty());
        EXPECT_DOUBLE_EQ(s.shots[0].y, kFloorY - c.lift);
    }
}

// A hit the rifleman survives cuts its burst: it recoils, and its next burst starts whole.
TEST(RiflemenBurst, AHitCutsTheBurst) {
    RifleStage s;
    s.floor(0, kRoomW);
    s.player(700);
    game::HumanEnemy* e = s.soldier(game::kEnemy3a, 200, 1);
    e->alert = game::kAlertFull;
    s.step();
    ASSERT_EQ(s.frames_of(e->id).size(), 1u);
    game::enemy_hit(*e, true, 1);
    EXPECT_EQ(e->body.batchfiring, 0);
    EXPECT_EQ(e->body.mode, game::MODE_HIT);
    EXPECT_EQ(e->bulletbatchleft, e->bulletbatch);
    for (int f = 0; f < 10; ++f) s.step();  // where the second shot was due
    EXPECT_EQ(s.frames_of(e->id).size(), 1u);
}

// A burst started outside the camera's span waits for it; in view its shot leaves at once.
TEST(RiflemenBurst, HeldOffTheCamera) {
    RifleStage s;
    s.floor(0, kRoomW);
    s.player(700);
    game::HumanEnemy* e = s.soldier(game::kEnemy3, 500, 1);
    s.gs().view.VIEW_L = 0;
    s.gs().view.VIEW_R = 400;
    for (int f = 0; f < 60; ++f) {
        e->alert = game::kAlertFull;
        s.step();
    }
    EXPECT_TRUE(s.frames_of(e->id).empty());
    EXPECT_EQ(e->body.batchfiring, 1);
    s.gs().view.VIEW_R = 800;
    e->alert = game::kAlertFull;
    s.step();
    EXPECT_EQ(s.frames_of(e->id).size(), 1u);
}

// The red soldier keeps a fire block at its feet while its burst runs: a fellow standing in it
// starts none. The block goes when the burst ends and when the soldier dies.
TEST(RiflemenFireBlock, HoldsOthersAndGoesWithTheBurst) {
    RifleStage s;
    s.floor(0, kRoomW);
    s.player(700);
    game::HumanEnemy* red = s.soldier(game::kEnemy4, 200, 1);
    red->alert = game::kAlertFull;
    s.step();
    ASSERT_NE(red->body.myFireBlock, rt::kNoone);
    rt::Instance* block = s.world().find(red->body.myFireBlock);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->x, 200);
    game::HumanEnemy* fellow = s.soldier(game::kEnemy3, 208, 1);
    fellow->alert = game::kAlertFull;
    s.step();
    EXPECT_EQ(fellow->body.batchfiring, 0);
    // The burst runs its course; then the block is gone.
    for (int f = 0; f < 30; ++f) {
        red->alert = game::kAlertFull;
        s.step();
    }
    EXPECT_EQ(red->body.batchfiring, 0);
    EXPECT_EQ(s.world().count(game::kFireBlock), 0);
    // A new burst, and the soldier killed in it.
    for (int f = 0; f < 120 && red->body.batchfiring == 0; ++f) {
        red->alert = game::kAlertFull;
        s.step();
    }
    ASSERT_EQ(s.world().count(game::kFireBlock), 1);
    red->hits = 1;
    game::enemy_hit(*red, true, 1);
    EXPECT_EQ(s.world().count(game::kFireBlock), 0);
}

// --- The red walkers -----------------------------------------------------------------------

struct ChanceCase {
    const char* what;
    bool ladder_up;    // else a ladder down
    double player_dy;  // the player's height against the soldier's (negative: higher)
    double want;       // share of checks that take the ladder
};

// At each ladder check a calm red soldier takes a ladder toward the player two times in three
// and one away one time in five.
TEST(RedWalkers, LadderChancesOverSeededChecks) {
    const ChanceCase cases[] = {
        {"up toward a higher player", true, -40, 0.67},
        {"up away from a lower player", true, 40, 0.20},
        {"down toward a lower player", false, 40, 0.67},
        {"down away from a higher player", false, -40, 0.20},
    };
    for (const ChanceCase& c : cases) {
        SCOPED_TRACE(c.what);
        RifleStage s;
        s.floor(0, kRoomW);
        game::HumanEnemy* e = s.soldier(game::kEnemy4, 200, 1);
        // A ladder up from the floor, or one down from it.
        s.world()
            .create(game::kLadderPiece, 200, c.ladder_up ? kFloorY - 32 : kFloorY)
            ->image_yscale = 2;
        s.world().create_as<game::Player>(game::kPlayer, 500, kFloorY + c.player_dy);
        s.gs().stage.play_x = 500;
        s.gs().stage.play_y = kFloorY + c.player_dy;
        constexpr int kChecks = 2000;
        int took = 0;
        for (int i = 0; i < kChecks; ++i) {
            e->ud_move = 0;
            e->body.checkladder = 0;
            e->body.mode = game::MODE_WALK;
            game::enemy4_control(*e);
            if (e->ud_move == (c.ladder_up ? -1 : 1)) ++took;
            EXPECT_EQ(e->body.checkladder, 15);  // checked, then counting down to the next
        }
        EXPECT_NEAR(static_cast<double>(took) / kChecks, c.want, 0.04);
    }
}

struct MarkerCase {
    const char* what;
    rt::KindId marker;
    double facing;
    double player_side;
    double want;  // share of passes that jump
};

// A chasing red soldier jumps at a marker that points its way, by the marker's chance, and
// drops four in five of those that point away from the player; never at one behind it.
TEST(RedWalkers, MarkersByFacingAndChance) {
    const MarkerCase cases[] = {
        {"right marker, facing right, player right", game::kAIJumpR, 1, 1, 0.90},
        {"half marker", game::kAIJumpR50, 1, 1, 0.50},
        {"quarter marker", game::kAIJumpR25, 1, 1, 0.25},
        {"right marker, facing left", game::kAIJumpR, -1, 1, 0},
        {"right marker, player left", game::kAIJumpR, 1, -1, 0.18},
        {"left marker, facing left, player left", game::kAIJumpL, -1, -1, 0.90},
    };
    for (const MarkerCase& c : cases) {
        SCOPED_TRACE(c.what);
        RifleStage s;
        s.floor(0, kRoomW);
        s.world().create(c.marker, 300, kFloorY);
        game::HumanEnemy* e = s.soldier(game::kEnemy4, 304, c.facing);
        s.gs().stage.play_x = 304 + c.player_side * 200;
        s.gs().stage.play_y = kFloorY;
        constexpr int kPasses = 2000;
        int jumped = 0;
        for (int i = 0; i < kPasses; ++i) {
            e->jump_collide = 0;
            e->alerted = 300;
            e->alert = 0;
            e->amjumping = 0;
            e->justhit = 0;
            e->body.mode = game::MODE_WALK;
            e->body.jump = 0;
            e->dir = c.facing;
            game::enemy4_control(*e);
            if (e->body.jump == 1) {
                ++jumped;
                EXPECT_EQ(e->amjumping, c.facing);
            }
        }
        EXPECT_NEAR(static_cast<double>(jumped) / kPasses, c.want, 0.04);
    }
}

// Its own jump at a marker keeps its side all the way through the air: the first fall of a
// walker that has not jumped yet does not turn it to a random side.
TEST(RedWalkers, OwnJumpKeepsItsSide) {
    for (std::uint64_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        SCOPED_TRACE(seed);
        RifleStage s;
        s.floor(0, 320);
        s.floor(340, kRoomW);
        s.world().create(game::kAIJumpR, 312, kFloorY);
        s.player(600, kFloorY, false);
        game::HumanEnemy* e = s.soldier(game::kEnemy4, 290, 1);
        s.world().random().reseed(seed);
        bool jumped = false;
        for (int f = 0; f < 120; ++f) {
            e->alerted = 600;
            s.step();
            if (e->body.mode == game::MODE_JUMP) {
                jumped = true;
                EXPECT_EQ(e->amjumping, 1) << "frame " << f;
                EXPECT_EQ(e->dir, 1) << "frame " << f;
            }
            if (jumped && e->body.mode == game::MODE_WALK) break;
        }
        if (!jumped) continue;  // the marker's one pass in ten without a jump
        EXPECT_GT(e->x, 340);
        EXPECT_EQ(e->y, kFloorY);
        EXPECT_EQ(e->resting, 0);
    }
}

// A red soldier sent down a ladder climbs down through the platform at its top and steps off
// at its foot on the floor of walls, walking on; it does not stay pressed into the floor.
TEST(RedWalkers, StepsOffAtALaddersFoot) {
    RifleStage s;
    s.floor(0, kRoomW);
    s.platform(150, 250, kFloorY - 64);
    for (double y = kFloorY - 64; y < kFloorY; y += 16)
        s.world().create(game::kLadderPiece, 200, y);
    game::HumanEnemy* e = s.soldier(game::kEnemy4, 200, 1, kFloorY - 64);
    e->ud_move = 1;
    e->body.checkladder = 1000;  // no new choice on the way
    bool climbed = false;
    for (int f = 0; f < 600; ++f) {
        s.step();
        climbed = climbed || e->body.mode == game::MODE_CLIMB;
        if (climbed && e->body.mode == game::MODE_WALK && e->y == kFloorY) break;
    }
    ASSERT_TRUE(climbed);
    EXPECT_EQ(e->body.mode, game::MODE_WALK);
    EXPECT_EQ(e->y, kFloorY);
    EXPECT_EQ(e->ud_move, 0);
    const double x = e->x;
    s.step(30);
    EXPECT_EQ(e->body.mode, game::MODE_WALK);
    EXPECT_NE(e->x, x);  // walking on
}

// A calm red soldier walks along a floor of walls and along a platform alike, turning only at
// the end.
TEST(RedWalkers, WalksFloorsOfWallsAndPlatforms) {
    for (bool walls : {true, false}) {
        SCOPED_TRACE(walls ? "walls" : "platform");
        RifleStage s;
        if (walls)
            s.floor(100, 400);
        else
            s.platform(100, 400);
        game::HumanEnemy* e = s.soldier(game::kEnemy4, 200, 1);
        double last = e->x;
        for (int f = 0; f < 200; ++f) {
            s.step();
            EXPECT_GE(e->x, last) << "frame " << f;
            last = e->x;
        }
        EXPECT_NEAR(e->x, 200 + 0.25 * 200, 1);
        EXPECT_EQ(e->dir, 1);
    }
}

// The red soldier keeps the facing it was placed with; the others face a random side.
TEST(RedWalkers, KeepsItsPlacedFacing) {
    for (double placed : {1.0, -1.0}) {
        for (std::uint64_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
            RifleStage s;
            s.world().random().reseed(seed);
            ASSERT_TRUE(test::enter_room(s.world(), {{"enemy4", 200, kFloorY, "", placed}}));
            auto* e = static_cast<game::HumanEnemy*>(s.world().first(game::kEnemy4));
            ASSERT_NE(e, nullptr);
            EXPECT_EQ(e->dir, placed);
            EXPECT_EQ(e->image_xscale, placed);
        }
    }
}

// --- The wake ------------------------------------------------------------------------------

enum class Source { kSight, kTouch, kHurtingHit, kAreaAlert };

// A humanoid at rest wakes in the first controller frame that sees an alert, whatever raised
// it, and then aims, bursts or chases; unalerted it sleeps on with its reload frozen.
TEST(Wake, EveryFamilyWakesOnAlert) {
    const rt::KindId kinds[] = {game::kEnemy1,       game::kEnemy1a, game::kEnemy3,
                                game::kEnemyOfficer, game::kEnemy4,  game::kWalkSpider1,
                                game::kWalkSpider2};
    const Source sources[] = {Source::kSight, Source::kTouch, Source::kHurtingHit,
                              Source::kAreaAlert};
    for (rt::KindId kind : kinds) {
        for (Source src : sources) {
            SCOPED_TRACE(std::to_string(kind) + " by source " +
                         std::to_string(static_cast<int>(src)));
            RifleStage s;
            s.floor(0, kRoomW);
            game::HumanEnemy* e = s.soldier(kind, 200, 1);
            e->body.mode = game::MODE_REST;
            e->hits = 5;
            // The player ahead in sight; for the other sources behind a wall.
            if (src != Source::kSight) s.wall(240, kFloorY - 64, kFloorY);
            s.player(300, kFloorY, false);
            s.step();
            if (src != Source::kSight) {
                EXPECT_EQ(e->body.mode, game::MODE_REST);
                if (src == Source::kTouch) game::enemy_hit(*e, false, 1);
                if (src == Source::kHurtingHit) game::enemy_hit(*e, true, 1);
                if (src == Source::kAreaAlert) game::alert_enemies(s.world(), 150, 100, 250, 200);
            }
            int seen = -1;
            for (int f = 0; f < 60 && seen < 0; ++f) {
                const bool alerted = e->alert > 0;
                s.step();
                if (alerted) {
                    seen = f;
                    EXPECT_NE(e->body.mode, game::MODE_REST);
                }
            }
            ASSERT_GE(seen, 0) << "never alerted";
            // Then its weapon or its chase.
            bool acted = false;
            const double x0 = e->x;
            for (int f = 0; f < 60 && !acted; ++f) {
                s.step();
                const bool chases = e->ETYPE == game::SoldierFamily::kRed && e->alerted > 0 &&
                                    e->x != x0 && e->body.maxrun >= 1;
                acted = e->myAim != rt::kNoone || !s.frames_of(e->id).empty() || chases;
            }
            EXPECT_TRUE(acted);
        }
    }
}

TEST(Wake, UnalertedSleepsOnWithItsReloadFrozen) {
    for (rt::KindId kind : {game::kEnemy1, game::kEnemy3, game::kEnemyOfficer, game::kEnemy4,
                            game::kWalkSpider1, game::kWalkSpider2}) {
        SCOPED_TRACE(kind);
        RifleStage s;
        s.floor(0, kRoomW);
        game::HumanEnemy* e = s.soldier(kind, 200, 1);
        e->body.mode = game::MODE_REST;
        e->canfire = 30;
        s.step(1000);
        EXPECT_EQ(e->body.mode, game::MODE_REST);
        EXPECT_EQ(e->x, 200);
        EXPECT_EQ(e->canfire, 30);
        EXPECT_EQ(e->sprite_index, e->body.restspr);
        EXPECT_NE(e->body.restspr, rt::kNone);
    }
}

// The stage rooms' soldiers at rest (seventeen of the foot soldiers' and walkers' kinds, four of
// them with default_dir -1) load without a message and sleep until alerted.
TEST(Wake, RoomsRestingSoldiersLoadAndSleep) {
    const char* kinds[] = {"enemy1",  "enemy1a",       "enemy3", "enemy3a",      "enemy5",
                           "enemy5a", "enemy_officer", "enemy4", "walk_spider1", "walk_spider2"};
    std::vector<test::PlacedObject> objects;
    for (int i = 0; i < 17; ++i) {
        std::string settings = "mode = MODE_REST\nhits = 3";
        if (i < 4) settings += "\ndefault_dir = -1";
        objects.push_back({kinds[i % 10], 40.0 + i * 44, kFloorY, settings});
    }
    RifleStage s;
    ASSERT_TRUE(test::enter_room(s.world(), objects));
    s.floor(0, kRoomW);
    s.step(300);
    EXPECT_TRUE(s.messages().empty()) << s.messages().front();
    int resting = 0, left = 0;
    for (rt::Instance* i : s.world().all(game::kEnemyParent)) {
        auto* e = dynamic_cast<game::HumanEnemy*>(i);
        if (!e) continue;
        resting += e->body.mode == game::MODE_REST ? 1 : 0;
        left += e->default_dir == -1 ? 1 : 0;
    }
    EXPECT_EQ(resting, 17);
    EXPECT_EQ(left, 4);
}

// --- Sight ---------------------------------------------------------------------------------

// A rifleman and a red soldier on a floor of walls or on a platform see a player ahead within a
// few frames and burst or chase; a wall between hides him.
TEST(Sight, PlayerAheadOnWallsAndPlatforms) {
    for (rt::KindId kind : {game::kEnemy3, game::kEnemy4}) {
        for (bool walls : {true, false}) {
            for (double ahead : {30.0, 100.0, 240.0}) {
                for (bool hidden : {false, true}) {
                    SCOPED_TRACE(std::to_string(kind) + (walls ? " walls " : " platform ") +
                                 std::to_string(ahead) + (hidden ? " hidden" : ""));
                    RifleStage s;
                    if (walls)
                        s.floor(0, kRoomW);
                    else
                        s.platform(0, kRoomW);
                    game::HumanEnemy* e = s.soldier(kind, 200, 1);
                    s.world().view.x = 150;  // both in the camera's view
                    if (hidden) s.wall(200 + ahead / 2, kFloorY - 64, kFloorY);
                    s.player(200 + ahead, kFloorY, false);
                    int when = -1;
                    for (int f = 0; f < 120 && when < 0; ++f) {
                        s.step();
                        if (e->alert > 0) when = f;
                    }
                    if (hidden) {
                        EXPECT_EQ(when, -1);
                    } else {
                        EXPECT_GE(when, 0);
                        EXPECT_LT(when, 45);  // a probe's round from the feet along its path
                    }
                }
            }
        }
    }
}

// --- The officer ---------------------------------------------------------------------------

// Twenty hits, a life bar after its first loss, no recoil, its own rest pose.
TEST(Officer, LifeBarNoRecoilAndARestPose) {
    RifleStage s;
    s.floor(0, kRoomW);
    game::HumanEnemy* e = s.soldier(game::kEnemyOfficer, 200, 1);
    game::init_lifebars(s.world());
    EXPECT_EQ(e->hits, 20);
    EXPECT_EQ(e->lifebar, 1);
    EXPECT_NE(e->body.restspr, rt::kNone);
    EXPECT_NE(e->body.restspr, e->body.standspr);
    s.step();
    game::enemy_hit(*e, true, 1);
    s.step();
    EXPECT_EQ(e->hits, 19);
    EXPECT_NE(e->body.mode, game::MODE_HIT);
    EXPECT_TRUE(game::enemy_lifebar_layout(*e).shown);
}

}  // namespace
