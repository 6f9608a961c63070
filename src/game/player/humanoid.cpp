#include "game/player/humanoid.hpp"

#include <algorithm>
#include <cmath>

#include "game/framework/sound.hpp"
#include "game/framework/state.hpp"
#include "game/kinds.hpp"
#include "game/stage/solids.hpp"
#include "runtime/world.hpp"

namespace game {

namespace {

void count_down(double& counter) {
    if (counter > 0) counter -= 1;
}

// True when the body shows `spr` (never for a pose it does not have).
bool shows(const Humanoid& h, rt::SpriteId spr) {
    return spr != rt::kNone && h.sprite_index == spr;
}

// How far a solid travels sideways this frame (0 for anything that is not a solid).
double solid_moving(rt::World& w, const rt::Instance* s) {
    if (!s || !w.kinds().descends(s->kind, kAllPlatWalls)) return 0;
    return static_cast<const Solid*>(s)->moving;
}

// The first instance of `kind` under the body's mask at (x, y) whose top lies no more than
// `tolerance` above the feet (y <= its y + tolerance), in creation order; nullptr for none.
rt::Instance* top_under(Humanoid& h, double x, double y, rt::KindId kind, double tolerance) {
    for (rt::Instance* s : h.world().instance_place_list(h, x, y, kind))
        if (h.y <= s->y + tolerance) return s;
    return nullptr;
}

// What the body stands on before this frame's move: a platform whose top the feet have not
// sunk more than the tolerance below, else such a wall.
rt::Instance* ground_under(Humanoid& h) {
    const double probe = h.y + kGroundProbe;
    const double tolerance = h.ys + kGroundTolerance;
    if (rt::Instance* p = top_under(h, h.x, probe, kPlatformBase, tolerance)) return p;
    return top_under(h, h.x, probe, kWallParent, tolerance);
}

void make_dust(Humanoid& h, rt::SpriteId dust) {
    h.run_effect_can = kDustGap;
    rt::Instance* puff = h.world().create(kThingEndAnimation, h.x, h.y - kDustRise);
    if (!puff) return;
    puff->sprite_index = dust;
    puff->image_index = 0;
    puff->image_xscale = -h.dir;
}

void leave_ladder(Humanoid& h, const rt::Instance* plat) {
    h.mode = MODE_WALK;
    h.xs = h.ys = 0;
    h.checkladder = kCheckLadderMax;
    if (plat) h.y = plat->y;
}

// Steps 13 and 14: off a ladder, and onto one.
void ladders(Humanoid& h, const rt::Instance* plat, const rt::Instance* plat1,
             const rt::Instance* plat2) {
    rt::World& w = h.world();
    if (h.mode == MODE_CLIMB) {
        if (!w.place_meeting(h, h.x, h.y, kLadder) ||
            !w.place_meeting(h, h.x, h.y + kLadderBelow + h.ud, kLadder))
            leave_ladder(h, plat);
        if (h.mode == MODE_CLIMB && h.lr != 0 && h.autoalign == 0) {
            const rt::Instance* to = plat ? plat : (plat2 ? plat2 : plat1);
            if (to) {
                leave_ladder(h, to);
                h.autoalign = kAutoAlignFrames;
            }
        }
    }
    if ((h.mode == MODE_WALK || h.mode == MODE_JUMP) && h.fire == 0 && h.ud != 0 &&
        h.autoalign == 0 && h.dontclimb == 0) {
        const rt::SpriteId keep = h.mask_index;
        if (h.mask_ladder != rt::kNone) h.mask_index = h.mask_ladder;
        const double ty = h.ud < 0 ? h.y : h.y + kLadderGrabDown;
        rt::Instance* ladder = w.instance_place(h, h.x, ty, kLadder);
        h.mask_index = keep;
        if (ladder) {
            h.mode = MODE_CLIMB;
            h.xs = 0;
            h.x = ladder->x;
            h.autoalign = kAutoAlignFrames;
            if (h.ud > 0) h.y += kLadderGrabDrop;
        }
    }
}

// Step 15: the firing poses. Returns true on a firing frame; `mult` becomes the share of the
// move made this frame.
bool firing_pose(Humanoid& h, double& mult) {
    if (h.fire != 1) return false;
    if (h.lr != 0) h.dir = h.lr;
    bool firing = true;
    if (h.mode == MODE_CLIMB) {
        h.sprite_index = h.ladfirespr;
        h.ud = 0;
    } else if (h.mode == MODE_WALK && h.ud != 1) {
        h.sprite_index = h.firespr;
        if (h.firediag == 1 && h.ud == -1)
            h.sprite_index = h.lr != 0 ? h.firediagupspr : h.fireupspr;
        h.lr = 0;
        h.xs = 0;
    } else if (h.mode == MODE_WALK) {
        h.lr = 0;
        h.xs = 0;
        h.sprite_index = h.duckfirespr;
    } else if (h.mode == MODE_JUMP) {
        h.sprite_index = h.jumpfire;
        mult = kAirFireMove;
        if (h.lr == 0) h.xs = 0;
    } else {
        firing = false;
    }
    if (firing) h.image_speed = h.img_spd * (h.player == 1 ? kPlayerFireAnimFactor : 1);
    return firing;
}

// Step 25: footsteps and climbing sounds, and the walked distance the player publishes.
void player_sounds(Humanoid& h, StageState& st) {
    auto tread = [&h](double moved, bool climbing) {
        if (moved == 0) {
            h.stepfx = 0;
            return;
        }
        h.stepfx -= 1;
        if (h.stepfx > 0) return;
        play_sfx(h, SFX_FOOTSTEP, SFX_NO_SOUND);
        if (climbing) play_sfx(h, SFX_CLIMB, SFX_NO_SOUND);
        h.stepfx = h.stepfxmax;
    };
    if (h.mode == MODE_WALK) {
        tread(h.x - h.xprevious, false);
        st.play_hspeed = h.x - h.xprevious;
    } else if (h.mode == MODE_CLIMB) {
        tread(h.y - h.yprevious, true);
    }
}

// Step 29: the pose of the frame, and the mask that goes with it.
void pose(Humanoid& h, bool firing) {
    const bool walk_or_air = h.mode == MODE_WALK || h.mode == MODE_JUMP;
    if (walk_or_air && h.lr == 0 && !firing) {
        if (h.ud != 1 || h.mode == MODE_JUMP) {
            h.sprite_index = h.standspr;
            if (h.pause > 0) {
                if (h.duckpause > 0) h.sprite_index = h.duckfirespr;
                if (h.firepause > 0) h.sprite_index = h.firespr;
            }
        } else {
            h.sprite_index = h.duckspr;
        }
        h.xs = 0;
        h.image_speed = 0;
    }
    if (walk_or_air && h.lr != 0 && !firing) {
        h.sprite_index = h.runspr;
        h.image_speed = h.img_spd;
    }
    if (h.mode == MODE_CLIMB && !firing) {
        h.sprite_index = h.climbspr;
        if (h.ud == 1 && h.flipclimb == 1) h.sprite_index = h.climbflipsrp;
        if (h.ud == 0 && h.climbstopspr != rt::kNone) h.sprite_index = h.climbstopspr;
    }
    if (h.mode == MODE_REST) h.sprite_index = h.restspr;
    if (h.enfiring > 0) {
        if (h.mode == MODE_CLIMB) {
            h.sprite_index = h.ladfirespr;
        } else if (h.duck == 0 && h.ud >= 0) {
            h.sprite_index = h.firespr;
            h.image_speed = h.img_spd;
        } else if (h.duck == 1) {
            h.sprite_index = h.duckfirespr;
            h.image_speed = h.img_spd;
        }
    }
    if (h.dropin == 1) h.sprite_index = h.dropinspr;
    h.image_xscale = h.dir;
    const bool ducked = shows(h, h.duckspr) || shows(h, h.duckfirespr);
    h.mask_index = ducked && h.mask_duck != rt::kNone ? h.mask_duck : h.mask_stand;
    if (h.batchfiring < 1) h.destroy_fire_block();
    if (h.player == 1 && shows(h, h.standspr) && h.dropgunanim > 0) {
        h.sprite_index = h.dropgunspr;
        h.image_index = h.dropgunanim;
    }
    if (h.firespranim == 1) {
        h.firespranimi = std::max(0.0, h.firespranimi - h.firesprspd);
        if (shows(h, h.standspr) || shows(h, h.firespr)) {
            h.sprite_index = h.firespr;
            h.image_index = h.firespranimi;
            h.image_speed = 0;
        } else if (shows(h, h.duckspr) || shows(h, h.duckfirespr)) {
            h.sprite_index = h.duckfirespr;
            h.image_index = h.firespranimi;
            h.image_speed = 0;
        }
    }
}

}  // namespace

void Humanoid::control() {
    lr = ud = jump = fire = 0;
}

void human_init(Humanoid& h) {
    const rt::SpriteRegistry& sprites = h.world().sprites();
    h.mode = MODE_WALK;
    h.lr = h.ud = h.jump = h.fire = 0;
    h.xs = h.ys = 0;
    h.dir = 1;
    h.grav = kHumanGrav;
    h.fallspeed = kHumanFallSpeed;
    h.jumpspeed = kHumanJumpSpeed;
    h.climbspdmult = 1;
    h.falljumpmax = 0;
    h.slide = 0;
    h.slidedecel = kHumanSlideDecel;
    h.firediag = 1;
    h.flipclimb = 0;
    h.stepfxmax = kHumanStepFxMax;
    h.run_effect = 0;
    h.run_effect_index = {2, 8};
    h.firespranim = 0;
    h.firespranimi = 0;
    h.firesprspd = kHumanRecoilSpeed;
    h.firesprmax = kHumanRecoilStart;
    h.climbstopspr = rt::kNone;
    h.dropinspr = sprites.find(kSprEnemyDropin);
    h._runspr = rt::kNone;
    h.hatspr = rt::kNone;
    h.mask_stand = sprites.find(kSprPlayerMask);
    h.mask_duck = sprites.find(kSprPlayerMaskDuck);
    h.mask_ladder = sprites.find(kSprPlayerMaskLadder);
    h.dust_spr = sprites.find(kSprSmokePuff);
    h.mask_index = h.mask_stand;

    h.step = h.stunned = h.dropgunanim = h.falljump = 0;
    h.duckpause = h.firepause = h.can_melee = h.autoalign = h.dontclimb = 0;
    h.stepfx = h.run_effect_can = h.shield = 0;
    h.jumppress = h.jumphold = 0;
    h.plat = rt::kNoone;
    h.checkladder = 0;
    h.dropin = 0;
    h.dropinsx = 0;

    h.en_firelen = kHumanFireLen;
    h.turn = h.pause = h.enfiring = 0;
    h.lastWall = h.consWall = h.lastWallX = h.default_dir = h.jump_collide = 0;
    h.boss = h.jumphit = h.jumpafterhit = h.alerted = h.canwalk = h.walkspd = 0;
    h._walkspr = rt::kNone;
    h.mortar = h.mortarang = h.fire_angle = h.fire_climb_follow = 0;
    h.accel_bullets = h.canrandomduck = h.batchfiring = h.do_fire_block = 0;
    h.myFireBlock = rt::kNoone;
    h.lazer_fire_colour = rt::kWhite;
    h.halloweenmask = 0;
    h.exp_size = -1;
    h.shield_max = kHumanShieldMax;
    h.shield_blink = kHumanShieldBlink;
    h.melee_spr = rt::kNone;
    h.dropped_gun_spr = sprites.find(kSprEnemyDroppedGun);
    h.firing = 0;
}

double move_avoid_solid(rt::Instance& self, double xs, double ys, double mult, int walls,
                        double* jumphold) {
    rt::World& w = self.world();
    StageState& st = state(w).stage;
    st.horiz_hit_wall = 0;
    st.vert_hit_wall = 0;
    const rt::KindId solid = walls == 0 ? kWallParent : kAllPlatWalls;
    const double sx = xs < 0 ? -1 : 1;
    const double sy = ys < 0 ? -1 : 1;

    if (w.place_meeting(self, self.x + xs * mult, self.y, solid)) {
        const int tries = static_cast<int>(std::ceil(std::fabs(xs)));
        for (int i = 0; i < tries; ++i) {
            const double nx = std::round(self.x + sx);
            if (w.place_meeting(self, nx, self.y, solid)) break;
            self.x = nx;
        }
        st.horiz_hit_wall = 1;
    } else {
        self.x += xs * mult;
    }

    if (w.place_meeting(self, self.x, self.y + ys * mult, solid)) {
        const int tries = static_cast<int>(std::ceil(std::fabs(ys)));
        for (int i = 0; i < tries; ++i) {
            const double ny = std::round(self.y + sy);
            if (w.place_meeting(self, self.x, ny, solid)) {
                ys = 0;
                if (jumphold) *jumphold = 0;
                break;
            }
            self.y = ny;
        }
        st.vert_hit_wall = 1;
    } else {
        self.y += ys * mult;
    }
    return ys;
}

void human_step(Humanoid& h) {
    rt::World& w = h.world();
    StageState& st = state(w).stage;
    const bool is_player = h.player == 1;

    // Counters.
    h.step += 1;
    count_down(h.stunned);
    count_down(h.falljump);
    count_down(h.duckpause);
    count_down(h.firepause);
    count_down(h.can_melee);
    h.dropgunanim = std::max(0.0, h.dropgunanim - kGunDownStep);

    if (st.level_cleared == 1 && h.level_clear_pose()) return;

    if (h.y > w.room_height + kBelowRoom) {
        h.y = w.room_height + kBelowRoom;
        h.fell_below_room();
        return;
    }

    h.control();
    count_down(h.dontclimb);

    // A held jump does not jump again after a landing or a ladder grab.
    if (h.jump == 0) {
        h.jumppress = 0;
    } else if (h.jumppress == 1 && (h.mode == MODE_WALK || h.mode == MODE_CLIMB)) {
        h.jump = 0;
    }
    if (h.jump == 1 && h.jumppress == 0) h.jumppress = 1;

    count_down(h.autoalign);
    if (h.mode != MODE_HIT) count_down(h.shield);

    // Ground, at the position before this frame's move.
    rt::Instance* plat = ground_under(h);
    rt::Instance* plat1 = nullptr;
    rt::Instance* plat2 = nullptr;
    if (h.mode == MODE_CLIMB) {
        plat1 = top_under(h, h.x, h.y - kLadderTopProbe, kPlatformBase, kLadderTopTolerance);
        plat2 = top_under(h, h.x, h.y + kLadderLowProbe, kPlatformBase, kLadderLowTolerance);
    }
    h.plat = plat ? plat->id : rt::kNoone;
    bool dust_due = false;

    // Walking off a ledge opens the late-jump window.
    if ((h.mode == MODE_WALK || h.mode == MODE_REST) && !plat) {
        h.mode = MODE_JUMP;
        h.ys = 0;
        h.falljump = h.falljumpmax;
        dust_due = true;
    }
    // Letting go of jump cuts the rise short.
    if (h.mode == MODE_JUMP && h.jump == 0 && h.jumphold == 1) {
        h.jumphold = 0;
        if (h.ys < 0) h.ys = std::min(h.ys + kJumpCutBoost, 0.0);
    }
    if ((h.mode == MODE_WALK || h.mode == MODE_CLIMB || (h.mode == MODE_JUMP && h.falljump > 0)) &&
        h.jump == 1) {
        h.falljump = 0;
        if (h.mode == MODE_CLIMB) h.dontclimb = kLadderJumpNoClimb;
        h.mode = MODE_JUMP;
        h.ys = h.jumpspeed;
        h.jumphold = 1;
        h.jumppress = 1;
        if (is_player) play_sfx(h, SFX_JUMP, SFX_NO_SOUND);
        dust_due = true;
    }
    // Landing, only while not rising.
    if ((h.mode == MODE_JUMP || h.mode == MODE_HIT) && plat && h.ys >= 0) {
        h.mode = MODE_WALK;
        h.ys = 0;
        h.y = plat->y;
        h.dropin = 0;
        dust_due = true;
    }

    ladders(h, plat, plat1, plat2);

    double mult = 1;
    const bool firing = firing_pose(h, mult);

    if (h.mode != MODE_REST) count_down(h.canfire);

    if (h.mode == MODE_JUMP || h.mode == MODE_HIT) {
        if (is_player && st.curr_mission == kSideDragMission && st.curr_stage == kSideDragStage &&
            (h.x < kSideDragZone || h.x > w.room_width - kSideDragZone))
            h.xs *= kSideDrag;
        h.ys = std::min(h.ys + h.grav, h.fallspeed);
    }
    if ((h.mode == MODE_WALK || h.mode == MODE_JUMP) && h.lr != 0) {
        h.xs = h.lr * h.maxrun;
        h.dir = h.lr;
    }
    if (h.mode == MODE_CLIMB) {
        if (h.ud != 0) {
            h.ys = h.ud * h.maxclimb * h.climbspdmult;
            h.image_speed = h.img_spd;
        } else {
            h.ys = 0;
            if (firing) {
                h.image_speed = h.img_spd;
            } else {
                h.image_speed = 0;
                h.image_index = 0;
            }
        }
    }
    if (h.mode == MODE_JUMP && h.dropin == 1) {
        h.dropinsx *= kDropinDrag;
        h.xs = h.dropinsx;
        h.ys = std::min(h.ys + kDropinExtraFall, h.fallspeed);
    }
    if (h.slide > 0) {
        h.slide = std::max(0.0, h.slide - h.slidedecel);
    } else if (h.slide < 0) {
        h.slide = std::min(0.0, h.slide + h.slidedecel);
    }

    // The move: a walker is carried by what it stands on.
    double hmove = h.xs + h.slide;
    if (h.mode == MODE_WALK && plat) hmove += solid_moving(w, plat);
    if (is_player) st.player_on_plat = plat ? plat->id : rt::kNoone;
    h.ys = move_avoid_solid(h, hmove, h.ys, mult, 0, &h.jumphold);

    if (is_player) player_sounds(h, st);

    // A body inside a wall is pushed away from the wall's middle.
    if (rt::Instance* wall = w.instance_place(h, h.x, h.y, kWallParent)) {
        const rt::Box box = w.bbox(*wall);
        h.x += (box.x1 + box.x2) / 2 < h.x ? kWallPush : -kWallPush;
    }

    h.x = std::clamp(h.x, kRoomSideMargin, w.room_width - kRoomSideMargin);
    if (h.mode == MODE_HIT) {
        if (h.x < kKnockbackSide) h.xs = std::max(h.xs, kKnockbackMinPush);
        if (h.x > w.room_width - kKnockbackSide) h.xs = std::min(h.xs, -kKnockbackMinPush);
    }

    if (is_player && firing && h.fire == 1 && h.canfire <= 0) h.fire_shot();

    pose(h, firing);

    // Dust: landings, take-offs and ledges, and the running feet.
    count_down(h.run_effect_can);
    if (dust_due) {
        make_dust(h, h.dust_spr);
    } else if (h.run_effect == 1 && h.mode == MODE_WALK && h.run_effect_can == 0 &&
               shows(h, is_player ? h.runspr : h._runspr)) {
        const double frame = std::round(h.image_index);
        if (frame == h.run_effect_index[0] || frame == h.run_effect_index[1])
            make_dust(h, h.dust_spr);
    }
}

// Stand-in until the foot soldiers exist: their kind takes the body's last hit here (hits to
// 0 and a damaging hit on itself); a plain humanoid is only held below the room.
void Humanoid::fell_below_room() {}

// Stand-in until the soldiers' fire blocks exist: removes the block the body keeps, if any.
void Humanoid::destroy_fire_block() {
    if (do_fire_block != 1 || myFireBlock == rt::kNoone) return;
    world().destroy(myFireBlock);
    myFireBlock = rt::kNoone;
}

}  // namespace game
