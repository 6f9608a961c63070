/*
 * Steps a headless world frame by frame and checks which events its instances get, in what order,
 * and what motion, alarms and animation leave behind. Logger instances write "tag:event" strings
 * to one log shared by the whole program, and most tests set up a world, clear that log, step and
 * then compare it. The clear has to come after the setup, or create events would show up among
 * those of the frame.
 */
#include <gtest/gtest.h>

#include <set>

#include "runtime/headless.hpp"
#include "support/event_log.hpp"

namespace {

using test::event_log;
using test::Logger;

enum : rt::KindId { kA = 1, kB = 2, kEarly = 3, kSpawner = 4, kKiller = 5, kDrawn = 6 };

// On its first step makes a kA, which must not step in this frame's step phase.
class Spawner : public Logger {
  public:
    // Null until the first step, so only one instance is ever made; the test reads it to see that
    // the step ran.
    rt::Instance* made = nullptr;
    void on_step() override {
        Logger::on_step();
        if (!made) made = world().create(kA, 0, 0);
    }
};

// In its step destroys every kB; later phases must not reach them.
class Killer : public Logger {
  public:
    void on_step() override {
        Logger::on_step();
        for (rt::Instance* b : world().all(kB)) world().destroy(b);
        // Counted within the same step, so 0 shows that destroyed instances leave the count at
        // once and not at the end of the frame.
        destroyed_count = world().count(kB);
        world().destroy(world().first(kB));  // nothing left: harmless
    }
    // Starts at -1 so that a step that never ran can't pass for a count of 0.
    int destroyed_count = -1;
};

// Logs both draw passes, so one log shows the order within each pass and between the two.
class Drawn : public Logger {
  public:
    void on_draw() override { log("draw"); }
    void on_draw_gui() override { log("gui"); }
};

// Tests declare it before their Headless, which is built from these registries, so it is destroyed
// after it.
struct Fixture {
    rt::KindRegistry kinds;
    rt::SpriteRegistry sprites;
    Fixture() {
        kinds.add<Logger>(kA, "a", rt::kNone);
        kinds.add<Logger>(kB, "b", rt::kNone);
        // The other kinds keep the default order; -1 puts this one ahead of them in every phase,
        // whenever it was created.
        kinds.add<Logger>(kEarly, "early", rt::kNone)->event_order = -1;
        kinds.add<Spawner>(kSpawner, "spawner", rt::kNone);
        kinds.add<Killer>(kKiller, "killer", rt::kNone);
        kinds.add<Drawn>(kDrawn, "drawn", rt::kNone);
        std::string err;
        // A constructor can't use a fatal ASSERT, so a failure here is reported and the test runs
        // on.
        EXPECT_TRUE(kinds.finalise(err)) << err;
        rt::SpriteInfo s;
        s.id = 1;
        s.name = "spr_box";
        s.width = s.height = 8;
        // Mask edges are inclusive: 0 to 7 gives a box 8 wide, so at x 350 it spans 350..358.
        s.mask = {0, 0, 7, 7};
        // With four frames, image_index wraps at 4.
        s.frames.resize(4);
        sprites.add(s);
        event_log().clear();
    }
};

TEST(WorldEvents, PhasesRunInFrameOrderAndEventOrderBeatsCreationOrder) {
    Fixture f;
    rt::Headless h(f.kinds, f.sprites, 360, 202, false);
    h.world().create(kA, 0, 0);
    // Created second but expected first in each phase. An alarm set to 1 is due in the very next
    // step.
    h.world().create(kEarly, 0, 0)->alarm[1] = 1;
    event_log().clear();
    h.hold(rt::vk::kSpace);
    h.step();
    // A phase reaches all instances before the next phase begins. The alarm falls between the
    // begin step and the held key, whose code is 32 for space.
    const std::vector<std::string> want = {"early:begin", "a:begin",   "early:alarm1",
                                           "early:key32", "a:key32",   "early:step",
                                           "a:step",      "early:end", "a:end"};
    EXPECT_EQ(event_log(), want);
}

TEST(WorldEvents, CreateRunsInsideTheCallAndNewInstancesJoinTheNextPhase) {
    Fixture f;
    rt::Headless h(f.kinds, f.sprites, 360, 202, false);
    auto* s = static_cast<Spawner*>(h.world().create(kSpawner, 0, 0));
    event_log().clear();
    h.step();
    // The new instance's create event lands right after the spawner's step; it has missed begin
    // and step, so its first phase is the end step.
    const std::vector<std::string> want = {"spawner:begin", "spawner:step", "a:create",
                                           "spawner:end", "a:end"};
    EXPECT_EQ(event_log(), want);
    ASSERT_NE(s->made, nullptr);
    EXPECT_EQ(h.world().count(kA), 1);
}

TEST(WorldEvents, DestroyRemovesAtOnceAndStopsLaterEvents) {
    Fixture f;
    rt::Headless h(f.kinds, f.sprites, 360, 202, false);
    auto* k = static_cast<Killer*>(h.world().create(kKiller, 0, 0));
    rt::Instance* b = h.world().create(kB, 0, 0);
    // Copied while b is alive, so the checks after the step needn't read through a pointer to a
    // destroyed instance.
    const rt::Handle bh = b->id;
    event_log().clear();
    h.step();
    // b ran its begin step before the killer's step, then nothing after its destroy event.
    const std::vector<std::string> want = {"killer:begin", "b:begin", "killer:step", "b:destroy",
                                           "killer:end"};
    EXPECT_EQ(event_log(), want);
    EXPECT_EQ(k->destroyed_count, 0);
    EXPECT_FALSE(h.world().exists(bh));
    EXPECT_EQ(h.world().find(bh), nullptr);
}

TEST(WorldEvents, HandlesAreUniqueAndNeverReused) {
    Fixture f;
    rt::Headless h(f.kinds, f.sprites, 360, 202, false);
    // Keeps the handles of destroyed instances too, across all three rounds. Half of the 150 are
    // destroyed, and an insert fails if a later instance gets one of their numbers.
    std::set<rt::Handle> seen;
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 50; ++i) {
            rt::Instance* a = h.world().create(kA, 0, 0);
            EXPECT_NE(a->id, 0);
            EXPECT_NE(a->id, rt::kNoone);
            EXPECT_TRUE(seen.insert(a->id).second);
            if (i % 2) h.world().destroy(a);
        }
        h.step();
    }
}

TEST(WorldEvents, AlarmsFireWhenTheyRunDownFromOne) {
    Fixture f;
    rt::Headless h(f.kinds, f.sprites, 360, 202, false);
    rt::Instance* a = h.world().create(kA, 0, 0);
    // Runs 3, 2, 1 and fires in the third step, after which it rests at -1 and stays silent in
    // frames 4 and 5.
    a->alarm[0] = 3;
    a->alarm[1] = 0;  // an alarm at 0 is stopped, not due
    std::vector<int> fired_at;
    for (int frame = 1; frame <= 5; ++frame) {
        event_log().clear();
        h.step();
        for (const auto& e : event_log())
            if (e == "a:alarm0") fired_at.push_back(frame);
        EXPECT_EQ(std::count(event_log().begin(), event_log().end(), "a:alarm1"), 0);
    }
    EXPECT_EQ(fired_at, std::vector<int>{3});
    EXPECT_EQ(a->alarm[0], -1);
}

TEST(WorldEvents, MotionAddsGravityBeforeMoving) {
    Fixture f;
    rt::Headless h(f.kinds, f.sprites, 360, 202, false);
    rt::Instance* a = h.world().create(kA, 10, 10);
    a->gravity = 0.5;
    a->set_hspeed(2);
    h.step();
    // Gravity raises vspeed from 0 to 0.5 before the move, so y is already 10.5 after one step;
    // moving first would leave it at 10. The second step adds 1.0, giving 11.5.
    EXPECT_DOUBLE_EQ(a->vspeed(), 0.5);
    EXPECT_DOUBLE_EQ(a->y, 10.5);
    EXPECT_DOUBLE_EQ(a->x, 12);
    EXPECT_DOUBLE_EQ(a->xprevious, 10);
    h.step();
    EXPECT_DOUBLE_EQ(a->y, 11.5);
    EXPECT_DOUBLE_EQ(a->yprevious, 10.5);
}

TEST(WorldEvents, SpeedAndDirectionStayCoupled) {
    rt::KindRegistry kinds;
    kinds.add<Logger>(1, "a", rt::kNone);
    Logger i;
    // The instance belongs to no world: the coupling lives in the setters alone. The trigonometry
    // rounds, hence the tolerances.
    i.set_motion(90, 3);
    EXPECT_NEAR(i.hspeed(), 0, 1e-9);
    EXPECT_NEAR(i.vspeed(), -3, 1e-9);  // up is negative y
    // Only the horizontal part changes; vspeed stays -3, so the speed is the root of 9 + 9 and the
    // direction 45, up and to the right.
    i.set_hspeed(3);
    EXPECT_NEAR(i.speed(), std::sqrt(18.0), 1e-9);
    EXPECT_NEAR(i.direction(), 45, 1e-9);
    i.set_speed(0);
    i.set_speed(2);  // the direction survives a stop
    EXPECT_NEAR(i.direction(), 45, 1e-9);
    // Directions are brought into 0 to 360, so -90 reads as 270. The speed of 2 is kept and now
    // points down, which is positive y.
    i.set_direction(-90);
    EXPECT_NEAR(i.direction(), 270, 1e-9);
    EXPECT_NEAR(i.vspeed(), 2, 1e-9);
}

TEST(WorldEvents, AnimationWrapsBothWaysWithItsEndEvent) {
    Fixture f;
    rt::Headless h(f.kinds, f.sprites, 360, 202, false);
    struct Case {
        double start, speed, after;
        bool ended;
    };
    // Forwards, 3.5 + 1 = 4.5 wraps to 0.5; backwards, 0.5 - 1 = -0.5 wraps to 3.5. Both log the
    // end event.
    const Case cases[] = {
        {2.5, 1, 3.5, false},
        {3.5, 1, 0.5, true},
        {0.5, -1, 3.5, true},
        {1, 0.25, 1.25, false},
    };
    for (const Case& c : cases) {
        rt::Instance* a = h.world().create(kA, 100, 100);
        a->sprite_index = 1;
        a->image_index = c.start;
        a->image_speed = c.speed;
        event_log().clear();
        h.step();
        EXPECT_DOUBLE_EQ(a->image_index, c.after) << c.start << " by " << c.speed;
        EXPECT_EQ(std::count(event_log().begin(), event_log().end(), "a:animend"), c.ended ? 1 : 0);
        // Otherwise this instance would go on animating and could add its own end events to the
        // next case's log.
        h.world().destroy(a);
    }
}

TEST(WorldEvents, OutsideRoomFiresOnceWhenTheBoxLeavesEntirely) {
    Fixture f;
    rt::Headless h(f.kinds, f.sprites, 360, 202, false);
    rt::Instance* a = h.world().create(kA, 350, 50);
    a->sprite_index = 1;
    a->set_hspeed(4);  // box 350..358, then 354..362, 358..366, 362..370
    int outside = 0;
    for (int i = 0; i < 5; ++i) {
        event_log().clear();
        h.step();
        outside += std::count(event_log().begin(), event_log().end(), "a:outside");
        if (i == 1) {
            EXPECT_EQ(outside, 0);  // 358..366 still touches the room
        }
    }
    // The third step takes the box to 362..370, wholly past 360, and fires; the two steps after
    // it, still outside, add nothing.
    EXPECT_EQ(outside, 1);
}

TEST(WorldEvents, OutsideRoomFollowsRoomSizeChangesAndPositionsWithoutABox) {
    // Each frame may first resize the room; the count is of outside events so far.
    struct Frame {
        int room_w;  // 0: as it is
        int outside;
    };
    struct Case {
        const char* what;
        bool boxed;
        double x, hspeed;
        std::vector<Frame> frames;
    };
    // The still box spans 300..308: a room of 200 fires once, growing to 360 takes it back in and
    // re-arms the event, and 250 fires again. Without a box the position itself counts: x goes
    // 359, 360, 361 and fires on reaching 360.
    const Case cases[] = {
        {"a still box the room shrinks away from, then grows back over",
         true,
         300,
         0,
         {{0, 0}, {200, 1}, {0, 1}, {360, 1}, {0, 1}, {250, 2}}},
        {"a position without a box walking out", false, 358, 1, {{0, 0}, {0, 1}, {0, 1}}},
    };
    for (const Case& c : cases) {
        // A new world for each case, so a room resized by one doesn't carry over to the next.
        Fixture f;
        rt::Headless h(f.kinds, f.sprites, 360, 202, false);
        rt::World& w = h.world();
        rt::Instance* a = w.create(kA, c.x, 50);
        a->sprite_index = c.boxed ? 1 : rt::kNone;
        a->set_hspeed(c.hspeed);
        int outside = 0;
        for (size_t n = 0; n < c.frames.size(); ++n) {
            if (c.frames[n].room_w) w.set_room_size(c.frames[n].room_w, 202);
            event_log().clear();
            h.step();
            outside += std::count(event_log().begin(), event_log().end(), "a:outside");
            EXPECT_EQ(outside, c.frames[n].outside) << c.what << ", frame " << n;
        }
    }
}

TEST(WorldEvents, DeactivatedInstancesRunNothingAndAreNotFound) {
    Fixture f;
    rt::Headless h(f.kinds, f.sprites, 360, 202, false);
    rt::Instance* keep = h.world().create(kA, 0, 0);
    rt::Instance* b = h.world().create(kB, 0, 0);
    // Spares the instance passed in and puts b out of play without destroying it, so b->id can
    // still be read below and b can be brought back.
    h.world().deactivate_all(keep);
    event_log().clear();
    h.step();
    EXPECT_EQ(event_log(), (std::vector<std::string>{"a:begin", "a:step", "a:end"}));
    EXPECT_EQ(h.world().count(kB), 0);
    EXPECT_EQ(h.world().find(b->id), nullptr);
    EXPECT_EQ(h.world().inactive(kB).size(), 1u);
    h.world().activate_kind(kB);
    EXPECT_EQ(h.world().count(kB), 1);
}

TEST(WorldEvents, DrawsGreatestDepthFirstThenCreationOrder) {
    Fixture f;
    // This test needs drawing, so the last argument is true and graphics must exist.
    rt::Headless h(f.kinds, f.sprites, 360, 202, true);
    ASSERT_NE(h.graphics(), nullptr);
    // Created in this order. The two at depth 10 tie, so far1 goes before far2.
    const struct {
        const char* tag;
        double depth;
    } order[] = {{"near", -5}, {"far1", 10}, {"mid", 0}, {"far2", 10}};
    for (const auto& o : order) {
        auto* d = static_cast<Drawn*>(h.world().create(kDrawn, 0, 0));
        d->tag = o.tag;
        d->depth = o.depth;
    }
    // first() gives the earliest created, whatever its depth.
    h.world().first(kDrawn)->visible = false;  // "near": invisible, not drawn
    event_log().clear();
    h.step();
    std::vector<std::string> draws;
    // The frame's other events are left out; what remains shows that every draw event comes before
    // the first gui event.
    for (const auto& e : event_log())
        if (e.find(":draw") != std::string::npos || e.find(":gui") != std::string::npos)
            draws.push_back(e);
    const std::vector<std::string> want = {"far1:draw", "far2:draw", "mid:draw",
                                           "far1:gui",  "far2:gui",  "mid:gui"};
    EXPECT_EQ(draws, want);
}

}  // namespace
