#include "runtime/graphics.hpp"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace rt {

namespace {

constexpr int kMinDisplayWidth = 360;  // smallest display surface, pixels
constexpr int kMinDisplayHeight = 202;
constexpr int kDefaultGuiWidth = 360;  // GUI layer size when none (or nonsense) is given, pixels
constexpr int kDefaultGuiHeight = 202;
constexpr SDL_PixelFormatEnum kTargetFormat = SDL_PIXELFORMAT_ARGB8888;  // render targets
constexpr SDL_PixelFormatEnum kReadFormat = SDL_PIXELFORMAT_RGBA32;      // bytes R, G, B, A
// The largest view the room layer is drawn at its own size (the view in a craft), room pixels;
// the view-sized layer is one pixel larger each way, for the view's fractional position.
constexpr int kMaxViewLayerWidth = 480;
constexpr int kMaxViewLayerHeight = 270;
// Chooses the room layer's path on any renderer: "view" or "display".
constexpr const char* kRoomLayerVariable = "RT_ROOM_LAYER";
// The GUI layer at the GUI's size is laid over the output in bands of at most this many GUI
// rows, each as wide as what its rows hold, so empty parts of the layer cost nothing.
constexpr int kGuiBandRows = 8;
constexpr double kPi = 3.14159265358979323846;

Uint8 alpha_byte(double a) {
    if (!(a > 0)) return 0;  // also NaN
    if (a >= 1) return 255;
    return static_cast<Uint8>(std::lround(a * 255.0));
}

// A whole-pixel size from a requested one: rounded, at least `min`, `min` when unreadable.
int surface_side(double v, int min) {
    if (!std::isfinite(v) || v <= 0) return min;
    return std::max(min, static_cast<int>(std::lround(v)));
}

SDL_Texture* make_target(SDL_Renderer* r, int w, int h) {
    SDL_Texture* t = SDL_CreateTexture(r, kTargetFormat, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!t) {
        std::fprintf(stderr, "graphics: cannot make a %dx%d render target: %s\n", w, h,
                     SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest);
    return t;
}

SDL_Texture* texture_from(SDL_Renderer* r, SDL_Surface* s) {
    SDL_Texture* t = SDL_CreateTextureFromSurface(r, s);
    if (!t) return nullptr;
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest);
    return t;
}

// How a layer's coordinates land on its target: X = ox + (x - vx) * kx, same for y.
struct Space {
    double ox = 0, oy = 0, vx = 0, vy = 0, kx = 1, ky = 1;
    float X(double x) const { return static_cast<float>(ox + (x - vx) * kx); }
    float Y(double y) const { return static_cast<float>(oy + (y - vy) * ky); }
    // The whole target pixel edge nearest to a layer edge: a target pixel belongs to a draw when
    // its centre lies inside it. Draws that share an edge then share the snapped edge, so
    // neighbouring cells neither leave a seam nor overlap, at any position and scale.
    float edge_x(double x) const { return static_cast<float>(std::ceil(ox + (x - vx) * kx - 0.5)); }
    float edge_y(double y) const { return static_cast<float>(std::ceil(oy + (y - vy) * ky - 0.5)); }
};

}  // namespace

// A sheet's texture, its white silhouette (same size, every pixel white keeping its alpha) and
// its alpha bytes, kept for making outlines.
struct Sheet {
    SDL_Texture* normal = nullptr;
    SDL_Texture* white = nullptr;
    std::vector<Uint8> alpha;  // row-major, w * h
    int w = 0, h = 0;
    void free() {
        if (normal) SDL_DestroyTexture(normal);
        if (white) SDL_DestroyTexture(white);
        normal = white = nullptr;
        alpha.clear();
        w = h = 0;
    }
};

// Which sides a frame's outline covers, in the frame's own (unmirrored) pixels.
enum class OutlineSides : uint64_t { kAll = 0, kNoTop = 1, kNoBottom = 2 };

struct Graphics::Impl {
    enum class Layer { kNone, kRoom, kGui };

    std::vector<Sheet> sheets;
    std::unordered_map<SpriteId, SDL_Texture*> pictures;  // runtime-made sprites (no sheet)
    // The texture of the last picture freed, kept for the next one of its size: a picture
    // freed just before a new one is taken (the pause's) costs no new allocation.
    SDL_Texture* spare_picture = nullptr;
    std::vector<SDL_Texture*> surfaces;  // by id, nullptr when free
    // Outline silhouettes by sprite, frame and sides (see outline_key), made on first use.
    std::unordered_map<uint64_t, SDL_Texture*> outlines;
    SDL_Texture* display = nullptr;
    // The room layer at the view's size (kMaxViewLayerWidth + 1 by kMaxViewLayerHeight + 1),
    // made on first use.
    SDL_Texture* view_layer = nullptr;
    bool view_sized = false;          // the room layer is drawn at the view's size when it can be
    bool room_in_view = false;        // this frame's room layer is in view_layer
    bool display_current = false;     // the display surface holds this frame's room layer
    int view_w = 0, view_h = 0;       // part of view_layer drawn this frame, pixels
    double view_fx = 0, view_fy = 0;  // the view's position beyond its whole pixels
    View room_view;                   // the view of this frame's room layer
    int target_w = 0, target_h = 0;   // size of the current drawing target, pixels
    int disp_w = kMinDisplayWidth, disp_h = kMinDisplayHeight;
    int gui_w = kDefaultGuiWidth, gui_h = kDefaultGuiHeight;
    Layer layer = Layer::kNone;  // the layer surface_reset_target returns to
    int target_surface = -1;     // surface being drawn on, -1 for the layer
    Space room_space;            // the view of the current room layer
    Space gui_space;             // GUI pixels onto the output (where the room layer landed)
    Space space;                 // coordinates of the current target
    bool composed = false;       // the room layer is already on the output this frame
    // The GUI layer at the GUI's size (gui_w by gui_h, made on first use), the output-sized
    // texture it is scaled into when it is laid over the output, and the work buffers of that.
    bool gui_sized = false;     // the GUI layer is drawn at the GUI's size when it can be
    bool gui_in_layer = false;  // this frame's GUI layer is in gui_layer, not yet laid over
    SDL_Texture* gui_layer = nullptr;
    SDL_Texture* gui_out = nullptr;
    std::vector<Uint32> gui_pixels;               // the layer read back, ARGB
    std::vector<int> gui_col_edge, gui_row_edge;  // output edges of each GUI column and row
    std::vector<int> gui_src_col;                 // the GUI column each output column shows
    // How sprite and surface draws meet their target (set_blend_mode).
    SDL_BlendMode draw_blend = SDL_BLENDMODE_BLEND;

    // Makes both textures of a sheet from a surface; false when the renderer refuses.
    bool make_sheet(SDL_Renderer* r, SDL_Surface* src, Sheet& out) {
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(src, kReadFormat, 0);
        if (!rgba) return false;
        out.normal = texture_from(r, rgba);
        if (SDL_LockSurface(rgba) == 0) {
            out.w = rgba->w;
            out.h = rgba->h;
            out.alpha.resize(static_cast<size_t>(rgba->w) * rgba->h);
            for (int y = 0; y < rgba->h; ++y) {
                auto* row = static_cast<Uint8*>(rgba->pixels) + y * rgba->pitch;
                for (int x = 0; x < rgba->w; ++x) {
                    row[x * 4] = row[x * 4 + 1] = row[x * 4 + 2] = 255;
                    out.alpha[static_cast<size_t>(y) * rgba->w + x] = row[x * 4 + 3];
                }
            }
            SDL_UnlockSurface(rgba);
        }
        out.white = texture_from(r, rgba);
        SDL_FreeSurface(rgba);
        if (out.normal && out.white) return true;
        out.free();
        return false;
    }

    void ensure_display(SDL_Renderer* r) {
        if (display) {
            int w = 0, h = 0;
            SDL_QueryTexture(display, nullptr, nullptr, &w, &h);
            if (w == disp_w && h == disp_h) return;
            SDL_DestroyTexture(display);
        }
        display = make_target(r, disp_w, disp_h);
    }

    // Points the renderer at the current layer (or surface) again.
    void retarget(SDL_Renderer* r) {
        if (target_surface >= 0) {
            SDL_SetRenderTarget(r, surfaces[target_surface]);
            SDL_QueryTexture(surfaces[target_surface], nullptr, nullptr, &target_w, &target_h);
            space = Space{};
        } else if (layer == Layer::kRoom) {
            SDL_SetRenderTarget(r, room_in_view ? view_layer : display);
            target_w = room_in_view ? view_w : disp_w;
            target_h = room_in_view ? view_h : disp_h;
            space = room_space;
        } else if (layer == Layer::kGui && gui_in_layer) {
            SDL_SetRenderTarget(r, gui_layer);
            target_w = gui_w;
            target_h = gui_h;
            space = Space{};
        } else {
            SDL_SetRenderTarget(r, nullptr);
            if (SDL_GetRendererOutputSize(r, &target_w, &target_h) != 0) target_w = target_h = 0;
            space = layer == Layer::kGui ? gui_space : Space{};
        }
    }

    // Makes the GUI-sized layer when it is missing or the GUI's size changed; false when the
    // renderer cannot make it (the GUI is then drawn at the output's size).
    bool ensure_gui_layer(SDL_Renderer* r) {
        if (gui_layer) {
            int w = 0, h = 0;
            SDL_QueryTexture(gui_layer, nullptr, nullptr, &w, &h);
            if (w == gui_w && h == gui_h) return true;
            SDL_DestroyTexture(gui_layer);
        }
        gui_layer = make_target(r, gui_w, gui_h);
        return gui_layer != nullptr;
    }

    // Lays this frame's GUI-sized layer over the output, where the room layer landed. The
    // layer holds colours already multiplied by their alpha (drawn over transparent black);
    // each pixel is given back its own colour (rounded up, so the blend onto the output gives
    // the premultiplied colour again) and scaled by whole output pixels as the GUI's draws
    // would be: an output pixel shows the GUI pixel its centre lies in. Then each band is
    // blended onto the output one to one.
    void lay_gui(SDL_Renderer* r) {
        int out_w = 0, out_h = 0;
        if (SDL_GetRendererOutputSize(r, &out_w, &out_h) != 0 || out_w <= 0 || out_h <= 0) return;
        gui_pixels.resize(static_cast<size_t>(gui_w) * gui_h);
        SDL_SetRenderTarget(r, gui_layer);
        const bool read = SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_ARGB8888,
                                               gui_pixels.data(), gui_w * 4) == 0;
        SDL_SetRenderTarget(r, nullptr);
        if (!read || !ensure_gui_out(r, out_w, out_h)) return;
        gui_col_edge.resize(gui_w + 1);
        gui_row_edge.resize(gui_h + 1);
        for (int c = 0; c <= gui_w; ++c)
            gui_col_edge[c] = std::clamp(static_cast<int>(gui_space.edge_x(c)), 0, out_w);
        for (int y = 0; y <= gui_h; ++y)
            gui_row_edge[y] = std::clamp(static_cast<int>(gui_space.edge_y(y)), 0, out_h);
        gui_src_col.resize(out_w);
        for (int c = 0; c < gui_w; ++c)
            for (int x = gui_col_edge[c]; x < gui_col_edge[c + 1]; ++x) gui_src_col[x] = c;
        int band_top = -1, band_left = gui_w, band_right = -1;
        for (int y = 0; y <= gui_h; ++y) {
            int left = gui_w, right = -1;
            if (y < gui_h) unpremultiply_row(y, left, right);
            const bool empty = right < left;
            if (band_top >= 0 && (empty || y - band_top == kGuiBandRows)) {
                blend_band(r, band_top, y, band_left, band_right + 1);
                band_top = -1;
            }
            if (empty) continue;
            if (band_top < 0) {
                band_top = y;
                band_left = gui_w;
                band_right = -1;
            }
            band_left = std::min(band_left, left);
            band_right = std::max(band_right, right);
        }
    }

    // Gives each pixel of GUI row y its own colour back and finds the columns left..right that
    // hold anything (left > right when none do).
    void unpremultiply_row(int y, int& left, int& right) {
        Uint32* row = gui_pixels.data() + static_cast<size_t>(y) * gui_w;
        for (int x = 0; x < gui_w; ++x) {
            const Uint32 p = row[x], a = p >> 24;
            if (a == 0) {
                row[x] = 0;
                continue;
            }
            left = std::min(left, x);
            right = x;
            if (a == 255) continue;
            auto own = [a](Uint32 c) { return std::min<Uint32>(255, (c * 255 + a - 1) / a); };
            row[x] = (a << 24) | (own((p >> 16) & 255) << 16) | (own((p >> 8) & 255) << 8) |
                     own(p & 255);
        }
    }

    // Blends GUI rows top..bottom - 1, columns left..right - 1 onto the output, scaled.
    void blend_band(SDL_Renderer* r, int top, int bottom, int left, int right) {
        const SDL_Rect dst{gui_col_edge[left], gui_row_edge[top],
                           gui_col_edge[right] - gui_col_edge[left],
                           gui_row_edge[bottom] - gui_row_edge[top]};
        if (dst.w <= 0 || dst.h <= 0) return;
        void* pixels = nullptr;
        int pitch = 0;
        if (SDL_LockTexture(gui_out, &dst, &pixels, &pitch) != 0) return;
        auto* out = static_cast<Uint8*>(pixels);
        for (int y = top; y < bottom; ++y) {
            const int y0 = gui_row_edge[y], y1 = gui_row_edge[y + 1];
            if (y1 <= y0) continue;
            const Uint32* src = gui_pixels.data() + static_cast<size_t>(y) * gui_w;
            auto* first = reinterpret_cast<Uint32*>(out + static_cast<size_t>(y0 - dst.y) * pitch);
            for (int x = 0; x < dst.w; ++x) first[x] = src[gui_src_col[dst.x + x]];
            for (int yy = y0 + 1; yy < y1; ++yy)
                std::copy_n(
                    first, dst.w,
                    reinterpret_cast<Uint32*>(out + static_cast<size_t>(yy - dst.y) * pitch));
        }
        SDL_UnlockTexture(gui_out);
        SDL_RenderCopy(r, gui_out, &dst, &dst);
    }

    // The output-sized texture the GUI layer is scaled into; false when it cannot be made.
    bool ensure_gui_out(SDL_Renderer* r, int w, int h) {
        if (gui_out) {
            int tw = 0, th = 0;
            SDL_QueryTexture(gui_out, nullptr, nullptr, &tw, &th);
            if (tw == w && th == h) return true;
            SDL_DestroyTexture(gui_out);
        }
        gui_out = SDL_CreateTexture(r, kTargetFormat, SDL_TEXTUREACCESS_STREAMING, w, h);
        if (!gui_out) {
            std::fprintf(stderr, "graphics: cannot make a %dx%d GUI texture: %s\n", w, h,
                         SDL_GetError());
            return false;
        }
        SDL_SetTextureBlendMode(gui_out, SDL_BLENDMODE_BLEND);
        return true;
    }

    // Whether a draw covering target pixels [x1, x2) by [y1, y2) can land on the target.
    bool meets_target(double x1, double y1, double x2, double y2) const {
        return x2 > 0 && y2 > 0 && x1 < target_w && y1 < target_h;
    }

    // Puts this frame's view-sized room layer onto the current target, scaled once so that
    // the view's region lands on its port; `to` maps the display surface onto that target.
    // Nothing lands outside `bound`.
    void upscale_view_layer(SDL_Renderer* r, const Space& to, const SDL_Rect& bound) {
        const View& v = room_view;
        const double kx = v.port_w / v.w * to.kx, ky = v.port_h / v.h * to.ky;
        const double px = to.ox + v.port_x * to.kx, py = to.oy + v.port_y * to.ky;
        // The layer's pixel 0 is the view's whole-pixel position: shifting by the fraction
        // keeps the view's eased moves and its shake smooth.
        const long x0 = std::lround(px - view_fx * kx), y0 = std::lround(py - view_fy * ky);
        const SDL_Rect src{0, 0, view_w, view_h};
        const SDL_Rect dst{static_cast<int>(x0), static_cast<int>(y0),
                           static_cast<int>(std::lround(px - view_fx * kx + view_w * kx) - x0),
                           static_cast<int>(std::lround(py - view_fy * ky + view_h * ky) - y0)};
        const SDL_Rect port{static_cast<int>(std::lround(px)), static_cast<int>(std::lround(py)),
                            static_cast<int>(std::lround(v.port_w * to.kx)),
                            static_cast<int>(std::lround(v.port_h * to.ky))};
        SDL_Rect clip{0, 0, 0, 0};
        if (!SDL_IntersectRect(&port, &bound, &clip)) return;
        SDL_RenderSetClipRect(r, &clip);
        SDL_SetTextureBlendMode(view_layer, SDL_BLENDMODE_NONE);  // the room layer is opaque
        SDL_SetTextureColorMod(view_layer, 255, 255, 255);
        SDL_SetTextureAlphaMod(view_layer, 255);
        SDL_RenderCopy(r, view_layer, &src, &dst);
        SDL_RenderSetClipRect(r, nullptr);
    }

    // A frame's outline silhouette: the frame grown by one pixel towards the sides asked for,
    // white with the alpha the black copies would leave when drawn over each other. Made on
    // first use from the sheet's alpha; nullptr without one.
    SDL_Texture* outline_of(SDL_Renderer* r, const SpriteInfo& s, int f, OutlineSides sides) {
        const uint64_t key = (static_cast<uint64_t>(static_cast<uint32_t>(s.id)) << 34) |
                             (static_cast<uint64_t>(f) << 2) | static_cast<uint64_t>(sides);
        if (auto it = outlines.find(key); it != outlines.end()) return it->second;
        if (s.sheet < 0 || static_cast<size_t>(s.sheet) >= sheets.size()) return nullptr;
        const Sheet& sh = sheets[s.sheet];
        if (sh.alpha.empty()) return nullptr;
        const int w = s.width + 2, h = s.height + 2;
        SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, kReadFormat);
        if (!out) return nullptr;
        const int fx = s.frames[f].x, fy = s.frames[f].y;
        auto alpha_at = [&](int x, int y) -> int {  // frame pixel (x, y), 0 outside
            if (x < 0 || y < 0 || x >= s.width || y >= s.height) return 0;
            const int sx = fx + x, sy = fy + y;
            if (sx < 0 || sy < 0 || sx >= sh.w || sy >= sh.h) return 0;
            return sh.alpha[static_cast<size_t>(sy) * sh.w + sx];
        };
        for (int y = 0; y < h; ++y) {
            auto* row = static_cast<Uint8*>(out->pixels) + y * out->pitch;
            for (int x = 0; x < w; ++x) {
                // Outline pixel (x, y) is frame pixel (x - 1, y - 1) of a copy moved by one
                // pixel: the copy moved right shows frame pixel (x - 2, y - 1), and so on.
                double clear = (255 - alpha_at(x - 2, y - 1)) / 255.0;
                clear *= (255 - alpha_at(x, y - 1)) / 255.0;
                if (sides != OutlineSides::kNoTop) clear *= (255 - alpha_at(x - 1, y)) / 255.0;
                if (sides != OutlineSides::kNoBottom)
                    clear *= (255 - alpha_at(x - 1, y - 2)) / 255.0;
                row[x * 4] = row[x * 4 + 1] = row[x * 4 + 2] = 255;
                row[x * 4 + 3] = static_cast<Uint8>(std::lround(255 - clear * 255));
            }
        }
        SDL_Texture* t = texture_from(r, out);
        SDL_FreeSurface(out);
        outlines[key] = t;  // a failure is kept too, so it is not tried every frame
        return t;
    }

    void free_outlines() {
        for (auto& [key, t] : outlines)
            if (t) SDL_DestroyTexture(t);
        outlines.clear();
    }

    // Texture of a sprite, or nullptr when it has none.
    SDL_Texture* texture_of(const SpriteInfo& s, bool white) const {
        if (s.sheet >= 0) {
            if (static_cast<size_t>(s.sheet) >= sheets.size()) return nullptr;
            const Sheet& sh = sheets[s.sheet];
            return white ? sh.white : sh.normal;
        }
        auto it = pictures.find(s.id);
        return it == pictures.end() ? nullptr : it->second;
    }

    // Draws `src` of `tex` so that the source point (ax, ay), in pixels from src's top-left,
    // lands on layer point (x, y); the source is scaled by (sx, sy) around that point (negative
    // mirrors) and then turned counterclockwise by `angle` degrees.
    void blit(SDL_Renderer* r, SDL_Texture* tex, const SDL_Rect& src, double ax, double ay,
              double x, double y, double sx, double sy, double angle, Rgb blend, double alpha) {
        const double fx = std::abs(sx) * space.kx, fy = std::abs(sy) * space.ky;
        const float w = static_cast<float>(src.w * fx), h = static_cast<float>(src.h * fy);
        if (!(w > 0 && h > 0)) return;
        SDL_SetTextureColorMod(tex, blend.r, blend.g, blend.b);
        SDL_SetTextureAlphaMod(tex, alpha_byte(alpha));
        SDL_SetTextureBlendMode(tex, draw_blend);
        const int flip = (sx < 0 ? SDL_FLIP_HORIZONTAL : 0) | (sy < 0 ? SDL_FLIP_VERTICAL : 0);
        if (angle == 0) {
            // Edges snapped to whole target pixels (the software renderer would cut the left
            // edge and the width separately, opening seams between neighbours).
            const double left = x - (sx < 0 ? src.w - ax : ax) * std::abs(sx);
            const double top = y - (sy < 0 ? src.h - ay : ay) * std::abs(sy);
            const float l = space.edge_x(left), rt = space.edge_x(left + src.w * std::abs(sx));
            const float t = space.edge_y(top), b = space.edge_y(top + src.h * std::abs(sy));
            if (!(rt > l && b > t) || !meets_target(l, t, rt, b)) return;
            const SDL_FRect snapped{l, t, rt - l, b - t};
            if (flip == 0)
                SDL_RenderCopyF(r, tex, &src, &snapped);
            else
                SDL_RenderCopyExF(r, tex, &src, &snapped, 0, nullptr,
                                  static_cast<SDL_RendererFlip>(flip));
            return;
        }
        const float px = space.X(x), py = space.Y(y);
        SDL_FRect dst;
        dst.x = px - static_cast<float>((sx < 0 ? src.w - ax : ax) * fx);
        dst.y = py - static_cast<float>((sy < 0 ? src.h - ay : ay) * fy);
        dst.w = w;
        dst.h = h;
        const SDL_FPoint centre{px - dst.x, py - dst.y};
        // The turned rectangle's bounding box, turned about the origin point (px, py): a
        // turned draw that misses the target is never handed to the renderer, which would
        // scale and turn it before clipping.
        const double rad = angle * kPi / 180.0, c = std::cos(rad), sn = std::sin(rad);
        double x1 = HUGE_VAL, y1 = HUGE_VAL, x2 = -HUGE_VAL, y2 = -HUGE_VAL;
        for (const auto& [cx, cy] :
             {std::pair{dst.x, dst.y}, std::pair{dst.x + w, dst.y}, std::pair{dst.x, dst.y + h},
              std::pair{dst.x + w, dst.y + h}}) {
            // Counterclockwise on screen is clockwise in y-down coordinates.
            const double rx = px + (cx - px) * c + (cy - py) * sn;
            const double ry = py - (cx - px) * sn + (cy - py) * c;
            x1 = std::min(x1, rx);
            x2 = std::max(x2, rx);
            y1 = std::min(y1, ry);
            y2 = std::max(y2, ry);
        }
        if (!meets_target(std::floor(x1), std::floor(y1), std::ceil(x2), std::ceil(y2))) return;
        SDL_RenderCopyExF(r, tex, &src, &dst, -angle, &centre, static_cast<SDL_RendererFlip>(flip));
    }
};

Graphics::Graphics(SDL_Renderer* renderer, SpriteRegistry& sprites)
    : impl_(new Impl), renderer_(renderer), sprites_(sprites) {
    SDL_RendererInfo info;
    const bool software = SDL_GetRendererInfo(renderer, &info) == 0 && info.name &&
                          std::string(info.name) == "software";
    RoomLayerSize size = software ? RoomLayerSize::kView : RoomLayerSize::kDisplay;
    if (const char* v = SDL_getenv(kRoomLayerVariable)) {
        const std::string want = v;
        if (want == "view")
            size = RoomLayerSize::kView;
        else if (want == "display")
            size = RoomLayerSize::kDisplay;
        else
            std::fprintf(stderr, "graphics: %s is \"%s\", neither \"view\" nor \"display\"\n",
                         kRoomLayerVariable, v);
    }
    set_room_layer_size(size);
    set_gui_layer_size(software ? GuiLayerSize::kGui : GuiLayerSize::kOutput);
}

void Graphics::set_room_layer_size(RoomLayerSize size) {
    impl_->view_sized = size == RoomLayerSize::kView;
}

RoomLayerSize Graphics::room_layer_size() const {
    return impl_->view_sized ? RoomLayerSize::kView : RoomLayerSize::kDisplay;
}

void Graphics::set_gui_layer_size(GuiLayerSize size) {
    impl_->gui_sized = size == GuiLayerSize::kGui;
}

GuiLayerSize Graphics::gui_layer_size() const {
    return impl_->gui_sized ? GuiLayerSize::kGui : GuiLayerSize::kOutput;
}

Graphics::~Graphics() {
    for (Sheet& s : impl_->sheets) s.free();
    for (auto& [id, t] : impl_->pictures) SDL_DestroyTexture(t);
    if (impl_->spare_picture) SDL_DestroyTexture(impl_->spare_picture);
    for (SDL_Texture* t : impl_->surfaces)
        if (t) SDL_DestroyTexture(t);
    if (impl_->display) SDL_DestroyTexture(impl_->display);
    if (impl_->view_layer) SDL_DestroyTexture(impl_->view_layer);
    if (impl_->gui_layer) SDL_DestroyTexture(impl_->gui_layer);
    if (impl_->gui_out) SDL_DestroyTexture(impl_->gui_out);
    impl_->free_outlines();
    delete impl_;
}

bool Graphics::load_sheets(const std::string& dir, std::string& error) {
    const size_t n = sprites_.sheets.size();
    if (impl_->sheets.size() < n) impl_->sheets.resize(n);
    impl_->free_outlines();
    bool ok = true;
    for (size_t i = 0; i < n; ++i) {
        Sheet& sheet = impl_->sheets[i];
        sheet.free();
        const std::string path = dir + "/" + sprites_.sheets[i];
        SDL_Surface* img = IMG_Load(path.c_str());
        if (!img || !impl_->make_sheet(renderer_, img, sheet)) {
            error += (error.empty() ? "" : "\n") + std::string("cannot load sheet ") + path + ": " +
                     SDL_GetError();
            ok = false;
        }
        if (img) SDL_FreeSurface(img);
    }
    return ok;
}

int Graphics::add_sheet_rgba(const std::vector<uint8_t>& rgba, int w, int h) {
    if (w <= 0 || h <= 0 || rgba.size() < static_cast<size_t>(w) * h * 4) return -1;
    // Copy, because the silhouette is made by overwriting the colour bytes.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, kReadFormat);
    if (!s) return -1;
    for (int y = 0; y < h; ++y)
        std::copy_n(rgba.data() + static_cast<size_t>(y) * w * 4, w * 4,
                    static_cast<Uint8*>(s->pixels) + y * s->pitch);
    Sheet sheet;
    const bool ok = impl_->make_sheet(renderer_, s, sheet);
    SDL_FreeSurface(s);
    if (!ok) return -1;
    // File sheets keep the indices the registry gives them.
    const size_t index = std::max(impl_->sheets.size(), sprites_.sheets.size());
    impl_->sheets.resize(index + 1);
    impl_->sheets[index] = sheet;
    return static_cast<int>(index);
}

// --- Frame composition ---------------------------------------------------------------------

void Graphics::set_display_surface_size(double w, double h) {
    impl_->disp_w = surface_side(w, kMinDisplayWidth);
    impl_->disp_h = surface_side(h, kMinDisplayHeight);
}
int Graphics::display_surface_width() const {
    return impl_->disp_w;
}
int Graphics::display_surface_height() const {
    return impl_->disp_h;
}

void Graphics::set_gui_size(int w, int h) {
    const bool usable = w > 0 && h > 0;
    impl_->gui_w = usable ? w : kDefaultGuiWidth;
    impl_->gui_h = usable ? h : kDefaultGuiHeight;
}
int Graphics::gui_width() const {
    return impl_->gui_w;
}
int Graphics::gui_height() const {
    return impl_->gui_h;
}

void Graphics::begin_room(const View& view, Rgb clear) {
    Impl& m = *impl_;
    if (recorder_)
        record({.kind = DrawCall::Kind::kBeginRoom,
                .view = view,
                .clear = clear,
                .display_w = m.disp_w,
                .display_h = m.disp_h,
                .gui_w = m.gui_w,
                .gui_h = m.gui_h});
    m.ensure_display(renderer_);
    Space s;
    const bool enabled = view.enabled && view.w > 0 && view.h > 0;
    if (enabled) {
        s = {view.port_x, view.port_y, view.x, view.y, view.port_w / view.w, view.port_h / view.h};
    } else {
        s.kx = static_cast<double>(m.disp_w) / m.gui_w;
        s.ky = static_cast<double>(m.disp_h) / m.gui_h;
    }
    // At the view's size: one room pixel a layer pixel, from the view's whole-pixel position,
    // one pixel more each way than the view so its fraction can be shifted in the upscale.
    m.room_in_view = false;
    const double vw = std::ceil(view.w) + 1, vh = std::ceil(view.h) + 1;
    if (m.view_sized && enabled && std::isfinite(view.x) && std::isfinite(view.y) &&
        vw <= kMaxViewLayerWidth + 1 && vh <= kMaxViewLayerHeight + 1 && s.kx > 0 && s.ky > 0) {
        if (!m.view_layer)
            m.view_layer = make_target(renderer_, kMaxViewLayerWidth + 1, kMaxViewLayerHeight + 1);
        if (m.view_layer) {
            m.room_in_view = true;
            m.room_view = view;
            m.view_w = static_cast<int>(vw);
            m.view_h = static_cast<int>(vh);
            const double ix = std::floor(view.x), iy = std::floor(view.y);
            m.view_fx = view.x - ix;
            m.view_fy = view.y - iy;
            s = {0, 0, ix, iy, 1, 1};
        }
    }
    m.display_current = !m.room_in_view;
    m.room_space = s;
    m.composed = false;
    m.gui_in_layer = false;
    m.layer = Impl::Layer::kRoom;
    m.target_surface = -1;
    m.retarget(renderer_);
    SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, 255);
    SDL_RenderClear(renderer_);
}

void Graphics::begin_gui() {
    // At the output's size the GUI is drawn straight onto the output over the room layer,
    // scaled into the same letterbox, so each draw blends once. At the GUI's size it is drawn
    // into a transparent layer of its own, which compose() lays over the output so that each
    // pixel blends once there too.
    Impl& m = *impl_;
    if (recorder_) record({.kind = DrawCall::Kind::kBeginGui});
    compose();
    m.layer = Impl::Layer::kGui;
    m.target_surface = -1;
    m.gui_in_layer = m.gui_sized && m.ensure_gui_layer(renderer_);
    m.retarget(renderer_);
    if (m.gui_in_layer) {
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
        SDL_RenderClear(renderer_);
    }
}

void Graphics::compose() {
    Impl& m = *impl_;
    m.layer = Impl::Layer::kNone;
    m.target_surface = -1;
    m.retarget(renderer_);
    if (!m.composed) {
        m.composed = true;
        compose_room();
    }
    if (m.gui_in_layer) {
        m.gui_in_layer = false;
        m.lay_gui(renderer_);
    }
}

void Graphics::compose_room() {
    Impl& m = *impl_;
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    int out_w = 0, out_h = 0;
    if (SDL_GetRendererOutputSize(renderer_, &out_w, &out_h) != 0 || out_w <= 0 || out_h <= 0)
        return;
    const double scale =
        std::min(static_cast<double>(out_w) / m.disp_w, static_cast<double>(out_h) / m.disp_h);
    SDL_Rect dst;
    dst.w = std::max(1, static_cast<int>(std::lround(m.disp_w * scale)));
    dst.h = std::max(1, static_cast<int>(std::lround(m.disp_h * scale)));
    dst.x = (out_w - dst.w) / 2;
    dst.y = (out_h - dst.h) / 2;
    m.gui_space =
        Space{static_cast<double>(dst.x),           static_cast<double>(dst.y),          0, 0,
              static_cast<double>(dst.w) / m.gui_w, static_cast<double>(dst.h) / m.gui_h};
    if (m.room_in_view && !m.display_current) {
        // Straight from the view-sized layer onto the output: one upscale in all.
        const Space onto{static_cast<double>(dst.x),
                         static_cast<double>(dst.y),
                         0,
                         0,
                         static_cast<double>(dst.w) / m.disp_w,
                         static_cast<double>(dst.h) / m.disp_h};
        m.upscale_view_layer(renderer_, onto, dst);
    } else if (m.display) {
        SDL_SetTextureBlendMode(m.display, SDL_BLENDMODE_NONE);  // the room layer is opaque
        SDL_SetTextureColorMod(m.display, 255, 255, 255);
        SDL_SetTextureAlphaMod(m.display, 255);
        SDL_RenderCopy(renderer_, m.display, nullptr, &dst);
        SDL_SetTextureBlendMode(m.display, SDL_BLENDMODE_BLEND);
    }
}

void Graphics::present() {
    compose();
    SDL_RenderPresent(renderer_);
    impl_->composed = false;
}

// --- Drawing state ---------------------------------------------------------------------------

void Graphics::set_alpha(double a) {
    alpha_ = std::isfinite(a) ? std::clamp(a, 0.0, 1.0) : 1.0;
}

void Graphics::set_blend_mode(BlendMode mode) {
    blend_mode_ = mode;
    impl_->draw_blend = mode == BlendMode::kAdd ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
}

// --- Sprites ---------------------------------------------------------------------------------

namespace {

// floor(frame) modulo the frame count, negative frames wrapping; -1 without frames.
int frame_index(const SpriteInfo& s, double frame) {
    const int n = s.frame_count();
    if (n <= 0) return -1;
    if (!std::isfinite(frame)) return 0;
    const double f = std::fmod(std::floor(frame), static_cast<double>(n));
    const int i = static_cast<int>(f);
    return i < 0 ? i + n : i;
}

}  // namespace

void Graphics::draw_sprite(SpriteId spr, double frame, double x, double y) {
    draw_sprite_ext(spr, frame, x, y, 1, 1, 0, kWhite, alpha_);
}

void Graphics::draw_sprite_ext(SpriteId spr, double frame, double x, double y, double xscale,
                               double yscale, double angle, Rgb blend, double alpha) {
    if (recorder_)
        record({.kind = DrawCall::Kind::kSprite,
                .sprite = spr,
                .frame = frame,
                .x = x,
                .y = y,
                .xscale = xscale,
                .yscale = yscale,
                .angle = angle,
                .blend = blend,
                .alpha = alpha});
    const SpriteInfo* s = sprites_.get(spr);
    if (!s) return;
    const int f = frame_index(*s, frame);
    SDL_Texture* tex = f < 0 ? nullptr : impl_->texture_of(*s, white_tint_);
    if (!tex) return;
    const SDL_Rect src{s->frames[f].x, s->frames[f].y, s->width, s->height};
    impl_->blit(renderer_, tex, src, s->xorig, s->yorig, x, y, xscale, yscale, angle,
                white_tint_ ? kWhite : blend, alpha);
}

bool Graphics::draw_sprite_outline(SpriteId spr, double frame, double x, double y, double xscale,
                                   double yscale, double angle, bool no_top, Rgb colour) {
    if (recorder_)
        record({.kind = DrawCall::Kind::kOutline,
                .sprite = spr,
                .frame = frame,
                .x = x,
                .y = y,
                .xscale = xscale,
                .yscale = yscale,
                .angle = angle,
                .blend = colour,
                .flag = no_top});
    if (angle != 0 || std::abs(xscale) != 1 || std::abs(yscale) != 1) return false;
    const SpriteInfo* s = sprites_.get(spr);
    if (!s) return false;
    const int f = frame_index(*s, frame);
    if (f < 0) return true;  // no frame: the copies would draw nothing either
    // The side left open is the top of the room, so of the frame's bottom when it is flipped.
    const OutlineSides sides = !no_top      ? OutlineSides::kAll
                               : yscale > 0 ? OutlineSides::kNoTop
                                            : OutlineSides::kNoBottom;
    SDL_Texture* tex = impl_->outline_of(renderer_, *s, f, sides);
    if (!tex) return false;
    const SDL_Rect src{0, 0, s->width + 2, s->height + 2};
    impl_->blit(renderer_, tex, src, s->xorig + 1, s->yorig + 1, x, y, xscale, yscale, 0, colour,
                1);
    return true;
}

void Graphics::draw_sprite_part(SpriteId spr, double frame, int left, int top, int w, int h,
                                double x, double y) {
    draw_sprite_part_ext(spr, frame, left, top, w, h, x, y, 1, 1, kWhite, alpha_);
}

void Graphics::draw_sprite_part_ext(SpriteId spr, double frame, int left, int top, int w, int h,
                                    double x, double y, double xscale, double yscale, Rgb blend,
                                    double alpha) {
    if (recorder_)
        record({.kind = DrawCall::Kind::kPart,
                .sprite = spr,
                .frame = frame,
                .x = x,
                .y = y,
                .xscale = xscale,
                .yscale = yscale,
                .blend = blend,
                .alpha = alpha,
                .left = left,
                .top = top,
                .w = w,
                .h = h});
    const SpriteInfo* s = sprites_.get(spr);
    if (!s) return;
    const int f = frame_index(*s, frame);
    SDL_Texture* tex = f < 0 ? nullptr : impl_->texture_of(*s, white_tint_);
    if (!tex) return;
    // Keep the part inside the frame; (x, y) stays where frame pixel (left, top) goes.
    const int l = std::max(left, 0), t = std::max(top, 0);
    const int r = std::min(left + w, s->width), b = std::min(top + h, s->height);
    if (r <= l || b <= t) return;
    const SDL_Rect src{s->frames[f].x + l, s->frames[f].y + t, r - l, b - t};
    impl_->blit(renderer_, tex, src, left - l, top - t, x, y, xscale, yscale, 0,
                white_tint_ ? kWhite : blend, alpha);
}

void Graphics::draw_sprite_stretched(SpriteId spr, double frame, double x, double y, double w,
                                     double h) {
    draw_sprite_stretched_ext(spr, frame, x, y, w, h, kWhite, alpha_);
}

void Graphics::draw_sprite_stretched_ext(SpriteId spr, double frame, double x, double y, double w,
                                         double h, Rgb blend, double alpha) {
    if (recorder_)
        record({.kind = DrawCall::Kind::kStretched,
                .sprite = spr,
                .frame = frame,
                .x = x,
                .y = y,
                .x2 = w,
                .y2 = h,
                .blend = blend,
                .alpha = alpha});
    const SpriteInfo* s = sprites_.get(spr);
    if (!s || s->width <= 0 || s->height <= 0) return;
    const int f = frame_index(*s, frame);
    SDL_Texture* tex = f < 0 ? nullptr : impl_->texture_of(*s, white_tint_);
    if (!tex) return;
    const SDL_Rect src{s->frames[f].x, s->frames[f].y, s->width, s->height};
    impl_->blit(renderer_, tex, src, 0, 0, x, y, w / s->width, h / s->height, 0,
                white_tint_ ? kWhite : blend, alpha);
}

// --- Shapes ----------------------------------------------------------------------------------

void Graphics::draw_rectangle(double x1, double y1, double x2, double y2, bool outline) {
    if (recorder_)
        record({.kind = DrawCall::Kind::kRectangle,
                .x = x1,
                .y = y1,
                .x2 = x2,
                .y2 = y2,
                .flag = outline});
    if (x2 < x1) std::swap(x1, x2);
    if (y2 < y1) std::swap(y1, y2);
    const Space& sp = impl_->space;
    // Layer pixel edges: columns x1..x2 and rows y1..y2 are all covered.
    const float l = sp.edge_x(x1), r = sp.edge_x(x2 + 1), t = sp.edge_y(y1), b = sp.edge_y(y2 + 1);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, colour_.r, colour_.g, colour_.b, alpha_byte(alpha_));
    if (!outline || x2 - x1 < 2 || y2 - y1 < 2) {
        const SDL_FRect all{l, t, r - l, b - t};
        SDL_RenderFillRectF(renderer_, &all);
        return;
    }
    // Four edges that never overlap, so a translucent outline is even.
    const float l1 = sp.edge_x(x1 + 1), r1 = sp.edge_x(x2), t1 = sp.edge_y(y1 + 1),
                b1 = sp.edge_y(y2);
    const SDL_FRect edges[4] = {{l, t, r - l, t1 - t},
                                {l, b1, r - l, b - b1},
                                {l, t1, l1 - l, b1 - t1},
                                {r1, t1, r - r1, b1 - t1}};
    SDL_RenderFillRectsF(renderer_, edges, 4);
}

void Graphics::draw_line(double x1, double y1, double x2, double y2) {
    if (recorder_) record({.kind = DrawCall::Kind::kLine, .x = x1, .y = y1, .x2 = x2, .y2 = y2});
    const Space& sp = impl_->space;
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, colour_.r, colour_.g, colour_.b, alpha_byte(alpha_));
    if (sp.kx == 1 && sp.ky == 1) {
        SDL_RenderDrawLineF(renderer_, sp.X(x1), sp.Y(y1), sp.X(x2), sp.Y(y2));
        return;
    }
    // Scaled layers: the renderer's scale turns each line pixel into a layer-pixel block.
    const auto kx = static_cast<float>(sp.kx), ky = static_cast<float>(sp.ky);
    SDL_RenderSetScale(renderer_, kx, ky);
    SDL_RenderDrawLineF(renderer_, sp.X(x1) / kx, sp.Y(y1) / ky, sp.X(x2) / kx, sp.Y(y2) / ky);
    SDL_RenderSetScale(renderer_, 1, 1);
}

void Graphics::draw_point(double x, double y) {
    draw_rectangle(x, y, x, y, false);
}

// --- Surfaces --------------------------------------------------------------------------------

int Graphics::surface_create(int w, int h) {
    if (w <= 0 || h <= 0) return -1;
    SDL_Texture* t = make_target(renderer_, w, h);
    if (!t) return -1;
    auto& v = impl_->surfaces;
    auto free_slot = std::find(v.begin(), v.end(), nullptr);
    const int id = static_cast<int>(free_slot - v.begin());
    if (free_slot == v.end())
        v.push_back(t);
    else
        *free_slot = t;
    surface_clear(id, kBlack, 0);
    return id;
}

bool Graphics::surface_exists(int id) const {
    return id >= 0 && static_cast<size_t>(id) < impl_->surfaces.size() && impl_->surfaces[id];
}

void Graphics::surface_free(int id) {
    if (!surface_exists(id)) return;
    if (impl_->target_surface == id) surface_reset_target();
    SDL_DestroyTexture(impl_->surfaces[id]);
    impl_->surfaces[id] = nullptr;
}

bool Graphics::drawing_area(double& x1, double& y1, double& x2, double& y2) const {
    const Impl& m = *impl_;
    const int w = m.target_w, h = m.target_h;
    const Space& s = m.space;
    if (!(s.kx > 0 && s.ky > 0) || w <= 0 || h <= 0) return false;
    x1 = s.vx - s.ox / s.kx;
    y1 = s.vy - s.oy / s.ky;
    x2 = s.vx + (w - s.ox) / s.kx;
    y2 = s.vy + (h - s.oy) / s.ky;
    return true;
}

int Graphics::surface_width(int id) const {
    int w = 0;
    if (surface_exists(id)) SDL_QueryTexture(impl_->surfaces[id], nullptr, nullptr, &w, nullptr);
    return w;
}

int Graphics::surface_height(int id) const {
    int h = 0;
    if (surface_exists(id)) SDL_QueryTexture(impl_->surfaces[id], nullptr, nullptr, nullptr, &h);
    return h;
}

bool Graphics::surface_set_target(int id) {
    if (recorder_) record({.kind = DrawCall::Kind::kSurfaceTarget, .surface = id});
    if (!surface_exists(id)) return false;
    impl_->target_surface = id;
    impl_->retarget(renderer_);
    return true;
}

void Graphics::surface_reset_target() {
    if (recorder_) record({.kind = DrawCall::Kind::kSurfaceTarget, .surface = -1});
    impl_->target_surface = -1;
    impl_->retarget(renderer_);
}

void Graphics::surface_clear(int id, Rgb c, double alpha) {
    if (recorder_)
        record({.kind = DrawCall::Kind::kSurfaceClear, .blend = c, .alpha = alpha, .surface = id});
    if (!surface_exists(id)) return;
    SDL_SetRenderTarget(renderer_, impl_->surfaces[id]);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, alpha_byte(alpha));
    SDL_RenderClear(renderer_);
    impl_->retarget(renderer_);
}

void Graphics::draw_surface_ext(int id, double x, double y, double xscale, double yscale, Rgb blend,
                                double alpha) {
    if (recorder_)
        record({.kind = DrawCall::Kind::kSurface,
                .x = x,
                .y = y,
                .xscale = xscale,
                .yscale = yscale,
                .blend = blend,
                .alpha = alpha,
                .surface = id});
    if (!surface_exists(id) || id == impl_->target_surface) return;  // not onto itself
    SDL_Texture* t = impl_->surfaces[id];
    SDL_Rect src{0, 0, 0, 0};
    SDL_QueryTexture(t, nullptr, nullptr, &src.w, &src.h);
    impl_->blit(renderer_, t, src, 0, 0, x, y, xscale, yscale, 0, blend, alpha);
}

// --- Room pictures ---------------------------------------------------------------------------

SpriteId Graphics::sprite_from_room_layer(std::string* why) {
    Impl& m = *impl_;
    if (!m.display) {
        if (why) *why = "no room layer has been drawn";
        return kNone;
    }
    SDL_Texture* t = nullptr;
    if (m.spare_picture) {
        int w = 0, h = 0;
        SDL_QueryTexture(m.spare_picture, nullptr, nullptr, &w, &h);
        if (w == m.disp_w && h == m.disp_h)
            t = m.spare_picture;
        else
            SDL_DestroyTexture(m.spare_picture);
        m.spare_picture = nullptr;
    }
    if (!t)
        t = SDL_CreateTexture(renderer_, kTargetFormat, SDL_TEXTUREACCESS_TARGET, m.disp_w,
                              m.disp_h);
    if (!t) {
        if (why) *why = SDL_GetError();
        return kNone;
    }
    SDL_SetRenderTarget(renderer_, t);
    if (m.room_in_view && !m.display_current) {
        // Drawn at the view's size: the layer is scaled up straight into the picture, as it
        // would fill the display surface.
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        m.upscale_view_layer(renderer_, Space{}, SDL_Rect{0, 0, m.disp_w, m.disp_h});
    } else {
        SDL_SetTextureBlendMode(m.display, SDL_BLENDMODE_NONE);
        SDL_SetTextureColorMod(m.display, 255, 255, 255);
        SDL_SetTextureAlphaMod(m.display, 255);
        SDL_RenderCopy(renderer_, m.display, nullptr, nullptr);
        SDL_SetTextureBlendMode(m.display, SDL_BLENDMODE_BLEND);
    }
    m.retarget(renderer_);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest);

    SpriteInfo info;
    info.id = sprites_.next_free_id();
    info.name = "__room_picture_" + std::to_string(info.id);
    info.width = m.disp_w;
    info.height = m.disp_h;
    info.mask = MaskBox{0, 0, m.disp_w - 1, m.disp_h - 1};
    info.sheet = -1;
    info.frames.push_back(FrameRect{0, 0});
    const SpriteId id = info.id;
    if (!sprites_.add(std::move(info))) {
        SDL_DestroyTexture(t);
        if (why) *why = "the sprite registry refused it";
        return kNone;
    }
    m.pictures[id] = t;
    return id;
}

void Graphics::sprite_delete(SpriteId spr) {
    auto it = impl_->pictures.find(spr);
    if (it == impl_->pictures.end()) return;
    if (impl_->spare_picture) SDL_DestroyTexture(impl_->spare_picture);
    impl_->spare_picture = it->second;
    impl_->pictures.erase(it);
    impl_->free_outlines();
    sprites_.remove(spr);
}

// --- Recording -------------------------------------------------------------------------------

void Graphics::record(DrawCall call) {
    const Impl& m = *impl_;
    DrawCall& c = recorder_->emplace_back(std::move(call));
    c.colour = colour_;
    c.draw_alpha = alpha_;
    c.blend_mode = blend_mode_;
    c.white_tint = white_tint_;
    c.target_surface = m.target_surface;
    c.target = m.target_surface >= 0           ? DrawCall::Target::kSurface
               : m.layer == Impl::Layer::kRoom ? DrawCall::Target::kRoom
               : m.layer == Impl::Layer::kGui  ? DrawCall::Target::kGui
                                               : DrawCall::Target::kNone;
}

void Graphics::replay(const std::vector<DrawCall>& calls) {
    std::vector<DrawCall>* const recorder = recorder_;
    recorder_ = nullptr;
    const Rgb colour = colour_;
    const double alpha = alpha_;
    const bool white_tint = white_tint_;
    const BlendMode blend_mode = blend_mode_;
    for (const DrawCall& c : calls) {
        colour_ = c.colour;
        alpha_ = c.draw_alpha;
        white_tint_ = c.white_tint;
        if (c.blend_mode != blend_mode_) set_blend_mode(c.blend_mode);
        using K = DrawCall::Kind;
        switch (c.kind) {
            case K::kBeginRoom:
                set_display_surface_size(c.display_w, c.display_h);
                set_gui_size(c.gui_w, c.gui_h);
                begin_room(c.view, c.clear);
                break;
            case K::kBeginGui:
                begin_gui();
                break;
            case K::kSprite:
                draw_sprite_ext(c.sprite, c.frame, c.x, c.y, c.xscale, c.yscale, c.angle, c.blend,
                                c.alpha);
                break;
            case K::kOutline:
                draw_sprite_outline(c.sprite, c.frame, c.x, c.y, c.xscale, c.yscale, c.angle,
                                    c.flag, c.blend);
                break;
            case K::kPart:
                draw_sprite_part_ext(c.sprite, c.frame, c.left, c.top, c.w, c.h, c.x, c.y, c.xscale,
                                     c.yscale, c.blend, c.alpha);
                break;
            case K::kStretched:
                draw_sprite_stretched_ext(c.sprite, c.frame, c.x, c.y, c.x2, c.y2, c.blend,
                                          c.alpha);
                break;
            case K::kRectangle:
                draw_rectangle(c.x, c.y, c.x2, c.y2, c.flag);
                break;
            case K::kLine:
                draw_line(c.x, c.y, c.x2, c.y2);
                break;
            case K::kSurface:
                draw_surface_ext(c.surface, c.x, c.y, c.xscale, c.yscale, c.blend, c.alpha);
                break;
            case K::kSurfaceTarget:
                if (c.surface >= 0)
                    surface_set_target(c.surface);
                else
                    surface_reset_target();
                break;
            case K::kSurfaceClear:
                surface_clear(c.surface, c.blend, c.alpha);
                break;
        }
    }
    colour_ = colour;
    alpha_ = alpha;
    white_tint_ = white_tint;
    set_blend_mode(blend_mode);
    recorder_ = recorder;
}

// --- Reading back ----------------------------------------------------------------------------

bool Graphics::read_output(std::vector<uint8_t>& rgba, int& w, int& h) {
    SDL_SetRenderTarget(renderer_, nullptr);
    bool ok = SDL_GetRendererOutputSize(renderer_, &w, &h) == 0 && w > 0 && h > 0;
    if (ok) {
        rgba.resize(static_cast<size_t>(w) * h * 4);
        ok = SDL_RenderReadPixels(renderer_, nullptr, kReadFormat, rgba.data(), w * 4) == 0;
    }
    if (!ok) std::fprintf(stderr, "graphics: cannot read the output: %s\n", SDL_GetError());
    impl_->retarget(renderer_);
    return ok;
}

bool Graphics::save_output_png(const std::string& path) {
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    return read_output(rgba, w, h) && write_png(path, rgba, w, h);
}

bool write_png(const std::string& path, const std::vector<uint8_t>& rgba, int w, int h) {
    if (w <= 0 || h <= 0 || rgba.size() < static_cast<size_t>(w) * h * 4) return false;
    if (stbi_write_png(path.c_str(), w, h, 4, rgba.data(), w * 4) != 0) return true;
    std::fprintf(stderr, "graphics: cannot write %s\n", path.c_str());
    return false;
}

}  // namespace rt
