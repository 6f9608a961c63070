// The machines' benchmark: a stage-sized room (4000 by 1000) with a long floor of platforms,
// wall columns and ladders, and 100 machines of every kind mounted as rooms mount them (hover
// tanks and speeders on the floor, movers in the air and under a ceiling, spiders on the walls
// and ladders, crawlers boxed in), alerted and firing at a hero among them. The step is
// measured after a warm-up that brings the shots and mines to a steady count.
#include <benchmark/benchmark.h>

#include "enemy_field.hpp"
#include "game/combat/bullets.hpp"
#include "game/kinds.hpp"
#include "game/player/player.hpp"

namespace {

constexpr double kHeroX = 2000, kFloor = 600, kCeiling = 500;
constexpr double kLeft = 1400, kWidth = 1200;  // the stretch the machines stand on
constexpr int kWarmUp = 600;                   // frames to a steady count of shots and mines

struct Mix {
    rt::KindId kind;
    int count;
};
constexpr Mix kMix[] = {{game::kHover1, 15},  {game::kHover2, 10},       {game::kMover, 15},
                        {game::kMover2, 10},  {game::kMoverGoRound, 10}, {game::kSpider1, 10},
                        {game::kSpider2, 10}, {game::kSpeeder1, 10},     {game::kSpeeder2, 10}};

class MachineField : public bench::EnemyField {
  public:
    MachineField() {
        rt::World& w = world();
        for (double x = kLeft - 200; x < kLeft + kWidth + 200; x += 8) {
            w.create(game::kPlatG1A, x, kFloor);
            w.create(game::kPlatG1A, x, kCeiling);
        }
        place_hero(kHeroX, kFloor);
        hero_ = w.first(game::kPlayer)->id;
        int n = 0;
        for (const Mix& m : kMix)
            for (int i = 0; i < m.count; ++i, ++n) {
                const double x = kLeft + 12 * n;
                switch (m.kind) {
                    case game::kSpider1:
                    case game::kSpider2:
                        // A wall column from the ceiling to the floor, the spider on its face.
                        for (double y = kCeiling + 8; y < kFloor; y += 16)
                            w.create(game::kWall1, x - 20, y);
                        w.create(m.kind, x, kFloor - 40);
                        break;
                    case game::kMover2:
                        w.create(m.kind, x, kCeiling + 16);
                        break;
                    case game::kMover:
                        w.create(m.kind, x, kFloor - 60);
                        break;
                    case game::kSpeeder1:
                        w.create(m.kind, x, kFloor - 9);
                        break;
                    case game::kSpeeder2:
                        w.create(m.kind, x, kFloor - 1);
                        break;
                    default:
                        w.create(m.kind, x, kFloor - 10);
                }
            }
        for (int f = 0; f < kWarmUp; ++f) step();
    }
    // One frame with every machine alerted; the hero is kept shielded so that he stays to be
    // aimed at.
    void step() {
        if (auto* p = static_cast<game::Player*>(world().find(hero_))) p->body.shield = 1000;
        step_alerted();
    }
    int shots() { return world().count(game::kLazerFire); }
    int mines() { return world().count(game::kBounceMine); }

  private:
    rt::Handle hero_ = rt::kNoone;
};

void BM_StepMachines(benchmark::State& state) {
    MachineField field;
    for (auto _ : state) field.step();
    state.counters["shots"] = field.shots();
    state.counters["mines"] = field.mines();
    state.SetLabel("per frame, 100 machines alerted");
}
BENCHMARK(BM_StepMachines)->Unit(benchmark::kMillisecond);

}  // namespace
