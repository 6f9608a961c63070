// The sky's benchmark: a stage-sized room (4000 by 1000) with 500 wall blocks (a floor and
// columns hanging from the ceiling), a fighter held among 100 of the enemies that fight the
// craft, mixed kind by kind, all alerted; their shots, followers and satellites live, the
// craft never falls. After a warm-up to a steady count of shots, each step is one frame.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "enemy_field.hpp"
#include "game/kinds.hpp"
#include "game/vehicles/craft.hpp"
#include "game/vehicles/launchers.hpp"
#include "runtime/room_loader.hpp"

namespace {

constexpr double kFloor = 900, kSkyX = 2000, kSkyY = 500;  // the craft is held at the sky spot
constexpr int kSolids = 500, kFloorBlocks = 250, kColumnBlocks = 10;
constexpr double kColumnGap = 160;
constexpr int kEnemies = 100, kPerRow = 10;
constexpr double kEnemyLeft = 1400, kEnemyTop = 200, kEnemyDx = 130, kEnemyDy = 64;
constexpr double kClearOfCraft = 40;  // px: no enemy is placed on the craft itself
// Frames to a steady count of shots and followers: the count still climbs by a quarter from
// frame 600 to frame 2,000 and holds at about 11,500 to 11,900 instances from there on.
constexpr int kWarmUp = 3000;

// The kinds mixed, with the settings that make each fight as it does on a stage in reach of a
// craft: shielded flyers' zones over the whole field, ships past their first wave. A kind not
// registered (yet) is left out of the mix.
const std::vector<std::pair<const char*, const char*>> kMix = {
    {"ev_flying1_shield", "proximity = 2000"},
    {"ev_flying2_shield", "proximity = 2000"},
    {"ev_flying3_shield", "proximity = 2000"},
    {"ev_flying4_shield", "proximity = 2000"},
    {"ev_big_floater", ""},
    {"ev_flying6", ""},
    {"ev_flying7", ""},
    {"ev_flying8", ""},
    {"ev_flying9", ""},
    {"ev_flying10", ""},
    {"ev_spawner", ""},
    {"ev_spawner2", ""},
    {"v_shooter1", ""},
    {"v_shooter2", ""},
    {"ev_mother", "hits = 74"},
    {"ev_mother3", "hits = 74"},
    {"generator2", ""},
};

class SkyField : public bench::EnemyField {
  public:
    SkyField() {
        rt::World& w = world();
        for (int i = 0; i < kFloorBlocks; ++i) w.create(game::kWall1, 16.0 * i, kFloor);
        for (int i = kFloorBlocks; i < kSolids; ++i) {
            const int col = (i - kFloorBlocks) / kColumnBlocks;
            const int row = (i - kFloorBlocks) % kColumnBlocks;
            w.create(game::kWall1, 80.0 + kColumnGap * col, 16.0 * row);
        }
        gs.sw.invincible = true;
        auto* pad = static_cast<game::Launcher*>(w.create(game::kLauncher, kSkyX, kFloor));
        pad->type_n = game::kTypeFighter;
        step_alerted();
        game::v_create(*pad, 3);
        craft_ = w.first(game::kVParent)->id;

        std::vector<std::pair<rt::KindId, std::vector<rt::Setting>>> mix;
        for (const auto& [name, settings] : kMix) {
            const rt::KindId k = w.kinds().find(name);
            std::vector<std::pair<int, std::string>> errors;
            if (k != rt::kNone) mix.emplace_back(k, rt::parse_settings(settings, errors));
        }
        for (int i = 0; i < kEnemies && !mix.empty(); ++i) {
            const double x = kEnemyLeft + kEnemyDx * (i % kPerRow);
            double y = kEnemyTop + kEnemyDy * (i / kPerRow);
            if (std::abs(x - kSkyX) < kClearOfCraft && std::abs(y - kSkyY) < kClearOfCraft)
                y += kEnemyDy / 2;
            const auto& [kind, settings] = mix[i % mix.size()];
            if (rt::Instance* e = w.create(kind, x, y)) w.apply_settings(*e, settings, "bench");
        }
        kinds_mixed = static_cast<int>(mix.size());
    }
    // The craft held in the sky, whole, then a frame.
    void frame() {
        rt::World& w = world();
        if (auto* c = static_cast<game::Craft*>(w.find(craft_))) {
            c->x = kSkyX;
            c->y = kSkyY;
        }
        step_alerted();
    }
    int kinds_mixed = 0;

  private:
    rt::Handle craft_ = rt::kNoone;
};

void BM_StepSkyStage(benchmark::State& state) {
    SkyField f;
    for (int i = 0; i < kWarmUp; ++i) f.frame();
    for (auto _ : state) f.frame();
    rt::World& w = f.world();
    state.counters["instances"] = static_cast<double>(w.all_instances().size());
    state.counters["enemies"] = w.count(game::kEnemyParent);
    state.counters["shots"] = w.count(game::kLazerFire);
    state.counters["kinds"] = f.kinds_mixed;
    state.counters["craft"] = w.count(game::kVParent);
}
BENCHMARK(BM_StepSkyStage)->Unit(benchmark::kMicrosecond);

}  // namespace
