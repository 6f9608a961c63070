#include "game/combat/explosions.hpp"

#include <array>
#include <cmath>
#include <string>

#include "game/combat/effects.hpp"
#include "game/combat/outline.hpp"
#include "game/framework/sound.hpp"
#include "game/framework/state.hpp"
#include "game/kind_table.hpp"
#include "game/kinds.hpp"
#include "runtime/graphics.hpp"

namespace game {

namespace {

// --- Tuning ----------------------------------------------------------------------------------

// Puffs: start frame 0 or 1; animation speed and sinking speed (frames and pixels a frame) a
// base plus a random part; an upward pull (pixels a frame, each frame) that weakens each frame
// while the animation speeds up.
constexpr double kPuffAnimBase = 0.2, kPuffAnimRandom = 0.3;
constexpr double kPuffSinkBase = 0.5, kPuffSinkRandom = 0.3;
constexpr double kPuffPull = 0.045, kPuffPullFade = 0.001, kPuffAnimGain = 0.002;
constexpr double kUp = 90, kDown = 270;
// Draw depths (greater is further back): puffs in front of the enemies.
constexpr double kDepthPuff = 5, kDepthGlow = 20, kDepthArm = 30, kDepthBlast = 100;
// Small blasts animate at this speed, frames a frame.
constexpr double kBlastAnim = 0.25;
// White debris: pieces at a factor of 1; speed 1 to 3 pixels a frame.
constexpr double kWhiteDebris = 18, kWhiteSpeedBase = 1, kWhiteSpeedRandom = 2;
// Coloured debris: speed 1 to 4 pixels a frame. Sizes from this one up add the big chains.
constexpr double kColourSpeedBase = 1, kColourSpeedRandom = 3;
constexpr int kBigSizes = 24;
// Big debris: five chains of six pieces, the first heading 24 degrees, 72 apart; pieces fly at
// a pixel a frame and fall with this gravity.
constexpr int kChains = 5, kChainPieces = 6;
constexpr double kChainFirst = 24, kChainSpacing = 72, kChainSpeed = 1, kChainGravity = 0.02;
constexpr double kChainScaleStep = 0.1;  // each later piece is this much smaller
constexpr double kRestartPast = 3;       // a piece past this frame may restart at 0
constexpr double kChainCarry = 2;        // each carry ahead moves a piece this many frames' worth
// Arms: 5 to 7, evenly spread; they creep out half a pixel a frame and lose a stamp every three
// frames. Stamps lie 1 pixel apart at the tip, 0.3 more each, then half that, shrinking.
constexpr double kArmCreep = 0.5;
constexpr int kArmShortenEvery = 3, kArmShortenAt = 2;
constexpr double kArmGap = 1, kArmGapGrow = 0.3, kArmGapShrink = 0.15;
// Smoke (only with the black smoke switch): speed 1 to 4, fading 0.1 frames a frame.
constexpr double kSmokeSpeedBase = 1, kSmokeSpeedRandom = 3, kSmokeDegrade = 0.1;
// A bullet's burst: four fragments at 0.7 to 0.9 pixels a frame that last 20 to 30 frames; its
// explosion has this debris factor.
constexpr int kBurstPieces = 4;
constexpr double kBurstSpeedBase = 0.7, kBurstSpeedRandom = 0.2;
constexpr double kBurstLifeBase = 20, kBurstLifeRandom = 10, kBurstDebris = 0.4;
// A boss's death: a burst on frame 1 and every 16th, gone at frame 180. Each burst: the central
// explosion, three of size 32 on a ring 30 to 40 pixels out that turns 60 degrees a burst, and
// 16 fragments at 2 to 4 pixels a frame that fall with their own gravity.
constexpr int kBossEvery = 16, kBossFrames = 180;
constexpr int kBossRingSize = 32, kBossRingCount = 3;
constexpr double kBossCentreDebris = 0.4, kBossRingDebris = 0.2;
constexpr double kBossRingBase = 30, kBossRingRandom = 10, kBossRingTurn = 60;
constexpr int kBossPieces = 16;
constexpr double kBossPieceSpeedBase = 2, kBossPieceSpeedRandom = 2, kBossPieceGravity = 0.02;

// --- The size table --------------------------------------------------------------------------

// A group of `count` puffs of the puff sprite `puff`, each d/2 to d pixels from the centre.
struct PuffGroup {
    int puff = 0;
    double dist = 0;
    int count = 0;
};

struct SizeRow {
    int size;
    int sfx;
    std::array<PuffGroup, 5> puffs;  // in order; empty groups have count 0
    int blasts;                      // small blasts
    double blast_radius;             // pixels
    double shake;                    // screen shake strength
    double glow_frame;               // the glow starts here, so small ones glow briefly
    std::array<int, 5> arm_steps;    // one picked at random; 0 ends the list
    double arm_initdist;             // pixels
};

// clang-format off
constexpr SizeRow kSizes[] = {
    // size, sound, puff groups, blasts, radius, shake, glow frame, arm steps, arm jump
    {8,  SFX_EXPLOSION_SMALL,  {{{8, 0, 1}, {8, 3, 2}}},
     6,  4,  1, 4, {4, 5, 6},          10},
    {16, SFX_EXPLOSION_SMALL,  {{{16, 0, 1}, {16, 4, 3}, {8, 9, 5}}},
     10, 12, 3, 3, {5, 6, 7},          16},
    {24, SFX_EXPLOSION_MEDIUM, {{{24, 0, 1}, {24, 6, 2}, {16, 9, 3}, {8, 12, 4}}},
     13, 18, 4, 2, {6, 7, 8, 9},       20},
    {32, SFX_EXPLOSION_LARGE,  {{{32, 0, 1}, {32, 5, 2}, {24, 8, 2}, {16, 12, 2}, {8, 16, 3}}},
     13, 18, 4, 1, {8, 9, 10, 11, 12}, 28},
    {48, SFX_EXPLOSION_LARGE,  {{{32, 0, 1}, {32, 12, 3}, {24, 15, 2}, {16, 12, 2}, {8, 20, 3}}},
     13, 18, 4, 0, {11, 12, 13, 14},   34},
    {64, SFX_EXPLOSION_LARGE,  {{{32, 0, 1}, {32, 19, 5}, {24, 26, 3}, {16, 32, 3}, {8, 42, 6}}},
     13, 18, 4, 0, {12, 13, 14},       45},
};
// clang-format on

const SizeRow* find_row(int size) {
    for (const SizeRow& r : kSizes)
        if (r.size == size) return &r;
    return nullptr;
}

rt::SpriteId puff_sprite(const rt::World& w, int puff) {
    switch (puff) {
        case 8:
            return w.sprites().find(kSprExplosion8);
        case 16:
            return w.sprites().find(kSprExplosion16);
        case 24:
            return w.sprites().find(kSprExplosion24);
        default:
            return w.sprites().find(kSprExplosion32);
    }
}

double flip(rt::World& w) {
    return w.effects_random().choose({-1.0, 1.0});
}

// A one-shot animation at (x, y).
rt::Instance* one_shot(rt::World& w, double x, double y, rt::SpriteId spr, double frame,
                       double depth) {
    rt::Instance* a = w.create(kThingEndAnimation, x, y);
    if (!a) return nullptr;
    a->sprite_index = spr;
    a->image_index = frame;
    a->depth = depth;
    return a;
}

// A fragment at (x, y) flying `dir` at `spd`.
rt::Instance* fragment(rt::World& w, double x, double y, rt::SpriteId spr, double dir, double spd) {
    rt::Instance* f = w.create(kFragment, x, y);
    if (!f) return nullptr;
    f->sprite_index = spr;
    f->set_motion(dir, spd);
    return f;
}

void make_puffs(rt::World& w, const SizeRow& row, double x, double y) {
    rt::Random& r = w.effects_random();
    for (const PuffGroup& g : row.puffs) {
        const rt::SpriteId spr = puff_sprite(w, g.puff);
        for (int i = 0; i < g.count; ++i) {
            const double dist = g.dist / 2 + r.random(g.dist / 2);
            const double dir = r.random(360);
            rt::Instance* p = w.create(kExplosionPart, std::round(x + rt::lengthdir_x(dist, dir)),
                                       std::round(y + rt::lengthdir_y(dist, dir)));
            if (!p) continue;
            p->sprite_index = spr;
            p->image_index = r.choose({0.0, 1.0});
            p->image_speed = kPuffAnimBase + r.random(kPuffAnimRandom);
            p->set_vspeed(kPuffSinkBase + r.random(kPuffSinkRandom));
            p->gravity = kPuffPull;
            p->gravity_direction = kUp;
            p->depth = kDepthPuff;
            p->image_xscale = flip(w);
            p->image_yscale = flip(w);
        }
    }
}

// Five chains of six pieces; the first piece of a chain starts furthest out.
void make_big_debris(rt::World& w, double x, double y) {
    rt::Random& r = w.effects_random();
    const rt::SpriteId spr = w.sprites().find(kSprBigDebris);
    for (int i = 0; i < kChains; ++i) {
        const double heading = i * kChainSpacing + kChainFirst;
        for (int j = 0; j < kChainPieces; ++j) {
            auto* p = w.create_as<ExplodeBigDebris>(kExplodeBigDebris, x, y);
            if (!p) continue;
            p->sprite_index = spr;
            p->image_index = 2 * j;
            p->image_xscale = p->image_yscale = 1 - kChainScaleStep * j;
            p->image_angle = r.choose({0.0, 90.0, 180.0, 270.0});
            p->set_motion(heading, kChainSpeed);
            p->image_speed = 1;
            p->gravity = kChainGravity;
            p->gravity_direction = kDown;
            p->delay = (kChainPieces - 1 - j) / 2.0;
            for (int k = 0; k < kChainPieces - 1 - j; ++k) {
                p->x += kChainCarry * p->hspeed();
                p->y += kChainCarry * p->vspeed();
                p->set_vspeed(p->vspeed() + kChainGravity);
            }
        }
    }
}

void make_debris(rt::World& w, const SizeRow& row, double x, double y, double factor) {
    rt::Random& r = w.effects_random();
    const int white = static_cast<int>(std::lround(kWhiteDebris * factor));
    const rt::SpriteId white_spr = w.sprites().find(kSprDebrisWhite);
    for (int i = 0; i < white; ++i)
        fragment(w, x, y, white_spr, r.random(360), kWhiteSpeedBase + r.random(kWhiteSpeedRandom));

    const bool big = row.size >= kBigSizes;
    if (big) make_big_debris(w, x, y);
    const int coloured = static_cast<int>(std::lround(row.size * factor));
    for (int i = 0; i < coloured; ++i) {
        const rt::SpriteId spr =
            big ? r.choose({kSprDebrisBig, kSprDebrisA, kSprDebrisB, kSprDebrisC})
                : r.choose({kSprDebrisA, kSprDebrisB, kSprDebrisC});
        rt::Instance* f =
            fragment(w, x, y, spr, r.random(360), kColourSpeedBase + r.random(kColourSpeedRandom));
        if (!f) continue;
        f->image_xscale = flip(w);
        f->image_yscale = flip(w);
    }
}

void make_arms(rt::World& w, const SizeRow& row, double x, double y) {
    rt::Random& r = w.effects_random();
    const rt::SpriteId spr = w.sprites().find(kSprExplodeArm);
    int choices = 0;
    while (choices < static_cast<int>(row.arm_steps.size()) && row.arm_steps[choices] > 0)
        ++choices;
    const int count = r.choose({5, 6, 7});
    const double first = r.random(360);
    for (int i = 0; i < count; ++i) {
        auto* a = w.create_as<ExplosionArm>(kExplosionArm, x, y);
        if (!a) continue;
        a->ox = x;
        a->oy = y;
        a->ang = first + i * 360.0 / count;
        a->sprite_index = spr;
        a->depth = kDepthArm;
        int pick = static_cast<int>(r.random(choices));
        if (pick >= choices) pick = choices - 1;
        a->steps = row.arm_steps[pick];
        a->initdist = row.arm_initdist;
        a->step = 0;
        a->maxdist = 0;
    }
}

void make_smoke(rt::World& w, int size, double x, double y, double factor) {
    rt::Random& r = w.effects_random();
    int n = static_cast<int>(std::lround(r.random(size / 5.0) * factor));
    if (n == 1) n = 2;
    if (n <= 0) return;
    const rt::SpriteId spr = w.sprites().find(kSprDebrisBlack);
    const double spacing = 360.0 / n;
    const double start = r.random(180);
    for (int b = 0; b < n; ++b) {
        const double dir = start + b * spacing + r.random(spacing / 2);
        auto* f = static_cast<Fragment*>(
            fragment(w, x, y, spr, dir, kSmokeSpeedBase + r.random(kSmokeSpeedRandom)));
        if (!f) continue;
        f->degrade = kSmokeDegrade;
        f->trail = kSprSmokeTrail;
    }
}

}  // namespace

bool create_explosion(rt::World& world, int size, double x, double y, double debris_factor) {
    const SizeRow* row = find_row(size);
    if (!row) {
        world.report("create_explosion: no explosion of size " + std::to_string(size));
        return false;
    }
    GameState& gs = state(world);
    play_sfx(world, row->sfx, SFX_NO_SOUND, x, y);

    auto* ex = world.create_as<Exploder>(kExploder, x, y);
    if (ex) {
        ex->expCount = row->blasts;
        ex->expRadius = row->blast_radius;
    }
    if (gs.stage.temp_screenshake_off != 1) gs.screenshake = row->shake;

    one_shot(world, x, y, world.sprites().find(kSprGlow), row->glow_frame, kDepthGlow);
    make_puffs(world, *row, x, y);
    make_debris(world, *row, x, y, debris_factor);
    make_arms(world, *row, x, y);
    if (gs.sw.black_smoke) make_smoke(world, size, x, y, debris_factor);
    return true;
}

void lazer_explode(rt::Instance& at, double aim, double range, rt::SpriteId debris1,
                   rt::SpriteId debris2, int expsz) {
    rt::World& w = at.world();
    rt::Random& r = w.effects_random();
    const double x = at.x, y = at.y;
    if (rt::Instance* spark = w.create(kThingEndAnimation, x, y))
        spark->sprite_index = w.sprites().find(kSprBulletHit);
    for (int i = 0; i < kBurstPieces; ++i) {
        const rt::SpriteId spr = r.choose({debris1, debris2});
        rt::Instance* f = fragment(w, x, y, spr, aim + r.random(range),
                                   kBurstSpeedBase + r.random(kBurstSpeedRandom));
        if (!f) continue;
        f->alarm[0] = static_cast<int>(std::lround(kBurstLifeBase + r.random(kBurstLifeRandom)));
        f->image_xscale = flip(w);
        f->image_yscale = flip(w);
        f->depth = at.depth - 1;
    }
    if (expsz > 0) create_explosion(w, expsz, x, y, kBurstDebris);
}

void ExplosionPart::on_step() {
    gravity -= kPuffPullFade;
    image_speed += kPuffAnimGain;
}

void ExplosionPart::on_animation_end() {
    world().destroy(this);
}

void Exploder::on_step() {
    rt::World& w = world();
    step += 1;
    if (std::fmod(step, explodeEvery) == 0) {
        rt::Random& r = w.effects_random();
        const double dist = r.random(expRadius);
        const double dir = r.random(360);
        rt::Instance* b =
            one_shot(w, x + rt::lengthdir_x(dist, dir), y + rt::lengthdir_y(dist, dir),
                     w.sprites().find(kSprExplode12), 0, kDepthBlast);
        if (b) b->image_speed = kBlastAnim;
        expCount -= 1;
        if (expCount < 1) w.destroy(this);
    }
}

void ExplodeBigDebris::on_step() {
    if (image_index > kRestartPast && delay > 0) {
        delay -= 1;
        image_index = 0;
    }
}

void ExplodeBigDebris::on_animation_end() {
    world().destroy(this);
}

void ExplodeBigDebris::on_draw() {
    draw_rounded(*this);
}

void ExplosionArm::on_step() {
    step += 1;
    if (step == 1) {
        x += rt::lengthdir_x(initdist, ang);
        y += rt::lengthdir_y(initdist, ang);
    }
    if (static_cast<int>(step) % kArmShortenEvery == kArmShortenAt) steps -= 1;
    x += rt::lengthdir_x(kArmCreep, ang);
    y += rt::lengthdir_y(kArmCreep, ang);
    maxdist = rt::point_distance(ox, oy, x, y);
    if (steps < 1) world().destroy(this);
}

void ExplosionArm::on_draw() {
    rt::Graphics* g = world().graphics();
    if (!g || sprite_index == rt::kNone) return;
    const int n = static_cast<int>(steps);
    const double back = ang + 180;
    double d = 0, gap = kArmGap;
    for (int k = 0; k <= n; ++k) {
        gap = kArmGap + kArmGapGrow * k;
        g->draw_sprite(sprite_index, k / 2, x + rt::lengthdir_x(d, back),
                       y + rt::lengthdir_y(d, back));
        d += gap;
    }
    gap /= 2;
    for (int k = n; k >= 0; --k) {
        g->draw_sprite(sprite_index, k / 2, x + rt::lengthdir_x(d, back),
                       y + rt::lengthdir_y(d, back));
        d += gap;
        gap -= kArmGapShrink;
    }
}

void BossExplode::on_step() {
    rt::World& w = world();
    step += 1;
    const int s = static_cast<int>(step);
    if (s == 1 || s % kBossEvery == 0) {
        rt::Random& r = w.effects_random();
        create_explosion(w, static_cast<int>(sz), x, y, kBossCentreDebris);
        for (int i = 0; i < kBossRingCount; ++i) {
            const double dist = kBossRingBase + r.random(kBossRingRandom);
            const double dir = ang + i * 360.0 / kBossRingCount;
            create_explosion(w, kBossRingSize, x + rt::lengthdir_x(dist, dir),
                             y + rt::lengthdir_y(dist, dir), kBossRingDebris);
        }
        ang += kBossRingTurn;
        for (int i = 0; i < kBossPieces; ++i) {
            const rt::SpriteId spr =
                r.choose({kSprDebrisBig, kSprDebrisA, kSprDebrisB, kSprDebrisC});
            rt::Instance* f = fragment(w, x, y, spr, r.random(360),
                                       kBossPieceSpeedBase + r.random(kBossPieceSpeedRandom));
            if (!f) continue;
            f->image_xscale = flip(w);
            f->image_yscale = flip(w);
            f->gravity = kBossPieceGravity;
        }
    }
    if (s == kBossFrames) w.destroy(this);
}

void register_explosion_kinds(rt::KindRegistry& kinds) {
    bind<ExplosionPart>(kinds, kExplosionPart);
    bind<Exploder>(kinds, kExploder);
    bind<ExplodeBigDebris>(kinds, kExplodeBigDebris);
    bind<ExplosionArm>(kinds, kExplosionArm);
    bind<BossExplode>(kinds, kBossExplode);
}

}  // namespace game
