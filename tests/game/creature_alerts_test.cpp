// The doors' area alert wakes the hider, the tank, the ground hiders, the wall jumpers and the
// troll as a sighting does: from either, the same frames follow.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/enemies/enemy_base.hpp"
#include "game/kinds.hpp"
#include "support/creature_room.hpp"

namespace {

using test::FlyerRoom;

constexpr double kFloor = 200;

struct Trace {
    std::vector<double> x, y, alert;
};

// One kind placed on a floor of platforms between two wall columns, woken at frame 10 by a
// sighting or by the area alert over the whole room, then followed for 300 frames.
Trace run(rt::KindId kind, bool area) {
    FlyerRoom room;
    room.world().random().reseed(11);
    room.platforms(0, test::kRoomW, kFloor);
    test::wall_column(room, 100, 40, 150);
    test::wall_column(room, 300, 40, 150);
    room.gs().stage.play_x = 420;
    room.gs().stage.play_y = 40;  // out of every reach but the alert
    const double y =
        kind == game::kWallJumper1 || kind == game::kWallJumper2 || kind == game::kWallJumper3
            ? 100
            : kFloor;
    auto* e = room.make<game::EnemyParent>(kind, 200, y);
    Trace t;
    for (int f = 0; f < 310; ++f) {
        if (f == 10) {
            if (area)
                game::alert_enemies(room.world(), 0, 0, test::kRoomW, test::kRoomH);
            else
                game::enemy_alert_seen(*e);
        }
        room.step();
        t.x.push_back(e->x);
        t.y.push_back(e->y);
        t.alert.push_back(e->alert);
    }
    return t;
}

TEST(CreatureAlerts, AreaAlertWakesEachKindAsASightingDoes) {
    for (rt::KindId kind :
         {game::kHider, game::kTank1, game::kGroundHider1, game::kGroundHider2, game::kWallJumper1,
          game::kWallJumper2, game::kWallJumper3, game::kTroll1}) {
        SCOPED_TRACE(kind);
        const Trace seen = run(kind, false), area = run(kind, true);
        EXPECT_EQ(seen.x, area.x);
        EXPECT_EQ(seen.y, area.y);
        EXPECT_EQ(seen.alert, area.alert);
        EXPECT_GT(area.alert[10], 0);
    }
}

}  // namespace
