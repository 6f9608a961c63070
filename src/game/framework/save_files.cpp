#include "game/framework/save_files.hpp"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "game/framework/state.hpp"

namespace game {

static_assert(kSavedMissions == kMissions && kSavedStages == kStages,
              "the kept scores have the shape of the progress tables");

namespace {

using Status = rt::IniFile::Status;

const char* const kOptionsFile = "options.ini";
const char* const kProgressSection = "prog";
// Demo levels whose best stars the demo file holds.
constexpr int kDemoLevels = 4;

// Stage scores are stars: -1 (or 0) for none, else 1 to 5.
constexpr double kScoreNone = -1;
constexpr double kScoreMax = 5;
// Spy-bot entries: 1 caught; -1 or 0 not.
constexpr double kSnitchCaught = 1;
constexpr double kSnitchNone = -1;
// The score every stage gets under the unlock-all switch, to make it selectable.
constexpr double kUnlockAllScore = 1;
// Highest skill level (0 is the lowest).
constexpr double kSkillMax = 2;

// Screen shake that is not saved: current strength, strength cap, fade per frame.
constexpr double kScreenshakeStart = 0;
constexpr double kScreenshakeMax = 2;
constexpr double kScreenshakeSpeed = 0.1;

// How a value read is brought into its range [lo, hi] after rounding to a whole number.
enum class Fit {
    Clamp,     // out of range: the nearest end
    Reject,    // out of range: the fallback
    DeadZone,  // 0 or below: the fallback; otherwise clamped
};

struct OptionKey {
    const char* section;
    const char* key;
    double Options::*field;
    Fit fit;
    double lo, hi;
};

// In the order of writing. The last group joins the first section again.
const OptionKey kOptionKeys[] = {
    {"options", "opt_screenshake", &Options::opt_screenshake, Fit::Clamp, 0, 1},
    {"options", "opt_music", &Options::opt_music, Fit::Clamp, 0, 5},
    {"options", "opt_sfx", &Options::opt_sfx, Fit::Clamp, 0, 5},
    {"access", "opt_backgrounds", &Options::opt_backgrounds, Fit::Clamp, 0, 4},
    {"access", "opt_gamespeed", &Options::opt_gamespeed, Fit::Clamp, 0, 10},
    {"access", "opt_zoom", &Options::opt_zoom, Fit::Clamp, 0, 4},
    {"controls", "opt_key_up", &Options::opt_key_up, Fit::Reject, 1, 255},
    {"controls", "opt_key_down", &Options::opt_key_down, Fit::Reject, 1, 255},
    {"controls", "opt_key_left", &Options::opt_key_left, Fit::Reject, 1, 255},
    {"controls", "opt_key_right", &Options::opt_key_right, Fit::Reject, 1, 255},
    {"controls", "opt_key_jump", &Options::opt_key_jump, Fit::Reject, 1, 255},
    {"controls", "opt_key_fire", &Options::opt_key_fire, Fit::Reject, 1, 255},
    {"controls", "opt_key_pause", &Options::opt_key_pause, Fit::Reject, 1, 255},
    {"controls", "opt_joy_jump", &Options::opt_joy_jump, Fit::Reject, 32769, 32788},
    {"controls", "opt_joy_fire", &Options::opt_joy_fire, Fit::Reject, 32769, 32788},
    {"controls", "opt_joy_pause", &Options::opt_joy_pause, Fit::Reject, 32769, 32788},
    {"controls", "opt_joy_sensitivity", &Options::opt_joy_sensitivity, Fit::DeadZone, 1, 10},
    {"options", "opt_skill", &Options::opt_skill, Fit::Clamp, 0, kSkillMax},
    {"options", "opt_fullscreen", &Options::opt_fullscreen, Fit::Clamp, 0, 1},
    {"options", "opt_language", &Options::opt_language, Fit::Reject, 0, 2},
};

// `v` brought into the range of `k`; `fallback` stands in for a value that cannot be kept.
double fit_option(const OptionKey& k, double v, double fallback) {
    if (!std::isfinite(v)) return fallback;
    if (k.fit == Fit::DeadZone && v <= 0) return fallback;
    const double r = std::round(v);
    if (k.fit == Fit::Reject && (r < k.lo || r > k.hi)) return fallback;
    return std::clamp(r, k.lo, k.hi);
}

double fit_score(double v) {
    if (!std::isfinite(v)) return kScoreNone;
    return std::clamp(std::round(v), kScoreNone, kScoreMax);
}

double fit_snitch(double v) {
    return (v == kSnitchCaught || v == 0 || v == kSnitchNone) ? v : kSnitchNone;
}

std::string stage_key(const char* prefix, int mission, int stage) {
    return prefix + std::to_string(mission * 100 + stage);
}

std::string demo_file_name(int n) {
    return "gamesavedemo" + std::to_string(n) + ".ini";
}

// Where the file `name` lives.
std::string in_data_dir(const SaveFilesState& files, const std::string& name) {
    return files.dir + name;
}

void remember_unreadable(SaveFilesState& files, const std::string& path) {
    files.unreadable.insert(path);
    std::fprintf(stderr, "%s: left as it is; it will not be saved over until the game restarts\n",
                 path.c_str());
}

// Opens `path` to read it, unless it was already found unreadable this run (then nothing is
// opened, so nothing is reported again, and `ini` reads every key as its default).
Status open_to_read(SaveFilesState& files, rt::IniFile& ini, const std::string& path) {
    if (files.unreadable.count(path) != 0) return Status::Unreadable;
    const Status status = ini.open(path);  // reports an unreadable file itself
    if (status == Status::Unreadable) remember_unreadable(files, path);
    return status;
}

// Replaces `path` with the text of `ini` (built without opening a file), unless the file on disk
// exists and cannot be read: such a file is left as it is.
bool write_whole(SaveFilesState& files, const std::string& path, const rt::IniFile& ini) {
    if (files.unreadable.count(path) != 0) return false;
    rt::IniFile old;
    if (old.open(path) == Status::Unreadable) {
        remember_unreadable(files, path);
        return false;
    }
    old.close();  // nothing was written to it, so this saves nothing
    if (!rt::write_file_atomic(path, ini.serialise())) {
        std::fprintf(stderr, "%s: could not be saved: %s\n", path.c_str(), std::strerror(errno));
        return false;
    }
    return true;
}

// The skill a progress file is kept for: rounded and brought into 0..2.
int file_skill(double skill) {
    return std::isfinite(skill) ? static_cast<int>(std::clamp(std::round(skill), 0.0, kSkillMax))
                                : 0;
}

using Scores = std::array<std::array<double, kSavedStages + 1>, kSavedMissions + 1>;

// Reads the scores and spy bots of save file `save_no` at `skill` into `score` and `snitch`
// (-1 for a missing file or key), each brought into its range.
Status read_progress(SaveFilesState& files, int save_no, double skill, Scores& score,
                     Scores& snitch) {
    rt::IniFile ini;
    const Status status =
        open_to_read(files, ini, in_data_dir(files, progress_file_name(save_no, skill)));
    for (int m = 1; m <= kSavedMissions; ++m) {
        for (int s = 1; s <= kSavedStages; ++s) {
            score[m][s] =
                fit_score(ini.read_real(kProgressSection, stage_key("score_", m, s), kScoreNone));
            snitch[m][s] = fit_snitch(
                ini.read_real(kProgressSection, stage_key("snitch_", m, s), kSnitchNone));
        }
    }
    return status;
}

// The sum of every score that is not -1.
double star_sum(const Scores& score) {
    double total = 0;
    for (int m = 1; m <= kSavedMissions; ++m) {
        for (int s = 1; s <= kSavedStages; ++s) {
            if (score[m][s] > kScoreNone) total += score[m][s];
        }
    }
    return total;
}

}  // namespace

std::string progress_file_name(int save_no, double skill) {
    return "gamesave_" + std::to_string(save_no) + "_" + std::to_string(file_skill(skill)) + ".ini";
}

void init_saveables(GameState& gs) {
    gs.opt = Options{};
    if (!gs.sw.sel_language) gs.opt.opt_language = 1;
    const Progress fresh;
    gs.prog.m_lev_score = fresh.m_lev_score;
    gs.prog.m_lev_snitch = fresh.m_lev_snitch;
    gs.prog.m_locked = fresh.m_locked;
    gs.prog.demo_stars = fresh.demo_stars;
    gs.prog.loaded_file = fresh.loaded_file;  // the fresh tables are no save file's
    gs.prog.loaded_skill = fresh.loaded_skill;
    gs.saves.real_scores_kept = false;
    gs.screenshake = kScreenshakeStart;
    gs.screenshakemax = kScreenshakeMax;
    gs.screenshakespd = kScreenshakeSpeed;
}

bool save_options(GameState& gs) {
    rt::IniFile ini;
    for (const OptionKey& k : kOptionKeys) ini.write_real(k.section, k.key, gs.opt.*k.field);
    return write_whole(gs.saves, in_data_dir(gs.saves, kOptionsFile), ini);
}

Status load_options(GameState& gs) {
    rt::IniFile ini;
    const Status status = open_to_read(gs.saves, ini, in_data_dir(gs.saves, kOptionsFile));
    const Options factory;
    for (const OptionKey& k : kOptionKeys) {
        double& value = gs.opt.*k.field;
        const double fallback = fit_option(k, value, factory.*k.field);
        value = fit_option(k, ini.read_real(k.section, k.key, fallback), fallback);
    }
    if (!gs.sw.sel_language) gs.opt.opt_language = 1;
    return status;
}

bool save_progress(GameState& gs, int save_no) {
    // Until a save file is chosen there is no file to write: the progress in memory is the
    // start-up's and must never replace a real file.
    if (save_no == kNoSaveFile) return false;
    if (save_no < 1 || save_no > kSaveFiles) {
        std::fprintf(stderr, "save file %d does not exist; the progress is not saved\n", save_no);
        return false;
    }
    SaveFilesState& files = gs.saves;
    const std::string name = progress_file_name(save_no, gs.opt.opt_skill);
    // The progress in memory belongs to the file and skill it was read from; after a change of
    // skill without a load (the test build's skill keys) it must not become another file's.
    if (save_no != gs.prog.loaded_file || file_skill(gs.opt.opt_skill) != gs.prog.loaded_skill) {
        if (files.refused.insert(name).second) {
            if (gs.prog.loaded_file == kNoSaveFile)
                std::fprintf(stderr, "%s: not saved: no save file's progress is loaded\n",
                             name.c_str());
            else
                std::fprintf(stderr,
                             "%s: not saved: the progress in play is that of save file %d at "
                             "skill %d\n",
                             name.c_str(), gs.prog.loaded_file, gs.prog.loaded_skill);
        }
        return false;
    }
    const bool keep_real = gs.sw.unlock_all && files.real_scores_kept;
    rt::IniFile ini;
    for (int m = 1; m <= kMissions; ++m) {
        for (int s = 1; s <= kStages; ++s) {
            double score = gs.prog.m_lev_score[m][s];
            if (keep_real) {
                // Only a clear lifts a stage above the raised score; otherwise the real one holds.
                double& real = files.real_scores[m][s];
                if (score > kUnlockAllScore) real = std::max(real, score);
                score = real;
            }
            ini.write_real(kProgressSection, stage_key("score_", m, s), score);
            ini.write_real(kProgressSection, stage_key("snitch_", m, s),
                           gs.prog.m_lev_snitch[m][s]);
        }
    }
    return write_whole(files, in_data_dir(files, name), ini);
}

Status load_progress(GameState& gs, int save_no) {
    SaveFilesState& files = gs.saves;
    const Status status =
        read_progress(files, save_no, gs.opt.opt_skill, gs.prog.m_lev_score, gs.prog.m_lev_snitch);
    gs.prog.loaded_file = save_no;
    gs.prog.loaded_skill = file_skill(gs.opt.opt_skill);
    files.real_scores_kept = gs.sw.unlock_all;
    if (gs.sw.unlock_all) {
        files.real_scores = gs.prog.m_lev_score;
        for (int m = 1; m <= kMissions; ++m) {
            for (int s = 1; s <= kStages; ++s) gs.prog.m_lev_score[m][s] = kUnlockAllScore;
        }
    }
    get_tot_stars(gs);
    return status;
}

void choose_save_file(GameState& gs, int save_no) {
    if (save_no < 1 || save_no > kSaveFiles) {
        std::fprintf(stderr, "save file %d does not exist; none is chosen\n", save_no);
        return;
    }
    gs.prog.GAME_NO = save_no;
    load_progress(gs, save_no);
}

int stored_star_total(GameState& gs, int save_no, double skill) {
    Scores score{}, snitch{};
    read_progress(gs.saves, save_no, skill, score, snitch);
    return static_cast<int>(std::lround(star_sum(score)));
}

bool save_demo_progress(GameState& gs, int n) {
    rt::IniFile ini;
    for (int i = 1; i <= kDemoLevels; ++i) {
        ini.write_real(kProgressSection, "score_" + std::to_string(i), gs.prog.demo_stars[i]);
    }
    return write_whole(gs.saves, in_data_dir(gs.saves, demo_file_name(n)), ini);
}

Status load_demo_progress(GameState& gs, int n) {
    rt::IniFile ini;
    const Status status = open_to_read(gs.saves, ini, in_data_dir(gs.saves, demo_file_name(n)));
    for (int i = 1; i <= kDemoLevels; ++i) {
        gs.prog.demo_stars[i] =
            fit_score(ini.read_real(kProgressSection, "score_" + std::to_string(i), 0));
    }
    return status;
}

void check_unlock(GameState& gs, bool animate) {
    gs.unlock_mission_animation = -1;
    auto& score = gs.prog.m_lev_score;
    auto& locked = gs.prog.m_locked;
    for (int m = 1; m < kMissions; ++m) {
        if (!animate) locked[m + 1] = 1;
        if (score[m][kStages] > 0 || score[m + 1][1] > 0) {
            if (animate && locked[m + 1] != 0) gs.unlock_mission_animation = m + 1;
            locked[m + 1] = 0;
        }
    }
}

std::string get_tot_stars(GameState& gs) {
    const double total = star_sum(gs.prog.m_lev_score);
    gs.prog.temp_stars = total;
    constexpr int kMaxStars = static_cast<int>(kScoreMax) * kMissions * kStages;
    return std::to_string(std::lround(total)) + "/" + std::to_string(kMaxStars);
}

}  // namespace game
