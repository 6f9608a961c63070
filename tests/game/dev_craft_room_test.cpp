// The craft's development room as it is shipped, played headless at every skill with a scripted
// pilot: he is set by each pad in turn and jumps until he boards, then climbs, flies right and
// back firing, bumps the floor and the walls, and either lands on the next pad or is shot down.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "game/framework/state.hpp"
#include "game/kinds.hpp"
#include "game/player/player.hpp"
#include "game/player/player_teleport.hpp"
#include "game/vehicles/craft.hpp"
#include "game/vehicles/launchers.hpp"
#include "runtime/world.hpp"
#include "support/dev_room.hpp"

namespace {

constexpr int kPlayFrames = 5000;
constexpr int kFramesPerPad = 800;
constexpr int kFlyFrom = 320;   // frame of a pad's turn from which the craft is steered
constexpr int kLandFrom = 620;  // ... and from which it heads for the next pad
constexpr double kFloorTop = 496;
constexpr double kLivesKept = 3;
// Far more than the room places plus what a flight makes at once (shots, flares, sparks,
// fragments, explosions): a piece that piled up would pass it within the run.
constexpr size_t kInstanceBound = 3000;

class DevCraftRoom : public test::DevRoom {
  public:
    explicit DevCraftRoom(double skill)
        : DevRoom(GAME_SOURCE_DIR "/rooms/rm_dev_craft.tmj", skill) {}
};

void key(test::GameWorld& g, double k, bool down) {
    if (down)
        g.hold(k);
    else
        g.release(k);
}

void script(DevCraftRoom& r, int frame) {
    test::GameWorld& g = r.game();
    rt::World& w = r.world();
    const game::Options& o = r.gs.opt;
    const int turn = frame / kFramesPerPad, f = frame % kFramesPerPad;
    const auto pads = w.all(game::kLauncher);
    if (pads.empty()) return;
    const rt::Instance* pad = pads[turn % pads.size()];
    const rt::Instance* next = pads[(turn + 1) % pads.size()];
    game::Player* hero = game::find_player_on_foot(w);
    auto* craft = static_cast<game::Craft*>(w.first(game::kVParent));
    if (hero && f < kFlyFrom && f % 40 == 0) {
        hero->x = pad->x;
        hero->y = kFloorTop;
    }
    key(g, o.opt_key_jump, hero && f % 40 < 10);
    const bool flying = craft && f >= kFlyFrom;
    const int t = f - kFlyFrom;
    key(g, o.opt_key_up, flying && t < 60);
    key(g, o.opt_key_right, flying && f < kLandFrom && t % 160 < 80);
    key(g, o.opt_key_left, flying && f < kLandFrom && t % 160 >= 80);
    key(g, o.opt_key_down, flying && (f >= kLandFrom || t % 200 > 170));
    key(g, o.opt_key_fire, flying && f % 3 != 0);
    if (craft && f == kLandFrom) {
        if (turn % 3 == 2) {
            // Shot down: three hits from the nearest enemy.
            if (rt::Instance* e = w.first(game::kEnemyParent))
                for (int i = 0; i < 3 && !craft->destroyed(); ++i) {
                    craft->shield = 0;
                    game::v_hit(*craft, *e, 0);
                }
        } else {
            craft->x = next->x;
            craft->y = next->y - 60;
        }
    }
}

TEST(DevCraftRoom, PlaysEveryPadAtEverySkillWithoutMessagesOrPileUps) {
    for (double skill : {0.0, 1.0, 2.0}) {
        SCOPED_TRACE(skill);
        DevCraftRoom r(skill);
        size_t most = 0;
        int boardings = 0, landings = 0;
        bool was_flying = false;
        for (int f = 0; f < kPlayFrames; ++f) {
            r.gs.stage.lives = kLivesKept;
            script(r, f);
            r.game().step();
            rt::World& w = r.world();
            const auto all = w.all_instances();
            most = std::max(most, all.size());
            ASSERT_LE(w.count(game::kPlayer), 1) << "two heroes or craft at frame " << f;
            ASSERT_LE(w.count(game::kCameraFollow), 1) << "frame " << f;
            const bool flying = w.any(game::kVParent);
            if (flying && !was_flying) ++boardings;
            if (!flying && was_flying && w.any(game::kPlayerDrop)) ++landings;
            was_flying = flying;
            for (rt::Instance* i : all)
                ASSERT_TRUE(std::isfinite(i->x) && std::isfinite(i->y))
                    << w.kinds().name(i->kind) << " at frame " << f;
        }
        EXPECT_LT(most, kInstanceBound);
        EXPECT_GE(boardings, 4);
        EXPECT_GE(landings, 2);
        EXPECT_TRUE(r.messages.empty()) << r.messages.front();
    }
}

// Every enemy of the room can be shot from a craft: a fighter that holds level with each in
// turn, a little way off and facing it, and fires, clears the stage.
TEST(DevCraftRoom, AFighterClearsIt) {
    constexpr double kStandOff = 40, kAimLift = 10;
    constexpr int kDelivery = 200, kMostFrames = 4000;
    DevCraftRoom r(1);
    rt::World& w = r.world();
    r.game().step(kDelivery);
    game::Player* hero = game::find_player_on_foot(w);
    ASSERT_NE(hero, nullptr);
    rt::Instance* pad = nullptr;
    for (rt::Instance* i : w.all(game::kLauncher))
        if (static_cast<game::Launcher*>(i)->type_n == game::kTypeFighter) pad = i;
    ASSERT_NE(pad, nullptr);
    game::player_enter_vehicle(*hero, *pad);
    r.game().hold(r.gs.opt.opt_key_fire);
    for (int f = 0; f < kMostFrames && r.gs.stage.level_cleared == 0; ++f) {
        auto* craft = static_cast<game::Craft*>(w.first(game::kVParent));
        ASSERT_NE(craft, nullptr) << "frame " << f;
        if (rt::Instance* e = w.first(game::kEnemyParent)) {
            craft->x = e->x - kStandOff;
            craft->y = e->y - kAimLift;
            craft->image_xscale = 1;
            craft->shield = 2;  // through the frame: the snipers do not shoot it down
        }
        r.game().step();
    }
    EXPECT_EQ(r.gs.stage.level_cleared, 1);
}

}  // namespace
