// Outlines drawn from a frame's silhouette look exactly like the four black copies they stand
// for, on every frame of the game's sprites; scaled and turned sprites keep a one-pixel
// outline. Each picture is also written to test_pictures/ for a look by eye.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "game/combat/outline.hpp"
#include "game/game.hpp"
#include "runtime/headless.hpp"

namespace {

constexpr rt::KindId kOutlined = 1;
constexpr double kAt = 180, kAtY = 101;  // where each frame is drawn: the view's middle

// Draws itself outlined: on four sides, or without the top.
class Outlined : public rt::Instance {
  public:
    double hiteffect = 0;
    bool no_top = false;
    void on_draw() override {
        if (no_top)
            game::draw_outline_no_top(*this, hiteffect);
        else
            game::draw_outline(*this, hiteffect);
    }
};

struct Look {
    const char* name;
    double xscale, yscale, hiteffect;
    rt::Rgb blend;
    bool no_top;
};
constexpr Look kLooks[] = {
    {"plain", 1, 1, 0, rt::kWhite, false},
    {"mirrored", -1, 1, 0, rt::kWhite, false},
    {"upside down", 1, -1, 0, rt::kWhite, false},
    {"flashing", 1, 1, 2, rt::kWhite, false},
    {"tinted, mirrored", -1, 1, 0, rt::Rgb{255, 90, 40}, false},
    {"mirrored, flashing, tinted", -1, -1, 3, rt::Rgb{90, 200, 255}, false},
    {"no top", 1, 1, 0, rt::kWhite, true},
    {"no top, upside down", -1, -1, 0, rt::kWhite, true},
    {"no top, shield", 1, 1, game::kHitShieldFlash, rt::kWhite, true},
};

class OutlineSilhouette : public ::testing::TestWithParam<rt::RoomLayerSize> {
  protected:
    void SetUp() override {
        kinds_.add<Outlined>(kOutlined, "outlined", rt::kNone);
        std::string err;
        ASSERT_TRUE(kinds_.finalise(err)) << err;
        ASSERT_TRUE(game::load_sprites(sprites_, GAME_ASSET_DIR));
        h_ = std::make_unique<rt::Headless>(kinds_, sprites_, 360, 202, true);
        ASSERT_NE(h_->graphics(), nullptr);
        ASSERT_TRUE(g().load_sheets(GAME_ASSET_DIR "/sprites", err)) << err;
        g().set_room_layer_size(GetParam());
        rt::RoomData r;
        r.id = 1;
        r.width = 360;
        r.height = 202;
        r.view = rt::View{true, true, 0, 0, 360, 202, 0, 0, 360, 202};
        h_->world().add_room(r);
        ASSERT_TRUE(h_->world().start_room(1));
        h_->world().clear_colour = rt::Rgb{40, 120, 60};
        std::filesystem::create_directories("test_pictures");
    }
    rt::Graphics& g() { return *h_->graphics(); }
    std::vector<uint8_t> read() {
        std::vector<uint8_t> px;
        int w = 0, h = 0;
        EXPECT_TRUE(g().read_output(px, w, h));
        return px;
    }
    // The same look drawn the old way: the frame at each offset in black (white through the
    // tint in the shield state), the frame in its blend colour, then the flash.
    void draw_copies(rt::SpriteId spr, int f, const Look& l) {
        rt::World& w = h_->world();
        g().begin_room(w.view, w.clear_colour);
        const double around[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
        const bool shield = l.hiteffect == game::kHitShieldFlash;
        if (!l.no_top || l.hiteffect >= 0 || shield) {
            g().set_white_tint(l.no_top && shield);
            for (const auto& o : around) {
                if (l.no_top && o[1] < 0) continue;
                g().draw_sprite_ext(spr, f, kAt + o[0], kAtY + o[1], l.xscale, l.yscale, 0,
                                    rt::kBlack, 1);
            }
            g().set_white_tint(false);
        }
        g().draw_sprite_ext(spr, f, kAt, kAtY, l.xscale, l.yscale, 0, l.blend, 1);
        if (l.hiteffect > 0) {
            g().set_white_tint(true);
            g().draw_sprite_ext(spr, f, kAt, kAtY, l.xscale, l.yscale, 0, rt::kWhite, 1);
            g().set_white_tint(false);
        }
        g().compose();
    }

    rt::KindRegistry kinds_;
    rt::SpriteRegistry sprites_;
    std::unique_ptr<rt::Headless> h_;
};

TEST_P(OutlineSilhouette, EveryFrameLooksAsWithFourCopies) {
    const std::string path = GetParam() == rt::RoomLayerSize::kView ? "view" : "display";
    auto* o = static_cast<Outlined*>(h_->world().create(kOutlined, kAt, kAtY));
    int compared = 0;
    for (const auto& [id, s] : sprites_.all()) {
        if (s.sheet < 0) continue;
        for (int f = 0; f < s.frame_count(); ++f)
            for (const Look& l : kLooks) {
                o->sprite_index = s.id;
                o->image_index = f;
                o->image_speed = 0;
                o->image_xscale = l.xscale;
                o->image_yscale = l.yscale;
                o->image_blend = l.blend;
                o->hiteffect = l.hiteffect;
                o->no_top = l.no_top;
                h_->step();
                const std::vector<uint8_t> now = read();
                if (f == 0 && s.name == "spr_player_stand") {
                    std::string name = l.name;
                    for (char& c : name)
                        if (c == ' ' || c == ',') c = '_';
                    h_->save_png("test_pictures/outline_" + path + "_" + name + ".png");
                }
                draw_copies(s.id, f, l);
                ASSERT_TRUE(now == read()) << s.name << " frame " << f << ", " << l.name;
                ++compared;
            }
    }
    EXPECT_GT(compared, 0);
}

// A solid 4 by 4 block, scaled three times or turned by a quarter, keeps an outline one room
// pixel thick: black just outside it, the backdrop one pixel further.
TEST_P(OutlineSilhouette, ScaledAndTurnedKeepAOnePixelOutline) {
    const std::vector<uint8_t> solid(4 * 4 * 4, 255);
    rt::SpriteInfo s;
    s.id = 9000;
    s.name = "spr_test_block";
    s.width = s.height = 4;
    s.frames = {{0, 0}};
    s.sheet = g().add_sheet_rgba(solid, 4, 4);
    ASSERT_TRUE(sprites_.add(s));
    struct Case {
        const char* name;
        double scale, angle;
        int x1, y1, x2, y2;  // the block's pixels on the output, inclusive
    };
    // Origin (0, 0) at (100, 50); a quarter turn counterclockwise puts the block above it.
    const Case cases[] = {{"scaled", 3, 0, 100, 50, 111, 61}, {"turned", 1, 90, 100, 46, 103, 49}};
    for (const Case& c : cases) {
        auto* o = static_cast<Outlined*>(h_->world().create(kOutlined, 100, 50));
        o->sprite_index = s.id;
        o->image_xscale = o->image_yscale = c.scale;
        o->image_angle = c.angle;
        h_->step();
        h_->save_png(std::string("test_pictures/outline_") + c.name + ".png");
        rt::Rgb px;
        uint8_t a = 0;
        const int mx = (c.x1 + c.x2) / 2, my = (c.y1 + c.y2) / 2;
        const struct {
            int x, y;
            rt::Rgb want;
        } probes[] = {{mx, my, rt::kWhite},
                      {c.x1 - 1, my, rt::kBlack},
                      {c.x2 + 1, my, rt::kBlack},
                      {mx, c.y1 - 1, rt::kBlack},
                      {mx, c.y2 + 1, rt::kBlack},
                      {c.x1 - 2, my, rt::Rgb{40, 120, 60}},
                      {c.x2 + 2, my, rt::Rgb{40, 120, 60}},
                      {mx, c.y2 + 2, rt::Rgb{40, 120, 60}}};
        for (const auto& p : probes) {
            ASSERT_TRUE(h_->pixel(p.x, p.y, px, a));
            EXPECT_EQ(px, p.want) << c.name << " at " << p.x << ", " << p.y;
        }
        h_->world().destroy(o);
    }
}

INSTANTIATE_TEST_SUITE_P(BothPaths, OutlineSilhouette,
                         ::testing::Values(rt::RoomLayerSize::kDisplay, rt::RoomLayerSize::kView),
                         [](const auto& info) {
                             return info.param == rt::RoomLayerSize::kView ? "ViewSize"
                                                                           : "DisplaySize";
                         });

}  // namespace
