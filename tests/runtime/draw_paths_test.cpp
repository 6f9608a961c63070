// The room layer's two paths (at the display's size and at the view's size), the GUI layer's
// two (at the output's size and at the GUI's size) and the leaving out of draws that miss the
// target. Each picture is also written to test_pictures/ for a look
// by eye.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "runtime/graphics.hpp"
#include "support/software_target.hpp"

namespace rt {
namespace {

constexpr Rgb kBack{40, 60, 80};
constexpr SpriteId kSpr = 1, kSolid = 2;

// A 4x4 frame: red, white, white, green on the top row, white below; and a solid 4x4 frame
// in a colour of its own.
std::vector<uint8_t> sheet_pixels() {
    std::vector<uint8_t> px(8 * 4 * 4, 255);
    auto set = [&](int x, int y, Rgb c) {
        uint8_t* p = &px[(static_cast<size_t>(y) * 8 + x) * 4];
        p[0] = c.r, p[1] = c.g, p[2] = c.b;
    };
    set(0, 0, Rgb{255, 0, 0});
    set(3, 0, Rgb{0, 255, 0});
    for (int y = 0; y < 4; ++y)
        for (int x = 4; x < 8; ++x) set(x, y, Rgb{0, 255, 255});
    return px;
}

class DrawPaths : public ::testing::Test {
  protected:
    void open(int w, int h, RoomLayerSize path) {
        close();
        ASSERT_TRUE(target_.open(w, h)) << SDL_GetError();
        sprites_ = SpriteRegistry{};
        gfx_ = std::make_unique<Graphics>(target_.renderer(), sprites_);
        gfx_->set_room_layer_size(path);
        gfx_->set_display_surface_size(w, h);
        const int sheet = gfx_->add_sheet_rgba(sheet_pixels(), 8, 4);
        ASSERT_GE(sheet, 0);
        for (SpriteId id : {kSpr, kSolid}) {
            SpriteInfo s;
            s.id = id;
            s.name = "spr" + std::to_string(id);
            s.width = s.height = 4;
            s.sheet = sheet;
            s.frames = {{id == kSpr ? 0 : 4, 0}};
            ASSERT_TRUE(sprites_.add(s));
        }
        std::filesystem::create_directories("test_pictures");
    }
    void TearDown() override { close(); }
    void close() {
        gfx_.reset();
        target_.close();
    }
    // Composes, reads back and keeps the picture as test_pictures/<name>.png.
    void finish(const std::string& name) {
        gfx_->compose();
        ASSERT_TRUE(gfx_->read_output(out_, w_, h_));
        write_png("test_pictures/" + name + ".png", out_, w_, h_);
    }
    Rgb at(int x, int y) const {
        const uint8_t* p = &out_[(static_cast<size_t>(y) * w_ + x) * 4];
        return {p[0], p[1], p[2]};
    }
    // First and last columns of row y (or rows of column x) showing colour c; -1 without.
    std::pair<int, int> run_x(int y, Rgb c) const {
        int a = -1, b = -1;
        for (int x = 0; x < w_; ++x)
            if (at(x, y) == c) (a < 0 ? a : b) = x, b = x;
        return {a, b};
    }
    // Left and top of the pixels showing colour c; -1 without.
    std::pair<int, int> corner_of(Rgb c) const {
        int l = -1, t = -1;
        for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x)
                if (at(x, y) == c) {
                    if (l < 0 || x < l) l = x;
                    if (t < 0) t = y;
                }
        return {l, t};
    }
    std::pair<int, int> run_y(int x, Rgb c) const {
        int a = -1, b = -1;
        for (int y = 0; y < h_; ++y)
            if (at(x, y) == c) (a < 0 ? a : b) = y, b = y;
        return {a, b};
    }

    test::SoftwareTarget target_;
    SpriteRegistry sprites_;
    std::unique_ptr<Graphics> gfx_;
    std::vector<uint8_t> out_;
    int w_ = 0, h_ = 0;
};

constexpr RoomLayerSize kPaths[] = {RoomLayerSize::kDisplay, RoomLayerSize::kView};
std::string path_name(RoomLayerSize p) {
    return p == RoomLayerSize::kView ? "view" : "display";
}

// Sprites hanging over the room layer's left edge (and one turned up into it from below)
// still show the part that lands on it, on both paths, in the room layer and the GUI.
TEST_F(DrawPaths, SpritesAtTheEdgeShowTheirVisiblePart) {
    const Rgb red{255, 0, 0}, green{0, 255, 0}, white{255, 255, 255}, black{0, 0, 0};
    struct Case {
        const char* name;
        double x, y, xscale, yscale, angle;
        bool outline, gui;
        struct Probe {
            int x, y;
            Rgb want;
        } probes[3];
    };
    const Case cases[] = {
        {"half", -2, 10, 1, 1, 0, false, false, {{0, 10, white}, {1, 10, green}, {2, 10, kBack}}},
        {"flipped", 2, 10, -1, 1, 0, false, false, {{0, 10, white}, {1, 10, red}, {2, 10, kBack}}},
        {"scaled", -4, 10, 2, 2, 0, false, false, {{1, 10, white}, {3, 11, green}, {4, 10, kBack}}},
        // Origin below the layer: the unturned box misses it, the turned one reaches into it.
        {"turned",
         10,
         205,
         1,
         1,
         90,
         false,
         false,
         {{10, 201, green}, {13, 201, white}, {14, 201, kBack}}},
        {"outlined",
         -3,
         10,
         1,
         1,
         0,
         true,
         false,
         {{0, 10, green}, {1, 11, black}, {2, 11, kBack}}},
        {"gui", -2, 10, 1, 1, 0, false, true, {{0, 10, white}, {1, 10, green}, {2, 10, kBack}}},
    };
    for (const RoomLayerSize path : kPaths)
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " at the " + path_name(path) + "'s size");
            open(360, 202, path);
            gfx_->begin_room(View{true, true, 0, 0, 360, 202, 0, 0, 360, 202}, kBack);
            if (c.gui) gfx_->begin_gui();
            if (c.outline) {
                ASSERT_TRUE(gfx_->draw_sprite_outline(kSpr, 0, c.x, c.y, c.xscale, c.yscale,
                                                      c.angle, false, kBlack));
            }
            gfx_->draw_sprite_ext(kSpr, 0, c.x, c.y, c.xscale, c.yscale, c.angle, kWhite, 1);
            finish(std::string("edge_") + c.name + "_" + path_name(path));
            for (const auto& p : c.probes)
                EXPECT_EQ(at(p.x, p.y), p.want) << "at " << p.x << ", " << p.y;
        }
}

// A scene through a fractional view onto a 1920 by 1080 output drawn on both paths: each
// sprite lands within one room pixel of where the display-sized path puts it, and the cells
// standing for the tiles within one screen pixel.
TEST_F(DrawPaths, ViewSizedPathPlacesSpritesWithinARoomPixel) {
    constexpr int kW = 1920, kH = 1080;
    const View view{true, true, 100.37, 40.81, 360, 202.5, 0, 0, kW, kH};
    const double zoom = kW / view.w;
    const Rgb cyan{0, 255, 255}, red{255, 0, 0};
    // Sprites at fractional places (red is their top-left pixel), tile cells at whole ones.
    const double sprites[][2] = {{150.2, 80.7}, {300.55, 120.1}, {401.9, 200.49}, {120.5, 60.5}};
    std::vector<std::vector<std::pair<int, int>>> found(2);
    std::pair<int, int> tile_x[2], tile_y[2];
    for (int p = 0; p < 2; ++p) {
        open(kW, kH, kPaths[p]);
        gfx_->begin_room(view, kBack);
        for (int i = 0; i < 8; ++i) gfx_->draw_sprite(kSolid, 0, 200 + 4 * i, 160);  // a row
        for (int i = 0; i < 8; ++i) gfx_->draw_sprite(kSolid, 0, 104, 48 + 4 * i);   // a column
        finish("paths_" + path_name(kPaths[p]));
        tile_x[p] = run_x(static_cast<int>((162 - view.y) * zoom), cyan);
        tile_y[p] = run_y(static_cast<int>((106 - view.x) * zoom), cyan);
        for (const auto& s : sprites) {
            gfx_->begin_room(view, kBack);
            gfx_->draw_sprite(kSpr, 0, s[0], s[1]);
            finish("paths_sprite_" + path_name(kPaths[p]));
            found[p].push_back(corner_of(red));
        }
    }
    for (size_t i = 0; i < found[0].size(); ++i) {
        ASSERT_GE(found[0][i].first, 0) << "sprite " << i;
        EXPECT_LE(std::abs(found[0][i].first - found[1][i].first), std::ceil(zoom)) << i;
        EXPECT_LE(std::abs(found[0][i].second - found[1][i].second), std::ceil(zoom)) << i;
    }
    ASSERT_GE(tile_x[0].first, 0);
    EXPECT_LE(std::abs(tile_x[0].first - tile_x[1].first), 1);
    EXPECT_LE(std::abs(tile_x[0].second - tile_x[1].second), 1);
    EXPECT_LE(std::abs(tile_y[0].first - tile_y[1].first), 1);
    EXPECT_LE(std::abs(tile_y[0].second - tile_y[1].second), 1);
}

// On the view-sized path the picture follows a view gliding by 0.2 room pixels a frame and a
// shake of strength 1 (under 0.6 room pixels each way), instead of waiting for whole pixels.
TEST_F(DrawPaths, ViewSizedPathFollowsFractionalViewMoves) {
    constexpr int kW = 1920, kH = 1080;
    open(kW, kH, RoomLayerSize::kView);
    const Rgb cyan{0, 255, 255};
    auto edge = [&](double vx, double vy, const std::string& name) {
        gfx_->begin_room(View{true, true, vx, vy, 360, 202.5, 0, 0, kW, kH}, kBack);
        gfx_->draw_sprite_stretched(kSolid, 0, 50, 50, 100, 60);
        finish(name);
        return std::pair{run_x(400, cyan).first, run_y(600, cyan).first};
    };
    auto last = edge(0, 0, "glide_0");
    for (int f = 1; f <= 5; ++f) {
        const auto now = edge(0.2 * f, 0.2 * f, "glide_" + std::to_string(f));
        EXPECT_LT(now.first, last.first) << "frame " << f;
        EXPECT_LT(now.second, last.second) << "frame " << f;
        last = now;
    }
    const auto still = edge(10, 10, "shake_none");
    for (const double d : {0.3, -0.55}) {
        const auto shaken = edge(10 + d, 10 - d, "shake_" + std::to_string(d));
        EXPECT_NEAR(shaken.first, still.first - d * kW / 360, 1.5) << d;
        EXPECT_NEAR(shaken.second, still.second + d * kW / 360, 1.5) << d;
    }
}

// Every kind of call, each in a drawing state of its own (colour, alpha, white tint, added
// light, a surface as the target), recorded and made again after another frame has overwritten
// the layers and the surface, gives the same picture on both paths; the drawing state set
// before the replay is kept.
TEST_F(DrawPaths, ARecordedFrameReplaysToTheSamePicture) {
    const Rgb yellow{255, 255, 0}, purple{200, 0, 200}, blue{0, 0, 255}, grey{100, 100, 100};
    for (const RoomLayerSize path : kPaths) {
        SCOPED_TRACE(path_name(path));
        open(720, 404, path);
        gfx_->set_display_surface_size(360, 202);
        const int surface = gfx_->surface_create(8, 8);
        ASSERT_GE(surface, 0);
        std::vector<Graphics::DrawCall> calls;
        gfx_->set_recorder(&calls);
        gfx_->begin_room(View{true, true, 0.5, 0.25, 360, 202, 0, 0, 360, 202}, kBack);
        gfx_->surface_set_target(surface);
        gfx_->surface_clear(surface, purple, 0.5);
        gfx_->draw_sprite(kSpr, 0, 2, 2);
        gfx_->surface_reset_target();
        gfx_->set_colour(yellow);
        gfx_->set_alpha(0.5);
        gfx_->draw_rectangle(10, 10, 30, 20, false);
        gfx_->draw_rectangle(40, 10, 60, 20, true);
        gfx_->draw_line(10, 30, 60, 40);
        gfx_->draw_point(70, 30);
        gfx_->set_alpha(1);
        gfx_->set_white_tint(true);
        gfx_->draw_sprite_ext(kSpr, 0, 80, 10, 2, 2, 30, blue, 1);
        gfx_->set_white_tint(false);
        gfx_->set_blend_mode(Graphics::BlendMode::kAdd);
        gfx_->draw_sprite_ext(kSolid, 0, 12, 12, 1, 1, 0, grey, 0.8);
        gfx_->set_blend_mode(Graphics::BlendMode::kNormal);
        ASSERT_TRUE(gfx_->draw_sprite_outline(kSpr, 0, 100, 50, -1, 1, 0, true, kBlack));
        gfx_->draw_sprite(kSpr, 0, 100, 50);
        gfx_->draw_sprite_part_ext(kSpr, 0, 1, 0, 2, 4, 120, 50, -2, 1, blue, 0.7);
        gfx_->draw_sprite_stretched_ext(kSolid, 0, 140, 50, 10, 3, kWhite, 0.6);
        gfx_->draw_surface_ext(surface, 160, 50, 2, 2, kWhite, 0.9);
        gfx_->begin_gui();
        gfx_->set_colour(purple);
        gfx_->draw_rectangle(5, 150, 20, 160, false);
        gfx_->draw_sprite(kSpr, 0, 30, 150);
        gfx_->set_recorder(nullptr);
        finish("replay_calls_drawn_" + path_name(path));
        const std::vector<uint8_t> drawn = out_;

        gfx_->surface_clear(surface, kBlack, 1);
        gfx_->begin_room(View{true, true, 7, 3, 360, 202, 0, 0, 360, 202}, kBlack);
        gfx_->begin_gui();
        gfx_->set_colour(blue);
        gfx_->set_alpha(0.25);
        gfx_->replay(calls);
        finish("replay_calls_replayed_" + path_name(path));
        EXPECT_TRUE(out_ == drawn);
        EXPECT_EQ(gfx_->colour(), blue);
        EXPECT_EQ(gfx_->alpha(), 0.25);
    }
}

// The GUI layer drawn at the GUI's size and scaled once looks as when every draw is scaled onto
// the output: at whole-pixel places the same pixels, letterboxed or not, and translucent draws
// (over the room and over each other, in bands of any height) blended once, within the blend's
// rounding. At any scale an output pixel shows the GUI pixel its centre lies in.
TEST_F(DrawPaths, GuiSizedLayerLooksAsTheOutputSizedOne) {
    constexpr int kTolerance = 2;  // colour steps of rounding in the blend
    const Rgb black{0, 0, 0}, white{255, 255, 255}, orange{255, 216, 0};
    auto scene = [&](int w, int h, bool letterbox, GuiLayerSize path) {
        open(w, h, RoomLayerSize::kView);
        gfx_->set_gui_layer_size(path);
        if (letterbox) gfx_->set_display_surface_size(360, 202);
        gfx_->begin_room(View{}, kBack);
        gfx_->begin_gui();
        gfx_->draw_sprite(kSpr, 0, 10, 10);
        gfx_->draw_sprite_ext(kSpr, 0, 30, 10, -1, 1, 0, orange, 1);
        gfx_->draw_sprite_ext(kSpr, 0, 40, 3, 3, 3, 0, kWhite, 1);
        gfx_->draw_sprite_ext(kSpr, 0, 70, 30, -2, 5, 0, orange, 1);
        gfx_->draw_sprite_stretched_ext(kSolid, 0, 120, 20, 30, 90, white, 0.5);
        for (int i = 0; i < 40; ++i) gfx_->draw_sprite(kSolid, 0, 4 + 8 * i, 150 + (i % 7));
        gfx_->set_colour(black);
        gfx_->set_alpha(0.7);
        gfx_->draw_rectangle(100, 60, 300, 120, false);
        gfx_->set_colour(white);
        gfx_->set_alpha(0.25);
        gfx_->draw_rectangle(0, 190, 359, 201, false);
        gfx_->set_alpha(1);
        gfx_->draw_rectangle(356, 0, 359, 3, false);
        finish("gui_" + std::to_string(w) + "x" + std::to_string(h) +
               (path == GuiLayerSize::kGui ? "_gui" : "_output"));
        return out_;
    };
    // At whole scales, letterboxed or not, the same picture.
    const struct {
        int w, h;
        bool letterbox;  // the room layer at 360 by 202, so the GUI's rectangle is fitted
    } whole[] = {{720, 404, false},
                 {1080, 606, false},
                 {800, 404, true},
                 {720, 500, true},
                 {360, 202, false}};
    auto same_within = [&](const std::vector<uint8_t>& got, const std::vector<uint8_t>& want, int w,
                           int h, int reach) {
        ASSERT_EQ(got.size(), want.size());
        auto near = [&](size_t i, size_t j) {
            for (int k = 0; k < 3; ++k)
                if (std::abs(got[i * 4 + k] - want[j * 4 + k]) > kTolerance) return false;
            return true;
        };
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const size_t i = static_cast<size_t>(y) * w + x;
                bool found = near(i, i);
                for (int d = -reach; d <= reach && !found; ++d) {
                    if (x + d >= 0 && x + d < w) found = near(i, i + d);
                    if (y + d >= 0 && y + d < h) found = found || near(i, i + d * w);
                }
                ASSERT_TRUE(found) << "at " << x << ", " << y;
            }
    };
    for (const auto& o : whole) {
        SCOPED_TRACE(std::to_string(o.w) + "x" + std::to_string(o.h));
        same_within(scene(o.w, o.h, o.letterbox, GuiLayerSize::kGui),
                    scene(o.w, o.h, o.letterbox, GuiLayerSize::kOutput), o.w, o.h, 0);
    }
    // At a fractional scale the output-sized path shares out a sprite's pixels across its
    // drawn width, the GUI-sized one along the GUI's grid: within one output pixel.
    same_within(scene(1280, 720, false, GuiLayerSize::kGui),
                scene(1280, 720, false, GuiLayerSize::kOutput), 1280, 720, 1);
    // Quarter-transparent white over the room blends once.
    scene(720, 404, false, GuiLayerSize::kGui);
    const Rgb quarter = at(2 * 5, 2 * 195);
    EXPECT_NEAR(quarter.r, kBack.r + (255 - kBack.r) / 4.0, kTolerance);
    EXPECT_NEAR(quarter.b, kBack.b + (255 - kBack.b) / 4.0, kTolerance);

    // An odd scale: every output pixel is the GUI pixel under its centre, as drawn at 1x.
    const std::vector<uint8_t> one = scene(360, 202, false, GuiLayerSize::kGui);
    constexpr int kW = 1919, kH = 1080;
    scene(kW, kH, false, GuiLayerSize::kGui);
    int worst = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const int gx = static_cast<int>((x + 0.5) * 360 / kW);
            const int gy = static_cast<int>((y + 0.5) * 202 / kH);
            const uint8_t* want = &one[(static_cast<size_t>(gy) * 360 + gx) * 4];
            const Rgb got = at(x, y);
            worst = std::max({worst, std::abs(got.r - want[0]), std::abs(got.g - want[1]),
                              std::abs(got.b - want[2])});
        }
    EXPECT_LE(worst, kTolerance);
}

}  // namespace
}  // namespace rt
