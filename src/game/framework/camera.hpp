// The camera: `view_follower` chases a target point chosen each frame among marker instances,
// moves view 0 once that point leaves a dead zone in the middle of the view, keeps the view in
// the room, shakes it and publishes its edges. Camera zones (`view_box_control`) hold the view
// at their middle height while the player is inside them. `view_set_size` grows the view
// between the on-foot and the craft size.
#pragma once

#include "game/framework/state.hpp"
#include "runtime/instance.hpp"
#include "runtime/kind.hpp"
#include "runtime/types.hpp"
#include "runtime/world.hpp"

namespace game {

// The camera steps after every kind of the default order (the game control among them), so
// the view it publishes is the one the frame draws.
constexpr int kCameraEventOrder = 10;

// The camera point. Made at the room centre by the stage set-up.
class ViewFollower : public rt::Instance {
  public:
    double spd = 0;  // current chase speed, pixels a frame

    // Starts at rest.
    void on_create() override;
    // Chases the target, then places, clamps, shakes and publishes the view. Reads the view
    // size from the screen state (VIEW_WIDTH_CURR, VIEW_HEIGHT_CURR) and the view's position
    // of the previous frame from the world.
    void on_step() override;
};

// A placed camera zone, 64 pixels times its image scale on each side, whose top lies 4 pixels
// below its position.
class ViewBoxControl : public rt::Instance {
  public:
    rt::Handle myView = rt::kNoone;  // the zone's `view_box` while the player is inside

    // Makes, moves or removes the zone's `view_box` by where the player (or the player's dead
    // body) is.
    void on_step() override;
};

// Registers `view_follower`, `view_box_control` and the plain markers `view_box`,
// `camera_follow` and `player_follow`. The target kinds made elsewhere (the player in
// teleport transit, a boss's death explosion, the player and its dead bodies) are only looked
// up by number.
void register_camera_kinds(rt::KindRegistry& kinds);

// Sets the view to the on-foot size plus `fraction` (0 to 1; outside that range it is held to
// it) of the difference to the craft size, each side rounded to whole pixels, keeping the
// view's centre; VIEW_WIDTH_CURR and VIEW_HEIGHT_CURR take the new size.
void view_set_size(rt::World& world, double fraction);

}  // namespace game
