// The craft's benchmark: a stage-sized room (4000 by 1000) with 500 wall blocks (a floor and
// columns), a fighter flying among 50 alerted enemies that aim and fire at it, and 200 of its
// shots kept in the air (a shot that burst is replaced at once), stepped frame by frame.
#include <benchmark/benchmark.h>

#include "enemy_field.hpp"
#include "game/kinds.hpp"
#include "game/vehicles/craft.hpp"
#include "game/vehicles/craft_bullets.hpp"
#include "game/vehicles/fighters.hpp"
#include "game/vehicles/launchers.hpp"

namespace {

constexpr double kFloor = 900, kSky = 500;  // the floor's top; the height the craft flies at
constexpr int kSolids = 500, kFloorBlocks = 250;
constexpr int kEnemies = 50, kShots = 200;
constexpr int kWarmUp = 300;  // frames to a steady count of enemy shots

class CraftField : public bench::EnemyField {
  public:
    CraftField() {
        rt::World& w = world();
        for (int i = 0; i < kFloorBlocks; ++i) w.create(game::kWall1, 16.0 * i, kFloor);
        for (int i = kFloorBlocks; i < kSolids; ++i) {
            const int col = (i - kFloorBlocks) / 10, row = (i - kFloorBlocks) % 10;
            w.create(game::kWall1, 150.0 + 160 * col, kFloor - 16.0 * (row + 1));
        }
        for (int i = 0; i < kEnemies; ++i)
            w.create(i % 2 ? game::kEnemy1 : game::kEnemy3, 100.0 + 75 * i, kFloor);
        gs.sw.invincible = true;
        auto* pad = w.create(game::kLauncher, 2000, kFloor);
        static_cast<game::Launcher*>(pad)->type_n = game::kTypeFighter;
        h_step();
        game::v_create(*pad, 3);
        craft_ = w.first(game::kVParent)->id;
    }
    // The craft held in the sky, the shots topped up, then a frame.
    void frame() {
        rt::World& w = world();
        if (auto* c = static_cast<game::Craft*>(w.find(craft_))) {
            c->y = kSky;
            c->shield = 0;
        }
        for (int n = w.count(game::kVBullet); n < kShots; ++n) {
            auto* b = static_cast<game::VBullet*>(
                w.create(game::kVBullet, 100 + (n * 97) % 3800, kSky - 200 + (n % 40) * 5));
            b->sprite_index = w.sprites().find(game::kSprVFighterFire);
            b->set_hspeed(n % 2 ? game::kShotSpeed : -game::kShotSpeed);
        }
        step_alerted();
    }

  private:
    void h_step() { step_alerted(); }
    rt::Handle craft_ = rt::kNoone;
};

void BM_StepCraftStage(benchmark::State& state) {
    CraftField f;
    for (int i = 0; i < kWarmUp; ++i) f.frame();
    for (auto _ : state) f.frame();
    state.counters["shots"] = f.world().count(game::kVBullet);
    state.counters["enemies"] = f.world().count(game::kEnemyParent);
}
BENCHMARK(BM_StepCraftStage)->Unit(benchmark::kMicrosecond);

}  // namespace
