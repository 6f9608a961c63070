// The stage's overlays: the HUD on the GUI layer (health, lives, stars, the boss's bar and the
// message line) and the background darkener, laid over the stage's tiles and backgrounds at
// the strength chosen in the options.
#pragma once

#include <string>
#include <vector>

#include "runtime/instance.hpp"
#include "runtime/kind.hpp"

namespace game {

struct GameState;

inline constexpr const char* kSprHealth = "spr_health";
inline constexpr const char* kSprLives = "spr_lives";
inline constexpr const char* kSprHudStar = "spr_hud_star";
inline constexpr const char* kSprHealthBoss = "spr_health_boss";

// One sprite piece of the HUD, in GUI pixels, drawn untinted.
struct HudPiece {
    const char* sprite;
    int frame;
    double x, y;
    double xscale = 1;
    double alpha = 1;
};

// The boss bar's fill in pixels of its 128: the boss's health left as a share, rounded; 0
// while no boss sets a maximum.
double boss_fill(double boss_health_curr, double boss_health_max);

// The HUD's sprite pieces in drawing order for the state as it stands, with the health cells
// and lives at opacity `alph` (stars and the boss bar opaque): health cells and their fourth-
// and fifth-hit marks, lives, stars, then the boss bar (above the screen until it slides in).
std::vector<HudPiece> hud_pieces(const GameState& gs, double alph);

// Opacity of the darkener's veil for a background option: 1 (fully black) at 0, down to 0.25
// at 3; 0 at 4 and above (backgrounds as drawn).
double darken_alpha(double opt_backgrounds);

// The level intro: a banner that slides down from above the screen, types ">", the mission
// text, a space and the mission number a character every 10 frames behind a blinking cursor,
// and slides back up, gone at its 221st step. The typing and the blink are counted in its step,
// so frames that are not drawn still advance them.
class LevelIntro : public rt::Instance {
  public:
    double step = 0;
    std::u32string message;
    double typed = 0;  // characters of `message` typed so far
    double charmax = 10, charcurr = 10;
    double blink = 1;  // 1: the cursor shows (once typing is done, it blinks)
    double ty = -32;   // the banner's top, GUI pixels
    void on_create() override;
    void on_step() override;
    void on_draw_gui() override;
    // ">" and the typed characters, and the cursor "[" while typing or in its bright phase.
    std::string line() const;
};

// `hud`, `level_intro`, `back_darken`.
void register_hud_kinds(rt::KindRegistry& kinds);

}  // namespace game
