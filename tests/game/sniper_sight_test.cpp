// Snipers seeing the player, in a small room made of the game's own kinds and the sprites the
// build made from art/ (the sight probe's real mask, the real bodies, walls and platforms): a
// sniper standing on a floor of walls or on a one-way platform sees the player ahead of it,
// standing or ducking, aims and shoots; a wall between blinds it.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/combat/player_gun.hpp"
#include "game/enemies/soldiers.hpp"
#include "game/framework/state.hpp"
#include "game/game.hpp"
#include "game/kinds.hpp"
#include "game/player/player.hpp"
#include "game/stage/platforms.hpp"
#include "runtime/headless.hpp"
#include "runtime/sprite.hpp"

namespace {

constexpr int kRoomW = 480, kRoomH = 270;
constexpr double kFloorY = 150;             // top of the floor every body stands on
constexpr double kSniperX = 100;            // the sniper faces right from here
constexpr rt::KindId kWall = game::kWall1;  // the first mission's wall block
constexpr double kWallCell = 16;            // px a side of a wall block
constexpr double kPlatCell = 8;             // px wide, a platform piece
constexpr int kSeeWithin = 45;              // frames: a probe's round from the feet and its path
constexpr int kBlindFrames = 300;

enum class Floor { kWalls, kPlatform };

class SightRoom {
  public:
    SightRoom() {
        std::string err;
        EXPECT_TRUE(game::register_kinds(kinds_, err)) << err;
        EXPECT_TRUE(rt::load_sprite_manifest(GAME_ASSET_DIR "/sprites/sprites.json", sprites_, err))
            << err;
        h_ = std::make_unique<rt::Headless>(kinds_, sprites_, 360, 202, false);
        game::bind_state(world(), gs);
        game::bind_globals(world(), gs);
        world().set_room_size(kRoomW, kRoomH);
        world().view.x = world().view.y = 0;
        world().view.w = kRoomW;
        world().view.h = kRoomH;
        gs.view.VIEW_L = 0;
        gs.view.VIEW_R = kRoomW;
        gs.stage.follow_player = world().create(game::kPlayerFollow, 0, 0)->id;
    }
    rt::World& world() { return h_->world(); }
    void step(int frames = 1) { h_->step(frames); }
    void hold(double key) { h_->hold(static_cast<int>(key)); }

    // The floor across the room, its top at kFloorY: wall blocks two deep, or one-way platform
    // pieces.
    void floor(Floor f) {
        if (f == Floor::kWalls) {
            for (double x = 0; x < kRoomW; x += kWallCell) {
                world().create(kWall, x, kFloorY);
                world().create(kWall, x, kFloorY + kWallCell);
            }
        } else {
            for (double x = 0; x < kRoomW; x += kPlatCell)
                world().create(game::kPlatG1A, x, kFloorY);
        }
    }
    // A wall four blocks high standing on the floor, its left edge at x.
    void wall(double x) {
        for (int i = 1; i <= 4; ++i) world().create(kWall, x, kFloorY - i * kWallCell);
    }
    game::HumanEnemy* sniper(rt::KindId kind) {
        auto* e = world().create_as<game::HumanEnemy>(kind, kSniperX, kFloorY);
        e->dir = 1;
        e->image_xscale = 1;
        // Its probe was sent its random way at its create; the first restart turns it.
        return e;
    }
    game::Player* player(double x) {
        return world().create_as<game::Player>(game::kPlayer, x, kFloorY);
    }

    game::GameState gs;

  private:
    rt::KindRegistry kinds_;
    rt::SpriteRegistry sprites_;
    std::unique_ptr<rt::Headless> h_;
};

struct SightCase {
    rt::KindId kind;
    Floor floor;
    double ahead;  // px from the sniper to the player
    bool ducking;
};

std::string describe(const SightCase& c) {
    return std::string(c.kind == game::kEnemy1 ? "sniper" : "quick sniper") +
           (c.floor == Floor::kWalls ? " on walls" : " on a platform") + ", player " +
           std::to_string(static_cast<int>(c.ahead)) + " px ahead" +
           (c.ducking ? ", ducking" : ", standing");
}

// One case: alerted within kSeeWithin frames, then the aim line reaches the player and the
// shot hits him.
void sees_aims_and_shoots(const SightCase& c) {
    SightRoom s;
    s.floor(c.floor);
    game::HumanEnemy* e = s.sniper(c.kind);
    game::Player* p = s.player(kSniperX + c.ahead);
    if (c.ducking) s.hold(s.gs.opt.opt_key_down);
    int frames = 0;
    while (e->alert == 0 && frames < kSeeWithin) {
        s.step();
        ++frames;
    }
    ASSERT_GT(e->alert, 0) << "not alerted within " << kSeeWithin << " frames";
    EXPECT_EQ(p->mask_index == p->body.mask_duck, c.ducking) << "his box";

    // The aim starts at once; the line reaches the player.
    if (e->myAim == rt::kNoone) s.step();
    auto* line = s.world().find_as<game::LazerSight>(e->myAim);
    ASSERT_NE(line, nullptr) << "aims";
    if (c.ducking) {
        EXPECT_EQ(e->body.duck, 1) << "ducks to a ducking player";
    }
    const double player_x = p->x;
    s.step();
    EXPECT_NEAR(line->x + line->image_xscale * game::kAimSegment, player_x, 1)
        << "the line is cut at the player";

    // The shot hits him where he stands.
    for (int f = 0; f < e->en_firelen && s.world().count(game::kPlayerLazer) == 0; ++f) s.step();
    const auto beams = s.world().all(game::kPlayerLazer);
    ASSERT_EQ(beams.size(), 1u) << "shoots";
    EXPECT_NEAR(static_cast<game::PlayerLazer*>(beams[0])->endx, player_x, 1);
    EXPECT_EQ(p->hits, 2) << "the shot hits";
}

TEST(SniperSight, SeesThePlayerAheadOnItsFloorThenAimsAndShoots) {
    for (rt::KindId kind : {game::kEnemy1, game::kEnemy1a})
        for (Floor floor : {Floor::kWalls, Floor::kPlatform})
            for (double ahead : {30.0, 100.0, 240.0})
                for (bool ducking : {false, true}) {
                    const SightCase c{kind, floor, ahead, ducking};
                    SCOPED_TRACE(describe(c));
                    sees_aims_and_shoots(c);
                }
}

TEST(SniperSight, WallBetweenBlindsIt) {
    for (rt::KindId kind : {game::kEnemy1, game::kEnemy1a})
        for (Floor floor : {Floor::kWalls, Floor::kPlatform})
            for (bool ducking : {false, true}) {
                const SightCase c{kind, floor, 240, ducking};
                SCOPED_TRACE(describe(c));
                SightRoom s;
                s.floor(c.floor);
                s.wall(kSniperX + 200);
                game::HumanEnemy* e = s.sniper(c.kind);
                game::Player* p = s.player(kSniperX + c.ahead);
                if (c.ducking) s.hold(s.gs.opt.opt_key_down);
                for (int f = 0; f < kBlindFrames; ++f) {
                    s.step();
                    ASSERT_EQ(e->alert, 0) << "alerted at frame " << f + 1;
                }
                EXPECT_EQ(e->dir, 1) << "it faced the wall and the player all along";
                EXPECT_EQ(p->hits, 3);
                EXPECT_EQ(s.world().count(game::kLazerSight), 0);
            }
}

}  // namespace
