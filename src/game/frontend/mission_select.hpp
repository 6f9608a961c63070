// Mission select: the hub between the title and the stages, in the room rm_missions. A list of
// eight entries on the left (missions 1 to 6, SKILL, EXIT) and a framed panel on the right: a
// focused mission's picture, briefing, stars and caught spy bots, or the skill help while SKILL
// is focused. Choosing a mission moves the focus into its stage list; choosing a stage fades to
// its room; choosing SKILL cycles the skill, reloads that skill's progress and builds the screen
// again with the focus on SKILL; EXIT, or back in the mission list, fades to the title's
// save-file menu. A mission opened by the last stage clear is revealed by an unlock animation.
//
// The controller `missions_control` owns the entries (`mission_option`, `submission`), the two
// selectors (`mission_sel`) and its option holder (`options_dummy`), and removes them when it
// goes. Input is read as held; each move and each choice needs every control let go since the
// last one (no repeat).
//
// A stage whose room is not loaded is drawn as a locked stage and keeps its place in the focus
// rules; choosing it does nothing but name the mission, stage and missing room on standard
// error.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "runtime/instance.hpp"
#include "runtime/kind.hpp"
#include "runtime/types.hpp"
#include "runtime/world.hpp"

namespace game {

// Entries of the mission list: missions 1 to 6, then SKILL and EXIT.
constexpr int kSkillEntry = 7;
constexpr int kExitEntry = 8;
constexpr int kMissionEntries = 8;
// Stage entries of a stage list.
constexpr int kStageEntries = 9;
// Frames of the unlock animation.
constexpr double kUnlockFrames = 200;
// The frame cells that draw_box stretches into a frame.
constexpr rt::SpriteId kSprDrawBox = 705;
inline constexpr const char* kSprMissionLine = "spr_mission_select_black_line";
inline constexpr const char* kSprMissionThumbs = "spr_mission_thumbs";
inline constexpr const char* kSprMissionFuzz = "spr_mission_thumbs_fuzz";
inline constexpr const char* kSprMissionFuzz2 = "spr_mission_thumbs_fuzz2";
inline constexpr const char* kSprMissionStar = "spr_mission_star";
inline constexpr const char* kSprMissionSnitch = "spr_mission_snitch";

// Which list has the focus.
enum class SelectMode { kMissions, kStages };

// An entry of the mission list. Drawn by its own draw; the controller sets every field.
class MissionOption : public rt::Instance {
  public:
    int missionNo = -1;  // 1 to 6; -1 for SKILL and EXIT
    std::string text, subhead;
    int locked = 0;
    int show_stars = 0;  // the SKILL entry shows the star total
    rt::Handle owner = rt::kNoone;
    void on_draw() override;
};

// A selector: the mission list's (a frame round the entry and a pointer) or the stage list's
// (a pointer). Each begin step it glides halfway to its target row.
class MissionSel : public rt::Instance {
  public:
    double ty = 0;  // the y it glides to
    int missionNo = 1, submission = 1;
    int drawBox = 0, drawPointer = 0;
    rt::Handle owner = rt::kNoone;
    void on_begin_step() override;
    void on_draw() override;
};

// A stage entry: its label, and either the stage's stars and spy bot or, locked, the word for
// locked in red.
class Submission : public rt::Instance {
  public:
    int subMissionNo = 1;
    int currMission = 1;
    int locked = 0;
    int room_missing = 0;  // the stage's room is not loaded: drawn as locked, label in red
    rt::Handle owner = rt::kNoone;
    void on_draw() override;
};

class MissionsControl : public rt::Instance {
  public:
    std::array<rt::Handle, kMissionEntries + 1> miss{};  // 1-based
    rt::Handle selObj = rt::kNoone, selSubObj = rt::kNoone;
    std::array<rt::Handle, kStageEntries + 1> submissionObj{};  // 1-based
    rt::Handle myOpts = rt::kNoone;
    SelectMode mode = SelectMode::kMissions;
    int currMission = 1;  // the focused entry of the mission list, 1 to 8
    int submission = 1;   // the focused stage
    int max_submission = 0;
    // Set after every move and every change of list, and from the start; cleared on a frame
    // without input. Moves and choices act only while it is clear.
    int hold = 1;
    int exiting = 0, leavingroom = 0;     // a fade to another room has begun: no more input
    int animate = -1;                     // the mission being revealed, -1 for none
    double animatestep = 0;               // frames of the unlock animation still to run
    std::array<std::string, 7> randText;  // the scrambled briefing lines, 1-based
    int self_init = 0;                    // the remembered mission whose stage list opens by itself
    int self_init_sel = 1;                // 0 while an unlock animation is due
    double mission_offy = 0;              // y of the first entry
    // What the entries and the panel read.
    int draw_mission_info = 0;  // the focused list's selector has arrived
    double nodraw = 0;          // frames the panel's contents and the stage entries stay hidden
    double mission_alpha = 1;   // opacity of the panel's contents
    std::string totStarsText, t_skill_text;

    // The opening: the per-room set-up, achievements, progress saved, the mission table, then
    // the entries, the selectors and the focus (a remembered place, SKILL after a skill
    // change, or a mission being revealed).
    void on_create() override;
    void on_step() override;
    void on_draw() override;
    // Removes the entries, the selectors and the option holder.
    void on_destroy() override;
};

// The y of mission entry `i` (1 to 8) and of stage entry `i` (1 to 9).
double mission_entry_y(const MissionsControl& c, int i);
double stage_entry_y(const MissionsControl& c, int i);

// How many briefing lines show plain (the rest scrambled) with `a` frames of the unlock
// animation left: none while 30 or more are left, then one more every 5 frames, all six at 0.
int briefing_lines_clear(double a);

// A nine-slice frame of w by h cells of 8 pixels from frames 0 to 5 of `sprite` (corners top-left,
// top-right, bottom-left, bottom-right, then the horizontal and the vertical edge), filled black;
// (8w + 16) by (8h + 16) pixels with its top-left at (x, y).
void draw_box(rt::World& world, double x, double y, double w, double h, rt::SpriteId sprite);

// Destroys every entry, selector and option holder of mission select and makes a new controller.
void mission_room_rebuild(rt::World& world);

// `missions_control`, `mission_option`, `mission_sel`, `submission`.
void register_mission_select_kinds(rt::KindRegistry& kinds);

}  // namespace game
