// The shielded flyers against a craft: each kind's opening and closing rule, hits to die and
// what is left, a closed flyer shot, the last hit on an opening shield, the halved reload by
// count, the tell, the shield going with its flyer, hatch flyers stopping before solids and the
// room's edge, the settings rooms give and the sight rule.
#include "game/enemies/shielded_flyers.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/enemies/enemy_hit.hpp"
#include "game/enemies/enemy_view.hpp"
#include "game/enemies/generators.hpp"
#include "game/enemies/sky_floater.hpp"
#include "game/framework/sound.hpp"
#include "game/kinds.hpp"
#include "game/player/player.hpp"
#include "game/vehicles/craft.hpp"
#include "runtime/world.hpp"
#include "support/craft_room.hpp"
#include "support/flyer_room.hpp"
#include "support/room_json.hpp"

namespace {

using game::EnShield;
using game::ShieldedFlyer;
using test::FlyerRoom;

constexpr double kX = 240, kY = 135;  // where a flyer is made, the middle of the room

// The craft as the flyers read it: where the hero's craft was last published.
void craft_at(FlyerRoom& r, double x, double y, bool in_craft = true) {
    r.gs().stage.play_x = x;
    r.gs().stage.play_y = y;
    r.gs().stage.play_in_veh = in_craft ? 1 : 0;
}

// A flyer of `kind` at the middle of the room; a hatch flyer gets the band a hatch would give.
ShieldedFlyer* flyer(FlyerRoom& r, rt::KindId kind, double x = kX, double y = kY) {
    auto* f = r.make<ShieldedFlyer>(kind, x, y);
    if (f && kind == game::kEvFlying1) {
        f->miny = y - 50;
        f->maxy = y + 50;
    }
    return f;
}

EnShield* shield(FlyerRoom& r, const ShieldedFlyer& f) {
    return r.world().find_as<EnShield>(f.myShield);
}

TEST(ShieldedFlyers, EachKindOpensByItsOwnRule) {
    struct Case {
        const char* what;
        rt::KindId kind;
        bool in_craft, alerted;
        double dx, dy;  // the craft from the flyer
        bool opens;
    };
    // ev_flying1_shield's box reaches 80 px up and down, so its zone from 90 px above to 90 px
    // below; the hatch flyer's band is 50 px either way; ev_flying4_shield's reaches the room's
    // floor (258) at most.
    const Case cases[] = {
        {"alerted craft in the zone", game::kEvFlying1Shield, true, true, 100, 0, true},
        {"on foot", game::kEvFlying1Shield, false, true, 100, 0, false},
        {"not alerted", game::kEvFlying1Shield, true, false, 100, 0, false},
        {"exactly the proximity to the right", game::kEvFlying1Shield, true, true, 160, 0, false},
        {"just inside to the left", game::kEvFlying1Shield, true, true, -159, 0, true},
        {"at the zone's top", game::kEvFlying1Shield, true, true, 0, -90, true},
        {"just above it", game::kEvFlying1Shield, true, true, 0, -91, false},
        {"at the zone's bottom", game::kEvFlying1Shield, true, true, 0, 90, true},
        {"just below it", game::kEvFlying1Shield, true, true, 0, 91, false},
        {"the other look opens alike", game::kEvFlying3Shield, true, true, 100, 0, true},
        {"hatch flyer at its band's top", game::kEvFlying1, true, true, 0, -60, true},
        {"hatch flyer above its band", game::kEvFlying1, true, true, 0, -61, false},
        {"hatch flyer not alerted", game::kEvFlying1, true, false, 0, 0, false},
        {"heavy flyer: any height, no alert", game::kEvFlying2Shield, true, false, 31, 120, true},
        {"heavy flyer: 32 px aside", game::kEvFlying2Shield, true, false, -32, 0, false},
        {"heavy flyer: on foot", game::kEvFlying2Shield, false, true, 0, 0, false},
        {"gunner: no alert needed", game::kEvFlying4Shield, true, false, 150, 133, true},
        {"gunner: below its zone", game::kEvFlying4Shield, true, false, 0, 134, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FlyerRoom r;
        ShieldedFlyer* f = flyer(r, c.kind);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->shielded, 1);
        if (c.alerted) f->alert = game::kAlertFull;
        craft_at(r, kX + c.dx, kY + c.dy, c.in_craft);
        r.step();
        EXPECT_EQ(f->shielded, c.opens ? 0 : 1);
    }
}

TEST(ShieldedFlyers, EachKindClosesByItsOwnRule) {
    struct Case {
        const char* what;
        rt::KindId kind;
        bool leaves_craft;  // else the craft flies off beyond the zone
        bool closes;
    };
    const Case cases[] = {
        {"hero leaves the craft", game::kEvFlying1Shield, true, false},
        {"craft flies off", game::kEvFlying1Shield, false, false},
        {"hatch flyer, hero leaves the craft", game::kEvFlying1, true, false},
        {"heavy flyer, craft flies off", game::kEvFlying2Shield, false, false},
        {"gunner, craft flies off", game::kEvFlying4Shield, false, true},
        {"gunner, hero leaves the craft", game::kEvFlying4Shield, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FlyerRoom r;
        ShieldedFlyer* f = flyer(r, c.kind);
        f->alert = game::kAlertFull;
        craft_at(r, kX, kY);
        r.step(30);  // open, its shield unfolded and gone
        ASSERT_EQ(f->shielded, 0);
        EXPECT_EQ(r.count(game::kEnShield), 0);
        EXPECT_EQ(f->image_index, f->image_max) << "fully open";
        if (c.leaves_craft)
            craft_at(r, kX, kY, false);
        else
            craft_at(r, kX + 200, kY);
        const bool closes = c.closes || c.leaves_craft;
        r.step(200);
        ASSERT_EQ(f->shielded, closes ? 1 : 0);
        if (!closes) continue;
        // A shield made fully open folds shut over 20 frames and stays.
        r.step(20);
        EnShield* s = shield(r, *f);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->image_index, 0);
        EXPECT_EQ(f->image_index, 0) << "folded";
    }
}

TEST(ShieldedFlyers, HitsToDieAndNothingLeft) {
    struct Case {
        rt::KindId kind;
        int hits;
    };
    const Case cases[] = {{game::kEvFlying1, 4},
                          {game::kEvFlying1Shield, 4},
                          {game::kEvFlying2Shield, 15},
                          {game::kEvFlying3Shield, 4},
                          {game::kEvFlying4Shield, 12}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        FlyerRoom r;
        ShieldedFlyer* f = flyer(r, c.kind);
        f->alert = game::kAlertFull;
        craft_at(r, kX, kY);
        r.step();
        ASSERT_EQ(f->shielded, 0);
        const test::Killed k = test::hit_until_gone(r, *f, 100);
        EXPECT_EQ(k.hits, c.hits);
        EXPECT_TRUE(k.always_sounded);
        r.step();
        EXPECT_EQ(r.count(game::kExplosionPart), test::explosion_parts_of(16));
        EXPECT_EQ(r.count(game::kEnShield), 0);
        EXPECT_EQ(r.count(game::kEnemyView), 0);
        EXPECT_EQ(r.count(game::kEnemyParent), 0);
    }
}

// A closed flyer shot only flashes its shield: no hit is taken, no sound plays and nobody is
// told; the same shot on it open is taken, sounded and tells its neighbour in front.
TEST(ShieldedFlyers, AClosedFlyerShotOnlyFlashesItsShield) {
    FlyerRoom r;
    ShieldedFlyer* f = flyer(r, game::kEvFlying1Shield);
    ShieldedFlyer* told = flyer(r, game::kEvFlying1Shield, kX + 30, kY);
    told->proximity = 0;
    craft_at(r, kX + 100, kY, false);
    r.step();  // every flyer's first tell scan, the hero on foot: nothing opens
    craft_at(r, kX + 100, kY);
    for (bool open : {false, true}) {
        SCOPED_TRACE(open ? "open" : "closed");
        if (open) {
            f->alert = game::kAlertFull;
            r.step();
            ASSERT_EQ(f->shielded, 0);
        }
        r.gs().sound.sfx_playing[game::SFX_ENEMY_HIT] = 0;
        game::enemy_hit(*f, true, 1);
        EXPECT_EQ(f->hits, open ? 3 : 4);
        EXPECT_EQ(r.gs().sound.sfx_playing[game::SFX_ENEMY_HIT] > 0, open);
        EXPECT_EQ(told->shielded, open ? 0 : 1);
        if (!open) {
            EXPECT_EQ(f->shieldeffect, game::kShieldFlashFrames);
        }
    }
}

TEST(ShieldedFlyers, TheLastHitRemovesAShieldStillOpening) {
    FlyerRoom r;
    ShieldedFlyer* f = flyer(r, game::kEvFlying1Shield);
    f->alert = game::kAlertFull;
    craft_at(r, kX, kY);
    r.step(8);
    EnShield* s = shield(r, *f);
    ASSERT_NE(s, nullptr) << "still unfolding";
    EXPECT_GT(s->image_index, 0);
    f->hits = 1;
    game::enemy_hit(*f, true, 1);
    EXPECT_EQ(r.world().find(s->id), nullptr);
    EXPECT_EQ(r.count(game::kEvFlying1Shield), 0);
}

// Whatever removes a flyer, its shield and its probe go in the same frame.
TEST(ShieldedFlyers, ItsShieldAndProbeGoWithIt) {
    FlyerRoom r;
    ShieldedFlyer* f = flyer(r, game::kEvFlying4Shield);
    r.step();
    ASSERT_EQ(r.count(game::kEnShield), 1);
    r.world().destroy(f);
    EXPECT_EQ(r.count(game::kEnShield), 0);
    EXPECT_EQ(r.count(game::kEnemyView), 0);
}

// The reload after a volley: halved, rounding away from zero, while fewer than three of the
// counted kind are in play (the firing flyer counts when it is of that kind).
TEST(ShieldedFlyers, TheReloadHalvesWhileFewOfTheCountedKindLive) {
    struct Case {
        const char* what;
        rt::KindId kind;
        rt::KindId others;
        int other_count;
        double reload;
        int bullets;
    };
    const Case cases[] = {
        {"placed flyer, two hatch flyers", game::kEvFlying1Shield, game::kEvFlying1, 2, 25, 1},
        {"placed flyer, three hatch flyers", game::kEvFlying1Shield, game::kEvFlying1, 3, 50, 1},
        {"hatch flyer and one other", game::kEvFlying1, game::kEvFlying1, 1, 23, 1},
        {"hatch flyer and two others", game::kEvFlying1, game::kEvFlying1, 2, 45, 1},
        {"heavy flyer and one other", game::kEvFlying2Shield, game::kEvFlying2Shield, 1, 30, 2},
        {"heavy flyer and two others", game::kEvFlying2Shield, game::kEvFlying2Shield, 2, 60, 2},
        {"gunner, two heavy flyers", game::kEvFlying4Shield, game::kEvFlying2Shield, 2, 45, 3},
        {"gunner, three heavy flyers", game::kEvFlying4Shield, game::kEvFlying2Shield, 3, 90, 3},
        {"gunner, three gunners", game::kEvFlying4Shield, game::kEvFlying4Shield, 3, 45, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FlyerRoom r;
        for (int i = 0; i < c.other_count; ++i) flyer(r, c.others, 20 + 10 * i, 20);
        ShieldedFlyer* f = flyer(r, c.kind);
        f->entrance = 0;  // past a hatch flyer's free flight and its first wait
        f->stopped = 1;
        f->canfirerand = 0;
        f->alert = game::kAlertFull;
        craft_at(r, kX + 10, kY);
        r.step();
        ASSERT_EQ(f->shielded, 0);
        EXPECT_EQ(f->canfire, c.reload);
        EXPECT_EQ(r.count(game::kLazerFire), c.bullets);
    }
}

// A hit tells the closed ev_flying1_shield flyers in the box in front of the one hit (10 px
// behind to 50 px ahead, 50 px up and down, edges included); only one with proximity 0 opens,
// and it tells its own neighbours 20 frames later.
TEST(ShieldedFlyers, AHitTellsTheFlyersInFront) {
    struct Case {
        const char* what;
        rt::KindId kind;
        double dx, dy, proximity;
        bool opens;
    };
    const Case cases[] = {
        {"at the front corner", game::kEvFlying1Shield, 50, 50, 0, true},
        {"just beyond the front", game::kEvFlying1Shield, 51, 0, 0, false},
        {"just behind", game::kEvFlying1Shield, -10, -50, 0, true},
        {"further behind", game::kEvFlying1Shield, -11, 0, 0, false},
        {"just below the box", game::kEvFlying1Shield, 20, 51, 0, false},
        {"the other look", game::kEvFlying3Shield, 20, 0, 0, true},
        {"one that opens by approach", game::kEvFlying1Shield, 20, 0, 160, false},
        {"a gunner", game::kEvFlying4Shield, 20, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FlyerRoom r;
        ShieldedFlyer* hit = flyer(r, game::kEvFlying1Shield, 100, kY);
        ShieldedFlyer* n = flyer(r, c.kind, 100 + c.dx, kY + c.dy);
        n->proximity = c.proximity;
        // The craft far right (all face it), out of the neighbour's reach, and the hero still on
        // foot for the first scans.
        craft_at(r, 400, kY, false);
        r.step();
        craft_at(r, 400, kY);
        hit->proximity = 400;
        hit->alert = game::kAlertFull;
        r.step();
        ASSERT_EQ(hit->shielded, 0);
        ASSERT_EQ(n->shielded, 1);
        game::enemy_hit(*hit, true, 1);
        EXPECT_EQ(n->shielded, c.opens ? 0 : 1);
    }
    // The chain: the told flyer tells the next one 20 frames later.
    FlyerRoom r;
    ShieldedFlyer* hit = flyer(r, game::kEvFlying1Shield, 100, kY);
    ShieldedFlyer* first = flyer(r, game::kEvFlying1Shield, 140, kY);
    ShieldedFlyer* second = flyer(r, game::kEvFlying1Shield, 180, kY);
    first->proximity = second->proximity = 0;
    craft_at(r, 400, kY, false);
    r.step();
    craft_at(r, 400, kY);
    hit->proximity = 400;
    hit->alert = game::kAlertFull;
    r.step();
    game::enemy_hit(*hit, true, 1);
    ASSERT_EQ(first->shielded, 0);
    r.step(19);
    EXPECT_EQ(second->shielded, 1);
    r.step();
    EXPECT_EQ(second->shielded, 0);
    // Each told flyer's shield unfolds all the way and goes.
    r.step(21);
    EXPECT_EQ(r.count(game::kEnShield), 0);
}

// A told flyer whose shield was still folding shut unfolds it all the way.
TEST(ShieldedFlyers, AToldFlyerClosingOpensFully) {
    FlyerRoom r;
    ShieldedFlyer* hit = flyer(r, game::kEvFlying1Shield, 100, kY);
    ShieldedFlyer* n = flyer(r, game::kEvFlying1Shield, 140, kY);
    n->proximity = 0;
    for (ShieldedFlyer* f : {hit, n}) {  // both stay put, n in the box of the one hit
        f->maxl = f->maxr = f->x;
        f->miny = f->maxy = f->y;
    }
    craft_at(r, 400, kY, false);
    r.step();
    craft_at(r, 400, kY);
    hit->proximity = 400;
    hit->alert = game::kAlertFull;
    r.step();
    game::enemy_hit(*hit, true, 1);  // n opens
    r.step(30);
    ASSERT_EQ(n->shielded, 0);
    craft_at(r, 400, kY, false);  // the hero steps out: n closes
    for (int i = 0; i < 300 && n->shielded == 0; ++i) r.step();
    ASSERT_EQ(n->shielded, 1);
    r.step(4);
    EnShield* s = shield(r, *n);
    ASSERT_NE(s, nullptr);
    ASSERT_GT(s->image_index, 0) << "still folding";
    const rt::Handle folding = s->id;
    craft_at(r, 400, kY);
    hit->alert = game::kAlertFull;
    r.step();
    ASSERT_EQ(hit->shielded, 0);
    game::enemy_hit(*hit, true, 1);
    EXPECT_EQ(n->shielded, 0);
    r.step(25);
    EXPECT_EQ(r.world().find(folding), nullptr) << "unfolded and gone, never stuck half open";
}

// The hatch's flyers fly free and brake; each stops before a solid or the room's edge in its
// way and takes that spot as home, clear of it.
TEST(ShieldedFlyers, HatchFlyersStopBeforeAFloorOrTheRoomsEdge) {
    struct Case {
        const char* what;
        double hatch_y;
        bool floor;  // a floor 60 px below the hatch, else the room's bottom
    };
    const Case cases[] = {{"a low hatch over a floor", 100, true},
                          {"a hatch near the room's bottom", test::kRoomH - 60, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FlyerRoom r;
        if (c.floor) r.walls(0, test::kRoomW, c.hatch_y + 60);
        r.walls(0, test::kRoomW, c.hatch_y - 24);  // the ceiling it is set into
        auto* g = r.make<game::Generator2>(game::kGenerator2, 240, c.hatch_y - 8);
        ASSERT_NE(g, nullptr);
        // The hero hangs below the hatch, which opens for him.
        auto* hero = r.make<game::Player>(game::kPlayer, 240, c.hatch_y + 30);
        hero->body.grav = 0;
        hero->body.mode = game::MODE_CLIMB;
        r.step(200);
        EXPECT_EQ(r.count(game::kEvFlying1), 4);
        for (rt::Instance* i : r.world().all(game::kEvFlying1)) {
            auto* f = static_cast<ShieldedFlyer*>(i);
            EXPECT_EQ(f->stopped, 1);
            EXPECT_LE(f->origy, c.hatch_y + 60 - 6) << "home above the floor";
            EXPECT_FALSE(r.world().position_meeting(f->origx, f->origy, game::kAllPlatWalls));
        }
    }
}

// A hatch flyer flies free for 14 frames (where that ends is its home), brakes by 0.1 a frame
// to a stop, then, closed, its legs lead it back home.
TEST(ShieldedFlyers, AHatchFlyerFliesFreeBrakesAndGoesHome) {
    FlyerRoom r;
    ShieldedFlyer* f = flyer(r, game::kEvFlying1, kX, 40);
    f->set_vspeed(2);
    craft_at(r, kX, 40, false);
    r.step(14);
    EXPECT_DOUBLE_EQ(f->origy, 40 + 13 * 2);
    r.step(13);
    EXPECT_EQ(f->stopped, 0);
    EXPECT_NEAR(f->y, 40 + 26 + 17.5, 1e-6) << "braked from 1.9 to 0.6 a frame";
    r.step();
    EXPECT_EQ(f->stopped, 1);
    EXPECT_EQ(f->speed(), 0);
    r.step(40);
    EXPECT_NEAR(f->y, f->origy, 1e-6);
}

// Every setting the rooms give these kinds loads without a message and takes effect.
TEST(ShieldedFlyers, TheRoomsSettingsLoadWithoutAMessage) {
    const char* kinds[] = {"ev_flying1_shield", "ev_flying2_shield", "ev_flying3_shield",
                           "ev_flying4_shield", "ev_big_floater"};
    for (const char* kind : kinds) {
        SCOPED_TRACE(kind);
        std::string settings =
            "hits = 7\ncanfiremax = 30\ncanfire = canfiremax\nmyView.maxDist = 220\ngroup_id = 1";
        const bool floater = std::string(kind) == "ev_big_floater";
        settings += floater ? "\nbulletspeed = 3" : "\nproximity = 0";
        test::GameWorld g;
        ASSERT_TRUE(test::enter_room(g.world(), {{kind, 200, 150, settings}}, 480, 270));
        EXPECT_TRUE(g.messages.empty()) << g.messages.front();
        auto* e = static_cast<game::EnemyParent*>(g.world().first(g.world().kinds().find(kind)));
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->hits, 7);
        EXPECT_EQ(e->canfire, 30);
        EXPECT_EQ(g.world().find_as<game::EnemyView>(e->myView)->maxDist, 220);
        if (floater) {
            EXPECT_EQ(static_cast<game::SkyFloater*>(e)->bulletspeed, 3);
        } else {
            EXPECT_EQ(static_cast<ShieldedFlyer*>(e)->proximity, 0);
        }
    }
}

// A placed hatch flyer has no band: the room check's reader is told, and it stays.
TEST(ShieldedFlyers, APlacedHatchFlyerIsReportedAndStays) {
    test::GameWorld g;
    ASSERT_TRUE(test::enter_room(g.world(), {{"ev_flying1", 200, 150}}, 480, 270));
    ASSERT_EQ(g.messages.size(), 1u);
    EXPECT_NE(g.messages[0].find("rm_test.tmj: object 1"), std::string::npos) << g.messages[0];
    EXPECT_NE(g.messages[0].find("ev_flying1"), std::string::npos);
    EXPECT_EQ(g.world().count(game::kEvFlying1), 1);
}

// Each kind as the rooms place it (in a hall, a wall close behind it; the hatch flyer in its
// band) sees a craft 30, 100 and 240 px ahead within a few frames, and never one behind a
// wall in 600.
TEST(SkyFlyersSight, SeeACraftNearAndFarButNeverThroughAWall) {
    constexpr double kFlyerX = 300, kFlyerY = 250;
    const rt::KindId kinds[] = {game::kEvFlying1,       game::kEvFlying1Shield,
                                game::kEvFlying2Shield, game::kEvFlying3Shield,
                                game::kEvFlying4Shield, game::kEvBigFloater};
    for (rt::KindId kind : kinds) {
        for (double d : {30.0, 100.0, 240.0, -1.0}) {
            const bool wall = d < 0;
            SCOPED_TRACE(std::to_string(kind) +
                         (wall ? " behind a wall" : " at " + std::to_string(d)));
            std::vector<test::PlacedObject> objects = {test::pad_at(800, 2)};
            // A wall column 60 px behind it, and one between it and the craft for the blind
            // case.
            for (double y = 0; y < test::CraftRoom::kFloor; y += 16) {
                objects.push_back({"wall_1", kFlyerX - 60, y});
                if (wall) objects.push_back({"wall_1", kFlyerX + 48, y});
            }
            test::CraftRoom r(objects);
            rt::World& w = r.world();
            w.view.x = 0;
            w.view.y = 0;
            w.view.w = test::CraftRoom::kWidth;
            w.view.h = test::CraftRoom::kHeight;
            auto* e = w.create_as<game::EnemyParent>(kind, kFlyerX, kFlyerY);
            if (kind == game::kEvFlying1) {
                auto* f = static_cast<ShieldedFlyer*>(e);
                f->miny = kFlyerY - 50;
                f->maxy = kFlyerY + 50;
            }
            game::Craft* c = r.board(r.pad());
            ASSERT_NE(c, nullptr);
            c->hits = 99;
            const double cx = kFlyerX + (wall ? 100 : d);
            int seen = -1;
            for (int i = 0; i < (wall ? 600 : 30) && seen < 0; ++i) {
                c->x = cx;
                c->y = kFlyerY;
                r.step();
                if (e->alert > 0) seen = i;
            }
            if (wall) {
                EXPECT_EQ(seen, -1);
            } else {
                EXPECT_GE(seen, 0) << "seen in 30 frames";
            }
        }
    }
}

}  // namespace
