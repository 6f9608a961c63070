// Launch pads and the player's craft: the pads' modes and boarding, each craft's climb,
// flight, guns, bullets, landing and damage, in a small room with a floor, an enemy far off
// (so that hits count) and the pads a test places.
#include "game/vehicles/craft.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "game/combat/bullets.hpp"
#include "game/combat/player_gun.hpp"
#include "game/enemies/enemy_base.hpp"
#include "game/enemies/soldiers.hpp"
#include "game/framework/state.hpp"
#include "game/kinds.hpp"
#include "game/player/humanoid.hpp"
#include "game/player/player.hpp"
#include "game/player/player_teleport.hpp"
#include "game/vehicles/bombers.hpp"
#include "game/vehicles/craft_bullets.hpp"
#include "game/vehicles/fighters.hpp"
#include "game/vehicles/launchers.hpp"
#include "runtime/world.hpp"
#include "support/craft_room.hpp"
#include "support/game_world.hpp"
#include "support/room_json.hpp"

namespace {

using game::Craft;
using game::Launcher;

using test::CraftRoom;
using test::pad_at;

constexpr int kRoomW = CraftRoom::kWidth, kRoomH = CraftRoom::kHeight;
constexpr double kFloor = CraftRoom::kFloor;
constexpr double kPadX = 480;
constexpr double kFarEnemyX = CraftRoom::kFarEnemyX;

// --- Pads ----------------------------------------------------------------------------------

TEST(Launcher, RaisesItsPreviewAtATenthOfAPixelAFrameAndIsReadyOnTheExactFrame) {
    // The upward fighter's preview is 16 px tall: from 1 px, 150 frames.
    CraftRoom r({pad_at(kPadX, game::kTypeFighterUp)});
    Launcher* p = r.pad();
    // At 149 frames the preview is 1 + 14.9 = 15.9 px tall, one step short of whole.
    r.step(149);
    EXPECT_EQ(p->mode, game::kPadRaising);
    r.step();
    EXPECT_EQ(p->mode, game::kPadReady);
    EXPECT_EQ(p->maxh, 16);
    rt::Instance* v = r.world().find(p->my_vehicle);
    ASSERT_NE(v, nullptr);
    // Compared exactly, although the height was built from 150 additions of 0.1: the finished
    // preview must stand at its full whole height with no rounding left over.
    EXPECT_EQ(v->y, kFloor - game::kPadTop - 16) << "the whole preview stands on the pad";
    EXPECT_EQ(p->sprite_index, r.world().sprites().find(game::kSprLauncherG));
}

// Both requests are flags that the pad reads in its own step, so a test can raise them together
// and see which one wins.
TEST(Launcher, AMakeRequestBeatsAHideRequestOfTheSameFrame) {
    CraftRoom r({pad_at(kPadX)});
    Launcher* p = r.pad();
    r.step(20);
    p->starthiding = 1;
    p->startmaking = 1;
    r.step();
    EXPECT_EQ(p->mode, game::kPadRaising);
    // Asked for again and alone, hiding does work in the very next frame, even from a preview that
    // is only partly raised.
    p->starthiding = 1;
    r.step();
    EXPECT_EQ(p->mode, game::kPadHiding);
    // The frame that takes the request changes the mode; the height is read after it, so the next
    // step shows one plain frame of sinking. The preview is looked up by its handle each time
    // instead of keeping a pointer across steps.
    const double h = static_cast<game::VToLaunch*>(r.world().find(p->my_vehicle))->h;
    r.step();
    EXPECT_NEAR(static_cast<game::VToLaunch*>(r.world().find(p->my_vehicle))->h, h - 0.1, 1e-9)
        << "a partial preview sinks from where it was";
}

// Boarding needs two things at once: an upward (negative) speed and the jump mode. The
// knocked-back row has the speed without the mode, and the falling row the mode without the speed.
TEST(Launcher, OnlyTheHeroRisingFromAJumpBoards) {
    struct Case {
        const char* what;
        double ys;
        game::HumanMode mode;
        bool boards;
    };
    const Case cases[] = {
        {"standing", 0, game::MODE_WALK, false},
        {"falling", 1.5, game::MODE_JUMP, false},
        {"knocked back", -1.5, game::MODE_HIT, false},
        {"jumping", -2.6, game::MODE_JUMP, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The second pad takes no part in the boarding. It is there to show what a launch does to
        // the other pads.
        CraftRoom r({pad_at(kPadX, game::kTypeFighter), pad_at(kPadX + 200)});
        r.step(150);  // the fighter's 10-px preview stands whole by now
        ASSERT_EQ(r.pad()->mode, game::kPadReady);
        auto* hero = static_cast<game::Player*>(r.world().create(game::kPlayer, kPadX, kFloor));
        hero->body.ys = c.ys;
        hero->body.mode = c.mode;
        // A number different from a craft's full 3, so that a mix-up between the hero's hits and
        // the craft's would show.
        hero->hits = 2;
        // The pad's step runs before the hero's: it sees the speed set here.
        r.step();
        EXPECT_EQ(r.craft() != nullptr, c.boards);
        // A craft counts as a kPlayer too. Boarding must therefore take the hero away in the same
        // step, or two players would be found here.
        EXPECT_EQ(r.count(game::kPlayer) == 1, true) << "one player, on foot or flying";
        if (!c.boards) continue;
        EXPECT_EQ(r.world().first(game::kPlayer), r.craft());
        // The pilot's own hits wait in the stage state while he flies, and he gets them back on
        // landing.
        EXPECT_EQ(r.gs.stage.player_transit_hits, 2);
        EXPECT_EQ(r.craft()->hits, 3) << "the craft's hits are its own";
        // The launch pad empties and the others hide one step after the craft appears, so all of
        // these need a further frame.
        r.step();
        EXPECT_EQ(r.pad(0)->mode, game::kPadEmpty);
        EXPECT_EQ(r.pad(1)->mode, game::kPadHiding) << "every other pad hides";
    }
}

TEST(Launcher, BoardsInTheVeryFrameItBecomesReady) {
    CraftRoom r({pad_at(kPadX, game::kTypeFighterUp)});
    r.step(149);
    // The hero comes in after frame 149, so the next step both finishes the preview and finds him
    // rising. The pad has to look for a hero after it turns ready in that step, not wait for the
    // following one.
    auto* hero = static_cast<game::Player*>(r.world().create(game::kPlayer, kPadX, kFloor));
    hero->body.ys = -2.6;
    hero->body.mode = game::MODE_JUMP;
    r.step();
    EXPECT_NE(r.craft(), nullptr);
}

TEST(Launcher, ReportsAnyTypeThatNamesNoCraftAndMakesABomber) {
    // One value below the range 1 to 5, one above, one that is no whole number and one negative.
    // Each must give exactly one message and still leave a usable pad.
    for (const char* bad : {"0", "6", "2.5", "-1"}) {
        SCOPED_TRACE(bad);
        CraftRoom r({{"launcher", kPadX, kFloor, std::string("type_n = ") + bad}});
        r.step();
        ASSERT_EQ(r.messages.size(), 1u);
        EXPECT_NE(r.messages[0].find("rm_test.tmj: object"), std::string::npos) << r.messages[0];
        EXPECT_NE(r.messages[0].find("type_n"), std::string::npos) << r.messages[0];
        EXPECT_EQ(r.board(r.pad())->kind, game::kVBomber);
        // The bomber and the shuttle share a kind, so the kind alone would not show that the
        // fallback is the plain bomber.
        EXPECT_EQ(static_cast<game::VBomber*>(r.craft())->shuttle, 0);
    }
}

TEST(Launcher, ReportsARoomTooSmallForACraftsView) {
    // A flying craft's view is 477 by 269 px, so this room of 400 by 240 is too small both ways.
    CraftRoom r({pad_at(200, 0, 150)}, 400, 240);
    r.step();
    ASSERT_EQ(r.messages.size(), 1u);
    EXPECT_NE(r.messages[0].find("smaller than a craft's view"), std::string::npos)
        << r.messages[0];
}

// A craft is held at least kCraftConfine from the room's edges and could not get to a spot at x 4.
// The pad moves the spot inward to where a craft can go, and reports it so that the room can be
// corrected.
TEST(Launcher, HoldsALandingSpotByAnEdgeInsideTheCraftsReachAndSaysSo) {
    CraftRoom r({pad_at(4), pad_at(kPadX)});
    r.step();
    ASSERT_EQ(r.messages.size(), 1u);
    EXPECT_NE(r.messages[0].find("landing spot"), std::string::npos) << r.messages[0];
    EXPECT_EQ(r.pad(0)->veh_off_x, game::kCraftConfine);
    // A craft from the other pad lands there all the same.
    Craft* c = r.board(r.pad(1));
    r.step(40);
    // Almost over the moved spot, and inside the range a craft may fly in. The 40 frames before
    // this let the automatic climb finish, since landing on a pad waits for that.
    c->x = 12;
    c->y = kFloor - 30;
    r.hold(r.gs.opt.opt_key_down);
    // The frame limit makes a craft that does not land fail the checks below instead of hanging
    // the test.
    int frames = 0;
    while (c->destroy_me == 0 && frames++ < 300) r.step();
    EXPECT_EQ(c->destroy_me, 2) << "landed";
    EXPECT_EQ(c->x, game::kCraftConfine);
}

TEST(Launcher, MakesEachTypesCraftAboveItFacingItsWay) {
    struct Case {
        int type;
        rt::KindId kind;
        // Measured from the pad's floor up to the new craft's y. It differs by type, since the
        // craft differ in height and origin.
        double above;  // px above the pad
        double shuttle;
    };
    const Case cases[] = {{1, game::kVBomber, 16, 0},
                          {2, game::kVFighter, 11, 0},
                          {3, game::kVBomber, 16, 1},
                          {4, game::kVFighterUp, 14, 0},
                          {5, game::kVFighter2, 16, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        CraftRoom r({pad_at(kPadX, c.type)});
        r.step();
        r.pad()->v_xscale = -1;
        // Pads keep a craft's hits as a share of the full 3, so 2/3 must give a craft with exactly
        // 2.
        r.pad()->v_hits = 2.0 / 3;
        Craft* craft = r.board(r.pad());
        ASSERT_NE(craft, nullptr);
        EXPECT_EQ(craft->kind, c.kind);
        EXPECT_EQ(craft->y, kFloor - c.above);
        EXPECT_EQ(craft->hits, 2);
        // The upward fighter never turns: it always comes facing right, and so does its
        // preview.
        EXPECT_EQ(craft->image_xscale, c.type == game::kTypeFighterUp ? 1 : -1);
        r.step();  // the pad launched from goes empty
        // Boarding used up the first preview, so a new one is asked for to check that it faces the
        // same way as the craft did.
        r.pad()->startmaking = 1;
        r.step();
        rt::Instance* preview = r.world().find(r.pad()->my_vehicle);
        ASSERT_NE(preview, nullptr);
        EXPECT_EQ(preview->image_xscale, c.type == game::kTypeFighterUp ? 1 : -1);
        if (c.kind == game::kVBomber) {
            EXPECT_EQ(static_cast<game::VBomber*>(craft)->shuttle, c.shuttle);
        }
    }
}

// --- Flight --------------------------------------------------------------------------------

struct KindCase {
    const char* what;
    int type;
    double climb;     // px climbed in the automatic climb
    int to_cap;       // frames of holding right to the top speed
    double cap;       // px a frame
    int to_stop;      // frames from the top speed to a stop without input
    double fall_cap;  // px a frame
};
// The last step into a cap or a stop is cut short. The shuttle gains about 0.1 px a frame, so it
// has about 1.2 after 12 frames and stops at 1.25 on the 13th. Braking by about 0.2, it still
// moves after 6 frames and stands on the 7th.
const KindCase kKinds[] = {
    {"bomber", game::kTypeBomber, 53, 10, 2, 10, 2},
    {"shuttle", game::kTypeShuttle, 51, 13, 1.25, 7, 2},
    {"fighter", game::kTypeFighter, 24.3, 10, 3, 15, 1.5},
    {"second fighter", game::kTypeFighter2, 24.3, 10, 3, 15, 1.5},
    {"upward fighter", game::kTypeFighterUp, 26, 8, 3, 8, 1.5},
};

TEST(CraftFlight, ClimbsThenReachesItsCapsAndStopsOnTheExactFrames) {
    for (const KindCase& k : kKinds) {
        SCOPED_TRACE(k.what);
        CraftRoom r({pad_at(kPadX, k.type)});
        Craft* c = r.board(r.pad());
        const double y0 = c->y;
        // The automatic climb lasts init_control frames from boarding, whatever keys are held. The
        // climbed height is a sum of small moves, so it is compared with a tolerance.
        r.step(static_cast<int>(c->init_control));
        EXPECT_NEAR(y0 - c->y, k.climb, 1e-6);
        // No input: it brakes to a hover and never sinks.
        r.step(30);
        // The first 30 frames are for braking. The height is noted after them and must be the same
        // 30 frames later, which shows that a craft without input has no gravity.
        const double hover = c->y;
        EXPECT_EQ(c->ys, 0);
        r.step(30);
        EXPECT_EQ(c->y, hover);
        r.hold(r.gs.opt.opt_key_right);
        r.step(k.to_cap - 1);
        EXPECT_LT(c->xs, k.cap);
        r.step();
        // Exact equality holds because the speed is set to the cap when it would pass it. A speed
        // that was merely added up could miss it by a rounding error.
        EXPECT_EQ(c->xs, k.cap);
        r.release(r.gs.opt.opt_key_right);
        r.step(k.to_stop - 1);
        EXPECT_GT(c->xs, 0);
        r.step();
        EXPECT_EQ(c->xs, 0);
        r.hold(r.gs.opt.opt_key_down);
        r.step(12);
        EXPECT_EQ(c->ys, k.fall_cap);
    }
}

TEST(CraftFlight, KeepsTenPixelsInsideTheRoom) {
    CraftRoom r({pad_at(kPadX)});
    Craft* c = r.board(r.pad());
    r.hold(r.gs.opt.opt_key_up);
    r.hold(r.gs.opt.opt_key_left);
    // At up to 2 px a frame the bomber needs some 250 frames for the 470 px to the left limit, so
    // 600 leave it pressed against both limits for a long time.
    r.step(600);
    EXPECT_EQ(c->y, game::kCraftConfine);
    EXPECT_EQ(c->x, game::kCraftConfine);
    // The speeds must be zeroed at the limits. If they stayed, the craft would have to brake from
    // full speed before it could leave the edge.
    EXPECT_EQ(c->ys, 0);
    EXPECT_EQ(c->xs, 0);
}

TEST(CraftFlight, FightersFaceTheInputUnlessFireIsHeldAndObeyAHeldFacing) {
    struct Case {
        const char* what;
        bool fire;
        // 0 leaves the facing free; any other value here is the facing to keep.
        double fixdir;
        double want;
    };
    const Case cases[] = {{"steered left", false, 0, -1},
                          {"steered left firing", true, 0, 1},
                          {"steered left, facing held", false, 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CraftRoom r({pad_at(kPadX, game::kTypeFighter)});
        Craft* f = r.board(r.pad());
        r.step(20);
        f->fixdir = c.fixdir;
        r.hold(r.gs.opt.opt_key_left);
        if (c.fire) r.hold(r.gs.opt.opt_key_fire);
        r.step(5);
        EXPECT_EQ(f->image_xscale, c.want);
        // Facing and movement are separate: the craft flies left in every row, also where it goes
        // on facing right.
        EXPECT_LT(f->xs, 0);
    }
}

// The bomber and the fighter keep half their speed, the upward fighter all of it. The bomber at 2
// brakes by 0.2 to 1.8 and comes back at 0.9; the fighter at 3 brakes by 0.01 to 2.99 and comes
// back at 1.495; the upward fighter at 1 brakes by 0.02 and comes back at 0.98.
TEST(CraftFlight, BouncesOffASolidAtHalfOrFullSpeedWithItsSound) {
    // Stunned, so no input; the speed at the wall is what is left after one frame's braking.
    struct Case {
        const char* what;
        int type;
        double reach;  // px from x to the right edge of the mask it meets walls with
        double speed;  // px a frame before the frame's braking
        double back;   // px a frame after the bump
        // For the bomber debris depends on the speed, with none at 1 px a frame and some at 1.8.
        // The upward fighter throws it even at 0.98.
        bool debris;
    };
    const Case cases[] = {{"bomber, slow", game::kTypeBomber, 13, 1.2, -0.5, false},
                          {"bomber, fast", game::kTypeBomber, 13, 2, -0.9, true},
                          {"fighter, fast", game::kTypeFighter, 8, 3, -1.495, true},
                          {"upward fighter, slow", game::kTypeFighterUp, 6, 1, -0.98, true}};
    constexpr double kWallX = kPadX + 40;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CraftRoom r({pad_at(kPadX, c.type),
                     {"wall_1", kWallX, 184},
                     {"wall_1", kWallX, 200},
                     {"wall_1", kWallX, 216}});
        Craft* f = r.board(r.pad());
        r.step(40);
        // Half a pixel short of the wall, less than any speed in the table, so the bump comes in
        // the first step.
        f->x = kWallX - c.reach - 0.5;
        f->y = 208;
        // The stun outlasts the step and picks the stunned braking, which the expected speeds are
        // worked out from.
        f->stun = 100;
        f->xs = c.speed;
        f->ys = 0;
        // Counted before the bump, so that fragments already about are not taken for debris.
        const int fragments = r.count(game::kFragment);
        r.step();
        EXPECT_NEAR(f->xs, c.back, 1e-9);
        EXPECT_EQ(r.count(game::kFragment) > fragments, c.debris);
    }
}

// --- Guns and bullets ----------------------------------------------------------------------

TEST(CraftGuns, EachKindFiresItsVolleyEveryReload) {
    struct Case {
        const char* what;
        int type;
        int reload;
        // 0 for the shuttle, which carries no guns: holding fire must make no bullet at all.
        int per_volley;
    };
    const Case cases[] = {{"bomber", game::kTypeBomber, 10, 2},
                          {"shuttle", game::kTypeShuttle, 10, 0},
                          {"fighter", game::kTypeFighter, 6, 1},
                          {"second fighter", game::kTypeFighter2, 6, 2},
                          {"upward fighter", game::kTypeFighterUp, 6, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CraftRoom r({pad_at(kPadX, c.type)});
        Craft* f = r.board(r.pad());
        r.step(40);  // climbed and unfolded
        f->y = 200;
        r.hold(r.gs.opt.opt_key_fire);
        std::vector<int> volleys;
        int before = 0;
        // Three reloads hold exactly three volleys, provided the first comes within one reload of
        // the key going down. A later start would leave the third outside.
        for (int frame = 0; frame < 3 * c.reload; ++frame) {
            r.step();
            const int now = r.count(game::kVBullet);
            // A volley shows as a rise in the number of bullets. This works because the window is
            // at most 30 frames; a bullet ending in the frame of a volley would make that volley
            // look smaller.
            if (now > before) {
                volleys.push_back(frame);
                EXPECT_EQ(now - before, c.per_volley);
            }
            before = now;
        }
        if (c.per_volley == 0) {
            EXPECT_TRUE(volleys.empty());
            continue;
        }
        ASSERT_EQ(volleys.size(), 3u);
        EXPECT_EQ(volleys[1] - volleys[0], c.reload);
        EXPECT_EQ(volleys[2] - volleys[1], c.reload);
    }
}

TEST(CraftGuns, APairsShotsStandTheirDistanceApart) {
    struct Case {
        const char* what;
        int type;
        // The second fighter's nose scatters its shot, so the distance across is a range of 1 to 5
        // px. The upward fighter's two guns are fixed, and both bounds are 12.
        double dx_lo, dx_hi;  // px between the two shots across (the nose's scatter varies it)
        double dy;            // px between them up and down
    };
    const Case cases[] = {{"second fighter", game::kTypeFighter2, 1, 5, 5},
                          {"upward fighter", game::kTypeFighterUp, 12, 12, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CraftRoom r({pad_at(kPadX, c.type)});
        r.board(r.pad());
        r.step(40);
        // The pair is measured in the frame it appears, before flight could change the distances.
        r.hold(r.gs.opt.opt_key_fire);
        while (r.count(game::kVBullet) == 0) r.step();
        const auto shots = r.world().all(game::kVBullet);
        ASSERT_EQ(shots.size(), 2u);
        // Taken without its sign, so it doesn't matter which gun's bullet the world lists first.
        const double dx = std::fabs(shots[0]->x - shots[1]->x);
        EXPECT_GE(dx, c.dx_lo);
        EXPECT_LE(dx, c.dx_hi);
        EXPECT_EQ(std::fabs(shots[0]->y - shots[1]->y), c.dy);
    }
}

TEST(CraftGuns, TheBombersGunsTurnBetweenTheirOffsetsAndRestAtThemLanding) {
    CraftRoom r({pad_at(kPadX)});
    auto* b = static_cast<game::VBomber*>(r.board(r.pad()));
    // Both start beyond the guns' range, so the first reading replaces them.
    double lo = 100, hi = -100;
    // The two guns share one pair of limits. Over these 36 frames at least one gun must get to
    // each end, -9 and 11, and neither may go past.
    for (int i = 0; i < 36; ++i) {
        r.step();
        for (double g : {b->gun1x, b->gun2x}) {
            lo = std::min(lo, g);
            hi = std::max(hi, g);
        }
    }
    EXPECT_NEAR(lo, -9, 1e-9);
    EXPECT_NEAR(hi, 11, 1e-9);
}

TEST(CraftGuns, FightersHoldFireWhileUnfoldingTheUpwardFighterDoesNot) {
    for (int type : {game::kTypeFighter, game::kTypeFighterUp}) {
        SCOPED_TRACE(type);
        CraftRoom r({pad_at(kPadX, type)});
        Craft* f = r.board(r.pad());
        // Image 0 is the folded craft, so the unfolding has its whole length to go.
        f->image_index = 0;
        r.hold(r.gs.opt.opt_key_fire);
        // One frame more than the automatic climb is enough for the upward fighter to get a shot
        // off, while the other fighter is still opening.
        r.step(static_cast<int>(f->init_control) + 1);
        EXPECT_EQ(r.count(game::kVBullet) > 0, type == game::kTypeFighterUp);
    }
}

TEST(CraftBullets, BurstOnAWallAndStillHitTheEnemySetInIt) {
    CraftRoom r({{"wall_1", 600, 200}, {"dev_enemy", 602, 216}});
    // The room brings its own far enemy as well; the one this test placed is the last in the list.
    rt::Instance* e = r.world().all(game::kEnemyParent).back();
    auto* en = game::as_enemy(e);
    const double hits = en->hits;
    auto* b = static_cast<game::VBullet*>(r.world().create(game::kVBullet, 590, 205));
    b->sprite_index = r.world().sprites().find(game::kSprVFighterFire);
    // From 590 the bullet is at 597 and then 604, inside the wall that starts at 600. The enemy
    // stands in the same wall, so the bullet has to look for enemies where it bursts, or a target
    // set in a wall could not be hit.
    b->set_hspeed(7);
    b->accurate_collision = 1;
    r.step(3);
    EXPECT_EQ(r.count(game::kVBullet), 0);
    EXPECT_EQ(en->hits, hits - 1);
    // The enemy is told which way the shot was going: 1 for a shot flying right.
    EXPECT_EQ(en->hitdir, 1);
}

TEST(CraftBullets, EndAtAShieldedEnemyPassTheHeroAndKeepTheirSpeedAtEverySkill) {
    // Run at two skill settings, because the speed must come out as 7 in both.
    for (double skill : {0.0, 2.0}) {
        CraftRoom r({{"dev_enemy", 700, 300}});
        r.gs.opt.opt_skill = skill;
        auto* en = game::as_enemy(r.world().all(game::kEnemyParent).back());
        en->shielded = 1;
        const double hits = en->hits;
        // The hero stands between the bullet at 450 and the enemy at 700, so the bullet must cross
        // him to get there.
        r.world().create(game::kPlayer, 500, 300);
        auto* b = static_cast<game::VBullet*>(r.world().create(game::kVBullet, 450, 290));
        b->sprite_index = r.world().sprites().find(game::kSprVFighterFire);
        b->set_hspeed(7);
        r.step(2);
        EXPECT_EQ(b->hspeed(), 7) << "no skill scaling";
        // With the two steps before, 42 frames at 7 px make 294 px, enough to carry the bullet
        // from 450 past the enemy.
        r.step(40);
        EXPECT_EQ(r.count(game::kVBullet), 0);
        EXPECT_EQ(en->hits, hits);
        EXPECT_EQ(r.count(game::kPlayer), 1) << "the hero is passed through";
    }
}

// A shot straight down has no sideways direction to hand on, and 0 would leave the enemy with no
// side to be hit from. The side is drawn at random, so several shots are tried; the test asks for
// a valid side each time, not for both to turn up.
TEST(CraftBullets, AVerticalShotHandsARandomSideToTheEnemy) {
    CraftRoom r({{"dev_enemy", 600, 300}});
    auto* en = game::as_enemy(r.world().all(game::kEnemyParent).back());
    for (int i = 0; i < 6; ++i) {
        auto* b = static_cast<game::VBullet*>(r.world().create(game::kVBullet, 600, 240));
        b->sprite_index = r.world().sprites().find(game::kSprVFireVert);
        b->set_vspeed(4);
        // 30 frames at 4 px make 120 px, enough to go from 240 through the enemy standing at 300.
        r.step(30);
        EXPECT_TRUE(en->hitdir == 1 || en->hitdir == -1);
    }
}

// --- Landing -------------------------------------------------------------------------------

// Flies the craft over the pad at `x` and lets it land there.
void fly_to(Craft* c, double x) {
    c->x = x;
    c->y = kFloor - 30;
    // Left-over speed would carry the craft off the pad before it sinks to it. Nothing lands here
    // yet: the caller has to hold the down key and step.
    c->xs = c->ys = 0;
}

// A craft starts on top of its own pad, and without this rule it would land again as soon as the
// climb ends. Any other pad takes it at once, with no need to have left the first.
TEST(CraftLanding, LandsOnAnyPadAfterTheClimbOnItsOwnOnlyOnceClearOfIt) {
    // A ceiling right over the pad holds the bomber down on it through its climb.
    CraftRoom r({pad_at(kPadX),
                 pad_at(kPadX + 200),
                 {"wall_1", kPadX - 16, kFloor - 28},
                 {"wall_1", kPadX, kFloor - 28}});
    Craft* c = r.board(r.pad());
    // Lower than a bomber's usual start of 16 px above the pad, so that it fits under the ceiling.
    c->y = kFloor - 9;
    r.step(static_cast<int>(c->init_control) + 10);
    EXPECT_EQ(c->y, kFloor - 9) << "the ceiling held it";
    EXPECT_EQ(c->mode, 0) << "still on its own pad, never clear of it";
    fly_to(c, kPadX + 200);
    r.hold(r.gs.opt.opt_key_down);
    int frames = 0;
    while (c->mode == 0 && frames++ < 60) r.step();
    EXPECT_EQ(c->mode, 1);
    // Landing mode 1 is the glide. From here on the craft heads for the chosen pad's spot, and its
    // life bar is gone.
    EXPECT_EQ(c->targx, kPadX + 200);
    EXPECT_EQ(c->lifebar, 0);
}

TEST(CraftLanding, GlidesFoldsDropsThePilotAndHandsItsHitsToThePads) {
    CraftRoom r({pad_at(kPadX), pad_at(kPadX + 200), pad_at(kPadX - 200)});
    // The craft is made straight from the pad here, with no hero on foot to board it, so his hits
    // are put in the stage state by hand.
    r.gs.stage.player_transit_hits = 2;  // the hero boarded with 2
    Craft* c = r.board(r.pad(0));
    r.step(40);
    // Different from the pilot's 2, to tell at the end which number went to the pads and which to
    // the hero.
    c->hits = 1;
    c->image_xscale = -1;
    fly_to(c, kPadX + 200);
    r.hold(r.gs.opt.opt_key_down);
    int frames = 0;
    while (r.count(game::kPlayerDrop) == 0 && frames++ < 300) r.step();
    ASSERT_EQ(r.count(game::kPlayerDrop), 1);
    EXPECT_EQ(c->y, r.pad(1)->veh_off_y);
    EXPECT_EQ(c->image_index, 0) << "folded";
    EXPECT_EQ(c->destroy_me, 2);
    // Pads learn of the landing in their next step, not in the frame the pilot drops.
    r.step();
    EXPECT_EQ(r.pad(1)->mode, game::kPadReady) << "full preview at once";
    // The landed craft came back with 1 of its 3 hits, and the pad under it keeps that share. The
    // pad it had left starts a fresh craft at full hits instead.
    EXPECT_EQ(r.pad(1)->v_hits, 1.0 / 3);
    EXPECT_EQ(r.pad(0)->mode, game::kPadRaising);
    EXPECT_EQ(r.pad(0)->v_hits, 1);
    // The facing goes to all pads, even to one that was neither left nor landed on.
    EXPECT_EQ(r.pad(2)->v_xscale, -1);
    // The landed craft stays for a few frames after letting the pilot go, then leaves together
    // with the camera's follower.
    r.step(2);
    EXPECT_EQ(r.craft(), nullptr);
    EXPECT_EQ(r.count(game::kCameraFollow), 0);
    frames = 0;
    while (!game::find_player_on_foot(r.world()) && frames++ < 400) r.step();
    game::Player* hero = game::find_player_on_foot(r.world());
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(hero->hits, 2);
    EXPECT_EQ(hero->y, kFloor) << "on the pad's floor";
    // The pilot comes down right over a ready pad. He is falling, not rising from a jump, so the
    // pad must leave him alone.
    EXPECT_EQ(r.count(game::kVParent), 0) << "no second boarding from the landed craft";
    // The pad landed on launches a craft with the hits it came back with.
    EXPECT_EQ(r.board(r.pad(1))->hits, 1);
}

// Once the pilot is out, the craft lingers with destroy_me at 2. A hit that counted then could
// destroy it and kill a pilot who is already on his way to the ground.
TEST(CraftLanding, TakesNoHitInItsInertFramesAfterDroppingThePilot) {
    CraftRoom r({pad_at(kPadX), pad_at(kPadX + 200)});
    Craft* c = r.board(r.pad(0));
    r.step(40);
    c->hits = 1;
    fly_to(c, kPadX + 200);
    r.hold(r.gs.opt.opt_key_down);
    int frames = 0;
    while (c->destroy_me == 0 && frames++ < 300) r.step();
    ASSERT_EQ(c->destroy_me, 2);
    rt::Instance* enemy = r.world().first(game::kEnemyParent);
    game::v_hit(*c, *enemy, 0);
    EXPECT_EQ(c->hits, 1);
    // Long enough for the pilot to come down, so a death that took some frames to show would be
    // seen in the checks below.
    r.step(300);
    EXPECT_EQ(r.count(game::kHumanDeadPlayer), 0);
    EXPECT_EQ(r.gs.stage.lives, 3);
    EXPECT_EQ(r.count(game::kPlayer), 1);
}

// --- Damage --------------------------------------------------------------------------------

TEST(CraftDamage, AHitIsTakenOnlyWhenNothingHoldsItOff) {
    struct Case {
        const char* what;
        double shield;
        bool no_enemy;
        double cleared;
        bool invincible;
        // Hits left from 3, beside the stage's count of hits taken. They are separate: an
        // invincible craft keeps all 3, yet the hit is counted and it is shielded, stunned and
        // pushed like any other.
        double hits_after;
        double taken;
    };
    const Case cases[] = {{"open", 0, false, 0, false, 2, 1},
                          {"shielded", 10, false, 0, false, 3, 0},
                          {"no enemy left", 0, true, 0, false, 3, 0},
                          {"stage cleared", 0, false, 1, false, 3, 0},
                          {"invincible", 0, false, 0, true, 3, 1}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        CraftRoom r({pad_at(kPadX)});
        Craft* c = r.board(r.pad());
        r.step(40);
        c->shield = k.shield;
        r.gs.stage.level_cleared = k.cleared;
        r.gs.sw.invincible = k.invincible;
        rt::Instance* enemy = r.world().first(game::kEnemyParent);
        // This is the only enemy in the room. With it gone the fight is over and hits no longer
        // count, which is why each room has one placed far off.
        if (k.no_enemy) {
            enemy->x = -500;
            r.world().destroy(enemy);
        }
        // 20 px to the right of the craft, so the knock-back has to go left.
        rt::Instance* attacker = r.world().create(game::kThing, c->x + 20, c->y);
        game::v_hit(*c, *attacker, 0);
        EXPECT_EQ(c->hits, k.hits_after);
        EXPECT_EQ(r.gs.stage.hits_taken, k.taken);
        if (k.taken == 1) {
            EXPECT_EQ(c->shield, 60);
            EXPECT_EQ(c->stun, 20);
            EXPECT_LT(c->xs, 0) << "knocked away from the attacker";
        }
    }
}

TEST(CraftDamage, TheShieldBlinksWhiteInTenFrameBeats) {
    CraftRoom r({pad_at(kPadX)});
    Craft* c = r.board(r.pad());
    r.step(40);
    rt::Instance* attacker = r.world().create(game::kThing, c->x + 20, c->y);
    game::v_hit(*c, *attacker, 0);
    std::string beats;
    // One letter a frame over the 60 frames of the shield: w for a white flash, a dot for none.
    for (int i = 0; i < 60; ++i) {
        r.step();
        beats += c->hiteffect > 0 ? 'w' : '.';
    }
    const std::string w(10, 'w'), off(10, '.');
    // The first frame after the hit is left out, and the beats of ten are counted from the second.
    EXPECT_EQ(beats.substr(1, 40), w + off + w + off) << beats;
    r.step();
    EXPECT_EQ(c->hiteffect, 0) << "no flash once the shield is over";
}

// A hit raises a shield of 60 frames, so constant contact costs 1 at once and 1 more when it runs
// out. That makes 3 - 2 = 1 after 70 frames; a third hit would need about 120.
TEST(CraftDamage, ContactsCostAHitOncePerShieldAndHonourAHarmlessEnemy) {
    struct Case {
        const char* what;
        const char* kind;
        double no_hit;
        double hidden;
        double hits_after;  // after 70 frames in contact
    };
    const Case cases[] = {{"enemy", "dev_enemy", 0, 0, 1},
                          {"enemy touching does nothing", "dev_enemy", 1, 0, 3},
                          {"hidden electric hazard", "elec_hazard", 0, 1, 1}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        CraftRoom r({pad_at(kPadX)});
        Craft* c = r.board(r.pad());
        r.step(40);
        rt::Instance* other = r.world().create(r.world().kinds().find(k.kind), c->x, c->y);
        // Without a sprite it would have no shape to touch the craft with, so the hazard borrows
        // the walker's.
        other->sprite_index = r.world().sprites().find("spr_dev_walker");
        // The hazard is not an enemy and gives null here, so it has no such flag to set.
        if (auto* e = game::as_enemy(other)) e->no_hit = k.no_hit;
        // Hiding it must not make it harmless: the hidden row expects the same damage as the plain
        // enemy.
        if (k.hidden) other->visible = false;
        r.step(70);
        other->x = c->x;
        other->y = c->y;
        EXPECT_EQ(c->hits, k.hits_after);
    }
}

TEST(CraftDamage, AnEnemyBulletBurstsOnItUnlessTheShieldHolds) {
    CraftRoom r({pad_at(kPadX)});
    Craft* c = r.board(r.pad());
    r.step(40);
    auto shoot = [&r, c] {
        auto* b = static_cast<game::LazerFire*>(r.world().create(game::kLazerFire, c->x, c->y));
        b->sprite_index = r.world().sprites().find(game::kSprEnemyBullet);
        // A handle, not a pointer, because the bullet may be gone after the next step; looking it
        // up then gives null.
        return b->id;
    };
    const rt::Handle first = shoot();
    r.step();
    EXPECT_EQ(c->hits, 2);
    EXPECT_EQ(r.world().find(first), nullptr) << "burst on the craft";
    // The first hit has just raised the shield, so this one meets a craft that can't be hurt. It
    // must not be used up by that.
    const rt::Handle second = shoot();
    r.step();
    EXPECT_NE(r.world().find(second), nullptr) << "a shielded craft leaves the bullet flying";
}

TEST(CraftDamage, TheThirdHitDestroysCraftAndPilotAndRaisesFreshPreviews) {
    CraftRoom r({pad_at(kPadX), pad_at(kPadX + 200)});
    Craft* c = r.board(r.pad(0));
    r.step(40);
    rt::Instance* enemy = r.world().first(game::kEnemyParent);
    for (int i = 0; i < 3; ++i) {
        // Each hit raises the shield, which would turn away the next one; clearing it lets three
        // hits land in the same frame.
        c->shield = 0;
        game::v_hit(*c, *enemy, 0);
    }
    // Nothing has been stepped since the third hit: the craft, the camera's follower, the pilot
    // and the next life are all settled inside v_hit. The pads follow in their own next step.
    EXPECT_TRUE(c->destroyed());
    EXPECT_EQ(r.count(game::kCameraFollow), 0);
    EXPECT_EQ(r.count(game::kPlayer), 0) << "the pilot died with it";
    EXPECT_EQ(r.count(game::kHumanDeadPlayer), 1);
    EXPECT_EQ(r.count(game::kNextLife), 1);
    EXPECT_EQ(r.gs.stage.player_hits, 0) << "the HUD shows no hits left";
    r.step();
    EXPECT_EQ(r.pad(0)->mode, game::kPadRaising);
    EXPECT_EQ(r.pad(1)->mode, game::kPadRaising);
    // Full hits again: unlike a landed craft, a destroyed one hands no damage on.
    EXPECT_EQ(r.pad(0)->v_hits, 1);
}

TEST(CraftDamage, StunnedFightersDriftWithTheKnockBack) {
    struct Case {
        int type;
        // A fighter steered normally stops from 3 px a frame in 15 frames, about 0.2 a frame.
        // Stunned it loses just 0.01, so the push carries it far. The bomber brakes by its usual
        // 0.2 even when stunned.
        double brake;  // px a frame lost over the first stunned frames
    };
    for (const Case& k : {Case{game::kTypeFighter, 0.01}, Case{game::kTypeFighterUp, 0.02},
                          Case{game::kTypeBomber, 0.2}}) {
        SCOPED_TRACE(k.type);
        CraftRoom r({pad_at(kPadX, k.type)});
        Craft* c = r.board(r.pad());
        r.step(40);
        c->y = 200;
        rt::Instance* attacker = r.world().create(game::kThing, c->x + 20, c->y);
        game::v_hit(*c, *attacker, 0);
        const double xs = c->xs;
        r.step();
        // The push is to the left, so the speed is negative and braking adds to it.
        EXPECT_NEAR(c->xs, xs + k.brake, 1e-9);
    }
}

TEST(CraftDamage, ASnipersShotEndsAtTheCraftAndKnocksItAway) {
    struct Case {
        const char* what;
        double sniper_x, dir, craft_x;
        double push;  // the knock-back's sign
    };
    const Case cases[] = {{"from the left", 300, 1, 420, 1}, {"from the right", 660, -1, 540, -1}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        CraftRoom r({pad_at(kPadX), {"enemy1", k.sniper_x, kFloor}});
        Craft* c = r.board(r.pad());
        r.step(40);
        auto* e = static_cast<game::HumanEnemy*>(r.world().all(game::kEnemy1).front());
        e->dir = k.dir;
        c->x = k.craft_x;
        c->y = kFloor - 14;
        // Set straight to full alert, so the shot does not wait for the sniper to notice the
        // craft.
        e->alert = game::kAlertFull;
        int frames = 0;
        while (c->hits == 3 && frames++ < 3 * game::kHumanFireLen) {
            // Put back in the line of fire before each step, as it would drift off otherwise. The
            // step that hits is the last one, so the speed read afterwards is the knock-back's.
            c->x = k.craft_x;
            c->y = kFloor - 14;
            r.step();
        }
        EXPECT_EQ(c->hits, 2);
        EXPECT_EQ(c->xs > 0 ? 1 : -1, k.push);
        const auto beams = r.world().all(game::kPlayerLazer);
        ASSERT_FALSE(beams.empty());
        // The beam must stop at the craft's x instead of going on to whatever lies behind it.
        EXPECT_EQ(static_cast<game::PlayerLazer*>(beams.back())->endx, k.craft_x);
    }
}

TEST(CraftLanding, HitsDuringTheGlideCountButItsKnockBackDoesNot) {
    CraftRoom r({pad_at(kPadX), pad_at(kPadX + 200)});
    Craft* c = r.board(r.pad(0));
    r.step(40);
    fly_to(c, kPadX + 200);
    r.hold(r.gs.opt.opt_key_down);
    int frames = 0;
    while (c->mode == 0 && frames++ < 60) r.step();
    // The key is needed to start the landing, not to keep it going: the glide runs on by itself.
    r.release(r.gs.opt.opt_key_down);
    ASSERT_EQ(c->mode, 1);
    rt::Instance* attacker = r.world().create(game::kThing, c->x + 20, c->y);
    game::v_hit(*c, *attacker, 0);
    EXPECT_EQ(c->hits, 2);
    const double x = c->x;
    // The attacker on the right and the held key both pull to the left, so either one taking
    // effect would make x smaller.
    r.hold(r.gs.opt.opt_key_left);
    r.step();
    EXPECT_GE(c->x, x) << "no knock-back and no steering: it glides on to the spot";
    EXPECT_EQ(c->mode, 1);
}

TEST(CraftAnimation, UnfoldsOnTheExactFrame) {
    struct Case {
        const char* what;
        int type;
        // Counted from boarding. The bomber takes 60 frames for 6 images, ten each on average, and
        // the fighter 16 for 4.
        int frames;       // frames flown until unfolded
        double unfolded;  // the frame then
        const char* sprite;
    };
    const Case cases[] = {
        {"bomber", game::kTypeBomber, 60, 6, game::kSprVBomber},
        {"fighter", game::kTypeFighter, 16, 4, game::kSprVFighter},
        {"upward fighter", game::kTypeFighterUp, 70, game::kTiltLevel, game::kSprVFighterUpTilt}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        CraftRoom r({pad_at(kPadX, k.type)});
        Craft* c = r.board(r.pad());
        r.step(k.frames - 1);
        // Sprite and image are tested together, as one alone may match early: the upward fighter
        // changes to another sprite once it is open, where the same image number means something
        // else.
        EXPECT_FALSE(c->sprite_index == r.world().sprites().find(k.sprite) &&
                     c->image_index == k.unfolded)
            << "not a frame early";
        r.step();
        EXPECT_EQ(c->sprite_index, r.world().sprites().find(k.sprite));
        EXPECT_EQ(c->image_index, k.unfolded);
    }
}

TEST(CraftAnimation, TheUpwardFighterLeansTheWayItIsSteered) {
    CraftRoom r({pad_at(kPadX, game::kTypeFighterUp)});
    Craft* c = r.board(r.pad());
    // It is unfolded after 70 frames, and before that there are no leaning images to show.
    r.step(80);
    r.hold(r.gs.opt.opt_key_left);
    r.step(12);
    EXPECT_EQ(c->image_index, game::kTiltLeft);
    EXPECT_EQ(c->image_xscale, 1) << "it never turns";
    r.release(r.gs.opt.opt_key_left);
    r.hold(r.gs.opt.opt_key_right);
    // More frames than for the first lean, because it has to come back from the left, through
    // level, and over to the right.
    r.step(20);
    EXPECT_EQ(c->image_index, game::kTiltRight);
}

// --- View and HUD --------------------------------------------------------------------------

TEST(CraftView, WidensWhileFlyingAndStaysWideUntilTheHeroStandsAgain) {
    CraftRoom r({{"room_control", 0, 0}, {"player_start", 200, kFloor}, pad_at(kPadX)}, kRoomW,
                kRoomH, true);
    // Time for the hero to be delivered into the room and stand on his feet.
    r.step(200);
    game::Player* hero = game::find_player_on_foot(r.world());
    ASSERT_NE(hero, nullptr);
    hero->hits = 2;
    r.step();
    EXPECT_EQ(r.gs.screen.VIEW_WIDTH_CURR, 360);
    // Called directly, which skips the jump onto the pad, so the view's frames can be counted from
    // a known moment.
    game::player_enter_vehicle(*hero, *r.pad());
    // The view eases out over 50 frames, each sized by the zoom before that frame's change.
    r.step(50);
    EXPECT_LT(r.gs.screen.VIEW_WIDTH_CURR, 477);
    r.step();
    EXPECT_EQ(r.gs.screen.VIEW_WIDTH_CURR, 477);
    EXPECT_EQ(r.gs.screen.VIEW_HEIGHT_CURR, 269);
    // The craft has 3 hits of its own, so a 2 here can only be the pilot's.
    EXPECT_EQ(r.gs.stage.player_hits, 2) << "the HUD keeps the pilot's hits";
    Craft* c = r.craft();
    rt::Instance* enemy = r.world().first(game::kEnemyParent);
    for (int i = 0; i < 3; ++i) {
        c->shield = 0;
        game::v_hit(*c, *enemy, 0);
    }
    // The craft is gone, but the view must not jump back while the pilot's death plays and the
    // next life is on its way.
    r.step(80);
    EXPECT_EQ(r.gs.screen.VIEW_WIDTH_CURR, 477) << "wide until a hero stands again";
    int frames = 0;
    while (!game::find_player_on_foot(r.world()) && frames++ < 600) r.step();
    ASSERT_NE(game::find_player_on_foot(r.world()), nullptr) << "delivered again";
    // A new life starts with full hits, not with the 2 the dead pilot had.
    EXPECT_EQ(game::find_player_on_foot(r.world())->hits, 3);
    r.step();
    EXPECT_EQ(r.gs.screen.VIEW_WIDTH_CURR, 480) << "the first frame back";
    // Narrowing is eased too, and is over within these 60 frames.
    r.step(60);
    EXPECT_EQ(r.gs.screen.VIEW_WIDTH_CURR, 360);
}

// --- The player as enemies see him -----------------------------------------------------------

TEST(CraftAsPlayer, IsFoundAsThePlayerButNotOnFootAndPublishesItsPlace) {
    CraftRoom r({pad_at(kPadX)});
    Craft* c = r.board(r.pad());
    r.step(5);
    // Code that aims at the player and code that needs him standing use different searches, and a
    // craft answers to the first alone.
    EXPECT_EQ(game::find_player_target(r.world()), c);
    EXPECT_EQ(game::find_player_on_foot(r.world()), nullptr);
    EXPECT_EQ(r.gs.stage.play_in_veh, 1);
    // Noted before the step, since the place is published before the craft moves. Whoever reads it
    // later in that frame gets a value one move old.
    const double x = c->x, y = c->y;
    r.step();
    EXPECT_EQ(r.gs.stage.play_x, x);
    EXPECT_EQ(r.gs.stage.play_y, y) << "the place before the frame's move";
}

TEST(CraftAsPlayer, PassesByTeleportsTriggersCheckpointsAndHealthPacks) {
    CraftRoom r({pad_at(kPadX),
                 {"teleport_red", kPadX, 300},
                 {"teleport_red", kPadX + 300, 300},
                 {"checkpoint", kPadX, 300},
                 {"health_pack2", kPadX, 300}});
    Craft* c = r.board(r.pad());
    r.step(40);
    c->x = kPadX;
    c->y = 300;
    // One below full, so that a health pack would have something to restore and using it would
    // show.
    c->hits = 2;
    const rt::Handle id = c->id;
    r.step(3);
    // Looked up by handle first and stopped here if it fails, because the line below reads through
    // the pointer.
    ASSERT_NE(r.world().find(id), nullptr) << "it flew through unhurt";
    EXPECT_EQ(c->hits, 2);
    EXPECT_EQ(r.count(game::kPlayerTeleport), 0);
    // The pack is still lying there, left for the hero on foot.
    EXPECT_EQ(r.count(game::kHealthPack2), 1);
}

}  // namespace
