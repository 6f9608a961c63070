/*
 * Turns the two JSON language files into the texts on screen, collecting every fault as a line of
 * text instead of failing. A load reads each file into optional entries, checking every text on
 * its own, then merges Welsh over English and measures the lines that several texts build
 * together. The merged keys also supply the skill and mission words for the longer tables. All
 * steps append to one problem list, which is printed once at the end of the load. Changing
 * language stores and saves the option first, then runs the same load.
 */
#include "game/framework/language.hpp"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sstream>

#include "game/framework/key_names.hpp"
#include "game/framework/save_files.hpp"
#include "game/framework/state.hpp"
#include "game/framework/text.hpp"

namespace game {

namespace {

constexpr int kLanguageWelshValue = 2;

// Screen room the layout rules measure against, in pixels.
constexpr int kScreenWidth = 360;
constexpr int kGlyph8 = 8;                  // the 8 by 8 and the full font's advance
constexpr int kDoubleGlyph = 16;            // the double-size font's advance
constexpr int kPopupBand = 300;             // the popup's band
constexpr int kPopupLineX = 3;              // the deployment line's start in the band
constexpr int kPopupSkillRight = 6;         // the skill name's right end before the band's end
constexpr int kDefineLineWidth = 352;       // a define-controls line, centred on the screen
// The define-controls check relies on this figure and does not measure the names themselves, so it
// must stay at least as large as the longest name in the language files.
constexpr int kLongestKeyName = 18;         // the longest key or button name, in characters
constexpr const char* kDefineJoin = " : ";  // between an entry and the key it was given

// Texts with a limit of their own, in characters of their font's fixed advance.
struct Limit {
    // A key may have more than one limit: check_text goes through the whole table and tests each
    // row whose key matches.
    TextKey key;
    int max_chars;
    // Goes in brackets at the end of the problem message, to say which space the text overflows.
    const char* where;
};
// Integer division drops the part cell at the end: 360 / 16 gives 22 characters at double size,
// and (300 - 3) / 8 gives 37 in the popup's band.
constexpr Limit kLimits[] = {
    {TextKey::L_MISSION_SELECT, kScreenWidth / kDoubleGlyph, "the screen at double size"},
    {TextKey::L_OBLITERONAUGHT_DESTROYED, (kPopupBand - kPopupLineX) / kGlyph8, "the popup's band"},
};

// Show-controls rows: the label is the part before the first ">".
constexpr TextKey kControlRows[] = {TextKey::L_K_UP,    TextKey::L_K_DOWN, TextKey::L_K_LEFT,
                                    TextKey::L_K_RIGHT, TextKey::L_K_JUMP, TextKey::L_K_FIRE,
                                    TextKey::L_K_PAUSE, TextKey::L_K_MOVE};

// Used only to find the longest of the three, since any of them can share the popup line with the
// deployment text.
constexpr TextKey kSkillNames[] = {TextKey::L_EASY, TextKey::L_NORMAL, TextKey::L_BRUTAL};

void add(std::vector<std::string>& problems, std::string_view file, std::string_view key,
         const std::string& reason) {
    problems.push_back(std::string(file) + ": " + std::string(key) + ": " + reason);
}

// Printable ASCII is shown in quotes; anything else as itself with its code, so that an invisible
// or look-alike character can still be found: é gives "é (U+00E9)".
std::string show_char(char32_t c) {
    if (c >= 32 && c < 127) return std::string("'") + static_cast<char>(c) + "'";
    char buf[16];
    std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(c));
    return utf8_text(std::u32string(1, c)) + " (" + buf + ")";
}

// Why a character of an interface text has no cell, or empty when it has one. Interface texts
// are capitals: the space, the codes 39 to 95 (digits, capitals, punctuation, "_" for "!") and
// the accented capitals; a lower-case letter would draw an icon.
std::string cell_problem(char32_t c) {
    // "!" is code 33, below the range, so it is reported; a text that wants one writes "_" (95),
    // which passes.
    if (c == U' ' || (c >= 39 && c <= 95) || is_accented_code(c)) return {};
    if (c >= U'a' && c <= U'z')
        return "lower-case " + show_char(c) + " draws an icon, not a letter";
    return show_char(c) + " has no cell in the fonts";
}

// Checks one text: its characters, and its own limit.
void check_text(std::string_view file, TextKey key, const std::string& text,
                std::vector<std::string>& problems) {
    // The characters are judged and counted after the accent substitution, as decoded characters
    // and not bytes, so an accented letter of two UTF-8 bytes does not use up a limit twice. The
    // caller still stores the text as the file gave it.
    const std::u32string chars = utf8_chars(sub_accented(text));
    for (char32_t c : chars) {
        const std::string why = cell_problem(c);
        if (!why.empty()) add(problems, file, text_key_name(key), why);
    }
    for (const Limit& l : kLimits) {
        const int n = static_cast<int>(chars.size());
        if (l.key == key && n > l.max_chars)
            add(problems, file, text_key_name(key),
                std::to_string(n) + " characters, over " + std::to_string(l.max_chars) + " (" +
                    l.where + ")");
    }
    for (TextKey row : kControlRows)
        if (row == key && text.find('>') == std::string::npos)
            add(problems, file, text_key_name(key), "no '>' between the label and the value");
    if (key == TextKey::L_ACCEPT_DEFINED_KEYS) {
        // The length is tested first, so an empty text is reported without its first character
        // being read.
        if (chars.size() != 1 || chars[0] < U'A' || chars[0] > U'Z' ||
            chars[0] == static_cast<char32_t>(kRefuseDefinedKeys))
            add(problems, file, text_key_name(key),
                "must be one capital letter other than N (N refuses)");
    }
}

}  // namespace

// Enumerators and names are expanded from the same list, so the index of a matching name is the
// value of its key. The match is exact: "l_play" finds nothing.
std::optional<TextKey> text_key_of(std::string_view name) {
    for (int i = 0; i < kTextKeyCount; ++i)
        if (name == kTextKeyNames[i]) return static_cast<TextKey>(i);
    return std::nullopt;
}

LanguageFile parse_language_file(std::string_view file, std::string_view json, double language,
                                 std::vector<std::string>& problems) {
    LanguageFile out;
    // The parser keeps the last of two members of the same name: each object's names are
    // watched as they come so a second one is reported.
    struct Scope {
        // The member that opened the object, for the message; the outermost object is called
        // "(file)".
        std::string name;
        std::vector<std::string> members;
    };
    std::vector<Scope> scopes;
    std::string last_member = "(file)";
    // Called by the parser as it goes, before the finished value exists; afterwards a repeated
    // name could no longer be seen. Scopes form a stack, so the same name in two different objects
    // is no repeat.
    const nlohmann::json::parser_callback_t watch = [&](int, nlohmann::json::parse_event_t event,
                                                        nlohmann::json& parsed) {
        using Event = nlohmann::json::parse_event_t;
        if (event == Event::object_start) {
            scopes.push_back({scopes.empty() ? std::string("(file)") : last_member, {}});
        } else if (event == Event::object_end) {
            if (!scopes.empty()) scopes.pop_back();
        } else if (event == Event::key && !scopes.empty()) {
            const std::string name = parsed.get<std::string>();
            std::vector<std::string>& seen = scopes.back().members;
            if (std::find(seen.begin(), seen.end(), name) != seen.end()) {
                add(problems, file, name,
                    "given twice in " + scopes.back().name + "; the last one is kept");
            } else {
                // Only the first sighting is stored, so a name given three times is reported
                // twice.
                seen.push_back(name);
            }
            last_member = name;
        }
        // Returning false would make the parser drop the value; this callback only watches.
        return true;
    };
    // The last argument turns exceptions off: broken JSON comes back as a discarded value, tested
    // next.
    const nlohmann::json j = nlohmann::json::parse(json.begin(), json.end(), watch, false);
    if (j.is_discarded()) {
        // Returning here gives one problem for the file instead of a "missing" line for each key.
        add(problems, file, "(file)", "not valid JSON; no text read");
        return out;
    }
    if (!j.is_object() || !j.contains("keys") || !j["keys"].is_object()) {
        add(problems, file, "keys", "no object of keys; no text read");
        // The tables do not depend on the "keys" object, so they are still read when it is absent
        // or of the wrong type.
        if (j.is_object()) out.tables = read_tables(file, j, language, problems);
        return out;
    }
    for (const auto& [name, value] : j["keys"].items()) {
        const std::optional<TextKey> key = text_key_of(name);
        if (!key) {
            add(problems, file, name, "not a key of the game; left out");
            continue;
        }
        if (!value.is_string()) {
            add(problems, file, name, std::string("a ") + value.type_name() + ", not a string");
            continue;
        }
        std::string text = value.get<std::string>();
        check_text(file, *key, text, problems);
        // The text is kept even when check_text reported it; only unknown names and values that
        // are not strings leave their entry unset.
        out.text[static_cast<size_t>(*key)] = std::move(text);
    }
    for (int i = 0; i < kTextKeyCount; ++i)
        if (!out.text[static_cast<size_t>(i)]) {
            // An entry can be unset because its value was not a string, which has already been
            // reported; only a name absent from the file counts as missing.
            const bool counted = j["keys"].contains(kTextKeyNames[i]);
            if (!counted) add(problems, file, kTextKeyNames[i], "missing");
        }
    out.tables = read_tables(file, j, language, problems);
    return out;
}

LanguageFile read_language_file(const std::string& path, double language,
                                std::vector<std::string>& problems) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        add(problems, path, "(file)", "cannot be read; no text read");
        return {};
    }
    std::ostringstream text;
    // An empty file leaves the text empty, which the parser then reports as not valid JSON.
    text << in.rdbuf();
    return parse_language_file(path, text.str(), language, problems);
}

std::array<std::string, kTextKeyCount> merge_language(std::string_view file,
                                                      const LanguageFile& english,
                                                      const LanguageFile* welsh,
                                                      std::vector<std::string>& problems) {
    std::array<std::string, kTextKeyCount> out{};
    for (size_t i = 0; i < out.size(); ++i) {
        // The test is whether the Welsh file gave the key, not whether its text has characters: an
        // empty Welsh string is kept and does not fall back to English.
        if (welsh && welsh->text[i]) {
            out[i] = *welsh->text[i];
        } else if (english.text[i]) {
            out[i] = *english.text[i];
        }
    }
    // Measures the merged text, so a Welsh prompt beside an entry filled from English is checked
    // as the pair the player will see.
    auto len = [&](TextKey k) { return text_length(sub_accented(out[static_cast<size_t>(k)])); };
    // A define-controls line: prompt, a space, the entry, " : " and the longest key name.
    auto check_define = [&](TextKey prompt, const auto& entries) {
        for (TextKey e : entries) {
            // With 3 characters for the join and 18 for the key name, a prompt and entry of 22
            // characters together make 8 * (22 + 1 + 3 + 18) = 352 px, which just fits; one more
            // gives 360 and is reported.
            const int px =
                kGlyph8 * (len(prompt) + 1 + len(e) + text_length(kDefineJoin) + kLongestKeyName);
            if (px > kDefineLineWidth)
                add(problems, file, std::string(text_key_name(prompt)) + " + " + text_key_name(e),
                    "the line with the longest key name is " + std::to_string(px) + " px, over " +
                        std::to_string(kDefineLineWidth));
        }
    };
    check_define(TextKey::L_PRESS_KEY_FOR, kDefineKeyEntries);
    check_define(TextKey::L_PRESS_BUTTON_FOR, kDefineButtonEntries);
    // The start popup's deployment line, left in the band, and the skill name, right in it.
    int skill = 0;
    for (TextKey k : kSkillNames) skill = std::max(skill, len(k));
    // The 1 is the space kept between the two texts. Together they may have 35 characters: 3 + 8 *
    // 36 + 6 = 297 px of 300; with 36 it is 305.
    const int used = kPopupLineX + kGlyph8 * (len(TextKey::L_OBLITERONAUGHT_DEPLOYED) + 1 + skill) +
                     kPopupSkillRight;
    if (used > kPopupBand)
        add(problems, file, text_key_name(TextKey::L_OBLITERONAUGHT_DEPLOYED),
            "runs into the longest skill name (" + std::to_string(used) + " px of the " +
                std::to_string(kPopupBand) + "-px band)");
    return out;
}

std::vector<std::string> load_texts(Texts& texts, double language) {
    std::vector<std::string> problems;
    // Adds the slash only where it is lacking. An empty folder stays empty, so the names are then
    // relative to the working directory and not to the root.
    const std::string dir =
        texts.dir.empty() || texts.dir.back() == '/' ? texts.dir : texts.dir + "/";
    const std::string english_path = dir + kEnglishTextFile;
    const std::string welsh_path = dir + kWelshTextFile;
    // Both files are read whatever the language, because English fills the Welsh gaps and the
    // tables of both languages are kept.
    const LanguageFile english = read_language_file(english_path, kLanguageEnglish, problems);
    const LanguageFile welsh = read_language_file(welsh_path, kLanguageWelsh, problems);
    const auto english_keys = merge_language(english_path, english, nullptr, problems);
    const auto welsh_keys = merge_language(welsh_path, english, &welsh, problems);
    // Takes the merged keys, so a skill name the Welsh file lacks reaches the Welsh tables in
    // English.
    auto table_keys = [](const std::array<std::string, kTextKeyCount>& keys) {
        auto at = [&](TextKey k) { return keys[static_cast<size_t>(k)]; };
        return TableKeys{{at(TextKey::L_EASY), at(TextKey::L_NORMAL), at(TextKey::L_BRUTAL)},
                         at(TextKey::L_MISSION)};
    };
    // Index 0 must be English and 1 Welsh, as Texts::tables_of picks them.
    texts.tables[0] =
        merge_tables(english_path, english.tables, nullptr, table_keys(english_keys), problems);
    texts.tables[1] =
        merge_tables(welsh_path, english.tables, &welsh.tables, table_keys(welsh_keys), problems);
    texts.text = language == kLanguageWelshValue ? welsh_keys : english_keys;
    for (const std::string& p : problems) std::fprintf(stderr, "texts: %s\n", p.c_str());
    return problems;
}

// The returned problems can be dropped here, since load_texts has already printed them.
void set_language_text(GameState& gs) {
    if (gs.texts.before_load) gs.texts.before_load();
    load_texts(gs.texts, gs.opt.opt_language);
}

void set_language(GameState& gs, int language) {
    if (language != kLanguageEnglish && language != kLanguageWelsh) {
        std::fprintf(stderr, "set_language: no language %d; the language stays as it is\n",
                     language);
        return;
    }
    gs.opt.opt_language = language;
    // The result is not tested: if the options cannot be saved, the new language still takes
    // effect for this run.
    save_options(gs);
    set_language_text(gs);
}

}  // namespace game
