// Text benchmarks: a page of sprite-font text drawn on the GUI layer onto a 1280x720 output,
// laying the same page out without drawing, and loading the language files.
#include <benchmark/benchmark.h>

#include <functional>
#include <string>
#include <vector>

#include "game/framework/language.hpp"
#include "game/framework/startup.hpp"
#include "game/framework/state.hpp"
#include "game/framework/text.hpp"
#include "runtime/headless.hpp"

namespace {

constexpr int kOutW = 1280, kOutH = 720;
constexpr int kLines = 25;   // 25 lines of 40 glyphs: 1,000 glyphs a page
constexpr int kLineGap = 8;  // px between lines on the 360x202 GUI layer
// 40 characters, none of them a space.
constexpr const char* kLine = "ÔL_THEQUICKBROWNFOX,JUMPS0123456789.ÂÊÎ'";

// Half the lines in the 8x8 font, half in the small proportional one.
void lay_page(const game::SmallFontWidths& widths, std::vector<game::TextLayout>& out) {
    out.clear();
    const game::TextStyle style{rt::Rgb{255, 216, 0}, 1};
    for (int i = 0; i < kLines; ++i) {
        const double y = 1 + i * kLineGap;
        out.push_back(i % 2 ? game::layout_text_7(4, y, kLine, 0, widths, style)
                            : game::layout_text(4, y, kLine, 0, style));
    }
}

class Page : public rt::Instance {
  public:
    game::SmallFontWidths widths{};
    std::vector<game::TextLayout> layouts;
    bool draw = true;
    void on_draw_gui() override {
        if (!draw) return;
        lay_page(widths, layouts);
        for (const game::TextLayout& l : layouts) game::draw_layout(world(), l);
    }
};

game::SmallFontWidths start_widths() {
    game::GameState gs;
    game::init_globals(gs);
    return gs.f7w;
}

// One whole frame (the empty room, the page on the GUI layer, composing) at 1280x720; with a
// first argument of 0 the same frame without the page, as the yardstick. The second argument
// is the GUI layer's path: 1 at the GUI's size (the software renderer's), 0 at the output's.
void BM_TextPageFrame(benchmark::State& state) {
    rt::KindRegistry kinds;
    kinds.add<Page>(1, "page", rt::kNone);
    std::string err;
    if (!kinds.finalise(err)) return state.SkipWithError(err.c_str());
    rt::SpriteRegistry sprites;
    if (!rt::load_sprite_manifest(GAME_ASSET_DIR "/sprites/sprites.json", sprites, err))
        return state.SkipWithError(err.c_str());
    rt::Headless h(kinds, sprites, kOutW, kOutH);
    if (!h.graphics() || !h.graphics()->load_sheets(GAME_ASSET_DIR "/sprites", err))
        return state.SkipWithError(err.c_str());
    h.graphics()->set_gui_layer_size(state.range(1) ? rt::GuiLayerSize::kGui
                                                    : rt::GuiLayerSize::kOutput);
    auto* page = static_cast<Page*>(h.world().create(1, 0, 0));
    page->widths = start_widths();
    page->draw = state.range(0) != 0;
    for (auto _ : state) h.step();
    size_t glyphs = 0;
    for (const game::TextLayout& l : page->layouts) glyphs += l.glyphs.size();
    state.counters["glyphs"] = static_cast<double>(glyphs);
}
BENCHMARK(BM_TextPageFrame)
    ->Args({1, 1})
    ->Args({0, 1})
    ->Args({1, 0})
    ->Args({0, 0})
    ->Unit(benchmark::kMillisecond);

// Laying out the same page only.
void BM_TextPageLayout(benchmark::State& state) {
    const game::SmallFontWidths widths = start_widths();
    std::vector<game::TextLayout> layouts;
    for (auto _ : state) {
        lay_page(widths, layouts);
        benchmark::DoNotOptimize(layouts.data());
    }
}
BENCHMARK(BM_TextPageLayout)->Unit(benchmark::kMicrosecond);

// Reading and checking both built language files, as choosing Welsh does (English first, for
// the texts Welsh lacks).
void BM_LoadBothLanguageFiles(benchmark::State& state) {
    game::Texts texts;
    texts.dir = GAME_ASSET_DIR "/texts";
    for (auto _ : state) {
        const std::vector<std::string> problems = game::load_texts(texts, 2);
        if (!problems.empty()) return state.SkipWithError(problems.front().c_str());
        benchmark::DoNotOptimize(texts.text.data());
    }
}
BENCHMARK(BM_LoadBothLanguageFiles)->Unit(benchmark::kMicrosecond);

}  // namespace
