/*
 * Plays the front end frame by frame in a test world and checks what each step leaves behind.
 * FrontEnd builds the world in its own folder, sets the language, enters a room and holds or
 * releases the jump key as the player's input. The flow tests follow the path from splash through
 * fade, title story, controls and how-to screens to the menu, with the menu state as the link
 * between them. What is read on entry, such as the menu to skip to or the save files, has to be
 * set before the room is entered. The story and ambience tests also call layout and step functions
 * directly, so that one object can be measured alone.
 */
#include "game/frontend/title.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "game/framework/language.hpp"
#include "game/framework/stage_end.hpp"
#include "game/framework/startup.hpp"
#include "game/framework/state.hpp"
#include "game/framework/text.hpp"
#include "game/frontend/controls_screens.hpp"
#include "game/frontend/logo.hpp"
#include "game/frontend/menu.hpp"
#include "game/frontend/title_ambience.hpp"
#include "game/kinds.hpp"
#include "support/files.hpp"
#include "support/game_world.hpp"
#include "support/menu_room.hpp"
#include "support/temp_dir.hpp"

namespace {

// The game with its rooms, in a fresh folder, in English unless told otherwise.
struct FrontEnd {
    // The language is set before any room is entered, since the title chooses what to open by it.
    // In these tests 0 stands for no choice yet, 1 for English and 2 for Welsh.
    explicit FrontEnd(double language = 1) { test::use_language(gs(), language); }
    rt::World& world() { return g.world(); }
    game::GameState& gs() { return g.gs; }
    // One step follows the room change, so the room's instances exist when this returns. Frame
    // numbers in the tests therefore count from the step after it.
    void enter(int room) {
        world().goto_room(room);
        g.step();
    }
    game::Title2Control* title() {
        return static_cast<game::Title2Control*>(world().first(game::kTitle2Control));
    }
    // Input is given through whichever key the options hold for jumping, so the tests do not
    // depend on a particular key code.
    void hold() { g.hold(gs().opt.opt_key_jump); }
    void release() { g.release(gs().opt.opt_key_jump); }

    // Declared before the game because members are built in order and destroyed in reverse: the
    // folder exists before the world starts and is still there when the world is torn down.
    test::TempDir dir;
    test::GameWorld g{{.built_sprites = true, .world_assets = true}};
};

// --- The splash ----------------------------------------------------------------------------

TEST(Splash, MakesTheLogoTheNameAndTheContactLineAndOnePairOfControllers) {
    FrontEnd f;
    f.enter(game::kLogoRoom);
    rt::World& w = f.world();
    rt::Instance* logo = w.first(game::kThing);
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(logo->x, 180);
    EXPECT_EQ(logo->y, 71);
    EXPECT_EQ(logo->sprite_index, w.sprites().find(game::kSprGrelmox));
    // The list is used in order: the name is expected first and the contact line second.
    const std::vector<rt::Instance*> texts = w.all(game::kGeneralText);
    ASSERT_EQ(texts.size(), 2u);
    auto* name = static_cast<game::GeneralText*>(texts[0]);
    auto* contact = static_cast<game::GeneralText*>(texts[1]);
    EXPECT_EQ(name->text, "GRELMOX GAMES");
    EXPECT_EQ(name->sz, 2);
    EXPECT_EQ(name->y, 111);
    EXPECT_EQ(contact->y, 141);
    // The contact line is blended black at this point, on the splash's first frame.
    EXPECT_EQ(contact->image_blend, rt::kBlack);
    EXPECT_EQ(w.count(game::kLogoControl), 1);
    EXPECT_EQ(w.count(game::kJoypadController), 1);
    EXPECT_EQ(w.count(game::kSfxControl), 1);
}

// When the splash starts its fade to the title, by the frames input is held on.
TEST(Splash, LeavesOnInputAfterFrame30OrByItselfOnFrame231) {
    struct Case {
        const char* what;
        // The range includes both ends. A row with from = to is a tap of a single frame, and one
        // that runs to 400 lasts longer than the test does.
        int from, to;  // input held on the splash's frames from..to (none when from is 0)
        int want;      // the frame whose step starts the fade
    } cases[] = {
        {"a tap on frame 10", 10, 10, 231},
        {"a tap on frame 30", 30, 30, 231},
        {"a tap on frame 31", 31, 31, 31},
        {"held from the start", 1, 400, 31},
        {"no input", 0, 0, 231},
        {"a second input after the fade began", 40, 40, 40},
    };
    // Each case gets a new world, because the frame counter and the fade of an earlier case would
    // otherwise carry over.
    for (const Case& c : cases) {
        FrontEnd f;
        f.enter(game::kLogoRoom);
        auto* logo = static_cast<game::LogoControl*>(f.world().first(game::kLogoControl));
        ASSERT_NE(logo, nullptr);
        int started = 0;
        // Runs a little past frame 231, so the case without input can show its own fade. It stops
        // early once the room has changed, because the splash no longer exists then.
        for (int frame = 1; frame <= 240 && f.world().room() == game::kLogoRoom; ++frame) {
            const bool held = c.from > 0 && frame >= c.from && frame <= c.to;
            // Only the row that starts on frame 40 gets another tap, on frame 60. That falls while
            // the fade may still be running, and the count below must never show two fades.
            const bool second = c.from == 40 && frame == 60;
            held || second ? f.hold() : f.release();
            f.g.step();
            // Records the first frame with a fade and keeps it, since the fade is still there on
            // the frames that follow.
            if (started == 0 && f.world().any(game::kFadeOut)) started = frame;
            EXPECT_LE(f.world().count(game::kFadeOut), 1) << c.what << " frame " << frame;
        }
        EXPECT_EQ(started, c.want) << c.what;
    }
}

TEST(Splash, ItsFadeLeadsToTheTitle) {
    FrontEnd f;
    f.enter(game::kLogoRoom);
    // The fade starts by itself on step 231, and 25 more steps take it to the room change.
    f.g.step(231 + 25);
    EXPECT_EQ(f.world().room(), game::kTitleRoom);
}

TEST(Splash, TheLogoKindOnlyDrawsAndNeverLeaves) {
    FrontEnd f;
    f.enter(game::kLogoRoom);
    rt::World& w = f.world();
    // Without its controller the splash has nothing left that counts frames or reads input, so any
    // fade seen below would have to come from the logo kind.
    w.destroy(w.first(game::kLogoControl));
    const int things = w.count(game::kThing), texts = w.count(game::kGeneralText);
    // Created away from its place on purpose: it must move itself to 180, 101 whatever position it
    // is given.
    rt::Instance* logo = w.create(game::kLogo, 20, 30);
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(logo->x, 180);
    EXPECT_EQ(logo->y, 101);
    EXPECT_EQ(w.count(game::kThing), things) << "no second logo";
    EXPECT_EQ(w.count(game::kGeneralText), texts) << "no second set of texts";
    EXPECT_EQ(w.count(game::kJoypadController), 1) << "no second set-up";
    f.hold();
    // Far more than the 231 frames after which the controller would have left by itself, and with
    // the key held all the while.
    f.g.step(300);
    EXPECT_FALSE(w.any(game::kFadeOut));
    EXPECT_EQ(w.room(), game::kLogoRoom);
}

// --- The title flow ------------------------------------------------------------------------

TEST(TitleFlow, OpensTheStoryAMenuToSkipToOrTheFirstStartLanguageMenu) {
    // Three ways into the title. The last row sets a menu to skip to as well as having no
    // language, which shows that the language question comes first.
    struct Case {
        const char* what;
        double language;
        int skip_to;
        bool story;
        int want_type, want_menu;  // the menu made, when there is one
    } cases[] = {
        {"a language chosen", 1, 0, true, 0, 0},
        {"back from mission select", 2, game::SAVE_FILE_MENU, false, game::MENU_TYPE_TITLE,
         game::SAVE_FILE_MENU},
        {"first start", 0, game::SAVE_FILE_MENU, false, game::MENU_TYPE_LANGUAGE_FIRST,
         game::LANGUAGE_FIRST},
    };
    for (const Case& c : cases) {
        FrontEnd f(c.language);
        // Has to be set before the room is entered: the title reads it while it is being created
        // and then clears it, so that the next visit does not open the same menu again.
        f.gs().menu.skip_to_menu = c.skip_to;
        f.enter(game::kTitleRoom);
        rt::World& w = f.world();
        game::Title2Control* t = f.title();
        ASSERT_NE(t, nullptr) << c.what;
        EXPECT_EQ(t->depth, -20) << c.what;
        EXPECT_EQ(f.gs().menu.show_story, c.story ? 1 : 0) << c.what;
        // Thirty is the number of frames between the end of the story and the controls screen. It
        // is only loaded when there is a story to end.
        EXPECT_EQ(t->showmenu, c.story ? 30 : 0) << c.what;
        EXPECT_EQ(f.gs().menu.skip_to_menu, 0) << c.what << ": consumed";
        EXPECT_EQ(w.any(game::kMenu), !c.story) << c.what;
        if (!c.story) {
            EXPECT_EQ(f.gs().menu.MENU_TYPE, c.want_type) << c.what;
            EXPECT_EQ(f.gs().menu.MENU, c.want_menu) << c.what;
            EXPECT_EQ(f.gs().menu.OPT, 0) << c.what;
            EXPECT_EQ(w.first(game::kMenu)->depth, game::kMenuDepth) << c.what;
        }
        // Long enough for story lines to start, while the controls screen must stay away because
        // nothing was pressed and the story never ended.
        f.g.step(200);
        EXPECT_EQ(w.any(game::kStoryLine), c.story) << c.what;
        EXPECT_FALSE(w.any(game::kShowControls)) << c.what;
    }
}

TEST(TitleFlow, MakesTheCityWithItsFiresAlreadyBurning) {
    FrontEnd f;
    f.enter(game::kTitleRoom);
    rt::World& w = f.world();
    EXPECT_EQ(w.count(game::kAsh), 150);
    EXPECT_EQ(w.count(game::kFireBase), 3);
    // A fire sheds one flame every third frame, so three fires could not have made this many in
    // the single step since the room was entered.
    EXPECT_GT(w.count(game::kT2Fl), 20) << "the warm-up shed flames";
    const game::Title2Control* t = f.title();
    ASSERT_NE(t->title, nullptr);
    EXPECT_EQ(t->title->x, 180);
    EXPECT_EQ(t->title->y, 25);
    EXPECT_EQ(t->title->depth, 2);
    struct Heli {
        rt::Instance* i;
        double x, y, depth;
    } helis[] = {{t->h1, 45, 60, 110}, {t->h2, 115, 70, 10}, {t->h3, 80, 100, 110}};
    for (const Heli& h : helis) {
        ASSERT_NE(h.i, nullptr);
        // The step on entry may already have moved each helicopter a little, hence the tolerance
        // of one pixel. The depth never moves and is compared exactly.
        EXPECT_NEAR(h.i->x, h.x, 1) << h.x;
        EXPECT_NEAR(h.i->y, h.y, 1) << h.x;
        EXPECT_EQ(h.i->depth, h.depth) << h.x;
    }
    // Some flames have risen well above their fires, none higher than a flame's life allows.
    double highest = 1e9;
    // The y axis points down, so the highest flame is the one with the smallest y.
    for (rt::Instance* i : w.all(game::kT2Fl)) highest = std::min(highest, i->y);
    EXPECT_LT(highest, 202 + 25 - 60);
    // Flames start at 202 + 25 = 227 and rise less than 0.9 px a frame for at most 136 frames.
    // That is 122.4 px, so with one pixel to spare none can be above 103.6.
    EXPECT_GT(highest, 202 + 25 - 136 * 0.9 - 1);
}

TEST(TitleFlow, SaveFileBestsAreEachFilesBestSkillAndLeaveTheProgressInPlay) {
    FrontEnd f;
    // The name holds the save file and then the skill. File 1 has scores of 3 + 2 = 5 at one skill
    // and 5 + 5 + 4 = 14 at another. File 2 has nothing at all, and file 3 has a single point.
    test::put_file("gamesave_1_0.ini", "[prog]\nscore_101=3\nscore_102=2\n");
    test::put_file("gamesave_1_2.ini", "[prog]\nscore_101=5\nscore_102=5\nscore_201=4\n");
    test::put_file("gamesave_3_1.ini", "[prog]\nscore_101=1\n");
    // Scores and skill are given values that differ from the files, so a title that left the last
    // file it read in the live progress would be caught below.
    f.gs().prog.m_lev_score[1][1] = 2;
    f.gs().opt.opt_skill = 1;
    f.enter(game::kTitleRoom);
    // The better skill counts alone: 14, not the 19 that adding both would give.
    EXPECT_EQ(f.gs().prog.save_file_perc[1], 14);
    EXPECT_EQ(f.gs().prog.save_file_perc[2], 0) << "never played";
    EXPECT_EQ(f.gs().prog.save_file_perc[3], 1);
    EXPECT_EQ(f.gs().prog.m_lev_score[1][1], 2);
    EXPECT_EQ(f.gs().opt.opt_skill, 1);
}

// When input ends the story, by what was held when the story began.
TEST(TitleFlow, InputEndsTheStoryOnlyAfterAFrameWithoutInputOnceItWasHeldAtTheStart) {
    struct Case {
        const char* what;
        // At 1 the input that is already down is treated as left over from the language menu, and
        // has to be let go before it can end the story.
        int key_hold;     // as the story starts
        bool held_first;  // input held from the title's first step
        int tap_at;       // a further tap on this step (0 none)
        int want_end;     // the step whose input ends the story (0 never in 300)
    } cases[] = {
        {"a key held into the title ends it at once", 0, true, 0, 1},
        {"after the language choice the choosing key does not", 1, true, 0, 0},
        {"after the language choice, a new press after a release does", 1, true, 50, 50},
        {"a press with nothing held before", 0, false, 40, 40},
    };
    for (const Case& c : cases) {
        FrontEnd f;
        f.enter(game::kTitleRoom);
        // Set after entering, so that the title's own start cannot overwrite it before the first
        // step that counts.
        f.gs().menu.key_hold = c.key_hold;
        int ended = 0;
        for (int s = 1; s <= 300; ++s) {
            // Input held from the start lasts for steps 1 to 9. The release on step 10 is what
            // makes the later tap on step 50 count as a new press.
            const bool held = (c.held_first && s < 10) || s == c.tap_at;
            held ? f.hold() : f.release();
            f.g.step();
            if (ended == 0 && f.gs().menu.show_story == 0) ended = s;
        }
        EXPECT_EQ(ended, c.want_end) << c.what;
        // Show-controls follows 30 frames after the end, whatever is pressed meanwhile.
        EXPECT_EQ(f.world().any(game::kShowControls), c.want_end != 0) << c.what;
    }
}

TEST(TitleFlow, ShowControlsOpensThirtyFramesAfterTheStoryEndsAndLeadsToHowToAndTheMenu) {
    FrontEnd f;
    f.enter(game::kTitleRoom);
    rt::World& w = f.world();
    f.g.step(20);
    f.hold();
    f.g.step();  // the story ends here
    EXPECT_EQ(f.gs().menu.show_story, 0);
    // The frame that ended the story is the first of the 30.
    for (int i = 0; i < 28; ++i) {
        // Input alternates to show that it can neither shorten the wait nor start it again.
        i % 2 ? f.hold() : f.release();  // more input changes nothing
        f.g.step();
    }
    // The step that ended the story and the 28 in the loop make 29, so the screen must not be
    // there yet. The next step is the thirtieth.
    EXPECT_FALSE(w.any(game::kShowControls));
    f.release();
    f.g.step();
    auto* sc = static_cast<game::ShowControls*>(w.first(game::kShowControls));
    ASSERT_NE(sc, nullptr);
    EXPECT_EQ(sc->to_how_to_play, 1);
    EXPECT_EQ(sc->menu_done, 0);
    EXPECT_EQ(sc->menu_done_option, 0);
    // A step without input comes before each press, so the press that closes a screen is a new one
    // and cannot be left over from the screen before.
    f.g.step();
    f.hold();
    f.g.step();
    EXPECT_FALSE(w.any(game::kShowControls));
    EXPECT_TRUE(w.any(game::kHowTo));
    // Released again for the same reason: one long press must not close both the controls screen
    // and the how-to screen.
    f.release();
    f.g.step();
    f.hold();
    f.g.step();
    f.release();
    EXPECT_FALSE(w.any(game::kHowTo));
    ASSERT_TRUE(w.any(game::kMenu));
    EXPECT_EQ(f.gs().menu.MENU, game::MAIN_MENU);
    EXPECT_EQ(f.gs().menu.OPT, 0);
    EXPECT_GT(static_cast<game::Menu*>(w.first(game::kMenu))->fadein, 0) << "fading in";
}

TEST(TitleFlow, AMenuOpenedOnEntryTakesNoSelectHeldFromBefore) {
    FrontEnd f;
    f.gs().menu.skip_to_menu = game::SAVE_FILE_MENU;
    // The key goes down before the title exists and stays down throughout, so the menu never sees
    // it pressed anew.
    f.hold();
    f.enter(game::kTitleRoom);
    f.g.step(30);
    EXPECT_EQ(f.gs().menu.MENU, game::SAVE_FILE_MENU);
    EXPECT_FALSE(f.world().any(game::kFadeOut)) << "the held select chose nothing";
    // Choosing an entry of this menu would have set a game number; zero shows that none was
    // chosen.
    EXPECT_EQ(f.gs().prog.GAME_NO, 0);
}

// --- The story -----------------------------------------------------------------------------

TEST(TitleStory, LinesStartEvery100FramesFromTheirPlaceAndAgain1100FramesAfterTheLast) {
    FrontEnd f;
    f.enter(game::kTitleRoom);
    rt::World& w = f.world();
    game::Title2Control* t = f.title();
    ASSERT_GT(t->maxLines, 2);
    EXPECT_EQ(t->lines[0], "THE YEAR IS 2317.") << "in capitals";
    std::vector<int> starts;
    std::vector<std::string> texts;
    // Line k starts on step 2 + 100 * k. After the last line one more slot of 100 passes and then
    // the 1100. With ten lines the last would start on step 902 and the story again on step 2102.
    const int want_restart = 2 + 100 * t->maxLines + 1100;
    for (int s = 1; s <= want_restart; ++s) {
        // The lines are listed before and after each step, and those found only afterwards are the
        // ones this step made.
        const std::vector<rt::Instance*> old = w.all(game::kStoryLine);
        f.g.step();
        for (rt::Instance* i : w.all(game::kStoryLine)) {
            if (std::find(old.begin(), old.end(), i) != old.end()) continue;
            auto* line = static_cast<game::StoryLine*>(i);
            starts.push_back(s);
            texts.push_back(line->text);
            EXPECT_EQ(line->x, 180);
            EXPECT_NEAR(line->y, 140 - 0.1, 1e-9) << "made at 140, then one frame's rise";
            EXPECT_EQ(line->maxy, 140);
            EXPECT_EQ(line->miny, 64);
            EXPECT_EQ(line->depth, -4);
        }
    }
    // Every line once and the first one again. Fatal, because the loop below indexes the starts by
    // line number.
    ASSERT_EQ(static_cast<int>(starts.size()), t->maxLines + 1);
    for (int k = 0; k < t->maxLines; ++k) EXPECT_EQ(starts[k], 2 + 100 * k) << k;
    EXPECT_EQ(starts.back(), want_restart);
    EXPECT_EQ(texts.back(), texts.front());
    // The second line is blank, yet it is made and takes its 100 frames like the rest, which gives
    // a gap in the scroll.
    EXPECT_EQ(texts[1], "");
}

TEST(TitleStory, AGlyphsAlphaFollowsItsHeightInView) {
    FrontEnd f;
    // The layout is empty while the story is hidden, so this has to be on for the heights to
    // matter.
    f.gs().menu.show_story = 1;
    struct Case {
        double y;
        double want_alpha;  // 0: nothing drawn
    } cases[] = {{140, 0}, {138, 0.25}, {132, 1}, {64, 1}, {60, 0.5}, {57, 0}};
    // With a lower limit of 140 the text fades in over 8 px: at 138 it is 2/8 = 0.25 and from 132
    // it is full. It stays full up to 64, is down to half at 60, and at 57 no glyph is made at
    // all.
    for (const Case& c : cases) {
        const game::TextLayout l = game::story_line_layout(f.gs(), 180, c.y, "AB", 140, 64);
        if (c.want_alpha == 0) {
            EXPECT_TRUE(l.glyphs.empty()) << c.y;
            continue;
        }
        ASSERT_EQ(l.glyphs.size(), 2u) << c.y;
        for (const game::TextGlyph& g : l.glyphs) {
            EXPECT_DOUBLE_EQ(g.alpha, c.want_alpha) << c.y;
            EXPECT_EQ(g.colour, rt::kWhite) << c.y;
        }
    }
    f.gs().menu.show_story = 0;
    EXPECT_TRUE(game::story_line_layout(f.gs(), 180, 100, "AB", 140, 64).glyphs.empty())
        << "hidden";
}

TEST(TitleStory, TheWelshStoryIsShownInCapitalsAccentsIncluded) {
    FrontEnd f(2);
    f.enter(game::kTitleRoom);
    const game::Title2Control* t = f.title();
    ASSERT_GT(t->maxLines, 2);
    bool accents = false;
    for (int i = 0; i < t->maxLines; ++i) {
        // A line already in capitals does not change when converted again, so equality shows that
        // no small letter with a capital was left, accented ones included.
        EXPECT_EQ(game::to_capitals(t->lines[i]), t->lines[i]) << i;
        accents = accents || t->lines[i].find("Ï") != std::string::npos;
    }
    EXPECT_TRUE(accents) << "a small accented letter became its capital";
}

// Welsh letters, punctuation and centring: cells stay within the font, accented capitals take
// their cells, and a line is centred by its characters, not its bytes.
TEST(TitleStory, LinesDrawFromTheFontAndCentreByCharacters) {
    FrontEnd f(2);
    f.gs().menu.show_story = 1;
    struct Case {
        const char* text;
        // Left empty for a line where only the range of the cells and the starting place are
        // checked.
        std::vector<int> want_cells;  // code - 39 of each glyph drawn
        // Half the width is taken off 180, at 8 px a character. "GRÔM" has four characters in five
        // bytes and starts 16 to the left. In the third row the last two characters have no cell,
        // but they still count: five characters give 20.
        double want_first_x;
    } cases[] = {
        {"GRÔM", {'G' - 39, 'R' - 39, 'w' - 39, 'M' - 39}, 180 - 16},
        {"FFATRÏOEDD", {}, 180 - 40},
        {"OES!\"", {'O' - 39, 'E' - 39, 'S' - 39}, 180 - 20},
        {"Â B", {'y' - 39, 'B' - 39}, 180 - 12},
    };
    for (const Case& c : cases) {
        // The x has a fraction, yet the expected places are whole numbers, so the line must be put
        // on whole pixels.
        const game::TextLayout l = game::story_line_layout(f.gs(), 180.4, 100, c.text, 140, 64);
        ASSERT_FALSE(l.glyphs.empty()) << c.text;
        EXPECT_DOUBLE_EQ(l.glyphs[0].x, c.want_first_x) << c.text;
        for (const game::TextGlyph& g : l.glyphs) {
            EXPECT_GE(g.cell, 0) << c.text;
            // The highest valid cell is the last code minus the first. A character outside the
            // font that was drawn anyway would fall beyond one of the two bounds.
            EXPECT_LE(g.cell, game::kFontLastCode - game::kFontFirstCode) << c.text;
        }
        if (c.want_cells.empty()) continue;
        std::vector<int> cells;
        for (const game::TextGlyph& g : l.glyphs) cells.push_back(g.cell);
        EXPECT_EQ(cells, c.want_cells) << c.text;
    }
}

TEST(TitleStory, ALineIsRemovedOnceAboveTheRoom) {
    FrontEnd f;
    f.enter(game::kTitleRoom);
    rt::World& w = f.world();
    // Clears the lines the title has already made, so the counts below concern only the one
    // created here.
    for (rt::Instance* i : w.all(game::kStoryLine)) w.destroy(i);
    f.gs().menu.show_story = 0;  // no new lines
    // Starts just inside the room. The first step tests 0.05 and then moves the line to -0.05;
    // only the second step's test finds it above the top.
    auto* s = w.create_as<game::StoryLine>(game::kStoryLine, 180, 0.05);
    s->set_vspeed(-0.1);
    f.g.step();
    EXPECT_EQ(w.count(game::kStoryLine), 1) << "at -0.05 after the step's test";
    f.g.step();
    EXPECT_EQ(w.count(game::kStoryLine), 0);
}

// --- The ambience --------------------------------------------------------------------------

TEST(TitleWind, AGustSwellsAndDiesAsAHalfSineThenCalm) {
    game::Wind wind;
    rt::Random r(7);
    int calm_frames = 0;
    // Updates until a gust begins. The limit keeps a wind that never rises from hanging the test;
    // the assertion after the loop then reports it.
    while (wind.windp == 0 && calm_frames < 1000) {
        game::wind_update(wind, 202, r);
        calm_frames += wind.windp == 0 ? 1 : 0;
    }
    ASSERT_GT(wind.windp, 0);
    // With a chance of 1 in 10 per frame, 200 calm frames in a row are practically impossible, and
    // the seed is fixed besides.
    EXPECT_LT(calm_frames, 200) << "1 frame in 10";
    EXPECT_GE(wind.windy, 0);
    EXPECT_LT(wind.windy, 202 * 0.75);
    EXPECT_GE(wind.windstrbase, 1.5);
    EXPECT_LT(wind.windstrbase, 2.5);
    const double base = wind.windstrbase, spd = wind.windspd;
    double peak = 0, last = 0;
    // Starts at 1 to count the update that began the gust, which was made in the loop above.
    int frames = 1;
    for (; wind.windp > 0 && frames < 1000; ++frames) {
        // Taken before the update because the strength is worked out from the progress as it was,
        // and the progress moves on afterwards.
        const double p = wind.windp;
        last = wind.windstr;
        game::wind_update(wind, 202, r);
        // On the last update the progress goes back to 0, so that value alone cannot tell that the
        // gust was running. The old progress plus its speed reaching 1 covers that frame.
        if (wind.windp > 0 || p + spd >= 1) {
            EXPECT_NEAR(wind.windstr, std::sin(p * M_PI) * base, 1e-9);
        }
        peak = std::max(peak, wind.windstr);
    }
    // The length depends on the speed drawn for the gust: these bounds correspond to roughly 0.007
    // and 0.005 of its course per frame.
    EXPECT_GE(frames, 143);
    EXPECT_LE(frames, 201);
    EXPECT_NEAR(peak, base, 0.01);
    EXPECT_EQ(wind.windp, 0);
    EXPECT_GT(wind.windstr, 0) << "keeps its last value";
    EXPECT_LT(wind.windstr, last + 0.1);
}

TEST(TitleWind, PushesOnlyWithinItsBandStrongestInTheMiddle) {
    game::Wind wind;
    // The wind is set by hand in mid-gust, so its strength and centre stay the same through all
    // the tries.
    wind.windp = 0.5;
    wind.windy = 80;
    wind.windstr = 2;
    rt::Random r(3);
    struct Case {
        double y;
        double want;  // -1: never pushed
    } cases[] = {{80, 2}, {105, 1}, {55, 1}, {131, -1}, {29, -1}};
    // The push falls off in a straight line to nothing at 50 px from the centre. At 105 it is 25
    // away and gets 2 * (1 - 25/50) = 1, and at 131 or 29 it is 51 away and gets none.
    for (const Case& c : cases) {
        int pushes = 0;
        for (int i = 0; i < 1000; ++i) {
            double push = 0;
            if (!game::wind_push(wind, c.y, r, push)) continue;
            pushes += 1;
            // Chance decides only whether there is a push in a frame, not how strong it is, so
            // each push at one height must have the same value.
            EXPECT_DOUBLE_EQ(push, c.want) << c.y;
        }
        if (c.want < 0)
            EXPECT_EQ(pushes, 0) << c.y;
        else
            EXPECT_NEAR(pushes, 400, 60) << c.y << ": 4 frames in 10";
    }
    // The strength is still 2 and the height is the centre, so only the progress of 0 can be what
    // stops the push.
    wind.windp = 0;
    double push = 0;
    EXPECT_FALSE(game::wind_push(wind, 80, r, push)) << "calm";
}

TEST(TitleAmbience, AFlameLives136FramesThroughItsColours) {
    FrontEnd f;
    f.enter(game::kLogoRoom);  // a room without wind
    rt::World& w = f.world();
    auto* fl = w.create_as<game::T2Fl>(game::kT2Fl, 100, 150);
    fl->image_alpha = 0.5;
    const rt::Rgb yellow{255, 255, 0}, red{255, 0, 0};
    // Four colour stages of 34 frames each make up the 136. The frames listed are the last of one
    // stage, the first of the next, and the last one of the flame's life.
    struct Look {
        int frame;  // steps run
        int coln;
        std::vector<rt::Rgb> colours;  // under, then over
    } looks[] = {{0, 0, {rt::kWhite, rt::kWhite}},
                 {33, 0, {rt::kWhite, rt::kWhite}},
                 {34, 1, {yellow, rt::kWhite}},
                 {68, 2, {red, yellow}},
                 {102, 3, {red}},
                 {135, 3, {red}}};
    // Kept outside the loop because one flame is followed all the way; each row only adds the
    // steps missing up to its frame.
    int steps = 0;
    for (const Look& l : looks) {
        // Calls the flame's step directly instead of stepping the world, so one call is one frame
        // of its life and nothing else can move or remove it.
        for (; steps < l.frame; ++steps) game::t2_fl_step(*fl);
        ASSERT_FALSE(fl->destroyed()) << l.frame;
        EXPECT_EQ(fl->coln, l.coln) << l.frame;
        const game::FlameLook look = game::flame_look(*fl, w.effects_random());
        ASSERT_EQ(look.count, static_cast<int>(l.colours.size())) << l.frame;
        for (int i = 0; i < look.count; ++i) {
            EXPECT_EQ(look.draws[i].colour, l.colours[i]) << l.frame;
            // The lower colour is drawn at the flame's own 0.5, while the last one drawn is scaled
            // by how far the current colour has come in. In the final stage there is just one
            // draw, so that one takes the scaled value.
            const double base = i + 1 < look.count ? 0.5 : fl->cola * 0.5;
            // The flicker adds up to 0.05 and never takes anything away, so it is bounded on one
            // side only.
            EXPECT_GE(look.draws[i].alpha, base) << l.frame;
            EXPECT_LT(look.draws[i].alpha, base + 0.05) << l.frame;
        }
    }
    game::t2_fl_step(*fl);
    EXPECT_TRUE(fl->destroyed()) << "gone on its 136th frame";
}

TEST(TitleAmbience, FiresShedAFlameEveryThirdFrameWithTheirDriftAndScale) {
    FrontEnd f;
    f.enter(game::kLogoRoom);
    rt::World& w = f.world();
    auto* fire = w.create_as<game::FireBase>(game::kFireBase, 200, 202);
    fire->set_hspeed(-0.7);
    // Scale, drift and depth are given values that differ from each other, so each can be
    // recognised on the flame that inherits it.
    fire->mult = 0.75;
    fire->depth = 180;
    // Two steps shed nothing and the third does, which fixes the phase of the interval as well as
    // its length.
    for (int i = 0; i < 2; ++i) game::fire_base_step(*fire);
    EXPECT_FALSE(w.any(game::kT2Fl));
    game::fire_base_step(*fire);
    auto* fl = static_cast<game::T2Fl*>(w.first(game::kT2Fl));
    ASSERT_NE(fl, nullptr);
    // The flame appears up to 30 px to either side of the fire at 200, and always 25 px below it,
    // which is just off the 202 px screen.
    EXPECT_GE(fl->x, 170);
    EXPECT_LT(fl->x, 230);
    EXPECT_EQ(fl->y, 227);
    EXPECT_LE(fl->vspeed(), -0.8);
    EXPECT_GT(fl->vspeed(), -0.9);
    EXPECT_EQ(fl->hspeed(), -0.7);
    EXPECT_EQ(fl->spd, -0.7);
    // The sign is ignored because a flame may be mirrored; its size must still be the fire's.
    EXPECT_EQ(std::abs(fl->image_xscale), 0.75);
    EXPECT_EQ(fl->depth, 180);
    EXPECT_EQ(fl->image_alpha, 0.5);
    EXPECT_GE(fire->image_alpha, 0.5);
    EXPECT_LT(fire->image_alpha, 0.8);
}

// Ash leaving the right or bottom edge comes in again at the left or top; a fire drifting
// past the left edge comes back past the right one.
TEST(TitleAmbience, AshAndFiresWrapAroundTheScreen) {
    FrontEnd f;
    f.enter(game::kLogoRoom);
    rt::World& w = f.world();
    struct Case {
        rt::KindId kind;
        double x, y;
        // Minus one means that this coordinate must stay as it was. It cannot be confused with a
        // result, since the wrapped values expected here are 0, 202 and 424.
        double want_x, want_y;
    } cases[] = {
        {game::kAsh, 361, 100, 0, -1},     {game::kAsh, 100, 203, -1, 0},
        {game::kAsh, 100, 100, -1, -1},    {game::kFireBase, -0.5, 202, 424, 202},
        {game::kFireBase, 0, 202, 0, 202},
    };
    for (const Case& c : cases) {
        rt::Instance* i = w.create(c.kind, 0, 0);
        // Placed after creation, so that nothing done while the instance is created can move it
        // from the position under test.
        i->x = c.x;
        i->y = c.y;
        if (c.kind == game::kAsh) {
            // Stops the ash's own drift, so a change of position can only come from the wrapping.
            i->set_speed(0);
            i->on_step();
        } else {
            game::fire_base_step(*static_cast<game::FireBase*>(i));
        }
        EXPECT_EQ(i->x, c.want_x >= 0 ? c.want_x : c.x) << c.x << "," << c.y;
        EXPECT_EQ(i->y, c.want_y >= 0 ? c.want_y : c.y) << c.x << "," << c.y;
        w.destroy(i);
    }
}

TEST(TitleAmbience, AHelicopterHeadsForItsTargetAndSettlesOnWholePixels) {
    FrontEnd f;
    f.enter(game::kLogoRoom);
    rt::World& w = f.world();
    auto* h = w.create_as<game::TitleHeli>(game::kTitleHeli, 45, 60);
    // The starting point is remembered as home. Targets are drawn around it rather than around the
    // current position, so a helicopter cannot wander off.
    EXPECT_EQ(h->ox, 45);
    EXPECT_EQ(h->oy, 60);
    EXPECT_LE(std::abs(h->dx - 45), 15);
    EXPECT_LE(std::abs(h->dy - 60), 10);
    // A target 5 px to the right on the same row, so that the approach and the stop concern x
    // alone.
    h->dx = 50;
    h->dy = 60;
    for (int i = 0; i < 200; ++i) {
        h->on_step();
        // The world is not stepped here, so the test applies the speed itself, as the world would
        // after the step event.
        h->x += h->hspeed();
        h->y += h->vspeed();
        // A new target may be drawn once the old one is reached, and after that the position says
        // nothing about stopping at 50. The check below is therefore made only if the target is
        // unchanged.
        if (h->dx != 50) break;  // a new target was drawn
    }
    if (h->dx == 50) {
        EXPECT_EQ(h->x, 50);
        EXPECT_EQ(h->hspeed(), 0);
    }
    // Holds in either case: 50 is 5 from home, and a later target lies within 25 of it.
    EXPECT_LE(std::abs(h->dx - 45), 25);
    EXPECT_EQ(h->dx, std::round(h->dx));
}

// Everything on the title is looks: its steps and draws (the flames' flicker among them) leave
// the gameplay generator untouched.
TEST(TitleAmbience, TheTitleDrawsNoGameplayRandomNumbers) {
    test::TempDir dir;
    // Drawing is switched on here because the flicker takes its random numbers while the flames
    // are drawn; a world that was only stepped would not exercise it.
    test::GameWorld g{{.built_sprites = true, .drawn = true, .world_assets = true}};
    test::use_language(g.gs, 1);
    g.world().goto_room(game::kTitleRoom);
    g.step();
    ASSERT_GT(g.world().count(game::kT2Fl), 0);
    // Done after the room has been made, so that only the 120 steps that follow are judged.
    g.world().random().reseed(11);
    g.step(120);
    // A new generator with the same seed gives the first number of that sequence. The world's next
    // number can only equal it if nothing was drawn in between.
    rt::Random fresh(11);
    EXPECT_EQ(g.world().random().random(1000), fresh.random(1000));
}

// --- Start-up and rooms --------------------------------------------------------------------

rt::RoomData front_room(int id, const char* name, std::vector<const char*> kinds) {
    rt::RoomData r;
    r.id = id;
    r.name = name;
    // The checker's messages begin with this file name, so it is built from the room name in the
    // way the expected texts have it.
    r.file = std::string(name) + ".tmj";
    rt::RoomLayer layer;
    for (const char* k : kinds) {
        // Only the kind is filled in, because counting the controllers needs neither place nor
        // size.
        rt::PlacedInstance p;
        p.kind = k;
        layer.instances.push_back(p);
    }
    r.layers.push_back(layer);
    return r;
}

TEST(StartUp, TheFrontEndRoomsMustBeThereEachWithOneController) {
    struct Case {
        const char* what;
        std::vector<rt::RoomData> rooms;
        // Parts of the messages rather than whole ones, so their wording can grow. The order is
        // fixed: splash, title, missions.
        std::vector<std::string> want;  // words of each problem, in order
    } cases[] = {
        {"all well",
         {front_room(4, "rm_logo", {"logo_control", "fade_in"}),
          front_room(3, "rm_title2", {"title2_control"}),
          front_room(83, "rm_missions", {"missions_control"})},
         {}},
        {"the title missing",
         {front_room(4, "rm_logo", {"logo_control"}), front_room(5, "rm_other", {}),
          front_room(83, "rm_missions", {"missions_control"})},
         {"room 3 (rm_title2) is missing"}},
        {"all missing", {}, {"room 4 (rm_logo)", "room 3 (rm_title2)", "room 83 (rm_missions)"}},
        {"two controllers",
         {front_room(4, "rm_logo", {"logo_control", "logo_control"}),
          front_room(3, "rm_title2", {"title2_control"}),
          front_room(83, "rm_missions", {"missions_control"})},
         {"rm_logo.tmj: the room rm_logo holds 2 logo_control"}},
        {"none",
         {front_room(4, "rm_logo", {"logo_control"}), front_room(3, "rm_title2", {"logo"}),
          front_room(83, "rm_missions", {})},
         {"rm_title2.tmj: the room rm_title2 holds 0 title2_control",
          "rm_missions.tmj: the room rm_missions holds 0 missions_control"}},
    };
    for (const Case& c : cases) {
        const std::vector<std::string> got = game::check_front_end_rooms(c.rooms);
        // The number of problems is checked as well as their words, so a valid room that was
        // reported by mistake would fail here.
        ASSERT_EQ(got.size(), c.want.size()) << c.what;
        for (size_t i = 0; i < got.size(); ++i)
            EXPECT_NE(got[i].find(c.want[i]), std::string::npos) << c.what << ": " << got[i];
    }
}

// The shipped splash and title pass the check, and each is one screen of the GUI layer's size
// drawn without a view, so its room pixels fill the screen as the GUI's do.
TEST(StartUp, TheShippedFrontEndRoomsPassTheCheckAndAreSingleScreens) {
    const std::vector<rt::RoomData> rooms = game::room_files(GAME_ASSET_DIR);
    EXPECT_TRUE(game::check_front_end_rooms(rooms).empty());
    for (const rt::RoomData& r : rooms) {
        // The list holds all the game's rooms, and only the splash and the title have to be single
        // screens.
        if (r.id != game::kLogoRoom && r.id != game::kTitleRoom) continue;
        EXPECT_EQ(r.width, 360) << r.name;
        EXPECT_EQ(r.height, 202) << r.name;
        EXPECT_FALSE(r.view.enabled) << r.name;
    }
}

TEST(Fades, AFadeToARoomThatIsNotLoadedIsRefusedBeforeItStarts) {
    FrontEnd f;
    f.enter(game::kLogoRoom);
    rt::World& w = f.world();
    // The splash would start a fade of its own, which would upset the checks that there is none.
    w.destroy(w.first(game::kLogoControl));
    for (int room : {1, 6, 777}) {  // the ending, an end room, none
        // Emptied for each room so that exactly one message, the one naming this room, can be
        // expected.
        f.g.messages.clear();
        EXPECT_EQ(game::fade_to(w, room), nullptr) << room;
        EXPECT_FALSE(w.any(game::kFadeOut)) << room;
        ASSERT_EQ(f.g.messages.size(), 1u) << room;
        EXPECT_NE(f.g.messages[0].find(std::to_string(room)), std::string::npos) << f.g.messages[0];
    }
    // A refused fade must leave nothing behind that blocks a later one: the same call with a room
    // that exists works at once.
    ASSERT_NE(game::fade_to(w, game::kTitleRoom), nullptr);
    f.g.step(25);
    EXPECT_EQ(w.room(), game::kTitleRoom);
}

}  // namespace
