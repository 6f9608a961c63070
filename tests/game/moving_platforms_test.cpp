// Moving platforms: their bounds and rail, the eased shuttle between the walls, and riders.
#include "game/stage/moving_platforms.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/framework/state.hpp"
#include "game/kinds.hpp"
#include "game/player/player.hpp"
#include "runtime/room_loader.hpp"
#include "support/game_world.hpp"

namespace {

using game::MovingPlatform;

constexpr double kTrackY = 100;     // the platform's top and the walls' row
constexpr double kLeftFace = 112;   // the left wall's right face (blocks from 0)
constexpr double kRightFace = 320;  // the right wall's left face
constexpr double kRoomWidth = 640;
constexpr double kSpriteWidth = 32;  // spr_plat_move1

rt::PlacedInstance placed(const std::string& kind, double x, double y, int id,
                          const std::string& settings = "", double xscale = 1) {
    rt::PlacedInstance p;
    p.kind = kind;
    p.x = x;
    p.y = y;
    p.xscale = xscale;
    p.object_id = id;
    std::vector<std::pair<int, std::string>> errors;
    p.settings = rt::parse_settings(settings, errors);
    EXPECT_TRUE(errors.empty()) << settings;
    return p;
}

// A room with a row of wall blocks from the left edge to kLeftFace and from kRightFace to the
// right edge at the track's height (when `walls`), and the given instances.
rt::RoomData track_room(std::vector<rt::PlacedInstance> more, bool walls = true) {
    rt::RoomData r;
    r.id = 710;
    r.name = "rm_track";
    r.file = "rm_track.tmj";
    r.width = static_cast<int>(kRoomWidth);
    r.height = 240;
    rt::RoomLayer main;
    main.name = "Instances";
    int id = 100;
    if (walls) {
        for (double x = 0; x < kLeftFace; x += 16)
            main.instances.push_back(placed("wall_1", x, kTrackY, id++));
        for (double x = kRightFace; x < kRoomWidth; x += 16)
            main.instances.push_back(placed("wall_1", x, kTrackY, id++));
    }
    for (rt::PlacedInstance& p : more) main.instances.push_back(p);
    r.layers = {main};
    return r;
}

class MovingPlatformTest : public ::testing::Test {
  protected:
    test::GameWorld game_{{.built_sprites = true}};
    rt::World& world() { return game_.world(); }
    MovingPlatform* enter(rt::RoomData room) {
        world().add_room(room);
        EXPECT_TRUE(world().start_room(room.id));
        EXPECT_TRUE(game_.messages.empty()) << game_.messages.front();
        return static_cast<MovingPlatform*>(world().first(game::kPlatMove1));
    }
};

// Whatever its width, a platform turns back with each edge more than 14 px inside its bound,
// and so well clear of both walls; it comes within the margin of both ends.
TEST_F(MovingPlatformTest, EveryWidthTurnsBackInsideTheWalls) {
    for (double width : {8.0, 16.0, 24.0, 32.0, 40.0, 48.0}) {
        MovingPlatform* p =
            enter(track_room({placed("plat_move1", 200, kTrackY, 1, "", width / kSpriteWidth)}));
        ASSERT_NE(p, nullptr);
        double lowest = 1e9, highest = -1e9;
        for (int f = 0; f < 1500; ++f) {
            game_.step();
            const double left = game::moving_platform_left(*p);
            const double right = game::moving_platform_right(*p);
            ASSERT_DOUBLE_EQ(right - left, width);
            lowest = std::min(lowest, left);
            highest = std::max(highest, right);
        }
        EXPECT_DOUBLE_EQ(p->lx, kLeftFace + 3) << width;
        EXPECT_DOUBLE_EQ(p->rx, kRightFace - 4) << width;
        EXPECT_GT(lowest, p->lx + 14) << width;
        EXPECT_LT(highest, p->rx - 14) << width;
        EXPECT_LT(lowest, p->lx + p->margin) << width;
        EXPECT_GT(highest, p->rx - p->margin) << width;
    }
}

// The bounds: from the walls' faces, or the room's edges without walls; `gap` narrows the
// travel but not the rail, which reaches 5 px past each unnarrowed bound.
TEST_F(MovingPlatformTest, BoundsAndRail) {
    struct Case {
        const char* what;
        bool walls;
        const char* settings;
        double lx, rx, rail_left, rail_width;
    };
    const Case cases[] = {
        {"walls", true, "", kLeftFace + 3, kRightFace - 4, kLeftFace - 2,
         kRightFace - kLeftFace + 3},
        {"gap 16", true, "gap = 16", kLeftFace + 19, kRightFace - 20, kLeftFace - 2,
         kRightFace - kLeftFace + 3},
        {"no walls", false, "", 3, kRoomWidth - 4, -2, kRoomWidth + 3},
    };
    for (const Case& c : cases) {
        MovingPlatform* p =
            enter(track_room({placed("plat_move1", 200, kTrackY, 1, c.settings)}, c.walls));
        ASSERT_NE(p, nullptr) << c.what;
        game_.step();
        EXPECT_DOUBLE_EQ(p->lx, c.lx) << c.what;
        EXPECT_DOUBLE_EQ(p->rx, c.rx) << c.what;
        rt::Instance* rail = nullptr;
        for (rt::Instance* t : world().all(game::kThing))
            if (t->image_index == game::kRailFrame) rail = t;
        ASSERT_NE(rail, nullptr) << c.what;
        EXPECT_DOUBLE_EQ(rail->x, c.rail_left) << c.what;
        EXPECT_DOUBLE_EQ(rail->image_xscale * game::kRailCell, c.rail_width) << c.what;
        EXPECT_EQ(world().count(game::kThing), 3) << c.what;  // rail, its end, the marker
    }
}

// With the defaults it reaches full speed after 15 frames pushing right; on a track shorter
// than twice the margin both turning tests hold and the push to the right wins.
// A room's top speed holds the platform's speed either way; a negative one from a room is
// read as its size instead of leaving the speed unbounded.
TEST_F(MovingPlatformTest, TopSpeedFromTheRoom) {
    for (double maxspeed : {1.0, -1.0, 0.5}) {
        MovingPlatform* p = enter(track_room(
            {placed("plat_move1", 200, kTrackY, 1, "maxspeed = " + std::to_string(maxspeed))}));
        ASSERT_NE(p, nullptr);
        double fastest = 0;
        for (int f = 0; f < 800; ++f) {
            game_.step();
            fastest = std::max(fastest, std::abs(p->hspd));
        }
        EXPECT_DOUBLE_EQ(fastest, std::abs(maxspeed)) << maxspeed;
        EXPECT_GT(game::moving_platform_left(*p), p->lx + 14) << maxspeed;
        EXPECT_LT(game::moving_platform_right(*p), p->rx - 14) << maxspeed;
    }
}

TEST_F(MovingPlatformTest, EasesToFullSpeedAndTheLeftTestWins) {
    MovingPlatform* p = enter(track_room({placed("plat_move1", 180, kTrackY, 1)}));
    game_.step(14);
    EXPECT_LT(p->hspd, 1.5);
    game_.step();
    EXPECT_DOUBLE_EQ(p->hspd, 1.5);
    EXPECT_DOUBLE_EQ(p->moving, p->hspd);

    rt::RoomData narrow = track_room({});
    narrow.id = 711;
    rt::RoomLayer& main = narrow.layers[0];
    main.instances.clear();
    main.instances.push_back(placed("wall_1", 100, kTrackY, 1));
    main.instances.push_back(placed("plat_move1", 124, kTrackY, 2, "", 0.5));
    main.instances.push_back(placed("wall_1", 180, kTrackY, 3));
    p = enter(narrow);
    ASSERT_NE(p, nullptr);
    game_.step();
    EXPECT_DOUBLE_EQ(p->dir, 1);
    EXPECT_GT(p->hspd, 0);
}

// `moving` is the distance of the same frame's move, so a hero standing still on the
// platform keeps his place on it while it shuttles, turns included.
TEST_F(MovingPlatformTest, AStandingRiderKeepsItsPlace) {
    MovingPlatform* p = enter(track_room({placed("plat_move1", 200, kTrackY, 1)}));
    game_.step();
    rt::Instance* hero = world().create(game::kPlayer, p->x + 12, kTrackY);
    game_.step(5);
    const double offset = hero->x - p->x;
    double moved = 0;
    for (int f = 0; f < 400; ++f) {
        const double before = p->x;
        game_.step();
        moved += std::abs(p->x - before);
        ASSERT_DOUBLE_EQ(hero->x - p->x, offset) << "frame " << f;
        ASSERT_DOUBLE_EQ(hero->y, kTrackY) << "frame " << f;
    }
    EXPECT_GT(moved, 100);
}

}  // namespace
