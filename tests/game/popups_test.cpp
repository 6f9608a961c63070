// The level popups: the band's life, its layout, the stars, the three makers and the messages.
#include "game/frontend/popups.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "game/framework/language.hpp"
#include "game/framework/missions.hpp"
#include "game/framework/state.hpp"
#include "game/framework/text.hpp"
#include "game/frontend/menu.hpp"
#include "game/frontend/menu_tables.hpp"
#include "game/kinds.hpp"
#include "runtime/room_data.hpp"
#include "support/game_world.hpp"

namespace {

using game::Popup;

// An empty room in the language asked for, the mission table filled.
struct PopupWorld {
    test::GameWorld g{{.built_sprites = true, .world_assets = true}};

    explicit PopupWorld(double language = 1, const char* room_name = "rm_popup_test") {
        game::GameState& gs = g.gs;
        gs.texts.dir = GAME_ASSET_DIR "/texts";
        gs.opt.opt_language = language;
        game::set_language_text(gs);
        game::missions_init(gs);
        rt::RoomData room;
        room.id = 500;
        room.name = room_name;
        g.world().add_room(room);
        g.world().goto_room(500);
        g.step();
    }
    rt::World& world() { return g.world(); }
    game::GameState& gs() { return g.gs; }
    Popup* popup() { return static_cast<Popup*>(world().first(game::kPopup)); }
    game::Menu* menu() { return static_cast<game::Menu*>(world().first(game::kLevelMenu)); }
    std::vector<game::LevelEndStar*> stars() {
        std::vector<game::LevelEndStar*> out;
        for (rt::Instance* i : world().all(game::kLevelEndStar))
            out.push_back(static_cast<game::LevelEndStar*>(i));
        return out;
    }
    // Steps until the popup is open and waiting; returns the steps taken.
    int open() {
        int n = 0;
        while (popup() && popup()->mode != game::MODE_WAIT && n < 200) {
            g.step();
            ++n;
        }
        return n;
    }
    void stage(double mission, double stage, double prev_finished = 0) {
        gs().stage.curr_mission = mission;
        gs().stage.curr_stage = stage;
        gs().stage.prevFinished = prev_finished;
    }
};

// --- The band ---------------------------------------------------------------------------------

TEST(PopupBand, FramesOfEachMoveThenGone) {
    PopupWorld w;
    Popup* p = game::popup_init_start(w.world());
    ASSERT_NE(p, nullptr);
    const rt::Handle h = p->id;
    // Frames in which the band widens, opens, waits, closes and narrows (the last one removes it).
    int widen = 0, open = 0, wait = 0, close = 0, narrow = 0;
    for (int guard = 0; guard < 1000; ++guard) {
        const double width = p->width, height = p->height, waits = p->wait_step;
        const int mode = p->mode;
        w.g.step();
        if (!w.world().exists(h)) {
            EXPECT_EQ(mode, game::MODE_DISAPPEAR);
            ++narrow;
            break;
        }
        p = w.popup();
        widen += p->width > width;
        open += p->height > height;
        wait += p->wait_step < waits;
        close += p->height < height;
        narrow += p->width < width;
    }
    EXPECT_FALSE(w.world().exists(h));
    EXPECT_EQ(widen, 42);
    EXPECT_EQ(open, 20);
    EXPECT_EQ(wait, 120);
    EXPECT_EQ(close, 20);
    EXPECT_EQ(narrow, 39);
    EXPECT_EQ(w.world().count(game::kOptionsDummy), 0) << "its option holder goes with it";
}

TEST(PopupBand, WaitZeroWithoutMenuNeverCloses) {
    PopupWorld w;
    Popup* p = game::popup_init_start(w.world());
    p->wait_step = 0;
    w.g.step(2000);
    ASSERT_NE(w.popup(), nullptr);
    EXPECT_EQ(w.popup()->mode, game::MODE_WAIT);
    EXPECT_EQ(w.popup()->height, game::kPopupHeightMax);
}

TEST(PopupBand, EdgesByOffset) {
    struct Case {
        double offy, top, bottom;
    } cases[] = {{0, 66, 136}, {-54, 12, 82}};
    for (const Case& c : cases) {
        PopupWorld w;
        Popup* p = game::popup_init_start(w.world());
        p->offy = c.offy;
        w.open();
        const game::PopupLayout l = game::popup_layout(*w.popup());
        EXPECT_EQ(l.top, c.top) << c.offy;
        EXPECT_EQ(l.bottom, c.bottom) << c.offy;
        EXPECT_EQ((l.top + l.bottom) / 2, c.offy == 0 ? 101 : 47) << c.offy;
    }
}

TEST(PopupBand, TitleAndLineAlphaByHeight) {
    struct Case {
        double height, title, line;  // a line at text_y 22
    } cases[] = {
        {10, 0, 0},         {22, 0, 0},           {30, 0, 8.0 / 38},
        {40, 0, 18.0 / 38}, {50, 0.5, 28.0 / 38}, {60, 1, 1},
    };
    for (const Case& c : cases) {
        PopupWorld w;
        Popup* p = game::popup_init_start(w.world());
        p->mode = game::MODE_WAIT;
        p->wait_step = 0;
        p->height = c.height;
        w.g.step();
        EXPECT_NEAR(p->main_alpha, c.title, 1e-9) << c.height;
        ASSERT_FALSE(p->lines.empty());
        EXPECT_EQ(p->lines[0].y, 22);
        EXPECT_NEAR(p->lines[0].alpha, c.line, 1e-9) << c.height;
    }
}

TEST(PopupBand, TitleFontAndPlaceByText) {
    struct Case {
        const char* text;
        bool small;
        double scale, y;  // y below the band's top
        double x;
    } cases[] = {
        {"CLEAR_", false, 3, 6, 0},           {"FAILED", false, 3, 6, 0},
        {"MISSION 2.5", true, 3, 6, -3},      {"BUDDUGOLIAETH_", true, 2.4, 10, -3},
        {"LEFEL Y BÒS 3", true, 2.5, 10, -3},
    };
    for (const Case& c : cases) {
        PopupWorld w;
        Popup* p = game::popup_init_start(w.world());
        p->main_text = c.text;
        w.open();
        const game::PopupLayout l = game::popup_layout(*p);
        EXPECT_EQ(l.title_small, c.small) << c.text;
        EXPECT_EQ(l.title_scale, c.scale) << c.text;
        ASSERT_FALSE(l.title.glyphs.empty()) << c.text;
        const game::TextGlyph& g0 = l.title.glyphs.front();
        EXPECT_EQ(g0.yscale, c.scale) << c.text;
        EXPECT_EQ(g0.y, l.top + c.y) << c.text;
        EXPECT_EQ(g0.sheet, c.small ? game::TextSheet::kFontSmall : game::TextSheet::kFont8x8)
            << c.text;
    }
}

TEST(PopupBand, MenuOnTheFirstWaitingFrameWithTheOffset) {
    PopupWorld w;
    w.stage(3, 9, 1);
    Popup* p = game::popup_init_clear(w.world());
    ASSERT_NE(p, nullptr);
    while (p->mode != game::MODE_WAIT) {
        EXPECT_EQ(w.menu(), nullptr);
        w.g.step();
    }
    EXPECT_EQ(w.menu(), nullptr) << "the band has just opened";
    w.g.step();
    ASSERT_NE(w.menu(), nullptr);
    EXPECT_EQ(w.world().count(game::kLevelMenu), 1);
    EXPECT_EQ(w.menu()->offy, -54);
    EXPECT_EQ(w.gs().menu.MENU_TYPE, game::MENU_TYPE_CLEAR);
    EXPECT_EQ(w.gs().menu.MENU, 0);
    EXPECT_EQ(w.gs().menu.OPT, 0);
    w.g.step(100);
    EXPECT_EQ(w.world().count(game::kLevelMenu), 1) << "made once";
}

// --- The stars --------------------------------------------------------------------------------

TEST(PopupStars, ArriveInTurnGlideAndLightUpToTheStars) {
    for (double won : {0.0, 3.0, 5.0}) {
        PopupWorld w;
        w.stage(2, 4);
        w.gs().stage.stars = won;
        Popup* p = game::popup_init_clear(w.world());
        w.open();
        const double wait_start = p->mode_wait_start;
        std::vector<double> born;                  // the popup's step when each star appeared
        std::map<rt::Handle, int> birth, arrival;  // frames of the test
        for (int f = 0; f < 120; ++f) {
            w.g.step();
            for (game::LevelEndStar* s : w.stars()) {
                if (!birth.count(s->id)) {
                    birth[s->id] = f;
                    born.push_back(p->step);
                }
                if (!arrival.count(s->id) && s->x == s->tx) arrival[s->id] = f;
            }
        }
        const std::vector<game::LevelEndStar*> stars = w.stars();
        ASSERT_EQ(stars.size(), 5u) << won;
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(born[i], wait_start + 10 * (i + 1)) << won << " star " << i;
            EXPECT_EQ(stars[i]->tx, 9 + 18 * i);
            EXPECT_EQ(stars[i]->x, stars[i]->tx);
            EXPECT_EQ(stars[i]->y, 103);
            EXPECT_EQ(stars[i]->depth, p->depth - (i + 1));
            const int frames = arrival[stars[i]->id] - birth[stars[i]->id];
            EXPECT_TRUE(frames == 8 || frames == 9) << won << " star " << i << ": " << frames;
            const bool lit = i < won;
            EXPECT_EQ(stars[i]->anim, lit ? 1 : 0);
            EXPECT_EQ(stars[i]->image_index, lit ? game::kStarLitFrame : 0) << won << " " << i;
        }
    }
}

TEST(PopupStars, AWonStarTakesFiftyTwoFramesToLightUp) {
    PopupWorld w;
    game::LevelEndStar* s =
        w.world().create_as<game::LevelEndStar>(game::kLevelEndStar, -100, -100);
    s->tx = 9;
    s->ty = 103;
    s->anim = 1;
    int arrived = -1, lit = -1;
    for (int f = 1; f < 100 && lit < 0; ++f) {
        w.g.step();
        if (arrived < 0 && s->x == s->tx) arrived = f;
        if (s->image_index >= game::kStarLitFrame) lit = f;
    }
    EXPECT_EQ(lit - arrived, 51) << "frames 0 to 13 over 52 frames, the arriving one included";
}

}  // namespace

// --- The makers -------------------------------------------------------------------------------

namespace maker_cases {

enum class Maker { kStart, kGameOver, kClear };

struct Line {
    std::string text;
    double x, y;
    int align;
    rt::Rgb colour;
};

struct Case {
    const char* what;
    Maker maker;
    double language, mission, stage, prev_finished, skill;
    bool demo;
    std::string title;
    rt::Rgb colour;
    std::vector<Line> fixed;        // the lines before the message
    int menu;                       // the MENU_TYPE it opens, -1 for none
    std::vector<std::string> rows;  // its menu's rows
    double offy;
    int showstars;
};

}  // namespace maker_cases

TEST(PopupMakers, TitleLinesAndMenuByStageAndBuild) {
    using namespace maker_cases;
    const rt::Rgb orange{255, 216, 0}, green{0, 255, 0}, red{255, 42, 0}, blue{109, 150, 255};
    const Case cases[] = {
        {"stage 2.5 at skill 0",
         Maker::kStart,
         1,
         2,
         5,
         0,
         0,
         false,
         "MISSION 2.5",
         orange,
         {{"OBLITERONAUGHT DEPLOYED", 3, 22, 0, orange}, {"NORMAL", -6, 22, 2, green}},
         -1,
         {},
         0,
         0},
        {"stage 4.1 at skill 1",
         Maker::kStart,
         1,
         4,
         1,
         0,
         1,
         false,
         "MISSION 4.1",
         orange,
         {{"OBLITERONAUGHT DEPLOYED", 3, 22, 0, orange}, {"HARD", -6, 22, 2, orange}},
         -1,
         {},
         0,
         0},
        {"boss stage 3 at skill 2",
         Maker::kStart,
         1,
         3,
         9,
         0,
         2,
         false,
         "BOSS STAGE 3",
         orange,
         {{"cMOTHER WORMd", 3, 22, 0, red}, {"BRUTAL", -6, 22, 2, red}},
         -1,
         {},
         0,
         0},
        {"demo level 2",
         Maker::kStart,
         1,
         2,
         1,
         0,
         1,
         true,
         "DEMO LEVEL 2",
         orange,
         {{"OBLITERONAUGHT DEPLOYED", 3, 22, 0, orange}},
         -1,
         {},
         0,
         0},
        {"Welsh stage 1.1",
         Maker::kStart,
         2,
         1,
         1,
         0,
         0,
         false,
         "CENHADAETH 1.1",
         orange,
         {{"OBLITERONAUGHT WEDI'I ANFON", 3, 22, 0, orange}, {"HAWDD", -6, 22, 2, green}},
         -1,
         {},
         0,
         0},
        {"game over",
         Maker::kGameOver,
         1,
         2,
         5,
         0,
         0,
         false,
         "FAILED",
         red,
         {{"OBLITERONAUGHT DESTROYED", 3, 22, 0, orange}},
         game::MENU_TYPE_GAME_OVER,
         {"RETRY", "EXIT"},
         0,
         0},
        {"stage 8 cleared",
         Maker::kClear,
         1,
         2,
         8,
         0,
         0,
         false,
         "CLEAR_",
         blue,
         {},
         game::MENU_TYPE_CLEAR,
         {"NEXT", "RETRY", "EXIT"},
         0,
         1},
        {"boss of mission 3, first win",
         Maker::kClear,
         1,
         3,
         9,
         0,
         0,
         false,
         "VICTORY_",
         blue,
         {},
         game::MENU_TYPE_MISSION_CLEAR,
         {"CONTINUE"},
         -54,
         1},
        {"boss of mission 3 again",
         Maker::kClear,
         1,
         3,
         9,
         1,
         0,
         false,
         "VICTORY_",
         blue,
         {},
         game::MENU_TYPE_CLEAR,
         {"RETRY", "EXIT"},
         -54,
         1},
        {"boss of mission 6, first win",
         Maker::kClear,
         1,
         6,
         9,
         0,
         0,
         false,
         "VICTORY_",
         blue,
         {},
         game::MENU_TYPE_GAME_CLEAR,
         {"CONTINUE"},
         -54,
         1},
        {"boss of mission 6 again",
         Maker::kClear,
         1,
         6,
         9,
         1,
         0,
         false,
         "VICTORY_",
         blue,
         {},
         game::MENU_TYPE_GAME_CLEAR_AGAIN,
         {"CONTINUE", "RETRY", "EXIT"},
         -54,
         1},
        {"Welsh boss of mission 1, first win",
         Maker::kClear,
         2,
         1,
         9,
         0,
         0,
         false,
         "BUDDUGOLIAETH_",
         blue,
         {},
         game::MENU_TYPE_MISSION_CLEAR,
         {"PARHAU"},
         -54,
         1},
    };
    for (const Case& c : cases) {
        PopupWorld w(c.language);
        w.stage(c.mission, c.stage, c.prev_finished);
        w.gs().missions.current_listed = true;
        w.gs().opt.opt_skill = c.skill;
        w.gs().sw.demo_mode = c.demo ? 1 : 0;
        w.gs().demo_n = 2;
        w.gs().stage.showLives = 1;
        Popup* p = c.maker == Maker::kStart      ? game::popup_init_start(w.world())
                   : c.maker == Maker::kGameOver ? game::popup_init_gameover(w.world())
                                                 : game::popup_init_clear(w.world());
        ASSERT_NE(p, nullptr) << c.what;
        EXPECT_EQ(p->main_text, c.title) << c.what;
        EXPECT_EQ(p->main_color, c.colour) << c.what;
        EXPECT_EQ(p->menu, c.menu) << c.what;
        EXPECT_EQ(p->offy, c.offy) << c.what;
        EXPECT_EQ(p->showstars, c.showstars) << c.what;
        EXPECT_EQ(p->wait_step, c.maker == Maker::kStart ? 120 : 0) << c.what;
        EXPECT_EQ(w.gs().stage.showLives, c.maker == Maker::kStart ? 1 : 0) << c.what;
        ASSERT_GE(p->lines.size(), c.fixed.size() + 1) << c.what;
        for (size_t i = 0; i < c.fixed.size(); ++i) {
            const game::PopupLine& l = p->lines[i];
            EXPECT_EQ(l.text, c.fixed[i].text) << c.what << " line " << i;
            EXPECT_EQ(l.x, c.fixed[i].x) << c.what << " line " << i;
            EXPECT_EQ(l.y, c.fixed[i].y) << c.what << " line " << i;
            EXPECT_EQ(l.align, c.fixed[i].align) << c.what << " line " << i;
            EXPECT_EQ(l.colour, c.fixed[i].colour) << c.what << " line " << i;
        }
        // Then the supporter's message between the quote icons, right-aligned, white.
        const game::PopupLine& msg = p->lines[c.fixed.size()];
        EXPECT_EQ(msg.text.front(), 'c') << c.what;
        EXPECT_EQ(msg.text.back(), 'd') << c.what;
        EXPECT_EQ(msg.x, -6);
        EXPECT_EQ(msg.y, 37);
        EXPECT_EQ(msg.align, game::kAlignRight);
        EXPECT_EQ(msg.colour, rt::kWhite);

        w.open();
        w.g.step();
        if (c.menu == -1) {
            EXPECT_EQ(w.menu(), nullptr) << c.what;
            continue;
        }
        ASSERT_NE(w.menu(), nullptr) << c.what;
        std::vector<std::string> rows;
        for (const game::MenuTextPiece& r : game::menu_layout(*w.menu(), true).rows)
            rows.push_back(r.text);
        EXPECT_EQ(rows, c.rows) << c.what;
    }
}

TEST(PopupMakers, TestRoomClearShowsItsTitleAloneAndCloses) {
    for (const char* room : {"rm4_testing2000", "rm_testingBrutal", "rm_test_christmas"}) {
        PopupWorld w(1, room);
        w.stage(1, 1);
        Popup* p = game::popup_init_clear(w.world());
        ASSERT_NE(p, nullptr) << room;
        EXPECT_EQ(p->main_text, "CLEAR_") << room;
        EXPECT_TRUE(p->lines.empty()) << room;
        EXPECT_EQ(p->menu, -1) << room;
        EXPECT_EQ(p->showstars, 0) << room;
        w.g.step(400);
        EXPECT_EQ(w.popup(), nullptr) << room << ": closes after its wait";
        EXPECT_EQ(w.world().count(game::kLevelMenu), 0) << room;
        EXPECT_EQ(w.world().count(game::kLevelEndStar), 0) << room;
    }
}

TEST(PopupMakers, ANewPopupReplacesOneStillShowing) {
    PopupWorld w;
    w.stage(2, 3);
    // A game over with its menu open, then (a stage cleared in the meantime) the clear popup.
    game::popup_init_start(w.world());
    w.g.step(30);
    game::popup_init_gameover(w.world());
    EXPECT_EQ(w.world().count(game::kPopup), 1);
    w.open();
    w.g.step(60);
    ASSERT_NE(w.menu(), nullptr);
    const rt::Handle old_menu = w.menu()->id;
    Popup* clear = game::popup_init_clear(w.world());
    EXPECT_EQ(w.world().count(game::kPopup), 1);
    EXPECT_EQ(w.popup(), clear);
    EXPECT_FALSE(w.world().exists(old_menu)) << "the replaced popup's menu goes with it";
    EXPECT_EQ(w.world().count(game::kOptionsDummy), 1);
    w.open();
    w.g.step(60);
    EXPECT_EQ(w.world().count(game::kLevelMenu), 1);
    EXPECT_EQ(w.gs().menu.MENU_TYPE, game::MENU_TYPE_CLEAR);
    EXPECT_EQ(w.world().count(game::kLevelEndStar), 5);
}

TEST(PopupMessages, AnEmptyListLeavesItsPartOut) {
    PopupWorld w;
    w.stage(1, 2);
    game::TextTables& t = w.gs().texts.tables[0];
    t.start_messages.clear();
    t.fail_messages.clear();
    t.locations.clear();
    Popup* start = game::popup_init_start(w.world());
    ASSERT_NE(start, nullptr);
    for (const game::PopupLine& l : start->lines) {
        EXPECT_NE(l.y, 37) << "no message line: " << l.text;
        EXPECT_EQ(l.text.find('@'), std::string::npos) << "no place: " << l.text;
    }
    Popup* over = game::popup_init_gameover(w.world());
    for (const game::PopupLine& l : over->lines) EXPECT_NE(l.y, 37) << l.text;
}
