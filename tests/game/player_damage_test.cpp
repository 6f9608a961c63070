// The player's damage and death: the contact rules of every kind of touch, the knock-back's
// direction, health packs, the fall out of the room with the next life, the gibs, and one life
// per frame however many lethal touches it holds.
#include "game/combat/player_damage.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "game/combat/bullets.hpp"
#include "game/combat/corpses.hpp"
#include "game/combat/effects.hpp"
#include "game/combat/explosions.hpp"
#include "game/enemies/enemy_base.hpp"
#include "game/framework/sound.hpp"
#include "game/framework/stage_end.hpp"
#include "game/framework/state.hpp"
#include "game/kinds.hpp"
#include "game/player/dropship.hpp"
#include "game/stage/solids.hpp"
#include "runtime/headless.hpp"
#include "support/humanoid_masks.hpp"
#include "support/sprites.hpp"

namespace {

// The id must differ from the ids of the kinds registered beside it in the DamageStage
// constructor, since all of them share one registry.
constexpr rt::KindId kTestEnemy = 9950;
// Serves both as the top edge of the floor and as the y of what stands on it. The player's
// standing sprite is 16 high with its origin on the bottom edge, so a player at y 150 covers 134
// to 150 and rests on the floor without sinking into it.
constexpr double kFloorY = 150;
constexpr double kPlayerX = 100;

// Adds no behaviour. It only gives kPlayerFollow a class, so that the stage can create one and
// keep its id in `stage.follow_player`.
class Marker : public rt::Instance {};

// Registered under kEnemyParent, so it takes part in the enemy contact rules. The fixed 3 hits are
// the base of the expectations: 2 after a bump, still 3 when the player's touch does it no harm.
class TestEnemy : public game::EnemyParent {
  public:
    void on_create() override { hits = 3; }
};

// A world with the kinds and sprites these tests need, driven by hand. The table tests build a new
// one for each row, so hits, sounds and counters from one row can't leak into the next.
class DamageStage {
  public:
    // The order matters: kinds are registered and finalised and sprites added before the Headless
    // is built on both registries, and the state is bound before any instance is created.
    DamageStage() {
        game::register_solid_kinds(kinds_);
        game::register_player_kinds(kinds_);
        game::register_dropship_kinds(kinds_);
        game::register_stage_end_kinds(kinds_);
        game::register_effect_kinds(kinds_);
        game::register_explosion_kinds(kinds_);
        game::register_enemy_base_kinds(kinds_);
        game::register_bullet_kinds(kinds_);
        game::register_corpse_kinds(kinds_);
        game::register_player_damage_kinds(kinds_);
        kinds_.add<TestEnemy>(kTestEnemy, "test_enemy", game::kEnemyParent);
        kinds_.add<Marker>(game::kPlayerFollow, "player_follow", rt::kNone);
        std::string err;
        // A constructor can't use the ASSERT macros, because they return from the function. A
        // failed registration is therefore only recorded here, with its message, and the
        // constructor goes on.
        EXPECT_TRUE(kinds_.finalise(err)) << err;
        int id = 1;
        test::add_humanoid_masks(sprites_, id);
        add_sprite(id++, game::kSprPlayerStand, 8, 16, 4, 16);
        add_sprite(id++, game::kSprPlayerHit, 8, 16, 4, 16, 4);
        add_sprite(id++, game::kSprPlayerMelee, 8, 16, 4, 16);
        add_sprite(id++, game::kSprPlayerDroppedGun, 4, 4, 2, 2);
        // Two frames, because the gib test tells the two batches apart by `image_index`.
        add_sprite(id++, game::kSprPlayerFrag, 4, 4, 2, 2, 2);
        add_sprite(id++, game::kSprHealthPack, 8, 8, 4, 8);
        add_sprite(id++, "block", 16, 8, 0, 0);
        add_sprite(id++, "thing", 8, 8, 4, 8);
        h_ = std::make_unique<rt::Headless>(kinds_, sprites_, 360, 202, false);
        game::bind_state(world(), gs);
        // The fall test depends on the height: a player placed at y 250 is only 20 above the
        // bottom edge. The width is matched by floor().
        world().set_room_size(480, 270);
        // The lambda holds `this`, so a DamageStage has to stay at the address where it was built
        // for as long as its world runs.
        world().report = [this](const std::string& m) { messages.push_back(m); };
        gs.stage.follow_player = world().create(game::kPlayerFollow, 0, 0)->id;
    }
    void add_sprite(rt::SpriteId id, const std::string& name, int w, int h, int xo, int yo,
                    int frames = 1) {
        EXPECT_TRUE(sprites_.add(test::make_sprite(id, name, w, h, xo, yo, frames)));
    }
    rt::World& world() { return h_->world(); }
    void step(int frames = 1) { h_->step(frames); }
    rt::SpriteId sprite(const char* name) const { return sprites_.find(name); }

    // The pointer belongs to the world. The double-death test goes on using it after a lethal
    // touch, which works only because no step has run in between.
    game::Player* player(double x = kPlayerX, double y = kFloorY) {
        return world().create_as<game::Player>(game::kPlayer, x, y);
    }
    // The block is 16 wide, so a scale of 30 makes it 480, the full width of the room. Tests that
    // step the world and want the player to stay in place need it; the fall test leaves it out.
    void floor() {
        auto* s = world().create_as<game::Solid>(game::kWallParent, 0, kFloorY);
        s->sprite_index = sprite("block");
        s->image_xscale = 30;
    }
    TestEnemy* enemy(double x, double y = kFloorY) {
        auto* e = world().create_as<TestEnemy>(kTestEnemy, x, y);
        e->sprite_index = sprite("thing");
        return e;
    }
    // Works for any registered kind, and replaces whatever sprite the kind gave itself with the 8
    // by 8 one, so the touching area is known.
    rt::Instance* thing(rt::KindId kind, double x, double y = kFloorY) {
        rt::Instance* i = world().create(kind, x, y);
        i->sprite_index = sprite("thing");
        return i;
    }
    // Placed 8 above the floor. With its origin on the bottom edge the sprite covers 134 to 142,
    // the upper half of a standing player.
    game::LazerFire* bullet(double x, double hspeed) {
        auto* b = world().create_as<game::LazerFire>(game::kLazerFire, x, kFloorY - 8);
        b->sprite_index = sprite("thing");
        b->set_hspeed(hspeed);
        return b;
    }
    bool sounded(int id) const { return gs.sound.sfx_playing[id] > 0; }

    game::GameState gs;
    std::vector<std::string> messages;

  private:
    rt::KindRegistry kinds_;
    rt::SpriteRegistry sprites_;
    // Declared last and so destroyed first: the world goes away while the registries and `gs`,
    // which it was set up with, still exist.
    std::unique_ptr<rt::Headless> h_;
};

// The kinds of touch.
enum class Touch {
    kHarmfulEnemy,
    // The touch works the other way round here: the enemy loses a hit and is stunned, and the
    // player is only thrown back.
    kHarmlessEnemy,
    kUntouchableEnemy,
    kBullet,
    // Has `destroyWhenHit` cleared, so it hurts like any other bullet but is still there
    // afterwards.
    kBulletThatStays,
    kInstantDeath,
    kElec,
    kHiddenElec,
};

// Makes the partner of `touch` next to the player (`dx` to its right) and runs the contact.
void touch_player(DamageStage& s, game::Player& p, Touch touch, double dx = 4,
                  double bullet_hspeed = -2) {
    // The handlers are called directly, without a step or a collision search. What the test sees
    // afterwards is the work of the contact alone, and `dx` matters for its side, not for an
    // overlap.
    switch (touch) {
        case Touch::kHarmfulEnemy:
        case Touch::kHarmlessEnemy:
        case Touch::kUntouchableEnemy: {
            // Left as created, the enemy is the harmful one; the other two touches each change a
            // single field before the contact.
            TestEnemy* e = s.enemy(p.x + dx);
            if (touch == Touch::kHarmlessEnemy) e->hurt_player_on_collision = 0;
            if (touch == Touch::kUntouchableEnemy) e->no_hit = 1;
            game::player_hit_enemy(p, *e);
            break;
        }
        case Touch::kBullet:
        case Touch::kBulletThatStays: {
            game::LazerFire* b = s.bullet(p.x + dx, bullet_hspeed);
            if (touch == Touch::kBulletThatStays) b->destroyWhenHit = 0;
            game::player_hit_lazer(p, *b);
            break;
        }
        case Touch::kInstantDeath:
            game::player_hit_instant_death(p, *s.thing(game::kInstantDeathHazard, p.x + dx));
            break;
        case Touch::kElec:
        case Touch::kHiddenElec: {
            rt::Instance* h = s.thing(game::kElecHazard, p.x + dx);
            // A hidden electric hazard must do nothing, even to a player on the last hit.
            h->visible = touch == Touch::kElec;
            game::player_hit_elec(p, *h);
            break;
        }
    }
}

// What the player leaves behind. kNone also means that the player lives, and the contact test
// derives `dead` from it.
enum class Body { kNone, kCorpse, kElectrocuted };

// The rows fill the fields by position, so a field added in the middle shifts every value after
// it. Neighbouring bools would then change meaning without a compile error.
struct ContactCase {
    const char* name;
    Touch touch;
    bool shielded;
    // The player's hits before the touch. With 1, a hit that counts is lethal unless the player is
    // invincible.
    double hits;
    // Useful only with a touch that makes no enemy, since an enemy partner would itself be one
    // that is left.
    bool stage_won;  // no enemy is left
    bool invincible;
    // Expected.
    bool counted;  // one more hit taken
    // Read from the player while alive. For a dead one only the stage's copy, `player_hits`, is
    // compared, which is where the 0 of the lethal rows is checked.
    double hits_after;
    bool knocked_back;
    Body body;
    bool enemy_damaged;
    bool bullet_gone;
    // The exact set: a listed sound must play, and one of the four that isn't listed must stay
    // silent.
    std::set<int> sounds;  // of SFX_PLAYER_HIT, _ELECTROCUTED, _DEATH, _KNOCKBACK
};

constexpr int kHit = game::SFX_PLAYER_HIT, kElecSfx = game::SFX_PLAYER_ELECTROCUTED,
              kDeath = game::SFX_PLAYER_DEATH, kKnock = game::SFX_PLAYER_KNOCKBACK;

// Some rules to read from the rows: a shield stops damage but not a bump, and a bullet bursts on
// it all the same. A lethal hit plays the death sound in place of the hit and knock-back sounds.
// An invincible player at 1 hit stays at 1, yet the hit is counted and throws them back.
const ContactCase kContactCases[] = {
    {"harmful enemy costs a hit",
     Touch::kHarmfulEnemy,
     false,
     3,
     false,
     false,
     true,
     2,
     true,
     Body::kNone,
     false,
     false,
     {kHit, kKnock}},
    {"harmful enemy on a shielded player",
     Touch::kHarmfulEnemy,
     true,
     3,
     false,
     false,
     false,
     3,
     false,
     Body::kNone,
     false,
     false,
     {}},
    {"harmful enemy at the last hit",
     Touch::kHarmfulEnemy,
     false,
     1,
     false,
     false,
     true,
     0,
     false,
     Body::kCorpse,
     false,
     false,
     {kDeath}},
    {"bump on a harmless enemy",
     Touch::kHarmlessEnemy,
     false,
     3,
     false,
     false,
     false,
     3,
     true,
     Body::kNone,
     true,
     false,
     {kKnock}},
    {"bump through the shield",
     Touch::kHarmlessEnemy,
     true,
     3,
     false,
     false,
     false,
     3,
     true,
     Body::kNone,
     true,
     false,
     {kKnock}},
    {"bump at the last hit",
     Touch::kHarmlessEnemy,
     false,
     1,
     false,
     false,
     false,
     1,
     true,
     Body::kNone,
     true,
     false,
     {kKnock}},
    {"untouchable enemy",
     Touch::kUntouchableEnemy,
     false,
     3,
     false,
     false,
     false,
     3,
     false,
     Body::kNone,
     false,
     false,
     {}},
    {"bullet costs a hit",
     Touch::kBullet,
     false,
     3,
     false,
     false,
     true,
     2,
     true,
     Body::kNone,
     false,
     true,
     {kHit, kKnock}},
    {"bullet bursts on a shielded player",
     Touch::kBullet,
     true,
     3,
     false,
     false,
     false,
     3,
     false,
     Body::kNone,
     false,
     true,
     {}},
    {"bullet after the clear",
     Touch::kBullet,
     false,
     3,
     true,
     false,
     false,
     3,
     false,
     Body::kNone,
     false,
     true,
     {}},
    {"bullet at the last hit",
     Touch::kBullet,
     false,
     1,
     false,
     false,
     true,
     0,
     false,
     Body::kCorpse,
     false,
     true,
     {kDeath}},
    {"bullet that stays",
     Touch::kBulletThatStays,
     false,
     3,
     false,
     false,
     true,
     2,
     true,
     Body::kNone,
     false,
     false,
     {kHit, kKnock}},
    {"instant-death hazard costs one hit",
     Touch::kInstantDeath,
     false,
     3,
     false,
     false,
     true,
     2,
     true,
     Body::kNone,
     false,
     false,
     {kHit, kKnock}},
    {"instant-death hazard at the last hit",
     Touch::kInstantDeath,
     false,
     1,
     false,
     false,
     true,
     0,
     false,
     Body::kCorpse,
     false,
     false,
     {kDeath}},
    {"instant-death hazard after the clear",
     Touch::kInstantDeath,
     false,
     1,
     true,
     false,
     false,
     1,
     false,
     Body::kNone,
     false,
     false,
     {}},
    {"electric hazard",
     Touch::kElec,
     false,
     3,
     false,
     false,
     true,
     2,
     true,
     Body::kNone,
     false,
     false,
     {kHit, kKnock, kElecSfx}},
    {"electric hazard at the last hit",
     Touch::kElec,
     false,
     1,
     false,
     false,
     true,
     0,
     false,
     Body::kElectrocuted,
     false,
     false,
     {kDeath, kElecSfx}},
    {"electric hazard on a shielded player",
     Touch::kElec,
     true,
     3,
     false,
     false,
     false,
     3,
     false,
     Body::kNone,
     false,
     false,
     {}},
    {"hidden electric hazard",
     Touch::kHiddenElec,
     false,
     1,
     false,
     false,
     false,
     1,
     false,
     Body::kNone,
     false,
     false,
     {}},
    {"invincible player still counts the hit",
     Touch::kHarmfulEnemy,
     false,
     1,
     false,
     true,
     true,
     1,
     true,
     Body::kNone,
     false,
     false,
     {kHit, kKnock}},
};

TEST(PlayerDamage, ContactRules) {
    for (const ContactCase& c : kContactCases) {
        SCOPED_TRACE(c.name);
        DamageStage s;
        s.gs.sw.invincible = c.invincible;
        s.floor();
        game::Player* p = s.player();
        p->hits = c.hits;
        // Any value above zero would shield. 30 also differs from the 60 that a taken hit sets, so
        // the two can't be confused.
        if (c.shielded) p->body.shield = 30;
        // Without it, bullets and hazards would meet a stage already won and do no damage. It is
        // 300 to the right of the player, too far to take part in the touch.
        if (!c.stage_won) s.enemy(400, 50);  // a bystander keeps the stage going
        touch_player(s, *p, c.touch);

        const bool dead = c.body != Body::kNone;
        EXPECT_EQ(s.gs.stage.hits_taken, c.counted ? 1 : 0);
        EXPECT_EQ(s.world().count(game::kPlayer), dead ? 0 : 1);
        // A dead player's fields are not read; the world's counts and the stage's copy describe
        // that outcome.
        if (!dead) {
            EXPECT_EQ(p->hits, c.hits_after);
            EXPECT_EQ(p->body.mode == game::MODE_HIT, c.knocked_back);
            // A bump throws the player back too, but it isn't a counted hit, so the new shield,
            // the flash and the screen shake are expected only when both hold.
            if (c.knocked_back && c.counted) {
                EXPECT_EQ(p->body.shield, 60);
                EXPECT_EQ(p->hiteffect, p->hiteffectmax);
                EXPECT_EQ(s.gs.screenshake, 2);
            }
        }
        // A bump leaves the player's hits alone but still brings the stage's copy up to date, so
        // its rows are compared as well.
        if (c.counted || c.enemy_damaged) {
            EXPECT_EQ(s.gs.stage.player_hits, c.hits_after);
        }
        EXPECT_EQ(s.world().count(game::kHumanDeadPlayer), c.body == Body::kCorpse ? 1 : 0);
        // The gun drops only with the ordinary corpse; an electrocuted player leaves none.
        EXPECT_EQ(s.world().count(game::kEnemyDroppedGun), c.body == Body::kCorpse ? 1 : 0);
        EXPECT_EQ(s.world().count(game::kPlayerElecDead), c.body == Body::kElectrocuted ? 1 : 0);
        EXPECT_EQ(s.world().count(game::kNextLife), dead ? 1 : 0);
        if (c.touch == Touch::kHarmlessEnemy || c.touch == Touch::kHarmfulEnemy) {
            // The partner is 4 away and the bystander over 300, so the nearest one is the enemy
            // that was touched. The cast holds because kTestEnemy is registered with TestEnemy.
            auto* e = static_cast<TestEnemy*>(s.world().nearest(kPlayerX, kFloorY, kTestEnemy));
            ASSERT_NE(e, nullptr);
            EXPECT_EQ(e->hits, c.enemy_damaged ? 2 : 3);
            EXPECT_EQ(e->stunned, c.enemy_damaged ? 30 : 0);
            if (c.enemy_damaged) {
                // Starts the cool-down that keeps the next bump from counting.
                EXPECT_EQ(p->body.can_melee, 10);
            }
            // A harmful touch that was taken alerts the enemy without hurting it.
            if (c.counted) {
                EXPECT_GT(e->player_alert, 0);
            }
        }
        if (c.touch == Touch::kBullet || c.touch == Touch::kBulletThatStays) {
            EXPECT_EQ(s.world().count(game::kLazerFire), c.bullet_gone ? 0 : 1);
        }
        for (int id : {kHit, kElecSfx, kDeath, kKnock})
            EXPECT_EQ(s.sounded(id), c.sounds.count(id) == 1) << "sound " << id;
    }
}

struct KnockCase {
    const char* name;
    Touch touch;
    double dx;             // where the partner is, from the player
    double bullet_hspeed;  // for bullets
    // 1 is right and -1 is left, the same signs as in `expect_xs`.
    double facing;
    double expect_xs;
};

// The first two rows share a facing and differ in side, so the side decides: a partner at +4 gives
// -1, one at -4 gives +1. A moving bullet passes on the sign of its speed, -2 giving -1. With
// speed 0 there is no sign to take, and facing 1 gives -1.
const KnockCase kKnockCases[] = {
    {"away from an enemy on the right", Touch::kHarmfulEnemy, 4, 0, 1, -1},
    {"away from an enemy on the left", Touch::kHarmfulEnemy, -4, 0, 1, 1},
    {"a bump throws away too", Touch::kHarmlessEnemy, -4, 0, -1, 1},
    {"away from a hazard on the right", Touch::kInstantDeath, 4, 0, -1, -1},
    {"with a bullet flying left", Touch::kBullet, 4, -2, 1, -1},
    {"with a bullet flying right", Touch::kBullet, -4, 2, 1, 1},
    {"backwards from a bullet falling straight", Touch::kBullet, 0, 0, 1, -1},
    {"backwards from an electric hazard", Touch::kElec, -4, 0, -1, 1},
};

TEST(PlayerDamage, KnockBackDirection) {
    for (const KnockCase& c : kKnockCases) {
        SCOPED_TRACE(c.name);
        DamageStage s;
        // No floor is needed, since no step runs and the player can't fall before the speeds are
        // read.
        game::Player* p = s.player();
        p->dir = c.facing;
        p->image_xscale = c.facing;
        s.enemy(400, 50);
        touch_player(s, *p, c.touch, c.dx, c.bullet_hspeed);
        EXPECT_EQ(p->body.mode, game::MODE_HIT);
        EXPECT_EQ(p->body.xs, c.expect_xs);
        EXPECT_EQ(p->body.ys, -1.5);
    }
}

// No step runs between the two contacts, so the cool-down set by the first is still whole at the
// second.
TEST(PlayerDamage, SecondBumpWithinTheCoolDownDoesNothing) {
    DamageStage s;
    game::Player* p = s.player();
    TestEnemy* e = s.enemy(kPlayerX + 4);
    e->hurt_player_on_collision = 0;
    game::player_hit_enemy(*p, *e);
    // Takes back the first knock-back, so that a second one would show as MODE_HIT.
    p->body.mode = game::MODE_WALK;
    game::player_hit_enemy(*p, *e);
    EXPECT_EQ(e->hits, 2);
    EXPECT_EQ(p->body.mode, game::MODE_WALK);
    EXPECT_EQ(p->hits, 3);
}

struct PackCase {
    double hits;
    double hits_after;
    bool pack_stays;
};

// Runs a real frame, so the pack is found by the world's own collision pass. At 4 hits the pack
// still heals one, to 5; at 5 it is neither used up nor heard.
TEST(PlayerDamage, HealthPacksHealUpToFive) {
    for (const PackCase& c : {PackCase{3, 4, false}, PackCase{4, 5, false}, PackCase{5, 5, true}}) {
        SCOPED_TRACE(c.hits);
        DamageStage s;
        s.floor();
        game::Player* p = s.player();
        p->hits = c.hits;
        s.world().create(game::kHealthPack2, kPlayerX, kFloorY);  // takes its own sprite
        s.step();
        EXPECT_EQ(p->hits, c.hits_after);
        EXPECT_EQ(s.gs.stage.player_hits, c.hits_after);
        EXPECT_EQ(s.world().count(game::kHealthPack2), c.pack_stays ? 1 : 0);
        EXPECT_EQ(s.sounded(game::SFX_HEALTH_PICKUP), !c.pack_stays);
    }
}

struct FallCase {
    const char* name;
    bool cleared;
    double lives;
    // Expected once the next life has had its time.
    double lives_after;
    bool delivered;
    bool game_over;
};

// The life is taken only while the stage is still being played: 3 becomes 2 and a dropship comes,
// 1 becomes 0 and the game ends. After the clear the lives stay as they were and no dropship
// arrives.
const FallCase kFallCases[] = {
    {"a fall costs a life and brings a new delivery", false, 3, 2, true, false},
    {"a fall on the last life ends the game", false, 1, 0, false, true},
    {"after the clear a fall costs no life", true, 3, 3, false, false},
    {"after the clear the last life is kept", true, 1, 1, false, false},
};

TEST(PlayerDamage, DeathByFalling) {
    for (const FallCase& c : kFallCases) {
        SCOPED_TRACE(c.name);
        DamageStage s;
        s.gs.stage.lives = c.lives;
        s.gs.stage.level_cleared = c.cleared ? 1 : 0;
        // Set beforehand, so that the game-over popup clearing it can be told from it never having
        // been set.
        s.gs.stage.showLives = 1;
        // Keeps the stage consistent with `level_cleared`: an enemy remains just in the rows that
        // aren't cleared.
        if (!c.cleared) s.enemy(400, 50);
        game::Player* p = s.player(kPlayerX, 250);
        p->body.mode = game::MODE_JUMP;
        int frames = 0;
        // The limit of 60 frames turns a player who never dies into a failed assertion below
        // instead of an endless loop.
        while (s.world().count(game::kPlayer) > 0 && frames < 60) {
            s.step();
            ++frames;
        }
        ASSERT_EQ(s.world().count(game::kPlayer), 0);
        EXPECT_EQ(s.gs.stage.hits_taken, 3);  // a fall counts as every hit left
        EXPECT_EQ(s.gs.stage.player_hits, 0);
        EXPECT_EQ(s.world().count(game::kExploder), 1);
        EXPECT_EQ(s.world().count(game::kNextLife), 1);
        // Gives the next life its time, counted from the end of the frame in which the player
        // died.
        s.step(90);
        EXPECT_EQ(s.gs.stage.lives, c.lives_after);
        EXPECT_EQ(s.world().count(game::kDropship), c.delivered ? 1 : 0);
        EXPECT_EQ(s.gs.stage.game_over, c.game_over ? 1 : 0);
        s.step(60);
        EXPECT_EQ(s.gs.stage.showLives, c.game_over ? 0 : 1);  // the game-over popup
    }
}

TEST(PlayerDamage, ExplodeScattersTwoBatchesOfGibs) {
    DamageStage s;
    rt::Instance* at = s.thing(game::kThing, 200, 100);
    // Takes a plain instance, not a player. The offsets are measured from its y of 100: gibs start
    // 4 below, at 104, and the explosion sits 12 above, at 88.
    game::player_explode(*at);
    int first = 0, second = 0;
    for (rt::Instance* f : s.world().all(game::kFragment)) {
        // Fragments with another sprite are not the player's gibs and must not enter the counts.
        if (f->sprite_index != s.sprite(game::kSprPlayerFrag)) continue;
        EXPECT_EQ(f->y, 104);
        // A gib must not animate, or its `image_index` would drift away from the frame that marks
        // its batch.
        EXPECT_EQ(f->image_speed, 0);
        EXPECT_GE(f->direction(), 30);
        EXPECT_LT(f->direction(), 150);
        if (f->image_index == 0) {
            ++first;
            // The speed ranges of the batches don't overlap: 3 up to 4 for frame 0, 2 up to 2.75
            // for the other. The upper ends are excluded.
            EXPECT_GE(f->speed(), 3);
            EXPECT_LT(f->speed(), 4);
        } else {
            ++second;
            EXPECT_GE(f->speed(), 2);
            EXPECT_LT(f->speed(), 2.75);
        }
    }
    EXPECT_EQ(first, 10);
    EXPECT_EQ(second, 10);
    rt::Instance* ex = s.world().first(game::kExploder);
    ASSERT_NE(ex, nullptr);
    EXPECT_EQ(ex->y, 88);
}

struct DoubleCase {
    const char* name;
    Touch first, second;
};

// The second touch reaches a player who is already dead but whose instance is still there, since
// no step has run. Each handler has to notice this itself, whatever kind of touch came first.
TEST(PlayerDamage, TwoLethalTouchesInOneFrameCostOneLife) {
    const DoubleCase cases[] = {
        {"two instant-death hazards", Touch::kInstantDeath, Touch::kInstantDeath},
        {"an electric hazard, then a bullet", Touch::kElec, Touch::kBullet},
        {"a bullet, then an electric hazard", Touch::kBullet, Touch::kElec},
        {"an enemy, then a hazard", Touch::kHarmfulEnemy, Touch::kInstantDeath},
    };
    for (const DoubleCase& c : cases) {
        SCOPED_TRACE(c.name);
        DamageStage s;
        s.enemy(400, 50);
        game::Player* p = s.player();
        p->hits = 1;
        touch_player(s, *p, c.first);
        touch_player(s, *p, c.second);
        // Must report that nothing was hit, so a shot can't count against a player who died
        // earlier in the frame.
        EXPECT_FALSE(game::player_hit_dir(*p, 1));  // a hitscan shot later in the frame
        EXPECT_EQ(s.gs.stage.hits_taken, 1);
        EXPECT_EQ(s.world().count(game::kNextLife), 1);
        // The sum is checked because the kind of body depends on which touch came first; there
        // must be one in total.
        EXPECT_EQ(s.world().count(game::kHumanDeadPlayer) + s.world().count(game::kPlayerElecDead),
                  1);
        // One step more than in the fall test, where the death itself happened inside a step. The
        // stage starts with 3 lives, so a second death would show as 1 instead of 2.
        s.step(91);
        EXPECT_EQ(s.gs.stage.lives, 2);
    }
}

// The same rule through the world's own collision pass. The hazards are 8 wide and centred on 98,
// 100 and 102, so all three cover the player's x in the same frame, and the player has a single
// hit left.
TEST(PlayerDamage, OverlappingHazardsInARealFrameCostOneLife) {
    DamageStage s;
    s.floor();
    s.enemy(400, 50);
    game::Player* p = s.player();
    p->hits = 1;
    s.thing(game::kInstantDeathHazard, kPlayerX);
    s.thing(game::kInstantDeathHazard, kPlayerX + 2);
    s.thing(game::kElecHazard, kPlayerX - 2);
    s.step();
    EXPECT_EQ(s.world().count(game::kPlayer), 0);
    EXPECT_EQ(s.gs.stage.hits_taken, 1);
    EXPECT_EQ(s.world().count(game::kNextLife), 1);
}

}  // namespace
