#include "game/framework/util.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "game/kind_table.hpp"
#include "game/kinds.hpp"

namespace game {

namespace {

// The cosine ease runs over half a turn.
constexpr double kEaseHalfTurnDeg = 180;
constexpr double kFullTurnDegrees = 360;
// A trail piece is drawn this many depths behind the one who lays the trail.
constexpr double kTrailDepthBehind = 10;
// Animation speed of a trail piece, frames advanced per frame.
constexpr double kTrailImageSpeed = 0.5;
// Drift speed of the trail piece at the far end, pixels a frame (the start piece stands still).
constexpr double kTrailMaxDrift = 2;
// A trail longer than this many pieces is bad input and is not laid.
constexpr double kTrailMaxPieces = 100000;
// The sound shortcut keys: S and M.
constexpr int kKeyToggleSfx = 83;
constexpr int kKeyToggleMusic = 77;

// Frame size and origin of an instance's sprite; zeros when it has no known sprite.
struct SpriteGeom {
    double w = 0, h = 0, xorig = 0, yorig = 0;
};

SpriteGeom sprite_geom(const rt::World& world, rt::SpriteId sprite) {
    const rt::SpriteInfo* s = world.sprites().get(sprite);
    if (s == nullptr) return {};
    return {double(s->width), double(s->height), double(s->xorig), double(s->yorig)};
}

// The edge of `other` that a probe travelling by (dx, dy) meets first.
double near_edge(const rt::World& world, const rt::Instance& other, double dx, double dy) {
    const SpriteGeom g = sprite_geom(world, other.sprite_index);
    const double xs = other.image_xscale;
    if (dx > 0) return other.x - g.xorig * xs;
    if (dx < 0) return other.x + (g.w * xs - g.xorig * xs);
    if (dy > 0) return other.y - g.yorig;
    return other.y + g.h - g.yorig;
}

// True, with the edge in `edge`, once the probe has passed the room edge it travels towards.
bool past_room_edge(const rt::World& world, double x, double y, double dx, double dy,
                    double& edge) {
    if (dx < 0 && x < 0) {
        edge = 0;
    } else if (dx > 0 && x > world.room_width) {
        edge = world.room_width;
    } else if (dy < 0 && y < 0) {
        edge = 0;
    } else if (dy > 0 && y > world.room_height) {
        edge = world.room_height;
    } else {
        return false;
    }
    return true;
}

// A step that can march: not zero, and finite (a march with anything else would never end).
bool marching_step(double dx, double dy) {
    return std::isfinite(dx) && std::isfinite(dy) && (dx != 0 || dy != 0);
}

}  // namespace

double get_collision(rt::Instance& self, double x, double y, double dx, double dy,
                     rt::KindId kind) {
    if (!marching_step(dx, dy)) return x;
    rt::World& world = self.world();
    for (;;) {
        if (const rt::Instance* other = world.instance_place(self, x, y, kind)) {
            return near_edge(world, *other, dx, dy);
        }
        double edge = 0;
        if (past_room_edge(world, x, y, dx, dy, edge)) return edge;
        x += dx;
        y += dy;
    }
}

double get_collision_no(rt::Instance& self, double x, double y, double dx, double dy,
                        rt::KindId kind) {
    if (!marching_step(dx, dy)) return x;
    rt::World& world = self.world();
    for (;;) {
        if (!world.place_meeting(self, x, y, kind)) return dx != 0 ? x - dx : y - dy;
        double edge = 0;
        if (past_room_edge(world, x, y, dx, dy, edge)) return edge;
        x += dx;
        y += dy;
    }
}

namespace {

// The near edge of a mask box for a probe travelling by (dx, dy).
double near_box_edge(const rt::Box& b, double dx, double dy) {
    if (dx > 0) return b.x1;
    if (dx < 0) return b.x2;
    if (dy > 0) return b.y1;
    return b.y2;
}

// True when `solid`, overlapped by the probe's box `probe` at the start, reaches further in the
// direction of travel than the probe does, so that the probe is heading into it.
bool reaches_ahead(const rt::Box& solid, const rt::Box& probe, double dx, double dy) {
    if (dx > 0) return solid.x2 > probe.x2;
    if (dx < 0) return solid.x1 < probe.x1;
    if (dy > 0) return solid.y2 > probe.y2;
    return solid.y1 < probe.y1;
}

}  // namespace

double measure_to_solid(rt::Instance& self, double x, double y, double dx, double dy,
                        rt::KindId kind) {
    if (!marching_step(dx, dy)) return x;
    rt::World& world = self.world();
    const rt::Box start = world.bbox_at(self, x, y);
    std::vector<const rt::Instance*> behind;
    for (const rt::Instance* other : world.instance_place_list(self, x, y, kind))
        if (!reaches_ahead(world.bbox(*other), start, dx, dy)) behind.push_back(other);
    for (;;) {
        bool met = false;
        double edge = 0;
        for (const rt::Instance* other : world.instance_place_list(self, x, y, kind)) {
            if (std::find(behind.begin(), behind.end(), other) != behind.end()) continue;
            const double e = near_box_edge(world.bbox(*other), dx, dy);
            const bool nearer = (dx > 0 || (dx == 0 && dy > 0)) ? e < edge : e > edge;
            if (!met || nearer) edge = e;
            met = true;
        }
        if (met) return edge;
        if (past_room_edge(world, x, y, dx, dy, edge)) return edge;
        x += dx;
        y += dy;
    }
}

double wrap_degrees(double a) {
    if (!std::isfinite(a)) return 0;
    a = std::fmod(a, kFullTurnDegrees);
    if (a < 0) a += kFullTurnDegrees;
    return a >= kFullTurnDegrees ? 0 : a;
}

double approach(double value, double wanted, double step) {
    if (value < wanted) return std::min(wanted, value + step);
    return std::max(wanted, value - step);
}

void ease(rt::Instance& self, double x1, double y1, double x2, double y2, double p) {
    const double e = (1 - std::cos(rt::degtorad(p * kEaseHalfTurnDeg))) / 2;
    self.x = x1 + (x2 - x1) * e;
    self.y = y1 + (y2 - y1) * e;
}

double oscillate(double p, double cycles) {
    return -(1 - p) * std::sin(rt::degtorad(p * cycles * 360));
}

double turn_towards(double wanted, double max_turn, double current) {
    if (wanted >= current + 180) {
        current += 360;
    } else if (wanted < current - 180) {
        wanted += 360;
    }
    return std::clamp(wanted - current, -max_turn, max_turn);
}

bool outside_view(const rt::World& world, double margin, double x, double y) {
    const rt::View& v = world.view;
    return x < v.x - margin || x > v.x + v.w + margin || y < v.y - margin || y > v.y + v.h + margin;
}

bool destroy_off(rt::Instance& self) {
    rt::World& world = self.world();
    const SpriteGeom g = sprite_geom(world, self.sprite_index);
    const bool off = self.x > world.room_width + g.w || self.x < -g.w ||
                     self.y > world.room_height + g.h || self.y < -g.h;
    if (off) world.destroy(&self);
    return off;
}

void confine_room(rt::Instance& self, double side, double top_bottom, double& xs, double& ys) {
    const rt::World& world = self.world();
    const double x = std::clamp(self.x, side, std::max(side, world.room_width - side));
    const double y =
        std::clamp(self.y, top_bottom, std::max(top_bottom, world.room_height - top_bottom));
    if (x != self.x) {
        self.x = x;
        xs = 0;
    }
    if (y != self.y) {
        self.y = y;
        ys = 0;
    }
}

void make_trail(rt::Instance& self, double x1, double y1, double x2, double y2, rt::SpriteId sprite,
                double spacing, rt::KindId trail_kind) {
    if (!(spacing > 0)) return;
    rt::World& world = self.world();
    const double pieces = std::ceil(rt::point_distance(x1, y1, x2, y2) / spacing);
    if (!(pieces >= 1 && pieces <= kTrailMaxPieces)) return;
    const int n = static_cast<int>(pieces);
    const rt::SpriteInfo* info = world.sprites().get(sprite);
    const int frames = info != nullptr ? info->frame_count() : 0;
    const double back = rt::point_direction(x2, y2, x1, y1);
    for (int i = 0; i < n; ++i) {
        const double f = double(i) / n;
        rt::Instance* piece = world.create(trail_kind, x1 + (x2 - x1) * f, y1 + (y2 - y1) * f);
        if (piece == nullptr) {
            if (world.report)
                world.report("make_trail: no kind " + std::to_string(trail_kind) + " to lay");
            return;
        }
        piece->sprite_index = sprite;
        piece->image_index = std::floor(frames * f);
        piece->image_speed = kTrailImageSpeed;
        piece->depth = self.depth + kTrailDepthBehind;
        piece->set_motion(back, kTrailMaxDrift * f);
    }
}

void every_room_init(rt::World& world) {
    world.create(kJoypadController, 0, 0);
    world.create(kSfxControl, 0, 0);
}

void toggle_sfx(rt::World&) {}

void toggle_music(rt::World&) {}

void PersOptions::on_key_press(int key) {
    if (key == kKeyToggleSfx) toggle_sfx(world());
    if (key == kKeyToggleMusic) toggle_music(world());
}

void register_util_kinds(rt::KindRegistry& kinds) {
    bind<PersOptions>(kinds, kPersOptions);
}

}  // namespace game
