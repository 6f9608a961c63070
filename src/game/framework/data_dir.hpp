// Where the settings and progress files live: the game's own folder in the user's data
// directory (on Linux ~/.local/share/obliteronaught/, or under $XDG_DATA_HOME when that is set),
// the same on every run however the game is started. The command line (`--data-dir DIR`) or the
// environment (OBLITERONAUGHT_DATA_DIR) names another folder, for tests, tools or a portable
// copy. Only the folder is chosen here; the names of the files in it are the game's own
// (save_files.hpp).
#pragma once

#include <string>

#include "game/framework/command_line.hpp"  // kDataDirOption

namespace game {

// The environment variable that names the data folder; the command line wins over it.
constexpr const char* kDataDirVariable = "OBLITERONAUGHT_DATA_DIR";

// The folder named by `--data-dir DIR` in `args` (the last one given), else by `variable` (the
// value of kDataDirVariable, or null when it is not set); empty when neither names one. An empty
// value names none. A `--data-dir` without a folder after it is reported in `message` and
// ignored. Other arguments are left alone.
std::string named_data_dir(int argc, const char* const* args, const char* variable,
                           std::string& message);

struct DataDir {
    // The folder, ending in '/'; empty for the folder the game was started from.
    std::string path;
    // Why the folder started from is used instead of the one wanted; else empty.
    std::string message;
};

// The folder the files live in: `named` when it is not empty, else the game's folder in the
// user's data directory. A missing folder is made. When it cannot be made (or names something
// that is not a folder), the folder started from, with a message saying why.
DataDir choose_data_dir(const std::string& named);

// Chooses the folder for this run from the command line and the environment, as above, and
// prints any message on standard error. Run once by main before the first room.
std::string data_dir_for_run(int argc, const char* const* args);

}  // namespace game
