// The room check: each small fixture room holds one fault (or none) and the check reports
// exactly it, by object; every shipped room passes.
#include "game/roomcheck/room_check.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game/kinds.hpp"
#include "game/roomcheck/stage_rooms.hpp"
#include "game/roomcheck/stage_world.hpp"
#include "runtime/room_loader.hpp"
#include "support/room_json.hpp"
#include "support/temp_dir.hpp"

namespace {

const std::string kFixtures = GAME_SOURCE_DIR "/tests/fixtures/roomcheck/";

std::vector<std::string> report_texts(const std::string& file) {
    std::vector<std::string> texts;
    for (const game::roomcheck::Report& r : game::roomcheck::check_room(file, GAME_ASSET_DIR))
        texts.push_back(r.text());
    return texts;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string s;
    for (const std::string& l : lines) s += "\n  " + l;
    return s;
}

// In most fixtures: 1 room_control, 2 player_start, 3 to 62 the floor's wall blocks, then the
// checkpoints, then what the fixture adds. `rc_reachable` holds an enemy for each way of
// getting there (a ladder onto a tower, a pit to jump, a door opened by its trigger, a pad onto
// a second tower), and a dropship whose area lies past the door, that the check must find.
TEST(RoomCheck, ReportsEachFixturesFaultAndNothingElse) {
    struct Case {
        const char* room;
        std::vector<std::string> want;  // one part of each report's line
    };
    const Case cases[] = {
        {"rc_sound", {}},
        {"rc_start_off_floor", {"object 2 (player_start): the start point stands on no floor"}},
        {"rc_checkpoint_off_floor", {"object 64 (checkpoint): the checkpoint stands on no floor"}},
        {"rc_one_checkpoint", {"rc_one_checkpoint.tmj: the stage has 1 checkpoints"}},
        {"rc_ladder_no_top", {"object 65 (ladder_1): no floor spans the ladder's top"}},
        {"rc_pad_alone", {"object 65 (teleport_red): no other pad of its colour"}},
        {"rc_pad_no_headroom", {"object 66 (teleport_blue): no headroom"}},
        {"rc_exit_unled", {"object 65 (teleport_red): an exit (noentry) that no pad leads to"}},
        {"rc_door_no_trigger", {"object 65 (v_slide_door): no trigger of its id opens it"}},
        {"rc_dropship_marker_off_floor",
         {"object 66 (en_dropship_area_l): the dropship's area marker stands on no floor",
          "object 65 (en_dropship): the hero never stands in its area (x 200 to 307)"}},
        {"rc_crusher_no_platform",
         {"object 71 (o_crusher): the crusher has no platform below its travel"}},
        {"rc_updown_no_floor", {"object 61 (updown1): the up-down block has no floor below"}},
        {"rc_updown_no_pattern", {"object 65 (updown1): no pat"}},
        {"rc_setting_not_its_kind", {"object 65 (enemy1): unknown setting 'rad'"}},
        {"rc_reachable", {}},
        {"rc_gap_too_wide",
         {"object 53 (enemy1): the hero can reach no place to shoot it from; his way towards it "
          "ends at (195, 176)"}},
        {"rc_enemy_on_tower",
         {"object 93 (enemy1): the hero can reach no place to shoot it from; his way towards it "
          "ends at (252, 176)",
          "object 94 (enemy1): the hero can reach no place to shoot it from; his way towards it "
          "ends at (252, 176) (at skill 2)"}},
        {"rc_trigger_behind_door",
         {"object 65 (v_slide_door): the hero reaches no trigger of its id before it"}},
        {"rc_unknown_backdrop", {"rc_unknown_backdrop.tmj: unknown sprite 'spr_no_such_backdrop'"}},
        {"rc_too_large",
         {"rc_too_large.tmj: the room is 8192 by 4096 px, more than the check reads"}},
        {"rc_troll_platform_out_of_reach",
         {"object 66 (troll1): the hero never stands on the moving platform that wakes it"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.room);
        const std::vector<std::string> got = report_texts(kFixtures + c.room + ".tmj");
        for (const std::string& w : c.want) {
            const bool found = std::any_of(got.begin(), got.end(), [&](const std::string& t) {
                return t.find(w) != std::string::npos;
            });
            EXPECT_TRUE(found) << "no report holds '" << w << "'; got:" << joined(got);
        }
        EXPECT_EQ(got.size(), c.want.size()) << joined(got);
        // Each line names its room once, also where the game's own report named it already.
        for (const std::string& t : got) {
            const size_t first = t.find(c.room);
            EXPECT_EQ(t.find(c.room, first + 1), std::string::npos) << t;
        }
    }
}

TEST(RoomCheck, RoomsWithoutTheBuiltSpritesAreOneReportEach) {
    const std::vector<game::roomcheck::Report> got =
        game::roomcheck::check_room(kFixtures + "rc_sound.tmj", "/no/such/assets");
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].text(),
              kFixtures + "rc_sound.tmj: the built sprites do not load from /no/such/assets");
}

// A stage of `w` by `h` px (room id 950) holding `objects`, with the empty tile layer every
// stage has.
std::string stage_json(int w, int h, const std::vector<test::PlacedObject>& objects) {
    std::string tiles;
    for (int i = 0; i < (w / 8) * (h / 8); ++i) tiles += i == 0 ? "0" : ",0";
    std::string json = test::room_json(950, w, h, objects);
    const std::string layers = "\"layers\":[";
    json.insert(json.find(layers) + layers.size(),
                "{\"type\":\"tilelayer\",\"name\":\"Tiles_1\",\"width\":" + std::to_string(w / 8) +
                    ",\"height\":" + std::to_string(h / 8) + ",\"data\":[" + tiles + "]},");
    return json;
}

// The check's jump is the hero's own: for ledges of several heights the check finds the enemy
// on the ledge (out of the gun's reach from below) reachable exactly when the hero, standing
// by the ledge's face, gets up onto it with a held jump towards it.
TEST(RoomCheck, ReachesALedgeExactlyWhenTheHeroDoes) {
    constexpr double kFloor = 176, kFace = 240, kStandBy = 228;
    test::TempDir dir;
    for (double step : {12.0, 16.0, 19.0, 21.0, 22.0, 23.0, 26.0, 32.0}) {
        SCOPED_TRACE("a ledge " + std::to_string(step) + " px high");
        const double top = kFloor - step;
        std::vector<test::PlacedObject> objects = {{"room_control", 0, 0},
                                                   {"player_start", kStandBy, kFloor},
                                                   {"checkpoint", 100, kFloor},
                                                   {"checkpoint", 150, kFloor}};
        for (double x = 0; x < 480; x += 16) objects.push_back({"wall_1", x, kFloor});
        for (double x = kFace; x < 480; x += 16) {
            objects.push_back({"wall_1", x, top});
            if (step > 16) objects.push_back({"wall_1", x, kFloor - 16});
        }
        objects.push_back({"enemy1", 460, top, "", -1});
        const std::string file = "rc_ledge.tmj";
        std::ofstream(file) << stage_json(480, 208, objects);

        const std::vector<std::string> got = report_texts(file);
        const bool check_reaches = got.empty();
        EXPECT_LE(got.size(), 1u) << joined(got);

        rt::RoomData room;
        std::vector<rt::RoomMessage> problems;
        ASSERT_TRUE(rt::load_room_file(file, room, problems));
        std::vector<std::string> messages;
        game::roomcheck::StageWorld sw(room, 1, GAME_ASSET_DIR, messages);
        ASSERT_TRUE(sw.started());
        const game::Options& o = sw.gs().opt;
        sw.headless().step(10);
        sw.headless().hold(static_cast<int>(o.opt_key_right));
        sw.headless().hold(static_cast<int>(o.opt_key_jump));
        sw.headless().step(60);
        const rt::Instance* hero = sw.world().first(game::kPlayer);
        ASSERT_NE(hero, nullptr);
        const bool hero_reaches = hero->y == top && hero->x > kFace;
        EXPECT_EQ(check_reaches, hero_reaches)
            << "the hero ends at (" << hero->x << ", " << hero->y << ")" << joined(got);
    }
}

// A room the stage table lists is held against its row: the settings are compared as the
// loader reads them (spacing and the way a number is written do not matter), each kind and
// settings counted over every layer, and the room's number with the row's.
TEST(RoomCheck, HoldsAListedRoomAgainstItsRowsCounts) {
    const game::roomcheck::StageRoom row{
        "rm_rows.tmj",
        950,
        1,
        1,
        {{"robot1", "l = 8\nr = 8\nu = 4\nd = 4", 2},
         {"o_zapper_h_r", "pat = skill(\"10\", \"10\", \"11\")", 1},
         {"tp", "global.obstacle_next_max = skill(45, 30, 30)", 1}}};
    const test::PlacedObject robot{"robot1", 100, 50, "l=8\nr = 8.0\n// a note\nu = 4\nd = 4e0"};
    const test::PlacedObject zapper{"o_zapper_h_r", 10, 10, "pat = skill(\"10\",\"10\",\"11\")"};
    const test::PlacedObject clock{"tp", 0, 0, "global.obstacle_next_max = skill(45,30,30)"};
    const test::PlacedObject plain{"robot1", 100, 50};
    struct Case {
        const char* what;
        int room_id;
        std::vector<test::PlacedObject> objects;
        std::vector<std::string> want;
    };
    const Case cases[] = {
        {"as the row gives", 950, {robot, plain, robot, zapper, clock}, {}},
        {"one short",
         950,
         {robot, zapper, clock},
         {"1 robot1 with 'l = 8;r = 8;u = 4;d = 4' where the stage table gives 2"}},
        {"a setting the row does not give",
         950,
         {robot, robot, zapper, clock, {"robot1", 0, 0, "hits = 1"}},
         {"1 robot1 with 'hits = 1', which the stage table does not give"}},
        {"the settings on another kind",
         950,
         {robot, robot, {"o_zapper_h_l", 10, 10, zapper.settings}, clock},
         {"0 o_zapper_h_r with 'pat = skill(\"10\", \"10\", \"11\")' where the stage table "
          "gives 1",
          "1 o_zapper_h_l with 'pat = skill(\"10\", \"10\", \"11\")', which the stage table "
          "does not give"}},
        {"props' pictures are not counted; the clock's own prop still is",
         950,
         {robot,
          robot,
          zapper,
          {"tp", 0, 0, clock.settings + "\nsprite = \"spr_prop_m1_crate\""},
          {"tp", 40, 0, "sprite = \"spr_prop_m1_crate\""}},
         {}},
        {"another room number",
         951,
         {robot, robot, zapper, clock},
         {"room_id 951 where the stage table gives 950"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        rt::RoomData room;
        std::vector<rt::RoomMessage> problems;
        ASSERT_TRUE(rt::parse_room_json(test::room_json(c.room_id, 320, 160, c.objects),
                                        "rm_rows.tmj", room, problems));
        EXPECT_TRUE(problems.empty());
        EXPECT_EQ(game::roomcheck::table_differences(row, room), c.want);
    }
}

// An enemy out of the gun's reach on foot (high over the floor, or up in a hall) counts when a
// craft from a pad the hero walks to can shoot it: the craft flies through open air only, the
// fighters fire level, the bomber down, the upward fighter up and the shuttle not at all. A
// flyers' hatch counts when a craft can come in front of its opening; a slide door a spawner
// opens as it dies needs no trigger and opens the way on once the spawner can be shot.
TEST(RoomCheck, CountsWhatACraftFromAReachedPadShootsOrOpens) {
    constexpr int kW = 960, kH = 400;
    constexpr double kFloor = 368, kSkyX = 640, kSkyY = 120;
    const std::string kNoPlace = "the hero can reach no place to shoot it from";
    const std::string kShut = "neither the hero nor a craft comes in front of its opening";
    struct Case {
        const char* what;
        std::vector<test::PlacedObject> extra;
        std::vector<std::string> want;  // part of each report, in order (for the last
                                        // object unless it names one)
    };
    auto pad = [](int type, double x = 200) {
        return test::PlacedObject{"launcher", x, kFloor, "type_n = " + std::to_string(type)};
    };
    const test::PlacedObject sky{"dev_enemy", kSkyX, kSkyY};
    // A box of walls about (x, y), 64 px a side.
    auto sealed_at = [](double x, double y) {
        std::vector<test::PlacedObject> s;
        for (double d = -32; d < 32; d += 16) {
            s.push_back({"wall_1", x + d, y - 48});
            s.push_back({"wall_1", x + d, y + 16});
            s.push_back({"wall_1", x - 32, y - 32 + d + 16});
            s.push_back({"wall_1", x + 16, y - 32 + d + 16});
        }
        return s;
    };
    const std::vector<test::PlacedObject> sealed = sealed_at(kSkyX, kSkyY);
    // A wall from the ceiling to the floor, its way through a slide door, the spawner before
    // it and an enemy in the sky beyond it.
    std::vector<test::PlacedObject> partition;
    for (double y = 16; y < 240; y += 16) partition.push_back({"wall_1", 560, y});
    partition.push_back({"v_slide_door", 560, 240, "", 2, 16});
    const test::PlacedObject spawner{"ev_spawner", 440, 200};
    const test::PlacedObject beyond{"dev_enemy", 800, kSkyY};
    // A wall across the floor, too high for the hero, low enough for a craft to pass over.
    std::vector<test::PlacedObject> cut;
    for (double y = 240; y < kFloor; y += 16) cut.push_back({"wall_1", 400, y});
    // A hall 160 px high under a ceiling, a hatch set into it.
    std::vector<test::PlacedObject> hall;
    for (double x = 480; x < 800; x += 16)
        for (double y = 16; y < 208; y += 16) hall.push_back({"wall_1", x, y});
    const test::PlacedObject hatch{"generator2", 640, 208};
    auto with = [](std::vector<test::PlacedObject> a, const std::vector<test::PlacedObject>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    const Case cases[] = {
        {"no pad", {sky}, {kNoPlace}},
        {"a fighter", {pad(2), sky}, {}},
        {"a second fighter", {pad(5), sky}, {}},
        {"a bomber over it", {pad(1), sky}, {}},
        {"an upward fighter under it", {pad(4), sky}, {}},
        {"a shuttle has no guns", {pad(3), sky}, {kNoPlace}},
        {"a fighter, the enemy sealed in walls", with(with({pad(2)}, sealed), {sky}), {kNoPlace}},
        {"a fighter on a pad the hero cannot walk to",
         with(with({pad(2, 600)}, cut), {{"dev_enemy", 100, kSkyY}}),
         {kNoPlace}},
        // Shooting a hatch does nothing, though the hero's shot up reaches it.
        {"a hatch in a ceiling, no pad", with(hall, {hatch}), {kShut}},
        {"a hatch in a ceiling, a craft to pass beneath", with(with({pad(1)}, hall), {hatch}), {}},
        {"a spawner's door", with(with({pad(2)}, partition), {spawner, beyond}), {}},
        {"a spawner sealed in walls keeps its door shut",
         with(with(with({pad(2)}, partition), sealed_at(440, 200)), {spawner, beyond}),
         {"(ev_spawner): " + kNoPlace, kNoPlace}},
    };
    test::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<test::PlacedObject> objects = {{"room_control", 0, 0},
                                                   {"player_start", 64, kFloor},
                                                   {"checkpoint", 100, kFloor},
                                                   {"checkpoint", 140, kFloor}};
        for (double x = 0; x < kW; x += 16) {
            objects.push_back({"wall_1", x, kFloor});
            objects.push_back({"wall_1", x, 0});
        }
        objects.insert(objects.end(), c.extra.begin(), c.extra.end());
        const std::string file = "rc_craft.tmj";
        std::ofstream(file) << stage_json(kW, kH, objects);
        const std::vector<std::string> got = report_texts(file);
        const std::string enemy = "object " + std::to_string(objects.size()) + " (";
        ASSERT_EQ(got.size(), c.want.size()) << joined(got);
        for (size_t i = 0; i < got.size(); ++i) {
            if (c.want[i].front() != '(') {
                EXPECT_NE(got[i].find(enemy), std::string::npos) << got[i];
            }
            EXPECT_NE(got[i].find(c.want[i]), std::string::npos) << got[i];
        }
    }
}

TEST(RoomCheck, AFileThatDoesNotLoadIsOneReport) {
    const std::vector<std::string> got = report_texts(kFixtures + "no_such_room.tmj");
    ASSERT_EQ(got.size(), 1u);
    EXPECT_NE(got[0].find("no_such_room.tmj"), std::string::npos) << got[0];
}

}  // namespace

// Rooms other work is still building, checked by hand until they are done.
const std::vector<std::string> kRoomsBeingBuilt = {};

TEST(RoomCheck, EveryShippedRoomPasses) {
    std::vector<std::string> rooms;
    for (const auto& e : std::filesystem::directory_iterator(GAME_SOURCE_DIR "/rooms"))
        if (e.path().extension() == ".tmj" &&
            std::find(kRoomsBeingBuilt.begin(), kRoomsBeingBuilt.end(),
                      e.path().filename().string()) == kRoomsBeingBuilt.end())
            rooms.push_back(e.path().string());
    std::sort(rooms.begin(), rooms.end());
    EXPECT_FALSE(rooms.empty());
    for (const std::string& room : rooms) {
        SCOPED_TRACE(room);
        const std::vector<std::string> got = report_texts(room);
        EXPECT_TRUE(got.empty()) << joined(got);
    }
}
