#include "game/stage/solids.hpp"

#include "game/kinds.hpp"

namespace game {

void Solid::on_create() {
    moving = 0;
    step = 0;
    tag.clear();
    draw_type = 0;
    dont_resize = 0;
    image_speed = 0;
}

void register_solid_kinds(rt::KindRegistry& kinds) {
    kinds.add<Solid>(kAllPlatWalls, "all_plat_walls", rt::kNone);
    kinds.add<Solid>(kPlatformBase, "platform_base", kAllPlatWalls);
    kinds.add<Solid>(kWallParent, "wall_parent", kAllPlatWalls);
    kinds.add<Ladder>(kLadder, "ladder", rt::kNone);
    kinds.setting<Solid>(kAllPlatWalls, "tag", &Solid::tag);
    kinds.setting<Solid>(kAllPlatWalls, "dont_resize", &Solid::dont_resize);
}

}  // namespace game
