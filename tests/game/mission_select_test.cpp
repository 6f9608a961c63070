/*
 * Runs the mission select screen in a simulated game world, feeding it key presses frame by frame
 * and checking focus, mode, sounds, fades, locks and save data. A test writes and chooses a save
 * file first, then opens the screen, presses keys and reads the controller object it got back.
 * Anything the opening consumes, such as a remembered place or a pending unlock, has to be set in
 * the game state before the room is entered. Missions and stages open from the scores in the save
 * file, so the file's text decides where the focus can go.
 */
#include "game/frontend/mission_select.hpp"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "game/framework/inputs.hpp"
#include "game/framework/language.hpp"
#include "game/framework/save_files.hpp"
#include "game/framework/sound.hpp"
#include "game/framework/stage_end.hpp"
#include "game/framework/state.hpp"
#include "game/frontend/menu_tables.hpp"
#include "game/kinds.hpp"
#include "support/files.hpp"
#include "support/game_world.hpp"
#include "support/menu_room.hpp"
#include "support/temp_dir.hpp"

namespace {

using game::MissionsControl;
using game::SelectMode;

// Presses, written one letter a frame: U, D, L, R up, down, left, right; J jump (choose), F fire
// (back); "+" joins letters held in the same frame (`D+J`). Every press is let go for a frame
// after it.
struct MissionsWorld {
    // Members are built in declaration order and destroyed in reverse, so the directory exists
    // before the world is built and outlives it.
    test::TempDir dir;
    test::GameWorld g;

    // `held_back`: built stage rooms left out, for a stage whose room must be missing.
    explicit MissionsWorld(bool drawn = false, std::vector<rt::RoomId> held_back = {})
        : g({.built_sprites = true,
             .drawn = drawn,
             .world_assets = true,
             .rooms_held_back = std::move(held_back)}) {
        test::use_language(g.gs, 1);
    }

    game::GameState& gs() { return g.gs; }
    rt::World& world() { return g.world(); }

    // A stage room, so that choosing that stage leads somewhere.
    void add_stage_room(int id, const std::string& name) {
        // Only the id and the name are filled in. The tests recognise the room by its id once the
        // fade has run.
        rt::RoomData room;
        room.id = id;
        room.name = name;
        world().add_room(room);
    }
    // Save file 1 at the current skill holds `file`, and is chosen as the title chooses it.
    void choose_file(const std::string& file, double skill = 0) {
        // The skill only picks the name of the file written here. Choosing file 1 reads at the
        // skill already set in the options, so progress for another skill has to be written
        // separately and shows up only after a skill change.
        test::put_file(game::progress_file_name(1, skill), "[prog]\n" + file);
        game::choose_save_file(gs(), 1);
        game::check_unlock(gs(), false);
    }
    // Enters mission select, runs its opening and its first step (without input, so the next
    // press acts).
    MissionsControl* open() {
        world().goto_room(game::kMissionsRoom);
        g.step(2);
        return control();
    }
    // Looks the controller up on each call, because a skill change rebuilds the screen and a
    // pointer kept from open() must not be used after that.
    MissionsControl* control() {
        return static_cast<MissionsControl*>(world().first(game::kMissionsControl));
    }

    // Holds or releases the key bound to one letter. The bindings are read from the options at
    // each call.
    void set(char c, bool down) {
        const game::Options& o = gs().opt;
        // This order must match the string of letters below, since the position found there
        // indexes this array: D is at 1, which is the down key.
        const double keys[] = {o.opt_key_up,    o.opt_key_down, o.opt_key_left,
                               o.opt_key_right, o.opt_key_jump, o.opt_key_fire};
        const std::string letters = "UDLRJF";
        const auto i = letters.find(c);
        // A fatal assertion leaves only this function, so an unknown letter marks the test as
        // failed while the caller carries on.
        ASSERT_NE(i, std::string::npos) << c;
        down ? g.hold(keys[i]) : g.release(keys[i]);
    }
    // Presses each step of `presses` (space separated, `+` within a step) for one frame, then
    // lets go for one.
    void press(const std::string& presses) {
        // Each space-separated group takes two frames, one held and one released. For "D D+J" that
        // is D held, all released, D and J held together, all released: four frames. An empty
        // string runs no frame.
        for (size_t i = 0; i < presses.size(); ++i) {
            const char c = presses[i];
            if (c == ' ' || c == '+') continue;
            set(c, true);
            // A letter followed by a plus stays down without a frame passing, so the next letter
            // joins it. A group must therefore end in a letter, or its key would stay held.
            const bool joined = i + 1 < presses.size() && presses[i + 1] == '+';
            if (joined) continue;
            g.step();
            // Releases all six keys, including one held earlier through set(), so the next group
            // counts as a fresh press.
            for (char r : std::string("UDLRJF")) set(r, false);
            g.step();
        }
    }
    // The tests only compare these entries with zero. An earlier sound can still be counted until
    // its lockout has run out.
    int select_sounds() { return gs().sound.sfx_playing[game::SFX_MENU_SELECT]; }
    int move_sounds() { return gs().sound.sfx_playing[game::SFX_MENU_MOVE]; }
};

// Scores that open missions: the first stage of each listed mission cleared with one star.
std::string opening(const std::vector<int>& missions) {
    // Mission 3 gives the line "score_301=1": the mission number times 100, plus the stage.
    std::string file;
    for (int m : missions) file += "score_" + std::to_string(m * 100 + 1) + "=1\n";
    return file;
}

// The focus runs through missions 1 to 6, then SKILL, then EXIT, passing over locked missions and
// stopping at both ends. With mission 3 open, "D D U" goes from 1 to 3, to SKILL, and back to 3.
// Each case gets a fresh world, so no progress carries over.
TEST(MissionSelect, MovesSkipLockedMissionsOneStepAPress) {
    struct Case {
        const char* what;
        std::vector<int> open;  // missions opened besides the first
        const char* presses;
        int want;
    } cases[] = {
        {"only mission 1 open: down lands on SKILL", {}, "D", game::kSkillEntry},
        {"only mission 1 open: up from SKILL to mission 1", {}, "D U", 1},
        {"down again to EXIT, and no further", {}, "D D D D", game::kExitEntry},
        {"up on mission 1 stays", {}, "U U", 1},
        {"mission 3 open by its first stage: 2 is skipped", {3}, "D", 3},
        {"mission 3 open: up from SKILL skips 4 to 6", {3}, "D D U", 3},
        {"every mission open: down four times", {2, 3, 4, 5, 6}, "D D D D", 5},
        {"mission 6 alone open past 2 to 5", {6}, "D D", game::kSkillEntry},
    };
    for (const Case& c : cases) {
        MissionsWorld w;
        w.choose_file(opening(c.open));
        MissionsControl* ctl = w.open();
        w.press(c.presses);
        EXPECT_EQ(ctl->currMission, c.want) << c.what;
        EXPECT_EQ(ctl->mode, SelectMode::kMissions) << c.what;
    }
}

TEST(MissionSelect, HoldingADirectionMovesOnceAndAMoveAtTheEndStillSounds) {
    MissionsWorld w;
    // Mission 3 is open too, so a key that repeated while held would carry the focus past 2 and be
    // noticed.
    w.choose_file(opening({2, 3}));
    MissionsControl* ctl = w.open();
    w.g.step();
    w.set('D', true);
    w.g.step(20);
    EXPECT_EQ(ctl->currMission, 2) << "a held key moves one entry";
    w.set('D', false);
    w.g.step(10);
    w.press("U U");
    EXPECT_EQ(ctl->currMission, 1);
    // Lets the sound of the earlier presses run out, so the check below can only be met by the new
    // press.
    w.g.step(game::kSfxLockoutFrames);
    // Starts from a value other than zero, so that the restart of the fade is visible.
    ctl->mission_alpha = 1;
    w.set('U', true);
    w.g.step();
    EXPECT_GT(w.move_sounds(), 0) << "up on mission 1 still plays the move sound";
    EXPECT_EQ(ctl->mission_alpha, 0) << "and restarts the panel's fade-in";
}

TEST(MissionSelect, RightChoosesLeftGoesBack) {
    struct Case {
        const char* what;
        const char* presses;
        SelectMode mode;
        bool to_title;  // a fade to the title's save-file menu
        bool to_stage;  // a fade to the first stage
    } cases[] = {
        {"right on a mission opens its stages", "R", SelectMode::kStages, false, false},
        {"jump on a mission opens its stages", "J", SelectMode::kStages, false, false},
        {"left in the stage list goes back", "R L", SelectMode::kMissions, false, false},
        {"fire in the stage list goes back", "J F", SelectMode::kMissions, false, false},
        {"left in the mission list leaves", "L", SelectMode::kMissions, true, false},
        {"fire in the mission list leaves", "F", SelectMode::kMissions, true, false},
        {"EXIT chosen leaves", "D D J", SelectMode::kMissions, true, false},
        {"right on a stage starts it", "R R", SelectMode::kStages, false, true},
        {"jump on a stage starts it", "J J", SelectMode::kStages, false, true},
    };
    for (const Case& c : cases) {
        MissionsWorld w;
        w.add_stage_room(9, "rm1_1");
        // An empty save leaves only mission 1 open, so "D D" goes by way of SKILL to EXIT.
        w.choose_file("");
        MissionsControl* ctl = w.open();
        w.press(c.presses);
        EXPECT_EQ(ctl->mode, c.mode) << c.what;
        // The controller is read before the fade completes, while the screen it belongs to is
        // still the current room.
        EXPECT_EQ(ctl->exiting, c.to_title ? 1 : 0) << c.what;
        EXPECT_EQ(ctl->leavingroom, c.to_stage ? 1 : 0) << c.what;
        if (c.to_title) {
            EXPECT_EQ(w.gs().menu.skip_to_menu, game::SAVE_FILE_MENU) << c.what;
        }
        if (!c.to_stage && !c.to_title) {
            EXPECT_FALSE(w.world().any(game::kFadeOut)) << c.what;
            continue;
        }
        // Nothing acts while leaving; the fade then changes room.
        w.press("D J");
        // Long enough for either fade to finish and the room to change.
        w.g.step(30);
        if (c.to_stage) {
            EXPECT_EQ(w.world().room(), 9) << c.what;
        }
        if (c.to_title) {
            EXPECT_NE(w.world().room(), game::kMissionsRoom) << c.what;
        }
    }
}

// The move is applied before the choice, so the choice sees the new focus. Landing on SKILL is the
// exception: the focus moves there, but the same frame's jump leaves the skill at 0.
TEST(MissionSelect, AMoveAndAChoiceInOneFrameBothAct) {
    struct Case {
        const char* what;
        const char* presses;
        int want_entry;
        SelectMode mode;
        int want_stage;
        double want_skill;
    } cases[] = {
        {"down and jump open mission 2's stages", "D+J", 2, SelectMode::kStages, 1, 0},
        {"down and right in a stage list start nothing past the last stage", "J D+J", 1,
         SelectMode::kStages, 1, 0},
        {"down and jump onto SKILL do not cycle it", "D D+J", game::kSkillEntry,
         SelectMode::kMissions, 1, 0},
    };
    for (const Case& c : cases) {
        MissionsWorld w;
        w.choose_file(opening({2}));
        MissionsControl* ctl = w.open();
        w.press(c.presses);
        // A skill change would rebuild the screen. Stopping here on a mismatch keeps the checks
        // below from reading a controller that has been replaced.
        ASSERT_EQ(w.control(), ctl) << c.what << ": the screen was not built again";
        EXPECT_EQ(ctl->currMission, c.want_entry) << c.what;
        EXPECT_EQ(ctl->mode, c.mode) << c.what;
        EXPECT_EQ(ctl->submission, c.want_stage) << c.what;
        EXPECT_EQ(w.gs().opt.opt_skill, c.want_skill) << c.what;
    }
}

TEST(MissionSelect, AMoveAndAChoiceInOneFrameStartTheNewlyFocusedStage) {
    MissionsWorld w;
    w.add_stage_room(10, "rm1_2");
    // A score on stage 1 makes stage 2 reachable. Arriving in room 10, rather than in stage 1's
    // room, shows that the jump used the focus after the move.
    w.choose_file("score_101=3\n");
    MissionsControl* ctl = w.open();
    w.press("J D+J");
    EXPECT_EQ(ctl->submission, 2);
    EXPECT_EQ(ctl->leavingroom, 1);
    w.g.step(30);
    EXPECT_EQ(w.world().room(), 10);
}

TEST(MissionSelect, TheRememberedPlaceReopensSilently) {
    MissionsWorld w;
    // Mission 2 has scores on stages 1 and 2, so stage 3 is the furthest one open and the
    // remembered stage is within reach.
    w.choose_file(opening({2}) + "score_202=4\n");
    game::GameState& gs = w.gs();
    gs.stage.curr_mission = 2;
    gs.stage.curr_stage = 3;
    gs.menu.remember_mission_place = 1;
    MissionsControl* ctl = w.open();
    w.g.step();
    EXPECT_EQ(ctl->currMission, 2);
    EXPECT_EQ(ctl->mode, SelectMode::kStages);
    EXPECT_EQ(ctl->submission, 3);
    EXPECT_EQ(ctl->max_submission, 3);
    EXPECT_EQ(w.select_sounds(), 0) << "the reopening makes no sound";
    // The request is used up by one opening, so a later visit starts in the mission list.
    EXPECT_EQ(gs.menu.remember_mission_place, 0);
    // Back leads to the mission list on that mission.
    w.g.step();
    w.press("L");
    EXPECT_EQ(ctl->mode, SelectMode::kMissions);
    EXPECT_EQ(ctl->currMission, 2);
}

TEST(MissionSelect, TheUnlockAnimationRunsOnTheStepsWithInputBlocked) {
    // Drawn or not (this world draws nothing), the briefing clears a line at 24, 19, 14, 9 and 4
    // frames left, the last when the animation ends, and no input acts until then.
    MissionsWorld w;
    w.choose_file(opening({2}));
    game::GameState& gs = w.gs();
    gs.unlock_mission_animation = 2;
    // A remembered place is set as well, to show that the unlock takes precedence over it.
    gs.stage.curr_mission = 1;
    gs.stage.curr_stage = 9;
    gs.menu.remember_mission_place = 1;
    w.world().goto_room(game::kMissionsRoom);
    // One frame only, unlike open(), whose second frame would already have counted the animation
    // down.
    w.g.step();  // the opening, before any step
    MissionsControl* ctl = w.control();
    ASSERT_NE(ctl, nullptr);
    EXPECT_EQ(ctl->currMission, 2) << "the focus rests on the new mission";
    EXPECT_EQ(ctl->animatestep, game::kUnlockFrames);
    EXPECT_EQ(gs.unlock_mission_animation, -1);
    // Rows sit on both sides of a threshold: 25 frames left gives no clear line and 24 gives one,
    // then 20 still gives one and 19 gives two. They must be in falling order, because the loop
    // only steps forward.
    struct Mark {
        double left;  // frames of the animation left
        int clear;    // briefing lines shown plain
    } marks[] = {{200, 0}, {30, 0}, {25, 0}, {24, 1}, {20, 1}, {19, 2},
                 {14, 3},  {9, 4},  {5, 4},  {4, 5},  {1, 5},  {0, 6}};
    w.set('D', true);
    w.set('J', true);
    for (const Mark& m : marks) {
        while (ctl->animatestep > m.left) w.g.step();
        // Fails if the countdown skips a value or started below the first mark.
        EXPECT_EQ(ctl->animatestep, m.left);
        EXPECT_EQ(game::briefing_lines_clear(ctl->animatestep), m.clear) << m.left;
        EXPECT_EQ(ctl->currMission, 2) << m.left << ": input held all along acts on nothing";
        EXPECT_EQ(ctl->mode, SelectMode::kMissions) << m.left;
    }
    EXPECT_EQ(w.select_sounds() + w.move_sounds(), 0);
    // Afterwards a fresh press acts; the remembered place was not reopened.
    w.set('D', false);
    w.set('J', false);
    // A frame with both keys up is needed, because the keys held through the animation do not
    // count as a new press.
    w.g.step();
    w.press("J");
    EXPECT_EQ(ctl->mode, SelectMode::kStages);
    // The list opens on stage 1, not on the remembered stage 9.
    EXPECT_EQ(ctl->submission, 1);
}

TEST(MissionSelect, TheRevealLooksAreDrawnFromTheEffectsGenerator) {
    // Drawing is switched on, since the effects take their random numbers while drawing.
    MissionsWorld w(true);
    w.choose_file(opening({2}));
    w.gs().unlock_mission_animation = 2;
    w.open();
    // Both generators are copied after the opening, so only the frames that follow are measured.
    const rt::Random gameplay = w.world().random();
    const rt::Random effects = w.world().effects_random();
    w.g.step(150);  // static, flicker and scrambled lines, drawn every frame
    rt::Random untouched = gameplay, effects_before = effects;
    // Equal next numbers mean the gameplay generator has not advanced. Drawing from it during the
    // reveal would make game behaviour depend on whether frames are drawn.
    EXPECT_EQ(w.world().random().random(1), untouched.random(1))
        << "the gameplay generator was not drawn from";
    EXPECT_NE(w.world().effects_random().random(1), effects_before.random(1));
}

TEST(MissionSelect, ASkillChangeReloadsRelocksAndRebuildsOnSkill) {
    MissionsWorld w;
    game::GameState& gs = w.gs();
    // At skill 0 the first boss is beaten, so mission 2 is open; at skill 1 nothing is won.
    test::put_file(game::progress_file_name(1, 1), "[prog]\n");
    w.choose_file("score_109=3\n");
    MissionsControl* first = w.open();
    ASSERT_EQ(gs.prog.m_locked[2], 0);
    w.press("D D");
    ASSERT_EQ(first->currMission, game::kSkillEntry);
    w.press("J");
    EXPECT_EQ(gs.opt.opt_skill, 1);
    // The new skill is written to the options file as part of the change, not when the screen is
    // left.
    EXPECT_NE(test::read_file("options.ini").find("opt_skill=1"), std::string::npos)
        << test::read_file("options.ini");
    EXPECT_EQ(gs.prog.m_lev_score[1][9], -1) << "skill 1's progress is loaded";
    EXPECT_EQ(gs.prog.m_locked[2], 1) << "mission 2 locks again";
    // The screen has been rebuilt, so the controller is fetched again and the old pointer is no
    // longer read.
    MissionsControl* ctl = w.control();
    ASSERT_NE(ctl, nullptr);
    EXPECT_EQ(ctl->currMission, game::kSkillEntry) << "the focus is on SKILL";
    // The controller keeps ids of its entries, which are resolved through the world, so this finds
    // the rebuilt entry.
    auto* two = w.world().find_as<game::MissionOption>(ctl->miss[2]);
    ASSERT_NE(two, nullptr);
    EXPECT_EQ(two->locked, 1);
    EXPECT_EQ(two->subhead, gs.texts[game::TextKey::L_CLASSIFIED]);
    auto* skill = w.world().find_as<game::MissionOption>(ctl->miss[game::kSkillEntry]);
    ASSERT_NE(skill, nullptr);
    EXPECT_EQ(skill->subhead, gs.texts[game::TextKey::L_NORMAL]);
    // The total counts only the current skill's scores: none here, and 3 again once skill 0 and
    // its single score return.
    EXPECT_EQ(ctl->totStarsText, "0/270");
    // Down from SKILL, up again: mission 2 is skipped now.
    w.press("U");
    EXPECT_EQ(w.control()->currMission, 1);
    // Two more changes come back to skill 0, where mission 2 is open again.
    w.press("D J J");
    // The focus goes from mission 1 to SKILL, then the skill goes from 1 to 2 and wraps round to
    // 0.
    EXPECT_EQ(gs.opt.opt_skill, 0);
    EXPECT_EQ(gs.prog.m_locked[2], 0);
    EXPECT_EQ(w.control()->totStarsText, "3/270");
}

TEST(MissionSelect, FiveSkillChangesKeepOneOfEachController) {
    MissionsWorld w;
    w.choose_file("");
    w.open();
    w.press("D");
    // No move is needed between presses, because each rebuild puts the focus back on SKILL. The
    // skill runs 1, 2, 0, 1, 2.
    for (int i = 0; i < 5; ++i) w.press("J");
    rt::World& world = w.world();
    EXPECT_EQ(w.gs().opt.opt_skill, 2);
    EXPECT_EQ(w.control()->currMission, game::kSkillEntry);
    // Exact counts catch a rebuild that leaves old objects behind as well as one that fails to
    // create them again.
    struct Count {
        game::Kind kind;
        int want;
    } counts[] = {
        {game::kMissionsControl, 1}, {game::kMissionOption, game::kMissionEntries},
        {game::kMissionSel, 2},      {game::kSubmission, game::kStageEntries},
        {game::kOptionsDummy, 1},    {game::kJoypadController, 1},
        {game::kSfxControl, 1},
    };
    for (const Count& c : counts) EXPECT_EQ(world.count(c.kind), c.want) << c.kind;
}

TEST(MissionSelect, AStageWithoutItsRoomIsLockedToTheEyeAndChoosingItOnlySaysSo) {
    // Stages 1 and 2 are there; stage 3 (room 8, the first craft stage) is held back.
    MissionsWorld w(false, {8});
    w.choose_file("score_101=5\nscore_102=5\n");
    MissionsControl* ctl = w.open();
    w.press("J");
    ASSERT_EQ(ctl->mode, SelectMode::kStages);
    // Progress alone sets how far the focus may go, so the missing room does not shorten the list.
    ASSERT_EQ(ctl->max_submission, 3);
    auto* two = w.world().find_as<game::Submission>(ctl->submissionObj[2]);
    auto* three = w.world().find_as<game::Submission>(ctl->submissionObj[3]);
    auto* four = w.world().find_as<game::Submission>(ctl->submissionObj[4]);
    ASSERT_TRUE(two && three && four);
    // Two separate states: stage 3 is open by score but has no room, while stage 4 is locked
    // because stage 3 has no score.
    EXPECT_EQ(two->room_missing, 0);
    EXPECT_EQ(three->room_missing, 1);
    EXPECT_EQ(four->locked, 1);
    w.press("D D");
    EXPECT_EQ(ctl->submission, 3) << "the stage keeps its place in the focus rules";
    // Drops whatever was reported while opening, so the count below covers this press alone.
    w.g.messages.clear();
    w.g.step(6);  // the move sound's lockout runs out
    // Held through set() rather than press(), so the same key can stay down for the later check
    // that the message is not repeated.
    w.set('J', true);
    w.g.step();
    EXPECT_EQ(w.select_sounds(), 0) << "no sound";
    EXPECT_FALSE(w.world().any(game::kFadeOut)) << "no fade";
    EXPECT_EQ(ctl->leavingroom, 0);
    ASSERT_EQ(w.g.messages.size(), 1u);
    const std::string& msg = w.g.messages.back();
    for (const char* part : {"mission 1", "stage 3", "room 8"})
        EXPECT_NE(msg.find(part), std::string::npos) << msg;
    w.g.step(10);
    EXPECT_EQ(w.g.messages.size(), 1u) << "the press is taken: holding it says nothing more";
    w.set('J', false);
    w.g.step();
    // Goes up to stage 2 and starts it, which also shows that the refusal did not leave the screen
    // blocked.
    w.press("U J");
    EXPECT_EQ(ctl->leavingroom, 1) << "a stage with its room still starts";
}

}  // namespace
