/*
 * Checks the stars and the highest selectable stage worked out from the stage scores, first for
 * single missions and then for whole save files. Both tests start from a state with no scores in
 * it. The first writes scores straight into that state, while the second puts save files in a
 * temporary directory, loads one as the progress in play and then builds the rows for all three
 * over it.
 */
#include "game/frontend/stars.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/framework/save_files.hpp"
#include "game/framework/state.hpp"
#include "support/files.hpp"
#include "support/temp_dir.hpp"

namespace {

// The fill comes after init_saveables, so whatever scores that leaves are replaced by -1 and a
// test counts only what it puts in.
game::GameState fresh() {
    game::GameState gs;
    game::init_saveables(gs);
    for (auto& m : gs.prog.m_lev_score) m.fill(-1);
    return gs;
}

// Stage scores of one mission, stages 1 onwards; the rest stay -1.
void put_scores(game::GameState& gs, int mission, const std::vector<double>& scores) {
    // Slot 0 is skipped: {5, -1} puts 5 at stage 1 and -1 at stage 2.
    for (size_t i = 0; i < scores.size(); ++i) gs.prog.m_lev_score[mission][i + 1] = scores[i];
}

TEST(Stars, MissionSumsAndTheHighestStageToChoose) {
    struct Case {
        const char* name;
        std::vector<double> scores;  // mission 2
        int got, max_submission;
    };
    // The stage to choose is one past the highest with a score above 0, capped at 9: a 2 at stage
    // 7 gives 8 despite the gap before it, and nine cleared stages still give 9.
    const Case cases[] = {
        {"no entries", {}, 0, 1},
        {"a stage at 0 adds nothing and is not cleared", {0}, 0, 1},
        {"-1, 0 and 5", {5, -1, 0, 5}, 10, 5},
        {"three cleared", {1, 2, 3}, 6, 4},
        {"a gap: the highest cleared counts", {4, -1, -1, -1, -1, -1, 2}, 6, 8},
        {"stage 8 cleared", {5, 5, 5, 5, 5, 5, 5, 5}, 40, 9},
        {"all at 5", {5, 5, 5, 5, 5, 5, 5, 5, 5}, 45, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game::GameState gs = fresh();
        put_scores(gs, 2, c.scores);
        put_scores(gs, 3, {5, 5, 5});  // another mission's stars stay its own
        EXPECT_EQ(game::mission_get_stars_got(gs, 2), c.got);
        EXPECT_EQ(game::get_max_submission(gs, 2), c.max_submission);
        // Set after the ordinary checks, because it gives 9 whatever the scores are.
        gs.sw.unlock_all = true;
        EXPECT_EQ(game::get_max_submission(gs, 2), 9);
    }
    const game::GameState gs = fresh();
    EXPECT_EQ(game::mission_get_stars_tot(), 45);
    EXPECT_EQ(game::mission_get_stars_got(gs, 0), 0);  // outside the campaign
    EXPECT_EQ(game::mission_get_stars_got(gs, 7), 0);
    EXPECT_EQ(game::get_max_submission(gs, 7), 1);
}

// The rows show each file's best over the three skills, and building them leaves the progress
// in play (file 1 at skill 1 here) exactly as it was.
TEST(Stars, SaveFileRowsShowEachFilesBestAndLeaveTheProgressInPlay) {
    test::TempDir dir;
    test::put_file("gamesave_1_1.ini", "[prog]\nscore_101=2\nsnitch_101=1\n");
    test::put_file("gamesave_2_0.ini", "[prog]\nscore_101=5\nscore_102=5\n");
    // File 2 has 10 stars at skill 0, 5 + 4 = 9 here with the -1 left out, and 1 at skill 2, so
    // its row shows 10 and not the sum of 20.
    test::put_file("gamesave_2_1.ini", "[prog]\nscore_101=5\nscore_609=4\nscore_305=-1\n");
    test::put_file("gamesave_2_2.ini", "[prog]\nscore_101=1\n");
    test::put_file("gamesave_3_2.ini", "[prog]\nscore_101=0\nscore_102=0\n");
    game::GameState gs = fresh();
    gs.texts[game::TextKey::L_SAVE_FILE] = "SAVE FILE";
    gs.texts[game::TextKey::L_EMPTY] = "EMPTY";
    // The skill is set before the file is chosen, as file 1 has a save at skill 1 only.
    gs.opt.opt_skill = 1;
    game::choose_save_file(gs, 1);
    check_unlock(gs, false);
    const game::GameState before = gs;

    game::fill_save_file_perc(gs);

    EXPECT_EQ(gs.prog.save_file_perc[1], 2);
    EXPECT_EQ(gs.prog.save_file_perc[2], 10);
    EXPECT_EQ(gs.prog.save_file_perc[3], 0);
    // 270 is six missions of 45 stars.
    EXPECT_EQ(game::save_file_row_text(gs, 1), "SAVE FILE 1 : 2/270");
    EXPECT_EQ(game::save_file_row_text(gs, 2), "SAVE FILE 2 : 10/270");
    // File 3 exists, but its scores are all 0, so it still reads as empty.
    EXPECT_EQ(game::save_file_row_text(gs, 3), "SAVE FILE 3 : EMPTY");
    EXPECT_EQ(gs.prog.m_lev_score, before.prog.m_lev_score);
    EXPECT_EQ(gs.prog.m_lev_snitch, before.prog.m_lev_snitch);
    EXPECT_EQ(gs.prog.m_locked, before.prog.m_locked);
    EXPECT_EQ(gs.prog.temp_stars, before.prog.temp_stars);
    EXPECT_EQ(gs.prog.GAME_NO, 1);
    EXPECT_EQ(gs.opt.opt_skill, 1);
    EXPECT_TRUE(game::save_progress(gs, 1));  // still the progress of file 1 at skill 1
}

}  // namespace
