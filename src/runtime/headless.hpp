// A world without a window or sound card, for tests and tools: a software renderer on an
// off-screen surface, silent audio, an input fed by injected keys, a fixed display.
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

class Headless {
  public:
    // `out_w` by `out_h` is the size of the composed output; with `with_graphics` false no
    // renderer is made and frames are not drawn.
    Headless(KindRegistry& kinds, SpriteRegistry& sprites, int out_w = 360, int out_h = 202,
             bool with_graphics = true);
    ~Headless();
    Headless(const Headless&) = delete;
    Headless& operator=(const Headless&) = delete;

    World& world() { return *world_; }
    Input& input() { return input_; }
    Audio& audio() { return *audio_; }
    FixedDisplay& display() { return display_; }
    Graphics* graphics() { return graphics_.get(); }

    // Runs `frames` whole frames. Keys injected before a step count as pressed in its first
    // frame.
    void step(int frames = 1);
    void hold(int key) { input_.inject_press(key); }
    void release(int key) { input_.inject_release(key); }

    // The composed output of the last drawn frame.
    bool save_png(const std::string& path);
    // RGBA of one output pixel; false outside the output or without graphics.
    bool pixel(int x, int y, Rgb& rgb, uint8_t& alpha);

  private:
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    Input input_;
    std::unique_ptr<Audio> audio_;
    FixedDisplay display_;
    std::unique_ptr<Graphics> graphics_;
    std::unique_ptr<World> world_;
    bool sdl_ = false;
};

}  // namespace rt
