// Helpers for the ground creatures' tests (the hider and the tank, the ground hiders, the wall
// jumpers, the troll), over the flyers' small room: a player standing where the test says,
// placed instances at given places, and the explosion an enemy left.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/combat/explosions.hpp"
#include "game/enemies/enemy_base.hpp"
#include "game/enemies/enemy_hit.hpp"
#include "game/framework/sound.hpp"
#include "game/kinds.hpp"
#include "game/player/player.hpp"
#include "runtime/room_data.hpp"
#include "support/flyer_room.hpp"

namespace test {

// A placed instance of `kind` at (x, y) with its settings, as a room file gives it.
inline rt::PlacedInstance placed_at(int id, const char* kind, double x, double y,
                                    std::vector<rt::Setting> settings = {}) {
    rt::PlacedInstance p = placed(id, kind, std::move(settings));
    p.x = x;
    p.y = y;
    return p;
}

// Placed platform pieces from x0 to x1 with their tops at y, numbered from `first_id`.
inline void placed_floor(std::vector<rt::PlacedInstance>& out, int first_id, double x0, double x1,
                         double y) {
    for (double x = x0; x < x1; x += 8) out.push_back(placed_at(first_id++, "plat_g1_a", x, y));
}

// The sounds' state set up as a stage has it, so hits sound and voices speak.
inline void stage_sounds(FlyerRoom& room) {
    game::init_voices(room.gs().sound);
    game::voice_stage_init(room.gs().sound);
}

// The hero standing at (x, y) (his feet), with the stage's sounds.
inline game::Player* stand_player(FlyerRoom& room, double x, double y) {
    stage_sounds(room);
    room.gs().stage.play_x = x;
    room.gs().stage.play_y = y;
    return room.make<game::Player>(game::kPlayer, x, y);
}

// The last explosion made in `room` stands at (x, y) and has the size `size`: as many small
// blasts over the same radius as a fresh explosion of that size.
inline ::testing::AssertionResult explosion_is(FlyerRoom& room, int size, double x, double y) {
    const std::vector<rt::Instance*> blasts = room.world().all(game::kExploder);
    if (blasts.empty()) return ::testing::AssertionFailure() << "no explosion";
    auto* got = static_cast<game::Exploder*>(blasts.back());
    FlyerRoom ref;
    game::create_explosion(ref.world(), size, 0, 0, 1);
    const std::vector<rt::Instance*> want = ref.world().all(game::kExploder);
    if (want.empty()) return ::testing::AssertionFailure() << "no explosion of size " << size;
    auto* w = static_cast<game::Exploder*>(want.back());
    if (got->expCount != w->expCount || got->expRadius != w->expRadius)
        return ::testing::AssertionFailure() << "explosion of " << got->expCount << " blasts over "
                                             << got->expRadius << " px, not of size " << size;
    if (got->x != x || got->y != y)
        return ::testing::AssertionFailure() << "explosion at (" << got->x << ", " << got->y
                                             << "), not (" << x << ", " << y << ")";
    return ::testing::AssertionSuccess();
}

// A column of wall blocks at x from y0 down to y1.
inline void wall_column(FlyerRoom& room, double x, double y0, double y1) {
    for (double y = y0; y < y1; y += kWallCell) room.walls(x, x + kWallCell, y);
}

// Frames until `e` is alerted, at most `limit`; -1 when it never is.
inline int frames_until_seen(FlyerRoom& room, const game::EnemyParent& e, int limit) {
    for (int f = 1; f <= limit; ++f) {
        room.step();
        if (e.alert > 0) return f;
    }
    return -1;
}

}  // namespace test
