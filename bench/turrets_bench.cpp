// The turrets' benchmark: a stage-sized room (4000 by 1000) with 100 turrets of mixed kinds on a
// long ceiling and floor around the hero, split into bays by walls every 200 px as a stage's
// rooms are, alerted and firing with their probes and bullets. The step is measured after a
// warm-up that brings the bullets to a steady count.
#include <benchmark/benchmark.h>

#include <cmath>

#include "enemy_field.hpp"
#include "game/combat/bullets.hpp"
#include "game/kinds.hpp"

namespace {

constexpr double kHeroX = 2000, kFloor = 600, kCeiling = 400;  // the ceiling row's underside
constexpr double kFlush = 8;                                   // px from its mount to a turret
constexpr int kWarmUp = 600;                                   // frames to a steady bullet count
constexpr double kBay = 200;  // px between the walls that split the ceiling and floor
constexpr double kBayStart = 1300;
constexpr double kSpacing = 10;  // px between two turrets

// 100 turrets: ceiling, track, laser, spreading and extending ones under the ceiling, the guns
// and big turrets on the floor.
struct Mix {
    rt::KindId kind;
    int count;
    bool floor;
    double above;  // px its origin stands above the floor
};
constexpr Mix kMix[] = {
    {game::kTurret1, 15, false, 0},      {game::kTurret2, 10, false, 0},
    {game::kTurret1Move, 10, false, 0},  {game::kTurretCheeky1Move, 5, false, 0},
    {game::kTurret6, 5, false, 0},       {game::kTurretSpreader, 10, false, 0},
    {game::kTurretExpand, 5, false, 0},  {game::kTurretExpand2, 5, false, 0},
    {game::kTurret3, 10, true, 6},       {game::kBounceH, 5, true, 5},
    {game::kBigTurret, 5, true, 4},      {game::kBigTurret2, 10, true, 4},
    {game::kBigMoveTurret, 5, true, 12},
};

// The shared stage-sized field with the turrets' floor, ceiling, bays and mix.
class TurretField {
  public:
    TurretField() {
        rt::World& w = field_.world();
        // A floor and a ceiling across the middle of the room, a platform for the moving guns.
        for (double x = kHeroX - 800; x < kHeroX + 800; x += 16) {
            w.create(game::kWall1, x, kFloor);
            w.create(game::kWall1, x, kCeiling - 16);
        }
        for (double x = kHeroX - 600; x < kHeroX + 600; x += 8)
            w.create(game::kPlatG1A, x, kFloor - 8);
        for (double bx = kBayStart; bx < kHeroX + 800; bx += kBay)
            for (double y = kCeiling; y < kFloor - 8; y += 16) w.create(game::kWall1, bx, y);
        // The camera's target on the floor, the hero on the platform above it.
        field_.gs.stage.follow_player = w.create(game::kPlayerFollow, kHeroX, kFloor)->id;
        w.create(game::kPlayer, kHeroX, kFloor - 8);
        double x = kHeroX - 700;
        for (const Mix& m : kMix)
            for (int i = 0; i < m.count; ++i, x += kSpacing) {
                // Clear of the bay walls.
                while (std::fmod(x - kBayStart + kSpacing + kBay, kBay) < 4 * kSpacing)
                    x += kSpacing;
                w.create(m.kind, x, m.floor ? kFloor - 8 - m.above : kCeiling + kFlush);
            }
        for (int f = 0; f < kWarmUp; ++f) step();
    }
    // One frame with every turret alerted, as a hero in their sight keeps them.
    void step() { field_.step_alerted(); }
    int bullets() { return field_.world().count(game::kLazerFire); }
    int turrets() { return field_.world().count(game::kEnemyParent); }

  private:
    bench::EnemyField field_;
};

void BM_StepTurrets(benchmark::State& state) {
    TurretField field;
    for (auto _ : state) field.step();
    state.counters["bullets"] = field.bullets();
    state.counters["turrets"] = field.turrets();
    state.SetLabel("per frame, 100 turrets firing");
}
BENCHMARK(BM_StepTurrets)->Unit(benchmark::kMillisecond);

}  // namespace
