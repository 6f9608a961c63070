// Soldier benchmarks: a stage-sized room with 100 foot soldiers and creatures of mixed kinds,
// all alerted, chasing and bursting at a player kept alive, stepped frame by frame (no
// drawing). The live bullets are counted, so a change to the bursts shows in the work measured.
#include <benchmark/benchmark.h>

#include <string>

#include "game/enemies/enemy_base.hpp"
#include "game/framework/state.hpp"
#include "game/game.hpp"
#include "game/kinds.hpp"
#include "game/player/player.hpp"
#include "runtime/headless.hpp"

namespace {

constexpr int kRoomW = 2400, kRoomH = 400;
constexpr int kSoldiers = 100;

rt::PlacedInstance placed(const char* kind, double x, double y) {
    rt::PlacedInstance p;
    p.kind = kind;
    p.x = x;
    p.y = y;
    return p;
}

void BM_StepSoldierStage(benchmark::State& state) {
    rt::KindRegistry kinds;
    rt::SpriteRegistry sprites;
    std::string err;
    game::register_kinds(kinds, err);
    game::load_sprites(sprites, GAME_ASSET_DIR);
    rt::Headless h(kinds, sprites, 360, 202, false);
    game::GameState gs;
    gs.opt.opt_skill = 1;
    gs.sw.insta_start = true;
    game::bind_state(h.world(), gs);
    game::bind_globals(h.world(), gs);
    rt::RoomData r;
    r.id = 502;
    r.width = kRoomW;
    r.height = kRoomH;
    r.view.enabled = r.view.visible = true;
    rt::RoomLayer l;
    l.name = "Instances";
    l.instances.push_back(placed("room_control", 0, 0));
    l.instances.push_back(placed("player_start", kRoomW / 2, kRoomH - 16));
    // A floor of wall blocks, a ledge of platform pieces every 300 px with a ladder up to it.
    for (int x = 0; x < kRoomW; x += 16) l.instances.push_back(placed("wall_1", x, kRoomH - 16));
    for (int x = 100; x < kRoomW; x += 300) {
        for (int k = 0; k < 12; ++k) l.instances.push_back(placed("plat_g1_a", x + 8 * k, 320));
        for (int y = 320; y < kRoomH - 16; y += 16)
            l.instances.push_back(placed("ladder_1", x + 40, y));
    }
    const char* types[] = {"enemy3", "enemy3a", "enemy5",       "enemy5a", "enemy_officer",
                           "enemy4", "enemy4",  "walk_spider2", "slime",   "wild_boar"};
    for (int i = 0; i < kSoldiers; ++i)
        l.instances.push_back(placed(types[i % 10], 30 + (i * 23) % (kRoomW - 60), kRoomH - 16));
    r.layers = {l};
    h.world().add_room(r);
    h.world().start_room(502);
    rt::World& w = h.world();
    w.random().reseed(7);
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
        h.step();
    }
    double bullets = 0;
    for (auto _ : state) {
        keep_going();
        h.step();
        bullets += w.count(game::kLazerFire);
    }
    state.counters["live_bullets"] =
        benchmark::Counter(bullets, benchmark::Counter::kAvgIterations);
    state.counters["enemies"] = w.count(game::kEnemyParent);
    state.SetLabel("per frame");
}
BENCHMARK(BM_StepSoldierStage)->Unit(benchmark::kMillisecond);

}  // namespace
