// The flyers' benchmark: a stage-sized room (4000 by 1000 with 500 solids) with 100 flying
// robots of the eleven kinds, mostly wander robots, alerted and firing at a hero in range.
// The step is measured after a warm-up that brings the bullets to a steady count.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "enemy_field.hpp"
#include "game/combat/bullets.hpp"
#include "game/enemies/enemy_base.hpp"
#include "game/enemies/flying_robots.hpp"
#include "game/framework/state.hpp"
#include "game/game.hpp"
#include "game/kinds.hpp"
#include "runtime/headless.hpp"

namespace {

constexpr int kSolids = 500;
constexpr double kHeroX = 2000, kFloor = 600;
constexpr int kWarmUp = 600;  // frames to a steady bullet count

// 100 robots: 70 wander robots and five of each path robot, and the ring and seeker robots.
struct Mix {
    rt::KindId kind;
    int count;
};
constexpr Mix kMix[] = {{game::kRobot1, 20}, {game::kRobot2, 15},    {game::kRobot3, 15},
                        {game::kRobot4, 10}, {game::kRobot16, 10},   {game::kRobot6, 5},
                        {game::kRobot14, 5}, {game::kRobot11, 5},    {game::kRobot15, 5},
                        {game::kRobot17, 5}, {game::kLazerRobot1, 5}};

class FlyerField : public bench::EnemyField {
  public:
    FlyerField() {
        rt::World& w = world();
        // A floor under the hero, and the rest of the solids in rows across the room.
        for (int i = 0; i < kSolids; ++i) {
            const double x = i < 40 ? kHeroX - 320 + 16 * i : 16 * (i % 250);
            const double y = i < 40 ? kFloor : 16 * (i / 250) * 30 + 8;
            w.create(game::kWall1, x, y);
        }
        place_hero(kHeroX, kFloor);
        for (const Mix& m : kMix)
            for (int i = 0; i < m.count; ++i) {
                auto* e =
                    w.create_as<game::EnemyParent>(m.kind, kHeroX - 300 + w.random().random(600),
                                                   kFloor - 60 - w.random().random(120));
                if (auto* s = dynamic_cast<game::SwingRobot*>(e)) s->rad = 60;
                if (auto* l = dynamic_cast<game::LaserRobot*>(e)) {
                    l->radx = 48;
                    l->rady = 8;
                }
            }
        for (int f = 0; f < kWarmUp; ++f) step_alerted();
    }
    int bullets() { return world().count(game::kLazerFire); }
};

void BM_StepFlyingRobots(benchmark::State& state) {
    FlyerField field;
    for (auto _ : state) field.step_alerted();
    state.counters["bullets"] = field.bullets();
    state.SetLabel("per frame, 100 robots firing");
}
BENCHMARK(BM_StepFlyingRobots)->Unit(benchmark::kMillisecond);

}  // namespace
