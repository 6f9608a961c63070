// The development stage as it is shipped: its room file, the game's kinds and the built
// sprites, with the hero driven by keys.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/combat/explosions.hpp"
#include "game/combat/player_damage.hpp"
#include "game/combat/player_gun.hpp"
#include "game/dev_room.hpp"
#include "game/enemies/soldiers.hpp"
#include "game/framework/hud.hpp"
#include "game/framework/missions.hpp"
#include "game/framework/save_files.hpp"
#include "game/framework/sound.hpp"
#include "game/framework/startup.hpp"
#include "game/framework/state.hpp"
#include "game/game.hpp"
#include "game/kinds.hpp"
#include "game/player/humanoid.hpp"
#include "game/player/player.hpp"
#include "game/stage/platforms.hpp"
#include "runtime/headless.hpp"
#include "runtime/room_loader.hpp"
#include "support/dev_room.hpp"
#include "support/game_world.hpp"

namespace {

using game::GameState;

constexpr double kLadderSection = 16;  // px of ladder one placed section covers
constexpr int kClimbLimit = 400;       // frames a climb of the stage's ladders may take
constexpr int kStandFrames = 60;       // frames the hero must stay up with up released
// What a stage may ask of the hero (a held running jump carries about 50 px and rises 21).
constexpr double kMaxGap = 40;     // px of gap between two floors
constexpr double kMaxStep = 16;    // px a floor may stand above the one the hero jumps from
constexpr double kGunReach = 160;  // px: a target this close stays in the view of a hero facing it
constexpr double kClearOfTheStart = 60;  // px from the start point's checkpoint
constexpr int kSettleFrames = 150;       // frames for the fade-in and the view to come to rest
constexpr double kGunHeight = 7;         // px above the feet the standing shot's line runs
constexpr int kHeroHalfLeft = 4, kHeroHalfRight = 3;  // the hero's box around his x

// The shipped stage entered at the middle skill, the hero delivered at the start at once.
class DevStage : public test::DevRoom {
  public:
    // With `drawn`, frames are drawn at 1x with the built sprite sheets.
    explicit DevStage(bool drawn = false)
        : DevRoom(GAME_SOURCE_DIR "/rooms/rm_dev_stage.tmj", 1, {.drawn = drawn}) {
        step();
    }
    void step(int frames = 1) { game().step(frames); }
    void hold(double key) { game().hold(key); }
    void release(double key) { game().release(key); }
    // Takes the soldiers out of the way; a stand-in out of reach keeps the stage from clearing.
    void clear_of_enemies() {
        for (rt::Instance* e : world().all(game::kEnemyParent)) world().destroy(e);
        world().create(game::kDevEnemy, 0, 0);
    }
    // The colour drawn at room point (x, y) in the last frame.
    rt::Rgb drawn_at(double x, double y) {
        rt::Rgb c{};
        uint8_t a = 0;
        const rt::View& v = world().view;
        EXPECT_TRUE(game().headless().pixel(static_cast<int>(std::floor(x - v.x)),
                                            static_cast<int>(std::floor(y - v.y)), c, a));
        return c;
    }
    bool save_png(const std::string& path) { return game().headless().save_png(path); }
    rt::Graphics* graphics() { return game().graphics(); }
    game::Player* player() { return static_cast<game::Player*>(world().first(game::kPlayer)); }
};

// A ladder as the hero climbs it: the sections placed along one x, from the top of the
// highest to the bottom of the lowest.
struct LadderLine {
    double x, top, bottom;
};

std::vector<LadderLine> ladder_lines(rt::World& w) {
    std::map<double, LadderLine> lines;
    for (rt::Instance* l : w.all(game::kLadder)) {
        auto [it, made] = lines.try_emplace(l->x, LadderLine{l->x, l->y, l->y + kLadderSection});
        it->second.top = std::min(it->second.top, l->y);
        it->second.bottom = std::max(it->second.bottom, l->y + kLadderSection);
    }
    std::vector<LadderLine> out;
    for (const auto& [x, line] : lines) out.push_back(line);
    return out;
}

// A floor the hero can stand on: the top of a run of walls or platforms, pixels [x1, x2).
struct Floor {
    double y, x1, x2;
};

// The stage's floors, as the solids stand once the stage has started (platforms merged).
std::vector<Floor> floors(rt::World& w) {
    std::map<double, std::vector<std::pair<double, double>>> rows;
    for (rt::KindId kind : std::vector<rt::KindId>{game::kWallParent, game::kPlatformBase})
        for (rt::Instance* i : w.all(kind)) {
            const rt::Box b = w.bbox(*i);
            // A wall top under another wall is not a floor.
            if (w.position_meeting((b.x1 + b.x2) / 2, b.y1 - 1, game::kWallParent)) continue;
            rows[b.y1].push_back({b.x1, b.x2});
        }
    std::vector<Floor> out;
    for (auto& [y, spans] : rows) {
        std::sort(spans.begin(), spans.end());
        for (const auto& [x1, x2] : spans) {
            if (!out.empty() && out.back().y == y && x1 <= out.back().x2)
                out.back().x2 = std::max(out.back().x2, x2);
            else
                out.push_back({y, x1, x2});
        }
    }
    return out;
}

// The floor under the hero's box with its feet at (x, y), or -1.
int floor_at(const std::vector<Floor>& fl, double x, double y) {
    for (size_t i = 0; i < fl.size(); ++i)
        if (fl[i].y == y && x + kHeroHalfRight >= fl[i].x1 && x - kHeroHalfLeft < fl[i].x2)
            return static_cast<int>(i);
    return -1;
}

// Which floors the hero reaches from the one he starts on: running jumps over gaps of at most
// kMaxGap onto floors at most kMaxStep higher (or any lower), and the ladders.
std::vector<bool> reachable(const std::vector<Floor>& fl, int start,
                            const std::vector<LadderLine>& ladders) {
    const size_t n = fl.size();
    std::vector<std::vector<int>> next(n);
    for (size_t a = 0; a < n; ++a)
        for (size_t b = 0; b < n; ++b) {
            const double gap = std::max({0.0, fl[b].x1 - fl[a].x2, fl[a].x1 - fl[b].x2});
            if (a != b && gap <= kMaxGap && fl[b].y >= fl[a].y - kMaxStep)
                next[a].push_back(static_cast<int>(b));
        }
    for (const LadderLine& l : ladders) {
        const int top = floor_at(fl, l.x, l.top);
        int foot = -1;
        for (double y = l.bottom - kLadderSection; y <= l.bottom && foot < 0; ++y)
            foot = floor_at(fl, l.x, y);
        if (top < 0 || foot < 0) continue;
        next[foot].push_back(top);
        next[top].push_back(foot);
    }
    std::vector<bool> seen(n, false);
    std::vector<int> todo = {start};
    seen[start] = true;
    while (!todo.empty()) {
        const int a = todo.back();
        todo.pop_back();
        for (int b : next[a])
            if (!seen[b]) {
                seen[b] = true;
                todo.push_back(b);
            }
    }
    return seen;
}

TEST(DevStage, EveryLadderLeadsOntoTheFloorAtItsTop) {
    DevStage probe;
    const std::vector<LadderLine> lines = ladder_lines(probe.world());
    ASSERT_FALSE(lines.empty());
    for (const LadderLine& line : lines) {
        DevStage s;
        game::Player* p = s.player();
        ASSERT_NE(p, nullptr);
        s.clear_of_enemies();
        // Dropped onto the ground at the ladder's foot.
        p->x = line.x;
        p->y = line.bottom - kLadderSection;
        p->body.mode = game::MODE_JUMP;
        s.step(30);
        ASSERT_EQ(p->body.mode, game::MODE_WALK) << "ladder at x " << line.x;
        const double foot = p->y;
        s.hold(s.gs.opt.opt_key_up);
        int f = 0;
        for (; f < kClimbLimit && !(p->body.mode == game::MODE_WALK && p->y < foot); ++f) s.step();
        s.release(s.gs.opt.opt_key_up);
        EXPECT_LT(f, kClimbLimit) << "the hero never got off the ladder at x " << line.x;
        for (int g = 0; g < kStandFrames; ++g) {
            s.step();
            ASSERT_EQ(p->body.mode, game::MODE_WALK)
                << "ladder at x " << line.x << ", " << g << " frames after the top";
        }
        EXPECT_DOUBLE_EQ(p->y, line.top) << "ladder at x " << line.x;
        EXPECT_DOUBLE_EQ(p->x, line.x);
        EXPECT_NE(p->body.plat, rt::kNoone);
    }
}

// Every sniper, checkpoint and health pack stands on a floor the hero reaches on foot, and a
// floor the hero reaches runs within the gun's reach of each sniper with a clear line to it.
TEST(DevStage, EverythingTheHeroNeedsStandsWhereHeCanGo) {
    DevStage s;
    s.step(2);  // the platforms merge on the first frame of play
    const std::vector<Floor> fl = floors(s.world());
    game::Player* p = s.player();
    ASSERT_NE(p, nullptr);
    const int start = floor_at(fl, p->x, p->y);
    ASSERT_GE(start, 0);
    const std::vector<bool> seen = reachable(fl, start, ladder_lines(s.world()));
    for (rt::KindId kind :
         std::vector<rt::KindId>{game::kCheckpoint, game::kHealthPack2, game::kEnemy1})
        for (rt::Instance* i : s.world().all(kind)) {
            const int f = floor_at(fl, i->x, i->y);
            EXPECT_TRUE(f >= 0 && seen[f])
                << s.world().kinds().name(kind) << " at " << i->x << "," << i->y;
        }
    const std::vector<rt::Instance*> snipers = s.world().all(game::kEnemy1);
    EXPECT_EQ(snipers.size(), 3u);
    for (rt::Instance* e : snipers) {
        const int f = floor_at(fl, e->x, e->y);
        ASSERT_GE(f, 0);
        bool shootable = false;
        for (double x = fl[f].x1; x < fl[f].x2 && !shootable; ++x) {
            if (std::abs(x - e->x) > kGunReach || std::abs(x - e->x) < kMaxGap) continue;
            bool clear = true;
            for (double lx = std::min(x, e->x); lx <= std::max(x, e->x) && clear; ++lx)
                clear = !s.world().position_meeting(lx, e->y - kGunHeight, game::kWallParent);
            shootable = clear;
        }
        EXPECT_TRUE(shootable) << "sniper at " << e->x << "," << e->y;
    }
}

// Where a body falling from the start's height leaves the room: the pits, [x1, x2).
std::vector<std::pair<double, double>> pits(rt::World& w, double above) {
    std::vector<std::pair<double, double>> out;
    for (double x = 0; x < w.room_width; ++x) {
        bool open = true;
        for (double y = above; y < w.room_height && open; ++y)
            open = !w.position_meeting(x, y, game::kWallParent) &&
                   !w.position_meeting(x, y, game::kPlatformBase);
        if (!open) continue;
        if (!out.empty() && out.back().second == x)
            out.back().second = x + 1;
        else
            out.push_back({x, x + 1});
    }
    return out;
}

// The pit kills whoever falls in, and a running held jump from its edge clears it.
TEST(DevStage, ThePitKillsAndARunningJumpClearsIt) {
    DevStage probe;
    game::Player* first = probe.player();
    ASSERT_NE(first, nullptr);
    const auto found = pits(probe.world(), first->y);
    ASSERT_EQ(found.size(), 1u);
    const auto [x1, x2] = found.front();
    EXPECT_LE(x2 - x1, kMaxGap);
    EXPECT_GT(x2 - x1, kHeroHalfLeft + kHeroHalfRight + 1);  // too wide to walk over
    {
        DevStage s;
        s.clear_of_enemies();
        game::Player* p = s.player();
        const double lives = s.gs.stage.lives;
        p->x = (x1 + x2) / 2;
        s.step(120);
        EXPECT_EQ(s.gs.stage.lives, lives - 1);
    }
    {
        DevStage s;
        s.clear_of_enemies();
        game::Player* p = s.player();
        const double ground = p->y;
        p->x = x1 - 40;  // a run-up
        s.hold(s.gs.opt.opt_key_right);
        for (int f = 0; f < 60 && p->x - kHeroHalfLeft < x1 - 1; ++f) s.step();
        s.hold(s.gs.opt.opt_key_jump);
        s.step(60);
        s.release(s.gs.opt.opt_key_right);
        s.release(s.gs.opt.opt_key_jump);
        s.step(10);
        ASSERT_EQ(s.player(), p);
        EXPECT_EQ(p->body.mode, game::MODE_WALK);
        EXPECT_EQ(p->y, ground);
        EXPECT_GT(p->x, x2);
    }
}

// The hero's beam burns white over the stage's dark sky when fresh, not a dim grey.
TEST(DevStage, TheHerosBeamBurnsWhite) {
    DevStage s(true);
    s.clear_of_enemies();
    game::Player* p = s.player();
    ASSERT_NE(p, nullptr);
    s.step(60);  // the fade-in is over
    s.hold(s.gs.opt.opt_key_fire);
    game::PlayerLazer* beam = nullptr;
    for (int f = 0; f < 10 && !beam; ++f) {
        s.step();
        beam = static_cast<game::PlayerLazer*>(s.world().first(game::kPlayerLazer));
    }
    ASSERT_NE(beam, nullptr);
    const rt::Rgb core = s.drawn_at((beam->x + beam->endx) / 2, beam->y);
    EXPECT_GE(static_cast<int>(core.r), 240);
    EXPECT_GE(static_cast<int>(core.g), 240);
    EXPECT_GE(static_cast<int>(core.b), 240);
}

// Every body standing on the floor is drawn on it, not in it: the black outline under its soles
// fills the row above the floor, and the floor's top row shows as it does without the body.
TEST(DevStage, BodiesStandOnTheFloorsTopRow) {
    struct Case {
        const char* name;
        double key;  // held by the hero (0: none)
        bool sniper;
    };
    const GameState keys;
    const Case cases[] = {{"hero standing", 0, false},
                          {"hero ducking", keys.opt.opt_key_down, false},
                          {"hero firing", keys.opt.opt_key_fire, false},
                          {"sniper standing", 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DevStage s(true);
        s.clear_of_enemies();
        s.gs.PLAYER_FIRE_SCREENSHAKE = 0;  // the picture holds still for the comparison
        game::Player* p = s.player();
        ASSERT_NE(p, nullptr);
        p->x += kClearOfTheStart;
        s.step(kSettleFrames);  // the fade-in over and the view at rest
        rt::Instance* body = p;
        if (c.sniper) {
            body = s.world().create(game::kEnemy1, p->x + 40, p->y);
            p->visible = false;
        }
        if (c.key != 0) s.hold(c.key);
        s.step(3);
        ASSERT_EQ(body->y, p->y);
        const int x = static_cast<int>(body->x), y = static_cast<int>(body->y);
        std::vector<rt::Rgb> floor_row, above;
        for (int dx = -kHeroHalfLeft; dx <= kHeroHalfRight; ++dx) {
            floor_row.push_back(s.drawn_at(x + dx, y));
            above.push_back(s.drawn_at(x + dx, y - 1));
        }
        EXPECT_NE(std::count(above.begin(), above.end(), rt::kBlack), 0)
            << "no outline under the soles";
        body->visible = false;
        s.step();
        for (int dx = -kHeroHalfLeft; dx <= kHeroHalfRight; ++dx)
            EXPECT_EQ(floor_row[dx + kHeroHalfLeft], s.drawn_at(x + dx, y)) << "x " << x + dx;
    }
}

// The stage's backdrop tiles ("Tiles_1") and its skyline are veiled by the background option,
// black at 0, a quarter darker at 3 and untouched at 4, while the walls, platforms, bodies and
// the HUD in front stay as they are. Each picture is the same moment of the stage, played
// alike; which pixels show the tiles and which the skyline is found by hiding each. The
// pictures are kept in test_pictures/.
TEST(DevStage, TheBackgroundOptionVeilsTheBackdropAndNothingInFront) {
    constexpr int kFrames = 240;   // the banner gone, the HUD in, the view at rest
    constexpr int kTolerance = 2;  // colour steps of rounding in the blend
    struct Look {
        double option;
        bool tiles, skyline;  // shown
    };
    auto picture = [&](const Look& look) {
        DevStage s(true);
        s.gs.opt.opt_backgrounds = look.option;
        rt::TileLayerState* tiles = s.world().tile_layer("Tiles_1");
        EXPECT_NE(tiles, nullptr);
        if (tiles) tiles->visible = look.tiles;
        EXPECT_TRUE(s.world().backgrounds[0].visible);
        s.world().backgrounds[0].visible = look.skyline;
        s.step(kFrames);
        std::vector<uint8_t> px;
        int w = 0, h = 0;
        EXPECT_TRUE(s.graphics()->read_output(px, w, h));
        std::filesystem::create_directories("test_pictures");
        s.save_png("test_pictures/veil_" + std::to_string(static_cast<int>(look.option)) +
                   (look.tiles ? "" : "_no_tiles") + (look.skyline ? "" : "_no_skyline") + ".png");
        return px;
    };
    const std::vector<uint8_t> plain = picture({4, true, true});
    const std::vector<uint8_t> no_tiles = picture({4, false, true});
    const std::vector<uint8_t> no_skyline = picture({4, true, false});
    const std::vector<uint8_t> black = picture({0, true, true});
    ASSERT_EQ(plain.size(), black.size());
    auto rgb_at = [](const std::vector<uint8_t>& p, size_t i) {
        return rt::Rgb{p[i * 4], p[i * 4 + 1], p[i * 4 + 2]};
    };
    const size_t n = plain.size() / 4;
    auto sum = [](rt::Rgb c) { return c.r + c.g + c.b; };
    // The full veil darkens the tiles and the skyline (to black, but where the half-transparent
    // pointers lie over them) and brightens nothing; what it leaves as it was stands in front.
    size_t tile_px = 0, skyline_px = 0, front_px = 0;
    for (size_t i = 0; i < n; ++i) {
        const int before = sum(rgb_at(plain, i)), after = sum(rgb_at(black, i));
        ASSERT_LE(after, before) << "pixel " << i % 360 << ", " << i / 360;
        tile_px += rgb_at(plain, i) != rgb_at(no_tiles, i) && after < before;
        skyline_px += rgb_at(plain, i) != rgb_at(no_skyline, i) && after < before;
        front_px += after == before && before != 0;
    }
    EXPECT_GT(tile_px, n / 10);
    EXPECT_GT(skyline_px, n / 100);
    EXPECT_GT(front_px, n / 10);
    // Every option: the part of a pixel that the full veil takes away darkens by the option's
    // opacity, the part in front of the veil stays.
    for (const double option : {1.0, 2.0, 3.0}) {
        SCOPED_TRACE(option);
        const double keep = 1 - game::darken_alpha(option);
        const std::vector<uint8_t> veiled = picture({option, true, true});
        for (size_t i = 0; i < n * 4; ++i) {
            if (i % 4 == 3) continue;
            const double want = black[i] + (plain[i] - black[i]) * keep;
            ASSERT_NEAR(veiled[i], want, kTolerance)
                << "pixel " << i / 4 % 360 << ", " << i / 4 / 360;
        }
    }
}

}  // namespace

// A recorded frame of the busiest moment, ten size-64 explosions going off in the view over the
// outlined snipers, drawn again from its recording gives the same picture, pixel for pixel, on
// both room layer paths: the replay benchmark then draws the frame's real work. A frame in
// between overwrites both layers, so the replay has to draw everything itself. The pictures
// are kept in test_pictures/.
TEST(DevStage, AReplayOfARecordedFrameDrawsTheSamePicture) {
    constexpr int kExplosions = 10, kSize = 64;
    constexpr double kHeight = 0.6;  // of the view, from its top
    std::filesystem::create_directories("test_pictures");
    const struct {
        rt::RoomLayerSize size;
        const char* name;
    } paths[] = {{rt::RoomLayerSize::kDisplay, "display"}, {rt::RoomLayerSize::kView, "view"}};
    for (const auto& path : paths) {
        SCOPED_TRACE(path.name);
        DevStage s(true);
        rt::Graphics* g = s.graphics();
        ASSERT_NE(g, nullptr);
        g->set_room_layer_size(path.size);
        s.step(kSettleFrames);
        game::sfx_control_init(s.gs.sound);
        game::sound_lockouts_reset(s.gs.sound);
        s.gs.stage.temp_explode_sound_off = 0;
        const rt::View v = s.world().view;
        for (int i = 0; i < kExplosions; ++i)
            game::create_explosion(s.world(), kSize, v.x + v.w * (i + 0.5) / kExplosions,
                                   v.y + v.h * kHeight, 1);
        std::vector<rt::Graphics::DrawCall> calls;
        g->set_recorder(&calls);
        s.step();
        g->set_recorder(nullptr);
        std::vector<uint8_t> frame, between, replayed;
        int w = 0, h = 0;
        ASSERT_TRUE(g->read_output(frame, w, h));
        s.save_png(std::string("test_pictures/replay_") + path.name + "_frame.png");

        // The recording holds the frame's kinds of work: both layers, outlines, turned debris.
        using Kind = rt::Graphics::DrawCall::Kind;
        auto count = [&](auto pred) { return std::count_if(calls.begin(), calls.end(), pred); };
        EXPECT_EQ(count([](const auto& c) { return c.kind == Kind::kBeginRoom; }), 1);
        EXPECT_EQ(count([](const auto& c) { return c.kind == Kind::kBeginGui; }), 1);
        EXPECT_GT(count([](const auto& c) { return c.kind == Kind::kOutline; }), 0);
        EXPECT_GT(count([](const auto& c) { return c.kind == Kind::kSprite && c.angle != 0; }), 0);

        s.step();
        ASSERT_TRUE(g->read_output(between, w, h));
        ASSERT_NE(between, frame);  // the explosions have moved on
        g->replay(calls);
        g->compose();
        ASSERT_TRUE(g->read_output(replayed, w, h));
        s.save_png(std::string("test_pictures/replay_") + path.name + "_replayed.png");
        EXPECT_TRUE(replayed == frame);
    }
}
