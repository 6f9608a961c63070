/*
 * Runs what enemies share: timers, damage, alert and drawing, plus the outlined parts and
 * thrown-off guns they make. The begin step settles what hiteffect holds before the draw hands it
 * to the outline, and may release a burst shot through auto_canfire. Damage lowers hits and raises
 * the alert; at 0 the enemy is destroyed, and its destroy event then removes the parts registered
 * with it. The life bar is worked out as a plain layout first, so its geometry needs no graphics.
 */
#include "game/enemies/enemy_base.hpp"

#include <algorithm>
#include <cmath>

#include "game/combat/explosions.hpp"
#include "game/combat/outline.hpp"
#include "game/enemies/enemy_view.hpp"
#include "game/framework/sound.hpp"
#include "game/kind_table.hpp"
#include "game/kinds.hpp"
#include "runtime/graphics.hpp"
#include "runtime/world.hpp"

namespace game {

namespace {

constexpr double kExplosionDebris = 1;  // debris factor of the death explosion
constexpr double kBarFrameWidth = 8;    // pixels of one life-bar frame
constexpr int kBarLeftCap = 0, kBarBack = 1, kBarRightCap = 2, kBarFill = 3, kBarShielded = 4;

// The header spells these values as plain numbers; a change on either side stops the build here
// instead of silently picking another sound, voice set or flash.
static_assert(kEnemyHitSound == SFX_ENEMY_HIT);
static_assert(kEnemyVoiceSet == VOICE_SET_ENEMY);
static_assert(kShieldFlashState == kHitShieldFlash);

}  // namespace

void EnemyParent::on_begin_step() {
    en_parent_step(*this);
}

void EnemyParent::on_destroy() {
    remove_parts(*this);
}

rt::Handle own_part(EnemyParent& owner, rt::Handle part) {
    // Parts already gone are dropped, so a sniper's aim lines do not pile up over a stage.
    rt::World& w = owner.world();
    std::erase_if(owner.parts, [&w](rt::Handle h) { return w.find(h) == nullptr; });
    if (part != rt::kNoone) owner.parts.push_back(part);
    return part;
}

void remove_parts(EnemyParent& owner) {
    // Taken first, so a part whose own destroy event makes or removes parts cannot pull the
    // list from under this loop.
    const std::vector<rt::Handle> parts = std::move(owner.parts);
    // Emptied before the loop, not after it, so a part registered by a destroy event during the
    // loop stays on the list.
    owner.parts.clear();
    rt::World& w = owner.world();
    for (rt::Handle h : parts) w.destroy(h);
}

void EnemyParent::on_draw() {
    enemy_draw(*this);
}

// The kind check is what makes the unchecked cast valid, so a class bound to a kind below
// kEnemyParent must derive from EnemyParent.
EnemyParent* as_enemy(rt::Instance* inst) {
    if (!inst || !inst->world().kinds().descends(inst->kind, kEnemyParent)) return nullptr;
    return static_cast<EnemyParent*>(inst);
}

void en_parent_step(EnemyParent& e) {
    if (e.hiteffect > 0) e.hiteffect -= 1;
    if (e.player_alert > 0) e.player_alert -= 1;
    // Comes after the white-flash countdown and overrides it. With shieldeffect set to 10, nine
    // steps hold kShieldFlashState and the tenth clears hiteffect; the countdown above could not,
    // as it lowers positive values only.
    if (e.shieldeffect > 0) {
        e.shieldeffect -= 1;
        if (e.shieldeffect <= 0) e.hiteffect = 0;
    }
    if (e.shieldeffect > 0) e.hiteffect = kShieldFlashState;
    if (e.auto_batchfire == 1) auto_batch_fire(e);
}

// canfire is the gap between bursts, bulletbatchdiff the gap inside one. With bulletbatch 3,
// bulletbatchdiffmax 4 and canfiremax 60, the step that brings canfire to 0 fires and sets the
// inner gap to 4; four steps count it down and the fifth fires again. The third shot sets canfire
// to 60, and the 60th step after it opens the next burst.
void auto_batch_fire(EnemyParent& e) {
    e.auto_canfire = 0;
    if (e.canfire >= 0) e.canfire -= 1;
    if (e.canfire <= 0) {
        if (e.bulletbatchdiff <= 0) {
            e.auto_canfire = 1;
            e.bulletbatchleft -= 1;
            if (e.bulletbatchleft <= 0)
                e.canfire = e.canfiremax;
            else
                e.bulletbatchdiff = e.bulletbatchdiffmax;
        } else {
            e.bulletbatchdiff -= 1;
        }
    }
    // Refills the burst during the reload, starting in the very call that fired the last shot.
    // Setting canfire above 1 in mid-burst therefore abandons that burst, and a full one follows.
    if (e.canfire > 0) {
        e.bulletbatchleft = e.bulletbatch;
        e.bulletbatchdiff = 0;
    }
}

void enemy_draw(EnemyParent& e) {
    draw_outline(e, e.hiteffect);
    enemy_draw_lifebar(e);
}

// With x 100 and lifebar_w 16 the bar spans 92 to 108: left is 92 and the right cap, 8 pixels
// wide, starts at 100. At 3 hits of 4 the fill is 12 pixels.
LifebarLayout enemy_lifebar_layout(const EnemyParent& e) {
    LifebarLayout l;
    // Enemies made after the stage's first frame never had their full hits recorded.
    if (e.lifebar != 1 || e.lifebar_orig <= 0 || !(e.hits < e.lifebar_orig)) return l;
    l.shown = true;
    const double half = std::round(e.lifebar_w / 2);
    l.left = e.x - half;
    l.top = e.y - e.lifebar_offy;
    l.right_cap = e.x - kBarFrameWidth + half;
    if (e.shielded == 1) {
        l.fill = e.lifebar_w;
        l.fill_frame = kBarShielded;
    } else {
        l.fill = std::clamp(e.hits / e.lifebar_orig, 0.0, 1.0) * e.lifebar_w;
        l.fill_frame = kBarFill;
    }
    return l;
}

void enemy_draw_lifebar(EnemyParent& e) {
    const LifebarLayout l = enemy_lifebar_layout(e);
    rt::Graphics* g = e.world().graphics();
    if (!l.shown || !g) return;
    const rt::SpriteId bar = e.world().sprites().find(kSprHealthBar);
    if (bar == rt::kNone) return;
    // A width divided by the frame width is the horizontal scale, so a 12-pixel fill is drawn at
    // 1.5. The caps come last to cover the ends of back and fill.
    g->draw_sprite_ext(bar, kBarBack, l.left, l.top, (e.lifebar_w - 1) / kBarFrameWidth, 1, 0,
                       rt::kWhite, 1);
    g->draw_sprite_ext(bar, l.fill_frame, l.left, l.top, l.fill / kBarFrameWidth, 1, 0, rt::kWhite,
                       1);
    g->draw_sprite_ext(bar, kBarLeftCap, l.left, l.top, 1, 1, 0, rt::kWhite, 1);
    g->draw_sprite_ext(bar, kBarRightCap, l.right_cap, l.top, 1, 1, 0, rt::kWhite, 1);
}

bool enemy_hit_process(EnemyParent& e, int size) {
    // Without this test a second hit in the same frame would make a second explosion.
    if (e.destroyed()) return true;
    e.hits -= 1;
    enemy_alert(e);
    if (e.hits > 0) return false;
    rt::World& w = e.world();
    if (size > 0)
        create_explosion(w, size, e.x + e.exp_offsetx, e.y + e.exp_offsety, kExplosionDebris);
    w.destroy(&e);
    return true;
}

void enemy_alert(EnemyParent& e) {
    e.alert = kAlertFull;
}

void enemy_alert_seen(EnemyParent& e) {
    if (e.alert == 0) play_voice_alert(e, e.voice, e.voiceSnd);
    e.alert = kAlertFull;
}

int alert_enemies(rt::World& world, double x1, double y1, double x2, double y2) {
    const double left = std::min(x1, x2), right = std::max(x1, x2);
    const double top = std::min(y1, y2), bottom = std::max(y1, y2);
    int woken = 0;
    for (rt::Instance* i : world.all(kEnemyParent)) {
        auto& e = static_cast<EnemyParent&>(*i);
        const double x = e.x + e.pointer_offx, y = e.y + e.pointer_offy;
        if (x < left || x > right || y < top || y > bottom) continue;
        enemy_alert(e);
        // Enemies that were already alert count too.
        ++woken;
    }
    return woken;
}

void EnemyPartOutline::on_create() {
    hiteffect = 0;
    hiteffectmax = 0;
}

void EnemyPartOutline::on_draw() {
    draw_outline(*this, hiteffect);
}

void EnemyDroppedGun::on_create() {
    hiteffect = 0;
}

void EnemyDroppedGun::take_over_gravity() {
    // A gravity of 0 keeps the pull taken over earlier. Clearing the runtime's value below stops
    // the same pull from being added twice a frame.
    if (gravity == 0) return;
    fall_gravity = gravity;
    fall_direction = gravity_direction;
    gravity = 0;
}

void EnemyDroppedGun::cap_fall() {
    if (vspeed() > kDroppedGunMaxFall) set_vspeed(kDroppedGunMaxFall);
}

void EnemyDroppedGun::on_step() {
    // Its own gravity comes before the cap, so the motion after the step never exceeds it.
    take_over_gravity();
    if (fall_gravity != 0) motion_add(fall_direction, fall_gravity);
    cap_fall();
}

void EnemyDroppedGun::on_end_step() {
    // A gun thrown during this frame moved once before its first step, with the thrower's
    // speed and the runtime's gravity: whatever their order, it moved by at most its speed now,
    // so taking back what that speed has above the cap keeps the frame's fall within it.
    if (vspeed() > kDroppedGunMaxFall) y -= vspeed() - kDroppedGunMaxFall;
    // Must follow the position correction, which needs the uncapped speed: thrown down at 5, the
    // gun is moved back by 2 and only then held to 3.
    take_over_gravity();
    cap_fall();
}

void EnemyDroppedGun::on_outside_room() {
    world().destroy(this);
}

void EnemyDroppedGun::on_draw() {
    draw_outline(*this, hiteffect);
}

void register_enemy_base_kinds(rt::KindRegistry& kinds) {
    bind<EnemyParent>(kinds, kEnemyParent);
    kinds.setting<EnemyParent>(kEnemyParent, "hits", &EnemyParent::hits);
    kinds.setting<EnemyParent>(kEnemyParent, "shielded", &EnemyParent::shielded);
    kinds.setting<EnemyParent>(kEnemyParent, "maxang", &EnemyParent::maxang);
    kinds.setting<EnemyParent>(kEnemyParent, "canfire", &EnemyParent::canfire);
    kinds.setting<EnemyParent>(kEnemyParent, "canfiremax", &EnemyParent::canfiremax);
    kinds.setting<EnemyParent>(kEnemyParent, "bulletbatch", &EnemyParent::bulletbatch);
    kinds.setting<EnemyParent>(kEnemyParent, "bulletbatchdiff", &EnemyParent::bulletbatchdiff);
    kinds.setting<EnemyParent>(kEnemyParent, "bulletbatchdiffmax",
                               &EnemyParent::bulletbatchdiffmax);
    kinds.owned<EnemyParent>(kEnemyParent, "myView", &EnemyParent::myView, kEnemyView);
    bind<EnemyPartOutline>(kinds, kEnemyPartOutline);
    bind<EnemyDroppedGun>(kinds, kEnemyDroppedGun);
    register_enemy_view_kinds(kinds);
}

}  // namespace game
