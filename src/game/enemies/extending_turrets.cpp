/*
 * Runs two kinds of ceiling turret as per-frame state machines driven by alert, which the sight
 * probe raises and each step counts down. The extending turret shares its y between a bob, an
 * eased move and a burst: floating, targp and firing say which is active, and a new move waits
 * until the last move and the burst are over. The spreader turns one angle into a swinging shot
 * direction and fires at a fixed interval. Both creates store the numbers that the steps then
 * count with.
 */
#include "game/enemies/extending_turrets.hpp"

#include <algorithm>
#include <cmath>

#include "game/combat/bullets.hpp"
#include "game/enemies/enemy_view.hpp"
#include "game/enemies/flyers.hpp"
#include "game/enemies/flying_robots.hpp"
#include "game/framework/state.hpp"
#include "game/framework/util.hpp"
#include "game/kind_table.hpp"
#include "runtime/graphics.hpp"
#include "runtime/world.hpp"

namespace game {

namespace {

// The extending turrets.
constexpr double kExtendHits = 10;
constexpr double kSightFar = 120, kSightNear = 100;  // turret_expand, turret_expand2
constexpr double kBurstLong = 35, kBurstShort = 30;  // frames of a burst
constexpr double kBurstInterval = 6;                 // frames between the shots of a burst
constexpr double kExtendAlertFloor = 400;            // alerted for 200 frames after a sighting
constexpr double kProbeStep = 8;                     // px a step of the measuring probes
constexpr double kClear = 9;                         // px kept from the solids above and below
constexpr double kBob = 3;                           // px up and down
constexpr double kBobLowest = 270;                   // the bob's angle at its lowest point
constexpr double kFullTurn = 360;
constexpr double kAbovePlayer = 9;                   // px above play_y it moves to...
constexpr int kAboveRandom = 3;                      // ...and 1 to this many more
constexpr double kHomeSlack = 6;                     // px below home before it retracts
constexpr double kMoveStart = 0.01, kMoveEnd = 100;  // move progress
constexpr double kMuzzleX = 10, kMuzzleY = 6;        // px in front and below
constexpr double kBurstSpeed = 3;
constexpr double kLegCell = 8;

// The spreader.
constexpr double kSpreadHits = 20;
constexpr double kSpreadInterval = 12;
constexpr double kSpreadSpeed = 2;
constexpr double kSpreadHome = 270;
constexpr double kSpreadSwing = 60;  // degrees either side of straight down
constexpr double kFlashFrame = 6;

}  // namespace

void ExtendTurret::on_create() {
    rt::World& w = world();
    const bool near = kind == kTurretExpand2;
    enemy_view_create(*this);
    hits = kExtendHits;
    viewtrackvert = 1;
    pointer = 0;
    player_range = near ? kSightNear : kSightFar;
    origx = targxp = targx = x;
    origy = targyp = targy = y;
    targp = 0;
    targps = 4;
    floating = 1;
    floata = w.random().irandom(static_cast<int>(kFullTurn));
    floats = 3;
    floaty = y;
    // The measured solids are drawn in by 9 px each, so solids at 100 and 180 give a range of 109
    // to 171.
    u = measure_to_solid(*this, x, y, 0, -kProbeStep, kAllPlatWalls) + kClear;
    d = measure_to_solid(*this, x, y, 0, kProbeStep, kAllPlatWalls) - kClear;
    // Takes the 9 px off again to get the ceiling itself, and like tight it is read before
    // turret_uncross is handed the limits.
    topwall = u - kClear;
    // Solids less than 18 px apart make the limits cross: 100 and 112 give u 109 and d 103. The
    // flag remembers this for the end of each move.
    tight = u > d;
    turret_uncross(u, d, y);
    firing = 0;
    firingmax = near ? kBurstShort : kBurstLong;
    canfire = 0;
    canfiremax = kBurstInterval;
    image_speed = 0;
}

void ExtendTurret::on_step() {
    rt::World& w = world();
    const StageState& st = state(w).stage;
    if (alert > 0) {
        alert -= 1;
        // Alert drops to 0 as soon as it passes below the floor, so the tests below see either a
        // running alert or none.
        if (alert < kExtendAlertFloor) alert = 0;
    }
    const bool alerted = alert > 0;
    if (alerted) image_xscale = st.play_x < x ? -1 : 1;
    // Resumes the bob without a jump. At 270 degrees the sine is -1, so floaty, set 3 px above the
    // present y, gives back that same y; the next steps then lift the turret from its lowest
    // point.
    if (!alerted && floating == 0 && targp == 0) {
        floaty = y - kBob;
        floata = kBobLowest;
        floating = 1;
    }
    if (floating == 1) {
        floata += floats;
        if (floata >= kFullTurn) floata -= kFullTurn;
        y = floaty - kBob * std::sin(rt::degtorad(floata));
    }
    // The first shot leaves on the first frame of the first burst, then one every 6 frames: frames
    // 1, 7, 13, 19, 25 and 31 of a 35-frame burst, and five shots in a 30-frame one. What is left
    // of canfire carries over into the next burst.
    if (firing > 0) {
        firing -= 1;
        canfire -= 1;
        if (canfire <= 0) {
            canfire = canfiremax;
            const double s = image_xscale < 0 ? -1 : 1;
            if (LazerFire* b = w.create_as<LazerFire>(kLazerFire, x + kMuzzleX * s, y + kMuzzleY)) {
                b->sprite_index = w.sprites().find(kSprEnBullet3);
                b->set_hspeed(kBurstSpeed * s);
            }
        }
    }
    // Starts a vertical move from the present spot. targp begins just above 0 because 0 means not
    // moving, and floating is cleared so that the bob does not set y during the move.
    auto start_move = [&](double to_y) {
        targxp = x;
        targyp = y;
        targx = x;
        targy = to_y;
        targp = kMoveStart;
        floating = 0;
    };
    // Aims 10 to 12 px above the player, so play_y 200 gives a target of 188 to 190, held within
    // the limits. std::clamp needs u no greater than d, which is why the limits are uncrossed at
    // creation.
    if (alerted && firing <= 0 && targp == 0)
        start_move(std::clamp(st.play_y - kAbovePlayer - (1 + w.random().irandom(kAboveRandom - 1)),
                              u, d));
    // No move starts while a burst lasts, the way home included.
    if (!alerted && firing <= 0 && y > origy + kHomeSlack && targp == 0) start_move(origy);
    if (targp > 0) {
        // From 0.01 in steps of 4, the 25th frame would reach 100.01 and is capped at 100, so the
        // ease ends exactly on its target.
        targp = std::min(kMoveEnd, targp + targps);
        ease(*this, targxp, targyp, targx, targy, targp / kMoveEnd);
        if (targp >= kMoveEnd) {
            targp = 0;
            // A move to the player's height bursts; the way home does not.
            if (targy != origy || tight) firing = firingmax;
        }
    }
}

void ExtendTurret::on_draw() {
    // Cells are laid from the ceiling down until one starts at or below y: with topwall 100 and y
    // 121 they start at 100, 108 and 116. The turret is drawn afterwards and so covers the end of
    // the last one. Without graphics only the leg is skipped here.
    if (rt::Graphics* g = world().graphics()) {
        const rt::SpriteId leg = world().sprites().find(kSprTurretExtendLeg);
        for (double h = topwall; h < y; h += kLegCell) g->draw_sprite(leg, 0, x, h);
    }
    enemy_draw(*this);
}

// --- The spreader ----------------------------------------------------------------------------

void SpreadTurret::on_create() {
    // The base create runs between the mount and the numbers, so the spreader's own values replace
    // those the base has set.
    mount = Mount::kCeiling;
    Turret::on_create();
    ang = kSpreadHome;
    angs = 2;
    canfire = 0;
    canfiremax = kSpreadInterval;
    bulletspeed = kSpreadSpeed;
    hits = kSpreadHits;
}

void SpreadTurret::on_step() {
    if (alert > 0) {
        alert -= 1;
        if (alert < kTurretAlertFloor) {
            alert = 0;
            // Returning the sweep to 270, where the cosine is 0, makes the next alert start from
            // straight down.
            ang = kSpreadHome;
        }
    }
    // Runs before the calm return, so a flash still fades to frame 0 after the alert has ended.
    if (image_index > 0) image_index = std::max(0.0, image_index - 1);
    if (alert <= 0) return;
    ang += angs;
    if (ang > kFullTurn) ang -= kFullTurn;
    if (canfire > 0) canfire -= 1;
    if (canfire >= 1) return;
    canfire = canfiremax;
    // The cosine keeps the direction between 210 and 330 degrees. With ang growing by 2 a frame a
    // full swing takes 180 frames, and the 12-frame interval puts 24 degrees of ang between shots:
    // ang 272 fires at about 272, 296 at about 296 and 320 at about 316.
    turret_shot(*this, x, y, kSpreadHome + kSpreadSwing * std::cos(rt::degtorad(ang)), 0);
    image_index = kFlashFrame;
}

void register_extending_turret_kinds(rt::KindRegistry& kinds) {
    bind<ExtendTurret>(kinds, kTurretExpand);
    bind<ExtendTurret>(kinds, kTurretExpand2);
    bind<SpreadTurret>(kinds, kTurretSpreader);
    // Only the spreader takes the common turret settings; the extending kinds are told apart by
    // kind in their create.
    turret_settings(kinds, kTurretSpreader);
}

}  // namespace game
