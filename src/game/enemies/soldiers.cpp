/*
 * Runs the foot soldiers from creation to death, above all the sniper's aimed shot and the jump
 * markers that rooms place. en_human_init fills in a soldier's values, and en_human_control then
 * decides each frame whether it stands, patrols, turns or aims. A sniper's attack passes from
 * sniper_aim_and_shot to spr_enemy1_fire_aim, which lays the sight line, and after a countdown in
 * `body.enfiring` to enemy1_fire, which tests that same line for a victim. `alert` drives it all:
 * sight or a hit raises it, control counts it down, and patrol clears it. enemy1_hit breaks off an
 * aim before it recoils or kills the soldier.
 */
#include "game/enemies/soldiers.hpp"

#include <cmath>

#include "game/combat/corpses.hpp"
#include "game/combat/effects.hpp"
#include "game/combat/player_damage.hpp"
#include "game/combat/player_gun.hpp"
#include "game/enemies/enemy_hit.hpp"
#include "game/enemies/enemy_view.hpp"
#include "game/enemies/riflemen.hpp"
#include "game/framework/sound.hpp"
#include "game/framework/state.hpp"
#include "game/framework/util.hpp"
#include "game/kind_table.hpp"
#include "game/kinds.hpp"
#include "game/player/humanoid.hpp"
#include "game/player/player.hpp"
#include "game/vehicles/craft.hpp"
#include "runtime/world.hpp"

namespace game {

namespace {

// Both fields change together because `dir` steers while `image_xscale` only mirrors the drawing.
void turn_about(HumanEnemy& e) {
    e.dir = -e.dir;
    e.image_xscale = e.dir;
}

// A rounded random whole number from 0 to n.
double rounded_random(rt::World& w, double n) {
    // The two ends come up half as often as the numbers between: for n = 2, about a quarter 0,
    // half 1 and a quarter 2.
    return std::round(w.random().random(n));
}

// Ends the sniper's aim: the line removed, its sound stopped.
void end_aim(HumanEnemy& e) {
    // Both handles are cleared afterwards, so calling this again, or with no aim running, does no
    // harm.
    rt::World& w = e.world();
    if (e.myAim != rt::kNoone) w.destroy(e.myAim);
    end_sfx(w, e.myAimSound);
    e.myAim = rt::kNoone;
    e.myAimSound = rt::kNoSound;
}

// Null when there is no line or the handle has outlived it; the kind is checked before the cast,
// so callers need test only for null.
LazerSight* aim_line(HumanEnemy& e) {
    rt::Instance* i = e.myAim != rt::kNoone ? e.world().find(e.myAim) : nullptr;
    return i && i->kind == kLazerSight ? static_cast<LazerSight*>(i) : nullptr;
}

// The controller's aim: a sniper's aim start, the fade-in and the shot.
void sniper_aim_and_shot(HumanEnemy& e) {
    const PublishedView& view = state(e.world()).view;
    // A sniper that is alert but reloading or outside the view's left and right edges has its
    // alert set to kAlertHold instead of starting an aim.
    if (e.alert >= kAlertAim && e.body.enfiring == 0 && e.body.mode == MODE_WALK) {
        if (e.canfire == 0 && e.x >= view.VIEW_L && e.x <= view.VIEW_R) {
            e.body.enfiring = e.en_firelen;
            spr_enemy1_fire_aim(e);
        } else {
            e.alert = kAlertHold;
        }
    }
    // Also runs in the frame the aim starts, so an `en_firelen` of 30 fires on the 30th call,
    // counting that first one.
    if (e.body.enfiring > 0) {
        e.body.enfiring -= 1;
        // The line is at full strength when the countdown reaches 0. An aim longer than
        // kAimFadeFrames starts with a negative alpha, so it stays unseen until that many frames
        // are left.
        if (LazerSight* line = aim_line(e))
            line->image_alpha = (kAimFadeFrames - e.body.enfiring) / kAimFadeFrames;
        if (e.body.enfiring <= 0) {
            enemy1_fire(e);
            e.body.pause = kShotPause;
            // The pose hold must match the sprite that fired, ducked or standing. Control clears
            // both holds once `pause` is back at 0.
            if (shows(e, e.body.duckfirespr))
                e.body.duckpause = kShotPoseHold;
            else
                e.body.firepause = kShotPoseHold;
        }
    }
}

// The patrol: walks on along `dir`, or stands while `pause` runs.
void patrol(HumanEnemy& e) {
    rt::World& w = e.world();
    // A rifleman returning to patrol gets a full batch again, whatever it had left.
    if (e.ETYPE == SoldierFamily::kYellow) e.bulletbatchleft = e.bulletbatch;
    e.alert = 0;
    if (e.body.pause > 0) {
        e.body.pause -= 1;
        return;
    }
    // The roll passes about once in kIdleChance frames. No rest starts over a ladder, and the
    // frame that sets the pause still walks; standing begins with the next.
    if (w.random().random(kIdleChance) > kIdleChance - 1 &&
        !w.position_meeting(e.x, e.y + kLadderUnderFeet, kLadder))
        e.body.pause = kIdlePause + rounded_random(w, kIdleRandom);
    // The wall probe is lifted so the floor underfoot doesn't count as a wall; the second probe is
    // lowered, and finding nothing there means a ledge. Either one turns the soldier.
    rt::Instance* wall =
        w.instance_place(e, e.x + e.dir * kWallAhead, e.y - kWallLift, kWallParent);
    if (wall || !w.place_meeting(e, e.x + e.dir * kWallAhead, e.y + kLedgeDepth, kAllPlatWalls)) {
        e.dir = -e.dir;
        // Counts only turns made while `lastWall` from the previous turn is still running, the
        // sign of pacing in a tight spot. Control acts once the count reaches kStuckTurns.
        if (e.lastWall > 0) e.consWall += 1;
        e.lastWall = kQuickTurn;
        if (wall) e.lastWallX = wall->x;
    }
    // Near the room's borders the direction is forced inward, overriding the turn chosen above.
    if (e.x < kRoomEdgeTurn) e.dir = 1;
    if (e.x > w.room_width - kRoomEdgeTurn) e.dir = -1;
    e.body.lr = e.dir;
}

// The trace's end from (x0, y) along `dir`: the first wall, else platform, met; else the first
// point past the room's border. Sets hitwall when a solid was met.
double trace_line(HumanEnemy& e, double x0, double y, double dir, double& hitwall) {
    // `dir` must be 1 or -1, since it also moves the probe along. When nothing solid is met
    // `hitwall` keeps the caller's value, so the caller has to preset its "no wall" mark.
    rt::World& w = e.world();
    const rt::SpriteId keep = e.mask_index;
    const rt::SpriteId probe = w.sprites().find(kSprBulletMask);
    // The soldier borrows the bullet's mask so the trace is as thin as a shot; it must get its own
    // back before returning, or its later collisions would use the wrong shape. Without that
    // sprite single points are tested instead.
    if (probe != rt::kNone) e.mask_index = probe;
    auto solid_at = [&](double px, rt::KindId kind) -> rt::Instance* {
        return probe != rt::kNone ? w.instance_place(e, px, y, kind)
                                  : w.instance_position(px, y, kind, &e);
    };
    double px = x0;
    double end = px;
    bool met = false;
    while (px <= w.room_width + kAimTraceBeyond && px >= -kAimTraceBeyond) {
        rt::Instance* s = solid_at(px, kWallParent);
        if (!s) s = solid_at(px, kPlatformBase);
        if (s) {
            const rt::Box box = w.bbox(*s);
            // The near face of the solid: its left edge when tracing right, its right edge less
            // the inset when tracing left.
            end = dir > 0 ? box.x1 : box.x2 - kAimWallInset;
            met = true;
            break;
        }
        px += dir * kAimTraceStep;
    }
    if (!met) end = px;
    e.mask_index = keep;
    if (met) hitwall = end;
    return end;
}

}  // namespace

// --- The soldier ---------------------------------------------------------------------------

void en_human_init(HumanEnemy& e) {
    // Later creates build on this: it must run first, and its fallbacks need an order too, as the
    // ladder and rest sprites fall back on the climb and stand sprites set just before them.
    rt::World& w = e.world();
    const rt::SpriteRegistry& s = w.sprites();
    // Before the body's lookups, as the soldier's own sprites come after them.
    human_init(e, e.body);
    e.hit_sfx = -1;
    e.exp_size = -1;  // its hit throws the body instead of an explosion
    e.en_firelen = kHumanFireLen;
    e.hits = kSoldierHits;
    e.dir = w.random().random(1) < 0.5 ? -1 : 1;
    e.image_xscale = e.dir;
    e.body.maxrun = kSoldierRun;
    e.body.maxclimb = kSoldierClimb;
    e.body.img_spd = kSoldierAnim;
    e.hurt_player_on_collision = 0;
    // The probe keeps its kind's own mask, which lies above the feet where it restarts: it
    // starts clear of the floor or platform the soldier stands on.
    if (auto* probe = w.create_as<EnemyView>(kEnemyView, e.x, e.y)) {
        probe->parent = e.id;
        probe->spd = kSoldierViewSpeed;
        // The probe sets off the way the soldier faces, 0 degrees right or 180 left, so `dir` has
        // to be chosen before this.
        probe->set_motion(e.dir > 0 ? 0 : 180, kSoldierViewSpeed);
        e.myView = own_part(e, probe->id);
    }
    e.pointer = kSoldierPointer;
    e.body.runspr = s.find(kSprEnemy1Run);
    e.body.standspr = s.find(kSprEnemy1Stand);
    e.body.climbspr = s.find(kSprEnemy1Climb);
    e.body.duckspr = s.find(kSprEnemy1Duck);
    e.body.ladfirespr = sprite_or(s, kSprEnemy1LadderFire, e.body.climbspr);
    e.body.duckfirespr = s.find(kSprEnemy1DuckFire);
    e.body.firespr = s.find(kSprEnemy1Fire);
    e.fragspr = s.find(kSprEnemy1Dead);
    e.body.hitspr = s.find(kSprEnemy1Hit);
    e.body.restspr = sprite_or(s, kSprEnemy1Rest, e.body.standspr);
    e.body.dropped_gun_spr = sprite_or(s, kSprEnemy1Gun, e.body.dropped_gun_spr);
    e.sprite_index = e.body.standspr;
    e.body.firespranim = true;
    // The frame enemy1_fire puts into `firespranimi` at each shot to start the recoil.
    e.body.firesprmax = kSoldierRecoilFrame;
}

void en_human_step(HumanEnemy& e) {
    human_step(e, e.body, e);
}

// Covers removals that don't pass through enemy1_hit: the aim sound is no instance and would
// otherwise play on without its soldier.
void HumanEnemy::on_destroy() {
    end_sfx(world(), myAimSound);
    myAimSound = rt::kNoSound;
    EnemyParent::on_destroy();
}

void HumanEnemy::on_step() {
    en_human_step(*this);
}
void HumanEnemy::control(HumanBody&) {
    en_human_control(*this);
}

void HumanEnemy::fell_below_room() {
    // Zeroed first so that one hit is enough however many were left: taking one more gives -1,
    // which enemy1_hit treats as death.
    hits = 0;
    enemy_hit(*this, true, dir);
}

// The order matters: timers and waking come first for every family, then the states that freeze a
// soldier, then the family's own behaviour.
void en_human_control(HumanEnemy& e) {
    rt::World& w = e.world();
    // Inputs last one frame. A soldier stands still unless something below, such as patrol, sets
    // `lr` again.
    e.body.ud = e.body.lr = e.body.jump = e.body.fire = 0;
    if (e.body.pause == 0) e.body.duckpause = e.body.firepause = 0;
    count_down(e.justhit);
    if (e.alert > 0) {
        e.alert -= 1;
        // A running aim keeps the alert from being dropped, because sniper_aim_and_shot is only
        // called while the alert is above 0 and the shot would never come.
        if (e.alert < kAlertClear && e.body.enfiring < 1) e.alert = 0;
    }
    // Whatever raised the alert (sight, a touch, a hit, the doors' area alert), a resting
    // humanoid of any family wakes in the first frame that sees it, so a sniper can aim and a
    // rifleman burst in that same frame.
    if (e.body.mode == MODE_REST && e.alert > 0) e.body.mode = MODE_WALK;
    // The alert has already counted down here, but the turn, wall and aim timers below stay frozen
    // until the soldier has landed and recovered.
    if (e.body.dropin == 1 || e.stunned > 0) return;
    if (e.ETYPE == SoldierFamily::kRed) {
        enemy4_control(e);
        return;
    }
    if (e.turn > 0) {
        e.turn -= 1;
        // The turn planned by a block happens only if the soldier is still standing when the timer
        // runs out.
        if (e.turn == 0 && e.body.pause > 0) turn_about(e);
    }
    count_down(e.lastWall);
    // After too many quick turns it rests facing away from the last wall: with the wall at x 100
    // and the soldier at 130 it faces right. A non-zero `default_dir` overrides that.
    if (e.consWall >= kStuckTurns) {
        e.body.pause = kStuckPause;
        e.consWall = 0;
        e.dir = e.lastWallX < e.x ? 1 : -1;
        if (e.default_dir != 0) e.dir = e.default_dir;
    }
    if (e.ETYPE == SoldierFamily::kPurple && e.alert > 0) sniper_aim_and_shot(e);
    enemy_batch_firing(e);
    // Stops behind another enemy in its way. The separate `turn` timer then makes it turn round
    // during the pause instead of pushing on.
    if (e.dontwalk == 1 && e.body.pause == 0 &&
        w.place_meeting(e, e.x + e.dir * kBlockAhead, e.y, kEnemyParent)) {
        e.body.pause = kBlockPause + rounded_random(w, kBlockRandom);
        e.turn = kBlockTurn + rounded_random(w, kBlockRandom);
        e.body.xs = 0;
        e.sprite_index = e.body.standspr;
    }
    // A sniper doesn't patrol while aiming, since patrol sets the alert to 0 and would cut the
    // shot off. Above these thresholds neither family walks here, so an alerted soldier holds its
    // ground.
    const bool sniper_patrols = e.ETYPE == SoldierFamily::kPurple && e.alert < kAlertPatrol &&
                                e.body.enfiring < 1 && e.body.mode == MODE_WALK;
    const bool rifle_patrols = e.ETYPE == SoldierFamily::kYellow && e.alert < kAlertPatrolRifle &&
                               e.body.mode == MODE_WALK;
    if (sniper_patrols || rifle_patrols) patrol(e);
    // Looks the other way at each multiple of kAlertLookAbout. A patrolling soldier is left out,
    // its alert being 0 by now.
    if (e.alert > 0 && std::fmod(e.alert, kAlertLookAbout) == 0 && e.body.pause == 0)
        e.dir = -e.dir;
}

// --- The snipers ---------------------------------------------------------------------------

void Enemy1::on_create() {
    en_human_init(*this);
    // The seasonal set only exists under its build switch, which this build leaves off.
}

// The shared create runs first and supplies the fallbacks; sprites not replaced here, such as
// climbing and resting, stay the common soldier's.
void Enemy1a::on_create() {
    en_human_init(*this);
    const rt::SpriteRegistry& s = world().sprites();
    const std::string p = kSprEnemy1aPrefix;
    en_firelen = kQuickSniperAim;
    body.runspr = sprite_or(s, p + "run", body.runspr);
    body.standspr = sprite_or(s, p + "stand", body.standspr);
    body.duckspr = sprite_or(s, p + "duck", body.duckspr);
    body.duckfirespr = sprite_or(s, p + "duck_fire", body.duckfirespr);
    body.firespr = sprite_or(s, p + "fire", body.firespr);
    fragspr = sprite_or(s, p + "dead", fragspr);
    body.hitspr = sprite_or(s, p + "hit", body.hitspr);
    // The shared create has already shown the common standing sprite, so the new one must be put
    // on again.
    sprite_index = body.standspr;
    lazer_fire_colour = kSniperCyan;
}

void spr_enemy1_fire_aim(HumanEnemy& e) {
    rt::World& w = e.world();
    if (PlayerTarget* p = find_player_target(w)) {
        // Only a body on foot ducks; a craft is aimed at by its height alone.
        const Player* foot = as_player_on_foot(p);
        const bool ducked =
            foot && (shows(*foot, foot->body.duckspr) || shows(*foot, foot->body.duckfirespr));
        // Ducks for a ducked or lower target, and otherwise on a roll above kAimDuckChance out of
        // 100, so raising that constant makes ducking rarer.
        e.body.duck = (ducked || p->y > e.y || w.random().random(100) > kAimDuckChance) ? 1 : 0;
        e.dir = p->x > e.x ? 1 : -1;
        e.image_xscale = e.dir;
    } else {
        e.body.duck = 0;
    }
    // Must come before the line's height is worked out, which reads the pose from the sprite
    // shown.
    if (e.body.duck == 1) e.sprite_index = e.body.duckfirespr;
    // A leftover aim is ended before its handles are overwritten, or its line and sound could no
    // longer be reached.
    if (e.myAim != rt::kNoone) end_aim(e);
    const double ly = e.y - kAimLift + (shows(e, e.body.duckfirespr) ? kAimDuckDrop : 0);
    auto* line = w.create_as<LazerSight>(kLazerSight, e.x + e.dir * kAimLead, ly);
    e.canfire = e.firerate;
    if (!line) return;
    line->depth = e.depth;
    line->dir = e.dir;
    // Stays at this mark unless the trace meets a solid; enemy1_fire reads it to decide whether to
    // throw sparks off a wall.
    line->hitwall = kAimNoWall;
    e.myAim = own_part(e, line->id);
    e.myAimSound = play_sfx(e, SFX_ENEMY1_AIM, SFX_NO_SOUND);
    const double end = trace_line(e, e.x + e.dir * kAimLead, ly, e.dir, line->hitwall);
    // The scale carries the direction as well as the length: a line from x 200 to an end at 80
    // gives -120 / kAimSegment and is drawn leftwards.
    line->max_scale = (end - line->x) / kAimSegment;
    line->image_xscale = line->max_scale;
}

void lazer_sight_step(LazerSight& s) {
    rt::World& w = s.world();
    // Back to full length before the touch test: a line left shortened from the last step could
    // miss a player who has moved farther away.
    s.image_xscale = s.max_scale;
    if (PlayerTarget* p = find_player_target(w)) {
        const bool on_side = (p->x < s.x && s.dir == -1) || (p->x > s.x && s.dir == 1);
        // Cuts the drawing at the player: 60 px to the left with `dir` -1 gives -60 / kAimSegment.
        // enemy1_fire undoes this before its own test.
        if (on_side && w.place_meeting(s, s.x, s.y, kPlayer))
            s.image_xscale = std::round(std::fabs(p->x - s.x)) / kAimSegment * s.dir;
    }
    s.step += 1;
    // Flips on even steps, so the line blinks two frames shown, two hidden.
    if (std::fmod(s.step, 2) == 0) s.visible = !s.visible;
}

// The hit is decided here and at once, along the sight line; a missing line means no one is struck
// and the beam ends at the soldier's lead point.
void enemy1_fire(HumanEnemy& e) {
    rt::World& w = e.world();
    play_sfx(e, SFX_ENEMY1_FIRE, SFX_NO_SOUND);
    LazerSight* line = aim_line(e);
    const double ly = line ? line->y : e.y - kAimLift;
    double endx = line ? line->x : e.x + e.dir * kAimLead;
    if (line) {
        // The step may have cut the line at the player's old position, so the full reach up to the
        // wall is restored before testing.
        line->image_xscale = line->max_scale;
        endx = line->x + line->image_xscale * kAimSegment;
        rt::Instance* hit = w.instance_place(*line, line->x, line->y, kPlayer);
        PlayerTarget* target = as_player_target(hit);
        Player* p = as_player_on_foot(hit);
        // A craft takes its own damage routine, a player on foot the directed one with a spark;
        // the wall sparks only when neither was met.
        if (target && target->is_vehicle == 1) {
            endx = target->x;
            v_hit(*target, *line, 0);
        } else if (p) {
            endx = p->x;
            line->player = p->id;
            spr_gun_hit(w, p->x - e.dir * kShotSpark, ly, 0, e.dir);
            player_hit_dir(*p, p->x > line->x ? 1 : -1);
        } else if (line->hitwall != kAimNoWall) {
            spr_gun_hit(w, line->hitwall, ly, 0, e.dir);
        }
    }
    if (e.body.firespranim == 1) e.body.firespranimi = e.body.firesprmax;
    e.body.slide = e.dir * -kShotSlide;
    end_sfx(w, e.myAimSound);
    e.myAimSound = rt::kNoSound;
    // The muzzle height follows the pose now shown, while the beam's end keeps the aimed height
    // `ly`.
    const double fy = e.y - kAimLift + (shows(e, e.body.duckfirespr) ? kAimDuckDrop : 0);
    const double fx = e.x + e.dir * kShotFlashAhead;
    if (rt::Instance* flash = w.create(kEffGunblaze, fx, fy)) {
        flash->sprite_index = w.sprites().find(kSprGunflash);
        flash->image_xscale = e.dir;
        flash->image_blend = e.lazer_fire_colour;
    }
    if (auto* beam = w.create_as<PlayerLazer>(kPlayerLazer, fx, fy)) {
        beam->endx = endx;
        beam->endy = ly;
        beam->dx = e.dir;
        beam->dy = 0;
        beam->depth = e.depth;
        // Ends, direction and depth are filled in before this call; colour and fade follow it, so
        // they hold whatever it sets.
        player_lazer_init(*beam);
        beam->image_blend = e.lazer_fire_colour;
        beam->fade = kShotBeamFade;
    }
    // Replaces the `firerate` wait given when the aim began, so the reload counts from the shot.
    e.canfire = kShotReload;
    // The line goes last, as its position, length and wall mark were needed above.
    if (e.myAim != rt::kNoone) w.destroy(e.myAim);
    e.myAim = rt::kNoone;
}

void LazerSight::on_create() {
    step = 0;
    sprite_index = world().sprites().find(kSprSniperAim);
}
void LazerSight::on_step() {
    lazer_sight_step(*this);
}
void LazerSight::on_alarm(int n) {
    if (n == 1) world().destroy(this);
}

// --- The humanoid hit ----------------------------------------------------------------------

void enemy1_hit(EnemyParent& enemy, bool hurt) {
    auto* e = dynamic_cast<HumanEnemy*>(&enemy);
    // A soldier already destroyed this frame is skipped, so a second hit can't throw a second body
    // and gun.
    if (!e || e->destroyed()) return;
    rt::World& w = e->world();
    // The body and what it throws off are looks only.
    rt::Random& r = w.effects_random();
    e->body.checkladder = kHitLadderCheck;
    e->justhit = kJustHit;
    // A hit that doesn't hurt still alerts, sounds and can recoil; it only leaves `hits` as they
    // are.
    if (hurt) e->hits -= 1;
    e->alert = kAlertFull;
    play_sfx(*e, SFX_ENEMY1_HIT, SFX_NO_SOUND);
    // The aim ends first, so nothing is written to the soldier once it is gone.
    end_aim(*e);
    if (e->hits > 0) {
        // Everything below to the return is the recoil, which calls off the shot countdown and the
        // burst, refills the batch and turns the soldier to the player.
        if (e->hitrecoil != 1) return;
        e->body.enfiring = 0;
        e->sprite_index = e->body.hitspr;
        e->image_index = 0;
        e->body.ys = kRecoilRise;
        e->body.xs = e->hitdir * kRecoilPush;
        e->body.mode = MODE_HIT;
        if (PlayerTarget* p = find_player_target(w)) {
            e->dir = p->x > e->x ? 1 : -1;
            e->image_xscale = e->dir;
        }
        e->bulletbatchleft = e->bulletbatch;
        e->body.batchfiring = 0;
        return;
    }
    destroy_fire_block(w, e->body);
    if (auto* body = w.create_as<HumanDead>(kHumanDead, e->x, e->y)) {
        body->sliding = 0;
        body->sprite_index = e->body.hitspr;
        body->image_index = kCorpseFlyFrame;
        // The body flies along `hitdir` but faces back to where the hit came from: hit towards the
        // right, it moves right and looks left.
        body->image_xscale = -e->hitdir;
        // The throw varies from kBodyThrow up to kBodyThrow times (1 + kBodyThrowRandom). Halved
        // gravity below makes the body and gun hang longer than a live soldier.
        body->xs = e->hitdir * kBodyThrow * (1 + r.random(kBodyThrowRandom));
        body->ys = kBodyRise - r.random(kBodyRiseRandom);
        body->grav = e->body.grav / 2;
        body->fragspr = e->fragspr;
        body->dir = e->dir;
        body->depth = e->depth + 1;
    }
    // Rolled once and shared: the mask leaves at this angle plus or minus kMaskSpread, so it parts
    // from the gun.
    double gun_dir = kSoldierGunDir + r.random(kSoldierGunDirRandom);
    if (e->body.dropped_gun_spr != rt::kNone) {
        if (rt::Instance* gun = w.create(kEnemyDroppedGun, e->x, e->y - kSoldierGunLift)) {
            gun->sprite_index = e->body.dropped_gun_spr;
            gun->set_motion(gun_dir, kSoldierGunSpeed);
            gun->gravity = e->body.grav / 2;
        }
    }
    if (e->halloweenmask == 1) {
        if (rt::Instance* mask = w.create(kEnemyDroppedGun, e->x, e->y - kSoldierGunLift)) {
            mask->sprite_index = w.sprites().find(kSprEnemy1MaskH);
            mask->set_motion(gun_dir + (r.random(1) < 0.5 ? -kMaskSpread : kMaskSpread),
                             kMaskSpeed);
            mask->gravity = e->body.grav / 2;
        }
    }
    play_voice_dead(*e, e->voice, e->voiceSnd);
    // Last, because the body, gun, mask and voice above all read the soldier.
    w.destroy(e);
}

// --- The jump markers ----------------------------------------------------------------------

void AI_jump_init(AIJumpBase& base) {
    // The sprite alone decides what a marker does: kSprJumpL50 gives `dir` -1 and `perc`
    // kJumpHalf. The placed base is destroyed in either case, also when no row matches and only a
    // report is made.
    rt::World& w = base.world();
    struct Row {
        const char* sprite;
        double dir, perc;
    };
    static constexpr Row kRows[] = {
        {kSprJumpL, -1, kJumpAlways}, {kSprJumpL50, -1, kJumpHalf}, {kSprJumpL25, -1, kJumpQuarter},
        {kSprJumpR, 1, kJumpAlways},  {kSprJumpR50, 1, kJumpHalf},  {kSprJumpR25, 1, kJumpQuarter},
    };
    const Row* row = nullptr;
    for (const Row& r : kRows)
        if (shows(base, w.sprites().find(r.sprite))) row = &r;
    if (!row) {
        w.report("AI_jump_base at (" + std::to_string(base.x) + ", " + std::to_string(base.y) +
                 ") has no jump marker sprite; no marker made");
    } else if (auto* m = w.create_as<AIJump>(kAIJump, base.x, base.y)) {
        m->sprite_index = base.sprite_index;
        // The hidden marker keeps the placed sprite as its mask and both scales, so it covers the
        // area laid out in the room.
        m->mask_index = base.sprite_index;
        m->image_xscale = base.image_xscale;
        m->image_yscale = base.image_yscale;
        m->visible = false;
        m->dir = row->dir;
        m->perc = row->perc;
    }
    w.destroy(&base);
}

void AIJumpBase::on_create() {
    // A base created without a sprite can't be told apart yet and waits for the room start.
    if (sprite_index != rt::kNone) AI_jump_init(*this);
}
void AIJumpBase::on_room_start() {
    // One that was already turned into a marker on creation is destroyed by now; without the test
    // it would make a second.
    if (!destroyed()) AI_jump_init(*this);
}

// --- Registration --------------------------------------------------------------------------

namespace {

// The room setting `mode` reaches the body's mode. A number that names no mode is reported
// and leaves the body walking.
double human_enemy_mode(HumanEnemy& e) {
    return e.body.mode;
}
void set_human_enemy_mode(HumanEnemy& e, double v) {
    const int m = static_cast<int>(v);
    // The comparison with `v` turns away fractions: 2.5 becomes 2, which differs, so it is
    // reported.
    if (m == v && m >= 0 && m < kHumanModeCount) {
        e.body.mode = static_cast<HumanMode>(m);
        return;
    }
    e.world().report(e.world().kinds().name(e.kind) + ": mode " + std::to_string(v) +
                     " is no mode; it walks");
    e.body.mode = MODE_WALK;
}

}  // namespace

// The kind `k` has to be bound to HumanEnemy or a child of it, because the accessors work on
// HumanEnemy's fields.
void add_humanoid_settings(rt::KindRegistry& kinds, rt::KindId k) {
    kinds.setting_real<HumanEnemy>(k, "mode", &human_enemy_mode, &set_human_enemy_mode);
    kinds.setting<HumanEnemy>(k, "default_dir", &HumanEnemy::default_dir);
    kinds.setting<HumanEnemy>(k, "bulletspeed", &HumanEnemy::bulletspeed);
}

void register_soldier_kinds(rt::KindRegistry& kinds) {
    bind<Enemy1>(kinds, kEnemy1);
    bind<Enemy1a>(kinds, kEnemy1a);
    for (rt::KindId k : {kEnemy1, kEnemy1a}) add_humanoid_settings(kinds, k);
    bind<LazerSight>(kinds, kLazerSight);
    bind<AIJumpBase>(kinds, kAIJumpBase);
    // The six marker kinds share one class with no setting for direction or chance, as
    // AI_jump_init reads both from the sprite.
    for (rt::KindId k : {kAIJumpL, kAIJumpL50, kAIJumpL25, kAIJumpR, kAIJumpR50, kAIJumpR25})
        bind<AIJumpBase>(kinds, k);
    bind<AIJump>(kinds, kAIJump);
}

}  // namespace game
