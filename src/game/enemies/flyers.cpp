/*
 * Gives flying enemies their shared services. One group traces a live instance back to the room
 * data it was placed from, so that missing or out-of-range settings can be reported by room and
 * object; all of those checks rest on placement. The other group makes shots and runs the
 * sight-then-beam cycle, whose counters and part handles live in the VerticalBeam the caller
 * passes in again each frame.
 */
#include "game/enemies/flyers.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/enemies/enemy_view.hpp"
#include "game/kinds.hpp"
#include "runtime/room_data.hpp"
#include "runtime/world.hpp"

namespace game {

namespace {

constexpr double kMaxCone = 180;  // degrees: the widest aim cone

// The vertical beam.
inline constexpr const char* kSprLazerSightV = "spr_lazer_sight_v";  // 8 px tall, origin on top
inline constexpr const char* kSprVlazerHitwall = "spr_vlazer_hitwall";
constexpr double kBeamCell = 8;  // px: the height of the sight and beam sprites at scale 1
constexpr double kSightDepth = 50;
constexpr double kSparkEvery = 3;  // frames
constexpr double kSparkSpeedLow = 2, kSparkSpeedHigh = 3;
constexpr double kSparkDirLow = 80, kSparkDirHigh = 100;
constexpr double kSparkChance = 0.5;  // of the first of the two spark sprites
constexpr int kHitwallFrames = 4;

// The placed instance `self` came from, or nullptr.
const rt::PlacedInstance* placement(rt::Instance& self, std::string& file) {
    // Matches by kind name and start position, since x and y change as a flyer moves. Of two equal
    // objects on the same spot the first in layer order is returned for both. The file name is
    // written only on a match, and falls back to the room's name when the room has no file.
    rt::World& w = self.world();
    const rt::RoomData* rd = w.room_data(w.room());
    if (!rd) return nullptr;
    const std::string kind = w.kinds().name(self.kind);
    for (const rt::RoomLayer& l : rd->layers) {
        if (l.type != rt::RoomLayer::Type::Instances) continue;
        for (const rt::PlacedInstance& p : l.instances)
            if (p.kind == kind && p.x == self.xstart && p.y == self.ystart) {
                file = rd->file.empty() ? rd->name : rd->file;
                return &p;
            }
    }
    return nullptr;
}

}  // namespace

void DriftFlyer::on_create() {
    enemy_view_create(*this);
    viewtrackvert = 1;
    // The leg starts with zero length and targp 0, so nothing moves until a derived flyer sets a
    // target.
    origx = targxp = targx = x;
    origy = targyp = targy = y;
}

LazerFire* flyer_shot(EnemyParent& e, double x, double y, double dir, double speed,
                      rt::SpriteId sprite, rt::SpriteId trail, rt::SpriteId debris1,
                      rt::SpriteId debris2) {
    auto* b = e.world().create_as<LazerFire>(kLazerFire, x, y);
    if (!b) return nullptr;
    b->sprite_index = sprite;
    b->set_motion(dir, speed);
    b->trail = trail;
    b->debris1 = debris1;
    b->debris2 = debris2;
    // The depth is read from the shooter at this moment; later changes of its depth do not carry
    // over to the shot.
    b->depth = e.depth + 1;
    return b;
}

double pull_back(double t, double lo, double hi, rt::Random& random) {
    // The pull is never deeper than the box: with a box from 100 to 110 and a target at 130 the
    // room is 10, so the result lies above 100 and at most at 110. The generator is drawn from
    // only when the target lies outside.
    const double room = std::min(kPullBackMost, std::max(0.0, hi - lo));
    if (t > hi) return hi - random.random(room);
    if (t < lo) return lo + random.random(room);
    return t;
}

std::string placed_name(rt::Instance& self) {
    std::string file;
    const std::string kind = self.world().kinds().name(self.kind);
    if (const rt::PlacedInstance* p = placement(self, file))
        return file + ": object " + std::to_string(p->object_id) + ": " + kind;
    return kind + " at (" + std::to_string(static_cast<int>(self.xstart)) + ", " +
           std::to_string(static_cast<int>(self.ystart)) + ")";
}

bool placed_by_room(rt::Instance& self) {
    std::string file;
    return placement(self, file) != nullptr;
}

bool placed_lacks_setting(rt::Instance& self, const char* name) {
    std::string file;
    const rt::PlacedInstance* p = placement(self, file);
    // An instance the room did not place has no settings to lack. A placed one with an empty
    // settings list lacks every name.
    if (!p) return false;
    return std::none_of(p->settings.begin(), p->settings.end(),
                        [name](const rt::Setting& s) { return s.target == name; });
}

void report_missing_settings(rt::Instance& self, std::initializer_list<const char*> names) {
    for (const char* name : names)
        if (placed_lacks_setting(self, name))
            self.world().report(placed_name(self) + " has no '" + name + "' setting; it keeps 0");
}

double checked_extent(rt::Instance& self, const char* name, double value) {
    // Written as a test for good values, so a value that is not a number fails it too and becomes
    // 0.
    if (value >= 0) return value;
    self.world().report(placed_name(self) + ": '" + name + "' " + std::to_string(value) +
                        " is negative; read as 0");
    return 0;
}

double checked_cone(rt::Instance& self, double maxang) {
    // Both ends are accepted. 0 is a real setting here, meaning that no aim is refused.
    if (maxang >= 0 && maxang <= kMaxCone) return maxang;
    self.world().report(placed_name(self) + ": 'maxang' " + std::to_string(maxang) +
                        " is outside 0 to 180; read as 0 (any aim)");
    return 0;
}

bool vertical_beam_frame(EnemyParent& owner, VerticalBeam& b, double x, double y, double make_y,
                         double step) {
    // The order of the blocks below matters: count the sight, count the beam, remove what has run
    // out, then place what is left. With 20 sight and 50 beam frames, frame 20 ends the sight and
    // already shows the beam, and frame 69 removes the beam and ends the cycle.
    if (b.firing != 1) return false;
    rt::World& w = owner.world();
    if (b.lazeraim > 0) {
        // A failed create leaves the handle empty, so the next frame tries again, while the
        // counter runs on regardless.
        if (b.myAim == rt::kNoone) {
            if (rt::Instance* s = w.create(kThing, x, y)) {
                s->sprite_index = w.sprites().find(kSprLazerSightV);
                s->depth = kSightDepth;
                b.myAim = own_part(owner, s->id);
            }
        }
        b.lazeraim -= 1;
    }
    // Tested after the sight's count, so the beam appears in the very frame the sight reaches 0
    // and no frame is left without either.
    if (b.lazeraim <= 0 && b.lazerfire > 0) {
        if (b.myLazer == rt::kNoone) {
            if (LazerFire* beam =
                    flyer_shot(owner, x, make_y, 0, 0, static_cast<rt::SpriteId>(b.lazersprite),
                               rt::kNone, kBulletDebris1, kBulletDebris2)) {
                beam->destroyWhenHit = 0;
                beam->dieOnCollide = 0;
                b.myLazer = own_part(owner, beam->id);
            }
        }
        b.lazerfire -= 1;
    }
    // The handle is cleared along with the part, because an empty handle is what makes the next
    // cycle create a new one.
    if (b.lazeraim <= 0 && b.myAim != rt::kNoone) {
        w.destroy(b.myAim);
        b.myAim = rt::kNoone;
    }
    if (b.lazerfire <= 0 && b.myLazer != rt::kNoone) {
        w.destroy(b.myLazer);
        b.myLazer = rt::kNoone;
    }
    const rt::Handle shown_h = b.lazeraim > 0 ? b.myAim : b.myLazer;
    if (rt::Instance* shown = shown_h == rt::kNoone ? nullptr : w.find(shown_h)) {
        shown->x = x;
        shown->y = y;
        // The sprite is 8 px tall, so y 100 and hity 180 give a scale of 10. A floor point above y
        // gives 0.
        shown->image_yscale = std::max(0.0, (b.hity - y) / kBeamCell);
    }
    const bool ended = b.lazeraim <= 0 && b.lazerfire <= 0;
    if (ended) b.firing = 0;
    // The spark needs a beam that still stands: in the last frame the handle is already empty and
    // nothing is drawn at the foot.
    if (b.myLazer == rt::kNoone || std::fmod(step, kSparkEvery) != 0) return ended;
    rt::Random& fx = w.effects_random();
    // Agrees with the clamped scale above: when hity lies above y the beam has no length and its
    // foot is y.
    const double foot = std::max(y, b.hity);
    if (rt::Instance* f = w.create(kFragment, x, foot)) {
        f->sprite_index =
            static_cast<rt::SpriteId>(fx.random(1) < kSparkChance ? b.debris1 : b.debris2);
        // Sends the spark upward, at most 10 degrees off vertical, at a speed above 2 and up to 3.
        f->set_motion(fx.range(kSparkDirLow, kSparkDirHigh),
                      kSparkSpeedHigh - fx.random(kSparkSpeedHigh - kSparkSpeedLow));
    }
    if (rt::Instance* s = w.create(kThing, x, foot)) {
        s->sprite_index = w.sprites().find(kSprVlazerHitwall);
        s->image_index = fx.irandom(kHitwallFrames - 1);
        // Holds the randomly chosen one of the four frames.
        s->image_speed = 0;
        s->depth = owner.depth;
        s->alarm[0] = 1;
    }
    return ended;
}

}  // namespace game
