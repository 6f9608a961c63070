// Wall screens (`tv`): decorative monitors placed and scaled in stage rooms, drawn just in front
// of the tile layer. Each shows a drifting tinted background and, in turn, one picture: a news
// ticker, a grid of animated sprites, a turning globe, or a skull with a three-line message
// that now and then tears sideways; over it a flickering veil, a moving scanline, a blinking
// light, a border and a faint cell texture. Nothing collides with a screen or reads it, and
// every choice it makes is a look (the effects generator), so screens side by side run out of
// step and never change play.
#pragma once

#include <array>

#include "runtime/instance.hpp"
#include "runtime/kind.hpp"
#include "runtime/types.hpp"

namespace game {

inline constexpr const char* kSprTvScreen = "spr_tv_screen";
inline constexpr const char* kSprTvScan = "spr_tv_scan";
inline constexpr const char* kSprTvBlinker = "spr_tv_blinker";
inline constexpr const char* kSprTvBorder = "spr_tv_border";
inline constexpr const char* kSprTvCell = "spr_tv_cell";
inline constexpr const char* kSprTvEarth = "spr_tv_earth";
inline constexpr const char* kSprTvText = "spr_tv_text";
inline constexpr const char* kSprTvSkull = "spr_tv_skull";
inline constexpr const char* kSprTvSkullEyes = "spr_tv_skull_eyes";

constexpr double kTvCell = 16;         // px of one screen cell
constexpr int kTvChunks = 11;          // ticker chunks kept (entries 0 to 10)
constexpr int kTvChunksDrawn = 10;     // ticker chunks drawn at most
constexpr double kTvChunkWidth = 32;   // px of one ticker word
constexpr double kTvChunkHeight = 10;  // px
constexpr int kTvTickerWords = 9;      // ticker frames 0 to 8; frame 9 is the globe's caption
constexpr double kTvGlobeCaption = 9;
constexpr double kTvSkullSize = 64;  // px of the skull picture, both ways
constexpr double kTvTearRows = 8;    // rows a tear shifts
constexpr double kTvTearEnd = 100;   // a tear ends once `skull_ext` passes this
constexpr double kTvTearStep = 2;    // `skull_ext` a frame during a tear

enum TvMode { TV_TICKER = 0, TV_GRID = 1, TV_GLOBE = 2, TV_SKULL = 3 };

// A wall screen. Its size is its sprite's box with its placed scales; its top-left is (x, y).
class WallScreen : public rt::Instance {
  public:
    double hcells = 0, vcells = 0;         // size in cells
    double tot_width = 0, tot_height = 0;  // px
    double cx = 0, cy = 0;                 // the centre
    double can_earth = 0, can_skull = 0;   // whether the globe, the skull may show
    double mode = TV_TICKER;
    double switch_mode = 0;                                // frames to the next change of picture
    double scany = 0, scanys = 0;                          // the scanline's row and speed
    std::array<double, 3> yp{};                            // the ticker's three lines
    double nexty = 0;                                      // the line of the next ticker word
    std::array<double, kTvChunks> scroll_i{}, scroll_y{};  // each ticker word and its line
    double scroll_x = 0, scroll_spd = 0;
    rt::Rgb scroll_col = rt::kWhite;
    rt::SpriteId flash_spr = rt::kNone;  // the grid's sprite
    double flash_spd = 0, flash_w = 0, flash_h = 0, flash_frames = 1, flash_offx = 0,
           flash_offy = 0, flash_i = 0;
    rt::SpriteId back_spr = rt::kNone;  // the background
    double back_x = 0, back_xs = 0, back_w = 0, back_h = 0;
    rt::Rgb back_col = rt::kWhite;
    double earth_x = 0, earth_i = 0;
    rt::SpriteId skull_sprite = rt::kNone;
    double skull_y = 0, skull_ext = 0;  // the tear's row and progress (0: no tear)
    double blink = 1, next_blink = 0;
    double veil_alpha = 0;

    void on_create() override;  // tv_init
    void on_step() override;    // tv_step
    void on_draw() override;    // tv_draw
};

// Picks a background of the globe's set (`set` 1) or of the others (0), its drift, its colour
// and the band of it the screen shows.
void tv_choose_background(WallScreen& tv, int set);
// Picks the grid's sprite and its animation speed.
void tv_choose_sprite(WallScreen& tv);
// Switches to the next picture once `switch_mode` has run out, and sets it up.
void tv_next_mode(WallScreen& tv);

// Registers `tv`.
void register_wall_screen_kinds(rt::KindRegistry& kinds);

}  // namespace game
