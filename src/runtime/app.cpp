#include "runtime/app.hpp"

#include <algorithm>

namespace rt {

namespace {
// Frame rates the clock accepts; the game advances one frame per tick at any of them.
constexpr double kMinRate = 30, kMaxRate = 60;
// Falling further behind than this many ticks drops the backlog instead of rushing.
constexpr double kMaxLagTicks = 2;
}  // namespace

int WindowDisplay::display_width() const {
    SDL_DisplayMode m;
    const int d = std::max(0, SDL_GetWindowDisplayIndex(window_));
    return SDL_GetDesktopDisplayMode(d, &m) == 0 ? m.w : 0;
}

int WindowDisplay::display_height() const {
    SDL_DisplayMode m;
    const int d = std::max(0, SDL_GetWindowDisplayIndex(window_));
    return SDL_GetDesktopDisplayMode(d, &m) == 0 ? m.h : 0;
}

bool WindowDisplay::fullscreen() const {
    return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void WindowDisplay::set_fullscreen(bool on) {
    if (on == fullscreen()) return;
    const int d = std::max(0, SDL_GetWindowDisplayIndex(window_));
    if (on) {
        SDL_GetWindowSize(window_, &windowed_w_, &windowed_h_);
        // Where no window manager grants full screen, SDL still takes the window for one as
        // big as the display and the renderer draws for that size, while the screen keeps the
        // old window: so the window is made as big as the display before asking.
        SDL_Rect bounds;
        if (SDL_GetDisplayBounds(d, &bounds) == 0) {
            SDL_SetWindowPosition(window_, bounds.x, bounds.y);
            SDL_SetWindowSize(window_, bounds.w, bounds.h);
        }
        SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
        return;
    }
    SDL_SetWindowFullscreen(window_, 0);
    if (windowed_w_ > 0 && windowed_h_ > 0) {
        SDL_SetWindowSize(window_, windowed_w_, windowed_h_);
        SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED_DISPLAY(d),
                              SDL_WINDOWPOS_CENTERED_DISPLAY(d));
    }
}

int WindowDisplay::window_width() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return w;
}

int WindowDisplay::window_height() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return h;
}

void WindowDisplay::set_window_size(int w, int h) {
    if (w > 0 && h > 0) SDL_SetWindowSize(window_, w, h);
}

App::~App() {
    graphics_.reset();
    audio_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (sdl_) SDL_Quit();
}

bool App::init(const AppConfig& config, SpriteRegistry& sprites, std::string& error) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) != 0) {
        error = std::string("SDL could not start: ") + SDL_GetError();
        return false;
    }
    sdl_ = true;
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    window_ = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               config.window_w, config.window_h,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        error = std::string("no window: ") + SDL_GetError();
        return false;
    }
    if (!config.software_renderer)
        renderer_ =
            SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    if (!renderer_)
        renderer_ =
            SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    if (!renderer_) {
        error = std::string("no renderer: ") + SDL_GetError();
        return false;
    }
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer_, &info) == 0) renderer_name_ = info.name;
    graphics_ = std::make_unique<Graphics>(renderer_, sprites);
    display_ = std::make_unique<WindowDisplay>(window_);
    audio_ = Audio::create(true);
    input_.open_present_pads();
    return true;
}

void App::run(World& world) {
    world.attach(graphics_.get(), audio_.get(), &input_, display_.get());
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    double next = SDL_GetPerformanceCounter() / freq;
    while (!world.quit_requested()) {
        input_.begin_frame();
        SDL_Event e;
        while (SDL_PollEvent(&e)) input_.handle_event(e);
        if (input_.quit_requested()) break;
        int ow = 0, oh = 0;
        SDL_GetWindowSize(window_, &ow, &oh);
        const double gw = graphics_->gui_width(), gh = graphics_->gui_height();
        const double scale = std::min(ow / gw, oh / gh);
        input_.set_gui_rect((ow - gw * scale) / 2, (oh - gh * scale) / 2, gw * scale, gh * scale,
                            gw, gh);

        world.frame(true);
        graphics_->present();
        audio_->update(1.0 / std::clamp(world.room_speed, kMinRate, kMaxRate));

        const double tick = 1.0 / std::clamp(world.room_speed, kMinRate, kMaxRate);
        next += tick;
        const double now = SDL_GetPerformanceCounter() / freq;
        if (now > next + tick * kMaxLagTicks) next = now;  // too slow: slow down, never skip
        const double wait = next - now;
        if (wait > 0) SDL_Delay(static_cast<Uint32>(wait * 1000.0));
    }
}

}  // namespace rt
