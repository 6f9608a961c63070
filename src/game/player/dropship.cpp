#include "game/player/dropship.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/combat/outline.hpp"
#include "game/framework/sound.hpp"
#include "game/framework/state.hpp"
#include "game/kind_table.hpp"
#include "game/kinds.hpp"
#include "game/player/player.hpp"

namespace game {

namespace {

// The flight of the ship, px and frames.
constexpr double kDoorOpenAbove = 150;  // a delivery opens its door this far above the target
constexpr double kBrakeAbove = 100;     // braking starts this far above the target
constexpr double kBrakeFall = 0.06;     // fall speed taken off each braking frame
constexpr double kBrakeDrift = 0.015;   // forward speed gained each braking frame
constexpr double kDropReach = 15;       // the drop comes within this far of the target's x
constexpr double kLeaveAccelX = 0.065;  // forward speed gained each frame after the drop
constexpr double kLeaveAccelY = 0.04;   // fall speed gained each frame after the drop
constexpr double kClimbOut = 0.05;      // climb gained each frame once beside the room
constexpr double kLeaveMargin = 100;    // px beyond the room's edges where the ship is gone
constexpr double kPickupDoorLine = 75;  // a pick-up's door is open only below this y
constexpr int kDoorFrames = 4;          // the door moves one px every fourth frame
constexpr double kDoorMax = 9;          // px of a fully open door
constexpr int kCloseDoorDelay = 10;     // frames after the drop before the door closes
constexpr int kFlameLastFrame = 4;      // the flame's frames run 0..4 and back
constexpr double kFlameBackX = 20, kFlameUpY = 3;  // the flame's place behind the ship

// The checkpoint's spinners.
constexpr double kSpinnerRadius = 8, kSpinnerRingStep = 2;  // radius 8 - 2 and 8 + 2 px
constexpr double kSpinnerTurn = 3;                          // degrees a frame, each ring its way
constexpr double kSpinnerDepthBehind = 19;
constexpr double kSpinnerRise = 4;     // the orbit's centre is this far above the post's y
constexpr double kSpinnerLowest = 4;   // spinners never go lower than this below its y
constexpr double kOrbitGrowth = 0.01;  // orbit size change a frame (100 frames in all)

// Draws one frame of the ship's look at (x, y), mirrored by the ship's way.
void draw_part(rt::Graphics& g, rt::SpriteId spr, double frame, double x, double y, double dir) {
    g.draw_sprite_ext(spr, frame, x, y, dir, 1, 0, rt::kWhite, 1);
}

void move_follow(rt::World& world, double x, double y) {
    if (rt::Instance* f = world.find(state(world).stage.follow_player)) {
        f->x = x;
        f->y = y;
    }
}

// Makes the player at (x, y) facing `dir` with `hits` (told to the HUD too) and `shield`.
// Under another kind registered as the player (tests), only its facing is set.
void make_player(rt::World& world, double x, double y, double dir, double hits, double shield) {
    rt::Instance* made = world.create(kPlayer, x, y);
    if (!made) {
        world.report("dropship: the player kind is not registered; nobody is delivered");
        return;
    }
    made->image_xscale = dir;
    state(world).stage.player_hits = hits;
    if (auto* p = dynamic_cast<Player*>(made)) {
        p->dir = dir;
        p->hits = hits;
        p->body.shield = shield;
    }
}

}  // namespace

// --- The ship ----------------------------------------------------------------------------------

void Dropship::on_create() {
    rt::World& w = world();
    spr_ship_ = w.sprites().find(kSprDropship);
    spr_down_ = w.sprites().find(kSprDropshipFlameDown);
    spr_leave_ = w.sprites().find(kSprDropshipFlame);
    spr_aboard_ = w.sprites().find(kSprPlayerInDrop);
    blastsprite = spr_down_;
    depth = kDropshipDepth;
}

void Dropship::on_step() {
    rt::World& w = world();
    GameState& gs = state(w);
    x += sx;
    y += sy;
    ++step;
    if (!isEnd && comingin && y > ty - kDoorOpenAbove) open = 1;
    if (y > ty - kBrakeAbove) {
        sy -= kBrakeFall;
        sx += dir * kBrakeDrift;
    }
    if (isEnd) {
        const bool low = y > kPickupDoorLine;
        open = low ? 1 : 0;
        close = low ? 0 : 1;
    }
    if (step % kDoorFrames == 1) {
        if (open) door = std::min(door + 1, kDoorMax);
        if (close) door = std::max(door - 1, 0.0);
    }
    if (closedoor > 0 && --closedoor == 0) {
        close = 1;
        open = 0;
    }
    if (step % 2 == 1) {
        blastindex += blastindex_d;
        if (blastindex >= kFlameLastFrame) {
            blastindex = kFlameLastFrame;
            blastindex_d = -1;
        } else if (blastindex <= 0) {
            blastindex = 0;
            blastindex_d = 1;
        }
    }
    if (comingin) {
        blastsprite = spr_down_;
    } else {
        sx += dir * kLeaveAccelX;
        sy += kLeaveAccelY;
    }

    // The drop point: within reach of the target's x, from the ship's side.
    const bool reached = dir < 0 ? x < tx + kDropReach : x > tx - kDropReach;
    if (comingin && reached) {
        comingin = 0;
        if (!isEnd) {
            gs.stage.player_transit_hits = gs.PLAYER_TOTAL_HITS;
            player = 0;
            if (auto* drop = w.create_as<PlayerDrop>(kPlayerDrop, x + 1, y + 1)) {
                drop->depth = depth - 1;
                drop->image_xscale = dir;
                drop->tx = tx;
                drop->ty = ty;
                drop->dir = dir;
                drop->player_drop_init();
            }
        }
        blastindex = 0;
        blastsprite = spr_leave_;
        closedoor = kCloseDoorDelay;
    }
    if (!isEnd && player) move_follow(w, x, y);

    // Leaving. The climb-out check waits for the drop point, so a pick-up that starts high
    // above a target near the top of the room does not vanish before it has come in.
    if (!player && !comingin && y < -kLeaveMargin) {
        w.destroy(this);
        return;
    }
    if (isEnd && player && x > w.room_width + kLeaveMargin) {
        w.destroy(this);
        return;
    }
    if (!player && (x < -kLeaveMargin || x > w.room_width + kLeaveMargin)) sy -= kClimbOut;
    door = std::clamp(door, 0.0, kDoorMax);
}

void Dropship::on_draw() {
    rt::Graphics* g = world().graphics();
    if (!g) return;
    draw_part(*g, spr_ship_, 3, x, y, dir);
    draw_part(*g, spr_ship_, 1, x, y, dir);
    draw_part(*g, blastsprite, blastindex, x - kFlameBackX * dir, y - kFlameUpY, dir);
    if (player) draw_part(*g, spr_aboard_, 0, x + 1, y + 1, dir);
    draw_part(*g, spr_ship_, 2, x, y - door, dir);
    draw_part(*g, spr_ship_, 0, x, y, dir);
}

Dropship* dropship_init(rt::World& world, double x, double y, int is_end) {
    GameState& gs = state(world);
    const double dir = is_end || !world.any(kPlayerStartLeft) ? 1 : -1;
    if (!is_end && gs.sw.insta_start) {
        make_player(world, x, y, dir, gs.PLAYER_TOTAL_HITS, 0);
        return nullptr;
    }
    const double sx0 = x - kDropStartBack * dir;
    const double sy0 = std::min(kDropStartTop, y - kDropStartAbove);
    auto* ship = world.create_as<Dropship>(kDropship, sx0, sy0);
    if (!ship) {
        world.report("dropship: the dropship kind is not registered; nobody is delivered");
        return nullptr;
    }
    ship->tx = x;
    ship->ty = y;
    ship->dir = dir;
    ship->sx = 0;
    ship->sy = kDropshipFall;
    ship->isEnd = is_end ? 1 : 0;
    ship->player = is_end ? 0 : 1;
    ship->comingin = 1;
    ship->door = is_end ? 4 : 0;
    ship->open = 0;
    ship->close = is_end ? 1 : 0;
    ship->closedoor = 0;
    ship->step = 0;
    ship->blastindex = 0;
    ship->blastindex_d = 1;
    return ship;
}

// --- The falling body and the stand-up ---------------------------------------------------------

void PlayerDrop::on_create() {
    sprite_index = world().sprites().find(kSprPlayerDrop);
}

void PlayerDrop::player_drop_init() {
    hiteffect = 0;
    hits = -1;
    // Frames of a fall from rest to ty, counted as the step moves: position first, then speed.
    // At least one, so a fall that starts at or below ty lands on its first frame.
    int frames = 0;
    double h = y, v = 0;
    while (h < ty) {
        h += v;
        v += kDropFallAccel;
        ++frames;
    }
    frames = std::max(frames, 1);
    sy = 0;
    ac = kDropFallAccel;
    sx = (tx - x) / frames;
}

void PlayerDrop::on_step() {
    rt::World& w = world();
    x += sx;
    y += sy;
    sy += ac;
    move_follow(w, x, y);
    if (y < ty) return;
    if (auto* up = w.create_as<PlayerDraw>(kPlayerDraw, tx, ty)) {
        up->dir = dir;
        up->hiteffect = 0;
        up->image_index = 0;
        up->image_xscale = dir;
        up->image_speed = kStandUpSpeed;
    }
    w.destroy(this);
}

void PlayerDrop::on_draw() {
    draw_outline(*this, hiteffect);
}

void PlayerDraw::on_create() {
    sprite_index = world().sprites().find(kSprPlayerDraw);
    image_index = 0;
    image_speed = kStandUpSpeed;
}

void PlayerDraw::on_step() {
    image_xscale = dir;
    move_follow(world(), x, y);
    if (image_index > kStandUpLastFrame) stand_up();
}

void PlayerDraw::on_animation_end() {
    if (!destroyed()) stand_up();
}

void PlayerDraw::stand_up() {
    rt::World& w = world();
    const double hits = state(w).stage.player_transit_hits;
    make_player(w, x, y, dir, hits, kDeliveredShield);
    w.destroy(this);
}

void PlayerDraw::on_draw() {
    draw_outline(*this, hiteffect);
}

// --- Checkpoints -------------------------------------------------------------------------------

void Checkpoint::on_create() {
    rt::World& w = world();
    spr_off = w.sprites().find(kSprCheckpointOff);
    spr_on = w.sprites().find(kSprCheckpointOn);
    on = 0;
    sprite_index = spr_off;
    image_speed = kCheckpointAnimSpeed;
    step = 0;
    mult = 0;
    const rt::SpriteId spr_spinner = w.sprites().find(kSprCheckpointSpinner);
    int n = 0;
    for (int ring : {-1, 1}) {
        for (double ang : {0.0, 90.0, 180.0, 270.0}) {
            auto* s = w.create_as<CheckpointSpinner>(kCheckpointSpinner, x, y);
            if (!s) continue;
            s->sprite_index = spr_spinner;
            s->rad = kSpinnerRadius + kSpinnerRingStep * ring;
            s->ang = ang;
            s->spd = kSpinnerTurn * ring;
            s->image_speed = ring;  // the inner ring animates backwards
            s->depth = depth + kSpinnerDepthBehind;
            s->visible = false;  // the orbit starts at size 0
            spin[n++] = s->id;
        }
    }
}

void Checkpoint::on_step() {
    rt::World& w = world();
    ++step;
    for (rt::Handle h : spin) {
        auto* s = w.find_as<CheckpointSpinner>(h);
        if (!s) continue;
        s->ang += s->spd;
        const double r = s->rad * mult;
        s->x = x + rt::lengthdir_x(r, s->ang);
        s->y = std::min(y - kSpinnerRise + rt::lengthdir_y(r, s->ang), y + kSpinnerLowest);
        s->visible = mult > 0;
    }
    mult = std::clamp(mult + (on ? kOrbitGrowth : -kOrbitGrowth), 0.0, 1.0);
}

bool set_checkpoint_on(rt::World& world, rt::Instance& checkpoint) {
    auto* cp = dynamic_cast<Checkpoint*>(&checkpoint);
    if (!cp) {
        world.report("set_checkpoint_on: an instance of kind " +
                     world.kinds().name(checkpoint.kind) + " is not a checkpoint");
        return false;
    }
    if (cp->on) return true;
    for (rt::Instance* i : world.all(kCheckpoint)) {
        if (auto* other = dynamic_cast<Checkpoint*>(i)) {
            other->on = 0;
            other->sprite_index = other->spr_off;
        }
    }
    cp->on = 1;
    cp->sprite_index = cp->spr_on;
    if (rt::Instance* pointer = world.first(kCheckpointPointer)) {
        pointer->x = cp->x;
        pointer->y = cp->y;
    }
    play_sfx(*cp, SFX_CHECKPOINT, SFX_NO_SOUND);
    return true;
}

Dropship* dropship_init_checkpoint(rt::World& world) {
    const rt::Instance* target = nullptr;
    for (rt::Instance* i : world.all(kCheckpoint)) {
        const auto* cp = dynamic_cast<const Checkpoint*>(i);
        if (cp && cp->on) target = i;
    }
    if (!target) target = world.first(kCheckpoint);
    if (target) return dropship_init(world, target->x, target->y, 0);
    const StageState& st = state(world).stage;
    world.report("room " + std::to_string(world.room()) +
                 ": no checkpoint; the player is delivered at the start point");
    return dropship_init(world, st.px, st.py, 0);
}

void register_dropship_kinds(rt::KindRegistry& kinds) {
    bind<Dropship>(kinds, kDropship);
    bind<PlayerDrop>(kinds, kPlayerDrop);
    bind<PlayerDraw>(kinds, kPlayerDraw);
    bind<Checkpoint>(kinds, kCheckpoint);
    bind<CheckpointSpinner>(kinds, kCheckpointSpinner);
    bind<rt::Instance>(kinds, kCheckpointPointer);
}

}  // namespace game
