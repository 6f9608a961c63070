#include "game/framework/standins.hpp"

#include "game/framework/state.hpp"
#include "game/kind_table.hpp"
#include "game/kinds.hpp"

namespace game::standin {

namespace {
class Marker : public rt::Instance {
  public:
    Marker() { visible = false; }
};
}  // namespace

void popup_init_start(rt::World&) {}
void popup_init_clear(rt::World& world) {
    state(world).stage.showLives = 0;
}
void popup_init_gameover(rt::World& world) {
    state(world).stage.showLives = 0;
}

void register_kinds(rt::KindRegistry& kinds) {
    bind<Marker>(kinds, kPlayerStart);
    bind<Marker>(kinds, kPlayerStartLeft);
}

}  // namespace game::standin
