#include "game/stage/solids.hpp"

#include "game/kinds.hpp"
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

namespace {
// The walls of the six missions: one kind each, drawn with its mission's wall cell.
constexpr rt::KindId kFirstWallKind = 1350;
constexpr int kWallKinds = 6;

class Wall : public Solid {};
}  // namespace

// Every wall and ladder section starts with its sprite, and so its mask, when it is made: a
// placed one is found by the creates of the instances placed before it in the room.
void register_solid_kinds(rt::KindRegistry& kinds) {
    for (int n = 1; n <= kWallKinds; ++n)
        if (rt::KindInfo* k =
                kinds.add<Wall>(kFirstWallKind + n - 1, "wall_" + std::to_string(n), kWallParent))
            k->default_sprite_name = "spr_wall_" + std::to_string(n);
    if (rt::KindInfo* k = kinds.add<Ladder>(kLadderPiece, "ladder_1", kLadder))
        k->default_sprite_name = "spr_ladder";
    kinds.add<Solid>(kAllPlatWalls, "all_plat_walls", rt::kNone);
    kinds.add<Platform>(kPlatformBase, "platform_base", kAllPlatWalls);
    kinds.add<Solid>(kWallParent, "wall_parent", kAllPlatWalls);
    kinds.add<Ladder>(kLadder, "ladder", rt::kNone);
    kinds.setting<Solid>(kAllPlatWalls, "tag", &Solid::tag);
    kinds.setting<Solid>(kAllPlatWalls, "dont_resize", &Solid::dont_resize);
}

}  // namespace game
