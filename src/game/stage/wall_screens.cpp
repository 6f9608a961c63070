/*
 * Plays a changing show of pictures on a wall screen: a word ticker, a grid of sprites, a turning
 * globe or a torn skull. on_create measures the screen and prepares a first picture, on_step
 * advances the clocks, and when `switch_mode` runs out tv_next_mode rolls the next picture and
 * set_mode prepares its fields. on_draw stacks black, background, picture, veil and screen effects
 * in that order. The choices and the flicker come from the world's effects_random, which drawing
 * uses too, so drawing also advances that sequence.
 */
#include "game/stage/wall_screens.hpp"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "game/framework/state.hpp"
#include "game/framework/text.hpp"
#include "game/kind_table.hpp"
#include "game/kinds.hpp"
#include "runtime/graphics.hpp"
#include "runtime/sprite.hpp"
#include "runtime/world.hpp"

namespace game {

namespace {

constexpr rt::Rgb kLime{0, 255, 0}, kYellow{255, 255, 0}, kOrange{255, 160, 64}, kAqua{0, 255, 255},
    kRed{255, 0, 0}, kSilver{192, 192, 192}, kBlue{0, 0, 255}, kGreen{0, 128, 0};

constexpr double kFlashChance = 100;  // 1 in this: a screen starts on the grid
constexpr int kFirstSwitch = 100, kFirstSwitchSpread = 300;  // frames of the first picture
constexpr double kFirstGrid = 120;  // frames of a first picture on the grid
constexpr double kScanSpeed = 3;    // px a frame of the scanline at first
constexpr double kScanRestart = 3;  // the scanline restarts within this many rows
constexpr double kScanSpeedSpread = 0.1;
constexpr int kScrollStart = 30;                       // px of the ticker's first offset, at most
constexpr double kTickerLines[3] = {0.25, 0.5, 0.75};  // of the height, less kTickerLineRise
constexpr double kTickerLineRise = 5;
constexpr double kTickerLineChange = 5;  // 1 in this: the next word takes another line
constexpr int kBlinkStart = 60;          // frames to the first blink, at most
constexpr double kBlinkOn = 40, kBlinkOff = 20;
constexpr double kVeilAlpha = 0.25, kVeilSpread = 0.2;
constexpr double kBackAlpha = 0.7;
constexpr int kBackStart = 200;                      // px of the background's first offset, at most
constexpr double kBackDrift = 0.2;                   // px a frame
constexpr int kBackBandSpread = 32;                  // px the shown band may rise above the bottom
constexpr double kGridSpeed = 0.2, kGridNext = 0.2;  // frames a frame; frames a cell further on
constexpr double kGridPad = 2;                       // px round each grid sprite
constexpr double kGridAlpha = 0.95, kGridAlphaSpread = 0.05;
constexpr double kGridExtraChance = 5;  // 1 in this: an extra sprite instead of a group's
constexpr double kGridTime = 180, kGlobeTime = 240, kSkullTime = 240;
constexpr int kTickerTime = 400, kTickerTimeSpread = 900;
constexpr double kAfterChance = 10;  // 1 in this: globe, grid or skull come next
constexpr double kTickerAgainChance = 5;
constexpr double kGlobeDrift = 0.1, kGlobeTurn = 0.2, kGlobeFrames = 4;
constexpr double kTearChance = 110;  // 1 in this a frame: a tear starts
constexpr double kTearRowLo = 10, kTearRowSpread = 34;
constexpr double kSkullAlpha = 0.8, kSkullAlphaSpread = 0.1;
constexpr double kSkullJitterChance = 10, kSkullTintChance = 10, kSkullTextWhiteChance = 9;
constexpr double kSkullTextGap = 16;  // px between the message's lines
constexpr double kScanAlpha = 0.2, kScanAlphaSpread = 0.3;
constexpr double kBlinkerInset = 2, kBlinkerAlpha = 0.7;
constexpr double kBorderAlpha = 0.7;
constexpr double kCellAlpha = 0.02, kCellAlphaSpread = 0.03;
constexpr int kCellFirstFrame = 2, kCellFrames = 4;

constexpr std::string_view kSkullText[3] = {"YOU'VE", "BEEN", "HACKED"};

// The backgrounds of the globe (set 1) and of the other pictures (set 0).
constexpr const char* kGlobeBacks[] = {"spr_tv_back_stars", "spr_tv_back_rings"};
constexpr const char* kOtherBacks[] = {"spr_tv_back_grid", "spr_tv_back_waves", "spr_tv_back_bars"};

// The grid's sprites: three groups of the game's own cast, and the screen's own icons.
struct GridSprite {
    const char* name;
    // Frames advanced per step, used in place of kGridSpeed; at 0.05 a frame lasts about 20 steps.
    double speed;
};
constexpr const char* kGridGroupA[] = {"spr_player_run", "spr_enemy1_run", "spr_dev_walker"};
constexpr const char* kGridGroupB[] = {"spr_explosion_16", "spr_explosion_24",
                                       "spr_checkpoint_spinner"};
constexpr const char* kGridGroupC[] = {"spr_coin", "spr_health_pack", "spr_enemy_pointer"};
constexpr GridSprite kGridExtras[] = {
    {"spr_tv_icon_radar", 0.05}, {"spr_tv_icon_pulse", 0.08}, {"spr_tv_icon_bars", 0.25}};

template <size_t N>
const char* pick(rt::Random& r, const char* const (&list)[N]) {
    // The clamp keeps the index inside the list even if the roll came out as N itself.
    const int i = std::min(static_cast<int>(r.random(N)), static_cast<int>(N) - 1);
    return list[i];
}

bool one_in(rt::Random& r, double n) {
    return r.random(n) < 1;
}

rt::Rgb pick_colour(rt::Random& r, std::initializer_list<rt::Rgb> colours) {
    return r.choose(colours);
}

// The screen's mode is a number (a room may set it); this compares it with a named one.
bool is_mode(const WallScreen& tv, TvMode m) {
    return tv.mode == static_cast<double>(m);
}

// Gives the new picture its duration and a fresh background, plus the fields it needs. What isn't
// set here carries over: the ticker returns with its old words, lines and offset, and only its
// speed and colour are new.
void set_mode(WallScreen& tv, TvMode m) {
    rt::Random& r = tv.world().effects_random();
    tv.mode = m;
    switch (m) {
        case TV_GRID:
            tv.switch_mode = kGridTime;
            tv_choose_sprite(tv);
            tv_choose_background(tv, 0);
            break;
        case TV_TICKER:
            // Gives 400 to 1300 frames, so the ticker outlasts each of the other pictures.
            tv.switch_mode = kTickerTime + r.irandom(kTickerTimeSpread);
            tv.scroll_spd = r.choose({0.25, 0.5, 1.0, 2.0});
            tv.scroll_col = pick_colour(r, {rt::kWhite, kLime, kYellow, kOrange, kAqua});
            tv_choose_background(tv, 0);
            break;
        case TV_GLOBE:
            tv.earth_x = 0;
            tv.switch_mode = kGlobeTime;
            tv_choose_background(tv, 1);
            break;
        case TV_SKULL:
            tv.skull_sprite = tv.world().sprites().find(r.choose({kSprTvSkull, kSprTvSkullEyes}));
            tv.switch_mode = kSkullTime;
            tv_choose_background(tv, 0);
            break;
    }
}

double ticker_line(WallScreen& tv) {
    // Needs `yp` filled in first, which is why on_create computes the lines before its first call.
    return tv.yp[static_cast<size_t>(tv.world().effects_random().irandom(2))];
}

}  // namespace

void tv_choose_background(WallScreen& tv, int set) {
    rt::World& w = tv.world();
    rt::Random& r = w.effects_random();
    tv.back_spr = w.sprites().find(set == 1 ? pick(r, kGlobeBacks) : pick(r, kOtherBacks));
    // May exceed the background's width, which isn't known until the sprite is looked up; it is
    // wrapped at the end, so 150 on a background 64 wide becomes 22.
    tv.back_x = r.irandom(kBackStart);
    tv.back_xs = r.choose({kBackDrift, -kBackDrift});
    tv.back_col = pick_colour(r, {kLime, kRed, kAqua, kYellow, rt::kWhite, kSilver});
    const rt::SpriteInfo* s = w.sprites().get(tv.back_spr);
    tv.back_w = s ? s->width : 0;
    // `back_h` is the top row of the band shown, not a height. A background 96 high on a screen 64
    // high with a roll of 10 starts at row 22; the floor of 0 covers backgrounds too short to
    // leave a choice. `tot_height` must be measured before this runs.
    tv.back_h = s ? std::max(0.0, s->height - tv.tot_height - r.irandom(kBackBandSpread)) : 0;
    // The drift keeps the offset within the background's width.
    if (tv.back_w > 0) tv.back_x = std::fmod(tv.back_x, tv.back_w);
}

void tv_choose_sprite(WallScreen& tv) {
    rt::World& w = tv.world();
    rt::Random& r = w.effects_random();
    const char* name = nullptr;
    switch (r.irandom(2)) {
        case 0:
            name = pick(r, kGridGroupA);
            break;
        case 1:
            name = pick(r, kGridGroupB);
            break;
        default:
            name = pick(r, kGridGroupC);
            break;
    }
    tv.flash_spd = kGridSpeed;
    // An extra replaces the group's pick and brings its own speed. Each extra comes up 1 time in
    // 15, each group sprite 4 times in 45.
    if (one_in(r, kGridExtraChance)) {
        const GridSprite& e = kGridExtras[std::min<size_t>(
            static_cast<size_t>(r.random(std::size(kGridExtras))), std::size(kGridExtras) - 1)];
        name = e.name;
        tv.flash_spd = e.speed;
    }
    tv.flash_spr = w.sprites().find(name);
    const rt::SpriteInfo* s = w.sprites().get(tv.flash_spr);
    tv.flash_w = s ? s->width : 0;
    tv.flash_h = s ? s->height : 0;
    tv.flash_frames = s ? std::max(1, s->frame_count()) : 1;
    // The origin is kept so that draw_grid can place the sprite by its top left corner.
    tv.flash_offx = s ? s->xorig : 0;
    tv.flash_offy = s ? s->yorig : 0;
}

void WallScreen::on_create() {
    rt::World& w = world();
    rt::Random& r = w.effects_random();
    const rt::SpriteInfo* s = w.sprites().get(sprite_index);
    // The size comes first because the background, the scanline and the ticker lines below all
    // depend on it. The scale's sign is dropped, so a mirrored screen still has a positive size.
    tot_width = s ? s->width * std::abs(image_xscale) : 0;
    tot_height = s ? s->height * std::abs(image_yscale) : 0;
    hcells = tot_width / kTvCell;
    vcells = tot_height / kTvCell;
    cx = x + tot_width / 2;
    cy = y + tot_height / 2;
    // The two limits differ: a screen of 4 by 4 cells can show the skull but not the globe, and
    // one of 5 by 3 the globe but not the skull.
    can_earth = hcells > 4 && vcells > 2 ? 1 : 0;
    can_skull = hcells >= 4 && vcells >= 4 ? 1 : 0;
    mode = TV_TICKER;
    // The first ticker lasts 100 to 400 frames. The first picture does not go through set_mode, so
    // the ticker's, the grid's and the background's fields are all filled in below, whichever
    // picture starts.
    switch_mode = kFirstSwitch + r.irandom(kFirstSwitchSpread);
    if (one_in(r, kFlashChance)) {
        mode = TV_GRID;
        switch_mode = kFirstGrid;
    }
    scany = r.random(tot_height);
    scanys = kScanSpeed;
    // A screen 64 high gets lines at 11, 27 and 43. On a low one the first can be negative, at
    // height 16 it is -1, and draw_ticker cuts off what sticks out.
    for (size_t i = 0; i < yp.size(); ++i) yp[i] = tot_height * kTickerLines[i] - kTickerLineRise;
    nexty = ticker_line(*this);
    for (int i = 0; i < kTvChunks; ++i) {
        scroll_i[static_cast<size_t>(i)] = r.irandom(kTvTickerWords - 1);
        scroll_y[static_cast<size_t>(i)] = ticker_line(*this);
    }
    scroll_x = r.irandom(kScrollStart);
    scroll_spd = r.choose({0.25, 0.5, 1.0, 2.0});
    scroll_col = pick_colour(r, {rt::kWhite, kLime, kYellow, kOrange, kAqua});
    flash_i = 0;
    tv_choose_sprite(*this);
    tv_choose_background(*this, 0);
    earth_x = earth_i = 0;
    skull_sprite = rt::kNone;
    skull_y = skull_ext = 0;
    // Only the sign of `blink` matters: above 0 shows the blinker, below 0 the globe's caption.
    blink = r.choose({1.0, -1.0});
    next_blink = r.irandom(kBlinkStart);
    image_speed = 0;
    // One less than the tiles' depth, which draws the screen just in front of them. It is read
    // once, so a later change to the tiles' depth does not move the screen.
    depth = state(w).stage.tiles_depth - 1;
}

// Later rolls overrule earlier ones, so their order sets the odds. After the ticker, on a screen
// that can show everything, the skull comes 10% of the time, the globe 9%, the ticker again 16.2%
// and the grid 64.8%. After any other picture the ticker is the usual choice. The skull can follow
// itself, since its roll ignores the current mode.
void tv_next_mode(WallScreen& tv) {
    rt::Random& r = tv.world().effects_random();
    TvMode next = TV_TICKER;
    switch (static_cast<int>(tv.mode)) {
        case TV_GLOBE:
        case TV_SKULL:
            next = TV_TICKER;
            if (one_in(r, kAfterChance)) next = TV_GRID;
            break;
        case TV_TICKER:
            next = TV_GRID;
            if (one_in(r, kTickerAgainChance)) next = TV_TICKER;
            if (tv.can_earth == 1 && one_in(r, kAfterChance)) next = TV_GLOBE;
            break;
        // Covers the grid and also any number that names no picture, so an odd value set by a room
        // ends at the next switch.
        default:
            next = TV_TICKER;
            if (tv.can_earth == 1 && one_in(r, kAfterChance)) next = TV_GLOBE;
            break;
    }
    if (tv.can_skull == 1 && one_in(r, kAfterChance)) next = TV_SKULL;
    set_mode(tv, next);
}

// The veil, blink, background, scanline and sprite clocks run in every mode; the ticker, globe and
// tear move only while their own picture is up.
void WallScreen::on_step() {
    rt::Random& r = world().effects_random();
    veil_alpha = kVeilAlpha + r.random(kVeilSpread);
    next_blink -= 1;
    if (next_blink <= 0) {
        blink = -blink;
        next_blink = blink > 0 ? kBlinkOn : kBlinkOff;
    }
    back_x += back_xs;
    // A single correction is enough, as the offset starts within the width and moves 0.2 px a
    // step. Both ends are tested because the drift can go either way.
    if (back_w > 0) {
        if (back_x < 0) back_x += back_w;
        if (back_x > back_w) back_x -= back_w;
    }
    scany += scanys;
    // The first sweep runs at 3 px a frame, and each later one at 1 to 1.1. On a screen 64 high
    // the line restarts at row 61, somewhere in the top 3 rows.
    if (scany >= tot_height - kScanRestart) {
        scany = r.random(kScanRestart);
        scanys = 1 + r.random(kScanSpeedSpread);
    }
    flash_i += flash_spd;
    if (flash_i >= flash_frames) flash_i = 0;
    if (is_mode(*this, TV_TICKER)) {
        scroll_x += scroll_spd;
        if (scroll_x >= kTvChunkWidth) {
            // Taking off one chunk's width while moving every word down one slot leaves the
            // picture where it was, and keeps any fraction of the scroll.
            scroll_x -= kTvChunkWidth;
            for (int i = 0; i + 1 < kTvChunks; ++i) {
                scroll_i[static_cast<size_t>(i)] = scroll_i[static_cast<size_t>(i) + 1];
                scroll_y[static_cast<size_t>(i)] = scroll_y[static_cast<size_t>(i) + 1];
            }
            scroll_i[kTvChunks - 1] = r.irandom(kTvTickerWords - 1);
            // The new word takes the line already chosen, and only then may `nexty` be rolled
            // again, so a change shows from the following word on.
            scroll_y[kTvChunks - 1] = nexty;
            if (one_in(r, kTickerLineChange)) nexty = ticker_line(*this);
        }
    }
    switch_mode -= 1;
    if (is_mode(*this, TV_GLOBE)) {
        earth_x += kGlobeDrift;
        // At 0.2 a step the four frames loop in about 20 steps, while the map drifts about 24 px
        // over the globe's whole showing.
        earth_i += kGlobeTurn;
        if (earth_i >= kGlobeFrames) earth_i = 0;
    }
    // The test is below 0, so a picture given 180 frames is replaced on the 181st step. It comes
    // before the skull's part, so a skull chosen now can already start a tear in this step.
    if (switch_mode < 0) tv_next_mode(*this);
    if (is_mode(*this, TV_SKULL)) {
        // `skull_ext` is 0 while the picture is whole. A tear starts at 1, grows each step until
        // it passes kTvTearEnd, then returns to 0, and a new one is rolled for only from there.
        if (skull_ext > 0) {
            skull_ext += kTvTearStep;
            if (skull_ext > kTvTearEnd) skull_ext = 0;
        } else if (one_in(r, kTearChance)) {
            skull_y = kTearRowLo + r.random(kTearRowSpread);
            skull_ext = 1;
        }
    }
}

namespace {

// Part of frame `frame` of `spr`, (left, top, w, h) of it, at (x, y): the source rectangle
// held inside the frame, so nothing outside the sprite is read, and the columns landing left
// of `clip_left` or from `clip_right` on left out.
void draw_part(rt::Graphics& g, const rt::World& w, rt::SpriteId spr, double frame, double left,
               double top, double width, double height, double x, double y, rt::Rgb colour,
               double alpha, double clip_left = -1e9, double clip_right = 1e9) {
    const rt::SpriteInfo* s = w.sprites().get(spr);
    if (!s) return;
    // The source column moves by as much as the target, so the picture stays put and only its edge
    // is cut. With x 90, a clip at 100 and 32 columns from 0, it draws 22 columns from column 10
    // at x 100.
    if (x < clip_left) {
        left += clip_left - x;
        width -= clip_left - x;
        x = clip_left;
    }
    width = std::min(width, clip_right - x);
    int l = static_cast<int>(std::floor(left)), t = static_cast<int>(std::floor(top));
    int wd = static_cast<int>(std::floor(width)), ht = static_cast<int>(std::floor(height));
    // `l` is negative here, so adding it shrinks the width and subtracting it moves x right: -4
    // with 32 columns becomes 28 columns from 0, drawn 4 px further right. The top is treated the
    // same way.
    if (l < 0) {
        wd += l;
        x -= l;
        l = 0;
    }
    if (t < 0) {
        ht += t;
        y -= t;
        t = 0;
    }
    // Columns past the sprite's end are dropped, not wrapped; draw_background does its own
    // wrapping in pieces.
    wd = std::min(wd, s->width - l);
    ht = std::min(ht, s->height - t);
    // Also catches pieces that lie wholly outside the clip, whose width has become zero or
    // negative by now, so callers need not test for them.
    if (wd <= 0 || ht <= 0) return;
    g.draw_sprite_part_ext(spr, frame, l, t, wd, ht, x, y, 1, 1, colour, alpha);
}

void draw_background(WallScreen& tv, rt::Graphics& g) {
    const rt::World& w = tv.world();
    if (tv.back_w <= 0) return;
    // From the drift's column to the background's end, then from its start again, as often as
    // a screen wider than the background needs.
    double from = std::floor(tv.back_x), at = 0;
    while (at < tv.tot_width) {
        // With a background 100 wide, an offset of 80 and a screen 64 wide, the first piece is 20
        // columns from 80 and the second 44 from 0.
        const double dw = std::min(tv.back_w - from, tv.tot_width - at);
        // on_step lets the offset equal the width exactly, which leaves no columns; the loop then
        // restarts from column 0. If there is nothing to draw even from 0, it stops instead of
        // spinning forever.
        if (dw <= 0) {
            if (from == 0) break;
            from = 0;
            continue;
        }
        draw_part(g, w, tv.back_spr, 0, from, tv.back_h, dw, tv.tot_height, tv.x + at, tv.y,
                  tv.back_col, kBackAlpha);
        at += dw;
        from = 0;
    }
}

void draw_grid(WallScreen& tv, rt::Graphics& g) {
    rt::Random& r = tv.world().effects_random();
    // Only whole cells are drawn, centred in what is left over. A 16 px sprite makes a 20 px cell,
    // so a screen 64 wide holds three with 2 px spare on each side, and one narrower than a cell
    // shows none.
    const double cw = tv.flash_w + 2 * kGridPad, ch = tv.flash_h + 2 * kGridPad;
    if (tv.flash_spr == rt::kNone || cw <= 0 || ch <= 0) return;
    const int across = static_cast<int>(tv.tot_width / cw);
    const int down = static_cast<int>(tv.tot_height / ch);
    const double ox = tv.x + (tv.tot_width - across * cw) / 2;
    const double oy = tv.y + (tv.tot_height - down * ch) / 2;
    double frame = tv.flash_i;
    for (int i = 0; i < across; ++i) {
        for (int j = 0; j < down; ++j) {
            g.draw_sprite_ext(tv.flash_spr, frame, ox + i * cw + kGridPad + tv.flash_offx,
                              oy + j * ch + kGridPad + tv.flash_offy, 1, 1, 0, rt::kWhite,
                              kGridAlpha + r.random(kGridAlphaSpread));
            // Each cell is 0.2 frames ahead of the one before it, counted down the columns, so the
            // animation ripples across the grid. `frame` is a copy, and `flash_i` keeps its own
            // pace.
            frame += kGridNext;
            if (frame >= tv.flash_frames) frame = 0;
        }
    }
}

void draw_skull(WallScreen& tv, rt::Graphics& g) {
    rt::World& w = tv.world();
    rt::Random& r = w.effects_random();
    const double alpha = kSkullAlpha + r.random(kSkullAlphaSpread);
    double jx = 0, jy = 0;
    if (one_in(r, kSkullJitterChance)) {
        // Each axis moves by -1, 0 or 1 px, for this frame only.
        jx = r.irandom(2) - 1;
        jy = r.irandom(2) - 1;
    }
    rt::Rgb tint = rt::kWhite;
    if (one_in(r, kSkullTintChance)) tint = r.choose({kBlue, kRed, kGreen});
    if (tv.skull_ext <= 0) {
        g.draw_sprite_ext(tv.skull_sprite, 0, tv.cx + jx, tv.cy + jy, 1, 1, 0, rt::kWhite, alpha);
    } else {
        // The torn picture stays within the screen's sides, the jitter included.
        const double left = tv.cx - kTvSkullSize / 2 + jx, top = tv.cy - kTvSkullSize / 2 + jy;
        // The tear leaves out 8 rows round `sy`: at 20 the upper piece ends with row 15 and the
        // lower starts at row 24. `skull_y` is at least 10, so the upper piece always has rows to
        // draw.
        const double sy = std::floor(tv.skull_y);
        const double edge_l = tv.x, edge_r = tv.x + tv.tot_width;
        draw_part(g, w, tv.skull_sprite, 0, 0, 0, kTvSkullSize, sy - 4, left, top, tint, alpha,
                  edge_l, edge_r);
        draw_part(g, w, tv.skull_sprite, 0, 0, sy + 4, kTvSkullSize, kTvSkullSize - (sy + 4), left,
                  top + sy + 4, tint, alpha, edge_l, edge_r);
        for (int i = 0; i < kTvTearRows; ++i) {
            // Lower rows slide further, and all slide more as the tear grows. At full growth row 0
            // moves 1 to 2 px and row 5 moves 6 to 12. The random part is rolled per row and
            // frame, which makes the edge shiver.
            const double shift =
                (1 + i * i / 5.0) * (tv.skull_ext / kTvTearEnd) * (0.5 + r.random(0.5)) * 2;
            // The source row is 2 below the place it is drawn at, so the strip also appears lifted
            // by 2 px.
            draw_part(g, w, tv.skull_sprite, 0, 0, sy - 2 + i, kTvSkullSize, 1, left + shift,
                      top + sy - 4 + i, tint, alpha, edge_l, edge_r);
        }
    }
    for (int line = 0; line < 3; ++line) {
        TextStyle style;
        // Rolled for each line on every draw, so single words flash white now and then.
        style.colour = one_in(r, kSkullTextWhiteChance) ? rt::kWhite : kRed;
        draw_text(w, tv.cx, tv.cy + (line - 1) * kSkullTextGap, kSkullText[line], kAlignCentre,
                  style);
    }
}

void draw_globe(WallScreen& tv, rt::Graphics& g) {
    const rt::World& w = tv.world();
    const rt::SpriteId earth = w.sprites().find(kSprTvEarth);
    // A window 32 px square slides over frame 0 as `earth_x` grows; frames 1 to 4 are then laid
    // over it, so this has to be drawn first.
    draw_part(g, w, earth, 0, tv.earth_x, 0, 32, 32, tv.cx - 16, tv.cy - 16, rt::kWhite, 1);
    g.draw_sprite_ext(earth, 1 + std::floor(tv.earth_i), tv.cx - 32, tv.cy - 16, 1, 1, 0,
                      rt::kWhite, 1);
    // The caption shows in the 20 frames when the corner blinker of on_draw is off, so the two
    // alternate.
    if (tv.blink < 0)
        g.draw_sprite_ext(w.sprites().find(kSprTvText), kTvGlobeCaption, tv.cx - 16, tv.cy + 8, 1,
                          1, 0, rt::kWhite, 1);
}

void draw_ticker(WallScreen& tv, rt::Graphics& g) {
    const rt::World& w = tv.world();
    const rt::SpriteId text = w.sprites().find(kSprTvText);
    for (int n = 0; n < kTvChunksDrawn; ++n) {
        // The first chunk starts left of the screen by the scroll: at 10 its left is -10, so it is
        // read from column 10 and lands on the screen's edge.
        const double left = n * kTvChunkWidth - tv.scroll_x;
        if (left > tv.tot_width) break;
        const double line = tv.scroll_y[static_cast<size_t>(n)];
        // Cut to the screen on every side.
        const double from_x = std::max(0.0, -left), from_y = std::max(0.0, -line);
        // Can come out negative, as can the height for a line below the screen; draw_part then
        // draws nothing.
        const double width = std::min(kTvChunkWidth, tv.tot_width - left) - from_x;
        const double height = std::min(kTvChunkHeight, tv.tot_height - line) - from_y;
        draw_part(g, w, text, tv.scroll_i[static_cast<size_t>(n)], from_x, from_y, width, height,
                  tv.x + left + from_x, tv.y + line + from_y, tv.scroll_col, 1);
    }
}

}  // namespace

void WallScreen::on_draw() {
    rt::World& w = world();
    rt::Graphics* g = w.graphics();
    if (!g || sprite_index == rt::kNone) return;
    rt::Random& r = w.effects_random();
    g->draw_sprite_ext(sprite_index, 0, x, y, image_xscale, image_yscale, 0, rt::kBlack, 1);
    draw_background(*this, *g);
    // A number that names no picture shows the ticker standing still, because on_step scrolls it
    // only in TV_TICKER.
    switch (static_cast<int>(mode)) {
        case TV_GRID:
            draw_grid(*this, *g);
            break;
        case TV_SKULL:
            draw_skull(*this, *g);
            break;
        case TV_GLOBE:
            draw_globe(*this, *g);
            break;
        default:
            draw_ticker(*this, *g);
            break;
    }
    // The same black shape again at 25% to 45%, rolled anew each step, makes the picture under it
    // flicker. What is drawn after it is not dimmed.
    g->draw_sprite_ext(sprite_index, 0, x, y, image_xscale, image_yscale, 0, rt::kBlack,
                       veil_alpha);
    g->draw_sprite_ext(w.sprites().find(kSprTvScan), 0, x, y + scany, image_xscale, 1, 0,
                       rt::kWhite, kScanAlpha + r.random(kScanAlphaSpread));
    if (blink > 0)
        g->draw_sprite_ext(w.sprites().find(kSprTvBlinker), 0, x + kBlinkerInset, y + kBlinkerInset,
                           1, 1, 0, rt::kWhite, kBlinkerAlpha);
    const rt::SpriteId border = w.sprites().find(kSprTvBorder);
    g->draw_sprite_stretched_ext(border, 0, x, y, tot_width, 1, rt::kWhite, kBorderAlpha);
    g->draw_sprite_stretched_ext(border, 0, x, y + tot_height - 1, tot_width, 1, rt::kWhite,
                                 kBorderAlpha);
    // The sides begin one pixel down and are two shorter, so the corners are not covered twice; at
    // 0.7 alpha a second layer would make them visibly stronger, about 0.91.
    g->draw_sprite_stretched_ext(border, 0, x, y + 1, 1, tot_height - 2, rt::kWhite, kBorderAlpha);
    g->draw_sprite_stretched_ext(border, 0, x + tot_width - 1, y + 1, 1, tot_height - 2, rt::kWhite,
                                 kBorderAlpha);
    const rt::SpriteId cell = w.sprites().find(kSprTvCell);
    // Starts at a random frame on every draw and moves on by one per cell, so the faint texture
    // shimmers and neighbours in a column differ. The frames used are 2 to 5.
    int index = r.irandom(kCellFrames - 1);
    for (int i = 0; i < hcells; ++i) {
        for (int j = 0; j < vcells; ++j) {
            index = (index + 1) % kCellFrames;
            g->draw_sprite_ext(cell, kCellFirstFrame + index, x + i * kTvCell, y + j * kTvCell, 1,
                               1, 0, rt::kWhite, kCellAlpha + r.random(kCellAlphaSpread));
        }
    }
}

void register_wall_screen_kinds(rt::KindRegistry& kinds) {
    bind<WallScreen>(kinds, kTv);
}

}  // namespace game
