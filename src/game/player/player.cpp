/*
 * Runs the player on foot. Each step first publishes the position, hits and ladder state to the
 * stage, then passes the body to human_step, which calls back into the same object for the
 * intents, the clear pose, the shot and the fall out of the room. The intents come from the held
 * inputs and are copied to the world's PlayerIntents as well as to the body. The stage's
 * level_cleared silences the controls, and the pose at the clear throws off the hat if one is
 * worn.
 */
#include "game/player/player.hpp"

#include <unordered_map>

#include "game/combat/outline.hpp"
#include "game/combat/player_damage.hpp"
#include "game/combat/player_gun.hpp"
#include "game/enemies/enemy_base.hpp"
#include "game/framework/inputs.hpp"
#include "game/framework/state.hpp"
#include "game/kind_table.hpp"
#include "game/kinds.hpp"
#include "game/player/dropship.hpp"
#include "runtime/graphics.hpp"

namespace game {

namespace {

bool player_on_teleport_pad(Player& p);
void player_fire(Player& p);

// Contacts act only for a player still in play: one that an earlier contact of the same
// frame took out of play touches nothing more.
void player_hit_checkpoint(Player& self, rt::Instance& checkpoint) {
    if (self.destroyed()) return;
    set_checkpoint_on(self.world(), checkpoint);
}

}  // namespace

// Null and an instance of another class both come out as nullptr, so callers need only one test.
PlayerTarget* as_player_target(rt::Instance* inst) {
    return dynamic_cast<PlayerTarget*>(inst);
}

Player* as_player_on_foot(rt::Instance* inst) {
    // The kind test is what makes the static_cast below valid. A craft found as the player fails
    // it and gives nullptr.
    if (!inst || !inst->world().kinds().descends(inst->kind, kPlayer)) return nullptr;
    return static_cast<Player*>(inst);
}

PlayerTarget* find_player_target(rt::World& world) {
    return as_player_target(world.first(kPlayer));
}

Player* find_player_on_foot(rt::World& world) {
    return as_player_on_foot(world.first(kPlayer));
}

PlayerIntents& player_intents(rt::World& world) {
    return state(world).intents;
}

void Player::on_create() {
    player_init(*this);
}

void Player::on_step() {
    // Comes before human_step so that play_x and play_y hold the position before this frame's
    // move.
    player_step(*this);
    human_step(*this, body, *this);
}

void Player::on_draw() {
    draw_outline(*this, hiteffect);
    player_draw_hat(*this);
}

void Player::control(HumanBody&) {
    // Must run first: at the clear it zeroes every intent, and would wipe the jump set below. The
    // copy in player_intents keeps its 0.
    player_control(*this);
    // At the clear a climbing player lets go of the ladder (a jump still held keeps it on).
    if (state(world()).stage.level_cleared == 1 && body.mode == MODE_CLIMB) body.jump = 1;
}

bool Player::level_clear_pose() {
    // A body in the air, on a ladder or knocked back refuses the pose, so its normal frame goes on
    // until it is back in MODE_WALK.
    if (body.mode != MODE_WALK) return false;
    sprite_index = body.levelclear;
    image_speed = body.img_spd_clear;
    hiteffect = 0;
    if (body.hatspr != rt::kNone) {
        rt::World& w = world();
        if (rt::Instance* hat = w.create(kEnemyDroppedGun, x, y - kHatRise)) {
            hat->sprite_index = body.hatspr;
            // The two directions lean 20 degrees either side of 90, and the gravity below comes to
            // 0.15 * 0.5 = 0.075.
            hat->set_motion(w.effects_random().choose({kHatDirRight, kHatDirLeft}), kHatSpeed);
            hat->gravity = body.grav * kHatGravityShare;
        }
        // The pose is taken again on each frame of the clear, so forgetting the sprite is what
        // limits the throw to one hat. It also stops player_draw_hat from drawing the worn one,
        // even when create returned nothing.
        body.hatspr = rt::kNone;
    }
    return true;
}

void Player::fell_below_room() {
    player_off_bottom(*this);
}

void Player::fire_shot() {
    player_fire(*this);
}

void player_init(Player& p) {
    rt::World& w = p.world();
    GameState& gs = state(w);
    const rt::SpriteRegistry& sprites = w.sprites();
    auto spr = [&sprites](const char* name) { return sprites.find(name); };

    p.body.player = true;
    p.body.maxclimb = kPlayerClimb;
    p.body.img_spd = kPlayerAnimSpeed;
    p.body.standspr = spr(kSprPlayerStand);
    p.body.runspr = spr(kSprPlayerRun);
    p.body.duckspr = spr(kSprPlayerDuck);
    p.body.firespr = spr(kSprPlayerStandFire);
    p.body.duckfirespr = spr(kSprPlayerDuckFire);
    p.body.firediagupspr = spr(kSprPlayerFireDiagUp);
    p.body.fireupspr = spr(kSprPlayerFireUp);
    p.body.jumpfire = spr(kSprPlayerJumpFire);
    p.body.climbspr = spr(kSprPlayerClimb);
    p.body.ladfirespr = spr(kSprPlayerLadderFire);
    p.body.hitspr = spr(kSprPlayerHit);
    p.body.levelclear = spr(kSprPlayerLevelClear);
    p.body.img_spd_clear = kPlayerClearAnimSpeed;
    p.body.dropgunspr = spr(kSprPlayerDropGun);
    p.fragspr = spr(kSprPlayerFrag);

    // Fills in the masks, the dust and the default thrown gun, so it has to precede the overrides
    // below: run later, it could replace the player's own dropped_gun_spr with a soldier's.
    human_init(p, p.body);

    p.body.grav = kPlayerGrav;
    p.body.jumpspeed = kPlayerJumpSpeed;
    p.body.maxrun = kPlayerRun;
    p.body.falljumpmax = kPlayerLateJump;
    p.body.run_effect = true;
    p.body.climbstopspr = spr(kSprPlayerClimbStop);
    p.melee_spr = spr(kSprPlayerMelee);
    p.body.dropped_gun_spr = spr(kSprPlayerDroppedGun);
    p.body.hatspr = gs.sw.season_xmas ? spr(kSprPlayerHatXmas) : rt::kNone;

    p.hits = gs.PLAYER_TOTAL_HITS;
    p.is_vehicle = 0;
    p.hiteffect = 0;
    p.hiteffectmax = kPlayerHitFlash;
    p.canfire = kPlayerFirstShot;
    p.firerate = kPlayerFireRate;
    p.canteleport = 1;
    p.jumpfirehelp = 1;
    p.firejumphold = 0;
    p.shield_blink_curr = 0;
    p.shield_blink_max = kShieldBlinkPeriod;
    p.sprite_index = p.body.standspr;
    p.image_speed = 0;

    // The stage keeps its own copy of the hits. Setting it here makes it right before the first
    // player_step; code that changes hits right after the create must update both.
    gs.stage.player_hits = p.hits;
    gs.stage.showLives = 1;
}

void player_step(Player& p) {
    rt::World& w = p.world();
    StageState& st = state(w).stage;
    st.play_x = p.x;
    st.play_y = p.y;
    // The marker is looked up by handle each frame, and a room without one simply skips the copy.
    if (rt::Instance* marker = w.find(st.follow_player)) {
        marker->x = p.x;
        marker->y = p.y;
    }
    st.play_in_veh = 0;
    st.player_hits = p.hits;
    st.play_ladder = p.body.mode == MODE_CLIMB ? 1 : 0;
    if (p.hiteffect > 0) p.hiteffect -= 1;
    // Here the flag is only raised, never lowered. A hero who arrived with 0 keeps it while
    // overlapping any pad, which stops the arrival pad from sending it straight back.
    if (!player_on_teleport_pad(p)) p.canteleport = 1;
    player_set_shield_effect(p.hiteffect, p.body.shield, p.shield_blink, p.shield_blink_curr,
                             p.shield_blink_max);
}

void player_control(rt::World& world, double& lr, double& ud, double& fire, double& jump,
                    double jumpfirehelp, double& firejumphold) {
    lr = ud = fire = jump = 0;
    if (input_left(world)) lr = -1;
    if (input_right(world)) lr = 1;
    if (input_up(world)) ud = -1;
    if (input_down(world)) ud = 1;
    if (input_fire(world, false) && firejumphold == 0) fire = 1;
    if (input_jump(world, false)) jump = 1;
    input_reset_room(world);
    // With both held, the first frame reads fire 1, sets firejumphold to 1 and drops the shot. On
    // the next, firejumphold blocks the read, so fire is 0 and the hold clears; the two frames
    // then alternate, silent throughout. If jump is let go after a frame that set the hold, fire
    // stays 0 for one more frame; after a frame that cleared it, fire returns at once.
    if (jumpfirehelp == 1) {
        if (fire == 0) firejumphold = 0;
        if (jump == 1 && fire == 1) {
            firejumphold = 1;
            fire = 0;
        }
    }
    StageState& st = state(world).stage;
    // Done before the copies below, so readers of player_intents and play_dir see the zeros too.
    if (st.level_cleared == 1) lr = ud = fire = jump = 0;
    PlayerIntents& out = player_intents(world);
    out.lr = lr;
    out.ud = ud;
    out.fire = fire;
    out.jump = jump;
    st.play_dir = lr;
}

void player_control(Player& p) {
    player_control(p.world(), p.body.lr, p.body.ud, p.body.fire, p.body.jump, p.jumpfirehelp,
                   p.firejumphold);
}

double player_set_shield_effect(double& hiteffect, double shield, double& shield_blink,
                                double& shield_blink_curr, double shield_blink_max) {
    // Takes the value from before this call's toggle, so a change shows one frame later. With
    // period 10 and the counter at 0, the first shielded frame shows 0 and sets the blink to 2,
    // frames 2 to 11 show 2, and the next ten show 0.
    hiteffect = shield_blink;
    if (shield < 1) {
        // The counter is left where it stopped, so the next shield begins with whatever remained
        // of that half.
        hiteffect = 0;
        shield_blink = 0;
        return 0;
    }
    shield_blink_curr -= 1;
    if (shield_blink_curr < 1) {
        shield_blink_curr = shield_blink_max;
        shield_blink = shield_blink == 0 ? kShieldBlinkOn : 0;
    }
    return 0;
}

void player_draw_hat(Player& p) {
    if (p.body.hatspr == rt::kNone) return;
    rt::Graphics* g = p.world().graphics();
    if (!g) return;
    // In these two poses the hat moves one pixel against the facing: at image_xscale 1, dx is -1.
    // The kNone tests keep an unset pose from matching an unset sprite_index.
    const bool gun_forward =
        (p.body.firespr != rt::kNone && p.sprite_index == p.body.firespr) ||
        (p.body.duckfirespr != rt::kNone && p.sprite_index == p.body.duckfirespr);
    const double dx = gun_forward ? -p.image_xscale : 0;
    // Ducking is read from the collision mask, so one test covers ducking with and without firing.
    const double dy =
        p.body.mask_duck != rt::kNone && p.mask_index == p.body.mask_duck ? kHatDuckDrop : 0;
    g->draw_sprite_ext(p.body.hatspr, 0, p.x + dx, p.y - kHatRise + dy, p.image_xscale, 1, 0,
                       rt::kWhite, 1);
}

void register_player_kinds(rt::KindRegistry& kinds) {
    // This binding is what lets code elsewhere cast a created kPlayer instance to Player.
    bind<Player>(kinds, kPlayer);
    kinds.collision<Player, rt::Instance>(kPlayer, kCheckpoint, &player_hit_checkpoint);
}

namespace {

// Whether the hero stands on (overlaps) any pad.
bool player_on_teleport_pad(Player& p) {
    return p.world().place_meeting(p, p.x, p.y, kTeleportBase);
}

// The player's shot.
void player_fire(Player& p) {
    player_gun_fire(p);
}

}  // namespace

}  // namespace game
