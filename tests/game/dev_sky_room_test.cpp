// The sky's development room as it is shipped, played headless at every skill with a scripted
// pilot: he is set by each pad in turn and jumps until he boards, climbs, flies through the
// station beyond the pad firing, and either lands on the next pad or is shot down and boards
// again. Then every enemy is shot until none is left: nothing they owned may stay behind, and
// the stage clears.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/enemies/enemy_base.hpp"
#include "game/enemies/enemy_hit.hpp"
#include "game/framework/state.hpp"
#include "game/kinds.hpp"
#include "game/player/player.hpp"
#include "game/player/player_target.hpp"
#include "game/vehicles/craft.hpp"
#include "runtime/world.hpp"
#include "support/careful_player.hpp"
#include "support/dev_room.hpp"

namespace {

constexpr int kPlayFrames = 5000;
constexpr int kFramesPerPad = 350;  // a turn at each pad: the run's turns reach every pad
constexpr int kClimbFrames = 40;    // frames of a turn's flight spent climbing
constexpr int kLandFrom = 280;      // frame of a turn from which the craft heads for the next pad
constexpr int kPadLeadFrames = 40;  // frames between the pilot's tries at a pad
constexpr int kJumpHeld = 10;
constexpr double kFloorTop = 368;
constexpr double kAbovePad = 60;  // px above the next pad the craft is put to land
constexpr double kLivesKept = 3;
// Far more than the room places plus what its fights make at once (shots, followers, effects):
// a piece that piled up would pass it within the run.
constexpr size_t kInstanceBound = 4000;
// Shooting every enemy down: frames at most, and the frames after for the last shots and
// effects to go.
constexpr int kClearFrames = 3000, kSettleFrames = 300;

class DevSkyRoom : public test::DevRoom {
  public:
    explicit DevSkyRoom(double skill) : DevRoom(GAME_SOURCE_DIR "/rooms/rm_dev_sky.tmj", skill) {}
};

game::Craft* craft_of(rt::World& w) {
    return static_cast<game::Craft*>(w.first(game::kVParent));
}

// One frame of the pilot's script; `flown` counts the frames of the current flight.
void script(DevSkyRoom& r, int frame, int& flown) {
    test::GameWorld& g = r.game();
    rt::World& w = r.world();
    const game::Options& o = r.gs.opt;
    const int turn = frame / kFramesPerPad, f = frame % kFramesPerPad;
    const std::vector<rt::Instance*> pads = w.all(game::kLauncher);
    if (pads.empty()) return;
    const rt::Instance* pad = pads[turn % pads.size()];
    const rt::Instance* next = pads[(turn + 1) % pads.size()];
    game::Player* hero = game::find_player_on_foot(w);
    game::Craft* craft = craft_of(w);
    if (hero && f % kPadLeadFrames == 0) {
        hero->x = pad->x;
        hero->y = kFloorTop;
    }
    test::set_key(g, o.opt_key_jump, hero && f % kPadLeadFrames < kJumpHeld);
    flown = craft ? flown + 1 : 0;
    const bool flying = craft && flown > 0;
    const bool landing = f >= kLandFrom;
    test::set_key(g, o.opt_key_up, flying && flown < kClimbFrames);
    test::set_key(g, o.opt_key_right, flying && !landing && flown % 200 < 140);
    test::set_key(g, o.opt_key_left, flying && !landing && flown % 200 >= 140);
    test::set_key(g, o.opt_key_down, flying && (landing || flown % 90 > 70));
    test::set_key(g, o.opt_key_fire, flying && f % 3 != 0);
    if (craft && f == kLandFrom) {
        if (turn % 3 == 2) {
            // Shot down: three hits from the nearest enemy.
            if (rt::Instance* e = w.nearest(craft->x, craft->y, game::kEnemyParent))
                for (int i = 0; i < 3 && !craft->destroyed(); ++i) {
                    craft->shield = 0;
                    game::v_hit(*craft, *e, 0);
                }
        } else {
            craft->x = next->x;
            craft->y = next->y - kAbovePad;
        }
    }
}

// Shoots every enemy once a frame, through the hit entry, with its shield down: as a craft's
// shots would once each had opened. Shots do not end a flyers' hatch: the craft, kept whole,
// hovers in front of its opening instead. True once none is left.
bool shoot_everything(DevSkyRoom& r) {
    rt::World& w = r.world();
    for (int f = 0; f < kClearFrames; ++f) {
        if (!w.any(game::kEnemyParent)) return true;
        game::Craft* craft = craft_of(w);
        if (craft) {
            craft->hits = game::kCraftHits;
            craft->shield = 2;
        }
        for (rt::Instance* i : w.all(game::kEnemyParent)) {
            if (i->destroyed()) continue;
            if (i->kind == game::kGenerator2) {
                if (craft) {
                    craft->x = i->x;
                    craft->y = i->y + 40;
                }
                continue;
            }
            game::EnemyParent* e = game::as_enemy(i);
            e->shielded = 0;
            game::enemy_hit(*e, true, 1);
        }
        r.game().step();
    }
    return !w.any(game::kEnemyParent);
}

class DevSkyRoomAtSkill : public ::testing::TestWithParam<double> {};

TEST_P(DevSkyRoomAtSkill, PlaysWithoutMessagesOrPileUpsAndClearsWithNothingLeft) {
    DevSkyRoom r(GetParam());
    rt::World& w = r.world();
    ASSERT_LE(w.count(game::kLauncher), kPlayFrames / kFramesPerPad)
        << "the run no longer has a turn at every pad";
    size_t most = 0;
    int boardings = 0, flown = 0;
    bool was_flying = false;
    for (int f = 0; f < kPlayFrames; ++f) {
        r.gs.stage.lives = kLivesKept;
        script(r, f, flown);
        r.game().step();
        most = std::max(most, w.all_instances().size());
        ASSERT_LE(w.count(game::kPlayer), 1) << "two heroes or craft at frame " << f;
        const bool flying = w.any(game::kVParent);
        if (flying && !was_flying) ++boardings;
        was_flying = flying;
        ASSERT_TRUE(test::positions_finite(w)) << "frame " << f;
    }
    EXPECT_LT(most, kInstanceBound);
    EXPECT_GE(boardings, 4);
    EXPECT_TRUE(r.messages.empty()) << r.messages.front();

    // Into a craft for the clear, if the script left the pilot on foot.
    for (int f = 0; f < kFramesPerPad && !craft_of(w); ++f) {
        r.gs.stage.lives = kLivesKept;
        script(r, f, flown);
        r.game().step();
    }
    ASSERT_NE(craft_of(w), nullptr);
    for (double key : {r.gs.opt.opt_key_left, r.gs.opt.opt_key_right, r.gs.opt.opt_key_up,
                       r.gs.opt.opt_key_down, r.gs.opt.opt_key_fire})
        r.game().release(key);
    ASSERT_TRUE(shoot_everything(r)) << w.count(game::kEnemyParent) << " enemies are left";
    r.game().step(kSettleFrames);
    EXPECT_EQ(r.gs.stage.level_cleared, 1);
    EXPECT_EQ(w.count(game::kEnemyView), 0) << "sight probes outlived their owners";
    EXPECT_EQ(w.count(game::kThing), 0) << "props outlived their owners";
    const rt::KindId shield = w.kinds().find("en_shield");
    if (shield != rt::kNone) {
        EXPECT_EQ(w.count(shield), 0) << "shields outlived their flyers";
    }
    int resting = 0;  // satellites: the only enemy shots that never move
    for (rt::Instance* b : w.all(game::kLazerFire)) resting += b->speed() == 0;
    EXPECT_EQ(resting, 0) << "satellites outlived their ships";
    EXPECT_TRUE(r.messages.empty()) << r.messages.front();
}

INSTANTIATE_TEST_SUITE_P(Skills, DevSkyRoomAtSkill, ::testing::Values(0.0, 1.0, 2.0),
                         test::skill_name);

}  // namespace
