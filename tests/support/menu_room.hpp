// The front end's menus need the game's texts in a language and a room to stand in: these
// give a test both, as the game has them once the title is up.
#pragma once

#include <string>

#include "game/framework/language.hpp"
#include "game/framework/state.hpp"
#include "runtime/room_data.hpp"
#include "support/game_world.hpp"

namespace test {

// The built texts in `language` (1 English, 2 Welsh), loaded as the options set them.
inline void use_language(game::GameState& gs, double language) {
    gs.texts.dir = GAME_ASSET_DIR "/texts";
    gs.opt.opt_language = language;
    game::set_language_text(gs);
}

// Enters an empty room made for the test and steps once, so a menu made next belongs to it.
inline void enter_empty_room(GameWorld& g, const std::string& name, rt::RoomId id = 500) {
    rt::RoomData room;
    room.id = id;
    room.name = name;
    g.world().add_room(room);
    g.world().goto_room(id);
    g.step();
}

}  // namespace test
