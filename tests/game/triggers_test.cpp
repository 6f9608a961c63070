// Triggers, the trigger laser and the slide doors.
#include "game/stage/triggers.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/enemies/enemy_base.hpp"
#include "game/kinds.hpp"
#include "runtime/room_loader.hpp"
#include "support/game_world.hpp"

namespace {

using game::SlideDoor;
using game::TriggerLaser;

constexpr double kFloor = 200;
constexpr double kDoorTop = kFloor - 48;  // doors and lasers of 6 cells stand on the floor

rt::PlacedInstance placed(const std::string& kind, double x, double y, int id,
                          const std::string& settings = "", double yscale = 1) {
    rt::PlacedInstance p;
    p.kind = kind;
    p.x = x;
    p.y = y;
    p.yscale = yscale;
    p.object_id = id;
    std::vector<std::pair<int, std::string>> errors;
    p.settings = rt::parse_settings(settings, errors);
    EXPECT_TRUE(errors.empty()) << settings;
    return p;
}

class TriggerTest : public ::testing::Test {
  protected:
    test::GameWorld game_{{.built_sprites = true}};
    rt::World& world() { return game_.world(); }
    int next_room_ = 780;
    void enter(std::vector<rt::PlacedInstance> list) {
        rt::RoomData r;
        r.id = next_room_++;
        r.name = "rm_triggers_" + std::to_string(r.id);
        r.file = r.name + ".tmj";
        r.width = 800;
        r.height = 300;
        rt::RoomLayer main;
        main.name = "Instances";
        int n = 500;
        for (double x = 0; x < r.width; x += 16)
            main.instances.push_back(placed("wall_1", x, kFloor, n++));
        for (rt::PlacedInstance& p : list) main.instances.push_back(p);
        r.layers = {main};
        world().add_room(r);
        ASSERT_TRUE(world().start_room(r.id));
        EXPECT_TRUE(game_.messages.empty()) << game_.messages.front();
    }
    // The placed instance of object id `id`.
    template <class T>
    T* object(rt::KindId kind, double x) {
        for (rt::Instance* i : world().all(kind))
            if (i->x == x) return static_cast<T*>(i);
        return nullptr;
    }
};

// A trigger sets off the targets and triggers of its id only; an instance without an id is
// never matched, not even by another without one.
TEST_F(TriggerTest, OnlyTheSameIdIsSetOff) {
    enter({placed("trigger_v", 100, kDoorTop, 1, "trig = 2", 6),
           placed("trigger_v", 140, kDoorTop, 2, "trig = 2", 6),
           placed("trigger_v", 180, kDoorTop, 3, "", 6),
           placed("v_slide_door", 300, kDoorTop, 4, "trig = 2", 6),
           placed("v_slide_door", 340, kDoorTop, 5, "trig = 3", 6),
           placed("v_slide_door", 380, kDoorTop, 6, "", 6),
           placed("v_slide_door_open_1", 420, kDoorTop, 7, "trig = 2", 6),
           placed("dev_enemy", 700, 20, 8), placed("dev_enemy", 720, 20, 9)});
    struct Want {
        rt::KindId kind;
        double x, triggered;
    };
    auto check = [&](const char* what, std::initializer_list<Want> wants) {
        for (const Want& w : wants) {
            rt::Instance* i = object<rt::Instance>(w.kind, w.x);
            ASSERT_NE(i, nullptr) << what << " x " << w.x;
            const double t = world().kinds().descends(w.kind, game::kTrigBase)
                                 ? static_cast<game::TriggerZone*>(i)->triggered
                                 : static_cast<game::TriggerTarget*>(i)->triggered;
            EXPECT_EQ(t, w.triggered) << what << " x " << w.x;
        }
    };
    game::trig_trigger(*object<rt::Instance>(game::kTriggerV, 180));
    check("no id",
          {{game::kTriggerV, 100, 0}, {game::kTriggerV, 180, 1}, {game::kVSlideDoor, 380, 0}});
    game::trig_trigger(*object<rt::Instance>(game::kTriggerV, 100));
    check("id 2", {{game::kTriggerV, 100, 1},
                   {game::kTriggerV, 140, 1},
                   {game::kVSlideDoor, 300, 1},
                   {game::kVSlideDoor, 340, 0},
                   {game::kVSlideDoor, 380, 0},
                   {game::kVSlideDoorOpen1, 420, 1}});
}

// A door wakes, once, the enemies on its `alert_dir` side whose position lies within its
// height (edges included), for both door kinds, and vanishes 2 steps a cell after it starts.
TEST_F(TriggerTest, DoorsWakeTheirSideOnceAndSink) {
    struct Case {
        const char* kind;
        double alert_dir;
        bool left_band, left_above, right_band, right_below;
    };
    const Case cases[] = {
        {"v_slide_door", -1, true, false, false, false},
        {"v_slide_door", 1, false, false, true, false},
        {"v_slide_door", 0, false, false, false, false},
        {"v_slide_door_open_1", 1, false, false, true, false},
    };
    for (const Case& c : cases) {
        const std::string what = std::string(c.kind) + " " + std::to_string(c.alert_dir);
        // The automatic door opens itself once fewer than two enemies are left, so it gets one.
        const bool automatic = std::string(c.kind) == "v_slide_door_open_1";
        std::vector<rt::PlacedInstance> list = {placed(
            c.kind, 400, kDoorTop, 1, "trig = 1\nalert_dir = " + std::to_string(c.alert_dir), 6)};
        if (automatic) {
            list.push_back(placed("dev_enemy", 600, kFloor, 10));
        } else {
            list.push_back(placed("dev_enemy", 10, kDoorTop, 10));       // left, top edge
            list.push_back(placed("dev_enemy", 100, kDoorTop - 1, 11));  // left, just above
            list.push_back(placed("dev_enemy", 600, kFloor, 12));        // right, bottom edge
            list.push_back(placed("dev_enemy", 700, kFloor + 1, 13));    // right, just below
        }
        enter(list);
        auto* door = object<SlideDoor>(world().kinds().find(c.kind), 400);
        ASSERT_NE(door, nullptr) << what;
        if (!automatic) door->triggered = 1;
        game_.step();
        auto alerted = [&](double x) {
            for (rt::Instance* e : world().all(game::kEnemyParent))
                if (e->x == x) return static_cast<game::EnemyParent*>(e)->alert == 600;
            return false;
        };
        if (!automatic) {
            EXPECT_EQ(alerted(10), c.left_band) << what;
            EXPECT_EQ(alerted(100), c.left_above) << what;
            EXPECT_EQ(alerted(700), c.right_below) << what;
        }
        EXPECT_EQ(alerted(600), c.right_band) << what;
        for (rt::Instance* e : world().all(game::kEnemyParent))
            static_cast<game::EnemyParent*>(e)->alert = 0;
        EXPECT_DOUBLE_EQ(door->y, kDoorTop + 4) << what;
        // Held by handle: a door gone is freed at the end of its frame.
        const rt::Handle door_id = door->id;
        int steps = 1;
        while (world().find(door_id) && steps < 50) {
            game_.step();
            ++steps;
            if (const rt::Instance* d = world().find(door_id)) {
                EXPECT_DOUBLE_EQ(d->y + 8 * d->image_yscale, kFloor);
            }
        }
        EXPECT_EQ(steps, 12) << what;
        EXPECT_FALSE(alerted(600)) << what;  // woken only as it started
    }
}

// The automatic door opens in its first step with at most one enemy left, id or not.
TEST_F(TriggerTest, AutomaticDoorOpensWithOneEnemyLeft) {
    enter({placed("v_slide_door_open_1", 400, kDoorTop, 1, "", 6),
           placed("dev_enemy", 600, kFloor, 2), placed("dev_enemy", 650, kFloor, 3)});
    auto* door = object<SlideDoor>(game::kVSlideDoorOpen1, 400);
    game_.step(30);
    EXPECT_DOUBLE_EQ(door->y, kDoorTop);
    world().destroy(world().first(game::kEnemyParent));
    game_.step();
    EXPECT_EQ(door->opening, 1);
    EXPECT_DOUBLE_EQ(door->y, kDoorTop + 4);
}

// The hero runs through a laser: it flares while he is in it and goes 5 steps after he left;
// its emitters stay. A door stands as a wall until then.
TEST_F(TriggerTest, LaserGoesFiveStepsAfterTheHeroLeft) {
    enter({placed("trigger_v", 300, kDoorTop, 1, "trig = 1", 6), placed("dev_enemy", 700, 20, 2),
           placed("dev_enemy", 720, 20, 3)});
    auto* laser = object<TriggerLaser>(game::kTriggerV, 300);
    ASSERT_NE(laser, nullptr);
    const rt::Handle laser_id = laser->id;  // a laser gone is freed at the end of its frame
    EXPECT_EQ(world().count(game::kThing), 2);
    rt::Instance* hero = world().create(game::kPlayer, 303, kFloor);
    game_.step(10);
    ASSERT_EQ(world().find(laser_id), laser);
    EXPECT_EQ(laser->sprite_index, laser->spr_triggered);
    hero->x = 360;
    int steps = 0;
    while (world().find(laser_id) && steps < 20) {
        game_.step();
        ++steps;
    }
    EXPECT_EQ(steps, 5);
    EXPECT_EQ(world().count(game::kThing), 2);
}

}  // namespace
