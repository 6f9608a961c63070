// Wall screens: which pictures a screen of a size may show, the mode cycle, and that every part
// of a sprite it draws lies inside that sprite and inside the screen.
#include "game/stage/wall_screens.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "game/kinds.hpp"
#include "runtime/graphics.hpp"
#include "runtime/room_loader.hpp"
#include "runtime/sprite.hpp"
#include "support/game_world.hpp"

namespace {

using game::WallScreen;
using Call = rt::Graphics::DrawCall;

struct Size {
    double across, down;  // cells
};

class WallScreenTest : public ::testing::Test {
  protected:
    test::GameWorld game_{{.drawn = true}};
    rt::World& world() { return game_.world(); }
    int next_room_ = 790;

    // A room with screens of the given sizes side by side, their tops at y 20.
    std::vector<WallScreen*> enter(const std::vector<Size>& sizes) {
        rt::RoomData r;
        r.id = next_room_++;
        r.name = "rm_screens_" + std::to_string(r.id);
        r.width = 360;
        r.height = 202;
        r.view.enabled = true;
        rt::RoomLayer main;
        main.name = "Instances";
        double x = 4;
        int id = 1;
        for (const Size& s : sizes) {
            rt::PlacedInstance p;
            p.kind = "tv";
            p.x = x;
            p.y = 20;
            p.xscale = s.across;
            p.yscale = s.down;
            p.object_id = id++;
            main.instances.push_back(p);
            x += s.across * game::kTvCell + 4;
        }
        r.layers = {main};
        world().add_room(r);
        EXPECT_TRUE(world().start_room(r.id));
        std::vector<WallScreen*> out;
        for (rt::Instance* i : world().all(game::kTv)) out.push_back(static_cast<WallScreen*>(i));
        return out;
    }
};

// A screen 4 cells by 4 can show the skull but never the globe, one 5 by 3 the globe but not
// the skull; over many changes each shows every picture it may.
TEST_F(WallScreenTest, SizeDecidesThePictures) {
    struct Case {
        Size size;
        bool globe, skull;
    };
    const Case cases[] = {
        {{4, 4}, false, true}, {{5, 3}, true, false},  {{2, 2}, false, false},
        {{6, 4}, true, true},  {{5, 2}, false, false}, {{4, 3}, false, false},
    };
    for (const Case& c : cases) {
        const std::string what =
            std::to_string(c.size.across) + " by " + std::to_string(c.size.down);
        WallScreen* tv = enter({c.size})[0];
        EXPECT_EQ(tv->can_earth, c.globe ? 1 : 0) << what;
        EXPECT_EQ(tv->can_skull, c.skull ? 1 : 0) << what;
        std::set<int> seen;
        for (int i = 0; i < 3000; ++i) {
            game::tv_next_mode(*tv);
            seen.insert(static_cast<int>(tv->mode));
        }
        EXPECT_TRUE(seen.contains(game::TV_TICKER)) << what;
        EXPECT_TRUE(seen.contains(game::TV_GRID)) << what;
        EXPECT_EQ(seen.contains(game::TV_GLOBE), c.globe) << what;
        EXPECT_EQ(seen.contains(game::TV_SKULL), c.skull) << what;
    }
}

// In every picture, tears included, each part of a sprite drawn lies inside that sprite, and
// lands inside the screen: a tear's shifted rows are cut off at its right edge. The tinted
// background fills the screen's width also where the screen is wider than the background.
TEST_F(WallScreenTest, PartDrawsStayInsideTheSpriteAndTheScreen) {
    std::vector<WallScreen*> tvs = enter({{4, 4}, {6, 4}, {2, 1}});
    std::vector<Call> calls;
    game_.graphics()->set_recorder(&calls);
    const rt::SpriteId skull = world().sprites().find(game::kSprTvSkull);
    for (int mode = game::TV_TICKER; mode <= game::TV_SKULL; ++mode) {
        for (WallScreen* tv : tvs) {
            // Only pictures the screen may show.
            if ((mode == game::TV_GLOBE && tv->can_earth == 0) ||
                (mode == game::TV_SKULL && tv->can_skull == 0))
                continue;
            tv->mode = mode;
            tv->switch_mode = 1000;
            tv->skull_sprite = skull;
        }
        for (int f = 0; f < 150; ++f) {
            for (WallScreen* tv : tvs) {
                // The deepest tear, at its widest.
                if (tv->mode == static_cast<double>(game::TV_SKULL) && f % 50 == 0) {
                    tv->skull_y = 43.9;
                    tv->skull_ext = 99;
                }
            }
            calls.clear();
            game_.step();
            // The background covers each screen's whole width, however narrow it is.
            for (const WallScreen* tv : tvs) {
                double covered = 0;
                for (const Call& c : calls)
                    if (c.kind == Call::Kind::kPart && c.sprite == tv->back_spr && c.x >= tv->x &&
                        c.x < tv->x + tv->tot_width)
                        covered += c.w;
                ASSERT_DOUBLE_EQ(covered, tv->tot_width) << "screen at " << tv->x;
            }
            for (const Call& c : calls) {
                if (c.kind != Call::Kind::kPart) continue;
                const rt::SpriteInfo* s = world().sprites().get(c.sprite);
                ASSERT_NE(s, nullptr);
                ASSERT_GE(c.left, 0) << s->name << " mode " << mode;
                ASSERT_GE(c.top, 0) << s->name << " mode " << mode;
                ASSERT_LE(c.left + c.w, s->width) << s->name << " mode " << mode;
                ASSERT_LE(c.top + c.h, s->height) << s->name << " mode " << mode;
                const WallScreen* owner = nullptr;
                for (const WallScreen* tv : tvs)
                    if (c.x >= tv->x && c.x < tv->x + tv->tot_width) owner = tv;
                ASSERT_NE(owner, nullptr) << s->name << " at " << c.x;
                EXPECT_LE(c.x + c.w, owner->x + owner->tot_width + 1e-9)
                    << s->name << " mode " << mode;
                if (mode != game::TV_SKULL) {
                    EXPECT_GE(c.y, owner->y) << s->name;
                    EXPECT_LE(c.y + c.h, owner->y + owner->tot_height + 1e-9) << s->name;
                }
            }
        }
    }
    game_.graphics()->set_recorder(nullptr);
}

// The globe's caption shows exactly while the blinking light is off; the light is on for 40
// frames and off for 20.
TEST_F(WallScreenTest, GlobeCaptionWhileTheLightIsOff) {
    WallScreen* tv = enter({{6, 4}})[0];
    tv->mode = game::TV_GLOBE;
    tv->switch_mode = 10000;
    const rt::SpriteId text = world().sprites().find(game::kSprTvText);
    std::vector<Call> calls;
    game_.graphics()->set_recorder(&calls);
    std::vector<int> runs;
    double last = tv->blink;
    int run = 0;
    for (int f = 0; f < 400; ++f) {
        calls.clear();
        game_.step();
        bool caption = false;
        for (const Call& c : calls)
            if (c.sprite == text && c.frame == game::kTvGlobeCaption) caption = true;
        EXPECT_EQ(caption, tv->blink < 0) << "frame " << f;
        if (tv->blink != last) {
            runs.push_back(run * static_cast<int>(last));
            run = 0;
            last = tv->blink;
        }
        ++run;
    }
    game_.graphics()->set_recorder(nullptr);
    ASSERT_GT(runs.size(), 4u);
    for (size_t i = 1; i < runs.size(); ++i)  // the first run is cut by the start
        EXPECT_EQ(runs[i], runs[i] > 0 ? 40 : -20) << i;
}

// Two screens side by side choose their pictures apart.
TEST_F(WallScreenTest, NeighboursRunOutOfStep) {
    std::vector<WallScreen*> tvs = enter({{4, 4}, {4, 4}});
    EXPECT_NE(tvs[0]->scroll_i, tvs[1]->scroll_i);
    EXPECT_NE(tvs[0]->next_blink + 1000 * tvs[0]->switch_mode,
              tvs[1]->next_blink + 1000 * tvs[1]->switch_mode);
}

}  // namespace
