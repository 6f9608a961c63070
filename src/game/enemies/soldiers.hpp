// The foot soldiers. Every humanoid enemy walks on the humanoid model and lets the soldier
// controller decide its intents: it patrols (turning at walls, ledges and the room's sides,
// pausing at random, behind fellow enemies and when stuck between walls), stands and looks
// about while alerted, and hands over to its family's weapon. The snipers (`enemy1` and the
// quicker `enemy1a`) raise a blinking aim line that reaches to the first wall and after an aim
// time fire one instant shot along it: whoever stands in the line at that moment is hit. Every
// humanoid enemy shares one hit: a recoil, or death with a flung body and a thrown gun.
// Also the jump markers that walking soldiers jump at.
//
// Families (`ETYPE`): purple snipers, yellow riflemen, red walkers. Alert counts down
// by one a frame from 600 (kAlertFull); a sniper aims while it is 590 or more and patrols again
// below 520.
#pragma once

#include <string>

#include "game/enemies/enemy_base.hpp"
#include "game/kinds.hpp"
#include "game/player/humanoid.hpp"
#include "runtime/instance.hpp"
#include "runtime/kind.hpp"
#include "runtime/types.hpp"

namespace game {

// The sniper's sprites, and the quick sniper's (each falls back to the sniper's when missing).
inline constexpr const char* kSprEnemy1Stand = "spr_enemy1_stand";
inline constexpr const char* kSprEnemy1Run = "spr_enemy1_run";
inline constexpr const char* kSprEnemy1Duck = "spr_enemy1_duck";
inline constexpr const char* kSprEnemy1DuckFire = "spr_enemy1_duck_fire";
inline constexpr const char* kSprEnemy1Fire = "spr_enemy1_fire";
inline constexpr const char* kSprEnemy1Climb = "spr_enemy1_climb";
inline constexpr const char* kSprEnemy1LadderFire = "spr_enemy1_ladder_fire";  // else climb
inline constexpr const char* kSprEnemy1Rest = "spr_enemy1_rest";               // else stand
inline constexpr const char* kSprEnemy1Hit = "spr_enemy1_hit";
inline constexpr const char* kSprEnemy1Dead = "spr_enemy1_dead";     // the body's gibs
inline constexpr const char* kSprEnemy1Gun = "spr_enemy1_gun";       // thrown when it dies
inline constexpr const char* kSprEnemy1MaskH = "spr_enemy1_mask_h";  // the seasonal mask
inline constexpr const char* kSprEnemy1aPrefix = "spr_enemy1a_";     // + stand, run, duck, ...
// The aim line (32 pixels long, origin at its start) and the trace's mask (a point-sized
// box; without it the trace tests single points).
inline constexpr const char* kSprSniperAim = "spr_sniper_aim";
inline constexpr const char* kSprBulletMask = "spr_bullet_mask";
// The jump markers' sprites: the way and the chance of a jump.
inline constexpr const char* kSprJumpL = "spr_jump_l";
inline constexpr const char* kSprJumpL50 = "spr_jump_l_50";
inline constexpr const char* kSprJumpL25 = "spr_jump_l_25";
inline constexpr const char* kSprJumpR = "spr_jump_r";
inline constexpr const char* kSprJumpR50 = "spr_jump_r_50";
inline constexpr const char* kSprJumpR25 = "spr_jump_r_25";

// Soldier tuning (pixels, pixels a frame, frames).
constexpr double kSoldierHits = 3;
constexpr double kSoldierRun = 0.5;
constexpr double kSoldierClimb = 1;
constexpr double kSoldierAnim = 0.25;
constexpr double kSoldierFireRate = 6;     // canfire given at the start of an aim
constexpr double kSoldierViewSpeed = 6;    // px a step of its sight probe
constexpr double kSoldierPointer = 2;      // frame of its off-screen pointer
constexpr double kSoldierRecoilFrame = 3;  // the fire pose plays down from this frame
constexpr double kQuickSniperAim = 20;     // enemy1a's aim time (enemy1: kHumanFireLen)
// Alert thresholds.
constexpr double kAlertClear = 450;   // below it (no aim running) the alert is dropped
constexpr double kAlertAim = 590;     // a sniper starts its aim at or above it
constexpr double kAlertHold = 595;    // a sniper that cannot aim yet holds this alert
constexpr double kAlertPatrol = 520;  // a sniper patrols below it
constexpr double kAlertPatrolRifle = 440;
constexpr double kAlertLookAbout = 100;  // turns about at each multiple of this
// Patrol.
constexpr double kStuckTurns = 2;       // quick turns that make it stand
constexpr double kStuckPause = 900;     // frames it then stands
constexpr double kQuickTurn = 20;       // a turn within this of the last one is quick
constexpr double kBlockAhead = 8;       // px ahead a fellow enemy blocks it
constexpr double kBlockPause = 33;      // frames it stands, plus a random part below...
constexpr double kBlockTurn = 14;       // ...and when it turns, plus the same...
constexpr double kBlockRandom = 10;     // ...rounded random part
constexpr double kIdleChance = 600;     // a random pause one frame in this many
constexpr double kIdlePause = 60;       // frames of it, plus a rounded random part below...
constexpr double kIdleRandom = 50;      // ...this
constexpr double kLadderUnderFeet = 4;  // px below the feet a ladder stops a random pause
constexpr double kWallAhead = 3;        // px ahead the wall and ledge tests look
constexpr double kWallLift = 2;         // px above the feet the wall test looks
constexpr double kLedgeDepth = 3;       // px below the feet the ledge test looks
constexpr double kRoomEdgeTurn = 8;     // px from the room's sides it turns back
// The aim and the shot.
constexpr double kAimFadeFrames = 60;   // opacity of the line: (this - frames left) / this
constexpr double kAimLead = 5;          // px ahead of the sniper the line starts
constexpr double kAimLift = 6;          // px above the feet
constexpr double kAimDuckDrop = 2;      // px lower while ducked
constexpr double kAimTraceStep = 8;     // px between the trace's points
constexpr double kAimTraceBeyond = 8;   // px beyond the room where the trace ends
constexpr double kAimWallInset = 2;     // a line aimed left ends this far inside the wall
constexpr double kAimSegment = 32;      // px of the line's sprite
constexpr double kAimDuckChance = 80;   // random(100) above this: it ducks anyway
constexpr double kAimNoWall = -999;     // hitwall of a line that reaches the room's border
constexpr double kShotPause = 15;       // frames it stands after the shot...
constexpr double kShotPoseHold = 13;    // ...holding the firing pose this long
constexpr double kShotSpark = 4;        // px before the player where the spark shows
constexpr double kShotSlide = 1.5;      // px a frame it slides back
constexpr double kShotFlashAhead = 3;   // px ahead of the feet the flash shows
constexpr double kShotReload = 20;      // canfire after the shot
constexpr double kShotBeamFade = 0.02;  // opacity the beam loses a frame
constexpr rt::Rgb kSniperYellow{255, 255, 0};
constexpr rt::Rgb kSniperCyan{0, 255, 255};
// The hit.
constexpr double kHitLadderCheck = 60;       // checkladder after a hit
constexpr double kJustHit = 20;              // justhit after a hit
constexpr double kBodyThrow = 1.2;           // the body flies at this times 1 plus a random...
constexpr double kBodyThrowRandom = 0.2;     // ...part below this
constexpr double kBodyRise = -1.3;           // and rises at this minus a random part below...
constexpr double kBodyRiseRandom = 0.3;      // ...this
constexpr double kSoldierGunLift = 4;        // px above the feet the gun is thrown from
constexpr double kSoldierGunDir = 70;        // degrees, plus a random part below...
constexpr double kSoldierGunDirRandom = 40;  // ...this
constexpr double kSoldierGunSpeed = 2;
constexpr double kMaskSpread = 20;  // degrees the seasonal mask flies off the gun's direction
constexpr double kMaskSpeed = 2.4;
constexpr double kRecoilRise = -1;   // ys of a recoil
constexpr double kRecoilPush = 0.1;  // xs of a recoil, times hitdir
// The jump markers' chance of a jump, percent.
constexpr double kJumpAlways = 90, kJumpHalf = 50, kJumpQuarter = 25;

// Families of the humanoid enemies (`ETYPE`).
enum class SoldierFamily : int {
    kPurple,  // snipers
    kYellow,  // riflemen
    kRed,     // walkers
};

// A humanoid enemy: the enemy base and a walking body it owns, stepped by the model and driven
// by en_human_control. Each family's kind derives from it and adds its create.
class HumanEnemy : public EnemyParent, public HumanController {
  public:
    HumanBody body;
    SoldierFamily ETYPE = SoldierFamily::kPurple;
    double firerate = kSoldierFireRate;
    double justhit = 0;
    double ud_move = 0, amjumping = 0;
    bool hitrecoil = true;  // a surviving hit knocks it back
    double bulletspeed = 0;
    double firestandoffy = 0;
    rt::Handle myAim = rt::kNoone;
    rt::SoundHandle myAimSound = rt::kNoSound;
    rt::SpriteId fragspr = rt::kNone;
    bool dontwalk = true;  // stands behind a fellow enemy ahead instead of walking into it
    // The patrol and its turns.
    double turn = 0;                    // frames until a paused soldier turns about
    double lastWall = 0, consWall = 0;  // a quick turn's window and the quick turns in a row
    double lastWallX = 0;               // x of the wall it last turned at
    double default_dir = 0;             // facing after standing stuck; 0: away from the wall
    bool canrandomduck = true;          // may duck at random to aim
    rt::Rgb lazer_fire_colour = kSniperYellow;  // the shot's beam and flash
    bool halloweenmask = false;                 // wears the seasonal mask
    // The burst's bullets (riflemen and armed red walkers).
    rt::SpriteId bulletspr = rt::kNone, bullettrail = rt::kNone;
    rt::SpriteId bulletdebris1 = rt::kNone, bulletdebris2 = rt::kNone;
    double mortar = 0, mortarang = 0, mortarangrand = 0;  // lobbed shots: degrees up, plus random
    double accel_bullets = 0;                             // 1: shots start slow and speed up
    double fire_angle = 0;         // not 0: shots turn toward the player, at most this far
    double fire_climb_follow = 0;  // percent a burst's end sends it climbing toward the player
    // The red walkers: chase, speeds, ladders and jumps.
    double alerted = 0;                           // chase frames left
    double canwalk = 0, walkspd = 0, runspd = 0;  // 1: walks calm and runs chasing
    rt::SpriteId _walkspr = rt::kNone;
    double resting = 0;        // 1 until its first jump of its own (or first fall)
    double ladder_chance = 0;  // 100 minus the percent it takes a ladder toward the player
    double ladder_chance_awayfromplayer = 0;  // the same away from the player
    double jump_hit_chance = 0;               // 100 minus the percent it jumps ahead after a hit
    double jump_collide = 0;      // 1 while it touches the marker it has already weighed
    bool rest_frame_set = false;  // its rest pose has taken its random first frame
    // Kept for the chasers to come.
    double boss = 0, firing = 0;

    void on_step() override;  // human_step
    // However it goes (a hit, the clear key, a creator's kill): the aim sound stops and the
    // parts it made go with it.
    void on_destroy() override;
    double& body_dir() override { return dir; }
    double& body_stunned() override { return stunned; }
    double& body_canfire() override { return canfire; }
    void control(HumanBody& b) override;  // en_human_control
    // Killed through enemy_hit with no hits left, as by a hit from its own facing: its body
    // flies its way.
    void fell_below_room() override;
};

// The sniper kinds: the common create, then the kind's own.
class Enemy1 : public HumanEnemy {
  public:
    void on_create() override;  // enemy1_init, enemy1_init2
};
class Enemy1a : public HumanEnemy {
  public:
    void on_create() override;  // enemy1_init, enemy1a_init
};

// `lazer_sight`: the aim line. Its sniper sets every field but `step` and ends it.
class LazerSight : public rt::Instance {
  public:
    double dir = 1;
    double hitwall = kAimNoWall;  // x where the line meets a wall; kAimNoWall: no wall
    double max_scale = 0;         // full length as a horizontal scale (negative leftwards)
    double step = 0;              // blink counter
    rt::Handle player = rt::kNoone;

    void on_create() override;      // lazer_sight_init
    void on_step() override;        // lazer_sight_step
    void on_alarm(int n) override;  // alarm 1: gone
};

// `AI_jump_base` (turns itself into an AI_jump at create) and `AI_jump`.
// A marker takes its sprite from its kind's default sprite, so it turns at its create; one
// whose sprite a room setting gives (applied after the create) turns at the room's start.
class AIJumpBase : public rt::Instance {
  public:
    void on_create() override;      // AI_jump_init, when it has its sprite
    void on_room_start() override;  // AI_jump_init, when it is still there
};
class AIJump : public rt::Instance {
  public:
    double dir = 1;   // -1 jump left, 1 jump right
    double perc = 0;  // chance in percent
};

// The common create of every humanoid enemy, before its family's: the enemy base's and the
// model's defaults, then the soldier's fields (3 hits, a random facing, the sniper's sprites
// looked up by name, a horizontal sight probe of speed 6 kept in myView).
void en_human_init(HumanEnemy& e);
// One frame of a humanoid enemy: the model's step, which asks en_human_control.
void en_human_step(HumanEnemy& e);
// The controller: counters and the alert countdown, the RED hand-off, turning, the stuck
// rule, the sniper's aim and shot, bursts, fellow enemies ahead, the patrol and looking about.
// Leaves lr (ud, jump and fire stay 0). Reads the published view for the sniper's aim.
void en_human_control(HumanEnemy& e);

// The sniper's aim start: duck or not and face the player (when there is one), the aim line
// traced to the first wall or platform (or the room's border), the aim sound, canfire.
void spr_enemy1_fire_aim(HumanEnemy& e);
// The sniper's shot along its aim line: hits the player (or its craft) standing in the full
// line, a spark, the muzzle flash, the beam, the slide back, the reload; the line is removed.
void enemy1_fire(HumanEnemy& e);
// One frame of an aim line: full length, cut at the player while it stands in it, blink.
void lazer_sight_step(LazerSight& s);

// The hit every humanoid enemy shares (every hit, hurting or not): alert, sound, a hit point
// off when hurting; at 0 a flung body, the thrown gun, the death voice and removal; else a
// recoil (when hitrecoil is 1). Its aim ends in every case. Does nothing for an enemy that is
// not a HumanEnemy.
void enemy1_hit(EnemyParent& e, bool hurt);

// The create of AI_jump_base: an AI_jump with its sprite as the mask and the way and chance
// its sprite says; it then removes itself. An unknown sprite is reported and makes no marker.
void AI_jump_init(AIJumpBase& base);

// The room settings every humanoid enemy takes beside the enemy base's (hits, canfire and the
// burst's fields): `mode` (a number naming no mode is reported and leaves it walking),
// `default_dir` and `bulletspeed`.
void add_humanoid_settings(rt::KindRegistry& kinds, rt::KindId kind);

// Registers enemy1, enemy1a (with their hit and room settings), lazer_sight, AI_jump_base, the
// six placed jump markers under it and AI_jump.
void register_soldier_kinds(rt::KindRegistry& kinds);

}  // namespace game
