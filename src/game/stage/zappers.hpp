// Zappers, the electric hazards: the horizontal emitter with its end piece and beam, the
// swinging zapper and the flying zapper with their beams to the floor, the zapper launcher, and
// the beams a room places on their own (switched by a timer of their own, or never), each with
// a faint glow where it comes from while it is hidden.
//
// An emitter or zapper shows its beam while its 8-step pattern is on at the current step of the
// obstacle clock and removes it while it is off, decided afresh every frame: the emitters and
// zappers step after the stage control, so a beam comes or goes on the frame the clock moves
// on. A beam hurts the player on foot only while visible (elec_hazard).
#pragma once

#include <array>
#include <string>

#include "game/stage/obstacles.hpp"
#include "runtime/instance.hpp"
#include "runtime/kind.hpp"
#include "runtime/types.hpp"

namespace game {

inline constexpr const char* kSprZapperH = "spr_zapper_h";
inline constexpr const char* kSprZapperHEnd = "spr_zapper_h_end";
inline constexpr const char* kSprZapH = "spr_zap_h";
inline constexpr const char* kSprZapV = "spr_zap_v";
inline constexpr const char* kSprZapperMove = "spr_zapper_move";
inline constexpr const char* kSprZapperLauncher = "spr_zapper_launcher";
inline constexpr const char* kSprZapGlow = "spr_zap_glow";

// Beam sprites by their fixed numbers: the default beam and the one rooms choose.
constexpr rt::SpriteId kZapSpriteDefault = 426, kZapSpriteAlt = 429;
// Spark sprites where a vertical beam meets the floor: a zapper's, and a placed beam's.
constexpr rt::SpriteId kZapSparkA = 16, kZapSparkB = 13, kStaticZapSparkA = 14,
                       kStaticZapSparkB = 18;

constexpr double kZapSegment = 8;         // px: one beam segment
constexpr int kPartnerProbes = 400;       // an emitter looks this far (+1) for its end piece
constexpr double kPartnerProbeDx = 16;    // the search starts this far right
constexpr double kPartnerProbeDy = 4;     // and this far down of the emitter
constexpr double kZapHDy = -1;            // an emitter's beam sits this far below its y
constexpr double kZapHFlippedRise = 8;    // and this much higher when mounted upside down
constexpr double kZapPhaseSpeed = 0.25;   // beam frames a frame
constexpr double kZapPhases = 7;          // phases wrap past this
constexpr double kZapperAnimSpeed = 0.5;  // an emitter or zapper while its beam is on
constexpr double kStaticZapDepth = 14;    // placed beams draw here
// While a placed beam is hidden, a faint glow pulses where it comes from (its top, or both
// ends of a horizontal one), so its place can be read: a hidden beam still hurts a craft.
constexpr double kZapGlowDepth = kStaticZapDepth - 1;  // over the beam's mount
constexpr double kZapGlowBeat = 90;                    // frames of one pulse
constexpr double kZapGlowAlphaLow = 0.2, kZapGlowAlphaHigh = 0.45;
constexpr double kZapVBelowMove = 17;     // a swinging zapper's beam starts this far down
constexpr double kZapVBelowFly = 16;      // a flying zapper's beam, when made
constexpr double kZapVBelowFlyHeld = 17;  // and every frame after its step
constexpr double kZapVDx = 4;             // a vertical beam stands this far right
constexpr double kZapVDepth = 13;         // a swinging zapper's beam
constexpr double kZapVRoomSlack = 16;     // px: a beam over no solid ends this far below
constexpr double kZapSparkDx = -4, kZapSparkDy = -2;  // spark from (beam x, stop line)
constexpr double kZapSparkSpeed = 0.4, kZapSparkSpeedRange = 0.5;
constexpr double kZapSparkDir = 70, kZapSparkDirRange = 40;
constexpr double kZapSparkAnim = 0.5, kZapSparkAnimRange = 0.5;
constexpr double kZapperMoveSpd = 2;           // degrees a frame of the swing
constexpr double kZapperMoveAng = 90;          // start angle
constexpr double kZapperMoveAngFlipped = 270;  // start angle for a negative radius
constexpr double kZapperMoveRad = 16;          // px
constexpr double kLaunchEvery = 170;           // frames between launches
constexpr double kLaunchSpeed = 1;             // px a frame
constexpr double kLaunchDy = -8;               // a launched zapper starts this far up
constexpr double kLaunchDepth = 14;
constexpr double kLaunchDirection = 270;  // straight down
constexpr double kLaunching = 9;          // frames before it steers and shows its beam
constexpr double kFlyHeading = 180;       // it turns to fly left
constexpr double kFlyTurn = 5;            // degrees a frame
inline constexpr const char* kFlyPattern = "11111111";

// What both emitter pieces share (`zapper_horiz_r_init`); the end piece uses only the look.
class ZapperHoriz : public ObstacleBase {
  public:
    double zapw = 0;  // beam length in segments, found on the first step
    rt::Handle partner = rt::kNoone;
    std::string zapsprite;  // a sprite's fixed number or name; empty: the default beam
    std::string pat;        // the 8-step pattern: '1' on
    std::array<bool, kPatternSteps> zap{};
    rt::Handle myzap = rt::kNoone;

    void on_create() override;
};

// `o_zapper_h_r`.
class ZapperHR : public ZapperHoriz {
  public:
    void on_step() override;

  private:
    rt::SpriteId beam_sprite_ = kZapSpriteDefault;  // `zapsprite` as found on the first step

    void set_up();       // the end piece search, the beam sprite and the pattern
    void show(bool on);  // the emitter and its end piece animate while on
};

// `o_zap_h` and `static_zap_h`: drawn as `zapw` segments alternating two phases.
class ZapH : public rt::Instance {
  public:
    std::array<double, 2> ia{};  // the frames of the two alternating segment kinds
    double step = 0;
    double zapw = 0;

    void on_create() override;
    void on_step() override;
    void on_draw() override;
};

// `static_zap_h`: starts as its room makes it (hidden by default) and, given a `switchtime`,
// flips every `switchtime` frames like the placed vertical beams.
class StaticZapH : public ZapH {
  public:
    double switchtime = 0;
    double nextswitch = -1;
    rt::Handle glow = rt::kNoone;  // made on its first step, removed with it

    void on_create() override;
    void on_step() override;
    void on_destroy() override;
};

// `o_zap_v`, `static_zap_v` and `static_zap_v_gate`: a beam reaching down to the first solid
// whose top is at or below the beam's top.
class ZapV : public rt::Instance {
  public:
    std::array<double, 2> ia{};
    double switchtime = 0;
    double nextswitch = -1;
    rt::SpriteId debris1 = kZapSparkA, debris2 = kZapSparkB;
    double draw_ind = 1;
    double step = 0;
    double hiteffect = 0;
    double stop_line = 0;  // where it ends, measured every step

    void on_create() override;
    void on_draw() override;
};

// The placed vertical beams run their own step.
class StaticZapV : public ZapV {
  public:
    rt::Handle glow = rt::kNoone;  // made on its first step, removed with it

    void on_create() override;
    void on_step() override;
    void on_destroy() override;
};

class StaticZapVGate : public StaticZapV {
  public:
    void on_create() override;
};

// One frame of a vertical beam: its timer, phases, length (never below 0) and sparks.
void zap_v_step(ZapV& beam);

// `zap_glow`: a placed beam's glow, shown only while the beam is hidden. It follows the beam
// and reads its length each frame; the beam makes it and removes it.
class ZapGlow : public rt::Instance {
  public:
    rt::Handle beam = rt::kNoone;
    bool vertical = true;  // a vertical beam's top, or a horizontal one's two ends
    double beat = 0;       // frames into the pulse

    void on_create() override;
    void on_step() override;
    void on_draw() override;
};

// `o_zapper_move` and `o_zapper_fly` (`zapper_move_init`).
class ZapperMove : public ObstacleBase {
  public:
    double spd = kZapperMoveSpd;
    double ang = kZapperMoveAng;
    double rad = kZapperMoveRad;
    double cx = 0;
    rt::Handle myzap = rt::kNoone;
    double launching = 0;
    double fly_ang = 0;
    double fly_turn = 0;
    std::string pat;
    std::array<bool, kPatternSteps> zap{};

    void on_create() override;
    void on_step() override;

    void on_destroy() override;  // its beam goes with it

  protected:
    void set_up();    // the pattern and a negative radius, on the first step
    void beam_off();  // removes the beam and stops the animation
    ZapV* beam() const;
};

class ZapperFly : public ZapperMove {
  public:
    void on_step() override;
    void on_outside_room() override;
};

// `zapper_launcher`: a flying zapper every `launchmax` frames.
class ZapperLauncher : public ObstacleBase {
  public:
    double launchmax = kLaunchEvery;
    double launch = kLaunchEvery;
    double spd = kLaunchSpeed;

    void on_create() override;
    void on_step() override;
};

// Registers the zapper kinds with their settings.
void register_zapper_kinds(rt::KindRegistry& kinds);

}  // namespace game
