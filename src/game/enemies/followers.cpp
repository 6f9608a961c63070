#include "game/enemies/followers.hpp"

#include <algorithm>
#include <cmath>

#include "game/combat/bullets.hpp"
#include "game/combat/explosions.hpp"
#include "game/combat/outline.hpp"
#include "game/enemies/enemy_view.hpp"
#include "game/enemies/flyers.hpp"
#include "game/framework/state.hpp"
#include "game/framework/util.hpp"
#include "game/kind_table.hpp"
#include "game/player/player_target.hpp"
#include "runtime/graphics.hpp"
#include "runtime/world.hpp"

namespace game {

namespace {

constexpr double kFullTurn = 360;
constexpr double kViewSpeed = 8;       // px a step of a follower's probe
constexpr double kStartStepMost = 60;  // the first `step` is a whole number up to this
constexpr double kDesyncMost = 30;     // frames the counter jumps on its first frame
constexpr double kSearchLook = 20;     // px ahead a search direction must be free
constexpr double kSearchReach = 100;   // px away the search point lies
constexpr int kSearchTries = 4;        // directions tried a frame
constexpr double kLookAhead = 20;      // frames of velocity the brake looks ahead
constexpr double kBrake = 0.8;         // velocity kept a frame while braking
constexpr double kBrakeDone = 0.4;     // px a frame on both axes that ends the braking
constexpr double kBrakeStun = 2;       // frames of no steering while braking
constexpr double kAimLift = 5;         // aimed shots aim this far above the player
constexpr double kAimSpread = 3;       // degrees either way of an aimed shot
constexpr double kMuzzleAhead = 8;     // px ahead of an armed follower its muzzle lies
constexpr double kFlashDrop = 6;       // px below the origin the gun flash sits (follower8)
constexpr double kFlashTurn = 90;      // degrees the gun flash is turned
constexpr double kHorizSpread = 1;     // degrees either way of a horizontal shot
constexpr double kRightConeHalf = 45;  // degrees either side of straight right
constexpr double kLeftConeLow = 135, kLeftConeHigh = 215;  // the left cone, degrees
constexpr double kPerchRiseTo = -10;                       // y the perch's search heads for
constexpr double kPerchHold = 30;      // frames x is held at home after leaving the perch
constexpr double kBounceScatter = 15;  // degrees either way of a scattered knock-back
constexpr double kExplosionDebris = 1;

// The kinds' values (speeds px a frame, times frames). `stop` kNone: the stop sprite is the
// kind's own. `armed`: 0 unarmed, 8 the follower8 values, 9 the follower9 values.
struct FollowerRow {
    rt::KindId kind;
    double hits, hits_easy;
    double maxspd, maxspd_easy, maxspd_hard;
    double accel, accel_easy;
    double hitspd;
    rt::SpriteId stop;
    double maxstun, sz, vibrate, hit_change;
    int armed;
    bool step_from_zero;  // the counter starts at 0, not at a random value
    bool random_frame;    // starts on a random frame of its sprite
};
constexpr FollowerRow kRows[] = {
    {kFollower1, 5, 4, 1.2, 1.1, 1.2, 0.05, 0.04, 1, kSprFollowerStop1, 15, 16, 40, 0, 0, false,
     false},
    {kFollower2, 10, 8, 1.5, 1.3, 1.5, 0.1, 0.06, 1, kSprFollowerStop2, 12, 32, 120, 0, 0, true,
     false},
    {kFollower3, 2, 2, 1.3, 1.2, 1.4, 0.06, 0.06, 1, rt::kNone, 12, 16, 30, 0, 0, true, true},
    {kFollower7, 5, 5, 1.25, 1.25, 1.25, 0.2, 0.2, 1, rt::kNone, 60, 24, 120, 1, 0, true, false},
    {kFollower8, 9, 9, 1.75, 1.75, 1.75, 0.2, 0.2, 1, rt::kNone, 60, 24, 120, 1, 8, true, false},
    {kFollower9, 8, 8, 2, 2, 2, 0.1, 0.1, 1.5, rt::kNone, 60, 24, 120, 1, 9, true, false},
    {kFollower10, 16, 16, 1.75, 1.75, 1.75, 0.2, 0.2, 1, rt::kNone, 60, 24, 120, 1, 8, true, false},
};
// follower4 and makers' test kinds take follower1's create.
const FollowerRow& row_of(rt::KindId kind) {
    for (const FollowerRow& row : kRows)
        if (row.kind == kind) return row;
    return kRows[0];
}

// The armed values.
struct ArmedRow {
    int armed;
    double fireoffy, bulletspeed;
    double canfire, canfire_rand;        // first shot: canfire plus a real below canfire_rand
    double canfiremax, canfiremax_rand;  // reload: plus a whole number up to this
    double offsetx, offsetxmult, offsetxrand, offsetyrand, offsetmod;
    double init_stopped, max_active;
};
constexpr ArmedRow kArmed[] = {
    {8, 6, 3, 0, 0, 50, 0, 90, -1, 20, 26, 60, 1, 3},
    {9, 3, 3, 20, 50, 130, 20, 150, -1, 30, 56, 180, 0, 8},
};
constexpr double kFollower10Shot = 3.5;
constexpr rt::SpriteId kShotDebris1 = 10, kShotDebris2 = 22;

int skill(rt::World& w) {
    return static_cast<int>(state(w).opt.opt_skill);
}

double facing(const Follower& f) {
    return f.image_xscale < 0 ? -1 : 1;
}

// Whether the follower's mask at (x, y) meets a solid it does not meet where it is: a follower
// released inside a solid may leave it, and is refused only a move into another.
bool meets_new_solid(Follower& f, double x, double y) {
    rt::World& w = f.world();
    if (!w.place_meeting(f, x, y, kAllPlatWalls)) return false;
    const std::vector<rt::Instance*> here = w.instance_place_list(f, f.x, f.y, kAllPlatWalls);
    if (here.empty()) return true;
    for (rt::Instance* s : w.instance_place_list(f, x, y, kAllPlatWalls))
        if (std::find(here.begin(), here.end(), s) == here.end()) return true;
    return false;
}

// One axis of the move: reversed and stunned against a new solid or a move further out of the
// room (a follower outside the room may come back in); else moved.
void move_axis(Follower& f, double& pos, double& speed, double size, bool horizontal) {
    const double to = pos + speed;
    const bool out = (to >= size && speed > 0) || (to <= 0 && speed < 0);
    const bool solid = horizontal ? meets_new_solid(f, to, f.y) : meets_new_solid(f, f.x, to);
    if (out || solid) {
        speed = -speed;
        f.stun = f.maxstun;
    } else {
        pos = to;
    }
}

void shot(Follower& f, double x, double y, double dir, double depth_off) {
    if (LazerFire* b = flyer_shot(f, x, y, dir, f.bulletspeed, f.bulletspr, f.bullettrail,
                                  f.bulletdebris1, f.bulletdebris2))
        b->depth = f.depth + depth_off;
}

}  // namespace

void Follower::on_create() {
    rt::World& w = world();
    const FollowerRow& row = row_of(kind);
    const int sk = skill(w);
    // The shared create.
    alert = 0;
    pointer = 0;
    lifebar = 0;
    viewtrackvert = 1;
    xs = ys = 0;
    hits = sk == 0 ? 4 : 5;
    maxspd = sk == 0 ? 1.1 : 1.2;
    accel = sk == 0 ? 0.04 : 0.05;
    origx = x;
    origy = y;
    step = w.random().irandom(static_cast<int>(kStartStepMost));
    spr_move = sprite_index;
    spr_stop = kSprFollowerStop1;
    if (auto* p = w.create_as<EnemyView>(kEnemyView, x, y)) {
        p->sprite_index = w.sprites().find(kSprView2);
        p->spd = kViewSpeed;
        p->set_motion(0, kViewSpeed);
        p->followy = 0;
        p->parent = id;
        myView = own_part(*this, p->id);
    }
    canfire = 0;
    canfiremax = 4;
    // The kind's values.
    hits = sk == 0 ? row.hits_easy : row.hits;
    maxspd = sk == 0 ? row.maxspd_easy : sk == 2 ? row.maxspd_hard : row.maxspd;
    accel = sk == 0 ? row.accel_easy : row.accel;
    hitspd = row.hitspd;
    spr_stop = row.stop != rt::kNone ? row.stop : sprite_index;
    maxstun = row.maxstun;
    sz = row.sz;
    vibrate = row.vibrate;
    hit_change = row.hit_change;
    if (row.step_from_zero) step = 0;
    if (row.random_frame) {
        const rt::SpriteInfo* s = w.sprites().get(sprite_index);
        if (s && s->frame_count() > 0)
            image_index = w.effects_random().irandom(s->frame_count() - 1);
    }
    for (const ArmedRow& a : kArmed) {
        if (a.armed != row.armed) continue;
        fireoffy = a.fireoffy;
        bulletspeed = kind == kFollower10 ? kFollower10Shot : a.bulletspeed;
        bulletspr = kSprFollowerShot;
        bullettrail = rt::kNone;
        bulletdebris1 = kShotDebris1;
        bulletdebris2 = kShotDebris2;
        firehoriz = horiz_sprite = check_collide = 1;
        canfire = a.canfire + w.random().random(a.canfire_rand);
        canfiremax = a.canfiremax + w.random().irandom(static_cast<int>(a.canfiremax_rand));
        offsetx = a.offsetx;
        offsetxmult = a.offsetxmult;
        offsetxrand = a.offsetxrand;
        offsetyrand = a.offsetyrand;
        offsetmod = a.offsetmod;
        do_vibrate = 0;
        init_stopped = a.init_stopped;
        max_active = a.max_active;
    }
}

void Follower::on_step() {
    if (!follower_step(*this)) return;
    if (row_of(kind).armed != 0) follower8_step(*this);
}

void Follower::on_draw() {
    rt::Graphics* g = world().graphics();
    if (g && row_of(kind).armed != 0 && firing > 0) {
        const rt::SpriteId flash = world().sprites().find(kSprEnGunflash);
        const double face = facing(*this);
        const double drop = kind == kFollower9 ? fireoffy : kFlashDrop;
        if (flash != rt::kNone)
            g->draw_sprite_ext(flash, firing, x + kMuzzleAhead * face, y + drop, 1, 1,
                               face > 0 ? kFlashTurn : -kFlashTurn, rt::kWhite, 1);
    }
    enemy_draw(*this);
}

Follower* make_follower(rt::World& world, rt::KindId kind, double x, double y) {
    return dynamic_cast<Follower*>(world.create(kind, x, y));
}

void launch_follower(Follower& f, double speed, double dir) {
    f.xs = rt::lengthdir_x(speed, dir);
    f.ys = rt::lengthdir_y(speed, dir);
}

void follower_boss3_values(Follower& f) {
    f.hits = 2;
    f.maxspd = 1.5;
    f.accel = 0.03;
    f.hitspd = 1;
    f.xs = f.ys = 0;
    f.origx = f.x;
    f.origy = f.y;
    f.step = 0;
    f.spr_move = f.spr_stop = f.sprite_index;
    f.stun = 0;
    f.maxstun = 12;
    f.sz = 16;
    f.vibrate = 30;
}

bool follower_step(Follower& f) {
    rt::World& w = f.world();
    rt::Random& rnd = w.random();
    const StageState& st = state(w).stage;
    f.set_speed(0);  // a maker's built-in motion has no lasting effect
    f.step += 1;
    if (f.alert > 0) {
        f.alert -= 1;
        if (f.alert < 1) {
            f.origx = f.x;
            f.origy = f.y;
        }
    }
    if (f.moved == 0 && f.max_active != 0) {
        int away = 0;
        for (rt::Instance* i : w.all(kFollower8))
            if (static_cast<Follower*>(i)->moved == 1) ++away;
        if (away >= f.max_active) f.alert = 0;
    }
    if (f.firing > 0) f.firing -= 1;
    if (f.stun > 0) f.stun -= 1;
    if (f.dontfollow > 0) f.dontfollow -= 1;
    if (f.stun == 0) f.launched = 0;

    double tx = f.origx, ty = f.origy;
    if (f.searching == f.searchingmax) {
        f.searchx = f.searchy = 0;
        f.search_found = 0;
    }
    if (f.searching > 0 && f.search_found == 0) {
        for (int t = 0; t < kSearchTries; ++t) {
            const double d = rnd.random(kFullTurn);
            if (w.place_meeting(f, f.x + rt::lengthdir_x(kSearchLook, d),
                                f.y + rt::lengthdir_y(kSearchLook, d), kAllPlatWalls))
                continue;
            f.searchx = f.x + rt::lengthdir_x(kSearchReach, d);
            f.searchy = f.y + rt::lengthdir_y(kSearchReach, d);
            f.search_found = 1;
            break;
        }
    }
    if (f.searching > 0) {
        f.searching -= 1;
        // With no free direction found yet it keeps steering home.
        if (f.search_found == 1) {
            tx = f.searchx;
            ty = f.searchy;
        }
        if (f.searching < 1) {
            f.alert = 0;
            f.origx = f.x;
            f.origy = f.y;
        }
    }
    if (f.offsetmod != 0 && std::fmod(f.step, f.offsetmod) == 1) {
        f.offsetxcurr = std::round(rnd.random(f.offsetxrand) * rnd.choose({-1.0, 1.0}));
        f.offsetycurr = std::round(rnd.random(f.offsetyrand) * rnd.choose({-1.0, 1.0}));
    }
    const double face = facing(f);
    if (f.alert > 0 && f.dontfollow < 1) {
        if (find_player_target(w)) {
            tx = st.play_x - face * f.offsetx + face * f.offsetxmult + f.offsetxcurr;
            ty = st.play_y + f.offsetycurr;
        }
        f.following = 1;
    }
    // Steering toward a target where it already is gives no push.
    const double dist = rt::point_distance(f.x, f.y, tx, ty);
    if (f.stun < 1 && dist > 0) {
        f.xs += f.accel * (tx - f.x) / dist;
        f.ys += f.accel * (ty - f.y) / dist;
    }
    const double len = std::hypot(f.xs, f.ys);
    if (len > f.maxspd && f.launched < 1) {
        const double to = std::max(f.maxspd, len - f.accel);
        f.xs *= to / len;
        f.ys *= to / len;
    }
    if (f.following == 0 && f.dontfollow < 1 && f.launched < 1) {
        f.xs = f.ys = 0;
        f.x = std::round(f.x);
        f.y = std::round(f.y);
    }
    move_axis(f, f.x, f.xs, w.room_width, true);
    move_axis(f, f.y, f.ys, w.room_height, false);

    if (f.following > 0 && f.horiz_sprite == 0)
        f.sprite_index = f.spr_move;
    else
        f.sprite_index = f.spr_stop;
    if (f.following > 0 && f.horiz_sprite == 1) {
        if (st.play_x < f.x) f.image_xscale = -std::abs(f.image_xscale);
        if (st.play_x > f.x) f.image_xscale = std::abs(f.image_xscale);
    }
    if (f.following == 0 && f.do_vibrate == 1 && f.vibrate != 0 &&
        std::fmod(f.step, f.vibrate) == 0) {
        f.x = f.origx + rnd.irandom(2) - 1;
        f.y = f.origy + rnd.irandom(2) - 1;
    }
    if (f.step == 1) f.step += rnd.irandom(static_cast<int>(kDesyncMost));
    if (f.die_timer > 0) {
        f.die_timer -= 1;
        if (f.die_timer < 1) {
            f.hits = 0;
            follower_hit(f, true);
            if (f.destroyed()) return false;
        }
    }
    if (f.bulletspeed != 0 && f.firehoriz == 0 && f.alert > kFollowerFireFloor) {
        if (f.canfire > 0) f.canfire -= 1;
        if (f.canfire <= 0 && f.following == 1) {
            const double aim = rt::point_direction(f.x, f.y, st.play_x, st.play_y - kAimLift) +
                               kAimSpread - rnd.random(2 * kAimSpread);
            shot(f, f.x, f.y, aim, 1);
            f.canfire = f.canfiremax;
        }
    }
    if (f.check_collide == 1 && f.stopping == 0 &&
        w.place_meeting(f, f.x + kLookAhead * f.xs, f.y + kLookAhead * f.ys, kAllPlatWalls))
        f.stopping = 1;
    if (f.stopping == 1) {
        f.xs *= kBrake;
        f.ys *= kBrake;
        if (std::abs(f.xs) < kBrakeDone && std::abs(f.ys) < kBrakeDone) {
            f.stopping = 0;
            f.searching = f.searchingmax;
            f.origx = f.x;
            f.origy = f.y;
        } else {
            f.stun = kBrakeStun;
        }
    }
    return true;
}

void follower8_step(Follower& f) {
    rt::World& w = f.world();
    const StageState& st = state(w).stage;
    if (f.canfire > 0) f.canfire -= 1;
    if (f.canfire <= 0 && f.following == 1 && f.alert > kFollowerFireFloor) {
        const double a = wrap_degrees(rt::point_direction(f.x, f.y, st.play_x, st.play_y));
        const double face = facing(f);
        const bool in_cone = face < 0 ? (a > kLeftConeLow && a < kLeftConeHigh)
                                      : (a < kRightConeHalf || a > kFullTurn - kRightConeHalf);
        if (in_cone) {
            const double dir = (face < 0 ? 180 : 0) + w.random().range(-kHorizSpread, kHorizSpread);
            shot(f, f.x + kMuzzleAhead * face, f.y + f.fireoffy, dir, -1);
            f.canfire = f.canfiremax;
            f.firing = f.firingmax;
        }
    }
    if (f.init_stopped == 1 && f.moved == 0 && f.alert > 0) {
        f.following = 0;
        f.searching = f.searchingmax - 1;
        f.searchx = f.x;
        f.searchy = kPerchRiseTo;
        f.search_found = 1;
        f.dontfollow = kPerchHold;
        f.moved = 1;
        f.xs = 0;
    }
    if (f.dontfollow > 0) {
        f.x = f.origx;
        f.xs = 0;
    }
}

void follower_hit(EnemyParent& e, bool) {
    if (e.destroyed()) return;
    auto& f = static_cast<Follower&>(e);
    rt::World& w = f.world();
    f.hits -= 1;
    if (f.hits < 1) {
        double& off = state(w).stage.temp_screenshake_off;
        if (f.exp_shake == 0) off = 1;
        create_explosion(w, static_cast<int>(f.sz), f.x, f.y, kExplosionDebris);
        off = 0;
        w.destroy(&f);
    } else {
        follower_bounce_player(f);
    }
    enemy_alert(f);
}

void follower_bounce_player(Follower& f) {
    rt::World& w = f.world();
    const PlayerTarget* p = find_player_target(w);
    if (!p) return;
    double d = rt::point_direction(p->x, p->y, f.x, f.y);
    if (f.hit_change == 1) {
        d += w.random().range(-kBounceScatter, kBounceScatter);
        launch_follower(f, f.maxspd * f.hitspd, d);
        f.stun = f.maxstun;
    } else {
        launch_follower(f, f.hitspd, d);
    }
}

namespace {

void bounce_on_touch(Follower& f, rt::Instance&) {
    follower_bounce_player(f);
}

}  // namespace

void register_follower_kinds(rt::KindRegistry& kinds) {
    for (rt::KindId k : {kFollower1, kFollower2, kFollower3, kFollower4, kFollower7, kFollower8,
                         kFollower9, kFollower10})
        bind<Follower>(kinds, k);
    for (rt::KindId k : {kFollower7, kFollower8, kFollower9})
        kinds.collision<Follower, rt::Instance>(k, kPlayer, &bounce_on_touch);
}

}  // namespace game
