// What hurts the player by touch among the stage hazards: the crushers (only while out), saws,
// movers, mines, up-down blocks, vehicles and the fireball cost a hit, a beam only while it is
// visible; the emitters, zappers, launcher, shooters and spinner do not hurt by touch.
#include <gtest/gtest.h>

#include <string>

#include "game/kinds.hpp"
#include "game/player/player.hpp"
#include "support/game_world.hpp"

namespace {

TEST(HazardContact, OnlyTheHurtingHazardsCostAHit) {
    struct Case {
        rt::KindId kind;
        const char* name;
        int visible;  // beams: made visible (1) or not (0); -1 left as made
        bool want_hit;
    };
    const Case cases[] = {
        {game::kSaw1, "o_saw1", -1, true},
        {game::kSawSquare1, "o_saw_square1", -1, true},
        {game::kUpdown1, "updown1", -1, true},
        {game::kVehicle1, "vehicle1", -1, true},
        {game::kVehicleVert, "vehicle_vert", -1, true},
        {game::kLeftRight1, "leftright1", -1, true},
        {game::kMine1, "mine1", -1, true},
        {game::kMine2Move, "mine2_move", -1, true},
        {game::kShooterBull, "o_shooter_bull", -1, true},
        {game::kStaticZapV, "static_zap_v (on)", 1, true},
        {game::kStaticZapV, "static_zap_v (off)", 0, false},
        {game::kStaticZapH, "static_zap_h (on)", 1, true},
        {game::kCrusher, "o_crusher (hidden)", -1, false},
        {game::kZapperHR, "o_zapper_h_r", -1, false},
        {game::kZapperHL, "o_zapper_h_l", -1, false},
        {game::kZapperMove, "o_zapper_move", -1, false},
        {game::kZapperLauncher, "zapper_launcher", -1, false},
        {game::kShooterV, "o_shooter_v", -1, false},
        {game::kShooterV2, "o_shooter_v2", -1, false},
        {game::kShooterPoint, "shooter_point", -1, false},
        {game::kSpinner1, "o_spinner1", -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::GameWorld game;
        rt::World& w = game.world();
        w.set_room_size(640, 400);
        w.create(game::kDevEnemy, 600, 50);  // the stage is not cleared
        auto* p = w.create_as<game::Player>(game::kPlayer, 300, 200);
        rt::Instance* h = w.create(c.kind, 300, 190);
        if (c.visible >= 0) h->visible = c.visible == 1;
        // Keep it on the player whatever it does on its own.
        for (int f = 0; f < 3; ++f) {
            h->x = 300;
            h->y = 190;
            if (c.kind == game::kStaticZapH) h->image_xscale = 2;
            game.step();
        }
        EXPECT_EQ(p->hits < 3 || p->destroyed(), c.want_hit);
    }
}

}  // namespace
