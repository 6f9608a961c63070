#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>

#include "runtime/world.hpp"

namespace rt {

namespace {
// Grid cells are this many room pixels wide and high: a power of two, so that multiplying by
// its inverse gives exactly the quotient.
constexpr double kCellSize = 64;
constexpr double kPerCell = 1 / kCellSize;
static_assert((static_cast<int>(kCellSize) & (static_cast<int>(kCellSize) - 1)) == 0);
// The grid covers the room and this many cells around it; instances beyond share the border.
constexpr int kCellMargin = 2;
// Instances with boxes wider or higher than this many cells are kept in every cell they
// span all the same; the limit only guards against absurd sizes.
constexpr int kMaxCellsPerSide = 4096;

// Turns (dx, dy) counterclockwise by `quarters` quarter turns, y pointing down.
void turn(double& dx, double& dy, int quarters) {
    for (int q = 0; q < quarters; ++q) {
        const double nx = dy, ny = -dx;
        dx = nx;
        dy = ny;
    }
}
// The grid column (or row) of room coordinate v, those beyond the grid in its border, `last`
// being the grid's last column (or row): about floor(v / kCellSize) + kCellMargin, kept to
// 0..last. Counted from the grid's first cell and kept to that range first, the quotient is not
// negative, so truncation floors it; the sum may round, but any rule that never gives an
// earlier cell to a greater coordinate finds every box a query's box meets, so the results are
// the same. A coordinate that is not a number lands in the first cell.
int cell_of(double v, double last) {
    double q = v * kPerCell + kCellMargin;
    q = q > 0 ? q : 0;
    return static_cast<int>(q < last ? q : last);
}
static_assert(kMaxCellsPerSide <= std::numeric_limits<int16_t>::max());
}  // namespace

bool World::box_edges(const Instance& inst, double& left, double& top, double& right,
                      double& bottom) const {
    const SpriteId m = inst.mask_index != kNone ? inst.mask_index : inst.sprite_index;
    const SpriteInfo* s = sprites_.get(m);
    if (!s || !s->mask.valid()) return false;
    // Mask edges relative to the origin, in frame pixels: the right and bottom edges lie one
    // pixel past the last covered column and row.
    double ax = (s->mask.left - s->xorig) * inst.image_xscale;
    double bx = (s->mask.right + 1 - s->xorig) * inst.image_xscale;
    double ay = (s->mask.top - s->yorig) * inst.image_yscale;
    double by = (s->mask.bottom + 1 - s->yorig) * inst.image_yscale;
    int quarters =
        inst.image_angle == 0 ? 0 : static_cast<int>(std::lround(inst.image_angle / 90.0)) % 4;
    if (quarters < 0) quarters += 4;
    if (quarters) {
        turn(ax, ay, quarters);
        turn(bx, by, quarters);
    }
    left = std::min(ax, bx);
    top = std::min(ay, by);
    right = std::max(ax, bx);
    bottom = std::max(ay, by);
    return true;
}

Box World::sprite_box_at(const Instance& inst, double x, double y) const {
    double left, top, right, bottom;
    if (!box_edges(inst, left, top, right, bottom)) return Box{x, y, x, y};
    return Box{x + left, y + top, x + right, y + bottom};
}

void World::forget_box_edges() const {
    for (const auto& i : owned_) i->key_edges_ = false;
    edges_edition_ = sprites_.edition();
}

void World::grid_reset() {
    grid_.room_w = room_width;
    grid_.room_h = room_height;
    grid_.cols = std::clamp(static_cast<int>(std::ceil(room_width / kCellSize)) + 2 * kCellMargin,
                            1, kMaxCellsPerSide);
    grid_.rows = std::clamp(static_cast<int>(std::ceil(room_height / kCellSize)) + 2 * kCellMargin,
                            1, kMaxCellsPerSide);
    grid_.last_col = grid_.cols - 1;
    grid_.last_row = grid_.rows - 1;
    grid_.cells.assign(static_cast<size_t>(grid_.cols) * grid_.rows, {});
    grid_.kinds.assign(grid_.cells.size(), {});
    for (Instance* i : order_) {
        i->cache_.cx1 = -1;
        i->cache_.clear_far_slots();
        i->key_.mask = -2;  // forces a fresh box
        sync(*i);
    }
}

namespace {
// The place of cell (cx, cy) among the cells an instance covers, row by row.
size_t slot_of(int cx0, int cy0, int cx1, int cx, int cy) {
    return static_cast<size_t>(cy - cy0) * static_cast<size_t>(cx1 - cx0 + 1) +
           static_cast<size_t>(cx - cx0);
}
}  // namespace

void World::grid_remove(Instance& inst) const {
    auto& c = inst.cache_;
    size_t n = 0;
    for (int cy = c.cy0; cy <= c.cy1; ++cy)
        for (int cx = c.cx0; cx <= c.cx1; ++cx) {
            const Instance::GridSlot s = c.slot(n++);
            const size_t cell = static_cast<size_t>(cy) * grid_.cols + cx;
            auto& entries = grid_.cells[cell][s.bucket].entries;
            if (s.entry + 1 != entries.size()) {
                // The last entry fills the gap; its instance learns its new place.
                GridEntry& moved = entries[s.entry];
                moved = entries.back();
                auto& mc = moved.inst->cache_;
                const size_t at = slot_of(mc.cx0, mc.cy0, mc.cx1, cx, cy);
                mc.slot(at).entry = s.entry;
                if (at == 0) mc.first_entry = reinterpret_cast<uintptr_t>(&moved);
            }
            entries.pop_back();
            if (entries.empty()) recount_kinds(cell);
        }
    c.cx1 = -1;
    c.clear_far_slots();
}

void World::resync(Instance& inst) const {
    // A cell's buckets move whole when the cell gains one, their entries staying where they
    // lie (so the first copy's address stays right).
    static_assert(std::is_nothrow_move_constructible_v<GridBucket>);
    if (sprites_.edition() != edges_edition_) forget_box_edges();
    auto& k = inst.key_;
    // Only the position changed: the kept edges give the box.
    const bool same_edges = inst.key_edges_ && inst.same_box_shape();
    k.x = inst.x;
    k.y = inst.y;
    k.xs = inst.image_xscale;
    k.ys = inst.image_yscale;
    k.angle = inst.image_angle;
    k.mask = inst.mask_index;
    k.sprite = inst.sprite_index;
    Box box;
    if (same_edges) {
        box = Box{inst.x + k.left, inst.y + k.top, inst.x + k.right, inst.y + k.bottom};
    } else {
        double left, top, right, bottom;
        inst.key_edges_ = box_edges(inst, left, top, right, bottom);
        if (inst.key_edges_) {
            box = Box{inst.x + left, inst.y + top, inst.x + right, inst.y + bottom};
            // Kept only when a float holds each edge exactly.
            k.left = static_cast<float>(left);
            k.top = static_cast<float>(top);
            k.right = static_cast<float>(right);
            k.bottom = static_cast<float>(bottom);
            inst.key_edges_ =
                k.left == left && k.top == top && k.right == right && k.bottom == bottom;
        } else {
            box = Box{inst.x, inst.y, inst.x, inst.y};
        }
    }
    auto& c = inst.cache_;
    inst.box_out_ = outside_room(box, inst.x, inst.y, grid_.room_w, grid_.room_h);
    int x0 = 0, y0 = 0, x1 = -1, y1 = -1;
    if (!box.empty() && !grid_.cells.empty()) {
        x0 = cell_of(box.x1, grid_.last_col);
        x1 = cell_of(box.x2, grid_.last_col);
        y0 = cell_of(box.y1, grid_.last_row);
        y1 = cell_of(box.y2, grid_.last_row);
    }
    if (x0 == c.cx0 && x1 == c.cx1 && y0 == c.cy0 && y1 == c.cy1) {
        // Same cells: refresh the copies of the box, the first one where it is known to lie.
        if (x1 < x0) return;
        reinterpret_cast<GridEntry*>(c.first_entry)->box = box;
        size_t n = 0;
        for (int cy = y0; cy <= y1; ++cy)
            for (int cx = x0; cx <= x1; ++cx) {
                const Instance::GridSlot s = c.slot(n++);
                if (n == 1) continue;
                grid_.cells[static_cast<size_t>(cy) * grid_.cols + cx][s.bucket]
                    .entries[s.entry]
                    .box = box;
            }
        return;
    }
    regrid(inst, box, x0, y0, x1, y1);
}

void World::regrid(Instance& inst, const Box& box, int x0, int y0, int x1, int y1) const {
    auto& c = inst.cache_;
    grid_remove(inst);
    c.cx0 = static_cast<int16_t>(x0);
    c.cx1 = static_cast<int16_t>(x1);
    c.cy0 = static_cast<int16_t>(y0);
    c.cy1 = static_cast<int16_t>(y1);
    size_t n = 0;
    for (int cy = y0; cy <= y1; ++cy)
        for (int cx = x0; cx <= x1; ++cx) {
            const size_t at = static_cast<size_t>(cy) * grid_.cols + cx;
            auto& cell = grid_.cells[at];
            // The kind's own bucket, else the first empty one, else a new one.
            size_t b = cell.size();
            for (size_t k = 0; k < cell.size(); ++k) {
                if (cell[k].kind == inst.kind) {
                    b = k;
                    break;
                }
                if (b == cell.size() && cell[k].entries.empty()) b = k;
            }
            if (b == cell.size()) cell.emplace_back();
            GridBucket& bucket = cell[b];
            bucket.kind = inst.kind;
            bucket.slot = kinds_.slot(inst.kind);
            c.add_slot(n++, Instance::GridSlot{static_cast<uint32_t>(b),
                                               static_cast<uint32_t>(bucket.entries.size())});
            const GridEntry* before = bucket.entries.data();
            bucket.entries.push_back(GridEntry{box, &inst});
            if (n == 1) c.first_entry = reinterpret_cast<uintptr_t>(&bucket.entries.back());
            if (bucket.entries.data() != before) {
                // The bucket moved: the instances whose first cell this is learn where their
                // copies lie now.
                for (size_t e = 0; e + 1 < bucket.entries.size(); ++e) {
                    auto& oc = bucket.entries[e].inst->cache_;
                    if (oc.cx0 == cx && oc.cy0 == cy)
                        oc.first_entry = reinterpret_cast<uintptr_t>(&bucket.entries[e]);
                }
            }
            if (bucket.entries.size() == 1) recount_kinds(at);
        }
}

Box World::cached_box(Instance& inst) const {
    const auto& c = inst.cache_;
    if (c.cx1 < c.cx0) return Box{};
    return reinterpret_cast<const GridEntry*>(c.first_entry)->box;
}

void World::recount_kinds(size_t cell) const {
    CellKinds& k = grid_.kinds[cell];
    k.count = 0;
    const auto& buckets = grid_.cells[cell];
    for (size_t n = 0; n < buckets.size(); ++n) {
        const GridBucket& b = buckets[n];
        if (b.entries.empty()) continue;
        if (k.count == CellKinds::kSlots || b.slot < 0 ||
            b.slot > std::numeric_limits<uint16_t>::max() || n >= CellKinds::kMany) {
            k.count = CellKinds::kMany;
            return;
        }
        k.slot[k.count] = static_cast<uint16_t>(b.slot);
        k.bucket[k.count++] = static_cast<uint8_t>(n);
    }
}

void World::expose(Instance* inst) const {
    if (!inst || inst->handed_out_) return;
    inst->handed_out_ = true;
    exposed_.push_back(inst);
}

void World::sync_exposed() const {
    for (Instance* i : exposed_)
        if (!i->destroyed_) sync(*i);
}

void World::flush_exposed() const {
    for (Instance* i : exposed_) {
        if (!i->destroyed_) sync(*i);
        i->handed_out_ = false;
    }
    exposed_.clear();
}

template <class Fn>
void World::for_overlapping(const Box& box, KindId kind, KindId or_kind, const Instance* exclude,
                            Fn&& fn) const {
    if (box.empty() || grid_.cells.empty()) return;
    if (!exposed_.empty()) sync_exposed();
    // Which kinds the query finds, looked up once for every bucket it passes: those of either
    // row (the same row twice for one kind; an unknown kind adds none).
    const uint8_t* found = kinds_.match_row(kind);
    const uint8_t* also = or_kind == kNone ? found : kinds_.match_row(or_kind);
    if (!found) found = also;
    if (!also) also = found;
    if (!found) return;
    const int x0 = cell_of(box.x1, grid_.last_col), x1 = cell_of(box.x2, grid_.last_col);
    const int y0 = cell_of(box.y1, grid_.last_row), y1 = cell_of(box.y2, grid_.last_row);
    const bool one_cell = x0 == x1 && y0 == y1;
    const uint32_t stamp = ++query_stamp_;
    // The bucket's boxes that meet the query's; false once `fn` asks to stop.
    auto scan = [&](const GridBucket& bucket) {
        for (const GridEntry& e : bucket.entries) {
            if (!e.box.overlaps(box)) continue;
            Instance* i = e.inst;
            if (i == exclude || !i->active_) continue;
            // An instance spanning several cells of the query is reported once.
            if (!one_cell) {
                if (i->stamp_ == stamp) continue;
                i->stamp_ = stamp;
            }
            if (!fn(i, bucket.slot)) return false;
        }
        return true;
    };
    for (int cy = y0; cy <= y1; ++cy)
        for (int cx = x0; cx <= x1; ++cx) {
            const size_t cell = static_cast<size_t>(cy) * grid_.cols + cx;
            const auto& buckets = grid_.cells[cell];
            // A cell that lists its kinds shows which of its buckets hold those asked for.
            const CellKinds& held = grid_.kinds[cell];
            if (held.count != CellKinds::kMany) {
                for (size_t k = 0; k < held.count; ++k)
                    if ((found[held.slot[k]] | also[held.slot[k]]) &&
                        !scan(buckets[held.bucket[k]]))
                        return;
                continue;
            }
            for (const GridBucket& bucket : buckets) {
                if (bucket.entries.empty() || !(found[bucket.slot] | also[bucket.slot])) continue;
                if (!scan(bucket)) return;
            }
        }
}

Instance* World::instance_place(const Instance& self, double x, double y, KindId kind) const {
    return collision_box(bbox_at(self, x, y), kind, &self);
}

Instance* World::instance_place(const Instance& self, double x, double y, KindId kind,
                                KindId else_kind, Instance*& other) const {
    const uint8_t* first = kinds_.match_row(kind);
    const uint8_t* second = kinds_.match_row(else_kind);
    Instance* best = nullptr;
    Instance* next = nullptr;
    for_overlapping(bbox_at(self, x, y), kind, else_kind, &self, [&](Instance* i, int slot) {
        if (first && first[slot] && (!best || i->serial_ < best->serial_)) best = i;
        if (second && second[slot] && (!next || i->serial_ < next->serial_)) next = i;
        return true;
    });
    other = best ? nullptr : next;
    expose(best ? best : next);
    return best;
}

std::vector<Instance*> World::instance_place_list(const Instance& self, double x, double y,
                                                  KindId kind) const {
    return collision_box_list(bbox_at(self, x, y), kind, &self);
}

bool World::place_meeting(const Instance& self, double x, double y, KindId kind,
                          KindId or_kind) const {
    bool found = false;
    for_overlapping(bbox_at(self, x, y), kind, or_kind, &self, [&](Instance*, int) {
        found = true;
        return false;
    });
    return found;
}

int World::place_meeting_which(const Instance& self, double x, double y, KindId kind,
                               KindId else_kind) const {
    const uint8_t* first = kinds_.match_row(kind);
    int met = 0;
    for_overlapping(bbox_at(self, x, y), kind, else_kind, &self, [&](Instance*, int slot) {
        if (first && first[slot]) {
            met = 1;
            return false;
        }
        met = 2;  // one of `kind` may still come
        return true;
    });
    return met;
}

Instance* World::instance_position(double x, double y, KindId kind, const Instance* exclude) const {
    // A point is a box too small to hold anything but itself.
    const Box point{x, y, std::nextafter(x, x + 1), std::nextafter(y, y + 1)};
    return collision_box(point, kind, exclude);
}

Instance* World::collision_box(const Box& box, KindId kind, const Instance* exclude) const {
    Instance* best = nullptr;
    for_overlapping(box, kind, kNone, exclude, [&](Instance* i, int) {
        if (!best || i->serial_ < best->serial_) best = i;
        return true;
    });
    expose(best);
    return best;
}

std::vector<Instance*> World::collision_box_list(const Box& box, KindId kind,
                                                 const Instance* exclude) const {
    std::vector<Instance*> out;
    for_overlapping(box, kind, kNone, exclude, [&](Instance* i, int) {
        out.push_back(i);
        return true;
    });
    return in_creation_order(std::move(out));
}

}  // namespace rt
