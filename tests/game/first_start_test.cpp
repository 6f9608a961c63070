// The game started from its first room in an empty folder and played through its front end by
// key presses, as a new player meets it, then started a second time in the same folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "game/framework/stage_end.hpp"
#include "game/framework/startup.hpp"
#include "game/framework/state.hpp"
#include "game/frontend/menu.hpp"
#include "game/kinds.hpp"
#include "runtime/ini.hpp"
#include "support/files.hpp"
#include "support/game_world.hpp"
#include "support/temp_dir.hpp"

namespace {

namespace fs = std::filesystem;

// Frames enough for any menu transition, fade or screen change to end.
constexpr int kSettle = 60;

struct Game {
    Game() {
        EXPECT_TRUE(g.world().start_room(game::kFirstRoom));
        g.step();
    }
    rt::World& world() { return g.world(); }
    game::GameState& gs() { return g.gs; }
    int key(double k) { return static_cast<int>(k); }
    // A press of one frame, then a few without input.
    void tap(int key) {
        g.headless().hold(key);
        g.step();
        g.headless().release(key);
        g.step(3);
    }
    void select() { tap(key(gs().opt.opt_key_jump)); }
    void back() { tap(key(gs().opt.opt_key_fire)); }
    void down(int n = 1) {
        for (int i = 0; i < n; ++i) tap(key(gs().opt.opt_key_down));
    }
    // Steps until `done`, at most `frames`; true when it came.
    bool until(const std::function<bool()>& done, int frames = 2000) {
        for (int i = 0; i < frames; ++i) {
            if (done()) return true;
            g.step();
        }
        return done();
    }
    bool menu_on(int menu, int row) {
        return world().any(game::kMenu) && gs().menu.MENU == menu && gs().menu.OPT == row;
    }
    double option(const char* key) {
        rt::IniFile ini;
        ini.open("options.ini");
        return ini.read_real("options", key, -1);
    }

    test::GameWorld g{{.world_assets = true}};
};

bool no_progress_files() {
    for (const auto& e : fs::directory_iterator("."))
        if (e.path().filename().string().rfind("gamesave", 0) == 0) return false;
    return true;
}

TEST(FirstStart, AnEmptyFolderThroughTheSplashLanguageStoryScreensAndMenus) {
    test::TempDir dir;
    {
        Game s;
        ASSERT_EQ(s.world().room(), game::kLogoRoom);
        s.g.step(40);
        s.select();
        ASSERT_TRUE(s.until([&] { return s.world().room() == game::kTitleRoom; }));
        s.g.step(2);
        EXPECT_EQ(s.gs().menu.MENU_TYPE, game::MENU_TYPE_LANGUAGE_FIRST);
        EXPECT_EQ(s.gs().menu.show_story, 0);

        // CYMRAEG, chosen by a select held a while: the story starts and that key leaves it be.
        s.g.step(kSettle);
        s.down();
        s.g.headless().hold(s.key(s.gs().opt.opt_key_jump));
        s.g.step(20);
        EXPECT_EQ(s.option("opt_language"), 2) << "written to options.ini";
        EXPECT_EQ(s.gs().menu.show_story, 1) << "the choosing key does not end the story";
        s.g.headless().release(s.key(s.gs().opt.opt_key_jump));
        s.g.step(300);
        EXPECT_EQ(s.gs().menu.show_story, 1);
        EXPECT_TRUE(s.world().any(game::kStoryLine));

        // A press ends it; show-controls, how-to-play, then the title menu on row 0.
        s.select();
        EXPECT_EQ(s.gs().menu.show_story, 0);
        ASSERT_TRUE(s.until([&] { return s.world().any(game::kShowControls); }, 40));
        s.g.step(5);
        s.select();
        ASSERT_TRUE(s.until([&] { return s.world().any(game::kHowTo); }, 40));
        s.g.step(5);
        s.select();
        ASSERT_TRUE(s.until([&] { return s.menu_on(game::MAIN_MENU, 0); }, 40));
        s.g.step(kSettle);

        // OPTIONS: the music volume down a step is written; BACK lands on the OPTIONS row.
        s.down(2);
        s.select();
        ASSERT_TRUE(s.until([&] { return s.menu_on(game::OPTIONS_MENU, 0); }, kSettle));
        s.g.step(kSettle);
        s.tap(s.key(s.gs().opt.opt_key_left));
        EXPECT_EQ(s.gs().opt.opt_music, 4);
        EXPECT_EQ(s.option("opt_music"), 4);
        s.back();
        ASSERT_TRUE(s.until([&] { return s.menu_on(game::MAIN_MENU, 2); }, kSettle));
        s.g.step(kSettle);

        // CONTROLS, SHOW CONTROLS, left with back held: the controls menu on its row, where
        // the held back chooses nothing.
        s.tap(s.key(s.gs().opt.opt_key_up));
        s.select();
        ASSERT_TRUE(s.until([&] { return s.menu_on(game::CONTROLS_MENU, 0); }, kSettle));
        s.g.step(kSettle);
        s.select();
        ASSERT_TRUE(s.until([&] { return s.world().any(game::kShowControls); }, kSettle));
        s.g.step(5);
        s.g.headless().hold(s.key(s.gs().opt.opt_key_fire));
        ASSERT_TRUE(s.until([&] { return s.world().any(game::kMenu); }, kSettle));
        s.g.step(kSettle);
        EXPECT_TRUE(s.menu_on(game::CONTROLS_MENU, 0)) << "not sent back to the main menu";
        s.g.headless().release(s.key(s.gs().opt.opt_key_fire));
        s.g.step(2);

        // Back to the main menu and on to the save files: nothing written over any progress.
        s.back();
        ASSERT_TRUE(s.until([&] { return s.gs().menu.MENU == game::MAIN_MENU; }, kSettle));
        s.g.step(kSettle);
        for (int i = 0; i < 8 && s.gs().menu.OPT > 0; ++i) s.tap(s.key(s.gs().opt.opt_key_up));
        s.select();
        ASSERT_TRUE(s.until([&] { return s.menu_on(game::SAVE_FILE_MENU, 0); }, kSettle));
        s.g.step(kSettle);
        EXPECT_TRUE(no_progress_files());
        EXPECT_EQ(s.gs().prog.GAME_NO, game::kNoSaveFile);
    }
    // A second start in the same folder goes from the splash straight to the story, in Welsh.
    Game s;
    EXPECT_EQ(s.gs().opt.opt_language, 2);
    ASSERT_TRUE(s.until([&] { return s.world().room() == game::kTitleRoom; }));
    s.g.step(2);
    EXPECT_EQ(s.gs().menu.show_story, 1);
    EXPECT_FALSE(s.world().any(game::kMenu));
}

}  // namespace
