// The spy bot: its idle orbit, the look it shows once alerted, its escape on the frame its
// count runs out, the catch recorded for a listed stage and saved, kept to itself in a room no
// mission lists, and the rooms' hits and escape settings.
#include "game/enemies/spy_bot.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game/enemies/enemy_hit.hpp"
#include "game/framework/missions.hpp"
#include "game/framework/save_files.hpp"
#include "game/framework/state.hpp"
#include "game/kinds.hpp"
#include "runtime/ini.hpp"
#include "support/game_world.hpp"
#include "support/room_json.hpp"
#include "support/temp_dir.hpp"

namespace {

class BotStage {
  public:
    explicit BotStage(bool listed = true, int mission = 2, int stage = 3) {
        game::init_saveables(gs());
        game::missions_init(gs());
        gs().opt.opt_skill = 1;
        gs().stage.curr_mission = mission;
        gs().stage.curr_stage = stage;
        gs().missions.current_listed = listed;
    }
    rt::World& world() { return game_.world(); }
    game::GameState& gs() { return game_.gs; }
    game::Snitch* bot(double x = 200, double y = 100) {
        return world().create_as<game::Snitch>(game::kSnitch, x, y);
    }
    void step(int n = 1) { game_.step(n); }

  private:
    test::GameWorld game_{{}};
};

// Idle: a counter-clockwise orbit of 2 px about its spot, a lap in 180 frames, its idle look.
TEST(SpyBot, IdleOrbit) {
    BotStage s;
    game::Snitch* b = s.bot();
    s.step(45);
    EXPECT_NEAR(b->x, 200, 1e-9);
    EXPECT_NEAR(b->y, 98, 1e-9);  // a quarter lap: straight above
    s.step(135);
    EXPECT_NEAR(b->x, 202, 1e-9);
    EXPECT_NEAR(b->y, 100, 1e-9);
    EXPECT_EQ(b->sprite_index, s.world().sprites().find(game::kSprSnitchInactive));
    EXPECT_EQ(b->alert, 0);
}

// Alerted, it shows the mission's look and widens its orbit; with `escape` 60 it is gone on the
// 60th alerted frame, counting the first, leaving its escape animation; the flag is untouched.
TEST(SpyBot, EscapesOnItsLastAlertedFrame) {
    for (double escape : {60.0, 70.0, 90.0, 100.0}) {
        SCOPED_TRACE(escape);
        BotStage s;
        game::Snitch* b = s.bot();
        b->escape = escape;
        const rt::Handle id = b->id;
        b->alert = game::kAlertFull;
        for (int f = 1; f < escape; ++f) {
            s.step();
            ASSERT_NE(s.world().find(id), nullptr) << "frame " << f;
        }
        EXPECT_EQ(b->sprite_index, s.gs().missions.m_snitch_spr[2]);
        EXPECT_GT(b->rad, 2);
        s.step();
        EXPECT_EQ(s.world().find(id), nullptr);
        EXPECT_EQ(s.world().count(game::kThingEndAnimation), 1);
        EXPECT_LE(s.gs().prog.m_lev_snitch[2][3], 0);
    }
}

// Three hurting hits catch it, without a white flash: the first alerts it, the last records
// the stage's catch, which the next save writes to the progress file.
TEST(SpyBot, CaughtAndSaved) {
    test::TempDir dir;  // the working folder, where the progress files go
    BotStage s;
    game::choose_save_file(s.gs(), 1);
    game::Snitch* b = s.bot();
    game::enemy_hit(*b, true, 1);
    EXPECT_EQ(b->alert, game::kAlertFull);
    EXPECT_EQ(b->hiteffect, 0);
    s.step();
    game::enemy_hit(*b, true, 1);
    const rt::Handle id = b->id;
    game::enemy_hit(*b, true, 1);
    EXPECT_EQ(s.world().find(id), nullptr);
    EXPECT_EQ(s.gs().prog.m_lev_snitch[2][3], 1);
    ASSERT_TRUE(game::save_progress(s.gs(), 1));
    rt::IniFile ini;
    ASSERT_EQ(ini.open((dir.path() / "gamesave_1_1.ini").string()), rt::IniFile::Status::Read);
    EXPECT_EQ(ini.read_real("prog", "snitch_203", 0), 1);
}

// In a room no mission lists (played as mission 1, stage 1) a catch is kept to itself.
TEST(SpyBot, UnlistedRoomKeepsItsCatch) {
    BotStage s(false, 1, 1);
    game::Snitch* b = s.bot();
    b->hits = 1;
    game::enemy_hit(*b, true, 1);
    EXPECT_EQ(s.world().count(game::kSnitch), 0);
    EXPECT_LE(s.gs().prog.m_lev_snitch[1][1], 0);
}

// One caught before still idles in its idle look and shows the caught look once alerted.
TEST(SpyBot, CaughtBeforeShowsItOnceAlerted) {
    BotStage s;
    s.gs().prog.m_lev_snitch[2][3] = 1;
    game::Snitch* b = s.bot();
    s.step(10);
    EXPECT_EQ(b->sprite_index, s.world().sprites().find(game::kSprSnitchInactive));
    b->alert = game::kAlertFull;
    s.step();
    EXPECT_EQ(b->sprite_index, game::kSprSnitchCaught);
}

// The rooms' settings: hits 1 (caught by one shot) and escape 70, 90 or 100, loaded without a
// message; snitch_1 is the same bot.
TEST(SpyBot, RoomSettings) {
    BotStage s;
    ASSERT_TRUE(test::enter_room(s.world(), {{"snitch", 100, 80, "hits = 1\nescape = 90"},
                                             {"snitch_1", 300, 80, "escape = 70"}}));
    auto* a = static_cast<game::Snitch*>(s.world().first(game::kSnitch));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->hits, 1);
    EXPECT_EQ(a->escape, 90);
    EXPECT_EQ(s.world().count(game::kSnitch), 2);
    EXPECT_EQ(s.world().count(game::kSnitch1), 1);
    game::enemy_hit(*a, true, 1);
    EXPECT_EQ(s.world().count(game::kSnitch), 1);
}

}  // namespace
