/*
 * Checks how options, mission progress and demo progress travel between a GameState and ini files:
 * file names, layout, defaults, ranges and refusals to write. The usual path is to ready a state,
 * save it or put a hand-written file, load into a state, then compare its fields, the returned
 * Status and the files on disk. Loads tell Read, Missing and Unreadable apart, while saves only
 * return whether they succeeded. A progress file is picked by save number and current skill, and
 * the successful progress saves here follow choose_save_file or load_progress for that number. The
 * last tests cover unlocking and star totals, which are worked out from the scores in memory.
 */
#include "game/framework/save_files.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "game/framework/state.hpp"
#include "support/files.hpp"
#include "support/temp_dir.hpp"

namespace fs = std::filesystem;
using Status = rt::IniFile::Status;

namespace {

using test::bytes;

// Every test runs in a fresh empty working folder with freshly initialised saved state.
class SaveFilesTest : public ::testing::Test {
  protected:
    void SetUp() override { game::init_saveables(gs); }

    static void put(const std::string& path, const std::string& text) {
        test::put_file(path, text);
    }
    static std::string get(const std::string& path) { return test::read_file(path); }
    // The keys of a written file, in the order they stand.
    static std::vector<std::string> keys_of(const std::string& text) {
        // Splitting at the first '=' turns "score_101=-1" into "score_101". Section headers and
        // blank lines hold no '=' and drop out, so the result shows key order but not which
        // section a key stands in.
        std::vector<std::string> keys;
        std::istringstream lines(text);
        for (std::string line; std::getline(lines, line);) {
            const size_t eq = line.find('=');
            if (eq != std::string::npos) keys.push_back(line.substr(0, eq));
        }
        return keys;
    }
    // Fills index 0 of each row as well, although missions and stages count from 1. The star
    // totals must therefore ignore those slots.
    void fill_scores(double v) {
        for (auto& mission : gs.prog.m_lev_score) mission.fill(v);
    }

    // As a member it exists before SetUp runs and outlasts the test body, so the bare file names
    // used in the tests land in this folder.
    test::TempDir dir_;
    game::GameState gs;
};

TEST_F(SaveFilesTest, OptionsRoundTrip) {
    struct Row {
        double game::Options::*field;
        double value;
    };
    // Each value differs from the option's default and lies within its range. A key that was not
    // written or not read back would show up as the default, and range checks on loading leave
    // these values alone.
    const Row rows[] = {
        {&game::Options::opt_screenshake, 0},   {&game::Options::opt_music, 2},
        {&game::Options::opt_sfx, 5},           {&game::Options::opt_backgrounds, 1},
        {&game::Options::opt_gamespeed, 7},     {&game::Options::opt_zoom, 4},
        {&game::Options::opt_skill, 2},         {&game::Options::opt_fullscreen, 0},
        {&game::Options::opt_language, 2},      {&game::Options::opt_key_up, 87},
        {&game::Options::opt_key_down, 83},     {&game::Options::opt_key_left, 65},
        {&game::Options::opt_key_right, 68},    {&game::Options::opt_key_jump, 32},
        {&game::Options::opt_key_fire, 17},     {&game::Options::opt_key_pause, 80},
        {&game::Options::opt_joy_jump, 32772},  {&game::Options::opt_joy_fire, 32776},
        {&game::Options::opt_joy_pause, 32777}, {&game::Options::opt_joy_sensitivity, 9},
    };
    for (const Row& r : rows) gs.opt.*r.field = r.value;
    ASSERT_TRUE(game::save_options(gs));

    // Loading into a second state matters, because gs already holds the expected values and would
    // pass even if the load did nothing.
    game::GameState back;
    game::init_saveables(back);
    EXPECT_EQ(game::load_options(back), Status::Read);
    for (const Row& r : rows) EXPECT_EQ(back.opt.*r.field, r.value) << r.value;
}

TEST_F(SaveFilesTest, ProgressRoundTripPerSaveFileAndSkill) {
    gs.opt.opt_skill = 1;
    // Ties the state to save file 2 before any progress is written. The skill is set first because
    // it is part of the file name.
    game::choose_save_file(gs, 2);
    for (int m = 1; m <= game::kMissions; ++m) {
        for (int s = 1; s <= game::kStages; ++s) {
            // The pattern covers the full range: mission 1 stage 1 gives 2 % 7 - 1 = 1, stage 5
            // gives 5 and stage 6 gives -1.
            gs.prog.m_lev_score[m][s] = (m + s) % 7 - 1;   // -1 to 5
            gs.prog.m_lev_snitch[m][s] = (m * s) % 3 - 1;  // -1, 0, 1
        }
    }
    ASSERT_TRUE(game::save_progress(gs, 2));
    EXPECT_TRUE(fs::exists("gamesave_2_1.ini"));

    game::GameState back;
    game::init_saveables(back);
    back.opt.opt_skill = 1;
    EXPECT_EQ(game::load_progress(back, 2), Status::Read);
    EXPECT_EQ(back.prog.m_lev_score, gs.prog.m_lev_score);
    EXPECT_EQ(back.prog.m_lev_snitch, gs.prog.m_lev_snitch);
    // get_tot_stars returns text such as "9/270", and std::stod stops at the slash, leaving the
    // number of stars. The load must have refreshed temp_stars by itself.
    EXPECT_EQ(back.prog.temp_stars, std::stod(game::get_tot_stars(gs)));

    back.opt.opt_skill = 2;  // another skill is another file
    EXPECT_EQ(game::load_progress(back, 2), Status::Missing);
    // The load before this one left 1 here, so -1 proves that a missing file resets the scores
    // rather than leaving those of the other skill in memory.
    EXPECT_EQ(back.prog.m_lev_score[1][1], -1);
}

TEST_F(SaveFilesTest, ProgressIsNeverSavedWithoutAChosenSaveFile) {
    fill_scores(4);
    // Covers the "none chosen" value and one number past each end of the valid range. The empty
    // folder checked below shows that a refused save does not even create a file.
    const int numbers[] = {game::kNoSaveFile, -1, game::kSaveFiles + 1};
    for (int save_no : numbers) EXPECT_FALSE(game::save_progress(gs, save_no)) << save_no;
    EXPECT_TRUE(fs::is_empty(fs::current_path()));
    // Uses a state straight from its constructor, without init_saveables, so the value has to come
    // from the member's own initialiser.
    EXPECT_EQ(game::GameState{}.prog.GAME_NO, game::kNoSaveFile);  // none chosen at start-up
}

TEST_F(SaveFilesTest, EveryFileLivesInTheDataFolder) {
    fs::create_directory("data");
    // The folder is written with its trailing slash. Files of the same names but with other values
    // are put in the working folder too, so a load that ignored dir would give 1 instead of 4 for
    // the score and 1 instead of 2 for the music.
    gs.saves.dir = "data/";
    put("data/gamesave_2_0.ini", "[prog]\nscore_101=4\n");
    put("data/options.ini", "[options]\nopt_music=2\n");
    put("gamesave_2_0.ini", "[prog]\nscore_101=1\n");  // the folder started from is not read
    put("options.ini", "[options]\nopt_music=1\n");
    EXPECT_EQ(game::load_progress(gs, 2), Status::Read);
    EXPECT_EQ(gs.prog.m_lev_score[1][1], 4);
    EXPECT_EQ(game::load_options(gs), Status::Read);
    EXPECT_EQ(gs.opt.opt_music, 2);

    // Changes one score after loading, so the text found below can only come from this save and
    // not from the file as it was put.
    gs.prog.m_lev_score[1][2] = 5;
    ASSERT_TRUE(game::save_progress(gs, 2));
    ASSERT_TRUE(game::save_options(gs));
    ASSERT_TRUE(game::save_demo_progress(gs, 1));
    EXPECT_NE(get("data/gamesave_2_0.ini").find("score_102=5\n"), std::string::npos);
    EXPECT_NE(get("data/options.ini").find("opt_music=2\n"), std::string::npos);
    EXPECT_TRUE(fs::exists("data/gamesavedemo1.ini"));
    // The files outside the data folder must be byte for byte as they were put, and the demo save
    // must not have made one there.
    EXPECT_EQ(get("gamesave_2_0.ini"), "[prog]\nscore_101=1\n");
    EXPECT_EQ(get("options.ini"), "[options]\nopt_music=1\n");
    EXPECT_FALSE(fs::exists("gamesavedemo1.ini"));
}

TEST_F(SaveFilesTest, DemoProgressRoundTrip) {
    // The demo stars in use start at index 1, so the leading 0 is only a filler. The other four
    // differ from the default of 0, which makes a lost entry visible.
    gs.prog.demo_stars = {0, 3, 5, 1, 2};
    ASSERT_TRUE(game::save_demo_progress(gs, 1));
    game::GameState back;
    game::init_saveables(back);
    EXPECT_EQ(game::load_demo_progress(back, 1), Status::Read);
    EXPECT_EQ(back.prog.demo_stars, gs.prog.demo_stars);
}

TEST_F(SaveFilesTest, MissingFilesReadDefaultsAndTheFirstSaveCreatesThem) {
    struct Row {
        const char* file;
        // Held as std::function because the options functions fit as they are, while the progress
        // and demo ones need a lambda to fix their save number.
        std::function<Status(game::GameState&)> load;
        std::function<bool(game::GameState&)> save;
        std::function<void(const game::GameState&)> check_defaults;
    };
    const Row rows[] = {
        {"options.ini", game::load_options, game::save_options,
         [](const game::GameState& g) {
             EXPECT_EQ(g.opt.opt_fullscreen, 1);
             EXPECT_EQ(g.opt.opt_language, 0);
             EXPECT_EQ(g.opt.opt_joy_sensitivity, 5);
             EXPECT_EQ(g.opt.opt_key_jump, 90);
         }},
        {"gamesave_3_0.ini", [](game::GameState& g) { return game::load_progress(g, 3); },
         [](game::GameState& g) { return game::save_progress(g, 3); },
         [](const game::GameState& g) {
             for (int m = 1; m <= game::kMissions; ++m) {
                 for (int s = 1; s <= game::kStages; ++s) {
                     EXPECT_EQ(g.prog.m_lev_score[m][s], -1);
                     EXPECT_EQ(g.prog.m_lev_snitch[m][s], -1);
                 }
             }
             // A score of -1 means no result and adds nothing, so 54 such stages total 0 and not
             // -54.
             EXPECT_EQ(g.prog.temp_stars, 0);
         }},
        {"gamesavedemo1.ini", [](game::GameState& g) { return game::load_demo_progress(g, 1); },
         [](game::GameState& g) { return game::save_demo_progress(g, 1); },
         [](const game::GameState& g) {
             for (int i = 1; i <= 4; ++i) EXPECT_EQ(g.prog.demo_stars[i], 0);
         }},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.file);
        game::GameState g;
        game::init_saveables(g);
        // The order carries the test: the load reports Missing and sets defaults, must not create
        // the file, and only the save does. Loading again then shows that the defaults survive
        // being written. For progress, this first load also stands in for choose_save_file, since
        // a load that finds no file still lets the save go ahead.
        EXPECT_EQ(r.load(g), Status::Missing);
        r.check_defaults(g);
        EXPECT_FALSE(fs::exists(r.file));
        EXPECT_TRUE(r.save(g));
        EXPECT_TRUE(fs::exists(r.file));
        EXPECT_EQ(r.load(g), Status::Read);
        r.check_defaults(g);
    }
}

TEST_F(SaveFilesTest, OptionsFileLackingAKeyKeepsThatKeysDefault) {
    ASSERT_TRUE(game::save_options(gs));
    // Starts from a file the game wrote itself, so that the missing line is the only thing wrong
    // with it. The asserts on find guard the edits, since erasing at npos would throw.
    std::string text = get("options.ini");
    const size_t at = text.find("opt_joy_sensitivity=5\n");
    ASSERT_NE(at, std::string::npos);
    text.erase(at, std::string("opt_joy_sensitivity=5\n").size());
    const size_t music = text.find("opt_music=5");
    ASSERT_NE(music, std::string::npos);
    // 11 is the length of "opt_music=5". Changing a second key proves that the rest of the file
    // was still read and not replaced by defaults as a whole.
    text.replace(music, 11, "opt_music=1");
    put("options.ini", text);

    EXPECT_EQ(game::load_options(gs), Status::Read);
    EXPECT_EQ(gs.opt.opt_joy_sensitivity, 5);
    EXPECT_EQ(gs.opt.opt_music, 1);
}

TEST_F(SaveFilesTest, UnreadableFileReadsDefaultsAndIsNeverSavedOver) {
    // The literal is split after \x7f because a hex escape takes in every hex digit that follows,
    // and E is one. The well-formed option at the end is bait: a reader that skipped the bad bytes
    // would set the music to 0, where the test expects the default 5.
    const std::string garbage = bytes(
        "\x7f"
        "ELF\x00\x01\xff\xfe[options]\nopt_music=0\n");
    struct Row {
        const char* file;
        bool load_first;  // else the save meets the unreadable file without a load before it
        // True for mission progress only. It decides whether the load should reset the scores and
        // whether the save needs a file marked as loaded.
        bool progress;
        std::function<Status(game::GameState&)> load;
        std::function<bool(game::GameState&)> save;
    };
    const auto load_prog = [](game::GameState& g) { return game::load_progress(g, 1); };
    const auto save_prog = [](game::GameState& g) { return game::save_progress(g, 1); };
    const auto load_demo = [](game::GameState& g) { return game::load_demo_progress(g, 1); };
    const auto save_demo = [](game::GameState& g) { return game::save_demo_progress(g, 1); };
    const Row rows[] = {
        {"options.ini", true, false, game::load_options, game::save_options},
        {"options.ini", false, false, game::load_options, game::save_options},
        {"gamesave_1_0.ini", true, true, load_prog, save_prog},
        {"gamesave_1_0.ini", false, true, load_prog, save_prog},
        {"gamesavedemo1.ini", true, false, load_demo, save_demo},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.file) + (r.load_first ? " loaded first" : " saved first"));
        put(r.file, garbage);
        game::GameState g;
        game::init_saveables(g);
        // A marker score. Loading unreadable progress must reset it to -1, while loading
        // unreadable options or demo progress must leave it at 4.
        g.prog.m_lev_score[1][1] = 4;
        if (r.progress && !r.load_first) {
            // Loaded from that file while it was still whole, and broken on disk since.
            g.prog.loaded_file = 1;
            g.prog.loaded_skill = 0;
        }

        // GoogleTest allows one stderr capture at a time, so each one is closed with
        // GetCapturedStderr before the next begins.
        testing::internal::CaptureStderr();
        if (r.load_first) {
            EXPECT_EQ(r.load(g), Status::Unreadable);
            EXPECT_EQ(g.opt.opt_music, 5);
            EXPECT_EQ(g.prog.m_lev_score[1][1], r.progress ? -1 : 4);
        }
        EXPECT_FALSE(r.save(g));
        const std::string first_report = testing::internal::GetCapturedStderr();
        // The report may come from the load or, in the rows without one, from the save. Either way
        // it has to name the file.
        EXPECT_NE(first_report.find(r.file), std::string::npos);

        testing::internal::CaptureStderr();
        // Runs the same calls on the same state again. The refusal must hold every time, although
        // the message is not repeated.
        EXPECT_EQ(r.load(g), Status::Unreadable);
        EXPECT_FALSE(r.save(g));
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");  // reported once only
        // Compares the whole content, since the point of refusing is that the player's damaged
        // file stays exactly as it was found.
        EXPECT_EQ(get(r.file), garbage);
        fs::remove(r.file);
    }
}

TEST_F(SaveFilesTest, HostileOptionValuesAreBroughtIntoRange) {
    struct Row {
        const char* section;
        const char* key;
        const char* text;
        double game::Options::*field;
        double expected;
    };
    using O = game::Options;
    // Values are rounded, then treated in one of two ways. Levels are clamped to the nearest end,
    // so a skill of 3 becomes 2 and a zoom of -3 becomes 0. Language, keys and pad buttons fall
    // back to their default, so language 3 becomes 0 and key 256 becomes 88. Pad button 32788 is
    // still accepted, while 32768 and 32789 are not. Sensitivity mixes both: 25 is clamped to 10
    // and 0.4 raised to 1, but 0 and -2 give the default 5. Text that is no number also gives the
    // default.
    const Row rows[] = {
        {"access", "opt_gamespeed", "-10", &O::opt_gamespeed, 0},
        {"access", "opt_gamespeed", "6.5", &O::opt_gamespeed, 7},
        {"options", "opt_skill", "3", &O::opt_skill, 2},
        {"options", "opt_skill", "0.5", &O::opt_skill, 1},
        {"options", "opt_music", "9", &O::opt_music, 5},
        {"options", "opt_sfx", "abc", &O::opt_sfx, 3},
        {"options", "opt_screenshake", "-1", &O::opt_screenshake, 0},
        {"options", "opt_fullscreen", "2", &O::opt_fullscreen, 1},
        {"options", "opt_language", "3", &O::opt_language, 0},
        {"options", "opt_language", "2", &O::opt_language, 2},
        {"access", "opt_backgrounds", "11", &O::opt_backgrounds, 4},
        {"access", "opt_zoom", "-3", &O::opt_zoom, 0},
        {"controls", "opt_joy_sensitivity", "0", &O::opt_joy_sensitivity, 5},
        {"controls", "opt_joy_sensitivity", "-2", &O::opt_joy_sensitivity, 5},
        {"controls", "opt_joy_sensitivity", "0.4", &O::opt_joy_sensitivity, 1},
        {"controls", "opt_joy_sensitivity", "25", &O::opt_joy_sensitivity, 10},
        {"controls", "opt_key_up", "0", &O::opt_key_up, 38},
        {"controls", "opt_key_fire", "256", &O::opt_key_fire, 88},
        {"controls", "opt_key_left", "65.2", &O::opt_key_left, 65},
        {"controls", "opt_joy_jump", "32768", &O::opt_joy_jump, 32769},
        {"controls", "opt_joy_pause", "32789", &O::opt_joy_pause, 32778},
        {"controls", "opt_joy_fire", "32788", &O::opt_joy_fire, 32788},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.key) + "=" + r.text);
        // The file holds a single key in its own section, so a row cannot be affected by any other
        // setting. Status is still Read, because a bad value does not make the file unreadable.
        put("options.ini", std::string("[") + r.section + "]\n" + r.key + "=" + r.text + "\n");
        game::GameState g;
        game::init_saveables(g);
        EXPECT_EQ(game::load_options(g), Status::Read);
        EXPECT_EQ(g.opt.*r.field, r.expected);
    }
}

TEST_F(SaveFilesTest, LanguageIsEnglishWhenItCannotBeChosen) {
    put("options.ini", "[options]\nopt_language=2\n");
    gs.sw.sel_language = false;
    // SetUp has already run init_saveables with the switch at its starting value, so it must run
    // again for the new setting to count. The load afterwards must not let the file's 2 through.
    game::init_saveables(gs);
    EXPECT_EQ(gs.opt.opt_language, 1);
    game::load_options(gs);
    EXPECT_EQ(gs.opt.opt_language, 1);
}

TEST_F(SaveFilesTest, ScoreAndSpyBotEntriesAreReadByTheirRules) {
    struct Row {
        const char* score;
        double expected_score;
        const char* snitch;
        double expected_snitch;
    };
    // Scores are rounded and clamped to -1 to 5, so 2.6 gives 3 and 7 gives 5. Spy bot entries are
    // neither rounded nor clamped: anything but -1, 0 or 1 becomes -1, as 2 and 0.5 show.
    const Row rows[] = {
        {"0", 0, "0", 0},      {"-1", -1, "-1", -1},  {"5", 5, "1", 1},      {"7", 5, "2", -1},
        {"-4", -1, "0.5", -1}, {"2.6", 3, "abc", -1}, {"abc", -1, "-3", -1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string("score ") + r.score + ", spy bot " + r.snitch);
        // The number in a key is mission * 100 + stage, so 305 is mission 3, stage 5.
        put("gamesave_1_0.ini",
            std::string("[prog]\nscore_305=") + r.score + "\nsnitch_305=" + r.snitch + "\n");
        game::GameState g;
        game::init_saveables(g);
        EXPECT_EQ(game::load_progress(g, 1), Status::Read);
        EXPECT_EQ(g.prog.m_lev_score[3][5], r.expected_score);
        EXPECT_EQ(g.prog.m_lev_snitch[3][5], r.expected_snitch);
    }
}

TEST_F(SaveFilesTest, ProgressFileNameHoldsAValidSkill) {
    struct Row {
        int save_no;
        double skill;
        const char* name;
    };
    // The skill in the name is rounded and held to 0 to 2, so 0.5 gives 1 and 3 gives 2. NaN fails
    // every ordering comparison, so a plain clamp could let it through; here it must give 0.
    const Row rows[] = {
        {2, 1, "gamesave_2_1.ini"},  {3, 3, "gamesave_3_2.ini"},   {1, 0.5, "gamesave_1_1.ini"},
        {1, -1, "gamesave_1_0.ini"}, {1, NAN, "gamesave_1_0.ini"},
    };
    for (const Row& r : rows) EXPECT_EQ(game::progress_file_name(r.save_no, r.skill), r.name);

    gs.opt.opt_skill = 7;  // a skill out of range in memory still saves to a real file
    game::choose_save_file(gs, 1);
    ASSERT_TRUE(game::save_progress(gs, 1));
    EXPECT_TRUE(fs::exists("gamesave_1_2.ini"));
}

TEST_F(SaveFilesTest, WrittenFilesHoldOneSectionPerGroupInKeyOrder) {
    ASSERT_TRUE(game::save_options(gs));
    // Pins the exact text: section order, key order, defaults written as whole numbers, and one
    // blank line before each section after the first. A new option or a changed default has to be
    // entered here too.
    EXPECT_EQ(get("options.ini"),
              "[options]\nopt_screenshake=1\nopt_music=5\nopt_sfx=3\nopt_skill=0\n"
              "opt_fullscreen=1\nopt_language=0\n"
              "\n[access]\nopt_backgrounds=4\nopt_gamespeed=10\nopt_zoom=2\n"
              "\n[controls]\nopt_key_up=38\nopt_key_down=40\nopt_key_left=37\nopt_key_right=39\n"
              "opt_key_jump=90\nopt_key_fire=88\nopt_key_pause=27\nopt_joy_jump=32769\n"
              "opt_joy_fire=32771\nopt_joy_pause=32778\nopt_joy_sensitivity=5\n");

    game::choose_save_file(gs, 1);
    ASSERT_TRUE(game::save_progress(gs, 1));
    const std::string prog = get("gamesave_1_0.ini");
    // Searching backwards from position 0 can match only at the very start, so this is a
    // starts-with test.
    EXPECT_EQ(prog.rfind("[prog]\n", 0), 0u);
    std::vector<std::string> expected;
    // Each stage gives its score and then its spy bot entry, from score_101 to snitch_609, which
    // makes 6 * 9 * 2 = 108 keys.
    for (int m = 1; m <= 6; ++m) {
        for (int s = 1; s <= 9; ++s) {
            expected.push_back("score_" + std::to_string(m * 100 + s));
            expected.push_back("snitch_" + std::to_string(m * 100 + s));
        }
    }
    EXPECT_EQ(keys_of(prog), expected);
    EXPECT_NE(prog.find("score_101=-1\n"), std::string::npos);  // the file had no entries
}

TEST_F(SaveFilesTest, UnlockAllRaisesScoresButSavesTheRealOnes) {
    put("gamesave_1_0.ini", "[prog]\nscore_101=4\nscore_102=-1\nscore_103=5\nscore_104=2\n");
    gs.sw.unlock_all = true;
    ASSERT_EQ(game::load_progress(gs, 1), Status::Read);
    for (int m = 1; m <= game::kMissions; ++m) {
        for (int s = 1; s <= game::kStages; ++s) EXPECT_EQ(gs.prog.m_lev_score[m][s], 1);
    }
    // Every stage counts as 1 while everything is unlocked, so the total is 6 * 9 = 54, whatever
    // the file holds.
    EXPECT_EQ(gs.prog.temp_stars, 54);

    gs.prog.m_lev_score[1][2] = 3;  // cleared with 3 stars
    gs.prog.m_lev_score[1][3] = 4;  // cleared with fewer stars than the best
    ASSERT_TRUE(game::save_progress(gs, 1));
    ASSERT_TRUE(game::save_progress(gs, 1));  // a second save keeps them too

    game::GameState back;
    game::init_saveables(back);
    ASSERT_EQ(game::load_progress(back, 1), Status::Read);
    // The raised 1s must not reach the file. Stage 1 was not played and keeps its 4, stage 2 goes
    // from -1 to the new 3, stage 3 keeps its best of 5 over the new 4, and mission 6 stage 9
    // stays at -1. This state has no unlock_all, so it sees the scores as written.
    EXPECT_EQ(back.prog.m_lev_score[1][1], 4);
    EXPECT_EQ(back.prog.m_lev_score[1][2], 3);
    EXPECT_EQ(back.prog.m_lev_score[1][3], 5);
    EXPECT_EQ(back.prog.m_lev_score[1][4], 2);
    EXPECT_EQ(back.prog.m_lev_score[6][9], -1);
}

TEST_F(SaveFilesTest, CheckUnlockOpensMissionsByTheirNeighbouringStages) {
    struct Score {
        int mission, stage;
        double value;
    };
    struct Row {
        const char* name;
        std::vector<Score> scores;  // every other stage has -1
        std::vector<int> open_before;
        bool animate;
        std::vector<int> open_after;  // mission 1 is always open
        double animation;
    };
    // A mission opens when stage 9 of the one before it, or its own stage 1, has a score above 0.
    // Without animate the locks are worked out afresh, so missions 2 and 3 in the first row close
    // again. With animate, missions are only opened, and the animation gets the highest newly
    // opened one: 2 and 4 qualify in one row, but 4 was open already, so it is 2.
    const Row rows[] = {
        {"nothing cleared", {}, {2, 3}, false, {1}, -1},
        {"boss stage of mission 1", {{1, 9, 1}}, {}, false, {1, 2}, -1},
        {"first stage of mission 2", {{2, 1, 2}}, {}, false, {1, 2}, -1},
        {"stage 8 does not open", {{1, 8, 5}}, {}, false, {1}, -1},
        {"score 0 does not open", {{1, 9, 0}, {2, 1, 0}}, {}, false, {1}, -1},
        {"a gap between missions", {{4, 9, 3}}, {}, false, {1, 5}, -1},
        {"already open is not new", {{1, 9, 1}, {4, 1, 1}}, {4}, true, {1, 2, 4}, 2},
        {"the last newly opened wins", {{2, 9, 1}, {5, 1, 1}}, {}, true, {1, 3, 5}, 5},
        {"animating never locks", {}, {3}, true, {1, 3}, -1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        game::GameState g;
        game::init_saveables(g);
        for (auto& mission : g.prog.m_lev_score) mission.fill(-1);
        for (const Score& s : r.scores) g.prog.m_lev_score[s.mission][s.stage] = s.value;
        for (int m : r.open_before) g.prog.m_locked[m] = 0;
        // A leftover value that no row expects, so each row proves that check_unlock sets the
        // animation itself, to -1 when there is nothing to show.
        g.unlock_mission_animation = 3;

        game::check_unlock(g, r.animate);
        for (int m = 1; m <= game::kMissions; ++m) {
            const bool open =
                std::find(r.open_after.begin(), r.open_after.end(), m) != r.open_after.end();
            // In m_locked, 0 stands for open and 1 for locked.
            EXPECT_EQ(g.prog.m_locked[m], open ? 0 : 1) << "mission " << m;
        }
        EXPECT_EQ(g.unlock_mission_animation, r.animation);
    }
}

TEST_F(SaveFilesTest, TotalStarsCountEveryScoreButNone) {
    struct Row {
        double fill;
        std::vector<double> first_stages;  // mission 1, stages 1 onwards
        const char* text;
    };
    // The maximum is 6 missions * 9 stages * 5 stars = 270. In the second row 0 + 5 + 3 + 1 = 9,
    // and the -1 entries are skipped, not subtracted.
    const Row rows[] = {
        {-1, {}, "0/270"},
        {-1, {0, 5, 3, -1, 1}, "9/270"},
        {0, {2}, "2/270"},
        {5, {}, "270/270"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text);
        fill_scores(r.fill);
        for (size_t i = 0; i < r.first_stages.size(); ++i) {
            gs.prog.m_lev_score[1][i + 1] = r.first_stages[i];
        }
        EXPECT_EQ(game::get_tot_stars(gs), r.text);
        EXPECT_EQ(gs.prog.temp_stars, std::stod(r.text));
    }
}

}  // namespace
