/*
 * Runs a small target that circles its placed point and is gone when its countdown ends, unless it
 * is shot down first. Creation shows the inactive look, holds the true one back in mySprite and
 * sends out a sight probe that knows its owner by id. The step and the hit then meet through
 * alert: at zero only the orbit turns, above zero the countdown runs. Creation and the hit both
 * ask current_stage before touching the stage's caught flag.
 */
#include "game/enemies/spy_bot.hpp"

#include <cmath>

#include "game/enemies/enemy_view.hpp"
#include "game/framework/state.hpp"
#include "game/kind_table.hpp"
#include "game/kinds.hpp"
#include "runtime/world.hpp"

namespace game {

namespace {

constexpr double kFullTurn = 360;

// The stage the catch belongs to, when the room is a listed stage.
bool current_stage(const GameState& gs, int& m, int& s) {
    m = static_cast<int>(gs.stage.curr_mission);
    s = static_cast<int>(gs.stage.curr_stage);
    return gs.missions.current_listed && m >= 1 && m <= kMissions && s >= 1 && s <= kStages;
}

}  // namespace

void Snitch::on_create() {
    rt::World& w = world();
    const GameState& gs = state(w);
    viewtrackvert = 1;
    pointer = 0;
    lifebar = 0;
    hiteffect = 0;
    hiteffectmax = 0;
    exp_size = kSnitchBlast;
    hits = kSnitchHits;
    int m = 1, s = 1;
    const bool listed = current_stage(gs, m, s);
    // current_stage fills m and s even when it answers false, so both go back to 1 before they
    // index m_snitch_spr.
    if (!listed) m = s = 1;
    mySprite = gs.missions.m_snitch_spr[m];
    if (listed && gs.prog.m_lev_snitch[m][s] > 0) mySprite = kSprSnitchCaught;
    if (!w.sprites().get(mySprite)) mySprite = w.sprites().find(kSprSnitchInactive);
    sprite_index = w.sprites().find(kSprSnitchInactive);
    if (auto* probe = w.create_as<EnemyView>(kEnemyView, x, y)) {
        probe->sprite_index = w.sprites().find(kSprView2);
        probe->spd = kSnitchViewSpeed;
        probe->set_motion(0, kSnitchViewSpeed);
        probe->followy = 0;
        probe->parent = id;
        myView = own_part(*this, probe->id);
    }
    alert = 0;
    escape = kSnitchEscape;
    ang = 0;
    angs = kSnitchOrbitStep;
    rad = kSnitchIdleRadius;
    origx = x;
    origy = y;
}

void Snitch::on_step() {
    snitch_step(*this);
}

void snitch_step(Snitch& s) {
    rt::World& w = s.world();
    if (s.alert > 0) {
        // Refilled each frame, alert cannot run out here, so once noticed it is bound to escape.
        s.alert = kAlertFull;
        s.sprite_index = s.mySprite;
        s.escape -= 1;
        if (s.escape < 1) {
            if (rt::Instance* gone = w.create(kThingEndAnimation, s.x, s.y))
                gone->sprite_index = w.sprites().find(kSprSnitchEscape);
            w.destroy(&s);
            return;
        }
    }
    s.ang = std::fmod(s.ang + s.angs, kFullTurn);
    // With the default escape of 60 it widens on 59 frames, from 2 px to about 7.9, and is gone
    // before reaching 10.
    if (s.alert > 0 && s.rad < kSnitchWideRadius) s.rad += kSnitchWiden;
    s.x = s.origx + s.rad * std::cos(s.ang * M_PI / 180);
    s.y = s.origy - s.rad * std::sin(s.ang * M_PI / 180);
}

void snitch_hit(EnemyParent& e, bool) {
    // A further hit on one already destroyed stops here, so the kill is not processed twice.
    if (!e.world().kinds().descends(e.kind, kSnitch) || e.destroyed()) return;
    rt::World& w = e.world();
    GameState& gs = state(w);
    e.hits -= 1;
    if (e.hits < 1) {
        int m = 1, st = 1;
        if (current_stage(gs, m, st)) gs.prog.m_lev_snitch[m][st] = 1;
        enemy_hit_process(e, static_cast<int>(kSnitchBlast));
        return;
    }
    e.alert = kAlertFull;
}

void register_spy_bot_kinds(rt::KindRegistry& kinds) {
    bind<Snitch>(kinds, kSnitch);
    kinds.setting<Snitch>(kSnitch, "escape", &Snitch::escape);
    bind<Snitch>(kinds, kSnitch1);
}

}  // namespace game
