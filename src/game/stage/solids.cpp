#include "game/stage/solids.hpp"

#include "game/kind_table.hpp"
#include "game/stage/platforms.hpp"

namespace game {

void Solid::on_create() {
    moving = 0;
    step = 0;
    tag.clear();
    draw_type = 0;
    dont_resize = 0;
    image_speed = 0;
}

// Every wall and ladder section starts with its sprite (its row's), and so its mask, when it
// is made: a placed one is found by the creates of the instances placed before it in the room.
void register_solid_kinds(rt::KindRegistry& kinds) {
    // The walls of the six missions: one kind each, drawn with its mission's wall cell.
    for (rt::KindId wall : {kWall1, kWall2, kWall3, kWall4, kWall5, kWall6})
        bind<Solid>(kinds, wall);
    bind<Ladder>(kinds, kLadderPiece);
    bind<Solid>(kinds, kAllPlatWalls);
    bind<Platform>(kinds, kPlatformBase);
    bind<Solid>(kinds, kWallParent);
    bind<Ladder>(kinds, kLadder);
    kinds.setting<Solid>(kAllPlatWalls, "tag", &Solid::tag);
    kinds.setting<Solid>(kAllPlatWalls, "dont_resize", &Solid::dont_resize);
}

}  // namespace game
