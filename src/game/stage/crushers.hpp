// Crushers: piston blocks that shoot out of a ceiling or a wall on one frame of their own cycle,
// slam into the solid opposite, rest and withdraw. The vertical crusher runs between the
// platform above and the platform below it, the two-sided horizontal one between the walls
// either side, the one-sided one between the wall behind it and its placed position. Each
// measures its travel once, in its create; hidden while withdrawn it has no mask and cannot
// hurt; while out it hurts as an instant-death hazard.
#pragma once

#include "game/stage/obstacles.hpp"
#include "runtime/instance.hpp"
#include "runtime/kind.hpp"

namespace game {

inline constexpr const char* kSprCrusher = "spr_crusher";     // vertical: head at the bottom
inline constexpr const char* kSprCrusherH = "spr_crusher_h";  // horizontal: head at the right
inline constexpr const char* kSprCrusherDebris = "spr_debris_white";

constexpr double kCrusherSeq = 120;      // frames a cycle
constexpr double kCrusherSeqHLow = 150;  // a horizontal crusher's at the lowest skill
constexpr double kCrusherDown = 30;      // the frame of the cycle it shoots out
constexpr double kCrusherSeqLow = 1.4, kCrusherSeqMid = 1.1;  // cycle factors by skill
constexpr double kCrusherWait = 20;                           // frames it rests out
constexpr double kCrusherSpdDown = 6;                         // px a frame going out
constexpr double kCrusherSpdUp = 3;                           // px a frame coming back
constexpr double kCrusherProbe = 8;                           // px a probe step
constexpr int kCrusherDebris = 10;
constexpr double kCrusherDebrisSpeed = 1, kCrusherDebrisSpeedRange = 1;
constexpr double kCrusherDebrisSpread = 16;  // px: a horizontal crusher's debris height range
constexpr int kCrusherFrame = 1;             // the frame showing the whole piston
constexpr int kCrusherShaft = 4;             // px of the piston's far end that repeat as shaft

// The modes: hidden before its first cycle, shooting out, resting out, withdrawing (and, once
// home, hidden until the next cycle).
constexpr double kCrusherIdle = 0, kCrusherOut = 1, kCrusherRest = 2, kCrusherBack = 3;

// What the three crushers share.
class Crusher : public ObstacleBase {
  public:
    double seq = kCrusherSeq;
    double down = kCrusherDown;
    double mode = kCrusherIdle;
    double wait = kCrusherWait, waitmax = kCrusherWait;
    double spdown = kCrusherSpdDown, spdup = kCrusherSpdUp;
    double ytop = 0, ybot = 0, xleft = 0, xright = 0;
    double sh = 0, sw = 0, ox = 0, oy = 0;
    double dir = 1;  // the one-sided crusher's facing as placed; read by nothing after
    double imgx = 1, imgy = 1;

    void on_step() override;

  protected:
    void init_common(double default_seq);
    // The cycle's moves: out towards the far end, back towards home (true when arrived).
    virtual bool move_out() = 0;
    virtual bool move_back() = 0;
    virtual void arrive_debris() {}
};

class CrusherV : public Crusher {  // `o_crusher`
  public:
    void on_create() override;
    void on_draw() override;

  protected:
    bool move_out() override;
    bool move_back() override;
    void arrive_debris() override;
};

class CrusherH : public Crusher {  // `o_crusher_lr`
  public:
    void on_create() override;
    void on_draw() override;

  protected:
    bool move_out() override;
    bool move_back() override;
    void arrive_debris() override;
};

class CrusherH2 : public CrusherH {  // `o_crusher3`
  public:
    void on_create() override;

  protected:
    void arrive_debris() override {}
};

void register_crusher_kinds(rt::KindRegistry& kinds);

}  // namespace game
