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

class Wall : public Solid {
public:
    void on_create() override {
        Solid::on_create();
        const int n = kind - kFirstWallKind + 1;
        sprite_index = world().sprites().find("spr_wall_" + std::to_string(n));
    }
};

class LadderPiece : public Ladder {
public:
    void on_create() override { sprite_index = world().sprites().find("spr_ladder"); }
};
}  // namespace

void register_solid_kinds(rt::KindRegistry& kinds) {
    for (int n = 1; n <= kWallKinds; ++n)
        kinds.add<Wall>(kFirstWallKind + n - 1, "wall_" + std::to_string(n), kWallParent);
    kinds.add<LadderPiece>(kLadderPiece, "ladder_1", kLadder);
    kinds.add<Solid>(kAllPlatWalls, "all_plat_walls", rt::kNone);
    kinds.add<Platform>(kPlatformBase, "platform_base", kAllPlatWalls);
    kinds.add<Solid>(kWallParent, "wall_parent", kAllPlatWalls);
    kinds.add<Ladder>(kLadder, "ladder", rt::kNone);
    kinds.setting<Solid>(kAllPlatWalls, "tag", &Solid::tag);
    kinds.setting<Solid>(kAllPlatWalls, "dont_resize", &Solid::dont_resize);
}

}  // namespace game
