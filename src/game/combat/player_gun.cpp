/*
 * Resolves a shot in one call and leaves a fading streak behind to show it. The player's current
 * sprite picks a pose, the pose fills a Shot, and player_gun_fire marches from that start in a
 * loop until something stops it. The landing point then becomes the far end of a PlayerLazer,
 * which has no part in the hit and just shrinks and fades frame by frame. A beam must have its
 * ends and direction set before player_lazer_init, since the lengths and sprite that later steps
 * and draws rely on are worked out from them. All beams of a world advance one shared colour
 * counter in GunState.
 */
#include "game/combat/player_gun.hpp"

#include <cmath>
#include <unordered_map>

#include "game/combat/effects.hpp"
#include "game/enemies/enemy_base.hpp"
#include "game/enemies/enemy_hit.hpp"
#include "game/framework/sound.hpp"
#include "game/framework/state.hpp"
#include "game/framework/util.hpp"
#include "game/kind_table.hpp"
#include "game/kinds.hpp"
#include "game/player/player.hpp"
#include "runtime/graphics.hpp"

namespace game {

namespace {

// Fire angles handed to the impact spark.
constexpr int kAngleLevel = 0, kAngleDiagonal = 45, kAngleUp = 90;
constexpr double kQuarterTurn = 90;  // degrees: the level flash turned to point up

// Probe steps, px.
constexpr double kStepLevel = 4, kStepDiagonal = 3, kStepUp = 8;

// Where a pose's probe starts, relative to the body: forward (times `dir`) and up.
constexpr double kLevelForward = 2, kStandUp = 7, kLowUp = 5;
constexpr double kDiagForward = 4, kRaisedUp = 11;

// The flash of a shot straight up: the hero's art holds the gun's tip here (forward times
// `dir`, and up); the flash sprite, turned upwards, starts 5 px above where it is placed.
constexpr double kUpFlashForward = 4, kUpFlashUp = 18;

enum class Pose { kStand, kDuck, kLadder, kDiagUp, kUp };

// Everything a pose decides about the shot.
struct Shot {
    double x = 0, y = 0;    // the probe's start (its drawn line)
    double dx = 0, dy = 0;  // direction
    double step = 0;
    double offset = 0;  // added to y in every collision test
    int angle = kAngleLevel;
    const char* first_mask = kSprGunProbeH;
    bool level = true;
    double flash_x = 0, flash_y = 0;  // an upward flash's place (the others show at the start)
    const char* flash_sprite = kSprGunflash;
};

// The kNone test keeps a pose whose sprite is unset from matching a player that currently has no
// sprite.
bool shows(const Player& p, rt::SpriteId spr) {
    return spr != rt::kNone && p.sprite_index == spr;
}

// Tests run in order, so if two body fields hold the same sprite the earlier test wins. A sprite
// that matches none of them counts as standing, which covers shots in the air.
Pose pose_of(const Player& p) {
    if (shows(p, p.body.fireupspr)) return Pose::kUp;
    if (shows(p, p.body.firediagupspr)) return Pose::kDiagUp;
    if (shows(p, p.body.duckfirespr)) return Pose::kDuck;
    if (shows(p, p.body.ladfirespr)) return Pose::kLadder;
    return Pose::kStand;
}

// Fills in what differs from the level defaults of Shot. The duck drop goes into offset and not
// into y, so the collision tests move down while the flash, spark and beam stay on the drawn line.
Shot shot_for(const Player& p) {
    const double dir = p.dir;
    Shot s;
    switch (pose_of(p)) {
        case Pose::kStand:
        case Pose::kDuck:
        case Pose::kLadder: {
            const Pose pose = pose_of(p);
            const double up = pose == Pose::kStand ? kStandUp : kLowUp;
            s.x = p.x + kLevelForward * dir;
            s.y = p.y - up;
            s.dx = dir;
            s.step = kStepLevel;
            s.offset = pose == Pose::kDuck ? kProbeDuckDrop : 0;
            break;
        }
        case Pose::kDiagUp:
            // Facing left takes one more pixel: with p.x at 100 the probe starts at 104 facing
            // right and at 95 facing left.
            s.x = p.x + kDiagForward * dir - (dir < 0 ? 1 : 0);
            s.y = p.y - kRaisedUp;
            s.dx = dir;
            s.dy = -1;
            s.step = kStepDiagonal;
            s.angle = kAngleDiagonal;
            s.first_mask = kSprGunProbeDiag;
            s.level = false;
            s.flash_sprite = kSprGunflashDiag;
            break;
        case Pose::kUp:
            s.x = p.x - (dir > 0 ? 1 : 0);
            s.y = p.y - kRaisedUp;
            s.dy = -1;
            s.step = kStepUp;
            s.angle = kAngleUp;
            s.first_mask = kSprGunProbeV;
            s.level = false;
            s.flash_x = p.x + kUpFlashForward * dir;
            s.flash_y = p.y - kUpFlashUp;
            break;
    }
    return s;
}

// The first instance of `kind` under `mask` placed at (x, y); without a usable mask, the
// first one holding the point.
rt::Instance* probe_meets(const rt::World& w, double x, double y, rt::SpriteId mask,
                          rt::KindId kind) {
    const rt::SpriteInfo* s = w.sprites().get(mask);
    if (!s || !s->mask.valid()) return w.instance_position(x, y, kind);
    // The mask's right and bottom are its last pixels, hence the + 1: a mask with left 0, right 3
    // and origin 0, placed at x 10, gives a box from 10 to 14. The box alone is tested, not the
    // mask's shape.
    const rt::Box box{x + s->mask.left - s->xorig, y + s->mask.top - s->yorig,
                      x + s->mask.right + 1 - s->xorig, y + s->mask.bottom + 1 - s->yorig};
    return w.collision_box(box, kind);
}

bool beyond_room(const rt::World& w, double x, double y) {
    return x < -kProbeBeyond || x > w.room_width + kProbeBeyond || y < -kProbeBeyond ||
           y > w.room_height + kProbeBeyond;
}

// Lengths from the tail to the far end.
void measure(PlayerLazer& b) {
    // On a diagonal the x and y extents are equal, so x alone serves; a zero x extent means an
    // upright beam. A length of 75 gives whole 2, a rest of 11, partp 0.34375 and part 11.
    b.len = std::abs(b.x - b.endx);
    if (b.len == 0) b.len = std::abs(b.y - b.endy);
    b.whole = std::floor(b.len / kBeamSegment);
    const double rest = b.len - kBeamSegment * b.whole;
    b.partp = rest / kBeamSegment;
    b.part = std::round(rest);
}

}  // namespace

// The state belongs to the world's GameState, so changes through this reference are seen by every
// later beam of that world.
GunState& gun_state(rt::World& world) {
    return state(world).gun;
}

void PlayerLazer::on_step() {
    player_lazer_step(*this);
}

void PlayerLazer::on_draw() {
    player_lazer_draw(*this);
}

void player_gun_fire(Player& p) {
    rt::World& w = p.world();
    GameState& gs = state(w);
    const rt::SpriteRegistry& sprites = w.sprites();
    Shot s = shot_for(p);

    p.body.dropgunanim = kGunDropFrames;
    play_sfx(p, SFX_PLAYER_FIRE, SFX_NO_SOUND);

    // The muzzle flash, where the shot starts (an upward one at the gun's tip); a level shot
    // starts 1 to 3 px further forward.
    if (s.level) s.x += w.random().choose({1.0, 2.0, 3.0}) * p.dir;
    const bool up = s.angle == kAngleUp;
    if (rt::Instance* flash = w.create(kEffGunblaze, up ? s.flash_x : s.x, up ? s.flash_y : s.y)) {
        flash->sprite_index = sprites.find(s.flash_sprite);
        if (s.angle == kAngleUp) {
            flash->image_angle = kQuarterTurn;
        } else {
            flash->image_xscale = p.dir;
        }
    }
    gs.screenshake = gs.PLAYER_FIRE_SCREENSHAKE;
    shell_case(p, s.y);
    p.canfire = p.firerate;

    // The march.
    double px = s.x, py = s.y;
    rt::SpriteId mask = sprites.find(s.first_mask);
    const rt::SpriteId later_mask = sprites.find(kSprBulletMaskDiag);
    // Counts the points tested, so that a shot ending on its first one can be told apart after the
    // loop.
    int passes = 0;
    for (;;) {
        ++passes;
        if (probe_meets(w, px, py + s.offset, mask, kAllPlatWalls)) {
            mask = later_mask;
            // A level shot goes one step deeper before backing out pixel by pixel. Met at px 100,
            // it moves to 104 and ends somewhere from 104 down to 96, as the loop stops after 8
            // moves even if still inside.
            if (s.level) px += s.dx * s.step;
            for (int i = 0;
                 i < kProbeBackOffMax && probe_meets(w, px, py + s.offset, mask, kAllPlatWalls);
                 ++i) {
                px -= s.dx;
                py -= s.dy;
            }
            play_sfx(p, SFX_IMPACT, SFX_NO_SOUND);
            spr_gun_hit(w, px, py, s.angle, p.dir);
            break;
        }
        mask = later_mask;
        // The enemy is fixed here, before the back-off; moving px and py out of it only places the
        // spark and the beam's end, and enemy_hit still goes to this one.
        if (EnemyParent* e = as_enemy(probe_meets(w, px, py + s.offset, mask, kEnemyParent))) {
            for (int i = 0;
                 i < kProbeBackOffMax && probe_meets(w, px, py + s.offset, mask, kEnemyParent);
                 ++i) {
                px -= s.dx;
                py -= s.dy;
            }
            spr_gun_hit(w, px, py, s.angle, p.dir);
            enemy_hit(*e, true, p.dir);
            break;
        }
        px += s.dx * s.step;
        py += s.dy * s.step;
        // Tested after the step, so the end point may lie a little past the limit. There is no
        // spark or impact sound, but the beam still runs to that point.
        if (beyond_room(w, px, py) || outside_view(w, kProbeBeyond, px, py)) break;
    }
    // A wall or enemy met on the first pass leaves the end at most 4 px ahead of the start, short
    // of the beam's tail at 5 px.
    if (passes == 1) return;

    auto* b =
        w.create_as<PlayerLazer>(kPlayerLazer, s.x + kBeamLead * s.dx, s.y + kBeamLead * s.dy);
    if (!b) return;
    b->endx = px;
    b->endy = py;
    b->dx = s.dx;
    b->dy = s.dy;
    b->depth = p.depth + kBeamDepthBehind;
    b->image_alpha = kPlayerBeamAlpha;
    b->light = true;
    // Must come after the ends and direction are set. It leaves depth, image_alpha and light as
    // the maker set them.
    player_lazer_init(*b);
}

// Facing right, the case leaves at 0.7 to 1 px a frame to the left and 1 to 2 px a frame upwards.
// Its random numbers come from effects_random, not from the generator that shifts a level shot's
// start.
void shell_case(Player& p, double y) {
    rt::World& w = p.world();
    rt::Instance* c = w.create(kFragment, p.x + kLevelForward * p.dir, y);
    if (!c) return;
    rt::Random& r = w.effects_random();
    c->sprite_index = w.sprites().find(kSprShellCase);
    c->set_hspeed(-p.dir * (kShellSpeed + r.random(kShellSpeedRandom)));
    c->set_vspeed(-kShellRise - r.random(kShellRiseRandom));
    c->image_speed = kShellAnim;
}

void player_lazer_init(PlayerLazer& b) {
    rt::World& w = b.world();
    const rt::SpriteRegistry& sprites = w.sprites();
    b.spd = kBeamSpeed;
    b.fade = kBeamFade;
    b.trav = 0;
    measure(b);
    // Kept apart because len shrinks with each step, while player_lazer_step needs the full
    // distance to know when the tail has arrived.
    b.init_len = b.len;

    b.image_xscale = b.image_yscale = 1;
    if (b.dy == 0) {
        b.sprite_index = sprites.find(kSprGunAimH);
        if (b.dx < 0) b.image_xscale = -1;
    } else if (b.dx == 0) {
        b.sprite_index = sprites.find(kSprGunAimV);
    } else {
        // A beam down-right or up-left runs along one diagonal, the others along the other;
        // the leftward ones are the same lengths turned half round.
        b.sprite_index = sprites.find(b.dx == b.dy ? kSprGunAimDiag : kSprGunAimDiagM);
        if (b.dx < 0) b.image_xscale = b.image_yscale = -1;
    }

    GunState& g = gun_state(w);
    // Advances before the colour is read, and wraps to 0 after kBeamColourSteps - 1. Every beam
    // started here moves the counter, whoever fired it.
    g.player_lazer_colour_step_no = (g.player_lazer_colour_step_no + 1) % kBeamColourSteps;
    // A row outside the table falls back to white instead of reading past its end.
    const int row = g.player_lazer_colour;
    b.image_blend = row >= 0 && row < static_cast<int>(g.player_lazer_colour_step.size())
                        ? g.player_lazer_colour_step[row][g.player_lazer_colour_step_no]
                        : rt::kWhite;
}

void player_lazer_step(PlayerLazer& b) {
    rt::World& w = b.world();
    // From 0.5 at 0.08 a frame, six steps leave 0.02 and the seventh destroys the beam. The tail
    // has moved 72 px by then, so a longer beam fades out before its tail arrives.
    b.image_alpha -= b.fade;
    if (b.image_alpha <= 0) {
        w.destroy(&b);
        return;
    }
    b.x += b.spd * b.dx;
    b.y += b.spd * b.dy;
    b.trav += b.spd;
    // measure takes absolute distances, so a tail past the far end would make the beam grow again;
    // it has to go first. With a length of 40 it survives at 36 px and is destroyed at 48.
    if (b.trav > b.init_len) {
        w.destroy(&b);
        return;
    }
    measure(b);
}

namespace {
// The beam's segments from the tail, then the rest, at `alpha`.
void draw_beam(const PlayerLazer& b, rt::Graphics* g, double alpha) {
    const int whole = static_cast<int>(b.whole);
    for (int i = 0; i < whole; ++i)
        g->draw_sprite_ext(b.sprite_index, 0, b.x + kBeamSegment * i * b.dx,
                           b.y + kBeamSegment * i * b.dy, b.image_xscale, b.image_yscale, 0,
                           b.image_blend, alpha);
    // part is rounded, so a rest under half a pixel draws nothing.
    if (b.part <= 0) return;
    const double px = b.x + kBeamSegment * whole * b.dx;
    const double py = b.y + kBeamSegment * whole * b.dy;
    if (b.dy == 0) {
        // Scaling by partp, the unrounded share, keeps the sign of image_xscale, so a leftward
        // rest stays mirrored.
        g->draw_sprite_ext(b.sprite_index, 0, px, py, b.image_xscale * b.partp, b.image_yscale, 0,
                           b.image_blend, alpha);
        return;
    }
    if (b.dx == 0) {
        g->draw_sprite_ext(b.sprite_index, 0, px, py, b.image_xscale, b.image_yscale * b.partp, 0,
                           b.image_blend, alpha);
        return;
    }
    // A diagonal rest: a square of the sprite's top row, one corner on the point.
    const int part = static_cast<int>(b.part);
    const int seg = static_cast<int>(kBeamSegment);
    // These squares are drawn at scale 1, not mirrored, so a leftward or upward direction is
    // handled by moving the square back by part. A rest of 31.6 rounds to 32 and takes a whole
    // segment.
    if (b.dx < 0 && b.dy < 0) {
        g->draw_sprite_part_ext(b.sprite_index, 0, 0, 0, part, part, px - part, py - part, 1, 1,
                                rt::kWhite, 1);
    } else if (b.dx > 0 && b.dy > 0) {
        g->draw_sprite_part_ext(b.sprite_index, 0, 0, 0, part, part, px, py, 1, 1, rt::kWhite, 1);
    } else if (b.dx > 0) {
        // This diagonal takes its square from the right end of the sprite: a rest of 10 starts at
        // column 22.
        g->draw_sprite_part_ext(b.sprite_index, 0, seg - part, 0, part, part, px, py - part, 1, 1,
                                rt::kWhite, 1);
    } else {
        g->draw_sprite_part_ext(b.sprite_index, 0, seg - part, 0, part, part, px - part, py, 1, 1,
                                rt::kWhite, 1);
    }
}
}  // namespace

void player_lazer_draw(PlayerLazer& b) {
    rt::Graphics* g = b.world().graphics();
    if (!g || b.sprite_index == rt::kNone) return;
    if (!b.light) {
        draw_beam(b, g, b.image_alpha);
        return;
    }
    // The blend mode belongs to the shared graphics object, so it is set back to normal below;
    // otherwise whatever is drawn next would be added as light too.
    g->set_blend_mode(rt::Graphics::BlendMode::kAdd);
    // An opacity of 0.5 draws at 1 and 0.42 at 0.84; the cap matters for a beam whose maker chose
    // more than 0.5.
    draw_beam(b, g, std::min(1.0, b.image_alpha * kPlayerBeamLightGain));
    g->set_blend_mode(rt::Graphics::BlendMode::kNormal);
}

void register_player_gun_kinds(rt::KindRegistry& kinds) {
    bind<PlayerLazer>(kinds, kPlayerLazer);
}

}  // namespace game
