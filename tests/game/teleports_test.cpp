// Teleport pads and the hero's trips through them, and his boarding of a craft.
#include "game/stage/teleports.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/framework/state.hpp"
#include "game/kinds.hpp"
#include "game/player/player.hpp"
#include "game/player/player_teleport.hpp"
#include "runtime/room_loader.hpp"
#include "support/game_world.hpp"

namespace {

using game::Player;
using game::PlayerTeleport;
using game::TeleportPad;

constexpr double kFloor = 200;  // the floor's top

struct Pad {
    const char* kind;
    double x, y;
    const char* settings = "";
};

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

// A floor of wall blocks across the room with the pads on it, in the order given.
rt::RoomData pad_room(int id, const std::vector<Pad>& pads) {
    rt::RoomData r;
    r.id = id;
    r.name = "rm_pads_" + std::to_string(id);
    r.file = r.name + ".tmj";
    r.width = 800;
    r.height = 300;
    rt::RoomLayer main;
    main.name = "Instances";
    int n = 1;
    for (double x = 0; x < r.width; x += 16)
        main.instances.push_back(placed("wall_1", x, kFloor, n++));
    for (const Pad& p : pads) main.instances.push_back(placed(p.kind, p.x, p.y, n++, p.settings));
    r.layers = {main};
    return r;
}

class TeleportTest : public ::testing::Test {
  protected:
    test::GameWorld game_{{.built_sprites = true}};
    rt::World& world() { return game_.world(); }
    std::vector<TeleportPad*> pads;

    void enter(int id, const std::vector<Pad>& list) {
        world().add_room(pad_room(id, list));
        ASSERT_TRUE(world().start_room(id));
        pads.clear();
        for (rt::Instance* i : world().all(game::kTeleportBase))
            pads.push_back(static_cast<TeleportPad*>(i));
        ASSERT_EQ(pads.size(), list.size());
        // A pad of the base kind gets a look of no colour (a prop's).
        for (TeleportPad* p : pads) {
            if (p->kind != game::kTeleportBase) continue;
            p->sprite_index = p->mySprite = world().sprites().find("spr_tp");
        }
        game_.step();  // the pads take their types
        EXPECT_TRUE(game_.messages.empty()) << game_.messages.front();
    }
    Player* hero() { return static_cast<Player*>(world().first(game::kPlayer)); }
    PlayerTeleport* transit() {
        return static_cast<PlayerTeleport*>(world().first(game::kPlayerTeleport));
    }
    std::string sprite_name(rt::SpriteId s) {
        const rt::SpriteInfo* i = world().sprites().get(s);
        return i ? i->name : "none";
    }
};

// Each colour's type and looks, plain and rounded; green has no rounded look, and a pad of
// any other look is of type 0.
TEST_F(TeleportTest, TypesAndLooks) {
    struct Case {
        Pad pad;
        double type;
        const char *open, *closed, *trail;
    };
    const Case cases[] = {
        {{"teleport_red", 50, kFloor},
         1,
         "spr_teleport_red",
         "spr_teleport_closed",
         "spr_teleport_trail_red"},
        {{"teleport_blue", 100, kFloor},
         2,
         "spr_teleport_blue",
         "spr_teleport_closed",
         "spr_teleport_trail_blue"},
        {{"teleport_green", 150, kFloor},
         3,
         "spr_teleport_green",
         "spr_teleport_closed",
         "spr_teleport_trail_green"},
        {{"teleport_purple", 200, kFloor},
         4,
         "spr_teleport_purple",
         "spr_teleport_closed",
         "spr_teleport_trail_purple"},
        {{"teleport_red", 250, kFloor, "rounded = 1"},
         1,
         "spr_teleport_red_rounded",
         "spr_teleport_closed_rounded",
         "spr_teleport_trail_red"},
        {{"teleport_blue", 300, kFloor, "rounded = 1"},
         2,
         "spr_teleport_blue_rounded",
         "spr_teleport_closed_rounded",
         "spr_teleport_trail_blue"},
        {{"teleport_green", 350, kFloor, "rounded = 1"},
         3,
         "spr_teleport_green",
         "spr_teleport_closed",
         "spr_teleport_trail_green"},
        {{"teleport_purple", 400, kFloor, "rounded = 1"},
         4,
         "spr_teleport_purple_rounded",
         "spr_teleport_closed_rounded",
         "spr_teleport_trail_purple"},
        {{"teleport_base", 450, kFloor}, 0, "spr_tp", "spr_teleport_closed", "none"},
    };
    std::vector<Pad> list;
    for (const Case& c : cases) list.push_back(c.pad);
    enter(720, list);
    for (size_t i = 0; i < pads.size(); ++i) {
        const Case& c = cases[i];
        const std::string what = std::string(c.pad.kind) + " " + c.pad.settings;
        EXPECT_EQ(pads[i]->type, c.type) << what;
        EXPECT_EQ(sprite_name(pads[i]->mySprite), c.open) << what;
        EXPECT_EQ(sprite_name(pads[i]->closeSprite), c.closed) << what;
        EXPECT_EQ(sprite_name(game::teleport_trail_sprite(world(), pads[i]->mySprite)), c.trail)
            << what;
        EXPECT_EQ(pads[i]->open, 1) << what;
    }
}

// The hero on a pad goes to the last other pad of its type, type 0 included; a pad with no
// partner flashes, closes, throws its debris and keeps him where he is; an exit-only pad is
// never entered.
TEST_F(TeleportTest, PairingByType) {
    struct Case {
        const char* what;
        std::vector<Pad> pads;
        int touched;
        int partner;  // -1: none
    };
    const Case cases[] = {
        {"a red pair", {{"teleport_red", 100, kFloor}, {"teleport_red", 500, kFloor}}, 0, 1},
        {"the last of several",
         {{"teleport_blue", 100, kFloor},
          {"teleport_blue", 300, kFloor},
          {"teleport_red", 400, kFloor},
          {"teleport_blue", 600, kFloor}},
         0,
         3},
        {"the last other, back the other way",
         {{"teleport_blue", 100, kFloor},
          {"teleport_blue", 300, kFloor},
          {"teleport_blue", 600, kFloor}},
         2,
         1},
        {"type 0 with type 0",
         {{"teleport_base", 100, kFloor},
          {"teleport_red", 300, kFloor},
          {"teleport_base", 500, kFloor}},
         0,
         2},
        {"a lone pad", {{"teleport_green", 100, kFloor}, {"teleport_red", 500, kFloor}}, 0, -1},
        {"an exit only",
         {{"teleport_red", 100, kFloor, "noentry = 1"}, {"teleport_red", 500, kFloor}},
         0,
         -2},
    };
    int id = 730;
    for (const Case& c : cases) {
        enter(id++, c.pads);
        const size_t fragments_before = world().all(game::kFragment).size();
        Player* p = static_cast<Player*>(world().create(game::kPlayer, pads[c.touched]->x, kFloor));
        game_.step();
        TeleportPad* touched = pads[c.touched];
        if (c.partner >= 0) {
            ASSERT_NE(transit(), nullptr) << c.what;
            EXPECT_EQ(hero(), nullptr) << c.what;
            EXPECT_EQ(transit()->target_teleport, pads[c.partner]->id) << c.what;
        } else {
            EXPECT_EQ(transit(), nullptr) << c.what;
            EXPECT_EQ(hero(), p) << c.what;
        }
        if (c.partner == -2) {  // never entered: no flash, no debris
            EXPECT_EQ(touched->hiteffect, 0) << c.what;
            EXPECT_EQ(world().all(game::kFragment).size(), fragments_before) << c.what;
            continue;
        }
        EXPECT_EQ(touched->hiteffect, game::kTeleportFlash) << c.what;
        EXPECT_EQ(touched->turnoff, game::kTeleportClosedFrames) << c.what;
        EXPECT_EQ(world().all(game::kFragment).size(),
                  fragments_before + static_cast<size_t>(game::kTeleportDebris))
            << c.what;
    }
}

// The flight takes floor(distance / 8) + 1 frames, the hero arrives above the partner with
// the hits he left with, both pads stay closed for 120 steps, and he cannot go back until he
// has stepped off every pad; then the pair works the other way.
TEST_F(TeleportTest, TripHitsAndNoReentry) {
    enter(750, {{"teleport_red", 100, kFloor}, {"teleport_red", 420, kFloor - 64}});
    TeleportPad* from = pads[0];
    TeleportPad* to = pads[1];
    // A ledge under the second pad.
    for (double x = 400; x < 448; x += 16) world().create(game::kWall1, x, kFloor - 64);
    Player* p = static_cast<Player*>(world().create(game::kPlayer, from->x, kFloor));
    p->hits = 2;
    game_.step();
    ASSERT_NE(transit(), nullptr);
    const double d = rt::point_distance(from->x, from->y - 6, to->x, to->y - 2 - 4);
    const int want = static_cast<int>(std::floor(d / 8)) + 1;
    int frames = 0;
    while (!hero() && frames < 100) {
        game_.step();
        ++frames;
    }
    EXPECT_EQ(frames, want);
    ASSERT_NE(hero(), nullptr);
    EXPECT_DOUBLE_EQ(hero()->x, to->x);
    EXPECT_DOUBLE_EQ(hero()->hits, 2);
    EXPECT_DOUBLE_EQ(game_.gs.stage.player_hits, 2);
    EXPECT_EQ(hero()->canteleport, 0);
    EXPECT_EQ(to->hiteffect, game::kTeleportFlash);
    // Closed for 120 steps counted from the arrival; standing on it does nothing after.
    int closed = 0;
    for (int f = 0; f < 200; ++f) {
        game_.step();
        closed += to->open == 0 ? 1 : 0;
        ASSERT_NE(hero(), nullptr) << "frame " << f;
    }
    EXPECT_EQ(closed, static_cast<int>(game::kTeleportClosedFrames));
    EXPECT_EQ(hero()->canteleport, 0);
    // Off the pad and back on: he goes back.
    hero()->x = to->x + 20;
    game_.step();
    EXPECT_EQ(hero()->canteleport, 1);
    hero()->x = to->x;
    game_.step();
    ASSERT_NE(transit(), nullptr);
    EXPECT_EQ(transit()->target_teleport, from->id);
}

// Two pads touched in one frame make one transit: the first contact takes the hero out of
// play, and the second pad is left as it was.
TEST_F(TeleportTest, TwoPadsInOneFrameMakeOneTrip) {
    enter(760, {{"teleport_red", 100, kFloor},
                {"teleport_blue", 108, kFloor},
                {"teleport_red", 400, kFloor},
                {"teleport_blue", 600, kFloor}});
    world().create(game::kPlayer, 104, kFloor);
    game_.step();
    EXPECT_EQ(world().count(game::kPlayerTeleport), 1);
    EXPECT_EQ(world().count(game::kPlayer), 0);
    const int flashed = (pads[0]->hiteffect > 0 ? 1 : 0) + (pads[1]->hiteffect > 0 ? 1 : 0);
    EXPECT_EQ(flashed, 1);
}

// Boarding a craft: the hits go into the transit hits and, while the craft is a stand-in,
// the hero stands at the pad at once with them.
TEST_F(TeleportTest, EnterVehicleCarriesTheHitsAndLeavesTheHeroInTheCraft) {
    enter(770, {});
    Player* p = static_cast<Player*>(world().create(game::kPlayer, 100, kFloor));
    p->hits = 4;
    game_.gs.stage.player_hits = 4;
    rt::Instance* not_a_pad = world().create(game::kThing, 300, kFloor);
    game::player_enter_vehicle(*p, *not_a_pad);
    EXPECT_FALSE(p->destroyed()) << "nothing but a pad builds a craft: he stays on foot";
    rt::Instance* launch_pad = world().create(game::kLauncher, 300, kFloor);
    game::player_enter_vehicle(*p, *launch_pad);
    EXPECT_TRUE(p->destroyed());
    EXPECT_DOUBLE_EQ(game_.gs.stage.player_transit_hits, 4);
    ASSERT_EQ(world().count(game::kPlayer), 1) << "the craft, found as the player";
    EXPECT_EQ(game::find_player_on_foot(world()), nullptr);
    EXPECT_EQ(world().first(game::kPlayer)->x, 300);
    EXPECT_DOUBLE_EQ(game_.gs.stage.player_hits, 4) << "the HUD keeps the pilot's hits";
}

}  // namespace
