/*
 * Checks which achievements game::check_achievements reports for a given progress, and when it
 * must not touch the store. Each test builds a fresh store build's state, writes stage scores and
 * spy bot marks straight into its progress tables, passes it with a FakeStore to
 * check_achievements, and then reads the store's record of calls. The progress has to be complete
 * before the check, which looks at the state as it is at that moment. The store keeps what was
 * set, so a second check on the same store acts like a later opening of the game.
 */
#include "game/frontend/achievements.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "game/framework/save_files.hpp"
#include "game/framework/state.hpp"
#include "support/temp_dir.hpp"

namespace {

using Ids = std::vector<std::string>;

// A store service that remembers every call.
class FakeStore final : public rt::Achievements {
  public:
    bool up = true;
    std::set<std::string> held;
    // Mutable because get() is const in the interface and still has to record the question.
    mutable Ids asked;
    Ids set_calls;
    bool available() const override { return up; }
    bool get(const std::string& id) const override {
        asked.push_back(id);
        return held.count(id) != 0;
    }
    void set(const std::string& id) override {
        set_calls.push_back(id);
        // Once set, an id counts as held, so a later get() answers true as a real store would.
        held.insert(id);
    }
    bool overlay_open() const override { return false; }
};

// A store build's state with no stage cleared and no spy bot caught.
game::GameState store_build() {
    game::GameState gs;
    game::init_saveables(gs);
    gs.sw.dist_steam = true;
    // A -1 must not lower the star total: 50 stars earn STARS_50 while the remaining stages all
    // stand at -1.
    for (auto& m : gs.prog.m_lev_score) m.fill(-1);
    for (auto& m : gs.prog.m_lev_snitch) m.fill(-1);
    return gs;
}

// `stars` stars spread five at a time over the stages before the bosses.
void win_stars(game::GameState& gs, int stars) {
    // Both loops stop once the stars are used up. 49 gives nine stages with 5 and a tenth with 4,
    // and the boss stages keep -1, so no mission clear joins the result.
    for (int m = 1; m <= game::kMissions && stars > 0; ++m) {
        for (int s = 1; s < game::kStages && stars > 0; ++s) {
            gs.prog.m_lev_score[m][s] = std::min(stars, 5);
            stars -= 5;
        }
    }
}

TEST(Achievements, EachConditionAtItsEdge) {
    struct Case {
        const char* name;
        void (*progress)(game::GameState&);
        Ids earned;
    };
    const Case cases[] = {
        {"nothing", [](game::GameState&) {}, {}},
        {"boss of mission 3 with 1 star",
         [](game::GameState& g) { g.prog.m_lev_score[3][9] = 1; },
         {"MISSION_3_CLEAR"}},
        {"boss of mission 3 at 0", [](game::GameState& g) { g.prog.m_lev_score[3][9] = 0; }, {}},
        {"stage 8 of mission 3", [](game::GameState& g) { g.prog.m_lev_score[3][8] = 5; }, {}},
        {"boss of the last mission",
         [](game::GameState& g) { g.prog.m_lev_score[6][9] = 2; },
         {"MISSION_6_CLEAR", "GAME_CLEAR"}},
        {"7 spy bots",
         [](game::GameState& g) {
             // Seven caught and an eighth entry at 0: a 0 is not a catch, so the count stays one
             // short.
             for (int s = 1; s <= 7; ++s) g.prog.m_lev_snitch[2][s] = 1;
             g.prog.m_lev_snitch[2][8] = 0;
         },
         {}},
        {"8 spy bots",
         [](game::GameState& g) {
             // Eight of the nine are enough, and the boss stage's spy bot counts like the others.
             for (int s = 2; s <= 9; ++s) g.prog.m_lev_snitch[5][s] = 1;
         },
         {"SPYBOTS_5"}},
        {"49 stars", [](game::GameState& g) { win_stars(g, 49); }, {}},
        {"50 stars", [](game::GameState& g) { win_stars(g, 50); }, {"STARS_50"}},
        {"199 stars",
         [](game::GameState& g) { win_stars(g, 199); },
         {"STARS_50", "STARS_100", "STARS_150"}},
        {"200 stars",
         [](game::GameState& g) { win_stars(g, 200); },
         {"STARS_50", "STARS_100", "STARS_150", "STARS_200"}},
        {"269 stars",
         [](game::GameState& g) {
             for (auto& m : g.prog.m_lev_score) m.fill(5);
             // Six missions of nine stages at 5 stars make 270, and this single 4 makes 269, one
             // short of every star.
             g.prog.m_lev_score[4][4] = 4;
         },
         {"MISSION_1_CLEAR", "MISSION_2_CLEAR", "MISSION_3_CLEAR", "MISSION_4_CLEAR",
          "MISSION_5_CLEAR", "MISSION_6_CLEAR", "GAME_CLEAR", "STARS_50", "STARS_100", "STARS_150",
          "STARS_200"}},
        {"every star and spy bot",
         [](game::GameState& g) {
             for (auto& m : g.prog.m_lev_score) m.fill(5);
             for (auto& m : g.prog.m_lev_snitch) m.fill(1);
         },
         game::achievement_ids()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game::GameState gs = store_build();
        c.progress(gs);
        FakeStore store;
        game::check_achievements(gs, store);
        // Ids are compared as vectors, so the order of the calls is checked too.
        EXPECT_EQ(store.set_calls, c.earned);
        // The store is asked only about ids whose condition is met, never about the unearned ones.
        EXPECT_EQ(store.asked, c.earned);
    }
    EXPECT_EQ(game::achievement_ids().size(), 18u);
}

// An achievement the store holds already is asked about and not set again; a later opening sets
// nothing new.
TEST(Achievements, HeldOnesAreNotSetAgain) {
    game::GameState gs = store_build();
    gs.prog.m_lev_score[1][9] = 3;
    gs.prog.m_lev_score[2][9] = 3;
    FakeStore store;
    store.held = {"MISSION_1_CLEAR"};
    game::check_achievements(gs, store);
    EXPECT_EQ(store.set_calls, Ids{"MISSION_2_CLEAR"});
    game::check_achievements(gs, store);
    EXPECT_EQ(store.set_calls, Ids{"MISSION_2_CLEAR"});
    // Two earned ids are asked about in each of the two checks, which makes 4, although only one
    // was ever set.
    EXPECT_EQ(store.asked.size(), 4u);
}

// Builds that must not report call the store not at all, whatever the progress earns.
TEST(Achievements, NoStoreCallOutsideAStoreBuild) {
    test::TempDir dir;
    struct Case {
        const char* name;
        void (*build)(game::GameState&, FakeStore&);
    };
    const Case cases[] = {
        {"store switch off", [](game::GameState& g, FakeStore&) { g.sw.dist_steam = false; }},
        {"demo build", [](game::GameState& g, FakeStore&) { g.sw.demo_mode = true; }},
        {"store service missing", [](game::GameState&, FakeStore& s) { s.up = false; }},
        // Every score raised to 1 by the load would earn the clears and STARS_50.
        {"unlock-all switch",
         [](game::GameState& g, FakeStore&) {
             g.sw.unlock_all = true;
             game::choose_save_file(g, 1);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game::GameState gs = store_build();
        // Filled before the case's change is made, so the progress would earn everything if the
        // switch or the missing service did not stop the report.
        for (auto& m : gs.prog.m_lev_score) m.fill(5);
        for (auto& m : gs.prog.m_lev_snitch) m.fill(1);
        FakeStore store;
        c.build(gs, store);
        game::check_achievements(gs, store);
        // Even a question counts as a store call, so both lists have to stay empty.
        EXPECT_TRUE(store.asked.empty());
        EXPECT_TRUE(store.set_calls.empty());
    }
}

}  // namespace
