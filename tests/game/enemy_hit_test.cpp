// The hit entry: shields, touches, the kinds' routines and the default path, the sound and
// voice after a routine, and hits on enemies that are already gone.
#include "game/enemies/enemy_hit.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/combat/explosions.hpp"
#include "game/enemies/enemy_base.hpp"
#include "game/enemies/enemy_view.hpp"
#include "game/framework/sound.hpp"
#include "game/framework/state.hpp"
#include "game/kinds.hpp"
#include "runtime/headless.hpp"

namespace {

// Test kinds: one without a routine, one with a routine for hurting hits, a child of that one
// (no row of its own), one whose routine takes every hit, and a kind that hits in its step.
constexpr rt::KindId kPlain = 9970, kRoutine = 9971, kRoutineChild = 9972, kEveryHit = 9973,
                     kHitter = 9974;

// One class serves all four test kinds, so a difference in outcome between them comes from what is
// registered for the kind, not from the class. The empty creation hook leaves the set-up to the
// cases.
class TestEnemy : public game::EnemyParent {
  public:
    void on_create() override {}
};

// What the routines saw, reset by every stage.
struct RoutineLog {
    // Counts touches as well as hurting hits; `hurts` keeps the flag of each call in order.
    int calls = 0;
    std::vector<bool> hurts;
};
// Global because the routine is a plain function with no stage to write to. The stage's
// constructor clears it, so a case has to build its stage before it counts calls.
RoutineLog routine_log;

// A kind's own hit: one hit off, destroyed without an explosion at 0.
void routine_hit(game::EnemyParent& e, bool hurt) {
    ++routine_log.calls;
    // Logged before the enemy can be destroyed below, so a killing hit is counted too.
    routine_log.hurts.push_back(hurt);
    // With 2 hits a hurting hit leaves 1 and the enemy stays; with 1 it leaves 0 and the enemy
    // goes. A touch takes nothing off.
    if (hurt) e.hits -= 1;
    if (e.hits <= 0) e.world().destroy(&e);
}

// Hits its target twice in one step, then writes and reads its fields as a melee blow does.
class Hitter : public rt::Instance {
  public:
    // A handle, looked up anew in every step, so no pointer is kept from one frame to the next.
    rt::Handle target = rt::kNoone;
    // Each step that finds its target adds three entries: the two hit results, then whether any
    // hits are left.
    std::vector<bool> still_there;
    void on_step() override {
        game::EnemyParent* e = game::as_enemy(world().find(target));
        // Once the target can no longer be found, the step ends before it logs anything, so the
        // log stops growing.
        if (!e) return;
        still_there.push_back(game::enemy_hit(*e, true, 1));
        // The reference is used again without a new lookup, though the first blow may have
        // destroyed the enemy. This and the write to `stunned` need the instance to stay in memory
        // until the step is over.
        still_there.push_back(game::enemy_hit(*e, true, 1));
        e->stunned = 30;
        still_there.push_back(e->hits > 0);
    }
};

// A small world with the test kinds, a game state of its own and a list of the reported messages.
// The cases act through enemy_hit() and then read the enemy, the routine log and the sound state.
class HitStage {
  public:
    HitStage() {
        game::register_enemy_base_kinds(kinds_);
        game::register_explosion_kinds(kinds_);
        kinds_.add<TestEnemy>(kPlain, "plain_enemy", game::kEnemyParent);
        kinds_.add<TestEnemy>(kRoutine, "routine_enemy", game::kEnemyParent);
        // Its parent is kRoutine, yet no routine is registered for it: this is the kind that shows
        // a routine is not inherited.
        kinds_.add<TestEnemy>(kRoutineChild, "routine_child", kRoutine);
        kinds_.add<TestEnemy>(kEveryHit, "every_hit_enemy", game::kEnemyParent);
        kinds_.add<Hitter>(kHitter, "hitter", rt::kNone);
        // Routines go in after their kinds are added, as a kind the registry does not know is
        // refused, and before finalise(). Without a fourth argument the routine runs for hurting
        // hits only.
        EXPECT_TRUE(game::register_enemy_hit(kinds_, kRoutine, routine_hit));
        EXPECT_TRUE(
            game::register_enemy_hit(kinds_, kEveryHit, routine_hit, game::HitRuns::kEveryHit));
        std::string err;
        EXPECT_TRUE(kinds_.finalise(err)) << err;
        h_ = std::make_unique<rt::Headless>(kinds_, sprites_, 360, 202, false);
        // Ties this stage's `gs` to its world, so the sounds a hit starts can be read back from
        // `gs` by hit_sound() and voice().
        game::bind_state(world(), gs);
        game::init_voices(gs.sound);
        game::voice_stage_init(gs.sound);
        // The callback holds `this`, so the stage must stay where it was built for as long as its
        // world can report.
        world().report = [this](const std::string& m) { messages.push_back(m); };
        routine_log = RoutineLog{};
    }
    rt::World& world() { return h_->world(); }
    void step(int frames = 1) { h_->step(frames); }
    // An enemy of `kind` at (100, 80) with `hits`, owning a probe.
    game::EnemyParent* enemy(rt::KindId kind, double hits) {
        auto* e = world().create_as<game::EnemyParent>(kind, 100, 80);
        // Set after creation, so the case's number is the one that counts.
        e->hits = hits;
        // The view's handle ends up in `myView`, which probe() reads, so a failure here would
        // leave the sight checks with nothing to look at.
        EXPECT_NE(game::enemy_view_create(*e), nullptr);
        return e;
    }
    game::EnemyView* probe(game::EnemyParent& e) {
        return world().find_as<game::EnemyView>(e.myView);
    }
    int explosions() { return world().count(game::kExploder); }
    bool hit_sound() { return gs.sound.sfx_playing[game::SFX_ENEMY_HIT] > 0; }
    // The field holds the gap after a voice line, in spite of its name: above 0 means that a line
    // has just started.
    bool voice() { return gs.sound.can_play_voice > 0; }

    game::GameState gs;
    std::vector<std::string> messages;

  private:
    rt::KindRegistry kinds_;
    rt::SpriteRegistry sprites_;
    // Declared last and so destroyed first, while the registries, the game state and the message
    // list still exist.
    std::unique_ptr<rt::Headless> h_;
};

// A routine for a kind that is not registered, or an empty one, is a fault that stops the
// start-up naming the kind; the routine given is kept with its registry only.
TEST(EnemyHit, RegistrationRejectsNoKindAndNoRoutine) {
    struct Case {
        rt::KindId kind;
        game::EnemyHitRoutine routine;
        const char* named;
    };
    // Each registry below adds kPlain as its only test kind. So -1 and kRoutine fail for the kind,
    // and kPlain fails only for its empty routine.
    const Case cases[] = {
        {-1, routine_hit, "-1"},
        {kRoutine, routine_hit, "not registered"},
        {kPlain, game::EnemyHitRoutine{}, "plain_enemy"},
    };
    for (const Case& c : cases) {
        rt::KindRegistry kinds;
        game::register_enemy_base_kinds(kinds);
        kinds.add<TestEnemy>(kPlain, "plain_enemy", game::kEnemyParent);
        // The refusal shows twice: here in the return value, and again in finalise(), so a caller
        // that ignores the result still cannot start.
        EXPECT_FALSE(game::register_enemy_hit(kinds, c.kind, c.routine)) << c.named;
        std::string err;
        EXPECT_FALSE(kinds.finalise(err)) << c.named;
        EXPECT_NE(err.find(c.named), std::string::npos) << err;
    }
    // A registry that gave kPlain a routine leaves the next registry without one.
    {
        // The inner scope ends this registry before the next one is made; a routine kept in a
        // global table would outlive it and show up below.
        rt::KindRegistry kinds;
        kinds.add<TestEnemy>(kPlain, "plain_enemy", rt::kNone);
        EXPECT_TRUE(game::register_enemy_hit(kinds, kPlain, routine_hit));
    }
    rt::KindRegistry next;
    next.add<TestEnemy>(kPlain, "plain_enemy", rt::kNone);
    EXPECT_EQ(game::game_data(std::as_const(next), kPlain), nullptr);
}

// The shield is tested ahead of every routine, even one that takes every hit. With 1 hit left, a
// blow that got through would kill.
TEST(EnemyHit, ShieldedEnemyOnlyFlashesItsShield) {
    for (rt::KindId kind : {kPlain, kRoutine, kEveryHit}) {
        HitStage s;
        game::EnemyParent* e = s.enemy(kind, 1);
        e->shielded = 1;
        // An odd reach serves as a marker: a hit that gets past the shield would set it back to
        // the game's own value.
        s.probe(*e)->maxDist = 220;
        EXPECT_TRUE(game::enemy_hit(*e, true, -1));
        EXPECT_EQ(e->shieldeffect, game::kShieldFlashFrames) << kind;
        EXPECT_EQ(e->hits, 1) << kind;
        EXPECT_EQ(e->alert, 0) << kind;
        EXPECT_EQ(e->player_alert, 0) << kind;
        EXPECT_EQ(e->hitdir, 0) << kind;
        EXPECT_EQ(e->hiteffect, 0) << kind;
        EXPECT_EQ(s.probe(*e)->maxDist, 220) << kind;
        EXPECT_EQ(routine_log.calls, 0) << kind;
        EXPECT_FALSE(s.hit_sound()) << kind;
        EXPECT_FALSE(s.voice()) << kind;
        // The hit itself only starts the shield's timer and `hiteffect` is still 0; the flash
        // state appears with the next step.
        s.step();
        EXPECT_EQ(e->hiteffect, game::kShieldFlashState) << kind;
    }
}

// The shield holds at 10 px above the room's bottom edge, even with 0 hits, but not at 2 px below
// it. Otherwise a shielded enemy that fell out of the room could never be removed.
TEST(EnemyHit, ShieldDoesNotHoldBelowTheRoom) {
    struct Case {
        double y_below_bottom;
        bool gone;
    };
    for (const Case& c : {Case{2, true}, Case{-10, false}}) {
        HitStage s;
        game::EnemyParent* e = s.enemy(kPlain, 0);  // a fall sets the hits to 0 first
        e->shielded = 1;
        e->y = s.world().room_height + c.y_below_bottom;
        EXPECT_EQ(game::enemy_hit(*e, true, e->dir), !c.gone) << c.y_below_bottom;
        EXPECT_EQ(s.world().exists(e->id), !c.gone) << c.y_below_bottom;
    }
}

// A touch is a hit with `hurt` false: it alerts the enemy and records the direction, but takes no
// hits, and starts no flash, sound or voice.
TEST(EnemyHit, TouchOpensTheWindowAndRunsOnlyEveryHitRoutines) {
    struct Case {
        rt::KindId kind;
        int routine_calls;
    };
    for (const Case& c : {Case{kPlain, 0}, Case{kRoutine, 0}, Case{kEveryHit, 1}}) {
        HitStage s;
        game::EnemyParent* e = s.enemy(c.kind, 3);
        s.probe(*e)->maxDist = 220;  // a room shortened its sight
        EXPECT_TRUE(game::enemy_hit(*e, false, -1));
        EXPECT_EQ(e->player_alert, game::kAfterHitWindow) << c.kind;
        // The shortened reach of 220 is back at the game's full value, so a touched enemy can look
        // further again.
        EXPECT_EQ(s.probe(*e)->maxDist, s.gs.maxDist) << c.kind;
        EXPECT_EQ(e->hitdir, -1) << c.kind;
        EXPECT_EQ(e->hiteffect, 0) << c.kind;
        EXPECT_EQ(e->hits, 3) << c.kind;
        EXPECT_EQ(routine_log.calls, c.routine_calls) << c.kind;
        if (c.routine_calls > 0) {
            EXPECT_EQ(routine_log.hurts, std::vector<bool>{false});
        }
        EXPECT_FALSE(s.hit_sound()) << c.kind;
        EXPECT_FALSE(s.voice()) << c.kind;
    }
}

// The hit sound and the voice follow a routine only: the default-path rows carry the same
// `hit_sfx` and `voice` values and still expect silence. A -1 in either field mutes that one
// alone.
TEST(EnemyHit, HurtingHitGoesToTheKindsRoutineOrTheDefaultPath) {
    struct Case {
        const char* name;
        rt::KindId kind;
        double hits;
        int hit_sfx, voice;
        bool gone;
        int routine_calls, explosions;
        bool sound, voice_line;
    };
    const Case cases[] = {
        {"routine kills: sound and voice after it", kRoutine, 1, 35, 0, true, 1, 0, true, true},
        {"routine hurts", kRoutine, 2, 35, 0, false, 1, 0, true, true},
        {"routine, no hit sound", kRoutine, 1, -1, 0, true, 1, 0, false, true},
        {"routine, silent voice set", kRoutine, 1, 35, -1, true, 1, 0, true, false},
        {"every-hit routine", kEveryHit, 1, 35, 0, true, 1, 0, true, true},
        {"no row: default path kills", kPlain, 1, 35, 0, true, 0, 1, false, false},
        {"no row: default path hurts", kPlain, 2, 35, 0, false, 0, 0, false, false},
        {"child of a kind with a row", kRoutineChild, 1, 35, 0, true, 0, 1, false, false},
    };
    for (const Case& c : cases) {
        HitStage s;
        game::EnemyParent* e = s.enemy(c.kind, c.hits);
        e->hit_sfx = c.hit_sfx;
        e->voice = c.voice;
        // The return value tells whether the enemy is still there, hence the negation.
        EXPECT_EQ(game::enemy_hit(*e, true, 1), !c.gone) << c.name;
        EXPECT_EQ(s.world().exists(e->id), !c.gone) << c.name;
        // The fields are read even where the enemy was destroyed; that works because no step has
        // run since the hit.
        EXPECT_EQ(e->hiteffect, game::kHitFlashFrames) << c.name;
        EXPECT_EQ(e->player_alert, game::kAfterHitWindow) << c.name;
        EXPECT_EQ(e->hits, c.hits - 1) << c.name;
        EXPECT_EQ(routine_log.calls, c.routine_calls) << c.name;
        EXPECT_EQ(s.explosions(), c.explosions) << c.name;
        EXPECT_EQ(s.hit_sound(), c.sound) << c.name;
        EXPECT_EQ(s.voice(), c.voice_line) << c.name;
        // The full alert is set by the default path. The test routine sets none, so those rows
        // leave it unchecked.
        if (c.routine_calls == 0) {
            EXPECT_EQ(e->alert, game::kAlertFull) << c.name;
        }
    }
}

// Five sizes have an explosion. With any other size tried here the enemy still dies, but without a
// blast and with one reported message.
TEST(EnemyHit, DefaultPathExplodesOnlyWithADeathExplosionSize) {
    struct Case {
        double exp_size;
        bool explodes;
    };
    const Case cases[] = {{16, true}, {24, true},  {32, true}, {48, true}, {64, true},
                          {8, false}, {-1, false}, {0, false}, {20, false}};
    for (const Case& c : cases) {
        HitStage s;
        game::EnemyParent* e = s.enemy(kPlain, 1);
        e->exp_size = c.exp_size;
        e->exp_offsetx = 3;
        e->exp_offsety = -6;
        game::enemy_hit(*e, true, 1);
        EXPECT_FALSE(s.world().exists(e->id)) << c.exp_size << ": the hit is still taken";
        const std::vector<rt::Instance*> blasts = s.world().all(game::kExploder);
        // Stops the case on a wrong count, since the first blast is indexed below.
        ASSERT_EQ(blasts.size(), c.explodes ? 1u : 0u) << c.exp_size;
        if (c.explodes) {
            // The offsets are added to the enemy's place: 100 + 3 = 103 and 80 - 6 = 74.
            EXPECT_EQ(blasts[0]->x, 103);
            EXPECT_EQ(blasts[0]->y, 74);
        }
        EXPECT_EQ(s.messages.size(), c.explodes ? 0u : 1u) << c.exp_size;
    }
}

TEST(EnemyHit, EnemyDestroyedByAHitStaysSafeForItsCaller) {
    HitStage s;
    game::EnemyParent* e = s.enemy(kPlain, 1);
    const rt::Handle id = e->id;
    auto* hitter = s.world().create_as<Hitter>(kHitter, 0, 0);
    hitter->target = id;
    s.step();
    // The first blow takes the only hit and returns false, the second finds a dead enemy and
    // returns false, and the last entry reads 0 hits.
    EXPECT_EQ(hitter->still_there, (std::vector<bool>{false, false, false}));
    EXPECT_EQ(s.explosions(), 1);
    EXPECT_FALSE(s.world().exists(id));
    s.step(2);  // the next frames free it; its probe goes and nothing touches it again
    EXPECT_EQ(hitter->still_there.size(), 3u);
    EXPECT_EQ(s.world().count(game::kEnemyParent), 0);
    EXPECT_EQ(s.world().count(game::kEnemyView), 0);
}

TEST(EnemyHit, SecondHitInTheSameFrameMakesNoSecondExplosion) {
    HitStage s;
    game::EnemyParent* e = s.enemy(kPlain, 1);
    EXPECT_FALSE(game::enemy_hit(*e, true, 1));
    EXPECT_FALSE(game::enemy_hit(*e, true, 1));
    EXPECT_EQ(s.explosions(), 1);
    // The hits stay at 0 and do not fall to -1: the second blow leaves a dead enemy's count alone.
    EXPECT_EQ(e->hits, 0);
}

TEST(EnemyHit, CorpseExplosionIsSmallAndAboveIt) {
    HitStage s;
    // A hitter without a target does nothing in its step, so it can stand for a corpse, which need
    // not be an enemy.
    rt::Instance* corpse = s.world().create(kHitter, 40, 60);
    game::enemy_explode(*corpse);
    const std::vector<rt::Instance*> blasts = s.world().all(game::kExploder);
    ASSERT_EQ(blasts.size(), 1u);
    // The blast sits 4 px above the corpse: 60 - 4 = 56.
    EXPECT_EQ(blasts[0]->y, 56);
    EXPECT_GT(s.gs.sound.sfx_playing[game::SFX_EXPLOSION_SMALL], 0);
}

}  // namespace
