/*
 * Binds both start-point kinds to a class that hides itself on construction, so their instances
 * only mark a position in the room.
 */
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

void register_kinds(rt::KindRegistry& kinds) {
    bind<Marker>(kinds, kPlayerStart);
    bind<Marker>(kinds, kPlayerStartLeft);
}

}  // namespace game::standin
