// The pattern flyers: their hits and explosions, the hover box, the two patterns of
// ev_flying8 and ev_flying9 with the pause between them, the rings of ev_flying10, how long an
// alert lasts; and the sight of every flyer of the craft stages built here, against a craft.
#include "game/enemies/pattern_flyers.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "game/combat/bullets.hpp"
#include "game/enemies/enemy_hit.hpp"
#include "game/enemies/grouped_flyers.hpp"
#include "game/framework/sound.hpp"
#include "game/kinds.hpp"
#include "game/vehicles/craft.hpp"
#include "runtime/world.hpp"
#include "support/blasts.hpp"
#include "support/craft_room.hpp"

namespace {

using game::PatternFlyer;
using game::RingFlyer;
using test::CraftRoom;

constexpr double kHomeX = 480, kHomeY = 200;

void put_player(CraftRoom& r, double x, double y) {
    r.gs.stage.play_x = x;
    r.gs.stage.play_y = y;
    r.gs.stage.play_in_veh = 1;
}

std::vector<game::LazerFire*> bullets(rt::World& w) {
    std::vector<game::LazerFire*> out;
    for (rt::Instance* i : w.all(game::kLazerFire)) out.push_back(static_cast<game::LazerFire*>(i));
    return out;
}

void clear_bullets(rt::World& w) {
    for (rt::Instance* b : w.all(game::kLazerFire)) w.destroy(b);
}

std::vector<double> directions(rt::World& w) {
    std::vector<double> out;
    for (game::LazerFire* b : bullets(w)) out.push_back(b->direction());
    return out;
}

template <class T>
T* first(rt::World& w, rt::KindId kind) {
    rt::Instance* i = w.first(kind);
    return i ? static_cast<T*>(i) : nullptr;
}

TEST(PatternFlyers, HitsExplosionAndLifeBarByKind) {
    struct Case {
        const char* kind;
        int hits, explosion;
    };
    const Case cases[] = {
        {"ev_flying8", 100, 16}, {"ev_flying9", 100, 16}, {"ev_flying10", 40, 48}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        CraftRoom r({{c.kind, kHomeX, kHomeY}});
        rt::World& w = r.world();
        put_player(r, 40, 40);
        r.step();
        auto* e = static_cast<game::EnemyParent*>(w.first(w.kinds().find(c.kind)));
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->lifebar, 1);
        EXPECT_EQ(e->shielded, 0);
        const rt::Handle id = e->id;
        int n = 0;
        while (w.find(id) && n < 200) {
            r.gs.sound.sfx_playing[game::SFX_ENEMY_HIT] = 0;
            game::enemy_hit(*e, true, 1);
            EXPECT_EQ(r.gs.sound.sfx_playing[game::SFX_ENEMY_HIT], 0) << "hits are silent";
            ++n;
        }
        EXPECT_EQ(n, c.hits);
        const auto b = test::blasts(w);
        ASSERT_EQ(b.size(), 1u);
        EXPECT_EQ(b[0].size, c.explosion);
        EXPECT_EQ(w.count(game::kEnemyView), 0) << "nothing is left behind";
        EXPECT_TRUE(r.messages.empty()) << r.messages.front();
    }
}

TEST(PatternFlyers, HoverInABoxTwentyFiveAboutHome) {
    for (const char* kind : {"ev_flying8", "ev_flying9"}) {
        SCOPED_TRACE(kind);
        CraftRoom r({{kind, kHomeX, kHomeY}});
        rt::World& w = r.world();
        put_player(r, 40, 40);
        double lx = kHomeX, hx = kHomeX, ly = kHomeY, hy = kHomeY;
        for (int f = 0; f < 6000; ++f) {
            auto* e = first<PatternFlyer>(w, w.kinds().find(kind));
            e->alert = 600;  // alerted throughout: it darts at every change too
            r.step();
            clear_bullets(w);
            lx = std::min(lx, e->x);
            hx = std::max(hx, e->x);
            ly = std::min(ly, e->y);
            hy = std::max(hy, e->y);
        }
        EXPECT_GE(lx, kHomeX - 25);
        EXPECT_LE(hx, kHomeX + 25);
        EXPECT_GE(ly, kHomeY - 25);
        EXPECT_LE(hy, kHomeY + 25);
        EXPECT_LT(lx, kHomeX - 15);
        EXPECT_GT(hx, kHomeX + 15);
        EXPECT_LT(ly, kHomeY - 15);
        EXPECT_GT(hy, kHomeY + 15);
    }
}

// Steps one alerted frame, keeping alert full; the directions fired in it, sorted.
std::vector<double> alerted_frame(CraftRoom& r, game::EnemyParent& e) {
    e.alert = 600;
    r.step();
    std::vector<double> d = directions(r.world());
    clear_bullets(r.world());
    std::sort(d.begin(), d.end());
    return d;
}

TEST(PatternFlyers, StarAndFanChangeEvery240AlertedFramesWithAPause) {
    CraftRoom r({{"ev_flying8", kHomeX, kHomeY}});
    rt::World& w = r.world();
    put_player(r, 40, 40);
    auto* e = first<PatternFlyer>(w, game::kEvFlying8);
    // Unalerted it holds its fire and its cycle.
    r.step(300);
    EXPECT_TRUE(bullets(w).empty());
    EXPECT_EQ(e->modenext, 240);
    // Alerted: the star at once, six blue bullets 60 degrees apart at speed 3.
    std::vector<double> star = alerted_frame(r, *e);
    ASSERT_EQ(star.size(), 6u);
    for (size_t k = 1; k < star.size(); ++k) EXPECT_NEAR(star[k] - star[k - 1], 60, 1e-9);
    int volleys = 1;
    double last_turn = e->fireang;
    for (int f = 1; f < 240; ++f)
        if (!alerted_frame(r, *e).empty()) ++volleys;
    EXPECT_EQ(volleys, 30) << "every 8 frames";
    EXPECT_GT(e->fireang, last_turn) << "the star turns counterclockwise";
    EXPECT_EQ(e->mode, 1);
    EXPECT_EQ(e->modeswitch, 30);
    // The pause: 30 frames without fire or reload count, while it darts.
    const double reload = e->canfire;
    for (int f = 0; f < 29; ++f) EXPECT_TRUE(alerted_frame(r, *e).empty()) << f;
    EXPECT_EQ(e->canfire, reload);
    // Then the downward fan: seven orange bullets from 231 to 309 degrees.
    std::vector<double> fan;
    for (int f = 0; f < 20 && fan.empty(); ++f) fan = alerted_frame(r, *e);
    const std::vector<double> want = {231, 244, 257, 270, 283, 296, 309};
    ASSERT_EQ(fan.size(), want.size());
    for (size_t k = 0; k < fan.size(); ++k) EXPECT_NEAR(fan[k], want[k], 1e-9);
    // An alert lapse freezes the cycle where it is.
    const double left = e->modenext;
    e->alert = 0;
    r.step(100);
    EXPECT_EQ(e->modenext, left);
    EXPECT_EQ(e->mode, 1);
}

TEST(PatternFlyers, CurvingPairsCloseUpBeforeTheFanTakesOver) {
    CraftRoom r({{"ev_flying9", kHomeX, kHomeY}});
    rt::World& w = r.world();
    put_player(r, 40, 40);
    auto* e = first<PatternFlyer>(w, game::kEvFlying9);
    // Each pair opens 8 degrees less than the one before, from 70 to 6 either side of left,
    // each bullet curving back toward the horizontal.
    std::vector<double> openings;
    for (int f = 0; f < 80; ++f) {
        e->alert = 600;
        r.step();
        const auto shots = bullets(w);
        if (shots.empty()) continue;
        ASSERT_EQ(shots.size(), 2u);
        for (game::LazerFire* b : shots) {
            EXPECT_EQ(b->speed(), 5);
            const double off = rt::angle_difference(b->direction(), 180);
            EXPECT_NEAR(b->turnspd, off > 0 ? -1 : 1, 1e-9) << "curves toward the horizontal";
            EXPECT_NEAR(b->turnaccel, off > 0 ? 1.0 / 80 : -1.0 / 80, 1e-12);
        }
        openings.push_back(std::abs(rt::angle_difference(shots[0]->direction(), 180)));
        clear_bullets(w);
    }
    const std::vector<double> want = {70, 62, 54, 46, 38, 30, 22, 14, 6, 70};
    ASSERT_EQ(openings.size(), want.size());
    for (size_t k = 0; k < want.size(); ++k) EXPECT_NEAR(openings[k], want[k], 1e-9);
    // Its cycle out in pattern 0, it waits for the pair to close up to 6 degrees.
    e->modenext = 1;
    e->mode0ang = 30;
    e->canfire = 100;
    e->alert = 600;
    r.step();
    EXPECT_EQ(e->mode, 0) << "the pair is still open";
    e->mode0ang = 6;
    e->alert = 600;
    r.step();
    EXPECT_EQ(e->mode, 1);
    EXPECT_EQ(e->mode0ang, 0);
    // The fan: seven bullets 13 degrees apart about straight left, wobbling at most 3.
    e->modeswitch = 0;
    e->canfire = 1;
    std::vector<double> fan;
    for (int f = 0; f < 20 && fan.empty(); ++f) fan = alerted_frame(r, *e);
    ASSERT_EQ(fan.size(), 7u);
    EXPECT_LE(std::abs(fan[3] - 180), 3 + 1e-9);
    for (size_t k = 1; k < fan.size(); ++k) EXPECT_NEAR(fan[k] - fan[k - 1], 13, 1e-9);
}

TEST(PatternFlyers, RingsTurnFifteenDegreesAndFireAnywhereWhileAlerted) {
    CraftRoom r({{"ev_flying10", kHomeX, kHomeY}});
    rt::World& w = r.world();
    put_player(r, kHomeX, kHomeY - 100);  // above it: out of its cone
    auto* e = first<RingFlyer>(w, game::kEvFlying10);
    r.step(50);
    EXPECT_TRUE(bullets(w).empty()) << "calm";
    std::vector<double> firsts;
    for (int f = 0; f < 40; ++f) {
        const std::vector<double> ring = alerted_frame(r, *e);
        if (ring.empty()) continue;
        ASSERT_EQ(ring.size(), 8u);
        for (size_t k = 1; k < ring.size(); ++k) EXPECT_NEAR(ring[k] - ring[k - 1], 45, 1e-9);
        firsts.push_back(ring[0]);
    }
    const std::vector<double> want = {0, 15, 30, 0};
    ASSERT_EQ(firsts.size(), want.size()) << "one ring every 10 frames";
    for (size_t k = 0; k < want.size(); ++k) EXPECT_NEAR(firsts[k], want[k], 1e-9);
}

TEST(PatternFlyers, AlertLastsByKind) {
    struct Case {
        const char* kind;
        int lasts;  // frames after the alert was raised in which it is still alerted
    };
    const Case cases[] = {{"ev_flying8", 100}, {"ev_flying9", 599}, {"ev_flying10", 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        CraftRoom r({{c.kind, kHomeX, kHomeY}});
        rt::World& w = r.world();
        put_player(r, 40, 40);
        auto* e = static_cast<game::EnemyParent*>(w.first(w.kinds().find(c.kind)));
        r.step();
        e->alert = 600;
        int alerted = 0;
        for (int f = 0; f < 700; ++f) {
            r.step();
            if (e->alert > 0) ++alerted;
        }
        EXPECT_EQ(alerted, c.lasts);
    }
}

// Every flyer built here, placed as the rooms place them in open air or beside a wall, sees a
// craft 30, 100 and 240 px away within a few frames, and never through a wall.
TEST(SkyFlyerSight, SeesTheCraftNearAndFarButNeverThroughAWall) {
    const char* kinds[] = {"ev_flying6", "ev_flying7", "ev_flying8", "ev_flying9", "ev_flying10"};
    constexpr double kY = 200;
    constexpr double kWallGap = 44;  // the wall stands this far right, clear of any hover
    struct Case {
        double dx;
        bool wall;
        int within;  // frames; 0: never in 600
    };
    const Case cases[] = {
        {30, false, 30}, {100, false, 30}, {240, false, 30}, {100, true, 0}, {240, true, 0}};
    for (const char* kind : kinds) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(kind) + " at " + std::to_string(c.dx) +
                         (c.wall ? " behind a wall" : ""));
            const double fx = 300;
            std::vector<test::PlacedObject> objs = {test::pad_at(fx + c.dx),
                                                    {kind, fx, kY, "group = 0"}};
            if (c.wall)
                for (double y = 0; y < CraftRoom::kFloor; y += 16)
                    objs.push_back({"wall_1", fx + kWallGap, y});
            if (std::string(kind) != "ev_flying6" && std::string(kind) != "ev_flying7")
                objs[1].settings.clear();
            CraftRoom r(objs);
            rt::World& w = r.world();
            game::Craft* craft = r.board(r.pad());
            ASSERT_NE(craft, nullptr);
            craft->hits = 1000;
            int seen = 0;
            for (int f = 1; f <= 600 && seen == 0; ++f) {
                craft->x = fx + c.dx;
                craft->y = kY;
                craft->set_speed(0);
                w.view.x = fx - 200;
                w.view.y = kY - 135;
                w.view.w = 480;
                w.view.h = 270;
                r.step();
                clear_bullets(w);
                auto* e = static_cast<game::EnemyParent*>(w.first(w.kinds().find(kind)));
                if (!e) e = static_cast<game::EnemyParent*>(w.first(game::kEvFlying6));
                ASSERT_NE(e, nullptr);
                e->player_alert = 0;  // no after-hit window from a bump
                if (e->alert > 0) seen = f;
            }
            if (c.within == 0)
                EXPECT_EQ(seen, 0) << "it saw through the wall";
            else
                EXPECT_TRUE(seen > 0 && seen <= c.within) << "seen on frame " << seen;
        }
    }
}

}  // namespace
