// The stage's overlays: the HUD's pieces by the stage's state, and, drawn at 1x, the HUD and
// the background darkener's veil.
#include "game/framework/hud.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "game/framework/language.hpp"
#include "game/framework/missions.hpp"
#include "game/framework/save_files.hpp"
#include "game/framework/startup.hpp"
#include "game/framework/state.hpp"
#include "game/kinds.hpp"
#include "game/stage/platforms.hpp"
#include "runtime/room_data.hpp"
#include "support/game_world.hpp"

namespace {

constexpr int kTolerance = 2;  // colour steps of rounding in the blend

// A white room with only the darkener in it, drawn at 1x.
class VeiledRoom {
  public:
    explicit VeiledRoom(double opt_backgrounds) : game_({.drawn = true}) {
        game_.gs.opt.opt_backgrounds = opt_backgrounds;
        rt::RoomData room;
        room.id = 900;
        room.name = "rm_test_veil";
        room.clear_colour = rt::kWhite;
        game_.world().add_room(room);
        EXPECT_TRUE(game_.world().start_room(room.id));
        game_.world().create(game::kBackDarken, 0, 0);
        game_.step();
    }
    // The grey level drawn at (x, y) of the last frame.
    int grey_at(int x, int y) {
        rt::Rgb c{};
        uint8_t a = 0;
        EXPECT_TRUE(game_.headless().pixel(x, y, c, a));
        EXPECT_EQ(c.r, c.g);
        EXPECT_EQ(c.g, c.b);
        return c.r;
    }

  private:
    test::GameWorld game_;
};

TEST(BackDarken, VeilsTheRoomByTheBackgroundOption) {
    struct Case {
        double option;
        double alpha;
    };
    const Case cases[] = {{0, 1}, {1, 0.75}, {2, 0.5}, {3, 0.25}, {4, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option);
        EXPECT_DOUBLE_EQ(game::darken_alpha(c.option), c.alpha);
        VeiledRoom room(c.option);
        const int expected = static_cast<int>(std::lround(255 * (1 - c.alpha)));
        // Corners and the middle: the veil covers the whole room.
        for (auto [x, y] : {std::pair{0, 0}, std::pair{359, 201}, std::pair{180, 101}})
            EXPECT_NEAR(room.grey_at(x, y), expected, kTolerance) << x << "," << y;
    }
}

TEST(BackDarken, OptionsOutsideTheRangeDrawAsTheNearestEnd) {
    EXPECT_DOUBLE_EQ(game::darken_alpha(-1), 1);
    EXPECT_DOUBLE_EQ(game::darken_alpha(7), 0);
    EXPECT_DOUBLE_EQ(game::darken_alpha(std::nan("")), 0);
}

// The pieces of one sprite, in drawing order.
std::vector<game::HudPiece> pieces_of(const std::vector<game::HudPiece>& all, const char* spr) {
    std::vector<game::HudPiece> out;
    for (const game::HudPiece& p : all)
        if (std::string(p.sprite) == spr) out.push_back(p);
    return out;
}

std::vector<int> frames_of(const std::vector<game::HudPiece>& pieces) {
    std::vector<int> out;
    for (const game::HudPiece& p : pieces) out.push_back(p.frame);
    return out;
}

TEST(Hud, HealthCellsAndTheExtraHitMarksByHits) {
    struct Case {
        double hits;
        std::vector<int> frames;  // cells left to right, then the mark over the right one
    };
    const Case cases[] = {
        {0, {0, 1, 2}}, {1, {3, 1, 2}},    {2, {3, 4, 2}},
        {3, {3, 4, 5}}, {4, {3, 4, 5, 6}}, {5, {3, 4, 5, 7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hits);
        game::GameState gs;
        gs.stage.player_hits = c.hits;
        gs.stage.hud_offset = 0;
        auto cells = pieces_of(game::hud_pieces(gs, 0.5), game::kSprHealth);
        EXPECT_EQ(frames_of(cells), c.frames);
        const double xs[] = {323, 334, 345, 345};
        for (size_t i = 0; i < cells.size(); ++i) {
            EXPECT_EQ(cells[i].x, xs[i]);
            EXPECT_EQ(cells[i].y, 2);
            EXPECT_EQ(cells[i].alpha, 0.5);
        }
    }
}

TEST(Hud, LivesAndStarsByCount) {
    struct Case {
        double lives, stars;
        std::vector<int> life_frames, star_frames;
    };
    const Case cases[] = {
        {3, 0, {0, 0, 0}, {1, 1, 1, 1, 1}},
        {2, 3, {0, 0, 1}, {0, 0, 0, 1, 1}},
        {0, 5, {1, 1, 1}, {0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lives);
        game::GameState gs;
        gs.stage.lives = c.lives;
        gs.stage.stars_hud = c.stars;
        gs.stage.hud_offset = -20;
        auto all = game::hud_pieces(gs, 0.25);
        auto lives = pieces_of(all, game::kSprLives);
        auto stars = pieces_of(all, game::kSprHudStar);
        EXPECT_EQ(frames_of(lives), c.life_frames);
        EXPECT_EQ(frames_of(stars), c.star_frames);
        const double life_x[] = {308, 297, 286}, star_x[] = {1, 12, 23, 34, 45};
        for (size_t i = 0; i < lives.size(); ++i) {
            EXPECT_EQ(lives[i].x, life_x[i]);
            EXPECT_EQ(lives[i].y, -19);
            EXPECT_EQ(lives[i].alpha, 0.25);
        }
        // Stars stay opaque while the cells and lives fade in.
        for (size_t i = 0; i < stars.size(); ++i) {
            EXPECT_EQ(stars[i].x, star_x[i]);
            EXPECT_EQ(stars[i].alpha, 1);
        }
    }
}

TEST(Hud, BossBarFillFrames) {
    struct Case {
        double curr, max;
        double fill;
        std::vector<int> frames;  // after the body and the two ends
        std::vector<double> xs;
        double body_scale;  // of the fill's body, 0 when none
    };
    const Case cases[] = {
        {0, 64, 0, {}, {}, 0},  // an emptied bar shows no fill
        {0, 0, 0, {}, {}, 0},   // no boss yet
        {1, 128, 1, {14}, {116}, 0},
        {3, 64, 6, {10}, {116}, 0},
        {7, 128, 7, {9}, {116}, 0},
        {8, 128, 8, {4, 6, 3}, {118, 124, 118}, 6.0 / 11},
        {32, 64, 64, {4, 6, 3}, {118, 180, 118}, 62.0 / 11},
        {64, 64, 128, {4, 5, 3}, {118, 244, 118}, 126.0 / 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fill);
        EXPECT_EQ(game::boss_fill(c.curr, c.max), c.fill);
        game::GameState gs;
        gs.stage.boss_health_curr = c.curr;
        gs.stage.boss_health_max = c.max;
        gs.stage.boss_hud_offset = -20;
        auto bar = pieces_of(game::hud_pieces(gs, 1), game::kSprHealthBoss);
        ASSERT_GE(bar.size(), 3u);
        // The empty bar and its ends, above the screen until it slides in.
        EXPECT_EQ(frames_of({bar.begin(), bar.begin() + 3}), (std::vector<int>{1, 0, 2}));
        EXPECT_EQ(bar[0].x, 121);
        EXPECT_EQ(bar[0].xscale, 11);
        EXPECT_EQ(bar[1].x, 116);
        EXPECT_EQ(bar[2].x, 236);
        EXPECT_EQ(bar[0].y, -18);
        std::vector<game::HudPiece> fill(bar.begin() + 3, bar.end());
        EXPECT_EQ(frames_of(fill), c.frames);
        for (size_t i = 0; i < fill.size() && i < c.xs.size(); ++i) {
            EXPECT_EQ(fill[i].x, c.xs[i]);
        }
        if (c.body_scale > 0) {
            EXPECT_DOUBLE_EQ(fill[0].xscale, c.body_scale);
        }
    }
}

// A white room with a HUD, drawn at 1x.
class HudRoom {
  public:
    explicit HudRoom(bool show_hud, double hits) : game_({.drawn = true}) {
        game_.gs.sw.show_hud = show_hud;
        game_.gs.stage.player_hits = hits;
        game_.gs.stage.hud_offset = 0;
        game_.gs.stage.showLives = 1;
        rt::RoomData room;
        room.id = 901;
        room.name = "rm_test_hud";
        room.clear_colour = rt::kWhite;
        game_.world().add_room(room);
        EXPECT_TRUE(game_.world().start_room(room.id));
        game_.world().create(game::kHud, 0, 0);
        game_.step(30);  // faded in
    }
    rt::Rgb at(int x, int y) {
        rt::Rgb c{};
        uint8_t a = 0;
        EXPECT_TRUE(game_.headless().pixel(x, y, c, a));
        return c;
    }

  private:
    test::GameWorld game_;
};

TEST(Hud, DrawsTheCellsFilledByHitsAndNothingWhenHidden) {
    // The middle of the left cell, and a point of the left cell's black edge.
    const int cx = 323 + 5, cy = 2 + 4, edge_x = 323, edge_y = 2 + 4;
    {
        HudRoom full(true, 3);
        rt::Rgb c = full.at(cx, cy);
        EXPECT_GT(c.g, 150);
        EXPECT_LT(c.r, 150);
        EXPECT_EQ(full.at(edge_x, edge_y).r, 0);
    }
    {
        HudRoom empty(true, 0);
        rt::Rgb c = empty.at(cx, cy);
        EXPECT_LT(c.r + c.g + c.b, 200);
    }
    {
        HudRoom hidden(false, 3);
        rt::Rgb c = hidden.at(cx, cy);
        EXPECT_EQ(c.r + c.g + c.b, 3 * 255);
    }
}

// A bare room with a level intro in it, never drawn: the banner's typing, cursor and slide
// run on its steps alone.
class IntroRoom {
  public:
    IntroRoom(const std::string& mission_text, const std::string& mission_no) {
        game_.gs.texts[game::TextKey::L_MISSION] = mission_text;
        game_.gs.stage.mission_no = mission_no;
        game_.gs.stage.showLives = 1;
        rt::RoomData room;
        room.id = 902;
        room.name = "rm_test_intro";
        game_.world().add_room(room);
        EXPECT_TRUE(game_.world().start_room(room.id));
        game_.world().create(game::kLevelIntro, 0, 0);
    }
    game::LevelIntro* intro() {
        return static_cast<game::LevelIntro*>(game_.world().first(game::kLevelIntro));
    }
    void step(int frames) { game_.step(frames); }
    game::GameState& gs() { return game_.gs; }

  private:
    test::GameWorld game_;
};

TEST(LevelIntro, TypesAFrameEveryTenStepsThenBlinksAndLeavesAtStep221) {
    IntroRoom room("MISSION", "1-2");  // 11 characters
    EXPECT_EQ(room.gs().stage.showLives, 0);
    struct Case {
        int step;
        std::string line;
        double ty;
    };
    const Case cases[] = {
        {1, ">[", -31},
        {9, ">[", -23},
        {10, ">M[", -22},
        {40, ">MISS[", 8},
        {109, ">MISSION 1-[", 8},
        {110, ">MISSION 1-2", 8},  // typed; the cursor is in its dark phase (steps 90 to 119)
        {120, ">MISSION 1-2[", 8},
        {150, ">MISSION 1-2", 8},
        {181, ">MISSION 1-2[", 7},
        {210, ">MISSION 1-2", -22},
        {220, ">MISSION 1-2", -32},
    };
    int at = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        room.step(c.step - at);
        at = c.step;
        ASSERT_NE(room.intro(), nullptr);
        EXPECT_EQ(room.intro()->step, c.step);
        EXPECT_EQ(room.intro()->line(), c.line);
        EXPECT_EQ(room.intro()->ty, c.ty);
    }
    room.step(1);
    EXPECT_EQ(room.intro(), nullptr);
}

TEST(LevelIntro, CountsCharactersNotBytes) {
    IntroRoom room("N\xC3\x94L", "7");  // "NÔL 7": 5 characters, 6 bytes
    room.step(40);
    EXPECT_EQ(room.intro()->line(), ">N\xC3\x94L [");
    room.step(10);
    EXPECT_EQ(room.intro()->typed, 5);
    EXPECT_EQ(room.intro()->line(), ">N\xC3\x94L 7");
}

// The development stage as shipped, played from its start with the dropship's delivery: the
// banner types first, and the HUD's cells arrive with the hero.
TEST(DevStageHud, TheBannerTypesThenTheHudArrivesWithTheHero) {
    test::GameWorld gw({.drawn = true, .world_assets = true});
    game::GameState& gs = gw.gs;
    game::init_saveables(gs);
    game::init_globals(gs);
    game::init_plat_groups(gs);
    game::missions_init(gs);
    gs.texts.dir = GAME_ASSET_DIR "/texts";
    game::set_language_text(gs);
    gs.opt.opt_skill = 1;
    int room = -1;
    for (int id = 0; id < 1000 && room < 0; ++id)
        if (const rt::RoomData* r = gw.world().room_data(id); r && r->name == "rm_dev_stage")
            room = id;
    ASSERT_GE(room, 0);
    ASSERT_TRUE(gw.world().start_room(room));
    auto at = [&](int x, int y) {
        rt::Rgb c{};
        uint8_t a = 0;
        EXPECT_TRUE(gw.headless().pixel(x, y, c, a));
        return c;
    };
    auto green = [](rt::Rgb c) { return c.g > 150 && c.r < 150; };
    const int cell_x = 323 + 5, cell_y = 2 + 4;  // middle of the left health cell
    gw.step(75);
    EXPECT_EQ(gs.stage.showLives, 0);
    EXPECT_FALSE(green(at(cell_x, cell_y)));
    bool banner_text = false;  // the ">" in white, 4 px from the left, at the banner's rest
    for (int y = 8; y < 24; ++y)
        for (int x = 4; x < 20; ++x) banner_text |= at(x, y).r > 200 && at(x, y).b > 200;
    EXPECT_TRUE(banner_text);
    gw.step(300);
    EXPECT_EQ(gs.stage.showLives, 1);
    EXPECT_EQ(gw.world().first(game::kLevelIntro), nullptr);
    EXPECT_TRUE(green(at(cell_x, cell_y)));
}

}  // namespace
