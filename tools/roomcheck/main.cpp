// roomcheck: checks room files as the test suite does and prints one line per fault.
//
//   roomcheck [--assets DIR] [ROOM_FILE...]
//
// Without room files it checks every room of the assets' rooms folder. The built sprites come
// from DIR (the build's assets by default). Exits 0 when nothing is found, 1 when something
// is, 2 on a bad command line.
#include <algorithm>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "game/game.hpp"
#include "game/roomcheck/room_check.hpp"

int main(int argc, char** argv) {
    std::string assets = game::asset_dir();
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--assets" && i + 1 < argc) {
            assets = argv[++i];
        } else if (arg == "--help" || arg == "-h" || (!arg.empty() && arg[0] == '-')) {
            std::cerr << "usage: roomcheck [--assets DIR] [ROOM_FILE...]\n";
            return 2;
        } else {
            files.push_back(arg);
        }
    }
    if (files.empty()) {
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator(assets + "/rooms", ec))
            if (e.path().extension() == ".tmj") files.push_back(e.path().string());
        if (ec) {
            std::cerr << "roomcheck: cannot read " << assets << "/rooms: " << ec.message() << "\n";
            return 2;
        }
        std::sort(files.begin(), files.end());
    }
    int faults = 0;
    for (const std::string& f : files)
        for (const game::roomcheck::Report& r : game::roomcheck::check_room(f, assets)) {
            std::cout << r.text() << "\n";
            ++faults;
        }
    return faults == 0 ? 0 : 1;
}
