// The title's burning city: fires drifting along the bottom edge that shed rising flames, ash
// falling across the screen, hovering helicopters, and now and then a gust of wind that pushes
// flames and ash sideways within a band. Everything here is looks: it draws from the effects
// generator only.
#pragma once

#include <array>

#include "runtime/instance.hpp"
#include "runtime/kind.hpp"
#include "runtime/types.hpp"
#include "runtime/world.hpp"

namespace game {

struct Wind;

inline constexpr const char* kSprTitleHeli = "spr_title_heli";
inline constexpr const char* kSprFireBase = "spr_fire_base";
inline constexpr const char* kSprFlame = "spr_t2_fl";
inline constexpr const char* kSprAsh = "spr_ash";

constexpr int kAshFlakes = 150;
constexpr int kFlameFrames = 6, kAshFrames = 8;
// Half the height of a gust's band (px): the push fades to nothing at this distance.
constexpr double kWindBand = 50;

// One frame of the wind, run by the title's controller every step: a calm spell may start a
// gust (1 frame in 10); a gust swells and dies as a half sine of its peak strength, and ends
// calm once its phase reaches 1 (the strength then keeps its last value).
void wind_update(Wind& wind, double room_height, rt::Random& random);
// The push of the wind on something at height y this frame: while a gust blows, within the band
// and with a chance of 4 in 10, true with `push` set to the strength at that height.
bool wind_push(const Wind& wind, double y, rt::Random& random, double& push);

// `fire_base`: a fire drifting left along the bottom edge by the speed its maker gives it,
// flickering, re-entering past the right edge and shedding a flame every third frame.
class FireBase : public rt::Instance {
  public:
    int step = 0;
    int fire_visible = 1;
    double fire_alpha = 0.5;
    double mult = 1;  // its flames' scale
    void on_step() override;
};
void fire_base_step(FireBase& f);

// `t2_fl`: a flame rising from a fire, passing from white through yellow to red and gone, each
// colour fading into the next over 34 frames; a gust pushes it sideways, and it keeps that speed
// until the next push.
class T2Fl : public rt::Instance {
  public:
    static constexpr int kColours = 4;
    std::array<rt::Rgb, kColours> col{rt::kWhite, rt::kWhite, rt::Rgb{255, 255, 0},
                                      rt::Rgb{255, 0, 0}};
    int coln = 0;     // the current colour
    double cola = 1;  // its share, falling to 0 before the next
    double spd = 0;   // its fire's drift, the base of a push
    void on_step() override;
    void on_draw() override;
};
void t2_fl_step(T2Fl& f);
// The flame's two draws, in order: the next colour under, at the flame's alpha, then the
// current one over it at its share of that; each alpha plus a flicker from `random`. The last
// colour has no next one and draws alone.
struct FlameDraw {
    rt::Rgb colour;
    double alpha;
};
struct FlameLook {
    std::array<FlameDraw, 2> draws{};
    int count = 0;
};
FlameLook flame_look(const T2Fl& f, rt::Random& random);

// `ash`: a flake falling at a slant from anywhere in the room, re-entering at the left and top
// edges; a gust blows it to the right at its speed plus the push, which it keeps.
class Ash : public rt::Instance {
  public:
    double spd = 0;
    void on_create() override;
    void on_step() override;
};

// `title_heli`: a helicopter hovering about its home point, now and then heading for a new
// point near it.
class TitleHeli : public rt::Instance {
  public:
    double ox = 0, oy = 0, dx = 0, dy = 0;
    int step = 0;
    void on_create() override;
    void on_step() override;
};

// The title's ash, helicopters and title logo.
void make_title_city(rt::World& world);
// The three fires along the bottom edge.
void make_title_fires(rt::World& world);
// Runs the fires `frames` times before the first frame: every fire's step, then every flame's
// step and its rise (not its drift), and every story line's rise.
void title_warm_up(rt::World& world, int frames);

// `fire_base`, `t2_fl`, `ash`, `title_heli`.
void register_title_ambience_kinds(rt::KindRegistry& kinds);

}  // namespace game
