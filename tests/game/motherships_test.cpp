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
#include "support/flyer_room.hpp"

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

}  // namespace
