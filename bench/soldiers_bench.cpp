// Soldier benchmarks: a stage-sized room with 100 foot soldiers and creatures of mixed kinds,
// all alerted, chasing and bursting at a player kept alive, stepped frame by frame (no
// drawing). The live bullets are counted, so a change to the bursts shows in the work measured.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "game/enemies/enemy_base.hpp"
#include "game/kinds.hpp"
#include "game/player/player.hpp"
#include "placed_stage.hpp"

namespace {

using bench::placed;

constexpr int kRoomW = 2400, kRoomH = 400;
constexpr int kSoldiers = 100;

void BM_StepSoldierStage(benchmark::State& state) {
    bench::PlacedStage stage(502, kRoomW, kRoomH, 1);
    stage.gs.sw.insta_start = true;
    game::GameState& gs = stage.gs;
    std::vector<rt::PlacedInstance>& l = stage.layer.instances;
    l.push_back(placed("player_start", kRoomW / 2, kRoomH - 16));
    // A floor of wall blocks, a ledge of platform pieces every 300 px with a ladder up to it.
    for (int x = 0; x < kRoomW; x += 16) l.push_back(placed("wall_1", x, kRoomH - 16));
    for (int x = 100; x < kRoomW; x += 300) {
        for (int k = 0; k < 12; ++k) l.push_back(placed("plat_g1_a", x + 8 * k, 320));
        for (int y = 320; y < kRoomH - 16; y += 16) l.push_back(placed("ladder_1", x + 40, y));
    }
    const char* types[] = {"enemy3", "enemy3a", "enemy5",       "enemy5a", "enemy_officer",
                           "enemy4", "enemy4",  "walk_spider2", "slime",   "wild_boar"};
    for (int i = 0; i < kSoldiers; ++i)
        l.push_back(placed(types[i % 10], 30 + (i * 23) % (kRoomW - 60), kRoomH - 16));
    stage.start();
    rt::World& w = stage.world();
    auto keep_going = [&] {
        // Every soldier alerted; the player never loses a hit; the camera's span the whole room.
        for (rt::Instance* i : w.all(game::kEnemyParent))
            static_cast<game::EnemyParent*>(i)->alert = 600;
        if (auto* p = static_cast<game::Player*>(w.first(game::kPlayer))) p->body.shield = 1000;
        gs.stage.player_hits = 0;
        gs.view.VIEW_L = 0;
        gs.view.VIEW_R = kRoomW;
    };
    for (int f = 0; f < 200; ++f) {
        keep_going();
        stage.step();
    }
    double bullets = 0;
    for (auto _ : state) {
        keep_going();
        stage.step();
        bullets += w.count(game::kLazerFire);
    }
    state.counters["live_bullets"] =
        benchmark::Counter(bullets, benchmark::Counter::kAvgIterations);
    state.counters["enemies"] = w.count(game::kEnemyParent);
    state.SetLabel("per frame");
}
BENCHMARK(BM_StepSoldierStage)->Unit(benchmark::kMillisecond);

}  // namespace
