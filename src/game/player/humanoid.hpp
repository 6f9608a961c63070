// The movement model every walking body shares (the player and the foot soldiers): running,
// jumping with a late-jump window after a ledge and a jump cut on release, falling onto
// one-way platforms and walls, riding moving platforms, climbing ladders, firing poses that
// stop the body or slow it in the air, knock-back, and the push out of walls.
//
// The model never reads input. Once a frame it asks the body's controller (the virtual
// control()) for four intents, `lr`, `ud`, `jump` and `fire`, and acts on them. The player's
// controller turns the logical inputs into them; a soldier's decides them itself.
//
// Positions are room pixels with y growing downwards; speeds are pixels a frame; counters are
// frames. A body's origin is at its feet: its masks end on the row just above the origin row,
// so a body standing on a surface whose top is at its y does not overlap it.
#pragma once

#include <array>

#include "runtime/instance.hpp"
#include "runtime/types.hpp"

namespace game {

// The collision masks every humanoid uses, and the dust of its steps and landings.
inline constexpr const char* kSprPlayerMask = "spr_player_mask";
inline constexpr const char* kSprPlayerMaskDuck = "spr_player_mask_duck";
inline constexpr const char* kSprPlayerMaskLadder = "spr_player_mask_ladder";
inline constexpr const char* kSprSmokePuff = "spr_smoke_puff";
// A soldier's default drop-in pose (released from an enemy dropship).
inline constexpr const char* kSprEnemyDropin = "spr_enemy_dropin";
// A soldier's default gun, thrown off when it dies.
inline constexpr const char* kSprEnemyDroppedGun = "spr_enemy_dropped_gun";

// Modes of a walking body (`mode`). Rooms give them by name or number (`mode` MODE_REST is 5),
// so the numbers are fixed.
enum HumanMode : int {
    MODE_WALK = 0,       // on the ground: standing, running, ducking, firing
    MODE_JUMP = 1,       // in the air: jumping, falling, dropping in
    MODE_CLIMB = 2,      // on a ladder
    MODE_HIT = 3,        // knocked back: no control until it lands
    MODE_AFTERFIRE = 4,  // kept for the soldiers' use; the model gives it no behaviour
    MODE_REST = 5,       // idle: only the controller takes it out of this mode
};
constexpr int kHumanModeCount = 6;

// Defaults of the record (px, px a frame, frames).
constexpr double kHumanGrav = 0.2;
constexpr double kHumanFallSpeed = 3;
constexpr double kHumanJumpSpeed = -3;
constexpr double kHumanSlideDecel = 0.1;
constexpr double kHumanStepFxMax = 10;  // frames between footsteps
constexpr double kHumanRecoilSpeed = 0.2, kHumanRecoilStart = 3;
constexpr double kHumanFireLen = 30;
constexpr double kHumanShieldMax = 60;
constexpr double kHumanShieldBlink = 30;

// Tuning of the model.
constexpr double kGroundProbe = 1;        // px below the feet where ground is looked for
constexpr double kGroundTolerance = 2.1;  // px the feet may be below a top (plus the speed)
constexpr double kLadderTopProbe = 2;     // px above the feet where a ladder top is looked for
constexpr double kLadderTopTolerance = 4.1;
constexpr double kLadderLowProbe = 2;  // px below the feet
constexpr double kLadderLowTolerance = 0.1;
constexpr double kLadderBelow = 8;             // px below the feet a ladder must still reach
constexpr double kLadderGrabDown = 2;          // px lower the down grab tests
constexpr double kLadderGrabDrop = 1;          // px a down grab moves the body into the ladder
constexpr double kAutoAlignFrames = 5;         // no grab and no step-off after either, frames
constexpr double kLadderJumpNoClimb = 5;       // no grab after a jump off a ladder, frames
constexpr double kCheckLadderMax = 30;         // `checkladder` on leaving a ladder, frames
constexpr double kJumpCutBoost = 2;            // px a frame taken off a rising speed on release
constexpr double kAirFireMove = 0.1;           // share of the move made in a frame of air firing
constexpr double kPlayerFireAnimFactor = 1.5;  // the player's fire poses animate faster
constexpr double kGunDownStep = 0.25;          // `dropgunanim` frames a frame
constexpr double kDropinDrag = 0.95;           // drop-in sideways speed kept each frame
constexpr double kDropinExtraFall = 0.02;      // px a frame a frame on top of gravity
constexpr double kRoomSideMargin = 4;          // a body stays this far inside the room's sides
constexpr double kKnockbackSide = 6;           // a knock-back this close to a side turns back
constexpr double kKnockbackMinPush = 0.2;      // px a frame of that push
constexpr double kBelowRoom = 2;               // px below the room where a body is out of play
constexpr double kWallPush = 1;                // px a frame a body inside a wall is pushed out
constexpr double kDustRise = 4;                // px above the feet the dust appears
constexpr double kDustGap = 5;                 // frames between dust puffs
// Mission 6, stage 9: a body in the air near a side of the room loses sideways speed.
constexpr int kSideDragMission = 6, kSideDragStage = 9;
constexpr double kSideDragZone = 90;  // px from either side
constexpr double kSideDrag = 0.9;     // sideways speed kept each frame there

// The walking body: the movement record a kind that walks owns as its `body` part (the player,
// the foot soldiers). Every field has its default here; a kind's create sets the sprites and
// speeds and may override any default. Three fields the model reads and writes belong to the
// owner, not to the body, since every enemy has them whether it walks or not: the facing `dir`,
// the stun `stunned` and the reload `canfire` (see HumanController).
struct HumanBody {
    // --- Mode and intents -------------------------------------------------------------------
    HumanMode mode = MODE_WALK;
    double lr = 0;    // -1 left, 0, 1 right
    double ud = 0;    // -1 up, 0, 1 down
    double jump = 0;  // 1 while jump is held
    double fire = 0;  // 1 while fire is held

    // --- Motion and tuning ------------------------------------------------------------------
    double xs = 0, ys = 0;                 // speed; ys < 0 rising
    double grav = kHumanGrav;              // px a frame a frame in the air and in knock-back
    double fallspeed = kHumanFallSpeed;    // cap on ys
    double jumpspeed = kHumanJumpSpeed;    // ys at take-off
    double maxrun = 0;                     // running speed (set by the kind)
    double maxclimb = 0;                   // climbing speed (set by the kind)
    double climbspdmult = 1;               // factor on the climbing speed
    double falljumpmax = 0;                // late-jump window after walking off a ledge, frames
    double img_spd = 0;                    // animation speed of running, climbing and firing
    double slide = 0;                      // recoil speed, decays towards 0
    double slidedecel = kHumanSlideDecel;  // its decay a frame
    bool firediag = true;                  // up and up-diagonal firing poses exist
    bool flipclimb = false;                // climbing down shows climbflipsrp
    double stepfxmax = kHumanStepFxMax;    // frames between footsteps
    bool run_effect = false;               // dust puffs while running
    std::array<double, 2> run_effect_index{2, 8};  // run frames that puff
    bool firespranim = false;                      // the fire pose plays its recoil by hand
    double firespranimi = 0;                       // current recoil frame
    double firesprspd = kHumanRecoilSpeed, firesprmax = kHumanRecoilStart;
    bool player = false;  // the player

    // --- Pose sprites (kNone: none) ---------------------------------------------------------
    rt::SpriteId standspr = rt::kNone, runspr = rt::kNone, duckspr = rt::kNone;
    rt::SpriteId firespr = rt::kNone, duckfirespr = rt::kNone, firediagupspr = rt::kNone;
    rt::SpriteId fireupspr = rt::kNone, jumpfire = rt::kNone;
    rt::SpriteId climbspr = rt::kNone, climbstopspr = rt::kNone, ladfirespr = rt::kNone;
    rt::SpriteId hitspr = rt::kNone, levelclear = rt::kNone, dropgunspr = rt::kNone;
    double img_spd_clear = 0;
    rt::SpriteId climbflipsrp = rt::kNone, restspr = rt::kNone, dropinspr = rt::kNone;
    rt::SpriteId _runspr = rt::kNone;  // a soldier's run sprite that puffs dust
    rt::SpriteId hatspr = rt::kNone;   // worn on the head
    rt::SpriteId mask_stand = rt::kNone, mask_duck = rt::kNone, mask_ladder = rt::kNone;
    rt::SpriteId dust_spr = rt::kNone;
    rt::SpriteId dropped_gun_spr = rt::kNone;  // thrown off when the body dies

    // --- Counters ---------------------------------------------------------------------------
    double step = 0;                      // counts up
    double dropgunanim = 0;               // frame of the gun-lowering pose; down by kGunDownStep
    double falljump = 0;                  // late-jump window left
    double duckpause = 0, firepause = 0;  // hold a fire pose while `pause` is over 0
    double pause = 0;                     // the controller's pause; the pose reads it
    double can_melee = 0;                 // melee bump cool-down
    double autoalign = 0;                 // no ladder grab or step-off while over 0
    double dontclimb = 0;                 // no ladder grab while over 0 (after a jump off one)
    double stepfx = 0;                    // footstep spacing
    double run_effect_can = 0;            // dust spacing
    double shield = 0;                    // protection left; stands still in MODE_HIT

    // --- Jump and ground state --------------------------------------------------------------
    bool jumppress = false;        // jump has been held since it last went off
    bool jumphold = false;         // the jump has not been cut yet
    rt::Handle plat = rt::kNoone;  // what the body stands on
    double checkladder = 0;        // kCheckLadderMax whenever the body leaves a ladder
    bool dropin = false;           // dropping in from an enemy dropship
    double dropinsx = 0;           // sideways speed of that fall

    // --- Firing poses a controller asks for -------------------------------------------------
    double enfiring = 0;         // frames of an enemy's aim left; over 0 shows the firing pose
    bool duck = false;           // that aim is ducked
    double batchfiring = 0;      // shots of a burst under way; below 1 the fire block goes
    bool do_fire_block = false;  // the body keeps a fire block while it bursts
    rt::Handle myFireBlock = rt::kNoone;
};

// The instance that owns a walking body: the three fields the body reads and writes of it,
// and the calls out of the model. The player and every walking enemy are one.
class HumanController {
  public:
    virtual ~HumanController() = default;
    virtual double& body_dir() = 0;      // the owner's facing, -1 or 1
    virtual double& body_stunned() = 0;  // the owner's stun; the model counts it down
    virtual double& body_canfire() = 0;  // the owner's reload; stands still in MODE_REST
    // Writes this frame's intents (and may set dir, pause, duckpause, firepause, enfiring,
    // duck, xs and the sprite). The default holds every intent at 0.
    virtual void control(HumanBody& b);
    // Runs instead of the rest of the frame while the stage is cleared; returns true when the
    // body took its clear pose (the frame then ends). The default never does.
    virtual bool level_clear_pose() { return false; }
    // The body fell out of the bottom of the room (it is held 2 px below it).
    virtual void fell_below_room() {}
    // A firing frame with the gun ready (the player's shot).
    virtual void fire_shot() {}
};

// Removes the fire block the body keeps (do_fire_block on), if it has one.
void destroy_fire_block(rt::World& world, HumanBody& b);

// Looks up by name what the body's defaults cannot name (the masks, the dust, the default
// drop-in pose and thrown gun) and puts the standing mask on `self`. A kind's create calls it
// after setting its own sprites and before overriding any of these.
void human_init(rt::Instance& self, HumanBody& b);

// One frame of the model for the body `b` of `self`, driven by `c` (the owner): counters, the
// clear pose, the fall out of the room, the controller, jumps, landing, ladders, firing poses,
// gravity, the move against walls, sounds, the push out of walls, the room's sides, the shot,
// the pose and the dust. Reads the stage state of the bound GameState.
void human_step(rt::Instance& self, HumanBody& b, HumanController& c);

// What move_avoid_solid met: the axes it was blocked on, and the vertical speed left (0 when
// a vertical creep met the solid).
struct SolidMove {
    bool horiz_hit = false, vert_hit = false;
    double ys = 0;
    bool vert_met = false;  // the vertical creep met the solid (ys is then 0)
};

// Moves `self` by (xs, ys) times `mult` against solids: `walls` 0 tests walls only, 1 walls
// and platforms. A blocked axis instead creeps one whole pixel at a time (up to ceil(|speed|)
// times, from the unscaled speed) until the next pixel would overlap. Returns which axes were
// blocked and the vertical speed left.
SolidMove move_avoid_solid(rt::Instance& self, double xs, double ys, double mult, int walls);

}  // namespace game
