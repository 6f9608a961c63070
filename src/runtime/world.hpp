// The world: the current room, its instances, the frame, and the queries kinds use.
//
// One frame (World::frame, then World::draw) runs, in this order:
//   1. every instance's position is kept as its previous position;
//   2. system events (gamepads found or lost);
//   3. begin step; 4. alarms; 5. key presses; 6. step;
//   7. built-in motion: friction, then gravity is added to the speed, then the instance moves
//      by its speed;
//   8. collision events, for every overlapping pair, with positions after motion;
//   9. end step; 10. animation advance and animation-end events; 11. outside-room events;
//  12. (draw) room layer by depth, greatest first, then the GUI layer in the same order;
//  13. destroyed instances are freed and a requested room change takes place.
// Each phase walks a snapshot of the instance list taken when the phase starts, ordered by
// the kinds' event order and then by creation; instances made during a phase join from the
// next phase on. See docs/architecture.md for every rule.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "runtime/achievements.hpp"
#include "runtime/display.hpp"
#include "runtime/graphics.hpp"
#include "runtime/instance.hpp"
#include "runtime/kind.hpp"
#include "runtime/random.hpp"
#include "runtime/room_data.hpp"
#include "runtime/sprite.hpp"
#include "runtime/types.hpp"

namespace rt {

class Audio;
class Input;

// Game-wide named values that room settings may read or write, and named constants.
class Globals {
  public:
    void bind_real(const std::string& name, double* value) { reals_[name] = value; }
    void bind_text(const std::string& name, std::string* value) { texts_[name] = value; }
    double* real(const std::string& name) const;
    std::string* text(const std::string& name) const;
    void constant(const std::string& name, double value) { constants_[name] = value; }
    bool constant_value(const std::string& name, double& out) const;

  private:
    std::unordered_map<std::string, double*> reals_;
    std::unordered_map<std::string, std::string*> texts_;
    std::unordered_map<std::string, double> constants_;
};

// A tile layer of the current room, drawn at its depth.
struct TileLayerState {
    std::string name;
    double depth = 0;
    bool visible = true;
    SpriteId tileset = kNone;
    int tile_w = 8, tile_h = 8, columns = 0, rows = 0;
    std::vector<int> tiles;
};

// The columns c0 to c1 and rows r0 to r1 (ends included) of a tile layer whose tiles may
// meet the room rectangle (x1, y1) to (x2, y2): every tile meeting it, and at most one more
// on each side. Empty (c1 < c0 or r1 < r0) when none can; bounds that are not numbers give
// the whole layer.
struct TileSpan {
    int c0 = 0, r0 = 0, c1 = -1, r1 = -1;
};
TileSpan tiles_meeting(const TileLayerState& t, double x1, double y1, double x2, double y2);

struct BackgroundState {
    bool visible = false;
    SpriteId sprite = kNone;
    double x = 0, y = 0;
    bool htiled = false, vtiled = false;
};

using RoomRoutine = std::function<void(World&)>;

class World {
  public:
    World(KindRegistry& kinds, SpriteRegistry& sprites);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // --- Services ------------------------------------------------------------------------
    // Null services are replaced by the world's own: silent audio, an input with no device,
    // a fixed display of 1920 by 1080.
    void attach(Graphics* graphics, Audio* audio, Input* input, Display* display = nullptr);
    Graphics* graphics() const { return graphics_; }
    Display& display() const { return *display_; }
    Audio& audio() const { return *audio_; }
    Input& input() const { return *input_; }
    // The gameplay generator: everything that decides where a thing that collides or hits goes.
    Random& random() { return random_; }
    // The effects generator: looks and sounds only (debris, sparks, smoke, sound picks), so
    // that adding an effect never changes a draw of the gameplay generator.
    Random& effects_random() { return effects_random_; }
    Globals& globals() { return globals_; }
    Achievements& achievements() { return *achievements_; }
    KindRegistry& kinds() { return kinds_; }
    const KindRegistry& kinds() const { return kinds_; }
    SpriteRegistry& sprites() { return sprites_; }
    const SpriteRegistry& sprites() const { return sprites_; }
    // The game's own state, for kinds to reach through their world; the runtime never reads it.
    void* context = nullptr;
    // Problems in room data and similar go here (standard error by default).
    std::function<void(const std::string&)> report;

    // --- Rooms ---------------------------------------------------------------------------
    // Adds a room (from a file or built in code); rooms are ordered by their numbers unless
    // set_room_order says otherwise. Replaces a room with the same number.
    void add_room(RoomData room);
    const RoomData* room_data(RoomId id) const;
    RoomData* room_data_mut(RoomId id);
    RoomId find_room(const std::string& name) const;
    void set_room_order(std::vector<RoomId> order);
    const std::vector<RoomId>& room_order() const { return room_order_; }
    RoomId room_next(RoomId id) const;  // kNone after the last
    RoomId room_previous(RoomId id) const;
    void add_room_routine(const std::string& name, RoomRoutine fn);

    // Enters a room now: every instance of the current room is removed without its destroy
    // event, then the new room starts (see docs/architecture.md for the order of creates).
    // Returns false for an unknown room.
    bool start_room(RoomId id);
    // Asks for a room change at the end of this frame. Returns false for an unknown room.
    bool goto_room(RoomId id);
    void restart_room() { goto_room(room_); }
    RoomId room() const { return room_; }
    RoomId pending_room() const { return pending_room_; }
    int room_width = 360, room_height = 202;
    // Sets the room size (entering a room does this); queries stay right for instances
    // beyond it, only slower.
    void set_room_size(int w, int h);
    View view;
    std::array<BackgroundState, 3> backgrounds;
    Rgb clear_colour = kBlack;
    std::vector<TileLayerState> tile_layers;
    TileLayerState* tile_layer(const std::string& name);
    double room_speed = 60;  // frames a second

    // --- Instances -----------------------------------------------------------------------
    // Makes an instance and runs its create before returning. Returns nullptr for an
    // unknown kind.
    Instance* create(KindId kind, double x, double y);
    template <class T>
    T* create_as(KindId kind, double x, double y) {
        return static_cast<T*>(create(kind, x, y));
    }
    // Runs the destroy event at once and removes the instance from every query; its fields
    // stay readable until the end of the frame. A second destroy does nothing.
    void destroy(Instance* inst);
    void destroy(Handle h) { destroy(find(h)); }

    // Handles of destroyed or deactivated instances are not found.
    Instance* find(Handle h) const;
    template <class T>
    T* find_as(Handle h) const {
        return static_cast<T*>(find(h));
    }
    bool exists(Handle h) const { return find(h) != nullptr; }
    bool any(KindId kind) const { return first(kind) != nullptr; }
    int count(KindId kind) const;
    Instance* first(KindId kind) const;  // the earliest made
    // The nearest instance to (x, y) by position, leaving out `exclude`.
    Instance* nearest(double x, double y, KindId kind, const Instance* exclude = nullptr) const;
    Instance* furthest(double x, double y, KindId kind, const Instance* exclude = nullptr) const;
    // Active instances of a kind in creation order (a snapshot).
    std::vector<Instance*> all(KindId kind) const;
    // How many active instances of a kind `pred(const Instance&)` holds for, without a
    // snapshot: `pred` only reads, and makes or destroys nothing.
    template <class Pred>
    int count_if(KindId kind, Pred&& pred) const {
        int n = 0;
        for_matching(kind, [&](const Instance* i) {
            if (pred(*i)) ++n;
            return true;
        });
        return n;
    }
    // Runs `fn(Instance&)` on every active instance of a kind without a snapshot, kind by kind
    // (so not in creation order across kinds), handing each out as a query does: `fn` may
    // change them but makes or destroys no instance.
    template <class Fn>
    void each(KindId kind, Fn&& fn) const {
        for_matching(kind, [&](Instance* i) {
            expose(i);
            fn(*i);
            return true;
        });
    }
    // Every active instance of the room in event order.
    std::vector<Instance*> all_instances() const;
    std::vector<Instance*> layer_instances(const std::string& layer) const;

    // --- Collision -----------------------------------------------------------------------
    // An instance's mask box: its mask (or sprite) box scaled, mirrored and turned by whole
    // quarter turns, placed at its position. Empty when it has neither mask nor sprite.
    Box bbox(const Instance& inst) const { return bbox_at(inst, inst.x, inst.y); }
    // Inline for the box's edges kept since the last box check, while the sprite, scales and
    // angle are those it used and the sprites are as they were.
    Box bbox_at(const Instance& inst, double x, double y) const {
        const Instance::BoxKey& k = inst.key_;
        if (inst.key_edges_ && inst.same_box_shape() && sprites_.edition() == edges_edition_)
            return Box{x + k.left, y + k.top, x + k.right, y + k.bottom};
        return sprite_box_at(inst, x, y);
    }
    // The caller's mask placed at (x, y) against instances of `kind` (or of `or_kind` too, in
    // one pass over the grid), never the caller.
    bool place_meeting(const Instance& self, double x, double y, KindId kind,
                       KindId or_kind = kNone) const;
    // Which the caller's mask placed at (x, y) meets, never the caller: 1 for an instance of
    // `kind`, else 2 for one of `else_kind`, else 0. The same as place_meeting for `kind` and
    // then for `else_kind`, in one pass over the grid.
    int place_meeting_which(const Instance& self, double x, double y, KindId kind,
                            KindId else_kind) const;
    Instance* instance_place(const Instance& self, double x, double y, KindId kind) const;
    // instance_place for `kind`, and only when that finds none, for `else_kind` into `other`
    // (else nullptr there): the same as the two calls in that order, in one pass.
    Instance* instance_place(const Instance& self, double x, double y, KindId kind,
                             KindId else_kind, Instance*& other) const;
    std::vector<Instance*> instance_place_list(const Instance& self, double x, double y,
                                               KindId kind) const;
    // Instances of `kind` whose mask contains the point, leaving out `exclude`.
    Instance* instance_position(double x, double y, KindId kind,
                                const Instance* exclude = nullptr) const;
    bool position_meeting(double x, double y, KindId kind,
                          const Instance* exclude = nullptr) const {
        return instance_position(x, y, kind, exclude) != nullptr;
    }
    // Instances of `kind` whose mask overlaps the box, leaving out `exclude`.
    Instance* collision_box(const Box& box, KindId kind, const Instance* exclude = nullptr) const;
    std::vector<Instance*> collision_box_list(const Box& box, KindId kind,
                                              const Instance* exclude = nullptr) const;

    // --- Deactivation --------------------------------------------------------------------
    // A deactivated instance runs no event, is not drawn, counted or found.
    void deactivate_all(const Instance* except = nullptr);
    void activate_all();
    void deactivate_kind(KindId kind);
    void activate_kind(KindId kind);
    void deactivate(Instance* inst);
    void activate(Instance* inst);
    // Deactivated instances of a kind (to reactivate single ones).
    std::vector<Instance*> inactive(KindId kind) const;

    // --- The frame -----------------------------------------------------------------------
    // Runs one whole frame; drawing is left out when `with_draw` is false or there is no
    // graphics (headless runs).
    void frame(bool with_draw = true);
    uint64_t frame_number() const { return frame_number_; }
    void quit() { quit_ = true; }
    bool quit_requested() const { return quit_; }

    // Applies a setting list to an instance as a room does; messages name `where`.
    bool apply_settings(Instance& inst, const std::vector<Setting>& settings,
                        const std::string& where);
    // Checks a placed instance against its kind's settings; fills `reason` when it is bad.
    bool check_placed(const PlacedInstance& placed, std::string& reason) const;

  private:
    // The effects generator's seed until the start-up seeds it from the clock: another stream
    // than the gameplay generator's.
    static constexpr uint64_t kEffectsSeed = 2;

    Instance* make(KindId kind, double x, double y, const std::string& layer, bool run_create);
    void run_create(Instance& inst);
    // A phase fetches, this many instances ahead of the one it runs, the cache lines of the
    // fields it reads (the instances lie apart in memory). The motion fetches further ahead,
    // as it does less for each instance, and an instance's box nearer.
    static constexpr size_t kPhaseFetchAhead = 4;
    static constexpr size_t kMotionFetchFar = 8, kMotionFetchNear = 4;
    static void fetch(const void* p) { __builtin_prefetch(p); }
    // What an event phase reads of every instance: the runtime's flags, and the box check's
    // fields after the event.
    static void fetch_for_event(const Instance* i) {
        fetch(&i->x);
        fetch(&i->key_);
    }
    // The first two lines past the runtime's fields, where a kind keeps what its step reads
    // every frame.
    static void fetch_kind_fields(const Instance* i) {
        const char* own = reinterpret_cast<const char*>(i) + sizeof(Instance);
        fetch(own);
        fetch(own + 64);
    }
    // Runs `fn` for every instance of `list` (a snapshot), skipping the destroyed and the
    // deactivated; with `sync_after` the spatial index follows each instance right after.
    // `fetch_ahead` fetches what `fn` reads.
    template <class Fn, class Fetch>
    void run_list(const std::vector<Instance*>& list, Fn&& fn, bool sync_after,
                  Fetch&& fetch_ahead);
    // Runs `fn` for every instance of a snapshot of the event order taken now.
    template <class Fn, class Fetch>
    void run_phase(Fn&& fn, bool sync_after, Fetch&& fetch_ahead) {
        flush_exposed();
        const std::vector<Instance*> snapshot = order_;
        run_list(snapshot, std::forward<Fn>(fn), sync_after, std::forward<Fetch>(fetch_ahead));
    }
    template <class Fn>
    void run_phase(Fn&& fn, bool sync_after = true) {
        run_phase(std::forward<Fn>(fn), sync_after, [](const Instance* i) { fetch_for_event(i); });
    }
    // The alarm phase: like run_phase, but an instance with no alarm running is passed
    // without reading more of it than its alarms.
    void alarms();
    void motion(Instance& inst);
    // The built-in motion of every active instance, each box following its instance at once
    // (no event runs and nothing is asked from the motion to the collision phase, so this is
    // also the box check that phase starts with, catching positions written through pointers
    // kept from earlier events). Fills `colliders_` with the instances, in event order, whose
    // kinds have collision events.
    void move_all();
    void collisions();
    void animate(Instance& inst);
    void outside(Instance& inst);
    // Whether `box` (or, when it is empty, the point x, y) lies wholly outside a room of w by h.
    static bool outside_room(const Box& box, double x, double y, int w, int h) {
        const Box b =
            box.empty() ? Box{x, y, std::nextafter(x, x + 1), std::nextafter(y, y + 1)} : box;
        return !b.overlaps(Box{0, 0, static_cast<double>(w), static_cast<double>(h)});
    }
    void draw();
    void draw_layer(bool gui);
    // How many tiles of a tile layer's sheet can be drawn: a tile number from 0 up to one
    // less shows part of the sheet. 0 without a sheet or with a tile side that is not positive.
    int64_t tiles_on_sheet(const TileLayerState& t) const;
    void draw_tiles(const TileLayerState& t);
    void end_frame();
    void clear_instances();
    // The event order: the kinds' event order, then creation.
    static bool runs_before(const Instance* a, const Instance* b);
    void index_insert(Instance* inst);
    void index_remove(Instance* inst);
    // Runs `fn(Instance*)` on the active instances of a kind, kind by kind in creation order,
    // until it returns false.
    template <class Fn>
    void for_matching(KindId kind, Fn&& fn) const {
        for (KindId k : kinds_.matching(kind)) {
            if (static_cast<size_t>(k) >= by_kind_.size()) continue;
            for (Instance* i : by_kind_[k])
                if (i->active_ && !i->destroyed_)
                    if (!fn(i)) return;
        }
    }
    // Spatial index: a uniform grid of the room's cells holding every instance with a mask
    // box. Boxes are kept in step with the fields they come from: after every event of an
    // instance, for every instance a query handed out during the current event, and for all
    // instances at the start of every phase.
    void grid_reset();
    // Brings the instance's box and grid entries up to date; the check is inline, as it runs
    // after every event of every instance and rarely finds a change.
    void sync(Instance& inst) const {
        if (!inst.box_current()) resync(inst);
    }
    void resync(Instance& inst) const;
    // The box check's part for a box that covers other cells than before (cells x0..x1 by
    // y0..y1 now): its copies leave the old cells and join the new ones.
    void regrid(Instance& inst, const Box& box, int x0, int y0, int x1, int y1) const;
    // bbox_at from the sprite's mask box.
    Box sprite_box_at(const Instance& inst, double x, double y) const;
    // The edges of the instance's mask box less its position, as the sprite, scales and angle
    // give them; false when it has no mask box.
    bool box_edges(const Instance& inst, double& left, double& top, double& right,
                   double& bottom) const;
    // The sprites changed: no instance's kept box edges are used again until its next box check
    // works them out anew.
    void forget_box_edges() const;
    // The box the last box check made: the copy in its first cell, or an empty box when it
    // covers none.
    Box cached_box(Instance& inst) const;
    void grid_remove(Instance& inst) const;
    void expose(Instance* inst) const;
    // Sorts a query's result by creation and hands its instances out.
    std::vector<Instance*> in_creation_order(std::vector<Instance*> list) const;
    void flush_exposed() const;
    void sync_exposed() const;
    template <class Fn>
    void for_overlapping(const Box& box, KindId kind, KindId or_kind, const Instance* exclude,
                         Fn&& fn) const;
    bool resolve_value(Instance& inst, const SettingValue& v, SettingField::Type want, double& num,
                       std::string& text, std::string& error);

    KindRegistry& kinds_;
    SpriteRegistry& sprites_;
    Graphics* graphics_ = nullptr;
    Audio* audio_ = nullptr;
    Input* input_ = nullptr;
    std::unique_ptr<Audio> own_audio_;
    std::unique_ptr<Input> own_input_;
    Display* display_ = nullptr;
    std::unique_ptr<Display> own_display_;
    std::unique_ptr<Achievements> achievements_;
    Random random_;
    Random effects_random_{kEffectsSeed};
    Globals globals_;

    std::map<RoomId, RoomData> rooms_;
    std::vector<RoomId> room_order_;
    bool custom_order_ = false;
    std::map<std::string, RoomRoutine> room_routines_;
    RoomId room_ = kNone;
    RoomId pending_room_ = kNone;

    std::vector<std::unique_ptr<Instance>> owned_;  // every live or just-destroyed instance
    std::vector<Instance*> order_;                  // live instances in event order
    std::vector<std::vector<Instance*>> by_kind_;   // live instances by exact kind
    std::unordered_map<Handle, Instance*> by_handle_;
    std::vector<Instance*> graveyard_;  // destroyed this frame, freed at its end
    Handle next_handle_ = 100000;
    uint64_t next_serial_ = 1;
    uint64_t frame_number_ = 0;
    bool quit_ = false;
    std::vector<Instance*> scratch_;
    // A cell keeps a copy of each box, so queries test boxes without touching instances, in
    // one bucket per kind, so a query passes over the kinds it does not look for at once. A
    // bucket left empty is taken by the next kind that needs one in that cell.
    struct GridEntry {
        Box box;
        Instance* inst;
    };
    struct GridBucket {
        KindId kind = kNone;
        int slot = -1;  // the kind's place in the registry, for the query's match row
        std::vector<GridEntry> entries;
    };
    // Which kinds a cell holds, beside its buckets, so that a query passes a cell without any
    // kind it asks for reading no more than this, and reads only the buckets of those it asks
    // for: the registry slots of the cell's non-empty buckets with each one's place among
    // them, or kMany when they are more than fit (the query then reads every bucket).
    struct CellKinds {
        static constexpr uint8_t kMany = 0xFF;
        static constexpr size_t kSlots = 15;
        std::array<uint16_t, kSlots> slot{};
        std::array<uint8_t, kSlots> bucket{};
        uint8_t count = 0;
    };
    struct Grid {
        int room_w = 0, room_h = 0;  // the room size it was made for
        int cols = 1, rows = 1;
        double last_col = 0, last_row = 0;  // cols - 1 and rows - 1, for the cell rule
        std::vector<std::vector<GridBucket>> cells;
        std::vector<CellKinds> kinds;  // one for each cell
    };
    // Makes a cell's kinds anew; runs whenever one of its buckets fills or empties.
    void recount_kinds(size_t cell) const;
    mutable Grid grid_;
    mutable std::vector<Instance*> exposed_;
    std::vector<Instance*> colliders_;  // see move_all
    mutable uint32_t query_stamp_ = 0;
    // The sprites' edition the instances' kept box edges were worked out in (0: none yet).
    mutable uint64_t edges_edition_ = 0;
};

template <class Fn, class Fetch>
void World::run_list(const std::vector<Instance*>& list, Fn&& fn, bool sync_after,
                     Fetch&& fetch_ahead) {
    const size_t count = list.size();
    for (size_t n = 0; n < count; ++n) {
        if (n + kPhaseFetchAhead < count) fetch_ahead(list[n + kPhaseFetchAhead]);
        Instance* i = list[n];
        if (i->destroyed_ || !i->active_) continue;
        fn(*i);
        if (sync_after && !i->destroyed_) sync(*i);
        if (!exposed_.empty()) flush_exposed();
    }
}

}  // namespace rt
