/*
 * Creates, steps and fires the large flying enemies, in two families. BigFloater rebuilds its
 * position each frame around a centre whose height changes as hits run down. The hop kinds load
 * their numbers from one table in on_create, then leave movement and timing to hop_step, which
 * gets their volley as a function. The hopping robots call hop_step as well, so a change to it
 * reaches them too. Escorts are placed in on_end_step, once the floater has its position for the
 * frame.
 */
#include "game/enemies/big_floaters.hpp"

#include <algorithm>
#include <cmath>

#include "game/combat/bullets.hpp"
#include "game/combat/explosions.hpp"
#include "game/enemies/enemy_view.hpp"
#include "game/enemies/flyers.hpp"
#include "game/enemies/followers.hpp"
#include "game/framework/sound.hpp"
#include "game/framework/state.hpp"
#include "game/framework/util.hpp"
#include "game/kind_table.hpp"
#include "game/player/player_target.hpp"
#include "runtime/world.hpp"

namespace game {

namespace {

constexpr double kFullTurn = 360;
constexpr double kHalfTurn = 180;
constexpr double kViewSpeed = 8;  // px a step of big_floater1's probe
constexpr int kExplosion = 24;
constexpr double kExplosionDebris = 1;

// big_floater1.
constexpr double kFloaterHits = 50, kFloaterCanfire = 90;
constexpr double kBobRadius = 6;                    // px
constexpr double kRecoil = 6, kRecoilReturn = 0.4;  // px, px a frame
constexpr double kExhaustBehind = 7, kExhaustDrop = 4;
constexpr double kExhaustAnim = 0.5;
constexpr double kExhaustOffRoom = -1000;         // where it is made, px
constexpr double kAimLift = 5;                    // it aims this far above the player
constexpr double kSpread = 20, kSpreadEasy = 30;  // degrees between its three shots
constexpr double kSpreadSpeed = 1.3, kSpreadSpeedMiddle = 1.5;
constexpr double kLevelsPerHit = 10;  // a new level every this many hits
constexpr int kLevels = 3;

// The hop.
constexpr double kHopSpread = 25;  // px either side of the player
constexpr double kDrift = 0.4;     // px a frame between hops

// The hop floaters' numbers by kind.
struct HopRow {
    // Rows are filled by position, so a field added or moved here must be added or moved in every
    // row. canfire is the wait before the first volley, canfiremax the wait between later ones.
    rt::KindId kind;
    double hits, canfiremax, firetype, firedirspeed;
    rt::SpriteId sprite, trail;
    double speed, targspmax, vert, canmovemax;
    rt::SpriteId debris1, debris2;
    double canfire;
};
constexpr HopRow kHopRows[] = {
    {kBigFloater2, 22, 25, 1, 0, kSprShotRing, kSprShotRingTrail, 1.5, 0.05, 1, 60, 22, 23, 25},
    {kBigFloater3, 40, 24, 3, 1.5, 679, rt::kNone, 1, 0.01, 1, 60, 22, 23, 25},
    {kBigFloater4, 40, 24, 4, 0, kSprShotRing, kSprShotRingTrail, 3, 0.1, 0, 30, 22, 23, 25},
    {kBigFloater5, 33, 40, 1, 0, kSprShotRing, kSprShotRingTrailB, 1, 0.05, 1, 60, 9,
     kDebrisBlueSmall, 40},
    {kBigFloater6, 30, 15, 5, 7, 662, rt::kNone, 1.5, 0.01, 1, 60, 22, 23, 25},
};
const HopRow& hop_row(rt::KindId kind) {
    for (const HopRow& row : kHopRows)
        if (row.kind == kind) return row;
    return kHopRows[0];
}
constexpr double kHopCanmove = 60;  // frames to the first hop, every hop floater
constexpr double kBigFloater6Explosion = 64;
constexpr double kMiddleFaster = 0.2;  // px a frame the middle shot of a fan adds
constexpr double kDownFan[] = {244, 270, 296};
// Count times step makes a full turn, 8 x 45 and 10 x 36, so changing one means changing the
// other. kStarStep also spaces the ten escorts on their ring.
constexpr int kRingShots = 8;
constexpr double kRingStep = 45;
constexpr int kStarShots = 10;
constexpr double kStarStep = 36;
constexpr int kAimedFanHalf = 2;
constexpr double kAimedFanStep = 26;

constexpr rt::SpriteId kDebrisPinkA = 19, kDebrisPinkB = 20;  // big_floater1's shots

// An instance can still be found after it is marked destroyed, so finding it is not enough.
bool in_play(rt::World& w, rt::Handle h) {
    const rt::Instance* i = w.find(h);
    return i && !i->destroyed();
}

void hop_shot(HopFlyer& e, double dir, double speed, double ping) {
    if (LazerFire* b = flyer_shot(
            e, e.x, e.y, dir, speed, static_cast<rt::SpriteId>(e.bulletsprite),
            static_cast<rt::SpriteId>(e.bullettrail), static_cast<rt::SpriteId>(e.bulletdebris1),
            static_cast<rt::SpriteId>(e.bulletdebris2)))
        b->ping = ping;
}

// The volleys of the hop floaters by `firetype`.
void floater_volley(HopFlyer& base) {
    auto& e = static_cast<HopFloater&>(base);
    rt::World& w = e.world();
    // Tested before the switch because this kind's row has firetype 1, which would give the
    // downward fan.
    if (e.kind == kBigFloater5) {
        PlayerTarget* p = find_player_target(w);
        // hop_step calls the volley without needing a player, so the fan takes a random heading
        // when none is found.
        const double aim =
            p ? rt::point_direction(e.x, e.y, p->x, p->y) : w.random().random(kFullTurn);
        // Five shots 26 degrees apart: aim 270 gives 218, 244, 270, 296 and 322. At the row's
        // speed of 1 the middle one flies at 1.2 and leads.
        for (int k = -kAimedFanHalf; k <= kAimedFanHalf; ++k)
            hop_shot(e, aim + kAimedFanStep * k, e.bulletspeed + (k == 0 ? kMiddleFaster : 0), 0);
        return;
    }
    switch (static_cast<int>(e.firetype)) {
        case 1:
            for (double dir : kDownFan)
                hop_shot(e, dir, e.bulletspeed + (dir == 270 ? kMiddleFaster : 0), 0);
            break;
        case 3:
            // firedir turns 1.5 degrees a frame for big_floater3, so with 24 frames between
            // volleys each ring is turned 36 degrees from the last.
            for (int k = 0; k < kRingShots; ++k)
                hop_shot(e, e.firedir + kRingStep * k, e.bulletspeed, 1);
            break;
        case 4:
            hop_shot(e, e.image_xscale < 0 ? kHalfTurn : 0, e.bulletspeed, 0);
            break;
        case 5:
            for (int k = 0; k < kStarShots; ++k) {
                // Odd shots are mirrored, so as firedir grows five shots turn one way and five the
                // other. With firedir 10 the first three go to 10, 314 (360 - 46) and 82.
                const double a = e.firedir + kStarStep * k;
                hop_shot(e, k % 2 == 0 ? a : kFullTurn - a, e.bulletspeed, 1);
            }
            break;
        default:
            break;
    }
}

}  // namespace

// --- big_floater1 ----------------------------------------------------------------------------

void BigFloater::on_create() {
    rt::World& w = world();
    doflip = 1;
    flip = 1;
    locx = origx = x;
    // Equal heights mean no glide is under way; on_step leaves locy alone until a hit sets another
    // movetoy.
    locy = origy = movefromy = movetoy = y;
    moving = 0;
    ang = 0;
    diffx = 0;
    hits = kFloaterHits;
    lifebar = 1;
    pointer = 0;
    viewtrackvert = 1;
    canfire = 0;
    canfiremax = kFloaterCanfire;
    if (rt::Instance* ex = w.create(kExhaust, kExhaustOffRoom, kExhaustOffRoom)) {
        ex->sprite_index = w.sprites().find(kSprExhaust1);
        ex->image_speed = kExhaustAnim;
        ex->depth = depth + 1;
        myExhaust = own_part(*this, ex->id);
    }
    if (auto* p = w.create_as<EnemyView>(kEnemyView, x, y)) {
        p->sprite_index = w.sprites().find(kSprView2);
        p->spd = kViewSpeed;
        p->set_motion(0, kViewSpeed);
        p->parent = id;
        myView = own_part(*this, p->id);
    }
}

void BigFloater::on_room_start() {
    report_missing_settings(*this, {"u", "d"});
    u = checked_extent(*this, "u", u);
    d = checked_extent(*this, "d", d);
}

void BigFloater::on_step() {
    rt::World& w = world();
    if (alert > 0) alert -= 1;
    // The recoil returns to 0 from either side, and max and min keep it from passing 0. A hit's 6
    // px are gone after 15 frames.
    diffx = diffx > 0 ? std::max(0.0, diffx - kRecoilReturn) : std::min(0.0, diffx + kRecoilReturn);
    // The glide follows half a cosine wave: at moving 90 it is halfway, and at 4 degrees a frame
    // it takes 45 frames. The last step assigns movetoy itself, so the two heights compare equal
    // and the glide ends.
    if (locy != movetoy) {
        moving += movings;
        if (moving < kHalfTurn)
            locy = movefromy + (1 - std::cos(rt::degtorad(moving))) / 2 * (movetoy - movefromy);
        else
            locy = movetoy;
    }
    ang = wrap_degrees(ang + angs);
    // Bob and recoil are added to the centre afresh every frame and do not build up in locx or
    // locy. At 2 degrees a frame one circle takes 180 frames.
    x = locx + rt::lengthdir_x(kBobRadius, ang) + diffx;
    y = locy + rt::lengthdir_y(kBobRadius, ang);
    const double facing = image_xscale < 0 ? -1 : 1;
    if (in_play(w, myExhaust)) {
        rt::Instance* ex = w.find(myExhaust);
        ex->x = x - kExhaustBehind * facing;
        ex->y = y + kExhaustDrop;
        ex->image_xscale = facing;
    }
    // canfire counts only while alert is above the floor and keeps its value through a calm spell.
    if (alert > kFloaterAlertFloor) {
        canfire -= 1;
        if (canfire <= 0) {
            play_sfx(*this, SFX_BIG_FLOATER_FIRE, SFX_NO_SOUND);
            if (PlayerTarget* p = find_player_target(w)) {
                const double aim = rt::point_direction(x, y, p->x, p->y - kAimLift) + accuracy -
                                   w.random().random(2 * accuracy);
                canfire = canfiremax;
                const double spread = state(w).opt.opt_skill == 0 ? kSpreadEasy : kSpread;
                const rt::SpriteId spr = w.sprites().find(kSprLazer1);
                // With aim 180 the shots go to 160, 180 and 200, or to 150, 180 and 210 at skill
                // 0.
                for (int k = -1; k <= 1; ++k)
                    flyer_shot(*this, x, y, aim + spread * k,
                               k == 0 ? kSpreadSpeedMiddle : kSpreadSpeed, spr, kSprLazer1Trail,
                               kDebrisPinkA, kDebrisPinkB);
            }
        }
    } else {
        alert = 0;
    }
}

void big_floater_hit(EnemyParent& e, bool) {
    rt::World& w = e.world();
    auto* f = e.kind == kBigFloater1 ? static_cast<BigFloater*>(&e) : nullptr;
    if (f) f->diffx = kRecoil;
    e.hits -= 1;
    // Starting from 50 hits, this holds at 40, 30, 20 and 10, and at 0 just before removal. Adding
    // 1 or 2 modulo 3 gives an index other than the current one: 1 becomes 2 or 0.
    if (f && f->doflip == 1 && std::fmod(e.hits, kLevelsPerHit) == 0) {
        f->flip = std::fmod(f->flip + (w.random().random(1) < 0.5 ? 1 : 2), kLevels);
        // With u 20 and d 40 the three indexes give origy, origy + 30 and origy + 60. Taking
        // movefromy from locy lets a change during a glide carry on from the present height
        // without a jump.
        f->movetoy = f->origy + (f->u + f->d) * f->flip / 2;
        f->movefromy = f->locy;
        f->moving = 0;
    }
    if (e.hits < 1) {
        create_explosion(w, kExplosion, e.x, e.y, kExplosionDebris);
        w.destroy(&e);  // its exhaust and probe go with it
    }
}

// --- The hop ----------------------------------------------------------------------------------

void HopFlyer::on_room_start() {
    report_missing_settings(*this, {"l", "r", "u", "d"});
    l = checked_extent(*this, "l", l);
    r = checked_extent(*this, "r", r);
    u = checked_extent(*this, "u", u);
    d = checked_extent(*this, "d", d);
}

// Timers count first, so one set to 25 runs out 25 calls later. canmove and canfire also run down
// while calm and then wait at 0, so a hop and a volley can both come on the first alerted frame.
void hop_step(HopFlyer& e, void (*volley)(HopFlyer&)) {
    rt::World& w = e.world();
    if (e.canmove > 0) e.canmove -= 1;
    if (e.canfire > 0) e.canfire -= 1;
    if (e.alert > 0) e.alert -= 1;
    if (e.alert < kFloaterAlertFloor) e.alert = 0;
    if (e.alert > kFloaterAlertFloor) {
        PlayerTarget* p = find_player_target(w);
        // A hop starts from the present position, even in the middle of another. At targspmax 0.01
        // a hop needs about 100 frames, so a canmovemax of 60 replaces it before it lands.
        if (e.canmove == 0 && p) {
            rt::Random& rnd = w.random();
            e.canmove = e.canmovemax;
            e.fromx = e.x;
            e.fromy = e.y;
            if (e.vert == 1) {
                e.targy = e.origy - e.u + rnd.random(e.u + e.d);
                e.targx = p->x + rnd.range(-kHopSpread, kHopSpread);
            } else {
                e.targx = e.origx - e.l + rnd.random(e.l + e.r);
                e.targy = p->y + rnd.range(-kHopSpread, kHopSpread);
            }
            e.targx = pull_back(e.targx, e.origx - e.l, e.origx + e.r, rnd);
            e.targy = pull_back(e.targy, e.origy - e.u, e.origy + e.d, rnd);
            e.targp = 0;
            e.targsp = e.targspmax;
            e.targing = 1;
            // A hop onto its own spot keeps the drift's heading.
            const double dist = rt::point_distance(e.fromx, e.fromy, e.targx, e.targy);
            if (dist > 0) e.float_dir = rt::point_direction(e.fromx, e.fromy, e.targx, e.targy);
            // The cut comes after float_dir is set and keeps that heading: with maxmove 100 a 250
            // px hop ends 100 px along the same line. A maxmove of 0 means no limit.
            if (e.maxmove > 0 && dist > e.maxmove) {
                e.targx = e.fromx + rt::lengthdir_x(e.maxmove, e.float_dir);
                e.targy = e.fromy + rt::lengthdir_y(e.maxmove, e.float_dir);
            }
        }
        if (e.canfire == 0) {
            e.canfire = e.canfiremax;
            volley(e);
        }
    }
    if (e.targing == 1) {
        e.targp += e.targsp;
        ease(e, e.fromx, e.fromy, e.targx, e.targy, e.targp);
        if (e.targp > 1) e.targing = 0;
    } else {
        // Turning 5 degrees for each 0.4 px closes a circle of about 4.6 px radius in 72 frames.
        // The turn starts from the last hop's heading, so the drift leads on from the hop.
        e.float_dir = wrap_degrees(e.float_dir + e.floats);
        e.x += rt::lengthdir_x(kDrift, e.float_dir);
        e.y += rt::lengthdir_y(kDrift, e.float_dir);
    }
}

// --- The hop floaters -------------------------------------------------------------------------

void HopFloater::on_create() {
    rt::World& w = world();
    const HopRow& row = hop_row(kind);
    origx = fromx = targx = x;
    origy = fromy = targy = y;
    hits = row.hits;
    lifebar = 1;
    pointer = 0;
    viewtrackvert = 1;
    canfire = row.canfire;
    canfiremax = row.canfiremax;
    canmove = kHopCanmove;
    canmovemax = row.canmovemax;
    firetype = row.firetype;
    firedir = 0;
    firedirspeed = row.firedirspeed;
    bulletsprite = row.sprite;
    bullettrail = row.trail;
    bulletspeed = row.speed;
    bulletdebris1 = row.debris1;
    bulletdebris2 = row.debris2;
    targspmax = row.targspmax;
    vert = row.vert;
    spinner.fill(rt::kNoone);
    if (EnemyView* p = enemy_view_create(*this)) p->sprite_index = w.sprites().find(kSprView4);
    if (kind == kBigFloater6) exp_size = kBigFloater6Explosion;
    if (kind == kBigFloater5 || kind == kBigFloater6) {
        const rt::SpriteId mover = w.sprites().find(kSprMover8);
        for (rt::Handle& h : spinner) {
            // Escorts start at the floater's centre and on_end_step moves them out to the ring.
            // One that cannot be made leaves kNoone in its place, which shows as a gap.
            Follower* s = make_follower(w, kind == kBigFloater6 ? kFollower1 : kFollower4, x, y);
            if (!s) continue;
            s->depth = depth + 1;
            if (kind == kBigFloater6) {
                if (mover != rt::kNone) s->sprite_index = s->spr_move = s->spr_stop = mover;
                s->exp_shake = 0;
            }
            h = s->id;
        }
    }
}

void HopFloater::on_step() {
    // Turned before hop_step so that a volley fired in this call uses the new angle; the other
    // firetypes do not read firedir.
    if (firetype == 3 || firetype == 5) firedir = wrap_degrees(firedir + firedirspeed);
    hop_step(*this, &floater_volley);
}

void HopFloater::on_end_step() {
    rt::World& w = world();
    for (int i = 0; i < kEscorts; ++i) {
        // An escort shot down leaves a gap; one removed otherwise is skipped too.
        if (!in_play(w, spinner[i])) continue;
        // Its home rides with it, so an escort freed by the floater's removal idles where it
        // was last placed.
        auto* s = w.find_as<Follower>(spinner[i]);
        // The place depends on the index and not on how many escorts are left, so gaps stay open.
        // With spina 0 the second escort sits at 36 degrees.
        s->x = s->origx = x + rt::lengthdir_x(kEscortRing, spina + kStarStep * i);
        s->y = s->origy = y + rt::lengthdir_y(kEscortRing, spina + kStarStep * i);
        // Speed left over from the escort's own step would carry it off the ring.
        s->set_speed(0);
    }
    spina = wrap_degrees(spina + spins);
}

// --- Registration ----------------------------------------------------------------------------

void register_big_floater_kinds(rt::KindRegistry& kinds) {
    bind<BigFloater>(kinds, kBigFloater1);
    bind<Exhaust>(kinds, kExhaust);
    // The table drives registration: a new row binds its kind and gives it the settings below.
    for (const HopRow& row : kHopRows) bind<HopFloater>(kinds, row.kind);
    kinds.setting<BigFloater>(kBigFloater1, "u", &BigFloater::u);
    kinds.setting<BigFloater>(kBigFloater1, "d", &BigFloater::d);
    for (const HopRow& row : kHopRows) {
        kinds.setting<HopFlyer>(row.kind, "l", &HopFlyer::l);
        kinds.setting<HopFlyer>(row.kind, "r", &HopFlyer::r);
        kinds.setting<HopFlyer>(row.kind, "u", &HopFlyer::u);
        kinds.setting<HopFlyer>(row.kind, "d", &HopFlyer::d);
        kinds.setting<HopFlyer>(row.kind, "bulletspeed", &HopFlyer::bulletspeed);
    }
}

}  // namespace game
