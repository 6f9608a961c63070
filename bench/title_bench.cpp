// The title screen: entering it (the per-room set-up, the nine progress reads of the save-file
// bests, the burning city and the 100-frame warm-up of its fires) and one frame of it once
// running (the wind, 150 flakes of ash, the fires and their flames, the helicopters, the story).
// Both in a folder holding every progress file, without drawing.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "game/framework/language.hpp"
#include "game/framework/save_files.hpp"
#include "game/framework/stage_end.hpp"
#include "game/framework/state.hpp"
#include "game/game.hpp"
#include "runtime/headless.hpp"

namespace {

namespace fs = std::filesystem;

class TitleRoom {
  public:
    TitleRoom() {
        char tmpl[] = "/tmp/title_bench_XXXXXX";
        if (mkdtemp(tmpl)) dir_ = tmpl;
        old_ = fs::current_path();
        fs::current_path(dir_);
        // Every save file at every skill, so each of the nine reads finds a file.
        for (int n = 1; n <= game::kSaveFiles; ++n)
            for (int skill = 0; skill <= 2; ++skill) {
                std::ofstream out(game::progress_file_name(n, skill));
                out << "[prog]\n";
                for (int m = 1; m <= 6; ++m)
                    for (int s = 1; s <= 9; ++s) out << "score_" << m * 100 + s << "=3\n";
            }
        std::string err;
        game::register_kinds(kinds_, err);
        game::load_sprites(sprites_, GAME_ASSET_DIR);
        h_ = std::make_unique<rt::Headless>(kinds_, sprites_, 360, 202, false);
        rt::World& w = h_->world();
        game::bind_state(w, gs_);
        game::bind_globals(w, gs_);
        game::load_world_assets(w, GAME_ASSET_DIR);
        gs_.texts.dir = GAME_ASSET_DIR "/texts";
        gs_.opt.opt_language = 1;
        game::set_language_text(gs_);
        w.effects_random().reseed(7);
    }
    ~TitleRoom() {
        std::error_code ec;
        fs::current_path(old_, ec);
        fs::remove_all(dir_, ec);
    }
    void enter() {
        h_->world().goto_room(game::kTitleRoom);
        h_->step();
    }
    void step() { h_->step(); }

  private:
    fs::path dir_, old_;
    rt::KindRegistry kinds_;
    rt::SpriteRegistry sprites_;
    game::GameState gs_;
    std::unique_ptr<rt::Headless> h_;
};

void BM_TitleEnter(benchmark::State& state) {
    TitleRoom t;
    for (auto _ : state) t.enter();
}
BENCHMARK(BM_TitleEnter)->Unit(benchmark::kMillisecond);

void BM_TitleStep(benchmark::State& state) {
    TitleRoom t;
    t.enter();
    for (auto _ : state) t.step();
}
BENCHMARK(BM_TitleStep)->Unit(benchmark::kMicrosecond);

}  // namespace
