// Runtime benchmarks: stepping a busy room, drawing a busy frame against raw SDL, whole
// frames of the development stage in a window, the frame that pauses it, and the replay of a
// recorded busy frame.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "game/combat/effects.hpp"
#include "game/combat/explosions.hpp"
#include "game/framework/missions.hpp"
#include "game/framework/save_files.hpp"
#include "game/framework/screen.hpp"
#include "game/framework/sound.hpp"
#include "game/framework/startup.hpp"
#include "game/framework/state.hpp"
#include "game/frontend/pause.hpp"
#include "game/game.hpp"
#include "game/kinds.hpp"
#include "game/stage/platforms.hpp"
#include "game/stage/solids.hpp"
#include "runtime/headless.hpp"
#include "runtime/room_loader.hpp"

namespace {

enum : rt::KindId { kSolid = 1, kMover = 2 };
enum : rt::SpriteId { kSprSolid = 1, kSprMover = 2 };

// Bounces off solids and the room's edges: one mask test per axis each step, like a walking
// body.
class Mover : public rt::Instance {
  public:
    rt::KindId solid = kSolid;
    void on_step() override {
        rt::World& w = world();
        const double nx = x + hspeed(), ny = y + vspeed();
        if (nx < 0 || nx > w.room_width || w.place_meeting(*this, nx, y, solid))
            set_hspeed(-hspeed());
        if (ny < 0 || ny > w.room_height || w.place_meeting(*this, x, ny, solid))
            set_vspeed(-vspeed());
    }
};

void add_sprite(rt::SpriteRegistry& s, rt::SpriteId id, const char* name, int size) {
    rt::SpriteInfo i;
    i.id = id;
    i.name = name;
    i.width = i.height = size;
    i.xorig = i.yorig = size / 2;
    i.mask = {0, 0, size - 1, size - 1};
    i.sheet = 0;
    i.frames.push_back({0, 0});
    s.add(i);
}

struct BusyRoom {
    rt::KindRegistry kinds;
    rt::SpriteRegistry sprites;
    std::unique_ptr<rt::Headless> h;
    BusyRoom(int movers, int solids) {
        kinds.add<rt::Instance>(kSolid, "solid", rt::kNone);
        kinds.add<Mover>(kMover, "mover", rt::kNone);
        std::string err;
        kinds.finalise(err);
        add_sprite(sprites, kSprSolid, "spr_solid", 16);
        add_sprite(sprites, kSprMover, "spr_mover", 8);
        h = std::make_unique<rt::Headless>(kinds, sprites, 360, 202, false);
        rt::World& w = h->world();
        w.set_room_size(4000, 1000);
        w.random().reseed(7);
        for (int i = 0; i < solids; ++i)
            w.create(kSolid, 16 * (i % 250), 16 * (i / 250) * 30 + 8)->sprite_index = kSprSolid;
        for (int i = 0; i < movers; ++i) {
            rt::Instance* m = w.create(kMover, w.random().random(4000), w.random().random(1000));
            m->sprite_index = kSprMover;
            m->set_motion(w.random().random(360), 1 + w.random().random(2));
        }
    }
};

// A stage-sized room: 2,000 moving instances testing their moves against 500 solids.
void BM_StepBusyRoom(benchmark::State& state) {
    BusyRoom room(2000, 500);
    for (auto _ : state) room.h->step();
    state.SetLabel("per frame");
}
BENCHMARK(BM_StepBusyRoom)->Unit(benchmark::kMillisecond);

// The same room run as a stage: set-up, game control, camera and the rest of the stage's
// bookkeeping on top of the 2,000 movers.
void BM_StepBusyStageRoom(benchmark::State& state) {
    rt::KindRegistry kinds;
    rt::SpriteRegistry sprites;
    kinds.add<rt::Instance>(kSolid + 20000, "solid", rt::kNone);
    kinds.add<Mover>(kMover + 20000, "mover", rt::kNone);
    std::string err;
    game::register_kinds(kinds, err);
    add_sprite(sprites, kSprSolid, "spr_solid", 16);
    add_sprite(sprites, kSprMover, "spr_mover", 8);
    rt::Headless h(kinds, sprites, 360, 202, false);
    game::GameState gs;
    game::bind_state(h.world(), gs);
    game::bind_globals(h.world(), gs);
    rt::RoomData r;
    r.id = 500;
    r.width = 4000;
    r.height = 1000;
    r.view.enabled = r.view.visible = true;
    rt::RoomLayer l;
    l.name = "Instances";
    rt::PlacedInstance p;
    p.kind = "room_control";
    l.instances.push_back(p);
    p.kind = "player_start";
    p.x = 200;
    p.y = 500;
    l.instances.push_back(p);
    r.layers = {l};
    h.world().add_room(r);
    h.world().start_room(500);
    rt::World& w = h.world();
    w.random().reseed(7);
    // The movers count as enemies so the stage never clears.
    w.create(game::kEnemyParent, 10, 10);
    for (int i = 0; i < 500; ++i)
        w.create(kSolid + 20000, 16 * (i % 250), 16 * (i / 250) * 30 + 8)->sprite_index = kSprSolid;
    for (int i = 0; i < 2000; ++i) {
        auto* m = static_cast<Mover*>(
            w.create(kMover + 20000, w.random().random(4000), w.random().random(1000)));
        m->solid = kSolid + 20000;
        m->sprite_index = kSprMover;
        m->set_motion(w.random().random(360), 1 + w.random().random(2));
    }
    for (auto _ : state) h.step();
    state.SetLabel("per frame");
}
BENCHMARK(BM_StepBusyStageRoom)->Unit(benchmark::kMillisecond);

// --- Drawing ----------------------------------------------------------------------------

constexpr int kDrawW = 1280, kDrawH = 720, kSprites = 500;

// A 16x16 sprite of varied colours with a few transparent pixels.
std::vector<uint8_t> busy_pixels() {
    std::vector<uint8_t> px(16 * 16 * 4);
    for (size_t i = 0; i < px.size(); i += 4) {
        px[i] = static_cast<uint8_t>(i * 7);
        px[i + 1] = 120;
        px[i + 2] = 200;
        px[i + 3] = (i / 4) % 5 ? 255 : 0;
    }
    return px;
}

struct DrawScene {
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    rt::SpriteRegistry sprites;
    std::unique_ptr<rt::Graphics> g;
    struct Item {
        double x, y, xs, ys, angle, alpha;
        rt::Rgb blend;
    };
    std::vector<Item> items;
    DrawScene() {
        SDL_InitSubSystem(SDL_INIT_VIDEO);
        surface = SDL_CreateRGBSurfaceWithFormat(0, kDrawW, kDrawH, 32, SDL_PIXELFORMAT_RGBA32);
        renderer = SDL_CreateSoftwareRenderer(surface);
        g = std::make_unique<rt::Graphics>(renderer, sprites);
        // At the display's size, as the yardstick draws: the same calls on both sides.
        g->set_room_layer_size(rt::RoomLayerSize::kDisplay);
        const std::vector<uint8_t> px = busy_pixels();
        const int sheet = g->add_sheet_rgba(px, 16, 16);
        add_sprite(sprites, kSprMover, "spr_busy", 16);
        rt::SpriteInfo s = *sprites.get(kSprMover);
        s.sheet = sheet;
        sprites.add(s);
        g->set_display_surface_size(kDrawW, kDrawH);
        rt::Random r(3);
        for (int i = 0; i < kSprites; ++i)
            items.push_back({r.random(360), r.random(202), 0.5 + r.random(2), 0.5 + r.random(2),
                             r.random(360), 0.3 + r.random(0.7),
                             rt::Rgb{static_cast<uint8_t>(r.random(255)), 200, 255}});
    }
    ~DrawScene() {
        g.reset();
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
};

// 500 scaled, turned, tinted, faded sprites through the runtime onto a 1280x720 surface.
void BM_DrawBusyFrameRuntime(benchmark::State& state) {
    DrawScene s;
    rt::View v;
    v.enabled = v.visible = true;
    v.port_w = kDrawW;
    v.port_h = kDrawH;
    for (auto _ : state) {
        s.g->begin_room(v);
        for (const auto& it : s.items)
            s.g->draw_sprite_ext(kSprMover, 0, it.x, it.y, it.xs, it.ys, it.angle, it.blend,
                                 it.alpha);
        SDL_RenderFlush(s.renderer);
    }
}
BENCHMARK(BM_DrawBusyFrameRuntime)->Unit(benchmark::kMillisecond);

// The same draws issued straight to SDL, as the yardstick.
void BM_DrawBusyFrameRawSdl(benchmark::State& state) {
    DrawScene s;
    SDL_Texture* target = SDL_CreateTexture(s.renderer, SDL_PIXELFORMAT_ARGB8888,
                                            SDL_TEXTUREACCESS_TARGET, kDrawW, kDrawH);
    std::vector<uint8_t> px = busy_pixels();
    SDL_Surface* img =
        SDL_CreateRGBSurfaceWithFormatFrom(px.data(), 16, 16, 32, 64, SDL_PIXELFORMAT_RGBA32);
    SDL_Texture* tex = SDL_CreateTextureFromSurface(s.renderer, img);
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    const double sx = double(kDrawW) / 360, sy = double(kDrawH) / 202;
    for (auto _ : state) {
        SDL_SetRenderTarget(s.renderer, target);
        SDL_SetRenderDrawColor(s.renderer, 0, 0, 0, 255);
        SDL_RenderClear(s.renderer);
        for (const auto& it : s.items) {
            SDL_SetTextureColorMod(tex, it.blend.r, it.blend.g, it.blend.b);
            SDL_SetTextureAlphaMod(tex, static_cast<Uint8>(it.alpha * 255));
            const float w = static_cast<float>(16 * it.xs * sx);
            const float h = static_cast<float>(16 * it.ys * sy);
            SDL_FRect dst{static_cast<float>(it.x * sx - w / 2),
                          static_cast<float>(it.y * sy - h / 2), w, h};
            SDL_FPoint c{w / 2, h / 2};
            SDL_RenderCopyExF(s.renderer, tex, nullptr, &dst, -it.angle, &c, SDL_FLIP_NONE);
        }
        SDL_RenderFlush(s.renderer);
    }
    SDL_DestroyTexture(tex);
    SDL_FreeSurface(img);
    SDL_DestroyTexture(target);
}
BENCHMARK(BM_DrawBusyFrameRawSdl)->Unit(benchmark::kMillisecond);

// --- Whole frames -------------------------------------------------------------------------

// The development stage as shipped, run in a hidden window the size of the display: the
// game's kinds, sprites and sheets, the hero delivered at once, the window presented each
// frame. Under the dummy video driver the window is an off-screen framebuffer; under a display
// server it is a real, hidden window.
class WindowedStage {
  public:
    WindowedStage(bool accelerated, int w, int h, int room_path) : display_(w, h) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            error = SDL_GetError();
            return;
        }
        window_ = SDL_CreateWindow("bench", 0, 0, w, h, SDL_WINDOW_HIDDEN);
        if (!window_) {
            error = SDL_GetError();
            return;
        }
        const Uint32 kind = accelerated ? SDL_RENDERER_ACCELERATED : SDL_RENDERER_SOFTWARE;
        renderer_ = SDL_CreateRenderer(window_, -1, kind | SDL_RENDERER_TARGETTEXTURE);
        SDL_RendererInfo info;
        if (!renderer_ || SDL_GetRendererInfo(renderer_, &info) != 0) {
            error = std::string("no renderer: ") + SDL_GetError();
            return;
        }
        name = info.name;
        if (accelerated == (name == "software")) {
            error = "no accelerated renderer";
            return;
        }
        std::string err;
        game::register_kinds(kinds_, err);
        const std::string assets = game::asset_dir();
        game::load_sprites(sprites_, assets);
        graphics_ = std::make_unique<rt::Graphics>(renderer_, sprites_);
        graphics_->set_room_layer_size(room_path ? rt::RoomLayerSize::kView
                                                 : rt::RoomLayerSize::kDisplay);
        graphics_->load_sheets(assets + "/sprites", err);
        audio_ = rt::Audio::create_silent();
        world_ = std::make_unique<rt::World>(kinds_, sprites_);
        world_->attach(graphics_.get(), audio_.get(), &input_, &display_);
        world_->report = [](const std::string&) {};
        game::bind_state(*world_, gs);
        game::bind_globals(*world_, gs);
        game::init_saveables(gs);
        game::init_globals(gs);
        game::init_plat_groups(gs);
        game::missions_init(gs);
        gs.opt.opt_skill = 1;
        gs.sw.insta_start = true;
        rt::RoomData room;
        std::vector<rt::RoomMessage> problems;
        if (!rt::load_room_file(assets + "/rooms/rm_dev_stage.tmj", room, problems)) {
            error = "no development stage";
            return;
        }
        room_ = room.id;
        world_->add_room(room);
        game::init_screen_sizes3(*world_);
        restart();
    }
    ~WindowedStage() {
        world_.reset();
        graphics_.reset();
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (window_) SDL_DestroyWindow(window_);
    }
    WindowedStage(const WindowedStage&) = delete;
    WindowedStage& operator=(const WindowedStage&) = delete;

    bool ok() const { return error.empty(); }
    rt::World& world() { return *world_; }
    rt::Graphics& graphics() { return *graphics_; }
    // The stage entered afresh and run until the hero stands at the start.
    void restart() {
        world_->random().reseed(7);
        world_->start_room(room_);
        for (int i = 0; i < kSettleFrames; ++i) frame();
    }
    // One frame as the window runs it: step and draw, then compose and present.
    void frame() {
        world_->frame(true);
        graphics_->present();
    }

    game::GameState gs;
    std::string error, name;

  private:
    static constexpr int kSettleFrames = 30;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    rt::KindRegistry kinds_;
    rt::SpriteRegistry sprites_;
    rt::Input input_;
    rt::FixedDisplay display_;
    std::unique_ptr<rt::Graphics> graphics_;
    std::unique_ptr<rt::Audio> audio_;
    std::unique_ptr<rt::World> world_;
    rt::RoomId room_ = rt::kNone;
};

// Arguments: accelerated (0 or 1), display width, display height, room layer path (0 at the
// display's size, 1 at the view's size).
void frame_args(benchmark::internal::Benchmark* b) {
    b->ArgNames({"accel", "w", "h", "view_size"});
    for (int accel : {0, 1})
        for (auto [w, h] : {std::pair{1280, 720}, std::pair{1920, 1080}})
            for (int path : {0, 1}) b->Args({accel, w, h, path});
}

// A whole frame of the development stage at rest: the hero standing at the start, the
// snipers at their posts. The frame budget at 60 frames a second is 16.7 ms.
void BM_DevStageFrame(benchmark::State& state) {
    WindowedStage s(state.range(0) != 0, static_cast<int>(state.range(1)),
                    static_cast<int>(state.range(2)), static_cast<int>(state.range(3)));
    if (!s.ok()) {
        state.SkipWithError(s.error.c_str());
        return;
    }
    for (auto _ : state) s.frame();
    state.SetLabel(s.name);
}
BENCHMARK(BM_DevStageFrame)->Apply(frame_args)->Unit(benchmark::kMillisecond);

// The frame in which the development stage pauses on a 1920 by 1080 display surface: the
// picture of the room layer as last drawn is taken (the previous one freed), everything is put
// out of play, and the frame is drawn with the picture under its veil and the pause menu. The
// resume and the play frame before the next pause are not timed.
void BM_PauseFrame(benchmark::State& state) {
    WindowedStage s(state.range(0) != 0, 1920, 1080, static_cast<int>(state.range(1)));
    if (!s.ok()) {
        state.SkipWithError(s.error.c_str());
        return;
    }
    for (auto _ : state) {
        game::start_pause(s.world());
        s.frame();
        state.PauseTiming();
        game::pause_end(s.world());
        s.frame();
        state.ResumeTiming();
    }
    state.SetLabel(s.name);
}
BENCHMARK(BM_PauseFrame)
    ->ArgNames({"accel", "view_size"})
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

constexpr int kExplosions = 10, kExplosionSize = 64;
constexpr double kExplosionHeight = 0.6;  // of the view, from its top

// The stage at rest again, ready for ten explosions to go off with their sounds.
void ready_for_explosions(WindowedStage& s) {
    s.restart();
    game::sfx_control_init(s.gs.sound);
    game::sound_lockouts_reset(s.gs.sound);
    s.gs.stage.temp_explode_sound_off = 0;
}

// Ten size-64 explosions side by side across the view.
void set_off_explosions(rt::World& w) {
    const rt::View v = w.view;
    for (int i = 0; i < kExplosions; ++i)
        game::create_explosion(w, kExplosionSize, v.x + v.w * (i + 0.5) / kExplosions,
                               v.y + v.h * kExplosionHeight, 1);
}

// The whole frame in which ten size-64 explosions go off at once in the view of the
// development stage (about 1,400 pieces made, stepped and drawn), with the stage's outlined
// enemies: step, both layers, compose and present. Each round starts from the stage at rest.
void BM_TenExplosionsFrame(benchmark::State& state) {
    WindowedStage s(state.range(0) != 0, static_cast<int>(state.range(1)),
                    static_cast<int>(state.range(2)), static_cast<int>(state.range(3)));
    if (!s.ok()) {
        state.SkipWithError(s.error.c_str());
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        ready_for_explosions(s);
        state.ResumeTiming();
        set_off_explosions(s.world());
        s.frame();
    }
    state.SetLabel(s.name);
}
BENCHMARK(BM_TenExplosionsFrame)->Apply(frame_args)->Unit(benchmark::kMillisecond);

// The drawing of that frame alone, the same work every round: its draw calls, recorded once as
// the stage made them, made again onto the same window, then compose and present. A change to
// the drawing is measured here on exactly the calls of a real busy frame.
void BM_TenExplosionsReplay(benchmark::State& state) {
    WindowedStage s(state.range(0) != 0, static_cast<int>(state.range(1)),
                    static_cast<int>(state.range(2)), static_cast<int>(state.range(3)));
    if (!s.ok()) {
        state.SkipWithError(s.error.c_str());
        return;
    }
    ready_for_explosions(s);
    set_off_explosions(s.world());
    std::vector<rt::Graphics::DrawCall> calls;
    s.graphics().set_recorder(&calls);
    s.frame();
    s.graphics().set_recorder(nullptr);
    for (auto _ : state) {
        s.graphics().replay(calls);
        s.graphics().present();
    }
    state.counters["calls"] = static_cast<double>(calls.size());
    state.SetLabel(s.name);
}
BENCHMARK(BM_TenExplosionsReplay)->Apply(frame_args)->Unit(benchmark::kMillisecond);

// A frame of a room holding the largest tile layer a room file may give (2,000,000 tiles of
// 8 by 8 pixels, every one set) seen through a 360 by 202 view that moves a little each
// frame, on the software renderer.
void BM_DrawLargeTileLayerThroughView(benchmark::State& state) {
    constexpr int kColumns = 2000, kRows = 1000, kTile = 8;
    rt::KindRegistry kinds;
    rt::SpriteRegistry sprites;
    std::string err;
    kinds.finalise(err);
    rt::Headless h(kinds, sprites, 360, 202, true);
    if (!h.graphics()) {
        state.SkipWithError("no software renderer");
        return;
    }
    const std::vector<uint8_t> sheet(16 * 16 * 4, 200);
    rt::SpriteInfo s;
    s.id = 1;
    s.name = "spr_bench_tiles";
    s.width = s.height = 16;
    s.frames = {{0, 0}};
    s.sheet = h.graphics()->add_sheet_rgba(sheet, 16, 16);
    sprites.add(s);
    rt::RoomData r;
    r.id = 1;
    r.width = kColumns * kTile;
    r.height = kRows * kTile;
    r.view = rt::View{true, true, 4000.5, 2000.25, 360, 202, 0, 0, 360, 202};
    rt::RoomLayer l;
    l.type = rt::RoomLayer::Type::Tiles;
    l.name = "Tiles_1";
    l.tileset_sprite = "spr_bench_tiles";
    l.columns = kColumns;
    l.rows = kRows;
    for (int i = 0; i < kColumns * kRows; ++i) l.tiles.push_back(rt::Tile{i % 4});
    r.layers = {l};
    h.world().add_room(r);
    h.world().start_room(1);
    for (auto _ : state) {
        h.world().view.x += 1.25;
        h.step();
    }
    state.SetLabel("per frame");
}
BENCHMARK(BM_DrawLargeTileLayerThroughView)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    // As the game does for the software renderer: the window is shown from its own
    // framebuffer. Video stays up for the whole run, so a display server is opened once.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_InitSubSystem(SDL_INIT_VIDEO);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
