// The stage life cycle: set-up, the per-frame game control, the clear, lives and game over,
// and the fades.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "game/enemies/enemy_base.hpp"
#include "game/enemies/enemy_hit.hpp"
#include "game/enemies/enemy_view.hpp"
#include "game/framework/game_control.hpp"
#include "game/framework/missions.hpp"
#include "game/framework/save_files.hpp"
#include "game/framework/stage_end.hpp"
#include "game/framework/stage_setup.hpp"
#include "game/framework/startup.hpp"
#include "game/framework/state.hpp"
#include "game/game.hpp"
#include "game/kinds.hpp"
#include "runtime/headless.hpp"
#include "support/files.hpp"
#include "support/game_world.hpp"
#include "support/temp_dir.hpp"

namespace {

using game::GameState;
using game::state;

// A test enemy: stays where it is placed.
constexpr rt::KindId kTestEnemy = 9900;
class TestEnemy : public game::EnemyParent {};

// kind is the name a kind was registered under, such as test_enemy, not its number. stage_room
// keeps the ids apart: 1 and 2, then 10 upwards for the main enemies and 20 to 22 for the skill
// layers, which leaves space for ten main enemies.
rt::PlacedInstance placed(const std::string& kind, double x, double y, int id,
                          std::vector<rt::Setting> settings = {}) {
    rt::PlacedInstance p;
    p.kind = kind;
    p.x = x;
    p.y = y;
    p.object_id = id;
    p.settings = std::move(settings);
    return p;
}

rt::Setting number_setting(const std::string& target, double v) {
    rt::Setting s;
    s.target = target;
    s.value.number = v;
    return s;
}

// A stage room: set-up holder, start point, enemies on the skill layers, a tile layer.
rt::RoomData stage_room(int id, double start_x, double start_y, int enemies = 1) {
    rt::RoomData r;
    r.id = id;
    r.name = "rm_test_stage_" + std::to_string(id);
    r.width = 1000;
    r.height = 600;
    r.view.enabled = r.view.visible = true;
    rt::RoomLayer tiles;
    tiles.type = rt::RoomLayer::Type::Tiles;
    tiles.name = "Tiles_1";
    tiles.depth = 50;
    rt::RoomLayer main;
    main.name = "Instances";
    main.instances.push_back(placed("room_control", 0, 0, 1));
    main.instances.push_back(placed("player_start", start_x, start_y, 2));
    for (int e = 0; e < enemies; ++e)
        main.instances.push_back(placed("test_enemy", 900, 100 + e, 10 + e));
    rt::RoomLayer easy, normal, hard;
    easy.name = "Easy";
    normal.name = "Normal";
    hard.name = "Hard";
    easy.instances.push_back(placed("test_enemy", 950, 100, 20));
    normal.instances.push_back(placed("test_enemy", 950, 120, 21));
    hard.instances.push_back(placed("test_enemy", 950, 140, 22));
    // The order counts, as tests reach the layers by index: tiles at 0, the main layer at 1, the
    // skill layers at 2 to 4. A resize to 2 therefore drops the skill layers together with their
    // enemies.
    r.layers = {tiles, main, easy, normal, hard};
    return r;
}

struct Stage {
    // Declared first, so the directory is there before the game world is made and goes after it:
    // C++ builds members in order and destroys them in reverse. The pointer and references below
    // rely on the same order, since they lead into game_.
    test::TempDir dir;
    test::GameWorld game_{{.test_kinds =
                               [](rt::KindRegistry& k) {
                                   k.add<TestEnemy>(kTestEnemy, "test_enemy", game::kEnemyParent);
                               },
                           .built_sprites = false}};
    rt::Headless* h = &game_.headless();
    rt::SpriteRegistry& sprites = game_.sprites();
    GameState& gs = game_.gs;
    std::vector<std::string>& messages = game_.messages;

    // The skill is written after the two initialisers, so the test's value is the one that stands
    // when a room starts.
    explicit Stage(double skill = 1) {
        game::init_saveables(gs);
        game::missions_init(gs);
        gs.opt.opt_skill = skill;
    }
    rt::World& world() { return game_.world(); }
    // ASSERT_TRUE returns from the function it stands in, so a failed start is reported but the
    // calling test runs on. It also needs this function to return void.
    void enter(const rt::RoomData& r) {
        world().add_room(r);
        ASSERT_TRUE(world().start_room(r.id));
    }
    int enemies() { return world().count(game::kEnemyParent); }
};

TEST(StageSetUp, KeepsOnlyTheSkillsLayersAndSetsTheClockAndSpeed) {
    struct Case {
        double skill;
        int enemies;  // the main layer's one plus the skill layers kept
        double clock_period;
        double saw;
    };
    // Skills 0 and 1 keep one skill layer, so 1 + 1 = 2 enemies. Skill 2 keeps two of the three,
    // so 1 + 2 = 3.
    const Case cases[] = {{0, 2, 90, 0.7}, {1, 2, 60, 0.9}, {2, 3, 60, 1}};
    for (const Case& c : cases) {
        Stage s(c.skill);
        s.enter(stage_room(70, 500, 300));
        EXPECT_EQ(s.enemies(), c.enemies) << "skill " << c.skill;
        EXPECT_EQ(s.gs.stage.obstacle_next_max, c.clock_period);
        EXPECT_EQ(s.gs.stage.obstacle_next, 60);  // the first step is 60 frames at every skill
        EXPECT_EQ(s.gs.stage.saw_speed_mult, c.saw);
        // The set-up uses the start point up: its x goes into stage.px, here 500, and the object
        // itself is removed.
        EXPECT_EQ(s.world().count(game::kPlayerStart), 0);
        EXPECT_EQ(s.gs.stage.px, 500);
        EXPECT_EQ(s.gs.stage.tiles_depth, 50);
        EXPECT_EQ(s.world().first(game::kBackDarken)->depth, 49);
        EXPECT_EQ(s.world().count(game::kGameControl), 1);
        EXPECT_EQ(s.world().count(game::kJoypadController), 1);
        EXPECT_EQ(s.world().count(game::kSfxControl), 1);
    }
}

TEST(StageSetUp, CentresTheViewOnTheStartClampedToTheRoom) {
    struct Case {
        double px, py, vx, vy;
    };
    // The view's corner is the start less half the view: 500 - 180 = 320 and 300 - 101 = 199. For
    // (990, 590) that would pass the room's edge, so the limits 1000 - 360 = 640 and 600 - 202 =
    // 398 hold. The last row lands exactly on 0 without clamping.
    const Case cases[] = {
        {500, 300, 320, 199}, {50, 20, 0, 0}, {990, 590, 640, 398}, {180, 101, 0, 0}};
    for (const Case& c : cases) {
        Stage s;
        s.world().view.w = 360;
        s.world().view.h = 202;
        rt::RoomData r = stage_room(71, c.px, c.py);
        r.view.w = 360;
        r.view.h = 202;
        s.enter(r);
        EXPECT_DOUBLE_EQ(s.world().view.x, c.vx) << c.px << "," << c.py;
        EXPECT_DOUBLE_EQ(s.world().view.y, c.vy) << c.px << "," << c.py;
    }
}

TEST(StageSetUp, GameSpeedSetsTheFrameRate) {
    // The rate is 30 plus 3 for each step of the setting: 9 gives 30 + 27 = 57.
    const double cases[][2] = {{0, 30}, {1, 33}, {9, 57}, {10, 60}};
    for (const auto& c : cases) EXPECT_EQ(game::game_speed_rate(c[0]), c[1]);
}

TEST(StageSetUp, ARoomWithoutStartOrTilesIsReportedAndStillPlays) {
    Stage s;
    rt::RoomData r;
    r.id = 72;
    r.name = "rm_bare";
    rt::RoomLayer l;
    l.name = "Instances";
    l.instances.push_back(placed("room_control", 0, 0, 1));
    r.layers = {l};
    s.enter(r);
    // Asserted, since the two messages are read by index below. Their order counts too: the
    // lacking tile layer is reported before the lacking start point.
    ASSERT_GE(s.messages.size(), 2u);
    EXPECT_NE(s.messages[0].find("Tiles_1"), std::string::npos);
    EXPECT_NE(s.messages[1].find("player_start"), std::string::npos);
    s.h->step(3);
    EXPECT_EQ(s.gs.stage.level_cleared, 1);  // no enemies: cleared on the first frame
}

TEST(GameControl, StarsFallWithHitsTakenAndAreZeroOnGameOver) {
    GameState gs;
    // A row is hits taken, game_over and stars. Two hits are free, 3 cost one star, 5 cost two and
    // 7 cost three. From 9 on one star is left, still so at 30. Game over gives zero even without
    // a hit.
    const double cases[][3] = {{0, 0, 5}, {2, 0, 5}, {3, 0, 4},  {5, 0, 3}, {7, 0, 2},
                               {8, 0, 2}, {9, 0, 1}, {30, 0, 1}, {0, 1, 0}};
    for (const auto& c : cases) {
        gs.stage.hits_taken = c[0];
        gs.stage.game_over = c[1];
        game::calc_level_score(gs);
        EXPECT_EQ(gs.stage.stars_hud, c[2]) << c[0] << " hits";
    }
}

TEST(GameControl, FirstFrameScalesFireIntervalsBySkillOnce) {
    // The base interval is 20, so the factors are 2 at skill 0, 1.4 at skill 1 and 1.15 at skill
    // 2.
    const double cases[][2] = {{0, 40}, {1, 28}, {2, 23}};
    for (const auto& c : cases) {
        Stage s(c[0]);
        rt::RoomData r = stage_room(73, 100, 100, 0);
        // This has to be the one enemy in the room, because first is used to find it below. Hence
        // no main enemies, and the skill layers are emptied.
        r.layers[1].instances.push_back(
            placed("test_enemy", 900, 100, 30, {number_setting("canfiremax", 20)}));
        r.layers[2].instances.clear();
        r.layers[3].instances.clear();
        r.layers[4].instances.clear();
        s.enter(r);
        // Two steps, so that a second scaling would show: at skill 0 it would turn 40 into 80.
        s.h->step(2);
        auto* e = static_cast<game::EnemyParent*>(s.world().first(game::kEnemyParent));
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->canfiremax, c[1]) << "skill " << c[0];
        // An enemy made later keeps its base interval.
        auto* late = s.world().create_as<game::EnemyParent>(kTestEnemy, 0, 0);
        late->canfiremax = 20;
        s.h->step(2);
        EXPECT_EQ(late->canfiremax, 20);
    }
}

TEST(GameControl, LifeBarsRecordFullHitsOnTheFirstFrameOnly) {
    Stage s;
    rt::SpriteInfo spr;
    spr.id = 1;
    spr.name = "spr_big";
    spr.width = 30;
    spr.height = 20;
    spr.yorig = 10;
    spr.frames.resize(1);
    s.sprites.add(spr);
    rt::RoomData r = stage_room(74, 100, 100, 1);
    s.enter(r);
    for (rt::Instance* i : s.world().all(game::kEnemyParent)) {
        // These values are set between the room's start and the first step, because the first
        // frame is the one that copies the hits and the sprite's width into the life-bar fields.
        auto* e = static_cast<game::EnemyParent*>(i);
        e->lifebar = 1;
        e->hits = 7;
        e->sprite_index = 1;
    }
    s.h->step();
    auto* e = static_cast<game::EnemyParent*>(s.world().first(game::kEnemyParent));
    EXPECT_EQ(e->lifebar_orig, 7);
    EXPECT_EQ(e->lifebar_w, 30);
    EXPECT_EQ(e->lifebar_offy, 17);
}

TEST(GameControl, ObstacleClockStepsByItsPeriod) {
    Stage s(0);
    s.enter(stage_room(75, 100, 100));
    std::vector<int> changes;
    double last = s.gs.stage.obstacle_step;
    for (int f = 1; f <= 300; ++f) {
        s.h->step();
        if (s.gs.stage.obstacle_step != last) changes.push_back(f);
        last = s.gs.stage.obstacle_step;
    }
    // The period at skill 0 is 90, but the first change comes at 60. That gives 60, 60 + 90 = 150
    // and 150 + 90 = 240; the next, at 330, lies outside the 300 frames.
    EXPECT_EQ(changes, (std::vector<int>{60, 150, 240}));
}

TEST(GameControl, CraftZoomSettlesAt477By269AndComesBack) {
    Stage s;
    s.enter(stage_room(76, 500, 300));
    s.gs.stage.play_in_veh = 1;
    s.h->step(50);
    EXPECT_EQ(s.world().view.w, 477);
    EXPECT_EQ(s.world().view.h, 269);
    s.h->step(10);
    EXPECT_EQ(s.world().view.w, 477);
    s.gs.stage.play_in_veh = 0;
    s.h->step();
    // The way back does not retrace the way out. Its first frame goes to 480, wider than the 477
    // the zoom had settled at, and the view is down to 360 by 202 after 49 more.
    EXPECT_EQ(s.world().view.w, 480);
    s.h->step(49);
    EXPECT_EQ(s.world().view.w, 360);
    EXPECT_EQ(s.world().view.h, 202);
}

TEST(GameControl, TickerShowsTheFirstMessageAfter240FramesInPlay) {
    Stage s;
    s.gs.texts[game::TextKey::L_DESTROY_THEM_ALL] = "DESTROY THEM ALL_";
    s.gs.texts[game::TextKey::L_ENEMIES_REMAINING] = "ENEMIES REMAINING";
    s.enter(stage_room(77, 100, 100, 5));
    // No delivery (this room has no floor to deliver onto): the player counts as in play.
    for (rt::Instance* d : s.world().all(game::kDropship)) s.world().destroy(d);
    auto in_play = [&](int frames) {
        for (int f = 0; f < frames; ++f) {
            // Written before each step, because the ticker counts frames in play and there is no
            // delivery here to put the player into it.
            s.gs.stage.showLives = 1;
            s.h->step();
        }
    };
    in_play(239);
    EXPECT_EQ(s.gs.stage.message, "");
    in_play(1);
    EXPECT_EQ(s.gs.stage.message, "DESTROY THEM ALL_");
    in_play(1800);
    // Five placed enemies and the one of the skill's layer.
    EXPECT_EQ(s.gs.stage.message, "6 ENEMIES REMAINING");
}

TEST(StageEnd, ClearOpensThePopupAfter90FramesOr240AfterABoss) {
    struct Case {
        int room, wait;
        bool fades;
    };
    // Room 11 is mission 1 stage 4; room 15 the first boss; room 69 the last boss.
    const Case cases[] = {{11, 90, false}, {15, 240, true}, {69, 240, false}};
    for (const Case& c : cases) {
        Stage s;
        rt::RoomData end_room;  // the first mission's end room, which a fade needs loaded
        end_room.id = s.gs.missions.mend[1];
        s.world().add_room(end_room);
        rt::RoomData r = stage_room(c.room, 100, 100, 0);
        // Dropping the skill layers leaves a room with no enemy, which counts as cleared on its
        // first step. The wait is counted from there.
        r.layers.resize(2);
        s.enter(r);
        s.gs.stage.showLives = 1;
        s.h->step();
        EXPECT_EQ(s.gs.stage.level_cleared, 1);
        // Stepping wait - 1 frames and then one more pins the exact frame. The popup shows itself
        // by setting showLives to 0; after the first boss a fade-out comes instead and showLives
        // stays 1.
        s.h->step(c.wait - 1);
        EXPECT_EQ(s.gs.stage.showLives, 1) << c.room;
        s.h->step();
        EXPECT_EQ(s.gs.stage.showLives, c.fades ? 1 : 0) << c.room;
        EXPECT_EQ(s.world().any(game::kFadeOut), c.fades) << c.room;
    }
}

TEST(StageEnd, ClearKeepsTheBestStarsAndSavesProgress) {
    Stage s;
    game::choose_save_file(s.gs, 1);  // chosen on the title
    s.gs.prog.m_lev_score[1][4] = 3;
    rt::RoomData r = stage_room(11, 100, 100, 0);
    r.layers.resize(2);
    s.enter(r);
    s.gs.stage.hits_taken = 5;  // three stars: not better than before
    s.h->step();
    EXPECT_EQ(s.gs.stage.stars, 3);
    EXPECT_EQ(s.gs.prog.m_lev_score[1][4], 3);
    // The name is made of the save file and the skill, both 1 here. The file is written although
    // the stars did not improve.
    EXPECT_TRUE(std::filesystem::exists("gamesave_1_1.ini"));
}

// The game as it starts: no save file is chosen yet, so the progress files on disk stay as they
// are through the start-up, the stage start and a clear.
TEST(StartUp, ProgressFilesSurviveTheStartUpTheStageStartAndAClear) {
    test::TempDir dir;
    const std::string stars = "[prog]\nscore_101=5\nsnitch_101=1\nscore_102=3\nscore_601=2\n";
    std::vector<std::string> files;
    for (int save_no = 1; save_no <= game::kSaveFiles; ++save_no) {
        for (int skill = 0; skill <= 2; ++skill) {
            files.push_back(game::progress_file_name(save_no, skill));
            // The files are written before the game is made, so the start-up finds them in place.
            // Each save file and skill gets the same text, so one comparison at the end serves for
            // the whole set.
            test::put_file(files.back(), stars);
        }
    }
    test::GameWorld g({.world_assets = true});
    const GameState& gs = g.gs;
    ASSERT_TRUE(g.world().start_room(game::kFirstRoom));
    g.step(10);
    ASSERT_EQ(g.world().room(), game::kLogoRoom) << "the start-up leads to the splash";
    g.world().goto_room(g.world().find_room("rm_dev_stage"));
    g.step(10);
    ASSERT_TRUE(g.world().any(game::kRoomControl)) << "then the development stage";
    EXPECT_EQ(gs.prog.GAME_NO, game::kNoSaveFile);

    // Removing the enemies is what clears the stage, so whatever a clear would save gets its
    // chance to run.
    for (rt::Instance* e : g.world().all(game::kEnemyParent)) g.world().destroy(e);
    g.step(2);
    ASSERT_EQ(gs.stage.level_cleared, 1);
    for (const std::string& f : files) EXPECT_EQ(test::read_file(f), stars) << f;
    EXPECT_FALSE(std::filesystem::exists("options.ini"));  // no setting was changed
}

TEST(StageEnd, AnUnlistedRoomNeverWritesStarsIntoTheFirstStage) {
    Stage s;
    rt::RoomData r = stage_room(150, 100, 100, 0);
    r.layers.resize(2);
    s.enter(r);
    s.h->step();
    EXPECT_EQ(s.gs.stage.level_cleared, 1);
    // A room outside the mission list has no stage of its own. A look-up that fell back on the
    // first stage would put stars into [1][1], so a value of zero or less shows that none got
    // there.
    EXPECT_LE(s.gs.prog.m_lev_score[1][1], 0);
}

TEST(StageEnd, LivesRunOutIntoGameOverWithItsPopupLater) {
    Stage s;
    s.enter(stage_room(11, 100, 100));
    s.gs.stage.showLives = 1;
    for (int life = 3; life >= 1; --life) {
        // One kNextLife object costs one life and takes it on its 90th frame: 89 steps leave the
        // count alone and one more lowers it. The last pass goes from 1 to 0, which ends the game.
        s.world().create(game::kNextLife, 0, 0);
        s.h->step(89);
        EXPECT_EQ(s.gs.stage.lives, life);
        s.h->step();
        EXPECT_EQ(s.gs.stage.lives, life - 1);
    }
    EXPECT_EQ(s.gs.stage.game_over, 1);
    // The popup waits 60 more frames after the last life is gone, checked on both sides of the
    // border.
    s.h->step(59);
    EXPECT_EQ(s.gs.stage.showLives, 1);
    s.h->step();
    EXPECT_EQ(s.gs.stage.showLives, 0);  // the game-over popup took the player out of play
    // Once the game is over, killing the last enemy clears nothing.
    for (rt::Instance* e : s.world().all(game::kEnemyParent)) s.world().destroy(e);
    s.h->step(5);
    EXPECT_EQ(s.gs.stage.level_cleared, 0);
    EXPECT_FALSE(s.world().any(game::kNextLevel));
}

TEST(StageEnd, AClearDuringTheWaitAfterADeathCostsNoLife) {
    Stage s;
    s.enter(stage_room(11, 100, 100));
    s.world().create(game::kNextLife, 0, 0);
    s.h->step(30);
    for (rt::Instance* e : s.world().all(game::kEnemyParent)) s.world().destroy(e);
    // 30 + 100 = 130 frames, well past the 90 at which the life would have gone, so 3 lives show
    // that the clear called the loss off.
    s.h->step(100);
    EXPECT_EQ(s.gs.stage.level_cleared, 1);
    EXPECT_EQ(s.gs.stage.lives, 3);
    EXPECT_EQ(s.gs.stage.game_over, 0);
}

TEST(StageEnd, FadesTake25FramesAndTheFadeOutChangesRoom) {
    Stage s;
    rt::RoomData target;
    target.id = 3;
    target.name = "rm_title2";
    // return_title leads to room 3, which has to be in the world by the time the fade-out ends, or
    // there would be no room to change to.
    s.world().add_room(target);
    s.enter(stage_room(11, 100, 100));
    EXPECT_TRUE(s.world().any(game::kFadeIn));
    s.h->step(24);
    EXPECT_TRUE(s.world().any(game::kFadeIn));
    s.h->step();
    EXPECT_FALSE(s.world().any(game::kFadeIn));
    game::return_title(s.world());
    s.h->step(24);
    EXPECT_EQ(s.world().room(), 11);
    s.h->step();
    EXPECT_EQ(s.world().room(), 3);
}

}  // namespace

namespace {

TEST(StageSetUp, EscapeInARoomInitRoomPausesOrLeavesButNeverBoth) {
    struct Case {
        bool cleared;
        bool leaves;
    };
    // While the stage runs, Escape is the pause key and the pause wins; once the stage is
    // cleared no pause is taken, and Escape leads to the title.
    const Case cases[] = {{false, false}, {true, true}};
    for (const Case& c : cases) {
        Stage s;
        rt::RoomData title;
        title.id = game::kTitleRoom;
        s.world().add_room(title);
        rt::RoomData r = stage_room(78, 100, 100);
        // The first instance of the main layer is the set-up holder. With its kind swapped for
        // room_init, the room must still hold one object that counts as kRoomControl.
        r.layers[1].instances[0].kind = "room_init";
        s.enter(r);
        EXPECT_EQ(s.world().count(game::kRoomControl), 1);
        s.h->step();
        if (c.cleared) {
            for (rt::Instance* e : s.world().all(game::kEnemyParent)) s.world().destroy(e);
            // The clear has to be noticed before Escape goes down, or the key would still mean
            // pause.
            s.h->step(2);
        }
        s.h->hold(rt::vk::kEscape);
        s.h->step();
        EXPECT_EQ(s.world().any(game::kFadeOut), c.leaves) << "cleared " << c.cleared;
        EXPECT_EQ(s.world().any(game::kPause), !c.leaves) << "cleared " << c.cleared;
    }
}

}  // namespace

namespace {

// Test builds: Y makes a rifleman at (200, 100) when none is in the room; J catches the spy
// bot at once.
TEST(GameControl, TestBuildKeysMakeARiflemanAndCatchTheSpyBot) {
    Stage s;
    s.gs.sw.is_test = true;
    s.enter(stage_room(12, 100, 100, 3));
    s.h->step();
    // The step after the release lets the game see the key up, so that a second press of the same
    // key, as with Y below, counts as a new one.
    auto press = [&](int key) {
        s.h->hold(key);
        s.h->step();
        s.h->release(key);
        s.h->step();
    };
    press('Y');
    ASSERT_EQ(s.world().count(game::kEnemy3), 1);
    const rt::Instance* rifleman = s.world().first(game::kEnemy3);
    EXPECT_EQ(rifleman->xstart, 200);
    EXPECT_EQ(rifleman->ystart, 100);
    press('Y');
    EXPECT_EQ(s.world().count(game::kEnemy3), 1);
    s.world().create(game::kSnitch, 300, 60);
    press('J');
    EXPECT_EQ(s.world().count(game::kSnitch), 0);
    press('J');  // nothing left to catch
}

TEST(GameControl, TestBuildKeysClearTheStageAndJumpToAStage) {
    Stage s;
    s.gs.sw.is_test = true;
    // Room 10 is loaded so that the jump has somewhere to go. The fade keeps its target in
    // nextRoom, so the test reads it there and need not wait for the room to change.
    s.world().add_room(stage_room(10, 100, 100, 0));
    s.enter(stage_room(11, 100, 100, 3));
    s.h->step();
    s.h->hold('C');
    s.h->step();
    s.h->release('C');
    s.h->step();
    EXPECT_EQ(s.gs.stage.level_cleared, 1);
    // Keypad 1 picks the first mission, keypad 2 its second stage (room 10).
    for (int key : {rt::vk::kNumpad0 + 1, rt::vk::kNumpad0 + 2}) {
        s.h->hold(key);
        s.h->step();
        s.h->release(key);
        s.h->step();
    }
    auto* fade = s.world().find_as<game::FadeOut>(s.world().first(game::kFadeOut)->id);
    EXPECT_EQ(fade->nextRoom, 10);
}

}  // namespace

namespace {

TEST(EnemyParts, GoWithTheirOwnerHoweverItGoes) {
    // Three routes to the same end: through enemy_hit, through the game's own key handling during
    // a step, and by destroying the enemy directly. The parts must go on each of them, so their
    // removal cannot hang on the hit code alone.
    enum class Way { kHit, kClearKey, kCreatorsKill };
    struct Case {
        const char* name;
        Way way;
    };
    const Case cases[] = {
        {"a last hit", Way::kHit},
        {"the clear key", Way::kClearKey},
        {"its creator's kill", Way::kCreatorsKill},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Stage s;
        s.gs.sw.is_test = true;
        s.enter(stage_room(11, 100, 100, 0));
        s.h->step();
        rt::World& w = s.world();
        auto* e = w.create_as<game::EnemyParent>(kTestEnemy, 500, 100);
        e->hits = 1;
        const rt::Handle owner = e->id;  // the clear key's frame frees the enemy itself
        // enemy_view_create ties the probe to its enemy by itself, while a piece made by hand has
        // to be passed to own_part.
        const rt::Handle probe = game::enemy_view_create(*e)->id;
        const rt::Handle piece = game::own_part(*e, w.create(game::kEnemyPartOutline, 500, 90)->id);
        const rt::Handle gone_before =
            game::own_part(*e, w.create(game::kEnemyPartOutline, 0, 0)->id);
        w.destroy(gone_before);  // a part that went first is skipped
        switch (c.way) {
            case Way::kHit:
                game::enemy_hit(*e, true, 1);
                break;
            case Way::kClearKey:
                // The key needs a step to work. The other two ways run none, so there the parts
                // have to be gone as soon as the call returns.
                s.h->hold('C');
                s.h->step();
                s.h->release('C');
                break;
            case Way::kCreatorsKill:
                w.destroy(e);
                break;
        }
        EXPECT_EQ(w.find(owner), nullptr);
        EXPECT_EQ(w.find(probe), nullptr) << "the probe goes at once, not a step later";
        EXPECT_EQ(w.find(piece), nullptr);
    }
}

}  // namespace

// Progress goes back only to the save file and skill it was loaded from. A test build's skill
// key restarts the stage at another skill: its start and its clear then save nothing, saying so
// once, and the chosen file's own progress file is not touched either.
TEST(StartUp, ProgressIsSavedOnlyToTheFileAndSkillItCameFrom) {
    struct Case {
        const char* name;
        int save_file;
        char skill_key;  // 0: none pressed
        std::vector<std::string> written;
        int reports;
    };
    const Case cases[] = {
        {"file 2 chosen, cleared", 2, 0, {"gamesave_2_0.ini"}, 0},
        {"file 1 chosen, skill key M", 1, 'M', {}, 1},
        {"file 1 chosen, skill key H", 1, 'H', {}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        test::GameWorld g({.world_assets = true});
        GameState& gs = g.gs;
        ASSERT_TRUE(g.world().start_room(game::kFirstRoom));
        g.step(10);
        ASSERT_EQ(g.world().room(), game::kLogoRoom) << "the start-up leads to the splash";
        g.world().goto_room(g.world().find_room("rm_dev_stage"));
        g.step(10);
        ASSERT_TRUE(g.world().any(game::kRoomControl));
        gs.sw.is_test = true;  // the start-up sets the build switches
        // The progress belongs to skill 0 from here on, so clearing with file 2 writes
        // gamesave_2_0.ini, and the keys M and H both lead away from the skill it came from.
        ASSERT_EQ(gs.opt.opt_skill, 0);
        game::choose_save_file(gs, c.save_file);  // as the title's save-file rows do

        // Capturing begins after the start-up, so earlier output is not counted. With a skill key
        // the restart and the clear both leave the files alone, yet the report is expected just
        // once.
        testing::internal::CaptureStderr();
        if (c.skill_key) {
            g.hold(c.skill_key);
            g.step();
            g.release(c.skill_key);
            g.step(10);  // the stage starts again, at the new skill
            ASSERT_NE(gs.opt.opt_skill, 0);
        }
        for (rt::Instance* e : g.world().all(game::kEnemyParent)) g.world().destroy(e);
        g.step(2);
        ASSERT_EQ(gs.stage.level_cleared, 1);
        const std::string report = testing::internal::GetCapturedStderr();

        std::vector<std::string> written;
        for (int n = 1; n <= game::kSaveFiles; ++n)
            for (int skill = 0; skill <= 2; ++skill)
                if (std::filesystem::exists(game::progress_file_name(n, skill)))
                    written.push_back(game::progress_file_name(n, skill));
        EXPECT_EQ(written, c.written);
        int reports = 0;
        for (size_t at = report.find("not saved"); at != std::string::npos;
             at = report.find("not saved", at + 1))
            ++reports;
        EXPECT_EQ(reports, c.reports) << report;
    }
}
