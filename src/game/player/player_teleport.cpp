/*
 * Carries the hero from one teleport pad to another and handles boarding a craft. Touching an open
 * pad that has a partner destroys the hero and creates a PlayerTeleport, which flies towards the
 * partner leaving sparks, then creates a new hero there. Since no Player exists during the flight,
 * the hits wait in the stage's player_transit_hits. Boarding stores them there too, and removes
 * the hero only once the craft has been built.
 */
#include "game/player/player_teleport.hpp"

#include <cmath>

#include "game/combat/effects.hpp"
#include "game/combat/explosions.hpp"
#include "game/combat/outline.hpp"
#include "game/framework/state.hpp"
#include "game/kind_table.hpp"
#include "game/kinds.hpp"
#include "game/player/player.hpp"
#include "game/stage/teleports.hpp"
#include "game/vehicles/launchers.hpp"
#include "runtime/world.hpp"

namespace game {

namespace {

// The trail of each open look.
struct TrailRow {
    const char* pad;
    const char* trail;
};
constexpr TrailRow kTrails[] = {
    {kSprTeleportBlue, kSprTeleportTrailBlue},
    {kSprTeleportBlueRounded, kSprTeleportTrailBlue},
    {kSprTeleportGreen, kSprTeleportTrailGreen},
    {kSprTeleportRed, kSprTeleportTrailRed},
    {kSprTeleportRedRounded, kSprTeleportTrailRed},
    {kSprTeleportPurple, kSprTeleportTrailPurple},
    {kSprTeleportPurpleRounded, kSprTeleportTrailPurple},
};

void close_and_flash(TeleportPad& pad) {
    pad.hiteffect = kTeleportFlash;
    pad.turnoff = pad.turnoffmax;
}

void throw_debris(TeleportPad& pad) {
    rt::World& w = pad.world();
    rt::Random& fx = w.effects_random();
    for (int i = 0; i < kTeleportDebris; ++i) {
        rt::Instance* f = w.create(kFragment, pad.x, pad.y);
        f->sprite_index = fx.choose({kSprDebrisA, kSprDebrisBig});
        f->set_motion(fx.range(kTeleportDebrisDirLo, kTeleportDebrisDirHi),
                      fx.range(kTeleportDebrisSpeedLo, kTeleportDebrisSpeedHi));
        // Mirroring on both axes independently gives each debris sprite four possible looks.
        f->image_xscale = fx.choose({-1.0, 1.0});
        f->image_yscale = fx.choose({-1.0, 1.0});
        f->depth = pad.depth - 1;
    }
}

void trail_spark(PlayerTeleport& t, double x, double y) {
    rt::World& w = t.world();
    auto* s = static_cast<ThingEndAnimation*>(w.create(kThingEndAnimation, x, y));
    s->sprite_index = t.trailspr;
    s->image_index = 0;
    // The random factor makes sparks born together end at different times.
    s->image_speed = kTeleportTrailSpeed * w.effects_random().choose({1.0, 1.1, 1.2, 1.3});
    s->rounded = 1;
}

}  // namespace

rt::SpriteId teleport_trail_sprite(const rt::World& world, rt::SpriteId pad_sprite) {
    // A pad with no sprite, like one whose look is not in the table, gives kNone.
    if (pad_sprite == rt::kNone) return rt::kNone;
    for (const TrailRow& r : kTrails)
        if (world.sprites().find(r.pad) == pad_sprite) return world.sprites().find(r.trail);
    return rt::kNone;
}

void player_hit_teleport(Player& self, TeleportPad& pad) {
    // A hero an earlier contact of this frame took out of play (another pad) touches no more.
    if (self.destroyed() || self.canteleport == 0 || pad.open == 0) return;
    rt::World& w = self.world();
    StageState& st = state(w).stage;
    if (TeleportPad* partner = teleport_partner(w, pad)) {
        st.player_hits = self.hits;
        st.player_transit_hits = self.hits;
        const double tx = partner->x, ty = partner->y - kTeleportArriveRise;
        auto* t = static_cast<PlayerTeleport*>(
            w.create(kPlayerTeleport, pad.x, pad.y - kTeleportStartRise));
        // The flight is aimed above the point where the hero will appear, so the aim is kept apart
        // from targy.
        const double aim_y = ty - kTeleportAimRise;
        t->set_motion(rt::point_direction(t->x, t->y, tx, aim_y), kTeleportFlight);
        // Whole frames that fit in the distance. If the speed were 4 and the distance 90, steps
        // would be 22 and the hero would appear on the 23rd step.
        t->steps = std::floor(rt::point_distance(t->x, t->y, tx, aim_y) / kTeleportFlight);
        t->step = 0;
        t->targx = tx;
        t->targy = ty;
        // Kept as an id, not a pointer, because the partner may be gone by the time the flight
        // ends.
        t->target_teleport = partner->id;
        t->trailspr = teleport_trail_sprite(w, pad.mySprite);
        w.destroy(&self);
    }
    // Reached without a partner too: the hero then stays in play, but the pad still reacts.
    close_and_flash(pad);
    throw_debris(pad);
}

void PlayerTeleport::on_create() {
    sprite_index = world().sprites().find(kSprPlayerTeleport);
    image_index = 0;
    image_speed = 0;
}

void PlayerTeleport::on_step() {
    rt::World& w = world();
    trail_spark(*this, x, y);
    // Half a frame's travel behind the first spark, which spaces the trail evenly at half the
    // flight speed.
    trail_spark(*this, x - hspeed() / 2, y - vspeed() / 2);
    step += 1;
    if (step <= steps) return;
    StageState& st = state(w).stage;
    // Created at the stored target, not at the flight's own position, which may be short of it
    // because steps was rounded down.
    auto* hero = static_cast<Player*>(w.create(kPlayer, targx, targy));
    // Must follow the create, since player_init has just set full hits both here and in the stage.
    hero->hits = st.player_transit_hits;
    st.player_hits = st.player_transit_hits;
    // The new hero may overlap the arrival pad; with 1 left from player_init it could be sent off
    // again at once.
    hero->canteleport = 0;
    if (rt::Instance* arrived = w.find(target_teleport)) {
        // The kind is checked before the cast, so the id is never taken for a pad on trust.
        if (w.kinds().descends(arrived->kind, kTeleportBase))
            close_and_flash(*static_cast<TeleportPad*>(arrived));
    }
    w.destroy(this);
}

void PlayerTeleport::on_draw() {
    draw_rounded(*this);
}

void player_enter_vehicle(Player& self, rt::Instance& pad) {
    if (self.destroyed()) return;
    StageState& st = state(self.world()).stage;
    // Stored before v_create is tried, so the value stays even when no craft is built.
    st.player_transit_hits = self.hits;
    // Only a pad builds a craft: anything else leaves the hero on foot.
    if (!v_create(pad, self.hits)) return;
    self.world().destroy(&self);
}

void register_player_teleport_kinds(rt::KindRegistry& kinds) {
    bind<PlayerTeleport>(kinds, kPlayerTeleport);
    kinds.collision<Player, TeleportPad>(kPlayer, kTeleportBase, &player_hit_teleport);
}

}  // namespace game
