// Instances: every entity of a room, with the fields the runtime moves, animates, collides
// and draws, and the events a kind overrides.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "runtime/input.hpp"
#include "runtime/types.hpp"

namespace rt {

class World;

class alignas(64) Instance {
  public:
    Instance() = default;
    virtual ~Instance() = default;
    Instance(const Instance&) = delete;
    Instance& operator=(const Instance&) = delete;

    // --- Events ----------------------------------------------------------------------------
    // Each runs on behalf of this instance. The runtime never calls an event of a destroyed or
    // deactivated instance. Instances made during a phase first take part in the next phase.

    // Right after the instance is made (inside the call that made it), before room settings.
    virtual void on_create() {}
    // A gamepad was found or lost; runs at the start of a frame, before begin step.
    virtual void on_system_event(const PadEvent&) {}
    // First phase of every frame.
    virtual void on_begin_step() {}
    // Alarm `n` ran down from 1 to 0 in this frame's alarm phase (it is then -1).
    virtual void on_alarm(int) {}
    // A key went down in this frame (after alarms, before step), once per key.
    virtual void on_key_press(int) {}
    // The main step, before the built-in motion.
    virtual void on_step() {}
    // After the step, the motion and the collision events.
    virtual void on_end_step() {}
    // The animation wrapped past its last frame (or, playing backwards, its first).
    virtual void on_animation_end() {}
    // The instance's box left the room entirely (once, until it comes back in).
    virtual void on_outside_room() {}
    // After the room's creates and creation routine, once, when the room starts.
    virtual void on_room_start() {}
    // Room-space drawing; the default draws the sprite as the instance shows it.
    virtual void on_draw();
    // Screen-space drawing on the GUI layer.
    virtual void on_draw_gui() {}
    // Runs once, at once, when the instance is destroyed (not when a room ends).
    virtual void on_destroy() {}

    // --- Identity --------------------------------------------------------------------------
    World& world() const { return *world_; }
    bool destroyed() const { return destroyed_; }
    bool active() const { return active_; }
    const std::string& layer() const { return layer_; }

    // The fields are laid out by what reads them, one cache line after another:
    //   line 0: the position and what the mask box is made from, the kind, the runtime's flags;
    //   line 1: the box's cache key and the box's edges around the position (the box check
    //           after every event reads lines 0 and 1, and so does a box worked out at any
    //           place while only the position changed);
    //   line 2: the world, the previous position, speeds, gravity and friction (the frame's
    //           start, the built-in motion and nearly every step);
    //   line 3: direction, alarms, animation, blend and visibility, the handle;
    //   line 4: alpha, depth, the start position and the layer;
    //   line 5: the creation order, the query stamp, the box's cells and grid places (the box
    //           check, when the box changed).
    // A kind's own fields follow; a kind stepped in crowds keeps what its step reads every
    // frame first (see World::fetch_kind_fields).

    // --- Position and motion ---------------------------------------------------------------
    double x = 0, y = 0;

    // --- Look ------------------------------------------------------------------------------
    double image_xscale = 1, image_yscale = 1;  // negative mirrors
    double image_angle = 0;
    SpriteId sprite_index = kNone;
    SpriteId mask_index = kNone;  // kNone: collide with the sprite's own mask

    KindId kind = kNone;

  private:
    friend class World;
    bool destroyed_ = false;
    bool active_ = true;
    bool created_ : 1 = false;  // its create has run
    bool outside_ : 1 = false;  // was outside the room at the last check
    // Whether the cached box (or, without one, the position) lies wholly outside the room the
    // grid was made for; kept by the box check, so the outside check reads no further line.
    bool box_out_ : 1 = false;
    // Whether the key's edges hold the box around the position exactly (see BoxKey).
    bool key_edges_ : 1 = false;
    bool handed_out_ : 1 = false;  // handed out in the current event
    // The fields the world's cached mask box was computed from (see World::sync), and while
    // `key_edges_` holds, that box's edges less its position: what the mask box's sprite, scales
    // and angle give, the same at any position. They are kept only when a float holds them
    // exactly, so a box made from them is the very box the sprite would give.
    struct BoxKey {
        double x = 0, y = 0, xs = 0, ys = 0, angle = 0;
        SpriteId mask = -2, sprite = -2;
        float left = 0, top = 0, right = 0, bottom = 0;
    } key_;
    static_assert(sizeof(BoxKey) == 64);
    // The world's box check: whether the cached box was made from the fields as they are.
    bool box_current() const { return key_.x == x && key_.y == y && same_box_shape(); }
    // Whether the box was made from the sprite, scales and angle as they are.
    bool same_box_shape() const {
        return key_.xs == image_xscale && key_.ys == image_yscale && key_.angle == image_angle &&
               key_.mask == mask_index && key_.sprite == sprite_index;
    }

    World* world_ = nullptr;

  public:
    double xprevious = 0, yprevious = 0;  // position at the start of the frame

    // Speed and direction are coupled with the horizontal and vertical speeds: setting one
    // pair recomputes the other. Directions are degrees counterclockwise, kept in [0, 360).
    double hspeed() const { return hspeed_; }
    double vspeed() const { return vspeed_; }
    double speed() const { return speed_; }
    double direction() const { return direction_; }
    void set_hspeed(double v);
    void set_vspeed(double v);
    void set_speed(double s);
    void set_direction(double d);
    void set_motion(double direction, double speed);
    void motion_add(double direction, double speed);

  private:
    double hspeed_ = 0, vspeed_ = 0, speed_ = 0;

  public:
    double gravity = 0;
    double friction = 0;

  private:
    double direction_ = 0;

  public:
    double gravity_direction = 270;

    std::array<int, kAlarmCount> alarm{-1, -1, -1, -1};

    double image_index = 0;
    double image_speed = 1;  // frames advanced per frame; negative plays backwards
    Rgb image_blend = kWhite;
    bool visible = true;
    Handle id = kNoone;
    double image_alpha = 1;
    double depth = 0;  // greater depths are drawn first

    double xstart = 0, ystart = 0;  // position when made

    // Draws the sprite as the instance shows it (sprite, frame, position, scale, angle,
    // blend, alpha).
    void draw_self();

  private:
    // An entry's place in one grid cell: its kind's bucket there, and its index in it.
    struct GridSlot {
        uint32_t bucket = 0, entry = 0;
    };
    std::string layer_;
    // The cells the world's cached mask box (made from `key_`) covers and its places in the
    // grid, in one cache line with the three fields before it. The box itself is kept only in the
    // grid's copies: each covered cell holds it, and a box with no cells is empty.
    struct BoxCache {
        // Grid cells covered; none while cx1 < cx0 (a grid has at most 4096 cells a side).
        int16_t cx0 = 0, cy0 = 0, cx1 = -1, cy1 = -1;
        // Where its entry in the first cell lies while it covers any: the grid keeps it up to
        // date whenever it moves that entry.
        uintptr_t first_entry = 0;
        // Where its entry sits in each covered cell, row by row from (cx0, cy0): the first
        // few in place (most instances cover no more), the rest of a wide one's beyond, made
        // only for such a one.
        static constexpr size_t kNearSlots = 3;
        std::array<GridSlot, kNearSlots> near_slots;
        std::unique_ptr<std::vector<GridSlot>> far_slots;
        GridSlot& slot(size_t n) {
            return n < kNearSlots ? near_slots[n] : (*far_slots)[n - kNearSlots];
        }
        void add_slot(size_t n, GridSlot s) {
            if (n < kNearSlots) {
                near_slots[n] = s;
                return;
            }
            if (!far_slots) far_slots = std::make_unique<std::vector<GridSlot>>();
            far_slots->push_back(s);
        }
        void clear_far_slots() {
            if (far_slots) far_slots->clear();
        }
    };
    // The creation order, the last query that visited it and the kind's event order share the
    // line of the box's cells (what the event list's and the queries' searches read).
    alignas(64) uint64_t serial_ = 0;
    uint32_t stamp_ = 0;
    int order_ = 0;
    BoxCache cache_;
    static_assert(sizeof(BoxCache) == 48);
};

// Handy maths in the game's units (degrees counterclockwise, y downwards).
double lengthdir_x(double len, double dir);
double lengthdir_y(double len, double dir);
double point_direction(double x1, double y1, double x2, double y2);
double point_distance(double x1, double y1, double x2, double y2);
double angle_difference(double a, double b);  // signed, in (-180, 180]
double degtorad(double d);

}  // namespace rt
