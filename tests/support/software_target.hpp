// A software renderer drawing into a memory surface: drawing tests without a window.
#pragma once

#include <SDL.h>

namespace test {

class SoftwareTarget {
  public:
    SoftwareTarget() = default;
    ~SoftwareTarget() { close(); }
    SoftwareTarget(const SoftwareTarget&) = delete;
    SoftwareTarget& operator=(const SoftwareTarget&) = delete;

    // A w x h RGBA surface and its renderer, replacing any made before; false (SDL_GetError
    // says why) when either cannot be made. Whatever draws through the renderer must be gone
    // before the next open or close.
    bool open(int w, int h) {
        close();
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        if (surface_) renderer_ = SDL_CreateSoftwareRenderer(surface_);
        return renderer_ != nullptr;
    }
    void close() {
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (surface_) SDL_FreeSurface(surface_);
        renderer_ = nullptr;
        surface_ = nullptr;
    }
    SDL_Renderer* renderer() const { return renderer_; }

  private:
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
};

}  // namespace test
