#include "game/stage/platforms.hpp"

#include <string>
#include <vector>

#include "game/framework/state.hpp"
#include "game/kind_table.hpp"
#include "runtime/graphics.hpp"
#include "runtime/sprite.hpp"

namespace game {

namespace {

constexpr double kColumnWidth = 16;  // the merge walks the room in columns this wide, pixels
// The probe for a run's next piece lies this many pixels below the leader's top, so a
// neighbour up to this much lower still joins.
constexpr double kProbeBelowTop = 2;

// The placed pieces; each row of the kind table gives its name and its one-cell sprite.
constexpr rt::KindId kPieces[] = {
    kPlatG1A, kPlatG1B, kPlatG1C, kPlatG1D, kPlatG2A, kPlatG2B, kPlatG2C, kPlatG2D,
    kPlatG3A, kPlatG3B, kPlatG3C, kPlatG4A, kPlatG4B, kPlatG4C, kPlatG4D, kPlatG5A,
    kPlatG5B, kPlatG5C, kPlatG5D, kPlatG6A, kPlatG6B, kPlatG6C, kPlatG6D,
};

struct GroupDef {
    std::array<rt::KindId, kPlatGroupMax> kinds;
    int count;
    const char* merged_sprite;
};

// Missions 1 to 6, each list in its order.
constexpr GroupDef kGroups[kPlatGroups] = {
    {{kPlatG1A, kPlatG1B, kPlatG1C, kPlatG1D}, 4, "spr_plat_g1_merged"},
    {{kPlatG2A, kPlatG2B, kPlatG2C, kPlatG2D}, 4, "spr_plat_g2_merged"},
    {{kPlatG3A, kPlatG3B, kPlatG3C, rt::kNone}, 3, "spr_plat_g3_merged"},
    {{kPlatG4A, kPlatG4B, kPlatG4C, kPlatG4D}, 4, "spr_plat_g4_merged"},
    {{kPlatG5A, kPlatG5B, kPlatG5C, kPlatG5D}, 4, "spr_plat_g5_merged"},
    {{kPlatG6A, kPlatG6B, kPlatG6C, kPlatG6D}, 4, "spr_plat_g6_merged"},
};

// An instance's signed width: its sprite's width times its horizontal scale (0 without one).
double piece_width(const rt::World& world, const rt::Instance& inst) {
    const rt::SpriteInfo* s = world.sprites().get(inst.sprite_index);
    return s ? s->width * inst.image_xscale : 0.0;
}

// The merged cell of a group when it can stand for a run: a cell with its origin at its
// top-left and its mask across its whole width, so that the scaled mask box is the run.
const rt::SpriteInfo* usable_cell(const rt::World& world, const std::string& name,
                                  std::string& problem) {
    const rt::SpriteId id = world.sprites().find(name);
    const rt::SpriteInfo* s = id == rt::kNone ? nullptr : world.sprites().get(id);
    if (!s) {
        problem = "is missing";
        return nullptr;
    }
    if (s->width <= 0 || s->frame_count() < 1 || s->xorig != 0 || s->yorig != 0 ||
        s->mask.left != 0 || s->mask.right != s->width - 1 || !s->mask.valid()) {
        problem = "must be a cell with its origin at its top-left and its mask across its width";
        return nullptr;
    }
    return s;
}

}  // namespace

void Platform::on_draw() {
    platform_draw(*this);
}

void platform_draw(Solid& plat) {
    rt::Graphics* g = plat.world().graphics();
    if (!g) return;
    if (plat.draw_type == 0) {
        plat.draw_self();
    } else if (plat.draw_type == 1) {
        const rt::SpriteInfo* s = plat.world().sprites().get(plat.sprite_index);
        if (!s || s->width <= 0) return;
        for (int i = 0; i < plat.image_xscale; ++i)
            g->draw_sprite(plat.sprite_index, 0, plat.x + s->width * i, plat.y);
    }
}

// Until the game state holds the groups (as `plat`), they live here; the tables are the same
// for every run, so one copy serves every game state.
PlatformGroups& plat_groups(GameState& gs) {
    return gs.plat;
}

void init_plat_groups(GameState& gs) {
    PlatformGroups& groups = plat_groups(gs);
    for (int m = 1; m <= kPlatGroups; ++m) {
        const GroupDef& def = kGroups[m - 1];
        groups.platgroup[m] = def.kinds;
        groups.platgroup_n[m] = def.count;
        groups.platspr[m] = def.merged_sprite;
    }
}

int platforms_findme(const PlatformGroups& groups, rt::KindId kind) {
    for (int m = 1; m <= kPlatGroups; ++m)
        for (int i = 0; i < groups.platgroup_n[m] && i < kPlatGroupMax; ++i)
            if (groups.platgroup[m][i] == kind) return m;
    return 0;
}

void platforms_combine(rt::World& world) {
    const PlatformGroups& groups = plat_groups(state(world));
    struct Merged {
        double x, y;
        rt::SpriteId sprite;
        double xscale, depth;
    };
    std::vector<Merged> made;
    // Each group's merged cell, looked up when a run of the group first needs it.
    std::array<const rt::SpriteInfo*, kPlatGroups + 1> cell{};
    std::array<bool, kPlatGroups + 1> looked_up{};

    // Nothing is made during the walk, so one list serves every column; pieces removed on the
    // way are skipped.
    const std::vector<rt::Instance*> platforms = world.all(kPlatformBase);
    for (double c = 0; c < world.room_width; c += kColumnWidth) {
        for (rt::Instance* p : platforms) {
            if (p->destroyed() || p->x < c || p->x > c + kColumnWidth) continue;
            const int m = platforms_findme(groups, p->kind);
            if (m == 0) continue;
            Solid& lead = static_cast<Solid&>(*p);
            const rt::SpriteInfo* own = world.sprites().get(lead.sprite_index);
            if (lead.dont_resize != 0 || !own || own->frame_count() != 1) continue;
            if (!looked_up[m]) {
                looked_up[m] = true;
                std::string problem;
                cell[m] = usable_cell(world, groups.platspr[m], problem);
                if (!cell[m])
                    world.report("platforms: merged sprite '" + groups.platspr[m] + "' " + problem +
                                 "; the platforms of mission " + std::to_string(m) +
                                 " stay as placed");
            }
            if (!cell[m]) continue;
            double width = piece_width(world, lead);
            // Each joining piece is removed, so the probe always moves on or ends.
            while (rt::Instance* next = world.instance_position(
                       lead.x + width, lead.y + kProbeBelowTop, kPlatformBase, &lead)) {
                if (platforms_findme(groups, next->kind) == 0) break;
                // A piece of several frames (a platform with remains to show) or one kept out
                // stays as placed, and ends the run.
                const rt::SpriteInfo* ns = world.sprites().get(next->sprite_index);
                if (!ns || ns->frame_count() != 1 || static_cast<Solid*>(next)->dont_resize != 0)
                    break;
                width += piece_width(world, *next);
                world.destroy(next);
            }
            if (width <= 0) continue;
            made.push_back({lead.x, lead.y, cell[m]->id, width / cell[m]->width, lead.depth});
            world.destroy(&lead);
        }
    }
    for (const Merged& e : made) {
        Solid* plat = world.create_as<Solid>(kPlatformBase, e.x, e.y);
        if (!plat) continue;
        plat->sprite_index = plat->mask_index = e.sprite;
        plat->image_index = 0;
        plat->image_xscale = e.xscale;
        plat->depth = e.depth;
        plat->draw_type = 1;
    }
}

void register_platform_kinds(rt::KindRegistry& kinds) {
    // Each piece starts with its sprite (its row's) when it is made, so the creates of
    // instances placed before it find it.
    for (rt::KindId piece : kPieces) bind<PlatformPiece>(kinds, piece);
}

}  // namespace game
