// The player on foot (`player`): a humanoid with the player's tuning, steered by the logical
// inputs, that publishes its position and state every frame for the enemies, the camera, the
// HUD and the sounds, blinks while its shield lasts and draws itself outlined.
//
// Making one: world.create(kPlayer, x, y) gives full hits, facing right, no shield and its first
// shot on its third frame. A maker that carries the player over sets `dir`, `image_xscale`,
// `hits` (and the stage's `player_hits`), `shield` and `canteleport` right after.
#pragma once

#include "game/framework/intents.hpp"
#include "game/player/humanoid.hpp"
#include "game/player/player_target.hpp"
#include "runtime/kind.hpp"
#include "runtime/types.hpp"
#include "runtime/world.hpp"

namespace game {

// The player's pose sprites.
inline constexpr const char* kSprPlayerStand = "spr_player_stand";
inline constexpr const char* kSprPlayerRun = "spr_player_run";
inline constexpr const char* kSprPlayerDuck = "spr_player_duck";
inline constexpr const char* kSprPlayerStandFire = "spr_player_stand_fire2";
inline constexpr const char* kSprPlayerDuckFire = "spr_player_duck_fire";
inline constexpr const char* kSprPlayerFireDiagUp = "spr_player_fire_diag_up";
inline constexpr const char* kSprPlayerFireUp = "spr_player_fire_up";
inline constexpr const char* kSprPlayerJumpFire = "spr_player_jump_fire";
inline constexpr const char* kSprPlayerClimb = "spr_player_climb";
inline constexpr const char* kSprPlayerClimbStop = "spr_player_climb_stop";
inline constexpr const char* kSprPlayerLadderFire = "spr_player_ladder_fire";
inline constexpr const char* kSprPlayerHit = "spr_player_hit";
inline constexpr const char* kSprPlayerLevelClear = "spr_player_level_clear";
inline constexpr const char* kSprPlayerDropGun = "spr_player_drop_gun";  // lowering the gun
inline constexpr const char* kSprPlayerMelee = "spr_player_melee";
inline constexpr const char* kSprPlayerDroppedGun = "spr_player_dropped_gun";
inline constexpr const char* kSprPlayerFrag = "spr_player_frag";         // gibs of its corpse
inline constexpr const char* kSprPlayerHatXmas = "spr_player_hat_xmas";  // season_xmas only

// The player's tuning.
constexpr double kPlayerGrav = 0.15;
constexpr double kPlayerJumpSpeed = -2.6;
constexpr double kPlayerRun = 1.5;
constexpr double kPlayerClimb = 1;
constexpr double kPlayerLateJump = 7;  // frames of the late-jump window
constexpr double kPlayerAnimSpeed = 0.3;
constexpr double kPlayerClearAnimSpeed = 0.5;
constexpr double kPlayerFirstShot = 3;     // `canfire` at creation: the first shot on frame 3
constexpr double kPlayerFireRate = 6;      // frames between shots
constexpr double kPlayerHitFlash = 5;      // white-flash frames of a damaging hit
constexpr double kShieldBlinkPeriod = 10;  // frames of each half of the shield blink
constexpr double kShieldBlinkOn = 2;       // `shield_blink` (and the flash) while blinking white
// The hat flies off at the clear: up and to one side, at half the body's gravity.
constexpr double kHatRise = 8, kHatSpeed = 2.4, kHatGravityShare = 0.5;
constexpr double kHatDirLeft = 110, kHatDirRight = 70;
constexpr double kHatDuckDrop = 2;  // px the hat sits lower while ducking

// The intents of the world's game (a store of the bound GameState).
PlayerIntents& player_intents(rt::World& world);

// The hero on foot: a PlayerTarget that walks on its own body. The fields the body reads of
// its owner (dir, stunned, canfire) are the player's.
class Player : public PlayerTarget, public HumanController {
  public:
    HumanBody body;
    double dir = 1;        // facing, -1 or 1; the sprite's horizontal scale follows
    double stunned = 0;    // frames the body stays still (never set for the player yet)
    double canfire = 0;    // frames until the gun may fire
    double hits = 3;       // hit points (at most 5 through health packs)
    double hiteffect = 0;  // white flash while over 0
    double hiteffectmax = kPlayerHitFlash;
    double firerate = kPlayerFireRate;
    double canteleport = 1;   // 0: just arrived through a pad, until it stands clear of all
    double jumpfirehelp = 1;  // 1: jump and fire together keep the gun silent
    double firejumphold = 0;
    double shield_max = kHumanShieldMax;  // shield given by a damaging hit, frames
    double shield_blink = 0;              // flash of the shield blink now
    double shield_blink_curr = 0, shield_blink_max = kShieldBlinkPeriod;
    double hitDir = 0;  // the way a death flings the body
    rt::SpriteId fragspr = rt::kNone;
    rt::SpriteId melee_spr = rt::kNone;  // the pose of a melee blow

    void on_create() override;  // player_init
    void on_step() override;    // player_step, then human_step
    void on_draw() override;    // outlined, then the hat
    double& body_dir() override { return dir; }
    double& body_stunned() override { return stunned; }
    double& body_canfire() override { return canfire; }
    void control(HumanBody& b) override;
    bool level_clear_pose() override;
    void fell_below_room() override;
    void fire_shot() override;
};

// The create: the humanoid defaults with the player's values and sprites, full hits
// (PLAYER_TOTAL_HITS), and the HUD told (player_hits, showLives 1).
void player_init(Player& p);

// Publishes the start-of-frame state (play_x, play_y, the camera's player_follow marker,
// play_in_veh 0, player_hits, play_ladder), runs the flash down, allows teleporting again once
// clear of every pad, and runs the shield blink.
void player_step(Player& p);

// The player's controller: lr, ud, fire and jump from the held logical inputs (right wins over
// left, down over up; no menu fallbacks); with jumpfirehelp 1 the gun is silent while jump is
// held and, on some frames, one frame more; everything 0 once the stage is cleared. Copies
// the intents to player_intents and lr to play_dir.
void player_control(Player& p);
// The same for any body that has these fields (a craft uses it too).
void player_control(rt::World& world, double& lr, double& ud, double& fire, double& jump,
                    double jumpfirehelp, double& firejumphold);

// The shield blink: the flash follows `shield_blink`; while `shield` is 1 or more it toggles
// between 0 and kShieldBlinkOn every `shield_blink_max` frames; below 1 both become 0.
// Returns 0.
double player_set_shield_effect(double& hiteffect, double shield, double& shield_blink,
                                double& shield_blink_curr, double shield_blink_max);

// Draws the worn hat, if any, on the head of the current pose.
void player_draw_hat(Player& p);

// Registers `player` (kPlayer) with its contacts.
void register_player_kinds(rt::KindRegistry& kinds);

}  // namespace game
