/*
 * Runs one frame of a walking, jumping and climbing body, whose HumanBody mode decides which rules
 * apply. The controller fills in lr, ud, jump and fire; human_step turns them into mode changes,
 * then speeds, then a move, and last a sprite and mask. Ground is looked up before the move, so a
 * landing or a lost ledge is acted on in the frame after the move that caused it. The helpers run
 * in a fixed order because each may change the mode or clear inputs that the next one reads.
 * human_init must run first, as it supplies the masks the collision tests need.
 */
#include "game/player/humanoid.hpp"

#include <algorithm>
#include <cmath>

#include "game/framework/sound.hpp"
#include "game/framework/state.hpp"
#include "game/framework/util.hpp"
#include "game/kinds.hpp"
#include "game/stage/solids.hpp"
#include "runtime/world.hpp"

namespace game {

namespace {

// How far a solid travels sideways this frame (0 for anything that is not a solid).
double solid_moving(rt::World& w, const rt::Instance* s) {
    // The kind check also makes the cast below valid, so it has to come first.
    if (!s || !w.kinds().descends(s->kind, kAllPlatWalls)) return 0;
    return static_cast<const Solid*>(s)->moving;
}

// The first instance of `kind` under the body's mask at (x, y) whose top lies no more than
// `tolerance` above the feet (y <= its y + tolerance), in creation order; nullptr for none.
rt::Instance* top_under(rt::Instance& i, double x, double y, rt::KindId kind, double tolerance) {
    for (rt::Instance* s : i.world().instance_place_list(i, x, y, kind))
        if (i.y <= s->y + tolerance) return s;
    return nullptr;
}

// What the body stands on before this frame's move: a platform whose top the feet have not
// sunk more than the tolerance below, else such a wall.
rt::Instance* ground_under(rt::Instance& i, const HumanBody& h) {
    // y grows downward, and the tolerance includes the fall speed because a falling body can sink
    // about one frame's fall past a top before it is noticed. While rising, ys is negative and the
    // tolerance shrinks.
    const double probe = i.y + kGroundProbe;
    const double tolerance = h.ys + kGroundTolerance;
    if (rt::Instance* p = top_under(i, i.x, probe, kPlatformBase, tolerance)) return p;
    return top_under(i, i.x, probe, kWallParent, tolerance);
}

void make_dust(rt::Instance& i, HumanBody& h, HumanController& c, rt::SpriteId dust) {
    h.run_effect_can = kDustGap;
    rt::Instance* puff = i.world().create(kThingEndAnimation, i.x, i.y - kDustRise);
    if (!puff) return;
    puff->sprite_index = dust;
    puff->image_index = 0;
    puff->image_xscale = -c.body_dir();
}

// Without a platform y is left alone; the body is then a walker in mid-air, and the ledge test in
// human_step makes it fall on the next frame if there is still no ground.
void leave_ladder(rt::Instance& i, HumanBody& h, const rt::Instance* plat) {
    h.mode = MODE_WALK;
    h.xs = h.ys = 0;
    h.checkladder = kCheckLadderMax;
    if (plat) i.y = plat->y;
}

// Off a ladder, and onto one.
void ladders(rt::Instance& i, HumanBody& h, const rt::Instance* plat, const rt::Instance* plat1,
             const rt::Instance* plat2) {
    rt::World& w = i.world();
    if (h.mode == MODE_CLIMB) {
        // Climbing needs a ladder both at the body and a little below it, shifted by the way it
        // climbs; losing either one ends the climb.
        if (!w.place_meeting(i, i.x, i.y, kLadder) ||
            !w.place_meeting(i, i.x, i.y + kLadderBelow + h.ud, kLadder))
            leave_ladder(i, h, plat);
        // Stepping off sideways needs a platform to stand on: the one underfoot first, then the
        // lower probe, then the upper. Setting autoalign stops the grab below from taking the
        // ladder again at once.
        if (h.mode == MODE_CLIMB && h.lr != 0 && h.autoalign == 0) {
            const rt::Instance* to = plat ? plat : (plat2 ? plat2 : plat1);
            if (to) {
                leave_ladder(i, h, to);
                h.autoalign = kAutoAlignFrames;
            }
        }
    }
    if ((h.mode == MODE_WALK || h.mode == MODE_JUMP) && h.fire == 0 && h.ud != 0 &&
        h.autoalign == 0 && h.dontclimb == 0) {
        // The ladder mask is swapped in for this one query only and must be restored before
        // anything else collides.
        const rt::SpriteId keep = i.mask_index;
        if (h.mask_ladder != rt::kNone) i.mask_index = h.mask_ladder;
        // Pressing down looks below the feet, so a body standing on top of a ladder finds it; the
        // drop further down then lowers the body into it.
        const double ty = h.ud < 0 ? i.y : i.y + kLadderGrabDown;
        rt::Instance* ladder = w.instance_place(i, i.x, ty, kLadder);
        i.mask_index = keep;
        if (ladder) {
            h.mode = MODE_CLIMB;
            h.xs = 0;
            i.x = ladder->x;
            h.autoalign = kAutoAlignFrames;
            if (h.ud > 0) i.y += kLadderGrabDrop;
        }
    }
}

// The firing poses. Returns true on a firing frame; `mult` becomes the share of the
// move made this frame.
bool firing_pose(rt::Instance& i, HumanBody& h, HumanController& c, double& mult) {
    if (h.fire != 1) return false;
    // Facing is taken from lr before the walking poses clear it, so a body that stops to fire
    // still turns.
    if (h.lr != 0) c.body_dir() = h.lr;
    bool firing = true;
    if (h.mode == MODE_CLIMB) {
        i.sprite_index = h.ladfirespr;
        h.ud = 0;
    } else if (h.mode == MODE_WALK && h.ud != 1) {
        i.sprite_index = h.firespr;
        // This reads lr before it is cleared: with up held, lr 1 picks the diagonal sprite and lr
        // 0 the straight-up one.
        if (h.firediag == 1 && h.ud == -1)
            i.sprite_index = h.lr != 0 ? h.firediagupspr : h.fireupspr;
        h.lr = 0;
        h.xs = 0;
    } else if (h.mode == MODE_WALK) {
        h.lr = 0;
        h.xs = 0;
        i.sprite_index = h.duckfirespr;
    } else if (h.mode == MODE_JUMP) {
        i.sprite_index = h.jumpfire;
        // The factor scales the whole move, so firing in the air slows the rise or fall as well as
        // the sideways travel.
        mult = kAirFireMove;
        if (h.lr == 0) h.xs = 0;
    } else {
        firing = false;
    }
    if (firing) i.image_speed = h.img_spd * (h.player == 1 ? kPlayerFireAnimFactor : 1);
    return firing;
}

// Footsteps and climbing sounds, and the walked distance the player publishes.
void player_sounds(rt::Instance& i, HumanBody& h, StageState& st) {
    // stepfx rests at 0 while still, so the first moving frame sounds at once. With stepfxmax 10
    // the sounds come on moving frames 1, 11 and 21.
    auto tread = [&i, &h](double moved, bool climbing) {
        if (moved == 0) {
            h.stepfx = 0;
            return;
        }
        h.stepfx -= 1;
        if (h.stepfx > 0) return;
        play_sfx(i, SFX_FOOTSTEP, SFX_NO_SOUND);
        if (climbing) play_sfx(i, SFX_CLIMB, SFX_NO_SOUND);
        h.stepfx = h.stepfxmax;
    };
    if (h.mode == MODE_WALK) {
        tread(i.x - i.xprevious, false);
        // The distance really moved is published, not xs, so a wall stop or a moving platform
        // counts. The wall push and side clamp come later and are not included. Outside walking
        // the last value stays.
        st.play_hspeed = i.x - i.xprevious;
    } else if (h.mode == MODE_CLIMB) {
        tread(i.y - i.yprevious, true);
    }
}

// The pose of the frame, and the mask that goes with it.
void pose(rt::Instance& i, HumanBody& h, HumanController& c, bool firing) {
    // Later choices overwrite earlier ones, so the order of these blocks is their priority.
    const bool walk_or_air = h.mode == MODE_WALK || h.mode == MODE_JUMP;
    if (walk_or_air && h.lr == 0 && !firing) {
        if (h.ud != 1 || h.mode == MODE_JUMP) {
            i.sprite_index = h.standspr;
            if (h.pause > 0) {
                if (h.duckpause > 0) i.sprite_index = h.duckfirespr;
                if (h.firepause > 0) i.sprite_index = h.firespr;
            }
        } else {
            i.sprite_index = h.duckspr;
        }
        // This comes after the move, so a body whose lr is released travels one last frame at its
        // old speed.
        h.xs = 0;
        i.image_speed = 0;
    }
    if (walk_or_air && h.lr != 0 && !firing) {
        i.sprite_index = h.runspr;
        i.image_speed = h.img_spd;
    }
    if (h.mode == MODE_CLIMB && !firing) {
        i.sprite_index = h.climbspr;
        if (h.ud == 1 && h.flipclimb == 1) i.sprite_index = h.climbflipsrp;
        if (h.ud == 0 && h.climbstopspr != rt::kNone) i.sprite_index = h.climbstopspr;
    }
    if (h.mode == MODE_REST) i.sprite_index = h.restspr;
    if (h.enfiring > 0) {
        if (h.mode == MODE_CLIMB) {
            i.sprite_index = h.ladfirespr;
        } else if (h.duck == 0 && h.ud >= 0) {
            i.sprite_index = h.firespr;
            i.image_speed = h.img_spd;
        } else if (h.duck == 1) {
            i.sprite_index = h.duckfirespr;
            i.image_speed = h.img_spd;
        }
    }
    if (h.dropin == 1) i.sprite_index = h.dropinspr;
    i.image_xscale = c.body_dir();
    // The mask follows the pose chosen so far. The replacements below swap standing for standing
    // fire or ducking for ducking fire, so it still fits them.
    const bool ducked = shows(i, h.duckspr) || shows(i, h.duckfirespr);
    i.mask_index = ducked && h.mask_duck != rt::kNone ? h.mask_duck : h.mask_stand;
    if (h.batchfiring < 1) destroy_fire_block(i.world(), h);
    if (h.player == 1 && shows(i, h.standspr) && h.dropgunanim > 0) {
        i.sprite_index = h.dropgunspr;
        // dropgunanim is counted down in human_step, so this animation plays from its later frames
        // back to 0.
        i.image_index = h.dropgunanim;
    }
    if (h.firespranim == 1) {
        // The frame runs down to 0 even while another pose is showing; image_speed is 0 below
        // because the frame is set by hand.
        h.firespranimi = std::max(0.0, h.firespranimi - h.firesprspd);
        if (shows(i, h.standspr) || shows(i, h.firespr)) {
            i.sprite_index = h.firespr;
            i.image_index = h.firespranimi;
            i.image_speed = 0;
        } else if (shows(i, h.duckspr) || shows(i, h.duckfirespr)) {
            i.sprite_index = h.duckfirespr;
            i.image_index = h.firespranimi;
            i.image_speed = 0;
        }
    }
}

}  // namespace

void HumanController::control(HumanBody& h) {
    h.lr = h.ud = h.jump = h.fire = 0;
}

void human_init(rt::Instance& i, HumanBody& h) {
    const rt::SpriteRegistry& sprites = i.world().sprites();
    h.dropinspr = sprites.find(kSprEnemyDropin);
    h.mask_stand = sprites.find(kSprPlayerMask);
    h.mask_duck = sprites.find(kSprPlayerMaskDuck);
    h.mask_ladder = sprites.find(kSprPlayerMaskLadder);
    h.dust_spr = sprites.find(kSprSmokePuff);
    h.dropped_gun_spr = sprites.find(kSprEnemyDroppedGun);
    i.mask_index = h.mask_stand;
}

// Moves x first, then tests y from the new x. A blocked axis creeps a pixel at a time up to the
// solid. The hit flags say the full step was blocked; vert_met says a single pixel was refused
// too, and only then is the returned ys 0.
SolidMove move_avoid_solid(rt::Instance& self, double xs, double ys, double mult, int walls) {
    rt::World& w = self.world();
    SolidMove out;
    const rt::KindId solid = walls == 0 ? kWallParent : kAllPlatWalls;
    const double sx = xs < 0 ? -1 : 1;
    const double sy = ys < 0 ? -1 : 1;

    if (w.place_meeting(self, self.x + xs * mult, self.y, solid)) {
        // The creep uses the speed without mult: from x 10.4 at speed 2.5 it tries 11, 12 and 13,
        // stopping before the first that overlaps. At speed 0 there are no tries, so an already
        // overlapping body stays put.
        const int tries = static_cast<int>(std::ceil(std::fabs(xs)));
        for (int i = 0; i < tries; ++i) {
            const double nx = std::round(self.x + sx);
            if (w.place_meeting(self, nx, self.y, solid)) break;
            self.x = nx;
        }
        out.horiz_hit = true;
    } else {
        self.x += xs * mult;
    }

    if (w.place_meeting(self, self.x, self.y + ys * mult, solid)) {
        const int tries = static_cast<int>(std::ceil(std::fabs(ys)));
        for (int i = 0; i < tries; ++i) {
            const double ny = std::round(self.y + sy);
            if (w.place_meeting(self, self.x, ny, solid)) {
                ys = 0;
                out.vert_met = true;
                break;
            }
            self.y = ny;
        }
        out.vert_hit = true;
    } else {
        self.y += ys * mult;
    }
    out.ys = ys;
    return out;
}

void human_step(rt::Instance& i, HumanBody& h, HumanController& c) {
    rt::World& w = i.world();
    StageState& st = state(w).stage;
    const bool is_player = h.player == 1;

    // Counters.
    h.step += 1;
    // These run before the early returns below, whereas autoalign, dontclimb and shield stand
    // still on frames that end there.
    count_down(c.body_stunned());
    count_down(h.falljump);
    count_down(h.duckpause);
    count_down(h.firepause);
    count_down(h.can_melee);
    h.dropgunanim = std::max(0.0, h.dropgunanim - kGunDownStep);

    if (st.level_cleared == 1 && c.level_clear_pose()) return;

    if (i.y > w.room_height + kBelowRoom) {
        i.y = w.room_height + kBelowRoom;
        c.fell_below_room();
        return;
    }

    c.control(h);
    count_down(h.dontclimb);

    // A held jump does not jump again after a landing or a ladder grab.
    if (h.jump == 0) {
        h.jumppress = 0;
    } else if (h.jumppress == 1 && (h.mode == MODE_WALK || h.mode == MODE_CLIMB)) {
        h.jump = 0;
    }
    // Latched after the test above, so the frame of the press itself still jumps. The latch holds
    // until release, even when jump was pressed in the air.
    if (h.jump == 1 && h.jumppress == 0) h.jumppress = 1;

    count_down(h.autoalign);
    if (h.mode != MODE_HIT) count_down(h.shield);

    // Ground, at the position before this frame's move.
    rt::Instance* plat = ground_under(i, h);
    rt::Instance* plat1 = nullptr;
    rt::Instance* plat2 = nullptr;
    if (h.mode == MODE_CLIMB) {
        plat1 = top_under(i, i.x, i.y - kLadderTopProbe, kPlatformBase, kLadderTopTolerance);
        plat2 = top_under(i, i.x, i.y + kLadderLowProbe, kPlatformBase, kLadderLowTolerance);
    }
    h.plat = plat ? plat->id : rt::kNoone;
    bool dust_due = false;

    // Walking off a ledge opens the late-jump window.
    if ((h.mode == MODE_WALK || h.mode == MODE_REST) && !plat) {
        // The fall starts from rest, and the window opened here already allows a jump further down
        // in this same frame.
        h.mode = MODE_JUMP;
        h.ys = 0;
        h.falljump = h.falljumpmax;
        dust_due = true;
    }
    // Letting go of jump cuts the rise short.
    if (h.mode == MODE_JUMP && h.jump == 0 && h.jumphold == 1) {
        h.jumphold = 0;
        // The cut never turns a rise into a fall: with a boost of 3, a ys of -4 becomes -1 and a
        // ys of -2 becomes 0.
        if (h.ys < 0) h.ys = std::min(h.ys + kJumpCutBoost, 0.0);
    }
    if ((h.mode == MODE_WALK || h.mode == MODE_CLIMB || (h.mode == MODE_JUMP && h.falljump > 0)) &&
        h.jump == 1) {
        // Closing the window prevents a second jump in the air. dontclimb is set before ladders
        // runs, or a held up or down could grab the ladder again in this frame.
        h.falljump = 0;
        if (h.mode == MODE_CLIMB) h.dontclimb = kLadderJumpNoClimb;
        h.mode = MODE_JUMP;
        h.ys = h.jumpspeed;
        h.jumphold = 1;
        h.jumppress = 1;
        if (is_player) play_sfx(i, SFX_JUMP, SFX_NO_SOUND);
        dust_due = true;
    }
    // Landing, only while not rising.
    if ((h.mode == MODE_JUMP || h.mode == MODE_HIT) && plat && h.ys >= 0) {
        h.mode = MODE_WALK;
        h.ys = 0;
        i.y = plat->y;
        h.dropin = 0;
        dust_due = true;
    }

    ladders(i, h, plat, plat1, plat2);

    double mult = 1;
    // Must follow the ladder changes, as it picks by mode, and precede the speeds, as it may clear
    // lr and ud.
    const bool firing = firing_pose(i, h, c, mult);

    if (h.mode != MODE_REST) count_down(c.body_canfire());

    if (h.mode == MODE_JUMP || h.mode == MODE_HIT) {
        if (is_player && st.curr_mission == kSideDragMission && st.curr_stage == kSideDragStage &&
            (i.x < kSideDragZone || i.x > w.room_width - kSideDragZone))
            h.xs *= kSideDrag;
        h.ys = std::min(h.ys + h.grav, h.fallspeed);
    }
    if ((h.mode == MODE_WALK || h.mode == MODE_JUMP) && h.lr != 0) {
        h.xs = h.lr * h.maxrun;
        c.body_dir() = h.lr;
    }
    if (h.mode == MODE_CLIMB) {
        if (h.ud != 0) {
            h.ys = h.ud * h.maxclimb * h.climbspdmult;
            i.image_speed = h.img_spd;
        } else {
            h.ys = 0;
            if (firing) {
                i.image_speed = h.img_spd;
            } else {
                i.image_speed = 0;
                i.image_index = 0;
            }
        }
    }
    if (h.mode == MODE_JUMP && h.dropin == 1) {
        // The drop-in speed replaces any steering, and its extra fall comes on top of the gravity
        // already added, under the same fallspeed limit.
        h.dropinsx *= kDropinDrag;
        h.xs = h.dropinsx;
        h.ys = std::min(h.ys + kDropinExtraFall, h.fallspeed);
    }
    if (h.slide > 0) {
        // Both branches stop at 0 instead of crossing it: a slide of 1 with a decel of 0.3 goes
        // 0.7, 0.4, 0.1, 0.
        h.slide = std::max(0.0, h.slide - h.slidedecel);
    } else if (h.slide < 0) {
        h.slide = std::min(0.0, h.slide + h.slidedecel);
    }

    // The move: a walker is carried by what it stands on.
    double hmove = h.xs + h.slide;
    if (h.mode == MODE_WALK && plat) hmove += solid_moving(w, plat);
    if (is_player) st.player_on_plat = plat ? plat->id : rt::kNoone;
    // With walls 0 only wall kinds block the move; a body that sinks into a platform is set back
    // on its top by the landing step.
    const SolidMove moved = move_avoid_solid(i, hmove, h.ys, mult, 0);
    h.ys = moved.ys;
    if (moved.vert_met) h.jumphold = false;

    if (is_player) player_sounds(i, h, st);

    // A body inside a wall is pushed away from the wall's middle.
    if (rt::Instance* wall = w.instance_place(i, i.x, i.y, kWallParent)) {
        const rt::Box box = w.bbox(*wall);
        // The push is a fixed distance each frame, so a deep overlap takes several frames to
        // clear. A body exactly on the middle goes left.
        i.x += (box.x1 + box.x2) / 2 < i.x ? kWallPush : -kWallPush;
    }

    i.x = std::clamp(i.x, kRoomSideMargin, w.room_width - kRoomSideMargin);
    if (h.mode == MODE_HIT) {
        if (i.x < kKnockbackSide) h.xs = std::max(h.xs, kKnockbackMinPush);
        if (i.x > w.room_width - kKnockbackSide) h.xs = std::min(h.xs, -kKnockbackMinPush);
    }

    // Comes after the move and the clamp, so the shot is made with the body at this frame's final
    // position.
    if (is_player && firing && h.fire == 1 && c.body_canfire() <= 0) c.fire_shot();

    pose(i, h, c, firing);

    // Dust: landings, take-offs and ledges, and the running feet.
    count_down(h.run_effect_can);
    if (dust_due) {
        make_dust(i, h, c, h.dust_spr);
    } else if (h.run_effect == 1 && h.mode == MODE_WALK && h.run_effect_can == 0 &&
               shows(i, is_player ? h.runspr : h._runspr)) {
        // Rounding lets a fractional frame match, such as 2.6 for 3. The gap set by make_dust
        // keeps one foot frame that lasts several steps from puffing on each of them.
        const double frame = std::round(i.image_index);
        if (frame == h.run_effect_index[0] || frame == h.run_effect_index[1])
            make_dust(i, h, c, h.dust_spr);
    }
}

// Removes the fire block the body keeps, if any (the red soldier's, made when its burst starts).
void destroy_fire_block(rt::World& world, HumanBody& b) {
    if (!b.do_fire_block || b.myFireBlock == rt::kNoone) return;
    world.destroy(b.myFireBlock);
    // Clearing the handle makes a repeated call harmless, which matters because pose calls this on
    // every frame with batchfiring below 1.
    b.myFireBlock = rt::kNoone;
}

}  // namespace game
