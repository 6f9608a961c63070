/*
 * Flies a troop carrier through one scripted pass. Creation parks it hidden above the room with
 * two picture parts; its first step checks the room settings and turns a pair of markers into a
 * trigger area and a narrower drop span. A player inside the trigger area starts the flight, which
 * descends, brakes into level flight to the left and releases soldiers as x crosses evenly spaced
 * marks. The pictures copy its position after each move, and it destroys itself once it is empty
 * and past the left edge.
 */
#include "game/enemies/enemy_dropship.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/enemies/generators.hpp"
#include "game/enemies/riflemen.hpp"
#include "game/enemies/soldiers.hpp"
#include "game/kind_table.hpp"
#include "game/kinds.hpp"
#include "game/player/humanoid.hpp"
#include "game/player/player_target.hpp"
#include "runtime/world.hpp"

namespace game {

namespace {

constexpr double kBodyFrameBase = 2;  // the body frame is entype + this
constexpr double kBackFrame = 1, kGlowFrame = 2;

// Returns the first marker whose group is exactly equal, or nullptr; further markers of the same
// group are ignored.
EnDropshipArea* area_marker(rt::World& w, rt::KindId kind, double group) {
    for (rt::Instance* i : w.all(kind)) {
        auto* m = static_cast<EnDropshipArea*>(i);
        if (m->group == group) return m;
    }
    return nullptr;
}

// Registered as a part, so it goes when the dropship does. It starts hidden, and the step later
// copies the dropship's visibility to it.
rt::Instance* picture(EnDropship& d, double frame, double depth) {
    rt::Instance* t = d.world().create(kThing, d.x, d.y);
    if (!t) return nullptr;
    t->sprite_index = d.sprite_index;
    t->image_index = frame;
    t->image_speed = 0;
    t->depth = depth;
    t->visible = false;
    own_part(d, t->id);
    return t;
}

// The first step: the area, the spans and the waiting place. Returns false (after a report)
// when the dropship cannot work.
bool read_area(EnDropship& d) {
    rt::World& w = d.world();
    std::string why;
    if (!d.group_set || !d.entype_set || !d.number_set)
        why = std::string("the setting ") +
              (!d.group_set    ? "group"
               : !d.entype_set ? "entype"
                               : "number") +
              " is missing";
    else if (d.entype != 1 && d.entype != 2)
        why = "entype " + std::to_string(d.entype) + " is neither 1 nor 2";
    else if (d.number < 1)
        why = "number " + std::to_string(d.number) + " drops no soldier";
    EnDropshipArea* left = nullptr;
    EnDropshipArea* right = nullptr;
    if (why.empty()) {
        left = area_marker(w, kEnDropshipAreaL, d.group);
        right = area_marker(w, kEnDropshipAreaR, d.group);
        if (!left || !right)
            why = "no en_dropship_area_l and en_dropship_area_r pair of group " +
                  std::to_string(d.group);
    }
    if (why.empty()) {
        d.l = left->x;
        d.basey = left->y + kAreaFloorBelow;
        d.r = right->x + kAreaMarkerWidth;
        d.topy = right->y;
        // The same vertical bounds as the trigger test in en_dropship_step: with topy at or below
        // the lower bound, no player position could ever start the flight.
        if (d.topy >= d.basey + kAreaFloorBelow || d.l >= d.r)
            why = "the area between its markers is empty";
    }
    if (!why.empty()) {
        w.report(placed_where(d) + ": en_dropship: " + why + "; it leaves");
        return false;
    }
    d.image_index = d.entype + kBodyFrameBase;
    d.numberleft = d.number;
    // Saved before l and r are narrowed, because the trigger uses the whole area. For an area from
    // 100 to 500 with en_spread 0.5, mid is 300 and half 100, so the drop span becomes 230 to 430
    // and the dropship waits at 450.
    d.trigl = d.l;
    d.trigr = d.r;
    // The drop span, the middle share of the area moved to the right, replaces l and r.
    const double mid = (d.l + d.r) / 2;
    const double half = (d.r - d.l) * d.en_spread / 2;
    d.l = mid - half + kEnDropshipShift;
    d.r = mid + half + kEnDropshipShift;
    d.x = d.r + kEnDropshipWaitAhead;
    return true;
}

void drop_soldier(EnDropship& d) {
    rt::World& w = d.world();
    auto* s =
        w.create_as<HumanEnemy>(d.entype == 1 ? kEnemy3 : kEnemy4, d.x, d.y + kEnDropshipDrop);
    // The caller has already lowered numberleft, so a soldier that could not be created is skipped
    // and the flight can still end.
    if (!s) return;
    // Just behind the body, yet in front of the back picture, which lies 30 deeper.
    s->depth = d.depth + 1;
    s->body.dropin = true;
    s->body.dropinsx = d.sx;
    s->body.ys = kEnDropshipSoldierFall;
    s->body.mode = MODE_JUMP;
    s->sprite_index = s->body.dropinspr;
    s->dir = -1;
    s->image_xscale = -1;
    if (d.entype == 2) s->alerted = kMadeChase;
}

}  // namespace

void EnDropship::on_create() {
    myView = rt::kNoone;
    viewtrackvert = 0;
    pointer = -1;
    lifebar = 0;
    hits = kEnDropshipHits;
    exp_size = kEnDropshipBlast;
    no_hit = 1;
    // Stand-by bounds until the first step reads the markers.
    r = trigr = world().room_width;
    y = kEnDropshipParkY;
    image_speed = 0;
    visible = false;
    if (rt::Instance* t = picture(*this, kBackFrame, depth + kEnDropshipBackDepth)) mything = t->id;
    if (rt::Instance* t = picture(*this, kGlowFrame, world().kinds().get(kThing)->default_depth))
        mything2 = t->id;
}

void EnDropship::on_step() {
    en_dropship_step(*this);
}

void en_dropship_step(EnDropship& d) {
    rt::World& w = d.world();
    d.step += 1;
    if (d.step == 1 && !read_area(d)) {
        w.destroy(&d);
        return;
    }
    if (d.started == 0) {
        PlayerTarget* p = find_player_target(w);
        if (p && p->x >= d.trigl && p->x <= d.trigr && p->y > d.topy &&
            p->y < d.basey + kAreaFloorBelow) {
            d.started = 1;
            d.y = kEnDropshipEnterY;
            d.visible = true;
            d.sx = d.sy = 0;
        }
    }
    if (d.started == 1) {
        // sy never turns negative, so once past this height the dropship stays in the braking
        // branch. From full fall speed it takes about 30 frames to level out, sinking some 44
        // pixels more while sx builds up to 3 leftwards.
        if (d.y < d.basey - kEnDropshipLevel) {
            d.sy = std::min(d.sy + kEnDropshipFallGain, kEnDropshipFall);
        } else {
            d.sy = std::max(d.sy - kEnDropshipBrake, 0.0);
            d.sx = std::max(d.sx - kEnDropshipBrake, -kEnDropshipFly);
        }
        // The mark moves left with each drop: over a span of 230 to 430 with number 4, soldiers
        // leave as x passes below 430, 380, 330 and 280. At most one drops per frame.
        if (d.numberleft > 0 && d.x < d.l + (d.r - d.l) * d.numberleft / d.number) {
            d.numberleft -= 1;
            drop_soldier(d);
        }
    }
    d.x += d.sx;
    d.y += d.sy;
    // Done after the move, so the pictures do not trail the body by a frame. The handles are
    // looked up anew each time because a picture may be gone.
    for (rt::Handle h : {d.mything, d.mything2}) {
        if (rt::Instance* t = w.find(h)) {
            t->x = d.x;
            t->y = d.y;
            t->visible = d.visible;
        }
    }
    if (rt::Instance* glow = w.find(d.mything2))
        glow->image_alpha = w.effects_random().random(kEnDropshipGlowAlpha);
    // Destroyed directly and not through the damage step, so leaving makes no explosion; the
    // inherited destroy event removes both pictures.
    if (d.started == 1 && d.numberleft == 0 && d.x < kEnDropshipGone) w.destroy(&d);
}

namespace {

double get_group(EnDropship& d) {
    return d.group;
}
// The flag tells a setting given as 0 from one left out, which read_area reports as missing.
void set_group(EnDropship& d, double v) {
    d.group = v;
    d.group_set = true;
}
double get_entype(EnDropship& d) {
    return d.entype;
}
void set_entype(EnDropship& d, double v) {
    d.entype = v;
    d.entype_set = true;
}
double get_number(EnDropship& d) {
    return d.number;
}
void set_number(EnDropship& d, double v) {
    d.number = v;
    d.number_set = true;
}

}  // namespace

void register_enemy_dropship_kinds(rt::KindRegistry& kinds) {
    bind<EnDropship>(kinds, kEnDropship);
    kinds.setting_real<EnDropship>(kEnDropship, "group", &get_group, &set_group);
    kinds.setting_real<EnDropship>(kEnDropship, "entype", &get_entype, &set_entype);
    kinds.setting_real<EnDropship>(kEnDropship, "number", &get_number, &set_number);
    // Markers carry no such flag: one without a group setting keeps 0 and pairs with a dropship of
    // group 0.
    for (rt::KindId k : {kEnDropshipAreaL, kEnDropshipAreaR}) {
        bind<EnDropshipArea>(kinds, k);
        kinds.setting<EnDropshipArea>(k, "group", &EnDropshipArea::group);
    }
}

}  // namespace game
