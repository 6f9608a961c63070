// The enemy base: the damage step, the begin step's shield flash and burst timer, the life bar
// and the thrown-off gun.
#include "game/enemies/enemy_base.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/combat/explosions.hpp"
#include "game/framework/sound.hpp"
#include "game/framework/state.hpp"
#include "game/kinds.hpp"
#include "runtime/headless.hpp"

namespace {

// Checks the enemy base through TestEnemy, whose empty on_create leaves the fields at their
// defaults, so a case sets just what it needs. Some tests call a game function directly and read
// its result; others step the world and record a field after each frame. The fixture's open()
// builds the world with or without drawing, and LifeBarPixels turns drawing on to read pixels
// back. The world and the sound checks share gs_.
constexpr rt::KindId kTestEnemy = 9950;  // an enemy kind that sets nothing of its own
constexpr rt::KindId kThrower = 9951;    // throws one gun in its first step
constexpr double kEps = 1e-9;

class TestEnemy : public game::EnemyParent {
  public:
    void on_create() override {}
};

// Throws a gun with the given motion in its first step, as a dying body does.
class Thrower : public rt::Instance {
  public:
    double vspeed0 = 0, gravity0 = 0;
    rt::Handle gun = rt::kNoone;
    void on_step() override {
        if (gun != rt::kNoone) return;
        rt::Instance* g = world().create(game::kEnemyDroppedGun, x, y);
        g->set_vspeed(vspeed0);
        g->gravity = gravity0;
        gun = g->id;
    }
};

class EnemyBase : public ::testing::Test {
  protected:
    // Kept apart from SetUp so that LifeBarPixels can ask for drawing. The explosion kinds are
    // registered because the damage step creates a blast when an enemy ends, and kinds have to be
    // added before finalise.
    void open(bool graphics) {
        game::register_enemy_base_kinds(kinds_);
        game::register_explosion_kinds(kinds_);
        kinds_.add<TestEnemy>(kTestEnemy, "test_enemy", game::kEnemyParent);
        kinds_.add<Thrower>(kThrower, "thrower", rt::kNone);
        std::string err;
        ASSERT_TRUE(kinds_.finalise(err)) << err;
        h_ = std::make_unique<rt::Headless>(kinds_, sprites_, 360, 202, graphics);
        game::bind_state(world(), gs_);
        game::init_voices(gs_.sound);
        world().report = [this](const std::string& m) { messages_.push_back(m); };
    }
    void SetUp() override { open(false); }
    rt::World& world() { return h_->world(); }
    game::EnemyParent* enemy(double x, double y) {
        return world().create_as<game::EnemyParent>(kTestEnemy, x, y);
    }

    rt::KindRegistry kinds_;
    rt::SpriteRegistry sprites_;
    game::GameState gs_;
    std::unique_ptr<rt::Headless> h_;
    std::vector<std::string> messages_;
};

// The hit is taken off first, so an enemy with 1 hit reaches 0 and goes, while one with 2 stays at
// 1. The offsets place the blast: 100 + 5 and 80 - 10 give (105, 70).
TEST_F(EnemyBase, DamageStepTakesAHitAndExplodesAtZero) {
    struct Case {
        double hits, exp_size, offx, offy;
        bool gone;
        int sound;  // explosion sound id expected, -1 none
    };
    const Case cases[] = {
        {1, 16, 0, 0, true, game::SFX_EXPLOSION_SMALL},
        {1, 32, 5, -10, true, game::SFX_EXPLOSION_LARGE},
        {2, 16, 0, 0, false, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("hits " + std::to_string(c.hits) + " size " + std::to_string(c.exp_size));
        // Assigns over the same object that open() bound to the world, which clears the sound
        // lockout left by an earlier case's explosion.
        gs_ = game::GameState{};
        game::EnemyParent* e = enemy(100, 80);
        e->hits = c.hits;
        e->exp_offsetx = c.offx;
        e->exp_offsety = c.offy;
        EXPECT_EQ(game::enemy_hit_process(*e, static_cast<int>(c.exp_size)), c.gone);
        EXPECT_EQ(e->alert, game::kAlertFull);
        EXPECT_EQ(e->hits, c.hits - 1);
        EXPECT_EQ(world().exists(e->id), !c.gone);
        const std::vector<rt::Instance*> blasts = world().all(game::kExploder);
        ASSERT_EQ(blasts.size(), c.gone ? 1u : 0u);
        if (c.gone) {
            EXPECT_EQ(blasts[0]->x, 100 + c.offx);
            EXPECT_EQ(blasts[0]->y, 80 + c.offy);
            // Stays inside the branch because the surviving case has sound -1, which is no valid
            // index.
            EXPECT_EQ(gs_.sound.sfx_playing[c.sound], game::kSfxLockoutFrames);
        }
        EXPECT_EQ(gs_.sound.sfx_playing[game::SFX_ENEMY_HIT], 0);  // the damage step is silent
        EXPECT_EQ(gs_.sound.can_play_voice, 0);
        for (rt::Instance* i : world().all_instances()) world().destroy(i);
    }
}

// Starting from 2 shows that the shield's -2 replaces a flash already running, which does not come
// back afterwards. Eleven steps leave two after the ninth to see that the field stays at 0.
TEST_F(EnemyBase, ShieldFlashHoldsTheShieldStateNineFramesThenClears) {
    for (double flash_before : {0.0, 2.0}) {
        game::EnemyParent* e = enemy(50, 50);
        e->hiteffect = flash_before;
        e->shieldeffect = game::kShieldFlashFrames;  // one hit on the shield
        std::vector<double> trace;
        for (int f = 0; f < 11; ++f) {
            h_->step();
            trace.push_back(e->hiteffect);
        }
        const std::vector<double> want = {-2, -2, -2, -2, -2, -2, -2, -2, -2, 0, 0};
        EXPECT_EQ(trace, want) << "flash before " << flash_before;
        world().destroy(e);
    }
}

// Within a burst the shots are bulletbatchdiffmax + 1 steps apart, and the reload counts from the
// burst's last shot. A loaded burst of 5 gives 1, 3, 5, 7, 9, then 9 + 60 = 69. With bulletbatch 1
// a reload follows each shot, so they come 30 apart.
TEST_F(EnemyBase, BurstTimerReleasesShotsByItsCounters) {
    struct Case {
        const char* name;
        double bulletbatch, diffmax, canfiremax, batchleft;
        std::vector<int> shots;  // begin steps (1-based) in which a shot is due, up to 140
    };
    const Case cases[] = {
        // From the base's defaults no shots are left, so the first burst is one shot and
        // the full bursts follow the reload.
        {"defaults", 5, 1, 60, 0, {1, 61, 63, 65, 67, 69, 129, 131, 133, 135, 137}},
        {"burst loaded", 5, 1, 60, 5, {1, 3, 5, 7, 9, 69, 71, 73, 75, 77, 137, 139}},
        {"single shots", 1, 0, 30, 0, {1, 31, 61, 91, 121}},
    };
    for (const Case& c : cases) {
        game::EnemyParent* e = enemy(50, 50);
        e->auto_batchfire = 1;
        e->bulletbatch = c.bulletbatch;
        e->bulletbatchdiffmax = c.diffmax;
        e->canfiremax = c.canfiremax;
        e->bulletbatchleft = c.batchleft;
        std::vector<int> shots;
        for (int f = 1; f <= 140; ++f) {
            h_->step();
            // The test does not reset the flag, so one left up for a second frame would appear as
            // an extra entry in the list.
            if (e->auto_canfire == 1) shots.push_back(f);
        }
        EXPECT_EQ(shots, c.shots) << c.name;
        world().destroy(e);
    }
}

// The edges belong to the box: x 100 counts, 99.5 does not. The enemies are all made before a
// single call, which must return 4, the number of cases marked woken.
TEST_F(EnemyBase, AreaAlertWakesEveryEnemyInItsBoxWithoutAVoice) {
    struct Case {
        const char* name;
        double x, y;
        bool shielded, destroyed, woken;
    };
    // The box runs from (100, 50) to (200, 120); the corners are given in reverse order.
    const Case cases[] = {
        {"inside", 150, 80, false, false, true},
        {"on the left edge", 100, 80, false, false, true},
        {"on the bottom right corner", 200, 120, false, false, true},
        {"just left of it", 99.5, 80, false, false, false},
        {"just below it", 150, 120.5, false, false, false},
        {"shielded inside", 150, 80, true, false, true},
        {"destroyed inside", 150, 80, false, true, false},
    };
    std::vector<game::EnemyParent*> made;
    for (const Case& c : cases) {
        game::EnemyParent* e = enemy(c.x, c.y);
        e->shielded = c.shielded ? 1 : 0;
        if (c.destroyed) world().destroy(e);
        // The destroyed enemy is stored too, so that index i means the same case in made and in
        // cases.
        made.push_back(e);
    }
    int want = 0;
    for (const Case& c : cases) want += c.woken ? 1 : 0;
    EXPECT_EQ(game::alert_enemies(world(), 200, 120, 100, 50), want);
    for (size_t i = 0; i < made.size(); ++i)
        EXPECT_EQ(made[i]->alert, cases[i].woken ? game::kAlertFull : 0) << cases[i].name;
    EXPECT_EQ(gs_.sound.can_play_voice, 0);  // woken without the alert voice
}

// auto_batchfire is left untouched. With a reload of 10, thirty steps would be enough for several
// shots if the timer ran.
TEST_F(EnemyBase, BurstTimerIsIdleUnlessSwitchedOn) {
    game::EnemyParent* e = enemy(50, 50);
    e->bulletbatch = 3;
    e->canfiremax = 10;
    h_->step(30);
    EXPECT_EQ(e->auto_canfire, 0);
    EXPECT_EQ(e->canfire, 0);
}

// A bar needs lifebar set, a record above zero and fewer hits than that record. The fill is width
// times hits over record, 16 * 2 / 4 = 8, and stops at 0; a shield fills the whole width with
// frame 4. Width 17 puts both ends one pixel further out than 16.
TEST_F(EnemyBase, LifeBarShowsOnlyAfterALossOfRecordedFullHits) {
    struct Case {
        const char* name;
        double lifebar, orig, hits, width, shielded;
        bool shown;
        double left, fill, right_cap;
        int frame;
    };
    // The enemy stands at (100, 50) with the bar 12 pixels above it.
    const Case cases[] = {
        {"full hits", 1, 4, 4, 16, 0, false, 0, 0, 0, 0},
        {"made after the first frame", 1, 0, 2, 16, 0, false, 0, 0, 0, 0},
        {"made late, hits below zero", 1, 0, -1, 16, 0, false, 0, 0, 0, 0},
        {"bad record", 1, -3, -5, 16, 0, false, 0, 0, 0, 0},
        {"no bar", 0, 4, 2, 16, 0, false, 0, 0, 0, 0},
        {"half", 1, 4, 2, 16, 0, true, 92, 8, 100, 3},
        {"hits below zero", 1, 4, -2, 16, 0, true, 92, 0, 100, 3},
        {"shielded", 1, 4, 1, 16, 1, true, 92, 16, 100, 4},
        {"odd width", 1, 3, 2, 17, 0, true, 91, 17.0 * 2 / 3, 101, 3},
    };
    for (const Case& c : cases) {
        game::EnemyParent* e = enemy(100, 50);
        e->lifebar = c.lifebar;
        e->lifebar_orig = c.orig;
        e->hits = c.hits;
        e->lifebar_w = c.width;
        e->lifebar_offy = 12;
        e->shielded = c.shielded;
        const game::LifebarLayout l = game::enemy_lifebar_layout(*e);
        EXPECT_EQ(l.shown, c.shown) << c.name;
        if (l.shown) {
            EXPECT_EQ(l.left, c.left) << c.name;
            EXPECT_EQ(l.top, 38) << c.name;
            EXPECT_NEAR(l.fill, c.fill, kEps) << c.name;
            EXPECT_EQ(l.right_cap, c.right_cap) << c.name;
            EXPECT_EQ(l.fill_frame, c.frame) << c.name;
        }
        world().destroy(e);
    }
}

// The bar as drawn: its back, fill and shield frames are three flat colours, the caps clear.
class LifeBarPixels : public EnemyBase {
  protected:
    // Replaces the base SetUp instead of extending it, because open() registers the kinds and is
    // to run once, with drawing on.
    void SetUp() override {
        open(true);
        rt::Graphics& g = *h_->graphics();
        g.set_display_surface_size(360, 202);
        world().view.enabled = world().view.visible = true;
        const std::vector<Colour> frames = {kClear, kBack, kClear, kFill, kShield};
        std::vector<uint8_t> rgba;
        // Pixels are laid out row by row, so each of the 3 rows passes through the five frames: 5
        // * 8 = 40 pixels, the sheet's width. Frame order matters: 3 is the fill and 4 the shield,
        // as the layout test expects.
        for (int row = 0; row < 3; ++row)
            for (const Colour& f : frames)
                for (int col = 0; col < 8; ++col) rgba.insert(rgba.end(), f.begin(), f.end());
        rt::SpriteInfo s;
        s.id = 500;
        s.name = game::kSprHealthBar;
        s.width = 8;
        s.height = 3;
        s.sheet = g.add_sheet_rgba(rgba, 40, 3);
        ASSERT_GE(s.sheet, 0);
        for (int f = 0; f < 5; ++f) s.frames.push_back({f * 8, 0});
        ASSERT_TRUE(sprites_.add(s));
    }
    using Colour = std::vector<uint8_t>;
    const Colour kClear{0, 0, 0, 0}, kBack{0, 0, 255, 255}, kFill{0, 255, 0, 255},
        kShield{255, 255, 0, 255};

    rt::Rgb at(int x, int y) {
        rt::Rgb c;
        uint8_t a = 0;
        EXPECT_TRUE(h_->pixel(x, y, c, a));
        return c;
    }
};

// lifebar_w keeps its default here. Half the hits fill from 92 up to 100, so x 93 shows the fill
// and 104 the back. The bar's three rows start at y 38, so 39 is the middle one, and x 108 lies
// beyond the bar.
TEST_F(LifeBarPixels, FillCoversItsShareOfTheBack) {
    struct Case {
        const char* name;
        double orig, hits;
        rt::Rgb left_part, right_part;  // at x 93 and 104 of a bar spanning 92..106
    };
    const rt::Rgb back{0, 0, 255}, fill{0, 255, 0}, none{0, 0, 0};
    const Case cases[] = {
        {"half", 4, 2, fill, back},
        {"made after the first frame", 0, 2, none, none},
    };
    for (const Case& c : cases) {
        game::EnemyParent* e = enemy(100, 50);
        e->lifebar = 1;
        e->lifebar_orig = c.orig;
        e->hits = c.hits;
        e->lifebar_offy = 12;
        h_->step();
        EXPECT_EQ(at(93, 39), c.left_part) << c.name;
        EXPECT_EQ(at(104, 39), c.right_part) << c.name;
        EXPECT_EQ(at(108, 39), none) << c.name;
        world().destroy(e);
    }
}

TEST_F(EnemyBase, DroppedGunNeverFallsFasterThanItsCap) {
    struct Case {
        const char* name;
        double vspeed, gravity;
        bool thrown_in_a_step;  // made during a frame, so it moves once before its first step
    };
    const Case cases[] = {
        {"thrown up between frames", -4, 0.25, false},
        {"thrown in a step just under the cap", 2.9, 0.5, true},
        {"thrown in a step faster than the cap", 6, 0.3, true},
    };
    for (const Case& c : cases) {
        rt::Handle gun = rt::kNoone;
        if (c.thrown_in_a_step) {
            auto* t = world().create_as<Thrower>(kThrower, 100, 100);
            t->vspeed0 = c.vspeed;
            t->gravity0 = c.gravity;
            h_->step();
            gun = t->gun;
            world().destroy(t);
        } else {
            rt::Instance* g = world().create(game::kEnemyDroppedGun, 100, 100);
            g->set_vspeed(c.vspeed);
            g->gravity = c.gravity;
            gun = g->id;
        }
        // Rising frames give negative differences and leave this at 0, so it measures the fall
        // alone.
        double fastest = 0;
        // For a gun thrown in a step the start is the throw point, so that its move in that same
        // frame is measured too. The other gun has not moved yet.
        double last_y = c.thrown_in_a_step ? 100 : world().find(gun)->y;
        // The step comes last, so find is used on a gun just seen to exist. The limit of 200
        // frames ends the loop if the gun does not leave.
        for (int f = 0; f < 200 && world().exists(gun); ++f) {
            const double y = world().find(gun)->y;
            fastest = std::max(fastest, y - last_y);
            last_y = y;
            h_->step();
        }
        EXPECT_LE(fastest, game::kDroppedGunMaxFall + kEps) << c.name;
        // The check above would accept a gun that falls too slowly; this one requires the cap to
        // be reached.
        EXPECT_NEAR(fastest, game::kDroppedGunMaxFall, kEps) << c.name;
        EXPECT_FALSE(world().exists(gun)) << c.name << ": still there once out of the room";
    }
}

}  // namespace
