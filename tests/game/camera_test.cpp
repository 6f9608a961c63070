#include "game/framework/camera.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "game/framework/state.hpp"
#include "game/kinds.hpp"
#include "runtime/headless.hpp"

namespace {

// Stand-in for the kinds the camera only looks up by number.
class Plain : public rt::Instance {};

// A default-order kind that resets the published view in its step, as the game control does.
class ViewReset : public rt::Instance {
  public:
    void on_step() override { game::state(world()).view.xview = -100; }
};

constexpr rt::KindId kViewResetKind = 1099;

// A world of 2000 by 1000 with the camera kinds, the stand-ins and an on-foot view at (0, 0).
struct CameraWorld {
    rt::KindRegistry kinds;
    rt::SpriteRegistry sprites;
    game::GameState gs;
    std::unique_ptr<rt::Headless> h;

    CameraWorld() {
        game::register_camera_kinds(kinds);
        for (rt::KindId k : {game::kPlayer, game::kPlayerTeleport, game::kBossExplode,
                             game::kHumanDeadPlayer, game::kPlayerElecDead})
            kinds.add<Plain>(k, "stand_in_" + std::to_string(k), rt::kNone);
        kinds.add<ViewReset>(kViewResetKind, "view_reset", rt::kNone);
        std::string err;
        EXPECT_TRUE(kinds.finalise(err)) << err;
        h = std::make_unique<rt::Headless>(kinds, sprites, 360, 202, false);
        game::bind_state(world(), gs);
        world().set_room_size(2000, 1000);
        world().view.enabled = true;
        world().view.x = 0;
        world().view.y = 0;
        world().view.w = 360;
        world().view.h = 202;
        gs.screenshake = 0;
    }
    rt::World& world() { return h->world(); }
    game::ViewFollower* camera(double x, double y) {
        return world().create_as<game::ViewFollower>(game::kViewFollower, x, y);
    }
    // Places the view so that the camera point at its centre needs no move.
    void view_at(double x, double y) {
        world().view.x = x;
        world().view.y = y;
    }
};

TEST(CameraChase, SpeedAndAcceleration) {
    struct Case {
        const char* name;
        rt::KindId target;
        double target_x;
        double start_spd;
        int frames;
        double want_spd;
        double want_x;  // camera starts at x 1000
    };
    const Case cases[] = {
        {"gentle start", game::kPlayerFollow, 1500, 0, 1, 0.2, 1000.2},
        {"accelerates", game::kPlayerFollow, 1500, 0, 3, 0.6, 1001.2},
        {"teleport accelerates faster", game::kPlayerTeleport, 1500, 0, 3, 1.5, 1003},
        {"capped at a tenth", game::kPlayerFollow, 1001, 0, 1, 0.1, 1000.1},
        {"teleport capped at a fifth", game::kPlayerTeleport, 1001, 0, 1, 0.2, 1000.2},
        {"slows down when close", game::kPlayerFollow, 1020, 5, 1, 2, 1002},
        {"teleport slows down", game::kPlayerTeleport, 1020, 5, 1, 4, 1004},
        {"target held in the room", game::kPlayerFollow, 2500, 150, 1, 100, 1100},
        {"target held at the left", game::kPlayerFollow, -500, 150, 1, 100, 900},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CameraWorld cw;
        cw.view_at(820, 399);
        game::ViewFollower* cam = cw.camera(1000, 500);
        cam->spd = c.start_spd;
        cw.world().create(c.target, c.target_x, 500);
        cw.h->step(c.frames);
        EXPECT_NEAR(cam->spd, c.want_spd, 1e-9);
        EXPECT_NEAR(cam->x, c.want_x, 1e-9);
        EXPECT_NEAR(cam->y, 500, 1e-9);
    }
}

// The view moves only once the camera point is beyond the dead-zone borders (171 and 96
// pixels from the view's edges).
TEST(CameraDeadZone, ViewMovesOnlyBeyondTheBorders) {
    struct Case {
        double view_w, view_h;
        double dx, dy;  // the camera point from the view's top left corner (500, 300)
        double want_x, want_y;
    };
    const Case cases[] = {
        {360, 202, 189, 101, 500, 300},  // right border: not beyond
        {360, 202, 190, 101, 501, 300},
        {360, 202, 171, 101, 500, 300},  // left border
        {360, 202, 170, 101, 499, 300},
        {360, 202, 180, 96, 500, 300},  // top border
        {360, 202, 180, 95, 500, 299},
        {360, 202, 180, 106, 500, 300},  // bottom border
        {360, 202, 180, 107, 500, 301},
        {480, 270, 309, 135, 500, 300},  // craft size: a wider free box
        {480, 270, 310, 174, 501, 300},
        {480, 270, 310, 175, 501, 301},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("view " + std::to_string(c.view_w) + " point " + std::to_string(c.dx) + "," +
                     std::to_string(c.dy));
        CameraWorld cw;
        cw.gs.screen.VIEW_WIDTH_CURR = c.view_w;
        cw.gs.screen.VIEW_HEIGHT_CURR = c.view_h;
        cw.view_at(500, 300);
        cw.camera(500 + c.dx, 300 + c.dy);  // no target: the point stays
        cw.h->step();
        EXPECT_DOUBLE_EQ(cw.world().view.x, c.want_x);
        EXPECT_DOUBLE_EQ(cw.world().view.y, c.want_y);
    }
}

TEST(CameraClamp, ViewStaysInTheRoom) {
    struct Case {
        int room_w, room_h;
        double point_x, point_y;
        double want_x, want_y;
    };
    const Case cases[] = {
        {2000, 1000, 0, 0, 0, 0},
        {2000, 1000, 2000, 1000, 1640, 798},
        {2000, 1000, 1000, 500, 820, 399},
        {300, 150, 150, 75, 0, 0},  // a room smaller than the view
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("point " + std::to_string(c.point_x) + "," + std::to_string(c.point_y));
        CameraWorld cw;
        cw.world().set_room_size(c.room_w, c.room_h);
        cw.view_at(c.point_x - 180, c.point_y - 101);
        cw.camera(c.point_x, c.point_y);
        cw.h->step();
        EXPECT_DOUBLE_EQ(cw.world().view.x, c.want_x);
        EXPECT_DOUBLE_EQ(cw.world().view.y, c.want_y);
        const game::PublishedView& pv = cw.gs.view;
        EXPECT_DOUBLE_EQ(pv.xview, c.want_x);
        EXPECT_DOUBLE_EQ(pv.yview, c.want_y);
        EXPECT_DOUBLE_EQ(pv.wview, 360);
        EXPECT_DOUBLE_EQ(pv.hview, 202);
        EXPECT_DOUBLE_EQ(pv.VIEW_L, c.want_x);
        EXPECT_DOUBLE_EQ(pv.VIEW_R, c.want_x + 360);
        EXPECT_DOUBLE_EQ(pv.VIEW_U, c.want_y);
        EXPECT_DOUBLE_EQ(pv.VIEW_D, c.want_y + 202);
    }
}

TEST(CameraShake, OnlyWithTheOptionAndAStrength) {
    struct Case {
        double option, strength;
        bool shakes;
    };
    const Case cases[] = {{1, 4, true}, {0, 4, false}, {1, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE("option " + std::to_string(c.option) + " strength " +
                     std::to_string(c.strength));
        CameraWorld cw;
        cw.gs.opt.opt_screenshake = c.option;
        cw.gs.screenshake = c.strength;
        cw.view_at(820, 399);
        cw.camera(1000, 500);
        cw.h->step();
        const double ox = cw.world().view.x - 820;
        const double oy = cw.world().view.y - 399;
        if (c.shakes) {
            EXPECT_LT(std::abs(ox), c.strength * 0.6);
            EXPECT_LT(std::abs(oy), c.strength * 0.6);
            EXPECT_TRUE(ox != 0 || oy != 0);
        } else {
            EXPECT_EQ(ox, 0);
            EXPECT_EQ(oy, 0);
        }
        EXPECT_EQ(cw.gs.view.xview, cw.world().view.x);
    }
}

// Each candidate lies in its own direction from the camera at (1000, 500); the first step
// moves the camera by the acceleration towards the chosen one.
TEST(CameraTarget, Priority) {
    struct Spot {
        rt::KindId kind;
        double x, y;
    };
    const Spot spots[] = {
        {game::kPlayerTeleport, 1000, 0}, {game::kBossExplode, 2000, 500},
        {game::kViewBox, 1000, 1000},     {game::kCameraFollow, 0, 500},
        {game::kPlayerFollow, 0, 0},
    };
    struct Case {
        const char* name;
        std::vector<rt::KindId> present;
        double follow_flag;
        rt::KindId want;  // rt::kNone: the camera stays
    };
    const Case cases[] = {
        {"teleport first",
         {game::kPlayerTeleport, game::kBossExplode, game::kViewBox, game::kCameraFollow,
          game::kPlayerFollow},
         1,
         game::kPlayerTeleport},
        {"boss explosion",
         {game::kBossExplode, game::kViewBox, game::kCameraFollow, game::kPlayerFollow},
         1,
         game::kBossExplode},
        {"camera zone",
         {game::kViewBox, game::kCameraFollow, game::kPlayerFollow},
         1,
         game::kViewBox},
        {"free camera", {game::kCameraFollow, game::kPlayerFollow}, 1, game::kCameraFollow},
        {"free camera switched off",
         {game::kCameraFollow, game::kPlayerFollow},
         0,
         game::kPlayerFollow},
        {"free camera switched off, alone", {game::kCameraFollow}, 0, rt::kNone},
        {"nothing", {}, 1, rt::kNone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CameraWorld cw;
        cw.gs.stage.obj_camera_follow_follow = c.follow_flag;
        cw.view_at(820, 399);
        game::ViewFollower* cam = cw.camera(1000, 500);
        for (const Spot& s : spots)
            for (rt::KindId k : c.present)
                if (k == s.kind) cw.world().create(k, s.x, s.y);
        cw.h->step();
        double want_x = 1000, want_y = 500;
        for (const Spot& s : spots) {
            if (s.kind != c.want) continue;
            const double step = (c.want == game::kPlayerTeleport) ? 0.5 : 0.2;
            const double d = std::hypot(s.x - 1000, s.y - 500);
            want_x += (s.x - 1000) * step / d;
            want_y += (s.y - 500) * step / d;
        }
        EXPECT_NEAR(cam->x, want_x, 1e-9);
        EXPECT_NEAR(cam->y, want_y, 1e-9);
    }
}

// The game control's kind keeps the default order and resets the published view; the camera,
// made before it, still steps after it, so the frame ends with the camera's values.
TEST(CameraOrder, StepsAfterTheDefaultOrder) {
    CameraWorld cw;
    cw.view_at(820, 399);
    cw.camera(1000, 500);
    cw.world().create(kViewResetKind, 0, 0);
    cw.h->step();
    EXPECT_EQ(cw.gs.view.xview, 820);
}

// A zone at (100, 100) of scale 3 by 1: x 100 to 292, y 104 to 168, edges included.
TEST(CameraZone, Edges) {
    struct Case {
        double px, py;
        bool inside;
    };
    const Case cases[] = {
        {100, 120, true},    {99.5, 120, false}, {292, 120, true},
        {292.5, 120, false}, {150, 104, true},   {150, 100, false},
        {150, 103.5, false}, {150, 168, true},   {150, 168.5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.px) + "," + std::to_string(c.py));
        CameraWorld cw;
        rt::Instance* zone = cw.world().create(game::kViewBoxControl, 100, 100);
        zone->image_xscale = 3;
        cw.world().create(game::kPlayer, c.px, c.py);
        cw.h->step();
        rt::Instance* box = cw.world().first(game::kViewBox);
        ASSERT_EQ(box != nullptr, c.inside);
        if (box) {
            EXPECT_EQ(static_cast<game::ViewBoxControl*>(zone)->myView, box->id);
            EXPECT_DOUBLE_EQ(box->x, c.px);
            EXPECT_DOUBLE_EQ(box->y, 136);
        }
    }
}

// The marker follows the player sideways, stays where the player was last while the dead
// body lies inside and goes once the body is outside.
TEST(CameraZone, MarkerLifeWithThePlayerAndTheBodies) {
    for (rt::KindId body_kind : {game::kHumanDeadPlayer, game::kPlayerElecDead}) {
        SCOPED_TRACE(body_kind);
        CameraWorld cw;
        auto* zone = cw.world().create_as<game::ViewBoxControl>(game::kViewBoxControl, 0, 0);
        zone->image_xscale = 4;
        zone->image_yscale = 2;
        rt::Instance* player = cw.world().create(game::kPlayer, 50, 60);
        cw.h->step();
        player->x = 120;
        cw.h->step();
        rt::Instance* box = cw.world().find(zone->myView);
        ASSERT_NE(box, nullptr);
        EXPECT_DOUBLE_EQ(box->x, 120);
        EXPECT_DOUBLE_EQ(box->y, 68);

        cw.world().destroy(player);
        rt::Instance* body = cw.world().create(body_kind, 200, 60);
        cw.h->step();
        ASSERT_EQ(cw.world().find(zone->myView), box);
        EXPECT_DOUBLE_EQ(box->x, 120);

        body->x = 300;
        cw.h->step();
        EXPECT_EQ(zone->myView, rt::kNoone);
        EXPECT_FALSE(cw.world().any(game::kViewBox));
    }
}

// A dead body entering a zone without a marker gets one at the zone's centre.
TEST(CameraZone, BodyAloneGetsTheCentre) {
    CameraWorld cw;
    cw.world().create(game::kViewBoxControl, 0, 0);
    cw.world().create(game::kPlayerElecDead, 10, 60);
    cw.h->step();
    rt::Instance* box = cw.world().first(game::kViewBox);
    ASSERT_NE(box, nullptr);
    EXPECT_DOUBLE_EQ(box->x, 32);
    EXPECT_DOUBLE_EQ(box->y, 36);
}

TEST(CameraViewSize, SizesAndCentre) {
    // The eased fraction the game control passes for a zoom value before its change.
    auto eased = [](double z0) { return z0 * (1 - std::cos(std::numbers::pi * z0)) / 2; };
    struct Case {
        double fraction;
        double want_w, want_h;
    };
    const Case cases[] = {
        {0, 360, 202},           {1, 480, 270},
        {0.25, 390, 219},        {eased(0.98), 477, 269},  // the size held while flying
        {eased(1), 480, 270},                              // the first frame of zooming back
        {eased(0.02), 360, 202},                           // the last frame of zooming back
        {1.5, 480, 270},                                   // held to the range
        {-1, 360, 202},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fraction);
        CameraWorld cw;
        cw.view_at(100, 50);
        game::view_set_size(cw.world(), c.fraction);
        const rt::View& v = cw.world().view;
        EXPECT_EQ(v.w, c.want_w);
        EXPECT_EQ(v.h, c.want_h);
        EXPECT_EQ(cw.gs.screen.VIEW_WIDTH_CURR, c.want_w);
        EXPECT_EQ(cw.gs.screen.VIEW_HEIGHT_CURR, c.want_h);
        EXPECT_DOUBLE_EQ(v.x + v.w / 2, 280);
        EXPECT_DOUBLE_EQ(v.y + v.h / 2, 151);
    }
}

}  // namespace
