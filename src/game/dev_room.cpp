#include "game/dev_room.hpp"

#include <algorithm>
#include <cmath>

#include "game/enemies/enemy_base.hpp"
#include "game/kind_table.hpp"
#include "game/kinds.hpp"
#include "runtime/input.hpp"
#include "runtime/world.hpp"

namespace game::dev {

namespace {
constexpr double kWalkSpeed = 0.75;    // pixels a frame
constexpr double kFallGravity = 0.25;  // pixels a frame, each frame
constexpr double kMaxFall = 4;         // pixels a frame
constexpr double kPushSpeed = 1.5;     // pixels a frame

class Block : public rt::Instance {
  public:
    void on_create() override { sprite_index = world().sprites().find("spr_dev_block"); }
};

// Walks along the blocks, turns at walls and ledges' ends, falls when nothing holds it.
class Walker : public rt::Instance {
  public:
    double dir = 1;
    void on_create() override {
        sprite_index = world().sprites().find("spr_dev_walker");
        image_speed = 0.15;
    }
    void on_step() override {
        rt::World& w = world();
        const bool grounded = w.place_meeting(*this, x, y + 1, kDevBlock);
        if (!grounded) {
            fall = std::min(fall + kFallGravity, kMaxFall);
            for (double s = 0; s < fall; s += 1) {
                if (w.place_meeting(*this, x, y + 1, kDevBlock)) {
                    fall = 0;
                    break;
                }
                y += std::min(1.0, fall - s);
            }
            return;
        }
        fall = 0;
        const double nx = x + dir * kWalkSpeed;
        if (w.place_meeting(*this, nx, y, kDevBlock) || nx < 8 || nx > w.room_width - 8)
            dir = -dir;
        else
            x = nx;
        image_xscale = dir;
    }

  private:
    double fall = 0;
};

// Moves with the arrow keys and stops at blocks.
class Pusher : public rt::Instance {
  public:
    void on_create() override { sprite_index = world().sprites().find("spr_dev_marker"); }
    void on_step() override {
        rt::Input& in = world().input();
        const double dx = (in.key_held(rt::vk::kRight) - in.key_held(rt::vk::kLeft)) * kPushSpeed;
        const double dy = (in.key_held(rt::vk::kDown) - in.key_held(rt::vk::kUp)) * kPushSpeed;
        if (!world().place_meeting(*this, x + dx, y, kDevBlock)) x += dx;
        if (!world().place_meeting(*this, x, y + dy, kDevBlock)) y += dy;
        // Keep the view on the pusher, inside the room.
        rt::View& v = world().view;
        v.x = std::clamp(x - v.w / 2, 0.0, std::max(0.0, world().room_width - v.w));
        v.y = std::clamp(y - v.h / 2, 0.0, std::max(0.0, world().room_height - v.h));
        if (world().input().key_pressed(rt::vk::kEscape)) world().quit();
    }
};
// Stands where the player cannot reach, so the stage stays uncleared.
class DevEnemy : public EnemyParent {
  public:
    void on_create() override {
        sprite_index = world().sprites().find("spr_dev_walker");
        image_speed = 0.15;
        hits = 1000;
    }
};
}  // namespace

void register_kinds(rt::KindRegistry& kinds) {
    bind<Block>(kinds, kDevBlock);
    bind<Walker>(kinds, kDevWalker);
    bind<Pusher>(kinds, kDevPusher);
    bind<DevEnemy>(kinds, kDevEnemy);
}

}  // namespace game::dev
