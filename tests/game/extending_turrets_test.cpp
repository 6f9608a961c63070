// The extending turrets and the spreader in small rooms made in code: the move to the player's
// height and the burst, the way home, the leg, the span that cannot be moved, the sweep and the
// silent hits.
#include "game/enemies/extending_turrets.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/combat/bullets.hpp"
#include "game/enemies/enemy_hit.hpp"
#include "game/framework/game_control.hpp"
#include "game/framework/sound.hpp"
#include "game/framework/state.hpp"
#include "game/kinds.hpp"
#include "game/player/player.hpp"
#include "support/flyer_room.hpp"

namespace {

using test::FlyerRoom;
using test::kRoomW;

// y grows downward: the ceiling row starts at 32 and is 16 px thick, so its underside is at 48.
constexpr double kCeilingTop = 32, kCeilingUnder = 48;
constexpr double kFloor = 240;

// A room with a floor, a ceiling and one turret, by default 40 px under the ceiling at y 88. The
// walls come first because the turret already knows its topwall when make returns.
struct Rig {
    FlyerRoom room;
    game::ExtendTurret* t = nullptr;
    explicit Rig(rt::KindId kind = game::kTurretExpand, double y = kCeilingUnder + 40) {
        room.walls(0, kRoomW, kFloor);
        room.walls(0, kRoomW, kCeilingTop);
        t = room.make<game::ExtendTurret>(kind, 200, y);
    }
};

TEST(ExtendingTurrets, AlertedItMovesJustAboveThePlayerInTwentyFiveFramesThenBursts) {
    Rig r;
    const double home = r.t->y;
    r.room.walls(240, 288, home + 60);  // the player stands on a ledge 60 px below it
    auto* p = r.room.make<game::Player>(game::kPlayer, 260, home + 60);
    // The stage's copy of the player's position is filled in by hand, so that it is right before
    // the first step.
    r.room.gs().stage.play_x = p->x;
    r.room.gs().stage.play_y = p->y;
    game::set_skill_changes(r.room.world());
    r.t->alert = game::kAlertFull;
    // Bobbing is switched off and the height put back, so the move starts from exactly home and
    // its 25 frames can be counted.
    r.t->floating = 0;
    r.t->y = home;
    int moved_at = -1;
    double player_y = 0;
    for (int f = 1; f <= 40 && moved_at < 0; ++f) {
        // The player's height is taken before the first step, as the move is checked against where
        // the player stood when it began.
        if (f == 1) player_y = p->y;
        r.room.step();
        if (r.t->firing > 0) moved_at = f;
    }
    EXPECT_EQ(moved_at, 25);
    // With the ledge at y 148 the turret must stop 10 to 12 px above the player, at 136 to 138 if
    // the player has not shifted.
    EXPECT_GE(r.t->y, player_y - 12 - 1e-9);
    EXPECT_LE(r.t->y, player_y - 10 + 1e-9);
    // The burst: shots at 3 px a frame toward the side the player is on as each leaves.
    std::vector<double> speeds;
    for (int f = 0; f < 30; ++f) {
        if (f == 15) p->x = 100;  // the player crosses to its left
        r.room.step();
        for (rt::Instance* i : r.room.world().all(game::kLazerFire)) {
            auto* b = static_cast<game::LazerFire*>(i);
            // A shot is recorded on the one frame its step is 1, so each counts once. The entry is
            // a side, 1 for right of the turret and -1 for left, so the first and last entries
            // show the burst turning after the player crosses.
            if (b->step == 1) speeds.push_back(b->xstart < r.t->x ? -1 : 1);
        }
    }
    ASSERT_GE(speeds.size(), 3u);
    EXPECT_EQ(speeds.front(), 1);
    EXPECT_EQ(speeds.back(), -1);
}

TEST(ExtendingTurrets, ABurstOutlivesTheAlertThenItEasesHomeAndBobs) {
    Rig r;
    const double home = r.t->y;
    r.t->floating = 0;
    r.t->y = home + 60;
    r.t->firing = 10;
    r.t->alert = 0;
    int burst_end = -1, move_start = -1, move_end = -1;
    for (int f = 1; f <= 60; ++f) {
        // Read before the step, so that targp falling from above zero to zero marks the frame on
        // which the move ends.
        const double was_moving = r.t->targp;
        r.room.step();
        if (burst_end < 0 && r.t->firing == 0) burst_end = f;
        if (move_start < 0 && r.t->targp > 0) move_start = f;
        if (move_start > 0 && move_end < 0 && was_moving > 0 && r.t->targp == 0) {
            move_end = f;
            EXPECT_NEAR(r.t->y, home, 1e-6);
        }
    }
    EXPECT_EQ(burst_end, 10);
    EXPECT_EQ(move_start, burst_end);  // no move starts while the burst lasts
    // Both end frames belong to the move: it starts on frame 10, where the burst ends, and so
    // finishes on frame 34.
    EXPECT_EQ(move_end - move_start + 1, 25);
    // Bobbing from its lowest point, at home.
    EXPECT_EQ(r.t->floating, 1);
    EXPECT_LE(r.t->y, home + 1e-9);
    EXPECT_GE(r.t->y, home - 6 - 1e-9);
}

TEST(ExtendingTurrets, ItsLegRunsFromTheCeilingDownToIt) {
    Rig r;
    EXPECT_DOUBLE_EQ(r.t->topwall, kCeilingUnder);
    // The leg of a turret 40 px below the ceiling is five 8-px sections.
    int sections = 0;
    // From 48 to 88 the sections start at 48, 56, 64, 72 and 80; 88 is the turret itself and is
    // left out.
    for (double h = r.t->topwall; h < r.t->y; h += 8) ++sections;
    EXPECT_EQ(sections, 5);
}

TEST(ExtendingTurrets, APlacementTooTightToMoveHoldsItsHeightAndItStillBursts) {
    FlyerRoom room;
    room.walls(0, kRoomW, kCeilingTop);
    room.walls(0, kRoomW, kCeilingUnder + 14);  // a floor 14 px under the ceiling
    auto* t = room.make<game::ExtendTurret>(game::kTurretExpand, 200, kCeilingUnder + 4);
    // The highest and lowest heights coincide, so the turret has no span to move through.
    EXPECT_DOUBLE_EQ(t->u, t->d);
    room.make<game::Player>(game::kPlayer, 260, kFloor);
    room.gs().stage.play_y = kFloor;
    int fired = 0;
    for (int f = 0; f < 120; ++f) {
        // Renewed each frame so that the alert cannot run out, with the player far below to draw
        // the turret down.
        t->alert = game::kAlertFull;
        room.step();
        // With a span of zero, a division by it would show up here as a height that is not finite.
        ASSERT_TRUE(std::isfinite(t->y));
        ASSERT_LE(std::fabs(t->y - (kCeilingUnder + 4)), 3 + 1e-9);
        for (rt::Instance* i : room.world().all(game::kLazerFire))
            if (static_cast<game::LazerFire*>(i)->step == 1) ++fired;
    }
    EXPECT_GT(fired, 0);
}

TEST(ExtendingTurrets, TheSpreaderSweepsFromItsFirstAlertedFrameAtItsInterval) {
    const double want[] = {24, 17, 14};
    for (int skill = 0; skill < 3; ++skill) {
        SCOPED_TRACE(skill);
        FlyerRoom room;
        room.gs().opt.opt_skill = skill;
        room.walls(0, kRoomW, kCeilingTop);
        auto* s = room.make<game::SpreadTurret>(game::kTurretSpreader, 200, kCeilingUnder + 8);
        // Called after the skill option is set, since the interval expected below depends on it.
        game::set_skill_changes(room.world());
        s->alert = game::kAlertFull;
        std::vector<int> at;
        for (int f = 0; f < 60; ++f) {
            room.step();
            for (rt::Instance* i : room.world().all(game::kLazerFire)) {
                auto* b = static_cast<game::LazerFire*>(i);
                // Step 0 marks a shot made on this very frame, so f is the frame it was fired and
                // its direction is still the one it was given.
                if (b->step != 0) continue;
                at.push_back(f);
                // The sweep angle starts at 270 and gains 2 degrees a frame, and f counts from 0.
                // The first shot has 272, whose cosine of about 0.035 gives a direction near 272,
                // almost straight down. The sweep stays within 60 degrees either side of 270.
                const double ang = 270 + 2 * (f + 1);
                EXPECT_NEAR(b->direction(), 270 + 60 * std::cos(ang * M_PI / 180), 1e-6);
                EXPECT_EQ(s->image_index, 6);
            }
        }
        ASSERT_GE(at.size(), 2u);
        EXPECT_EQ(at[0], 0);
        EXPECT_EQ(at[1] - at[0], want[skill]);
    }
}

TEST(ExtendingTurrets, HitsToDieWithoutASound) {
    struct Case {
        rt::KindId kind;
        int hits;
    };
    for (const Case& c : {Case{game::kTurretExpand, 10}, Case{game::kTurretExpand2, 10},
                          Case{game::kTurretSpreader, 20}}) {
        SCOPED_TRACE(c.kind);
        FlyerRoom room;
        auto* e = room.make<game::EnemyParent>(c.kind, 200, 120);
        int taken = 0;
        // The cap of 100 turns an enemy that never dies into a failed count, not an endless loop.
        while (room.world().exists(e->id) && taken < 100) {
            game::enemy_hit(*e, true, 1);
            ++taken;
            // Checked after every hit, the last one included: a hit sound would have left its
            // lockout running here.
            EXPECT_EQ(room.gs().sound.sfx_playing[game::SFX_ENEMY_HIT], 0);
        }
        EXPECT_EQ(taken, c.hits);
    }
}

TEST(ExtendingTurrets, SightRangesOfTheTwoExtendingTurrets) {
    struct Case {
        rt::KindId kind;
        double dist;
        bool sees;
    };
    const Case cases[] = {{game::kTurretExpand, 30, true},   {game::kTurretExpand, 100, true},
                          {game::kTurretExpand, 200, false}, {game::kTurretExpand2, 30, true},
                          {game::kTurretExpand2, 90, true},  {game::kTurretExpand2, 130, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.kind) + " " + std::to_string(c.dist));
        FlyerRoom room;
        room.walls(0, kRoomW, kFloor);
        room.walls(0, kRoomW, kCeilingTop);
        // The turret is placed near the floor, 14 px above the player's y, so the distance in each
        // row is almost all horizontal. The second kind sees less far: it misses the player at
        // 130, while the first still sees at 100.
        auto* t = room.make<game::ExtendTurret>(c.kind, 100, kFloor - 14);
        room.make<game::Player>(game::kPlayer, 100 + c.dist, kFloor);
        int seen = -1;
        // Up to 200 frames are allowed for the player to be noticed; seen stays at -1 if that does
        // not happen.
        for (int f = 0; f < 200 && seen < 0; ++f) {
            room.step();
            if (t->alert > 0) seen = f;
        }
        EXPECT_EQ(seen >= 0, c.sees);
    }
}

}  // namespace
