// The desktop program around a world: SDL, the window, the renderer, the services, and the
// frame clock.
#pragma once

#include <SDL.h>

#include <memory>
#include <string>

#include "runtime/audio.hpp"
#include "runtime/display.hpp"
#include "runtime/graphics.hpp"
#include "runtime/input.hpp"
#include "runtime/world.hpp"

namespace rt {

struct AppConfig {
    std::string title = "Game";
    int window_w = 1280, window_h = 720;
    bool software_renderer = false;  // force SDL's software renderer
};

// The window as a Display.
class WindowDisplay final : public Display {
  public:
    // The window is kept at least as big as the logical screen, 360 by 202.
    explicit WindowDisplay(SDL_Window* w);
    // Full screen fills the window's display also where no window manager grants it: the
    // window is first moved and sized to cover the display itself. Leaving full screen gives
    // back the window's earlier size, centred on its display. The mouse pointer is hidden
    // while the window is full screen.
    int display_width() const override;
    int display_height() const override;
    bool fullscreen() const override;
    void set_fullscreen(bool on) override;
    int window_width() const override;
    int window_height() const override;
    void set_window_size(int w, int h) override;

  private:
    SDL_Window* window_;
    int windowed_w_ = 0, windowed_h_ = 0;  // size before full screen, 0 when none was seen
};

class App {
  public:
    App() = default;
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    // Opens SDL, the window and renderer (accelerated where the machine has one, else the
    // software renderer), audio (silent without a sound card) and input.
    bool init(const AppConfig& config, SpriteRegistry& sprites, std::string& error);
    // Services to attach to a world.
    Graphics* graphics() { return graphics_.get(); }
    Audio* audio() { return audio_.get(); }
    Input* input() { return &input_; }
    Display* display() { return display_.get(); }
    const std::string& renderer_name() const { return renderer_name_; }

    // Runs frames until the world or the window asks to quit: one frame per tick of the
    // world's room speed (10 to 60 a second); a machine too slow for it slows the game rather
    // than skipping. The display's vertical sync paces the frames only while it refreshes at
    // that rate; otherwise the clock does, sleeping most of each wait and spinning the rest.
    void run(World& world);

  private:
    // Refresh rate of the window's display, Hz; 0 when unknown.
    double refresh_rate() const;
    // Turns vertical sync on while the display refreshes at `rate`, off otherwise.
    void choose_vsync(double rate);

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<Graphics> graphics_;
    std::unique_ptr<Audio> audio_;
    std::unique_ptr<WindowDisplay> display_;
    Input input_;
    std::string renderer_name_;
    bool vsync_wanted_ = false;  // the display refreshes at the frame rate
    bool vsync_ = false;         // vertical sync is on
    bool sdl_ = false;
};

}  // namespace rt
