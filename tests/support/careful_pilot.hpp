// A careful pilot for the sky's development room, keys only; he reads where the hero, his
// craft, the enemies, their shots and the solids are, as a player reads the screen.
//
// - On foot he walks to the station's pad, touching the checkpoint beside it on the way, and
//   jumps aboard once the pad is ready.
// - In a craft of another type than the station's pad makes, he first lands on that pad.
// - Aloft he picks the nearest enemy of the station that can be hurt (else the nearest one),
//   flies to where his guns reach it with nothing in between (level with it a way off for the
//   fighters, over it for the bomber, under it for the upward fighter), faces it and fires;
//   one that stays shut while he waits there makes him close in, and one he lands no hit on
//   for a while makes him try the next place. A flyers' hatch he passes in front of. A
//   mothership he fires at from beyond its satellites; while it is shielded he shoots the wave
//   it loosed, and he waits for its turn rather than closing in.
// - He weighs where the shots and bodies about him will be over the next half second and,
//   when one would touch him soon, steers the way that keeps him clear longest.
//
// With SKY_PILOT_TRACE set in the environment he prints where he and his craft are and the
// keys he holds every half second, for looking into a station he does not clear.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <utility>
#include <vector>

#include "game/combat/bullets.hpp"
#include "game/enemies/enemy_base.hpp"
#include "game/enemies/motherships.hpp"
#include "game/kinds.hpp"
#include "game/player/humanoid.hpp"
#include "game/player/player.hpp"
#include "game/player/player_target.hpp"
#include "game/vehicles/bombers.hpp"
#include "game/vehicles/craft.hpp"
#include "game/vehicles/fighters.hpp"
#include "game/vehicles/launchers.hpp"
#include "runtime/world.hpp"
#include "support/dev_room.hpp"

namespace test {

class CarefulPilot {
  public:
    explicit CarefulPilot(DevRoom& r) : r_(r) {}

    // From now on he fights the enemies whose x lies in [from, to) (what they make or free
    // there counts as they appear), from a craft of `pad`.
    void station(double from, double to, const rt::Instance& pad) {
        from_ = from;
        to_ = to;
        pad_ = pad.id;
    }

    // The station's enemies still in the room: those in its span, and those that one of them
    // made, wherever they have flown (a ship stays shielded until its wave is gone).
    std::vector<rt::Instance*> targets() const {
        rt::World& w = r_.world();
        auto in_span = [&](const rt::Instance* i) { return i->x >= from_ && i->x < to_; };
        std::vector<rt::Instance*> out;
        for (rt::Instance* i : w.all(game::kEnemyParent)) {
            if (i->destroyed()) continue;
            const game::EnemyParent* e = game::as_enemy(i);
            const rt::Instance* maker = e ? w.find(e->parent_id) : nullptr;
            if (in_span(i) || (maker && !maker->destroyed() && in_span(maker))) out.push_back(i);
        }
        return out;
    }

    using Run = CarefulRun;
    // Steps him until `done()` holds or `frames` are played, the stage's lives kept at `kept`.
    template <class Done>
    Run play_until(int frames, double kept, Done done) {
        return play_with_lives_kept(
            r_, frames, kept, [this] { step(); }, done);
    }

    void step() {
        rt::World& w = r_.world();
        Keys k;
        if (game::Player* hero = game::find_player_on_foot(w)) {
            on_foot(w, *hero, k);
        } else if (auto* craft = static_cast<game::Craft*>(w.first(game::kVParent))) {
            if (craft->mode == 0 && craft->destroy_me == 0) aloft(w, *craft, k);
        }
        if (jump_left_ > 0) {
            k.jump = true;
            --jump_left_;
        } else if (jump_rest_ > 0) {
            --jump_rest_;
        }
        if (std::getenv("SKY_PILOT_TRACE") && frame_ % 30 == 0) {
            game::Player* h = game::find_player_on_foot(w);
            auto* c = static_cast<game::Craft*>(w.first(game::kVParent));
            std::printf(
                "f%d hero %s %.0f,%.0f craft %s %.0f,%.0f mode %.0f keys %d%d%d%d%d%d targets "
                "%zu\n",
                frame_, h ? "y" : "n", h ? h->x : 0, h ? h->y : 0, c ? "y" : "n", c ? c->x : 0,
                c ? c->y : 0, c ? c->mode : -1, k.left, k.right, k.up, k.down, k.jump, k.fire,
                targets().size());
            for (rt::Instance* t : targets()) {
                const game::EnemyParent* e = game::as_enemy(t);
                std::printf("    %s %.0f,%.0f hits %.0f shut %.0f\n",
                            w.kinds().name(t->kind).c_str(), t->x, t->y, e ? e->hits : -1,
                            e ? e->shielded : -1);
            }
        }
        GameWorld& g = r_.game();
        const game::Options& o = r_.gs.opt;
        set_key(g, o.opt_key_right, k.right);
        set_key(g, o.opt_key_left, k.left);
        set_key(g, o.opt_key_up, k.up);
        set_key(g, o.opt_key_down, k.down);
        set_key(g, o.opt_key_jump, k.jump);
        set_key(g, o.opt_key_fire, k.fire);
        g.step();
        ++frame_;
    }

  private:
    struct Keys {
        bool left = false, right = false, up = false, down = false, jump = false, fire = false;
    };
    // Where a type's guns fire from about the craft (facing right) and which way.
    struct Guns {
        double dx, dy;    // the (first) muzzle
        int sx, sy;       // (1, 0) level, (0, 1) down, (0, -1) up, (0, 0) none
        double reach[4];  // px from the target he tries to fire from, in this order
    };
    static Guns guns(int type) {
        switch (type) {
            case game::kTypeFighter:
                return {game::kShotNose, -game::kShotRise, 1, 0, {110, 80, 140, 50}};
            case game::kTypeFighter2:
                return {game::kDoubleNose, -game::kDoubleRise, 1, 0, {110, 80, 140, 50}};
            case game::kTypeFighterUp:
                return {0, -game::kUpShotRise, 0, -1, {60, 45, 90, 30}};
            case game::kTypeBomber:
                return {game::kGunCentre, game::kBomberShotDrop, 0, 1, {70, 50, 100, 35}};
            default:
                return {0, 0, 0, 0, {70, 50, 100, 35}};
        }
    }

    static constexpr double kSpotNear = 4;        // px: he is at a place
    static constexpr double kSteerGain = 0.08;    // px a frame wanted per px off his place
    static constexpr double kPadClear = 48;       // px he keeps above any pad he passes
    static constexpr double kPadAbove = 36;       // px over a pad he starts to land from
    static constexpr double kRayStep = 2;         // px between the points of a line he checks
    static constexpr double kShotReach = 400;     // px of a shot's line he checks
    static constexpr double kAimSlack = 2;        // px beyond a box's edge a shot still counts
    static constexpr int kLookAhead = 30;         // frames of a threat's path he weighs
    static constexpr int kSafeEnough = 12;        // a threat further off than this is let be
    static constexpr int kDodgeFrames = 6;        // frames a swerve is kept up
    static constexpr int kShutWait = 90;          // frames at his place before closing in
    static constexpr double kCloseIn = 0.7;       // each time, the distance shrinks so
    static constexpr double kNearest = 20;        // px he closes in to at most
    static constexpr int kPatience = 300;         // frames without a hit before the next place
    static constexpr double kNearerSwitch = 0.5;  // another this much nearer takes his aim
    static constexpr double kHatchFront = 50;     // px in front of a hatch he passes
    // px beyond a ship's swing he fires from at least: its satellites wheel up to 48 px out
    static constexpr double kShipStandOff = 70;
    static constexpr int kJumpHeld = 10, kJumpRest = 8;
    static constexpr double kWalkNear = 2;          // px: he stands on his mark
    static constexpr double kCheckpointNear = 100;  // px left of the pad its checkpoint stands
    static constexpr double kKnee = 8;              // px above his feet he looks for walls

    // --- on foot ------------------------------------------------------------------------------

    void on_foot(rt::World& w, const game::Player& hero, Keys& k) {
        const auto* pad = static_cast<const game::Launcher*>(w.find(pad_));
        if (!pad) return;
        // A wall on the floor between him and the station's pad (he came back to a checkpoint
        // behind it): the nearest pad he can walk to takes him over it.
        if (walled_off(w, hero, pad->x)) {
            const game::Launcher* near = nullptr;
            for (rt::Instance* p : w.all(game::kLauncher))
                if (!walled_off(w, hero, p->x) &&
                    (!near || std::abs(p->x - hero.x) < std::abs(near->x - hero.x)))
                    near = static_cast<const game::Launcher*>(p);
            if (!near) return;
            pad = near;
        }
        double mark = pad->x;
        if (const rt::Instance* cp = checkpoint_by(w, *pad); cp && !touched_[cp->id]) {
            mark = cp->x;
            if (std::abs(hero.x - mark) <= kWalkNear) touched_[cp->id] = true;
        }
        if (std::abs(hero.x - mark) > kWalkNear) {
            (mark < hero.x ? k.left : k.right) = true;
            return;
        }
        if (mark == pad->x && pad->mode == game::kPadReady && hero.body.mode == game::MODE_WALK &&
            jump_left_ <= 0 && jump_rest_ <= 0) {
            jump_left_ = kJumpHeld;
            jump_rest_ = kJumpHeld + kJumpRest;
        }
    }

    // Whether a solid stands on the floor between the hero and x, at his knees.
    static bool walled_off(rt::World& w, const game::Player& hero, double x) {
        const double step = x < hero.x ? -kRayStep : kRayStep;
        for (double at = hero.x; std::abs(at - hero.x) < std::abs(x - hero.x); at += step)
            if (w.position_meeting(at, hero.y - kKnee, game::kAllPlatWalls)) return true;
        return false;
    }

    static const rt::Instance* checkpoint_by(rt::World& w, const rt::Instance& pad) {
        const rt::Instance* best = nullptr;
        for (rt::Instance* c : w.all(game::kCheckpoint))
            if (c->x <= pad.x && pad.x - c->x < kCheckpointNear && (!best || c->x > best->x))
                best = c;
        return best;
    }

    // --- aloft --------------------------------------------------------------------------------

    static int type_of(const game::Craft& c) {
        rt::World& w = c.world();
        if (w.kinds().descends(c.kind, game::kVFighter2)) return game::kTypeFighter2;
        if (w.kinds().descends(c.kind, game::kVFighterUp)) return game::kTypeFighterUp;
        if (w.kinds().descends(c.kind, game::kVFighter)) return game::kTypeFighter;
        return static_cast<const game::VBomber&>(c).shuttle == 1 ? game::kTypeShuttle
                                                                 : game::kTypeBomber;
    }

    void aloft(rt::World& w, game::Craft& c, Keys& k) {
        const auto* pad = w.find(pad_);
        const int type = type_of(c);
        double sx = c.x, sy = c.y;
        bool landing = false;
        rt::Instance* target = nullptr;
        const rt::Instance* cp = pad ? checkpoint_by(w, *pad) : nullptr;
        const bool unsaved = cp && !touched_[cp->id];
        if (pad && (unsaved || type != static_cast<const game::Launcher*>(pad)->craft_type())) {
            // The station wants another craft, or its checkpoint is still to touch: down onto
            // its pad: over it first, above the air his way keeps clear of, then straight down.
            sx = pad->x;
            landing = std::abs(c.x - sx) <= kSpotNear;
            sy = landing ? pad->y - kPadAbove : pad->y - kPadClear - kCell;
        } else {
            target = choose(c);
            if (target) place_for(w, c, type, *target, sx, sy);
        }
        const auto [wx, wy] = way_to(w, c, sx, sy);
        steer(c, wx, wy, k);
        if (landing) {
            k.up = false;
            k.down = true;
        }
        const bool swerving = !landing && dodge(w, c, k);
        if (target && target->kind != game::kGenerator2) aim(w, c, type, *target, !swerving, k);
    }

    // The nearest enemy of the station that can be hurt, else the nearest.
    // The enemy he is after: of those that can be hurt (else of all), the nearest that makes
    // others (else the nearest); the one he was after while it is still one of those and no
    // other is much nearer.
    rt::Instance* choose(const game::Craft& c) {
        const std::vector<rt::Instance*> ts = targets();
        auto hurtable = [](rt::Instance* i) {
            const game::EnemyParent* e = game::as_enemy(i);
            return e && e->shielded == 0 && i->kind != game::kGenerator2;
        };
        const bool any_hurtable = std::any_of(ts.begin(), ts.end(), hurtable);
        // A maker of others (a spawner among its chasers) is worth more than what it makes.
        auto makes = [&](const rt::Instance* i) {
            return std::any_of(ts.begin(), ts.end(), [&](rt::Instance* o) {
                const game::EnemyParent* e = game::as_enemy(o);
                return e && e->parent_id == i->id;
            });
        };
        const bool any_maker = std::any_of(ts.begin(), ts.end(), [&](rt::Instance* i) {
            return (hurtable(i) || !any_hurtable) && makes(i);
        });
        // Of the shut ones, those he has not waited for in vain yet (all again once he has).
        auto passed = [&](const rt::Instance* i) {
            const auto t = tries_.find(i->id);
            return t != tries_.end() && t->second.left_be;
        };
        if (!any_hurtable && std::all_of(ts.begin(), ts.end(), passed))
            for (rt::Instance* i : ts) tries_[i->id].left_be = false;
        rt::Instance* best = nullptr;
        double near = 1e18;
        for (rt::Instance* i : ts) {
            if (any_hurtable && !hurtable(i)) continue;
            if (!any_hurtable && passed(i)) continue;
            if (any_maker && !makes(i)) continue;
            const double d = std::hypot(i->x - c.x, i->y - c.y);
            if (d < near) {
                near = d;
                best = i;
            }
        }
        // He keeps to the one he was after unless another comes much nearer.
        for (rt::Instance* i : ts)
            if (i->id == target_ && (hurtable(i) || (!any_hurtable && !passed(i))) &&
                (makes(i) || !any_maker) &&
                std::hypot(i->x - c.x, i->y - c.y) * kNearerSwitch <= near)
                return i;
        target_ = best ? best->id : rt::kNoone;
        return best;
    }

    struct Try {
        double hits = 0;
        int idle = 0, place = 0, shut = 0;
        double scale = 1;
        bool left_be = false;  // a shut one he waited for in vain, passed over for now
    };

    // Where he fires at `t` from: the first of the type's places, on his side first, where
    // the craft fits, clear of the pads, with nothing between its guns and the target.
    void place_for(rt::World& w, const game::Craft& c, int type, rt::Instance& t, double& sx,
                   double& sy) {
        if (t.kind == game::kGenerator2) {
            sx = t.x;
            sy = t.y + (t.image_yscale >= 0 ? kHatchFront : -kHatchFront);
            return;
        }
        const auto [cx, cy] = aim_point(w, t);
        // The box his shots must reach: the enemy's, moved to where he aims.
        rt::Box b = box_of(w, t);
        const double bx = cx - (b.x1 + b.x2) / 2, by = cy - (b.y1 + b.y2) / 2;
        b = {b.x1 + bx, b.y1 + by, b.x2 + bx, b.y2 + by};
        Try& tr = tries_[t.id];
        const game::EnemyParent* e = game::as_enemy(&t);
        if (e && e->hits < tr.hits) tr.idle = 0;
        if (e) tr.hits = e->hits;
        if (++tr.idle > kPatience) {
            tr.idle = 0;
            ++tr.place;
        }
        const Guns g = guns(type);
        const double side = c.x < cx ? -1 : 1;
        const bool ship = is_ship(w, t);
        std::vector<std::pair<double, double>> places;
        for (double s : {side, -side})
            for (double d : g.reach) {
                const double r =
                    std::max(ship ? ship_reach(t) + kShipStandOff : kNearest, d * tr.scale);
                if (g.sx != 0) places.push_back({cx + s * (r + g.dx), cy - g.dy});
                if (g.sy > 0) places.push_back({cx - g.dx, cy - r - g.dy});
                if (g.sy < 0) places.push_back({cx, cy + r - g.dy});
            }
        std::vector<std::pair<double, double>> good;
        for (const auto& [px, py] : places)
            if (open_at(w, c, px, py) && line_clear(w, g, px, py, b)) good.push_back({px, py});
        if (good.empty()) {
            sx = cx;
            sy = std::min(cy, c.y);
            return;
        }
        const auto& [px, py] = good[static_cast<size_t>(tr.place) % good.size()];
        sx = px;
        sy = py;
        // A shut one while he waits for it: closer, and once he is as close as he goes, he
        // leaves it for another for a while.
        if (e && e->shielded != 0 && !ship) {
            if (++tr.shut > kShutWait) {
                tr.shut = 0;
                if (g.reach[0] * tr.scale <= kNearest) {
                    tr.left_be = true;
                    tr.scale = 1;
                } else {
                    tr.scale *= kCloseIn;
                }
            }
        }
    }

    // A mothership opens once its wave is gone or its turn comes, not as he nears, and its
    // satellites wheel round it: he fires at it from beyond them and never closes in.
    static bool is_ship(rt::World& w, const rt::Instance& t) {
        return w.kinds().descends(t.kind, game::kEvMother);
    }
    // How far a circling ship swings from the middle of its circle (0 for one that roams).
    static double ship_reach(const rt::Instance& t) {
        const auto& m = static_cast<const game::Mothership&>(t);
        return m.movetype == 1 ? m.rad : 0;
    }
    // What he aims at: the middle of a circling ship's circle (it sweeps through his line
    // there twice a turn, too fast to follow), else the middle of the enemy's box.
    static std::pair<double, double> aim_point(rt::World& w, const rt::Instance& t) {
        if (is_ship(w, t) && ship_reach(t) > 0) {
            const auto& m = static_cast<const game::Mothership&>(t);
            return {m.origx, m.origy};
        }
        const rt::Box b = box_of(w, t);
        return {(b.x1 + b.x2) / 2, (b.y1 + b.y2) / 2};
    }

    static rt::Box box_of(rt::World& w, const rt::Instance& t) {
        rt::Box b = w.bbox(t);
        if (b.empty()) b = {t.x - 4, t.y - 4, t.x + 4, t.y + 4};
        return b;
    }

    bool open_at(rt::World& w, const game::Craft& c, double x, double y) const {
        if (x < game::kCraftConfine || y < game::kCraftConfine ||
            x > w.room_width - game::kCraftConfine || y > w.room_height - game::kCraftConfine)
            return false;
        if (w.place_meeting(c, x, y, game::kAllPlatWalls)) return false;
        for (rt::Instance* p : w.all(game::kLauncher))
            if (std::abs(p->x - x) < kPadClear && y > p->y - kPadClear) return false;
        return true;
    }

    // Whether the craft fits at (x, y) with kWayRoom px to spare every way: the cells of his
    // way keep that far from solids, so that steering a few cells ahead round a wall's corner
    // does not catch the craft on it.
    bool roomy_at(rt::World& w, const game::Craft& c, double x, double y) const {
        for (const auto& [dx, dy] :
             {std::pair{0.0, 0.0}, std::pair{-kWayRoom, 0.0}, std::pair{kWayRoom, 0.0},
              std::pair{0.0, -kWayRoom}, std::pair{0.0, kWayRoom}})
            if (!open_at(w, c, x + dx, y + dy)) return false;
        return true;
    }

    // Whether a shot from the craft at (x, y) reaches the box with no solid in between.
    static bool line_clear(rt::World& w, const Guns& g, double x, double y, const rt::Box& b) {
        if (g.sx == 0 && g.sy == 0) return false;
        const double f = g.sx != 0 ? ((b.x1 + b.x2) / 2 < x ? -1 : 1) : 1;
        double px = x + g.dx * f, py = y + g.dy;
        const double dx = g.sx * f, dy = g.sy;
        for (double d = 0; d < kShotReach;
             d += kRayStep, px += dx * kRayStep, py += dy * kRayStep) {
            if (b.contains(px, py)) return true;
            if (w.position_meeting(px, py, game::kAllPlatWalls)) return false;
        }
        return false;
    }

    // --- finding the way ----------------------------------------------------------------------

    static constexpr double kCell = 8;     // px a side of the cells he finds his way over
    static constexpr int kLookCells = 4;   // cells along the way he steers for
    static constexpr int kWayEvery = 15;   // frames between plans of the way
    static constexpr double kWayRoom = 4;  // px the way keeps from solids

    // Where to steer for on the way to (x, y): a few cells along the shortest way through the
    // air his craft fits in (around walls and clear of pads), or (x, y) itself when it is in
    // plain reach.
    std::pair<double, double> way_to(rt::World& w, const game::Craft& c, double x, double y) {
        const int cols = static_cast<int>(w.room_width / kCell) + 1;
        const int rows = static_cast<int>(w.room_height / kCell) + 1;
        const size_t solids = w.count(game::kAllPlatWalls);
        if (c.kind != free_kind_ || solids != free_solids_ || free_.empty()) {
            free_kind_ = c.kind;
            free_solids_ = solids;
            free_.assign(static_cast<size_t>(cols) * rows, 0);
            for (int r = 0; r < rows; ++r)
                for (int q = 0; q < cols; ++q)
                    free_[static_cast<size_t>(r) * cols + q] = roomy_at(w, c, q * kCell, r * kCell);
            dist_.clear();
        }
        auto cell = [&](double v) { return static_cast<int>(std::lround(v / kCell)); };
        const int gq = std::clamp(cell(x), 0, cols - 1), gr = std::clamp(cell(y), 0, rows - 1);
        if (dist_.empty() || gq != goal_q_ || gr != goal_r_ || frame_ % kWayEvery == 0) {
            goal_q_ = gq;
            goal_r_ = gr;
            dist_.assign(free_.size(), -1);
            std::vector<int> queue{gr * cols + gq};
            dist_[queue[0]] = 0;
            for (size_t i = 0; i < queue.size(); ++i) {
                const int at = queue[i], q = at % cols, r = at / cols;
                for (int dr = -1; dr <= 1; ++dr)
                    for (int dq = -1; dq <= 1; ++dq) {
                        const int nq = q + dq, nr = r + dr;
                        if (nq < 0 || nr < 0 || nq >= cols || nr >= rows) continue;
                        const int n = nr * cols + nq;
                        if (dist_[n] >= 0 || !free_[n]) continue;
                        dist_[n] = dist_[at] + 1;
                        queue.push_back(n);
                    }
            }
        }
        // From his own cell (or the nearest one the way reaches) down the way a few cells.
        int at = -1, best = -1;
        const int cq = cell(c.x), cr = cell(c.y);
        for (int dr = -1; dr <= 1 && at < 0; ++dr)
            for (int dq = -1; dq <= 1; ++dq) {
                const int q = cq + dq, r = cr + dr;
                if (q < 0 || r < 0 || q >= cols || r >= rows) continue;
                const int n = r * cols + q;
                if (dist_[n] >= 0 && (best < 0 || dist_[n] < best)) {
                    best = dist_[n];
                    at = n;
                }
            }
        if (at < 0 || dist_[at] <= kLookCells) return {x, y};
        for (int step = 0; step < kLookCells; ++step) {
            const int q = at % cols, r = at / cols;
            int next = at;
            for (int dr = -1; dr <= 1; ++dr)
                for (int dq = -1; dq <= 1; ++dq) {
                    const int nq = q + dq, nr = r + dr;
                    if (nq < 0 || nr < 0 || nq >= cols || nr >= rows) continue;
                    const int n = nr * cols + nq;
                    if (dist_[n] >= 0 && dist_[n] < dist_[next]) next = n;
                }
            at = next;
        }
        return {(at % cols) * kCell, (at / cols) * kCell};
    }

    // Keys toward (x, y): each axis pressed while its speed is short of the speed wanted there.
    static void steer(const game::Craft& c, double x, double y, Keys& k) {
        const double want_x = std::clamp((x - c.x) * kSteerGain, -c.xs_max, c.xs_max);
        const double want_y = std::clamp((y - c.y) * kSteerGain, -c.ys_max, c.fall_max);
        if (want_x > c.xs + c.move_accel / 2) k.right = true;
        if (want_x < c.xs - c.move_accel / 2) k.left = true;
        if (want_y > c.ys + c.thrust_accel / 2) k.down = true;
        if (want_y < c.ys - c.thrust_accel / 2) k.up = true;
    }

    // Turns to the target (unless `may_turn` is false: he is swerving), then fires while a
    // shot would meet an enemy.
    void aim(rt::World& w, const game::Craft& c, int type, rt::Instance& t, bool may_turn,
             Keys& k) {
        const Guns g = guns(type);
        if (g.sx == 0 && g.sy == 0) return;
        const double facing = c.image_xscale < 0 ? -1 : 1;
        const auto [tx, ty] = aim_point(w, t);
        bool on_line = first_on_line(w, g, c.x, c.y, facing) != nullptr;
        // A circling ship: he keeps firing along its circle, for it to sweep into his shots.
        if (is_ship(w, t) && ship_reach(t) > 0 && g.sx != 0 && (tx < c.x) == (facing < 0)) {
            const rt::Box b = box_of(w, t);
            on_line = on_line || std::abs(c.y + g.dy - ty) <= ship_reach(t) + (b.y2 - b.y1) / 2;
        }
        if (g.sx != 0 && !on_line && may_turn) {
            const double want = tx < c.x ? -1 : 1;
            if (facing != want) {
                // Turning needs the fire let go for a frame, steering toward it.
                k.left = want < 0;
                k.right = want > 0;
                return;
            }
        }
        k.fire = on_line;
    }

    // The first enemy a shot from the craft at (x, y) facing `facing` would meet before a
    // solid, or none.
    static rt::Instance* first_on_line(rt::World& w, const Guns& g, double x, double y,
                                       double facing) {
        if (g.sx == 0 && g.sy == 0) return nullptr;
        const double dx = g.sx * facing, dy = g.sy;
        double px = x + g.dx * (g.sx != 0 ? facing : 1), py = y + g.dy;
        for (double d = 0; d < kShotReach;
             d += kRayStep, px += dx * kRayStep, py += dy * kRayStep) {
            if (px < 0 || py < 0 || px > w.room_width || py > w.room_height) return nullptr;
            if (rt::Instance* e = w.instance_position(px, py, game::kEnemyParent)) return e;
            if (w.position_meeting(px, py, game::kAllPlatWalls)) return nullptr;
        }
        return nullptr;
    }

    // --- looking ahead ------------------------------------------------------------------------

    struct Threat {
        rt::Box box;
        double hs, vs;
    };

    std::vector<Threat> threats(rt::World& w) const {
        std::vector<Threat> out;
        for (rt::Instance* b : w.all(game::kLazerFire)) {
            if (static_cast<game::LazerFire*>(b)->player == 1) continue;
            out.push_back({w.bbox(*b), b->x - b->xprevious, b->y - b->yprevious});
        }
        for (rt::Instance* z : w.all(game::kElecHazard)) out.push_back({w.bbox(*z), 0, 0});
        for (rt::Instance* e : w.all(game::kEnemyParent)) {
            const game::EnemyParent* en = game::as_enemy(e);
            if (en && en->no_hit != 0) continue;
            out.push_back({w.bbox(*e), e->x - e->xprevious, e->y - e->yprevious});
        }
        return out;
    }

    // The first frame within kLookAhead at which a threat meets the craft if it holds `lr`,
    // `ud` from now on (kLookAhead + 1 for none).
    static int first_touch(rt::World& w, const game::Craft& c, const std::vector<Threat>& th,
                           int lr, int ud) {
        double x = c.x, y = c.y, xs = c.xs, ys = c.ys;
        for (int t = 1; t <= kLookAhead; ++t) {
            xs = lr != 0 ? xs + lr * c.move_accel : toward(xs, c.decel);
            ys = ud != 0 ? ys + ud * c.thrust_accel : toward(ys, c.decel);
            xs = std::clamp(xs, -c.xs_max, c.xs_max);
            ys = std::clamp(ys, -c.ys_max, c.fall_max);
            if (!w.place_meeting(c, x + xs, y, game::kAllPlatWalls)) x += xs;
            if (!w.place_meeting(c, x, y + ys, game::kAllPlatWalls)) y += ys;
            const rt::Box me = w.bbox_at(c, x, y);
            for (const Threat& h : th) {
                const rt::Box at{h.box.x1 + h.hs * t, h.box.y1 + h.vs * t, h.box.x2 + h.hs * t,
                                 h.box.y2 + h.vs * t};
                if (at.overlaps(me)) return t;
            }
        }
        return kLookAhead + 1;
    }

    static double toward(double v, double by) {
        return v > 0 ? std::max(0.0, v - by) : std::min(0.0, v + by);
    }

    // Swerves from what would touch him soon; true while a swerve is under way.
    bool dodge(rt::World& w, const game::Craft& c, Keys& k) {
        if (dodge_left_ > 0) {
            --dodge_left_;
            set_way(k, dodge_lr_, dodge_ud_);
            return true;
        }
        if (c.shield > 0) return false;  // a fresh hit's immunity: no need to swerve
        const std::vector<Threat> th = threats(w);
        const int plan_lr = (k.right ? 1 : 0) - (k.left ? 1 : 0);
        const int plan_ud = (k.down ? 1 : 0) - (k.up ? 1 : 0);
        const int plan_t = first_touch(w, c, th, plan_lr, plan_ud);
        if (plan_t > kSafeEnough) return false;
        // Of the ways that keep him clear long enough, the one nearest to his plan (so that
        // dodging does not drift him off into a corner); else the one that keeps him clear
        // longest, again the nearest to his plan of those.
        int best_t = plan_t, best_off = 0;
        for (int ud = -1; ud <= 1; ++ud)
            for (int lr = -1; lr <= 1; ++lr) {
                const int t = std::min(first_touch(w, c, th, lr, ud), kSafeEnough + 1);
                const int off = std::abs(lr - plan_lr) + std::abs(ud - plan_ud);
                if (t > best_t || (t == best_t && t > plan_t && off < best_off)) {
                    best_t = t;
                    best_off = off;
                    dodge_lr_ = lr;
                    dodge_ud_ = ud;
                }
            }
        if (best_t <= plan_t) return false;
        dodge_left_ = kDodgeFrames;
        set_way(k, dodge_lr_, dodge_ud_);
        return true;
    }

    static void set_way(Keys& k, int lr, int ud) {
        k.left = lr < 0;
        k.right = lr > 0;
        k.up = ud < 0;
        k.down = ud > 0;
    }

    DevRoom& r_;
    double from_ = 0, to_ = 0;
    rt::Handle pad_ = rt::kNoone;
    std::map<rt::Handle, bool> touched_;
    std::map<rt::Handle, Try> tries_;
    int frame_ = 0, jump_left_ = 0, jump_rest_ = 0;
    int dodge_left_ = 0, dodge_lr_ = 0, dodge_ud_ = 0;
    // The cells his craft fits in (for its kind and the solids standing), and the steps from
    // each to the goal cell (-1: no way).
    std::vector<uint8_t> free_;
    std::vector<int> dist_;
    rt::KindId free_kind_ = rt::kNone;
    size_t free_solids_ = 0;
    int goal_q_ = -1, goal_r_ = -1;
    rt::Handle target_ = rt::kNoone;
};

}  // namespace test
