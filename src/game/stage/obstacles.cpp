/*
 * Gives the stage hazards their common defaults, their readings of skill and clock, and their
 * checks of room data. The checks all rest on placed_of, which matches an instance with its entry
 * in the room; room_sets looks for a setting there, and require_settings turns each missing one
 * into a report. The readings fall back to fixed values when the world has no context, so hazards
 * also run without game state.
 */
#include "game/stage/obstacles.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <sstream>

#include "game/combat/outline.hpp"
#include "game/framework/state.hpp"
#include "game/framework/util.hpp"
#include "game/kind_table.hpp"

namespace game {

void ObstacleBase::on_create() {
    hiteffect = 0;
    step = 0;
    depth = kObstacleDepth;
}

void ObstacleBase::on_draw() {
    draw_outline(*this, hiteffect);
}

int skill_of(const rt::World& world) {
    if (!world.context) return 2;
    const double s = state(const_cast<rt::World&>(world)).opt.opt_skill;
    // Values between the levels count as the middle one: 0.5 and 1.5 both give 1, and 2 or more
    // gives 2.
    return s <= 0 ? 0 : s < 2 ? 1 : 2;
}

int obstacle_clock(const rt::World& world) {
    if (!world.context) return 0;
    const double s = state(const_cast<rt::World&>(world)).stage.obstacle_step;
    // Must come before the cast, as converting NaN or infinity to int is undefined. Fractions are
    // cut, so 3.7 is step 3, and anything outside 0 to 7 reads as 0.
    if (!std::isfinite(s)) return 0;
    const int k = static_cast<int>(s);
    return k < 0 || k >= kPatternSteps ? 0 : k;
}

double alter_speed_for_skill(const rt::World& world, double speed) {
    switch (skill_of(world)) {
        case 0:
            return speed * kSkillSpeedLow;
        case 1:
            return speed * kSkillSpeedMid;
        default:
            return speed;
    }
}

std::array<bool, kPatternSteps> parse_on_pattern(const std::string& pat) {
    std::array<bool, kPatternSteps> on{};
    // Stops at the shorter of the two, so characters past the eighth are ignored.
    for (size_t k = 0; k < on.size() && k < pat.size(); ++k) on[k] = pat[k] == '1';
    return on;
}

const rt::PlacedInstance* placed_of(const rt::Instance& self) {
    rt::World& world = self.world();
    const rt::RoomData* room = world.room_data(world.room());
    if (!room) return nullptr;
    const std::string& kind = world.kinds().name(self.kind);
    for (const rt::RoomLayer& l : room->layers) {
        if (l.type != rt::RoomLayer::Type::Instances || l.name != self.layer()) continue;
        // Compares the start position, not the current one, so a hazard that has moved still finds
        // its entry. Coordinates must be exactly equal, and of identical entries the first is
        // returned.
        for (const rt::PlacedInstance& p : l.instances)
            if (p.kind == kind && p.x == self.xstart && p.y == self.ystart) return &p;
    }
    return nullptr;
}

bool room_sets(const rt::Instance& self, const std::string& name) {
    const rt::PlacedInstance* p = placed_of(self);
    if (!p) return true;
    for (const rt::Setting& s : p->settings)
        if (s.target == name) return true;
    return false;
}

rt::SpriteId sprite_by_number_or_name(const rt::World& world, const std::string& text) {
    // Text made up of digits alone is taken as a number and never tried as a name; empty text goes
    // to the name lookup.
    const bool digits = !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
        return std::isdigit(static_cast<unsigned char>(c)) != 0;
    });
    if (digits) {
        // Nine digits always fit an int, so stoi can't throw for being out of range.
        if (text.size() > 9) return rt::kNone;
        const rt::SpriteId id = std::stoi(text);
        return world.sprites().get(id) ? id : rt::kNone;
    }
    return world.sprites().find(text);
}

void report_bad_data(const rt::Instance& self, const std::string& reason) {
    rt::World& world = self.world();
    std::ostringstream msg;
    const rt::RoomData* room = world.room_data(world.room());
    if (const rt::PlacedInstance* p = placed_of(self)) {
        msg << (room ? room->file : std::string("room")) << ": object " << p->object_id << " ("
            << p->kind << "): " << reason;
    } else {
        msg << world.kinds().name(self.kind) << " at (" << self.x << ", " << self.y
            << "): " << reason;
    }
    world.report(msg.str());
}

bool require_settings(const rt::Instance& self, std::initializer_list<const char*> names,
                      const std::string& fallback) {
    bool all = true;
    for (const char* n : names) {
        // Goes on after a missing name, so one call reports all of them.
        if (room_sets(self, n)) continue;
        report_bad_data(self, std::string("no ") + n + "; " + fallback);
        all = false;
    }
    return all;
}

double measure_to_mount(rt::Instance& self, double x, double y, double dx, double dy,
                        rt::KindId kind) {
    rt::World& world = self.world();
    bool met = false;
    double face = 0;
    for (const rt::Instance* s : world.instance_place_list(self, x, y, kind)) {
        const rt::Box b = world.bbox(*s);
        // Picks the face turned towards the caller, with dy deciding before dx. As y grows
        // downwards, moving up meets a solid's y2, its underside.
        const double f = dy < 0 ? b.y2 : dy > 0 ? b.y1 : dx < 0 ? b.x2 : b.x1;
        // Of several overlapped solids the face furthest back along the probe wins: moving up with
        // undersides at 40 and 48 gives 48. The first solid is taken whatever its value, so the
        // starting 0 never competes.
        const bool nearer = (dy < 0 || (dy == 0 && dx < 0)) ? f > face : f < face;
        if (!met || nearer) face = f;
        met = true;
    }
    return met ? face : measure_to_solid(self, x, y, dx, dy, kind);
}

rt::Instance* obstacle_debris(rt::Instance& self, rt::SpriteId sprite, double x, double y,
                              double speed, double direction) {
    rt::Instance* f = self.world().create(kFragment, x, y);
    if (!f) return nullptr;
    f->sprite_index = sprite;
    // set_motion takes the direction first, the reverse of this function's own parameters.
    f->set_motion(direction, speed);
    f->depth = self.depth + 1;
    return f;
}

void register_obstacle_kinds(rt::KindRegistry& kinds) {
    bind<ObstacleBase>(kinds, kObstacleBase);
}

}  // namespace game
