/*
 * Keeps the instances of the running game and drives them through each frame. make() gives an
 * instance its handle and serial and enters it in lists by event order, by kind and by handle,
 * which the lookups read. frame() runs the events in a fixed order, with motion before collisions,
 * then draws if asked. destroy() takes an instance out of the lists at once, but its memory stays
 * in owned_ until end_frame(), so a pointer held by a running phase can still be tested for
 * destroyed_. end_frame() therefore comes last, and is also where a pending room change takes
 * place.
 */
#include "runtime/world.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iostream>
#include <limits>

#include "runtime/audio.hpp"
#include "runtime/input.hpp"

namespace rt {

// Gives the address held under the name, so a caller can write the variable as well as read it;
// null when the name is unknown.
double* Globals::real(const std::string& name) const {
    auto it = reals_.find(name);
    return it == reals_.end() ? nullptr : it->second;
}

std::string* Globals::text(const std::string& name) const {
    auto it = texts_.find(name);
    return it == texts_.end() ? nullptr : it->second;
}

// `out` is left untouched when the name is unknown.
bool Globals::constant_value(const std::string& name, double& out) const {
    auto it = constants_.find(name);
    if (it == constants_.end()) return false;
    out = it->second;
    return true;
}

World::World(KindRegistry& kinds, SpriteRegistry& sprites)
    : kinds_(kinds), sprites_(sprites), achievements_(std::make_unique<NullAchievements>()) {
    report = [](const std::string& msg) { std::cerr << msg << "\n"; };
    // Built-in audio, input and display, so that those three pointers are set before attach() is
    // called and frame() can read input_ without a test. attach() goes back to them when given
    // null.
    own_audio_ = Audio::create_silent();
    own_input_ = std::make_unique<Input>();
    own_display_ = std::make_unique<FixedDisplay>();
    audio_ = own_audio_.get();
    input_ = own_input_.get();
    display_ = own_display_.get();
    grid_reset();
}

void World::set_room_size(int w, int h) {
    room_width = w;
    room_height = h;
    grid_reset();
}

World::~World() {
    // Frees the instances while the other members still exist. No on_destroy runs for them.
    clear_instances();
}

void World::attach(Graphics* graphics, Audio* audio, Input* input, Display* display) {
    // Graphics has no built-in replacement: with null, draw() returns at once and no draw events
    // run.
    graphics_ = graphics;
    display_ = display ? display : own_display_.get();
    audio_ = audio ? audio : own_audio_.get();
    input_ = input ? input : own_input_.get();
}

// --- Instances -----------------------------------------------------------------------------

Instance* World::make(KindId kind, double x, double y, const std::string& layer, bool with_create) {
    const KindInfo* info = kinds_.get(kind);
    if (!info) return nullptr;
    // The first creation finalises the kinds if nobody has yet. On failure it is reported, nothing
    // is created and the caller gets null.
    if (!kinds_.finalised()) {
        std::string err;
        if (!kinds_.finalise(err)) {
            report("kinds: " + err);
            return nullptr;
        }
    }
    std::unique_ptr<Instance> inst = info->factory();
    Instance* p = inst.get();
    p->world_ = this;
    p->kind = kind;
    p->id = next_handle_++;
    // Serials rise with each creation. Sorting by them gives creation order, and they settle ties
    // wherever event order, depth or distance is equal.
    p->serial_ = next_serial_++;
    p->order_ = info->event_order;
    p->layer_ = layer;
    p->x = p->xprevious = p->xstart = x;
    p->y = p->yprevious = p->ystart = y;
    p->depth = info->default_depth;
    p->sprite_index = info->default_sprite;
    if (p->sprite_index == kNone && !info->default_sprite_name.empty())
        p->sprite_index = sprites_.find(info->default_sprite_name);
    // owned_ now holds the instance. The pointer `p` stays good when that vector grows, since only
    // the unique_ptr moves.
    owned_.push_back(std::move(inst));
    // Must follow the setting of kind, id, order_ and serial_, which decide its place in the
    // lists, and come before on_create, so that create code can already look the instance up.
    index_insert(p);
    if (with_create) {
        run_create(*p);
        // on_create may destroy its own instance, which is then out of the lists and must not be
        // synced again. The pointer returned is still readable until end_frame().
        if (!p->destroyed_) sync(*p);
        expose(p);
    }
    return p;
}

void World::run_create(Instance& inst) {
    // Set before the event, so an instance that destroys itself inside on_create still gets its
    // on_destroy.
    inst.created_ = true;
    inst.on_create();
}

Instance* World::create(KindId kind, double x, double y) {
    return make(kind, x, y, "", true);
}

void World::destroy(Instance* inst) {
    if (!inst || inst->destroyed_ || inst->world_ != this) return;
    // Set first, so that a second destroy() from within on_destroy returns at once.
    inst->destroyed_ = true;
    // Done before on_destroy, so lookups made from that event no longer find the instance.
    index_remove(inst);
    graveyard_.push_back(inst);
    // A placed instance removed before its create ran has nothing to tear down.
    if (inst->created_) inst->on_destroy();
}

// Serials differ, so no two instances compare equal and each has one exact place: event order 1,
// serial 9 runs before event order 2, serial 3.
bool World::runs_before(const Instance* a, const Instance* b) {
    if (a->order_ != b->order_) return a->order_ < b->order_;
    return a->serial_ < b->serial_;
}

void World::index_insert(Instance* inst) {
    // Keeps the list sorted, which the binary search in index_remove() needs. For the same reason
    // order_ and serial_ must not change while an instance is listed.
    order_.insert(std::upper_bound(order_.begin(), order_.end(), inst, runs_before), inst);
    if (static_cast<size_t>(inst->kind) >= by_kind_.size()) by_kind_.resize(inst->kind + 1);
    // A new instance has the highest serial so far, so appending keeps the list in creation order.
    by_kind_[inst->kind].push_back(inst);
    by_handle_[inst->id] = inst;
    sync(*inst);
}

void World::index_remove(Instance* inst) {
    // Both lists are sorted: the event list by event order, a kind's list by creation.
    auto it = std::lower_bound(order_.begin(), order_.end(), inst, runs_before);
    // lower_bound gives only the place where the instance would be, hence the check that it is
    // really there.
    if (it != order_.end() && *it == inst) order_.erase(it);
    auto& list = by_kind_[inst->kind];
    auto k = std::lower_bound(
        list.begin(), list.end(), inst,
        [](const Instance* a, const Instance* b) { return a->serial_ < b->serial_; });
    if (k != list.end() && *k == inst) list.erase(k);
    by_handle_.erase(inst->id);
    grid_remove(*inst);
}

Instance* World::find(Handle h) const {
    auto it = by_handle_.find(h);
    // Deactivated instances keep their handle but cannot be found by it until activated again.
    if (it == by_handle_.end() || !it->second->active_) return nullptr;
    expose(it->second);
    return it->second;
}

std::vector<Instance*> World::in_creation_order(std::vector<Instance*> list) const {
    std::sort(list.begin(), list.end(),
              [](const Instance* a, const Instance* b) { return a->serial_ < b->serial_; });
    for (Instance* i : list) expose(i);
    return list;
}

int World::count(KindId kind) const {
    return count_if(kind, [](const Instance&) { return true; });
}

Instance* World::first(KindId kind) const {
    Instance* best = nullptr;
    for_matching(kind, [&](Instance* i) {
        // The lowest serial wins whatever order the kinds are visited in; null when nothing
        // matches.
        if (!best || i->serial_ < best->serial_) best = i;
        return true;
    });
    expose(best);
    return best;
}

Instance* World::nearest(double x, double y, KindId kind, const Instance* exclude) const {
    Instance* best = nullptr;
    double bd = std::numeric_limits<double>::infinity();
    for_matching(kind, [&](Instance* i) {
        if (i == exclude) return true;
        double d = point_distance(x, y, i->x, i->y);
        // At equal distance the older instance wins, so the answer does not depend on visiting
        // order. Testing `best` matters when d is infinite and nothing has been chosen yet.
        if (d < bd || (d == bd && best && i->serial_ < best->serial_)) {
            bd = d;
            best = i;
        }
        return true;
    });
    expose(best);
    return best;
}

Instance* World::furthest(double x, double y, KindId kind, const Instance* exclude) const {
    Instance* best = nullptr;
    // Below any real distance, so an instance standing exactly on the point can still be chosen.
    double bd = -1;
    for_matching(kind, [&](Instance* i) {
        if (i == exclude) return true;
        double d = point_distance(x, y, i->x, i->y);
        if (d > bd || (d == bd && best && i->serial_ < best->serial_)) {
            bd = d;
            best = i;
        }
        return true;
    });
    expose(best);
    return best;
}

// The result is a copy, so the caller may create or destroy instances while walking it.
std::vector<Instance*> World::all(KindId kind) const {
    std::vector<Instance*> out;
    for_matching(kind, [&](Instance* i) {
        out.push_back(i);
        return true;
    });
    return in_creation_order(std::move(out));
}

// Unlike all(), this keeps event order instead of creation order.
std::vector<Instance*> World::all_instances() const {
    std::vector<Instance*> out;
    for (Instance* i : order_)
        if (i->active_) out.push_back(i);
    for (Instance* i : out) expose(i);
    return out;
}

std::vector<Instance*> World::layer_instances(const std::string& layer) const {
    std::vector<Instance*> out;
    for (Instance* i : order_)
        if (i->active_ && i->layer_ == layer) out.push_back(i);
    return in_creation_order(std::move(out));
}

// --- Deactivation --------------------------------------------------------------------------

void World::deactivate_all(const Instance* except) {
    // Only the flag changes; a deactivated instance keeps its place in every list. `except` is
    // left as it is, not switched on.
    for (Instance* i : order_)
        if (i != except) i->active_ = false;
}

void World::activate_all() {
    for (Instance* i : order_) i->active_ = true;
}

void World::deactivate_kind(KindId kind) {
    // by_kind_ grows only when an instance is inserted, so a kind that has had none may lie past
    // its end.
    for (KindId k : kinds_.matching(kind))
        if (static_cast<size_t>(k) < by_kind_.size())
            for (Instance* i : by_kind_[k]) i->active_ = false;
}

void World::activate_kind(KindId kind) {
    for (KindId k : kinds_.matching(kind))
        if (static_cast<size_t>(k) < by_kind_.size())
            for (Instance* i : by_kind_[k]) i->active_ = true;
}

void World::deactivate(Instance* inst) {
    if (inst && !inst->destroyed_) inst->active_ = false;
}

void World::activate(Instance* inst) {
    if (inst && !inst->destroyed_) inst->active_ = true;
}

std::vector<Instance*> World::inactive(KindId kind) const {
    std::vector<Instance*> out;
    for (KindId k : kinds_.matching(kind))
        if (static_cast<size_t>(k) < by_kind_.size())
            for (Instance* i : by_kind_[k])
                if (!i->active_) out.push_back(i);
    return in_creation_order(std::move(out));
}

// --- The frame -----------------------------------------------------------------------------

void World::move_all() {
    flush_exposed();
    colliders_.clear();
    const size_t count = order_.size();
    for (size_t n = 0; n < count; ++n) {
        // The lines the motion and the box check read, where the box's cells are kept and,
        // nearer, the box's copy in its first cell.
        if (n + kMotionFetchFar < count) {
            const Instance* far = order_[n + kMotionFetchFar];
            fetch_for_event(far);
            fetch(&far->xprevious);
            fetch(&far->cache_);
        }
        if (n + kMotionFetchNear < count)
            fetch(reinterpret_cast<const void*>(order_[n + kMotionFetchNear]->cache_.first_entry));
        Instance& i = *order_[n];
        if (i.active_) motion(i);
        // Inactive instances are synced as well, though they do not move.
        sync(i);
        const KindInfo* info = kinds_.get(i.kind);
        // Rebuilt each frame in event order for collisions(), which must run after this. Inactive
        // instances are listed too; their state is tested when their turn comes.
        if (info && !info->collisions.empty()) colliders_.push_back(&i);
    }
}

void World::motion(Instance& i) {
    // Friction pulls the speed towards 0 without crossing it: with friction 0.5, speed 2 becomes
    // 1.5 and speed -0.3 becomes 0. Gravity is added afterwards, so it counts in this frame's
    // movement in full.
    if (i.friction != 0 && i.speed_ != 0) {
        double s = i.speed_;
        double ns = s > 0 ? std::max(0.0, s - i.friction) : std::min(0.0, s + i.friction);
        i.set_speed(ns);
    }
    if (i.gravity != 0) i.motion_add(i.gravity_direction, i.gravity);
    i.x += i.hspeed_;
    i.y += i.vspeed_;
}

// Each side with an entry matching the other's kind makes its own call, so a pair may be handled
// twice, once from either side.
void World::collisions() {
    run_list(
        colliders_,
        [this](Instance& self) {
            const KindInfo* info = kinds_.get(self.kind);
            if (!info || info->collisions.empty()) return;
            for (const auto& [other_kind, handler] : info->collisions) {
                if (self.destroyed_ || !self.active_) return;
                // Worked out anew for each entry, because a handler of the previous one may have
                // moved the instance.
                const Box box = bbox(self);
                if (box.empty()) return;
                // The list is fixed before its handlers run, so each member is tested again for
                // being destroyed, inactive or moved away.
                for (Instance* other : collision_box_list(box, other_kind, &self)) {
                    if (self.destroyed_ || !self.active_) return;
                    if (other->destroyed_ || !other->active_) continue;
                    // Positions may have changed in an earlier handler of this phase.
                    if (!bbox(self).overlaps(bbox(*other))) continue;
                    handler(self, *other);
                    // The handler may have moved either instance; both are synced before the next
                    // search.
                    if (!self.destroyed_) sync(self);
                    if (!other->destroyed_) sync(*other);
                }
            }
        },
        false, [](const Instance* i) { fetch_for_event(i); });
}

void World::animate(Instance& i) {
    const SpriteInfo* s = sprites_.get(i.sprite_index);
    const int n = s ? s->frame_count() : 0;
    i.image_index += i.image_speed;
    // Without a sprite or frames the index still advances, but it never wraps and no animation end
    // is raised.
    if (n <= 0) return;
    if (i.image_index >= n) {
        // Wraps in one step: with 4 frames, 9.5 becomes 9.5 - 4 * 2 = 1.5. The event comes once
        // even when several loops were passed.
        i.image_index -= n * std::floor(i.image_index / n);
        i.on_animation_end();
        if (!i.destroyed_) sync(i);
    } else if (i.image_index < 0) {
        // Backwards play wraps to the end: with 4 frames, -0.5 becomes 3.5.
        i.image_index += n * std::ceil(-i.image_index / n);
        // A tiny negative index can round to exactly n when n is added; this brings it back to 0,
        // inside the frame range.
        if (i.image_index >= n) i.image_index -= n;
        i.on_animation_end();
        if (!i.destroyed_) sync(i);
    }
}

void World::outside(Instance& i) {
    sync(i);
    // The box check kept the answer for the room the grid was made for.
    const bool out = room_width == grid_.room_w && room_height == grid_.room_h
                         ? i.box_out_
                         : outside_room(cached_box(i), i.x, i.y, room_width, room_height);
    // outside_ remembers that the event was given, so it comes once on leaving and again only
    // after the instance has been back inside.
    if (out && !i.outside_) {
        i.outside_ = true;
        i.on_outside_room();
        if (!i.destroyed_) sync(i);
    } else if (!out) {
        i.outside_ = false;
    }
}

void World::alarms() {
    flush_exposed();
    // A copy, because on_alarm may create or destroy instances and so change order_. Those created
    // here wait until the next frame for their alarms.
    const std::vector<Instance*> snapshot = order_;
    const size_t count = snapshot.size();
    for (size_t n = 0; n < count; ++n) {
        if (n + kPhaseFetchAhead < count) fetch(&snapshot[n + kPhaseFetchAhead]->alarm);
        Instance& i = *snapshot[n];
        // Most instances have no alarm running: they are passed on their alarms alone.
        bool running = false;
        for (int a = 0; a < kAlarmCount; ++a) running |= i.alarm[a] > 0;
        if (!running || i.destroyed_ || !i.active_) continue;
        for (int a = 0; a < kAlarmCount; ++a) {
            // An alarm set to 3 before this phase fires on the third pass; 0 and below means
            // stopped.
            if (i.alarm[a] > 0 && --i.alarm[a] == 0) {
                // Stopped before the event, so that on_alarm can set the same alarm again without
                // it being overwritten. If it sets a higher-numbered alarm to 1, that one fires in
                // this same pass.
                i.alarm[a] = -1;
                i.on_alarm(a);
                // The remaining alarms do not count down in this frame once the instance is gone
                // or switched off.
                if (i.destroyed() || !i.active()) break;
                sync(i);
            }
        }
        if (!exposed_.empty()) flush_exposed();
    }
}

void World::frame(bool with_draw) {
    ++frame_number_;
    for (size_t n = 0, count = order_.size(); n < count; ++n) {
        if (n + kPhaseFetchAhead < count) {
            fetch(&order_[n + kPhaseFetchAhead]->x);
            fetch(&order_[n + kPhaseFetchAhead]->xprevious);
        }
        Instance* i = order_[n];
        // Taken before any event, so the previous position is where the instance stood when the
        // frame began. Inactive instances are covered too.
        i->xprevious = i->x;
        i->yprevious = i->y;
    }
    // One full pass over the instances per pad event, so all of them see the first event before
    // any sees the second.
    for (const PadEvent& e : input_->take_pad_events())
        run_phase([&](Instance& i) { i.on_system_event(e); });
    run_phase([](Instance& i) { i.on_begin_step(); });
    alarms();
    // Keys are handled in code order, not in the order pressed, each with a pass of its own.
    for (int key = 1; key < vk::kCount; ++key)
        if (input_->key_pressed(key)) run_phase([key](Instance& i) { i.on_key_press(key); });
    run_phase([](Instance& i) { i.on_step(); }, true,
              [](const Instance* i) {
                  fetch_for_event(i);
                  fetch(&i->xprevious);
                  fetch_kind_fields(i);
              });
    move_all();
    collisions();
    run_phase([](Instance& i) { i.on_end_step(); });
    run_phase([this](Instance& i) { animate(i); }, false,
              [](const Instance* i) {
                  fetch(&i->x);
                  fetch(&i->image_index);
              });
    run_phase([this](Instance& i) { outside(i); }, false);
    // Without drawing, the game still advances by a full frame; just the picture and the draw
    // events are left out.
    if (with_draw) draw();
    end_frame();
}

void World::draw_layer(bool gui) {
    struct Item {
        double depth;
        uint64_t serial;
        Instance* inst;
        const TileLayerState* tiles;
    };
    // The drawing order is fixed before any draw event runs, so a depth changed by one takes
    // effect in the next pass.
    std::vector<Item> items;
    items.reserve(order_.size() + tile_layers.size());
    for (Instance* i : order_)
        if (i->active_ && i->visible) items.push_back({i->depth, i->serial_, i, nullptr});
    if (!gui)
        for (const TileLayerState& t : tile_layers)
            if (t.visible) items.push_back({t.depth, 0, nullptr, &t});
    // The highest depth is drawn first and so ends up underneath. At equal depth lower serials go
    // first; tile layers all carry 0, and the stable sort keeps them in the order of tile_layers.
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        if (a.depth != b.depth) return a.depth > b.depth;
        return a.serial < b.serial;
    });
    for (const Item& it : items) {
        if (it.tiles) {
            draw_tiles(*it.tiles);
            continue;
        }
        Instance* i = it.inst;
        // A draw event earlier in this pass may have destroyed or deactivated it.
        if (i->destroyed_ || !i->active_) continue;
        if (gui)
            i->on_draw_gui();
        else
            i->on_draw();
    }
}

int64_t World::tiles_on_sheet(const TileLayerState& t) const {
    const SpriteInfo* s = sprites_.get(t.tileset);
    if (!s || t.tile_w <= 0 || t.tile_h <= 0 || s->height <= 0) return 0;
    // A sheet narrower than a tile still shows its first column, clipped.
    const int64_t per_row = std::max(1, s->width / t.tile_w);
    // Rounded up, so a clipped bottom row counts: a 100 by 40 sheet with 32 by 32 tiles has 3 per
    // row and (40 + 31) / 32 = 2 rows, 6 tiles. The sum is made in 64 bits so that it cannot
    // overflow.
    const int64_t rows = (int64_t{s->height} + t.tile_h - 1) / t.tile_h;
    return per_row * rows;
}

TileSpan tiles_meeting(const TileLayerState& t, double x1, double y1, double x2, double y2) {
    TileSpan span;
    if (t.columns <= 0 || t.rows <= 0 || t.tile_w <= 0 || t.tile_h <= 0) return span;
    // Index bounds in doubles, clamped before they become ints; one cell of slack each side
    // keeps every tile that rounding could bring onto the target.
    auto bound = [](double v, int side, double slack, double lo, double hi) {
        const double f = std::floor(v / side) + slack;
        // f == f fails only for NaN, which then opens the range fully: the first index falls to
        // lo, the last rises to hi.
        return static_cast<int>(f == f ? std::clamp(f, lo, hi) : slack < 0 ? lo : hi);
    };
    // The limits let a first index pass the last one, so an area off the layer gives an empty
    // range. With 10 columns of 16 pixels and x1 = 1000, c0 is clamped from 61 to 10 while c1 is
    // at most 9.
    span.c0 = bound(x1, t.tile_w, -1, 0, t.columns);
    span.c1 = bound(x2, t.tile_w, 1, -1, t.columns - 1);
    span.r0 = bound(y1, t.tile_h, -1, 0, t.rows);
    span.r1 = bound(y2, t.tile_h, 1, -1, t.rows - 1);
    return span;
}

// Runs for each visible tile layer when the room layer is drawn, at the layer's depth. Only
// the tiles that can land on the drawing target are drawn, in the order the whole layer
// would be, so the picture is that of the whole layer.
void World::draw_tiles(const TileLayerState& t) {
    const SpriteInfo* s = sprites_.get(t.tileset);
    const int64_t on_sheet = tiles_on_sheet(t);
    if (!s || on_sheet <= 0) return;
    double x1, y1, x2, y2;
    if (!graphics_->drawing_area(x1, y1, x2, y2)) return;
    const TileSpan span = tiles_meeting(t, x1, y1, x2, y2);
    const int per_row = std::max(1, s->width / t.tile_w);
    const size_t columns = static_cast<size_t>(t.columns);
    for (int r = span.r0; r <= span.r1; ++r)
        for (int c = span.c0; c <= span.c1; ++c) {
            const size_t i = static_cast<size_t>(r) * columns + static_cast<size_t>(c);
            // Cells are stored row by row and visited in rising order, so once one is past the end
            // all later ones are too.
            if (i >= t.tiles.size()) return;
            const int idx = t.tiles[i];
            // Numbers outside the sheet, negative ones included, leave the cell undrawn.
            if (idx < 0 || idx >= on_sheet) continue;
            // The tile number gives column and row on the sheet: with 3 per row and 32-pixel
            // tiles, number 4 is cut from x = 32, y = 32.
            graphics_->draw_sprite_part(
                t.tileset, 0, (idx % per_row) * t.tile_w, (idx / per_row) * t.tile_h, t.tile_w,
                t.tile_h, static_cast<double>(c) * t.tile_w, static_cast<double>(r) * t.tile_h);
        }
}

namespace {

// The places of a background's copies along one axis, from `from` while below `to`, each the
// previous plus `side` (so they sit where the whole row of copies puts them), keeping only
// those whose picture, drawn `origin` pixels back, can reach the drawing area a1..a2 (with a
// pixel of slack).
void copies_meeting(double from, double to, int side, int origin, double a1, double a2,
                    std::vector<double>& out) {
    out.clear();
    // The area is shifted by the origin to compare with copy positions: with origin 8 and area
    // 0..100, lo is 7 and hi is at most 109.
    const double lo = a1 + origin - 1, hi = std::min(to, a2 + origin + 1);
    for (double v = from; v < hi; v += side) {
        if (v + side > lo) out.push_back(v);
        // At very large values adding `side` is lost to rounding, and the loop would never end.
        if (v + side == v) break;  // too far out to step
    }
}

}  // namespace

void World::draw() {
    if (!graphics_) return;
    Graphics& g = *graphics_;
    g.begin_room(view, clear_colour);
    double a1 = 0, b1 = 0, a2 = 0, b2 = 0;
    const bool area = g.drawing_area(a1, b1, a2, b2);
    std::vector<double> xs, ys;
    for (const BackgroundState& b : backgrounds) {
        // With no drawing area the backgrounds are skipped, but the draw events below still run.
        if (!area || !b.visible || b.sprite == kNone) continue;
        const SpriteInfo* s = sprites_.get(b.sprite);
        if (!s || s->width <= 0 || s->height <= 0) continue;
        // Starts a tiled row at or left of 0: with width 32, x = 40 gives 8 - 32 = -24, and x =
        // -40 gives -8, which is already left of 0.
        const double x0 = b.htiled ? std::fmod(b.x, s->width) - (b.x > 0 ? s->width : 0) : b.x;
        const double y0 = b.vtiled ? std::fmod(b.y, s->height) - (b.y > 0 ? s->height : 0) : b.y;
        // Tiled copies run to the right edge of the room or the view, whichever is further. The
        // bound x0 + 1 allows just one copy, as a step is at least 1.
        const double x1 = b.htiled ? std::max<double>(room_width, view.x + view.w) : x0 + 1;
        const double y1 = b.vtiled ? std::max<double>(room_height, view.y + view.h) : y0 + 1;
        // Only the copies that can land on the drawing area are drawn.
        copies_meeting(x0, x1, s->width, s->xorig, a1, a2, xs);
        copies_meeting(y0, y1, s->height, s->yorig, b1, b2, ys);
        for (double yy : ys)
            for (double xx : xs) g.draw_sprite(b.sprite, 0, xx, yy);
    }
    draw_layer(false);
    g.begin_gui();
    draw_layer(true);
}

void World::end_frame() {
    flush_exposed();
    if (!graveyard_.empty()) {
        // Holds plain pointers, so it is emptied before the instances are freed.
        graveyard_.clear();
        owned_.erase(
            std::remove_if(owned_.begin(), owned_.end(),
                           [](const std::unique_ptr<Instance>& p) { return p->destroyed_; }),
            owned_.end());
    }
    if (pending_room_ != kNone) {
        RoomId next = pending_room_;
        // Cleared before the call, so that a room change requested while the next room starts is
        // kept for the following end_frame().
        pending_room_ = kNone;
        start_room(next);
    }
}

void World::clear_instances() {
    flush_exposed();
    // The grid and the lists hold plain pointers to the instances, so all are emptied before
    // owned_ frees them.
    for (auto& cell : grid_.cells) cell.clear();
    for (auto& kinds : grid_.kinds) kinds = {};
    order_.clear();
    by_kind_.clear();
    by_handle_.clear();
    graveyard_.clear();
    owned_.clear();
}

}  // namespace rt
