// The stage's plain furniture: the fliers' turn-back markers, the wall decorations, the two
// props rooms may place (`tp`, `coin`) and the outlined sprite holder `o_general`. None of them
// has behaviour: they show a sprite, or nothing.
#pragma once

#include <string>

#include "runtime/instance.hpp"
#include "runtime/kind.hpp"

namespace game {

inline constexpr const char* kSprBoundary = "spr_boundary";
inline constexpr const char* kSprWallDetail = "spr_wall_detail";
inline constexpr const char* kSprWallCorner = "spr_wall_corner";
inline constexpr const char* kSprTp = "spr_tp";
inline constexpr const char* kSprCoin = "spr_coin";

constexpr double kCoinSpin = 0.25;  // frames a frame of the coin's turn

// `boundary_left`, `boundary_right`: placed, invisible; only their masks are tested (a flier
// touching one turns back).
class BoundaryMarker : public rt::Instance {
  public:
    void on_create() override;
};

// `wall_detail`, `wall_corner`: still decorations; the stage start gives their depths.
class WallDecoration : public rt::Instance {
  public:
    void on_create() override;
};

// `o_general`: shows the sprite, frame, scales and depth its maker gives it, outlined, white
// while `hiteffect` is above 0. It is no enemy and hurts nothing.
class OGeneral : public rt::Instance {
  public:
    double hiteffect = 0;
    void on_draw() override;
};

// `tp`: a still prop drawn outlined: the terminal, or the picture its room names.
class Tp : public rt::Instance {
  public:
    double hiteffect = 0;
    // The picture a room gives it (a sprite's name or number); none keeps the terminal.
    std::string sprite;
    void on_create() override;
    void on_room_start() override;
    void on_draw() override;
};

// `coin`: a prop spinning at kCoinSpin; nothing collects it.
class Coin : public rt::Instance {
  public:
    void on_create() override;
};

// Registers the markers, decorations, props and `o_general`.
void register_prop_kinds(rt::KindRegistry& kinds);

}  // namespace game
