/*
 * Each walker is set up as a soldier first, then one table row and the shared constants overwrite
 * what makes it a creature, so that order matters. Moving and firing are left to the soldier's
 * controller. The cat adds a trail: after its own step it shifts its position, facing and tail
 * sprite into a history, and the segments copy entries from it by index. Damage runs the other
 * way, from a struck segment through the common hit step to the cat, whose death takes the
 * segments with it.
 */
#include "game/enemies/walkers.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/combat/explosions.hpp"
#include "game/enemies/enemy_hit.hpp"
#include "game/enemies/enemy_view.hpp"
#include "game/enemies/riflemen.hpp"
#include "game/framework/sound.hpp"
#include "game/framework/util.hpp"
#include "game/kind_table.hpp"
#include "game/kinds.hpp"
#include "game/player/humanoid.hpp"
#include "runtime/world.hpp"

namespace game {

namespace {

// What every walker shares: chances (100 minus the percent it goes), its pointer.
constexpr double kWalkerLadderChance = 10;  // a ladder toward the player nine times in ten
constexpr double kWalkerLadderAway = 85;    // away, three times in twenty
constexpr double kWalkerJumpHit = 50;       // a jump ahead after a hit, one time in two
constexpr double kWalkerPointer = 3;
constexpr double kWalkerClimb = 0.9;  // climbing speed, times the running speed
// The lobbing spider's bursts.
constexpr double kSpiderShotSpeed = 2.3, kSpiderBatch = 3, kSpiderBatchGap = 6;
constexpr double kSpiderReload = 120;
constexpr double kSpiderFirstReload = 40, kSpiderFirstReloadRandom = 70;
constexpr double kSpiderLob = 30, kSpiderLobRandom = 3;  // degrees above the horizontal
// The cat.
constexpr double kCatGrav = 0.15, kCatJumpSpeed = -2.6, kCatAnim = 1;
constexpr double kSlimeFrames = 8;  // a slime starts on a random frame below this

// One walker kind: its numbers and the names of its poses.
struct WalkerRow {
    rt::KindId kind;
    double hits, run, run_random;
    int voice;
    double hurt_player_on_collision;
    bool rests, armed;
    const char* run_spr;  // running and standing
    const char* climb;
    const char* climb_down;
    const char* ladder_fire;
    const char* hit;
    const char* rest;
    const char* debris;
    const char* fire;       // nullptr: none
    const char* duck_fire;  // nullptr: none
};
// The table also drives registration, so a row here is what makes a kind a walker. The slime's
// pose names are null because its sprites come from kSlimeLooks.
constexpr WalkerRow kWalkerRows[] = {
    {kWalkSpider1, 4, 1.1, 0.1, VOICE_SET_CREATURE, 1, true, false, "spr_spider1_run",
     "spr_spider1_climb", "spr_spider1_climb_down", "spr_spider1_climb", "spr_spider1_hit",
     "spr_spider1_rest", "spr_spider_debris", "spr_spider1_fire", nullptr},
    {kWalkSpider2, 5, 1.1, 0.1, VOICE_SET_CREATURE, 1, true, true, "spr_spider2_run",
     "spr_spider2_climb", "spr_spider2_climb_down", "spr_spider2_climb", "spr_spider2_hit",
     "spr_spider2_rest", "spr_spider_debris", "spr_spider2_fire", "spr_spider1_run"},
    {kCat1, 3, 1.5, 0, VOICE_SET_ENEMY, 1, false, false, kSprCatHeadRight,
     "spr_boss3_cat_head_climb", "spr_boss3_cat_head_down", "spr_boss3_cat_head_climb",
     "spr_boss3_cat_head_down", "spr_spider1_run", "spr_cat_debris", nullptr, nullptr},
    {kWildBoar, 3, 1.1, 0.1, VOICE_SET_ENEMY, 0, false, false, "spr_wild_boar_run",
     "spr_wild_boar_climb", "spr_wild_boar_climb_down", "spr_wild_boar_climb_down",
     "spr_wild_boar_run", "spr_wild_boar_run", "spr_spider_debris", nullptr, nullptr},
    {kSlime, 2, 0.9, 0.2, VOICE_SET_ENEMY, 0, false, false, nullptr, nullptr, nullptr, nullptr,
     nullptr, nullptr, "spr_spider_debris", nullptr, nullptr},
};
// A slime wears one of two looks for every pose.
constexpr const char* kSlimeLooks[] = {"spr_slime_a", "spr_slime_b"};
// The lobbed shot's burst fragments.
inline constexpr const char* kSprSpiderShotDebris1 = "spr_debris_shot";
inline constexpr const char* kSprSpiderShotDebris2 = "spr_debris_metal";

// Gives nullptr for a kind without a row. walker_init uses the result unchecked, which holds
// because registration binds the walkers from this same table.
const WalkerRow* walker_row(rt::KindId kind) {
    for (const WalkerRow& r : kWalkerRows)
        if (r.kind == kind) return &r;
    return nullptr;
}

rt::SpriteId find_or_none(const rt::SpriteRegistry& s, const char* name) {
    return name ? s.find(name) : rt::kNone;
}

// The creature's values over the soldier's, for any walker kind.
void walker_init(Walker& e) {
    rt::World& w = e.world();
    const rt::SpriteRegistry& s = w.sprites();
    const WalkerRow& row = *walker_row(e.kind);
    HumanBody& b = e.body;
    e.ETYPE = SoldierFamily::kRed;
    e.canduck = 0;
    e.hitrecoil = false;
    e.ladder_chance = kWalkerLadderChance;
    e.ladder_chance_awayfromplayer = kWalkerLadderAway;
    e.jump_hit_chance = kWalkerJumpHit;
    e.resting = 1;
    e.pointer = kWalkerPointer;
    b.flipclimb = true;
    e.canwalk = 0;
    b.firespranim = false;
    b.dropped_gun_spr = rt::kNone;
    e.hits = row.hits;
    // The draw is skipped when `run_random` is 0, so the cat takes no random number here. A slime
    // that draws 0.1 runs at 1.0 and climbs at 0.9.
    b.maxrun = row.run + (row.run_random > 0 ? w.random().random(row.run_random) : 0);
    b.maxclimb = kWalkerClimb * b.maxrun;
    e.voice = row.voice;
    e.hurt_player_on_collision = row.hurt_player_on_collision;
    e.armed = row.armed ? 1 : 0;
    if (e.kind == kSlime) {
        // Its look and first frame are looks only.
        rt::Random& fx = w.effects_random();
        // One draw picks one look for all poses, so a slime keeps its look when it climbs or is
        // hit. It comes from effects_random, not from the generator used for speeds and reloads.
        const rt::SpriteId look = s.find(kSlimeLooks[fx.random(1) < 0.5 ? 0 : 1]);
        b.runspr = b.standspr = b.climbspr = b.climbflipsrp = b.ladfirespr = look;
        b.hitspr = b.restspr = b.duckspr = b.firespr = b.duckfirespr = look;
        e.image_index = std::floor(fx.random(kSlimeFrames));
    } else {
        b.runspr = b.standspr = find_or_none(s, row.run_spr);
        b.climbspr = find_or_none(s, row.climb);
        b.climbflipsrp = find_or_none(s, row.climb_down);
        b.ladfirespr = find_or_none(s, row.ladder_fire);
        b.hitspr = find_or_none(s, row.hit);
        b.restspr = find_or_none(s, row.rest);
        b.duckspr = b.runspr;
        // Without names of their own the firing poses fall back to the run sprite; passing the
        // null on would give kNone and nothing to show.
        b.firespr = row.fire ? find_or_none(s, row.fire) : b.runspr;
        b.duckfirespr = row.duck_fire ? find_or_none(s, row.duck_fire) : b.runspr;
    }
    b._runspr = b.runspr;
    e.fragspr = find_or_none(s, row.debris);
    e.sprite_index = b.standspr;
    if (row.rests) {
        b.mode = MODE_REST;
        e.sprite_index = b.restspr;
    }
    if (row.armed) {
        e.bulletspr = s.find(kSprSpiderShot);
        e.bulletspeed = kSpiderShotSpeed;
        e.bulletbatch = e.bulletbatchleft = kSpiderBatch;
        e.bulletbatchdiffmax = kSpiderBatchGap;
        e.canfiremax = kSpiderReload;
        // The first wait is 40 to 110 frames, shorter than the 120 of later ones and random, so
        // spiders woken together need not fire together.
        e.canfire = kSpiderFirstReload + std::round(w.random().random(kSpiderFirstReloadRandom));
        e.mortar = 1;
        e.mortarang = kSpiderLob;
        e.mortarangrand = kSpiderLobRandom;
        e.bulletdebris1 = s.find(kSprSpiderShotDebris1);
        e.bulletdebris2 = s.find(kSprSpiderShotDebris2);
        e.bullettrail = rt::kNone;
    }
}

// The cat is looked up by handle on each call, since it may be gone before its segments act. The
// kind is checked before the cast, so a handle to anything else counts as no cat.
Cat* cat_of(EnemyTail& t) {
    rt::Instance* i = t.world().find(t.head);
    return i && i->kind == kCat1 ? static_cast<Cat*>(i) : nullptr;
}

}  // namespace

void Walker::on_create() {
    en_human_init(*this);
    walker_init(*this);
}

void Cat::on_create() {
    Walker::on_create();
    rt::World& w = world();
    body.grav = kCatGrav;
    body.jumpspeed = kCatJumpSpeed;
    body.img_spd = kCatAnim;
    const rt::SpriteId piece = w.sprites().find(kSprCatBody);
    // The whole history starts at the placed position. The last segment reads entry 36, which
    // first holds a recorded position on the 36th step; until then it stays where the cat began.
    movesx.fill(x);
    movesy.fill(y);
    movesxsc.fill(1);
    movesspr.fill(piece);
    for (int t = 0; t < kCatTail; ++t) {
        my_tail[t] = rt::kNoone;
        auto* seg = w.create_as<EnemyTail>(kEnemyTail, x, y);
        if (!seg) continue;
        seg->head = id;
        seg->movei = kCatTailSpacing * (t + 1);
        seg->depth = depth + 1;
        seg->sprite_index = piece;
        seg->image_index = t;
        seg->image_speed = 0;
        seg->alert = 0;
        seg->viewtrackvert = 1;
        seg->pointer = 0;
        seg->lifebar = 0;
        seg->hiteffect = 0;
        seg->hiteffectmax = kHitFlashFrames;
        enemy_view_create(*seg);
        my_tail[t] = own_part(*this, seg->id);
    }
}

void Cat::on_step() {
    en_human_step(*this);
    // The soldier step may destroy the cat, and a destroyed cat records nothing more.
    if (!destroyed()) cat1_step(*this);
}

void cat1_step(Cat& c) {
    const rt::SpriteId head_right = c.world().sprites().find(kSprCatHeadRight);
    const rt::SpriteId piece =
        c.world().sprites().find(shows(c, head_right) ? kSprCatBody : kSprCatBodyClimb);
    c.movesx[0] = c.x;
    c.movesy[0] = c.y;
    c.movesxsc[0] = c.image_xscale;
    if (piece != rt::kNone) c.movesspr[0] = piece;
    // Entry 1 then holds this frame too: entry m is where the cat was m - 1 frames ago.
    std::copy_backward(c.movesx.begin(), c.movesx.end() - 1, c.movesx.end());
    // Copying from the back keeps the overlapping ranges intact; a forward copy could spread entry
    // 0 over the whole array. All four arrays shift together because a segment reads them with one
    // index. The oldest entry drops out.
    std::copy_backward(c.movesy.begin(), c.movesy.end() - 1, c.movesy.end());
    std::copy_backward(c.movesxsc.begin(), c.movesxsc.end() - 1, c.movesxsc.end());
    std::copy_backward(c.movesspr.begin(), c.movesspr.end() - 1, c.movesspr.end());
}

void EnemyTail::on_step() {
    en_tail_step(*this);
}

void en_tail_step(EnemyTail& t) {
    Cat* c = cat_of(t);
    if (!c) {
        t.world().destroy(&t);
        return;
    }
    const int i = std::clamp(t.movei, 0, kCatHistory - 1);
    t.x = c->movesx[i];
    t.y = c->movesy[i];
    t.image_xscale = c->movesxsc[i];
    t.sprite_index = c->movesspr[i];
}

void cat1_hit(EnemyParent& e, bool) {
    // A cat already destroyed is ignored, so two hits in one frame cannot set off the blasts
    // twice.
    if (e.kind != kCat1 || e.destroyed()) return;
    auto& c = static_cast<Cat&>(e);
    rt::World& w = c.world();
    c.hits -= 1;
    if (c.hits >= 1) return;
    // The segments go before the cat, while its handles can still be read. Each handle is looked
    // up because a segment may be missing.
    for (rt::Handle h : c.my_tail) {
        rt::Instance* seg = w.find(h);
        if (!seg) continue;
        create_explosion(w, kCatSegmentBlast, seg->x, seg->y - kCatBlastLift, kCatSegmentDebris);
        w.destroy(seg);
    }
    create_explosion(w, kCatBlast, c.x, c.y - kCatBlastLift, kCatDebris);
    w.destroy(&c);
}

void en_tail_hit(EnemyParent& e, bool) {
    if (e.kind != kEnemyTail) return;
    auto& t = static_cast<EnemyTail&>(e);
    t.dir = 0;
    // Goes through enemy_hit and not straight to cat1_hit, so the cat gets the common hit
    // handling. The segment's own `hits` is untouched here.
    if (Cat* c = cat_of(t)) enemy_hit(*c, true, 0);
}

void register_walker_kinds(rt::KindRegistry& kinds) {
    for (const WalkerRow& row : kWalkerRows) {
        // cat_of and cat1_hit cast to Cat on the strength of this kind, so kCat1 must be bound to
        // that class.
        if (row.kind == kCat1)
            bind<Cat>(kinds, row.kind);
        else
            bind<Walker>(kinds, row.kind);
        add_humanoid_settings(kinds, row.kind);
    }
    bind<EnemyTail>(kinds, kEnemyTail);
}

}  // namespace game
