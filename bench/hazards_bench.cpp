// Hazard benchmarks: a stage-sized room full of hazards stepped frame by frame (no drawing):
// 200 saws of every path, swinging zappers and emitters with beams down to the floor, placed
// beams, and crushers of every kind shooting out and withdrawing.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "game/kinds.hpp"
#include "placed_stage.hpp"

namespace {

using bench::placed;

constexpr int kRoomW = 2400, kRoomH = 400;
constexpr int kSaws = 200;

rt::Setting text(const char* target, const char* v) {
    rt::Setting s;
    s.target = target;
    s.value.type = rt::SettingValue::Type::String;
    s.value.text = v;
    return s;
}

rt::Setting num(const char* target, double v) {
    rt::Setting s;
    s.target = target;
    s.value.type = rt::SettingValue::Type::Number;
    s.value.number = v;
    return s;
}

void BM_StepHazardStage(benchmark::State& state) {
    bench::PlacedStage stage(501, kRoomW, kRoomH, 2);
    std::vector<rt::PlacedInstance>& l = stage.layer.instances;
    // A floor of wall blocks, a ceiling of platform pieces, a mid-height ledge every 300 px and a
    // pair of wall columns every 400 px.
    for (int x = 0; x < kRoomW; x += 16) l.push_back(placed("wall_1", x, kRoomH - 16));
    for (int x = 0; x < kRoomW; x += 8) l.push_back(placed("plat_g1_a", x, 0));
    for (int x = 0; x < kRoomW; x += 300)
        for (int k = 0; k < 6; ++k) l.push_back(placed("plat_g1_a", x + 8 * k, 240));
    for (int x = 200; x < kRoomW; x += 400)
        for (int y = 280; y < kRoomH - 16; y += 16) {
            l.push_back(placed("wall_1", x, y));
            l.push_back(placed("wall_1", x + 160, y));
        }
    const char* types[] = {"H", "V", "R", "M"};
    for (int i = 0; i < kSaws; ++i)
        l.push_back(placed(
            "o_saw1", 40 + (i * 11) % (kRoomW - 80), 100 + (i % 5) * 20,
            {text("type", types[i % 4]), num("rad", 24 + i % 40), num("spd", (i % 2 ? 3 : -2.5))}));
    for (int i = 0; i < 20; ++i)
        l.push_back(placed("o_zapper_move", 60 + i * 115, 40,
                           {text("pat", "11111111"), num("rad", i % 2 ? 40 : -40)}));
    for (int i = 0; i < 10; ++i) {
        l.push_back(placed("o_zapper_h_r", 100 + i * 230, 200, {text("pat", "11110000")}));
        l.push_back(placed("o_zapper_h_l", 180 + i * 230, 200));
        l.push_back(placed("static_zap_v", 150 + i * 230, 20, {num("switchtime", 45)}));
    }
    for (int i = 0; i < 10; ++i) {
        l.push_back(placed("o_crusher", 130 + i * 230, 20, {num("seq", 60)}));
        l.push_back(placed("o_crusher_lr", 260 + (i % 6) * 400, 300, {num("seq", 90)}));
        l.push_back(placed("o_crusher3", 300 + (i % 6) * 400, 340, {num("seq", 75)}));
    }
    stage.start();
    rt::World& w = stage.world();
    w.create(game::kEnemyParent, 10, 10);  // the stage never clears
    stage.step(120);                       // copies made, beams on, crushers cycling
    for (auto _ : state) stage.step();
    state.counters["instances"] = static_cast<double>(w.all_instances().size());
    state.SetLabel("per frame");
}
BENCHMARK(BM_StepHazardStage)->Unit(benchmark::kMillisecond);

}  // namespace
