// The game started from its first room in an empty folder and played through its front end by
// key presses, as a new player meets it, up to a stage whose room is not there yet and back, then
// started a second time in the same folder with what the player chose kept.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "game/framework/stage_end.hpp"
#include "game/framework/startup.hpp"
#include "game/framework/state.hpp"
#include "game/frontend/menu.hpp"
#include "game/frontend/mission_select.hpp"
#include "game/kinds.hpp"
#include "runtime/ini.hpp"
#include "support/files.hpp"
#include "support/game_world.hpp"
#include "support/temp_dir.hpp"

namespace {

namespace fs = std::filesystem;

// Frames enough for any menu transition, fade or screen change to end.
constexpr int kSettle = 60;
// The room of mission 1's first stage, held back from the rooms as if not made yet.
constexpr rt::RoomId kFirstStageRoom = 9;
// The keys the player defines, in the order asked: up, down, left, right, jump, fire.
constexpr int kDefined[] = {'W', 'S', 'A', 'D', 'J', 'K'};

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
    game::MissionsControl* missions() {
        return static_cast<game::MissionsControl*>(world().first(game::kMissionsControl));
    }
    double option(const char* key, const char* section = "options") {
        rt::IniFile ini;
        ini.open("options.ini");
        return ini.read_real(section, key, -1);
    }

    test::GameWorld g{{.world_assets = true, .rooms_held_back = {kFirstStageRoom}}};
};

bool no_progress_files() {
    for (const auto& e : fs::directory_iterator("."))
        if (e.path().filename().string().rfind("gamesave", 0) == 0) return false;
    return true;
}

TEST(FirstStart, AnEmptyFolderThroughTheSplashLanguageStoryScreensMenusAndMissionSelect) {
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

        // DEFINE KEYS: six new keys, kept with I (yes, in Welsh), are written and bound; the
        // menu comes back on that row.
        s.down();
        s.select();
        ASSERT_TRUE(s.until([&] { return s.world().any(game::kDefineControls); }, kSettle));
        s.g.step(5);
        for (int k : kDefined) s.tap(k);
        s.tap('I');
        ASSERT_TRUE(s.until([&] { return s.menu_on(game::CONTROLS_MENU, 1); }, kSettle));
        s.g.step(kSettle);
        const char* written[] = {"opt_key_up",    "opt_key_down", "opt_key_left",
                                 "opt_key_right", "opt_key_jump", "opt_key_fire"};
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(s.option(written[i], "controls"), kDefined[i]) << written[i];

        // Back with the new back key to the main menu's CONTROLS row, then the save files with
        // the new keys: nothing written over any progress.
        s.back();
        ASSERT_TRUE(s.until([&] { return s.gs().menu.MENU == game::MAIN_MENU; }, kSettle));
        s.g.step(kSettle);
        EXPECT_TRUE(s.menu_on(game::MAIN_MENU, 1)) << "the CONTROLS row the player left";
        s.tap('W');
        s.select();
        ASSERT_TRUE(s.until([&] { return s.menu_on(game::SAVE_FILE_MENU, 0); }, kSettle));
        s.g.step(kSettle);
        EXPECT_TRUE(no_progress_files());
        EXPECT_EQ(s.gs().prog.GAME_NO, game::kNoSaveFile);

        // Save file 1: mission select, its progress saved.
        s.select();
        ASSERT_TRUE(s.until([&] { return s.world().room() == game::kMissionsRoom; }, kSettle));
        s.g.step(kSettle);
        ASSERT_NE(s.missions(), nullptr);
        EXPECT_EQ(s.gs().prog.GAME_NO, 1);
        EXPECT_FALSE(no_progress_files());

        // Mission 1, stage 1, whose room is not there: said on the error stream, and mission
        // select stays.
        ASSERT_EQ(s.gs().missions.m_room[1][1], kFirstStageRoom);
        s.select();
        ASSERT_EQ(s.missions()->mode, game::SelectMode::kStages);
        EXPECT_EQ(s.missions()->submission, 1);
        s.g.messages.clear();
        s.select();
        s.g.step(kSettle);
        EXPECT_EQ(s.g.messages, std::vector<std::string>{
                                    "mission select: mission 1, stage 1: room 9 is not loaded"});
        EXPECT_EQ(s.world().room(), game::kMissionsRoom);
        EXPECT_FALSE(s.world().any(game::kFadeOut));
        EXPECT_EQ(s.missions()->mode, game::SelectMode::kStages);

        // Back twice: the mission list, then the title's save-file menu without the story.
        s.back();
        EXPECT_EQ(s.missions()->mode, game::SelectMode::kMissions);
        s.back();
        ASSERT_TRUE(s.until([&] { return s.world().room() == game::kTitleRoom; }, kSettle));
        ASSERT_TRUE(s.until([&] { return s.menu_on(game::SAVE_FILE_MENU, 0); }, kSettle));
        s.g.step(300);
        EXPECT_TRUE(s.menu_on(game::SAVE_FILE_MENU, 0));
        EXPECT_EQ(s.gs().menu.show_story, 0);
        EXPECT_FALSE(s.world().any(game::kStoryLine));
    }
    // A second start in the same folder goes from the splash straight to the story, in Welsh,
    // with the keys the player defined.
    Game s;
    EXPECT_EQ(s.gs().opt.opt_language, 2);
    ASSERT_TRUE(s.until([&] { return s.world().room() == game::kTitleRoom; }));
    s.g.step(2);
    EXPECT_EQ(s.gs().menu.show_story, 1);
    EXPECT_FALSE(s.world().any(game::kMenu));
    s.g.step(kSettle);
    s.tap('J');
    ASSERT_TRUE(s.until([&] { return s.world().any(game::kShowControls); }, kSettle));
    s.g.step(5);
    s.tap('J');
    ASSERT_TRUE(s.until([&] { return s.world().any(game::kHowTo); }, kSettle));
    s.g.step(5);
    s.tap('J');
    ASSERT_TRUE(s.until([&] { return s.menu_on(game::MAIN_MENU, 0); }, kSettle));
    s.g.step(kSettle);
    s.tap('S');
    EXPECT_TRUE(s.menu_on(game::MAIN_MENU, 1)) << "S moves down";
    s.tap('J');
    EXPECT_TRUE(s.until([&] { return s.menu_on(game::CONTROLS_MENU, 0); }, kSettle)) << "J chooses";
}

}  // namespace
