#include "runtime/app.hpp"

#include <algorithm>
#include <thread>

#include "runtime/frame_clock.hpp"

namespace rt {

namespace {

// The logical screen, pixels: the window is never made smaller.
constexpr int kMinWindowWidth = 360;
constexpr int kMinWindowHeight = 202;

double clock_seconds() {
    return static_cast<double>(SDL_GetPerformanceCounter()) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

// Sleeps most of the way to `deadline` (clock seconds), then spins the rest on the clock.
void wait_until(double deadline) {
    for (;;) {
        const double left = deadline - clock_seconds();
        if (left <= 0) return;
        const int ms = sleep_ms(left);
        if (ms > 0)
            SDL_Delay(static_cast<Uint32>(ms));
        else
            std::this_thread::yield();
    }
}

}  // namespace

WindowDisplay::WindowDisplay(SDL_Window* w) : window_(w) {
    SDL_SetWindowMinimumSize(window_, kMinWindowWidth, kMinWindowHeight);
}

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
    SDL_ShowCursor(on ? SDL_DISABLE : SDL_ENABLE);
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
    if (!renderer_) {
        // The software renderer's window is shown straight from its framebuffer: uploading it
        // through a GL texture would cost more than drawing the frame.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        renderer_ =
            SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    }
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

double App::refresh_rate() const {
    SDL_DisplayMode m;
    const int d = std::max(0, SDL_GetWindowDisplayIndex(window_));
    return SDL_GetCurrentDisplayMode(d, &m) == 0 ? m.refresh_rate : 0;
}

void App::choose_vsync(double rate) {
    const bool want = vsync_paces(refresh_rate(), rate);
    if (want == vsync_wanted_) return;
    vsync_wanted_ = want;
    vsync_ = SDL_RenderSetVSync(renderer_, want ? 1 : 0) == 0 && want;
}

void App::run(World& world) {
    world.attach(graphics_.get(), audio_.get(), &input_, display_.get());
    FrameClock clock(clock_seconds());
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
        // The frame may have set a new room speed, and the window may be on another display.
        const double rate = frame_rate(world.room_speed);
        choose_vsync(rate);
        graphics_->present();
        audio_->update(1.0 / rate);

        const double now = clock_seconds();
        wait_until(now + clock.wait(now, world.room_speed, vsync_));
    }
}

}  // namespace rt
