// The dropship that delivers the player into a stage (and, in the end rooms, picks the player
// up), the falling body it drops, the stand-up body that turns into the player, and the
// checkpoints: posts that make themselves the place of the next delivery after a lost life.
//
// A delivery: the ship flies in from above on the far side of the target, brakes, drops the
// player as a falling body that lands exactly on the target, and speeds off forward out of the
// room. The stand-up then plays and ends in a player with the delivered hits and a fresh
// shield. Only one checkpoint is active at a time; its two rings of spinners grow while it is
// active and shrink back when another one takes over.
#pragma once

#include <array>

#include "game/kinds.hpp"
#include "runtime/instance.hpp"
#include "runtime/kind.hpp"
#include "runtime/types.hpp"
#include "runtime/world.hpp"

namespace game {

// Sprite names the family looks up. The ship's frames: 0 hull front, 1 hull, 2 door, 3 back.
inline constexpr const char* kSprDropship = "spr_dropship";
inline constexpr const char* kSprDropshipFlameDown = "spr_dropship_flame_down";  // 38: coming in
inline constexpr const char* kSprDropshipFlame = "spr_dropship_flame";  // 37: after the drop
inline constexpr const char* kSprPlayerInDrop = "spr_player_indrop";    // the hero aboard
inline constexpr const char* kSprPlayerDrop = "spr_player_drop";        // the falling hero
inline constexpr const char* kSprPlayerDraw = "spr_player_draw";        // landing and stand-up
inline constexpr const char* kSprCheckpointOff = "spr_checkpoint_off";
inline constexpr const char* kSprCheckpointOn = "spr_checkpoint_on";
inline constexpr const char* kSprCheckpointSpinner = "spr_checkpoint_spinner";

constexpr double kDropshipDepth = -50;    // the ship draws in front of the stage
constexpr double kDropStartBack = 40;     // px the ship starts behind the target's x
constexpr double kDropStartTop = -50;     // highest start y of a ship (px)
constexpr double kDropStartAbove = 200;   // px above the target a ship starts at the least
constexpr double kDropshipFall = 3;       // starting fall speed, px a frame
constexpr double kDropFallAccel = 0.05;   // the falling body's gravity, px a frame a frame
constexpr double kStandUpLastFrame = 22;  // the stand-up ends once its frame is past this
constexpr double kStandUpSpeed = 0.5;     // the stand-up's animation speed
constexpr double kDeliveredShield = 60;   // shield frames of a freshly delivered player
constexpr int kCheckpointSpinners = 8;    // two rings of four
constexpr double kCheckpointAnimSpeed = 0.25;

// The ship. All fields are given by dropship_init; the end room's hero figure sets `player` to
// 1 when it jumps aboard a pick-up.
class Dropship : public rt::Instance {
  public:
    double tx = 0, ty = 0;                 // where the player is to land
    double dir = 1;                        // the way it flies: 1 right, -1 left
    double sx = 0, sy = kDropshipFall;     // speed, px a frame
    int isEnd = 0;                         // 1: a pick-up in an end room
    int player = 1;                        // 1: the player is aboard
    int comingin = 1;                      // 1 until the ship reaches its drop point
    double door = 0;                       // how far the door is open, 0 to 9 px
    int open = 0, close = 0;               // the door is opening / closing
    int closedoor = 0;                     // frames until the door starts closing
    int step = 0;                          // frame counter
    rt::SpriteId blastsprite = rt::kNone;  // thruster flame sprite
    int blastindex = 0;                    // its frame, 0 to 4
    int blastindex_d = 1;                  // the way the flame's frame moves

    // Looks up the family's sprites.
    void on_create() override;
    // One frame of the flight: move, brake, door, flame, the drop, the camera, leaving.
    void on_step() override;
    // Back, hull, flame, the hero aboard, the door at its opening, front; mirrored by `dir`.
    void on_draw() override;

  private:
    rt::SpriteId spr_ship_ = rt::kNone, spr_down_ = rt::kNone, spr_leave_ = rt::kNone,
                 spr_aboard_ = rt::kNone;
};

// The falling player. Its maker sets its position, tx, ty, dir and horizontal scale, then
// runs player_drop_init.
class PlayerDrop : public rt::Instance {
  public:
    double tx = 0, ty = 0;  // the landing point
    double dir = 1;         // facing
    double sx = 0;          // constant sideways speed, px a frame
    double sy = 0;          // fall speed, px a frame
    double ac = kDropFallAccel;
    double hiteffect = 0;
    double hits = -1;  // the hits travel in the stage's transit hits, not here

    // Shows the falling sprite.
    void on_create() override;
    // Plans the fall from the current position onto (tx, ty): the sideways speed that reaches
    // tx on the very frame the fall reaches ty. A fall that starts at or below ty takes one
    // frame.
    void player_drop_init();
    // Falls; on reaching ty becomes a stand-up body at (tx, ty). Keeps the camera on itself.
    void on_step() override;
    void on_draw() override;
};

// The stand-up after a landing; turns into the player when it has stood up.
class PlayerDraw : public rt::Instance {
  public:
    double dir = 1;
    double hiteffect = 0;

    // Shows the stand-up from its first frame at half speed.
    void on_create() override;
    // Faces `dir`; once stood up, makes the player (see stand_up) and goes. Keeps the camera
    // on itself.
    void on_step() override;
    // A stand-up sprite too short to get past its last frame still ends at its end.
    void on_animation_end() override;
    void on_draw() override;

  private:
    void stand_up();
};

// A checkpoint post with its eight spinners.
class Checkpoint : public rt::Instance {
  public:
    int on = 0;       // 1: the active checkpoint
    int step = 0;     // frame counter
    double mult = 0;  // 0 to 1: the size of the spinners' orbit
    std::array<rt::Handle, kCheckpointSpinners> spin{};

    // Off, animated, and its two rings of spinners (depth 19 behind it at this moment).
    void on_create() override;
    // Turns the spinners, places them on their orbit, grows or shrinks the orbit.
    void on_step() override;

    rt::SpriteId spr_off = rt::kNone, spr_on = rt::kNone;
};

// One spinner; its checkpoint moves it.
class CheckpointSpinner : public rt::Instance {
  public:
    double rad = 0;  // orbit radius at full size, px
    double ang = 0;  // degrees
    double spd = 0;  // degrees a frame
};

// Sends a ship to (x, y): a delivery of the player when is_end is 0, a pick-up in an end room
// when 1. A delivery comes in from the right, and the player lands facing left, while the room
// holds a player_start_left marker. Under the build switch insta_start a delivery makes the
// player at the target at once instead. Returns the ship, or nullptr when none was sent.
Dropship* dropship_init(rt::World& world, double x, double y, int is_end);

// Sends a delivery to the active checkpoint; with none active to the first checkpoint, and
// with no checkpoint at all to the stage's start point (reported). Run when a life is lost.
Dropship* dropship_init_checkpoint(rt::World& world);

// Makes `checkpoint` the active one, unless it is already: every other checkpoint goes off,
// the checkpoint pointer moves onto it and the checkpoint sound plays. Returns false (and
// changes nothing) when the instance is not a checkpoint.
bool set_checkpoint_on(rt::World& world, rt::Instance& checkpoint);

// Registers dropship, player_drop, player_draw, checkpoint, checkpoint_spinner and
// checkpoint_pointer.
void register_dropship_kinds(rt::KindRegistry& kinds);

}  // namespace game
