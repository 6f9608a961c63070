// The pause screen. Pausing keeps a picture of the room layer as last drawn (the HUD and the
// popups, drawn on the GUI layer, are not in it), puts every instance out of play except the
// sound-lockout controller, the touch controls and the gamepad watcher, and shows the picture
// under a half-black veil with "PAUSED" and the pause menu (RESUME, RESTART STAGE, QUIT,
// OPTIONS, ACCESSIBILITY). RESUME puts everything back as it was; the rows that leave the
// stage fade out while the rest stays frozen, and the room change removes the pause.
#pragma once

#include <vector>

#include "runtime/instance.hpp"
#include "runtime/kind.hpp"
#include "runtime/world.hpp"

namespace game {

// Room-space depth of the picture and its veil: in front of every instance of the room, behind
// the fades (which draw on the GUI layer at kFadeDepth, so "PAUSED" stays under a fade).
constexpr double kPauseDepth = -9000;
// Opacity of the black veil over the picture.
constexpr double kPauseVeilAlpha = 0.5;
// Where "PAUSED" is centred on the GUI layer, from the top.
constexpr double kPausedY = 64;
// The same in every language.
inline constexpr const char* kPausedText = "PAUSED";

// The kind `pause`: one exists while the game is paused. Its create opens the pause menu; it
// draws the picture and the veil in the room and "PAUSED" on the GUI layer; it has no step.
class PauseScreen : public rt::Instance {
  public:
    // The menus' game-wide state when the pause began (a popup's menu may be open), given back
    // when it ends.
    int menu_before = 0, opt_before = 0, menu_type_before = 0;
    // Tile layers (by index) that lie in front of the picture, hidden while paused.
    std::vector<size_t> hidden_layers;

    void on_create() override;  // pause_init
    void on_draw() override;    // pause_draw
    void on_draw_gui() override;
};

// Starts the pause when none is on and no fade to another room has begun: frees the previous
// picture, keeps a new one with the scales that fit it to the view (`pause_screenshot`,
// `pause_xscale`, `pause_yscale`), puts every instance out of play, the caller included, makes
// the pause, and puts the sound-lockout controller, the touch controls and the gamepad watcher
// back in play. A picture that cannot be made leaves the pause over black, said once a run on
// the world's report. Returns whether a pause began.
bool start_pause(rt::World& world);

// Ends the pause (RESUME): removes the pause and its menu, puts every instance back in play,
// gives the menus' state back, keeps the held jump from making the hero on foot jump (when he
// is in play), and applies the game speed, which the pause's menus may have changed.
void pause_end(rt::World& world);

// `pause`.
void register_pause_kinds(rt::KindRegistry& kinds);

}  // namespace game
