/*
 * Moves both saws by hand every frame. Their creates fill in defaults, and work that depends on a
 * room's settings waits for the first step: checking them, making copies, choosing the starting
 * side. Swinging and circling saws work out their position afresh from an angle about a fixed
 * centre, while the two rectangle runners step along one of four headings and are put back on the
 * corner when they pass it.
 */
#include "game/stage/saws.hpp"

#include <cmath>

#include "game/framework/state.hpp"
#include "game/framework/util.hpp"
#include "game/kind_table.hpp"
#include "runtime/world.hpp"

namespace game {

namespace {

constexpr double kRight = 0, kUp = 90, kLeft = 180, kDown = 270;

double saw_speed_mult(rt::World& w) {
    return w.context ? state(w).stage.saw_speed_mult : 1;
}

// One pixel step along a heading of the four.
void heading_step(double heading, double& dx, double& dy) {
    dx = heading == kRight ? 1 : heading == kLeft ? -1 : 0;
    // Screen y grows downwards, so up is -1. The headings are compared exactly: any other value
    // gives no movement.
    dy = heading == kUp ? -1 : heading == kDown ? 1 : 0;
}

}  // namespace

void Saw::on_create() {
    ObstacleBase::on_create();
    type = "H";
    rad = kSawRad;
    spd = alter_speed_for_skill(world(), kSawSpd);
    ang = kSawAng;
    // The path is centred where the saw is created. Copies are made before the original first
    // moves, so they get the same centre.
    origx = x;
    origy = y;
    dup = 0;
    dir = 0;
    mdir = 1;
    mvdir = kSawMvdir;
    adjust = 1;
    image_speed = kSawAnimSpeed;
}

void Saw::make_copies() {
    // With dup 3 the spacing is 360 / 4 = 90 degrees, and from ang 90 the copies start at 180, 270
    // and 360. `mdir`, `mvdir` and `adjust` are not passed on, since only "M" uses them and it
    // leaves on_step before this call.
    const double spacing = 360 / (dup + 1);
    const int copies = static_cast<int>(dup);
    for (int i = 1; i <= copies; ++i) {
        if (auto* c = world().create_as<Saw>(kSaw1, x, y)) {
            c->ang = ang + i * spacing;
            c->rad = rad;
            c->spd = spd;
            c->type = type;
            c->dup = 0;
            c->depth = depth;
        }
    }
    dup = 0;
}

void Saw::on_step() {
    step += 1;
    if (step == 1 && type != "H" && type != "V" && type != "R" && type != "M") {
        known_type_ = false;
        report_bad_data(*this, "unknown saw type '" + type + "'; it stands still");
    }
    if (type == "M") {
        step_m();
        return;
    }
    // The copies join the path on the next frame, when the original makes its first move: both
    // advance by the same angle from then on, so they stay exactly `spacing` apart.
    if (step == 1 && dup > 0) {
        if (dup > 359 || !std::isfinite(dup)) {
            report_bad_data(*this, "dup " + std::to_string(dup) + " is more than 359; no copies");
            dup = 0;
        } else {
            make_copies();
        }
        return;
    }
    if (!known_type_) return;
    // The position comes from the angle, not from the last position, so no error builds up. At ang
    // 90 an "H" saw sits on its centre; 2 degrees later, with rad 64, it is at 64 * cos(92), about
    // 2.2 px to the left.
    ang = wrap_degrees(ang + spd * saw_speed_mult(world()));
    const double c = std::cos(rt::degtorad(ang)), s = std::sin(rt::degtorad(ang));
    if (type == "H") {
        x = origx + rad * c;
        y = origy;
    } else if (type == "V") {
        x = origx;
        y = origy + rad * c;
    } else {
        x = origx + rad * c;
        y = origy - rad * s;
    }
}

void Saw::step_m() {
    if (step == 1) {
        // For mdir 1, with shift and `mvdir` both 12, the centre lies 12 px above the placed y and
        // the saw starts on the top side, 24 px above it; mdir -1 mirrors this downwards. Both
        // start heading right.
        const double shift = adjust == 1 ? kSawAdjust : 0;
        origy = mdir == -1 ? ystart + shift : ystart - shift;
        if (adjust != 1) origy = ystart;
        dir = kRight;
        y = mdir == -1 ? origy + mvdir : origy - mvdir;
        x = origx;
    }
    double dx = 0, dy = 0;
    heading_step(dir, dx, dy);
    const double d = spd * saw_speed_mult(world());
    x += dx * d;
    y += dy * d;
    const bool cw = mdir != -1;
    if (dir == kRight && x > origx + rad) {
        // Overshoot is cut off rather than carried round the corner, which keeps the saw exactly
        // on the next side.
        x = origx + rad;
        dir = cw ? kDown : kUp;
    }
    if (dir == kUp && y < origy - mvdir) {
        y = origy - mvdir;
        dir = cw ? kRight : kLeft;
    }
    if (dir == kLeft && x < origx - rad) {
        x = origx - rad;
        dir = cw ? kUp : kDown;
    }
    if (dir == kDown && y > origy + mvdir) {
        y = origy + mvdir;
        dir = cw ? kLeft : kRight;
    }
}

// --- Square saw ----------------------------------------------------------------------------

void SawSquare::on_create() {
    ObstacleBase::on_create();
    dir = 0;
    h = v = 0;
    spd = alter_speed_for_skill(world(), kSawSquareSpd);
    trav = 0;
    image_speed = 1;
}

void SawSquare::on_step() {
    step += 1;
    if (step == 1) {
        require_settings(*this, {"dir", "h", "v"}, "0");
        for (double* side : {&h, &v}) {
            if (*side < 0) {
                report_bad_data(*this, std::string(side == &h ? "h" : "v") + " " +
                                           std::to_string(*side) + " is negative; read as " +
                                           std::to_string(-*side));
                *side = -*side;
            }
        }
        if (dir != kRight && dir != kUp && dir != kLeft && dir != kDown) {
            report_bad_data(*this, "dir " + std::to_string(dir) + " is not 0, 90, 180 or 270; 0");
            dir = kRight;
        }
        // Applied once here, whereas Saw reads the factor every frame, so a later change of the
        // factor does not reach a square saw.
        spd *= saw_speed_mult(world());
        image_speed = spd > 0 ? -1 : spd < 0 ? 1 : 0;
        // Backwards, it runs the rectangle in the other sense from the same corner: the side
        // before `dir` first, each side against its heading.
        if (spd < 0) dir = std::fmod(dir + 270, 360);
    }
    double dx = 0, dy = 0;
    heading_step(dir, dx, dy);
    x += dx * spd;
    y += dy * spd;
    trav += std::fabs(spd);
    const double length = (dir == kRight || dir == kLeft) ? h : v;
    if (trav >= length) {
        // With h 10 and spd 3, `trav` reaches 12 on the fourth step, so the saw is pulled back 2
        // px onto the corner. `back` takes the sign of the speed, so one subtraction serves both
        // senses.
        const double over = trav - length;
        const double back = spd < 0 ? -over : over;
        x -= dx * back;
        y -= dy * back;
        trav = 0;
        dir = spd < 0 ? std::fmod(dir + 270, 360) : std::fmod(dir + 90, 360);
    }
}

void register_saw_kinds(rt::KindRegistry& kinds) {
    bind<Saw>(kinds, kSaw1);
    bind<SawSquare>(kinds, kSawSquare1);
    for (rt::KindId k : {kSaw1, kSawSquare1})
        if (rt::KindInfo* info = kinds.get_mut(k))
            info->also_found_as.push_back(kInstantDeathHazard);
    kinds.setting<Saw>(kSaw1, "type", &Saw::type);
    kinds.setting<Saw>(kSaw1, "rad", &Saw::rad);
    kinds.setting<Saw>(kSaw1, "spd", &Saw::spd);
    kinds.setting<Saw>(kSaw1, "ang", &Saw::ang);
    kinds.setting<Saw>(kSaw1, "dup", &Saw::dup);
    kinds.setting<Saw>(kSaw1, "mdir", &Saw::mdir);
    kinds.setting<Saw>(kSaw1, "mvdir", &Saw::mvdir);
    kinds.setting<Saw>(kSaw1, "adjust", &Saw::adjust);
    kinds.setting<SawSquare>(kSawSquare1, "dir", &SawSquare::dir);
    kinds.setting<SawSquare>(kSawSquare1, "h", &SawSquare::h);
    kinds.setting<SawSquare>(kSawSquare1, "v", &SawSquare::v);
    kinds.setting<SawSquare>(kSawSquare1, "spd", &SawSquare::spd);
}

}  // namespace game
