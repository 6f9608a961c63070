#include "game/framework/text_tables.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "game/framework/language.hpp"
#include "game/framework/missions.hpp"
#include "game/framework/state.hpp"
#include "game/framework/text.hpp"

namespace {

// A game state with the shipped language files loaded, in `language`.
struct Loaded {
    game::GameState gs;
    explicit Loaded(double language) {
        gs.texts.dir = GAME_SOURCE_DIR "/texts";
        gs.opt.opt_language = language;
        game::load_texts(gs.texts, language);
    }
};

int empties(const std::vector<std::string>& lines, int from, int to) {
    int n = 0;
    for (int i = from; i < to; ++i) n += lines[static_cast<size_t>(i)].empty() ? 1 : 0;
    return n;
}

// Every filler by language: 2 is Welsh, every other value (the unset 0 among them) English.
TEST(TextTables, CountsAndLayoutByLanguage) {
    struct Case {
        double language;
        int end, icon, start, fail, clear, skill;
        int smaller;
        const char* mission1;
    };
    const Case cases[] = {
        {0, 50, 37, 48, 29, 33, 20, 0, "STEEL OUTPOST"},
        {1, 50, 37, 48, 29, 33, 20, 0, "STEEL OUTPOST"},
        {2, 48, 35, 73, 61, 31, 19, 1, "GWERSYLL DUR"},
        {3, 50, 37, 48, 29, 33, 20, 0, "STEEL OUTPOST"},
    };
    for (const Case& c : cases) {
        Loaded g(c.language);
        std::vector<std::string> lines;
        int l = 0, line = -1, noconvert = -1;
        game::set_story(g.gs, lines, l, line);
        EXPECT_EQ(l, 37) << c.language;
        EXPECT_EQ(line, 36) << c.language;
        EXPECT_EQ(empties(lines, 0, 37), 15) << c.language;
        EXPECT_EQ(empties(lines, 31, 37), 6) << c.language << ": the last six are empty";

        lines.clear();
        l = 0;
        game::set_end_story(g.gs, lines, l, noconvert);
        EXPECT_EQ(l, c.end) << c.language;
        EXPECT_EQ(noconvert, c.icon) << c.language;
        EXPECT_EQ(lines[static_cast<size_t>(c.icon)], "fff") << c.language;
        EXPECT_EQ(empties(lines, 0, 2), 2) << c.language;
        EXPECT_EQ(empties(lines, c.icon + 1, c.icon + 3), 2) << c.language;
        const std::string& closing = lines[static_cast<size_t>(c.icon + 3)];
        EXPECT_EQ(closing.front(), '(') << c.language;
        EXPECT_EQ(closing.back(), ')') << c.language;
        EXPECT_EQ(empties(lines, c.icon + 4, c.end), 9) << c.language;

        std::vector<std::string> msg, locn;
        int m = -5, n = -5;
        game::set_messages_goodluck(g.gs, msg, m);
        EXPECT_EQ(m, c.start) << c.language;
        game::set_messages_fail(g.gs, msg, m);
        EXPECT_EQ(m, c.fail) << c.language;
        game::set_messages_clear(g.gs, msg, m);
        EXPECT_EQ(m, c.clear) << c.language;
        game::set_emailaddresses(g.gs, locn, n);
        EXPECT_EQ(n, 22) << c.language;

        game::mission_skill_desc_set(g.gs);
        EXPECT_EQ(g.gs.text_skills_c, c.skill) << c.language;

        game::missions_init(g.gs);
        EXPECT_EQ(g.gs.missions.draw_missions_smaller, c.smaller) << c.language;
        EXPECT_EQ(g.gs.missions.mname[1], c.mission1) << c.language;
        for (int mission = 1; mission <= game::kMissionCount; ++mission) {
            EXPECT_FALSE(g.gs.missions.m_boss_name[mission].empty()) << mission;
            EXPECT_FALSE(g.gs.missions.mgoal[mission][1].empty()) << mission;
        }
        // The empty briefing lines: the fifth of missions 1 to 3, the sixth of 4, in Welsh also
        // the sixth of 5.
        for (int mission : {1, 2, 3}) EXPECT_EQ(g.gs.missions.mgoal[mission][5], "");
        EXPECT_EQ(g.gs.missions.mgoal[4][6], "");
        EXPECT_EQ(g.gs.missions.mgoal[5][6].empty(), c.language == 2) << c.language;
    }
}

// The story screen resets its counter before each fill: twice gives the same 37 lines, not 74.
// The fillers write from the caller's counter, so a screen that forgot would see 74.
TEST(TextTables, StoryTwiceGivesTheSame37Lines) {
    for (double language : {1.0, 2.0}) {
        Loaded g(language);
        std::vector<std::string> lines;
        int l = 0, line = 0;
        game::set_story(g.gs, lines, l, line);
        const std::vector<std::string> first = lines;
        l = 0;
        game::set_story(g.gs, lines, l, line);
        EXPECT_EQ(l, 37);
        EXPECT_EQ(line, 36);
        EXPECT_EQ(lines, first);
        game::set_story(g.gs, lines, l, line);  // without the reset
        EXPECT_EQ(l, 74);
        EXPECT_EQ(lines.size(), 74u);
    }
}

// The game-over popup fills the start messages first, then the fail ones over them: the counter
// restarts, so only the fail messages count, while the longer start list stays in the array.
TEST(TextTables, FailFillAfterTheStartFillCountsOnlyItsOwn) {
    struct Case {
        double language;
        int start, fail;
    };
    for (const Case& c : {Case{1, 48, 29}, Case{2, 73, 61}}) {
        Loaded g(c.language);
        std::vector<std::string> msg;
        int m = 0;
        game::set_messages_goodluck(g.gs, msg, m);
        const std::vector<std::string> start = msg;
        game::set_messages_fail(g.gs, msg, m);
        EXPECT_EQ(m, c.fail);
        EXPECT_EQ(msg.size(), static_cast<size_t>(c.start)) << "the array is not cut";
        EXPECT_NE(msg[0], start[0]);
        EXPECT_EQ(msg[static_cast<size_t>(c.fail)], start[static_cast<size_t>(c.fail)]);
        const std::vector<std::string>& fail = g.gs.texts.tables_of(c.language).fail_messages;
        EXPECT_EQ(std::vector<std::string>(msg.begin(), msg.begin() + m), fail);
    }
}

// The skill in force, and only it, has the marker on its heading; a skill outside 0 to 2 marks
// none. The headings are the skill option's names.
TEST(TextTables, SkillMarkerSitsOnTheSkillInForce) {
    struct Case {
        double language;
        double skill;
        const char* marked;  // "" for none
    };
    const Case cases[] = {
        {1, 0, "!NORMAL ]"}, {1, 1, "#HARD ]"},   {1, 2, ":BRUTAL ]"}, {1, 3, ""},
        {2, 0, "!HAWDD ]"},  {2, 1, "#NORMAL ]"}, {2, 2, ":ANODD ]"},  {0, -1, ""},
    };
    for (const Case& c : cases) {
        Loaded g(c.language);
        g.gs.opt.opt_skill = c.skill;
        game::mission_skill_desc_set(g.gs);
        int marks = 0;
        std::string found;
        for (int i = 0; i < g.gs.text_skills_c; ++i) {
            const std::string& e = g.gs.text_skills[static_cast<size_t>(i)];
            if (e.size() >= 2 && e.substr(e.size() - 2) == " ]") {
                ++marks;
                found = e;
            }
        }
        EXPECT_EQ(marks, *c.marked ? 1 : 0) << c.language << " skill " << c.skill;
        EXPECT_EQ(found, c.marked) << c.language << " skill " << c.skill;
    }
    // Changing the skill and filling again moves the marker; nothing is left over.
    Loaded g(1);
    g.gs.opt.opt_skill = 2;
    game::mission_skill_desc_set(g.gs);
    g.gs.opt.opt_skill = 0;
    game::mission_skill_desc_set(g.gs);
    EXPECT_EQ(g.gs.text_skills[2], "!NORMAL ]");
    EXPECT_EQ(g.gs.text_skills[11], ":BRUTAL");
}

// After a language change the next fill is in the new language: nothing is kept from before.
TEST(TextTables, ALanguageChangeShowsAtTheNextFill) {
    Loaded g(1);
    game::missions_init(g.gs);
    std::vector<std::string> msg;
    int m = 0;
    game::set_messages_goodluck(g.gs, msg, m);
    EXPECT_EQ(g.gs.missions.mname[3], "THE HIVE TUNNELS");
    g.gs.opt.opt_language = 2;
    game::missions_init(g.gs);
    game::set_messages_goodluck(g.gs, msg, m);
    EXPECT_EQ(g.gs.missions.mname[3], "TWNELI'R NYTH");
    EXPECT_EQ(g.gs.missions.draw_missions_smaller, 1);
    EXPECT_EQ(g.gs.missions.m_boss_name[3], "MAM Y MWYDOD");
    EXPECT_EQ(m, 73);
    EXPECT_EQ(msg[0], "POB LWC_");
}

}  // namespace

// The popup's sender names per language: the name list, and in English the special senders
// after it. Each entry is taken apart by its markers the way the popup reads them, and what the
// popup then shows is checked: a given name of capitals, at most 10 characters, every character
// one the popup fonts draw, no name twice.
TEST(TextTables, SenderNamesByLanguage) {
    struct Forms {
        int given = 0, starred = 0, handles = 0;
        int special_handles = 0, placed = 0, own_messages = 0, own_initials = 0;
        bool operator==(const Forms&) const = default;
    };
    struct Case {
        double language;
        int count;
        Forms names, specials;
    };
    const Case cases[] = {
        {1, 405, {371, 10, 2}, {1, 0, 0, 4, 17, 12, 3}},
        {2, 383, {371, 10, 2}, {}},
        {0, 405, {371, 10, 2}, {1, 0, 0, 4, 17, 12, 3}},
    };
    const std::string icons = "efghijklno";
    const std::u32string letters = U"ABCDEFGHIJKLMNOPQRSTUVWXYZÎÊÔÂÏÌÒ";
    auto is_given = [&](const std::string& t) {
        const std::u32string cs = game::utf8_chars(t);
        if (cs.empty() || cs.front() == U'-' || cs.back() == U'-') return false;
        for (char32_t c : cs)
            if (c != U'-' && letters.find(c) == std::u32string::npos) return false;
        return t.find("--") == std::string::npos;
    };
    for (const Case& c : cases) {
        Loaded g(c.language);
        std::vector<std::string> name(3, "LEFT OVER");
        int n = -1;
        game::set_sender_names(g.gs, name, n);
        ASSERT_EQ(n, c.count) << c.language;
        Forms got[2];
        std::set<std::string> seen;
        for (int i = 0; i < n; ++i) {
            const std::string& e = name[static_cast<size_t>(i)];
            const bool special = i >= 383;
            Forms& f = got[special ? 1 : 0];
            std::string head = e.substr(0, e.find('|'));
            const std::string message = head.size() < e.size() ? e.substr(head.size() + 1) : "";
            std::string place;
            if (head.find('@') != std::string::npos) {
                place = head.substr(head.find('@') + 1);
                head.resize(head.find('@'));
                ++f.placed;
                if (!message.empty()) ++f.own_messages;
                if (head.size() > 2 && head[head.size() - 2] == '.') {
                    ++f.own_initials;
                    EXPECT_NE(std::string("ABCDEFGHIJKLMNOPQRSTUVWXYZ").find(head.back()),
                              std::string::npos)
                        << e;
                    head.resize(head.size() - 2);
                }
                EXPECT_TRUE(is_given(head)) << e;
                EXPECT_FALSE(place.empty()) << e;
                EXPECT_EQ(place.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-}"),
                          std::string::npos)
                    << e;
            } else {
                EXPECT_TRUE(message.empty()) << e << ": an own message needs an own place";
                const bool starred = !head.empty() && head.back() == '*';
                if (starred) head.pop_back();
                const bool handle = head.size() > 2 && head.front() == head.back() &&
                                    icons.find(head.front()) != std::string::npos;
                const std::string inner = handle ? head.substr(1, head.size() - 2) : head;
                EXPECT_TRUE(is_given(inner)) << e;
                if (handle) {
                    ++(starred ? f.special_handles : f.handles);
                } else {
                    ++(starred ? f.starred : f.given);
                }
            }
            EXPECT_LE(game::text_length(head), 10) << e;
            EXPECT_TRUE(seen.insert(head).second) << e << ": given twice";
            // An own message is a start message: capitals and the messages' icons.
            for (char32_t ch : game::utf8_chars(message))
                EXPECT_NE(
                    std::u32string(U" ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789',-._?efghino").find(ch),
                    std::u32string::npos)
                    << e;
        }
        EXPECT_EQ(got[0], c.names) << c.language;
        EXPECT_EQ(got[1], c.specials) << c.language;
        EXPECT_EQ(name.size(), std::max<size_t>(3, static_cast<size_t>(c.count)));
    }
}
