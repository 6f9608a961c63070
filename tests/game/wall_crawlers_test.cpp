// The wall crawlers in small rooms made in code: hits to die and the explosion, the volleys,
// following the player's height inside the box, the ring's turn, no player, the settings rooms
// give and the reports of a box missing or negative, sight at a wall.
#include "game/enemies/wall_crawlers.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/combat/bullets.hpp"
#include "game/enemies/enemy_hit.hpp"
#include "game/kinds.hpp"
#include "game/player/player.hpp"
#include "support/blasts.hpp"
#include "support/flyer_room.hpp"
#include "support/stand_in_target.hpp"

namespace {

using game::WallCrawler;
using test::FlyerRoom;
using test::kRoomW;

FlyerRoom with_target() {
    return FlyerRoom({.test_kinds = test::add_stand_in_target});
}

// A crawler at (200, 120) with the box 0/0/40/40, its first step taken.
WallCrawler* crawler(FlyerRoom& room, rt::KindId kind) {
    // The sides are set between creation and the first step, so that step already runs with them.
    // The left and right sides are not touched.
    auto* e = room.make<WallCrawler>(kind, 200, 120);
    e->u = e->d = 40;
    room.step();
    return e;
}

// The directions come in the world's order of instances, so a caller that compares them with a
// fixed list has to sort them first.
std::vector<double> shot_dirs(FlyerRoom& room) {
    std::vector<double> out;
    for (rt::Instance* i : room.world().all(game::kLazerFire)) out.push_back(i->direction());
    return out;
}

TEST(WallCrawlers, DieOnTheirHitsPlusOnethHitWithTheirExplosion) {
    struct Case {
        rt::KindId kind;
        int hits, explosion;
    };
    for (const Case& c : {Case{game::kWallcrawler1, 9, 24}, Case{game::kWallcrawler2, 17, 32}}) {
        SCOPED_TRACE(c.kind);
        FlyerRoom room;
        WallCrawler* e = crawler(room, c.kind);
        int taken = 0;
        // The cap of 40 lies well above the larger expected count, 17, so a crawler that never
        // dies fails the count check instead of hanging the test.
        while (!e->destroyed() && taken < 40) {
            game::enemy_hit(*e, true, 1);
            ++taken;
            EXPECT_EQ(e->alert, 0);  // a hit alone does not alert it
        }
        EXPECT_EQ(taken, c.hits);
        const auto seen = test::blasts(room.world());
        // A fatal check, because the next line reads the first blast.
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].size, c.explosion);
    }
}

TEST(WallCrawlers, VolleysOfTwoThreeAndOneAimedAtThePlayer) {
    FlyerRoom room = with_target();
    WallCrawler* e = crawler(room, game::kWallcrawler1);
    room.make<rt::Instance>(test::kStandInTarget, 300, 120);
    e->alert = game::kAlertFull;
    // Degrees off the line to the target, each volley in ascending order to match the sorted
    // shots.
    const std::vector<std::vector<double>> want = {{-2.5, 2.5}, {-5, 0, 5}, {0}};
    for (const auto& volley : want) {
        // The last volley's shots are removed so that a count above zero can only mean a new
        // volley.
        for (rt::Instance* i : room.world().all(game::kLazerFire)) room.world().destroy(i);
        int frames = 0;
        while (room.world().count(game::kLazerFire) == 0 && frames < 100) {
            // The alert drops by one each step, so it is refilled every frame to keep the crawler
            // firing however long the wait.
            e->alert = game::kAlertFull;
            room.step();
            ++frames;
        }
        // The pair comes first and must leave on the first alerted frame; the later volleys may
        // take up to 60 frames.
        EXPECT_LE(frames, volley.size() == 2 ? 1 : 60);
        auto dirs = shot_dirs(room);
        ASSERT_EQ(dirs.size(), volley.size());
        // Wrapping to -180..180 keeps the volley in order across zero: 357.5 becomes -2.5 and
        // sorts before 2.5. This works because the target is to the right, where the aim stays
        // near 0.
        std::sort(dirs.begin(), dirs.end(), [](double a, double b) {
            return std::remainder(a, 360.0) < std::remainder(b, 360.0);
        });
        // The aim uses the crawler's present height, since it may have moved between volleys. A
        // shot at 357.5 with aim 0 and offset -2.5 gives 360, which wraps to 0.
        const double aim = rt::point_direction(200, e->y, 300, 120);
        for (size_t i = 0; i < dirs.size(); ++i)
            EXPECT_NEAR(std::remainder(dirs[i] - aim - volley[i], 360.0), 0, 1.5) << i;
    }
}

TEST(WallCrawlers, ItFollowsThePlayersHeightInsideItsBox) {
    FlyerRoom room = with_target();
    WallCrawler* e = crawler(room, game::kWallcrawler1);
    rt::Instance* p = room.make<rt::Instance>(test::kStandInTarget, 300, 10);  // above the box
    for (int i = 0; i < 120; ++i) {
        e->alert = game::kAlertFull;
        room.step();
    }
    EXPECT_EQ(e->y, 80);   // its top edge: 120 - 40
    EXPECT_EQ(e->x, 200);  // a box of no width
    EXPECT_GT(room.world().count(game::kLazerFire), 0);
    // Now the target is inside the box, which spans 80 to 160, so the crawler should come to its
    // height and not to an edge. The alert is no longer refilled and runs down over these 70
    // frames.
    p->y = 140;
    room.step(70);
    EXPECT_NEAR(e->y, 140, 5);
}

TEST(WallCrawlers, TheRingTurnsTheOtherWayUnwrapped) {
    FlyerRoom room = with_target();
    WallCrawler* e = crawler(room, game::kWallcrawler2);
    e->fireangs = -1;
    e->alert = game::kAlertFull;
    room.step();
    EXPECT_EQ(e->fireang, -1);
    auto dirs = shot_dirs(room);
    ASSERT_EQ(dirs.size(), 6u);
    // One firing interval moves the angle by -2, from -1 to -3. Three more give -5, -7 and -9, and
    // the value stays negative instead of wrapping to 351.
    room.step(static_cast<int>(e->canfiremax));
    EXPECT_EQ(e->fireang, -3);
    for (int v = 0; v < 3; ++v) room.step(static_cast<int>(e->canfiremax));
    EXPECT_EQ(e->fireang, -9);
}

TEST(WallCrawlers, WithNoPlayerTheFirstNeitherMovesNorFiresButTheSecondFires) {
    for (rt::KindId kind : {game::kWallcrawler1, game::kWallcrawler2}) {
        SCOPED_TRACE(kind);
        FlyerRoom room;
        // The stage holds a player position although no player instance exists. Its height of 60
        // is above the box, so the second crawler, which still moves, ends at the top edge, 120 -
        // 40 = 80.
        room.gs().stage.play_x = 300;
        room.gs().stage.play_y = 60;
        WallCrawler* e = crawler(room, kind);
        e->alert = game::kAlertFull;
        room.step(60);
        EXPECT_EQ(e->alert, game::kAlertFull - 60);
        if (kind == game::kWallcrawler1) {
            EXPECT_EQ(room.world().count(game::kLazerFire), 0);
            EXPECT_EQ(e->y, 120);
        } else {
            EXPECT_GT(room.world().count(game::kLazerFire), 0);
            EXPECT_EQ(e->y, 80);
        }
    }
}

TEST(WallCrawlers, TheSettingsRoomsGiveLoadWithoutAMessage) {
    using test::num;
    using test::placed;
    const auto messages = test::load_placed({
        placed(1, "wallcrawler1", {num("l", 0), num("r", 0), num("u", 24), num("d", 40)}),
        placed(2, "wallcrawler2",
               {num("l", 8), num("r", 8), num("u", 32), num("d", 0), num("spd", 2),
                num("fireangs", -1), num("hits", 20), num("canfiremax", 9), num("canfire", 9)}),
        placed(3, "wallcrawler1",
               {num("l", 0), num("r", 0), num("u", 0), num("d", 0), num("myView.maxDist", 220)}),
    });
    // The streamed text is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(messages.empty()) << messages.front();
}

TEST(WallCrawlers, AMissingOrNegativeSideIsReportedAndReadAsZero) {
    using test::num;
    using test::placed;
    // One fault per object: the first has no 'd', the second a negative 'l'. The messages are
    // expected in the order of placement.
    const auto messages = test::load_placed({
        placed(1, "wallcrawler1", {num("l", 0), num("r", 0), num("u", 24)}),
        placed(2, "wallcrawler2", {num("l", -8), num("r", 0), num("u", 0), num("d", 0)}),
    });
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_NE(messages[0].find("object 1"), std::string::npos) << messages[0];
    EXPECT_NE(messages[0].find("'d'"), std::string::npos) << messages[0];
    EXPECT_NE(messages[1].find("object 2"), std::string::npos) << messages[1];
    EXPECT_NE(messages[1].find("negative"), std::string::npos) << messages[1];
}

TEST(WallCrawlers, SightAtItsWallAndNoneThroughOne) {
    // The player stands to the left each time, on the open side away from the wall, at x 362, 292
    // and 152.
    for (double dx : {-30.0, -100.0, -240.0}) {
        SCOPED_TRACE(dx);
        FlyerRoom room;
        room.walls(0, kRoomW, 250);
        room.walls(400, 416, 170);  // its wall; it sits against the wall's left face
        room.walls(400, 416, 186);
        room.walls(400, 416, 202);
        auto* e = room.make<WallCrawler>(game::kWallcrawler1, 392, 200);
        room.make<game::Player>(game::kPlayer, 392 + dx, 250);
        // Stays -1 if the crawler is never alerted, which the lower bound below then catches.
        int seen_at = -1;
        for (int i = 0; i < 120 && seen_at < 0; ++i) {
            room.step();
            if (e->alert > 0) seen_at = i;
        }
        EXPECT_GE(seen_at, 0);
        EXPECT_LT(seen_at, 60);
    }
    FlyerRoom room;
    room.walls(0, kRoomW, 250);
    // Four rows, 16 px apart, close the gap down to the floor at 250, between the player at 150
    // and the crawler at 260.
    room.walls(200, 216, 186);
    room.walls(200, 216, 202);
    room.walls(200, 216, 218);
    room.walls(200, 216, 234);
    auto* e = room.make<WallCrawler>(game::kWallcrawler2, 260, 220);
    room.make<game::Player>(game::kPlayer, 150, 250);
    // Ten times the 60 frames allowed for sight above, checked on every frame so that even a brief
    // alert is caught.
    for (int i = 0; i < 600; ++i) {
        room.step();
        ASSERT_EQ(e->alert, 0) << i;
    }
}

}  // namespace
