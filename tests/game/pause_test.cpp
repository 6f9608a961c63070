// The pause screen over a stage: what freezes and what keeps running, the picture under its
// veil, resuming without a jump or a new pause, when no pause is taken, the menus' state given
// back, and pads while paused; the level popups under the pause.
#include "game/frontend/pause.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "game/enemies/enemy_base.hpp"
#include "game/framework/hud.hpp"
#include "game/framework/language.hpp"
#include "game/framework/missions.hpp"
#include "game/framework/save_files.hpp"
#include "game/framework/sound.hpp"
#include "game/framework/stage_end.hpp"
#include "game/framework/startup.hpp"
#include "game/framework/state.hpp"
#include "game/frontend/menu.hpp"
#include "game/frontend/popups.hpp"
#include "game/kinds.hpp"
#include "game/player/player.hpp"
#include "game/player/player_target.hpp"
#include "game/stage/platforms.hpp"
#include "runtime/room_loader.hpp"
#include "support/game_world.hpp"
#include "support/menu_room.hpp"
#include "support/temp_dir.hpp"

namespace {

// An enemy that counts its steps and the firings of an alarm it re-arms, far off the view.
constexpr rt::KindId kTicker = 9950;
constexpr int kTickerPeriod = 5;
constexpr double kTickerX = 1200, kTickerY = 40;
class Ticker : public game::EnemyParent {
  public:
    int steps = 0, alarms = 0;
    void on_create() override { alarm[0] = kTickerPeriod; }
    void on_step() override { ++steps; }
    void on_alarm(int) override {
        ++alarms;
        alarm[0] = kTickerPeriod;
    }
};

// Frames the stage runs before a test starts: the hero stands at the start and the HUD is in.
constexpr int kSettleFrames = 40;
// A tile layer drawn in front of every instance; the test fills a block of it in the view's
// lower right, clear of the HUD, "PAUSED" and the menu's rows.
constexpr int kFrontDepth = -20000;
constexpr double kFrontLeft = 280, kFrontTop = 160;  // GUI pixels
constexpr int kFrontColumns = 6, kFrontRows = 4;

rt::PlacedInstance placed(const std::string& kind, double x, double y, int id) {
    rt::PlacedInstance p;
    p.kind = kind;
    p.x = x;
    p.y = y;
    p.object_id = id;
    return p;
}

// The development stage's copy, with the ticker, the touch controls and, on request, a tile
// layer in front of everything, entered at skill 1 with the hero delivered at once.
struct PauseStage {
    test::TempDir dir;
    test::GameWorld g;
    game::GameState& gs = g.gs;

    explicit PauseStage(bool drawn, bool front_layer = false, bool settle = true)
        : g({.test_kinds =
                 [](rt::KindRegistry& k) {
                     k.add<Ticker>(kTicker, "pause_test_ticker", game::kEnemyParent);
                 },
             .drawn = drawn}) {
        game::init_saveables(gs);
        game::init_globals(gs);
        game::init_plat_groups(gs);
        game::missions_init(gs);
        gs.opt.opt_skill = 1;
        gs.sw.insta_start = true;
        test::use_language(gs, 1);
        rt::RoomData room;
        std::vector<rt::RoomMessage> problems;
        EXPECT_TRUE(rt::load_room_file(GAME_SOURCE_DIR "/tests/fixtures/replay/rm_replay_stage.tmj",
                                       room, problems));
        for (const rt::RoomMessage& m : problems) ADD_FAILURE() << m.text();
        for (rt::RoomLayer& l : room.layers) {
            if (l.type != rt::RoomLayer::Type::Instances) continue;
            l.instances.push_back(placed("pause_test_ticker", kTickerX, kTickerY, 90001));
            l.instances.push_back(placed("mobilecontrols", 0, 0, 90002));
            break;
        }
        if (front_layer) {
            rt::RoomLayer front;
            front.type = rt::RoomLayer::Type::Tiles;
            front.name = "Front";
            front.depth = kFrontDepth;
            front.tileset_sprite = "spr_dev_platform";
            front.columns = room.width / front.tile_w;
            front.rows = room.height / front.tile_h;
            front.tiles.resize(static_cast<size_t>(front.columns) * front.rows);
            room.layers.push_back(front);
        }
        world().add_room(room);
        EXPECT_TRUE(world().start_room(room.id));
        if (settle) g.step(kSettleFrames);
    }

    rt::World& world() { return g.world(); }
    Ticker* ticker() { return static_cast<Ticker*>(first_any(kTicker)); }
    // The first instance of `kind`, in play or not.
    rt::Instance* first_any(rt::KindId kind) {
        if (rt::Instance* i = world().first(kind)) return i;
        const std::vector<rt::Instance*> off = world().inactive(kind);
        return off.empty() ? nullptr : off.front();
    }
    bool paused() { return world().any(game::kPause); }
    // A key held for one frame, then let go for one.
    void tap(int key) {
        g.headless().hold(key);
        g.step();
        g.headless().release(key);
        g.step();
    }
    void pause() { tap(rt::vk::kEscape); }
    // RESUME, the pause menu's first row, chosen with the jump key.
    void resume() { tap(static_cast<int>(gs.opt.opt_key_jump)); }
    rt::Rgb pixel(int x, int y) {
        rt::Rgb c{};
        uint8_t a = 0;
        EXPECT_TRUE(g.headless().pixel(x, y, c, a));
        return c;
    }
};

// Frames the obstacle clock has counted in its cycle (its steps times its period and the
// frames into the current step), so a difference tells how many game-control frames ran.
int clock_frames(const game::GameState& gs) {
    const double period = gs.stage.obstacle_next_max;
    const double cycle = (gs.stage.obstacle_step_max + 1) * period;
    const double f = gs.stage.obstacle_step * period + (period - gs.stage.obstacle_next);
    return static_cast<int>(std::fmod(f + cycle, cycle));
}
int clock_since(const game::GameState& gs, int before) {
    const int cycle =
        static_cast<int>((gs.stage.obstacle_step_max + 1) * gs.stage.obstacle_next_max);
    return (clock_frames(gs) - before + cycle) % cycle;
}

// Whether every channel of `got` is within one of `want` (a half-black veil rounds either way).
bool near(rt::Rgb got, rt::Rgb want) {
    auto close = [](int a, int b) { return a - b <= 1 && b - a <= 1; };
    return close(got.r, want.r) && close(got.g, want.g) && close(got.b, want.b);
}
rt::Rgb veiled(rt::Rgb c) {
    return {static_cast<uint8_t>(c.r / 2), static_cast<uint8_t>(c.g / 2),
            static_cast<uint8_t>(c.b / 2)};
}
std::string text(rt::Rgb c) {
    return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b);
}

TEST(Pause, FreezesThePlayAndKeepsTheLockoutsTouchControlsAndPadWatcherRunning) {
    PauseStage s(false);
    Ticker* t = s.ticker();
    ASSERT_NE(t, nullptr);
    s.pause();
    ASSERT_TRUE(s.paused());
    EXPECT_EQ(s.gs.menu.MENU_TYPE, game::MENU_TYPE_PAUSE);
    auto* menu = static_cast<game::Menu*>(s.world().first(game::kPauseMenu));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->pause_menu, 1);
    EXPECT_EQ(menu->depth, game::kMenuDepth);

    struct Running {
        rt::KindId kind;
        const char* what;
        bool runs;
    } kinds[] = {
        {game::kSfxControl, "sound lockouts", true},
        {game::kMobileControls, "touch controls", true},
        {game::kJoypadController, "gamepad watcher", true},
        {game::kGameControl, "game control", false},
        {game::kHud, "HUD", false},
        {game::kPlayer, "hero", false},
        {game::kEnemyParent, "enemies", false},
        {game::kEnemyPointersDraw, "pointers", false},
    };
    for (const Running& k : kinds) {
        EXPECT_EQ(s.world().any(k.kind), k.runs) << k.what;
        if (!k.runs) {
            EXPECT_NE(s.first_any(k.kind), nullptr) << k.what << " kept";
        }
    }

    const int steps = t->steps, alarms = t->alarms, clock = clock_frames(s.gs);
    // A lockout runs out while paused, so a menu move sounds.
    s.gs.sound.sfx_playing[game::SFX_MENU_MOVE] = 50;
    s.g.step(200);
    EXPECT_EQ(s.gs.sound.sfx_playing[game::SFX_MENU_MOVE], 0);
    s.tap(static_cast<int>(s.gs.opt.opt_key_down));
    EXPECT_EQ(s.gs.menu.OPT, 1);
    EXPECT_GT(s.gs.sound.sfx_playing[game::SFX_MENU_MOVE], 0) << "the move sounded";
    EXPECT_EQ(t->steps, steps);
    EXPECT_EQ(t->alarms, alarms);
    EXPECT_EQ(clock_frames(s.gs), clock);

    s.tap(static_cast<int>(s.gs.opt.opt_key_up));
    s.resume();
    EXPECT_FALSE(s.paused());
    EXPECT_FALSE(s.world().any(game::kPauseMenu));
    for (const Running& k : kinds) EXPECT_TRUE(s.world().any(k.kind)) << k.what << " back";
    const int resumed = clock_frames(s.gs);
    s.g.step(kTickerPeriod * 4);
    EXPECT_GT(t->steps, steps);
    EXPECT_GE(t->alarms, alarms + 3) << "the alarm goes on where it stood";
    EXPECT_EQ(clock_since(s.gs, resumed), kTickerPeriod * 4);
}

TEST(Pause, ThePictureLiesUnderTheVeilInFrontOfEveryLayerWithoutTheHud) {
    PauseStage s(true, true);
    ASSERT_EQ(s.gs.stage.showLives, 1);
    // The platform tile over a block of the front layer where the view now shows it.
    const rt::View v = s.world().view;
    rt::TileLayerState* front = s.world().tile_layer("Front");
    ASSERT_NE(front, nullptr);
    const int c0 = static_cast<int>((v.x + kFrontLeft) / front->tile_w);
    const int r0 = static_cast<int>((v.y + kFrontTop) / front->tile_h);
    for (int r = r0; r < r0 + kFrontRows; ++r)
        for (int c = c0; c < c0 + kFrontColumns; ++c)
            front->tiles[static_cast<size_t>(r) * front->columns + c] = 0;
    s.g.step();
    // In play: the room's clear colour, the front layer's tile, and a pixel that the HUD's
    // first piece paints.
    struct Point {
        const char* what;
        int x, y;
    };
    const int front_x = static_cast<int>(kFrontLeft) + 2 * front->tile_w + 3;
    const int front_y = static_cast<int>(kFrontTop) + front->tile_h + 3;
    const std::vector<game::HudPiece> hud = game::hud_pieces(s.gs, 1);
    ASSERT_FALSE(hud.empty());
    const rt::Rgb sky = s.world().clear_colour;
    Point hud_px{"HUD", -1, -1};
    for (int y = 0; y < 8 && hud_px.x < 0; ++y)
        for (int x = 0; x < 8 && hud_px.x < 0; ++x) {
            const int px = static_cast<int>(hud.front().x) + x,
                      py = static_cast<int>(hud.front().y) + y;
            if (!near(s.pixel(px, py), sky) && !near(s.pixel(px, py), {0, 0, 0}))
                hud_px = {"HUD", px, py};
        }
    ASSERT_GE(hud_px.x, 0) << "the HUD shows in play";
    const rt::Rgb tile = s.pixel(front_x, front_y);
    ASSERT_FALSE(near(tile, sky)) << "the front layer shows in play";

    s.pause();
    s.g.step();
    struct Want {
        Point at;
        rt::Rgb colour;
    } wants[] = {
        {{"front layer", front_x, front_y}, veiled(tile)},
        {hud_px, veiled(sky)},
    };
    for (const Want& w : wants)
        EXPECT_TRUE(near(s.pixel(w.at.x, w.at.y), w.colour))
            << w.at.what << ": " << text(s.pixel(w.at.x, w.at.y)) << " want " << text(w.colour);
    // "PAUSED" in the menu's highlight over the row band at y 64.
    bool word = false;
    for (int x = 150; x < 210 && !word; ++x)
        for (int y = 64; y < 72 && !word; ++y) word = s.pixel(x, y) == s.gs.col_menu_hi;
    EXPECT_TRUE(word);
    s.resume();
    EXPECT_TRUE(front->visible) << "the front layer is back";
}

TEST(Pause, EachPauseTakesANewPictureAndFreesTheLastOne) {
    PauseStage s(true);
    auto pictures = [&] {
        int n = 0;
        for (const auto& [id, info] : s.world().sprites().all())
            n += info.name.rfind("__room_picture_", 0) == 0;
        return n;
    };
    EXPECT_EQ(s.gs.pause_screenshot, rt::kNone);
    for (int round = 0; round < 3; ++round) {
        s.pause();
        ASSERT_TRUE(s.paused()) << round;
        const rt::SpriteInfo* info = s.world().sprites().get(s.gs.pause_screenshot);
        ASSERT_NE(info, nullptr) << round;
        EXPECT_EQ(info->width, s.g.graphics()->display_surface_width());
        EXPECT_DOUBLE_EQ(s.gs.pause_xscale, s.world().view.w / info->width);
        EXPECT_DOUBLE_EQ(s.gs.pause_yscale, s.world().view.h / info->height);
        EXPECT_EQ(pictures(), 1) << round;
        const rt::SpriteId kept = s.gs.pause_screenshot;
        s.resume();
        EXPECT_EQ(s.gs.pause_screenshot, kept) << "kept after resuming";
        EXPECT_EQ(pictures(), 1) << round;
    }
}

TEST(Pause, APictureThatCannotBeMadeGivesThePauseOverBlackSaidOnce) {
    // Frames stepped without drawing: the renderer holds no room layer to copy.
    PauseStage s(true, false, false);
    auto undrawn = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            s.world().frame(false);
            s.g.headless().input().begin_frame();
        }
    };
    auto tap_undrawn = [&](int key) {
        s.g.headless().hold(key);
        undrawn(1);
        s.g.headless().release(key);
        undrawn(1);
    };
    undrawn(kSettleFrames);
    for (int round = 0; round < 2; ++round) {
        tap_undrawn(rt::vk::kEscape);
        ASSERT_TRUE(s.paused()) << round;
        EXPECT_EQ(s.gs.pause_screenshot, rt::kNone);
        tap_undrawn(static_cast<int>(s.gs.opt.opt_key_jump));
        ASSERT_FALSE(s.paused()) << round;
    }
    tap_undrawn(rt::vk::kEscape);
    size_t said = 0;
    for (const std::string& m : s.g.messages) said += m.find("pause") != std::string::npos;
    EXPECT_EQ(said, 1u);
    s.g.step();
    EXPECT_EQ(s.pixel(20, 180), (rt::Rgb{0, 0, 0}));
    EXPECT_EQ(s.pixel(340, 20), (rt::Rgb{0, 0, 0}));
}

TEST(Pause, ResumingWithKeysHeldNeitherJumpsNorPausesAgain) {
    PauseStage s(false);
    const int jump = static_cast<int>(s.gs.opt.opt_key_jump);
    s.pause();
    ASSERT_TRUE(s.paused());
    // Escape held down into the play again, and the jump key that chose RESUME kept down.
    s.g.headless().hold(rt::vk::kEscape);
    s.g.headless().hold(jump);
    s.g.step();
    ASSERT_FALSE(s.paused());
    auto* hero = game::find_player_on_foot(s.world());
    ASSERT_NE(hero, nullptr);
    const double y = hero->y;
    const int clock = clock_frames(s.gs);
    s.g.step(30);
    EXPECT_FALSE(s.paused()) << "a held pause key pauses once";
    EXPECT_EQ(hero->y, y) << "the held jump key does not jump";
    EXPECT_EQ(hero->body.mode, game::MODE_WALK);
    EXPECT_EQ(clock_since(s.gs, clock), 30)
        << "the held key leaves the game control's frames whole";
    s.g.headless().release(jump);
    s.g.step();
    s.g.headless().hold(jump);
    s.g.step(3);
    EXPECT_LT(hero->y, y) << "a new press jumps";
    s.g.headless().release(jump);
    s.g.headless().release(rt::vk::kEscape);
    s.g.step();
    s.pause();
    EXPECT_TRUE(s.paused()) << "a fresh press pauses";
}

TEST(Pause, RestartingFromThePauseNeedsAFreshPressToPauseTheNewStage) {
    struct Case {
        const char* what;
        bool held_through;  // Escape kept down from the pause into the new stage
    } cases[] = {{"pressed on the new stage's first frame", false},
                 {"held into the new stage", true}};
    for (const Case& c : cases) {
        PauseStage s(false);
        s.pause();
        ASSERT_TRUE(s.paused()) << c.what;
        s.tap(static_cast<int>(s.gs.opt.opt_key_down));
        if (c.held_through) s.g.headless().hold(rt::vk::kEscape);
        s.resume();  // the jump key chooses RESTART STAGE
        int frames = 0;
        while (s.paused() && frames < 60) {
            s.g.step();
            ++frames;
        }
        ASSERT_FALSE(s.paused()) << c.what << ": the room changed";
        if (c.held_through) {
            s.g.step(10);
            EXPECT_FALSE(s.paused()) << c.what;
            s.g.headless().release(rt::vk::kEscape);
            s.g.step();
        }
        s.pause();
        EXPECT_TRUE(s.paused()) << c.what;
    }
}

TEST(Pause, NoPauseOnceTheStageIsClearedOrALeavingFadeBegan) {
    struct Case {
        const char* what;
        std::function<void(PauseStage&)> setup;
    } cases[] = {
        {"stage cleared",
         [](PauseStage& s) {
             for (rt::Instance* e : s.world().all(game::kEnemyParent)) s.world().destroy(e);
             s.g.step(2);
             ASSERT_EQ(s.gs.stage.level_cleared, 1);
         }},
        {"leaving fade", [](PauseStage& s) { game::fade_to(s.world(), s.world().room()); }},
        {"owed pause while leaving",
         [](PauseStage& s) {
             game::fade_to(s.world(), s.world().room());
             s.gs.stage.activate_pause = 1;
         }},
    };
    for (const Case& c : cases) {
        PauseStage s(false);
        c.setup(s);
        const int clock = clock_frames(s.gs);
        s.pause();
        EXPECT_FALSE(s.paused()) << c.what;
        EXPECT_EQ(clock_since(s.gs, clock), 2) << c.what << ": the frames go on";
    }
}

TEST(Pause, GivesTheMenusStateBackToAPopupMenuOpenBeforeIt) {
    PauseStage s(false);
    // A game-over popup's menu with its cursor on its second row.
    s.gs.menu.MENU_TYPE = game::MENU_TYPE_GAME_OVER;
    s.gs.menu.MENU = 0;
    s.gs.menu.OPT = 0;
    auto* popup_menu = s.world().create_as<game::Menu>(game::kLevelMenu, 0, 0);
    ASSERT_NE(popup_menu, nullptr);
    s.g.step(2);
    s.tap(static_cast<int>(s.gs.opt.opt_key_down));
    ASSERT_EQ(s.gs.menu.OPT, 1);
    const game::MenuLayout before = game::menu_layout(*popup_menu, true);

    s.pause();
    ASSERT_TRUE(s.paused());
    EXPECT_FALSE(static_cast<rt::Instance*>(popup_menu)->active())
        << "the popup's menu is frozen with the rest";
    EXPECT_EQ(s.gs.menu.MENU_TYPE, game::MENU_TYPE_PAUSE);
    EXPECT_EQ(s.gs.menu.OPT, 0);
    s.resume();
    ASSERT_FALSE(s.paused());
    EXPECT_EQ(s.gs.menu.MENU_TYPE, game::MENU_TYPE_GAME_OVER);
    EXPECT_EQ(s.gs.menu.MENU, 0);
    EXPECT_EQ(s.gs.menu.OPT, 1);
    const game::MenuLayout after = game::menu_layout(*popup_menu, true);
    ASSERT_EQ(after.rows.size(), before.rows.size());
    for (size_t i = 0; i < after.rows.size(); ++i) {
        EXPECT_EQ(after.rows[i].x, before.rows[i].x) << i;
        EXPECT_EQ(after.rows[i].y, before.rows[i].y) << i;
        EXPECT_EQ(after.rows[i].colour, before.rows[i].colour) << i;
    }
}

TEST(Pause, PadsAreFollowedWhilePausedAndAPadPluggedInDrivesTheMenu) {
    PauseStage s(false);
    rt::Input& in = s.g.headless().input();
    in.sim_pad_connect(0);
    s.g.step();
    ASSERT_EQ(s.gs.input.joy_pad, 0);
    in.sim_pad_button(0, rt::gp::kStart, true);
    s.g.step();
    in.sim_pad_button(0, rt::gp::kStart, false);
    s.g.step();
    ASSERT_TRUE(s.paused()) << "Start pauses";

    in.sim_pad_disconnect(0);
    s.g.step();
    EXPECT_EQ(s.gs.input.joy_pad, -1);
    EXPECT_EQ(s.gs.stage.activate_pause, 0) << "lost while paused owes nothing";
    in.sim_pad_connect(1);
    s.g.step();
    EXPECT_EQ(s.gs.input.joy_pad, 1);
    auto press = [&](int button) {
        in.sim_pad_button(1, button, true);
        s.g.step();
        in.sim_pad_button(1, button, false);
        s.g.step();
    };
    press(rt::gp::kPadD);
    EXPECT_EQ(s.gs.menu.OPT, 1) << "the new pad moves the cursor";
    press(rt::gp::kPadU);
    press(static_cast<int>(s.gs.opt.opt_joy_jump));
    EXPECT_FALSE(s.paused()) << "and chooses RESUME";
    s.g.step(5);
    EXPECT_FALSE(s.paused()) << "no pause owed after resuming";

    in.sim_pad_disconnect(1);
    s.g.step();
    EXPECT_TRUE(s.paused()) << "losing the pad in play pauses";
}

// Frames from a popup's making to its waiting (widening 42, opening 20), and a few more; the
// frames its menu then needs before it takes input; where the band's body is probed (its
// message lines' rows, clear of the pause's menu in the middle and of "PAUSED").
constexpr int kPopupOpenFrames = 42 + 20 + 3;
constexpr int kMenuReadyFrames = 2;
constexpr int kBandProbeTop = 100, kBandProbeBottom = 132, kBandProbeLeft = 10,
              kBandProbeRight = 120;

TEST(Pause, AStartPopupIsHiddenWhilePausedAndCarriesOnWhereItWas) {
    PauseStage s(true);
    game::Popup* p = game::popup_init_start(s.world());
    ASSERT_NE(p, nullptr);
    const rt::Handle h = p->id;
    s.g.step(kPopupOpenFrames);
    ASSERT_EQ(p->mode, game::MODE_WAIT);
    // Points of the band's body, counted where the stage's sky shows through (veiled or not).
    const rt::Rgb sky = s.world().clear_colour;
    auto count = [&s](rt::Rgb want) {
        int n = 0;
        for (int y = kBandProbeTop; y < kBandProbeBottom; y += 3)
            for (int x = kBandProbeLeft; x < kBandProbeRight; x += 7)
                if (near(s.pixel(x, y), want)) ++n;
        return n;
    };
    EXPECT_EQ(count(sky), 0) << "the open band covers the sky in play";
    s.pause();
    ASSERT_TRUE(s.paused());
    const double step = p->step, width = p->width, height = p->height;
    const int mode = p->mode;
    s.g.step(30);
    EXPECT_FALSE(p->active());
    EXPECT_EQ(p->step, step);
    EXPECT_EQ(p->mode, mode);
    // Under the pause only the veiled picture of the stage shows there: no band over it.
    EXPECT_GT(count(veiled(sky)), 0) << "the band is hidden while paused";
    s.resume();
    ASSERT_FALSE(s.paused());
    ASSERT_NE(s.world().find(h), nullptr);
    EXPECT_EQ(p->mode, mode);
    EXPECT_EQ(p->width, width);
    EXPECT_EQ(p->height, height);
    EXPECT_LE(p->step - step, 3) << "the popup carries on from where it was";
}

TEST(Pause, AGameOverPopupsMenuIsIntactAfterAPause) {
    PauseStage s(false);
    game::Popup* p = game::popup_init_gameover(s.world());
    ASSERT_NE(p, nullptr);
    s.g.step(kPopupOpenFrames);
    auto* menu = static_cast<game::Menu*>(s.world().find(p->menu_id));
    ASSERT_NE(menu, nullptr);
    s.g.step(kMenuReadyFrames);
    s.tap(static_cast<int>(s.gs.opt.opt_key_down));
    ASSERT_EQ(s.gs.menu.OPT, 1);
    const game::MenuLayout before = game::menu_layout(*menu, true);
    s.pause();
    ASSERT_TRUE(s.paused());
    s.resume();
    ASSERT_FALSE(s.paused());
    ASSERT_EQ(s.world().find(p->menu_id), menu);
    EXPECT_EQ(s.gs.menu.MENU_TYPE, game::MENU_TYPE_GAME_OVER);
    EXPECT_EQ(s.gs.menu.OPT, 1);
    const game::MenuLayout after = game::menu_layout(*menu, true);
    ASSERT_EQ(after.rows.size(), before.rows.size());
    for (size_t i = 0; i < after.rows.size(); ++i) {
        EXPECT_EQ(after.rows[i].y, before.rows[i].y) << i;
        EXPECT_EQ(after.rows[i].colour, before.rows[i].colour) << i;
    }
    ASSERT_EQ(after.cursors.size(), before.cursors.size());
    for (size_t i = 0; i < after.cursors.size(); ++i)
        EXPECT_EQ(after.cursors[i].y, before.cursors[i].y) << "the cursor on its row";
}

}  // namespace
