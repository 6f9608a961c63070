#include "game/enemies/motherships.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/enemies/enemy_view.hpp"
#include "game/enemies/flyers.hpp"
#include "game/enemies/flying_robots.hpp"
#include "game/enemies/followers.hpp"
#include "game/framework/state.hpp"
#include "game/framework/util.hpp"
#include "game/kind_table.hpp"
#include "game/stage/triggers.hpp"
#include "runtime/world.hpp"

namespace game {

namespace {

constexpr double kFullTurn = 360;
constexpr double kSpoke = 30;  // degrees between satellites
constexpr int kExplosion = 64;
constexpr double kHits = 100;

// Values by skill 0, 1, 2.
constexpr double kWave1[] = {4, 5, 6};          // ev_mother's followers a wave
constexpr double kWave3[] = {14, 17, 20};       // ev_mother3's
constexpr double kReloadOpen[] = {35, 30, 25};  // frames between open volleys
constexpr double kReloadShut[] = {90, 70, 70};  // frames between seekers while shielded

// ev_mother3.
constexpr double kHitsSwitch3 = 50, kHitsSwitch3b = 25;
constexpr double kWallProbe = 8;   // px: the walls are looked for in steps of this, from this far
constexpr double kWallInside = 6;  // px inside the walls the swarm is turned back

// Moving.
constexpr double kRadGrowAlert = 300;  // the circle widens while the alert is at least this
constexpr double kMinLeg = 10;         // px: shorter legs take as long as this one
constexpr double kLegDone = 100;       // a leg's progress runs to this
constexpr double kShake = 1;           // px either way of the shake
constexpr double kHomeInside = 10;     // px the shaking home keeps inside the room's edges

// Waves.
constexpr double kWaveSpeed = 2;  // px a frame the followers leave at
constexpr double kWaveStun = 45;  // frames they fly out before they steer
constexpr double kSwarmHits = 2;
constexpr double kSwarmSpeed = 1, kSwarmSpeedMore = 2;  // top speed 1 plus up to 2, px a frame

// Broken-loose satellites.
constexpr double kLooseHits = 3;
constexpr double kLooseSpeed = 1.5;  // px a frame, out from the ship; also their top speed
constexpr double kLooseStun = 50;    // frames they fly out before they steer

// The shield.
constexpr double kShieldAhead = 1;      // depths nearer the viewer than the ship
constexpr double kShieldDx = -1;        // px from the ship it is drawn
constexpr double kShieldAnimSpeed = 1;  // the closed look's animation
constexpr double kTenthsAFrame = 10;

// Fire.
constexpr double kRingTurn = 2;  // degrees a frame
constexpr double kRingReload = 10, kRingReloadEasy = 15;
constexpr int kRingShots = 8;
constexpr double kRingStep = 45;  // degrees between ring shots
constexpr double kRingSpeed = 3, kRingSpeedEasy = 2.5;
constexpr rt::SpriteId kRingDebris1 = 11, kRingDebris2 = 9;
constexpr double kPairFrom = 18;                     // px from the centre the open pair starts
constexpr double kPairAbove = 90, kPairBelow = 270;  // the start points' angles, degrees
constexpr double kPairSpread = 10;                   // degrees each shot is turned at firepatt 0
constexpr double kPatternStep = 5, kPatternMost = 20;
constexpr double kPairSpeed = 3;
constexpr double kSeekerTrailSpeed = 2;
constexpr double kSeekerShutTurn = 0.5, kSeekerShutSpeed = 2;    // shielded volley
constexpr double kSeekerOpenTurn = 0.2, kSeekerOpenSpeed = 2.7;  // with the pair, fire mode 1

// Satellites.
constexpr double kSatsBehind = 2;     // depths behind the ship
constexpr double kPulseWrapAt = 270;  // the pulse phase goes back by half a turn here
constexpr double kHalfTurn = 180;
constexpr double kPulseFrames = 6;     // frames of the pulsing look: 0 near to 6 far
constexpr double kTwinkleSpeed = 0.2;  // animation of satellites whose frames the ship leaves
constexpr double kNoSeq = 99;          // the lowest turn when no ship is left

// A satellite's starting pulse values by spin type, for odd and even satellites; a phase of
// kFromSpoke starts at its spoke / 2 + 90.
constexpr double kFromSpoke = -1;
struct SpinRow {
    int spintype;
    double lenang_odd, lenang_even;
    double lenmin_odd, lenmin_even;
    double lendiff_odd, lendiff_even;
    double angs_odd, angs_even;
};
constexpr SpinRow kSpins[] = {
    {1, kFromSpoke, kFromSpoke, 14, 14, 14, 14, 0, 0},
    {2, 0, 0, 28, 12, 14, 14, 2, -2},
    {3, 0, 90, 14, 12, 24, 36, 0, 0},
    {4, kFromSpoke, kFromSpoke, 12, 12, 7, 7, 0, 0},
};
const SpinRow* spin_row(double spintype) {
    for (const SpinRow& row : kSpins)
        if (row.spintype == spintype) return &row;
    return nullptr;
}

int skill(rt::World& w) {
    return std::clamp(static_cast<int>(std::lround(state(w).opt.opt_skill)), 0, 2);
}

bool pulses(double spintype) {
    return spintype == 1 || spintype == 3 || spintype == 4;
}
bool drives_frames(double spintype) {
    return spintype == 1 || spintype == 3;
}

// The room's settings, read on the first step: a spin type outside 1 to 4 and a negative box
// side are reported and replaced by the kind's default and 0.
void check_settings(Mothership& m) {
    if (!spin_row(m.spintype)) {
        const double fallback = m.kind == kEvMother3 ? 4 : 2;
        m.world().report(placed_name(m) + ": 'spintype' " + std::to_string(m.spintype) +
                         " is not 1, 2, 3 or 4; read as " +
                         std::to_string(static_cast<int>(fallback)));
        m.spintype = fallback;
    }
    m.l = checked_extent(m, "l", m.l);
    m.r = checked_extent(m, "r", m.r);
    m.u = checked_extent(m, "u", m.u);
    m.d = checked_extent(m, "d", m.d);
}

void make_satellites(Mothership& m) {
    rt::World& w = m.world();
    const SpinRow& row = *spin_row(m.spintype);
    for (int i = 0; i < kSatellites; ++i) {
        auto* s = w.create_as<MothershipSatellite>(kMothershipSatellite, m.x, m.y);
        if (!s) continue;
        const bool odd = i % 2 == 1;
        s->sprite_index = m.satsprite;
        s->depth = m.depth + kSatsBehind;
        s->ang = kSpoke * i;
        const double lenang = odd ? row.lenang_odd : row.lenang_even;
        s->lenang = lenang == kFromSpoke ? s->ang / 2 + 90 : lenang;
        s->lenmin = odd ? row.lenmin_odd : row.lenmin_even;
        s->lendiff = odd ? row.lendiff_odd : row.lendiff_even;
        s->angs = odd ? row.angs_odd : row.angs_even;
        s->image_speed = drives_frames(m.spintype) ? 0 : kTwinkleSpeed;
        m.sat[i] = own_part(m, s->id);
    }
}

// The turn: only the ships of the lowest `seq` alive are active; the others wait shielded.
void take_turn(Mothership& m) {
    double lowest = kNoSeq;
    m.world().each(kEvMother, [&lowest](rt::Instance& i) {
        lowest = std::min(lowest, static_cast<Mothership&>(i).seq);
    });
    if (lowest < m.seq) {
        m.shielded = 1;
        m.active = 0;
    } else {
        m.active = 1;
    }
}

void move(Mothership& m) {
    rt::World& w = m.world();
    rt::Random& rnd = w.random();
    m.ang += m.angspd;
    if (m.ang >= kFullTurn) m.ang -= kFullTurn;
    m.rad = m.alert >= kRadGrowAlert ? std::min(m.radmax, m.rad + m.radspd)
                                     : std::max(m.radmin, m.rad - m.radspd);
    if (m.movetype == 1) {
        m.x = m.origx + rt::lengthdir_x(m.rad, m.ang);
        m.y = m.origy + rt::lengthdir_y(m.rad, m.ang);
    } else if (m.movetype == 2) {
        if (m.targp == 0) {
            m.targxp = m.x;
            m.targyp = m.y;
            if (m.alert > 0) {
                m.targx = std::round(m.origx - m.l + rnd.random(m.r + m.l));
                m.targy = std::round(m.origy - m.u + rnd.random(m.u + m.d));
            } else {
                m.targx = m.origx;
                m.targy = m.origy;
            }
            m.targps = kLegDone / std::max(rt::point_distance(m.x, m.y, m.targx, m.targy), kMinLeg);
        }
        m.targp = std::min(kLegDone, m.targp + m.targps);
        ease(m, m.targxp, m.targyp, m.targx, m.targy, m.targp / kLegDone);
        if (m.targp >= kLegDone) m.targp = 0;
    } else {
        m.x = m.origx + rnd.random(2 * kShake) - kShake;
        m.y = m.origy + rnd.random(2 * kShake) - kShake;
    }
}

void loose_wave(Mothership& m) {
    rt::World& w = m.world();
    const rt::KindId kind = m.followertype == 2 ? kFollower1 : kFollower9;
    const rt::SpriteId swarm = w.sprites().find(kSprMotherSwarm);
    const int n = static_cast<int>(m.hits_release_number);
    for (int k = 0; k < n; ++k) {
        Follower* f = make_follower(w, kind, m.x, m.y);
        if (!f) continue;
        const double dir = kFullTurn / n * k;
        f->stun = kWaveStun;
        f->launched = 1;
        launch_follower(*f, kWaveSpeed, dir);
        f->following = 1;
        f->do_vibrate = 0;
        f->init_stopped = 0;
        f->depth = m.depth + 1;
        f->parent_id = m.id;
        if (m.followertype == 2) {
            if (swarm != rt::kNone) f->sprite_index = f->spr_move = f->spr_stop = swarm;
            f->hits = kSwarmHits;
            f->maxspd = kSwarmSpeed + w.random().random(kSwarmSpeedMore);
        }
    }
}

// Waves and opening, active ships only.
void waves(Mothership& m) {
    rt::World& w = m.world();
    if (m.alert > 0 && m.hits < m.hits_release) {
        m.hits_release -= m.hits_release_step;
        loose_wave(m);
        m.shielded = 1;
    }
    if (mothership_followers(m) == 0) m.shielded = 0;
    if (m.shielded != 0) return;
    rt::Instance* prop = w.find(m.myShield);
    if (!prop) return;
    if (shows(*prop, w.sprites().find(kSprMotherShield))) {
        prop->sprite_index = w.sprites().find(kSprMotherShieldOpen);
        prop->image_speed = 0;
        m.shield_tenths = kShieldTenthsClosed;
    }
    m.shield_tenths = std::max(0, m.shield_tenths - 1);
    prop->image_index = m.shield_tenths / kTenthsAFrame;
    if (m.shield_tenths == 0) {
        w.destroy(prop);
        m.myShield = rt::kNoone;
    }
}

// The shield's look closes while the ship is shielded, active or not.
void close_shield(Mothership& m) {
    rt::World& w = m.world();
    rt::Instance* prop = w.find(m.myShield);
    const rt::SpriteId open = w.sprites().find(kSprMotherShieldOpen);
    if (!prop) {
        prop = w.create(kThing, m.x + kShieldDx, m.y);
        if (!prop) return;
        prop->sprite_index = open;
        prop->image_index = 0;
        prop->image_speed = 0;
        prop->depth = m.depth - kShieldAhead;
        m.shield_tenths = 0;
        m.myShield = own_part(m, prop->id);
    }
    if (!shows(*prop, open)) return;
    m.shield_tenths = std::min(kShieldTenthsClosed, m.shield_tenths + 1);
    prop->image_index = m.shield_tenths / kTenthsAFrame;
    if (m.shield_tenths == kShieldTenthsClosed) {
        prop->sprite_index = w.sprites().find(kSprMotherShield);
        prop->image_index = 0;
        prop->image_speed = kShieldAnimSpeed;
    }
}

LazerFire* shot(Mothership& m, double x, double y, double dir, double speed, const char* sprite,
                rt::SpriteId trail = rt::kNone, rt::SpriteId debris1 = kBulletDebris1,
                rt::SpriteId debris2 = kBulletDebris2) {
    return flyer_shot(m, x, y, dir, speed, m.world().sprites().find(sprite), trail, debris1,
                      debris2);
}

void seeker(Mothership& m, double aim, double turn, double speed) {
    if (LazerFire* b = shot(m, m.x, m.y, aim, speed, kSprSeeker1, kSprSeekerTrail)) {
        b->trailspd = kSeekerTrailSpeed;
        b->turn_towards = turn;
    }
}

void fire(Mothership& m) {
    rt::World& w = m.world();
    const StageState& st = state(w).stage;
    const bool easy = skill(w) == 0;
    m.canfire = approach(m.canfire, 0, 1);  // a fractional count still reaches 0
    if (m.fire_mode == 2 && m.shielded == 0) {
        m.fire_ang += kRingTurn;
        if (m.fire_ang >= kFullTurn) m.fire_ang -= kFullTurn;
        m.fire_next = approach(m.fire_next, 0, 1);
        if (m.fire_next == 0) {
            m.fire_next = easy ? kRingReloadEasy : kRingReload;
            for (int k = 0; k < kRingShots; ++k)
                if (LazerFire* b = shot(m, m.x, m.y, m.fire_ang + kRingStep * k,
                                        easy ? kRingSpeedEasy : kRingSpeed, kSprBulletDarkBlueLarge,
                                        rt::kNone, kRingDebris1, kRingDebris2))
                    b->adjust_speed_for_skill = 0;
        }
    }
    if (m.canfire != 0 || !(m.alert > kMotherFireAlert)) return;
    const double aim = rt::point_direction(m.x, m.y, st.play_x, st.play_y);
    if (m.shielded == 1) {
        m.canfire = m.canfiremax2;
        seeker(m, aim, kSeekerShutTurn, kSeekerShutSpeed);
        return;
    }
    m.canfire = m.canfiremax1;
    if (m.fire_mode != 2) {
        // The pair starts straight above and below the centre; each shot is turned off the aim
        // by the same angle, the one from below anticlockwise.
        for (double i : {-1.0, 1.0}) {
            const double from = i > 0 ? kPairAbove : kPairBelow;
            shot(m, m.x + rt::lengthdir_x(kPairFrom, from), m.y + rt::lengthdir_y(kPairFrom, from),
                 aim - (kPairSpread - m.firepatt) * i, kPairSpeed, kSprBulletOrangeLarge);
        }
        if (m.fire_mode == 1) seeker(m, aim, kSeekerOpenTurn, kSeekerOpenSpeed);
    }
    m.firepatt += kPatternStep;
    if (m.firepatt > kPatternMost) m.firepatt = 0;
}

void place_satellites(Mothership& m) {
    rt::World& w = m.world();
    for (rt::Handle& h : m.sat) {
        // One a wall or a platform took is skipped, and never made again.
        auto* s = w.find_as<MothershipSatellite>(h);
        if (!s) {
            h = rt::kNoone;
            continue;
        }
        double dist = 0;
        if (pulses(m.spintype)) {
            s->lenang += m.active == 1 ? m.satsangspd : m.satsangspd / 2;
            if (s->lenang >= kPulseWrapAt) s->lenang -= kHalfTurn;
            const double c = std::cos(rt::degtorad(s->lenang));
            dist = s->lenmin - s->lendiff * c;
            if (drives_frames(m.spintype))
                s->image_index = m.active == 1 ? std::max(0.0, std::round(-kPulseFrames * c)) : 0;
        } else {
            s->ang = wrap_degrees(s->ang + s->angs);
            dist = s->lenmin + s->lendiff;
        }
        s->x = m.x + rt::lengthdir_x(dist, s->ang);
        s->y = m.y + rt::lengthdir_y(dist, s->ang);
    }
}

// The swarm is turned back at the walls either side of the ship's placed point.
void bound_swarm(Mothership& m) {
    if (m.spawnl == -1 || m.spawnr == -1) return;
    m.world().each(kFollower1, [&m](rt::Instance& i) {
        auto& f = static_cast<Follower&>(i);
        if (f.parent_id != m.id) return;
        if (f.x < m.spawnl && f.xs < 0) {
            f.x = m.spawnl;
            f.xs = -f.xs;
        }
        if (f.x > m.spawnr && f.xs > 0) {
            f.x = m.spawnr;
            f.xs = -f.xs;
        }
    });
}

void switch_fire_mode(Mothership& m) {
    rt::World& w = m.world();
    if (m.hits < m.hits_switch) m.fire_mode = 1;
    if (m.hits < m.hits_switch2) {
        m.fire_mode = 2;
        m.movetype = 3;
        // The shake walks the home about: it stays inside the room, within the craft's reach.
        m.origx = std::clamp(m.x, kHomeInside, std::max(kHomeInside, w.room_width - kHomeInside));
        m.origy = std::clamp(m.y, kHomeInside, std::max(kHomeInside, w.room_height - kHomeInside));
    }
}

// Before a ship whose hits ran out goes (and its parts with it), each satellite left becomes a
// follower1 flying out from the ship through it.
void free_satellites(Mothership& m) {
    rt::World& w = m.world();
    for (rt::Handle& h : m.sat) {
        auto* s = w.find_as<MothershipSatellite>(h);
        h = rt::kNoone;
        if (!s) continue;
        if (Follower* f = make_follower(w, kFollower1, s->x, s->y)) {
            f->sprite_index = f->spr_move = f->spr_stop = m.satsprite_loose;
            f->hits = kLooseHits;
            f->maxspd = kLooseSpeed;
            f->stun = kLooseStun;
            // It flies out until the stun ends, then stands where it got to: without its idle
            // jitter, which would put it back at the point it was made.
            f->launched = 1;
            f->do_vibrate = 0;
            f->depth = s->depth;
            const double out = rt::point_distance(m.x, m.y, s->x, s->y) > 0
                                   ? rt::point_direction(m.x, m.y, s->x, s->y)
                                   : s->ang;
            launch_follower(*f, kLooseSpeed, out);
        }
        w.destroy(s);
    }
}

}  // namespace

void MothershipSatellite::on_create() {
    LazerFire::on_create();
    destroyWhenHit = 0;
    adjust_speed_for_skill = 0;
    draw_outline = 1;
}

void Mothership::on_create() {
    rt::World& w = world();
    const int sk = skill(w);
    hits = kHits;
    lifebar = 1;
    pointer = 0;
    exp_size = kExplosion;
    viewtrackvert = 1;
    hits_release = hits - hits_release_step;
    hits_release_number = kWave1[sk];
    canfiremax1 = kReloadOpen[sk];
    canfiremax2 = kReloadShut[sk];
    origx = targxp = targx = x;
    origy = targyp = targy = y;
    sat.fill(rt::kNoone);
    enemy_view_create(*this);
    if (kind != kEvMother3) return;
    hits_release_number = kWave3[sk];
    followertype = 2;
    hits_switch = kHitsSwitch3;
    hits_switch2 = kHitsSwitch3b;
    spintype = 4;
    satsprite = kSprSatellite3;
    satsprite_loose = kSprSatellite3Loose;
    movetype = 2;
    spawnl =
        measure_to_solid(*this, x - kWallProbe, y, -kWallProbe, 0, kAllPlatWalls) + kWallInside;
    spawnr = measure_to_solid(*this, x + kWallProbe, y, kWallProbe, 0, kAllPlatWalls) - kWallInside;
}

void Mothership::on_step() {
    step += 1;
    if (step == 1) {
        check_settings(*this);
        make_satellites(*this);
    }
    take_turn(*this);
    if (alert > 0) alert -= 1;
    if (alert < kMotherAlertKept) alert = 0;
    move(*this);
    if (active == 1) waves(*this);
    if (shielded == 1) close_shield(*this);
    if (active == 1) fire(*this);
    if (rt::Instance* prop = world().find(myShield)) {
        prop->x = x + kShieldDx;
        prop->y = y;
    } else {
        myShield = rt::kNoone;
    }
    place_satellites(*this);
    bound_swarm(*this);
    switch_fire_mode(*this);
}

int mothership_followers(const Mothership& ship) {
    int n = 0;
    for (rt::KindId k : {kFollower9, kFollower1})
        n += ship.world().count_if(k, [&ship](const rt::Instance& i) {
            return static_cast<const Follower&>(i).parent_id == ship.id;
        });
    return n;
}

void mothership_hit(EnemyParent& e, bool) {
    auto& m = static_cast<Mothership&>(e);
    rt::World& w = m.world();
    // The satellites must be freed before the last hit takes the ship and its parts.
    if (m.hits - 1 <= 0) free_satellites(m);
    if (!enemy_hit_process(m, kExplosion)) return;
    if (m.kind == kEvMother3) open_nearest_slide_door(w, m.xstart, m.ystart);
}

void register_mothership_kinds(rt::KindRegistry& kinds) {
    bind<Mothership>(kinds, kEvMother);
    bind<Mothership>(kinds, kEvMother3);
    bind<MothershipSatellite>(kinds, kMothershipSatellite);
    kinds.setting<Mothership>(kEvMother, "seq", &Mothership::seq);
    kinds.setting<Mothership>(kEvMother, "spintype", &Mothership::spintype);
    kinds.setting<Mothership>(kEvMother, "l", &Mothership::l);
    kinds.setting<Mothership>(kEvMother, "r", &Mothership::r);
    kinds.setting<Mothership>(kEvMother, "u", &Mothership::u);
    kinds.setting<Mothership>(kEvMother, "d", &Mothership::d);
}

}  // namespace game
