// Screen and view set-up: the logical screen sizes, the drawing surface fitted to the display,
// the full-screen switch, the view of every room still to come, and the `rm_init` marker that
// repeats the set-up a while into a room.
#pragma once

#include "game/framework/state.hpp"
#include "runtime/kind.hpp"
#include "runtime/types.hpp"
#include "runtime/world.hpp"

namespace game {

// The rooms that are exactly one logical screen and never scroll: the game-clear ending, the
// title, the logo and mission select.
constexpr rt::RoomId kSingleScreenRooms[] = {1, 3, 4, 83};
bool is_single_screen_room(rt::RoomId room);

// A drawing surface in whole pixels.
struct SurfaceSize {
    int width = 0, height = 0;
};

// The surface made for the computed sizes DISP_WIDTH by DISP_HEIGHT: each side rounded to
// whole pixels and never below the logical screen (360 by 202), also when a side is 0 or not
// a number (display size unreadable).
SurfaceSize display_surface_size(const Screen& screen);

// Measures the display and sets every screen size, resizes the drawing surface and the GUI
// layer (when the world has graphics) and sets up the rooms after the current one. Relies on
// the world's state being bound.
void init_screen_sizes3(rt::World& world);
// The start-up's and `rm_init`'s entry to the set-up above; it does nothing else.
void init_screen_sizes2(rt::World& world);

// Sets up every room after the current one in room order (every room when no room is
// current): single-screen rooms get the logical size; the others get view 0 enabled at (0, 0)
// with the on-foot view size, shown on a port covering the drawing surface. The current room
// and the rooms before it are left as they are; the changes take effect on entering a room.
void setup_rooms_after_current(rt::World& world);

// Applies the full-screen option to the display; with the actual-size switch the window is
// then sized to the logical screen.
void set_fullscreen(rt::World& world);

// Registers `rm_init`.
void register_screen_kinds(rt::KindRegistry& kinds);

}  // namespace game
