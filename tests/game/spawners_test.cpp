// The spawners in small rooms made in code: hits to die, explosion, sound, life bar and the door
// by kind; the shots and launches of an alert's first 300 frames, three followers at most
// counted by maker over every kind, the launch along the orbit angle, a hit renewing the alert;
// the orbit and the ring; the room settings; and sight of a test craft.
#include "game/enemies/spawners.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "game/combat/bullets.hpp"
#include "game/enemies/enemy_hit.hpp"
#include "game/enemies/followers.hpp"
#include "game/framework/sound.hpp"
#include "game/framework/state.hpp"
#include "game/kinds.hpp"
#include "game/stage/triggers.hpp"
#include "support/blasts.hpp"
#include "support/flyer_room.hpp"
#include "support/placed_enemy.hpp"
#include "support/test_craft.hpp"

namespace {

using game::Spawner;
using test::FlyerRoom;

constexpr double kX = 200, kY = 120;

Spawner* spawner(FlyerRoom& room, rt::KindId kind, double x = kX, double y = kY) {
    return room.make<Spawner>(kind, x, y);
}

// The enemies in play whose maker is `s`.
std::vector<game::EnemyParent*> made_by(FlyerRoom& room, const Spawner& s) {
    std::vector<game::EnemyParent*> out;
    for (rt::Instance* i : room.world().all(game::kEnemyParent)) {
        auto* e = static_cast<game::EnemyParent*>(i);
        if (e->parent_id == s.id) out.push_back(e);
    }
    return out;
}

game::SlideDoor* door(FlyerRoom& room, double x, double y) {
    auto* d = room.make<game::SlideDoor>(game::kVSlideDoor, x, y);
    if (d) d->image_yscale = 4;
    return d;
}

TEST(Spawners, ByKindHitsExplosionSoundVoiceLifeBarAndTheDoor) {
    struct Case {
        rt::KindId kind;
        int explosion;
        bool sound;
        bool opens_door;
    };
    const Case cases[] = {{game::kEvSpawner, 32, true, true},
                          {game::kEvSpawner2, 16, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        FlyerRoom room;
        game::SlideDoor* near_door = door(room, 300, 100);
        game::SlideDoor* far_door = door(room, 440, 100);
        // The automatic door is no door a spawner opens, however near (an enemy far off keeps
        // it from opening by itself).
        auto* auto_door = room.make<game::SlideDoor>(game::kVSlideDoorOpen1, 230, 40);
        room.make<game::EnemyParent>(game::kDevEnemy, 20, 20);
        Spawner* s = spawner(room, c.kind);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->lifebar, 1);
        const rt::Handle probe = s->myView;
        room.step();
        // The first hit: the hit voice of its voice set follows the hit routine, or nothing.
        game::init_voices(room.gs().sound);
        game::voice_stage_init(room.gs().sound);
        game::enemy_hit(*s, true, 1);
        EXPECT_EQ(room.gs().sound.can_play_voice > 0, c.sound);
        s->hits += 1;  // given back, so the count below runs from full hits
        std::vector<test::Blast> seen;
        const test::Killed k = test::hit_until_gone(room, *s, 60);
        seen = test::blasts(room.world());
        EXPECT_EQ(k.hits, 40);
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].size, c.explosion);
        EXPECT_EQ(k.always_sounded, c.sound);
        EXPECT_EQ(k.sounded, c.sound);
        EXPECT_EQ(near_door->triggered, c.opens_door ? 1 : 0);
        EXPECT_EQ(far_door->triggered, 0);
        EXPECT_EQ(auto_door->triggered, 0);
        const rt::Handle opened = near_door->id;
        room.step(8);  // a door of 4 cells sinks away in 8 steps, as a triggered one does
        EXPECT_EQ(room.world().find(opened) == nullptr, c.opens_door);
        EXPECT_EQ(room.world().find(probe), nullptr);  // its probe went with it
        EXPECT_TRUE(room.messages().empty());
    }
}

TEST(Spawners, WithNoDoorInTheRoomItsDeathOpensNothing) {
    FlyerRoom room;
    Spawner* s = spawner(room, game::kEvSpawner);
    const test::Killed k = test::hit_until_gone(room, *s, 60);
    EXPECT_EQ(k.hits, 40);
    room.step(3);
    EXPECT_TRUE(room.messages().empty());
}

// What an alert left alone does over 600 frames: the frames of the shots and the launches.
struct Volleys {
    std::vector<int> shots, launches;
};
Volleys volleys_of_one_alert(FlyerRoom& room, Spawner& s, int frames) {
    Volleys v;
    std::set<rt::Handle> seen_shots;
    game::enemy_alert(s);
    for (int f = 1; f <= frames; ++f) {
        const size_t before = made_by(room, s).size();
        room.step();
        for (rt::Instance* b : room.world().all(game::kLazerFire))
            if (seen_shots.insert(b->id).second) v.shots.push_back(f);
        if (made_by(room, s).size() > before) v.launches.push_back(f);
    }
    return v;
}

TEST(Spawners, AnAlertsFirstHalfFiresAndLaunchesFromItsFirstFrame) {
    struct Case {
        rt::KindId kind;
        std::vector<int> shots, launches;
    };
    const Case cases[] = {
        {game::kEvSpawner, {1, 61, 121, 181, 241}, {1, 31, 61}},
        {game::kEvSpawner2, {1, 31, 61, 91, 121, 151, 181, 211, 241, 271}, {1, 61, 121}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        FlyerRoom room(test::GameWorld::Setup{}, 2000, 2000);  // the shots fly on unhindered
        Spawner* s = spawner(room, c.kind, 1000, 1000);
        const Volleys v = volleys_of_one_alert(room, *s, 600);
        EXPECT_EQ(v.shots, c.shots);
        EXPECT_EQ(v.launches, c.launches);
        EXPECT_EQ(made_by(room, *s).size(), 3u);
        // A hit renews the alert: it fires again at once.
        const size_t shots = room.world().all(game::kLazerFire).size();
        game::enemy_hit(*s, true, 1);
        room.step(3);
        EXPECT_EQ(room.world().all(game::kLazerFire).size(), shots + 1);
    }
}

TEST(Spawners, ThreeOfItsOwnAtMostCountedOverEveryKind) {
    FlyerRoom room(test::GameWorld::Setup{}, 2000, 2000);
    Spawner* s = spawner(room, game::kEvSpawner, 1000, 1000);
    // An enemy of another kind that it made counts among its own; one made by another does not.
    auto* other = room.make<game::EnemyParent>(game::kDevEnemy, 100, 100);
    other->parent_id = s->id;
    auto* stranger = room.make<game::EnemyParent>(game::kDevEnemy, 100, 200);
    stranger->parent_id = other->id;
    std::vector<int> launches;
    for (int f = 1; f <= 200; ++f) {
        game::enemy_alert(*s);  // kept in the alert's first half
        const size_t before = made_by(room, *s).size();
        room.step();
        ASSERT_LE(made_by(room, *s).size(), 3u);
        if (made_by(room, *s).size() > before) launches.push_back(f);
    }
    EXPECT_EQ(launches, (std::vector<int>{1, 31}));
    // One of its own shot down: the next comes at once, the interval having long run out.
    game::Follower* f = nullptr;
    for (game::EnemyParent* e : made_by(room, *s))
        if (e->kind == game::kFollower7) f = static_cast<game::Follower*>(e);
    ASSERT_NE(f, nullptr);
    f->hits = 1;
    game::enemy_hit(*f, true, 1);
    EXPECT_EQ(made_by(room, *s).size(), 2u);  // the one dying is not counted
    game::enemy_alert(*s);
    room.step();
    EXPECT_EQ(made_by(room, *s).size(), 3u);
}

TEST(Spawners, AFourthComesNoSoonerThanTheIntervalAfterTheLast) {
    FlyerRoom room(test::GameWorld::Setup{}, 2000, 2000);
    Spawner* s = spawner(room, game::kEvSpawner, 1000, 1000);
    game::enemy_alert(*s);
    room.step(61);  // launches at frames 1, 31 and 61
    ASSERT_EQ(made_by(room, *s).size(), 3u);
    game::Follower* f = static_cast<game::Follower*>(made_by(room, *s).front());
    f->hits = 1;
    game::enemy_hit(*f, true, 1);
    int next = 0;
    for (int k = 1; k <= 40 && next == 0; ++k) {
        room.step();
        if (made_by(room, *s).size() == 3u) next = k;
    }
    EXPECT_EQ(next, 30);
}

TEST(Spawners, AFollowerFliesOutAlongTheOrbitAngleAndThenChases) {
    FlyerRoom room(test::GameWorld::Setup{.test_kinds = test::add_test_craft}, 2000, 2000);
    Spawner* s = spawner(room, game::kEvSpawner, 1000, 1000);
    s->ang = 118;  // turned by the step after the launch, which goes along 118 degrees
    game::enemy_alert(*s);
    room.step();
    auto mine = made_by(room, *s);
    ASSERT_EQ(mine.size(), 1u);
    auto* f = static_cast<game::Follower*>(mine[0]);
    EXPECT_EQ(f->kind, game::kFollower7);
    EXPECT_EQ(f->sprite_index, game::kSprSpawnerFollower1);
    EXPECT_EQ(f->depth, s->depth + 1);
    const double x0 = f->x, y0 = f->y;
    room.step(30);
    const double flown = rt::point_distance(x0, y0, f->x, f->y);
    EXPECT_NEAR(flown, 60, 3);  // 2 px a frame, not held back by its own top speed
    EXPECT_NEAR(rt::point_direction(x0, y0, f->x, f->y), 118, 2);
    // Once its launch is over it steers for the craft it has seen.
    test::TestCraft* craft = test::make_test_craft(room.world(), f->x + 150, f->y);
    room.step(120);
    EXPECT_LT(rt::point_distance(f->x, f->y, craft->x, craft->y), 110);
}

TEST(Spawners, TheOrbitAndTheRingAtRestAndAlerted) {
    FlyerRoom room(test::GameWorld::Setup{}, 2000, 2000);
    Spawner* s = spawner(room, game::kEvSpawner2, 1000, 1000);
    double dx_most = 0, dy_most = 0;
    for (int f = 0; f < 400; ++f) {
        room.step();
        if (f > 40) {
            dx_most = std::max(dx_most, std::abs(s->x - 1000));
            dy_most = std::max(dy_most, std::abs(s->y - 1000));
        }
    }
    EXPECT_NEAR(dx_most, 5, 0.1);
    EXPECT_NEAR(dy_most, 6, 0.1);
    EXPECT_EQ(s->ring_i, game::kSpawnerRingLast);  // the ring rests on its last frame
    // Alerted, the ellipse widens toward 21 px and the ring loops.
    game::enemy_alert(*s);
    dx_most = 0;
    bool looped = false;
    for (int f = 0; f < 200; ++f) {
        room.step();
        dx_most = std::max(dx_most, std::abs(s->x - 1000));
        looped = looped || s->ring_i < 1;
    }
    EXPECT_GT(dx_most, 18);
    EXPECT_LE(dx_most, 21);
    EXPECT_TRUE(looped);
}

TEST(Spawners, TurnCounterclockwise) {
    FlyerRoom room(test::GameWorld::Setup{}, 2000, 2000);
    Spawner* s = spawner(room, game::kEvSpawner, 1000, 1000);
    room.step(45);  // 90 degrees on, the radius long at rest
    EXPECT_NEAR(s->x, 1000, 0.5);
    EXPECT_NEAR(s->y, 1000 - 6, 0.1);
}

TEST(Spawners, TheSettingsRoomsGiveLoadWithoutAMessage) {
    for (const char* kind : {"ev_spawner", "ev_spawner2"}) {
        SCOPED_TRACE(kind);
        const std::vector<std::string> messages = test::load_placed({
            test::placed(1, kind, {test::num("hits", 12)}),
            test::placed(2, kind, {test::num("myView.maxDist", 300)}),
            test::placed(3, kind, {test::num("canfiremax", 45), test::num("canfire", 45)}),
            test::placed(4, kind, {test::num("bulletspeed", 2)}),
            test::placed(5, kind, {test::num("group_id", 1)}),
        });
        EXPECT_TRUE(messages.empty()) << messages.front();
    }
}

TEST(Spawners, SeeACraftNearAndFarButNeverThroughAWall) {
    // A spawner 20 px right of a wall, as rooms place one guarding a way on; the craft right
    // of it at its height, in the open or behind a wall halfway.
    struct Case {
        double d;
        bool wall_between;
    };
    const Case cases[] = {{30, false}, {100, false}, {240, false}, {100, true}, {240, true}};
    for (rt::KindId kind : {game::kEvSpawner, game::kEvSpawner2}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(kind) + " at " + std::to_string(c.d) +
                         (c.wall_between ? " behind a wall" : ""));
            FlyerRoom room(test::GameWorld::Setup{.test_kinds = test::add_test_craft});
            test::wall_column(room, 164, 0, test::kRoomH);
            Spawner* s = spawner(room, kind, 200, 135);
            if (c.wall_between) test::wall_column(room, 200 + c.d / 2 - 8, 0, test::kRoomH);
            test::make_test_craft(room.world(), 200 + c.d, 135);
            int seen_at = 0;
            for (int f = 1; f <= 600 && seen_at == 0; ++f) {
                room.step();
                if (s->alert > 0) seen_at = f;
            }
            if (c.wall_between)
                EXPECT_EQ(seen_at, 0);
            else
                EXPECT_TRUE(seen_at > 0 && seen_at <= 40) << seen_at;
        }
    }
}

}  // namespace
