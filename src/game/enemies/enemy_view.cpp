/*
 * Marches an enemy's line of sight. enemy_view_create links probe and owner through two handles,
 * the probe's parent and the owner's myView. After that, on_step runs enemy_view_step, which moves
 * the probe by hand several steps a frame, asks touches what it met and ends a march through
 * enemy_view_reset. The owner is looked up again each frame instead of being kept as a pointer,
 * and a sighting goes back to it through enemy_alert_seen.
 */
#include "game/enemies/enemy_view.hpp"

#include "game/enemies/enemy_base.hpp"
#include "game/framework/state.hpp"
#include "game/kind_table.hpp"
#include "game/kinds.hpp"
#include "runtime/world.hpp"

namespace game {

namespace {

constexpr double kFullTurn = 360;  // degrees

// One step of the probe's own motion, forward (+1) or back (-1).
void advance(EnemyView& p, double sense) {
    p.x += sense * p.hspeed();
    p.y += sense * p.vspeed();
}

// The limits themselves still count as inside: with a view 320 wide at x 0, a probe at x 336
// marches on and one at 337 is out.
bool outside_view(const EnemyView& p, const rt::View& v) {
    return p.x < v.x - kViewOutsideView || p.x > v.x + v.w + kViewOutsideView ||
           p.y < v.y - kViewOutsideView || p.y > v.y + v.h + kViewOutsideView;
}

bool outside_room(const EnemyView& p, const rt::World& w) {
    return p.x < -kViewOutsideRoom || p.x > w.room_width + kViewOutsideRoom ||
           p.y < -kViewOutsideRoom || p.y > w.room_height + kViewOutsideRoom;
}

// What the probe touches where it is: the player, else a wall or platform, else nothing. A
// probe without a mask (its sprite is missing) tests its position as a point, so it still sees.
enum class Touch { kNothing, kPlayer, kSolid };
// Both branches ask for the player first, so a probe that overlaps the player and a wall at once
// reports the player.
Touch touches(const EnemyView& p) {
    const rt::World& w = p.world();
    if (w.bbox(p).empty()) {
        if (w.position_meeting(p.x, p.y, kPlayer, &p)) return Touch::kPlayer;
        return w.position_meeting(p.x, p.y, kAllPlatWalls, &p) ? Touch::kSolid : Touch::kNothing;
    }
    switch (w.place_meeting_which(p, p.x, p.y, kPlayer, kAllPlatWalls)) {
        case 1:
            return Touch::kPlayer;
        case 2:
            return Touch::kSolid;
        default:
            return Touch::kNothing;
    }
}

}  // namespace

void EnemyView::on_create() {
    rt::World& w = world();
    visible = false;
    sprite_index = w.sprites().find(kSprView);
    travelled = 0;
    maxDist = state(w).maxDist;
    followy = 0;
    reset_to_x = reset_to_y = -1;
}

void EnemyView::on_step() {
    enemy_view_step(*this);
}

EnemyView* enemy_view_create(EnemyParent& owner) {
    rt::World& w = owner.world();
    auto* p = w.create_as<EnemyView>(kEnemyView, owner.x, owner.y);
    if (!p) return nullptr;
    p->sprite_index = w.sprites().find(kSprView3);
    p->spd = kViewCreateSpeed;
    p->set_motion(w.random().random(kFullTurn), kViewCreateSpeed);
    p->parent = owner.id;
    owner.myView = own_part(owner, p->id);
    return p;
}

void enemy_view_reset(EnemyView& p, const EnemyParent& owner) {
    p.travelled = 0;
    // Only reset_to_x is compared with -1, and reset_to_y is then used as it stands, so a fixed
    // restart point needs both set.
    if (p.reset_to_x != -1) {
        p.x = p.reset_to_x;
        p.y = p.reset_to_y;
    } else {
        p.x = owner.x + owner.viewoffx;
        p.y = owner.y + owner.viewoffy;
    }
    if (owner.viewtrackvert == 1) {
        const StageState& st = state(p.world()).stage;
        p.set_motion(rt::point_direction(p.x, p.y, st.play_x, st.play_y - kViewAimLift), p.spd);
    } else {
        p.set_hspeed(owner.dir * p.spd);
    }
}

void enemy_view_step(EnemyView& p) {
    rt::World& w = p.world();
    EnemyParent* owner = as_enemy(w.find(p.parent));
    if (!owner) {
        w.destroy(&p);
        return;
    }
    // The view is tested once a frame, before the march; the room border is tested again before
    // each step, as the probe may cross it midway.
    if (outside_view(p, w.view)) {
        enemy_view_reset(p, *owner);
        return;
    }
    for (int i = 0; i < owner->view_steps; ++i) {
        if (outside_room(p, w)) {
            enemy_view_reset(p, *owner);
            return;
        }
        const Touch touch = touches(p);
        if (touch == Touch::kPlayer) {
            // A player_range of 0 sets no limit. With a range of 100 and steps of 7, a touch at
            // travelled 98 alerts the owner and one at 105 does not, unless player_alert is
            // running. The probe restarts in either case.
            if (owner->player_range == 0 || p.travelled <= owner->player_range ||
                owner->player_alert > 0)
                enemy_alert_seen(*owner);
            enemy_view_reset(p, *owner);
            return;
        }
        if (touch == Touch::kSolid) {
            enemy_view_reset(p, *owner);
            return;
        }
        advance(p, 1);
        p.travelled += p.speed();
        // With maxDist 500 and steps of 7 the path is 497 after 71 steps and 504 after 72, so the
        // restart comes after the 72nd.
        if (p.travelled > p.maxDist) {
            enemy_view_reset(p, *owner);
            return;
        }
    }
    // The runtime's motion adds the last step after this event.
    advance(p, -1);
    // Reached only when no restart cut the march short, since the restarts return earlier.
    if (p.followy == 1) p.y = owner->y;
}

void register_enemy_view_kinds(rt::KindRegistry& kinds) {
    bind<EnemyView>(kinds, kEnemyView);
    kinds.setting<EnemyView>(kEnemyView, "maxDist", &EnemyView::maxDist);
}

}  // namespace game
