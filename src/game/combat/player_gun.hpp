// The player's gun: a hitscan shot resolved in the frame it is fired. A shot plays its sound,
// shows the muzzle flash, ejects a shell case and marches an invisible probe from the gun in
// fixed steps until it meets a wall or platform, a shootable enemy, the room's edge or the
// view's edge, where it lands at once. What travels on screen is only the beam
// `player_lazer`: a streak from the gun to where the shot landed whose tail runs towards the
// far end while it fades. Other shooters (the snipers) reuse the beam with their own colour.
//
// Poses and their probes (x forward is along the facing `dir`; y up is negative):
//   standing, in the air  from (x + 2, y - 7), level, 4 px steps, first test spr_gun_probe_h
//   ducking               from (x + 2, y - 5), level, 4 px steps, tests made 2 px lower
//   on a ladder           from (x + 2, y - 5), level, 4 px steps
//   diagonal up           from (x + 4, y - 11) (one more px left facing left), 3 px steps
//   straight up           from (x, y - 11) (one px left facing right), 8 px steps
// A level shot's start moves 1, 2 or 3 px forward at random. After the first wall test every
// test uses spr_bullet_mask_diag.
#pragma once

#include <array>

#include "game/framework/gun_state.hpp"
#include "game/kinds.hpp"
#include "runtime/instance.hpp"
#include "runtime/kind.hpp"
#include "runtime/types.hpp"
#include "runtime/world.hpp"

namespace game {

class Player;

// The beam's lengths, one per direction (level, upright, down-right diagonal, up-right one).
inline constexpr const char* kSprGunAimH = "spr_gun_aim_h";
inline constexpr const char* kSprGunAimV = "spr_gun_aim_v";
inline constexpr const char* kSprGunAimDiag = "spr_gun_aim_diag";
inline constexpr const char* kSprGunAimDiagM = "spr_gun_aim_diag_m";
// The probe's masks: the first wall test of each direction, then every later test.
inline constexpr const char* kSprGunProbeH = "spr_gun_probe_h";
inline constexpr const char* kSprGunProbeDiag = "spr_gun_probe_diag";
inline constexpr const char* kSprGunProbeV = "spr_gun_probe_v";
inline constexpr const char* kSprBulletMaskDiag = "spr_bullet_mask_diag";
// The muzzle flashes (level and upward, diagonal) and the ejected case.
inline constexpr const char* kSprGunflash = "spr_gunflash2";
inline constexpr const char* kSprGunflashDiag = "spr_gunflash_diag2";
inline constexpr const char* kSprShellCase = "spr_shell_case";

// The shot.
constexpr double kGunDropFrames = 9;      // `dropgunanim` after a shot: the gun-lowering pose
constexpr double kProbeBeyond = 8;        // px beyond the room or the view where a shot ends
constexpr int kProbeBackOffMax = 8;       // 1-px moves back out of what the shot met
constexpr double kProbeDuckDrop = 2;      // px lower that a ducking shot tests
constexpr double kBeamLead = 5;           // px from the probe's start to the beam's tail
constexpr double kBeamDepthBehind = 10;   // the beam is drawn this much deeper than the player
constexpr double kPlayerBeamAlpha = 0.5;  // opacity of the player's beam when made
// The player's beam is drawn as light added to the picture, at this many times its opacity:
// a fresh beam burns full white and cools through pale blue as it fades.
constexpr double kPlayerBeamLightGain = 2;
constexpr double kShellSpeed = 0.7;        // px a frame backwards, plus a random part below...
constexpr double kShellSpeedRandom = 0.3;  // ...this
constexpr double kShellRise = 1;           // px a frame upwards, plus a random part below...
constexpr double kShellRiseRandom = 1;     // ...this
constexpr double kShellAnim = 0.25;        // frames a frame

// The beam.
constexpr double kBeamSpeed = 12;    // px a frame that the tail moves towards the far end
constexpr double kBeamFade = 0.08;   // opacity lost a frame
constexpr double kBeamSegment = 32;  // px of one drawn length (in x and in y on a diagonal)

// The beam colour cycle of the world's game.
GunState& gun_state(rt::World& world);

// `player_lazer`: the beam. Its maker sets x, y (the tail), endx, endy, dx, dy and, if it
// wants, depth and image_alpha, then runs player_lazer_init.
class PlayerLazer : public rt::Instance {
  public:
    double endx = 0, endy = 0;  // the far end: where the shot landed
    double dx = 0, dy = 0;      // direction, each -1, 0 or 1
    double spd = kBeamSpeed;
    double fade = kBeamFade;
    double trav = 0;      // px the tail has moved
    double init_len = 0;  // the starting length
    double len = 0;       // the current length (along x; along y when upright)
    double whole = 0;     // whole segments in it
    double part = 0;      // the rest, in whole px
    double partp = 0;     // the rest as a share of a segment
    bool light = false;   // drawn as added light (the player's beam); else mixed (tinted shots)

    void on_step() override;  // player_lazer_step
    void on_draw() override;  // player_lazer_draw
};

// The player's shot (the game's `player_fire`), run on a firing frame with the gun ready: the
// gun-lowering pose, the shot sound, the muzzle flash, the screen shake, the shell case, the
// gun's period (`canfire` = `firerate`), then the probe from the pose (the sprite the
// movement model chose this frame) and, unless the shot stopped at its very first point, the
// beam. A wall or platform stops the shot (it hides an enemy at the same point) with the
// impact sound and spark; the first enemy along the line takes a hurting hit from the
// player's facing, with a spark. Sprites are looked up by name; a missing probe mask tests
// the point alone.
void player_gun_fire(Player& p);

// The case thrown out backwards and up from the gun at height `y`: a `fragment` with
// spr_shell_case.
void shell_case(Player& p, double y);

// Starts a beam whose maker has set its ends and direction: speed, fade, lengths, the sprite
// and mirroring by direction, and the next colour of the cycle.
void player_lazer_init(PlayerLazer& b);

// One frame of a beam: fades (gone at 0), moves its tail towards the far end (gone once past
// it) and measures itself again.
void player_lazer_step(PlayerLazer& b);

// Draws the beam's whole segments from the tail, then the rest: scaled down on a level or
// upright beam, a square cut from the sprite on a diagonal one (opaque and untinted).
void player_lazer_draw(PlayerLazer& b);

// Registers `player_lazer` (kPlayerLazer).
void register_player_gun_kinds(rt::KindRegistry& kinds);

}  // namespace game
