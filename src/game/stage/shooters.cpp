/*
 * Runs the stage's shooters. The drip shooters have no counter: the end of their animation
 * releases a Fireball, which leaves a trail and bursts inside a platform. The cannon, point
 * shooter and spinner count down frames in their steps, then create a bullet and copy their own
 * bullet fields onto it. Creates set the defaults; choices that need the room's settings, such as
 * the spinner's number of guns, are made on the first step.
 */
#include "game/stage/shooters.hpp"

#include <cmath>

#include "game/combat/bullets.hpp"
#include "game/combat/explosions.hpp"
#include "game/kind_table.hpp"
#include "runtime/world.hpp"

namespace game {

// --- Drip shooters -----------------------------------------------------------------------------

void DripShooter::on_create() {
    ObstacleBase::on_create();
    // The shot leaves when the animation ends, so this speed also sets the firing rate. Skill
    // changes it here, but not for DripShooterUp.
    image_speed = kDripAnim + kDripAnimPerSkill * skill_of(world());
}

void DripShooterUp::on_create() {
    ObstacleBase::on_create();
    image_speed = kDripAnim;
}

// Runs when its animation has played once through.
void DripShooter::on_animation_end() {
    if (auto* f = world().create_as<Fireball>(kShooterBull, x, y + kDripDy)) {
        f->depth = kFireballDepth;
        f->set_vspeed(kFireballSpeed);
        f->step = 0;
    }
}

void DripShooterUp::on_animation_end() {
    // The vertical scale multiplies both the offset and the speed, so a shooter flipped to -1
    // sends its fireball the other way.
    if (auto* f = world().create_as<Fireball>(kShooterBull, x, y - kDripDy * image_yscale)) {
        f->depth = kFireballDepth;
        f->set_vspeed(-kFireballSpeed * image_yscale);
        f->image_yscale = -image_yscale;
        f->step = 0;
    }
}

void Fireball::on_step() {
    rt::World& w = world();
    const rt::Instance* plat = w.instance_place(*this, x, y, kPlatformBase);
    step += 1;
    rt::Random& r = w.effects_random();
    // Both drip shooters start `step` at 0, so the first frame has remainder 1 and, for an
    // interval above 1, leaves a trail piece at once.
    if (std::fmod(step, kFireballTrailEvery) == 1) {
        if (rt::Instance* p =
                w.create(kAnimEndDie, x + r.range(0, 2 * kFireballTrailDx) - kFireballTrailDx,
                         y + kFireballTrailDy)) {
            p->sprite_index = w.sprites().find(kSprShooterFireballTrail);
            p->set_motion(kFireballTrailDir + r.range(0, kFireballTrailDirRange),
                          r.range(0, kFireballTrailSpeed));
            p->gravity = kFireballTrailGravity;
            p->gravity_direction = 270;
            p->image_speed = kFireballTrailAnim;
            p->depth = depth + 1;
        }
    }
    if (!plat) return;
    // Bursts once 3 px into the platform from the side it comes from; the pieces fly off the
    // face it struck, away from the platform.
    const rt::Box b = w.bbox(*plat);
    const bool rising = vspeed() < 0;
    // Falling onto a top at y 100 it bursts once y reaches 103; rising into a bottom at 100, once
    // y is down to 97.
    if (rising ? y > b.y2 - kFireballBurstDepth : y < b.y1 + kFireballBurstDepth) return;
    const double py = rising ? b.y2 + 1 : b.y1 - 1;
    const double fan = rising ? kFireballPieceDir + 180 : kFireballPieceDir;
    for (int i = 0; i < kFireballPieces; ++i) {
        // The cast cuts the draw to 0, 1 or 2, and the remainder turns a draw of exactly 3 into 0,
        // keeping the index below 3.
        const rt::SpriteId spr = kFireballDebris[static_cast<size_t>(r.range(0, 3)) % 3];
        obstacle_debris(*this, spr, x, py,
                        kFireballPieceSpeed + r.range(0, kFireballPieceSpeedRange),
                        fan + r.range(0, kFireballPieceDirRange));
    }
    w.destroy(this);
}

void Fireball::on_outside_room() {
    world().destroy(this);
}

// --- Cannon ------------------------------------------------------------------------------------

bool Cannon::turned() const {
    // Adding 360 before the second fmod brings negative angles into range: -90 becomes 270, and
    // 450 becomes 90. Only an exact match counts as turned.
    const double a = std::fmod(std::fmod(image_angle, 360) + 360, 360);
    return a == kCannonTurned;
}

void Cannon::on_create() {
    ObstacleBase::on_create();
    canshootmax = kCannonEvery[skill_of(world())];
    canshoot = canshootmax;
    // `canshoot` was copied before this, so the factor changes only the waits after the first
    // shot. Rounding keeps the count whole, which the exact test for 0 in on_step needs.
    if (turned()) canshootmax = std::round(canshootmax * kCannonTurnedFactor);
    bulletspeed = kCannonBulletSpeed;
    bulletspr = kCannonBullet;
    bullettrail = rt::kNone;
    image_index = kCannonRestFrame;
    image_speed = 0;
}

void Cannon::on_step() {
    rt::World& w = world();
    canshoot -= 1;
    // Fires only when the count comes exactly to 0: one started at 0 or below never does.
    if (canshoot == 0) {
        canshoot = canshootmax;
        const bool side = turned();
        if (auto* b = w.create_as<LazerFire>(kLazerFire, x, y + kCannonMuzzle)) {
            b->depth = depth + 1;
            b->set_vspeed(bulletspeed);
            b->sprite_index = bulletspr;
            b->trail = bullettrail;
            b->step = 0;
            b->debris1 = kCannonDebris1;
            b->debris2 = kCannonDebris2;
            if (side) {
                b->x = x - kCannonMuzzle;
                b->y = y;
                b->set_direction(180);
                b->image_angle = kCannonTurned;
            }
        }
        // Frame 0 starts the recoil. With image_speed 0 the animation does not play by itself, so
        // the last line of this method steps the frame back up to the rest frame.
        image_index = 0;
        rt::Random& r = w.effects_random();
        const rt::SpriteId smoke = w.sprites().find(kSprExplode12);
        for (int i = 0; i < kCannonSmoke; ++i) {
            const double along = r.range(0, kCannonSmokeSpread) - kCannonSmokeSpread / 2;
            const double out = kCannonSmokeOut + r.range(0, kCannonSmokeOutRange);
            rt::Instance* p = side ? w.create(kThingEndAnimation, x - out, y + along)
                                   : w.create(kThingEndAnimation, x + along, y + out);
            if (!p) continue;
            p->sprite_index = smoke;
            p->image_index = std::floor(r.range(0, kCannonSmokeFrames));
            p->image_speed = kCannonSmokeAnim;
        }
    }
    if (image_index < kCannonRestFrame) image_index += kCannonRecoil;
}

// --- Point shooter -----------------------------------------------------------------------------

void ShooterPoint::on_create() {
    ObstacleBase::on_create();
    canfiremax = kPointEvery;
    canfire = kPointFirst;
    bulletspr = kPointBullet;
    bullettrail = kPointBulletTrail;
    bulletspeed = kPointBulletSpeed;
    bulletdebris1 = kPointDebris1;
    bulletdebris2 = kPointDebris2;
    // `firedir` flips before it is used, so the first shot takes -1: upwards, at a positive
    // bulletspeed.
    firedir = 1;
    type = 0;
    image_speed = kPointAnim;
}

void ShooterPoint::on_step() {
    rt::World& w = world();
    canfire -= 1;
    step += 1;
    // At the lowest skill it keeps its slow reload whatever the room asks.
    if (step == 1 && skill_of(w) == 0) canfiremax = kPointEveryLow;
    // A start of 0 or below fires on the first step, unlike the cannon. A `canfiremax` of 3 gives
    // a shot every 3 frames.
    if (canfire > 0) return;
    canfire = canfiremax;
    auto* b = w.create_as<LazerFire>(kLazerFireBounce, x - kPointMuzzleDx * image_xscale,
                                     y + kPointMuzzleDy);
    firedir = -firedir;
    if (!b) return;
    b->sprite_index = bulletspr;
    b->trail = bullettrail;
    b->debris1 = bulletdebris1;
    b->debris2 = bulletdebris2;
    b->depth = depth + 1;
    b->trail_freq = 1;
    b->set_hspeed(-(image_xscale * bulletspeed));
    // Type 1 fires level shots from alternating heights. Otherwise both speeds apply: at scale 1
    // and bulletspeed 4 the first shot has hspeed -4 and vspeed -4, up and to the left.
    if (type == 1)
        b->y += firedir * kPointLevelStep;
    else
        b->set_vspeed(firedir * bulletspeed);
}

// --- Spinner -----------------------------------------------------------------------------------

void Spinner::on_create() {
    ObstacleBase::on_create();
    ang = 0;
    angd = kSpinnerAngD;
    canfiremax = kSpinnerEvery;
    canfire = canfiremax;
    fireno = kSpinnerGuns;
    bulletspr = kSpinnerBullet;
    bulletspeed = kSpinnerBulletSpeed;
    bullettrail = rt::kNone;
    bulletdebris1 = kSpinnerDebris1;
    bulletdebris2 = kSpinnerDebris2;
    gun.clear();
    image_speed = kSpinnerAnim;
    rt::World& w = world();
    if (rt::Instance* base = w.create(kThing, x, y)) {
        base->sprite_index = w.sprites().find(kSprSpinner1Base);
        base->image_speed = 0;
        base->depth = depth + 2;
    }
}

// Each gun is three pieces at `gun[f * 3 + p]`: two set off to the sides, then the middle one on
// the firing angle. With 3 guns and ang 0 the middles lie at 0, 120 and 240 degrees. A piece that
// is no longer found is skipped.
void Spinner::place_guns() {
    rt::World& w = world();
    for (int f = 0; f < guns_; ++f) {
        const double a = ang + f * 360.0 / guns_;
        const double dirs[3] = {a - kSpinnerGunSide, a + kSpinnerGunSide, a};
        for (int p = 0; p < 3; ++p) {
            rt::Instance* g = w.find(gun[static_cast<size_t>(f * 3 + p)]);
            if (!g) continue;
            g->x = std::round(x + rt::lengthdir_x(kSpinnerGunReach, dirs[p]));
            g->y = std::round(y + rt::lengthdir_y(kSpinnerGunReach, dirs[p]));
        }
    }
}

void Spinner::on_step() {
    rt::World& w = world();
    step += 1;
    if (step == 1) {
        guns_ = static_cast<int>(fireno);
        // Written as a negated range so that a NaN fails it too. A fraction is cut: 2.7 gives 2
        // guns.
        if (!(fireno >= 1 && fireno <= kSpinnerMaxGuns)) {
            report_bad_data(*this, "fireno " + std::to_string(fireno) + " is not 1 to " +
                                       std::to_string(static_cast<int>(kSpinnerMaxGuns)) +
                                       "; 3 guns");
            fireno = kSpinnerGuns;
            guns_ = static_cast<int>(kSpinnerGuns);
        }
        const rt::SpriteId spr = w.sprites().find(kSprSpinner1Gun);
        for (int f = 0; f < guns_; ++f) {
            for (int p = 0; p < 3; ++p) {
                rt::Instance* g = w.create(kThing, x, y);
                if (!g) continue;
                g->sprite_index = spr;
                g->image_speed = 0;
                g->image_index = p < 2 ? 1 : 0;
                g->depth = depth - (p < 2 ? 1 : 2);
                gun.push_back(g->id);
            }
        }
        // If some pieces could not be made the list is short; padding it keeps the index in
        // place_guns within range.
        if (gun.size() != static_cast<size_t>(guns_) * 3)
            gun.resize(static_cast<size_t>(guns_) * 3);
    }
    place_guns();
    // Tested before counting down, so a `canfiremax` of 3 gives a volley every 4 frames, one more
    // than the point shooter.
    if (canfire > 0) {
        canfire -= 1;
        return;
    }
    canfire = canfiremax;
    for (int i = 0; i < guns_; ++i) {
        auto* b = w.create_as<LazerFire>(kLazerFire, x, y);
        if (!b) continue;
        b->sprite_index = bulletspr;
        b->set_motion(ang + i * 360.0 / guns_, bulletspeed);
        b->trail = bullettrail;
        b->debris1 = bulletdebris1;
        b->debris2 = bulletdebris2;
        b->depth = depth + 1;
        b->ping = 1;
    }
    // The angle moves only after a volley, so the guns stand still between shots and then jump by
    // `angd`. From 350 a turn of 20 gives 370, brought back to 10.
    ang += angd;
    if (ang >= 360) ang -= 360;
    if (ang < 0) ang += 360;
}

void register_shooter_kinds(rt::KindRegistry& kinds) {
    bind<DripShooter>(kinds, kShooterV);
    bind<DripShooterUp>(kinds, kShooterVU);
    bind<Fireball>(kinds, kShooterBull);
    bind<Cannon>(kinds, kShooterV2);
    bind<ShooterPoint>(kinds, kShooterPoint);
    bind<Spinner>(kinds, kSpinner1);
    // A room can set the first wait, but the reload stays tied to skill and angle.
    kinds.setting<Cannon>(kShooterV2, "canshoot", &Cannon::canshoot);
    kinds.setting<ShooterPoint>(kShooterPoint, "type", &ShooterPoint::type);
    kinds.setting<ShooterPoint>(kShooterPoint, "bulletspeed", &ShooterPoint::bulletspeed);
    kinds.setting<ShooterPoint>(kShooterPoint, "canfiremax", &ShooterPoint::canfiremax);
    kinds.setting<ShooterPoint>(kShooterPoint, "canfire", &ShooterPoint::canfire);
    kinds.setting<Spinner>(kSpinner1, "ang", &Spinner::ang);
    kinds.setting<Spinner>(kSpinner1, "angd", &Spinner::angd);
    kinds.setting<Spinner>(kSpinner1, "canfiremax", &Spinner::canfiremax);
    kinds.setting<Spinner>(kSpinner1, "canfire", &Spinner::canfire);
    kinds.setting<Spinner>(kSpinner1, "fireno", &Spinner::fireno);
    kinds.setting<Spinner>(kSpinner1, "bulletspeed", &Spinner::bulletspeed);
}

}  // namespace game
