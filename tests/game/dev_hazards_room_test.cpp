// The development room of the stage furniture and hazards as it is shipped, played headless at
// every skill with a scripted hero.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "game/framework/missions.hpp"
#include "game/framework/save_files.hpp"
#include "game/framework/startup.hpp"
#include "game/framework/state.hpp"
#include "game/game.hpp"
#include "game/kinds.hpp"
#include "game/stage/platforms.hpp"
#include "runtime/room_loader.hpp"
#include "support/dev_room.hpp"
#include "support/game_world.hpp"

namespace {

constexpr int kPlayFrames = 5000;
// Far more than the room places plus what its stations make at once (trails, debris, sparks):
// a station whose pieces piled up would pass it within the run.
constexpr size_t kInstanceBound = 3000;

class DevHazardsRoom : public test::DevRoom {
  public:
    explicit DevHazardsRoom(double skill)
        : DevRoom(GAME_SOURCE_DIR "/rooms/rm_dev_hazards.tmj", skill) {}
};

// Where the hero is set down in turn (on the floor, left of each station), so that one run
// meets every station of the room, the hazards' part included, whatever happened before.
constexpr double kStationStarts[] = {56,   200,  420,  680,  860,  980, 1280,
                                     1620, 1900, 2150, 2400, 2650, 2860};
constexpr double kFloorTop = 224;
constexpr int kFramesPerStation = 380;
constexpr double kLivesKept = 3;

// The hero runs right firing, jumps now and then and turns back for a while every so often, so
// he meets the stations, rides and falls, uses pads and dies and is delivered again.
void scripted_input(DevHazardsRoom& r, int frame) {
    test::GameWorld& g = r.game();
    const game::Options& o = r.gs.opt;
    const bool back = frame % 900 > 780;
    g.release(back ? o.opt_key_right : o.opt_key_left);
    g.hold(back ? o.opt_key_left : o.opt_key_right);
    test::set_key(g, o.opt_key_jump, frame % 40 < 12);
    test::set_key(g, o.opt_key_fire, frame % 3 == 0);
}

TEST(DevHazardsRoom, PlaysAtEverySkillWithoutMessagesOrPileUps) {
    for (double skill : {0.0, 1.0, 2.0}) {
        DevHazardsRoom r(skill);
        size_t most = 0;
        for (int f = 0; f < kPlayFrames; ++f) {
            if (f % kFramesPerStation == 0) {
                const size_t n =
                    static_cast<size_t>(f / kFramesPerStation) % std::size(kStationStarts);
                if (rt::Instance* hero = r.world().first(game::kPlayer)) {
                    hero->x = kStationStarts[n];
                    hero->y = kFloorTop;
                }
                r.gs.stage.lives = kLivesKept;  // deaths go on being re-delivered
            }
            scripted_input(r, f);
            r.game().step();
            most = std::max(most, r.world().all_instances().size());
        }
        for (const std::string& m : r.messages) ADD_FAILURE() << "skill " << skill << ": " << m;
        EXPECT_LT(most, kInstanceBound) << "skill " << skill;
    }
}

// A careful player's way through the room, mark by mark: where the hero stands he waits the
// given frames for his moment, then runs right (with a held jump first, if asked, and jumping
// whenever a step stops him) until he is past the next mark. He fires all the way, so the enemies
// on the way fall and the stage clears with the last one.
struct Leg {
    int wait;  // frames he stands before running
    int jump;  // frames of the held jump he sets off with, 0 for none
};

constexpr int kLegFrames = 700;  // a leg not run by then has failed
constexpr int kHeldJump = 20;    // frames of the jump when a step stops him
constexpr int kStuckFrames = 3;  // frames without moving before he jumps
constexpr int kFireEvery = 8;    // frames of one press and release of the fire key
constexpr int kClearFrames = 300;

// Where each leg ends, the same at every skill.
constexpr double kMarks[] = {100,  200,  236,  290,  350,  410,  440,  470,  520,  560,  600,  640,
                             680,  720,  760,  800,  840,  880,  920,  960,  1000, 1040, 1080, 1120,
                             1160, 1200, 1240, 1280, 1320, 1360, 1400, 1440, 1480, 1520, 1560, 1600,
                             1624, 1660, 1700, 1730, 1760, 1800, 1840, 1870, 1900, 1930, 1950, 1990,
                             2010, 2050, 2070, 2100, 2118, 2140, 2170, 2200, 2230, 2250, 2280, 2300,
                             2320, 2345, 2370, 2400, 2420, 2440, 2480, 2500, 2540, 2580, 2620, 2650,
                             2680, 2710, 2740, 2770, 2800, 2830, 2860, 2890, 2920, 2950};
constexpr size_t kLegs = std::size(kMarks);

struct SkillRun {
    double skill;
    const Leg* legs;  // one a mark, from the first
    size_t count;
};

// The waits at each skill, as a careful player reads them off the stations (the clock and the
// patterns run at other speeds by skill). The easy run stops short and shoots the last sniper
// from where he stands.
constexpr Leg kEasyLegs[] = {
    {0, 0},  {0, 0},   {0, 0},  {110, 0}, {0, 0},  {0, 20}, {0, 0},  {0, 0},   {0, 0},
    {0, 0},  {0, 0},   {0, 0},  {0, 0},   {0, 0},  {0, 0},  {0, 0},  {0, 0},   {0, 0},
    {0, 0},  {0, 0},   {0, 0},  {0, 0},   {0, 0},  {0, 0},  {0, 0},  {0, 0},   {0, 0},
    {0, 0},  {0, 0},   {0, 0},  {0, 0},   {0, 0},  {0, 0},  {0, 0},  {0, 0},   {0, 0},
    {90, 0}, {260, 0}, {0, 0},  {20, 0},  {0, 0},  {0, 0},  {0, 0},  {0, 0},   {0, 0},
    {45, 0}, {0, 0},   {20, 0}, {0, 0},   {0, 0},  {0, 0},  {0, 0},  {10, 0},  {0, 0},
    {30, 0}, {0, 0},   {0, 0},  {10, 0},  {0, 0},  {0, 0},  {75, 0}, {0, 0},   {0, 0},
    {0, 0},  {0, 0},   {75, 0}, {0, 0},   {0, 0},  {45, 0}, {0, 0},  {10, 20}, {30, 0},
    {0, 0},  {0, 0},   {45, 0}, {0, 0},   {0, 20}, {0, 20}, {0, 0},  {0, 20},  {0, 20}};
constexpr Leg kMiddleLegs[] = {
    {0, 0},   {0, 0}, {0, 0}, {110, 0}, {0, 0},  {0, 20},  {0, 0},  {0, 0},   {0, 0},   {0, 0},
    {0, 0},   {0, 0}, {0, 0}, {0, 0},   {0, 0},  {0, 0},   {0, 0},  {0, 0},   {0, 0},   {0, 0},
    {0, 0},   {0, 0}, {0, 0}, {0, 0},   {0, 0},  {0, 0},   {0, 0},  {0, 0},   {0, 0},   {0, 0},
    {0, 0},   {0, 0}, {0, 0}, {0, 0},   {0, 0},  {0, 0},   {0, 0},  {260, 0}, {0, 0},   {10, 0},
    {0, 0},   {0, 0}, {0, 0}, {0, 0},   {10, 0}, {130, 0}, {0, 0},  {10, 0},  {0, 0},   {45, 0},
    {0, 0},   {0, 0}, {0, 0}, {0, 0},   {0, 0},  {0, 20},  {0, 0},  {0, 0},   {0, 0},   {0, 0},
    {0, 0},   {0, 0}, {0, 0}, {0, 0},   {0, 0},  {110, 0}, {0, 0},  {0, 0},   {110, 0}, {0, 20},
    {10, 20}, {0, 0}, {0, 0}, {0, 0},   {60, 0}, {0, 20},  {20, 0}, {10, 20}, {0, 20},  {0, 0},
    {0, 20},  {0, 0}};
constexpr Leg kHardLegs[] = {
    {0, 0},   {0, 0},  {0, 0},  {110, 0}, {0, 0},  {0, 20},  {0, 0},  {0, 0},   {0, 0},  {0, 0},
    {0, 0},   {0, 0},  {0, 0},  {0, 0},   {0, 0},  {0, 0},   {0, 0},  {0, 0},   {0, 0},  {0, 0},
    {0, 0},   {0, 0},  {0, 0},  {0, 0},   {45, 0}, {0, 0},   {0, 0},  {0, 0},   {0, 0},  {0, 0},
    {0, 0},   {0, 0},  {0, 0},  {0, 0},   {0, 0},  {0, 0},   {0, 0},  {230, 0}, {0, 0},  {20, 0},
    {0, 0},   {0, 0},  {0, 0},  {0, 0},   {10, 0}, {130, 0}, {0, 0},  {10, 0},  {0, 0},  {30, 0},
    {0, 0},   {0, 0},  {0, 0},  {0, 0},   {0, 0},  {45, 20}, {0, 0},  {0, 0},   {0, 0},  {0, 0},
    {10, 0},  {0, 0},  {0, 20}, {0, 20},  {0, 0},  {0, 0},   {0, 0},  {0, 0},   {0, 0},  {0, 20},
    {10, 20}, {10, 0}, {0, 0},  {0, 0},   {0, 0},  {0, 20},  {10, 0}, {10, 20}, {0, 20}, {0, 0},
    {0, 20},  {0, 0}};
constexpr SkillRun kRuns[] = {{0, kEasyLegs, std::size(kEasyLegs)},
                              {1, kMiddleLegs, std::size(kMiddleLegs)},
                              {2, kHardLegs, std::size(kHardLegs)}};

class CarefulPlayer {
  public:
    explicit CarefulPlayer(DevHazardsRoom& r) : r_(r) {}

    // One frame of input: the direction and the jump as asked, fire pressed and released.
    void step(bool right, bool jump) {
        test::GameWorld& g = r_.game();
        const game::Options& o = r_.gs.opt;
        right ? g.hold(o.opt_key_right) : g.release(o.opt_key_right);
        jump ? g.hold(o.opt_key_jump) : g.release(o.opt_key_jump);
        frame_ % kFireEvery < kFireEvery / 2 ? g.hold(o.opt_key_fire) : g.release(o.opt_key_fire);
        g.step();
        ++frame_;
    }

    // Runs one leg; false, with the reason, when the hero was hit or the leg took too long.
    bool leg(double to_x, const Leg& leg, std::string& why) {
        const double hits = r_.gs.stage.hits_taken, lives = r_.gs.stage.lives;
        double last_x = -1;
        int stuck = 0, jump_left = 0;
        for (int t = 0; t < kLegFrames; ++t) {
            if (r_.gs.stage.hits_taken > hits || r_.gs.stage.lives < lives) {
                why = "hit";
                return false;
            }
            rt::Instance* hero = r_.world().first(game::kPlayer);  // none while a pad carries him
            if (hero && hero->x >= to_x && t >= leg.wait) return true;
            if (t < leg.wait) {
                step(false, false);
                continue;
            }
            if (t == leg.wait) jump_left = leg.jump;
            if (hero) {
                stuck = std::abs(hero->x - last_x) < 0.01 ? stuck + 1 : 0;
                last_x = hero->x;
                if (stuck >= kStuckFrames && jump_left <= 0) jump_left = kHeldJump;
            }
            const bool jump = jump_left > 0;
            if (jump) --jump_left;
            step(true, jump);
        }
        why = "too long";
        return false;
    }

  private:
    DevHazardsRoom& r_;
    int frame_ = 0;
};

TEST(DevHazardsRoom, ACarefulPlayerClearsItWithoutAHit) {
    for (const SkillRun& run : kRuns) {
        DevHazardsRoom r(run.skill);
        CarefulPlayer player(r);
        ASSERT_LE(run.count, kLegs);
        for (size_t i = 0; i < run.count; ++i) {
            std::string why;
            ASSERT_TRUE(player.leg(kMarks[i], run.legs[i], why))
                << "skill " << run.skill << ": " << why << " on the way to x " << kMarks[i];
        }
        for (int f = 0; f < kClearFrames; ++f) player.step(false, false);
        EXPECT_EQ(r.gs.stage.hits_taken, 0) << "skill " << run.skill;
        EXPECT_NE(r.world().first(game::kPlayer), nullptr) << "skill " << run.skill;
        EXPECT_EQ(r.gs.stage.level_cleared, 1) << "skill " << run.skill;
        for (const std::string& m : r.messages) ADD_FAILURE() << "skill " << run.skill << ": " << m;
    }
}

}  // namespace
