#include "game/enemies/riflemen.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/combat/bullets.hpp"
#include "game/combat/player_gun.hpp"
#include "game/framework/sound.hpp"
#include "game/framework/state.hpp"
#include "game/framework/util.hpp"
#include "game/kind_table.hpp"
#include "game/kinds.hpp"
#include "game/player/humanoid.hpp"
#include "game/player/player.hpp"
#include "runtime/world.hpp"

namespace game {

namespace {

// The bullets' burst fragments: embers and sparks.
constexpr rt::SpriteId kRifleDebris1 = 23, kRifleDebris2 = 22;

// One rifleman kind: its numbers and the names of its poses (`<prefix>run`, `<prefix>stand`,
// ...; `fire` names a firing pose of its own, else the prefix's).
struct RifleRow {
    rt::KindId kind;
    SoldierFamily family;
    double hits, bulletspeed, bulletbatch, bulletbatch_easy, bulletbatchdiffmax, canfiremax;
    double firestandoffy;
    const char* prefix;
    const char* fire;
};
constexpr double kOfficerHits = 20;
constexpr RifleRow kRifleRows[] = {
    {kEnemy3, SoldierFamily::kYellow, 3, 1.75, 3, 3, 10, 45, 0, "spr_enemy3_", nullptr},
    {kEnemy3a, SoldierFamily::kYellow, 3, 1.85, 4, 4, 10, 45, 1, "spr_enemy3_", "spr_enemy3a_fire"},
    {kEnemy5, SoldierFamily::kYellow, 3, 2, 3, 3, 6, 45, 0, "spr_enemy5_", nullptr},
    {kEnemy5a, SoldierFamily::kYellow, 3, 2.1, 4, 4, 6, 45, 1, "spr_enemy5_", "spr_enemy5a_fire"},
    {kEnemyOfficer, SoldierFamily::kYellow, kOfficerHits, 2, 4, 3, 10, 90, 0, "spr_enemy_officer_",
     nullptr},
    {kEnemy4, SoldierFamily::kRed, 3, 1.9, 4, 4, 5, 60, 0, "spr_enemy4_", nullptr},
};

// The red soldier's ladder and jump chances (100 minus the percent it goes) and its pointer.
constexpr double kEnemy4LadderChance = 33, kEnemy4LadderAway = 80, kEnemy4JumpHit = 100;
constexpr double kEnemy4Pointer = 3;

const RifleRow* rifle_row(rt::KindId kind) {
    for (const RifleRow& r : kRifleRows)
        if (r.kind == kind) return &r;
    return nullptr;
}

void face(HumanEnemy& e, double dir) {
    e.dir = dir;
    e.image_xscale = dir;
}

// Turns back at a wall or an edge, as the patrol does: a quick turn counts toward the stuck rule.
void turn_back(HumanEnemy& e, const rt::Instance* wall) {
    face(e, -e.dir);
    if (e.lastWall > 0) e.consWall += 1;
    e.lastWall = kQuickTurn;
    if (wall) e.lastWallX = wall->x;
}

// True when a spacer of another shooter touches the enemy: its own alone never holds a shot.
bool foreign_spacer_touching(HumanEnemy& e) {
    for (rt::Instance* s : e.world().instance_place_list(e, e.x, e.y, kBulletSpacer))
        if (static_cast<BulletSpacer*>(s)->parent_id != e.id) return true;
    return false;
}

// The height a burst shot leaves at, by the pose the shooter shows.
double shot_y(const HumanEnemy& e) {
    if (shows(e, e.body.ladfirespr)) return e.y - kLadderShotLift;
    double y = e.y - kShotLift;
    if (shows(e, e.body.duckfirespr))
        y += kDuckShotDrop;
    else
        y += e.firestandoffy;
    return y;
}

// Turns an aimed shot toward the player within fire_angle of its heading.
void aim_shot(HumanEnemy& e, LazerFire& b) {
    rt::World& w = e.world();
    const StageState& st = state(w).stage;
    const double fa = e.fire_angle;
    const double t = rt::point_direction(e.x, e.y, st.play_x, st.play_y) +
                     w.random().random(2 * kFireAngleJitter) - kFireAngleJitter;
    if (b.direction() == 180) {
        b.set_direction(std::clamp(t, 180 - fa, 180 + fa));
    } else if (t < 180) {
        b.set_direction(std::clamp(t, 0.0, fa));
    } else {
        b.set_direction(std::clamp(t, 360 - fa, 360.0));
    }
}

// One shot of a running burst, and the burst's end after its last.
void burst_shot(HumanEnemy& e) {
    rt::World& w = e.world();
    if (e.body.firespranim == 1) e.body.firespranimi = e.body.firesprmax;
    // Bursts are silent: the sound entry has no sound.
    play_sfx(e, SFX_BATCH_FIRE, SFX_NO_SOUND);
    if (e.bulletbatchleft == e.bulletbatch) {
        enemy3_fire(e);
        e.turn = kFirstShotTurn;
    }
    const double by = shot_y(e);
    if (auto* b = w.create_as<LazerFire>(kLazerFire, e.x + e.dir * kShotLead, by)) {
        b->sprite_index = e.bulletspr;
        b->trail = e.bullettrail;
        b->debris1 = e.bulletdebris1;
        b->debris2 = e.bulletdebris2;
        b->depth = e.depth;
        if (auto* sp = w.create_as<BulletSpacer>(kBulletSpacer, b->x, b->y)) {
            sp->parent_id = e.id;
            sp->visible = false;
            b->mySpacer = sp->id;
        }
        b->set_motion(e.dir > 0 ? 0 : 180, e.bulletspeed);
        b->image_xscale = e.dir;
        if (e.mortar == 1) {
            b->set_direction(b->direction() +
                             (e.mortarang + w.random().random(e.mortarangrand)) * e.dir);
            b->gravity = kLobGravity;
        } else if (e.accel_bullets == 1) {
            b->speed_max = b->speed() * kAccelTop;
            b->set_speed(b->speed() * kAccelStart);
            b->speed_accel = (b->speed_max - b->speed()) / kAccelFrames;
        }
        if (e.fire_angle != 0) aim_shot(e, *b);
    }
    e.bulletbatchleft -= 1;
    if (e.bulletbatchleft <= 0) {
        e.canfire = e.canfiremax;
        e.body.pause = kBurstEndPause;
        e.bulletbatchleft = e.bulletbatch;
        e.body.batchfiring = 0;
        e.turn = kBurstEndTurn;
        if (e.body.duck == 1) e.body.duckpause = kBurstEndDuckHold;
        if (e.fire_climb_follow != 0 && w.random().random(100) < e.fire_climb_follow) {
            const double up = state(w).stage.play_y < e.y ? -1 : 1;
            e.body.ud = up;
            e.ud_move = up;
        }
    }
    e.bulletbatchdiff = e.bulletbatchdiffmax;
    if (e.mortar != 1) {
        if (rt::Instance* flash = w.create(kEffGunblaze, e.x + e.dir * kFlashLead, by)) {
            flash->sprite_index = w.sprites().find(kSprGunflash);
            flash->image_xscale = e.dir;
        }
    }
}

// The jump a chasing walker takes this frame: a marker's, else the one after a hit; 0 none.
double chase_jump(HumanEnemy& e) {
    rt::World& w = e.world();
    const double play_x = state(w).stage.play_x;
    double side = 0;
    if (auto* m = static_cast<AIJump*>(w.instance_place(e, e.x, e.y, kAIJump))) {
        if (e.x > m->x + kMarkerLo && e.x < m->x + kMarkerHi && e.jump_collide == 0) {
            e.jump_collide = 1;
            if (m->dir == e.dir && w.random().random(100) < m->perc) side = m->dir;
        }
    } else {
        e.jump_collide = 0;
    }
    const bool away = (side < 0 && play_x > e.x) || (side > 0 && play_x < e.x);
    if (away && w.random().random(100) < kAwayJumpDrop) side = 0;
    // Any solid ahead will do, a floor of walls as well as a platform.
    if (side == 0 && e.justhit > 0) {
        e.justhit = 0;
        if (w.random().random(100) < 100 - e.jump_hit_chance &&
            w.place_meeting(e, e.x + kHitJumpAhead * e.dir, e.y + kHitJumpProbe, kAllPlatWalls))
            side = e.dir;
    }
    return side;
}

// The ladder check: up or down, toward or away from the player, by the walker's chances.
void ladder_choice(HumanEnemy& e) {
    rt::World& w = e.world();
    const StageState& st = state(w).stage;
    const bool up = w.position_meeting(e.x, e.y - kLadderUp, kLadder);
    const bool down = w.position_meeting(e.x, e.y + kLadderDown, kLadder);
    if ((up || down) && find_player_target(w)) {
        rt::Random& r = w.random();
        double choice = 0;
        if (up && st.play_y < e.y && r.random(100) < 100 - e.ladder_chance)
            choice = -1;
        else if (down && st.play_y > e.y && r.random(100) < 100 - e.ladder_chance)
            choice = 1;
        if (up && st.play_y >= e.y && r.random(100) < 100 - e.ladder_chance_awayfromplayer)
            choice = -1;
        else if (down && st.play_y <= e.y && r.random(100) < 100 - e.ladder_chance_awayfromplayer)
            choice = 1;
        if (choice != 0) {
            e.ud_move = choice;
            face(e, st.play_x > e.x ? 1 : -1);
        }
    }
    e.body.checkladder = kLadderCheckGap;
}

}  // namespace

void create_fire_block(HumanEnemy& e) {
    if (!e.body.do_fire_block || e.body.myFireBlock != rt::kNoone) return;
    if (rt::Instance* block = e.world().create(kFireBlock, e.x, e.y)) {
        block->visible = false;
        e.body.myFireBlock = own_part(e, block->id);
    }
}

void enemy3_fire(HumanEnemy& e) {
    rt::World& w = e.world();
    if (e.body.firespranim == 1) e.body.firespranimi = e.body.firesprmax;
    if (PlayerTarget* p = find_player_target(w)) {
        const Player* foot = as_player_on_foot(p);
        const bool ducked =
            foot && (shows(*foot, foot->body.duckspr) || shows(*foot, foot->body.duckfirespr));
        const bool random_duck = e.canrandomduck == 1 && w.random().random(100) < kRandomDuckChance;
        e.body.duck = e.canduck == 1 && (ducked || p->y > e.y || random_duck);
        face(e, p->x > e.x ? 1 : -1);
    } else {
        e.body.duck = false;
    }
    e.sprite_index = e.body.duck == 1 ? e.body.duckfirespr : e.body.firespr;
}

void enemy_batch_firing(HumanEnemy& e) {
    if (e.ETYPE != SoldierFamily::kYellow && e.ETYPE != SoldierFamily::kRed) return;
    rt::World& w = e.world();
    const PublishedView& view = state(w).view;
    if (e.alert > 0 && e.body.batchfiring == 0) {
        e.alert -= 1;
        const double muzzle_y = e.y - (e.mortar == 1 ? kLobMuzzleLift : 0);
        if (e.canfire <= 0 && (e.body.mode == MODE_WALK || e.body.mode == MODE_CLIMB) &&
            !w.place_meeting(e, e.x, e.y, kFireBlock) && find_player_target(w) &&
            !w.place_meeting(e, e.x + e.dir * kMuzzleTest, muzzle_y, kAllPlatWalls)) {
            e.body.batchfiring = 1;
            create_fire_block(e);
        }
    }
    if (e.x >= view.VIEW_L && e.x <= view.VIEW_R && e.body.batchfiring == 1) {
        e.body.enfiring = kBurstEnfiring;
        if (e.bulletbatchdiff > 0) {
            e.bulletbatchdiff -= 1;
        } else if (!foreign_spacer_touching(e)) {
            burst_shot(e);
        }
    }
    if (e.alert <= 0 || e.canfire > 0) {
        e.body.enfiring = 0;
        e.bulletbatchleft = e.bulletbatch;
        e.bulletbatchdiff = 0;
        e.body.batchfiring = 0;
    }
}

void enemy4_control(HumanEnemy& e) {
    rt::World& w = e.world();
    HumanBody& b = e.body;
    const StageState& st = state(w).stage;
    count_down(e.alerted);
    if (e.alert == 0) b.enfiring = 0;
    if (e.alert > 0) e.alerted = kChaseFrames;
    if (e.canwalk == 1) {
        const bool chasing = e.alerted > 0;
        b.maxrun = chasing ? e.runspd : e.walkspd;
        b.runspr = chasing ? b._runspr : e._walkspr;
        b.climbspdmult = chasing ? 1 : kCalmClimb;
    }
    if (b.mode == MODE_REST && e.alert > 0) b.mode = MODE_WALK;
    if (b.mode == MODE_REST) {
        if (!e.rest_frame_set) {
            e.rest_frame_set = true;
            e.image_index = std::floor(w.effects_random().random(kRestFrames));
        }
        return;
    }
    if (b.mode == MODE_HIT) return;
    // Falling for the first time without a jump of its own (pushed off, dropped): it steers to
    // a random side. A jump of its own has already set amjumping and cleared resting.
    if (b.mode == MODE_JUMP && e.resting == 1 && e.amjumping == 0) {
        e.resting = 0;
        b.jump = 1;
        face(e, w.random().random(1) < 0.5 ? -1 : 1);
        e.amjumping = e.dir;
    }
    if (e.armed == 1) enemy_batch_firing(e);
    if (b.mode == MODE_WALK) e.amjumping = 0;
    if (b.mode == MODE_CLIMB) {
        if (st.play_x < e.x) face(e, -1);
        if (st.play_x > e.x) face(e, 1);
    }
    if (b.mode == MODE_WALK && e.alerted > 0) {
        const double side = chase_jump(e);
        if (side != 0) {
            b.jump = 1;
            e.amjumping = side;
            e.resting = 0;
            face(e, side);
        }
    }
    if (b.mode != MODE_WALK && e.amjumping != 0) {
        b.jump = 1;
        b.lr = e.amjumping;
    }
    if (b.mode != MODE_CLIMB) {
        // Walls turn it, and so does the end of whatever it walks on, walls or platforms.
        rt::Instance* wall = w.instance_place(e, e.x + e.dir * kRedWallAhead, e.y, kWallParent);
        const bool ledge =
            !w.place_meeting(e, e.x + e.dir * kWallAhead, e.y + kLedgeDepth, kAllPlatWalls) &&
            e.amjumping == 0 && b.jump == 0;
        if (wall || ledge) turn_back(e, wall);
        if (e.x < kRoomEdgeTurn) face(e, 1);
        if (e.x > w.room_width - kRoomEdgeTurn) face(e, -1);
    }
    if (b.checkladder <= 0 && b.mode != MODE_CLIMB) ladder_choice(e);
    count_down(b.checkladder);
    if (b.enfiring <= 0) {
        b.lr = b.mode == MODE_CLIMB ? 0 : e.dir;
        // Down at a ladder's foot, on the floor of walls it ends on (it climbs through
        // platforms): the climb is over, so it steps off along its facing instead of pressing
        // into the floor for good.
        if (b.mode == MODE_CLIMB && e.ud_move > 0 &&
            w.place_meeting(e, e.x, e.y + kLadderFootProbe, kWallParent)) {
            e.ud_move = 0;
            b.lr = e.dir;
        }
        b.ud = e.ud_move;
    }
    if (e.justhit == kFaceOnHit) face(e, st.play_x > e.x ? 1 : -1);
}

// --- The kinds -----------------------------------------------------------------------------

void Rifleman::on_create() {
    rt::World& w = world();
    const rt::SpriteRegistry& s = w.sprites();
    const RifleRow& row = *rifle_row(kind);
    const double placed_xscale = image_xscale;
    en_human_init(*this);
    ETYPE = row.family;
    canrandomduck = false;
    bulletspr = s.find(kSprRifleBullet);
    bullettrail = rt::kNone;
    bulletdebris1 = kRifleDebris1;
    bulletdebris2 = kRifleDebris2;
    hits = row.hits;
    bulletspeed = row.bulletspeed;
    const bool easy = std::lround(state(w).opt.opt_skill) <= 0;
    bulletbatch = easy ? row.bulletbatch_easy : row.bulletbatch;
    bulletbatchdiffmax = row.bulletbatchdiffmax;
    canfiremax = row.canfiremax;
    firestandoffy = row.firestandoffy;
    bulletbatchdiff = 0;
    bulletbatchleft = bulletbatch;
    canfire = 0;
    hurt_player_on_collision = 0;
    // The poses: the kind's own, the sniper's where it has none.
    const std::string p = row.prefix;
    body.runspr = sprite_or(s, p + "run", body.runspr);
    body.standspr = sprite_or(s, p + "stand", body.standspr);
    body.climbspr = sprite_or(s, p + "climb", body.climbspr);
    body.duckspr = sprite_or(s, p + "duck", body.duckspr);
    body.ladfirespr = sprite_or(s, p + "ladder_fire", body.ladfirespr);
    body.duckfirespr = sprite_or(s, p + "duck_fire", body.duckfirespr);
    body.firespr = sprite_or(s, row.fire ? row.fire : p + "fire", body.firespr);
    fragspr = sprite_or(s, p + "dead", fragspr);
    body.hitspr = sprite_or(s, p + "hit", body.hitspr);
    body.dropinspr = sprite_or(s, p + "dropin", body.dropinspr);
    body.restspr = sprite_or(s, p + "rest", body.restspr);
    body._runspr = body.runspr;
    if (kind == kEnemyOfficer) {
        lifebar = 1;
        hitrecoil = false;
        body.dropped_gun_spr = sprite_or(s, kSprOfficerGun, body.dropped_gun_spr);
    }
    if (kind == kEnemy4) {
        body.maxrun = kEnemy4Run;
        pointer = kEnemy4Pointer;
        resting = 1;
        ladder_chance = kEnemy4LadderChance;
        ladder_chance_awayfromplayer = kEnemy4LadderAway;
        jump_hit_chance = kEnemy4JumpHit;
        body.do_fire_block = true;
        canwalk = 1;
        walkspd = kEnemy4Walk;
        runspd = kEnemy4Run;
        _walkspr = sprite_or(s, kSprEnemy4Walk, body.runspr);
        alerted = 0;
        body.climbspdmult = kCalmClimb;
        accel_bullets = 1;
        // It keeps the facing it was placed with.
        face(*this, placed_xscale < 0 ? -1 : 1);
    }
    sprite_index = body.standspr;
}

void register_rifleman_kinds(rt::KindRegistry& kinds) {
    for (const RifleRow& row : kRifleRows) {
        bind<Rifleman>(kinds, row.kind);
        add_humanoid_settings(kinds, row.kind);
    }
    bind<BulletSpacer>(kinds, kBulletSpacer);
    bind<FireBlock>(kinds, kFireBlock);
}

}  // namespace game
