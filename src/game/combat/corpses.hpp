// Dead bodies. A soldier that dies, and the player when killed, leaves a body (`human_dead`)
// that is thrown back by the hit, tumbles, bounces off walls and floors, slides to a stop and
// only then blows up in a small explosion; the player's is `human_dead_player`, which the
// camera follows while it exists. An electric hazard leaves instead `player_elec_dead`, which
// shivers upwards for a while and then bursts into gibs.
#pragma once

#include "game/kinds.hpp"
#include "runtime/instance.hpp"
#include "runtime/kind.hpp"
#include "runtime/types.hpp"

namespace game {

// The electrocuted body's sprite.
inline constexpr const char* kSprPlayerElec = "spr_player_elec";

// Frames of a body's sprite: flying, after a bounce or a wall hit, sliding.
constexpr double kCorpseFlyFrame = 1, kCorpseBounceFrame = 2, kCorpseSlideFrame = 3;
// Tuning of the body (pixels, pixels a frame, frames).
constexpr double kCorpseMaxFall = 3;         // cap on ys
constexpr double kCorpseFloorReach = 2.1;    // px (plus ys) a body may be below a top it lands on
constexpr double kCorpseWallRebound = -0.3;  // share of xs kept, reversed, at a wall
constexpr double kCorpseBounce = -0.4;       // share of ys kept, reversed, at a floor
constexpr double kCorpseBounceDrag = 0.85;   // share of xs kept at each bounce
constexpr double kCorpseWeakBounce = -0.6;   // a bounce slower than this starts the slide
constexpr double kCorpseRestSpeed = 0.3;     // a landing slower than this ends the body at once
constexpr double kCorpseSlideStart = 160;    // `sliding` when a slide starts
constexpr double kCorpseSlideEnd = 100;      // the slide ends (and the body explodes) here
constexpr double kCorpseSlideDrag = 0.97;    // share of xs kept each frame of the slide
// The electrocuted body.
constexpr double kElecBodyAnimSpeed = 0.25;
constexpr double kElecBodyRise = 0.25;  // px a frame it rises
constexpr double kElecBodyShiver = 4;   // px it rises before dropping back
constexpr int kElecBodyFrames = 90;     // frames before it bursts

// `human_dead` (and the player's `human_dead_player`). Its maker sets the sprite (the dead
// one's hit sprite), frame kCorpseFlyFrame, the facing (dir and image_xscale), xs, ys, grav,
// sliding 0, player and a depth one behind the dead one, right after creating it. It moves
// itself (not by the runtime's motion) and is removed without an explosion once it leaves the
// room sideways.
class HumanDead : public rt::Instance {
  public:
    double xs = 0, ys = 0;  // speed, pixels a frame
    double grav = 0;        // added to ys each frame while not sliding
    double sliding = 0;     // 0 flying; kCorpseSlideStart down to kCorpseSlideEnd while sliding
    double player = 0;      // 1: the player's body
    double hiteffect = 0;   // read by the outlined drawing
    double dir = 1;         // facing
    rt::SpriteId fragspr = rt::kNone;  // the dead one's gibs

    void on_create() override;
    void on_step() override;  // human_dead_step
    void on_outside_room() override;
    void on_draw() override;
};

// One frame of a body: the fall, the floor it meets (a platform, else a wall, just under its
// position and no deeper than ys + kCorpseFloorReach below its top), the rebound off walls, the
// sideways move, gravity or the slide's drag, then the end (an explosion of size 8, the body
// removed) or the bounce. Returns false when the body ended.
bool human_dead_step(HumanDead& body);

// `player_elec_dead`. Its maker sets the facing, depth, image_speed kElecBodyAnimSpeed, cy (its
// start height), step 0 and hiteffect 0. Its create sets the sprite spr_player_elec and the
// alarm that makes it burst after kElecBodyFrames.
class PlayerElecDead : public rt::Instance {
  public:
    double cy = 0;    // start height
    double step = 0;  // frames lived
    double hiteffect = 0;

    void on_create() override;
    void on_step() override;        // player_dead_elec_step
    void on_alarm(int n) override;  // player_elec_alarm
    void on_draw() override;
};

// Rises kElecBodyRise a frame and drops back by kElecBodyShiver once it has risen that far
// above cy; counts step.
void player_dead_elec_step(PlayerElecDead& body);

// The burst: the player's gibs (player_explode) and the body removed.
void player_elec_alarm(PlayerElecDead& body);

// Registers human_dead, human_dead_player (its child) and player_elec_dead.
void register_corpse_kinds(rt::KindRegistry& kinds);

}  // namespace game
