/*
 * Checks that the game's two text files load into full sets of texts, and that damage to either is
 * reported and covered by a fallback. Most tests point a Texts at a folder, call load_texts with a
 * language number, then compare the texts it holds and the list of problem strings it returns.
 * Tests of damage take a copy of the shipped files, change one thing and write both files to a
 * temporary directory before loading. Others compare the raw JSON of the two files with each other
 * or with the characters that can be drawn. The last ones go through set_language and the game's
 * own start-up, where options.ini decides the language.
 */
#include "game/framework/language.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "game/framework/save_files.hpp"
#include "game/framework/stage_end.hpp"
#include "game/framework/startup.hpp"
#include "game/framework/state.hpp"
#include "game/framework/text.hpp"
#include "game/kinds.hpp"
#include "support/files.hpp"
#include "support/game_world.hpp"
#include "support/temp_dir.hpp"

namespace {

using game::TextKey;
namespace fs = std::filesystem;

// The macro has to expand to a string literal, because it is joined to "/texts" by the compiler.
// The tests only read from this folder; damaged copies are written elsewhere.
const std::string kShipped = GAME_SOURCE_DIR "/texts";

// Parses the file afresh on each call, so a caller may change its copy without touching another
// test's. Text that isn't valid JSON makes parse throw, which fails the calling test.
nlohmann::json shipped(const char* file) {
    return nlohmann::json::parse(test::read_file(kShipped + "/" + file));
}

// Looks for the part anywhere inside a problem, so a case can give just the telling piece of a
// report, such as "(U+0174)". An empty list gives false, which is how a fault that went unreported
// fails its test.
bool any_has(const std::vector<std::string>& problems, const std::string& part) {
    for (const std::string& p : problems)
        if (p.find(part) != std::string::npos) return true;
    return false;
}

// Puts one problem on each line for a failure message, so a failed case shows what the loader did
// report.
std::string joined(const std::vector<std::string>& problems) {
    std::string s;
    for (const std::string& p : problems) s += p + "\n";
    return s;
}

// Ties the count, the spelling and the look-up by name together. Adding or removing a key means
// changing both 82s here.
TEST(Language, KeysAreOneListOf82WithTheirSpelling) {
    EXPECT_EQ(game::kTextKeyCount, 82);
    EXPECT_STREQ(game::text_key_name(TextKey::L_PLAY), "L_PLAY");
    EXPECT_STREQ(game::text_key_name(TextKey::L_ACCEPT_DEFINED_KEYS), "L_ACCEPT_DEFINED_KEYS");
    // A set drops repeats, so it holds 82 names only if no two entries of the array are equal.
    std::set<std::string> names(std::begin(game::kTextKeyNames), std::end(game::kTextKeyNames));
    EXPECT_EQ(names.size(), 82u) << "a key listed twice";
    EXPECT_EQ(game::text_key_of("L_JUST_THREE_LET"), TextKey::L_JUST_THREE_LET);
    // One letter too many must give no key at all, not the nearest one. The damage tests rely on
    // this to have "L_PLAYY" reported as unknown.
    EXPECT_EQ(game::text_key_of("L_PLAYY"), std::nullopt);
}

// Both shipped files give every key, with nothing to report.
TEST(Language, ShippedFilesLoadWithNoReport) {
    // The language is passed as a double, the type the option is compared as further down.
    for (double language : {1.0, 2.0}) {
        game::Texts t;
        t.dir = kShipped;
        const std::vector<std::string> problems = game::load_texts(t, language);
        EXPECT_TRUE(problems.empty()) << "language " << language << ":\n" << joined(problems);
        // Looks at the texts themselves as well as the reports: a key that stayed empty without a
        // report would pass the check above and fail here.
        for (int i = 0; i < game::kTextKeyCount; ++i)
            EXPECT_FALSE(t.text[static_cast<size_t>(i)].empty())
                << "language " << language << " " << game::kTextKeyNames[i];
    }
}

// 2 is Welsh; every other value, the unset 0 among them, reads English.
TEST(Language, LanguagesZeroToThree) {
    struct Case {
        double language;
        const char* play;
        const char* accept;
        const char* back;
    };
    // 0 and 3 lie on either side of the two real choices and must give the same three texts as 1.
    // The accept text differs by language too: "Y" in English, "I" in Welsh.
    const Case cases[] = {{0, "PLAY", "Y", "BACK"},
                          {1, "PLAY", "Y", "BACK"},
                          {2, "CHWARAE", "I", "'NÔL"},
                          {3, "PLAY", "Y", "BACK"}};
    for (const Case& c : cases) {
        // A new Texts for each case, so nothing loaded for the language before can make this one
        // pass.
        game::Texts t;
        t.dir = kShipped;
        game::load_texts(t, c.language);
        EXPECT_EQ(t[TextKey::L_PLAY], c.play) << c.language;
        EXPECT_EQ(t[TextKey::L_ACCEPT_DEFINED_KEYS], c.accept) << c.language;
        EXPECT_EQ(t[TextKey::L_BACK], c.back) << c.language;
    }
}

// The texts the game's screens rely on to the character, trailing spaces and accents included.
TEST(Language, GivenTextsAreExact) {
    struct Case {
        TextKey key;
        const char* english;
        const char* welsh;
    };
    // The padding is part of the text: the up and left rows are seven characters long in both
    // languages, "UP>" with four spaces and "CHWITH>" with none. Key names are no guide to the
    // wording either: L_EASY reads "NORMAL" in English and "HAWDD" in Welsh, while L_NORMAL reads
    // "HARD" and "NORMAL".
    const Case cases[] = {
        {TextKey::L_K_UP, "UP>    ", "LAN>   "},
        {TextKey::L_K_LEFT, "LEFT>  ", "CHWITH>"},
        {TextKey::L_K_JUMP, "JUMP / MENU SEL>  ", "NEIDIO/DEWIS DEWISLEN>"},
        {TextKey::L_K_FIRE, "FIRE / MENU BACK> ", "SAETHU/DEWISLEN 'NÔL>  "},
        {TextKey::L_KEEP_THESE_Y_N, "KEEP THESE? Y / N", "CADWCH Y RHAIN? I / N"},
        {TextKey::L_BOSS_STAGE, "BOSS STAGE", "LEFEL Y BÒS"},
        {TextKey::L_EASY, "NORMAL", "HAWDD"},
        {TextKey::L_NORMAL, "HARD", "NORMAL"},
        {TextKey::L_GAME_SPEED, "GAME SPEED", "CYFLYMDER Y GÊM"},
        {TextKey::L_SKILL_LEVEL, "SKILL", "SGÌL"},
        {TextKey::L_JUST_THREE_LET, "JUST THREE LEFT_", "DIM OND TRI'N WEDDILL_"},
    };
    // Both languages are kept loaded side by side in separate objects, so each row of the table
    // can be checked against the two at once.
    game::Texts en, cy;
    en.dir = cy.dir = kShipped;
    game::load_texts(en, 1);
    game::load_texts(cy, 2);
    for (const Case& c : cases) {
        EXPECT_EQ(en[c.key], c.english) << game::text_key_name(c.key);
        EXPECT_EQ(cy[c.key], c.welsh) << game::text_key_name(c.key);
    }
    // The show-controls row of "left" in Welsh: the label, and nothing but the key name after.
    const std::string left = cy[TextKey::L_K_LEFT];
    // In "CHWITH>" the '>' is at index 6, so the label is the first six characters and the rest
    // starts at index 7, the very end, where substr gives an empty string. Without a '>' the
    // second call would return the whole text and the check below would fail.
    EXPECT_EQ(left.substr(0, left.find('>')), "CHWITH");
    EXPECT_EQ(left.substr(left.find('>') + 1), "");
}

// Only these read the same in both languages; every other Welsh text is its own wording.
TEST(Language, NoWelshTextCopiesTheEnglishOutsideAShortList) {
    // The list binds both ways: a key in it must read the same in both files, and a key outside it
    // must differ. Giving one of these five its own Welsh wording therefore means taking it off
    // the list.
    const std::set<std::string> same = {"L_ENGLISH", "L_WELSH", "L_TRANSLATE_WELSH_1",
                                        "L_TRANSLATE_WELSH_2", "L_ESC"};
    // Reads the raw JSON instead of going through load_texts, whose fallback puts English in place
    // of a missing Welsh text and would blur what the Welsh file itself says.
    const nlohmann::json en = shipped(game::kEnglishTextFile)["keys"];
    const nlohmann::json cy = shipped(game::kWelshTextFile)["keys"];
    for (const char* name : game::kTextKeyNames) {
        if (same.count(name)) {
            EXPECT_EQ(en[name], cy[name]) << name;
        } else {
            EXPECT_NE(en[name], cy[name]) << name;
        }
    }
}

// The same for the tables and names, entry by entry: only empty lines, lines of icons alone and
// the names that read the same in Welsh (TAB, CONTROL, ALT, the F keys and the pad's letters)
// may match.
TEST(Language, NoWelshTableEntryCopiesTheEnglishOutsideAShortList) {
    // These are the ids the files use, not the names shown. The F keys are not listed, since the
    // loop over the names lets through any id that starts with 'f'.
    const std::set<std::string> same_names = {"tab", "control", "alt", "a",  "b", "x",
                                              "y",   "l1",      "r1",  "l2", "r2"};
    // True for a line made only of spaces and these seven letters, such as "fff", and also for an
    // empty line, where there is nothing to find. A line such as "The end" is not, because of its
    // 'T'.
    auto icons_only = [](const std::string& t) {
        return t.find_first_not_of(" efghino") == std::string::npos;
    };
    const nlohmann::json en = shipped(game::kEnglishTextFile);
    const nlohmann::json cy = shipped(game::kWelshTextFile);
    // Takes the place in words first, so a failure names the table and entry. The allowed flag
    // lifts the check for a name that may read the same.
    auto compare = [&](const std::string& where, const nlohmann::json& e, const nlohmann::json& c,
                       bool allowed) {
        // Entries that aren't strings are passed over here, as reporting a wrong type is the
        // loader's work and get would throw on one.
        if (!e.is_string() || !c.is_string()) return;
        // Both sides are compared in capitals, so a Welsh entry that differs from the English only
        // in case still counts as a copy.
        const std::string a = game::to_capitals(e.get<std::string>());
        const std::string b = game::to_capitals(c.get<std::string>());
        // The icon test needs the text as it is in the file: in capitals "fff" would become "FFF"
        // and no longer look like icons.
        if (!allowed && !icons_only(e.get<std::string>())) {
            EXPECT_NE(a, b) << where;
        }
    };
    // Stops at the shorter of the two lists, so an entry that one file lacks is never indexed. The
    // loader reports a list of the wrong length.
    for (const char* table : {"story", "end_story", "messages_start", "messages_fail",
                              "messages_clear", "locations", "skill_help"})
        for (size_t i = 0; i < en[table].size() && i < cy[table].size(); ++i)
            compare(std::string(table) + " " + std::to_string(i), en[table][i], cy[table][i],
                    false);
    // Missions and briefing lines are counted from one in the message, the way the loader's own
    // reports count them.
    for (size_t m = 0; m < en["missions"].size(); ++m) {
        for (const char* member : {"name", "boss"})
            compare("mission " + std::to_string(m + 1) + " " + member, en["missions"][m][member],
                    cy["missions"][m][member], false);
        for (size_t t = 0; t < game::kBriefingLines; ++t)
            compare("mission " + std::to_string(m + 1) + " briefing " + std::to_string(t + 1),
                    en["missions"][m]["briefing"][t], cy["missions"][m]["briefing"][t], false);
    }
    // The ids come from the English file and are looked up in the Welsh one, so this relies on
    // both having the same ids, which the test of the shipped files confirms.
    for (const char* names : {"key_names", "button_names"})
        for (const auto& [id, value] : en[names].items())
            compare(std::string(names) + " " + id, value, cy[names][id],
                    same_names.count(id) > 0 || id[0] == 'f');
    compare("unknown_stage", en["unknown_stage"], cy["unknown_stage"], false);
}

// Every character of a shipped text is one the fonts' art gives a glyph (the space aside).
TEST(Language, EveryShippedTextIsDrawable) {
    // An accented letter passes only if sub_accented turns it into one of these characters. 'Ô',
    // U+00D4, left as it is would become a byte that this plain ASCII string doesn't hold.
    const std::string inked = "'(),-./0123456789:?ABCDEFGHIJKLMNOPQRSTUVWXYZ_uvwyz{|";
    for (const char* file : {game::kEnglishTextFile, game::kWelshTextFile}) {
        const nlohmann::json j = shipped(file);
        for (const auto& [name, value] : j["keys"].items()) {
            for (char32_t c : game::utf8_chars(game::sub_accented(value.get<std::string>()))) {
                if (c == U' ' || c == U'>') continue;  // the row split, never drawn
                EXPECT_NE(inked.find(static_cast<char>(c)), std::string::npos)
                    << file << " " << name << " U+" << std::hex << static_cast<unsigned>(c);
            }
        }
        // The tables as their screens show them: mixed-case lines in capitals, with the icons
        // and joiner they may hold; the skill help without its style code.
        std::vector<std::string> lines;
        for (const char* table : {"story", "end_story", "messages_start", "messages_fail",
                                  "messages_clear", "locations", "skill_help"})
            for (const auto& e : j[table]) {
                std::string t = e.get<std::string>();
                // The style code is one of four characters at the very front and is taken off
                // once. The check for an empty line comes first because t[0] would otherwise be
                // read from a line with no characters.
                if (std::string(table) == "skill_help" && !t.empty() &&
                    std::string("~!#:").find(t[0]) != std::string::npos)
                    t = t.substr(1);
                // The line "fff" stays as it is because its letters stand for icons; in capitals
                // the test would look up the letter F instead.
                lines.push_back(t == "fff" ? t : game::to_capitals(t));
            }
        for (const auto& m : j["missions"]) {
            // Mission names and bosses go in without being put in capitals, so a lower-case letter
            // in one is looked up as it stands. The briefing lines are converted, like the tables
            // above.
            lines.push_back(m["name"].get<std::string>());
            lines.push_back(m["boss"].get<std::string>());
            for (const auto& b : m["briefing"])
                lines.push_back(game::to_capitals(b.get<std::string>()));
        }
        lines.push_back(j["unknown_stage"].get<std::string>());
        const std::string icons = "efghint}";
        for (const std::string& line : lines)
            for (char32_t c : game::utf8_chars(game::sub_accented(line))) {
                if (c == U' ') continue;
                // The c < 128 matters because the cast keeps only the low byte: U+0174 would be
                // cut to 0x74, which is 't', and pass as an icon it isn't.
                const bool ok =
                    inked.find(static_cast<char>(c)) != std::string::npos ||
                    (c < 128 && icons.find(static_cast<char>(c)) != std::string::npos) || c == U'o';
                EXPECT_TRUE(ok) << file << " \"" << line << "\" U+" << std::hex
                                << static_cast<unsigned>(c);
            }
    }
}

// A damaged copy of the shipped files: each fault is reported with file, key and reason, and
// every key still has a text (the English one, or empty when English lacks it).
TEST(Language, DamagedFilesReportEachFaultAndFallBack) {
    // One fault and what must come of it. The damage function edits the parsed JSON in place, and
    // the file, language and key are separate so that a fault in one file can be seen through
    // either language.
    struct Case {
        const char* what;
        const char* file;  // the file damaged
        std::function<void(nlohmann::json&)> damage;
        double language;
        TextKey key;
        const char* want;     // the key's text after the load
        const char* problem;  // part of the report
    };
    // Only a missing or wrongly typed text is replaced; one with a bad character or too great a
    // width is reported but kept, so "CHWARAE!" still reads "CHWARAE!". The two L_QUIT cases show
    // the direction of the fallback: with the key gone from the English file, English has nothing
    // to show, while Welsh still reads "GADAEL" and the English fault is reported all the same.
    const Case cases[] = {
        {"missing Welsh key", game::kWelshTextFile, [](auto& j) { j["keys"].erase("L_PLAY"); }, 2,
         TextKey::L_PLAY, "PLAY", "welsh.json: L_PLAY: missing"},
        {"wrong type", game::kWelshTextFile, [](auto& j) { j["keys"]["L_PLAY"] = 5; }, 2,
         TextKey::L_PLAY, "PLAY", "L_PLAY: a number, not a string"},
        {"unknown key", game::kWelshTextFile, [](auto& j) { j["keys"]["L_PLAYY"] = "X"; }, 2,
         TextKey::L_PLAY, "CHWARAE", "L_PLAYY: not a key"},
        {"bad character", game::kWelshTextFile, [](auto& j) { j["keys"]["L_PLAY"] = "CHWARAE!"; },
         2, TextKey::L_PLAY, "CHWARAE!", "L_PLAY: '!' has no cell"},
        {"lower case", game::kEnglishTextFile, [](auto& j) { j["keys"]["L_PLAY"] = "Play"; }, 1,
         TextKey::L_PLAY, "Play", "L_PLAY: lower-case 'l'"},
        {"letter without a cell", game::kWelshTextFile, [](auto& j) { j["keys"]["L_PLAY"] = "ŴY"; },
         2, TextKey::L_PLAY, "ŴY", "(U+0174)"},
        {"missing English key", game::kEnglishTextFile, [](auto& j) { j["keys"].erase("L_QUIT"); },
         1, TextKey::L_QUIT, "", "english.json: L_QUIT: missing"},
        {"missing in both", game::kEnglishTextFile, [](auto& j) { j["keys"].erase("L_QUIT"); }, 2,
         TextKey::L_QUIT, "GADAEL", "english.json: L_QUIT: missing"},
        {"no keys object", game::kWelshTextFile, [](auto& j) { j["keys"] = "none"; }, 2,
         TextKey::L_BACK, "BACK", "welsh.json: keys: no object of keys"},
        {"accept key N", game::kWelshTextFile,
         [](auto& j) { j["keys"]["L_ACCEPT_DEFINED_KEYS"] = "N"; }, 2,
         TextKey::L_ACCEPT_DEFINED_KEYS, "N", "L_ACCEPT_DEFINED_KEYS: must be one capital"},
        {"row without its split", game::kEnglishTextFile,
         [](auto& j) { j["keys"]["L_K_UP"] = "UP"; }, 1, TextKey::L_K_UP, "UP", "L_K_UP: no '>'"},
        {"title too wide", game::kWelshTextFile,
         [](auto& j) { j["keys"]["L_MISSION_SELECT"] = "DEWISWCH EICH CENHADAETH"; }, 2,
         TextKey::L_MISSION_SELECT, "DEWISWCH EICH CENHADAETH", "L_MISSION_SELECT: 24 characters"},
        {"define line too wide", game::kWelshTextFile,
         [](auto& j) { j["keys"]["L_PRESS_KEY_FOR"] = "PWYSWCH Y FYSELL"; }, 2,
         TextKey::L_PRESS_KEY_FOR, "PWYSWCH Y FYSELL",
         "L_PRESS_KEY_FOR + L_K_PRESS_KEY_FOR_LEFT: the line"},
        {"deployment line too long", game::kEnglishTextFile,
         [](auto& j) { j["keys"]["L_OBLITERONAUGHT_DEPLOYED"] = "OBLITERONAUGHT IS NOW DEPLOYED"; },
         1, TextKey::L_OBLITERONAUGHT_DEPLOYED, "OBLITERONAUGHT IS NOW DEPLOYED",
         "L_OBLITERONAUGHT_DEPLOYED: runs into"},
    };
    for (const Case& c : cases) {
        // A new directory for each case keeps one case's damage out of the next.
        test::TempDir dir;
        // Both files are written each time, one damaged and one whole, because a file left out
        // would add a report of its own.
        for (const char* f : {game::kEnglishTextFile, game::kWelshTextFile}) {
            nlohmann::json j = shipped(f);
            // The name is turned into a std::string so that the characters are compared; two const
            // char pointers would be compared by address.
            if (std::string(f) == c.file) c.damage(j);
            // The file is written under its bare name while the load reads dir.path(), so the two
            // meet only if the temporary directory is also the working directory. The later tests
            // that use "options.ini" count on the same thing.
            test::put_file(f, j.dump(2));
        }
        game::Texts t;
        t.dir = dir.path().string();
        const std::vector<std::string> problems = game::load_texts(t, c.language);
        EXPECT_TRUE(any_has(problems, c.problem)) << c.what << ":\n" << joined(problems);
        // The check goes by file name alone, so one fault may bring several reports, but a single
        // report about the undamaged file fails the case.
        for (const std::string& p : problems)  // nothing but the damage is reported
            EXPECT_NE(p.find(std::string(c.file) + ": "), std::string::npos) << c.what << ": " << p;
        EXPECT_EQ(t[c.key], c.want) << c.what;
    }
}

// Damaged tables, names and banner: each fault is reported with file, table, index and reason;
// a Welsh gap shows the English entry, and every table keeps its full count.
TEST(Language, DamagedTablesReportEachFaultAndKeepTheirCounts) {
    using game::TextTables;
    // Here the outcome is a function over both sets of tables, since a fallback is best stated as
    // the Welsh entry equalling an English one. Cases where only the report matters use a function
    // that returns true.
    struct Case {
        const char* what;
        const char* file;
        std::function<void(nlohmann::json&)> damage;
        std::function<bool(const TextTables& en, const TextTables& cy)> holds;
        const char* problem;
    };
    // Lists are reported with indexes from zero and missions with numbers from one: story[2] is
    // "story: 2", but missions[2] is "missions: 3". Some checks join two parts of a file, so
    // lengthening the L_BRUTAL key brings a report about a mission's boss line.
    const Case cases[] = {
        {"Welsh story line missing", game::kWelshTextFile, [](auto& j) { j["story"][2] = nullptr; },
         [](const TextTables& en, const TextTables& cy) {
             return cy.story.size() == 37 && cy.story[2] == en.story[2];
         },
         "welsh.json: story: 2: a null, not a string"},
        {"too few start messages", game::kWelshTextFile,
         [](auto& j) { j["messages_start"].erase(70); },
         [](const TextTables& en, const TextTables& cy) {
             return cy.start_messages.size() == 73 &&
                    cy.start_messages[72] == en.start_messages[72 % 48];
         },
         "welsh.json: messages_start: 72: missing"},
        {"too many fail messages", game::kEnglishTextFile,
         [](auto& j) { j["messages_fail"].push_back("ONE MORE_"); },
         [](const TextTables& en, const TextTables&) { return en.fail_messages.size() == 29; },
         "english.json: messages_fail: -: 30 entries, not 29"},
        {"message not a string", game::kEnglishTextFile,
         [](auto& j) { j["messages_clear"][4] = 7; },
         [](const TextTables& en, const TextTables&) { return en.clear_messages[4].empty(); },
         "english.json: messages_clear: 4: a number, not a string"},
        {"exclamation mark", game::kWelshTextFile,
         [](auto& j) { j["messages_clear"][0] = "DA IAWN!"; },
         [](const TextTables&, const TextTables& cy) { return cy.clear_messages[0] == "DA IAWN!"; },
         "welsh.json: messages_clear: 0: '!' has no cell"},
        {"letter not an icon", game::kWelshTextFile,
         [](auto& j) { j["messages_start"][0] = "POB lwc"; },
         [](const TextTables&, const TextTables&) { return true; },
         "welsh.json: messages_start: 0: lower-case 'l' draws an icon"},
        {"message too wide", game::kWelshTextFile,
         [](auto& j) { j["messages_start"][1] = "MMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMM"; },
         [](const TextTables&, const TextTables&) { return true; },
         "welsh.json: messages_start: 1: 317 px, over the 291 px"},
        {"icon line lost", game::kEnglishTextFile, [](auto& j) { j["end_story"][37] = "Fin."; },
         [](const TextTables&, const TextTables&) { return true; },
         "english.json: end_story: 37: must be the icon line"},
        {"closing remark", game::kWelshTextFile, [](auto& j) { j["end_story"][38] = "DIWEDD"; },
         [](const TextTables&, const TextTables&) { return true; },
         "welsh.json: end_story: 38: must be the closing remark"},
        {"story too long", game::kEnglishTextFile,
         [](auto& j) { j["story"][0] = "The year is 2317, and it is raining."; },
         [](const TextTables&, const TextTables&) { return true; },
         "english.json: story: 0: 36 characters, over 33"},
        {"story paragraphs", game::kWelshTextFile, [](auto& j) { j["story"][33] = "Diwedd."; },
         [](const TextTables&, const TextTables&) { return true; },
         "welsh.json: story: 33: must be empty"},
        {"briefing too wide", game::kWelshTextFile,
         [](auto& j) { j["missions"][0]["briefing"][0] = "MMMMMMMMMMMMMMMMMMMMMMMMM"; },
         [](const TextTables&, const TextTables&) { return true; },
         "welsh.json: missions: 1: briefing line 1: ends at x"},
        {"briefing gap", game::kEnglishTextFile,
         [](auto& j) { j["missions"][1]["briefing"][4] = "Good luck."; },
         [](const TextTables&, const TextTables&) { return true; },
         "english.json: missions: 2: briefing line 5: must be empty"},
        {"Welsh name missing", game::kWelshTextFile,
         [](auto& j) { j["missions"][2].erase("name"); },
         [](const TextTables& en, const TextTables& cy) {
             // The fallback works on a single member: only the name was erased, and only the name
             // has to come from the English mission.
             return cy.missions[2].name == en.missions[2].name;
         },
         "welsh.json: missions: 3: name: missing"},
        {"Welsh name too wide", game::kWelshTextFile,
         [](auto& j) { j["missions"][3]["name"] = "MMMMMMMMMMMMMMMMMM"; },
         [](const TextTables&, const TextTables&) { return true; },
         "welsh.json: missions: 4: name: 143 px, over the 132 px"},
        {"boss beside the skill", game::kEnglishTextFile,
         [](auto& j) { j["keys"]["L_BRUTAL"] = "BRUTAL BRUTAL BRUTAL BRU"; },
         [](const TextTables&, const TextTables&) { return true; },
         "english.json: missions: 1: boss: the popup's boss line runs into"},
        {"skill heading", game::kWelshTextFile, [](auto& j) { j["skill_help"][10] = ":CALED"; },
         [](const TextTables&, const TextTables&) { return true; },
         "welsh.json: skill_help: 10: skill 2's heading must read \"ANODD\""},
        {"skill order", game::kEnglishTextFile,
         [](auto& j) { j["skill_help"][3] = "#FOR A FIRST GO"; },
         [](const TextTables&, const TextTables&) { return true; },
         "english.json: skill_help: 3: must be a description line"},
        {"place with a space", game::kEnglishTextFile,
         [](auto& j) { j["locations"][1] = "COLONY 7"; },
         [](const TextTables&, const TextTables&) { return true; },
         "english.json: locations: 1: a space"},
        {"Welsh key name missing", game::kWelshTextFile,
         [](auto& j) { j["key_names"].erase("escape"); },
         [](const TextTables&, const TextTables& cy) { return cy.key_names[7] == "Escape"; },
         "welsh.json: key_names: escape: missing"},
        {"key name too long", game::kEnglishTextFile,
         [](auto& j) { j["key_names"]["space"] = "The Long Space Bar Key"; },
         [](const TextTables&, const TextTables&) { return true; },
         "english.json: key_names: space: 22 characters, over 18"},
        {"unknown button", game::kEnglishTextFile, [](auto& j) { j["button_names"]["z"] = "Z"; },
         [](const TextTables&, const TextTables&) { return true; },
         "english.json: button_names: z: not a key or button"},
        {"banner too wide", game::kWelshTextFile,
         [](auto& j) { j["unknown_stage"] = "PWY WYR BETH"; },
         [](const TextTables&, const TextTables& cy) { return cy.unknown_stage == "PWY WYR BETH"; },
         "welsh.json: unknown_stage: -: the banner with it is 404 px"},
        {"sender name too long", game::kEnglishTextFile,
         [](auto& j) { j["sender_names"][0] = "MAXIMILIANO"; },
         [](const TextTables& en, const TextTables&) {
             return en.sender_names[0] == "MAXIMILIANO";
         },
         "english.json: sender_names: 0: the name is 11 characters, over 10"},
        {"sender marker out of place", game::kWelshTextFile,
         [](auto& j) { j["sender_names"][5] = "SIÂN*ELEN"; },
         [](const TextTables&, const TextTables& cy) { return cy.sender_names.size() == 383; },
         "welsh.json: sender_names: 5: not a sender name"},
        {"sender name's letter an icon", game::kWelshTextFile,
         [](auto& j) { j["sender_names"][6] = "rHYS"; },
         [](const TextTables&, const TextTables&) { return true; },
         "welsh.json: sender_names: 6: lower-case 'r' draws an icon"},
        {"Welsh sender names missing", game::kWelshTextFile,
         [](auto& j) {
             // Removes the last entry five times, reading the size anew each time because the list
             // shrinks. From 383 names that leaves 378, so indexes 378 to 382 have to be filled
             // in.
             for (int i = 0; i < 5; ++i) j["sender_names"].erase(j["sender_names"].size() - 1);
         },
         [](const TextTables& en, const TextTables& cy) {
             // Unlike the start messages, a missing sender name is filled from the English one at
             // the same index.
             return cy.sender_names.size() == 383 && cy.sender_names[382] == en.sender_names[382];
         },
         "welsh.json: sender_names: 382: missing"},
        {"special senders in Welsh", game::kWelshTextFile,
         [](auto& j) { j["special_senders"] = {"MALI@Y-FFERM"}; },
         [](const TextTables&, const TextTables& cy) { return cy.special_senders.empty(); },
         "welsh.json: special_senders: -: only the English file has special senders"},
        {"own message without a place", game::kEnglishTextFile,
         [](auto& j) { j["special_senders"][4] = "HATTIE|WATER MY FERNS_"; },
         [](const TextTables& en, const TextTables&) { return en.special_senders.size() == 22; },
         "english.json: special_senders: 4: not a special sender"},
        {"own message too long", game::kEnglishTextFile,
         [](auto& j) {
             // The limit is on what follows the '|': "COFFEE IS ON ME AND THE CREW" is 28
             // characters, over the 19 allowed.
             j["special_senders"][5] = "BORIS@NIGHT-SHIFT|COFFEE IS ON ME AND THE CREW";
         },
         [](const TextTables&, const TextTables&) { return true; },
         "english.json: special_senders: 5: own message: 28 characters, over 19"},
        {"own place too wide", game::kEnglishTextFile,
         [](auto& j) { j["special_senders"][16] = "AUGUSTIN@" + std::string(40, 'M'); },
         [](const TextTables&, const TextTables&) { return true; },
         "english.json: special_senders: 16: the sender line is"},
        {"no tables at all", game::kWelshTextFile,
         [](auto& j) {
             // Keeps the keys and drops everything else. The new object is built with its own copy
             // of the keys before it replaces the old one.
             j = nlohmann::json{{"keys", j["keys"]}};
         },
         [](const TextTables& en, const TextTables& cy) {
             // Even with no tables in the Welsh file, each table must keep the length the game
             // expects, 73 start messages and 19 help lines among them, so that an index valid for
             // one language is valid for both.
             return cy.story == en.story && cy.start_messages.size() == 73 &&
                    cy.skill_help.size() == 19 && cy.unknown_stage == en.unknown_stage;
         },
         "welsh.json: story: -: no list of entries"},
    };
    for (const Case& c : cases) {
        test::TempDir dir;
        for (const char* f : {game::kEnglishTextFile, game::kWelshTextFile}) {
            nlohmann::json j = shipped(f);
            if (std::string(f) == c.file) c.damage(j);
            test::put_file(f, j.dump(2));
        }
        game::Texts t;
        t.dir = dir.path().string();
        // Welsh is loaded in every case, even when the English file is the damaged one, because
        // English faults have to be reported whichever language is chosen.
        const std::vector<std::string> problems = game::load_texts(t, 2);
        EXPECT_TRUE(any_has(problems, c.problem)) << c.what << ":\n" << joined(problems);
        for (const std::string& p : problems)
            EXPECT_NE(p.find(std::string(c.file) + ": "), std::string::npos) << c.what << ": " << p;
        // One load fills the tables of both languages, English at index 0 and Welsh at index 1,
        // and holds takes them in that order.
        EXPECT_TRUE(c.holds(t.tables[0], t.tables[1])) << c.what;
    }
}

// A name given twice in one object is reported (the parser keeps the last one silently).
TEST(Language, AMemberGivenTwiceIsReported) {
    struct Case {
        const char* after;  // where the second copy goes in the shipped text
        const char* copy;
        const char* problem;
    };
    // Each copy brings its comma on the side where it is needed, so the file stays valid JSON:
    // after an opening brace the comma follows the copy, after the boss's value it comes first.
    // The repeated name is then the only fault.
    const Case cases[] = {
        {"\"keys\": {", "\n    \"L_PLAY\": \"GO\",", "welsh.json: L_PLAY: given twice in keys"},
        {"\"boss\": \"Y SATHRWR\"", ",\n      \"boss\": \"X\"",
         "welsh.json: boss: given twice in missions"},
        {"\"button_names\": {", "\n    \"a\": \"A\",",
         "welsh.json: a: given twice in button_names"},
        {"\"language\": \"Cymraeg\",", "\n  \"story\": [],",
         "welsh.json: story: given twice in (file)"},
    };
    for (const Case& c : cases) {
        test::TempDir dir;
        // The file is edited as text because a parsed JSON object can't hold the same name twice;
        // going through shipped and dump would lose the very fault under test.
        std::string cy = test::read_file(kShipped + "/welsh.json");
        const size_t at = cy.find(c.after);
        // Stops the test if the shipped file no longer has the wording searched for, since the
        // insert below would otherwise work from npos. A change of layout or spacing in welsh.json
        // can cause this.
        ASSERT_NE(at, std::string::npos) << c.after;
        cy.insert(at + std::string(c.after).size(), c.copy);
        test::put_file(game::kEnglishTextFile, test::read_file(kShipped + "/english.json"));
        test::put_file(game::kWelshTextFile, cy);
        game::Texts t;
        t.dir = dir.path().string();
        const std::vector<std::string> problems = game::load_texts(t, 2);
        EXPECT_TRUE(any_has(problems, c.problem)) << c.problem << ":\n" << joined(problems);
    }
}

TEST(Language, UnreadableFilesGiveEnglishOrEmptyTexts) {
    test::TempDir dir;
    test::put_file(game::kEnglishTextFile, test::read_file(kShipped + "/english.json"));
    // The text breaks off in the middle of an object, so the file can be read but not parsed. That
    // has to be reported differently from a file that isn't there, which is tried further down.
    test::put_file(game::kWelshTextFile, "{\"keys\": {\"L_PLAY\": ");
    game::Texts t;
    t.dir = dir.path().string();
    std::vector<std::string> problems = game::load_texts(t, 2);
    EXPECT_TRUE(any_has(problems, "welsh.json: (file): not valid JSON")) << joined(problems);
    EXPECT_EQ(t[TextKey::L_PLAY], "PLAY");
    fs::remove(game::kEnglishTextFile);
    fs::remove(game::kWelshTextFile);
    // Loads into the same object a second time. L_PLAY read "PLAY" after the first load and has to
    // be empty now, so a load must not leave old texts behind when both files fail.
    problems = game::load_texts(t, 2);
    EXPECT_TRUE(any_has(problems, "english.json: (file): cannot be read")) << joined(problems);
    EXPECT_TRUE(any_has(problems, "welsh.json: (file): cannot be read")) << joined(problems);
    EXPECT_EQ(t[TextKey::L_PLAY], "");
}

// The choice is stored, written to "options.ini", then the texts reload: the file already holds
// the new language when the reload begins. Only 1 and 2 are choices.
TEST(Language, SetLanguageStoresSavesThenReloads) {
    struct Case {
        int language;
        double stored;  // opt_language afterwards (it starts at 1)
        bool saved;     // "options.ini" written
        const char* play;
    };
    // Choosing 1 when it is already 1 still saves and reloads. The refused values 0 and 3 change
    // nothing: the option stays 1, no file is written and the texts stay English.
    const Case cases[] = {{2, 2, true, "CHWARAE"},
                          {1, 1, true, "PLAY"},
                          {0, 1, false, "PLAY"},
                          {3, 1, false, "PLAY"}};
    for (const Case& c : cases) {
        test::TempDir dir;
        game::GameState gs;
        game::init_saveables(gs);
        gs.opt.opt_language = 1;
        gs.texts.dir = kShipped;
        // Loads the texts for language 1 before the hook is set, so the hook sees only a reload
        // made by set_language.
        game::set_language_text(gs);
        // The starting value tells apart two outcomes the hook alone couldn't: no reload at all,
        // and a reload that ran before any file had been written, which leaves an empty string.
        std::string file_at_reload = "(no reload)";
        gs.texts.before_load = [&] {
            file_at_reload = fs::exists("options.ini") ? test::read_file("options.ini") : "";
        };
        game::set_language(gs, c.language);
        EXPECT_EQ(gs.opt.opt_language, c.stored) << c.language;
        EXPECT_EQ(fs::exists("options.ini"), c.saved) << c.language;
        if (c.saved) {
            // Searches for the start of the entry only, for example "opt_language=2", so it
            // doesn't matter how the file writes the rest of the number.
            EXPECT_NE(file_at_reload.find("opt_language=" + std::to_string(c.language)),
                      std::string::npos)
                << file_at_reload;
        } else {
            EXPECT_EQ(file_at_reload, "(no reload)");
        }
        EXPECT_EQ(gs.texts[TextKey::L_PLAY], c.play) << c.language;
    }
}

// The start-up reads the options, then the texts of their language, from the built assets.
TEST(Language, StartUpLoadsTheTextsOfTheStoredLanguage) {
    // The first element is spelled out as a std::pair because the braces of the second give the
    // compiler no type to work from.
    for (const auto& [stored, play] : {std::pair{"", "PLAY"}, {"2", "CHWARAE"}}) {
        test::TempDir dir;
        // With no characters in stored, no options.ini is written, and start-up has to settle on a
        // language without the file.
        if (*stored)
            test::put_file("options.ini", std::string("[options]\nopt_language=") + stored + "\n");
        // The world is made after options.ini is in place, because start-up reads the stored
        // language from that file.
        test::GameWorld g({.world_assets = true});
        ASSERT_TRUE(g.world().start_room(game::kFirstRoom));
        g.step();
        EXPECT_EQ(g.gs.texts[TextKey::L_PLAY], play) << stored;
        EXPECT_EQ(g.gs.texts[TextKey::L_DESTROY_THEM_ALL].empty(), false);
    }
}

// A damaged Welsh file still starts the game and plays its stage, in English where Welsh fails.
TEST(Language, DamagedTextsStillPlay) {
    test::TempDir dir;
    nlohmann::json cy = shipped(game::kWelshTextFile);
    // Each line breaks the file in another way: a key missing, a key of the wrong type, a whole
    // table gone, an object or list replaced by another type, and a single entry that isn't text.
    // Start-up has to get through all of them in one load.
    cy["keys"].erase("L_DESTROY_THEM_ALL");
    cy["keys"]["L_JUST_TWO_LEFT"] = 2;
    cy.erase("story");
    cy["missions"] = "none";
    cy["messages_start"][0] = 3;
    cy["key_names"] = nlohmann::json::array();
    fs::create_directory("texts");
    test::put_file("texts/english.json", test::read_file(kShipped + "/english.json"));
    test::put_file("texts/welsh.json", cy.dump());
    test::put_file("options.ini", "[options]\nopt_language=2\n");
    test::GameWorld g({.world_assets = true});
    // Must come before start_room, since start-up loads the texts from this folder; set later, the
    // damaged copy would never be read.
    g.gs.texts.dir = (dir.path() / "texts").string();
    ASSERT_TRUE(g.world().start_room(game::kFirstRoom));
    g.step(10);
    // An ASSERT, because jumping to the stage below means little if start-up never got as far as
    // the splash.
    ASSERT_EQ(g.world().room(), game::kLogoRoom) << "the start-up leads to the splash";
    g.world().goto_room(g.world().find_room("rm_dev_stage"));
    g.step(10);
    EXPECT_TRUE(g.world().any(game::kRoomControl)) << "then the development stage";
    // The erased key and the one given as a number come from the English file, while the untouched
    // third key stays Welsh: the fallback goes key by key and doesn't switch the whole language.
    EXPECT_EQ(g.gs.texts[TextKey::L_DESTROY_THEM_ALL], "DESTROY THEM ALL_");
    EXPECT_EQ(g.gs.texts[TextKey::L_JUST_TWO_LEFT], "JUST TWO LEFT_");
    EXPECT_EQ(g.gs.texts[TextKey::L_GET_THE_LAST_ONE], "AM YR UN OLAF_");
    // The mission table was filled at start-up from the English names the Welsh file lacks.
    EXPECT_EQ(g.gs.missions.mname[1], "STEEL OUTPOST");
    EXPECT_EQ(g.gs.missions.draw_missions_smaller, 1);
}

}  // namespace
