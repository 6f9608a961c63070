/*
 * Passes a contact on to everything that shares the trigger's id, and plays out what the lasers
 * and doors then do. The link between the two halves is `triggered`: trig_trigger only writes 1
 * into it, and each instance acts on it in its own on_step. Doors can also be set off without an
 * id, by the automatic door's enemy count or by open_nearest_slide_door.
 */
#include "game/stage/triggers.hpp"

#include "game/enemies/enemy_base.hpp"
#include "game/framework/state.hpp"
#include "game/kind_table.hpp"
#include "game/kinds.hpp"
#include "runtime/graphics.hpp"
#include "runtime/world.hpp"

namespace game {

namespace {

// Zones and targets each hold their own `id_` and `triggered`, with no common base for them, so
// the kind decides which cast is valid. Any other instance gives nullptr and leaves `*triggered`
// untouched.
TriggerId* trigger_id(rt::World& w, rt::Instance& i, double** triggered) {
    if (w.kinds().descends(i.kind, kTrigBase)) {
        auto& z = static_cast<TriggerZone&>(i);
        *triggered = &z.triggered;
        return &z.id_;
    }
    if (w.kinds().descends(i.kind, kTrigTargetBase)) {
        auto& t = static_cast<TriggerTarget&>(i);
        *triggered = &t.triggered;
        return &t.id_;
    }
    return nullptr;
}

template <class T>
double get_trig(T& i) {
    return i.id_.trig;
}
template <class T>
void set_trig(T& i, double v) {
    i.id_.trig = v;
    // Marks the id as given even when it is 0, so two instances explicitly set to 0 match while
    // two left at the default 0 do not.
    i.id_.given = true;
}

void player_hit_trigger(rt::Instance& hero, TriggerZone& trigger) {
    if (hero.destroyed()) return;
    trig_trigger(trigger);
}

}  // namespace

void trig_trigger(rt::Instance& trigger) {
    rt::World& w = trigger.world();
    double* own = nullptr;
    const TriggerId* id = trigger_id(w, trigger, &own);
    // The instance's own flag is set directly afterwards, because one without a given id matches
    // nothing in the loop, itself included.
    if (!id) return;
    *own = 1;
    for (rt::KindId k : {kTrigBase, kTrigTargetBase}) {
        for (rt::Instance* i : w.all(k)) {
            double* triggered = nullptr;
            const TriggerId* other = trigger_id(w, *i, &triggered);
            // Sets 1 instead of adding, so renewed contact restarts a laser's count. A door only
            // tests for a value above 0 and is not affected.
            if (other && other->matches(*id)) *triggered = 1;
        }
    }
}

void TriggerLaser::on_create() {
    rt::World& w = world();
    triggered = 0;
    spr_triggered = w.sprites().find(kSprLazerTriggerTriggered);
    const rt::SpriteId ends = w.sprites().find(kSprLazerTriggerVertEnds);
    // The column's lower end comes from the scale at creation: y 100 with a scale of 3 puts the
    // emitters at 100 and 124, with frames 0 and 1. The laser keeps no handle to them.
    const double bottom = y + kTriggerCell * image_yscale;
    int frame = 0;
    for (double ey : {y, bottom}) {
        rt::Instance* e = w.create(kThing, x + kTriggerEndsOffset, ey);
        e->sprite_index = ends;
        e->image_index = frame++;
        e->image_speed = 0;
        e->depth = state(w).depth_ladder - kTriggerEndsAboveLadders;
    }
}

void TriggerLaser::on_step() {
    if (triggered <= 0) return;
    sprite_index = spr_triggered;
    // From 1 the count reads 2 after the first step and 6 after the fifth, which destroys the
    // laser.
    triggered += 1;
    if (triggered >= kTriggerLaserGone) world().destroy(this);
}

void TriggerLaser::on_draw() {
    rt::Graphics* g = world().graphics();
    if (!g || sprite_index == rt::kNone) return;
    // A fractional scale rounds up to a whole cell: 2.5 draws three.
    for (int i = 0; i < image_yscale; ++i)
        g->draw_sprite_ext(sprite_index, image_index, x, y + kTriggerCell * i, 1, 1, 0, image_blend,
                           image_alpha);
}

void SlideDoor::on_create() {
    TriggerTarget::on_create();
    alert_dir = 0;
    opening = 0;
    triggered = 0;
}

void slide_door_open_step(SlideDoor& door) {
    rt::World& w = door.world();
    // `opening` latches so the wake happens once, and it must come before the sinking below, while
    // `y` and the scale still give the door's full height.
    if (door.opening == 0) {
        door.opening = 1;
        const double h = kTriggerCell * door.image_yscale;
        if (door.alert_dir < 0) alert_enemies(w, 0, door.y, door.x, door.y + h);
        if (door.alert_dir > 0) alert_enemies(w, door.x, door.y, w.room_width, door.y + h);
    }
    // Scale and position change together to hold the bottom still. A door at y 100 with scale 2
    // ends at 116; after one step it has scale 1.5 at y 104, still ending at 116, and it goes on
    // the fourth step.
    door.image_yscale -= kDoorSink / kTriggerCell;
    door.y += kDoorSink;
    if (door.image_yscale <= 0) w.destroy(&door);
}

SlideDoor* open_nearest_slide_door(rt::World& world, double x, double y) {
    auto* door = static_cast<SlideDoor*>(world.nearest(x, y, kVSlideDoor));
    if (door) door->triggered = 1;
    return door;
}

void SlideDoor::on_step() {
    if (triggered > 0) slide_door_open_step(*this);
}

void AutoSlideDoor::on_step() {
    // Tested ahead of the base step, so the door starts to sink in the same step. Once set, the
    // count is not looked at again, and enemies appearing later don't stop it.
    if (triggered == 0 && world().count(kEnemyParent) < kDoorAutoEnemies) triggered = 1;
    SlideDoor::on_step();
}

void register_trigger_kinds(rt::KindRegistry& kinds) {
    bind<TriggerZone>(kinds, kTrigBase);
    bind<TriggerTarget>(kinds, kTrigTargetBase);
    bind<TriggerLaser>(kinds, kTriggerV);
    bind<SlideDoor>(kinds, kVSlideDoor);
    bind<AutoSlideDoor>(kinds, kVSlideDoorOpen1);
    kinds.setting_real<TriggerZone>(kTrigBase, "trig", &get_trig<TriggerZone>,
                                    &set_trig<TriggerZone>);
    kinds.setting_real<TriggerTarget>(kTrigTargetBase, "trig", &get_trig<TriggerTarget>,
                                      &set_trig<TriggerTarget>);
    for (rt::KindId door : {kVSlideDoor, kVSlideDoorOpen1})
        kinds.setting<SlideDoor>(door, "alert_dir", &SlideDoor::alert_dir);
    // Only trigger zones get a contact handler here; touching a target such as a door does not set
    // it off through this handler.
    kinds.collision<rt::Instance, TriggerZone>(kPlayer, kTrigBase, &player_hit_trigger);
}

}  // namespace game
