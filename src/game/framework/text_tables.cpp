/*
 * Turns a language's parsed JSON into the text tables the game draws from, and reports each
 * departure from the expected form as a line in a shared problem list. Control runs in three
 * stages: read_tables reads and checks one language into optional entries, merge_tables fills the
 * holes from English and makes the checks that need the finished texts, and the set functions copy
 * the tables of the current language into the game's arrays. A text that breaks a rule is reported
 * but still kept; an entry that is absent or of the wrong type stays unset until the merge. The
 * two TableShape constants hold the counts and limits that the stages share, so an index taken
 * from a shape is valid in the tables built with it.
 */
#include "game/framework/text_tables.hpp"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <nlohmann/json.hpp>

#include "game/framework/state.hpp"
#include "game/framework/text.hpp"

namespace game {

namespace {

// The language option is a double and is compared for equality, so a value other than exactly 2
// gets the English shape.
constexpr double kLanguageWelshValue = 2;

// Where the screens draw the tables, in pixels of the 360 by 202 screen.
constexpr int kScreenWidth = 360;
constexpr int kGlyph8 = 8;              // the 8 by 8 font's advance
constexpr int kBannerGlyph = 16;        // the stage banner's double-size advance
constexpr int kBannerX = 4;             // the banner's first character
constexpr int kPanelTextX = 170;        // briefing and skill help, in the mission panel
// From x 170 this leaves 180 pixels for a panel text.
constexpr int kPanelTextRight = 350;    // their last ink column (the mission picture's right)
constexpr int kMissionNameWidth = 132;  // a mission name under its entry in the list
constexpr int kPopupBand = 300;         // the popup's band
constexpr int kPopupLineX = 3;          // a left line's start, and the margin a right line keeps
// With kPopupLineX this leaves 300 - 6 - 3 = 291 pixels for one popup line.
constexpr int kPopupRight = 6;          // a right line's end before the band's end
// 34 characters at 8 pixels are 272, under the 291 of the band, so only a line long enough for the
// small font can turn out too wide.
constexpr int kPopupFixedMax = 34;      // characters up to which a popup line is 8 by 8
constexpr int kSenderNameMax = 10;      // characters of the longest sender name
// The A holds the place of a one-letter initial, so the join counts as three characters when a
// location's room is measured.
constexpr const char* kSenderJoin = ".A@";  // initial and at-sign between name and place
constexpr int kKeyNameMax = 18;             // characters of a key or button name
constexpr int kSkillCount = 3;

// The accented capitals the fonts draw.
constexpr std::u32string_view kAccentedCapitals = U"ÎÊÔÂÏÌÒ";
// Icon cells the tables may hold, by table.
constexpr std::string_view kMessageIcons = "efghino";
constexpr std::string_view kBossIcons = "t";
constexpr std::string_view kEndStoryIconLine = "fff";
// The style codes of the skill help: title or note, then skill 0, 1 and 2.
constexpr char kSkillTitle = '~';
// The index is the skill number. skill_entry_fits and mission_skill_desc_set both rely on that
// order.
constexpr char kSkillCodes[kSkillCount] = {'!', '#', ':'};
// mission_skill_desc_set appends this to the heading of the chosen skill, and read_tables adds it
// to each skill heading before measuring.
constexpr std::string_view kSkillMarker = " ]";
// This character lies outside the range 39 to 95 that check_cells accepts, so a table that may
// hold it has to pass it as an extra.
constexpr char kLocationJoiner = '}';
// Sender names: the icon cells a handle may be framed by (each draws in both popup fonts), and
// the markers the popup reads in a name.
constexpr std::string_view kHandleIcons = "efghijklno";
constexpr char kNoInitialMark = '*';
constexpr char kInitialMark = '.';
constexpr char kPlaceMark = '@';
// Like the joiner, this mark is outside the range check_cells accepts, while the star, the dot and
// the at-sign are inside it.
constexpr char kOwnMessageMark = '|';
// The first three forms belong to sender_names. The special list is made of 4 handles, 17 placed
// names and 1 given name, 22 in all; own_messages and own_initials count features of the placed
// names and add no entries.
constexpr SenderForms kEnglishSenders{.given = 371,
                                      .starred = 10,
                                      .handles = 2,
                                      .special_handles = 4,
                                      .placed = 17,
                                      .own_messages = 12,
                                      .own_initials = 3,
                                      .special_given = 1};
// The zeros mean that no special list is expected, and read_tables reports one if the file has it.
constexpr SenderForms kWelshSenders{.given = 371,
                                    .starred = 10,
                                    .handles = 2,
                                    .special_handles = 0,
                                    .placed = 0,
                                    .own_messages = 0,
                                    .own_initials = 0,
                                    .special_given = 0};

// Briefing lines left empty, by mission and line.
constexpr std::array<std::array<bool, kBriefingLines>, kMissionCount> kEnglishBriefingGaps{{
    {false, false, false, false, true, false},
    {false, false, false, false, true, false},
    {false, false, false, false, true, false},
    {false, false, false, false, false, true},
    {false, false, false, false, false, false},
    {false, false, false, false, false, false},
}};
// This differs from the English gaps in one place: the sixth line of mission 5 is empty here too.
constexpr std::array<std::array<bool, kBriefingLines>, kMissionCount> kWelshBriefingGaps{{
    {false, false, false, false, true, false},
    {false, false, false, false, true, false},
    {false, false, false, false, true, false},
    {false, false, false, false, false, true},
    {false, false, false, false, false, true},
    {false, false, false, false, false, false},
}};

constexpr TableShape kEnglishShape{
    .story_count = 37,
    .story_empty = 15,
    .story_last_empty = 6,
    .story_max = 33,
    .end_count = 50,
    .end_icon_line = 37,
    .end_max = 33,
    .end_mixed_case = true,
    .name_max = 16,
    .names_small = false,
    .briefing_max = 27,
    .briefing_mixed_case = true,
    .briefing_empty = kEnglishBriefingGaps,
    .boss_max = 18,
    .start_count = 48,
    .start_max = 19,
    .fail_count = 29,
    .fail_max = 24,
    .clear_count = 33,
    .clear_max = 18,
    .location_count = 22,
    .location_max = 20,
    .senders = kEnglishSenders,
    .skill_lines = {3, 2, 3, 3},
    .skill_help_count = 20,
};
// One description line fewer under skill 0 gives 19 skill-help entries. The message counts differ
// from the English ones, which is why merge_tables wraps the index when it borrows an English
// message.
constexpr TableShape kWelshShape{
    .story_count = 37,
    .story_empty = 15,
    .story_last_empty = 6,
    .story_max = 38,
    .end_count = 48,
    .end_icon_line = 35,
    .end_max = 35,
    .end_mixed_case = false,
    .name_max = 19,
    .names_small = true,
    .briefing_max = 28,
    .briefing_mixed_case = false,
    .briefing_empty = kWelshBriefingGaps,
    .boss_max = 18,
    .start_count = 73,
    .start_max = 38,
    .fail_count = 61,
    .fail_max = 29,
    .clear_count = 31,
    .clear_max = 25,
    .location_count = 22,
    .location_max = 21,
    .senders = kWelshSenders,
    .skill_lines = {2, 2, 3, 3},
    .skill_help_count = 19,
};
// Entries of the end story after its icon line: two empty, the closing remark, nine empty.
constexpr int kEndAfterIcon = 12;
// Counted from the icon line: entry 37 + 3 = 40 in English and 35 + 3 = 38 in Welsh.
constexpr int kEndClosingAfterIcon = 3;
constexpr int kEndLeadingEmpty = 2;

bool welsh(double language) {
    return language == kLanguageWelshValue;
}

// The index "-" stands for the table as a whole. Entries of plain lists are numbered from 0,
// missions and briefing lines from 1, and key names go by their id.
void add(std::vector<std::string>& problems, std::string_view file, std::string_view table,
         const std::string& index, const std::string& reason) {
    problems.push_back(std::string(file) + ": " + std::string(table) + ": " + index + ": " +
                       reason);
}

// Printable ASCII comes back in quotes. Other characters come back as themselves with their code,
// since they can be hard to tell apart by eye; U+00E9 gives "é (U+00E9)".
std::string show_char(char32_t c) {
    if (c >= 32 && c < 127) return std::string("'") + static_cast<char>(c) + "'";
    char buf[16];
    std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(c));
    return utf8_text(std::u32string(1, c)) + " (" + buf + ")";
}

// Width in pixels of a text in the small proportional font, up to its last ink column.
int small_width(std::string_view text) {
    // The width table is built on the first call and kept for the later ones.
    static const SmallFontWidths widths = small_font_widths();
    const TextLayout l = layout_text_7(0, 0, text, kAlignLeft, widths, TextStyle{});
    // The layout starts at x 0, so the pen's end is the advance of the whole text. One is taken
    // off to reach the last ink column, and the clamp keeps a pen that has not moved at 0 instead
    // of -1.
    return std::max(0, static_cast<int>(l.pen_end) - 1);
}

// Width in pixels of a popup line: 8 px a character up to 34 characters, else the small font.
int popup_width(std::string_view text) {
    // The font changes with the length, so the width does not grow evenly: 34 characters are 272
    // pixels, and from 35 on the small font's own widths count.
    const int n = text_length(text);
    return n > kPopupFixedMax ? small_width(text) : n * kGlyph8;
}

// How a table's text may be written: mixed case (the screen turns it into capitals), capitals
// with a few icon cells, or a name in the full font.
struct CellRule {
    bool mixed_case = false;
    // Both sets are views that own nothing. The rules here are built on constants and literals,
    // which outlive them; a temporary string would leave a dangling view.
    std::string_view icons;
    std::string_view extra;  // further characters with a cell where this text is drawn
    bool full_font = false;
};

// The problems of each character of a text under its rule, once per character.
void check_cells(const std::string& text, const CellRule& rule,
                 const std::function<void(const std::string&)>& report) {
    // A mixed-case text is judged by what the screen will show, so its lower-case letters are no
    // problem and cannot be taken for icon cells.
    const std::string shown = rule.mixed_case ? to_capitals(text) : text;
    std::u32string seen;
    for (char32_t c : utf8_chars(shown)) {
        // A character that occurs five times in a text is reported once.
        if (seen.find(c) != std::u32string::npos) continue;
        seen += c;
        if (c == U' ') continue;
        // The test below 128 has to come before the cast. Cut down to one byte, U+0165 would
        // become 0x65, the letter e, and pass as an icon.
        if (c < 128 && rule.extra.find(static_cast<char>(c)) != std::string_view::npos) continue;
        if (c < 128 && rule.icons.find(static_cast<char>(c)) != std::string_view::npos) continue;
        if (kAccentedCapitals.find(c) != std::u32string_view::npos) continue;
        // The capital fonts are taken to cover codes 39 to 95, which hold the digits, the capitals
        // and some punctuation. The style codes "!", "#" and "~" fall outside, so read_tables
        // strips them from the skill help before it gets here.
        if (rule.full_font ? full_font_draws_itself(c) : (c >= 39 && c <= 95)) continue;
        // A lower-case letter has its own message because it does have a cell, just not the one a
        // translator would expect.
        if (c >= U'a' && c <= U'z')
            report("lower-case " + show_char(c) + " draws an icon, not a letter");
        else
            report(show_char(c) + " has no cell in the font that draws it");
    }
}

// Reads a list member: its entries up to `count`, each a string or reported as missing.
TableEntries read_list(std::string_view file, const nlohmann::json& j, const char* table, int count,
                       std::vector<std::string>& problems) {
    // The result has exactly count entries whatever the file holds, so callers may index it with
    // numbers from the shape without looking at the file's length.
    TableEntries out(static_cast<size_t>(count));
    // contains comes first because operator[] on a const json object must not be given an absent
    // key. It also answers false when j is not an object at all.
    if (!j.contains(table) || !j[table].is_array()) {
        add(problems, file, table, "-", "no list of entries; none read");
        return out;
    }
    const nlohmann::json& list = j[table];
    const int n = static_cast<int>(list.size());
    // Surplus entries give one problem for the whole list: 40 entries where 37 are expected report
    // the last 3 as left out, and the loop below stops at 37.
    if (n > count)
        add(problems, file, table, "-",
            std::to_string(n) + " entries, not " + std::to_string(count) + "; the last " +
                std::to_string(n - count) + " left out");
    for (int i = 0; i < count; ++i) {
        if (i >= n) {
            // The entry stays unset, which merge_tables takes as the sign to use English. A string
            // that is present but empty is a value and is not replaced.
            add(problems, file, table, std::to_string(i), "missing");
        } else if (!list[static_cast<size_t>(i)].is_string()) {
            add(problems, file, table, std::to_string(i),
                std::string("a ") + list[static_cast<size_t>(i)].type_name() + ", not a string");
        } else {
            out[static_cast<size_t>(i)] = list[static_cast<size_t>(i)].get<std::string>();
        }
    }
    return out;
}

// Checks every present entry's characters and length, and its pixel width where `width`
// measures it against `room`.
void check_entries(std::string_view file, const char* table, const TableEntries& entries,
                   const CellRule& rule, int max_chars, std::vector<std::string>& problems,
                   const std::function<int(const std::string&)>& width = nullptr, int room = 0,
                   const char* where = "") {
    for (size_t i = 0; i < entries.size(); ++i) {
        // read_list has already reported an unset entry.
        if (!entries[i]) continue;
        const std::string& text = *entries[i];
        const std::string index = std::to_string(i);
        // The checks do not stop at the first fault, so one entry can give a problem for its
        // characters, its length and its width in one run.
        check_cells(text, rule,
                    [&](const std::string& why) { add(problems, file, table, index, why); });
        const int n = text_length(text);
        if (n > max_chars)
            add(problems, file, table, index,
                std::to_string(n) + " characters, over " + std::to_string(max_chars));
        // An empty function means that the table has no width limit of its own.
        if (width) {
            const int px = width(text);
            // A text that fills the room exactly still fits.
            if (px > room)
                add(problems, file, table, index,
                    std::to_string(px) + " px, over the " + std::to_string(room) + " px of " +
                        where);
        }
    }
}

// is_empty and is_filled are not opposites: an unset entry is neither. That keeps one gap in the
// file from also being reported as a wrongly filled or wrongly empty entry.
bool is_empty(const std::optional<std::string>& e) {
    return e && e->empty();
}
bool is_filled(const std::optional<std::string>& e) {
    return e && !e->empty();
}

void check_story(std::string_view file, const TableShape& shape, const TableEntries& story,
                 std::vector<std::string>& problems) {
    // An unset entry is not counted as empty, so leaving out one of the 15 empty entries gives a
    // count of 14 as well as the report from read_list.
    int empties = 0;
    for (const auto& e : story) empties += is_empty(e) ? 1 : 0;
    if (empties != shape.story_empty)
        add(problems, file, "story", "-",
            std::to_string(empties) + " empty entries, not " + std::to_string(shape.story_empty));
    // With 37 entries of which the last 6 are empty, this walks indices 31 to 36.
    for (int i = shape.story_count - shape.story_last_empty; i < shape.story_count; ++i)
        if (is_filled(story[static_cast<size_t>(i)]))
            add(problems, file, "story", std::to_string(i),
                "must be empty (the last " + std::to_string(shape.story_last_empty) + " are)");
}

void check_end_story(std::string_view file, const TableShape& shape, const TableEntries& end,
                     std::vector<std::string>& problems) {
    // Entries that are unset pass here, because is_filled is false for them.
    auto must_be_empty = [&](int i, const char* why) {
        if (is_filled(end[static_cast<size_t>(i)]))
            add(problems, file, "end_story", std::to_string(i),
                std::string("must be empty ") + why);
    };
    for (int i = 0; i < kEndLeadingEmpty; ++i) must_be_empty(i, "(the story opens with two)");
    const int icon = shape.end_icon_line;
    const auto& line = end[static_cast<size_t>(icon)];
    // The comparison is exact, without turning the text into capitals. set_end_story hands the
    // screen this index as the line not to convert.
    if (line && *line != kEndStoryIconLine)
        add(problems, file, "end_story", std::to_string(icon),
            "must be the icon line \"fff\" (the line the screen leaves as written)");
    for (int k = 1; k < kEndAfterIcon; ++k) {
        // In English k = 1 and 2 give entries 38 and 39, which must be empty, and k = 3 gives
        // entry 40, the remark.
        const int i = icon + k;
        // Keeps the index inside the table if a shape ends soon after its icon line.
        if (i >= shape.end_count) break;
        if (k == kEndClosingAfterIcon) {
            const auto& closing = end[static_cast<size_t>(i)];
            // The size test runs first because front and back are undefined on an empty string.
            if (closing &&
                (closing->size() < 2 || closing->front() != '(' || closing->back() != ')'))
                add(problems, file, "end_story", std::to_string(i),
                    "must be the closing remark in parentheses");
        } else {
            must_be_empty(i, "(after the icon line)");
        }
    }
}

// What each skill-help entry must be, in order.
enum class SkillEntry { kTitle, kGap, kHeading0, kHeading1, kHeading2, kNote, kLine };
// Builds the expected sequence from the line counts of the shape, so that entry i of the help can
// be compared with order[i]. The three headings must stay next to each other in the enum and in
// skill order, since other functions subtract kHeading0 to get a skill number.
std::vector<SkillEntry> skill_help_order(const TableShape& shape) {
    std::vector<SkillEntry> order{SkillEntry::kTitle, SkillEntry::kGap};
    const SkillEntry heads[] = {SkillEntry::kHeading0, SkillEntry::kHeading1, SkillEntry::kHeading2,
                                SkillEntry::kNote};
    for (int h = 0; h < 4; ++h) {
        // The first heading needs no gap of its own; the one after the title already precedes it.
        if (h > 0) order.push_back(SkillEntry::kGap);
        order.push_back(heads[h]);
        for (int i = 0; i < shape.skill_lines[static_cast<size_t>(h)]; ++i)
            order.push_back(SkillEntry::kLine);
    }
    return order;
}

const char* skill_entry_name(SkillEntry e) {
    switch (e) {
        case SkillEntry::kTitle:
            return "the title (\"~\" first)";
        case SkillEntry::kGap:
            return "a gap (empty)";
        case SkillEntry::kHeading0:
            return "skill 0's heading (\"!\" first)";
        case SkillEntry::kHeading1:
            return "skill 1's heading (\"#\" first)";
        case SkillEntry::kHeading2:
            return "skill 2's heading (\":\" first)";
        case SkillEntry::kNote:
            return "the note's heading (\"~\" first)";
        case SkillEntry::kLine:
            return "a description line (no style code)";
    }
    // Reached only by a value outside the enum; each enumerator returns above.
    return "";
}

bool is_style_code(char c) {
    return c == kSkillTitle || c == kSkillCodes[0] || c == kSkillCodes[1] || c == kSkillCodes[2];
}

bool skill_entry_fits(SkillEntry e, const std::string& text) {
    switch (e) {
        case SkillEntry::kGap:
            return text.empty();
        case SkillEntry::kTitle:
        case SkillEntry::kNote:
            // A style code alone is not enough, there must be text after it.
            return text.size() > 1 && text[0] == kSkillTitle;
        case SkillEntry::kHeading0:
        case SkillEntry::kHeading1:
        case SkillEntry::kHeading2:
            // The distance from kHeading0 picks the code: for kHeading1 it is 1, so the entry must
            // begin with "#".
            return text.size() > 1 &&
                   text[0] ==
                       kSkillCodes[static_cast<int>(e) - static_cast<int>(SkillEntry::kHeading0)];
        case SkillEntry::kLine:
            // A line that began with a style code would be taken for a heading, and that first
            // character would be stripped as a code by skill_text.
            return !text.empty() && !is_style_code(text[0]);
    }
    return false;
}

// A skill-help entry as drawn: without its style code.
std::string skill_text(const std::string& e) {
    // Only the first character goes, so a code character further on stays part of the text.
    return !e.empty() && is_style_code(e[0]) ? e.substr(1) : e;
}

// Copies a table into a caller's array from index `at`, growing the array where it is short.
void copy_lines(const std::vector<std::string>& from, std::vector<std::string>& to, int& at) {
    // The index is left one past the last line written, which lets one call continue where another
    // ended and gives callers that start from 0 the number of lines. Elements beyond the copied
    // lines keep what they held, so the index marks the end of the new text, not the array's size.
    for (const std::string& line : from) {
        // This sits inside the loop, so an empty table leaves the caller's index as it was, even a
        // negative one.
        if (at < 0) at = 0;
        if (static_cast<size_t>(at) >= to.size()) to.resize(static_cast<size_t>(at) + 1);
        to[static_cast<size_t>(at)] = line;
        ++at;
    }
}

// --- Sender names -------------------------------------------------------------------------

// A given name: capitals (accented ones too), a hyphen only between two letters.
bool is_given_name(std::string_view text) {
    // Decoding first makes an accented capital one character; byte by byte it would be refused.
    const std::u32string cs = utf8_chars(text);
    if (cs.empty()) return false;
    for (size_t i = 0; i < cs.size(); ++i) {
        const char32_t c = cs[i];
        if (c == U'-') {
            // Checking the next character is enough to refuse doubled hyphens: "A-B" passes, while
            // "-AB", "AB-" and "A--B" do not.
            if (i == 0 || i + 1 == cs.size() || cs[i + 1] == U'-') return false;
        } else if (!(c >= U'A' && c <= U'Z') &&
                   kAccentedCapitals.find(c) == std::u32string_view::npos) {
            return false;
        }
    }
    return true;
}

// A handle: a given name between two of the same icon cell.
bool is_handle(std::string_view text) {
    // Three bytes are the least that leave a name between the icons. Comparing single bytes works
    // because the icon cells are ASCII, which never occurs inside a longer UTF-8 sequence. "gABg"
    // is a handle, "gABh" is not.
    return text.size() >= 3 && text.front() == text.back() &&
           kHandleIcons.find(text.front()) != std::string_view::npos &&
           is_given_name(text.substr(1, text.size() - 2));
}

// A place of a special sender: capitals, digits and the joiners, no marker, no space.
bool is_place(std::string_view text) {
    if (text.empty()) return false;
    // This goes byte by byte, so an accented capital is refused here although a given name may
    // have one.
    for (char c : text)
        if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == kLocationJoiner))
            return false;
    return true;
}

// kGiven fits both lists. kStarred and kHandle are taken in the ordinary list only, kStarredHandle
// and kPlaced in the special one only; check_senders applies this.
enum class SenderForm { kGiven, kStarred, kHandle, kStarredHandle, kPlaced, kBroken };

// A sender name taken apart by its markers.
struct SenderParts {
    // Starting as broken lets sender_parts return early at any fault, and the entry is then
    // refused.
    SenderForm form = SenderForm::kBroken;
    std::string name;     // before any marker, as the line shows it
    std::string shown;    // the sender line the entry shows by itself ("NAME.X@PLACE"), or empty
    std::string message;  // after "|"
    bool own_initial = false, own_message = false;
};

// Takes the entry apart from the right: first the message after the bar, then the place after the
// at-sign, then the initial. "ANN.B@ROOM}1|HELLO" gives the message HELLO, the place ROOM}1, the
// initial ".B", the name ANN and the shown line "ANN.B@ROOM}1".
SenderParts sender_parts(const std::string& entry) {
    SenderParts p;
    std::string head = entry;
    const size_t bar = entry.find(kOwnMessageMark);
    if (bar != std::string::npos) {
        p.own_message = true;
        p.message = entry.substr(bar + 1);
        head = entry.substr(0, bar);
        // The cut is at the first bar, so a second bar ends up in the message and is refused here
        // along with the other markers.
        if (p.message.empty() || p.message.find_first_of("*.@|") != std::string::npos) return p;
    }
    const size_t at = head.find(kPlaceMark);
    if (at != std::string::npos) {
        const std::string place = head.substr(at + 1);
        std::string name = head.substr(0, at);
        std::string initial;
        // An initial is exactly a dot and one byte at the end of the name. An accented initial
        // takes two bytes, so the dot is not found here and then makes is_given_name fail.
        if (name.size() >= 2 && name[name.size() - 2] == kInitialMark) {
            initial = name.substr(name.size() - 2);
            p.own_initial = true;
            // Without the dot and the letter, name is what is checked as a given name and measured
            // against kSenderNameMax.
            name.resize(name.size() - 2);
            if (initial[1] < 'A' || initial[1] > 'Z') return p;
        }
        if (!is_given_name(name) || !is_place(place)) return p;
        p.form = SenderForm::kPlaced;
        p.name = name;
        // initial still holds its dot, or is empty, so the same expression gives "ANN.B@ROOM" and
        // "ANN@ROOM".
        p.shown = name + initial + kPlaceMark + place;
        return p;
    }
    if (p.own_message) return p;  // an own message needs an own place
    // The star is looked for only in entries without a place. In a placed name it stays in the
    // text and makes the name or the place invalid.
    const bool starred = !head.empty() && head.back() == kNoInitialMark;
    if (starred) head.pop_back();
    p.name = head;
    if (is_given_name(head)) p.form = starred ? SenderForm::kStarred : SenderForm::kGiven;
    // At most one of the two tests can hold: a handle begins with a lower-case icon cell, which a
    // given name may not contain.
    if (is_handle(head)) p.form = starred ? SenderForm::kStarredHandle : SenderForm::kHandle;
    return p;
}

// Checks a list of sender names: each entry's cells, form, length and width, then the number of
// each form against `want` (`special` for the special senders' forms).
void check_senders(std::string_view file, const char* table, const TableEntries& entries,
                   const SenderForms& want, bool special, const TableShape& shape,
                   std::vector<std::string>& problems) {
    const int band_room = kPopupBand - kPopupRight - kPopupLineX;
    SenderForms got{};
    const char* forms = special ? "a special sender (iHANDLEi*, NAME@PLACE, NAME.X@PLACE, each "
                                  "of these two with |MESSAGE, or NAME)"
                                : "a sender name (NAME, NAME* or iHANDLEi)";
    for (size_t i = 0; i < entries.size(); ++i) {
        if (!entries[i]) continue;
        const std::string& e = *entries[i];
        const std::string index = std::to_string(i);
        // An empty entry is skipped before the count, so the totals at the end will differ as
        // well.
        if (e.empty()) {
            add(problems, file, table, index, "empty");
            continue;
        }
        // The bar and the joiner are extras because this pass sees the whole entry, markers
        // included.
        const CellRule rule{false, kHandleIcons, "|}", false};
        check_cells(e, rule,
                    [&](const std::string& why) { add(problems, file, table, index, why); });
        const SenderParts p = sender_parts(e);
        const bool allowed =
            special ? (p.form == SenderForm::kStarredHandle || p.form == SenderForm::kPlaced ||
                       p.form == SenderForm::kGiven)
                    : (p.form == SenderForm::kGiven || p.form == SenderForm::kStarred ||
                       p.form == SenderForm::kHandle);
        // Refused entries are not counted under any form, so one bad name can also show up as a
        // difference in the totals.
        if (!allowed) {
            add(problems, file, table, index, std::string("not ") + forms);
            continue;
        }
        // The icons of a handle count as part of its name, which leaves eight letters between
        // them; a trailing star does not count.
        const int n = text_length(p.name);
        if (n > kSenderNameMax)
            add(problems, file, table, index,
                "the name is " + std::to_string(n) + " characters, over " +
                    std::to_string(kSenderNameMax));
        if (!p.shown.empty() && popup_width(p.shown) > band_room)
            add(problems, file, table, index,
                "the sender line is " + std::to_string(popup_width(p.shown)) + " px, over the " +
                    std::to_string(band_room) + " px of the popup's band");
        if (p.own_message) {
            // The message is checked again under its own, narrower rule: the pass over the whole
            // entry also lets through j, k, l and the joiner, which a message may not hold.
            check_cells(p.message, CellRule{false, kMessageIcons, {}, false},
                        [&](const std::string& why) {
                            add(problems, file, table, index, "own message: " + why);
                        });
            const int m = text_length(p.message);
            if (m > shape.start_max)
                add(problems, file, table, index,
                    "own message: " + std::to_string(m) + " characters, over " +
                        std::to_string(shape.start_max));
            // The letters c and d draw the quote icons, so the width includes them, as it does for
            // the start messages in read_tables.
            const int px = popup_width("c" + p.message + "d");
            if (px > band_room)
                add(problems, file, table, index,
                    "own message: " + std::to_string(px) + " px, over the " +
                        std::to_string(band_room) + " px of the popup's band");
        }
        switch (p.form) {
            case SenderForm::kGiven:
                // A plain name is legal in both lists but is counted separately, because each list
                // has its own expected number.
                ++(special ? got.special_given : got.given);
                break;
            case SenderForm::kStarred:
                ++got.starred;
                break;
            case SenderForm::kHandle:
                ++got.handles;
                break;
            case SenderForm::kStarredHandle:
                ++got.special_handles;
                break;
            case SenderForm::kPlaced:
                ++got.placed;
                // Message and initial are counted on top of the placed form, so a name with both
                // raises three counters.
                got.own_messages += p.own_message ? 1 : 0;
                got.own_initials += p.own_initial ? 1 : 0;
                break;
            case SenderForm::kBroken:
                break;
        }
    }
    struct Count {
        int got, want;
        const char* what;
    };
    // The order matters: the first three rows are the forms of the ordinary list and the rest
    // those of the special list, and the loop below picks its part by index 3.
    const Count counts[] = {
        {got.given, want.given, "given names"},
        {got.starred, want.starred, "names ending in \"*\""},
        {got.handles, want.handles, "handles"},
        {got.special_handles, want.special_handles, "handles ending in \"*\""},
        {got.placed, want.placed, "names with their own place"},
        {got.own_messages, want.own_messages, "names with their own message"},
        {got.own_initials, want.own_initials, "names with their own initial"},
        {got.special_given, want.special_given, "given names"},
    };
    // The list checks its own forms only.
    const size_t first = special ? 3 : 0, last = special ? std::size(counts) : 3;
    for (size_t k = first; k < last; ++k)
        if (counts[k].got != counts[k].want)
            add(problems, file, table, "-",
                std::to_string(counts[k].got) + " " + counts[k].what + ", not " +
                    std::to_string(counts[k].want));
}

// The set functions take their texts from here, so a change of the language option shows in the
// arrays only after they are called again.
const TextTables& tables_in_force(const GameState& gs) {
    return gs.texts.tables_of(gs.opt.opt_language);
}

}  // namespace

const TableShape& table_shape(double language) {
    return welsh(language) ? kWelshShape : kEnglishShape;
}

// Goes through the tables one after another and never gives up on the first fault, so that one run
// yields the full list of problems. What comes back may have unset entries and is meant for
// merge_tables, not for the screens.
ReadTables read_tables(std::string_view file, const nlohmann::json& j, double language,
                       std::vector<std::string>& problems) {
    const TableShape& shape = table_shape(language);
    ReadTables out;
    const CellRule capitals{false, {}, {}, false};
    const CellRule mixed{true, {}, {}, false};

    out.story = read_list(file, j, "story", shape.story_count, problems);
    check_entries(file, "story", out.story, mixed, shape.story_max, problems);
    check_story(file, shape, out.story, problems);

    out.end_story = read_list(file, j, "end_story", shape.end_count, problems);
    TableEntries end_lines = out.end_story;  // the icon line is checked as a whole
    // The icon line is lower case on purpose and would be reported under the Welsh capitals rule.
    // Only the copy loses it; the check below still sees the original.
    end_lines[static_cast<size_t>(shape.end_icon_line)].reset();
    check_entries(file, "end_story", end_lines, shape.end_mixed_case ? mixed : capitals,
                  shape.end_max, problems);
    check_end_story(file, shape, out.end_story, problems);

    // Missions: six objects of a name, six briefing lines and a boss title.
    const char* kMissions = "missions";
    const bool missions_ok = j.contains(kMissions) && j[kMissions].is_array();
    if (!missions_ok) {
        add(problems, file, kMissions, "-", "no list of missions; none read");
    } else if (j[kMissions].size() != kMissionCount) {
        add(problems, file, kMissions, "-",
            std::to_string(j[kMissions].size()) + " missions, not " +
                std::to_string(kMissionCount));
    }
    const CellRule briefing_rule = shape.briefing_mixed_case ? mixed : capitals;
    for (int m = 0; missions_ok && m < kMissionCount; ++m) {
        const std::string index = std::to_string(m + 1);
        // Missions beyond the sixth are reported above and not read, while those absent from a
        // short list are reported one by one here.
        if (static_cast<size_t>(m) >= j[kMissions].size()) {
            add(problems, file, kMissions, index, "missing");
            continue;
        }
        const nlohmann::json& mj = j[kMissions][static_cast<size_t>(m)];
        if (!mj.is_object()) {
            add(problems, file, kMissions, index, "not an object of name, briefing and boss");
            continue;
        }
        // Reads one text member of the mission. It returns no value only when the member is absent
        // or not a string, so a text that is too long, too wide or empty is reported and still
        // returned.
        auto text_of = [&](const char* member, int max_chars, const CellRule& rule,
                           const std::function<int(const std::string&)>& width, int room,
                           const char* where) -> std::optional<std::string> {
            if (!mj.contains(member) || !mj[member].is_string()) {
                add(problems, file, kMissions, index, std::string(member) + ": missing");
                return std::nullopt;
            }
            std::string t = mj[member].get<std::string>();
            check_cells(t, rule, [&](const std::string& why) {
                add(problems, file, kMissions, index, std::string(member) + ": " + why);
            });
            const int n = text_length(t);
            if (n > max_chars)
                add(problems, file, kMissions, index,
                    std::string(member) + ": " + std::to_string(n) + " characters, over " +
                        std::to_string(max_chars));
            if (width && width(t) > room)
                add(problems, file, kMissions, index,
                    std::string(member) + ": " + std::to_string(width(t)) + " px, over the " +
                        std::to_string(room) + " px of " + where);
            if (t.empty()) add(problems, file, kMissions, index, std::string(member) + ": empty");
            return t;
        };
        // An English name of 16 characters is 128 pixels at 8 each and fits the 132 of the list. A
        // Welsh one of 19 would need 152, hence the small font there.
        const auto name_width = [&](const std::string& t) {
            return shape.names_small ? small_width(t) : text_length(t) * kGlyph8;
        };
        out.names[static_cast<size_t>(m)] = text_of("name", shape.name_max, capitals, name_width,
                                                    kMissionNameWidth, "the mission list");
        // No width is given for the boss title, because its room depends on the longest skill
        // name; merge_tables checks it once the texts are complete.
        out.bosses[static_cast<size_t>(m)] =
            text_of("boss", shape.boss_max, CellRule{false, kBossIcons, {}, false}, nullptr, 0, "");
        if (!mj.contains("briefing") || !mj["briefing"].is_array()) {
            // The six lines of this mission stay unset and come from English in the merge. Its
            // name and boss have been read already.
            add(problems, file, kMissions, index, "briefing: no list of lines");
            continue;
        }
        const nlohmann::json& bj = mj["briefing"];
        if (bj.size() != kBriefingLines)
            add(problems, file, kMissions, index,
                "briefing: " + std::to_string(bj.size()) + " lines, not " +
                    std::to_string(kBriefingLines));
        for (int t = 0; t < kBriefingLines; ++t) {
            const std::string line_name = "briefing line " + std::to_string(t + 1);
            if (static_cast<size_t>(t) >= bj.size() || !bj[static_cast<size_t>(t)].is_string()) {
                add(problems, file, kMissions, index, line_name + ": missing");
                continue;
            }
            const std::string line = bj[static_cast<size_t>(t)].get<std::string>();
            check_cells(line, briefing_rule, [&](const std::string& why) {
                add(problems, file, kMissions, index, line_name + ": " + why);
            });
            const int n = text_length(line);
            if (n > shape.briefing_max)
                add(problems, file, kMissions, index,
                    line_name + ": " + std::to_string(n) + " characters, over " +
                        std::to_string(shape.briefing_max));
            // The small font is proportional and mixed-case lines are drawn as capitals, so the
            // capitals have to be measured.
            const int px = small_width(to_capitals(line));
            // A line of 180 pixels ends at 350 and passes, one of 181 does not.
            if (kPanelTextX + px > kPanelTextRight)
                add(problems, file, kMissions, index,
                    line_name + ": ends at x " + std::to_string(kPanelTextX + px) +
                        ", past the picture's right edge at " + std::to_string(kPanelTextRight));
            const bool want_empty =
                shape.briefing_empty[static_cast<size_t>(m)][static_cast<size_t>(t)];
            // This reports both cases: text where the layout wants a gap, and a gap where it wants
            // text.
            if (want_empty != line.empty())
                add(problems, file, kMissions, index,
                    line_name + (want_empty ? ": must be empty" : ": empty"));
            out.briefings[static_cast<size_t>(m)][static_cast<size_t>(t)] = line;
        }
    }

    // Popup messages: one line between the quote icons, right-aligned in the band.
    const int band_room = kPopupBand - kPopupRight - kPopupLineX;
    const auto quoted = [](const std::string& t) { return popup_width("c" + t + "d"); };
    const CellRule message_rule{false, kMessageIcons, {}, false};
    struct MessageTable {
        const char* name;
        int count, max_chars;
        // Points at the member of the result that the loop fills, so out has to stay in place
        // while this array is used.
        TableEntries* entries;
    };
    const MessageTable messages[] = {
        {"messages_start", shape.start_count, shape.start_max, &out.start_messages},
        {"messages_fail", shape.fail_count, shape.fail_max, &out.fail_messages},
        {"messages_clear", shape.clear_count, shape.clear_max, &out.clear_messages},
    };
    // An English start message has at most 19 characters, 21 with its quote icons, and is drawn 8
    // by 8. A Welsh one may have 38, which makes 40 and the small font, so there the pixel width
    // can be the tighter limit.
    for (const MessageTable& t : messages) {
        *t.entries = read_list(file, j, t.name, t.count, problems);
        check_entries(file, t.name, *t.entries, message_rule, t.max_chars, problems, quoted,
                      band_room, "the popup's band");
        for (size_t i = 0; i < t.entries->size(); ++i)
            if (is_empty((*t.entries)[i])) add(problems, file, t.name, std::to_string(i), "empty");
    }

    // Places: after the longest sender name, its initial and the at-sign, in the band.
    out.locations = read_list(file, j, "locations", shape.location_count, problems);
    // Ten letters W, the three of the join and a place of 21 characters make 34, which is still
    // the fixed font at 272 pixels. One character more would switch the whole line to the small
    // font.
    const auto sender = [](const std::string& t) {
        return popup_width(std::string(kSenderNameMax, 'W') + kSenderJoin + t);
    };
    check_entries(file, "locations", out.locations,
                  CellRule{false, {}, std::string_view(&kLocationJoiner, 1), false},
                  shape.location_max, problems, sender, band_room,
                  "the popup's band after the longest sender");
    for (size_t i = 0; i < out.locations.size(); ++i) {
        const auto& e = out.locations[i];
        if (is_empty(e)) add(problems, file, "locations", std::to_string(i), "empty");
        // check_cells lets a space through for all texts, so places need this test of their own.
        if (e && e->find(' ') != std::string::npos)
            add(problems, file, "locations", std::to_string(i),
                "a space; words are joined by \"-\" or \"}\"");
    }

    // Sender names: the name list in every language, the special senders in English only.
    out.sender_names = read_list(file, j, "sender_names", shape.senders.names(), problems);
    check_senders(file, "sender_names", out.sender_names, shape.senders, false, shape, problems);
    if (shape.senders.specials() > 0) {
        out.special_senders =
            read_list(file, j, "special_senders", shape.senders.specials(), problems);
        check_senders(file, "special_senders", out.special_senders, shape.senders, true, shape,
                      problems);
    } else if (j.contains("special_senders")) {
        // Nothing is read here: special_senders stays an empty table.
        add(problems, file, "special_senders", "-",
            "only the English file has special senders; left out");
    }

    // Skill help: in the panel, in the small font, without its style code.
    out.skill_help = read_list(file, j, "skill_help", shape.skill_help_count, problems);
    // A heading is measured with the skill marker it may carry.
    TableEntries shown(out.skill_help.size());
    for (size_t i = 0; i < shown.size(); ++i) {
        const auto& e = out.skill_help[i];
        if (!e) continue;
        const bool heading = !e->empty() && e->front() != kSkillTitle && is_style_code(e->front());
        // All three skill headings are measured with the marker, since the player may choose any
        // of the skills. Title and note never carry it.
        shown[i] = skill_text(*e) + (heading ? std::string(kSkillMarker) : std::string());
    }
    // The width function returns the x where the text ends, not its length, so the room is the
    // panel's right edge in screen coordinates. The character limit grows by the marker's two
    // characters.
    check_entries(
        file, "skill_help", shown, capitals, shape.briefing_max + text_length(kSkillMarker),
        problems, [](const std::string& t) { return kPanelTextX + small_width(t); },
        kPanelTextRight, "the panel");
    const std::vector<SkillEntry> order = skill_help_order(shape);
    // The form is checked on the entries as read, with their style codes, and not on the stripped
    // copies measured above.
    for (size_t i = 0; i < order.size() && i < out.skill_help.size(); ++i) {
        const auto& e = out.skill_help[i];
        if (e && !skill_entry_fits(order[i], *e))
            add(problems, file, "skill_help", std::to_string(i),
                std::string("must be ") + skill_entry_name(order[i]));
    }

    // Key and button names, in the full font, by their ids.
    auto read_names = [&](const char* table, const auto& ids, auto& into, bool mixed_case) {
        if (!j.contains(table) || !j[table].is_object()) {
            add(problems, file, table, "-", "no object of names; none read");
            return;
        }
        const nlohmann::json& nj = j[table];
        // The first loop goes through the file to find ids the game does not know; the second goes
        // through the game's ids to find those the file lacks. Neither finds what the other does.
        for (const auto& [id, value] : nj.items()) {
            bool known = false;
            for (const NamedCode& n : ids) known = known || id == n.id;
            if (!known) add(problems, file, table, id, "not a key or button of the game; left out");
        }
        // A name is stored at the index of its id, so into must run parallel to ids. The order of
        // the names in the file does not matter.
        for (size_t i = 0; i < std::size(ids); ++i) {
            const char* id = ids[i].id;
            if (!nj.contains(id) || !nj[id].is_string()) {
                add(problems, file, table, id, nj.contains(id) ? "not a string" : "missing");
                continue;
            }
            const std::string name = nj[id].get<std::string>();
            check_cells(name, CellRule{mixed_case, {}, {}, true},
                        [&](const std::string& why) { add(problems, file, table, id, why); });
            if (text_length(name) > kKeyNameMax)
                add(problems, file, table, id,
                    std::to_string(text_length(name)) + " characters, over " +
                        std::to_string(kKeyNameMax));
            if (name.empty()) add(problems, file, table, id, "empty");
            into[i] = name;
        }
    };
    // Key names may be written in mixed case. Button names are checked as written, so a lower-case
    // letter passes there only if the full font draws it as itself.
    read_names("key_names", kNamedKeys, out.key_names, true);
    read_names("button_names", kNamedButtons, out.button_names, false);

    const char* kUnknown = "unknown_stage";
    if (!j.contains(kUnknown) || !j[kUnknown].is_string()) {
        add(problems, file, kUnknown, "-", j.contains(kUnknown) ? "not a string" : "missing");
    } else {
        out.unknown_stage = j[kUnknown].get<std::string>();
        check_cells(*out.unknown_stage, capitals,
                    [&](const std::string& why) { add(problems, file, kUnknown, "-", why); });
        if (out.unknown_stage->empty()) add(problems, file, kUnknown, "-", "empty");
    }
    return out;
}

// With cy null it builds the English tables from english alone; otherwise it builds the Welsh
// ones, with english as the fallback. The lengths come from the shape of the language being built,
// not from the fallback.
TextTables merge_tables(std::string_view file, const ReadTables& english, const ReadTables* cy,
                        const TableKeys& keys, std::vector<std::string>& problems) {
    const TableShape& shape = table_shape(cy ? kLanguageWelshValue : 1);
    TextTables out;
    // A table entry: the language's own, else the English one at the same place (or, for a
    // list drawn from at random, at its place taken round the English count), else empty.
    auto pick = [](const std::optional<std::string>& own, const TableEntries& en, size_t i,
                   bool round) -> std::string {
        // An own entry wins even when it is an empty string. The gaps in the story depend on that.
        if (own) return *own;
        // Also keeps the remainder below from dividing by zero.
        if (en.empty()) return {};
        // Welsh has 73 start messages and English 48, so an unset Welsh entry 50 takes English
        // entry 50 % 48 = 2. Without wrapping, entry 50 would be past the end and come out empty.
        const size_t k = round ? i % en.size() : i;
        return k < en.size() && en[k] ? *en[k] : std::string();
    };
    auto fill = [&](const TableEntries ReadTables::*member, int count, bool round) {
        const TableEntries& en = english.*member;
        std::vector<std::string> lines(static_cast<size_t>(count));
        for (size_t i = 0; i < lines.size(); ++i) {
            // A named object, so that the reference below has something to bind to when the index
            // is past the end of a table.
            const std::optional<std::string> none;
            const std::optional<std::string>& own =
                cy ? (i < (cy->*member).size() ? (cy->*member)[i] : none)
                   : (i < en.size() ? en[i] : none);
            lines[i] = pick(own, en, i, round);
        }
        return lines;
    };
    // Story, end story, special senders and skill help do not wrap, because the position of a line
    // has a meaning in them.
    out.story = fill(&ReadTables::story, shape.story_count, false);
    out.end_story = fill(&ReadTables::end_story, shape.end_count, false);
    out.start_messages = fill(&ReadTables::start_messages, shape.start_count, true);
    out.fail_messages = fill(&ReadTables::fail_messages, shape.fail_count, true);
    out.clear_messages = fill(&ReadTables::clear_messages, shape.clear_count, true);
    out.locations = fill(&ReadTables::locations, shape.location_count, true);
    out.sender_names = fill(&ReadTables::sender_names, shape.senders.names(), true);
    // For Welsh the member stays empty, and set_sender_names then appends nothing after the
    // ordinary names.
    if (!cy)
        out.special_senders = fill(&ReadTables::special_senders, shape.senders.specials(), false);
    out.skill_help = fill(&ReadTables::skill_help, shape.skill_help_count, false);
    // For English both names refer to the same tables, so the fallback in either finds nothing new
    // and an unset text becomes empty.
    const ReadTables& own = cy ? *cy : english;
    auto either = [&](const std::optional<std::string>& mine,
                      const std::optional<std::string>& en) {
        return mine ? *mine : (en ? *en : std::string());
    };
    for (size_t m = 0; m < kMissionCount; ++m) {
        out.missions[m].name = either(own.names[m], english.names[m]);
        out.missions[m].boss = either(own.bosses[m], english.bosses[m]);
        for (size_t t = 0; t < kBriefingLines; ++t)
            out.missions[m].briefing[t] = either(own.briefings[m][t], english.briefings[m][t]);
    }
    for (size_t i = 0; i < out.key_names.size(); ++i)
        out.key_names[i] = either(own.key_names[i], english.key_names[i]);
    for (size_t i = 0; i < out.button_names.size(); ++i)
        out.button_names[i] = either(own.button_names[i], english.button_names[i]);
    out.unknown_stage = either(own.unknown_stage, english.unknown_stage);

    // The skill headings name the skills as the skill option shows them.
    const std::vector<SkillEntry> order = skill_help_order(shape);
    for (size_t i = 0; i < order.size() && i < out.skill_help.size(); ++i) {
        const int s = static_cast<int>(order[i]) - static_cast<int>(SkillEntry::kHeading0);
        // A heading of the wrong form was reported by read_tables, or came from the English
        // fallback, and is not compared again.
        if (s < 0 || s >= kSkillCount || !skill_entry_fits(order[i], out.skill_help[i])) continue;
        const std::string& want = keys.skills[static_cast<size_t>(s)];
        if (skill_text(out.skill_help[i]) != want)
            add(problems, file, "skill_help", std::to_string(i),
                "skill " + std::to_string(s) + "'s heading must read \"" + want +
                    "\", as the skill option names it");
    }
    // The boss's title between the quote icons, from x 3, beside the skill name on the right.
    int skill = 0;
    // The longest name decides, because any skill can stand beside the boss title.
    for (const std::string& s : keys.skills) skill = std::max(skill, text_length(s));
    for (size_t m = 0; m < kMissionCount; ++m) {
        const std::string line = "c" + out.missions[m].boss + "d";
        // A boss title of 18 characters ends at 3 + 20 * 8 + 8 = 171. A skill name of 15
        // characters starts at 294 - 120 = 174 and leaves room; one of 16 starts at 166 and is
        // reported.
        const int right = kPopupLineX + popup_width(line) + kGlyph8;  // and a space
        const int skill_left = kPopupBand - kPopupRight - skill * kGlyph8;
        if (right > skill_left)
            add(problems, file, "missions", std::to_string(m + 1),
                "boss: the popup's boss line runs into the longest skill name (" +
                    std::to_string(right) + " px, the name from " + std::to_string(skill_left) +
                    ")");
    }
    // The banner: ">", the mission word, a space, the stage text and the cursor, double size.
    const int stage_chars = std::max(text_length(out.unknown_stage), text_length("6-9"));
    // The two single ones outside the texts' own lengths are the leading sign and the cursor, the
    // third is the space. A mission word of 7 characters with a stage text of 3 gives 4 + 16 * 13
    // = 212 pixels; at most 22 characters fit, for 356.
    const int banner =
        kBannerX + kBannerGlyph * (1 + text_length(keys.mission) + 1 + stage_chars + 1);
    if (banner > kScreenWidth)
        add(problems, file, "unknown_stage", "-",
            "the banner with it is " + std::to_string(banner) + " px, over the screen's " +
                std::to_string(kScreenWidth));
    return out;
}

// The index is not reset, so the story is appended after the lines the caller already has. line
// ends up as the index of the last line copied.
void set_story(const GameState& gs, std::vector<std::string>& lines, int& l, int& line) {
    copy_lines(tables_in_force(gs).story, lines, l);
    line = l - 1;
}

void set_end_story(const GameState& gs, std::vector<std::string>& lines, int& l, int& noconvert) {
    const TextTables& t = tables_in_force(gs);
    // Table and shape are both chosen by the same option. If they came from different languages,
    // the split below would fall on the wrong line.
    const int icon = table_shape(gs.opt.opt_language).end_icon_line;
    // copy_lines treats a negative index as 0, so the start has to be clamped in the same way for
    // the icon line's place to come out right.
    const int start = std::max(l, 0);
    // The screen learns the icon line's place just before it is appended.
    std::vector<std::string> before(t.end_story.begin(), t.end_story.begin() + icon);
    std::vector<std::string> rest(t.end_story.begin() + icon, t.end_story.end());
    copy_lines(before, lines, l);
    // This equals l at this point: starting from 5 lines, the English icon line lands at 5 + 37 =
    // 42.
    noconvert = start + icon;
    copy_lines(rest, lines, l);
}

void set_mission_text(GameState& gs) {
    const TextTables& t = tables_in_force(gs);
    MissionTable& mt = gs.missions;
    mt.draw_missions_smaller = table_shape(gs.opt.opt_language).names_small ? 1 : 0;
    // The game's mission arrays count from 1 and the text tables from 0, for missions and briefing
    // lines alike. Index 0 of the game's arrays is not touched.
    for (int m = 1; m <= kMissionCount; ++m) {
        const MissionText& text = t.missions[static_cast<size_t>(m - 1)];
        mt.mname[m] = text.name;
        for (int i = 1; i <= kBriefingLines; ++i)
            mt.mgoal[m][static_cast<size_t>(i)] = text.briefing[static_cast<size_t>(i - 1)];
        mt.m_boss_name[m] = text.boss;
    }
}

// Unlike the story, the messages replace what the array held: the index starts at 0 and ends as
// the number of messages.
void set_messages_goodluck(const GameState& gs, std::vector<std::string>& msg, int& m) {
    m = 0;
    copy_lines(tables_in_force(gs).start_messages, msg, m);
}

void set_messages_fail(const GameState& gs, std::vector<std::string>& msg, int& m) {
    m = 0;
    copy_lines(tables_in_force(gs).fail_messages, msg, m);
}

void set_messages_clear(const GameState& gs, std::vector<std::string>& msg, int& m) {
    m = 0;
    copy_lines(tables_in_force(gs).clear_messages, msg, m);
}

void set_emailaddresses(const GameState& gs, std::vector<std::string>& locn, int& l) {
    l = 0;
    copy_lines(tables_in_force(gs).locations, locn, l);
}

// The index runs on from the first copy to the second, so the special senders follow directly
// after the ordinary names and n counts both.
void set_sender_names(const GameState& gs, std::vector<std::string>& name, int& n) {
    const TextTables& t = tables_in_force(gs);
    n = 0;
    copy_lines(t.sender_names, name, n);
    copy_lines(t.special_senders, name, n);
}

void mission_skill_desc_set(GameState& gs) {
    const TextTables& t = tables_in_force(gs);
    int c = 0;
    // Copying the help afresh on each call also drops the marker of an earlier choice; appending
    // to the old lines would collect markers.
    copy_lines(t.skill_help, gs.text_skills, c);
    gs.text_skills_c = c;
    const double skill = gs.opt.opt_skill;
    for (int i = 0; i < c; ++i) {
        std::string& e = gs.text_skills[static_cast<size_t>(i)];
        // The lines still carry their style codes, which is how the heading of the chosen skill is
        // found. A skill value other than exactly 0, 1 or 2 marks none.
        for (int s = 0; s < kSkillCount; ++s)
            if (skill == s && !e.empty() && e[0] == kSkillCodes[s]) e += kSkillMarker;
    }
}

}  // namespace game
