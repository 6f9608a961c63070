#include "game/frontend/title_ambience.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "game/framework/state.hpp"
#include "game/kind_table.hpp"
#include "game/kinds.hpp"

namespace game {

namespace {

// A calm spell starts a gust when a draw of 100 beats this (1 frame in 10).
constexpr double kGustChance = 90;
// A gust: its band's middle within this share of the room's height from the top, its phase
// step a frame (from, plus up to) and its peak strength (from, plus up to).
constexpr double kGustBandShare = 0.75;
constexpr double kGustSpeed = 0.005, kGustSpeedSpread = 0.002;
constexpr double kGustStrength = 1.5, kGustStrengthSpread = 1;
// The phase a gust starts at (above 0, which is calm).
constexpr double kGustStart = 0.0001;
// Something in the band is pushed when a draw of 100 beats this (4 frames in 10).
constexpr double kPushChance = 60;
// A flame takes this share of a push on top of its fire's drift.
constexpr double kFlamePushShare = 0.24;
// A flame's colour fades by this a frame (34 frames a colour).
constexpr double kFlameFade = 0.03;
// The flicker added to a flame's alphas.
constexpr double kFlameFlicker = 0.05;

// The fires: every third frame a flame, within 30 px either side of the fire and 25 px below
// it, rising at 0.8 px a frame plus up to 0.1; the fire's glow at 0.5 plus up to 0.3.
constexpr int kFlameEvery = 3;
constexpr double kFlameSpread = 60, kFlameBelow = 25;
constexpr double kFlameRise = 0.8, kFlameRiseSpread = 0.1;
constexpr double kGlowAlpha = 0.5, kGlowFlicker = 0.3;
// A fire that drifts past the left edge comes back this far past the right edge of the view.
constexpr double kFireReenter = 64;

struct FireRow {
    double x_share;         // of the room's width
    double x_spread_share;  // plus up to this share of it at random
    double depth, hspeed, mult;
};
constexpr FireRow kFires[] = {
    {0, 0.25, 210, -0.4, 0.5},
    {0.5, 0.25, 180, -0.7, 0.75},
    {1, 0, 1160, -0.9, 1},
};

// The ash: a flake's speed 0.4 plus up to 0.4; heading 270 plus up to 60 degrees (down and to
// the right), changed 2 frames in 10; alpha 0.4 plus up to 0.3; blown at 320 plus up to 40.
constexpr double kAshSpeed = 0.4, kAshSpeedSpread = 0.4;
constexpr double kAshHeading = 270, kAshHeadingSpread = 60;
constexpr double kAshTurnChance = 80;
constexpr double kAshAlpha = 0.4, kAshAlphaSpread = 0.3;
constexpr double kAshBlown = 320, kAshBlownSpread = 40;
constexpr double kAshDepth = 60;

// The helicopters: home points and depths; the first target within 15 px across and 10 px up
// or down of home, a new one (whole pixels) within 25 and 20 px, 9 frames in 1000; their speed.
struct HeliRow {
    double x, y, depth;
};
constexpr HeliRow kHelis[] = {{45, 60, 110}, {115, 70, 10}, {80, 100, 110}};
constexpr double kHeliFirstX = 30, kHeliFirstY = 20;
constexpr double kHeliNewX = 50, kHeliNewY = 40;
constexpr double kHeliNewChance = 990;
constexpr double kHeliSpeed = 0.2;

// The title logo's place and depth.
constexpr double kTitleX = 180, kTitleY = 25, kTitleDepth = 2;

rt::Random& fx(rt::Instance& i) {
    return i.world().effects_random();
}

int random_frame(rt::Random& r, int frames) {
    return std::min(static_cast<int>(r.random(frames)), frames - 1);
}

}  // namespace

void wind_update(Wind& wind, double room_height, rt::Random& random) {
    if (wind.windp == 0 && random.random(100) > kGustChance) {
        wind.windp = kGustStart;
        wind.windy = random.random(room_height * kGustBandShare);
        wind.windspd = kGustSpeed + random.random(kGustSpeedSpread);
        wind.windstrbase = kGustStrength + random.random(kGustStrengthSpread);
        wind.windstr = 0;
    }
    if (wind.windp > 0) {
        wind.windstr = std::sin(wind.windp * std::numbers::pi) * wind.windstrbase;
        wind.windp += wind.windspd;
        if (wind.windp >= 1) wind.windp = 0;
    }
}

bool wind_push(const Wind& wind, double y, rt::Random& random, double& push) {
    if (!(wind.windp > 0)) return false;
    const double off = std::abs(y - wind.windy);
    if (off > kWindBand) return false;
    if (!(random.random(100) > kPushChance)) return false;
    push = (kWindBand - off) / kWindBand * wind.windstr;
    return true;
}

void fire_base_step(FireBase& f) {
    rt::World& w = f.world();
    rt::Random& r = fx(f);
    if (f.x < 0) f.x = state(w).screen.VIEW_WIDTH + kFireReenter;
    f.image_alpha = kGlowAlpha + r.random(kGlowFlicker);
    f.step += 1;
    if (f.step % kFlameEvery != 0) return;
    auto* fl = w.create_as<T2Fl>(kT2Fl, f.x + r.random(kFlameSpread) - kFlameSpread / 2,
                                 f.y + kFlameBelow);
    if (!fl) return;
    fl->set_vspeed(-(kFlameRise + r.random(kFlameRiseSpread)));
    fl->image_alpha = f.fire_alpha;
    fl->depth = f.depth;
    fl->set_hspeed(f.hspeed());
    fl->spd = f.hspeed();
    fl->image_xscale = f.mult * r.choose({1.0, -1.0});
    fl->image_yscale = 1;
    fl->visible = f.fire_visible != 0;
    fl->image_speed = 0;
    fl->image_index = random_frame(r, kFlameFrames);
}

void FireBase::on_step() {
    fire_base_step(*this);
}

void t2_fl_step(T2Fl& f) {
    f.cola -= kFlameFade;
    if (f.cola < 0) {
        f.coln += 1;
        if (f.coln >= T2Fl::kColours) {
            f.world().destroy(&f);
            return;
        }
        f.cola = 1;
    }
    double push = 0;
    if (wind_push(state(f.world()).wind, f.y, fx(f), push))
        f.set_hspeed(f.spd + std::abs(push) * kFlamePushShare);
}

void T2Fl::on_step() {
    t2_fl_step(*this);
}

FlameLook flame_look(const T2Fl& f, rt::Random& random) {
    FlameLook look;
    const int n = std::clamp(f.coln, 0, T2Fl::kColours - 1);
    if (n + 1 < T2Fl::kColours)
        look.draws[look.count++] = {f.col[n + 1], f.image_alpha + random.random(kFlameFlicker)};
    look.draws[look.count++] = {f.col[n], f.cola * f.image_alpha + random.random(kFlameFlicker)};
    return look;
}

void T2Fl::on_draw() {
    rt::Graphics* g = world().graphics();
    if (!g) return;
    const FlameLook look = flame_look(*this, fx(*this));
    for (int i = 0; i < look.count; ++i)
        g->draw_sprite_ext(sprite_index, image_index, x, y, image_xscale, image_yscale, 0,
                           look.draws[i].colour, look.draws[i].alpha);
}

void Ash::on_create() {
    rt::World& w = world();
    rt::Random& r = fx(*this);
    x = r.random(w.room_width);
    y = r.random(w.room_height);
    spd = kAshSpeed + r.random(kAshSpeedSpread);
    image_speed = 0;
    image_index = random_frame(r, kAshFrames);
    image_alpha = kAshAlpha + r.random(kAshAlphaSpread);
    set_motion(kAshHeading + r.random(kAshHeadingSpread), spd);
}

void Ash::on_step() {
    rt::World& w = world();
    rt::Random& r = fx(*this);
    if (r.random(100) > kAshTurnChance) set_direction(kAshHeading + r.random(kAshHeadingSpread));
    if (x > w.room_width) x = 0;
    if (y > w.room_height) {
        y = 0;
        image_index = random_frame(r, kAshFrames);
    }
    double push = 0;
    if (wind_push(state(w).wind, y, r, push))
        set_motion(kAshBlown + r.random(kAshBlownSpread), spd + std::abs(push));
}

void TitleHeli::on_create() {
    rt::Random& r = fx(*this);
    ox = x;
    oy = y;
    step = 0;
    dx = x + r.random(kHeliFirstX) - kHeliFirstX / 2;
    dy = y + r.random(kHeliFirstY) - kHeliFirstY / 2;
}

void TitleHeli::on_step() {
    rt::Random& r = fx(*this);
    step += 1;
    if (r.random(1000) > kHeliNewChance) {
        dx = std::round(ox + r.random(kHeliNewX) - kHeliNewX / 2);
        dy = std::round(oy + r.random(kHeliNewY) - kHeliNewY / 2);
    }
    if (x != dx || y != dy) set_motion(rt::point_direction(x, y, dx, dy), kHeliSpeed);
    if (std::round(x) == dx) {
        x = dx;
        set_hspeed(0);
    }
    if (std::round(y) == dy) {
        y = dy;
        set_vspeed(0);
    }
}

void make_title_city(rt::World& world) {
    for (int i = 0; i < kAshFlakes; ++i)
        if (rt::Instance* a = world.create(kAsh, 0, 0)) a->depth = kAshDepth;
    for (const HeliRow& h : kHelis)
        if (rt::Instance* i = world.create(kTitleHeli, h.x, h.y)) i->depth = h.depth;
    if (rt::Instance* t = world.create(kTitle, kTitleX, kTitleY)) t->depth = kTitleDepth;
}

void make_title_fires(rt::World& world) {
    rt::Random& r = world.effects_random();
    const double w = world.room_width, h = world.room_height;
    for (const FireRow& row : kFires) {
        const double x = w * row.x_share + r.random(w * row.x_spread_share);
        auto* f = world.create_as<FireBase>(kFireBase, x, h);
        if (!f) continue;
        f->depth = row.depth;
        f->set_hspeed(row.hspeed);
        f->mult = row.mult;
    }
}

void title_warm_up(rt::World& world, int frames) {
    for (int n = 0; n < frames; ++n) {
        for (rt::Instance* i : world.all(kFireBase)) fire_base_step(*static_cast<FireBase*>(i));
        for (rt::Instance* i : world.all(kT2Fl)) {
            auto* f = static_cast<T2Fl*>(i);
            t2_fl_step(*f);
            if (!f->destroyed()) f->y += f->vspeed();
        }
        for (rt::Instance* i : world.all(kStoryLine)) i->y += i->vspeed();
    }
}

void register_title_ambience_kinds(rt::KindRegistry& kinds) {
    bind<FireBase>(kinds, kFireBase);
    bind<T2Fl>(kinds, kT2Fl);
    bind<Ash>(kinds, kAsh);
    bind<TitleHeli>(kinds, kTitleHeli);
}

}  // namespace game
