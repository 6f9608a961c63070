// The creatures' benchmark: a stage-sized room (4000 by 1000) with floors, walls, platforms and
// a moving platform, and 100 creatures of the mix below alerted near a hero on the floor:
// followers chasing and firing, big humanoids pacing and firing, wall crawlers' volleys and
// rings, spring bouncers leaping and fanning, bouncer4 flying its box, hiders running their
// platform, tanks driving and firing volleys, ground hiders out of their hatches hopping and
// firing, wall jumpers leaping between the hall's walls, trolls sweeping. The step is measured
// after a warm-up that brings the shots to a steady count.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "enemy_field.hpp"
#include "game/combat/bullets.hpp"
#include "game/enemies/enemy_base.hpp"
#include "game/enemies/hider_tank.hpp"
#include "game/enemies/trolls.hpp"
#include "game/enemies/wall_crawlers.hpp"
#include "game/framework/state.hpp"
#include "game/game.hpp"
#include "game/kinds.hpp"
#include "runtime/headless.hpp"

namespace {

constexpr double kHeroX = 2000, kFloor = 600;
constexpr int kWarmUp = 600;  // frames to a steady shot count

struct Mix {
    rt::KindId kind;
    int count;
};
// Adding a family: its kinds here, keeping the sum at 100.
constexpr Mix kMix[] = {
    {game::kFollower1, 6},    {game::kFollower2, 5},    {game::kFollower3, 5},
    {game::kFollower7, 5},    {game::kFollower8, 5},    {game::kFollower9, 5},
    {game::kFollower10, 3},   {game::kBigHumanoid1, 6}, {game::kBigHumanoid2, 6},
    {game::kWallcrawler1, 6}, {game::kWallcrawler2, 3}, {game::kBouncer1, 6},
    {game::kBouncer2, 5},     {game::kBouncer3, 5},     {game::kBouncer4, 5},
    {game::kHider, 3},        {game::kTank1, 4},        {game::kGroundHider1, 4},
    {game::kGroundHider2, 3}, {game::kWallJumper1, 3},  {game::kWallJumper2, 3},
    {game::kWallJumper3, 2},  {game::kTroll1, 2}};

class CreatureField : public bench::EnemyField {
  public:
    CreatureField() {
        rt::World& w = world();
        gs.sw.invincible = true;  // the hero stays in their sight however they hit him
        // The floor of the whole room (blocks with platform pieces on them, as the bouncers land
        // on platforms), a wall either side of the hero's hall, ledges at two heights and a
        // moving platform between two walls.
        for (double x = 0; x < bench::kFieldW; x += 16) w.create(game::kWall1, x, kFloor);
        for (double x = kHeroX - 400; x < kHeroX + 400; x += 8) w.create(game::kPlatG1A, x, kFloor);
        for (double y = kFloor - 256; y < kFloor; y += 16) {
            w.create(game::kWall1, kHeroX - 416, y);
            w.create(game::kWall1, kHeroX + 400, y);
        }
        for (double x = kHeroX - 360; x < kHeroX - 200; x += 8)
            w.create(game::kPlatG1A, x, kFloor - 64);
        for (double x = kHeroX + 200; x < kHeroX + 360; x += 8)
            w.create(game::kPlatG1A, x, kFloor - 128);
        for (double y = kFloor - 48; y < kFloor - 16; y += 16) {
            w.create(game::kWall1, kHeroX - 120, y);
            w.create(game::kWall1, kHeroX + 120, y);
        }
        w.create(game::kPlatMove1, kHeroX - 60, kFloor - 40);
        place_hero(kHeroX, kFloor);
        rt::Random& r = w.random();
        for (const Mix& m : kMix)
            for (int i = 0; i < m.count; ++i) {
                const double x = kHeroX - 380 + r.random(760);
                double y = kFloor - 40 - r.random(160);
                // The hider and the tank keep to the hall's platform; the others measure their
                // walls, hatches and platform from where they are.
                if (m.kind == game::kBigHumanoid1 || m.kind == game::kBigHumanoid2 ||
                    m.kind == game::kHider || m.kind == game::kTank1)
                    y = kFloor;
                if (m.kind == game::kBouncer1 || m.kind == game::kBouncer2 ||
                    m.kind == game::kBouncer3)
                    y = kFloor - 8;
                auto* e = w.create_as<game::EnemyParent>(m.kind, x, y);
                if (auto* c = dynamic_cast<game::WallCrawler*>(e)) c->u = c->d = 40;
                if (auto* t = dynamic_cast<game::Tank*>(e)) t->config = 1 + i % 3;
                if (auto* t = dynamic_cast<game::Troll*>(e)) {
                    t->lx = x - 80;
                    t->lr = x + 80;
                }
            }
        for (int f = 0; f < kWarmUp; ++f) step_alerted();
    }
    int shots() { return world().count(game::kLazerFire); }
};

void BM_StepCreatures(benchmark::State& state) {
    CreatureField field;
    for (auto _ : state) field.step_alerted();
    state.counters["shots"] = field.shots();
    state.SetLabel("per frame, 100 creatures alerted");
}
BENCHMARK(BM_StepCreatures)->Unit(benchmark::kMillisecond);

}  // namespace
