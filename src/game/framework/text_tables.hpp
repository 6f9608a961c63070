// The longer texts of each language, read from the language files beside the interface texts:
// the intro story, the end story, the mission names, briefings and boss names, the start,
// game-over and clear messages of the stage popups, the senders' names and places, the skill
// help of mission select, the key and button names and the banner of a room outside the campaign.
//
// The screens never read the tables directly: each calls its filler at the moment it needs the
// lines, and the filler copies the lines of the language in force (2 Welsh, any other value
// English) into the caller's arrays and counters, so a language change shows at the next use.
//
// Every table has a fixed number of entries and layout per language, checked at load with the
// characters, lengths and pixel widths of the place each line is drawn in; every problem is
// reported as "FILE: TABLE: INDEX: REASON". A Welsh entry that is missing (or not a string)
// shows the English one, an English one is empty, and every table keeps its full count.
#pragma once

#include <array>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/framework/key_names.hpp"
#include "game/framework/missions.hpp"

namespace game {

struct GameState;

// One mission's texts: its name (capitals), six briefing lines, its boss's title (capitals).
struct MissionText {
    std::string name;
    std::array<std::string, kBriefingLines> briefing{};
    std::string boss;
};

// The tables of one language as the fillers copy them, every table at its full count.
struct TextTables {
    std::vector<std::string> story, end_story;
    std::array<MissionText, kMissionCount> missions{};
    std::vector<std::string> start_messages, fail_messages, clear_messages, locations;
    // The popup senders' names, in the forms SenderForms tells; the special senders are
    // English only (empty in Welsh).
    std::vector<std::string> sender_names, special_senders;
    std::vector<std::string> skill_help;
    std::array<std::string, kNamedKeyCount> key_names{};
    std::array<std::string, kNamedButtonCount> button_names{};
    std::string unknown_stage;  // the banner's stage text in a room no mission lists
};

// How many sender names of each form a language gives. A sender name is one of:
// - a given name: capitals (the accented ones the fonts draw among them), a hyphen only between
//   letters, at most 10 characters;
// - a given name ending in "*", shown without an initial;
// - a handle: a given name framed by the same icon cell on both sides, at most 10 characters
//   with its icons;
// and, among the special senders only:
// - a handle ending in "*";
// - a given name with its own place, "NAME@PLACE", or with its own initial as well,
//   "NAME.X@PLACE", either followed by "|" and the sender's own message (a start message);
// - a plain given name.
// The popup adds to a name without "." "*" and "@" an initial, to one without "@" a place, and
// takes out the "*".
struct SenderForms {
    int given, starred, handles;                                             // the name list
    int special_handles, placed, own_messages, own_initials, special_given;  // special senders
    int names() const { return given + starred + handles; }
    int specials() const { return special_handles + placed + special_given; }
};

// The fixed form of a language's tables: counts, layout, limits (characters) and the fonts the
// screens draw them with.
struct TableShape {
    int story_count, story_empty, story_last_empty, story_max;
    int end_count, end_icon_line, end_max;
    bool end_mixed_case;  // the end story's lines in mixed case (else capitals)
    int name_max;
    bool names_small;  // mission names in the small proportional font (else 8 by 8)
    int briefing_max;
    bool briefing_mixed_case;
    std::array<std::array<bool, kBriefingLines>, kMissionCount> briefing_empty;
    int boss_max;
    int start_count, start_max, fail_count, fail_max, clear_count, clear_max;
    int location_count, location_max;
    SenderForms senders;
    std::array<int, 4> skill_lines;  // description lines under each skill heading and the note
    int skill_help_count;
};
const TableShape& table_shape(double language);

// The tables of a language file as read: an entry is missing where the file gives no usable one.
using TableEntries = std::vector<std::optional<std::string>>;
struct ReadTables {
    TableEntries story, end_story;
    std::array<std::optional<std::string>, kMissionCount> names{}, bosses{};
    std::array<std::array<std::optional<std::string>, kBriefingLines>, kMissionCount> briefings{};
    TableEntries start_messages, fail_messages, clear_messages, locations, skill_help;
    TableEntries sender_names, special_senders;
    std::array<std::optional<std::string>, kNamedKeyCount> key_names{};
    std::array<std::optional<std::string>, kNamedButtonCount> button_names{};
    std::optional<std::string> unknown_stage;
};

// Reads the tables of a parsed language file of `language` (its shape), reporting under `file`
// every entry that is missing, of the wrong kind, holds a character without a cell where it is
// drawn, is over its length or pixel width, or breaks its table's layout.
ReadTables read_tables(std::string_view file, const nlohmann::json& j, double language,
                       std::vector<std::string>& problems);

// The interface texts of the same language that the tables are drawn beside.
struct TableKeys {
    std::array<std::string, 3> skills;  // the skill option's names, skill 0 to 2
    std::string mission;                // the banner's word before the stage
};

// The tables of a language from its file and the English one (`welsh` null for English), gaps
// filled from English (a message or place from the English list, taken round its own count).
// Then checks, under `file`, what depends on the interface texts (`keys`): the skill headings
// name the skills as the skill option does, the boss line fits beside the skill name in the
// popup, the banner outside the campaign fits the screen.
TextTables merge_tables(std::string_view file, const ReadTables& english, const ReadTables* welsh,
                        const TableKeys& keys, std::vector<std::string>& problems);

// --- Fillers ------------------------------------------------------------------------------
// Each copies the lines of `opt_language`'s tables into its caller's array from the caller's
// counter (or from 0 where noted), growing the array where it is short and never shrinking it,
// and leaves the counter at the number of entries written.

// The intro story from `l` on; `line` becomes `l` - 1 (the last, blank entry is not shown).
void set_story(const GameState& gs, std::vector<std::string>& lines, int& l, int& line);
// The end story from `l` on; `noconvert` is the index of the icon line, which stays as written
// while the screen turns every other line into capitals.
void set_end_story(const GameState& gs, std::vector<std::string>& lines, int& l, int& noconvert);
// The mission names, briefings (lines 1 to 6) and boss titles into the mission table, and
// whether mission select draws the names in the small font. Run by missions_init.
void set_mission_text(GameState& gs);
// The popup's messages, from 0: start, game-over and clear.
void set_messages_goodluck(const GameState& gs, std::vector<std::string>& msg, int& m);
void set_messages_fail(const GameState& gs, std::vector<std::string>& msg, int& m);
void set_messages_clear(const GameState& gs, std::vector<std::string>& msg, int& m);
// The senders' places, from 0.
void set_emailaddresses(const GameState& gs, std::vector<std::string>& locn, int& l);
// The senders' names, from 0: the name list, then (in English) the special senders.
void set_sender_names(const GameState& gs, std::vector<std::string>& name, int& n);
// The skill help into `text_skills`, counted in `text_skills_c`; the heading of the skill in
// force (`opt_skill` 0, 1 or 2) ends in " ]", the skill marker.
void mission_skill_desc_set(GameState& gs);

}  // namespace game
