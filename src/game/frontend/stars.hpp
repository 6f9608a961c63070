// What the stored progress shows the player: star counts per mission and per save file, the
// highest stage that can be chosen in a mission, and the save-file rows of the title. Mission
// locks and the star total of the progress in play (check_unlock, get_tot_stars) sit with the
// progress files (save_files.hpp). Nothing here is stored.
#pragma once

#include <string>

namespace game {

struct GameState;

// Stars a mission holds in all: 5 for each of its 9 stages.
int mission_get_stars_tot();

// The stars won in `mission` (1 to 6): the sum of its stage scores that are not -1; 0 for a
// mission outside the campaign.
int mission_get_stars_got(const GameState& gs, int mission);

// The highest stage of `mission` that can be chosen (1 to 9): every stage under the unlock-all
// switch; otherwise the one after the highest cleared stage (score above 0), at most the boss.
int get_max_submission(const GameState& gs, int mission);

// Fills save_file_perc: each save file's best star total over the three skills, read from the
// files without touching the progress in play. Run by the title before its save-file rows.
void fill_save_file_perc(GameState& gs);

// The label of save file `n`'s row in the language in force: "SAVE FILE 2 : 45/270", or
// "SAVE FILE 1 : EMPTY" for a file with no stars (from save_file_perc).
std::string save_file_row_text(const GameState& gs, int n);

}  // namespace game
