// The outlined drawing, read back in pixels: the black ring, the white flash, the sprite-less
// placeholder, the bottom-and-sides outline of floor parts and the partial outline.
#include "game/combat/outline.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/combat/effects.hpp"
#include "game/framework/state.hpp"
#include "game/kinds.hpp"
#include "runtime/headless.hpp"
#include "support/sprites.hpp"

namespace {

constexpr rt::KindId kFloorPart = 9960;    // drawn with the bottom-and-sides outline
constexpr rt::KindId kRisingPart = 9961;   // drawn with the partial outline
constexpr rt::KindId kProbe = 9962;        // an instance with a mask, to test for contact
constexpr rt::SpriteId kSprBlock = 500;    // 3 by 3, origin in the middle, one colour
constexpr rt::SpriteId kSprStripes = 501;  // 3 by 5, origin bottom middle, a colour a column
constexpr rt::SpriteId kSprPlaceholder = 502;

const rt::Rgb kBackdrop{0, 0, 255}, kBlock{200, 0, 0}, kPlaceholder{0, 200, 0};
const rt::Rgb kColumns[3] = {{200, 0, 0}, {0, 200, 0}, {200, 200, 0}};
const rt::Rgb kBlackPx = rt::kBlack, kWhitePx = rt::kWhite;

class FloorPart : public rt::Instance {
  public:
    double hiteffect = 0;
    void on_draw() override { game::draw_outline_no_top(*this, hiteffect); }
};

class RisingPart : public rt::Instance {
  public:
    double w = 3, h = 0;
    void on_draw() override { game::draw_outline_part(*this, w, h); }
};

class Outline : public ::testing::Test {
  protected:
    void SetUp() override {
        game::register_effect_kinds(kinds_);
        kinds_.add<FloorPart>(kFloorPart, "floor_part", rt::kNone);
        kinds_.add<RisingPart>(kRisingPart, "rising_part", rt::kNone);
        kinds_.add<rt::Instance>(kProbe, "probe", rt::kNone);
        std::string err;
        ASSERT_TRUE(kinds_.finalise(err)) << err;
        h_ = std::make_unique<rt::Headless>(kinds_, sprites_, 360, 202, true);
        ASSERT_NE(h_->graphics(), nullptr);
        game::bind_state(world(), gs_);
        h_->graphics()->set_display_surface_size(360, 202);
        world().view.enabled = world().view.visible = true;
        world().clear_colour = kBackdrop;
        add_sprite(kSprBlock, "spr_test_block", 3, 3, 1, 1, [](int) { return kBlock; });
        add_sprite(kSprStripes, "spr_test_stripes", 3, 5, 1, 4,
                   [](int col) { return kColumns[col]; });
    }
    rt::World& world() { return h_->world(); }

    // A one-frame sprite whose column `c` has colour(c), fully opaque.
    template <class Colour>
    void add_sprite(rt::SpriteId id, const char* name, int w, int h, int xo, int yo,
                    Colour colour) {
        std::vector<uint8_t> rgba;
        for (int row = 0; row < h; ++row)
            for (int col = 0; col < w; ++col) {
                const rt::Rgb c = colour(col);
                rgba.insert(rgba.end(), {c.r, c.g, c.b, 255});
            }
        rt::SpriteInfo s = test::make_sprite(id, name, w, h, xo, yo);
        s.sheet = h_->graphics()->add_sheet_rgba(rgba, w, h);
        ASSERT_GE(s.sheet, 0);
        ASSERT_TRUE(sprites_.add(s));
    }
    rt::Rgb at(int x, int y) {
        rt::Rgb c;
        uint8_t a = 0;
        EXPECT_TRUE(h_->pixel(x, y, c, a));
        return c;
    }

    rt::KindRegistry kinds_;
    rt::SpriteRegistry sprites_;
    game::GameState gs_;
    std::unique_ptr<rt::Headless> h_;
};

// A 3 by 3 block drawn at (cx, cy) covers cx-1..cx+1; its outline adds one pixel on each side,
// not the corners.
TEST_F(Outline, RingAroundTheSpriteAndFlashOverIt) {
    struct Case {
        const char* name;
        double x, hiteffect, alpha;
        bool rounded;
        int cx;          // the drawn centre column
        rt::Rgb inside;  // the block's pixels
    };
    const Case cases[] = {
        {"plain", 50, 0, 1, false, 50, kBlock},
        {"flashing", 50, 3, 1, false, 50, kWhitePx},
        {"last flash frame", 50, 1, 1, false, 50, kWhitePx},
        {"shield state adds nothing", 50, game::kHitShieldFlash, 1, false, 50, kBlock},
        {"own half opacity ignored", 50, 0, 0.5, false, 50, kBlock},
        {"on whole pixels", 50.6, 0, 1, true, 51, kBlock},
    };
    for (const Case& c : cases) {
        gs_.sw.draw_rounded = c.rounded;
        auto* t = world().create_as<game::ThingOutline>(game::kThingOutline, c.x, 50);
        t->sprite_index = kSprBlock;
        t->hiteffect = c.hiteffect;
        t->image_alpha = c.alpha;
        h_->step();
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                EXPECT_EQ(at(c.cx + dx, 50 + dy), c.inside) << c.name << " " << dx << "," << dy;
        for (int d = -1; d <= 1; ++d) {
            EXPECT_EQ(at(c.cx - 2, 50 + d), kBlackPx) << c.name << " left " << d;
            EXPECT_EQ(at(c.cx + 2, 50 + d), kBlackPx) << c.name << " right " << d;
            EXPECT_EQ(at(c.cx + d, 48), kBlackPx) << c.name << " top " << d;
            EXPECT_EQ(at(c.cx + d, 52), kBlackPx) << c.name << " bottom " << d;
        }
        for (int sx : {-2, 2})
            for (int sy : {-2, 2}) EXPECT_EQ(at(c.cx + sx, 50 + sy), kBackdrop) << c.name;
        EXPECT_EQ(at(c.cx + 3, 50), kBackdrop) << c.name;
        world().destroy(t);
    }
}

TEST_F(Outline, SpritelessInstanceShowsThePlaceholderButNeverCollides) {
    struct Case {
        const char* name;
        bool placeholder_art;
        rt::Rgb inside, ring;
    };
    const Case cases[] = {
        {"with the placeholder's art", true, kPlaceholder, kBlackPx},
        {"without it: nothing drawn", false, kBackdrop, kBackdrop},
    };
    for (const Case& c : cases) {
        if (c.placeholder_art)
            add_sprite(kSprPlaceholder, game::kSprUnknown, 3, 3, 1, 1,
                       [](int) { return kPlaceholder; });
        else
            sprites_.remove(kSprPlaceholder);
        rt::Instance* t = world().create(game::kThingOutline, 50, 50);
        rt::Instance* probe = world().create(kProbe, 50, 50);
        probe->sprite_index = kSprBlock;
        probe->visible = false;
        h_->step(2);
        EXPECT_EQ(at(50, 50), c.inside) << c.name;
        EXPECT_EQ(at(48, 50), c.ring) << c.name;
        EXPECT_EQ(t->sprite_index, rt::kNone) << c.name;
        EXPECT_EQ(t->mask_index, rt::kNone) << c.name;
        EXPECT_FALSE(world().place_meeting(*probe, 50, 50, game::kThingOutline)) << c.name;
        EXPECT_EQ(world().instance_position(50, 50, game::kThingOutline), nullptr) << c.name;
        world().destroy(t);
        world().destroy(probe);
    }
}

// A floor part has no outline on its top edge; in the shield state its outline is white.
TEST_F(Outline, FloorPartOutlinesSidesAndBottomOnly) {
    struct Case {
        const char* name;
        double hiteffect;
        rt::Rgb edge, inside;  // left, right and bottom outline; the block
    };
    const Case cases[] = {
        {"plain", 0, kBlackPx, kBlock},
        {"flashing", 2, kBlackPx, kWhitePx},
        {"shield state", game::kHitShieldFlash, kWhitePx, kBlock},
    };
    for (const Case& c : cases) {
        auto* p = world().create_as<FloorPart>(kFloorPart, 50, 50);
        p->sprite_index = kSprBlock;
        p->hiteffect = c.hiteffect;
        h_->step();
        EXPECT_EQ(at(50, 50), c.inside) << c.name;
        EXPECT_EQ(at(48, 50), c.edge) << c.name;
        EXPECT_EQ(at(52, 50), c.edge) << c.name;
        EXPECT_EQ(at(50, 52), c.edge) << c.name;
        EXPECT_EQ(at(50, 48), kBackdrop) << c.name;
        world().destroy(p);
    }
}

// The top two rows (h 2.9) of a 3 by 5 sprite whose origin is at its bottom middle, hung from
// y 50, columns placed by the (mirrored) origin.
TEST_F(Outline, PartOutlinesTheTopRegionFromItsY) {
    struct Case {
        const char* name;
        double xscale;
        int col0_at;  // where the sprite's first column lands
    };
    const Case cases[] = {{"facing right", 1, 49}, {"mirrored", -1, 50}};
    for (const Case& c : cases) {
        auto* p = world().create_as<RisingPart>(kRisingPart, 50, 50);
        p->sprite_index = kSprStripes;
        p->image_xscale = c.xscale;
        p->h = 2.9;
        h_->step();
        for (int row : {50, 51}) {
            EXPECT_EQ(at(c.col0_at, row), kColumns[0]) << c.name << " row " << row;
            EXPECT_EQ(at(c.col0_at + static_cast<int>(c.xscale), row), kColumns[1]) << c.name;
        }
        EXPECT_EQ(at(c.col0_at, 49), kBlackPx) << c.name << " above";
        EXPECT_EQ(at(c.col0_at, 52), kBlackPx) << c.name << " below";
        EXPECT_EQ(at(c.col0_at, 53), kBackdrop) << c.name << " third row not drawn";
        EXPECT_EQ(at(c.col0_at - static_cast<int>(c.xscale), 50), kBlackPx) << c.name;
        world().destroy(p);
    }
}

}  // namespace
