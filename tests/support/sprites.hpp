// Small sprites made in code for tests: frames side by side on sheet 0, the mask covering the
// whole frame.
#pragma once

#include <string>

#include "runtime/sprite.hpp"

namespace test {

inline rt::SpriteInfo make_sprite(rt::SpriteId id, const std::string& name, int w, int h, int xorig,
                                  int yorig, int frames = 1) {
    rt::SpriteInfo s;
    s.id = id;
    s.name = name;
    s.width = w;
    s.height = h;
    s.xorig = xorig;
    s.yorig = yorig;
    s.mask = {0, 0, w - 1, h - 1};
    for (int f = 0; f < frames; ++f) s.frames.push_back({f * w, 0});
    return s;
}

}  // namespace test
