// The foot soldiers: the sniper's aim and shot (timing, the line's reach, ducking, the line
// cut at the player), the shared hit (recoil, no recoil, death with body and gun, a hit during
// the aim), the controller's patrol (walls, ledges, room sides, fellow enemies, the stuck
// rule, waiting for the camera) and the jump markers.
#include "game/enemies/soldiers.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "game/combat/corpses.hpp"
#include "game/combat/effects.hpp"
#include "game/combat/explosions.hpp"
#include "game/combat/player_damage.hpp"
#include "game/combat/player_gun.hpp"
#include "game/enemies/enemy_base.hpp"
#include "game/enemies/enemy_hit.hpp"
#include "game/framework/stage_end.hpp"
#include "game/framework/state.hpp"
#include "game/game.hpp"
#include "game/kinds.hpp"
#include "game/player/dropship.hpp"
#include "game/player/player.hpp"
#include "game/stage/solids.hpp"
#include "runtime/headless.hpp"
#include "support/humanoid_masks.hpp"
#include "support/sprites.hpp"

namespace {

// Y grows downward and the standing sprites below have their origin at the feet (4, 16 in an 8 x
// 16 picture), so a body created at this y stands on the floor's top.
constexpr double kFloorY = 150;
constexpr int kRoomW = 480, kRoomH = 270;

// A bare instance with no behaviour of its own. It gives the game state a real handle for
// follow_player without bringing in the code of the actual follow kind.
class Marker : public rt::Instance {};

// A stand-in for the player's craft: found as the player, with a position and is_vehicle 1,
// and nothing of the body on foot.
constexpr rt::KindId kStandInCraft = 9970;
class StandInCraft : public game::PlayerTarget {
  public:
    // Borrows the standing player's 8 x 16 sprite, so the craft has a size and a place for its
    // feet like a body on foot, while is_vehicle tells the lookups apart.
    void on_create() override {
        is_vehicle = 1;
        sprite_index = world().sprites().find(game::kSprPlayerStand);
    }
};

// A world holding just the kinds and sprites a soldier touches, with plain rectangles for pictures
// so that every distance in the tests can be worked out by hand. A case builds a fresh one, so
// timers and leftovers from one case cannot reach the next.
class SoldierStage {
  public:
    // The order matters: kinds are registered and finalised, then sprites are added, then the
    // headless runner is built from both. Instances can be created after that, and the follow
    // marker is the first of them.
    SoldierStage() {
        // Registered under its own kind but listed as kPlayer too, so a search for the player
        // finds the craft although it is not a game::Player.
        kinds_.add<StandInCraft>(kStandInCraft, "stand_in_craft", rt::kNone)
            ->also_found_as.push_back(game::kPlayer);
        game::register_solid_kinds(kinds_);
        game::register_player_kinds(kinds_);
        game::register_dropship_kinds(kinds_);
        game::register_stage_end_kinds(kinds_);
        game::register_effect_kinds(kinds_);
        game::register_explosion_kinds(kinds_);
        game::register_enemy_base_kinds(kinds_);
        game::register_corpse_kinds(kinds_);
        game::register_player_damage_kinds(kinds_);
        game::register_player_gun_kinds(kinds_);
        game::register_soldier_kinds(kinds_);
        kinds_.add<Marker>(game::kPlayerFollow, "player_follow", rt::kNone);
        std::string err;
        EXPECT_TRUE(kinds_.finalise(err)) << err;
        int id = 1;
        test::add_humanoid_masks(sprites_, id);
        add(id++, game::kSprPlayerStand, 8, 16, 4, 16);
        add(id++, game::kSprPlayerHit, 8, 16, 4, 16, 4);
        for (const char* pose : {game::kSprEnemy1Stand, game::kSprEnemy1Run, game::kSprEnemy1Duck,
                                 game::kSprEnemy1DuckFire, game::kSprEnemy1Fire,
                                 game::kSprEnemy1Climb, game::kSprEnemy1Rest})
            add(id++, pose, 8, 16, 4, 16, 4);
        add(id++, game::kSprEnemy1Hit, 8, 16, 4, 16, 4);
        add(id++, game::kSprEnemy1Dead, 4, 4, 2, 2, 2);
        add(id++, game::kSprEnemy1Gun, 6, 3, 3, 1);
        add(id++, game::kSprSniperAim, 32, 2, 0, 1);
        add(id++, game::kSprBulletMask, 2, 2, 1, 1);
        add(id++, game::kSprGunflash, 8, 8, 0, 4, 2);
        for (const char* jump : {game::kSprJumpL, game::kSprJumpL50, game::kSprJumpL25,
                                 game::kSprJumpR, game::kSprJumpR50, game::kSprJumpR25})
            add(id++, jump, 8, 8, 4, 8);
        // The picture behind every wall and floor: 16 x 8 with its origin at the top left, so a
        // scale of 2 by 5 gives a wall of 32 x 40 that grows right and down from its position.
        add(id++, "block", 16, 8, 0, 0);
        h_ = std::make_unique<rt::Headless>(kinds_, sprites_, 360, 202, false);
        game::bind_state(world(), gs);
        world().set_room_size(kRoomW, kRoomH);
        // Keeps what the world reports so a test can read it. The lambda writes into this fixture,
        // and messages is declared before the runner, so it outlives the world that calls it.
        world().report = [this](const std::string& m) { messages.push_back(m); };
        gs.stage.follow_player = world().create(game::kPlayerFollow, 0, 0)->id;
        // The camera is set by hand to span the whole room, which keeps it out of the way of tests
        // that are not about it. The camera test narrows VIEW_R afterwards.
        gs.view.VIEW_L = 0;
        gs.view.VIEW_R = kRoomW;
    }
    void add(rt::SpriteId id, const std::string& name, int w, int h, int xo, int yo,
             int frames = 1) {
        EXPECT_TRUE(sprites_.add(test::make_sprite(id, name, w, h, xo, yo, frames)));
    }
    rt::World& world() { return h_->world(); }
    void step(int frames = 1) { h_->step(frames); }
    rt::SpriteId sprite(const char* name) const { return sprites_.find(name); }
    // Changes the kind itself, so it has to be called before the instance is created. The jump
    // marker base reads its sprite and is gone again within its own create.
    void set_default_sprite(rt::KindId kind, const char* name) {
        kinds_.get_mut(kind)->default_sprite = sprite(name);
    }

    // The scales count blocks of 16 x 8 px, and x, y is the top left corner. The sprite is set
    // after the create, replacing whatever the kind came with.
    game::Solid* solid(rt::KindId kind, double x, double y, double xscale, double yscale = 1) {
        auto* s = world().create_as<game::Solid>(kind, x, y);
        s->sprite_index = sprite("block");
        s->image_xscale = xscale;
        s->image_yscale = yscale;
        return s;
    }
    // Walls from x0 to x1 with their top at y.
    game::Solid* floor(double x0, double x1, double y = kFloorY) {
        // From 0 to 480 the x scale is 480 / 16 = 30, and the y scale of 2 makes the floor 16 px
        // thick.
        return solid(game::kWallParent, x0, y, (x1 - x0) / 16, 2);
    }
    game::HumanEnemy* sniper(double x, double dir, rt::KindId kind = game::kEnemy1,
                             double y = kFloorY) {
        // Facing and picture are set together after the create, so a test decides which way the
        // soldier starts whatever its create chose. Setting one without the other would leave the
        // body drawn against its heading.
        auto* e = world().create_as<game::HumanEnemy>(kind, x, y);
        e->dir = dir;
        e->image_xscale = dir;
        return e;
    }
    game::Player* player(double x, double y = kFloorY) {
        return world().create_as<game::Player>(game::kPlayer, x, y);
    }
    game::LazerSight* line(const game::HumanEnemy& e) {
        return world().find_as<game::LazerSight>(e.myAim);
    }
    template <class T>
    std::vector<T*> all(rt::KindId kind) {
        // The cast is unchecked, so T must be the class registered for that kind. The copy is a
        // snapshot: its pointers hold until the next step may free an instance.
        std::vector<T*> out;
        for (rt::Instance* i : world().all(kind)) out.push_back(static_cast<T*>(i));
        return out;
    }

    game::GameState gs;
    std::vector<std::string> messages;

  private:
    rt::KindRegistry kinds_;
    rt::SpriteRegistry sprites_;
    // Declared after the two registries it is built from, so it is destroyed before them.
    std::unique_ptr<rt::Headless> h_;
};

// --- The aim and the shot ------------------------------------------------------------------

struct AimCase {
    const char* name;
    rt::KindId kind;
    int aim_frames;
};

TEST(SoldiersSniper, ShootsThePlayerExactlyWhenTheAimRunsOut) {
    const AimCase cases[] = {{"sniper", game::kEnemy1, 30}, {"quick sniper", game::kEnemy1a, 20}};
    for (const AimCase& c : cases) {
        SCOPED_TRACE(c.name);
        SoldierStage s;
        s.floor(0, kRoomW);
        // Starts facing left with the player 100 px to its right, so the turn checked after the
        // first frame has to come from the aim.
        game::HumanEnemy* e = s.sniper(200, -1, c.kind);
        game::Player* p = s.player(300);
        // The alert is set directly, which skips the sight probe and makes the next step frame 1
        // of the aim.
        e->alert = game::kAlertFull;
        s.step();
        ASSERT_NE(s.line(*e), nullptr);
        EXPECT_EQ(e->dir, 1) << "turns to face the player";
        // The aim starts and is counted down within the same frame, so 30 reads as 29 and 20 as
        // 19. The reload below loses its first frame in the same way.
        EXPECT_EQ(e->body.enfiring, c.aim_frames - 1);
        EXPECT_EQ(e->canfire, game::kSoldierFireRate - 1);
        // With the frame already taken this makes aim_frames - 1 frames, 29 for the sniper, which
        // leaves one frame to go. The single step further down is the one that shoots.
        s.step(c.aim_frames - 2);
        EXPECT_EQ(p->hits, 3) << "no shot before the aim runs out";
        EXPECT_NE(s.line(*e), nullptr);
        s.step();
        EXPECT_EQ(p->hits, 2);
        EXPECT_EQ(e->myAim, rt::kNoone);
        EXPECT_TRUE(s.all<game::LazerSight>(game::kLazerSight).empty());
        const auto beams = s.all<game::PlayerLazer>(game::kPlayerLazer);
        ASSERT_EQ(beams.size(), 1u);
        EXPECT_EQ(beams[0]->endx, 300) << "ends where the player stood at the shot";
        EXPECT_EQ(beams[0]->image_blend,
                  c.kind == game::kEnemy1 ? game::kSniperYellow : game::kSniperCyan);
        // The minus sign is backwards for a soldier facing right. One frame of slowing has already
        // been applied in the frame of the shot, while the pause still has its full length.
        EXPECT_EQ(e->body.slide, -game::kShotSlide + game::kHumanSlideDecel) << "slides back";
        EXPECT_EQ(e->body.pause, game::kShotPause);
    }
}

TEST(SoldiersSniper, ShootsACraftFoundAsThePlayerThroughItsOwnHit) {
    SoldierStage s;
    s.floor(0, kRoomW);
    game::HumanEnemy* e = s.sniper(200, -1);
    rt::Instance* craft = s.world().create(kStandInCraft, 300, kFloorY);
    // Guards the setup: the general lookup must return the craft and the on-foot lookup nothing,
    // or the rest of the test would be about the wrong target.
    ASSERT_EQ(game::find_player_target(s.world()), craft);
    EXPECT_EQ(game::find_player_on_foot(s.world()), nullptr);
    e->alert = game::kAlertFull;
    // Runs the whole aim in one go, so the frame of the shot is the last one stepped.
    s.step(game::kHumanFireLen);
    EXPECT_EQ(e->dir, 1) << "turns to face the craft";
    EXPECT_EQ(e->myAim, rt::kNoone) << "the shot went off";
    const auto beams = s.all<game::PlayerLazer>(game::kPlayerLazer);
    ASSERT_EQ(beams.size(), 1u);
    EXPECT_EQ(beams[0]->endx, 300) << "the line ends at the craft";
    EXPECT_EQ(s.gs.stage.player_hits, 0) << "no hit on a body on foot";
}

TEST(SoldiersSniper, AimLineAndProbeGoWithASniperRemovedMidAim) {
    SoldierStage s;
    // The masks and rectangles of this stage bring no sounds, and without a loaded aim sound the
    // is_playing check before the removal could not hold.
    game::load_world_assets(s.world(), GAME_ASSET_DIR);  // the aim sound
    s.floor(0, kRoomW);
    game::HumanEnemy* e = s.sniper(200, 1);
    s.player(300);
    e->alert = game::kAlertFull;
    s.step();
    // Handles are copied out while the soldier is alive, because its fields are not to be relied
    // on once it is destroyed.
    const rt::Handle line = e->myAim, probe = e->myView;
    const rt::SoundHandle sound = e->myAimSound;
    ASSERT_NE(s.world().find(line), nullptr);
    ASSERT_NE(s.world().find(probe), nullptr);
    ASSERT_TRUE(s.world().audio().is_playing(sound));
    s.world().destroy(e);  // as the clear key or a creator removes it: no hit, no end of aim
    EXPECT_EQ(s.world().find(line), nullptr);
    EXPECT_EQ(s.world().find(probe), nullptr);
    EXPECT_FALSE(s.world().audio().is_playing(sound));
}

TEST(SoldiersSniper, AimLineBlinksAndFadesIn) {
    SoldierStage s;
    s.floor(0, kRoomW);
    game::HumanEnemy* e = s.sniper(200, 1);
    // There is no player in this test: an alert alone is enough to start an aim.
    e->alert = game::kAlertFull;
    std::vector<bool> shown;
    std::vector<double> alpha;
    for (int f = 0; f < 5; ++f) {
        s.step();
        ASSERT_NE(s.line(*e), nullptr);
        shown.push_back(s.line(*e)->visible);
        alpha.push_back(s.line(*e)->image_alpha);
    }
    // Two frames shown, two hidden, then shown again, counted from the frame the line is made.
    EXPECT_EQ(shown, (std::vector<bool>{true, true, false, false, true}));
    // The line starts a little over half opaque. From 31/60 on the first frame to 35/60 on the
    // fifth is a gain of 1/60 a frame, and the fade goes on while the line is hidden.
    EXPECT_DOUBLE_EQ(alpha[0], 31.0 / 60);
    EXPECT_DOUBLE_EQ(alpha[4], 35.0 / 60);
}

struct ReachCase {
    const char* name;
    double dir;
    double wall_x;      // left edge of a 32-pixel wall; < 0: none
    double expect_end;  // where the line ends
    bool hits_wall;
};

TEST(SoldiersSniper, AimLineEndsAtTheFirstWallOrBeyondTheRoom) {
    // The line starts 5 px ahead of the sniper at 200. Without a wall it ends 13 px outside the
    // room: 205 + 288 = 493 against a width of 480, and 195 - 208 = -13. The left wall covers 68
    // to 100, and the line stops 2 px inside its right edge, at 98.
    const ReachCase cases[] = {
        {"wall to the right: its left edge", 1, 300, 300, true},
        {"wall to the left: its right edge, inset", -1, 68, 68 + 32 - 2, true},
        {"no wall to the right", 1, -1, 205 + 36 * 8, false},
        {"no wall to the left", -1, -1, 195 - 26 * 8, false},
    };
    for (const ReachCase& c : cases) {
        SCOPED_TRACE(c.name);
        SoldierStage s;
        s.floor(0, kRoomW);
        // The wall is 32 px wide and 40 high, and its foot rests exactly on the floor's top, so
        // nothing can pass beneath it.
        if (c.wall_x >= 0) s.solid(game::kWallParent, c.wall_x, kFloorY - 40, 2, 5);
        game::HumanEnemy* e = s.sniper(200, c.dir);
        e->alert = game::kAlertFull;
        s.step();
        game::LazerSight* l = s.line(*e);
        ASSERT_NE(l, nullptr);
        EXPECT_EQ(l->y, kFloorY - game::kAimLift) << "no player: it aims standing";
        // max_scale is the full reach in segments and carries the direction in its sign: for a
        // line to the left the end lies below x, so the scale is negative.
        EXPECT_DOUBLE_EQ(l->x + l->max_scale * game::kAimSegment, c.expect_end);
        EXPECT_EQ(l->hitwall, c.hits_wall ? c.expect_end : game::kAimNoWall);
        // Together with the first step this makes the sniper's 30 frames, so the shot has just
        // gone off. The beam has to end at the very x the aim line showed.
        s.step(29);
        const auto beams = s.all<game::PlayerLazer>(game::kPlayerLazer);
        ASSERT_EQ(beams.size(), 1u);
        EXPECT_DOUBLE_EQ(beams[0]->endx, c.expect_end);
        // The muzzle flash, plus the spark where the shot met the wall.
        EXPECT_EQ(s.world().count(game::kEffGunblaze), c.hits_wall ? 2 : 1);
    }
}

TEST(SoldiersSniper, DucksForAPlayerBelowAndAimsTwoPixelsLower) {
    SoldierStage s;
    s.floor(0, 260);
    // The second floor begins where the first ends but lies 30 px lower, which puts the player's
    // feet below the sniper's own floor with no wall between them.
    s.floor(260, kRoomW, kFloorY + 30);
    game::HumanEnemy* e = s.sniper(200, -1);
    s.player(320, kFloorY + 30);
    e->alert = game::kAlertFull;
    s.step();
    ASSERT_NE(s.line(*e), nullptr);
    EXPECT_EQ(e->body.duck, 1);
    EXPECT_EQ(e->sprite_index, e->body.duckfirespr);
    // The drop is added because y grows downward: a larger y is a lower line.
    EXPECT_EQ(s.line(*e)->y, kFloorY - game::kAimLift + game::kAimDuckDrop);
}

TEST(SoldiersSniper, LineIsCutAtAPlayerStandingInIt) {
    SoldierStage s;
    s.floor(0, kRoomW);
    game::HumanEnemy* e = s.sniper(200, 1);
    game::Player* p = s.player(300);
    e->alert = game::kAlertFull;
    s.step();
    game::LazerSight* l = s.line(*e);
    ASSERT_NE(l, nullptr);
    s.step();
    // The distance to the player is rounded to a whole pixel before it is turned into segments, so
    // the expected value must be rounded the same way. max_scale is left at the uncut reach.
    EXPECT_DOUBLE_EQ(l->image_xscale, std::round(p->x - l->x) / game::kAimSegment);
    EXPECT_GT(l->max_scale, l->image_xscale) << "the full line reaches on";
}

// --- The hit -------------------------------------------------------------------------------

struct HitCase {
    const char* name;
    double hits;
    // True costs a hit point. False is a mere touch, which still alerts the soldier and can still
    // make it recoil.
    bool hurt;
    double hitrecoil;
    double expect_hits;
    int expect_mode;
};

TEST(SoldiersHit, RecoilsOrHoldsOnAHitItSurvives) {
    const HitCase cases[] = {
        {"hurting hit", 3, true, 1, 2, game::MODE_HIT},
        {"touch", 3, false, 1, 3, game::MODE_HIT},
        {"touch without recoil", 3, false, 0, 3, game::MODE_WALK},
        {"hurting hit without recoil", 2, true, 0, 1, game::MODE_WALK},
    };
    for (const HitCase& c : cases) {
        SCOPED_TRACE(c.name);
        SoldierStage s;
        s.floor(0, kRoomW);
        game::HumanEnemy* e = s.sniper(200, 1);
        // The player stands to the left of a soldier facing right, so the facing of -1 checked
        // below can only come from the recoil turning it round.
        s.player(100);
        e->hits = c.hits;
        e->hitrecoil = c.hitrecoil;
        // Called directly with no step after it, so the speeds are read as the hit set them,
        // before gravity or slowing. The result is true while the soldier survives.
        EXPECT_TRUE(game::enemy_hit(*e, c.hurt, 1));
        EXPECT_EQ(e->hits, c.expect_hits);
        EXPECT_EQ(e->body.mode, c.expect_mode);
        EXPECT_EQ(e->alert, game::kAlertFull);
        EXPECT_EQ(e->justhit, game::kJustHit);
        if (c.expect_mode == game::MODE_HIT) {
            EXPECT_EQ(e->body.ys, game::kRecoilRise);
            EXPECT_DOUBLE_EQ(e->body.xs, game::kRecoilPush);
            EXPECT_EQ(e->dir, -1) << "faces the player";
            EXPECT_EQ(e->sprite_index, e->body.hitspr);
        }
    }
}

TEST(SoldiersHit, LastHitFlingsTheBodyAndTheGun) {
    for (double hitdir : {1.0, -1.0}) {
        SCOPED_TRACE(hitdir);
        SoldierStage s;
        s.floor(0, kRoomW);
        // Faces right for both directions of the hit, so the body's flight and its mirrored
        // picture are shown to follow hitdir and not the soldier's facing.
        game::HumanEnemy* e = s.sniper(200, 1);
        e->hits = 1;
        EXPECT_FALSE(game::enemy_hit(*e, true, hitdir));
        // The soldier is marked as destroyed but can still be asked here, since no frame has ended
        // since the hit.
        EXPECT_TRUE(e->destroyed());
        const auto bodies = s.all<game::HumanDead>(game::kHumanDead);
        ASSERT_EQ(bodies.size(), 1u);
        const game::HumanDead& b = *bodies[0];
        // Multiplying by hitdir folds both directions into one positive range. The push is random
        // within 1.2 to 1.44, so the test checks bounds and not a value.
        EXPECT_GE(b.xs * hitdir, 1.2);
        EXPECT_LE(b.xs * hitdir, 1.44);
        EXPECT_LE(b.ys, -1.3);
        EXPECT_GE(b.ys, -1.6);
        EXPECT_EQ(b.image_xscale, -hitdir);
        EXPECT_EQ(b.sprite_index, s.sprite(game::kSprEnemy1Hit));
        EXPECT_EQ(b.fragspr, s.sprite(game::kSprEnemy1Dead));
        EXPECT_DOUBLE_EQ(b.grav, game::kHumanGrav / 2);
        const auto guns = s.world().all(game::kEnemyDroppedGun);
        ASSERT_EQ(guns.size(), 1u);
        EXPECT_EQ(guns[0]->sprite_index, s.sprite(game::kSprEnemy1Gun));
        EXPECT_DOUBLE_EQ(guns[0]->speed(), 2);
        // Angles are in degrees with 90 straight up, so the throw may lean 20 to either side.
        EXPECT_GE(guns[0]->direction(), 70);
        EXPECT_LE(guns[0]->direction(), 110);
    }
}

TEST(SoldiersHit, HitDuringTheAimEndsItWithoutAShot) {
    SoldierStage s;
    s.floor(0, kRoomW);
    game::HumanEnemy* e = s.sniper(200, 1);
    game::Player* p = s.player(300);
    e->alert = game::kAlertFull;
    // Five frames into an aim of thirty: the line is out and the shot is still well away.
    s.step(5);
    ASSERT_NE(s.line(*e), nullptr);
    EXPECT_TRUE(game::enemy_hit(*e, true, -1));
    // The call itself ends the aim: the handle, the countdown and the line are all cleared before
    // another frame runs.
    EXPECT_EQ(e->myAim, rt::kNoone);
    EXPECT_EQ(e->body.enfiring, 0);
    EXPECT_TRUE(s.all<game::LazerSight>(game::kLazerSight).empty());
    s.step(2);
    EXPECT_EQ(p->hits, 3);
    EXPECT_EQ(s.world().count(game::kPlayerLazer), 0);
}

TEST(SoldiersHit, FallOutOfTheRoomKillsItAndFlingsTheBodyItsWay) {
    for (double dir : {-1.0, 1.0}) {
        SCOPED_TRACE(dir);
        SoldierStage s;
        // There is no floor, and the soldier starts 10 px below the room's bottom, so the first
        // frame kills it. Its handle is all that is kept, because the pointer does not outlast
        // that frame.
        const rt::Handle id = s.sniper(200, dir, game::kEnemy1, kRoomH + 10)->id;
        s.step();
        EXPECT_FALSE(s.world().exists(id));
        const auto bodies = s.all<game::HumanDead>(game::kHumanDead);
        ASSERT_EQ(bodies.size(), 1u);
        EXPECT_GE(bodies[0]->xs * dir, 1.2) << "flies the way the soldier faced";
        EXPECT_LE(bodies[0]->xs * dir, 1.44);
        EXPECT_EQ(bodies[0]->image_xscale, -dir) << "faces back, as after any hit";
        const auto guns = s.world().all(game::kEnemyDroppedGun);
        ASSERT_EQ(guns.size(), 1u);
        // Thrown up at 2 px a frame within 20 degrees of straight up, as after any hit (a
        // frame's gravity has slowed its rise since).
        EXPECT_LE(std::abs(guns[0]->hspeed()), 2 * std::cos(rt::degtorad(70)));
        // At 20 degrees from straight up the rise is 2 * sin(70), about 1.88 px a frame. The limit
        // of 1.5 leaves room for the one frame of gravity.
        EXPECT_LT(guns[0]->vspeed(), -1.5);
    }
}

struct BumpCase {
    const char* name;
    double hits;
    bool survives;
};

TEST(SoldiersHit, PlayerBumpHurtsAndStunsTheSoldier) {
    const BumpCase cases[] = {{"survives, stunned", 3, true}, {"last hit", 1, false}};
    for (const BumpCase& c : cases) {
        SCOPED_TRACE(c.name);
        SoldierStage s;
        s.floor(0, kRoomW);
        game::HumanEnemy* e = s.sniper(200, 1);
        e->hits = c.hits;
        // Two pixels from the soldier, with bodies 8 px wide in the sprites, so the two overlap
        // from the first frame.
        game::Player* p = s.player(202);
        const rt::Handle id = e->id;
        s.step();
        EXPECT_EQ(p->hits, 3) << "a bump costs the player nothing";
        // A killed soldier is freed at the end of the frame: ask the world by handle.
        EXPECT_EQ(s.world().exists(id), c.survives);
        EXPECT_EQ(s.world().count(game::kHumanDead), c.survives ? 0 : 1);
        // After the last hit e points to a freed soldier, so the loop has to move on before its
        // fields are read.
        if (!c.survives) continue;
        EXPECT_EQ(e->hits, c.hits - 1);
        EXPECT_GT(e->stunned, 0);
        s.step();
        EXPECT_EQ(e->body.lr, 0) << "no intents while stunned";
    }
}

// --- The controller ------------------------------------------------------------------------

struct PatrolCase {
    const char* name;
    double x, dir;
    double floor_to;  // floor from 0 to here
    double wall_x;    // a tall wall's left edge; < 0: none
    int frames;
    double expect_dir;
};

TEST(SoldiersControl, PatrolTurnsAtWallsLedgesAndRoomSides) {
    const PatrolCase cases[] = {
        {"walks on", 200, 1, kRoomW, -1, 20, 1},
        {"wall ahead", 200, 1, kRoomW, 220, 60, -1},
        {"ledge ahead", 200, 1, 220, -1, 60, -1},
        {"room's left side", 14, -1, kRoomW, -1, 40, 1},
        {"room's right side", kRoomW - 14, 1, kRoomW, -1, 40, -1},
    };
    for (const PatrolCase& c : cases) {
        SCOPED_TRACE(c.name);
        SoldierStage s;
        s.floor(0, c.floor_to);
        if (c.wall_x >= 0) s.solid(game::kWallParent, c.wall_x, kFloorY - 40, 2, 5);
        game::HumanEnemy* e = s.sniper(c.x, c.dir);
        s.step();
        // One frame moves it by exactly one run step, so the walk has no build-up of speed, and a
        // start 14 px from a room side does not yet turn it.
        EXPECT_DOUBLE_EQ(e->x, c.x + c.dir * game::kSoldierRun) << "walks at its speed";
        s.step(c.frames - 1);
        EXPECT_EQ(e->dir, c.expect_dir);
        EXPECT_EQ(e->body.mode, game::MODE_WALK) << "still on its floor";
        if (c.wall_x >= 0) {
            // The wall's own x is remembered, its left edge, and not the place where the soldier
            // turned. The stuck rule compares this value with the soldier's x to pick a side.
            EXPECT_EQ(e->lastWallX, c.wall_x);
            EXPECT_LT(e->x, c.wall_x);
        }
    }
}

TEST(SoldiersControl, FellowEnemyAheadMakesItStandThenTurn) {
    SoldierStage s;
    s.floor(0, kRoomW);
    game::HumanEnemy* e = s.sniper(200, 1);
    game::HumanEnemy* other = s.sniper(210, 1);
    // At rest the other soldier stays at 210, 10 px ahead. Walking, it would move off in the same
    // direction at the same speed.
    other->body.mode = game::MODE_REST;
    s.step();
    // The pause is drawn from 33 to 43 and has lost one frame by now. Its least value, 32, is
    // above the largest turn, 24, so the soldier turns while it is still standing and its x stays
    // put.
    EXPECT_GE(e->body.pause, 33 - 1);
    EXPECT_LE(e->body.pause, 43 - 1);
    EXPECT_GE(e->turn, 14);
    EXPECT_LE(e->turn, 24);
    const double x = e->x;
    // Copied because turn itself counts down during the steps that follow.
    const double frames_to_turn = e->turn;
    s.step(static_cast<int>(frames_to_turn) - 1);
    EXPECT_EQ(e->dir, 1);
    s.step();
    EXPECT_EQ(e->dir, -1) << "turns about once turn runs out";
    EXPECT_EQ(e->x, x) << "stood meanwhile";
}

struct StuckCase {
    const char* name;
    double last_wall_x;
    double default_dir;
    double expect_dir;
};

TEST(SoldiersControl, TwoQuickTurnsMakeItStandFacingAway) {
    // The soldier stands at 200. A last wall at 150 is to its left, so it faces right, and one at
    // 250 makes it face left. A default_dir other than 0 overrides this, even when it points
    // towards the wall, as in the last case.
    const StuckCase cases[] = {
        {"last wall to the left", 150, 0, 1},
        {"last wall to the right", 250, 0, -1},
        {"room's own facing wins", 150, -1, -1},
    };
    for (const StuckCase& c : cases) {
        SCOPED_TRACE(c.name);
        SoldierStage s;
        s.floor(0, kRoomW);
        game::HumanEnemy* e = s.sniper(200, 1);
        // Puts the count of quick turns at its limit by hand, so the rule fires on the first frame
        // with no walls needed.
        e->consWall = game::kStuckTurns;
        e->lastWallX = c.last_wall_x;
        e->default_dir = c.default_dir;
        s.step();
        EXPECT_EQ(e->consWall, 0);
        EXPECT_EQ(e->body.pause, game::kStuckPause - 1);
        EXPECT_EQ(e->dir, c.expect_dir);
        EXPECT_EQ(e->x, 200) << "stands";
    }
}

TEST(SoldiersControl, QuickTurnsBetweenCloseWallsMakeItStand) {
    SoldierStage s;
    s.floor(0, kRoomW);
    s.solid(game::kWallParent, 180, kFloorY - 40, 1, 5);
    // The first wall covers 180 to 196 and this one starts at 204, leaving a gap of 8 px centred
    // on the soldier, so it meets a wall soon after each turn.
    s.solid(game::kWallParent, 204, kFloorY - 40, 1, 5);
    game::HumanEnemy* e = s.sniper(200, 1);
    s.step(12);
    // The frame in which the pause begins is not fixed, but it falls within these 12, so fewer
    // than 12 frames of it can have been used up.
    EXPECT_GT(e->body.pause, game::kStuckPause - 12) << "stuck: it stands";
    EXPECT_EQ(e->consWall, 0);
    const double x = e->x;
    s.step(30);
    EXPECT_EQ(e->x, x);
}

TEST(SoldiersControl, SniperOutsideTheCameraWaitsThenAims) {
    SoldierStage s;
    s.floor(0, kRoomW);
    game::HumanEnemy* e = s.sniper(400, 1);
    s.gs.view.VIEW_R = 360;
    e->alert = game::kAlertFull;
    // Longer than the sniper's whole aim of 30 frames, so an aim started off camera would have
    // ended in a shot. The alert is held at kAlertHold meanwhile instead of running out.
    s.step(40);
    EXPECT_EQ(e->alert, game::kAlertHold);
    EXPECT_EQ(e->myAim, rt::kNoone);
    EXPECT_EQ(e->x, 400) << "stands ready";
    s.gs.view.VIEW_R = kRoomW;
    s.step();
    EXPECT_NE(e->myAim, rt::kNoone);
    // The aim begins in the first frame the camera reaches it and has its full length, 30 less the
    // frame just counted.
    EXPECT_EQ(e->body.enfiring, 29);
}

TEST(SoldiersControl, SniperStandsAfterItsShotThenPatrolsAgain) {
    SoldierStage s;
    s.floor(0, kRoomW);
    game::HumanEnemy* e = s.sniper(200, 1);
    e->alert = game::kAlertFull;
    s.step(30);
    EXPECT_EQ(s.world().count(game::kPlayerLazer), 1) << "fired";
    s.step(50);
    // This is frame 80 of the alert, 50 frames after the shot, and the next one drops the alert to
    // 0.
    EXPECT_EQ(e->alert, game::kAlertPatrol) << "stands while alerted";
    s.step();
    EXPECT_EQ(e->alert, 0) << "81 frames after the alert";
    const double x = e->x;
    // The pause is counted from the end of the alert and not from the shot: the 51 frames stood in
    // between have used up none of it, and the first step of the patrol comes kShotPause frames
    // from here.
    s.step(game::kShotPause - 1);
    EXPECT_EQ(e->x, x) << "the pause after its shot runs out first";
    s.step();
    EXPECT_EQ(e->x, x + game::kSoldierRun);
}

// Unalerted, a resting sniper neither aims nor walks and its reload stands still; the first
// frame that sees an alert wakes it and starts its aim.
TEST(SoldiersControl, RestingSniperSleepsUntilAlerted) {
    SoldierStage s;
    s.floor(0, kRoomW);
    game::HumanEnemy* e = s.sniper(200, 1);
    s.player(300);
    e->body.mode = game::MODE_REST;
    e->canfire = 5;
    // Far longer than a reload of 5 would need, so finding canfire unchanged shows that it is
    // frozen and not just slow.
    s.step(1000);
    EXPECT_EQ(e->myAim, rt::kNoone);
    EXPECT_EQ(e->x, 200);
    EXPECT_EQ(e->body.mode, game::MODE_REST);
    EXPECT_EQ(e->sprite_index, e->body.restspr);
    EXPECT_EQ(e->canfire, 5);
    // The reload did not run down during the rest, so it is cleared by hand to let the aim start
    // in the waking frame.
    e->canfire = 0;
    e->alert = game::kAlertFull;
    s.step();
    EXPECT_EQ(e->body.mode, game::MODE_WALK);
    EXPECT_NE(e->myAim, rt::kNoone);
}

// --- The jump markers ----------------------------------------------------------------------

struct JumpCase {
    const char* sprite;
    double dir, perc;
};

TEST(SoldiersJumpMarkers, SpriteGivesTheWayAndTheChance) {
    const JumpCase cases[] = {
        {game::kSprJumpL, -1, 90}, {game::kSprJumpL50, -1, 50}, {game::kSprJumpL25, -1, 25},
        {game::kSprJumpR, 1, 90},  {game::kSprJumpR50, 1, 50},  {game::kSprJumpR25, 1, 25},
    };
    for (const JumpCase& c : cases) {
        SCOPED_TRACE(c.sprite);
        SoldierStage s;
        s.set_default_sprite(game::kAIJumpBase, c.sprite);
        rt::Instance* base = s.world().create(game::kAIJumpBase, 64, 96);
        // No step has run: the base leaves its marker and destroys itself inside its create.
        EXPECT_TRUE(base->destroyed());
        const auto marks = s.all<game::AIJump>(game::kAIJump);
        ASSERT_EQ(marks.size(), 1u);
        EXPECT_EQ(marks[0]->dir, c.dir);
        EXPECT_EQ(marks[0]->perc, c.perc);
        // The marker takes over the base's sprite as its mask, so it covers the same area at the
        // same place.
        EXPECT_EQ(marks[0]->mask_index, s.sprite(c.sprite));
        EXPECT_EQ(marks[0]->x, 64);
        EXPECT_EQ(marks[0]->y, 96);
    }
}

TEST(SoldiersJumpMarkers, MarkerWithoutAJumpSpriteIsReported) {
    SoldierStage s;
    // A sprite that exists but is none of the six jump sprites, so the base has a picture and yet
    // no direction or chance to read from it.
    s.set_default_sprite(game::kAIJumpBase, "block");
    rt::Instance* base = s.world().create(game::kAIJumpBase, 64, 96);
    EXPECT_TRUE(base->destroyed());
    EXPECT_EQ(s.world().count(game::kAIJump), 0);
    ASSERT_EQ(s.messages.size(), 1u);
    // The report has to name the kind, so that whoever built the room can tell which object is
    // wrong.
    EXPECT_NE(s.messages[0].find("AI_jump_base"), std::string::npos);
}

}  // namespace
