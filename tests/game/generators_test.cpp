// The soldier generators: generator1's start (by the player's distance or a shot), warning,
// timing and count by the rooms' settings, the facings, the spent copy and the reported bad
// settings; generator2's opening, the edges of its reach in front and to the side, its wait
// while flyers live and its band whichever way and into whatever it is set.
#include "game/enemies/generators.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "game/enemies/enemy_hit.hpp"
#include "game/enemies/riflemen.hpp"
#include "game/framework/state.hpp"
#include "game/kinds.hpp"
#include "game/player/player.hpp"
#include "game/stage/props.hpp"
#include "support/game_world.hpp"
#include "support/room_json.hpp"

namespace {

constexpr double kFloorY = 200;
constexpr double kGenX = 300;

class GenStage {
  public:
    GenStage() {
        world().random().reseed(5);
        game_.gs.opt.opt_skill = 1;
        game_.gs.view.VIEW_L = 0;
        game_.gs.view.VIEW_R = 800;
    }
    rt::World& world() { return game_.world(); }
    std::vector<std::string>& messages() { return game_.messages; }
    // A room with a floor of walls, one generator1 with `settings` and nothing else.
    game::Generator1* enter(const std::string& settings) {
        EXPECT_TRUE(test::enter_room(world(), {{"generator1", kGenX, kFloorY, settings}}));
        floor(0, 800, kFloorY);
        return static_cast<game::Generator1*>(world().first(game::kGenerator1));
    }
    void floor(double x0, double x1, double y) {
        rt::Instance* s = world().create(game::kWall1, x0, y);
        s->image_xscale = (x1 - x0) / 16;
    }
    game::Player* player(double x, double y = kFloorY) {
        return world().create_as<game::Player>(game::kPlayer, x, y);
    }
    // Steps one frame and returns the soldiers made in it.
    std::vector<game::HumanEnemy*> step() {
        game_.step();
        std::vector<game::HumanEnemy*> made;
        for (rt::Instance* i : world().all(game::kEnemyParent)) {
            auto* e = dynamic_cast<game::HumanEnemy*>(i);
            if (e && seen_.insert(e->id).second) made.push_back(e);
        }
        return made;
    }

  private:
    test::GameWorld game_{{}};
    std::set<rt::Handle> seen_;
};

struct StreamCase {
    const char* settings;
    int soldiers;
    bool left, right;  // sides seen
};

// The stage rooms' generators: started by the player close by, they warn for 120 frames and
// then make exactly their stock, one every 14 frames, each a chasing red soldier facing the
// sides the room allows; then the still copy, and only then no enemy.
TEST(Generator1, TimingCountAndSidesByTheRoomsSettings) {
    const StreamCase cases[] = {
        {"l = 0\nr = 1\nsoldiers = 10\nsoldier_type = 187\nsoldier_spr = 76", 10, false, true},
        {"l = 1\nr = 1\nsoldiers = 12\nsoldier_type = 187\nsoldier_spr = 76", 12, true, true},
        {"l = 1\nr = 1\nsoldiers = 18\nsoldier_type = 187\nsoldier_spr = 76", 18, true, true},
    };
    for (const StreamCase& c : cases) {
        SCOPED_TRACE(c.settings);
        GenStage s;
        game::Generator1* g = s.enter(c.settings);
        ASSERT_NE(g, nullptr);
        const rt::Handle gen = g->id;
        game::Player* p = s.player(kGenX + 20);
        s.step();
        ASSERT_EQ(g->started, 1);
        p->x = 700;  // leaving the radius stops nothing
        std::vector<int> at;
        bool left = false, right = false;
        int frame = 1;
        for (; frame < 600 && s.world().find(gen); ++frame) {
            for (game::HumanEnemy* e : s.step()) {
                at.push_back(frame + 1);
                EXPECT_EQ(e->kind, game::kEnemy4);
                EXPECT_EQ(e->alerted, game::kMadeChase);
                (e->dir < 0 ? left : right) = true;
            }
        }
        ASSERT_EQ(static_cast<int>(at.size()), c.soldiers);
        EXPECT_EQ(at[0], 1 + 128);
        for (size_t k = 1; k < at.size(); ++k) EXPECT_EQ(at[k] - at[k - 1], 14);
        EXPECT_EQ(left, c.left);
        EXPECT_EQ(right, c.right);
        auto* copy = static_cast<game::OGeneral*>(s.world().first(game::kOGeneral));
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->image_index, 2);
        EXPECT_EQ(copy->image_speed, 0);
        EXPECT_TRUE(s.messages().empty()) << s.messages().front();
    }
}

// The player within 39 px starts it; at 40 it waits.
TEST(Generator1, RadiusStartsIt) {
    for (double d : {39.0, 40.0}) {
        GenStage s;
        game::Generator1* g = s.enter("r = 1\nsoldier_type = 187\nsoldier_spr = 76");
        s.player(kGenX - d);
        s.step();
        s.step();
        EXPECT_EQ(g->started, d < 40 ? 1 : 0) << d;
    }
}

// A shot from any distance starts it; it flashes but loses nothing, and further shots change
// nothing.
TEST(Generator1, AShotStartsIt) {
    GenStage s;
    game::Generator1* g = s.enter("r = 1\nsoldier_type = 187\nsoldier_spr = 76");
    s.player(750);
    s.step();
    EXPECT_EQ(g->started, 0);
    const double hits = g->hits;
    game::enemy_hit(*g, true, 1);
    EXPECT_GT(g->hiteffect, 0);
    s.step();
    EXPECT_EQ(g->started, 1);
    EXPECT_EQ(g->warning, game::kGeneratorWarning - 1);
    game::enemy_hit(*g, true, 1);
    s.step();
    EXPECT_EQ(g->hits, hits);
    EXPECT_EQ(g->warning, game::kGeneratorWarning - 2);
}

struct BadCase {
    const char* settings;
    const char* message;  // part of the report; empty for none
    rt::KindId made;
    bool sides_random;
};

// Bad or missing settings are reported once, naming the room file and the object, and a safe
// default is made: the red soldier, its walk, random sides; a stock of none is spent at once.
TEST(Generator1, BadSettingsAreReported) {
    const BadCase cases[] = {
        {"r = 1\nsoldier_spr = 76", "soldier_type is missing", game::kEnemy4, false},
        {"r = 1\nsoldier_type = 1730\nsoldier_spr = 76", "is no foot soldier", game::kEnemy4,
         false},
        {"r = 1\nsoldier_type = 1720\nsoldier_spr = 76", "", game::kEnemy3, false},
        {"r = 1\nsoldier_type = 187", "soldier_spr is missing", game::kEnemy4, false},
        {"r = 1\nsoldier_type = 187\nsoldier_spr = 99999", "is no sprite", game::kEnemy4, false},
        {"soldier_type = 187\nsoldier_spr = 76", "neither l nor r", game::kEnemy4, true},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.settings);
        GenStage s;
        game::Generator1* g = s.enter(c.settings);
        g->soldiers = 12;
        game::enemy_hit(*g, true, 1);
        bool left = false, right = false;
        rt::KindId made = rt::kNone;
        for (int f = 0; f < 400; ++f) {
            for (game::HumanEnemy* e : s.step()) {
                made = e->kind;
                (e->dir < 0 ? left : right) = true;
            }
        }
        EXPECT_EQ(made, c.made);
        EXPECT_EQ(left && right, c.sides_random);
        if (c.message[0] == 0) {
            EXPECT_TRUE(s.messages().empty());
        } else {
            ASSERT_EQ(s.messages().size(), 1u);
            EXPECT_NE(s.messages()[0].find(c.message), std::string::npos) << s.messages()[0];
            EXPECT_NE(s.messages()[0].find("rm_test.tmj: object 1"), std::string::npos);
        }
    }
}

// A stock of none or less makes no soldier: the generator is spent on its first step.
TEST(Generator1, NoStockIsSpentAtOnce) {
    for (const char* stock : {"0", "-3"}) {
        GenStage s;
        s.enter(std::string("r = 1\nsoldier_type = 187\nsoldier_spr = 76\nsoldiers = ") + stock);
        s.player(kGenX);
        int made = 0;
        for (int f = 0; f < 300; ++f) made += static_cast<int>(s.step().size());
        EXPECT_EQ(made, 0);
        EXPECT_EQ(s.world().count(game::kGenerator1), 0);
        EXPECT_EQ(s.world().count(game::kOGeneral), 1);
    }
}

// A sliding picture goes with its generator however it goes (here the clear key's removal).
TEST(Generator1, PictureGoesWithIt) {
    GenStage s;
    game::Generator1* g = s.enter("r = 1\nsoldier_type = 187\nsoldier_spr = 76");
    game::enemy_hit(*g, true, 1);
    for (int f = 0; f < 124 && s.world().count(game::kDropIn) == 0; ++f) s.step();
    ASSERT_EQ(s.world().count(game::kDropIn), 1);
    s.world().destroy(g);
    EXPECT_EQ(s.world().count(game::kDropIn), 0);
}

// --- generator2 ----------------------------------------------------------------------------

class HatchStage {
  public:
    HatchStage() {
        world().set_room_size(800, 400);
        world().random().reseed(9);
        game_.gs.view.VIEW_L = 0;
        game_.gs.view.VIEW_R = 800;
    }
    rt::World& world() { return game_.world(); }
    rt::Instance* wall(double x, double y, double w, double h) {
        rt::Instance* s = world().create(game::kWall1, x, y);
        s->image_xscale = w / 16;
        s->image_yscale = h / 16;
        return s;
    }
    game::Generator2* hatch(double x, double y, double yscale) {
        auto* g = world().create_as<game::Generator2>(game::kGenerator2, x, y);
        g->image_yscale = yscale;
        return g;
    }
    void step(int n = 1) { game_.step(n); }

  private:
    test::GameWorld game_{{}};
};

struct ReachCase {
    const char* what;
    double yscale, dx, dy;
    bool releases;
};

// It lets its flyers out while the player is strictly within 80 px to either side and within
// 96 px in front of its opening, the hatch's own height counting as in front.
TEST(Generator2, ReachInFrontAndToTheSide) {
    const ReachCase cases[] = {
        {"below, 79 to the side", 1, 79, 50, true},
        {"below, 80 to the side", 1, 80, 50, false},
        {"below, -79 to the side", 1, -79, 50, true},
        {"below, 95 in front", 1, 0, 95, true},
        {"below, 96 in front", 1, 0, 96, false},
        {"level with it", 1, 0, 0, true},
        {"above a hatch opening down", 1, 0, -1, false},
        {"above, 95 in front", -1, 0, -95, true},
        {"above, 96 in front", -1, 0, -96, false},
        {"level with an upward hatch", -1, 0, 0, true},
    };
    for (const ReachCase& c : cases) {
        SCOPED_TRACE(c.what);
        HatchStage s;
        game::Generator2* g = s.hatch(400, 200, c.yscale);
        const rt::Handle id = g->id;
        auto* p = s.world().create_as<game::Player>(game::kPlayer, 400 + c.dx, 200 + c.dy);
        p->body.grav = 0;  // held where the case puts him
        p->body.mode = game::MODE_CLIMB;
        s.step();
        EXPECT_EQ(s.world().find(id) == nullptr, c.releases);
        EXPECT_EQ(s.world().count(game::kEvFlying1), c.releases ? 4 : 0);
        if (c.releases) {
            EXPECT_EQ(s.world().count(game::kOGeneral), 1);
            for (rt::Instance* f : s.world().all(game::kEvFlying1))
                EXPECT_EQ(f->y, 200 + 10 * c.yscale + f->vspeed());
        }
    }
}

// While two flyers or more are alive it stays closed and waits; once fewer are, it opens.
TEST(Generator2, WaitsWhileFlyersLive) {
    HatchStage s;
    game::Generator2* g = s.hatch(400, 100, 1);
    g->image_index = 5;
    s.world().create(game::kEvFlying1, 50, 50);
    rt::Instance* second = s.world().create(game::kEvFlying1, 60, 50);
    auto* p = s.world().create_as<game::Player>(game::kPlayer, 400, 150);
    p->body.grav = 0;
    p->body.mode = game::MODE_CLIMB;
    s.step(10);
    EXPECT_EQ(g->image_index, 5);
    EXPECT_EQ(s.world().count(game::kEvFlying1), 2);
    s.world().destroy(second);
    s.step();
    EXPECT_EQ(s.world().count(game::kEvFlying1), 5);
}

// The flyers' band: from 12 px below the ceiling to the smaller of 100 px below the hatch and
// 12 px above the floor, whichever way the hatch opens, whether it is set into the ceiling or
// hangs below it, and whichever solid was placed first.
TEST(Generator2, BandIsNeverInverted) {
    struct Case {
        const char* what;
        double hatch_y, floor_y;
        bool ceiling_first;
        double moveu, moved;
    };
    // The ceiling spans y 40 to 56; the hatch's mask lies 8 px above its origin.
    const Case cases[] = {
        {"hanging below the ceiling", 64, 300, true, 68, 164},
        {"set into the ceiling", 56, 300, true, 68, 156},
        {"set into the ceiling, placed first", 56, 300, false, 68, 156},
        {"a floor close below", 64, 120, true, 68, 108},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HatchStage s;
        game::Generator2* g = nullptr;
        if (!c.ceiling_first) g = s.hatch(400, c.hatch_y, 1);
        s.wall(300, 40, 200, 16);
        s.wall(0, c.floor_y, 800, 16);
        if (c.ceiling_first) g = s.hatch(400, c.hatch_y, 1);
        game::generator2_band(*g);
        EXPECT_EQ(g->moveu, c.moveu);
        EXPECT_EQ(g->moved, c.moved);
        EXPECT_LT(g->moveu, g->moved);
    }
}

}  // namespace
