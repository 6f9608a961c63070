// The sight probe: range, the after-hit window, solids, the alert voice and its owner's end.
#include "game/enemies/enemy_view.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "game/enemies/enemy_base.hpp"
#include "game/framework/sound.hpp"
#include "game/framework/state.hpp"
#include "game/kinds.hpp"
#include "game/stage/solids.hpp"
#include "runtime/headless.hpp"
#include "support/sprites.hpp"

namespace {

constexpr rt::KindId kWatcher = 9955;  // an enemy that only watches
// The cases give the player's place as an offset from this point.
constexpr double kEnemyX = 100, kEnemyY = 200;
constexpr int kLookFrames = 90;  // long enough for the probe to cross its whole reach

// Creation is left empty so that the stage decides which probe the enemy owns, and with what speed
// and direction.
class Watcher : public game::EnemyParent {
  public:
    void on_create() override {}
};

// Takes the player's kind without his behaviour, so he stays exactly where a case puts him.
class PlayerStandIn : public rt::Instance {};

// A 1200 by 400 room, all in view, with an enemy kind, the player kind and the solids.
class ProbeStage {
  public:
    // Kinds are finalised and sprites added before the world is built from them; the state is
    // bound before the sounds are set up. The room and view sizes come last, as they are fields of
    // the finished world.
    ProbeStage() {
        game::register_enemy_base_kinds(kinds_);
        game::register_solid_kinds(kinds_);
        kinds_.add<Watcher>(kWatcher, "watcher", game::kEnemyParent);
        kinds_.add<PlayerStandIn>(game::kPlayer, "player", rt::kNone);
        std::string err;
        EXPECT_TRUE(kinds_.finalise(err)) << err;
        // The probe's pictures are registered under the game's own names, as small 4 by 4 masks.
        add_sprite(1, game::kSprView, 4, 4);
        add_sprite(2, game::kSprView3, 4, 4);
        add_sprite(3, "test_player", 10, 20);
        add_sprite(4, "test_block", 8, 40);
        h_ = std::make_unique<rt::Headless>(kinds_, sprites_, 360, 202, false);
        game::bind_state(world(), gs_);
        game::init_voices(gs_.sound);
        game::voice_stage_init(gs_.sound);
        world().set_room_size(1200, 400);
        // The view is widened to the whole room, so an enemy is out of view only where a case
        // moves the view.
        world().view.w = 1200;
        world().view.h = 400;
    }
    // A sprite whose mask is the whole frame, centred on its origin.
    void add_sprite(rt::SpriteId id, const std::string& name, int w, int h) {
        EXPECT_TRUE(sprites_.add(test::make_sprite(id, name, w, h, w / 2, h / 2)));
    }
    rt::World& world() { return h_->world(); }

    // An enemy facing right with a horizontal probe of speed 6, as the soldiers make.
    game::EnemyParent* watcher(double dir = 1) {
        auto* e = world().create_as<game::EnemyParent>(kWatcher, kEnemyX, kEnemyY);
        e->dir = dir;
        auto* p = world().create_as<game::EnemyView>(game::kEnemyView, kEnemyX, kEnemyY);
        // The link runs both ways by handle: the probe reaches its owner through `parent`, and the
        // enemy and the cases reach the probe through `myView`.
        p->parent = e->id;
        p->spd = 6;
        // The sign of `dir` turns the flight: 6 px a frame to the right for 1, to the left for -1.
        p->set_hspeed(6 * dir);
        e->myView = p->id;
        return e;
    }
    void player(double x, double y) {
        // The sprite gives the player a mask to be met by the probe: 10 by 20 px around his
        // position.
        world().create(game::kPlayer, x, y)->sprite_index = sprites_.find("test_player");
        // The game state keeps the player's position apart from the instance, so both are set and
        // must agree.
        gs_.stage.play_x = x;
        gs_.stage.play_y = y;
    }
    void solid(rt::KindId kind, double x) {
        // The block is 40 px high around its origin, so at y 180 it covers 160 to 200. The probe's
        // mask, 198 to 202, runs into its lower end.
        world().create(kind, x, kEnemyY - 20)->sprite_index = sprites_.find("test_block");
    }
    void step(int frames = 1) { h_->step(frames); }
    game::GameState gs_;

  private:
    rt::KindRegistry kinds_;
    rt::SpriteRegistry sprites_;
    // Declared after the registries and the state, so the world is torn down before them.
    std::unique_ptr<rt::Headless> h_;
};

// The range of 250 hides a player at 300 until the after-hit window is open. The window lifts that
// limit but not the probe's own reach, and it does not let the enemy see behind itself. A range of
// 0 means no limit.
TEST(EnemyView, SeesThePlayerWithinRangeOrDuringTheAfterHitWindow) {
    struct Case {
        const char* name;
        double player_dx, player_dy;  // from the enemy
        double window;                // after-hit window left
        double range;                 // the owner's player_range
        bool aimed;                   // a probe made by enemy_view_create, aimed at the player
        double view_x;                // left edge of the view
        bool alerted;
        // The default lets the rows with a normal mask leave this value out.
        bool no_mask = false;  // its mask sprite is missing: it tests its position
    };
    const Case cases[] = {
        {"200 ahead", 200, 0, 0, 250, false, 0, true},
        {"300 ahead", 300, 0, 0, 250, false, 0, false},
        {"300 ahead, just hit", 300, 0, 240, 250, false, 0, true},
        {"600 ahead, just hit: beyond the reach", 600, 0, 240, 250, false, 0, false},
        {"400 ahead, no range limit", 400, 0, 0, 0, false, 0, true},
        {"200 behind", -200, 0, 240, 250, false, 0, false},
        {"up and ahead, aimed probe", 150, -120, 0, 250, true, 0, true},
        {"enemy outside the view", 200, 0, 240, 250, false, 150, false},
        {"200 ahead, probe without a mask", 200, 0, 0, 250, false, 0, true, true},
        {"300 ahead, probe without a mask", 300, 0, 0, 250, false, 0, false, true},
    };
    for (const Case& c : cases) {
        ProbeStage s;
        game::EnemyParent* e = nullptr;
        if (c.aimed) {
            e = s.world().create_as<game::EnemyParent>(kWatcher, kEnemyX, kEnemyY);
            // Set before the probe is made, so that enemy_view_create() sees it. The player is
            // placed only later, so the aim cannot rest on where he stood at creation.
            e->viewtrackvert = 1;
            ASSERT_NE(game::enemy_view_create(*e), nullptr);
            EXPECT_TRUE(s.world().exists(e->myView));
        } else {
            e = s.watcher();
        }
        if (c.no_mask) s.world().find(e->myView)->sprite_index = rt::kNone;
        e->player_alert = c.window;
        e->player_range = c.range;
        // With the left edge at 150 the enemy at x 100 is out of view while the player at 300 is
        // in it; even an open window then gives no alert.
        s.world().view.x = c.view_x;
        s.player(kEnemyX + c.player_dx, kEnemyY + c.player_dy);
        s.step(kLookFrames);
        EXPECT_EQ(e->alert, c.alerted ? game::kAlertFull : 0) << c.name;
    }
}

TEST(EnemyView, SolidsBlockTheSight) {
    for (rt::KindId kind : {game::kWallParent, game::kPlatformBase}) {
        ProbeStage s;
        game::EnemyParent* e = s.watcher();
        // The open window rules out the range as the reason for a missed sight. The block stands
        // halfway, at x 200, with the player at 300.
        e->player_alert = 240;
        s.solid(kind, kEnemyX + 100);
        s.player(kEnemyX + 200, kEnemyY);
        s.step(kLookFrames);
        EXPECT_EQ(e->alert, 0) << "solid kind " << kind;
    }
}

// An enemy whose alert still stands at 300 is raised to full again without a word; only a rise
// from 0 speaks.
TEST(EnemyView, AlertVoicePlaysOnlyWhenTheAlertRisesFromZero) {
    struct Case {
        double alert_before;
        int voice_lines;
    };
    for (const Case& c : {Case{0, 1}, Case{300, 0}}) {
        ProbeStage s;
        game::EnemyParent* e = s.watcher();
        e->alert = c.alert_before;
        s.player(kEnemyX + 100, kEnemyY);
        int lines = 0;
        for (int f = 0; f < kLookFrames; ++f) {
            // One frame at a time, because the gap only tells that a line has started since it was
            // last cleared.
            s.step();
            // A line starts the voice gap; opening it again lets any further line through.
            if (s.gs_.sound.can_play_voice > 0) ++lines;
            s.gs_.sound.can_play_voice = 0;
        }
        EXPECT_EQ(e->alert, game::kAlertFull) << "alert before " << c.alert_before;
        EXPECT_EQ(lines, c.voice_lines) << "alert before " << c.alert_before;
    }
}

TEST(EnemyView, RemovesItselfOnceItsOwnerIsGone) {
    ProbeStage s;
    game::EnemyParent* e = s.watcher();
    // The handle is copied while the owner lives, as the probe has to be looked up after the owner
    // is destroyed.
    const rt::Handle probe = e->myView;
    s.player(kEnemyX + 100, kEnemyY);
    s.step();
    ASSERT_TRUE(s.world().exists(probe));
    s.world().destroy(e);
    // Destroying the owner does not take the probe along at once; the probe is gone after the next
    // step.
    s.step();
    EXPECT_FALSE(s.world().exists(probe));
}

// No player is placed, so nothing cuts a flight short. At 6 px a frame a reach of 60 takes about
// 10 frames, and 40 frames hold several flights.
TEST(EnemyView, RestartsAtTheOwnerAfterItsReach) {
    ProbeStage s;
    game::EnemyParent* e = s.watcher();
    auto* p = s.world().find_as<game::EnemyView>(e->myView);
    p->maxDist = 60;
    double furthest = 0;
    for (int f = 0; f < 40; ++f) {
        s.step();
        furthest = std::max(furthest, p->x - kEnemyX);
        EXPECT_LE(p->travelled, p->maxDist);
    }
    // One step of 6 px is allowed on either side of the reach: past 66 the probe flew too far, and
    // short of 54 it turned back early or never flew.
    EXPECT_LE(furthest, 60 + 6);
    EXPECT_GE(furthest, 54);
}

}  // namespace
