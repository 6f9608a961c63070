// Starts the game in a window.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "game/framework/command_line.hpp"
#include "game/framework/data_dir.hpp"
#include "game/framework/startup.hpp"
#include "game/framework/state.hpp"
#include "game/game.hpp"
#include "runtime/app.hpp"

// Startup runs as a chain of gates: kind registration, front-end room checks, the start-room
// option, app init and the first room each print to stderr and return 1 on failure. Data flows
// from the registries into the app and the world, which then shares the app's services. Locals are
// destroyed in reverse order, so the world goes before the app that owns those services.
int main(int argc, char** argv) {
    rt::KindRegistry kinds;
    rt::SpriteRegistry sprites;
    std::string error;
    if (!game::register_kinds(kinds, error)) {
        // One line per fault, each naming the kinds it concerns.
        size_t from = 0;
        // With "a\nb" the passes print "a" (end 1, from 2) and "b" (end 3, from 4), then stop. The
        // <= lets an empty error still print one line.
        while (from <= error.size()) {
            const size_t end = std::min(error.find('\n', from), error.size());
            std::fprintf(stderr, "kinds: %s\n", error.substr(from, end - from).c_str());
            from = end + 1;
        }
        return 1;
    }
    const std::string assets = game::asset_dir();
    // The front-end rooms and the development option are checked before the window opens.
    const std::vector<rt::RoomData> rooms = game::room_files(assets);
    const std::vector<std::string> problems = game::check_front_end_rooms(rooms);
    for (const std::string& p : problems) std::fprintf(stderr, "%s\n", p.c_str());
    if (!problems.empty()) return 1;
    std::string message;
    const std::string start_room = game::option_value(argc, argv, game::kRoomOption, message);
    // An option error skips the name check, which would overwrite its message.
    if (message.empty() && !start_room.empty()) {
        std::vector<std::string> names;
        for (const rt::RoomData& r : rooms) names.push_back(r.name);
        message = game::check_start_room(start_room, names);
    }
    if (!message.empty()) {
        std::fprintf(stderr, "%s\n", message.c_str());
        return 1;
    }
    game::load_sprites(sprites, assets);

    rt::App app;
    rt::AppConfig config;
    config.title = "Obliteronaught";
    if (!app.init(config, sprites, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    // Needs the graphics that init created; a failure here is reported but does not stop the game.
    if (!app.graphics()->load_sheets(assets + "/sprites", error))
        std::fprintf(stderr, "sprites: %s\n", error.c_str());

    rt::World world(kinds, sprites);
    world.attach(app.graphics(), app.audio(), app.input(), app.display());
    game::GameState gs;
    gs.saves.dir = game::data_dir_for_run(argc, argv);
    gs.start_room = start_room;
    gs.texts.dir = assets + "/texts";
    game::bind_state(world, gs);
    game::bind_globals(world, gs);
    game::load_world_assets(world, assets);
    game::add_code_rooms(world);
    // The requested room travels only in gs; the world itself starts in kFirstRoom.
    if (!world.start_room(game::kFirstRoom)) {
        std::fprintf(stderr, "no room to start in\n");
        return 1;
    }
    app.run(world);
    return 0;
}
