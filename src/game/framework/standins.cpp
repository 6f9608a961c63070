#include "game/framework/standins.hpp"

#include "game/framework/state.hpp"
#include "game/kinds.hpp"

namespace game::standin {

namespace {
class Marker : public rt::Instance {
public:
    Marker() { visible = false; }
};
}  // namespace

void popup_init_start(rt::World&) {}
void popup_init_clear(rt::World& world) { state(world).stage.showLives = 0; }
void popup_init_gameover(rt::World& world) { state(world).stage.showLives = 0; }
void start_pause(rt::World&) {}
void set_language_text(GameState&) {}
void set_mission_text(GameState&) {}

void register_kinds(rt::KindRegistry& kinds) {
    kinds.add<Marker>(kPlayerStart, "player_start", rt::kNone);
    kinds.add<Marker>(kPlayerStartLeft, "player_start_left", rt::kNone);
    kinds.add<Marker>(kPlayerTeleport, "player_teleport", rt::kNone);
    kinds.add<Marker>(kHud, "hud", rt::kNone);
    kinds.add<Marker>(kBackDarken, "back_darken", rt::kNone);
    kinds.add<Marker>(kPauseScreen, "pause_screen", rt::kNone);
    kinds.add<Marker>(kMobileControls, "mobilecontrols", rt::kNone);
}

}  // namespace game::standin
