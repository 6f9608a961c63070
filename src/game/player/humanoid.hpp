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

// Modes of a humanoid (`mode`).
constexpr int MODE_WALK = 0;       // on the ground: standing, running, ducking, firing
constexpr int MODE_JUMP = 1;       // in the air: jumping, falling, dropping in
constexpr int MODE_CLIMB = 2;      // on a ladder
constexpr int MODE_HIT = 3;        // knocked back: no control until it lands
constexpr int MODE_AFTERFIRE = 4;  // kept for the soldiers' use; the model gives it no behaviour
constexpr int MODE_REST = 5;       // idle: only the controller takes it out of this mode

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

// A walking body. Every field has its default from human_init; a kind's create sets the
// sprites and speeds (some before human_init, some after) and may override any default.
class Humanoid : public rt::Instance {
  public:
    // --- Mode and intents -------------------------------------------------------------------
    double mode = MODE_WALK;
    double lr = 0;    // -1 left, 0, 1 right
    double ud = 0;    // -1 up, 0, 1 down
    double jump = 0;  // 1 while jump is held
    double fire = 0;  // 1 while fire is held

    // --- Motion and tuning ------------------------------------------------------------------
    double xs = 0, ys = 0;                 // speed; ys < 0 rising
    double dir = 1;                        // facing, -1 or 1; the sprite's horizontal scale follows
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
    double firediag = 1;                   // 1: up and up-diagonal firing poses exist
    double flipclimb = 0;                  // 1: climbing down shows climbflipsrp
    double stepfxmax = kHumanStepFxMax;    // frames between footsteps
    double run_effect = 0;                 // 1: dust puffs while running
    std::array<double, 2> run_effect_index{2, 8};  // run frames that puff
    double firespranim = 0;                        // 1: the fire pose plays its recoil by hand
    double firespranimi = 0;                       // current recoil frame
    double firesprspd = kHumanRecoilSpeed, firesprmax = kHumanRecoilStart;
    double player = 0;  // 1: the player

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

    // --- Counters ---------------------------------------------------------------------------
    double step = 0;                      // counts up
    double stunned = 0;                   // the controller keeps the body still
    double dropgunanim = 0;               // frame of the gun-lowering pose; down by kGunDownStep
    double falljump = 0;                  // late-jump window left
    double duckpause = 0, firepause = 0;  // hold a fire pose while `pause` is over 0
    double can_melee = 0;                 // melee bump cool-down
    double autoalign = 0;                 // no ladder grab or step-off while over 0
    double dontclimb = 0;                 // no ladder grab while over 0 (after a jump off one)
    double canfire = 0;         // frames until the gun may fire; stands still in MODE_REST
    double stepfx = 0;          // footstep spacing
    double run_effect_can = 0;  // dust spacing
    double shield = 0;          // protection left; stands still in MODE_HIT

    // --- Jump and ground state --------------------------------------------------------------
    double jumppress = 0;          // 1: jump has been held since it last went off
    double jumphold = 0;           // 1: the jump has not been cut yet
    rt::Handle plat = rt::kNoone;  // what the body stands on
    double checkladder = 0;        // kCheckLadderMax whenever the body leaves a ladder
    double dropin = 0;             // 1: dropping in from an enemy dropship
    double dropinsx = 0;           // sideways speed of that fall

    // --- Defaults kept for the controllers and the hit and damage routines ------------------
    double en_firelen = kHumanFireLen, turn = 0, pause = 0, enfiring = 0, duck = 0;
    double lastWall = 0, consWall = 0, lastWallX = 0, default_dir = 0, jump_collide = 0;
    double boss = 0, jumphit = 0, jumpafterhit = 0, alerted = 0, canwalk = 0, walkspd = 0;
    rt::SpriteId _walkspr = rt::kNone;
    double mortar = 0, mortarang = 0, fire_angle = 0, fire_climb_follow = 0;
    double accel_bullets = 0, canrandomduck = 0, batchfiring = 0, do_fire_block = 0;
    rt::Handle myFireBlock = rt::kNoone;
    rt::Rgb lazer_fire_colour = rt::kWhite;
    double halloweenmask = 0, exp_size = -1, shield_max = kHumanShieldMax,
           shield_blink = kHumanShieldBlink;
    rt::SpriteId melee_spr = rt::kNone, dropped_gun_spr = rt::kNone;
    double firing = 0;

    // --- The controller and the calls out of the model --------------------------------------
    // Writes this frame's intents (and may set dir, pause, duckpause, firepause, enfiring,
    // duck, xs and the sprite). The default holds every intent at 0.
    virtual void control();
    // Runs instead of the rest of the frame while the stage is cleared; returns true when the
    // body took its clear pose (the frame then ends). The default never does.
    virtual bool level_clear_pose() { return false; }
    // The body fell out of the bottom of the room (it is held 2 px below it).
    virtual void fell_below_room();
    // A firing frame with the gun ready (the player's shot).
    virtual void fire_shot() {}
    // Removes the fire block the body keeps (do_fire_block 1), if it has one.
    void destroy_fire_block();
};

// Gives every field of the record its default (the list above) and looks up the masks and
// the default drop-in pose by name. Sprites, maxrun, maxclimb, img_spd, player and canfire
// are the kind's to set.
void human_init(Humanoid& h);

// One frame of the model for `h`: counters, the clear pose, the fall out of the room, the
// controller, jumps, landing, ladders, firing poses, gravity, the move against walls, sounds,
// the push out of walls, the room's sides, the shot, the pose and the dust. Reads the stage
// state of the bound GameState.
void human_step(Humanoid& h);

// Moves `self` by (xs, ys) times `mult` against solids: `walls` 0 tests walls only, 1 walls
// and platforms. A blocked axis instead creeps one whole pixel at a time (up to ceil(|speed|)
// times, from the unscaled speed) until the next pixel would overlap. Sets the stage's
// horiz_hit_wall and vert_hit_wall (1: that axis was blocked); on a vertical creep that meets
// the solid sets *jumphold (when given) to 0 and returns 0, otherwise returns ys.
double move_avoid_solid(rt::Instance& self, double xs, double ys, double mult, int walls,
                        double* jumphold = nullptr);

}  // namespace game
