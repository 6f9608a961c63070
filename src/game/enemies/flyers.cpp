#include "game/enemies/flyers.hpp"

#include <algorithm>
#include <string>

#include "runtime/room_data.hpp"
#include "runtime/world.hpp"

namespace game {

namespace {

constexpr double kMaxCone = 180;  // degrees: the widest aim cone

// The placed instance `self` came from, or nullptr.
const rt::PlacedInstance* placement(rt::Instance& self, std::string& file) {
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
    b->depth = e.depth + 1;
    return b;
}

double pull_back(double t, double lo, double hi, rt::Random& random) {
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

bool placed_lacks_setting(rt::Instance& self, const char* name) {
    std::string file;
    const rt::PlacedInstance* p = placement(self, file);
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
    if (value >= 0) return value;
    self.world().report(placed_name(self) + ": '" + name + "' " + std::to_string(value) +
                        " is negative; read as 0");
    return 0;
}

double checked_cone(rt::Instance& self, double maxang) {
    if (maxang >= 0 && maxang <= kMaxCone) return maxang;
    self.world().report(placed_name(self) + ": 'maxang' " + std::to_string(maxang) +
                        " is outside 0 to 180; read as 0 (any aim)");
    return 0;
}

}  // namespace game
