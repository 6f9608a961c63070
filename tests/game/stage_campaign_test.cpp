// The stage rooms as a player meets them from mission select, over the built rooms: a stage
// reached through a save file that gives the stages before it their stars, cleared (the clear
// popup, the stars kept and saved, the next stage open), and a stage failed (the game-over
// popup, nothing saved for it).
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "game/enemies/enemy_base.hpp"
#include "game/enemies/enemy_dropship.hpp"
#include "game/enemies/enemy_hit.hpp"
#include "game/framework/language.hpp"
#include "game/framework/save_files.hpp"
#include "game/framework/stage_end.hpp"
#include "game/framework/state.hpp"
#include "game/frontend/mission_select.hpp"
#include "game/frontend/popups.hpp"
#include "game/kinds.hpp"
#include "support/files.hpp"
#include "support/game_world.hpp"
#include "support/temp_dir.hpp"

namespace {

constexpr int kSkill = 1;
constexpr int kRoomFrames = 200;        // enough for mission select's fade to the stage
constexpr int kDeliveryFrames = 900;    // enough for the dropship to deliver the hero
constexpr int kClearPopupFrames = 120;  // the clear popup opens 90 frames after the clear
constexpr int kVisitFrames = 300;       // frames the hero spends at each place he is put
constexpr int kPlaceFrames = 20;        // of them, the first he is held there
constexpr double kOnPlace = 8;          // px right of the place's x he stands

struct Campaign {
    test::TempDir dir;
    test::GameWorld g{{.world_assets = true}};
    game::GameState& gs = g.gs;

    // Save file 1 at the middle skill holds `file` and is chosen, as the title chooses it.
    explicit Campaign(const std::string& file) {
        gs.texts.dir = GAME_ASSET_DIR "/texts";
        game::set_language_text(gs);
        gs.opt.opt_skill = kSkill;
        test::put_file(save_file(), "[prog]\n" + file);
        game::choose_save_file(gs, 1);
        game::check_unlock(gs, false);
    }
    static std::string save_file() { return game::progress_file_name(1, kSkill); }
    rt::World& world() { return g.world(); }
    game::MissionsControl* open_missions() {
        world().goto_room(game::kMissionsRoom);
        g.step(2);
        return static_cast<game::MissionsControl*>(world().first(game::kMissionsControl));
    }
    // Presses jump (choose) or down for a frame each, then lets go for a frame.
    void press(const std::string& keys) {
        for (char c : keys) {
            const double key = c == 'J' ? gs.opt.opt_key_jump : gs.opt.opt_key_down;
            g.hold(key);
            g.step();
            g.release(key);
            g.step();
        }
    }
    // From mission select: mission 1, then stage `stage`; true once its room is entered and
    // the hero delivered.
    bool start_stage(int stage, rt::RoomId room) {
        if (!open_missions()) return false;
        std::string keys = "J";
        keys.append(stage - 1, 'D');
        press(keys + "J");
        for (int f = 0; f < kRoomFrames && world().room() != room; ++f) g.step();
        for (int f = 0; f < kDeliveryFrames && !world().any(game::kPlayer); ++f) g.step();
        return world().room() == room && world().any(game::kPlayer);
    }
};

TEST(StageCampaign, AStageReachedThroughASaveFileIsClearedSavedAndOpensTheNext) {
    // Stage 3 is a craft stage not built yet: the save file gives it its stars.
    Campaign c("score_101=5\nscore_102=4\nscore_103=3\n");
    ASSERT_TRUE(c.start_stage(4, 11));
    EXPECT_EQ(c.gs.stage.curr_mission, 1);
    EXPECT_EQ(c.gs.stage.curr_stage, 4);
    // The hero stands on each troll's moving platform (which wakes it) and in the enemy
    // dropship's yard (which calls it in) while every enemy is shot down where it stands.
    std::vector<rt::Instance*> visits;
    for (rt::Instance* m : c.world().all(game::kPlatMove1)) visits.push_back(m);
    for (rt::Instance* a : c.world().all(game::kEnDropshipAreaL)) visits.push_back(a);
    size_t visit = 0;
    int since = 0;
    for (int round = 0; round < 4000 && c.world().count(game::kEnemyParent) > 0; ++round) {
        // Put on the place (and kept there a few frames, riding a platform) while alive.
        rt::Instance* p = c.world().first(game::kPlayer);
        if (p && visit < visits.size()) {
            if (since < kPlaceFrames) {
                p->x = visits[visit]->x + kOnPlace;
                p->y = visits[visit]->y +
                       (visits[visit]->kind == game::kEnDropshipAreaL ? game::kAreaFloorBelow : 0);
                p->set_vspeed(0);
            }
            if (++since >= kVisitFrames) {
                since = 0;
                ++visit;
            }
        }
        for (rt::Instance* i : c.world().all(game::kEnemyParent))
            game::enemy_hit(*game::as_enemy(i), true, 1);
        c.g.step();
    }
    for (rt::Instance* i : c.world().all(game::kEnemyParent))
        ADD_FAILURE() << c.world().kinds().name(i->kind) << " at " << i->x << ", " << i->y;
    ASSERT_EQ(c.world().count(game::kEnemyParent), 0);
    c.g.step(2);
    EXPECT_EQ(c.gs.stage.level_cleared, 1);
    c.g.step(kClearPopupFrames);
    const auto* clear = static_cast<game::Popup*>(c.world().first(game::kPopup));
    ASSERT_NE(clear, nullptr) << "the clear popup";
    EXPECT_EQ(clear->showstars, 1) << "it shows the stars";
    // The stars by the hits taken, kept and written to the save file.
    const int stars = static_cast<int>(c.gs.stage.stars);
    EXPECT_GE(stars, 1);
    EXPECT_EQ(c.gs.prog.m_lev_score[1][4], stars);
    EXPECT_NE(test::read_file(Campaign::save_file()).find("score_104=" + std::to_string(stars)),
              std::string::npos)
        << test::read_file(Campaign::save_file());
    // Back in mission select, stage 5 is open and stage 6 still shut.
    game::MissionsControl* ctl = c.open_missions();
    ASSERT_NE(ctl, nullptr);
    c.press("J");
    EXPECT_EQ(ctl->max_submission, 5);
}

TEST(StageCampaign, AStageFailedEndsInTheGameOverPopupAndSavesNothingForIt) {
    Campaign c("score_101=5\n");
    ASSERT_TRUE(c.start_stage(2, 10));
    // The hero falls out of the room once a life until the lives are gone.
    for (int life = 0; life < 10; ++life) {
        for (int f = 0;
             f < kDeliveryFrames && !c.world().any(game::kPlayer) && c.gs.stage.game_over == 0; ++f)
            c.g.step();
        if (c.gs.stage.game_over != 0) break;
        rt::Instance* p = c.world().first(game::kPlayer);
        ASSERT_NE(p, nullptr) << "life " << life;
        p->y = c.world().room_height + 40;
        for (int f = 0; f < 200 && c.world().any(game::kPlayer); ++f) c.g.step();
    }
    EXPECT_EQ(c.gs.stage.game_over, 1);
    c.g.step(kClearPopupFrames);
    const auto* over = static_cast<game::Popup*>(c.world().first(game::kPopup));
    ASSERT_NE(over, nullptr) << "the game-over popup";
    EXPECT_EQ(over->showstars, 0);
    EXPECT_EQ(c.gs.stage.level_cleared, 0);
    EXPECT_LE(c.gs.prog.m_lev_score[1][2], 0);
    const std::string saved = test::read_file(Campaign::save_file());
    EXPECT_NE(saved.find("score_101=5"), std::string::npos) << saved;
    const size_t at = saved.find("score_102=");
    EXPECT_TRUE(at == std::string::npos || std::stoi(saved.substr(at + 10)) <= 0) << saved;
}

}  // namespace
