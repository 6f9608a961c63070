#include "game/player/dropship.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "game/framework/sound.hpp"
#include "game/framework/state.hpp"
#include "game/kinds.hpp"
#include "game/player/humanoid.hpp"
#include "game/player/player.hpp"
#include "runtime/headless.hpp"

namespace {

constexpr int kRoomW = 800, kRoomH = 400;
constexpr int kFlightFrames = 400;  // a delivery has stood up by then
constexpr int kLeaveFrames = 1500;  // every ship has left by then

// Stands in for the player: a body that switches on the checkpoints it touches.
class TestPlayer : public rt::Instance {};

void touch_checkpoint(TestPlayer& p, game::Checkpoint& cp) {
    game::set_checkpoint_on(p.world(), cp);
}

class Marker : public rt::Instance {};

class DropshipTest : public ::testing::Test {
  protected:
    void SetUp() override {
        game::register_dropship_kinds(kinds_);
        if (real_player_) {
            game::register_player_kinds(kinds_);
        } else {
            kinds_.add<TestPlayer>(game::kPlayer, "player", rt::kNone);
            kinds_.collision<TestPlayer, game::Checkpoint>(game::kPlayer, game::kCheckpoint,
                                                           &touch_checkpoint);
        }
        kinds_.add<Marker>(game::kPlayerFollow, "player_follow", rt::kNone);
        kinds_.add<Marker>(game::kPlayerStartLeft, "player_start_left", rt::kNone);
        std::string err;
        ASSERT_TRUE(kinds_.finalise(err)) << err;
        add_sprite(100, game::kSprDropship, 4, 48, 24);
        add_sprite(101, game::kSprDropshipFlameDown, 5, 8, 8);
        add_sprite(102, game::kSprDropshipFlame, 5, 8, 8);
        add_sprite(103, game::kSprPlayerInDrop, 1, 12, 20);
        add_sprite(104, game::kSprPlayerDrop, 4, 12, 20);
        add_sprite(105, game::kSprPlayerDraw, 26, 12, 20);
        add_sprite(106, game::kSprCheckpointOff, 4, 8, 24);
        add_sprite(107, game::kSprCheckpointOn, 4, 8, 24);
        add_sprite(108, game::kSprCheckpointSpinner, 4, 3, 3);
        add_sprite(109, "spr_test_player", 1, 12, 20);
        add_sprite(110, game::kSprPlayerMask, 1, 8, 20);
        add_sprite(111, game::kSprPlayerMaskDuck, 1, 8, 14);
        add_sprite(112, game::kSprPlayerMaskLadder, 1, 8, 20);

        h_ = std::make_unique<rt::Headless>(kinds_, sprites_, 360, 202, false);
        world().set_room_size(kRoomW, kRoomH);
        world().report = [this](const std::string& m) { reports_.push_back(m); };
        game::bind_state(world(), gs_);
        gs_.stage.follow_player = world().create(game::kPlayerFollow, kRoomW / 2, kRoomH / 2)->id;
        world().create(game::kCheckpointPointer, 0, 0);
    }

    // A sprite with its origin at the bottom centre and its mask ending just above it.
    void add_sprite(rt::SpriteId id, const std::string& name, int frames, int w, int h) {
        rt::SpriteInfo s;
        s.id = id;
        s.name = name;
        s.width = w;
        s.height = h;
        s.xorig = w / 2;
        s.yorig = h;
        s.mask = {0, 0, w - 1, h - 1};
        s.frames.assign(frames, {0, 0});
        sprites_.add(s);
    }

    rt::World& world() { return h_->world(); }
    rt::Instance* follow() { return world().find(gs_.stage.follow_player); }
    game::Checkpoint* checkpoint(double x, double y) {
        return world().create_as<game::Checkpoint>(game::kCheckpoint, x, y);
    }
    // Steps until a player exists; false when none came within `frames`.
    bool step_until_player(int frames) {
        for (int f = 0; f < frames && !world().any(game::kPlayer); ++f) h_->step();
        return world().any(game::kPlayer);
    }

    bool real_player_ = false;  // the game's player kind instead of a stand-in
    rt::KindRegistry kinds_;
    rt::SpriteRegistry sprites_;
    game::GameState gs_;
    std::unique_ptr<rt::Headless> h_;
    std::vector<std::string> reports_;
};

// The same world with the game's own player kind.
class DropshipPlayerTest : public DropshipTest {
  protected:
    DropshipPlayerTest() { real_player_ = true; }
};

// --- Delivery ----------------------------------------------------------------------------------

TEST_F(DropshipTest, DeliveryComesInBrakesAndDropsThePlayerExactlyOnTheTarget) {
    struct Case {
        double tx, ty;
        bool start_left;
    };
    const Case cases[] = {
        {200, 300, false},  // the usual stage start
        {600, 250, true},   // a start-left marker: in from the right, landing facing left
        {37.5, 60, false},  // near the top-left corner: the ship starts 200 px above the target
        {790, 395, true},   // near the bottom-right corner
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("target " + std::to_string(c.tx) + "," + std::to_string(c.ty));
        for (rt::Instance* i : world().all(game::kPlayer)) world().destroy(i);
        for (rt::Instance* i : world().all(game::kPlayerStartLeft)) world().destroy(i);
        if (c.start_left) world().create(game::kPlayerStartLeft, 0, 0);
        const double dir = c.start_left ? -1 : 1;

        game::Dropship* ship = game::dropship_init(world(), c.tx, c.ty, 0);
        ASSERT_NE(ship, nullptr);
        const rt::Handle ship_id = ship->id;
        EXPECT_DOUBLE_EQ(ship->x, c.tx - 40 * dir);
        EXPECT_DOUBLE_EQ(ship->y, std::min(-50.0, c.ty - 200));
        EXPECT_EQ(ship->depth, -50);

        // Follow the flight frame by frame up to the landing.
        double drop_x = 0, drop_y = 0, drop_sx = 0, drop_start_y = 0;
        int fall_frames = 0;
        bool dropped = false;
        for (int f = 0; f < kFlightFrames && !world().any(game::kPlayerDraw); ++f) {
            h_->step();
            if (auto* s = world().find_as<game::Dropship>(ship_id); s && s->player) {
                EXPECT_DOUBLE_EQ(follow()->x, s->x);
                EXPECT_DOUBLE_EQ(follow()->y, s->y);
            }
            if (auto* d = static_cast<game::PlayerDrop*>(world().first(game::kPlayerDrop))) {
                if (!dropped) drop_start_y = d->y;
                dropped = true;
                ++fall_frames;
                drop_x = d->x;
                drop_y = d->y;
                drop_sx = d->sx;
                EXPECT_EQ(d->image_xscale, dir);
                // From its first own step on, the camera follows the falling body.
                if (fall_frames > 1) {
                    EXPECT_DOUBLE_EQ(follow()->x, d->x);
                }
            }
        }
        ASSERT_TRUE(dropped);
        EXPECT_EQ(gs_.stage.player_transit_hits, 3);
        // The drop point lies some 27 px above the target and the fall takes about 33 frames.
        EXPECT_NEAR(drop_start_y, c.ty - 27, 4);
        EXPECT_NEAR(fall_frames, 33, 3);
        // On its landing frame the body moves once more by its constant sideways speed.
        EXPECT_LT(drop_y, c.ty);
        EXPECT_NEAR(drop_x + drop_sx, c.tx, 1e-9);
        auto* up = static_cast<game::PlayerDraw*>(world().first(game::kPlayerDraw));
        ASSERT_NE(up, nullptr);
        EXPECT_EQ(up->x, c.tx);
        EXPECT_EQ(up->y, c.ty);
        EXPECT_EQ(up->dir, dir);

        // The stand-up turns into the player facing the delivery's way.
        ASSERT_TRUE(step_until_player(60));
        EXPECT_FALSE(world().any(game::kPlayerDraw));
        rt::Instance* p = world().first(game::kPlayer);
        EXPECT_EQ(p->x, c.tx);
        EXPECT_EQ(p->y, c.ty);
        EXPECT_EQ(p->image_xscale, dir);
        EXPECT_EQ(gs_.stage.player_hits, 3);

        // The ship leaves the room and is removed.
        for (int f = 0; f < kLeaveFrames && world().exists(ship_id); ++f) h_->step();
        EXPECT_FALSE(world().exists(ship_id));
    }
}

TEST_F(DropshipTest, FallCountsAtLeastOneFrameAndAlwaysLandsOnTheTarget) {
    struct Case {
        double from_above;  // px the fall starts above ty (negative: below it)
        int frames;         // frames until the landing
    };
    const Case cases[] = {
        {0, 1},     // starts on ty
        {-12, 1},   // starts below ty
        {0.01, 2},  // the first frame does not move, the second passes ty
        {27, 34},   // a delivery's usual fall
    };
    constexpr double kTx = 300, kTy = 200, kFromX = 260;
    for (const Case& c : cases) {
        SCOPED_TRACE("from " + std::to_string(c.from_above) + " above");
        auto* d =
            world().create_as<game::PlayerDrop>(game::kPlayerDrop, kFromX, kTy - c.from_above);
        d->tx = kTx;
        d->ty = kTy;
        d->dir = 1;
        d->player_drop_init();
        ASSERT_TRUE(std::isfinite(d->sx));
        EXPECT_DOUBLE_EQ(d->sx * c.frames, kTx - kFromX);
        const rt::Handle id = d->id;
        int frames = 0;
        while (world().exists(id) && frames < 100) {
            h_->step();
            ++frames;
        }
        EXPECT_EQ(frames, c.frames);
        rt::Instance* up = world().first(game::kPlayerDraw);
        ASSERT_NE(up, nullptr);
        EXPECT_EQ(up->x, kTx);
        EXPECT_EQ(up->y, kTy);
        world().destroy(up);
    }
}

TEST_F(DropshipTest, InstantStartMakesThePlayerAtTheTargetWithoutAShip) {
    gs_.sw.insta_start = true;
    world().create(game::kPlayerStartLeft, 0, 0);
    EXPECT_EQ(game::dropship_init(world(), 250, 310, 0), nullptr);
    EXPECT_FALSE(world().any(game::kDropship));
    rt::Instance* p = world().first(game::kPlayer);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->x, 250);
    EXPECT_EQ(p->y, 310);
    EXPECT_EQ(p->image_xscale, -1);
    EXPECT_EQ(gs_.stage.player_hits, 3);
    // A pick-up still flies.
    EXPECT_NE(game::dropship_init(world(), 250, 310, 1), nullptr);
}

// --- Pick-up -----------------------------------------------------------------------------------

TEST_F(DropshipTest, PickUpComesInEvenForATargetNearTheTopAndLeavesTheRoom) {
    struct Case {
        double ty;
        bool boards;      // the hero jumps aboard at the drop point
        bool door_opens;  // the ship comes low enough in the room to open its door
    };
    const Case cases[] = {
        {60, false, false},  // starts at -140, above the line where an empty ship is gone
        {20, true, false},
        {300, false, true},
        {300, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("ty " + std::to_string(c.ty) + (c.boards ? " boarding" : ""));
        game::Dropship* ship = game::dropship_init(world(), 400, c.ty, 1);
        ASSERT_NE(ship, nullptr);
        const rt::Handle id = ship->id;
        EXPECT_EQ(ship->x, 360);
        EXPECT_EQ(ship->y, std::min(-50.0, c.ty - 200));
        EXPECT_EQ(ship->player, 0);
        EXPECT_EQ(ship->door, 4);

        h_->step();
        ASSERT_TRUE(world().exists(id));
        double widest_door = 0;
        int frames = 1;
        for (; frames < kFlightFrames && ship->comingin; ++frames) {
            h_->step();
            ASSERT_TRUE(world().exists(id)) << "gone on frame " << frames;
            widest_door = std::max(widest_door, ship->door);
        }
        ASSERT_EQ(ship->comingin, 0);
        EXPECT_FALSE(world().any(game::kPlayerDrop));
        EXPECT_EQ(widest_door > 4, c.door_opens);
        if (c.boards) ship->player = 1;

        bool gone = false;
        double last_x = 0;
        for (int f = 0; f < kLeaveFrames && !gone; ++f) {
            last_x = ship->x;
            h_->step();
            gone = !world().exists(id);
        }
        EXPECT_TRUE(gone);
        if (c.boards) {
            EXPECT_GT(last_x, kRoomW);
        }
    }
}

// --- Checkpoints -------------------------------------------------------------------------------

TEST_F(DropshipTest, TouchingACheckpointMakesItTheOnlyActiveOne) {
    game::Checkpoint* cps[] = {checkpoint(100, 300), checkpoint(300, 300), checkpoint(500, 300)};
    game::set_checkpoint_on(world(), *cps[0]);  // the start checkpoint
    rt::Instance* player = world().create(game::kPlayer, 0, 0);
    player->sprite_index = sprites_.find("spr_test_player");

    struct Touch {
        int touched;  // index of the touched checkpoint
        bool sound;   // the checkpoint sound plays
    };
    const Touch touches[] = {{1, true}, {1, false}, {2, true}, {0, true}, {0, false}};
    for (const Touch& t : touches) {
        SCOPED_TRACE("touching " + std::to_string(t.touched));
        gs_.sound.sfx_playing[game::SFX_CHECKPOINT] = 0;
        player->x = cps[t.touched]->x;
        player->y = cps[t.touched]->y;
        h_->step();
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(cps[i]->on, i == t.touched ? 1 : 0) << i;
            EXPECT_EQ(cps[i]->sprite_index, sprites_.find(i == t.touched ? game::kSprCheckpointOn
                                                                         : game::kSprCheckpointOff))
                << i;
        }
        rt::Instance* pointer = world().first(game::kCheckpointPointer);
        EXPECT_EQ(pointer->x, cps[t.touched]->x);
        EXPECT_EQ(pointer->y, cps[t.touched]->y);
        EXPECT_EQ(gs_.sound.sfx_playing[game::SFX_CHECKPOINT] > 0, t.sound);
    }
    EXPECT_FALSE(game::set_checkpoint_on(world(), *player));
    EXPECT_EQ(cps[0]->on, 1);
}

TEST_F(DropshipTest, ActiveCheckpointsRingsGrowAndTheOldOnesShrink) {
    game::Checkpoint* a = checkpoint(100, 300);
    game::Checkpoint* b = checkpoint(300, 300);
    game::set_checkpoint_on(world(), *a);
    h_->step(101);  // the spinners are placed before the orbit grows, so one frame behind
    auto spinners = [this](game::Checkpoint* cp) {
        std::vector<game::CheckpointSpinner*> out;
        for (rt::Handle h : cp->spin) out.push_back(world().find_as<game::CheckpointSpinner>(h));
        return out;
    };
    EXPECT_DOUBLE_EQ(a->mult, 1);
    EXPECT_DOUBLE_EQ(b->mult, 0);
    int inner = 0, outer = 0;
    for (game::CheckpointSpinner* s : spinners(a)) {
        ASSERT_NE(s, nullptr);
        EXPECT_TRUE(s->visible);
        EXPECT_EQ(s->depth, a->depth + 19);
        // On the orbit around a point 4 px above the post, never lower than 4 px below it.
        const double d = rt::point_distance(a->x, a->y - 4, s->x, s->y);
        EXPECT_LE(s->y, a->y + 4 + 1e-9);
        if (s->y < a->y + 4 - 1e-9) {
            EXPECT_NEAR(d, s->rad, 1e-9);
        }
        inner += s->rad == 6 && s->spd == -3;
        outer += s->rad == 10 && s->spd == 3;
    }
    EXPECT_EQ(inner, 4);
    EXPECT_EQ(outer, 4);
    for (game::CheckpointSpinner* s : spinners(b)) EXPECT_FALSE(s->visible);

    game::set_checkpoint_on(world(), *b);
    h_->step(50);
    EXPECT_NEAR(a->mult, 0.5, 1e-9);
    EXPECT_NEAR(b->mult, 0.5, 1e-9);
    h_->step(51);
    EXPECT_DOUBLE_EQ(a->mult, 0);
    EXPECT_DOUBLE_EQ(b->mult, 1);
    for (game::CheckpointSpinner* s : spinners(a)) EXPECT_FALSE(s->visible);
}

TEST_F(DropshipTest, LostLifeIsDeliveredAtTheActiveCheckpoint) {
    struct Case {
        const char* name;
        std::vector<int> switched_on;  // checkpoints switched on in this order (-1: none made)
        double want_x, want_y;
    };
    // Checkpoints: 0 the start one at (100, 300), 1 at (450, 250), 2 at (700, 350).
    const Case cases[] = {
        {"the start checkpoint", {0}, 100, 300},
        {"the last one touched", {0, 1}, 450, 250},
        {"a later one after an earlier", {0, 2, 1}, 450, 250},
        {"none on: the first", {}, 100, 300},
        {"no checkpoint: the start point", {-1}, 40, 320},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (rt::Instance* i : world().all_instances()) {
            if (i->kind != game::kPlayerFollow && i->kind != game::kCheckpointPointer)
                world().destroy(i);
        }
        gs_.stage.px = 40;
        gs_.stage.py = 320;
        std::vector<game::Checkpoint*> cps;
        if (c.switched_on.empty() || c.switched_on[0] != -1)
            cps = {checkpoint(100, 300), checkpoint(450, 250), checkpoint(700, 350)};
        for (int i : c.switched_on)
            if (i >= 0) game::set_checkpoint_on(world(), *cps[i]);

        // The body was lost with one hit left; the next one comes with full hits.
        gs_.stage.player_transit_hits = 1;
        gs_.stage.player_hits = 0;
        reports_.clear();
        ASSERT_NE(game::dropship_init_checkpoint(world()), nullptr);
        EXPECT_EQ(reports_.size(), cps.empty() ? 1u : 0u);
        ASSERT_TRUE(step_until_player(kFlightFrames));
        rt::Instance* p = world().first(game::kPlayer);
        EXPECT_EQ(p->x, c.want_x);
        EXPECT_EQ(p->y, c.want_y);
        EXPECT_EQ(gs_.stage.player_hits, 3);
    }
}

TEST_F(DropshipPlayerTest, RedeliveredPlayerHasFullHitsAFreshShieldAndTheShipsFacing) {
    struct Case {
        bool start_left;
        double dir;
    };
    const Case cases[] = {{false, 1}, {true, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start_left ? "from the right" : "from the left");
        for (rt::Instance* i : world().all(game::kPlayer)) world().destroy(i);
        if (c.start_left) world().create(game::kPlayerStartLeft, 0, 0);
        game::Checkpoint* cp = checkpoint(420, 260);
        game::set_checkpoint_on(world(), *cp);
        gs_.stage.player_transit_hits = 1;  // what the lost body carried
        ASSERT_NE(game::dropship_init_checkpoint(world()), nullptr);
        ASSERT_TRUE(step_until_player(kFlightFrames));
        auto* p = dynamic_cast<game::Player*>(world().first(game::kPlayer));
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->x, 420);
        EXPECT_EQ(p->y, 260);
        EXPECT_EQ(p->hits, 3);
        EXPECT_EQ(gs_.stage.player_hits, 3);
        EXPECT_EQ(p->body.shield, 60);
        EXPECT_EQ(p->dir, c.dir);
        EXPECT_EQ(p->image_xscale, c.dir);
    }
}

}  // namespace
