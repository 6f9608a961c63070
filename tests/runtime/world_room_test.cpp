/*
 * Builds small rooms by hand, starts them in a headless world and checks what becomes of the
 * placed instances. Each test makes a Fixture, which registers the kinds and their settings, then
 * a world on top of it, binds the fixture's globals and message list to that world, adds rooms and
 * starts one. The kinds write their events to one shared log, so a test can compare the order of
 * calls, while problems in room data land in the fixture's messages. The fixture has to outlive
 * the world.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/headless.hpp"
#include "support/event_log.hpp"

namespace {

using test::event_log;
using test::Logger;

enum : rt::KindId { kControl = 1, kThing = 2, kView = 3, kEnemy = 4 };

// Removes the instances of the layer that the current skill leaves out, like a stage set-up.
class Control : public Logger {
  public:
    // The base call comes first so that "create" is logged ahead of the count. The count precedes
    // the removals: for stage_room() it is 3, objects 1, 2 and 4.
    void on_create() override {
        Logger::on_create();
        log("sees " + std::to_string(world().count(kThing)));
        for (rt::Instance* i : world().layer_instances("Hard")) world().destroy(i);
    }
};

class View : public Logger {
  public:
    double maxDist = 500;
};

// Makes a sight probe it keeps in `myView`, as enemies do.
class Enemy : public Logger {
  public:
    // Fixture declares this as an owned handle of kind kView, which lets a placed enemy carry a
    // setting such as "myView.maxDist".
    rt::Handle myView = rt::kNoone;
    double canfiremax = 10, canfire = 0;
    void on_create() override {
        Logger::on_create();
        myView = world().create(kView, x, y)->id;
    }
};

struct Fixture {
    rt::KindRegistry kinds;
    rt::SpriteRegistry sprites;
    double opt_skill = 0, obstacle_next_max = 60;
    std::string last_text;
    std::vector<std::string> messages;
    Fixture() {
        // create_first puts this kind's create ahead of the others whatever its place in the room,
        // so it can remove instances before their own create runs.
        kinds.add<Control>(kControl, "control", rt::kNone)->create_first = true;
        kinds.add<Logger>(kThing, "thing", rt::kNone);
        kinds.add<View>(kView, "view", rt::kNone);
        kinds.add<Enemy>(kEnemy, "enemy", rt::kNone);
        kinds.setting<Logger>(kThing, "hits", &Logger::hits);
        kinds.setting<Logger>(kThing, "pat", &Logger::pat);
        kinds.setting<View>(kView, "maxDist", &View::maxDist);
        kinds.setting<Enemy>(kEnemy, "canfiremax", &Enemy::canfiremax);
        kinds.setting<Enemy>(kEnemy, "canfire", &Enemy::canfire);
        kinds.owned<Enemy>(kEnemy, "myView", &Enemy::myView, kView);
        std::string err;
        EXPECT_TRUE(kinds.finalise(err)) << err;
        // The log is shared by the tests, so earlier lines would spoil the exact comparisons.
        event_log().clear();
    }
    // Hands the world the addresses of this fixture's fields and a callback that captures `this`,
    // so the fixture must stay where it is. A test may change opt_skill after this call and the
    // world sees the new value.
    void bind(rt::World& w) {
        w.globals().bind_real("opt_skill", &opt_skill);
        w.globals().bind_real("obstacle_next_max", &obstacle_next_max);
        w.globals().constant("MODE_REST", 5);
        w.report = [this](const std::string& m) { messages.push_back(m); };
    }
};

rt::PlacedInstance placed(int id, const std::string& kind, std::vector<rt::Setting> s = {}) {
    rt::PlacedInstance p;
    p.object_id = id;
    p.kind = kind;
    p.x = id * 10;
    p.settings = std::move(s);
    return p;
}

rt::Setting set(const std::string& target, rt::SettingValue v) {
    rt::Setting s;
    s.target = target;
    s.value = std::move(v);
    return s;
}

// Leaves `type` at its default, which the tests count on meaning a plain number.
rt::SettingValue num(double n) {
    rt::SettingValue v;
    v.number = n;
    return v;
}

rt::SettingValue named(rt::SettingValue::Type t, const std::string& text) {
    rt::SettingValue v;
    v.type = t;
    v.text = text;
    return v;
}

rt::SettingValue by_skill(rt::SettingValue a, rt::SettingValue b, rt::SettingValue c) {
    rt::SettingValue v;
    v.type = rt::SettingValue::Type::Skill;
    v.choices = {a, b, c};
    return v;
}

rt::RoomData stage_room() {
    rt::RoomData r;
    r.id = 10;
    r.name = "rm_test";
    r.file = "rooms/rm_test.tmj";
    r.width = 640;
    rt::RoomLayer hard, normal;
    hard.name = "Hard";
    hard.instances = {placed(1, "thing")};
    normal.name = "Instances";
    normal.depth = 5;
    normal.instances = {placed(2, "thing", {set("hits", num(3))}), placed(3, "control"),
                        placed(4, "thing")};
    r.layers = {hard, normal};
    return r;
}

TEST(WorldRoom, SetUpRunsFirstAndRemovedInstancesNeverRunCreate) {
    Fixture f;
    rt::Headless h(f.kinds, f.sprites, 360, 202, false);
    f.bind(h.world());
    h.world().add_room(stage_room());
    ASSERT_TRUE(h.world().start_room(10));
    // The set-up sees every placed instance, removes the "Hard" one, which runs no create;
    // the others then create in placement order and take their layer's depth.
    const std::vector<std::string> want = {"control:create", "control:sees 3",  "thing:create",
                                           "thing:create",   "thing:roomstart", "control:roomstart",
                                           "thing:roomstart"};
    // Create runs the control first, then objects 2 and 4. Room start goes by placement alone, so
    // the control (object 3) comes between the two things.
    EXPECT_EQ(event_log(), want);
    EXPECT_EQ(h.world().count(kThing), 2);
    EXPECT_EQ(h.world().room_width, 640);
    auto things = h.world().all(kThing);
    EXPECT_EQ(static_cast<Logger*>(things[0])->hits, 3);
    EXPECT_EQ(things[0]->depth, 5);
    EXPECT_TRUE(f.messages.empty());
}

TEST(WorldRoom, SettingsApplyInOrderRightAfterCreateWithEveryKindOfValue) {
    Fixture f;
    rt::Headless h(f.kinds, f.sprites, 360, 202, false);
    f.bind(h.world());
    f.opt_skill = 1;
    using T = rt::SettingValue::Type;
    rt::RoomData r;
    r.id = 11;
    rt::RoomLayer l;
    l.name = "Instances";
    // The expected values hang on the order. canfire copies canfiremax after that became 6, so it
    // is not the default 10. myView.maxDist can be reached because the enemy's create has already
    // made the view. The enemy sets the global to 30 before object 2 reads it, so hits is 30 and
    // not 60. Of the two values for pat, the later one stands.
    l.instances = {
        placed(1, "enemy",
               {set("canfiremax", num(6)), set("canfire", named(T::Field, "canfiremax")),
                set("myView.maxDist", num(220)), set("global.obstacle_next_max", num(30)),
                set("depth", named(T::Constant, "MODE_REST"))}),
        placed(2, "thing",
               {set("pat", named(T::String, "10011001")),
                set("pat", by_skill(named(T::String, "10001000"), named(T::String, "10001000"),
                                    named(T::String, "10011001"))),
                set("hits", named(T::Global, "obstacle_next_max"))}),
    };
    r.layers = {l};
    h.world().add_room(r);
    ASSERT_TRUE(h.world().start_room(11));
    // The streamed front() is evaluated only when the check fails, which means there is a message
    // to read.
    EXPECT_TRUE(f.messages.empty()) << f.messages.front();
    auto* e = static_cast<Enemy*>(h.world().first(kEnemy));
    EXPECT_EQ(e->canfiremax, 6);
    EXPECT_EQ(e->canfire, 6);
    EXPECT_EQ(e->depth, 5);
    EXPECT_EQ(h.world().find_as<View>(e->myView)->maxDist, 220);
    EXPECT_EQ(f.obstacle_next_max, 30);
    auto* t = static_cast<Logger*>(h.world().first(kThing));
    EXPECT_EQ(t->pat, "10001000");
    EXPECT_EQ(t->hits, 30);
}

TEST(WorldRoom, ANumberGivenToATextFieldIsTakenAsItsText) {
    Fixture f;
    rt::Headless h(f.kinds, f.sprites, 360, 202, false);
    f.bind(h.world());
    rt::RoomData r;
    r.id = 13;
    rt::RoomLayer l;
    l.name = "Instances";
    // The text has no padding zeros: std::to_string would give "429.000000" and "-0.500000"
    // instead.
    l.instances = {placed(1, "thing", {set("pat", num(429))}),
                   placed(2, "thing", {set("pat", num(-0.5))})};
    r.layers = {l};
    h.world().add_room(r);
    ASSERT_TRUE(h.world().start_room(13));
    EXPECT_TRUE(f.messages.empty()) << f.messages.front();
    std::vector<std::string> pats;
    for (rt::Instance* i : h.world().all(kThing)) pats.push_back(static_cast<Logger*>(i)->pat);
    EXPECT_EQ(pats, (std::vector<std::string>{"429", "-0.5"}));
}

TEST(WorldRoom, BadPlacedInstancesAreReportedAndSkipped) {
    Fixture f;
    rt::Headless h(f.kinds, f.sprites, 360, 202, false);
    f.bind(h.world());
    using T = rt::SettingValue::Type;
    struct Case {
        rt::PlacedInstance p;
        const char* reason;
    };
    // One bad entry per object, so each gives exactly one message. Object 10 fails because a thing
    // keeps no myView; object 11 has one, but kView has no setting "range".
    const Case cases[] = {
        {placed(5, "ghost"), "unknown kind 'ghost'"},
        {placed(6, "thing", {set("wings", num(2))}), "unknown setting 'wings'"},
        {placed(7, "thing", {set("hits", named(T::String, "many"))}), "needs a number"},
        {placed(8, "thing", {set("pat", named(T::Field, "hits"))}), "needs a string"},
        {placed(9, "thing", {set("hits", named(T::Constant, "NOPE"))}), "unknown constant"},
        {placed(10, "thing", {set("myView.maxDist", num(1))}), "not an instance this kind keeps"},
        {placed(11, "enemy", {set("myView.range", num(1))}), "unknown setting"},
        {placed(12, "thing", {set("global.nope", num(1))}), "unknown global"},
    };
    rt::RoomData r;
    r.id = 12;
    r.file = "rooms/rm_bad.tmj";
    rt::RoomLayer l;
    l.name = "Instances";
    for (const Case& c : cases) l.instances.push_back(c.p);
    l.instances.push_back(placed(20, "thing"));
    r.layers = {l};
    h.world().add_room(r);
    ASSERT_TRUE(h.world().start_room(12));
    // Stops the test here on a mismatch, since the loop below indexes messages by case number.
    ASSERT_EQ(f.messages.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        const std::string& m = f.messages[i];
        EXPECT_NE(m.find("rooms/rm_bad.tmj: object " + std::to_string(cases[i].p.object_id)),
                  std::string::npos)
            << m;
        EXPECT_NE(m.find(cases[i].reason), std::string::npos) << m;
    }
    EXPECT_EQ(h.world().count(kThing), 1);  // the good one
    // Object 11 is of a known kind and fails only on a setting, yet no enemy remains: one bad
    // setting drops the whole instance.
    EXPECT_EQ(h.world().count(kEnemy), 0);
}

TEST(WorldRoom, RoomChangeAtFrameEndRemovesInstancesWithoutDestroyEvents) {
    Fixture f;
    rt::Headless h(f.kinds, f.sprites, 360, 202, false);
    f.bind(h.world());
    h.world().add_room(stage_room());
    rt::RoomData empty;
    empty.id = 3;
    empty.creation = "setup";
    h.world().add_room(empty);
    int routine_runs = 0;
    h.world().add_room_routine("setup", [&](rt::World&) { ++routine_runs; });
    ASSERT_TRUE(h.world().start_room(10));
    // Room 10 was added first, yet 3 leads: the order goes by id. After the last room, room_next
    // gives rt::kNone.
    EXPECT_EQ(h.world().room_order(), (std::vector<rt::RoomId>{3, 10}));
    EXPECT_EQ(h.world().room_next(3), 10);
    EXPECT_EQ(h.world().room_next(10), rt::kNone);
    EXPECT_FALSE(h.world().goto_room(99));
    ASSERT_TRUE(h.world().goto_room(3));
    // The change asked for above is carried out at the end of the step; clearing here leaves just
    // the step's own events to search.
    event_log().clear();
    h.step();
    EXPECT_EQ(h.world().room(), 3);
    EXPECT_EQ(routine_runs, 1);
    EXPECT_EQ(h.world().all_instances().size(), 0u);
    for (const auto& e : event_log()) EXPECT_EQ(e.find("destroy"), std::string::npos) << e;
    EXPECT_EQ(h.world().count(kThing), 0);
}

}  // namespace
