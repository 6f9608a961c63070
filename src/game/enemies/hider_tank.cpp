#include "game/enemies/hider_tank.hpp"

#include <algorithm>
#include <cmath>

#include "game/combat/bullets.hpp"
#include "game/combat/explosions.hpp"
#include "game/enemies/enemy_view.hpp"
#include "game/enemies/flyers.hpp"
#include "game/framework/state.hpp"
#include "game/framework/util.hpp"
#include "game/kind_table.hpp"
#include "game/player/player_target.hpp"
#include "runtime/world.hpp"

namespace game {

namespace {

constexpr double kProbeStep = 8;  // px a step of the measuring probes
constexpr double kWallKeep = 6;   // px kept from the solid either side
constexpr double kEndKeep = 8;    // px kept inside the last probe that met the platform

// Hider.
constexpr double kHiderHits = 20;
constexpr double kHiderSpeed[] = {1.0, 1.1, 1.2};  // px a frame, by skill
constexpr double kHiderPlatformDrop = 10;          // px below it its probe meets the platform
constexpr double kHiderHiddenFrame = 6;            // the frame it rests on, sunk
constexpr double kHiderOutFrame = 11;              // the last emerging frame
constexpr double kHiderFrameStep = 0.5;            // frames a frame, sinking and emerging
constexpr double kHiderAwake = 6;                  // frames it stays out after the player left
constexpr double kHiderZoneSide = 8;               // px past its run the player still wakes it
constexpr double kHiderZoneAbove = 58, kHiderZoneBelow = 12;  // px above and below its feet
constexpr double kHiderFasterBelow = 10;  // hits below which every hit makes it faster
constexpr double kHiderFaster = 0.01;     // px a frame added by such a hit
constexpr int kHiderExplosion = 24;

// Tank.
constexpr double kTankHits = 35;
constexpr double kTankViewLift = 24;  // px above its origin its probe restarts
constexpr double kTankPlatformDrop = 2;
constexpr double kTankAccel = 0.05, kTankMaxSpeed = 0.5;   // px a frame
constexpr double kTankRange = 80;                          // px kept from the player
constexpr double kTankFirstVolley = 10, kTankReload = 80;  // frames
constexpr double kTankSlotFrames = 5, kTankSlotFramesEasy = 10;
constexpr double kTankShellSpeed = 2.5, kTankShellSpeedEasy = 1.25;  // px a frame
constexpr double kTankNear = 5;     // px from its goal within which it brakes
constexpr double kTankBrake = 0.8;  // speed kept a frame while braking
constexpr double kTankKick = 2;     // px a shell pushes it back
constexpr int kTankExplosion = 24;
constexpr double kTankExplosionLift = 14;  // px above its origin
constexpr int kTankTreadFrames = 5;
constexpr rt::SpriteId kShellDebris1 = 23, kShellDebris2 = 9;
constexpr double kBarrelAhead = 3, kBarrelLift = 6, kBarrelStep = 3;
constexpr int kLowestBarrel = 7;

constexpr std::array<std::array<int, kTankSlots>, kTankRows> kVolleys = {{
    {7, 6, 5, -1, 2, 2, -1},
    {2, -1, 7, 6, 5, -1, 2},
    {1, 2, 7, 6, -1, -1, -1},
}};

int skill_of(rt::World& w) {
    return std::clamp(static_cast<int>(std::lround(state(w).opt.opt_skill)), 0, 2);
}

// The stretch of a body standing at its position: from the first solid either side (kept
// kWallKeep px away) and the ends of the platform `drop` px under it (kept kEndKeep px inside
// the last probe position that still met it), whichever is nearer. Probes with the body's
// current mask. Returns false, leaving both ends at its x, when nothing of a platform lies
// under it.
bool measure_stretch(rt::Instance& self, double drop, double& left, double& right) {
    rt::World& w = self.world();
    left = right = self.x;
    const double wall_l =
        measure_to_solid(self, self.x, self.y, -kProbeStep, 0, kAllPlatWalls) + kWallKeep;
    const double wall_r =
        measure_to_solid(self, self.x, self.y, kProbeStep, 0, kAllPlatWalls) - kWallKeep;
    if (!w.place_meeting(self, self.x, self.y + drop, kPlatformBase)) return false;
    const double plat_l =
        get_collision_no(self, self.x, self.y + drop, -kProbeStep, 0, kPlatformBase) + kEndKeep;
    const double plat_r =
        get_collision_no(self, self.x, self.y + drop, kProbeStep, 0, kPlatformBase) - kEndKeep;
    left = std::max(wall_l, plat_l);
    right = std::min(wall_r, plat_r);
    // A platform shorter than what it keeps from both ends: it stands in the middle.
    if (left > right) left = right = (left + right) / 2;
    return true;
}

void report_no_platform(rt::Instance& self) {
    self.world().report(placed_name(self) + " stands on no platform; it keeps to its own x");
}

}  // namespace

// --- Hider --------------------------------------------------------------------------------

void Hider::on_create() {
    rt::World& w = world();
    myView = rt::kNoone;
    hits = kHiderHits;
    alert = 0;
    pointer = 0;
    lifebar = 0;
    spr = sprite_index;
    hidespr = w.sprites().get(kSprHiderHide) ? kSprHiderHide : rt::kNone;
    hiding = 1;
    sprite_index = hidespr;
    image_index = kHiderHiddenFrame;
    image_speed = 0;
    movesp = kHiderSpeed[skill_of(w)];
    dir = 0;
    // Measured with the small mask, which then gives way to its own.
    mask_index = w.sprites().find(kSprMeasure6);
    no_platform = !measure_stretch(*this, kHiderPlatformDrop, l, r);
    mask_index = rt::kNone;
}

void Hider::on_room_start() {
    if (no_platform) report_no_platform(*this);
}

void Hider::on_step() {
    const StageState& st = state(world()).stage;
    count_down(alert);
    if (st.play_x >= l - kHiderZoneSide && st.play_x < r + kHiderZoneSide &&
        st.play_y > y - kHiderZoneAbove && st.play_y < y + kHiderZoneBelow)
        alert = kHiderAwake;
    if (alert > 0 && hiding == 1) hiding = 0;
    if (hiding == 0 && shows(*this, hidespr)) {
        image_index += kHiderFrameStep;
        if (image_index >= kHiderOutFrame) {
            sprite_index = spr;
            image_index = 0;
            image_speed = 1;
        }
    }
    if (hiding == 0 && alert == 0) {
        hiding = 1;
        sprite_index = hidespr;
        image_index = 0;
        image_speed = 0;
    }
    if (hiding == 1) image_index = std::min(kHiderHiddenFrame, image_index + kHiderFrameStep);
    if (hiding == 0) {
        if (dir == 0) dir = st.play_x > x ? -1 : 1;
        x = std::clamp(x + movesp * dir, l, r);
    }
    if (x >= r) dir = -1;
    if (x <= l) dir = 1;
}

void hider_hit(EnemyParent& e, bool) {
    auto& h = static_cast<Hider&>(e);
    if (!shows(h, h.spr)) {
        h.hiteffect = 0;
        return;
    }
    h.hits -= 1;
    if (h.hits <= 0) {
        create_explosion(h.world(), kHiderExplosion, h.x, h.y, 1);
        h.world().destroy(&h);
        return;
    }
    if (h.hits < kHiderFasterBelow) h.movesp += kHiderFaster;
}

// --- Tank ---------------------------------------------------------------------------------

double tank_barrel_x(double x, double facing, int c) {
    return x + (kBarrelAhead + c) * facing;
}

double tank_barrel_y(double y, int c) {
    return y - kBarrelLift - kBarrelStep * (kLowestBarrel - c);
}

const std::array<int, kTankSlots>& Tank::volley_row() const {
    const int row = static_cast<int>(config);
    if (row >= 1 && row <= kTankRows && row == config) return kVolleys[row - 1];
    return kVolleys[0];
}

void Tank::on_create() {
    rt::World& w = world();
    const bool easy = skill_of(w) == 0;
    if (EnemyView* p = enemy_view_create(*this)) (void)p;
    viewoffy = -kTankViewLift;
    hits = kTankHits;
    alert = 0;
    viewtrackvert = 1;
    pointer = 0;
    lifebar = 1;
    sprgunflash = kSprTankGunflash;
    no_platform = !measure_stretch(*this, kTankPlatformDrop, movel, mover);
    origx = wantx = x;
    accel = kTankAccel;
    maxspd = kTankMaxSpeed;
    range = kTankRange;
    canfire = kTankFirstVolley;
    canfiremax = kTankReload;
    configstep = 0;
    configsteptime = 0;
    configsteptimemax = easy ? kTankSlotFramesEasy : kTankSlotFrames;
    configmaxsteps = kTankSlots - 1;
    bulletspeed = easy ? kTankShellSpeedEasy : kTankShellSpeed;
    firing = 0;
    image_speed = 0;
}

void Tank::on_room_start() {
    if (no_platform) report_no_platform(*this);
    if (placed_lacks_setting(*this, "config"))
        world().report(placed_name(*this) + " has no 'config' setting; it fires row 1");
    else if (volley_row() == kVolleys[0] && config != 1)
        world().report(placed_name(*this) + ": 'config' " + std::to_string(config) +
                       " is not 1, 2 or 3; it fires row 1");
}

void Tank::on_step() {
    rt::World& w = world();
    const StageState& st = state(w).stage;
    count_down(alert);
    double facing = image_xscale < 0 ? -1 : 1;
    if (alert > 0 && find_player_target(w)) {
        if (st.play_x < x) {
            facing = -1;
            wantx = st.play_x + range;
            if (wantx > mover) wantx = st.play_x - range;
        } else {
            facing = 1;
            wantx = st.play_x - range;
            if (wantx < movel) wantx = st.play_x + range;
        }
    } else {
        wantx = origx;
    }
    image_xscale = facing;
    dir = facing;
    double hs = hspeed();
    if (x > wantx) hs = std::max(-maxspd, hs - accel);
    if (x < wantx) hs = std::min(maxspd, hs + accel);
    if (std::fabs(x - wantx) < kTankNear) hs *= kTankBrake;
    if (alert > 0 && canfire > 0) {
        canfire -= 1;
        if (canfire <= 0) {
            canfire = canfiremax;
            configstep = 0;
            configsteptime = 1;
            firing = 1;
        }
    }
    if (configsteptime > 0) {
        configsteptime -= 1;
        if (configsteptime <= 0 && configstep <= configmaxsteps) {
            configsteptime = configsteptimemax;
            const int c = volley_row()[static_cast<size_t>(configstep)];
            if (c > -1) {
                x = std::clamp(x - kTankKick * facing, movel, mover);
                const double bx = tank_barrel_x(x, facing, c), by = tank_barrel_y(y, c);
                if (auto* b = w.create_as<LazerFire>(kLazerFire, bx, by)) {
                    b->sprite_index = w.sprites().find(kSprTankShell);
                    b->image_xscale = facing;
                    b->trail = rt::kNone;
                    b->set_motion(facing > 0 ? 0 : 180, bulletspeed);
                    b->debris1 = kShellDebris1;
                    b->debris2 = kShellDebris2;
                    b->adjust_speed_for_skill = 0;
                    b->depth = depth + 1;
                }
                if (rt::Instance* f = w.create(kThingEndAnimation, bx, by)) {
                    f->sprite_index = w.sprites().get(sprgunflash) ? sprgunflash : rt::kNone;
                    f->image_xscale = facing;
                    f->depth = depth - 1;
                }
            }
            configstep += 1;
            if (configstep > configmaxsteps) firing = 0;
        }
    }
    if (firing == 1) hs = 0;
    // Held inside its drive after this frame's motion too, so it never ends a frame past an
    // end.
    x = std::clamp(x, movel, mover);
    set_hspeed(std::clamp(x + hs, movel, mover) - x);
    const int tread = static_cast<int>(std::lround(x)) % kTankTreadFrames;
    const int frame = (tread + kTankTreadFrames) % kTankTreadFrames;
    image_index = facing > 0 ? frame : kTankTreadFrames - 1 - frame;
}

void tank_hit(EnemyParent& e, bool) {
    e.hits -= 1;
    if (e.hits > 0) return;
    create_explosion(e.world(), kTankExplosion, e.x, e.y - kTankExplosionLift, 1);
    e.world().destroy(&e);
}

// --- Registration -------------------------------------------------------------------------

void register_hider_tank_kinds(rt::KindRegistry& kinds) {
    bind<Hider>(kinds, kHider);
    bind<Tank>(kinds, kTank1);
    kinds.setting<Tank>(kTank1, "config", &Tank::config);
    kinds.setting<Tank>(kTank1, "range", &Tank::range);
}

}  // namespace game
