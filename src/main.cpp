// Starts the game in a window.
#include <cstdio>

#include "game/game.hpp"
#include "runtime/app.hpp"

int main(int, char**) {
    rt::KindRegistry kinds;
    rt::SpriteRegistry sprites;
    std::string error;
    if (!game::register_kinds(kinds, error)) {
        std::fprintf(stderr, "kinds: %s\n", error.c_str());
        return 1;
    }
    const std::string assets = game::asset_dir();
    game::load_sprites(sprites, assets);

    rt::App app;
    rt::AppConfig config;
    config.title = "Obliteronaught";
    if (!app.init(config, sprites, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    if (!app.graphics()->load_sheets(assets + "/sprites", error))
        std::fprintf(stderr, "sprites: %s\n", error.c_str());

    rt::World world(kinds, sprites);
    world.attach(app.graphics(), app.audio(), app.input(), app.display());
    world.random().seed_from_clock();
    game::load_world_assets(world, assets);
    const rt::RoomId first = game::first_room(world);
    if (first == rt::kNone || !world.start_room(first)) {
        std::fprintf(stderr, "no room to start in\n");
        return 1;
    }
    app.run(world);
    return 0;
}
