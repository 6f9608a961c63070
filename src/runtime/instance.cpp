/*
 * Gives angles in degrees, counterclockwise with y downwards, and keeps an instance's speed and
 * direction in step with its horizontal and vertical speeds. Setting hspeed or vspeed, or adding
 * motion, derives speed and direction from the components; setting speed or direction derives the
 * components. The default draw event hands the sprite fields to the world's graphics.
 */
#include "runtime/instance.hpp"

#include <cmath>

#include "runtime/graphics.hpp"
#include "runtime/world.hpp"

namespace rt {

namespace {
constexpr double kPi = 3.14159265358979323846;
// Speeds this close to zero count as standing still when deriving a direction.
constexpr double kStill = 1e-12;

// fmod keeps the sign of its input, so a negative remainder is turned once more: -90 becomes 270.
double wrap360(double d) {
    d = std::fmod(d, 360.0);
    if (d < 0) d += 360.0;
    return d;
}
}  // namespace

double degtorad(double d) {
    return d * kPi / 180.0;
}
double lengthdir_x(double len, double dir) {
    return len * std::cos(degtorad(dir));
}
// Negated because y grows downwards: length 5 at direction 90 gives -5, which is up.
double lengthdir_y(double len, double dir) {
    return -len * std::sin(degtorad(dir));
}

double point_direction(double x1, double y1, double x2, double y2) {
    if (x1 == x2 && y1 == y2) return 0;
    return wrap360(std::atan2(-(y2 - y1), x2 - x1) * 180.0 / kPi);
}

double point_distance(double x1, double y1, double x2, double y2) {
    return std::hypot(x2 - x1, y2 - y1);
}

// The shorter turn from b to a: 350 and 10 give 340, then -20. A difference of exactly -180
// becomes 180.
double angle_difference(double a, double b) {
    double d = std::fmod(a - b, 360.0);
    if (d <= -180) d += 360;
    if (d > 180) d -= 360;
    return d;
}

void Instance::set_hspeed(double v) {
    hspeed_ = v;
    speed_ = std::hypot(hspeed_, vspeed_);
    // At a standstill the last direction stays, so a later set_speed moves off the same way.
    if (speed_ > kStill) direction_ = point_direction(0, 0, hspeed_, vspeed_);
}

void Instance::set_vspeed(double v) {
    vspeed_ = v;
    speed_ = std::hypot(hspeed_, vspeed_);
    if (speed_ > kStill) direction_ = point_direction(0, 0, hspeed_, vspeed_);
}

// A negative speed keeps the direction and moves backwards: -2 at direction 0 gives hspeed -2.
void Instance::set_speed(double s) {
    speed_ = s;
    hspeed_ = lengthdir_x(s, direction_);
    vspeed_ = lengthdir_y(s, direction_);
}

void Instance::set_direction(double d) {
    direction_ = wrap360(d);
    hspeed_ = lengthdir_x(speed_, direction_);
    vspeed_ = lengthdir_y(speed_, direction_);
}

void Instance::set_motion(double dir, double spd) {
    // Comes first, as set_speed builds the components from direction_.
    direction_ = wrap360(dir);
    set_speed(spd);
}

void Instance::motion_add(double dir, double spd) {
    hspeed_ += lengthdir_x(spd, dir);
    vspeed_ += lengthdir_y(spd, dir);
    speed_ = std::hypot(hspeed_, vspeed_);
    if (speed_ > kStill) direction_ = point_direction(0, 0, hspeed_, vspeed_);
}

void Instance::on_draw() {
    draw_self();
}

void Instance::draw_self() {
    if (sprite_index == kNone) return;
    // A world without graphics draws nothing.
    if (Graphics* g = world().graphics())
        g->draw_sprite_ext(sprite_index, image_index, x, y, image_xscale, image_yscale, image_angle,
                           image_blend, image_alpha);
}

}  // namespace rt
