/*
 * Gives the stage's props their looks: the creates hide a sprite or set how fast it plays, the
 * draws hand the instance and its `hiteffect` to the shared outline routine, and a terminal may
 * swap its picture at room start, once its setting has arrived.
 */
#include "game/stage/props.hpp"

#include "game/combat/outline.hpp"
#include "game/kind_table.hpp"
#include "game/kinds.hpp"
#include "game/stage/obstacles.hpp"

namespace game {

void BoundaryMarker::on_create() {
    visible = false;
    image_speed = 0;
}

void WallDecoration::on_create() {
    image_speed = 0;
}

void OGeneral::on_draw() {
    draw_outline(*this, hiteffect);
}

void Tp::on_create() {
    hiteffect = 0;
    image_speed = 0;
}

// Runs once the room's settings are in: a name that is no sprite keeps the terminal.
void Tp::on_room_start() {
    // With no picture set this leaves before the lookup, so a plain terminal is not reported as
    // bad data.
    if (sprite.empty()) return;
    const rt::SpriteId s = sprite_by_number_or_name(world(), sprite);
    if (s == rt::kNone) {
        report_bad_data(*this, "sprite '" + sprite + "' names no sprite; the terminal");
        return;
    }
    sprite_index = s;
}

void Tp::on_draw() {
    draw_outline(*this, hiteffect);
}

void Coin::on_create() {
    image_speed = kCoinSpin;
}

void register_prop_kinds(rt::KindRegistry& kinds) {
    bind<BoundaryMarker>(kinds, kBoundaryLeft);
    bind<BoundaryMarker>(kinds, kBoundaryRight);
    bind<WallDecoration>(kinds, kWallDetail);
    bind<WallDecoration>(kinds, kWallCorner);
    bind<OGeneral>(kinds, kOGeneral);
    bind<Tp>(kinds, kTp);
    kinds.setting<Tp>(kTp, "sprite", &Tp::sprite);
    bind<Coin>(kinds, kCoin);
}

}  // namespace game
