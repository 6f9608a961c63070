#include "game/framework/data_dir.hpp"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace game {

namespace fs = std::filesystem;

namespace {
// The folder's name in the user's data directory. No organisation name is given, so the folder
// sits right in the data directory.
constexpr const char* kDataDirOrganisation = "";
constexpr const char* kDataDirApplication = "obliteronaught";
// The user's data directory, when set (else ~/.local/share).
constexpr const char* kXdgDataHome = "XDG_DATA_HOME";

std::string with_separator(std::string path) {
    if (!path.empty() && path.back() != '/') path += '/';
    return path;
}
}  // namespace

std::string named_data_dir(int argc, const char* const* args, const char* variable,
                           std::string& message) {
    std::string named = option_value(argc, args, kDataDirOption, message);
    if (!message.empty())
        message = std::string(kDataDirOption) + " needs a folder after it; it is ignored";
    if (named.empty() && variable != nullptr) named = variable;
    return named;
}

DataDir choose_data_dir(const std::string& named) {
    DataDir out;
    if (named.empty()) {
        // An empty data-directory variable means the default one (~/.local/share); the
        // preference path would take it for the file system's root instead.
        if (const char* home = std::getenv(kXdgDataHome); home != nullptr && home[0] == '\0')
            ::unsetenv(kXdgDataHome);
        // Makes the folder (and the data directory) when missing.
        if (char* pref = SDL_GetPrefPath(kDataDirOrganisation, kDataDirApplication)) {
            out.path = with_separator(pref);
            SDL_free(pref);
            return out;
        }
        out.message = std::string("the data folder could not be made (") + SDL_GetError() +
                      "); settings and progress are kept in the folder the game was started from";
        return out;
    }
    std::error_code ec, is_dir_ec;
    fs::create_directories(named, ec);
    if (!fs::is_directory(named, is_dir_ec)) {
        out.message = named + ": " + (ec ? ec.message() : "not a folder") +
                      "; settings and progress are kept in the folder the game was started from";
        return out;
    }
    out.path = with_separator(named);
    return out;
}

std::string data_dir_for_run(int argc, const char* const* args) {
    std::string message;
    const std::string named = named_data_dir(argc, args, std::getenv(kDataDirVariable), message);
    if (!message.empty()) std::fprintf(stderr, "%s\n", message.c_str());
    const DataDir dir = choose_data_dir(named);
    if (!dir.message.empty()) std::fprintf(stderr, "%s\n", dir.message.c_str());
    return dir.path;
}

}  // namespace game
