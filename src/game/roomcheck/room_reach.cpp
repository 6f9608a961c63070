// How an enemy that does not wait to be shot counts: the enemy dropship (shots do not harm it)
// when the hero can stand in its trigger band; a troll when he can stand on the moving
// platform nearest to it, which wakes it; a soldier generator when he can come within its
// radius, or shoot it; a flyers' hatch (`generator2`) when he or a craft can come in front of
// its opening, which lets its flyers out; a spy bot when he can shoot it, or come into its
// sight (it escapes once it has seen him). In a room with launch pads an enemy also counts
// when a craft from a pad he reaches can shoot it (craft_reach.hpp).
#include "game/roomcheck/room_reach.hpp"

#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "game/combat/player_gun.hpp"
#include "game/enemies/enemy_base.hpp"
#include "game/enemies/enemy_dropship.hpp"
#include "game/enemies/generators.hpp"
#include "game/enemies/ground_hiders.hpp"
#include "game/framework/state.hpp"
#include "game/kinds.hpp"
#include "game/player/humanoid.hpp"
#include "game/player/player.hpp"
#include "game/player/player_teleport.hpp"
#include "game/roomcheck/craft_reach.hpp"
#include "game/stage/moving_platforms.hpp"
#include "game/stage/obstacles.hpp"
#include "game/stage/teleports.hpp"
#include "game/stage/triggers.hpp"
#include "game/vehicles/launchers.hpp"

namespace game::roomcheck {

namespace {

// The hero's box (spr_player_mask) and his ladder box (spr_player_mask_ladder).
constexpr double kBodyHalf = 4, kBodyHeight = 20;
constexpr double kLadderHalf = 2;
constexpr double kSpotStep = 2;    // px between the standing spots of a floor
constexpr int kMaxFrames = 400;    // frames a move is followed before it is given up
constexpr int kWalkOffFrames = 8;  // frames a walk towards a ledge may take to leave it
// Where a climbing hero leaves a ladder (his box moved kLadderBelow + 1 px down, or up, no
// longer meets it): 7 px above its top, or 11 px below its bottom unless a floor stops him.
constexpr double kLadderLeaveAbove = kLadderBelow - 1, kLadderLeaveBelow = kLadderBelow + 3;
constexpr double kLadderPointStep = 4;  // px between the heights a ladder is jumped off from
constexpr double kLadderStepOff = 4.1;  // px a floor may lie from the feet to be stepped onto
// The gun's muzzles (player_gun.hpp): forward and up from the feet.
constexpr double kGunLevelForward = 2, kGunStandUp = 7, kGunLowUp = 5;
constexpr double kGunRaisedForward = 4, kGunRaisedUp = 11;
constexpr double kSightStep = 2;         // px a step of a spy bot's sight line
constexpr double kChestUp = 10;          // px above the feet a sight line ends
constexpr double kSpySight = 500;        // px a spy bot sees (its sight probe's longest path)
constexpr double kMarkerFloorSlack = 2;  // px a floor may lie off where a marker puts it
// A reached spot stands on a row (a moving platform's top, a marker's floor) when it lies less
// than this many px from it.
constexpr double kOnRow = 1, kOnMarkerFloor = kMarkerFloorSlack + 1;
constexpr double kOnPad = 2;  // px from a launch pad's y (its floor) a spot stands on it

// One way to move from a spot or a ladder: the direction held until `turn_at`, then the
// other; jump held for `hold` frames from the start, or, walking off a ledge, pressed
// `late` frames after leaving it (-1 never).
struct Script {
    int lr0 = 0, lr1 = 0, turn_at = 0;
    int hold = 0;
    bool walk = false;
    int late = -1;
};

// The jumps tried from every spot and every height of a ladder: each way (left, straight,
// right) held to the end, for 10 frames or tapped; straight up and then over a ledge after 10
// or 20 frames; across and then straight down after 8 or 16 frames.
std::vector<Script> jump_scripts() {
    std::vector<Script> s;
    constexpr int kHolds[] = {kMaxFrames, 10, 1};
    for (int d = -1; d <= 1; ++d)
        for (int hold : kHolds) s.push_back({d, d, 0, hold});
    for (int d = -1; d <= 1; d += 2) {
        for (int t : {10, 20}) s.push_back({0, d, t, kMaxFrames});  // up, then over a ledge
        for (int t : {8, 16}) s.push_back({d, 0, t, kMaxFrames});   // across, then straight down
    }
    return s;
}

// Walking off a ledge towards `d`: falling, or jumping 3 or 6 frames after leaving it (within
// the late-jump window).
std::vector<Script> walk_scripts(int d) {
    return {{d, d, 0, 0, true, -1}, {d, d, 0, kMaxFrames, true, 3}, {d, d, 0, kMaxFrames, true, 6}};
}

rt::Box body_box(double x, double y) {
    return {x - kBodyHalf, y - kBodyHeight, x + kBodyHalf, y};
}

struct Spot {
    double x = 0, y = 0;
};

struct MovingRun {
    double x1 = 0, x2 = 0, top = 0;
};

class Search {
  public:
    Search(rt::World& w, Geometry& g) : w_(w), g_(g), scripts_(jump_scripts()) {
        for (rt::Instance* i : w.all(kTeleportBase)) pads_.push_back(static_cast<TeleportPad*>(i));
        for (rt::Instance* i : w.all(kTrigBase)) triggers_.push_back(static_cast<TriggerZone*>(i));
        for (const rt::Instance* d : g.door_of)
            doors_.push_back(static_cast<const TriggerTarget*>(d));
        trigger_met_.assign(triggers_.size(), false);
        ladder_reached_.assign(g.ladders.size(), false);
    }

    // Searches from the start, then again each time a door's trigger opens it.
    void run(double sx, double sy) {
        for (;;) {
            reset();
            land(fly(sx, sy, 0, true, Script{}));
            drain();
            bool opened = false;
            for (size_t d = 0; d < g_.doors.size() && d < doors_.size(); ++d) {
                if (g_.door_open[d]) continue;
                if (door_trigger_met(*doors_[d])) {
                    g_.door_open[d] = true;
                    opened = true;
                }
            }
            if (!opened) return;
        }
    }

    bool door_trigger_met(const TriggerTarget& door) const {
        for (size_t t = 0; t < triggers_.size(); ++t)
            if (trigger_met_[t] && triggers_[t]->id_.matches(door.id_)) return true;
        return false;
    }

    bool has_trigger(const TriggerTarget& door) const {
        return std::any_of(triggers_.begin(), triggers_.end(),
                           [&](const TriggerZone* t) { return t->id_.matches(door.id_); });
    }

    const std::vector<Spot>& spots() const { return spots_; }
    const std::vector<bool>& ladders_reached() const { return ladder_reached_; }
    const std::vector<const TriggerTarget*>& doors() const { return doors_; }

  private:
    struct Landing {
        double x = 0, y = 0;
    };

    void reset() {
        spots_.clear();
        index_.clear();
        queue_.clear();
        std::fill(ladder_reached_.begin(), ladder_reached_.end(), false);
        pad_used_.assign(pads_.size(), false);
    }

    bool blocked(double x, double y) const { return g_.wall_in(body_box(x, y)); }

    // The highest top under the box whose row lies from `tolerance` above the feet to 1 px
    // below them: what a body stands or lands on (NaN for none).
    double ground(double x, double y, double tolerance) const {
        const int c0 = static_cast<int>(std::floor(x - kBodyHalf));
        const int c1 = static_cast<int>(std::ceil(x + kBodyHalf));
        const int r0 = static_cast<int>(
            std::max(std::ceil(y - tolerance), std::floor(y + kGroundProbe - kBodyHeight)));
        const int r1 = static_cast<int>(std::ceil(y + kGroundProbe));
        for (int r = r0; r < r1; ++r)
            if (g_.tops.count(c0, r, c1, r + 1) > 0) return r;
        return std::numeric_limits<double>::quiet_NaN();
    }

    bool standable(double x, double y) const {
        if (x < kRoomSideMargin || x > g_.w - kRoomSideMargin || blocked(x, y)) return false;
        const int c0 = static_cast<int>(std::floor(x - kBodyHalf));
        const int c1 = static_cast<int>(std::ceil(x + kBodyHalf));
        const int r = static_cast<int>(y);
        return g_.tops.count(c0, r, c1, r + 1) > 0;
    }

    // A body's move through the walls, a pixel at a time once a wall is met (as the walking
    // bodies move). Returns true when it met a wall going up or down.
    bool move(double& x, double& y, double xs, double& ys) const {
        const double sx = xs < 0 ? -1 : 1, sy = ys < 0 ? -1 : 1;
        if (blocked(x + xs, y)) {
            for (int i = 0; i < static_cast<int>(std::ceil(std::fabs(xs))); ++i) {
                const double nx = std::round(x + sx);
                if (blocked(nx, y)) break;
                x = nx;
            }
        } else {
            x += xs;
        }
        if (blocked(x, y + ys)) {
            for (int i = 0; i < static_cast<int>(std::ceil(std::fabs(ys))); ++i) {
                const double ny = std::round(y + sy);
                if (blocked(x, ny)) {
                    ys = 0;
                    return true;
                }
                y = ny;
            }
        } else {
            y += ys;
        }
        return false;
    }

    // Follows one move from (x, y), in the air with speed `ys` or on the ground, to where it
    // lands; touches ladders, pads and triggers on the way.
    std::optional<Landing> fly(double x, double y, double ys, bool air, const Script& s) {
        int falljump = 0, left_at = air ? 0 : -1;
        bool jumphold = air && ys < 0, jumped = air;
        for (int t = 0; t < kMaxFrames; ++t) {
            if (falljump > 0) falljump -= 1;
            if (y > g_.h + kBelowRoom) return std::nullopt;
            bool jump = !s.walk ? t < s.hold : s.late >= 0 && left_at >= 0 && t - left_at >= s.late;
            if (s.walk && t == 0) jump = false;
            const double top = ground(x, y, ys + kGroundTolerance);
            if (!air && std::isnan(top)) {
                air = true;
                ys = 0;
                falljump = static_cast<int>(kPlayerLateJump);
                left_at = t;
            }
            if (!air && s.walk && t >= kWalkOffFrames) return std::nullopt;
            if (air && !jump && jumphold) {
                jumphold = false;
                if (ys < 0) ys = std::min(ys + kJumpCutBoost, 0.0);
            }
            if (jump && !jumped && (!air || falljump > 0)) {
                jumped = jumphold = air = true;
                falljump = 0;
                ys = kPlayerJumpSpeed;
            }
            if (air && !std::isnan(top) && ys >= 0) return Landing{x, top};
            touch(x, y, air);
            if (air) ys = std::min(ys + kPlayerGrav, kHumanFallSpeed);
            const int lr = t < s.turn_at ? s.lr0 : s.lr1;
            if (move(x, y, lr * kPlayerRun, ys)) jumphold = false;
            x = std::clamp(x, kRoomSideMargin, g_.w - kRoomSideMargin);
        }
        return std::nullopt;
    }

    // What the hero's box touches at (x, y): a ladder he can grab (in the air or standing),
    // an open pad that sends him on, a trigger.
    void touch(double x, double y, bool air) {
        for (size_t l = 0; l < g_.ladders.size(); ++l) {
            if (ladder_reached_[l]) continue;
            const rt::Box& b = g_.ladders[l].box;
            const rt::Box up{x - kLadderHalf, y - kBodyHeight, x + kLadderHalf, y};
            const rt::Box down{up.x1, up.y1 + kLadderGrabDown, up.x2, up.y2 + kLadderGrabDown};
            if (b.overlaps(up) || (!air && b.overlaps(down))) {
                ladder_reached_[l] = true;
                queue_.push_back(-1 - static_cast<int>(l));
            }
        }
        const rt::Box body = body_box(x, y);
        for (size_t p = 0; p < pads_.size(); ++p) {
            if (pad_used_[p] || pads_[p]->noentry == 1 || !w_.bbox(*pads_[p]).overlaps(body))
                continue;
            pad_used_[p] = true;
            if (TeleportPad* to = teleport_partner(w_, *pads_[p]))
                land(fly(to->x, to->y - kTeleportArriveRise, 0, true, Script{}));
        }
        for (size_t t = 0; t < triggers_.size(); ++t)
            if (!trigger_met_[t] && w_.bbox(*triggers_[t]).overlaps(body)) trigger_met_[t] = true;
    }

    // Takes a landing as a spot: on the 2 px grid where it can stand, else where it landed.
    void land(const std::optional<Landing>& at) {
        if (!at) return;
        const double grid = std::round(at->x / kSpotStep) * kSpotStep;
        for (double x : {grid, grid - 1, grid + 1, std::round(at->x), at->x})
            if (standable(x, at->y)) {
                add_spot(x, at->y);
                return;
            }
    }

    void add_spot(double x, double y) {
        const int64_t key = (static_cast<int64_t>(std::llround(y)) << 32) ^
                            static_cast<int64_t>(std::llround(x * 2));
        if (index_.contains(key)) return;
        index_[key] = static_cast<int>(spots_.size());
        queue_.push_back(static_cast<int>(spots_.size()));
        spots_.push_back({x, y});
    }

    void drain() {
        while (!queue_.empty()) {
            const int n = queue_.front();
            queue_.pop_front();
            if (n >= 0) {
                visit_spot(spots_[n]);
            } else {
                visit_ladder(g_.ladders[static_cast<size_t>(-1 - n)]);
            }
        }
    }

    void visit_spot(Spot s) {
        touch(s.x, s.y, false);
        for (int d = -1; d <= 1; d += 2) {
            if (standable(s.x + d * kSpotStep, s.y)) {
                add_spot(s.x + d * kSpotStep, s.y);
            } else {
                for (const Script& walk : walk_scripts(d)) land(fly(s.x, s.y, 0, false, walk));
            }
        }
        for (const Script& jump : scripts_) land(fly(s.x, s.y, 0, false, jump));
    }

    void visit_ladder(const LadderColumn& l) {
        // Up and down the ladder, stepping off onto any floor near the feet, or jumping off.
        for (double y = l.top - kLadderLeaveAbove; y <= l.bottom + kLadderLeaveBelow;
             y += kLadderPointStep) {
            if (blocked(l.x, y)) continue;
            const double top =
                g_.top_near(l.x - kBodyHalf, l.x + kBodyHalf, y, kLadderStepOff, kLadderStepOff);
            if (!std::isnan(top)) land(Landing{l.x, top});
            for (const Script& jump : scripts_) land(fly(l.x, y, kPlayerJumpSpeed, true, jump));
        }
        for (int d = -1; d <= 1; ++d)
            land(fly(l.x, l.top - kLadderLeaveAbove, 0, true, Script{d, d, 0, 0}));
    }

    rt::World& w_;
    Geometry& g_;
    std::vector<Script> scripts_;
    std::vector<TeleportPad*> pads_;
    std::vector<TriggerZone*> triggers_;
    std::vector<const TriggerTarget*> doors_;
    std::vector<bool> trigger_met_, ladder_reached_, pad_used_;
    std::vector<Spot> spots_;
    std::unordered_map<int64_t, int> index_;
    std::deque<int> queue_;  // spots (0 up) and ladders (-1 down)
};

// The rise of a held jump, px.
double jump_rise() {
    double ys = kPlayerJumpSpeed, rise = 0;
    while (ys < 0) {
        ys += kPlayerGrav;
        rise -= std::min(ys, 0.0);
    }
    return rise;
}

// Where the hero can fire from: a muzzle and the aims it allows.
struct Muzzles {
    double x = 0, feet = 0;                  // the hero's place, which the view centres on
    double level_top = 0, level_bottom = 0;  // rows a level shot may leave at
    bool raised = false;                     // diagonal and straight-up shots (standing)
    double raised_y = 0;
};

// The gun: a shot ends at the first wall or platform, or beyond the view's edge. The view is
// taken centred on the hero's feet and held inside the room, as the stage's start puts it.
class Gun {
  public:
    Gun(rt::World& w, const Geometry& g) : g_(g), vw_(w.view.w), vh_(w.view.h) {}

    bool hits(const Muzzles& m, const rt::Box& b) const {
        const double vx1 = std::clamp(m.x - vw_ / 2, 0.0, std::max(0.0, g_.w - vw_));
        const double vy1 = std::clamp(m.feet - vh_ / 2, 0.0, std::max(0.0, g_.h - vh_));
        const rt::Box view{vx1 - kProbeBeyond, vy1 - kProbeBeyond, vx1 + vw_ + kProbeBeyond,
                           vy1 + vh_ + kProbeBeyond};
        if (!b.overlaps(view)) return false;
        // Level, towards it.
        const double cx = (b.x1 + b.x2) / 2;
        const double d = cx >= m.x ? 1 : -1;
        const double from = m.x + kGunLevelForward * d;
        const double to = d > 0 ? b.x1 : b.x2;
        const bool at_muzzle = d > 0 ? b.x1 <= from : b.x2 >= from;
        const int r0 = static_cast<int>(std::floor(std::max(b.y1, m.level_top)));
        const int r1 = static_cast<int>(std::ceil(std::min(b.y2, m.level_bottom + 1)));
        for (int r = r0; r < r1; ++r) {
            if (at_muzzle) return true;
            const rt::Box path{std::min(from, to), 1.0 * r, std::max(from, to), r + 1.0};
            if (!g_.blocker_in(path)) return true;
        }
        if (!m.raised) return false;
        // Straight up (facing either way).
        for (double x : {m.x - 1, m.x})
            if (b.x1 <= x && x < b.x2 && b.y2 <= m.raised_y &&
                !g_.blocker_in({x, b.y2, x + 1, m.raised_y}))
                return true;
        // Diagonally up.
        for (int dd = -1; dd <= 1; dd += 2) {
            double x = m.x + kGunRaisedForward * dd - (dd < 0 ? 1 : 0), y = m.raised_y;
            for (; view.contains(x, y); x += dd, y -= 1) {
                if (b.contains(x, y)) return true;
                if (g_.blockers.at(static_cast<int>(std::floor(x)),
                                   static_cast<int>(std::floor(y))))
                    break;
            }
        }
        return false;
    }

  private:
    const Geometry& g_;
    double vw_, vh_;
};

// Where an enemy is shot at: its box as it stands, or for a ground hider still under its hatch
// (parked above the room), its box at the lowest it hops to above the hatch.
rt::Box enemy_box(const rt::World& w, const rt::Instance& e) {
    rt::Box b = w.bbox(e);
    if (w.kinds().descends(e.kind, kGroundHider1) || w.kinds().descends(e.kind, kGroundHider2)) {
        const auto& h = static_cast<const GroundHider&>(e);
        if (h.parked()) b = w.bbox_at(e, h.origx, h.origy - kGroundHiderLowest);
    }
    if (b.empty()) b = body_box(e.x, e.y);  // without a mask: a body's box at its feet
    return b;
}

bool wall_free_line(const Geometry& g, double x1, double y1, double x2, double y2) {
    const double len = std::hypot(x2 - x1, y2 - y1);
    const int steps = static_cast<int>(len / kSightStep);
    for (int i = 1; i < steps; ++i) {
        const double f = i / static_cast<double>(steps);
        const double x = x1 + (x2 - x1) * f, y = y1 + (y2 - y1) * f;
        if (g.walls.at(static_cast<int>(std::floor(x)), static_cast<int>(std::floor(y))))
            return false;
    }
    return true;
}

std::string at_text(double x, double y) {
    std::string s = "(";
    s += std::to_string(static_cast<int>(std::round(x)));
    s += ", ";
    s += std::to_string(static_cast<int>(std::round(y)));
    s += ")";
    return s;
}

}  // namespace

void check_reach(rt::World& world, Geometry& g, Faults& out) {
    const StageState& st = state(world).stage;
    Search search(world, g);
    const std::vector<Spot>& spots = search.spots();
    const Gun gun(world, g);
    const double rise = jump_rise();
    std::vector<Muzzles> muzzles;

    auto stands_in = [&](double x1, double x2, double y1, double y2) {
        return std::any_of(spots.begin(), spots.end(), [&](const Spot& s) {
            return s.x >= x1 && s.x <= x2 && s.y > y1 && s.y < y2;
        });
    };
    auto shootable = [&](const rt::Box& b) {
        return std::any_of(muzzles.begin(), muzzles.end(),
                           [&](const Muzzles& m) { return gun.hits(m, b); });
    };
    std::vector<MovingRun> runs;
    std::vector<const rt::Instance*> run_of;
    for (rt::Instance* p : world.all(kPlatMoveBase)) {
        const auto& mp = static_cast<const MovingPlatform&>(*p);
        const rt::Box b = world.bbox(mp);
        runs.push_back({std::min(mp.lx, b.x1), std::max(mp.rx, b.x2), std::floor(b.y1)});
        run_of.push_back(p);
    }

    // Where he goes, what he shoots and where a craft from the pads he stands on flies, once
    // more each time an enemy he or a craft can shoot opens a door as it dies.
    const std::vector<const rt::Instance*> openers = door_openers(world, g.door_of);
    std::unique_ptr<CraftReach> flight;
    for (;;) {
        search.run(st.px, st.py);
        muzzles.clear();
        for (const Spot& s : spots)
            muzzles.push_back({s.x, s.y, s.y - kGunStandUp - rise, s.y - kGunLowUp + kProbeDuckDrop,
                               true, s.y - kGunRaisedUp});
        for (size_t l = 0; l < g.ladders.size(); ++l) {
            if (!search.ladders_reached()[l]) continue;
            const LadderColumn& lad = g.ladders[l];
            muzzles.push_back({lad.x, (lad.top + lad.bottom) / 2,
                               lad.top - kLadderLeaveAbove - kGunLowUp,
                               lad.bottom + kLadderLeaveBelow - kGunLowUp, false, 0});
        }
        std::vector<const rt::Instance*> pads;
        for (rt::Instance* p : world.all(kLauncher)) {
            const rt::Box deck = world.bbox(*p);
            if (stands_in(deck.x1, deck.x2, p->y - kOnPad, p->y + kOnPad)) pads.push_back(p);
        }
        flight = std::make_unique<CraftReach>(world, g, pads);
        bool opened = false;
        for (size_t d = 0; d < openers.size() && d < g.door_open.size(); ++d) {
            if (g.door_open[d] || !openers[d]) continue;
            const rt::Box box = enemy_box(world, *openers[d]);
            if (shootable(box) || flight->shoots(box)) g.door_open[d] = opened = true;
        }
        if (!opened) break;
    }
    const CraftReach& craft = *flight;

    for (rt::Instance* e : world.all(kEnemyParent)) {
        if (!placed_of(*e)) continue;
        const rt::KindRegistry& kinds = world.kinds();
        const rt::Box box = enemy_box(world, *e);
        if (kinds.descends(e->kind, kEnDropship)) {
            const auto& d = static_cast<const EnDropship&>(*e);
            if (d.trigr > d.trigl &&
                !stands_in(d.trigl, d.trigr, d.topy, d.basey + kAreaFloorBelow))
                out.add(*e, "the hero never stands in its area (x " +
                                std::to_string(static_cast<int>(d.trigl)) + " to " +
                                std::to_string(static_cast<int>(d.trigr)) + ")");
            continue;
        }
        if (kinds.descends(e->kind, kTroll1)) {
            const rt::Instance* nearest = nullptr;
            size_t at = 0;
            for (size_t r = 0; r < run_of.size(); ++r)
                if (!nearest || rt::point_distance(e->x, e->y, run_of[r]->x, run_of[r]->y) <
                                    rt::point_distance(e->x, e->y, nearest->x, nearest->y)) {
                    nearest = run_of[r];
                    at = r;
                }
            if (nearest && !stands_in(runs[at].x1 - kBodyHalf, runs[at].x2 + kBodyHalf,
                                      runs[at].top - kOnRow, runs[at].top + kOnRow))
                out.add(*e, "the hero never stands on the moving platform that wakes it");
            if (nearest) continue;
        }
        if (kinds.descends(e->kind, kGenerator1) &&
            std::any_of(spots.begin(), spots.end(), [&](const Spot& s) {
                return rt::point_distance(s.x, s.y, e->x, e->y) < kGeneratorRadius;
            }))
            continue;
        if (kinds.descends(e->kind, kGenerator2)) {
            const bool down = e->image_yscale >= 0;
            const rt::Box front{e->x - kHatchSideReach, down ? e->y : e->y - kHatchFrontReach,
                                e->x + kHatchSideReach, down ? e->y + kHatchFrontReach : e->y};
            // Shots do not harm it: it ends only by letting its flyers out.
            if (!stands_in(front.x1, front.x2, front.y1, front.y2) && !craft.flies_in(front))
                out.add(*e, "neither the hero nor a craft comes in front of its opening");
            continue;
        }
        if (shootable(box) || craft.shoots(box)) continue;
        if ((kinds.descends(e->kind, kSnitch) || kinds.descends(e->kind, kSnitch1)) &&
            std::any_of(spots.begin(), spots.end(), [&](const Spot& s) {
                return rt::point_distance(s.x, s.y - kChestUp, e->x, e->y) <= kSpySight &&
                       wall_free_line(g, s.x, s.y - kChestUp, e->x, e->y);
            }))
            continue;
        // Where the way towards it ends: the reached spot nearest to it.
        const Spot* near = nullptr;
        for (const Spot& s : spots)
            if (!near || rt::point_distance(s.x, s.y, e->x, e->y) <
                             rt::point_distance(near->x, near->y, e->x, e->y))
                near = &s;
        out.add(*e, "the hero can reach no place to shoot it from" +
                        (near ? "; his way towards it ends at " + at_text(near->x, near->y)
                              : std::string("; he reaches no floor at all")));
    }

    for (size_t d = 0; d < search.doors().size() && d < g.door_open.size(); ++d) {
        const TriggerTarget& door = *search.doors()[d];
        // A door with no trigger of its id at all is the layout check's to report.
        if (!g.door_open[d] && !search.door_trigger_met(door) && search.has_trigger(door))
            out.add(door, "the hero reaches no trigger of its id before it");
    }

    for (rt::Instance* m : world.all(kEnDropshipAreaL)) {
        const double floor_y = m->y + kAreaFloorBelow;
        // A marker on no floor at all is the layout check's to report.
        if (std::isnan(g.top_near(m->x, m->x + kAreaMarkerWidth, floor_y, kMarkerFloorSlack,
                                  kMarkerFloorSlack)))
            continue;
        if (!stands_in(m->x - kBodyHalf, m->x + kAreaMarkerWidth + kBodyHalf,
                       floor_y - kOnMarkerFloor, floor_y + kOnMarkerFloor))
            out.add(*m, "the hero never reaches the floor under the dropship's area marker");
    }
}

}  // namespace game::roomcheck
