// The vertical shooters in small rooms made in code: hits to die, explosion, silence and what is
// left by kind; v_shooter1's fire window and shot, v_shooter2's crossing pairs; the reload that
// comes to exactly 0 from any room value; the track between the walls and the shadowing of the
// craft near its middle and its ends; the dead stop and the coast; the alert's length and the
// bob; a track with no room; the room settings; and sight of a test craft from the track.
#include "game/enemies/vertical_shooters.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "game/combat/bullets.hpp"
#include "game/enemies/enemy_hit.hpp"
#include "game/enemies/spawners.hpp"
#include "game/framework/state.hpp"
#include "game/kinds.hpp"
#include "support/blasts.hpp"
#include "support/flyer_room.hpp"
#include "support/placed_enemy.hpp"
#include "support/room_json.hpp"
#include "support/test_craft.hpp"

namespace {

using game::VShooter;
using test::FlyerRoom;

constexpr double kX = 240, kY = 200;

VShooter* shooter(FlyerRoom& room, rt::KindId kind, double x = kX, double y = kY) {
    return room.make<VShooter>(kind, x, y);
}

void aim_at(FlyerRoom& room, double x, double y) {
    room.gs().stage.play_x = x;
    room.gs().stage.play_y = y;
}

TEST(VerticalShooters, ByKindHitsExplosionSilenceAndNothingLeft) {
    for (rt::KindId kind : {game::kVShooter1, game::kVShooter2}) {
        SCOPED_TRACE(kind);
        FlyerRoom room;
        VShooter* s = shooter(room, kind);
        EXPECT_EQ(s->lifebar, 0);
        const test::Killed k = test::hit_until_gone(room, *s, 40);
        EXPECT_EQ(k.hits, 15);
        const std::vector<test::Blast> seen = test::blasts(room.world());
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].size, 32);
        EXPECT_FALSE(k.sounded);
        room.step();
        EXPECT_EQ(room.count(game::kEnemyView), 0);
        EXPECT_EQ(room.count(game::kEnemyParent), 0);
    }
}

TEST(VerticalShooters, TheSingleShotOnlyWithinFortyPxEitherSide) {
    struct Case {
        double dx;  // the craft's x from the shooter's
        bool fires;
    };
    const Case cases[] = {{0, true},   {39, true},   {-39, true},
                          {40, false}, {-40, false}, {120, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dx);
        FlyerRoom room;
        VShooter* s = shooter(room, game::kVShooter1);
        aim_at(room, kX + c.dx, 40);
        game::enemy_alert(*s);
        room.step();
        EXPECT_EQ(room.count(game::kLazerFire), c.fires ? 1 : 0);
    }
}

TEST(VerticalShooters, TheSingleShotLeavesTheBarrelStraightUp) {
    FlyerRoom room;
    room.gs().opt.opt_skill = 1;
    VShooter* s = shooter(room, game::kVShooter1);
    aim_at(room, kX, 40);
    game::enemy_alert(*s);
    room.step();
    std::vector<rt::Instance*> shots = room.world().all(game::kLazerFire);
    ASSERT_EQ(shots.size(), 1u);
    auto* b = static_cast<game::LazerFire*>(shots[0]);
    EXPECT_DOUBLE_EQ(b->xstart, s->x - s->xs + 1);
    EXPECT_DOUBLE_EQ(b->ystart, s->y - 16);
    EXPECT_DOUBLE_EQ(b->direction(), 90);
    EXPECT_DOUBLE_EQ(b->image_angle, 90);
    EXPECT_EQ(b->depth, s->depth + 1);
    EXPECT_EQ(b->sprite_index, room.world().sprites().find(game::kSprEnBullet4));
    EXPECT_EQ(room.count(game::kThingEndAnimation), 1);  // the muzzle puff
    EXPECT_DOUBLE_EQ(s->image_index, game::kVShooterShotFrame);
    room.step(20);
    EXPECT_NEAR(s->image_index, 0, 1e-9);
    // Skill 1: its speed on its first step, straight up.
    EXPECT_NEAR(b->speed(), 4 * 0.65, 1e-9);
}

TEST(VerticalShooters, ThePairsOpenWiderEachTimeAndCrossAboveIt) {
    FlyerRoom room({}, 480, 600);
    VShooter* s = shooter(room, game::kVShooter2, 240, 560);
    aim_at(room, 20, 20);  // far to one side: the pair needs no window
    std::vector<double> right_dirs;
    rt::Handle left = rt::kNoone, right = rt::kNoone;  // the first pair
    for (int f = 1; f <= 25 * 10; ++f) {
        game::enemy_alert(*s);
        std::vector<rt::Handle> before;
        for (rt::Instance* i : room.world().all(game::kLazerFire)) before.push_back(i->id);
        room.step();
        // Where it fired from: after its bob, before its slide.
        const double x = s->x - s->xs, y = s->y;
        for (rt::Instance* i : room.world().all(game::kLazerFire)) {
            if (std::find(before.begin(), before.end(), i->id) != before.end()) continue;
            auto* b = static_cast<game::LazerFire*>(i);
            EXPECT_DOUBLE_EQ(b->ystart, y - 6);
            if (b->xstart > x) {
                EXPECT_DOUBLE_EQ(b->xstart, x + 16);
                EXPECT_DOUBLE_EQ(b->turnspd, 2.5);
                right_dirs.push_back(b->direction());
                if (right == rt::kNoone) right = b->id;
            } else {
                EXPECT_DOUBLE_EQ(b->xstart, x - 16);
                EXPECT_DOUBLE_EQ(b->turnspd, -2.5);
                if (left == rt::kNoone) left = b->id;
            }
            EXPECT_EQ(b->trail, 663);
            EXPECT_EQ(b->depth, s->depth + 1);
        }
    }
    // One pair every 25 frames, the right shot at 45 degrees less 3, 6, ... 24, then 45 again.
    const std::vector<double> want = {42, 39, 36, 33, 30, 27, 24, 21, 45, 42};
    ASSERT_EQ(right_dirs.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(right_dirs[i], want[i], 1e-9) << i;
    // The first pair: each shot has bent over to the other side above the shooter.
    const rt::Instance* l = room.world().find(left);
    const rt::Instance* r = room.world().find(right);
    ASSERT_NE(l, nullptr);
    ASSERT_NE(r, nullptr);
    EXPECT_GT(l->x, r->x);
    EXPECT_LT(l->y, 560);
    EXPECT_LT(r->y, 560);
}

TEST(VerticalShooters, TheReloadComesToExactlyZeroFromAnyRoomValue) {
    for (rt::KindId kind : {game::kVShooter1, game::kVShooter2}) {
        for (double start : {2.5, 0.4, -1.5, 3.0}) {
            SCOPED_TRACE(std::to_string(kind) + " from " + std::to_string(start));
            FlyerRoom room;
            VShooter* s = shooter(room, kind);
            s->canfire = start;
            aim_at(room, kX, 40);
            int first = 0;
            for (int f = 1; f <= 10 && first == 0; ++f) {
                game::enemy_alert(*s);
                room.step();
                if (room.count(game::kLazerFire) > 0) first = f;
            }
            // One frame a step toward 0 from either side, firing in the frame it gets there.
            EXPECT_EQ(first, std::max(1, static_cast<int>(std::ceil(std::abs(start)))));
        }
    }
}

// Walls left and right of the track: their inner faces at 116 and 364.
void track_walls(FlyerRoom& room) {
    test::wall_column(room, 100, 0, test::kRoomH);
    test::wall_column(room, 364, 0, test::kRoomH);
}

TEST(VerticalShooters, ShadowTheCraftOnTheirSideAndCrossOverNearTheEnds) {
    struct Case {
        const char* what;
        double play_x;
        bool right_of_craft;
    };
    const Case cases[] = {
        {"mid-track, right of it", 300, false}, {"mid-track, left of it", 180, true},
        {"near the left end", 142, true},       {"beyond the left wall", 40, true},
        {"near the right end", 338, false},     {"beyond the right wall", 450, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FlyerRoom room;
        track_walls(room);
        VShooter* s = shooter(room, game::kVShooter1);
        EXPECT_DOUBLE_EQ(s->movel, 116 + 16);
        EXPECT_DOUBLE_EQ(s->mover, 364 - 16);
        aim_at(room, c.play_x, 40);
        for (int f = 0; f < 400; ++f) {
            game::enemy_alert(*s);
            room.step();
            // Its aim point lies on the track (once there, it takes its own x as its aim).
            if (std::abs(s->x - s->wantx) >= 4) {
                EXPECT_GE(s->wantx, s->movel);
                EXPECT_LE(s->wantx, s->mover);
                if (c.play_x > s->movel + 30 && c.play_x < s->mover - 30) {
                    EXPECT_GE(std::abs(s->wantx - c.play_x), 16);
                    EXPECT_LE(std::abs(s->wantx - c.play_x), 32);
                }
            }
            // Moving left it stops dead at its aim point; moving right it coasts a little on.
            EXPECT_GE(s->x, s->movel);
            EXPECT_LE(s->x, s->mover + 12);
        }
        EXPECT_EQ(s->x > c.play_x, c.right_of_craft);
    }
}

TEST(VerticalShooters, ADeadStopFromTheRightACoastFromTheLeft) {
    for (double way : {-1.0, 1.0}) {
        SCOPED_TRACE(way);
        FlyerRoom room;
        VShooter* s = shooter(room, game::kVShooter1);
        s->wantx = kX + 60 * way;  // unalerted, it holds this aim point
        std::vector<double> speeds;
        for (int f = 0; f < 120; ++f) {
            room.step();
            speeds.push_back(std::abs(s->xs));
        }
        // At full speed, then from the first slower frame on:
        size_t i = 1;
        while (i < speeds.size() && !(speeds[i] < speeds[i - 1])) ++i;
        ASSERT_LT(i + 3, speeds.size());
        EXPECT_DOUBLE_EQ(speeds[i - 1], 2);
        if (way < 0) {
            EXPECT_EQ(speeds[i], 0);  // dropped at once
        } else {
            EXPECT_NEAR(speeds[i] / speeds[i - 1], 0.8, 1e-9);
            EXPECT_NEAR(speeds[i + 1] / speeds[i], 0.8, 1e-9);
            EXPECT_GT(s->x, kX + 60);  // it coasted past its aim point
        }
        EXPECT_EQ(speeds.back(), 0);
    }
}

TEST(VerticalShooters, AnAlertLasts200FramesAndDoublesTheBob) {
    FlyerRoom room;
    VShooter* s = shooter(room, game::kVShooter2);
    EXPECT_EQ(test::frames_alerted(room, *s, false, 1000), 201);  // alerted 200, down in the 201st
    for (bool alerted : {false, true}) {
        SCOPED_TRACE(alerted);
        double lo = 1e9, hi = -1e9;
        const double rot0 = s->rot;
        for (int f = 0; f < 144; ++f) {
            if (alerted) game::enemy_alert(*s);
            room.step();
            lo = std::min(lo, s->y);
            hi = std::max(hi, s->y);
        }
        EXPECT_NEAR(lo, kY - 6, 0.05);
        EXPECT_NEAR(hi, kY + 6, 0.05);
        EXPECT_NEAR(std::remainder(s->rot - rot0, 360.0), 0, 1e-6);  // whole turns: 1 or 2
    }
}

TEST(VerticalShooters, ATrackWithNoRoomIsReportedAndItStays) {
    FlyerRoom room;
    ASSERT_TRUE(test::enter_room(room.world(),
                                 {{"wall_1", 200, 160},
                                  {"wall_1", 200, 176},
                                  {"wall_1", 236, 160},
                                  {"wall_1", 236, 176},
                                  {"v_shooter1", 226, 180}},
                                 480, 270, "rooms/rm_test_track.tmj"));
    ASSERT_EQ(room.messages().size(), 1u);
    EXPECT_NE(room.messages()[0].find("rm_test_track.tmj"), std::string::npos);
    EXPECT_NE(room.messages()[0].find("v_shooter1"), std::string::npos);
    auto* s = static_cast<VShooter*>(room.world().first(game::kVShooter1));
    EXPECT_EQ(s->movel, 226);
    EXPECT_EQ(s->mover, 226);
    aim_at(room, 400, 40);
    for (int f = 0; f < 200; ++f) {
        game::enemy_alert(*s);
        room.step();
    }
    EXPECT_NEAR(s->x, 226, 2);
}

TEST(VerticalShooters, TheSettingsRoomsGiveLoadWithoutAMessage) {
    for (const char* kind : {"v_shooter1", "v_shooter2"}) {
        SCOPED_TRACE(kind);
        FlyerRoom room;
        ASSERT_TRUE(test::enter_room(room.world(),
                                     {{kind, 100, 100, "hits = 8"},
                                      {kind, 140, 100, "myView.maxDist = 300"},
                                      {kind, 180, 100, "canfiremax = 40\ncanfire = canfiremax"},
                                      {kind, 220, 100, "canfire = 12.5"},
                                      {kind, 260, 100, "group_id = 2"}},
                                     480, 270));
        room.step(3);
        EXPECT_TRUE(room.messages().empty()) << room.messages().front();
        auto all = room.world().all(room.world().kinds().find(kind));
        ASSERT_EQ(all.size(), 5u);
        EXPECT_EQ(static_cast<VShooter*>(all[0])->hits, 8);
        EXPECT_EQ(static_cast<VShooter*>(all[2])->canfiremax, 40);
    }
}

TEST(VerticalShooters, SeeACraftOverheadNearAndFarButNeverThroughACeiling) {
    // A shooter on its track between two walls, 20 px over a floor, the craft straight above
    // it, in the open or over a slab halfway.
    struct Case {
        double d;
        bool ceiling_between;
    };
    const Case cases[] = {{30, false}, {100, false}, {240, false}, {100, true}, {240, true}};
    for (rt::KindId kind : {game::kVShooter1, game::kVShooter2}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(kind) + " at " + std::to_string(c.d) +
                         (c.ceiling_between ? " over a slab" : ""));
            FlyerRoom room(test::GameWorld::Setup{.test_kinds = test::add_test_craft}, 480, 400);
            room.walls(0, 480, 380);
            test::wall_column(room, 100, 200, 380);
            test::wall_column(room, 364, 200, 380);
            VShooter* s = shooter(room, kind, 240, 360);
            if (c.ceiling_between) room.walls(120, 360, 360 - c.d / 2 - 8);
            test::make_test_craft(room.world(), 240, 360 - c.d);
            int seen_at = 0;
            for (int f = 1; f <= 600 && seen_at == 0; ++f) {
                room.step();
                if (s->alert > 0) seen_at = f;
            }
            if (c.ceiling_between)
                EXPECT_EQ(seen_at, 0);
            else
                EXPECT_TRUE(seen_at > 0 && seen_at <= 40) << seen_at;
        }
    }
}

}  // namespace
