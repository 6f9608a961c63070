// What the flying enemies share (the flying robots, the big floaters and the big robots): their
// shots, the room settings they read or merely accept, the checks of the settings a room must
// give them, the pull-back of a target drawn outside a box, and the vertical sight and beam of
// the laser robot (which the laser turret uses too).
//
// Settings a flyer needs from its room (a swing radius, an ellipse, a box) have no default: a
// placed flyer without one is reported when its room starts, naming the room file, the object
// and the setting, and keeps 0 (it stays still, or on one level, or in a box of its home). A
// negative box extent or a cone outside 0 to 180 degrees is reported and read as 0.
#pragma once

#include <initializer_list>
#include <string>

#include "game/combat/bullets.hpp"
#include "game/enemies/enemy_base.hpp"
#include "runtime/kind.hpp"
#include "runtime/random.hpp"
#include "runtime/types.hpp"

namespace game {

constexpr double kPullBackMost = 25;  // px: a target pulled back into its box lands this deep

// A flyer on eased legs about its home (`origx`, `origy`): a leg runs from (`targxp`, `targyp`)
// to (`targx`, `targy`), `targp` percent of the way along, `targps` percent a frame. The
// shielded, grouped and pattern flyers of the craft stages all start from it.
class DriftFlyer : public EnemyParent {
  public:
    double step = 0;  // frames lived, counted first thing every step
    double origx = 0, origy = 0;
    double targxp = 0, targyp = 0, targx = 0, targy = 0;
    double targp = 0, targps = 2;

    // The create every such flyer shares: its sight probe (aimed at the player), then the home
    // and the leg at the flyer's position.
    void on_create() override;
};

// A shot of `e` from (x, y): a lazer_fire with sprite `sprite`, heading `dir` at `speed`, the
// given trail (kNone for none) and burst fragments, one depth unit behind `e`. nullptr when it
// could not be made.
LazerFire* flyer_shot(EnemyParent& e, double x, double y, double dir, double speed,
                      rt::SpriteId sprite, rt::SpriteId trail, rt::SpriteId debris1,
                      rt::SpriteId debris2);

// A target drawn at `t` brought back into [lo, hi]: one past hi lands hi minus a uniform amount
// in [0, min(kPullBackMost, hi - lo)), one before lo lo plus such an amount, so it is always
// inside, also in a box narrower than kPullBackMost. A target inside is kept.
double pull_back(double t, double lo, double hi, rt::Random& random);

// Reports, for a placed instance whose room settings give none of `names` a value, each such
// setting by room file and object. Run at room start, after the room's settings; an instance
// made by the game (not placed) is not checked.
void report_missing_settings(rt::Instance& self, std::initializer_list<const char*> names);

// True when `self` was placed by its room and its settings give `name` no value (an instance
// made by the game is never lacking one).
bool placed_lacks_setting(rt::Instance& self, const char* name);

// True when `self` was placed by its room (not made by the game).
bool placed_by_room(rt::Instance& self);

// How messages name a flyer: by room file and object when the room placed it, else by kind and
// position.
std::string placed_name(rt::Instance& self);

// Reads a box extent a room may have set: a negative value is reported (naming the flyer and
// the setting) and becomes 0.
double checked_extent(rt::Instance& self, const char* name, double value);
// The same for the aim cone: outside 0 to 180 degrees it is reported and becomes 0 (any aim).
double checked_cone(rt::Instance& self, double maxang);

// The parts and counters of a vertical sight-then-beam cycle. The owner sets its times, its
// beam sprite and the sparks at the beam's foot.
struct VerticalBeam {
    double firing = 0;                       // 1 while a cycle runs
    double lazeraimmax = 0, lazeraim = 0;    // frames of the sight
    double lazerfiremax = 0, lazerfire = 0;  // frames of the beam
    double lazersprite = rt::kNone;
    double debris1 = rt::kNone, debris2 = rt::kNone;  // the sparks at its foot
    double hity = 0;                                  // the floor point of the sight and the beam
    rt::Handle myLazer = rt::kNoone, myAim = rt::kNoone;
};

// One frame of `b`'s cycle while it runs (nothing while `firing` is 0), after the owner has
// forgotten parts something else removed and set `hity`. First the sight (a part of `owner`)
// while `lazeraim` counts down, then the beam, a still shot of `lazersprite` made at
// (x, make_y) that dies neither on walls nor on the player, while `lazerfire` counts down: each
// is made when missing and removed when its time is up, and the one showing hangs from (x, y)
// down to `hity`, never to a negative length. Every third `step` of the beam, a spark of
// `debris1` or `debris2` and a flash at its foot. Returns true in the frame the cycle ends
// (`firing` is then 0).
bool vertical_beam_frame(EnemyParent& owner, VerticalBeam& b, double x, double y, double make_y,
                         double step);

}  // namespace game
