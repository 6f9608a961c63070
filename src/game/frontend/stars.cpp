/*
 * Turns stage scores and stored totals into star counts, the highest open stage and save-file
 * labels. The label reads save_file_perc, so fill_save_file_perc has to run first for it to show
 * current totals.
 */
#include "game/frontend/stars.hpp"

#include <algorithm>

#include "game/framework/save_files.hpp"
#include "game/framework/state.hpp"

namespace game {

namespace {

constexpr int kStarsPerStage = 5;
constexpr int kAllStars = kStarsPerStage * kMissions * kStages;
// Skill levels a save file keeps progress for.
constexpr int kSkills = 3;

}  // namespace

int mission_get_stars_tot() {
    return kStarsPerStage * kStages;
}

int mission_get_stars_got(const GameState& gs, int mission) {
    if (mission < 1 || mission > kMissions) return 0;
    double got = 0;
    for (int s = 1; s <= kStages; ++s) {
        const double score = gs.prog.m_lev_score[mission][s];
        if (score > -1) got += score;
    }
    return static_cast<int>(got);
}

int get_max_submission(const GameState& gs, int mission) {
    // Tested before the range check, so the switch opens 9 stages even for a mission outside the
    // campaign.
    if (gs.sw.unlock_all) return kStages;
    if (mission < 1 || mission > kMissions) return 1;
    int cleared = 0;
    // Keeps the last cleared stage, gaps or not: scores 3, 0, 2 give 3 and open stage 4.
    for (int s = 1; s <= kStages; ++s)
        if (gs.prog.m_lev_score[mission][s] > 0) cleared = s;
    return std::min(cleared + 1, kStages);
}

void fill_save_file_perc(GameState& gs) {
    for (int n = 1; n <= kSaveFiles; ++n) {
        // Starting at 0 keeps a file without a positive total at 0, which its row shows as empty.
        int best = 0;
        for (int skill = 0; skill < kSkills; ++skill)
            best = std::max(best, stored_star_total(gs, n, skill));
        gs.prog.save_file_perc[n] = best;
    }
}

std::string save_file_row_text(const GameState& gs, int n) {
    const int stars = (n >= 1 && n <= kSaveFiles) ? gs.prog.save_file_perc[n] : 0;
    const std::string total = stars > 0 ? std::to_string(stars) + "/" + std::to_string(kAllStars)
                                        : gs.texts[TextKey::L_EMPTY];
    return gs.texts[TextKey::L_SAVE_FILE] + " " + std::to_string(n) + " : " + total;
}

}  // namespace game
