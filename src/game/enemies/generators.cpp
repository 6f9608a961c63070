/*
 * Runs two kinds of enemy makers, each stepped once a frame until it has nothing left to give. The
 * first checks its room settings on its first step, waits for a near player or a hit, counts down
 * a warning, then loops: gap, sliding picture, soldier, one less in stock. The second measures a
 * vertical band between solids on its first step, keeps its picture open or closed by the number
 * of flyers alive, and lets out its whole group in one step. Both end the same way: a still copy
 * is made from the maker's fields, then the maker is destroyed.
 */
#include "game/enemies/generators.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "game/combat/outline.hpp"
#include "game/enemies/riflemen.hpp"
#include "game/enemies/shielded_flyers.hpp"
#include "game/enemies/soldiers.hpp"
#include "game/kind_table.hpp"
#include "game/kinds.hpp"
#include "game/player/player_target.hpp"
#include "game/stage/props.hpp"
#include "runtime/room_data.hpp"
#include "runtime/world.hpp"

namespace game {

namespace {

// The foot soldiers a generator may make, by the numbers rooms give: the fixed room number of
// the red soldier, or a kind's own number.
struct SoldierNumber {
    double number;
    rt::KindId kind;
};
// The first match wins, so the room number 187 gives kEnemy4 whatever else uses that number;
// kEnemy4's own number reaches the same kind through the last row.
constexpr SoldierNumber kSoldierNumbers[] = {
    {kRedSoldierRoomNumber, kEnemy4},
    {kEnemy1, kEnemy1},
    {kEnemy1a, kEnemy1a},
    {kEnemy3, kEnemy3},
    {kEnemy3a, kEnemy3a},
    {kEnemy5, kEnemy5},
    {kEnemy5a, kEnemy5a},
    {kEnemyOfficer, kEnemyOfficer},
    {kEnemy4, kEnemy4},
};

// Compares exactly, so a fractional number matches no whole one. kNone tells check_generator to
// fall back.
rt::KindId soldier_kind(double number) {
    for (const SoldierNumber& s : kSoldierNumbers)
        if (s.number == number) return s.kind;
    return rt::kNone;
}

// Checks the room's settings once, on the first step: a missing or unknown soldier kind or
// picture is reported and the red soldier and its walk are made instead; neither side given
// is reported and each soldier faces a random side.
void check_generator(Generator1& g) {
    rt::World& w = g.world();
    g.checked = true;
    const std::string where = placed_where(g);
    g.made_kind = soldier_kind(g.soldier_type);
    if (g.made_kind == rt::kNone) {
        w.report(where + ": generator1: soldier_type " +
                 (g.soldier_type == -1 ? std::string("is missing")
                                       : std::to_string(g.soldier_type) + " is no foot soldier") +
                 "; it makes enemy4");
        g.made_kind = kEnemy4;
    }
    // The range is tested before the cast below, because converting a double that does not fit an
    // integer is undefined. NaN fails too, as it never equals its own floor.
    const bool whole = g.soldier_spr == std::floor(g.soldier_spr) && g.soldier_spr >= 0 &&
                       g.soldier_spr <= std::numeric_limits<int>::max();
    g.made_spr = whole && w.sprites().get(static_cast<rt::SpriteId>(g.soldier_spr))
                     ? static_cast<rt::SpriteId>(g.soldier_spr)
                     : rt::kNone;
    if (g.made_spr == rt::kNone) {
        w.report(where + ": generator1: soldier_spr " +
                 (g.soldier_spr == -1 ? std::string("is missing")
                                      : std::to_string(g.soldier_spr) + " is no sprite") +
                 "; it shows the red soldier's walk");
        g.made_spr = w.sprites().find(kSprEnemy4Walk);
    }
    if (g.l != 1 && g.r != 1)
        w.report(where + ": generator1: neither l nor r is 1; its soldiers face a random side");
}

// The side a new soldier faces.
double soldier_side(Generator1& g) {
    // Both sides or neither gives a coin toss; only the exact value 1 counts as set. With l = 1
    // and r = 0 the result is -1, left.
    const bool random = (g.l == 1) == (g.r == 1);
    if (random) return g.world().random().random(1) < 0.5 ? -1 : 1;
    return g.l == 1 ? -1 : 1;
}

// The lifeless copy a spent generator leaves.
void leave_copy(EnemyParent& g, double frame) {
    // Reads the generator's place and look, so callers run it before they destroy the generator.
    // If the copy cannot be made, the generator still goes.
    if (auto* copy = g.world().create_as<OGeneral>(kOGeneral, g.x, g.y)) {
        copy->depth = g.depth;
        copy->sprite_index = g.sprite_index;
        copy->image_xscale = g.image_xscale;
        copy->image_yscale = g.image_yscale;
        copy->image_index = frame;
        copy->image_speed = 0;
        copy->hiteffect = 0;
    }
}

// The nearest edge of any solid the hatch's mask meets at (x, y), leaving out `skip` (the
// solids it is set into); `up` gives the lowest bottom, else the highest top. NaN for none.
double solid_edge(Generator2& g, double y, bool up, const std::vector<rt::Instance*>& skip) {
    rt::World& w = g.world();
    double edge = std::numeric_limits<double>::quiet_NaN();
    for (rt::Instance* s : w.instance_place_list(g, g.x, y, kAllPlatWalls)) {
        if (std::find(skip.begin(), skip.end(), s) != skip.end()) continue;
        const rt::Box b = w.bbox(*s);
        const double e = up ? b.y2 : b.y1;
        // The NaN test takes the first solid, since comparisons with NaN are false. Going up,
        // bottoms at 40 and 56 give 56.
        if (std::isnan(edge) || (up ? e > edge : e < edge)) edge = e;
    }
    return edge;
}

}  // namespace

std::string placed_where(const rt::Instance& inst) {
    const rt::World& w = inst.world();
    const std::string kind = w.kinds().name(inst.kind);
    // Matches on the start position, because the instance may have moved since. Of two placed
    // objects with the same kind and spot, the first is named.
    if (const rt::RoomData* rd = w.room_data(w.room())) {
        for (const rt::RoomLayer& l : rd->layers)
            for (const rt::PlacedInstance& p : l.instances)
                if (p.kind == kind && p.x == inst.xstart && p.y == inst.ystart)
                    return (rd->file.empty() ? rd->name : rd->file) + ": object " +
                           std::to_string(p.object_id);
    }
    return kind + " at (" + std::to_string(inst.xstart) + ", " + std::to_string(inst.ystart) + ")";
}

// --- generator1 ----------------------------------------------------------------------------

void Generator1::on_create() {
    pointer = -1;
    lifebar = 0;
    myView = rt::kNoone;
    image_speed = 0;
}

void Generator1::on_step() {
    generator_step(*this);
}

void generator_step(Generator1& g) {
    rt::World& w = g.world();
    if (!g.checked) check_generator(g);
    // A stock of none or less is spent at once: it makes no soldier.
    if (g.soldiers <= 0) {
        leave_copy(g, kGeneratorSpentFrame);
        w.destroy(&g);
        return;
    }
    PlayerTarget* p = find_player_target(w);
    if ((p && rt::point_distance(g.x, g.y, p->x, p->y) < g.radius) || g.force == 1) {
        // Nothing sets this back, so walking away does not stop a started generator. A hit skips
        // the distance test but not the warning.
        g.started = 1;
        g.image_speed = kGeneratorAnim;
    }
    if (g.started != 1) return;
    // With a warning of 120, the first 119 started steps end here and the 120th goes on.
    if (g.warning > 0) g.warning -= 1;
    if (g.warning > 0) return;
    // Looked up afresh each step: a picture that has vanished clears the handle, and a new one is
    // made without taking from the stock.
    rt::Instance* picture = w.find(g.myDropIn);
    if (!picture) g.myDropIn = rt::kNoone;
    // Runs down to -1, not 0: a gap of 4 takes five steps, and the next picture appears on the
    // sixth.
    if (g.nextsoldier >= 0) {
        g.nextsoldier -= 1;
    } else if (!picture) {
        if ((picture = w.create(kDropIn, g.x, g.y - kDropInLift))) {
            picture->sprite_index = g.made_spr;
            picture->image_speed = 0;
            picture->set_vspeed(kDropInFall);
            picture->depth = g.depth + 1;
            g.myDropIn = own_part(g, picture->id);
        }
        return;
    }
    // The picture starts 8 px up and falls 1 px a frame, so it arrives after eight moves. The
    // stock drops even when the soldier below cannot be made, so the generator still runs out.
    if (picture && picture->y >= g.y) {
        w.destroy(picture);
        g.myDropIn = rt::kNoone;
        g.soldiers -= 1;
        g.nextsoldier = g.nextsoldiermax;
        if (auto* s = w.create_as<HumanEnemy>(g.made_kind, g.x, g.y)) {
            s->dir = soldier_side(g);
            s->image_xscale = s->dir;
            s->alerted = kMadeChase;
        }
    }
    // Spent: the still copy, and it goes.
    if (g.soldiers <= 0) {
        leave_copy(g, kGeneratorSpentFrame);
        w.destroy(&g);
    }
}

void generator_hit(EnemyParent& e, bool) {
    // The kind is checked before the cast, so another enemy passed here is left alone. The flag is
    // read on the generator's next step.
    if (e.kind == kGenerator1) static_cast<Generator1&>(e).force = 1;
}

// --- drop_in -------------------------------------------------------------------------------

void DropIn::on_create() {
    image_speed = 0;
}

void DropIn::on_draw() {
    draw_outline(*this, 0);
}

// --- generator2 ----------------------------------------------------------------------------

void Generator2::on_create() {
    pointer = -1;
    lifebar = 0;
    myView = rt::kNoone;
    // generator2_step sets the frame by hand, so the built-in animation has to stay still.
    image_speed = 0;
}

void Generator2::on_step() {
    generator2_step(*this);
}

void generator2_band(Generator2& g) {
    rt::World& w = g.world();
    g.band_found = true;
    // A scale of zero or more means the opening faces down; a negative one means it faces up.
    const bool opens_down = g.image_yscale >= 0;
    // What the hatch is set into: the probe on its open side passes over it.
    const std::vector<rt::Instance*> set_into = w.instance_place_list(g, g.x, g.y, kAllPlatWalls);
    const std::vector<rt::Instance*> none;
    double above = std::numeric_limits<double>::quiet_NaN();
    // Each probe stops at the first step that meets a solid and runs at most one step past the
    // room's edge. Finding none leaves NaN, and the room's top or bottom is used instead.
    for (double y = g.y; y >= -kHatchProbeStep && std::isnan(above); y -= kHatchProbeStep)
        above = solid_edge(g, y, true, opens_down ? none : set_into);
    double below = std::numeric_limits<double>::quiet_NaN();
    for (double y = g.y; y <= w.room_height + kHatchProbeStep && std::isnan(below);
         y += kHatchProbeStep)
        below = solid_edge(g, y, false, opens_down ? set_into : none);
    // For example, a hatch at y 40 under a ceiling ending at 32, with no floor in a room 480 high:
    // uw is 44, dw is 468, and the flyers get 44 to 140.
    g.uw = (std::isnan(above) ? 0 : above) + kHatchBandInset;
    g.dw = (std::isnan(below) ? w.room_height : below) - kHatchBandInset;
    g.moveu = g.uw;
    g.moved = std::min(g.y + kHatchBandDepth, g.dw);
}

void generator2_step(Generator2& g) {
    rt::World& w = g.world();
    if (!g.band_found) generator2_band(g);
    // Counts every such flyer in the world, not just this hatch's own.
    const int flyers = w.count(kEvFlying1);
    const double want = flyers < kHatchWait ? kHatchOpenFrame : kHatchClosedFrame;
    // Moves one whole frame a step toward the wanted one, so opening from 5 to 0 takes five steps.
    // The release below does not wait for it.
    double frame = std::floor(g.image_index);
    if (frame < want) frame += 1;
    if (frame > want) frame -= 1;
    g.image_index = std::clamp(frame, kHatchOpenFrame, kHatchClosedFrame);
    PlayerTarget* p = find_player_target(w);
    if (!p || flyers >= kHatchWait) return;
    const double s = g.image_yscale >= 0 ? 1 : -1;
    const bool beside = p->x > g.x - kHatchSideReach && p->x < g.x + kHatchSideReach;
    // The hatch's own height counts, the far limit does not: facing down at y 40, it reacts from
    // 40 up to but not including 136.
    const bool in_front = s > 0 ? (p->y >= g.y && p->y < g.y + kHatchFrontReach)
                                : (p->y <= g.y && p->y > g.y - kHatchFrontReach);
    if (!beside || !in_front) return;
    for (int k = 0; k < g.spawn_no; ++k) {
        auto* f = w.create_as<EvFlying1>(kEvFlying1, g.x, g.y + kHatchOut * s);
        if (!f) continue;
        // The flyers leave at 1, 2, 3 and 4 px a frame, which spreads them out. The speed comes
        // first because the turn below starts from the heading it gives.
        f->set_vspeed((k + 1) * s);
        f->set_direction(f->direction() + w.random().random(2 * kHatchTurn) - kHatchTurn);
        f->depth = g.depth + 1;
        f->miny = g.moveu;
        f->maxy = g.moved;
    }
    // Reached even if some flyers could not be made, so a hatch releases only once.
    leave_copy(g, kHatchClosedFrame);
    w.destroy(&g);
}

void generator2_hit(EnemyParent&, bool) {}

void register_generator_kinds(rt::KindRegistry& kinds) {
    bind<GeneratorBase>(kinds, kGeneratorBase);
    bind<Generator1>(kinds, kGenerator1);
    // These names are the keys rooms use, and the texts check_generator reports quote them.
    kinds.setting<Generator1>(kGenerator1, "soldiers", &Generator1::soldiers);
    kinds.setting<Generator1>(kGenerator1, "soldier_type", &Generator1::soldier_type);
    kinds.setting<Generator1>(kGenerator1, "soldier_spr", &Generator1::soldier_spr);
    kinds.setting<Generator1>(kGenerator1, "l", &Generator1::l);
    kinds.setting<Generator1>(kGenerator1, "r", &Generator1::r);
    bind<Generator2>(kinds, kGenerator2);
    bind<DropIn>(kinds, kDropIn);
}

}  // namespace game
