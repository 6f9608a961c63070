// The plain furniture and the settings rooms may carry on any kind.
#include "game/stage/props.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/framework/missions.hpp"
#include "game/framework/save_files.hpp"
#include "game/framework/startup.hpp"
#include "game/framework/state.hpp"
#include "game/kinds.hpp"
#include "game/stage/platforms.hpp"
#include "runtime/room_loader.hpp"
#include "support/game_world.hpp"

namespace {

rt::PlacedInstance placed(const std::string& kind, double x, double y, int id,
                          const std::string& settings = "") {
    rt::PlacedInstance p;
    p.kind = kind;
    p.x = x;
    p.y = y;
    p.object_id = id;
    std::vector<std::pair<int, std::string>> errors;
    p.settings = rt::parse_settings(settings, errors);
    EXPECT_TRUE(errors.empty()) << settings;
    return p;
}

rt::RoomData room_of(std::vector<rt::PlacedInstance> instances) {
    rt::RoomData r;
    r.id = 700;
    r.name = "rm_props_test";
    r.file = "rm_props_test.tmj";
    r.width = 800;
    r.height = 300;
    rt::RoomLayer tiles;
    tiles.type = rt::RoomLayer::Type::Tiles;
    tiles.name = "Tiles_1";
    rt::RoomLayer main;
    main.name = "Instances";
    main.instances = std::move(instances);
    r.layers = {tiles, main};
    return r;
}

class PropsTest : public ::testing::Test {
  protected:
    test::GameWorld game_{{.built_sprites = true}};
    rt::World& world() { return game_.world(); }
    void enter(rt::RoomData room) {
        world().add_room(room);
        ASSERT_TRUE(world().start_room(room.id));
    }
};

// `clockwise`, `zap1` to `zap4` and `nowalls` load on kinds of every family and change
// nothing; a name no kind reads still leaves its instance out with a message.
TEST_F(PropsTest, UnreadSettingsLoadOnAnyKind) {
    const std::string unread = "clockwise = 0\nzap1 = 1\nzap2 = 0\nzap3 = 1\nzap4 = 0\nnowalls = 1";
    const char* kinds[] = {"coin",          "tp",          "wall_1",      "plat_g1_a", "enemy1",
                           "boundary_left", "wall_detail", "player_start"};
    std::vector<rt::PlacedInstance> list;
    int id = 1;
    for (const char* k : kinds) list.push_back(placed(k, 100 + 40 * id, 200, id, unread)), ++id;
    list.push_back(placed("coin", 700, 100, 50, "zap5 = 1"));
    enter(room_of(list));
    for (const char* k : kinds) {
        const rt::KindId kind = world().kinds().find(k);
        EXPECT_EQ(world().count(kind), 1) << k;
    }
    EXPECT_EQ(world().count(game::kCoin), 1);  // the one with zap5 is left out
    ASSERT_EQ(game_.messages.size(), 1u);
    EXPECT_NE(game_.messages[0].find("zap5"), std::string::npos) << game_.messages[0];
    EXPECT_NE(game_.messages[0].find("object 50"), std::string::npos) << game_.messages[0];
}

// The props and markers: what a room places shows as placed; the coin spins, the markers hide.
TEST_F(PropsTest, PropsAndMarkersShowAsPlaced) {
    enter(room_of({placed("coin", 50, 50, 1), placed("tp", 90, 80, 2),
                   placed("boundary_left", 10, 10, 3), placed("boundary_right", 30, 10, 4),
                   placed("wall_detail", 100, 100, 5), placed("wall_corner", 140, 100, 6)}));
    rt::Instance* coin = world().first(game::kCoin);
    ASSERT_NE(coin, nullptr);
    EXPECT_DOUBLE_EQ(coin->image_speed, game::kCoinSpin);
    EXPECT_EQ(coin->sprite_index, world().sprites().find(game::kSprCoin));
    for (rt::KindId k : {game::kBoundaryLeft, game::kBoundaryRight}) {
        rt::Instance* m = world().first(k);
        ASSERT_NE(m, nullptr);
        EXPECT_FALSE(m->visible);
        EXPECT_NE(m->sprite_index, rt::kNone);  // its mask is what fliers meet
    }
    for (rt::KindId k : {game::kTp, game::kWallDetail, game::kWallCorner}) {
        rt::Instance* m = world().first(k);
        ASSERT_NE(m, nullptr);
        EXPECT_TRUE(m->visible);
        EXPECT_DOUBLE_EQ(m->image_speed, 0);
    }
    EXPECT_TRUE(game_.messages.empty());
}

// A room gives a prop its picture by a sprite's name or number; a name that is no sprite is
// reported with the object and keeps the terminal.
TEST_F(PropsTest, APropShowsThePictureItsRoomNames) {
    struct Case {
        const char* settings;
        const char* shown;
        bool reported;
    };
    const Case cases[] = {
        {"", game::kSprTp, false},
        {"sprite = \"spr_prop_m1_crate\"", "spr_prop_m1_crate", false},
        {"sprite = 2750", "spr_prop_m2_barrel", false},
        {"sprite = \"spr_no_such_prop\"", game::kSprTp, true},
    };
    int room = 710;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.settings);
        game_.messages.clear();
        rt::RoomData r = room_of({placed("tp", 90, 80, 7, c.settings)});
        r.id = room++;
        r.name += std::to_string(r.id);
        enter(r);
        rt::Instance* tp = world().first(game::kTp);
        ASSERT_NE(tp, nullptr);
        EXPECT_EQ(tp->sprite_index, world().sprites().find(c.shown));
        EXPECT_EQ(game_.messages.size(), c.reported ? 1u : 0u);
        if (c.reported && !game_.messages.empty()) {
            EXPECT_NE(game_.messages[0].find("object 7"), std::string::npos) << game_.messages[0];
        }
    }
}

// A room's obstacle clock period, set on any placed instance, governs its stage at every skill
// even when that instance comes before the stage's set-up holder in the file: the set-up runs
// first and the room's value replaces its 60 (90 at the lowest skill).
TEST_F(PropsTest, RoomObstacleClockPeriodGovernsTheStage) {
    game::GameState& gs = game_.gs;
    game::init_saveables(gs);
    game::init_globals(gs);
    game::init_plat_groups(gs);
    game::missions_init(gs);
    gs.sw.insta_start = true;
    struct Case {
        double skill, want;
    };
    for (const Case c : {Case{0, 45}, Case{1, 30}, Case{2, 30}}) {
        gs.opt.opt_skill = c.skill;
        rt::RoomData room =
            room_of({placed("coin", 40, 40, 1, "global.obstacle_next_max = skill(45, 30, 30)"),
                     placed("room_control", 0, 0, 2), placed("player_start", 100, 200, 3),
                     placed("dev_enemy", 700, 20, 4)});
        room.id = 700 + static_cast<int>(c.skill);
        enter(room);
        EXPECT_DOUBLE_EQ(gs.stage.obstacle_next_max, c.want) << c.skill;
        // The clock's steps after the first come every `want` frames.
        int last_change = -1, period = 0;
        double seen = gs.stage.obstacle_step;
        for (int f = 0; f < 200 && period == 0; ++f) {
            game_.step();
            if (gs.stage.obstacle_step != seen) {
                seen = gs.stage.obstacle_step;
                if (last_change >= 0) period = f - last_change;
                last_change = f;
            }
        }
        EXPECT_EQ(period, c.want) << c.skill;
    }
}

}  // namespace
