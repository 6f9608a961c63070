#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>

#include "runtime/headless.hpp"
#include "support/event_log.hpp"

namespace {

using test::event_log;
using test::Logger;

enum : rt::KindId { kBody = 1, kWall = 2, kSolid = 3, kHazard = 4, kProbe = 5 };
enum : rt::SpriteId { kSprBody = 1, kSprWall = 2 };

// A 16 by 16 wall, its mask the whole square, origin at its top left.
void add_wall_sprite(rt::SpriteRegistry& sprites) {
    rt::SpriteInfo w;
    w.id = kSprWall;
    w.name = "spr_wall";
    w.width = w.height = 16;
    w.mask = {0, 0, 15, 15};
    w.frames.resize(1);
    sprites.add(w);
}

struct Fixture {
    rt::KindRegistry kinds;
    rt::SpriteRegistry sprites;
    int hazard_hits = 0;
    Fixture() {
        kinds.add<Logger>(kSolid, "solid", rt::kNone);
        kinds.add<Logger>(kWall, "wall", kSolid);
        kinds.add<Logger>(kBody, "body", rt::kNone);
        kinds.add<Logger>(kHazard, "hazard", rt::kNone);
        kinds.add<Logger>(kProbe, "probe", rt::kNone);
        // The body dies on its first hazard contact; a second contact in that frame is moot.
        kinds.add_collision(kBody, kHazard, [this](rt::Instance& self, rt::Instance&) {
            ++hazard_hits;
            self.world().destroy(&self);
        });
        kinds.add_collision(kProbe, kSolid, [](rt::Instance& self, rt::Instance& other) {
            static_cast<Logger&>(self).log("hit@" + std::to_string(int(other.x)) + "," +
                                           std::to_string(int(self.x)));
        });
        std::string err;
        EXPECT_TRUE(kinds.finalise(err)) << err;
        // A humanoid-like body: 10 by 20, origin at the bottom centre, mask ending just above
        // the origin row.
        rt::SpriteInfo b;
        b.id = kSprBody;
        b.name = "spr_body";
        b.width = 10;
        b.height = 21;
        b.xorig = 5;
        b.yorig = 20;
        b.mask = {0, 0, 9, 19};
        b.frames.resize(1);
        sprites.add(b);
        add_wall_sprite(sprites);
        event_log().clear();
    }
};

TEST(WorldCollision, BoxesFollowScaleMirrorAndQuarterTurns) {
    Fixture f;
    rt::Headless h(f.kinds, f.sprites, 360, 202, false);
    rt::Instance* b = h.world().create(kBody, 100, 50);
    b->sprite_index = kSprBody;
    struct Case {
        double xs, ys, angle;
        rt::Box want;
    };
    const Case cases[] = {
        {1, 1, 0, {95, 30, 105, 50}},    {2, 1, 0, {90, 30, 110, 50}},
        {-1, 1, 0, {95, 30, 105, 50}},   {1, -1, 0, {95, 50, 105, 70}},
        {1, 1, 90, {80, 45, 100, 55}},   {1, 1, 180, {95, 50, 105, 70}},
        {1, 1, 270, {100, 45, 120, 55}}, {1, 1, -90, {100, 45, 120, 55}},
    };
    for (const Case& c : cases) {
        b->image_xscale = c.xs;
        b->image_yscale = c.ys;
        b->image_angle = c.angle;
        const rt::Box got = h.world().bbox(*b);
        EXPECT_DOUBLE_EQ(got.x1, c.want.x1) << c.xs << "," << c.ys << "," << c.angle;
        EXPECT_DOUBLE_EQ(got.y1, c.want.y1) << c.xs << "," << c.ys << "," << c.angle;
        EXPECT_DOUBLE_EQ(got.x2, c.want.x2) << c.xs << "," << c.ys << "," << c.angle;
        EXPECT_DOUBLE_EQ(got.y2, c.want.y2) << c.xs << "," << c.ys << "," << c.angle;
    }
    b->mask_index = kSprWall;  // the mask, not the sprite, collides
    EXPECT_DOUBLE_EQ(h.world().bbox(*b).x2 - h.world().bbox(*b).x1, 16);
}

TEST(WorldCollision, TouchingEdgesDoNotOverlapAndFractionsCount) {
    Fixture f;
    rt::Headless h(f.kinds, f.sprites, 360, 202, false);
    rt::Instance* wall = h.world().create(kWall, 100, 100);  // 100..116 both ways
    wall->sprite_index = kSprWall;
    rt::Instance* b = h.world().create(kBody, 0, 0);
    b->sprite_index = kSprBody;
    struct Case {
        double x, y;
        bool meets;
    };
    const Case cases[] = {
        {108, 100, false},   // standing on the wall's top: feet row just above it
        {108, 100.5, true},  // half a pixel lower overlaps
        {108, 101, true},    // one pixel lower overlaps
        {95, 110, false},    // right edge touches the wall's left edge
        {95.01, 110, true},  {121, 110, false},  // left edge touches the wall's right edge
        {120.99, 110, true}, {108, 136, false},  // head touches the wall's bottom
    };
    for (const Case& c : cases)
        EXPECT_EQ(h.world().place_meeting(*b, c.x, c.y, kSolid), c.meets) << c.x << "," << c.y;
    // A query never finds the caller, and point queries can leave one out.
    EXPECT_FALSE(h.world().place_meeting(*wall, wall->x, wall->y, kWall));
    EXPECT_EQ(h.world().instance_position(100, 100, kWall), wall);
    EXPECT_EQ(h.world().instance_position(116, 100, kWall), nullptr);
    EXPECT_EQ(h.world().instance_position(100, 100, kWall, wall), nullptr);
}

TEST(WorldCollision, EventsRunEveryFrameWithPositionsAfterMotion) {
    Fixture f;
    rt::Headless h(f.kinds, f.sprites, 360, 202, false);
    rt::Instance* wall = h.world().create(kWall, 40, 0);
    wall->sprite_index = kSprWall;
    auto* probe = static_cast<Logger*>(h.world().create(kProbe, 20, 0));
    probe->sprite_index = kSprWall;
    probe->set_hspeed(4);  // 20..36 -> 24..40 (touching) -> 28..44 (overlap)
    std::vector<std::string> hits;
    for (int i = 0; i < 3; ++i) {
        event_log().clear();
        h.step();
        for (const auto& e : event_log())
            if (e.rfind("probe:hit", 0) == 0) hits.push_back(e);
    }
    EXPECT_EQ(hits, (std::vector<std::string>{"probe:hit@40,28", "probe:hit@40,32"}));
}

TEST(WorldCollision, ADestroyedInstanceGetsNoFurtherContactThatFrame) {
    Fixture f;
    rt::Headless h(f.kinds, f.sprites, 360, 202, false);
    rt::Instance* b = h.world().create(kBody, 50, 50);
    b->sprite_index = kSprBody;
    for (int i = 0; i < 2; ++i) h.world().create(kHazard, 50, 40)->sprite_index = kSprWall;
    h.step();
    EXPECT_EQ(f.hazard_hits, 1);
    EXPECT_EQ(h.world().count(kBody), 0);
}

TEST(WorldCollision, NearestAndFirstFollowPositionAndCreation) {
    Fixture f;
    rt::Headless h(f.kinds, f.sprites, 360, 202, false);
    rt::Instance* a = h.world().create(kWall, 10, 0);
    rt::Instance* b = h.world().create(kWall, 30, 0);
    rt::Instance* c = h.world().create(kSolid, 24, 0);
    EXPECT_EQ(h.world().nearest(25, 0, kSolid), c);
    EXPECT_EQ(h.world().nearest(25, 0, kSolid, c), b);
    EXPECT_EQ(h.world().nearest(25, 0, kWall), b);
    EXPECT_EQ(h.world().first(kSolid), a);
    EXPECT_EQ(h.world().count(kSolid), 3);
    EXPECT_EQ(h.world().count(kWall), 2);
}

// The spatial index against every box looked at one by one: instances of kinds sharing a
// parent, from one cell to several cells wide, moved within cells, across them and beyond the
// room, made, destroyed and deactivated in any order, and the room resized, must never change
// what a query finds.
TEST(WorldCollision, QueriesFindWhatEveryBoxShowsWhileInstancesComeMoveAndGo) {
    Fixture f;
    rt::Headless h(f.kinds, f.sprites, 360, 202, false);
    rt::World& w = h.world();
    w.set_room_size(640, 320);
    std::mt19937 rng(12345);
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    auto coord = [&](int span) { return pick(span + 200) - 100 + pick(8) / 8.0; };
    const rt::KindId made[] = {kWall, kSolid, kBody, kHazard};
    const rt::KindId asked[] = {kWall, kSolid, kBody, kHazard};
    std::vector<rt::Handle> handles;
    // Asks place_meeting and instance_place for two kinds at once (the same kind twice, or an
    // unknown one, too).
    rt::Instance* probe = w.create(kProbe, 0, 0);
    probe->sprite_index = kSprBody;
    std::mt19937 rng2(777);
    const rt::KindId either[] = {kWall, kSolid, kBody, kHazard, 99};
    for (int round = 0; round < 400; ++round) {
        if (round == 200) w.set_room_size(900, 500);
        for (int change = 0; change < 6; ++change) {
            rt::Instance* i = handles.empty() ? nullptr : w.find(handles[pick(handles.size())]);
            switch (pick(8)) {
                case 0:
                case 1: {
                    rt::Instance* n = w.create(made[pick(4)], coord(640), coord(320));
                    n->sprite_index = pick(2) ? kSprWall : kSprBody;
                    n->image_xscale = 1 + pick(12);  // up to 192 px wide
                    handles.push_back(n->id);
                    break;
                }
                case 2:
                    if (i) w.destroy(i);
                    break;
                case 3:
                    if (i) w.deactivate(i);
                    if (!handles.empty() && pick(2))
                        for (rt::Instance* off : w.inactive(kSolid)) w.activate(off);
                    break;
                case 4:
                    if (i) i->image_xscale = pick(2) ? -1 - pick(4) : 1 + pick(4);
                    break;
                case 5:  // a small move, mostly within its cells
                    if (i) i->x += pick(9) - 4;
                    break;
                default:
                    if (i) {
                        i->x = coord(640);
                        i->y = coord(320);
                    }
            }
        }
        h.step();  // every box follows its instance
        event_log().clear();
        for (int q = 0; q < 8; ++q) {
            const double x = coord(640), y = coord(320);
            const rt::Box box{x, y, x + 1 + pick(150), y + 1 + pick(100)};
            const rt::KindId kind = asked[pick(4)];
            std::vector<rt::Instance*> want;
            for (rt::Instance* c : w.all(kind))
                if (!w.bbox(*c).empty() && w.bbox(*c).overlaps(box)) want.push_back(c);
            EXPECT_EQ(w.collision_box_list(box, kind), want) << "round " << round;
            EXPECT_EQ(w.collision_box(box, kind), want.empty() ? nullptr : want.front());
            const rt::KindId other = either[rng2() % 5];
            const rt::Box at = w.bbox_at(*probe, x, y);
            bool meets = false;
            for (rt::KindId k : {kind, other})
                for (rt::Instance* c : w.all(k))
                    meets |= c != probe && !w.bbox(*c).empty() && w.bbox(*c).overlaps(at);
            EXPECT_EQ(w.place_meeting(*probe, x, y, kind, other), meets)
                << "round " << round << ", kinds " << kind << " and " << other;
            bool meets_kind = false;
            for (rt::Instance* c : w.all(kind))
                meets_kind |= c != probe && !w.bbox(*c).empty() && w.bbox(*c).overlaps(at);
            EXPECT_EQ(w.place_meeting_which(*probe, x, y, kind, other), meets_kind ? 1
                                                                        : meets    ? 2
                                                                                   : 0)
                << "round " << round << ", kinds " << kind << " and " << other;
            rt::Instance* second = probe;  // overwritten either way
            rt::Instance* first = w.instance_place(*probe, x, y, kind, other, second);
            EXPECT_EQ(first, w.instance_place(*probe, x, y, kind)) << "round " << round;
            EXPECT_EQ(second, first ? nullptr : w.instance_place(*probe, x, y, other))
                << "round " << round << ", kinds " << kind << " and " << other;
        }
    }
}

// A cell lists the kinds it holds while they are few, and one holding more (here seventy) has
// its every group read: either way a query finds a kind found as the one it asks for, and a
// kind only where it is.
TEST(WorldCollision, QueriesFindKindsFoundAsTheOneAskedForInCrowdedAndQuietCells) {
    enum : rt::KindId { kSolidRoot = 1, kSolidChild = 2, kCraft = 3, kFirstLoner = 10 };
    constexpr int kLoners = 70;
    rt::KindRegistry kinds;
    kinds.add<rt::Instance>(kSolidRoot, "solid", rt::kNone);
    kinds.add<rt::Instance>(kSolidChild, "solid_child", kSolidRoot);
    kinds.add<rt::Instance>(kCraft, "craft", rt::kNone)->also_found_as.push_back(kSolidChild);
    for (int n = 0; n < kLoners; ++n)
        kinds.add<rt::Instance>(kFirstLoner + n, "loner" + std::to_string(n), rt::kNone);
    std::string err;
    ASSERT_TRUE(kinds.finalise(err)) << err;
    rt::SpriteRegistry sprites;
    add_wall_sprite(sprites);
    rt::Headless h(kinds, sprites, 360, 202, false);
    rt::World& w = h.world();
    auto place = [&](rt::KindId kind, double x, double y) {
        rt::Instance* i = w.create(kind, x, y);
        i->sprite_index = kSprWall;
        return i;
    };
    // Every loner shares one cell with a craft; the last loner stands alone in another.
    rt::Instance* craft = place(kCraft, 100, 100);
    for (int n = 0; n + 1 < kLoners; ++n) place(kFirstLoner + n, 100, 100);
    rt::Instance* last = place(kFirstLoner + kLoners - 1, 250, 100);
    h.step();
    const rt::Box at_craft{104, 104, 108, 108}, at_last{254, 104, 258, 108};
    struct Case {
        rt::KindId asked;
        const rt::Box& box;
        rt::Instance* want;
    };
    const Case cases[] = {
        {kSolidRoot, at_craft, craft},
        {kSolidChild, at_craft, craft},
        {kCraft, at_craft, craft},
        {kSolidRoot, at_last, nullptr},
        {kFirstLoner + kLoners - 1, at_last, last},
        {kFirstLoner + kLoners - 1, at_craft, nullptr},
    };
    for (const Case& c : cases)
        EXPECT_EQ(w.collision_box(c.box, c.asked), c.want) << "kind " << c.asked;
}

// A walk over a kind without a snapshot: what `each` moves in one instance's step is found at
// its new place by a query in a later step of the same phase (it is handed out, so the grid
// follows it after that event), and `count_if` counts the kind's children and the kinds found
// as it, never an instance destroyed or put out of play.
TEST(WorldCollision, EachHandsOutWhatItMovesAndCountIfCountsOnlyInstancesInPlay) {
    enum : rt::KindId { kSolidRoot = 1, kSolidChild = 2, kCraft = 3, kMover = 4, kLooker = 5 };
    struct Mover : rt::Instance {
        void on_step() override {
            world().each(kSolidRoot, [](rt::Instance& i) { i.x += 100; });
        }
    };
    struct Looker : rt::Instance {
        bool found = false;
        void on_step() override { found = world().position_meeting(128, 8, kSolidRoot); }
    };
    rt::KindRegistry kinds;
    kinds.add<rt::Instance>(kSolidRoot, "solid", rt::kNone);
    kinds.add<rt::Instance>(kSolidChild, "solid_child", kSolidRoot);
    kinds.add<rt::Instance>(kCraft, "craft", rt::kNone)->also_found_as.push_back(kSolidRoot);
    kinds.add<Mover>(kMover, "mover", rt::kNone);
    kinds.add<Looker>(kLooker, "looker", rt::kNone);
    std::string err;
    ASSERT_TRUE(kinds.finalise(err)) << err;
    rt::SpriteRegistry sprites;
    add_wall_sprite(sprites);
    rt::Headless h(kinds, sprites, 360, 202, false);
    rt::World& w = h.world();
    auto place = [&](rt::KindId kind, double x) {
        rt::Instance* i = w.create(kind, x, 0);
        i->sprite_index = kSprWall;
        return i;
    };
    place(kSolidRoot, 20);
    place(kSolidChild, 60);
    place(kCraft, 100);
    w.destroy(place(kSolidChild, 140));
    w.deactivate(place(kSolidRoot, 180));
    auto left_of = [](double x) { return [x](const rt::Instance& i) { return i.x < x; }; };
    EXPECT_EQ(w.count_if(kSolidRoot, left_of(1000)), 3);
    EXPECT_EQ(w.count_if(kSolidRoot, left_of(80)), 2);
    EXPECT_EQ(w.count_if(kSolidChild, left_of(1000)), 1);
    auto* mover = w.create(kMover, 0, 0);
    auto* looker = static_cast<Looker*>(w.create(kLooker, 0, 0));
    h.step();
    EXPECT_TRUE(looker->found) << "the solid moved from 20 to 120 in the mover's step";
    EXPECT_EQ(w.count_if(kSolidRoot, left_of(120)), 0);
    w.destroy(mover);
    h.step();
    EXPECT_EQ(w.count_if(kSolidRoot, left_of(1000)), 3) << "nothing moved without the mover";
}

// Small moves inside one cell rewrite the box's copy where the grid keeps it, also after that
// copy was moved: by its bucket growing as others join the cell, and by an earlier one leaving.
TEST(WorldCollision, ABoxMovedWithinItsCellIsFoundWhereItIsAfterItsCellFillsAndEmpties) {
    Fixture f;
    rt::Headless h(f.kinds, f.sprites, 360, 202, false);
    rt::World& w = h.world();
    w.set_room_size(640, 320);
    // 16 by 16 walls along one 64-pixel cell, one pixel apart in x, made one by one.
    std::vector<rt::Instance*> walls;
    for (int n = 0; n < 40; ++n) {
        rt::Instance* i = w.create(kWall, 130 + n, 140 + (n % 3));
        i->sprite_index = kSprWall;
        walls.push_back(i);
        h.step();
        // Every wall so far takes a small step inside the cell after each newcomer.
        for (rt::Instance* o : walls) o->y += 0.25;
        h.step();
    }
    // Every third wall leaves (its place in the bucket taken by the last one), the rest step on.
    for (size_t n = 0; n < walls.size(); n += 2) {
        w.destroy(walls[n]);
        walls.erase(walls.begin() + static_cast<std::ptrdiff_t>(n));
        h.step();
        for (rt::Instance* o : walls) o->x += 0.5;
        h.step();
    }
    for (rt::Instance* i : walls) {
        const rt::Box b = w.bbox(*i);
        // A box that shares only the wall's last row and column, and one just past it.
        const rt::Box corner{b.x2 - 0.25, b.y2 - 0.25, b.x2 + 1, b.y2 + 1};
        const rt::Box past{b.x2, b.y2, b.x2 + 1, b.y2 + 1};
        const auto found = w.collision_box_list(corner, kWall);
        EXPECT_NE(std::find(found.begin(), found.end(), i), found.end()) << i->x << "," << i->y;
        const auto beyond = w.collision_box_list(past, kWall);
        EXPECT_EQ(std::find(beyond.begin(), beyond.end(), i), beyond.end()) << i->x << "," << i->y;
    }
}

// A box worked out while only the position changes is the one the sprite gives: with scales no
// float holds exactly, after the sprite was replaced or removed, and after the registry was
// emptied and filled again; the grid finds it where it is after each move.
TEST(WorldCollision, ABoxFollowsItsSpriteAsItMovesWhateverBecameOfThatSprite) {
    Fixture f;
    rt::Headless h(f.kinds, f.sprites, 360, 202, false);
    rt::World& w = h.world();
    rt::Instance* b = w.create(kBody, 100, 50);
    b->sprite_index = kSprBody;
    h.step();
    // The body sprite with its mask widened to `cols` columns and `rows` rows.
    auto body_sprite = [](int cols, int rows) {
        rt::SpriteInfo s;
        s.id = kSprBody;
        s.width = s.height = 64;
        s.xorig = 5;
        s.yorig = 20;
        s.mask = {0, 0, cols - 1, rows - 1};
        s.frames.resize(1);
        return s;
    };
    const double third = 1.0 / 3;
    struct Case {
        const char* change;
        std::function<void()> apply;
        rt::Box want;  // empty: no box
    };
    const Case cases[] = {
        {"moved", [&] { b->x = 103.25; }, {98.25, 30, 108.25, 50}},
        {"a third as wide",
         [&] { b->image_xscale = third; },
         {103.25 - 5 * third, 30, 103.25 + 5 * third, 50}},
        {"moved at a third", [&] { b->x = 110; }, {110 - 5 * third, 30, 110 + 5 * third, 50}},
        {"mask widened, then moved",
         [&] {
             b->image_xscale = 1;
             h.step();
             f.sprites.add(body_sprite(30, 20));
             b->x = 120;
         },
         {115, 30, 145, 50}},
        {"registry filled anew, then moved",
         [&] {
             f.sprites = rt::SpriteRegistry{};
             f.sprites.add(body_sprite(10, 40));
             b->x = 130;
         },
         {125, 30, 135, 70}},
        {"sprite removed, then moved",
         [&] {
             f.sprites.remove(kSprBody);
             b->x = 140;
         },
         {}},
    };
    for (const Case& c : cases) {
        c.apply();
        const rt::Box got = w.bbox(*b);
        EXPECT_EQ(got.empty(), c.want.empty()) << c.change;
        if (!c.want.empty()) {
            EXPECT_DOUBLE_EQ(got.x1, c.want.x1) << c.change;
            EXPECT_DOUBLE_EQ(got.y1, c.want.y1) << c.change;
            EXPECT_DOUBLE_EQ(got.x2, c.want.x2) << c.change;
            EXPECT_DOUBLE_EQ(got.y2, c.want.y2) << c.change;
        }
        h.step();  // the box check
        const rt::Box& a = c.want;
        if (a.empty()) {
            EXPECT_EQ(w.collision_box(rt::Box{0, 0, 360, 202}, kBody), nullptr) << c.change;
            continue;
        }
        EXPECT_EQ(w.collision_box(rt::Box{a.x1, a.y1, a.x1 + 0.01, a.y1 + 0.01}, kBody), b)
            << c.change;
        EXPECT_EQ(w.collision_box(rt::Box{a.x2 - 0.01, a.y2 - 0.01, a.x2, a.y2}, kBody), b)
            << c.change;
        EXPECT_EQ(w.collision_box(rt::Box{a.x2, a.y1, a.x2 + 1, a.y2}, kBody), nullptr) << c.change;
        EXPECT_EQ(w.collision_box(rt::Box{a.x1 - 1, a.y2, a.x2, a.y2 + 1}, kBody), nullptr)
            << c.change;
    }
}

}  // namespace
