// The riflemen and the red soldier. Riflemen (`enemy3`, `enemy3a`, `enemy5`, `enemy5a` and the
// officer `enemy_officer`) patrol like every foot soldier and, alerted, stop, turn to the player
// and fire bursts of bullets straight ahead, ducking at a ducking or lower player. The red
// soldier `enemy4` always walks: slowly while calm, running while alerted and for a while
// after; it follows the player up and down ladders, jumps gaps at the jump markers and fires
// bursts of accelerating shots.
//
// Also the burst fire every rifleman and armed red walker shares, the burst spacer that rides
// each burst bullet (no fellow fires while a spacer not its own touches it), the fire block a
// red soldier leaves where it bursts (no other burst starts inside it), and the red walkers'
// controller, which the walking creatures share.
#pragma once

#include "game/enemies/soldiers.hpp"
#include "runtime/kind.hpp"

namespace game {

// Sprites. The riflemen share the sniper's climb, ladder-fire and rest poses.
inline constexpr const char* kSprRifleBullet = "spr_rifle_bullet";
inline constexpr const char* kSprBulletSpacer = "spr_bullet_spacer";  // a bullet high, a body wide
inline constexpr const char* kSprFireBlock = "spr_fire_block";  // three bodies wide, a body tall
inline constexpr const char* kSprOfficerGun = "spr_officer_gun";
inline constexpr const char* kSprEnemy4Walk = "spr_enemy4_walk";  // the red soldier's calm walk

// Burst tuning (pixels, frames, degrees, pixels a frame).
constexpr double kMuzzleTest = 8;         // px ahead a solid stops a burst from starting
constexpr double kLobMuzzleLift = 8;      // px higher a lobber's muzzle test looks
constexpr double kBurstEnfiring = 100;    // enfiring while a burst runs in view
constexpr double kShotLead = 4;           // px ahead of the feet a shot leaves
constexpr double kShotLift = 6;           // px above the feet a standing shot leaves
constexpr double kDuckShotDrop = 2;       // px lower from the ducked pose
constexpr double kLadderShotLift = 5;     // px above the feet a shot from a ladder leaves
constexpr double kFlashLead = 5;          // px ahead of the feet the muzzle flash shows
constexpr double kFirstShotTurn = 600;    // `turn` at a burst's first shot
constexpr double kBurstEndTurn = 400;     // `turn` at its end
constexpr double kBurstEndPause = 15;     // frames it stands after a burst...
constexpr double kBurstEndDuckHold = 13;  // ...holding the ducked pose this long
constexpr double kLobGravity = 0.02;      // a lobbed shot's gravity
constexpr double kAccelTop = 1.25;        // an accelerating shot tops out at this times its speed
constexpr double kAccelStart = 0.05;      // and starts at this times it
constexpr double kAccelFrames = 120;      // reaching the top in about this many frames
constexpr double kFireAngleJitter = 1;    // degrees either way on an aimed burst shot
constexpr double kRandomDuckChance = 20;  // percent a random duck comes up
// Red walkers.
constexpr double kChaseFrames = 360;  // frames it chases after its alert ends
constexpr double kMadeChase = 600;    // chase frames of one a generator or dropship makes
constexpr double kRestFrames = 5;     // a resting walker starts on a frame below this
constexpr double kAwayJumpDrop = 80;  // percent a marker jump away from the player is dropped
constexpr double kMarkerLo = 3, kMarkerHi = 5;  // a marker fires while x - its x is between
constexpr double kHitJumpAhead = 25;    // px ahead a floor must lie for the jump after a hit
constexpr double kHitJumpProbe = 4;     // px below the feet it is looked for
constexpr double kRedWallAhead = 6;     // px ahead a wall turns it
constexpr double kLadderUp = 5;         // px above the feet a ladder up is looked for
constexpr double kLadderDown = 9;       // px below the feet a ladder down is looked for
constexpr double kLadderCheckGap = 16;  // frames between ladder checks
constexpr double kLadderFootProbe = 1;  // px below the feet a floor ends a climb down
constexpr double kFaceOnHit = 18;       // `justhit` at which it turns to the player
constexpr double kCalmClimb = 0.25;     // climbing-speed factor of a calm red soldier
// The red soldier.
constexpr double kEnemy4Walk = 0.25, kEnemy4Run = 1;

// `bullet_spacer` and `fire_block`: no events; their masks are their sprites. The bullet a
// spacer rides moves it every step and removes it with itself.
class BulletSpacer : public rt::Instance {
  public:
    rt::Handle parent_id = rt::kNoone;  // the shooter
};
class FireBlock : public rt::Instance {};

// The riflemen's and the red soldier's kind: one class, its create picks the kind's row.
class Rifleman : public HumanEnemy {
  public:
    void on_create() override;  // enemy3_init, enemy5_init, enemy_officer_init, enemy4_init
};

// The burst, once a frame, for riflemen and armed red walkers (nothing for snipers): the alert
// count, the start of a burst, its shots while in the camera's span, and the reset while
// reloading or unaware.
void enemy_batch_firing(HumanEnemy& e);
// The start of a burst: the recoil pose, ducking and facing the player.
void enemy3_fire(HumanEnemy& e);
// The red walkers' controller, run by the soldier controller after its counters.
void enemy4_control(HumanEnemy& e);
// With do_fire_block: a fire block at the walker's feet if it has none (kept as its part).
void create_fire_block(HumanEnemy& e);

// Registers the five riflemen, enemy4, bullet_spacer and fire_block, with their room settings.
void register_rifleman_kinds(rt::KindRegistry& kinds);

}  // namespace game
