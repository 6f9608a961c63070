#include "game/enemies/spawners.hpp"

#include <algorithm>
#include <cmath>

#include "game/combat/bullets.hpp"
#include "game/combat/outline.hpp"
#include "game/enemies/enemy_view.hpp"
#include "game/enemies/flyers.hpp"
#include "game/enemies/followers.hpp"
#include "game/framework/state.hpp"
#include "game/framework/util.hpp"
#include "game/kind_table.hpp"
#include "game/stage/triggers.hpp"
#include "runtime/world.hpp"

namespace game {

namespace {

constexpr double kHits = 40;
constexpr double kSpawnSim = 3;                     // most followers of its own alive at once
constexpr double kMinRadius = 5, kRadiusRise = 16;  // px: the orbit at rest, and its rise alerted
constexpr double kRingStep = 0.25;                  // ring frames a frame
constexpr double kRadiusStep = 0.25;  // px a frame the orbit radius moves toward its aim
constexpr double kOrbitTall = 1.2;    // the orbit is this much taller than wide
constexpr double kFullTurn = 360;
constexpr int kDeathExplosion = 32;  // ev_spawner's; ev_spawner2 keeps the base's 16
constexpr rt::SpriteId kShotDebris1 = 22, kShotDebris2 = 23;
constexpr double kPodAnim = 0.125;  // the pod's glow, frames a frame
// A launched follower: its speed (px a frame) along the orbit angle, and the frames it flies
// out before it steers.
constexpr double kLaunchSpeed = 2;
constexpr double kLaunchStun = 60;

// The kinds' values (frames, px a frame, degrees a frame).
struct SpawnerRow {
    rt::KindId kind;
    rt::SpriteId follower, ring;
    double canspawnmax, canfiremax, bulletspeed, angs;
};
constexpr SpawnerRow kRows[] = {
    {kEvSpawner, kSprSpawnerFollower1, kSprSpawnerRing1, 30, 60, 1, 2},
    {kEvSpawner2, kSprSpawnerFollower2, kSprSpawnerRing2, 60, 30, 1.5, 2.2},
};
const SpawnerRow& row_of(rt::KindId kind) {
    for (const SpawnerRow& row : kRows)
        if (row.kind == kind) return row;
    return kRows[0];
}

void fire(Spawner& s) {
    rt::World& w = s.world();
    const StageState& st = state(w).stage;
    const double aim = rt::point_direction(s.x, s.y, st.play_x, st.play_y);
    flyer_shot(s, s.x, s.y, aim, s.bulletspeed, w.sprites().find(kSprBulletOrangeLarge), rt::kNone,
               kShotDebris1, kShotDebris2);
}

// A follower of its own, sent out along the orbit angle; it flies out for kLaunchStun frames
// before it steers, whether or not it has seen the player yet.
void launch(Spawner& s) {
    Follower* f = make_follower(s.world(), kFollower7, s.x, s.y);
    if (!f) return;
    f->parent_id = s.id;
    f->depth = s.depth + 1;
    f->sprite_index = f->spr_move = f->spr_stop = s.spr_follower;
    f->stun = kLaunchStun;
    f->launched = 1;
    launch_follower(*f, kLaunchSpeed, s.ang);
}

}  // namespace

void Spawner::on_create() {
    const SpawnerRow& row = row_of(kind);
    hits = kHits;
    lifebar = 1;
    spr_follower = row.follower;
    spr_ring = row.ring;
    ring_i = 0;
    spawn_type = 1;
    spawn_sim = kSpawnSim;
    canspawn = 0;
    canspawnmax = row.canspawnmax;
    canfire = 0;
    canfiremax = row.canfiremax;
    bulletspeed = row.bulletspeed;
    ang = 0;
    angs = row.angs;
    rad = 0;
    minrad = kMinRadius;
    maxrad = kRadiusRise;
    origx = x;
    origy = y;
    alert = 0;
    viewtrackvert = 1;
    pointer = 0;
    image_speed = kPodAnim;
    enemy_view_create(*this);
}

void Spawner::on_step() {
    spawner_step(*this);
}

void Spawner::on_draw() {
    const rt::SpriteId pod = sprite_index;
    const double frame = image_index;
    sprite_index = spr_ring;
    image_index = ring_i;
    draw_outline(*this, hiteffect);
    sprite_index = pod;
    image_index = frame;
    enemy_draw(*this);
}

int spawner_followers(const Spawner& s) {
    return s.world().count_if(kEnemyParent, [&s](const rt::Instance& i) {
        return static_cast<const EnemyParent&>(i).parent_id == s.id;
    });
}

void spawner_step(Spawner& s) {
    if (s.alert > 0) s.alert -= 1;
    s.ring_i += kRingStep;
    if (s.ring_i > kSpawnerRingLast)
        s.ring_i = s.alert > kSpawnerRingLoopFloor ? 0 : kSpawnerRingLast;
    if (s.alert > kSpawnerActiveFloor) {
        if (s.canfire > 0) s.canfire -= 1;
        if (s.canfire <= 0) {
            fire(s);
            s.canfire = s.canfiremax;
        }
        // Its own are counted only when a launch is due (the count changes nothing else).
        if (s.canspawn > 0) s.canspawn -= 1;
        if (s.canspawn <= 0 && spawner_followers(s) < s.spawn_sim) {
            s.canspawn = s.canspawnmax;
            launch(s);
        }
    }
    s.ang += s.angs;
    if (s.ang >= kFullTurn) s.ang -= kFullTurn;
    const double want = s.alert / kAlertFull * s.maxrad + s.minrad;
    s.rad = approach(s.rad, want, kRadiusStep);
    s.x = s.origx + rt::lengthdir_x(s.rad, s.ang);
    s.y = s.origy + kOrbitTall * rt::lengthdir_y(s.rad, s.ang);
}

void spawner_hit(EnemyParent& e, bool) {
    if (enemy_hit_process(e, kDeathExplosion)) open_nearest_slide_door(e.world(), e.x, e.y);
}

void register_spawner_kinds(rt::KindRegistry& kinds) {
    for (const SpawnerRow& row : kRows) {
        bind<Spawner>(kinds, row.kind);
        kinds.setting<Spawner>(row.kind, "bulletspeed", &Spawner::bulletspeed);
    }
}

}  // namespace game
