// The settings file ("options.ini"), the progress files (one per save file and skill) and the
// demo progress file, all small ini files in the game's data folder (SaveFilesState::dir); plus
// the unlock rule and the star total that follow from the progress.
//
// A file that is missing reads as defaults and is created by the first save. A file that exists
// but cannot be read is left as it is for the rest of the run: it reads as defaults, is reported
// once on standard error, and no later save replaces it. Every value read is brought into its
// range. Every save replaces its file atomically.
#pragma once

#include <array>
#include <set>
#include <string>

#include "runtime/ini.hpp"

namespace game {

struct GameState;

// Size of the score tables kept aside below (1-based, index 0 unused); the same as the progress.
constexpr int kSavedMissions = 6;
constexpr int kSavedStages = 9;

// Save files the player chooses among on the title, numbered 1 to kSaveFiles; kNoSaveFile while
// none is chosen (from start-up until the title's save-file menu chooses one).
constexpr int kSaveFiles = 3;
constexpr int kNoSaveFile = 0;

// What the save routines remember during one run.
struct SaveFilesState {
    // The folder every file lives in, ending in '/' (chosen once by main, data_dir.hpp); empty
    // for the working directory, where tests keep their files.
    std::string dir;
    // Files found unreadable this run: never read again, never written.
    std::set<std::string> unreadable;
    // Under the unlock-all switch: the scores the last progress load read, before they were
    // raised to make every stage selectable. A save writes these instead of the raised ones.
    bool real_scores_kept = false;
    std::array<std::array<double, kSavedStages + 1>, kSavedMissions + 1> real_scores{};
    // Progress files a save was refused for, because the progress in memory came from another
    // save file or skill: each is reported once.
    std::set<std::string> refused;
};

// Name of the progress file of save file `save_no` at `skill`: "gamesave_2_1.ini". The skill is
// rounded and brought into 0..2, so the name is always one of the game's own.
std::string progress_file_name(int save_no, double skill);

// Sets every saved option, the progress tables, the mission locks (mission 1 open, the rest
// locked), the demo stars and the screen-shake state to their start-up values. With the
// language switch off the language is English. Run once at start-up, before any load.
void init_saveables(GameState& gs);

// Writes every option to "options.ini". Returns false when the file was not written: it was
// found unreadable (it is left untouched) or the write failed (the old file stays whole).
bool save_options(GameState& gs);

// Reads "options.ini" into the options. A missing file or key, or a value that is not a number,
// leaves the value in memory; every value read is rounded and brought into its range. With the
// language switch off the language is set to English whatever was read. Returns the file status.
rt::IniFile::Status load_options(GameState& gs);

// Writes the scores and spy bots of save file `save_no` at the current skill. Under the
// unlock-all switch the scores last read are written, raised only by better stars since then.
// Returns false when the file was not written: no save file is chosen (kNoSaveFile, or a number
// outside 1..kSaveFiles, which is also reported), the progress in memory was read from another
// save file or skill (reported once per file: one skill's stars never go into another's file), it
// was found unreadable, or the write failed.
bool save_progress(GameState& gs, int save_no);

// Reads the scores and spy bots of save file `save_no` at the current skill (-1 for a missing
// file or key), then, under the unlock-all switch, raises every score to 1 (keeping the real ones
// aside), and recomputes the star total (get_tot_stars). The progress then belongs to that file
// and skill (loaded_file, loaded_skill). Returns the file status.
rt::IniFile::Status load_progress(GameState& gs, int save_no);

// The player's choice of save file `save_no` (1 to kSaveFiles): GAME_NO names it and its progress
// at the current skill is loaded. Any other number is reported and changes nothing.
void choose_save_file(GameState& gs, int save_no);

// The star total kept in save file `save_no` at `skill` (the scores as stored, not raised by the
// unlock-all switch), read without touching the progress in memory; 0 for a missing file.
int stored_star_total(GameState& gs, int save_no, double skill);

// Writes the best stars of the four demo levels to demo file `n`. Returns false when the file
// was not written.
bool save_demo_progress(GameState& gs, int n);

// Reads the best stars of the four demo levels from demo file `n` (0 for a missing file or key).
rt::IniFile::Status load_demo_progress(GameState& gs, int n);

// Works out which missions are open: mission m + 1 (m = 1..5) opens when stage 9 of mission m or
// stage 1 of mission m + 1 has a score above 0. Without `animate` every mission but the first is
// locked first; with it, locks are only lifted and the last mission opened by this call is
// recorded in unlock_mission_animation (which is -1 when none was).
void check_unlock(GameState& gs, bool animate);

// Sums the stage scores that are not -1 into temp_stars and returns the total as "N/270".
std::string get_tot_stars(GameState& gs);

}  // namespace game
