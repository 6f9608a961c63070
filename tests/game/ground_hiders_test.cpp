// The ground hiders under their hatches in a small room made in code: one out at a time per
// kind and height, the rise, the hops that stay over the hatch and inside the room, the
// volleys, ladder shots and bombs, what kills them and what goes with them, and their sight.
#include "game/enemies/ground_hiders.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/combat/bullets.hpp"
#include "game/enemies/enemy_hit.hpp"
#include "game/enemies/flying_robots.hpp"
#include "game/enemies/wall_crawlers.hpp"
#include "game/framework/sound.hpp"
#include "game/framework/state.hpp"
#include "game/framework/util.hpp"
#include "game/kinds.hpp"
#include "support/creature_room.hpp"

namespace {

using test::FlyerRoom;
using test::kRoomH;
using test::kRoomW;

constexpr double kFloor = 240;  // the floor's top, where the hatches sit

game::GroundHider* pod(FlyerRoom& room, rt::KindId kind, double x, double y = kFloor) {
    return room.make<game::GroundHider>(kind, x, y);
}

bool out(const game::GroundHider* g) {
    return g->hiding == 0;
}

// Keeps every pod alert, as a player in sight would.
void keep_alert(FlyerRoom& room) {
    for (rt::KindId k : {game::kGroundHider1, game::kGroundHider2})
        for (rt::Instance* i : room.world().all(k))
            game::enemy_alert(*static_cast<game::GroundHider*>(i));
}

TEST(GroundHider, OneOutAtATimePerKindAndHeight) {
    FlyerRoom room;
    room.walls(0, kRoomW, kFloor);
    auto* a = pod(room, game::kGroundHider1, 100);
    auto* b = pod(room, game::kGroundHider1, 200);
    auto* c = pod(room, game::kGroundHider1, 300);
    game::enemy_alert(*b);
    room.step(90);  // the hatch churns from the first frame on
    EXPECT_FALSE(out(b));
    for (int f = 0; f < 400; ++f) {
        keep_alert(room);
        room.step();
        if (f == 0) {
            EXPECT_TRUE(out(b)) << "bursts out 90 frames after the hatch began to churn";
        }
        ASSERT_FALSE(out(a));
        ASSERT_FALSE(out(c));
    }
    EXPECT_EQ(a->y, game::kGroundHiderParkY);
    room.world().destroy(b);
    int next = -1;
    for (int f = 1; f <= 200 && next < 0; ++f) {
        keep_alert(room);
        room.step();
        if (out(a) || out(c)) next = f;
    }
    EXPECT_EQ(next, 91);
    EXPECT_NE(out(a), out(c));
}

TEST(GroundHider, OtherKindsAndHeightsComeOutIndependently) {
    struct Case {
        rt::KindId second;
        double second_y;
    };
    for (const Case& c :
         {Case{game::kGroundHider2, kFloor}, Case{game::kGroundHider1, kFloor - 8}}) {
        FlyerRoom room;
        auto* a = pod(room, game::kGroundHider1, 100);
        auto* b = pod(room, c.second, 300, c.second_y);
        for (int f = 0; f < 120; ++f) {
            keep_alert(room);
            room.step();
        }
        EXPECT_TRUE(out(a));
        EXPECT_TRUE(out(b));
    }
}

// The rise lifts it 69 px in 40 frames; from then on it hops, never lower than 64 px above its
// hatch and never out of the room, also under an open top.
TEST(GroundHider, RisesThenHopsOverItsHatchInsideTheRoom) {
    for (rt::KindId kind : {game::kGroundHider1, game::kGroundHider2}) {
        for (double hatch_x : {20.0, 240.0, 460.0}) {
            SCOPED_TRACE(std::to_string(kind) + " at " + std::to_string(hatch_x));
            FlyerRoom room;
            auto* g = pod(room, kind, hatch_x, 100);
            game::enemy_alert(*g);
            room.step(91);
            ASSERT_TRUE(out(g));
            EXPECT_EQ(g->y, 100);
            room.step(39);
            EXPECT_EQ(g->flying, 0);
            room.step(1);
            EXPECT_EQ(g->flying, 1);
            EXPECT_NEAR(g->y, 100 - 69, 1e-9);
            for (int f = 0; f < 3000; ++f) {
                game::enemy_alert(*g);
                room.step();
                const rt::Box box = room.world().bbox(*g);
                ASSERT_LE(g->y, g->y_max) << f;
                ASSERT_GE(box.x1, 0) << f;
                ASSERT_GE(box.y1, 0) << f;
                ASSERT_LE(box.x2, kRoomW) << f;
                ASSERT_LE(box.y2, kRoomH) << f;
            }
        }
    }
}

TEST(GroundHider, HopsByAlert) {
    struct Case {
        double alert;
        double longest;  // px, at most: one or ten half-widths
    };
    const Case cases[] = {{499, 7}, {440, 7}, {600, 70}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.alert);
        FlyerRoom room;
        auto* g = pod(room, game::kGroundHider1, 240, 200);
        game::enemy_alert(*g);
        room.step(131);
        ASSERT_EQ(g->flying, 1);
        double longest = 0;
        for (int k = 0; k < 40; ++k) {
            g->alert = c.alert;
            game::ground_hider_pick_hop(*g);
            const double d = rt::point_distance(g->targxp, g->targyp, g->targx, g->targy);
            longest = std::max(longest, d);
            EXPECT_NEAR(100 / g->targps, std::max(10.0, d) * (c.alert < 450 ? 3 : 1), 1e-9);
        }
        EXPECT_LE(longest, c.longest + 1);  // targets are rounded to whole pixels
        if (c.alert >= 500) {
            EXPECT_GT(longest, 7);
        }
    }
}

// Out and alert: the V of two opening by 10 degrees a side every volley, the fan of nine.
TEST(GroundHider, Volleys) {
    struct Case {
        rt::KindId kind;
        std::vector<std::vector<double>> volleys;  // directions of the first volleys
    };
    const Case cases[] = {
        {game::kGroundHider1, {{250, 290}, {240, 300}, {230, 310}}},
        {game::kGroundHider2, {{190, 210, 230, 250, 270, 290, 310, 330, 350}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        FlyerRoom room;
        auto* g = pod(room, c.kind, 240, 200);
        game::enemy_alert(*g);
        room.step(91);
        ASSERT_TRUE(out(g));
        g->fireang = 0;
        g->canfire = 1;
        std::vector<std::vector<double>> seen;
        for (int f = 0; f < 200 && seen.size() < c.volleys.size(); ++f) {
            game::enemy_alert(*g);
            room.step();
            std::vector<double> dirs;
            for (rt::Instance* i : room.world().all(game::kLazerFire)) {
                auto* b = static_cast<game::LazerFire*>(i);
                if (b->step == 0 &&
                    b->sprite_index == room.world().sprites().find(game::kSprBulletOrange))
                    dirs.push_back(std::round(b->direction()));
            }
            if (!dirs.empty()) seen.push_back(dirs);
        }
        EXPECT_EQ(seen, c.volleys);
    }
}

// groundhider2 fires fast level shots every 4 frames at a player on a ladder level with it,
// none at one 45 degrees below.
TEST(GroundHider, LadderShotsOnlyAtALevelPlayer) {
    for (double below : {0.0, 100.0}) {
        SCOPED_TRACE(below);
        FlyerRoom room;
        auto* g = pod(room, game::kGroundHider2, 240, 200);
        game::enemy_alert(*g);
        room.step(140);
        ASSERT_EQ(g->flying, 1);
        auto& st = room.gs().stage;
        st.play_ladder = 1;
        int fast = 0;
        const rt::SpriteId spr = room.world().sprites().find(game::kSprEnBullet3);
        for (int f = 0; f < 40; ++f) {
            game::enemy_alert(*g);
            st.play_x = g->x + 100;
            st.play_y = g->y - 16 + below;
            room.step();
            for (rt::Instance* i : room.world().all(game::kLazerFire)) {
                auto* b = static_cast<game::LazerFire*>(i);
                if (b->step == 0 && b->sprite_index == spr) ++fast;
            }
        }
        EXPECT_EQ(fast, below == 0 ? 10 : 0);
    }
}

// Parked above the room, however alert, its volleys and bombs never come into the room.
TEST(GroundHider, ParkedPodsShotsNeverEnterTheRoom) {
    FlyerRoom room;
    pod(room, game::kGroundHider1, 100);
    pod(room, game::kGroundHider2, 300);
    for (int f = 0; f < 89; ++f) {
        keep_alert(room);
        room.step();
        ASSERT_EQ(room.count(game::kLazerFire), 0) << f;
    }
}

// A bomb over a floor bounces toward the player and bursts in a small explosion on its third
// landing, its fourth at the hardest skill.
TEST(GroundHider, BouncingBombs) {
    for (double skill : {1.0, 2.0}) {
        SCOPED_TRACE(skill);
        FlyerRoom room;
        room.gs().opt.opt_skill = skill;
        room.platforms(0, kRoomW, kFloor);
        auto* g = pod(room, game::kGroundHider1, 200, kFloor);
        game::enemy_alert(*g);
        room.step(131);
        auto& st = room.gs().stage;
        st.play_x = 300;
        st.play_y = kFloor;
        rt::Handle bomb = rt::kNoone;
        const rt::SpriteId spr = room.world().sprites().find(game::kSprBounceBomb);
        int ups = 0;
        double last_vs = 0, last_y = 0, first_x = 0, furthest = 0;
        for (int f = 0; f < 2000; ++f) {
            g->alert = 600;
            g->x = 200;  // held still over the hatch
            room.step();
            if (bomb == rt::kNoone)
                for (rt::Instance* i : room.world().all(game::kLazerFire))
                    if (i->sprite_index == spr) {
                        bomb = i->id;
                        first_x = i->x;
                    }
            if (bomb == rt::kNoone) continue;
            rt::Instance* b = room.world().find(bomb);
            if (!b) break;
            if (last_vs > 0 && b->vspeed() < 0) ++ups;
            last_vs = b->vspeed();
            furthest = std::max(furthest, b->x);
            last_y = b->y;
        }
        ASSERT_NE(bomb, rt::kNoone);
        EXPECT_EQ(ups, skill == 2 ? 3 : 2);
        EXPECT_GT(furthest, first_x + 50) << "it bounced toward the player";
        EXPECT_NEAR(last_y, kFloor, 8);
        bool small_blast = false;
        FlyerRoom ref;
        game::create_explosion(ref.world(), 8, 0, 0, 1);
        const double want =
            static_cast<game::Exploder*>(ref.world().all(game::kExploder)[0])->expRadius;
        for (rt::Instance* i : room.world().all(game::kExploder))
            if (static_cast<game::Exploder*>(i)->expRadius == want) small_blast = true;
        EXPECT_TRUE(small_blast);
    }
}

TEST(GroundHider, FortyHitsSilentlyAndItsHatchGoesWithIt) {
    for (rt::KindId kind : {game::kGroundHider1, game::kGroundHider2}) {
        for (bool hidden : {false, true}) {
            SCOPED_TRACE(std::to_string(kind) + (hidden ? " hidden" : " out"));
            FlyerRoom room;
            test::stage_sounds(room);
            auto* g = pod(room, kind, 240, 200);
            if (!hidden) {
                game::enemy_alert(*g);
                room.step(131);
            }
            EXPECT_EQ(room.count(game::kThingOutline), hidden ? 1 : 0);
            const test::Killed k = test::hit_until_gone(room, *g, 100);
            EXPECT_EQ(k.hits, 40);
            EXPECT_FALSE(k.sounded);
            EXPECT_TRUE(test::explosion_is(room, 48, k.x, k.y - 13));
            room.step();
            EXPECT_EQ(room.count(game::kThingOutline), 0);
            EXPECT_EQ(room.count(game::kEnemyView), 0);
        }
    }
}

// Under its hatch it sees the player 30, 100 and 240 px away in the open within a few frames,
// never through a wall.
TEST(GroundHider, SightFromUnderItsHatch) {
    struct Case {
        double dx;
        bool wall;
    };
    const Case cases[] = {{30, false}, {100, false}, {-100, false}, {240, false}, {100, true}};
    for (rt::KindId kind : {game::kGroundHider1, game::kGroundHider2}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(kind) + " " + std::to_string(c.dx) +
                         (c.wall ? " behind a wall" : ""));
            FlyerRoom room;
            room.walls(0, kRoomW, kFloor);
            auto* g = pod(room, kind, 200);
            if (c.wall) test::wall_column(room, 250, kFloor - 64, kFloor);
            test::stand_player(room, 200 + c.dx, kFloor);
            EXPECT_EQ(test::frames_until_seen(room, *g, c.wall ? 600 : 60) > 0, !c.wall);
        }
    }
}

}  // namespace
