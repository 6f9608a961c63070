// The enemy dropship: its spans from the area markers, the trigger band, the drops by entype,
// the flight off, the parked hold on the clear, shots on it, its pictures, and the reported
// rooms it cannot work in.
#include "game/enemies/enemy_dropship.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "game/enemies/enemy_hit.hpp"
#include "game/enemies/riflemen.hpp"
#include "game/framework/state.hpp"
#include "game/kinds.hpp"
#include "game/player/player.hpp"
#include "support/game_world.hpp"
#include "support/room_json.hpp"

namespace {

constexpr double kFloorY = 232;  // the area's floor: the left marker stands 8 px above it

class ShipStage {
  public:
    ShipStage() {
        world().random().reseed(3);
        game_.gs.view.VIEW_L = 0;
        game_.gs.view.VIEW_R = 800;
    }
    rt::World& world() { return game_.world(); }
    std::vector<std::string>& messages() { return game_.messages; }
    // A room with the dropship and its two markers (left at x 200, right at x 393, top 100).
    game::EnDropship* enter(const std::string& ship, const std::string& left = "group = 1",
                            const std::string& right = "group = 1") {
        std::vector<test::PlacedObject> objects = {{"en_dropship", 600, 0, ship}};
        if (!left.empty()) objects.push_back({"en_dropship_area_l", 200, kFloorY - 8, left});
        if (!right.empty()) objects.push_back({"en_dropship_area_r", 393, 100, right});
        EXPECT_TRUE(test::enter_room(world(), objects));
        rt::Instance* s = world().create(game::kWall1, 0, kFloorY);
        s->image_xscale = 800 / 16;
        return static_cast<game::EnDropship*>(world().first(game::kEnDropship));
    }
    game::Player* player(double x, double y = kFloorY) {
        auto* p = world().create_as<game::Player>(game::kPlayer, x, y);
        p->body.grav = 0;  // held where the case puts him
        return p;
    }
    void step(int n = 1) { game_.step(n); }

  private:
    test::GameWorld game_{{}};
};

// Markers at x 200 and 393: the trigger span 200 to 400, the drop span 280 to 380; it waits at
// x 400 and, with four soldiers, drops on the first frames its x is below 380, 355, 330 and
// 305, then flies off past x -64 and is gone.
TEST(EnDropship, SpansAndDropsOfTheExample) {
    ShipStage s;
    game::EnDropship* d = s.enter("group = 1\nentype = 2\nnumber = 4");
    s.step();
    EXPECT_EQ(d->trigl, 200);
    EXPECT_EQ(d->trigr, 400);
    EXPECT_EQ(d->l, 280);
    EXPECT_EQ(d->r, 380);
    EXPECT_EQ(d->x, 400);
    EXPECT_EQ(d->image_index, 4);
    s.player(300);
    std::set<rt::Handle> seen;
    std::vector<double> drops;
    const rt::Handle id = d->id;
    for (int f = 0; f < 1000 && s.world().find(id); ++f) {
        s.step();
        for (rt::Instance* i : s.world().all(game::kEnemy4))
            if (seen.insert(i->id).second) drops.push_back(i->xstart);
    }
    EXPECT_EQ(s.world().find(id), nullptr);
    ASSERT_EQ(drops.size(), 4u);
    const double limits[] = {380, 355, 330, 305};
    for (int k = 0; k < 4; ++k) {
        EXPECT_LT(drops[k], limits[k]);
        EXPECT_GE(drops[k], limits[k] - 3.001);  // the first frame below: it flies 3 px a frame
    }
    EXPECT_TRUE(s.messages().empty());
}

// The player strictly between the top and 8 px below the area's floor, at any x of the
// trigger span, edges included, sets it off; not on the band's edges.
TEST(EnDropship, TriggerBand) {
    struct Case {
        double x, y;
        bool starts;
    };
    const Case cases[] = {
        {300, kFloorY, true},     {200, kFloorY, true},  {400, kFloorY, true},
        {199, kFloorY, false},    {401, kFloorY, false}, {300, kFloorY + 8, false},
        {300, kFloorY + 7, true}, {300, 100, false},     {300, 101, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
        ShipStage s;
        game::EnDropship* d = s.enter("group = 1\nentype = 1\nnumber = 4");
        game::Player* p = s.player(c.x, c.y);
        p->body.mode = game::MODE_CLIMB;
        s.step();
        EXPECT_EQ(d->started, c.starts ? 1 : 0);
    }
}

// entype 2 drops red soldiers falling in their drop-in pose, facing left, drifting with the
// ship and chasing; entype 1 drops riflemen with no chase.
TEST(EnDropship, SoldiersByEntype) {
    for (double entype : {1.0, 2.0}) {
        SCOPED_TRACE(entype);
        ShipStage s;
        s.enter("group = 1\nentype = " + std::to_string(entype) + "\nnumber = 4");
        s.player(300);
        const rt::KindId want = entype == 1 ? game::kEnemy3 : game::kEnemy4;
        game::HumanEnemy* first = nullptr;
        for (int f = 0; f < 400 && !first; ++f) {
            s.step();
            first = static_cast<game::HumanEnemy*>(s.world().first(want));
        }
        ASSERT_NE(first, nullptr);
        EXPECT_TRUE(first->body.dropin);
        EXPECT_EQ(first->body.mode, game::MODE_JUMP);
        EXPECT_EQ(first->dir, -1);
        EXPECT_LT(first->body.dropinsx, 0);
        EXPECT_EQ(first->sprite_index, first->body.dropinspr);
        EXPECT_EQ(first->alerted, entype == 2 ? game::kMadeChase : 0);
    }
}

// Three dropships of groups 1 to 3 over areas of their own, each dropping its own number of
// red soldiers (4, 7 and 6) when the player enters its area, and none of another's.
TEST(EnDropship, GroupsKeepToTheirAreas) {
    ShipStage s;
    std::vector<test::PlacedObject> objects;
    const double numbers[] = {4, 7, 6};
    for (int g = 1; g <= 3; ++g) {
        const double x0 = 100 + (g - 1) * 800;
        const std::string group = "group = " + std::to_string(g);
        objects.push_back({"en_dropship", x0 + 300, 0,
                           group + "\nentype = 2\nnumber = " + std::to_string(numbers[g - 1])});
        objects.push_back({"en_dropship_area_l", x0, kFloorY - 8, group});
        objects.push_back({"en_dropship_area_r", x0 + 193, 100, group});
    }
    ASSERT_TRUE(test::enter_room(s.world(), objects, 2400, 300));
    rt::Instance* floor = s.world().create(game::kWall1, 0, kFloorY);
    floor->image_xscale = 2400 / 16;
    for (int g = 1; g <= 3; ++g) {
        SCOPED_TRACE(g);
        s.world().view.x = 0;
        const int before = s.world().count(game::kEnemy4);
        game::Player* p = s.player(100 + (g - 1) * 800 + 100);
        for (int f = 0; f < 400; ++f) s.step();
        s.world().destroy(p);
        EXPECT_EQ(s.world().count(game::kEnemy4) - before, numbers[g - 1]);
        for (rt::Instance* e : s.world().all(game::kEnemy4)) s.world().destroy(e);
    }
    EXPECT_TRUE(s.messages().empty());
}

// Parked, it holds the stage; shots on it take one hit each and flash it; its pictures go
// with it.
TEST(EnDropship, ParkedShotAndItsPictures) {
    ShipStage s;
    game::EnDropship* d = s.enter("group = 1\nentype = 1\nnumber = 4");
    s.step(500);
    EXPECT_EQ(s.world().count(game::kEnDropship), 1);
    EXPECT_EQ(d->started, 0);
    game::enemy_hit(*d, true, 1);
    EXPECT_EQ(d->hits, game::kEnDropshipHits - 1);
    EXPECT_GT(d->hiteffect, 0);
    EXPECT_EQ(s.world().count(game::kThing), 2);
    s.world().destroy(d);
    EXPECT_EQ(s.world().count(game::kThing), 0);
}

// A room it cannot work in is reported, naming the room file, the object and the reason, and
// the dropship leaves at once, so the stage can still clear.
TEST(EnDropship, UnworkableRoomsAreReported) {
    struct Case {
        const char* what;
        const char* ship;
        const char* left;
        const char* right;
        const char* reason;
    };
    const Case cases[] = {
        {"no markers", "group = 1\nentype = 1\nnumber = 4", "", "", "no en_dropship_area_l"},
        {"markers of another group", "group = 2\nentype = 1\nnumber = 4", "group = 1", "group = 1",
         "group 2"},
        {"no group", "entype = 1\nnumber = 4", "group = 1", "group = 1", "group is missing"},
        {"no entype", "group = 1\nnumber = 4", "group = 1", "group = 1", "entype is missing"},
        {"no number", "group = 1\nentype = 1", "group = 1", "group = 1", "number is missing"},
        {"entype 3", "group = 1\nentype = 3\nnumber = 4", "group = 1", "group = 1",
         "neither 1 nor 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ShipStage s;
        s.enter(c.ship, c.left, c.right);
        s.step();
        EXPECT_EQ(s.world().count(game::kEnDropship), 0);
        EXPECT_EQ(s.world().count(game::kThing), 0);
        ASSERT_EQ(s.messages().size(), 1u);
        EXPECT_NE(s.messages()[0].find("rm_test.tmj: object 1"), std::string::npos)
            << s.messages()[0];
        EXPECT_NE(s.messages()[0].find(c.reason), std::string::npos) << s.messages()[0];
    }
}

// An empty area (the right marker's top at or below the floor's band, or the left marker not
// left of the right one's end) is reported too.
TEST(EnDropship, EmptyAreaIsReported) {
    ShipStage s;
    std::vector<test::PlacedObject> objects = {
        {"en_dropship", 600, 0, "group = 1\nentype = 1\nnumber = 4"},
        {"en_dropship_area_l", 500, kFloorY - 8, "group = 1"},
        {"en_dropship_area_r", 393, 100, "group = 1"},
    };
    ASSERT_TRUE(test::enter_room(s.world(), objects));
    s.step();
    EXPECT_EQ(s.world().count(game::kEnDropship), 0);
    ASSERT_EQ(s.messages().size(), 1u);
    EXPECT_NE(s.messages()[0].find("empty"), std::string::npos);
}

}  // namespace
