#include "game/framework/hud.hpp"

#include <algorithm>
#include <cmath>

#include "game/framework/language.hpp"
#include "game/framework/state.hpp"
#include "game/framework/text.hpp"
#include "game/kind_table.hpp"
#include "game/kinds.hpp"
#include "runtime/graphics.hpp"
#include "runtime/world.hpp"

namespace game {

namespace {
constexpr double kFadeInStep = 0.04;  // HUD opacity gained a frame while the player is in play
constexpr int kCellStep = 11;         // px between health cells, lives and stars
constexpr int kHealthRight = 37;      // px from the GUI's right edge to the first health cell
constexpr int kLivesRight = 41;       // px from the GUI's right edge to the lives, before a step
constexpr int kStarCount = 5;
constexpr int kFullCell = 3;       // frames added to an empty health cell to fill it
constexpr int kFourthHitMark = 6;  // frames drawn over the right cell at 4 and 5 hits
constexpr int kFifthHitMark = 7;
constexpr double kBossBarLength = 128;  // px of a full boss bar
constexpr int kBossPieceWidth = 11;     // px of the bar's and the fill's body frames
constexpr int kLowFillMax = 7;          // px of fill at or below which one frame shows it
constexpr int kLowFillFrames = 16;      // frame of a low fill = this - fill, at most 14
constexpr int kLowFillLast = 14;
constexpr double kStripDepth = 100;    // px of the black strips above and below the GUI area
constexpr double kIntroTop = -32;      // px: the banner's top before it slides in
constexpr double kIntroRest = 8;       // px: its top once slid down
constexpr double kIntroSlideIn = 100;  // steps during which it may slide down
constexpr double kIntroLeave = 180;    // steps after which it slides back up
constexpr double kIntroBlink = 30;     // steps between cursor phases
constexpr double kIntroBandAlpha = 0.7;
constexpr double kIntroBandBelow = 22;  // px of band below the banner's top
constexpr double kIntroTextX = 4;

// The HUD: its pieces fade in once, while the delivered player first sets showLives, and then
// stay; the game control slides them. Draws nothing under the build switch that hides the HUD.
class Hud : public rt::Instance {
  public:
    double alph = 0;
    void on_create() override { alph = 0; }
    void on_step() override {
        if (state(world()).stage.showLives == 1) alph = std::min(1.0, alph + kFadeInStep);
    }
    void on_draw_gui() override {
        rt::World& w = world();
        rt::Graphics* g = w.graphics();
        const GameState& gs = state(w);
        if (!g || !gs.sw.show_hud) return;
        rt::SpriteRegistry& sprites = g->sprites();
        for (const HudPiece& p : hud_pieces(gs, alph))
            g->draw_sprite_ext(sprites.find(p.sprite), p.frame, p.x, p.y, p.xscale, 1, 0,
                               rt::kWhite, p.alpha);
        const StageState& st = gs.stage;
        const int gw = gs.screen.GUI_WIDTH, gh = gs.screen.GUI_HEIGHT;
        if (!st.message.empty())
            draw_text_message(w, std::round(gw / 2.0), st.message_yoff + 3, st.message,
                              kAlignCentre, TextStyle{});
        // Slid-out pieces never show beyond the screen.
        g->set_colour(rt::kBlack);
        g->set_alpha(1);
        g->draw_rectangle(0, -1, gw, -kStripDepth, false);
        g->draw_rectangle(0, gh + 1, gw, gh + kStripDepth, false);
    }
};

// The veil's opacity per background option 0 to 3; 4 draws none.
constexpr double kDarkenAlpha[] = {1.0, 0.75, 0.5, 0.25};

// The veil over the tile layer "Tiles_1" and the parallax backgrounds behind it: the stage
// set-up puts it one depth in front of that layer, so it covers the layer and everything
// behind it and nothing in front of it. It draws in the room, over the whole room.
class BackDarken : public rt::Instance {
  public:
    void on_draw() override {
        rt::World& w = world();
        rt::Graphics* g = w.graphics();
        if (!g) return;
        double a = darken_alpha(state(w).opt.opt_backgrounds);
        if (a <= 0) return;
        g->set_colour(rt::kBlack);
        g->set_alpha(a);
        g->draw_rectangle(0, 0, w.room_width, w.room_height, false);
        g->set_alpha(1);
    }
};
}  // namespace

void LevelIntro::on_create() {
    GameState& gs = state(world());
    step = 0;
    message = utf8_chars(gs.texts[TextKey::L_MISSION] + " " + gs.stage.mission_no);
    typed = 0;
    charmax = charcurr = 10;
    blink = 1;
    ty = kIntroTop;
    gs.stage.showLives = 0;
}

void LevelIntro::on_step() {
    step += 1;
    if (step < kIntroSlideIn && ty < kIntroRest) ty += 1;
    if (step > kIntroLeave) ty -= 1;
    if (std::fmod(step, kIntroBlink) == 0) blink = -blink;
    charcurr -= 1;
    if (charcurr <= 0 && typed < double(message.size())) {
        typed += 1;
        charcurr = charmax;
    }
    if (ty < kIntroTop) world().destroy(this);
}

std::string LevelIntro::line() const {
    std::u32string out(1, U'>');
    out.append(message, 0, static_cast<size_t>(typed));
    if (blink > 0 || typed < double(message.size())) out += U'[';
    return utf8_text(out);
}

void LevelIntro::on_draw_gui() {
    rt::World& w = world();
    rt::Graphics* g = w.graphics();
    if (!g) return;
    g->set_colour(rt::kBlack);
    g->set_alpha(kIntroBandAlpha);
    g->draw_rectangle(0, -2, state(w).screen.GUI_WIDTH, ty + kIntroBandBelow, false);
    g->set_alpha(1);
    draw_text_double(w, kIntroTextX, ty, line(), kAlignLeft, TextStyle{});
}

double boss_fill(double boss_health_curr, double boss_health_max) {
    if (!(boss_health_max > 0)) return 0;
    double p = std::round(boss_health_curr / boss_health_max * kBossBarLength);
    return std::clamp(p, 0.0, kBossBarLength);
}

std::vector<HudPiece> hud_pieces(const GameState& gs, double alph) {
    const StageState& st = gs.stage;
    const int gw = gs.screen.GUI_WIDTH;
    std::vector<HudPiece> out;
    // Health: left, middle and right cell, each filled while the player has that many hits.
    for (int i = 1; i <= 3; ++i) {
        int frame = (i - 1) + (st.player_hits >= i ? kFullCell : 0);
        out.push_back({kSprHealth, frame, double(gw - kHealthRight + kCellStep * (i - 1)),
                       2 + st.hud_offset, 1, alph});
    }
    const double third_x = gw - kHealthRight + kCellStep * 2;
    if (st.player_hits == 4)
        out.push_back({kSprHealth, kFourthHitMark, third_x, 2 + st.hud_offset, 1, alph});
    if (st.player_hits == 5)
        out.push_back({kSprHealth, kFifthHitMark, third_x, 2 + st.hud_offset, 1, alph});
    // Lives, right to left.
    for (int i = 1; i <= st.max_lives; ++i)
        out.push_back({kSprLives, st.lives >= i ? 0 : 1, double(gw - kLivesRight - kCellStep * i),
                       1 + st.hud_offset, 1, alph});
    // Stars, opaque while the cells and lives fade in.
    for (int i = 1; i <= kStarCount; ++i)
        out.push_back({kSprHudStar, st.stars_hud >= i ? 0 : 1, double(1 + kCellStep * (i - 1)),
                       1 + st.hud_offset, 1, 1});
    // The boss bar, opaque, above the screen until its offset slides it in.
    const double cx = std::round(gw / 2.0), y = 2 + st.boss_hud_offset;
    const double p = boss_fill(st.boss_health_curr, st.boss_health_max);
    out.push_back({kSprHealthBoss, 1, cx - 59, y, double(kBossPieceWidth), 1});
    out.push_back({kSprHealthBoss, 0, cx - 64, y, 1, 1});
    out.push_back({kSprHealthBoss, 2, cx + 56, y, 1, 1});
    if (p > kLowFillMax) {
        out.push_back({kSprHealthBoss, 4, cx - 62, y, (p - 2) / kBossPieceWidth, 1});
        out.push_back({kSprHealthBoss, p == kBossBarLength ? 5 : 6, cx - 64 + p, y, 1, 1});
        out.push_back({kSprHealthBoss, 3, cx - 62, y, 1, 1});
    } else if (p > 0) {
        // An emptied bar shows no fill at all, so it never reads as one a hit or two from
        // the end; a fill of 1 px shows as the smallest one.
        int frame = std::min(kLowFillLast, kLowFillFrames - int(p));
        out.push_back({kSprHealthBoss, frame, cx - 64, y, 1, 1});
    }
    return out;
}

double darken_alpha(double opt_backgrounds) {
    // Options are whole numbers 0 to 4 once loaded; anything else draws as the nearest end.
    if (!(opt_backgrounds < 4)) return 0;
    int i = opt_backgrounds < 0 ? 0 : static_cast<int>(opt_backgrounds);
    return kDarkenAlpha[i];
}

void register_hud_kinds(rt::KindRegistry& kinds) {
    bind<Hud>(kinds, kHud);
    bind<LevelIntro>(kinds, kLevelIntro);
    bind<BackDarken>(kinds, kBackDarken);
}

}  // namespace game
