/*
 * Runs a world against a software renderer that draws into memory, so frames can be read back or
 * saved. Each step runs the world, composes the picture, then advances the input; if graphics are
 * off or fail to start, the world still runs undrawn.
 */
#include "runtime/headless.hpp"

#include <iostream>

namespace rt {

Headless::Headless(KindRegistry& kinds, SpriteRegistry& sprites, int out_w, int out_h,
                   bool with_graphics)
    : audio_(Audio::create_silent()) {
    if (with_graphics) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
            // Set only on success, so the destructor quits the video subsystem only if it was
            // started here.
            sdl_ = true;
            surface_ = SDL_CreateRGBSurfaceWithFormat(0, out_w, out_h, 32, SDL_PIXELFORMAT_RGBA32);
            if (surface_) renderer_ = SDL_CreateSoftwareRenderer(surface_);
        }
        if (renderer_) {
            graphics_ = std::make_unique<Graphics>(renderer_, sprites);
        } else {
            std::cerr << "headless: no software renderer: " << SDL_GetError() << "\n";
        }
    }
    world_ = std::make_unique<World>(kinds, sprites);
    world_->attach(graphics_.get(), audio_.get(), &input_, &display_);
}

Headless::~Headless() {
    // Users go before what they use: world, graphics, the renderer it borrows, then the surface
    // drawn on.
    world_.reset();
    graphics_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
    if (sdl_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Headless::step(int frames) {
    for (int f = 0; f < frames; ++f) {
        world_->frame(graphics_ != nullptr);
        if (graphics_) graphics_->compose();
        input_.begin_frame();
    }
}

bool Headless::save_png(const std::string& path) {
    return graphics_ && graphics_->save_output_png(path);
}

bool Headless::pixel(int x, int y, Rgb& rgb, uint8_t& alpha) {
    if (!graphics_) return false;
    std::vector<uint8_t> px;
    int w = 0, h = 0;
    if (!graphics_->read_output(px, w, h) || x < 0 || y < 0 || x >= w || y >= h) return false;
    // Four bytes per pixel, row by row: (2, 1) at width 360 starts at (360 + 2) * 4 = 1448.
    const uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
    rgb = Rgb{p[0], p[1], p[2]};
    alpha = p[3];
    return true;
}

}  // namespace rt
