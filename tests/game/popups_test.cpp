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
#include "support/menu_room.hpp"

namespace {

using game::Popup;

// An empty room in the language asked for, the mission table filled.
struct PopupWorld {
    test::GameWorld g{{.built_sprites = true, .world_assets = true}};

    // The language is 1 for English or 2 for Welsh. The room name can be chosen because the clear
    // popup behaves differently in some rooms: TestRoomClearShowsItsTitleAloneAndCloses passes
    // three such names here.
    explicit PopupWorld(double language = 1, const char* room_name = "rm_popup_test") {
        g.gs.f7w = game::small_font_widths();
        test::use_language(g.gs, language);
        game::missions_init(g.gs);
        test::enter_empty_room(g, room_name);
    }
    rt::World& world() { return g.world(); }
    game::GameState& gs() { return g.gs; }
    // Looks the popup up afresh on each call and gives null once it has gone, which is what open()
    // relies on to stop. Call it again after a step instead of keeping the pointer.
    Popup* popup() { return static_cast<Popup*>(world().first(game::kPopup)); }
    game::Menu* menu() { return static_cast<game::Menu*>(world().first(game::kLevelMenu)); }
    // Keeps the order of the world's list. ArriveInTurnGlideAndLightUpToTheStars depends on that
    // order being the order of appearance, since it indexes the result by star number.
    std::vector<game::LevelEndStar*> stars() {
        std::vector<game::LevelEndStar*> out;
        for (rt::Instance* i : world().all(game::kLevelEndStar))
            out.push_back(static_cast<game::LevelEndStar*>(i));
        return out;
    }
    // Steps until the popup is open and waiting; returns the steps taken.
    int open() {
        int n = 0;
        // The popup is fetched on every pass because a step may remove it. The limit of 200 steps
        // turns a band that never opens into a failed expectation instead of an endless loop.
        while (popup() && popup()->mode != game::MODE_WAIT && n < 200) {
            g.step();
            ++n;
        }
        return n;
    }
    // Call this before a maker, since the makers read the stage when they build the popup. A
    // prev_finished of 0 means the stage is being won for the first time, and 1 that it was won
    // before, which changes the menu a boss stage opens.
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
    // The band removes itself at the end, so p may dangle after a step. The handle can still be
    // asked about then.
    const rt::Handle h = p->id;
    // Frames in which the band widens, opens, waits, closes and narrows (the last one removes it).
    int widen = 0, open = 0, wait = 0, close = 0, narrow = 0;
    // Each pass takes the values before a step and compares them with those after it, so every
    // counter holds the number of frames in which its value really moved. The limit of 1000 is
    // well above the 42 + 20 + 120 + 20 + 39 = 241 frames expected.
    for (int guard = 0; guard < 1000; ++guard) {
        const double width = p->width, height = p->height, waits = p->wait_step;
        const int mode = p->mode;
        w.g.step();
        // On the removing step there is no popup left to read a width from, so that frame is
        // counted by hand as the last one of narrowing. The mode saved before the step shows that
        // the band was already in its last move.
        if (!w.world().exists(h)) {
            EXPECT_EQ(mode, game::MODE_DISAPPEAR);
            ++narrow;
            break;
        }
        p = w.popup();
        // The comparisons give 0 or 1, so adding them counts frames, whatever the size of the
        // change.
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
    // Closing mirrors opening at 20 frames, but narrowing is shorter than widening: 39 frames
    // against 42, with the removing frame included in the 39.
    EXPECT_EQ(narrow, 39);
    EXPECT_EQ(w.world().count(game::kOptionsDummy), 0) << "its option holder goes with it";
}

TEST(PopupBand, WaitZeroWithoutMenuNeverCloses) {
    PopupWorld w;
    Popup* p = game::popup_init_start(w.world());
    // A wait of 0 means no countdown, so with no menu to end it the band stays open. The 2000
    // steps are over eight times the 241 frames a start popup normally lives.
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
        // Set before the band opens, so that the whole opening runs with the offset and the layout
        // is read from the finished band.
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
        // Putting the band straight into its wait, with a wait of 0 and no menu, keeps the step
        // below from changing the height, so the alphas are worked out for exactly the height
        // under test.
        p->mode = game::MODE_WAIT;
        p->wait_step = 0;
        p->height = c.height;
        w.g.step();
        EXPECT_NEAR(p->main_alpha, c.title, 1e-9) << c.height;
        ASSERT_FALSE(p->lines.empty());
        // The expected line alphas hold only for a line at y 22, so the place is checked before
        // the alpha.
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
        // The text is replaced after the maker has run, so the font and the scale have to be
        // chosen from the text itself when the layout is made, and not by the maker.
        p->main_text = c.text;
        w.open();
        const game::PopupLayout l = game::popup_layout(*p);
        EXPECT_EQ(l.title_small, c.small) << c.text;
        EXPECT_EQ(l.title_scale, c.scale) << c.text;
        // This has to stop the test, because front() on an empty list is undefined.
        ASSERT_FALSE(l.title.glyphs.empty()) << c.text;
        // The first glyph stands for the whole title. Its y is measured from the band's top: 6
        // below at the full scale of 3, and 10 below for the two Welsh titles drawn at 2.4 and
        // 2.5.
        const game::TextGlyph& g0 = l.title.glyphs.front();
        EXPECT_EQ(g0.yscale, c.scale) << c.text;
        EXPECT_EQ(g0.y, l.top + c.y) << c.text;
        EXPECT_EQ(g0.sheet, c.small ? game::TextSheet::kFontSmall : game::TextSheet::kFont8x8)
            << c.text;
    }
}

TEST(PopupBand, MenuOnTheFirstWaitingFrameWithTheOffset) {
    PopupWorld w;
    // A boss stage won before: it gives both the raised band, at -54, and the ordinary clear menu,
    // so one popup is enough to check that the offset is handed on to the menu.
    w.stage(3, 9, 1);
    Popup* p = game::popup_init_clear(w.world());
    ASSERT_NE(p, nullptr);
    // Checks before each step that no menu exists while the band is still moving. The loop ends on
    // the step that sets the waiting mode.
    while (p->mode != game::MODE_WAIT) {
        EXPECT_EQ(w.menu(), nullptr);
        w.g.step();
    }
    EXPECT_EQ(w.menu(), nullptr) << "the band has just opened";
    // The step that enters the wait doesn't make the menu yet; the next one does. Tests that need
    // the menu must therefore step at least once more after open().
    w.g.step();
    ASSERT_NE(w.menu(), nullptr);
    EXPECT_EQ(w.world().count(game::kLevelMenu), 1);
    EXPECT_EQ(w.menu()->offy, -54);
    EXPECT_EQ(w.gs().menu.MENU_TYPE, game::MENU_TYPE_CLEAR);
    EXPECT_EQ(w.gs().menu.MENU, 0);
    EXPECT_EQ(w.gs().menu.OPT, 0);
    // The popup goes on waiting for as long as its menu is open, so these steps would show a menu
    // being made on every waiting frame.
    w.g.step(100);
    EXPECT_EQ(w.world().count(game::kLevelMenu), 1) << "made once";
}

// --- The stars --------------------------------------------------------------------------------

TEST(PopupStars, ArriveInTurnGlideAndLightUpToTheStars) {
    // None, some and all of the stars won. Five stars appear in each case; only the number that
    // light up differs.
    for (double won : {0.0, 3.0, 5.0}) {
        PopupWorld w;
        w.stage(2, 4);
        w.gs().stage.stars = won;
        Popup* p = game::popup_init_clear(w.world());
        w.open();
        // The popup's own step count at the moment its wait began. The stars are timed from here,
        // not from the popup's creation.
        const double wait_start = p->mode_wait_start;
        std::vector<double> born;                  // the popup's step when each star appeared
        std::map<rt::Handle, int> birth, arrival;  // frames of the test
        // 120 frames are enough for the last star: it appears about 50 frames in, glides for up to
        // 9 more and needs 51 more to light up, which makes 110.
        for (int f = 0; f < 120; ++f) {
            w.g.step();
            for (game::LevelEndStar* s : w.stars()) {
                // The first frame in which a handle is seen counts as its birth. The popup's step
                // is stored at the same moment, so born follows the order of appearance.
                if (!birth.count(s->id)) {
                    birth[s->id] = f;
                    born.push_back(p->step);
                }
                // The exact comparison works because a star ends its glide on tx itself and not
                // merely close to it. Only the first such frame is kept.
                if (!arrival.count(s->id) && s->x == s->tx) arrival[s->id] = f;
            }
        }
        const std::vector<game::LevelEndStar*> stars = w.stars();
        ASSERT_EQ(stars.size(), 5u) << won;
        for (int i = 0; i < 5; ++i) {
            // One star every 10 steps, the first of them 10 steps after the wait begins: 10, 20,
            // 30, 40 and 50.
            EXPECT_EQ(born[i], wait_start + 10 * (i + 1)) << won << " star " << i;
            // The places are 18 apart from left to right: 9, 27, 45, 63 and 81. Each star also
            // lies one depth below the one before it.
            EXPECT_EQ(stars[i]->tx, 9 + 18 * i);
            EXPECT_EQ(stars[i]->x, stars[i]->tx);
            EXPECT_EQ(stars[i]->y, 103);
            EXPECT_EQ(stars[i]->depth, p->depth - (i + 1));
            const int frames = arrival[stars[i]->id] - birth[stars[i]->id];
            EXPECT_TRUE(frames == 8 || frames == 9) << won << " star " << i << ": " << frames;
            // Stars count from 0, so with 3 won the stars 0, 1 and 2 light up, while 3 and 4 keep
            // anim 0 and stay on image 0.
            const bool lit = i < won;
            EXPECT_EQ(stars[i]->anim, lit ? 1 : 0);
            EXPECT_EQ(stars[i]->image_index, lit ? game::kStarLitFrame : 0) << won << " " << i;
        }
    }
}

TEST(PopupStars, AWonStarTakesFiftyTwoFramesToLightUp) {
    PopupWorld w;
    // Made directly, without a popup, so the target and anim have to be filled in by hand. It
    // starts at (-100, -100), away from the target, so that there is a glide before the lighting.
    game::LevelEndStar* s =
        w.world().create_as<game::LevelEndStar>(game::kLevelEndStar, -100, -100);
    s->tx = 9;
    s->ty = 103;
    s->anim = 1;
    int arrived = -1, lit = -1;
    // f counts from 1, so it equals the number of steps taken. If the star never lights up, lit
    // stays at -1 and the difference below can't be 51.
    for (int f = 1; f < 100 && lit < 0; ++f) {
        w.g.step();
        if (arrived < 0 && s->x == s->tx) arrived = f;
        if (s->image_index >= game::kStarLitFrame) lit = f;
    }
    // The animation moves a quarter of an image per frame: 13 images / 0.25 = 52 frames. The
    // arriving frame is already the first of them, which leaves 51 between the two.
    EXPECT_EQ(lit - arrived, 51) << "frames 0 to 13 over 52 frames, the arriving one included";
}

}  // namespace

// --- The makers -------------------------------------------------------------------------------

namespace maker_cases {

enum class Maker { kStart, kGameOver, kClear };

// What a popup line should hold. Left-aligned lines stand at x 3. Right-aligned ones have x -6, a
// distance from the right-hand side and not a place on the screen.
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
    // Turns on demo mode, which puts the demo level's number in the title in place of mission and
    // stage and leaves out the skill line.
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
    // Stage 9 is a mission's boss stage: it has its own title, names the boss in red, and when
    // cleared raises the band by 54. A first win there offers only CONTINUE, a later one RETRY and
    // EXIT. Mission 6 is the last, so its boss opens the game clear menus instead. Skills 0, 1 and
    // 2 show as green, orange and red.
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
        // Set for every case, though only the demo case may show it: the others must take their
        // numbers from the mission and stage.
        w.gs().demo_n = 2;
        // Starts at 1 so that a maker that clears it can be told from one that leaves it alone.
        // The start popup must leave it; game over and clear must set it to 0.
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
        // Only the start popup counts down and closes by itself. The other two have a wait of 0
        // and stay for their menu.
        EXPECT_EQ(p->wait_step, c.maker == Maker::kStart ? 120 : 0) << c.what;
        EXPECT_EQ(w.gs().stage.showLives, c.maker == Maker::kStart ? 1 : 0) << c.what;
        // At least one line more than the fixed ones, since the message must be there for the
        // checks below to index it. The total is left open because the sender's line comes after
        // it.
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
        // The message is drawn at random, so its words can't be compared. What can be checked is
        // the pair of letters around it, which stand for the quote icons, and its place.
        EXPECT_EQ(msg.text.front(), 'c') << c.what;
        EXPECT_EQ(msg.text.back(), 'd') << c.what;
        EXPECT_EQ(msg.x, -6);
        EXPECT_EQ(msg.y, 37);
        EXPECT_EQ(msg.align, game::kAlignRight);
        EXPECT_EQ(msg.colour, rt::kWhite);

        // open() stops on the frame that enters the wait, and the menu is made one step later,
        // hence the extra step.
        w.open();
        w.g.step();
        if (c.menu == -1) {
            EXPECT_EQ(w.menu(), nullptr) << c.what;
            continue;
        }
        ASSERT_NE(w.menu(), nullptr) << c.what;
        // Reads the texts from the laid-out menu and not from the menu tables, so the rows are
        // checked in the language of the case and in the order shown.
        std::vector<std::string> rows;
        for (const game::MenuTextPiece& r : game::menu_layout(*w.menu(), true).rows)
            rows.push_back(r.text);
        EXPECT_EQ(rows, c.rows) << c.what;
    }
}

TEST(PopupMakers, TestRoomClearShowsItsTitleAloneAndCloses) {
    // The stage is an ordinary 1.1, so the room's name alone makes the difference here. In these
    // rooms a clear gives no message, no menu and no stars.
    for (const char* room : {"rm4_testing2000", "rm_testingBrutal", "rm_test_christmas"}) {
        PopupWorld w(1, room);
        w.stage(1, 1);
        Popup* p = game::popup_init_clear(w.world());
        ASSERT_NE(p, nullptr) << room;
        EXPECT_EQ(p->main_text, "CLEAR_") << room;
        EXPECT_TRUE(p->lines.empty()) << room;
        EXPECT_EQ(p->menu, -1) << room;
        EXPECT_EQ(p->showstars, 0) << room;
        // Longer than the 241 frames a start popup lives from first to last, so a popup still
        // there after 400 isn't closing.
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
    // Widening takes 42 frames, so after 30 the start popup is replaced in the middle of its first
    // move.
    w.g.step(30);
    game::popup_init_gameover(w.world());
    EXPECT_EQ(w.world().count(game::kPopup), 1);
    w.open();
    w.g.step(60);
    ASSERT_NE(w.menu(), nullptr);
    // Kept as a handle, because the menu is destroyed along with its popup and a pointer to it
    // would be left dangling.
    const rt::Handle old_menu = w.menu()->id;
    Popup* clear = game::popup_init_clear(w.world());
    EXPECT_EQ(w.world().count(game::kPopup), 1);
    EXPECT_EQ(w.popup(), clear);
    EXPECT_FALSE(w.world().exists(old_menu)) << "the replaced popup's menu goes with it";
    // One holder for one popup: the replaced popup's holder must have gone too, or there would be
    // two.
    EXPECT_EQ(w.world().count(game::kOptionsDummy), 1);
    w.open();
    // Sixty steps cover both things checked next: the menu comes on the first of them and the
    // fifth star 50 steps into the wait.
    w.g.step(60);
    EXPECT_EQ(w.world().count(game::kLevelMenu), 1);
    EXPECT_EQ(w.gs().menu.MENU_TYPE, game::MENU_TYPE_CLEAR);
    EXPECT_EQ(w.world().count(game::kLevelEndStar), 5);
}

TEST(PopupMessages, AnEmptyListLeavesItsPartOut) {
    PopupWorld w;
    w.stage(1, 2);
    // Table 0 is the English one, which PopupWorld uses by default. The lists are emptied before
    // the maker runs because the message and sender are drawn while the popup is built.
    game::TextTables& t = w.gs().texts.tables[0];
    t.start_messages.clear();
    t.fail_messages.clear();
    t.locations.clear();
    Popup* start = game::popup_init_start(w.world());
    ASSERT_NE(start, nullptr);
    // A popup's lines are told apart by their y: 37 is the message and 47 the sender. The '@'
    // comes before the place in a sender line, so none may be left when there are no places.
    for (const game::PopupLine& l : start->lines) {
        EXPECT_NE(l.y, 37) << "no message line: " << l.text;
        EXPECT_EQ(l.text.find('@'), std::string::npos) << "no place: " << l.text;
    }
    // This replaces the start popup, so the start pointer must not be used from here on.
    Popup* over = game::popup_init_gameover(w.world());
    for (const game::PopupLine& l : over->lines) EXPECT_NE(l.y, 37) << l.text;
}

// --- The messages -----------------------------------------------------------------------------

namespace {

// The English tables cut down to one message of each kind, one place and the given senders.
void small_tables(PopupWorld& w, std::vector<std::string> senders) {
    game::TextTables& t = w.gs().texts.tables[0];
    t.start_messages = {"GOOD LUCK"};
    t.fail_messages = {"OH NO"};
    t.clear_messages = {"WELL DONE"};
    t.locations = {"MOON BASE"};
    t.sender_names = std::move(senders);
    t.special_senders.clear();
}

// The message and sender lines a popup of `type` gets.
std::pair<std::string, std::string> message_of(PopupWorld& w, int type) {
    // Created directly instead of through a maker, so its lines are only those that get_message
    // adds.
    Popup* p = w.world().create_as<Popup>(game::kPopup, 0, 0);
    game::get_message(*p, type);
    std::string message, sender;
    // Picks the lines out by their y. A line that was never added leaves its string empty, which
    // then fails the caller's comparison.
    for (const game::PopupLine& l : p->lines) {
        if (l.y == 37) message = l.text;
        if (l.y == 47) sender = l.text;
        EXPECT_EQ(l.x, -6);
        EXPECT_EQ(l.align, game::kAlignRight);
        EXPECT_EQ(l.colour, rt::kWhite);
    }
    // Removed at once, so that repeated calls don't pile up popups in the same world.
    w.world().destroy(p);
    return {message, sender};
}

}  // namespace

TEST(PopupMessages, SenderMarkersByMessageType) {
    // How a name is read: a plain one gets a dot, a drawn initial and a drawn place. A '*' is
    // dropped and stops the initial. An '@' means the name brings its own place and gets no
    // initial either. Text after a '|' replaces the message, but only for type 1:
    // "EVE@NIGHT-SHIFT|COFFEE IS ON ME" gives the coffee line at the start and the ordinary
    // message for types 2 and 3.
    struct Case {
        const char* name;
        int type;
        const char* message;
        const char* sender;  // "?" stands for the drawn initial
    } cases[] = {
        {"ANNA", 1, "cGOOD LUCKd", "ANNA.?@MOON BASE"},
        {"ANNA", 2, "cOH NOd", "ANNA.?@MOON BASE"},
        {"ANNA", 3, "cWELL DONEd", "ANNA.?@MOON BASE"},
        {"CAI*", 1, "cGOOD LUCKd", "CAI@MOON BASE"},
        {"hBLASTERh*", 1, "cGOOD LUCKd", "hBLASTERh@MOON BASE"},
        {"DEW@NIGHT-SHIFT", 1, "cGOOD LUCKd", "DEW@NIGHT-SHIFT"},
        {"EVE@NIGHT-SHIFT|COFFEE IS ON ME", 1, "cCOFFEE IS ON MEd", "EVE@NIGHT-SHIFT"},
        {"EVE@NIGHT-SHIFT|COFFEE IS ON ME", 2, "cOH NOd", "EVE@NIGHT-SHIFT"},
        {"EVE@NIGHT-SHIFT|COFFEE IS ON ME", 3, "cWELL DONEd", "EVE@NIGHT-SHIFT"},
        {"ODETTE.V@CHOIR|o WE SING o", 1, "co WE SING od", "ODETTE.V@CHOIR"},
        {"ODETTE.V@CHOIR|o WE SING o", 3, "cWELL DONEd", "ODETTE.V@CHOIR"},
    };
    for (const Case& c : cases) {
        PopupWorld w;
        small_tables(w, {c.name});
        // Only the initial is random here. Twenty runs try several letters, while everything else
        // has to come out the same each time.
        for (int run = 0; run < 20; ++run) {
            const auto [message, sender] = message_of(w, c.type);
            EXPECT_EQ(message, c.message) << c.name << " type " << c.type;
            const std::string want = c.sender;
            // Stops the test on a length mismatch, since the loop below uses one index for both
            // strings.
            ASSERT_EQ(sender.size(), want.size()) << c.name << ": " << sender;
            for (size_t i = 0; i < want.size(); ++i) {
                if (want[i] == '?')
                    EXPECT_TRUE(sender[i] >= 'A' && sender[i] <= 'Y') << sender;
                else
                    EXPECT_EQ(sender[i], want[i]) << c.name << ": " << sender;
            }
        }
    }
}

// The odds match rounding an even draw to the nearest whole number. From 0 to 3, the values 0 and
// 3 each catch half a unit, so 0.5 / 3 = 1/6, and the middle ones 1/3. For the initials the range
// is 0 to 25 with 0 counted as A: A gets 1.5 / 25 = 0.06, B to X 1 / 25 = 0.04 and Y 0.5 / 25 =
// 0.02.
TEST(PopupMessages, EndEntriesHalfAsOftenAndTheInitialsOdds) {
    PopupWorld w;
    small_tables(w, {"A", "B", "C", "D"});
    w.gs().texts.tables[0].start_messages = {"M0", "M1", "M2", "M3"};
    std::map<char, int> names, initials, messages;
    // With 100000 picks the spread of a share near 1/3 is about 0.0015, so the tolerance of 0.005
    // is a little over three times that. Fewer picks would need a wider tolerance.
    constexpr int kPicks = 100000;
    Popup* p = w.world().create_as<Popup>(game::kPopup, 0, 0);
    for (int i = 0; i < kPicks; ++i) {
        // One popup serves all picks, and get_message adds to its lines, so they are cleared first
        // to keep the message at index 0 and the sender at index 1.
        p->lines.clear();
        game::get_message(*p, game::kMessageStart);
        ASSERT_EQ(p->lines.size(), 2u);
        messages[p->lines[0].text[2]] += 1;  // "cM0d"
        names[p->lines[1].text[0]] += 1;     // "A.X@MOON BASE"
        initials[p->lines[1].text[2]] += 1;
    }
    // Uses find and not operator[], so a letter that was never drawn counts as 0 and the const map
    // isn't touched. The check on 'Z' needs this.
    const auto share = [&](const std::map<char, int>& m, char k) {
        const auto it = m.find(k);
        return it == m.end() ? 0.0 : static_cast<double>(it->second) / kPicks;
    };
    constexpr double kTolerance = 0.005;
    // Four entries: the first and the last a sixth each, the others a third.
    const std::pair<char, double> list_odds[] = {
        {'A', 1 / 6.0}, {'B', 1 / 3.0}, {'C', 1 / 3.0}, {'D', 1 / 6.0}};
    for (const auto& [k, want] : list_odds) {
        EXPECT_NEAR(share(names, k), want, kTolerance) << "name " << k;
        // The same odds serve both lists by turning the letter into a digit: 'A' becomes '0' and
        // 'D' becomes '3', the digits in M0 to M3.
        EXPECT_NEAR(share(messages, static_cast<char>(k - 'A' + '0')), want, kTolerance)
            << "message " << k;
    }
    EXPECT_NEAR(share(initials, 'A'), 0.06, kTolerance);
    for (char c = 'B'; c <= 'X'; ++c) EXPECT_NEAR(share(initials, c), 0.04, kTolerance) << c;
    EXPECT_NEAR(share(initials, 'Y'), 0.02, kTolerance);
    EXPECT_EQ(share(initials, 'Z'), 0);
}

TEST(PopupMessages, SenderListsPerLanguage) {
    struct Case {
        double language;
        int names;
    } cases[] = {{1, 405}, {2, 383}};
    for (const Case& c : cases) {
        PopupWorld w(c.language);
        Popup* p = w.world().create_as<Popup>(game::kPopup, 0, 0);
        // Called directly on a bare popup, so the values checked below are set without any of the
        // three makers.
        game::msg_constructor(*p);
        EXPECT_EQ(p->n, c.names) << c.language;
        EXPECT_EQ(p->l, 22) << c.language;
        EXPECT_GT(p->m, 0) << c.language;
    }
}

// --- Fitting the band -------------------------------------------------------------------------

namespace {

// The bounds of whatever has been added so far. They start inside out, so the first add sets all
// four, and a box that got nothing still has x1 below x0, which is how empty() knows it.
struct Box {
    double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
    std::string what;
    bool empty() const { return x1 < x0; }
    void add(double ax0, double ay0, double ax1, double ay1) {
        x0 = std::min(x0, ax0);
        y0 = std::min(y0, ay0);
        x1 = std::max(x1, ax1);
        y1 = std::max(y1, ay1);
    }
};
// The comparisons are strict, so boxes that only share an edge don't overlap: one ending at x 100
// and another starting at x 100 pass.
bool overlap(const Box& a, const Box& b) {
    return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
}
// A sprite is drawn with its origin at x, y, so the origin is scaled and taken off first. With a
// width of 8, an origin of 0 and a scale of 3, it covers x to x + 24.
void add_sprite(Box& b, const rt::SpriteInfo* s, double x, double y, double xs = 1, double ys = 1) {
    // A failed ASSERT returns from this function only, which is why it has to return void. The
    // caller carries on with the box unchanged.
    ASSERT_NE(s, nullptr);
    b.add(x - s->xorig * xs, y - s->yorig * ys, x + (s->width - s->xorig) * xs,
          y + (s->height - s->yorig) * ys);
}
// The cells a text covers.
Box text_box(rt::World& w, const game::TextLayout& l, std::string what) {
    const rt::SpriteRegistry& sp = w.sprites();
    // Indexed by the numeric value of a glyph's sheet, so the order here must follow the TextSheet
    // enum. A sheet added to the enum needs its sprite in the same place here.
    const rt::SpriteInfo* sheets[] = {sp.get(sp.find(game::kSprFont8x8)),
                                      sp.get(sp.find(game::kSprFont8x8Message)),
                                      sp.get(sp.find(game::kSprFont8x8Black)),
                                      sp.get(game::kSprFontFull),
                                      sp.get(game::kSprFontSmall),
                                      sp.get(game::kSprFontAccented),
                                      sp.get(sp.find(game::kSprLogoSmall))};
    Box b;
    b.what = std::move(what);
    for (const game::TextGlyph& g : l.glyphs)
        add_sprite(b, sheets[static_cast<int>(g.sheet)], g.x, g.y, g.xscale, g.yscale);
    return b;
}

}  // namespace

// Every popup of both languages, open, with its widest message and sender, its menu with the
// cursor on each row (kicked out as after a move) and its stars: everything inside the band, and
// nothing over anything else.
TEST(PopupFit, EveryPopupOfBothLanguagesFitsItsBand) {
    for (double language : {1.0, 2.0}) {
        PopupWorld w(language);
        game::GameState& gs = w.gs();
        gs.missions.current_listed = true;
        // A copy of the language's lists, from which the widest texts are looked for below.
        const game::TextTables tables = gs.texts.tables_of(language);
        const rt::SpriteInfo* star =
            w.world().sprites().get(w.world().sprites().find("level_end_star"));
        const rt::SpriteInfo* cursor =
            w.world().sprites().get(w.world().sprites().find(game::kSprMenuCursor));

        // The widest sender line any name makes with the longest place.
        size_t longest_place = 0;
        // The longest place by text_length, not by pixels. On a tie the first one stays.
        for (size_t i = 0; i < tables.locations.size(); ++i)
            if (game::text_length(tables.locations[i]) >
                game::text_length(tables.locations[longest_place]))
                longest_place = i;
        // Every sender line a name can make with the longest place.
        std::vector<std::string> senders = tables.sender_names;
        senders.insert(senders.end(), tables.special_senders.begin(), tables.special_senders.end());
        std::vector<std::string> sender_lines;
        for (std::string s : senders) {
            // The part after the bar is a message of its own and never belongs to the sender's
            // line, so it goes before the other markers are looked for.
            const size_t bar = s.find('|');
            if (bar != std::string::npos) s.erase(bar);
            // Both flags are worked out before the '*' is erased; afterwards its presence could no
            // longer be seen.
            const bool own_place = s.find('@') != std::string::npos;
            const bool no_initial =
                s.find('*') != std::string::npos || own_place || s.find('.') != std::string::npos;
            // This star is the position of the '*' in the name and hides the sprite pointer of the
            // same name for this statement only.
            if (const size_t star = s.find('*'); star != std::string::npos) s.erase(star, 1);
            // M stands in for the drawn initial. "ANNA" becomes "ANNA.M@" plus the longest place,
            // while a name with its own '@' stays as it is.
            if (!no_initial) s += ".M";
            if (!own_place) s += "@" + tables.locations[longest_place];
            sender_lines.push_back(s);
        }

        // Hides game::Popup inside this loop, which is why the real class is written with its
        // namespace below.
        struct Popup {
            const char* what;
            int maker;  // 0 start, 1 game over, 2 clear
            double mission, stage, prev;
        };
        std::vector<Popup> popups;
        // Start popups are tried for all six missions, since the boss line changes with the
        // mission. That gives 12 start popups and 6 others, each at three skills in two languages:
        // 108 layouts.
        for (double m = 1; m <= 6; ++m) {
            popups.push_back({"start", 0, m, 8, 0});
            popups.push_back({"boss start", 0, m, 9, 0});
        }
        popups.push_back({"game over", 1, 2, 3, 0});
        popups.push_back({"clear", 2, 2, 8, 0});
        popups.push_back({"boss clear", 2, 3, 9, 0});
        popups.push_back({"boss clear again", 2, 3, 9, 1});
        popups.push_back({"game clear", 2, 6, 9, 0});
        popups.push_back({"game clear again", 2, 6, 9, 1});
        for (const Popup& c : popups) {
            // The skill matters for the start popup, where its name shares a row with the line on
            // the left and the two could meet.
            for (double skill : {0.0, 1.0, 2.0}) {
                const std::string what =
                    std::string(c.what) + " " + std::to_string(int(c.mission)) + "." +
                    std::to_string(int(c.stage)) + " skill " + std::to_string(int(skill)) +
                    " language " + std::to_string(int(language));
                gs.opt.opt_skill = skill;
                w.stage(c.mission, c.stage, c.prev);
                gs.stage.stars = 5;
                // All popups of a language are made in one world. Each maker removes the popup
                // before it, so the boxes gathered below belong to this one alone.
                game::Popup* p = c.maker == 0   ? game::popup_init_start(w.world())
                                 : c.maker == 1 ? game::popup_init_gameover(w.world())
                                                : game::popup_init_clear(w.world());
                ASSERT_NE(p, nullptr);
                w.open();
                w.g.step(60);  // the menu and the stars
                p->wait_step = 0;
                // A start popup has used 60 of its 120 waiting frames by now, so it must still be
                // open.
                ASSERT_EQ(p->mode, game::MODE_WAIT) << what;
                // The widest message of its kind and the widest sender in the message lines.
                const int type = c.maker + 1;
                // The types run 1 start, 2 game over, 3 clear, one above the maker numbers.
                const std::vector<std::string>& msgs = type == 1   ? tables.start_messages
                                                       : type == 2 ? tables.fail_messages
                                                                   : tables.clear_messages;
                // These point into p->lines, so nothing may be added to or removed from that list
                // while they are in use. Only the texts change below.
                game::PopupLine* msg_line = nullptr;
                game::PopupLine* sender_line = nullptr;
                for (game::PopupLine& l : p->lines) {
                    if (l.y == 37) msg_line = &l;
                    if (l.y == 47) sender_line = &l;
                }
                ASSERT_NE(msg_line, nullptr) << what;
                ASSERT_NE(sender_line, nullptr) << what;
                // The layout keeps its lines in the same order as the popup, so the index found
                // here also finds the laid-out line.
                const size_t mi = static_cast<size_t>(msg_line - p->lines.data());
                const size_t si = static_cast<size_t>(sender_line - p->lines.data());
                // Lays the whole popup out again on each call, because the text has just been
                // changed. It measures the width as drawn, after any narrowing to fit the band.
                const auto width_of = [&](size_t k) {
                    const Box b = text_box(w.world(), game::popup_layout(*p).lines[k], "");
                    return b.x1 - b.x0;
                };
                std::string best;
                double best_width = -1;
                for (const std::string& m : msgs) {
                    // Wrapped in the same two letters that get_message puts around a message, so
                    // that the quote icons count towards the width.
                    msg_line->text = "c" + m + "d";
                    if (width_of(mi) > best_width) {
                        best_width = width_of(mi);
                        best = msg_line->text;
                    }
                }
                msg_line->text = best;
                best_width = -1;
                for (const std::string& s : sender_lines) {
                    sender_line->text = s;
                    if (width_of(si) > best_width) {
                        best_width = width_of(si);
                        best = s;
                    }
                }
                sender_line->text = best;

                const game::PopupLayout lay = game::popup_layout(*p);
                std::vector<Box> boxes;
                boxes.push_back(text_box(w.world(), lay.title, "title " + p->main_text));
                for (size_t k = 0; k < lay.lines.size(); ++k)
                    boxes.push_back(text_box(w.world(), lay.lines[k], "line " + p->lines[k].text));
                // Start popups have no menu, so this part is skipped for them.
                if (game::Menu* m = w.menu()) {
                    const int rows = static_cast<int>(game::current_page(*m).size());
                    for (int i = 0; i < rows; ++i) {
                        // Each row is selected in turn and the menu laid out again, since the
                        // cursor's place depends on the selected row.
                        gs.menu.OPT = i;
                        m->cursor_offset = game::kCursorKick;
                        const game::MenuLayout ml = game::menu_layout(*m, true);
                        // Only the selected row is boxed on each pass. Boxing all rows every time
                        // would add each of them repeatedly, and the copies would overlap.
                        const game::MenuTextPiece& r = ml.rows[static_cast<size_t>(i)];
                        boxes.push_back(text_box(
                            w.world(), game::layout_text_spaced(r.x, r.y, r.text, r.align, 0, {}),
                            "menu row " + r.text));
                        Box c;
                        c.what = "cursor on " + r.text;
                        for (const game::MenuCursorPiece& cp : ml.cursors)
                            add_sprite(c, cursor, cp.x, cp.y, cp.xscale);
                        boxes.push_back(c);
                    }
                }
                if (star) {
                    for (game::LevelEndStar* s : w.stars()) {
                        Box b;
                        b.what = "star at " + std::to_string(s->tx);
                        // Uses the star's target and not its present place, because the last star
                        // may still be gliding.
                        add_sprite(b, star, s->tx, s->ty);
                        boxes.push_back(b);
                    }
                }
                // Makes sure the star boxes are really there to be checked, and that none are left
                // over from an earlier clear popup.
                EXPECT_EQ(w.stars().size(), c.maker == 2 ? 5u : 0u) << what;
                for (const Box& b : boxes) {
                    if (b.empty()) continue;
                    // The same margins apply to every box. For a band from 66 to 136 the contents
                    // must lie between y 70 and 133, and for a raised one from 12 to 82 between 16
                    // and 79.
                    EXPECT_LE(b.x1, 296) << what << ": " << b.what << " leaves the band";
                    EXPECT_GE(b.y0, lay.top + 4) << what << ": " << b.what << " above the band";
                    EXPECT_LE(b.y1, lay.bottom - 3) << what << ": " << b.what << " below the band";
                }
                // Starting j after i takes each pair once and never compares a box with itself.
                for (size_t i = 0; i < boxes.size(); ++i)
                    for (size_t j = i + 1; j < boxes.size(); ++j)
                        EXPECT_FALSE(!boxes[i].empty() && !boxes[j].empty() &&
                                     overlap(boxes[i], boxes[j]))
                            << what << ": " << boxes[i].what << " runs into " << boxes[j].what;
            }
        }
    }
}

// A title or a line too wide for the band (an edited language file) is drawn narrower to fit.
TEST(PopupFit, OverlongTextsAreDrawnNarrowerToFit) {
    struct Case {
        const char* what;
        std::string text;
        bool title;
        int align;
    } cases[] = {
        {"title in the small font", std::string(14, 'W'), true, 0},
        {"left line in the small font", std::string(50, 'M'), false, game::kAlignLeft},
        {"right line in the small font", std::string(60, 'W'), false, game::kAlignRight},
        {"a line that fits keeps its size", "SHORT", false, game::kAlignRight},
    };
    for (const Case& c : cases) {
        PopupWorld w;
        Popup* p = game::popup_init_start(w.world());
        // Removes the lines the maker added, so that lines.front() below is the one under test. In
        // the title case the list stays empty and only the title is read.
        p->lines.clear();
        if (c.title)
            p->main_text = c.text;
        else
            game::popup_add_message(*p, c.text, c.align == game::kAlignRight ? -6 : 3, 22, c.align,
                                    rt::kWhite);
        w.open();
        const game::PopupLayout l = game::popup_layout(*p);
        const Box b = text_box(w.world(), c.title ? l.title : l.lines.front(), c.what);
        // A line may run from x 3 to 294, and the extra 0.001 allows for rounding in the scaled
        // widths. A title may go as far as 296, the limit used for all popups above.
        EXPECT_LE(b.x1, c.title ? 296 : 294.001) << c.what;
        if (!c.title) {
            EXPECT_GE(b.x0, 2.999) << c.what;
        }
        const game::TextGlyph& g0 =
            c.title ? l.title.glyphs.front() : l.lines.front().glyphs.front();
        // The smaller of the two scales, so that narrowing shows whether only the width or both
        // directions were scaled.
        const double first_scale = std::min(g0.xscale, g0.yscale);
        if (c.text == "SHORT") {
            EXPECT_EQ(first_scale, 1) << c.what;
        } else if (!c.title) {
            // A line that fits is drawn at scale 1, as SHORT shows, so anything below 1 proves the
            // narrowing. Titles normally have a scale of up to 3, so this bound would say nothing
            // about them.
            EXPECT_LT(first_scale, 1) << c.what;
        }
    }
}
