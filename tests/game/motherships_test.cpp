// The motherships in small rooms made in code: hits to die and what is left, the satellites'
// places by spin type (still at every skill, skipped once a wall took one), the turns by
// `seq`, the waves and the shield, the fire modes, the swarm's walls, the shaking home, the
// door, and the settings rooms give them with the messages for bad ones.
#include "game/enemies/motherships.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "game/combat/bullets.hpp"
#include "game/combat/explosions.hpp"
#include "game/enemies/enemy_hit.hpp"
#include "game/enemies/followers.hpp"
#include "game/framework/state.hpp"
#include "game/kinds.hpp"
#include "game/stage/triggers.hpp"
#include "runtime/world.hpp"
#include "support/craft_room.hpp"
#include "support/flyer_room.hpp"
#include "support/room_json.hpp"

namespace {

using game::Mothership;
using game::MothershipSatellite;
using test::FlyerRoom;
using test::kRoomH;
using test::kRoomW;

constexpr double kShipX = 240, kShipY = 130;

std::vector<MothershipSatellite*> satellites(rt::World& w) {
    std::vector<MothershipSatellite*> out;
    for (rt::Instance* i : w.all(game::kMothershipSatellite))
        out.push_back(static_cast<MothershipSatellite*>(i));
    return out;
}

double from_ship(const Mothership& m, const rt::Instance& i) {
    return std::hypot(i.x - m.x, i.y - m.y);
}

// The shots in play showing the sprite of that name.
int shots_of(rt::World& w, const char* sprite) {
    const rt::SpriteId spr = w.sprites().find(sprite);
    int n = 0;
    for (rt::Instance* i : w.all(game::kLazerFire))
        if (i->kind == game::kLazerFire && i->sprite_index == spr) ++n;
    return n;
}

// The followers `m` loosed, by kind.
std::vector<game::Follower*> wave_of(rt::World& w, const Mothership& m, rt::KindId kind) {
    std::vector<game::Follower*> out;
    for (rt::Instance* i : w.all(kind))
        if (static_cast<game::Follower*>(i)->parent_id == m.id)
            out.push_back(static_cast<game::Follower*>(i));
    return out;
}

TEST(Motherships, LastHitFreesTheSatellitesAndEv3OpensItsDoor) {
    struct Case {
        rt::KindId kind;
        rt::SpriteId loose;
        bool opens_door;
    };
    const Case cases[] = {
        {game::kEvMother, game::kSprSatellite1Loose, false},
        {game::kEvMother3, game::kSprSatellite3Loose, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        FlyerRoom room;
        rt::World& w = room.world();
        auto* door = room.make<game::SlideDoor>(game::kVSlideDoor, 420, 100);
        door->image_yscale = 4;
        auto* m = room.make<Mothership>(c.kind, kShipX, kShipY);
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->hits, 100);
        EXPECT_EQ(m->lifebar, 1);
        room.step(2);
        ASSERT_EQ(satellites(w).size(), static_cast<size_t>(game::kSatellites));
        // Hurt to its last hit with its shield open.
        m->hits = 1;
        m->shielded = 0;
        const double sx = m->x, sy = m->y;
        game::enemy_hit(*m, true, 1);
        EXPECT_EQ(w.find(m->id), nullptr);
        EXPECT_EQ(room.count(game::kMothershipSatellite), 0);
        EXPECT_EQ(room.count(game::kThing), 0) << "its shield went with it";
        const std::vector<rt::Instance*> loose = w.all(game::kFollower1);
        ASSERT_EQ(loose.size(), static_cast<size_t>(game::kSatellites));
        std::vector<double> start;
        for (rt::Instance* i : loose) {
            auto* f = static_cast<game::Follower*>(i);
            EXPECT_EQ(f->hits, 3);
            EXPECT_EQ(f->sprite_index, c.loose);
            start.push_back(std::hypot(f->x - sx, f->y - sy));
        }
        room.step();
        EXPECT_GT(room.count(game::kExplosionPart), 0);
        EXPECT_EQ(door->triggered, c.opens_door ? 1 : 0);
        // They fly out from the ship, 1.5 px a frame, until the stun ends.
        room.step(29);
        for (size_t k = 0; k < loose.size(); ++k) {
            const rt::Instance* f = w.find(loose[k]->id);
            ASSERT_NE(f, nullptr);
            EXPECT_NEAR(std::hypot(f->x - sx, f->y - sy), start[k] + 30 * 1.5, 1.5);
        }
        EXPECT_TRUE(room.messages().empty()) << room.messages().front();
    }
}

TEST(Motherships, RemovedOtherwiseTakesItsPartsAndFreesNone) {
    FlyerRoom room;
    rt::World& w = room.world();
    auto* m = room.make<Mothership>(game::kEvMother, kShipX, kShipY);
    room.step(3);
    // A wave shields it.
    m->hits = 74;
    game::enemy_alert(*m);
    room.step(3);
    ASSERT_EQ(room.count(game::kThing), 1);
    const int wave = room.count(game::kFollower9);
    EXPECT_GT(wave, 0);
    w.destroy(m);
    EXPECT_EQ(room.count(game::kMothershipSatellite), 0);
    EXPECT_EQ(room.count(game::kThing), 0);
    EXPECT_EQ(room.count(game::kFollower1), 0) << "no satellite broke loose";
    EXPECT_EQ(room.count(game::kFollower9), wave) << "its followers outlive it";
    room.step();
    EXPECT_EQ(room.count(game::kEnemyView), wave);
}

// The satellites' distance from the ship over two pulses, by spin type and odd or even
// satellite: the pulse's ends, and that a still satellite sits exactly on its ring.
TEST(Motherships, SatelliteRingsBySpinType) {
    struct Case {
        double spintype;
        bool odd;
        double nearest, farthest;
    };
    const Case cases[] = {
        {1, false, 14, 28}, {1, true, 14, 28}, {2, false, 26, 26}, {2, true, 42, 42},
        {3, false, 12, 48}, {3, true, 14, 38}, {4, false, 12, 19}, {4, true, 12, 19},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "spintype " << c.spintype << (c.odd ? " odd" : " even"));
        FlyerRoom room;
        rt::World& w = room.world();
        auto* m = room.make<Mothership>(game::kEvMother, kShipX, kShipY);
        m->spintype = c.spintype;
        room.step(40);  // past the first quarter pulse
        double lo = 1e9, hi = 0;
        for (int f = 0; f < 120; ++f) {
            room.step();
            for (MothershipSatellite* s : satellites(w)) {
                const int i = static_cast<int>(std::lround(std::fmod(s->ang + 360, 360)));
                if (c.spintype != 2 && ((i / 30) % 2 == 1) != c.odd) continue;
                if (c.spintype == 2 && (s->angs > 0) != c.odd) continue;
                lo = std::min(lo, from_ship(*m, *s));
                hi = std::max(hi, from_ship(*m, *s));
            }
        }
        EXPECT_NEAR(lo, c.nearest, 0.5);
        EXPECT_NEAR(hi, c.farthest, 0.5);
    }
}

// A satellite is a still bullet: it never moves by itself at any skill (a bullet's skill
// speed would lift its speed 0 to 1 and it would sit a pixel off its ring).
TEST(Motherships, SatellitesStayOnTheirRingAtEverySkill) {
    for (int skill : {0, 1, 2}) {
        SCOPED_TRACE(skill);
        FlyerRoom room;
        room.gs().opt.opt_skill = skill;
        rt::World& w = room.world();
        auto* m = room.make<Mothership>(game::kEvMother, kShipX, kShipY);  // spin type 2
        room.step(30);
        ASSERT_EQ(satellites(w).size(), static_cast<size_t>(game::kSatellites));
        for (MothershipSatellite* s : satellites(w)) {
            EXPECT_EQ(s->speed(), 0);
            EXPECT_EQ(s->destroyWhenHit, 0);
            EXPECT_NEAR(from_ship(*m, *s), s->angs > 0 ? 42 : 26, 1e-9);
        }
    }
}

TEST(Motherships, SatelliteTakenByAWallIsNotReplaced) {
    FlyerRoom room;
    rt::World& w = room.world();
    // A wall block just right of the ship: the spokes on that side run into it.
    room.walls(kShipX + 36, kShipX + 52, kShipY - 8);
    auto* m = room.make<Mothership>(game::kEvMother, kShipX, kShipY);
    m->angspd = 0;
    m->rad = m->radmin = m->radmax = 0;  // hold it on its home
    room.step(40);
    const size_t left = satellites(w).size();
    EXPECT_LT(left, static_cast<size_t>(game::kSatellites));
    EXPECT_GT(left, 0u);
    w.destroy(w.first(game::kWall1));
    room.step(200);
    EXPECT_EQ(satellites(w).size(), left);
    m->hits = 1;
    m->shielded = 0;
    game::enemy_hit(*m, true, 1);
    EXPECT_EQ(room.count(game::kFollower1), static_cast<int>(left));
    EXPECT_TRUE(room.messages().empty()) << room.messages().front();
}

// Three ships as the sixth mission's second vehicle stage has them: the one with the default
// `seq` fights first, then 2, then 3; the waiting ones stay shielded and hold their fire.
TEST(Motherships, TakeTurnsBySeq) {
    FlyerRoom room;
    rt::World& w = room.world();
    auto* a = room.make<Mothership>(game::kEvMother, 100, 100);
    auto* b = room.make<Mothership>(game::kEvMother, 240, 100);
    auto* c = room.make<Mothership>(game::kEvMother3, 380, 100);
    a->spintype = 2;
    b->spintype = 1;
    b->seq = 2;
    c->spintype = 3;
    c->seq = 3;
    std::vector<Mothership*> ships = {a, b, c};
    for (size_t turn = 0; turn < ships.size(); ++turn) {
        SCOPED_TRACE(turn);
        room.step(2);
        for (size_t k = turn; k < ships.size(); ++k) {
            EXPECT_EQ(ships[k]->active, k == turn ? 1 : 0);
            EXPECT_EQ(ships[k]->shielded, k == turn ? 0 : 1);
        }
        ships[turn]->hits = 1;
        ships[turn]->shielded = 0;
        game::enemy_hit(*ships[turn], true, 1);
        ASSERT_EQ(w.find(ships[turn]->id), nullptr);
    }
    // Two ships of one `seq` fight together.
    auto* d = room.make<Mothership>(game::kEvMother, 100, 100);
    auto* e = room.make<Mothership>(game::kEvMother3, 300, 100);
    d->seq = e->seq = 4;
    room.step(2);
    EXPECT_EQ(d->active, 1);
    EXPECT_EQ(e->active, 1);
}

// A wave by kind and skill: it needs the alert, its followers fly out from the ship, and the
// ship stays shielded until the last of them is gone, when it can be hurt at once.
TEST(Motherships, WavesShieldTheShipUntilTheLastFollowerGoes) {
    struct Case {
        rt::KindId kind;
        int skill;
        rt::KindId follower;
        size_t count;
    };
    const Case cases[] = {
        {game::kEvMother, 0, game::kFollower9, 4},   {game::kEvMother, 1, game::kFollower9, 5},
        {game::kEvMother, 2, game::kFollower9, 6},   {game::kEvMother3, 0, game::kFollower1, 14},
        {game::kEvMother3, 1, game::kFollower1, 17}, {game::kEvMother3, 2, game::kFollower1, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << " at skill " << c.skill);
        FlyerRoom room;
        room.gs().opt.opt_skill = c.skill;
        rt::World& w = room.world();
        auto* m = room.make<Mothership>(c.kind, kShipX, kShipY);
        room.step(2);
        m->hits = 74;
        room.step(5);
        EXPECT_TRUE(wave_of(w, *m, c.follower).empty()) << "no wave before an alert";
        game::enemy_alert(*m);
        room.step();
        const double wx = m->x, wy = m->y;
        std::vector<game::Follower*> wave = wave_of(w, *m, c.follower);
        ASSERT_EQ(wave.size(), c.count);
        EXPECT_EQ(m->shielded, 1);
        EXPECT_EQ(m->hits_release, 50);
        room.step(10);
        for (game::Follower* f : wave) EXPECT_GT(std::hypot(f->x - wx, f->y - wy), 15);
        // One left holds the shield; its going opens it.
        for (size_t k = 1; k < wave.size(); ++k) w.destroy(wave[k]);
        room.step(3);
        EXPECT_EQ(m->shielded, 1);
        wave[0]->hits = 0;
        game::follower_hit(*wave[0], true);
        room.step();
        EXPECT_EQ(m->shielded, 0);
        EXPECT_EQ(room.count(game::kThing), 1) << "the shield's look is still opening";
        const double before = m->hits;
        game::enemy_hit(*m, true, 1);
        EXPECT_EQ(m->hits, before - 1);
    }
}

// The shield's look closes in exactly 120 frames and opens in exactly 120 (summed as a tenth a
// frame in doubles it took 121).
TEST(Motherships, ShieldLookClosesAndOpensIn120Frames) {
    FlyerRoom room;
    rt::World& w = room.world();
    auto* first = room.make<Mothership>(game::kEvMother, 100, kShipY);
    auto* waiting = room.make<Mothership>(game::kEvMother, 340, kShipY);
    waiting->seq = 2;
    room.step();
    rt::Instance* prop = w.find(waiting->myShield);
    ASSERT_NE(prop, nullptr);
    const rt::SpriteId closed = w.sprites().find(game::kSprMotherShield);
    int frames = 1;
    while (prop->sprite_index != closed && frames < 200) {
        room.step();
        ++frames;
    }
    EXPECT_EQ(frames, 120);
    EXPECT_EQ(prop->depth, waiting->depth - 1);
    w.destroy(first);
    frames = 0;
    while (w.find(waiting->myShield) && frames < 200) {
        room.step();
        ++frames;
        if (frames == 1) {
            EXPECT_EQ(waiting->shielded, 0) << "hurtable at once";
        }
    }
    EXPECT_EQ(frames, 120);
}

// What an active ship fires by its hits left and its shield, and that a waiting ship does not.
TEST(Motherships, FireModes) {
    struct Case {
        const char* what;
        rt::KindId kind;
        double hits;
        bool shielded;              // a follower of its own keeps it shielded
        bool waiting;               // another ship's turn
        int pairs, seekers, rings;  // shots fired in 300 alerted frames, more than 0 or not
    };
    const Case cases[] = {
        {"mode 0", game::kEvMother, 100, false, false, 1, 0, 0},
        {"mode 1", game::kEvMother, 20, false, false, 1, 1, 0},
        {"ev_mother never reaches mode 2", game::kEvMother, 5, false, false, 1, 1, 0},
        {"ev_mother3 mode 1", game::kEvMother3, 40, false, false, 1, 1, 0},
        {"ev_mother3 mode 2", game::kEvMother3, 20, false, false, 0, 0, 1},
        {"shielded: seekers only", game::kEvMother3, 20, true, false, 0, 1, 0},
        {"waiting", game::kEvMother, 100, false, true, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FlyerRoom room;
        rt::World& w = room.world();
        room.gs().stage.play_x = 60;
        room.gs().stage.play_y = 200;
        if (c.waiting) room.make<Mothership>(game::kEvMother, 60, 60);
        auto* m = room.make<Mothership>(c.kind, kShipX, kShipY);
        if (c.waiting) m->seq = 2;
        m->hits = c.hits;
        m->hits_release = 0;  // no waves
        if (c.shielded) {
            auto* f = game::make_follower(w, game::kFollower1, 400, 40);
            f->parent_id = m->id;
            m->shielded = 1;
        }
        room.step();  // unalerted, so it takes its fire mode before its first volley
        int pairs = 0, seekers = 0, rings = 0;
        for (int f = 0; f < 300; ++f) {
            game::enemy_alert(*m);
            room.step();
            pairs = std::max(pairs, shots_of(w, game::kSprBulletOrangeLarge));
            seekers = std::max(seekers, shots_of(w, "spr_seeker1"));
            rings = std::max(rings, shots_of(w, game::kSprBulletDarkBlueLarge));
        }
        EXPECT_EQ(pairs > 0, c.pairs > 0) << pairs;
        EXPECT_EQ(seekers > 0, c.seekers > 0) << seekers;
        EXPECT_EQ(rings > 0, c.rings > 0) << rings;
        if (c.rings > 0) {
            EXPECT_GE(rings, 8) << "eight a ring";
        }
    }
}

// A fractional countdown a room gives still reaches exactly 0, so the ship fires.
TEST(Motherships, FractionalCanfireStillFires) {
    for (const char* settings :
         {"canfire = 10.5", "canfire = 0.25", "canfiremax = 7.5\ncanfire = canfiremax"}) {
        SCOPED_TRACE(settings);
        test::GameWorld g{{}};
        ASSERT_TRUE(test::enter_room(g.world(), {{"ev_mother", 400, 150, settings}}));
        auto* m = static_cast<Mothership*>(g.world().first(game::kEvMother));
        bool fired = false;
        for (int f = 0; f < 60 && !fired; ++f) {
            game::enemy_alert(*m);
            g.step();
            fired = shots_of(g.world(), game::kSprBulletOrangeLarge) > 0;
        }
        EXPECT_TRUE(fired);
        EXPECT_TRUE(g.messages.empty()) << g.messages.front();
    }
}

TEST(Motherships, RoomSettingsLoadWithoutAMessage) {
    test::GameWorld g{{}};
    ASSERT_TRUE(test::enter_room(
        g.world(),
        {{"ev_mother", 200, 150,
          "seq = 2\nspintype = 1\nl = 180\nr = 0\nu = 90\nd = 180\ngroup_id = 1\nhits = 90\n"
          "myView.maxDist = 300\ncanfiremax = 30\ncanfire = canfiremax"},
         {"ev_mother3", 600, 150, "seq = 3\nspintype = 3\nl = 120\nr = 120\nu = 140\nd = 80"},
         {"ev_mother", 400, 150, "spintype = 4"}},
        800, 300));
    g.step(3);
    EXPECT_TRUE(g.messages.empty()) << g.messages.front();
    auto* m = static_cast<Mothership*>(g.world().first(game::kEvMother));
    EXPECT_EQ(m->seq, 2);
    EXPECT_EQ(m->spintype, 1);
    EXPECT_EQ(m->l, 180);
    EXPECT_EQ(m->hits, 90);
}

// Bad room data is named by room file, object and reason; the ship stays with a safe value.
TEST(Motherships, BadRoomDataIsReportedAndReadSafely) {
    struct Case {
        const char* kind;
        const char* settings;
        const char* said;
        double Mothership::*field;
        double read_as;
    };
    const Case cases[] = {
        {"ev_mother", "l = -5", "'l'", &Mothership::l, 0},
        {"ev_mother3", "d = -40", "'d'", &Mothership::d, 0},
        {"ev_mother", "spintype = 0", "'spintype'", &Mothership::spintype, 2},
        {"ev_mother", "spintype = 5", "'spintype'", &Mothership::spintype, 2},
        {"ev_mother3", "spintype = 2.5", "'spintype'", &Mothership::spintype, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.settings);
        test::GameWorld g{{}};
        ASSERT_TRUE(test::enter_room(g.world(), {{c.kind, 400, 150, c.settings}}));
        g.step(3);
        ASSERT_EQ(g.messages.size(), 1u);
        const std::string& msg = g.messages.front();
        EXPECT_NE(msg.find("rm_test.tmj"), std::string::npos) << msg;
        EXPECT_NE(msg.find("object"), std::string::npos) << msg;
        EXPECT_NE(msg.find(c.said), std::string::npos) << msg;
        auto* m = static_cast<Mothership*>(g.world().first(game::kEvMother));
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->*c.field, c.read_as);
        EXPECT_EQ(g.world().count(game::kMothershipSatellite), game::kSatellites);
    }
}

// ev_mother3's last phase: it shakes about a home that walks with it, but the home keeps 10 px
// inside the room.
TEST(Motherships, ShakingHomeKeepsInsideTheRoom) {
    FlyerRoom room;
    auto* m = room.make<Mothership>(game::kEvMother3, 14, kRoomH - 14);
    m->hits = 20;
    m->hits_release = 0;
    double lowest_x = 1e9, highest_y = 0;
    for (int f = 0; f < 3000; ++f) {
        room.step();
        lowest_x = std::min(lowest_x, m->origx);
        highest_y = std::max(highest_y, m->origy);
        ASSERT_GE(m->x, 9);
        ASSERT_LE(m->y, kRoomH - 9);
    }
    EXPECT_EQ(m->movetype, 3);
    EXPECT_GE(lowest_x, 10);
    EXPECT_LE(highest_y, kRoomH - 10);
}

// ev_mother3 holds its home with a box of 0 until its last phase, and keeps its own swarm (not
// another maker's followers) between the walls either side of its placed point.
TEST(Motherships, Ev3BoxAndTheSwarmsWalls) {
    FlyerRoom room;
    rt::World& w = room.world();
    for (double y = 0; y < kRoomH; y += test::kWallCell) {
        w.create(game::kWall1, 100, y);
        w.create(game::kWall1, 380, y);
    }
    auto* m = room.make<Mothership>(game::kEvMother3, kShipX, kShipY);
    EXPECT_EQ(m->spawnl, 116 + 6);
    EXPECT_EQ(m->spawnr, 380 - 6);
    room.step(3);
    EXPECT_EQ(m->x, kShipX);
    EXPECT_EQ(m->y, kShipY);
    auto* own = game::make_follower(w, game::kFollower1, 118, 60);
    auto* other = game::make_follower(w, game::kFollower1, 118, 80);
    own->parent_id = m->id;
    for (game::Follower* f : {own, other}) {
        f->following = 1;
        f->xs = -1;
    }
    room.step();
    EXPECT_GE(own->x, m->spawnl);
    EXPECT_GT(own->xs, 0);
    EXPECT_LT(other->xs, 0) << "another maker's follower is not turned";
}

// ev_mother3 opens the slide door nearest the point it was placed at, not nearest where it
// wandered; with no door in the room it dies all the same.
TEST(Motherships, Ev3OpensTheDoorNearestItsPlacedPoint) {
    FlyerRoom room;
    rt::World& w = room.world();
    auto* near_placed = room.make<game::SlideDoor>(game::kVSlideDoor, 300, 100);
    auto* near_now = room.make<game::SlideDoor>(game::kVSlideDoor, 40, 100);
    auto* m = room.make<Mothership>(game::kEvMother3, kShipX, kShipY);
    room.step(2);
    m->origx = 60;  // it has wandered next to the other door
    room.step(250);
    ASSERT_LT(std::abs(m->x - near_now->x), std::abs(m->x - near_placed->x));
    m->hits = 1;
    m->shielded = 0;
    game::enemy_hit(*m, true, 1);
    EXPECT_EQ(near_placed->triggered, 1);
    EXPECT_EQ(near_now->triggered, 0);
    w.destroy(near_placed);
    w.destroy(near_now);
    auto* lone = room.make<Mothership>(game::kEvMother3, kShipX, kShipY);
    room.step(2);
    lone->hits = 1;
    lone->shielded = 0;
    game::enemy_hit(*lone, true, 1);
    EXPECT_EQ(w.find(lone->id), nullptr);
    EXPECT_TRUE(room.messages().empty()) << room.messages().front();
}

// Sight: a ship in open air sees a craft 30, 100 and 240 px away within a few frames, and never
// through a wall between them.
TEST(Motherships, SeeTheCraftButNotThroughAWall) {
    struct Case {
        rt::KindId kind;
        double away;
        bool wall;
    };
    const Case cases[] = {
        {game::kEvMother, 30, false},   {game::kEvMother, 100, false},
        {game::kEvMother, 240, false},  {game::kEvMother3, 30, false},
        {game::kEvMother3, 100, false}, {game::kEvMother3, 240, false},
        {game::kEvMother, 100, true},   {game::kEvMother, 240, true},
        {game::kEvMother3, 100, true},  {game::kEvMother3, 240, true},
    };
    constexpr double kPadX = 200;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << " " << c.away << (c.wall ? " walled" : ""));
        test::CraftRoom r({test::pad_at(kPadX, 2)});
        rt::World& w = r.world();
        w.view.x = 0;
        w.view.y = 130;
        w.view.w = 480;
        w.view.h = 270;
        game::Craft* craft = r.board(r.pad());
        ASSERT_NE(craft, nullptr);
        craft->hits = 90;
        r.step(20);
        const double cy = craft->y;
        const double sx = craft->x + c.away;
        if (c.wall)
            for (double y = 0; y < test::CraftRoom::kFloor; y += 16)
                w.create(game::kWall1, craft->x + c.away / 2 - 8, y);
        // The circling ship's first place is its home 20 px right: put that at the distance.
        auto* m = w.create_as<Mothership>(c.kind, c.kind == game::kEvMother ? sx - 20 : sx, cy);
        int frames = 0;
        while (m->alert == 0 && frames < 600) {
            r.step();
            ++frames;
        }
        if (c.wall)
            EXPECT_EQ(frames, 600);
        else
            EXPECT_LE(frames, 30);
    }
}

}  // namespace
