// The interface texts of the current language: 82 keys, each one line of screen text, read from
// the language files (texts/english.json, texts/welsh.json in the assets) at start-up and again
// whenever the player picks a language. Language 2 is Welsh; any other value reads English.
//
// Bad data never stops the game. Every problem of a file (missing or unreadable, not JSON, a
// key missing, unknown or not a string, a character without a cell, a text over its limit) is
// reported on standard error with the file, the key and the reason. A key the Welsh file lacks
// shows its English text; a key the English file lacks is empty.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/framework/text_tables.hpp"

namespace game {

struct GameState;

// The keys, in one list: code names a key by its enumerator, so a misspelt key does not compile,
// and the files name it by the same spelling.
// clang-format off
#define GAME_TEXT_KEYS(X)                                                                    \
    /* Menus */                                                                             \
    X(L_PLAY) X(L_RESUME) X(L_RESTARTMISSION) X(L_QUIT) X(L_NEXT) X(L_RETRY) X(L_EXIT)      \
    X(L_CONTINUE) X(L_CONTROLS) X(L_OPTIONS) X(L_ACCESSIBILITY) X(L_HOW_TO_PLAY)            \
    X(L_LANGUAGE) X(L_MUSIC_VOLUME) X(L_SFX_VOLUME) X(L_SCREEN_SHAKE) X(L_FULL_SCREEN)      \
    X(L_BACKGROUNDS) X(L_GAME_SPEED) X(L_BACK) X(L_SHOW_CONTROLS) X(L_DEFINE_KEYS)          \
    X(L_CONFIGURE_JOYPAD) X(L_ENGLISH) X(L_WELSH) X(L_TRANSLATE_WELSH_1)                    \
    X(L_TRANSLATE_WELSH_2) X(L_SAVE_FILE) X(L_EMPTY) X(L_SKILL_LEVEL) X(L_DEMO_LEVEL)       \
    /* Option values */                                                                     \
    X(L_ON) X(L_OFF) X(L_YES) X(L_NO) X(L_DEFAULT) X(L_EASY) X(L_NORMAL) X(L_BRUTAL)        \
    /* Mission select */                                                                    \
    X(L_MISSION_SELECT) X(L_MISSION) X(L_CLASSIFIED) X(L_SKILL) X(L_TO_MENU) X(L_STAGE)     \
    X(L_BOSS)                                                                               \
    /* Stage popups */                                                                      \
    X(L_BOSS_STAGE) X(L_OBLITERONAUGHT_DEPLOYED) X(L_FAILED) X(L_OBLITERONAUGHT_DESTROYED)  \
    X(L_CLEAR) X(L_VICTORY)                                                                 \
    /* In-game message line */                                                              \
    X(L_DESTROY_THEM_ALL) X(L_GET_THE_LAST_ONE) X(L_JUST_TWO_LEFT) X(L_JUST_THREE_LET)      \
    X(L_ENEMIES_REMAINING)                                                                  \
    /* Show-controls screen */                                                              \
    X(L_KEYBOARD) X(L_GAMEPAD) X(L_K_UP) X(L_K_DOWN) X(L_K_LEFT) X(L_K_RIGHT) X(L_K_JUMP)   \
    X(L_K_FIRE) X(L_K_PAUSE) X(L_K_MOVE) X(L_ESC) X(L_K_STICK_DPAD)                         \
    /* Define-controls screens */                                                           \
    X(L_PRESS_KEY_FOR) X(L_PRESS_BUTTON_FOR) X(L_K_PRESS_KEY_FOR_UP)                        \
    X(L_K_PRESS_KEY_FOR_DOWN) X(L_K_PRESS_KEY_FOR_LEFT) X(L_K_PRESS_KEY_FOR_RIGHT)          \
    X(L_K_PRESS_KEY_FOR_JUMP) X(L_K_PRESS_KEY_FOR_FIRE) X(L_KEEP_THESE_Y_N) X(L_KEEP_THESE) \
    X(L_YES_PRESS) X(L_NO_PRESS) X(L_ACCEPT_DEFINED_KEYS)
// clang-format on

enum class TextKey : int {
#define GAME_TEXT_KEY_ENUM(name) name,
    GAME_TEXT_KEYS(GAME_TEXT_KEY_ENUM)
#undef GAME_TEXT_KEY_ENUM
};

inline constexpr const char* kTextKeyNames[] = {
#define GAME_TEXT_KEY_NAME(name) #name,
    GAME_TEXT_KEYS(GAME_TEXT_KEY_NAME)
#undef GAME_TEXT_KEY_NAME
};
inline constexpr int kTextKeyCount = static_cast<int>(std::size(kTextKeyNames));

// The entries the define-controls screen asks for, in order: the six keys, or the two pad
// buttons.
inline constexpr TextKey kDefineKeyEntries[] = {
    TextKey::L_K_PRESS_KEY_FOR_UP,   TextKey::L_K_PRESS_KEY_FOR_DOWN,
    TextKey::L_K_PRESS_KEY_FOR_LEFT, TextKey::L_K_PRESS_KEY_FOR_RIGHT,
    TextKey::L_K_PRESS_KEY_FOR_JUMP, TextKey::L_K_PRESS_KEY_FOR_FIRE};
inline constexpr TextKey kDefineButtonEntries[] = {TextKey::L_K_PRESS_KEY_FOR_JUMP,
                                                   TextKey::L_K_PRESS_KEY_FOR_FIRE};
// The key that asks new keys again on the define-keys screen, in every language (the accept key
// is the first letter of L_ACCEPT_DEFINED_KEYS).
inline constexpr int kRefuseDefinedKeys = 'N';

// The key's name as the files spell it ("L_PLAY").
constexpr const char* text_key_name(TextKey key) {
    return kTextKeyNames[static_cast<int>(key)];
}
// The key of a name, or nothing for a name that is not a key.
std::optional<TextKey> text_key_of(std::string_view name);

// The language files, in the assets' texts folder.
inline constexpr const char* kEnglishTextFile = "english.json";
inline constexpr const char* kWelshTextFile = "welsh.json";

// The interface texts in force, and where the language files are read from.
struct Texts {
    // The folder holding the language files; empty until the start-up sets it (the assets'
    // texts folder), so a state never loaded reads every key as empty.
    std::string dir;
    std::array<std::string, kTextKeyCount> text{};
    // The longer texts of both languages (English, then Welsh with its gaps from English), which
    // the fillers copy by the language in force when they run.
    std::array<TextTables, 2> tables{};
    // Run as every load by set_language_text begins; empty in the game (tests watch with it
    // what the options file holds by then).
    std::function<void()> before_load;

    const std::string& operator[](TextKey key) const { return text[static_cast<size_t>(key)]; }
    std::string& operator[](TextKey key) { return text[static_cast<size_t>(key)]; }
    // The tables of a language: 2 Welsh, any other value English.
    const TextTables& tables_of(double language) const { return tables[language == 2 ? 1 : 0]; }
};

// One language file as read: every key's text where the file gives a usable one, and its tables.
struct LanguageFile {
    std::array<std::optional<std::string>, kTextKeyCount> text{};
    ReadTables tables;
};

// Reads the JSON text of the language file of `language` (its tables' shape). `file` names it
// in the problems, which are appended to `problems` one a line ("english.json: L_PLAY: not a
// string"). A key with a problem of its value (not a string) is left out; a text with a
// character without a cell, or over its limit, is kept as it is (the fonts draw nothing for
// such a character) and reported. A member given twice in one object is reported; the last
// one given is kept.
LanguageFile parse_language_file(std::string_view file, std::string_view json, double language,
                                 std::vector<std::string>& problems);
// The same for the file at `path`; a missing or unreadable file gives no key and one problem.
LanguageFile read_language_file(const std::string& path, double language,
                                std::vector<std::string>& problems);

// The texts of a language from its file and the English one (`welsh` null for English): Welsh
// gaps take the English text, English gaps stay empty. Then reports, under `file`, the texts
// that together break a layout rule (a define-controls line wider than the screen, the
// deployment line running into the skill name).
std::array<std::string, kTextKeyCount> merge_language(std::string_view file,
                                                      const LanguageFile& english,
                                                      const LanguageFile* welsh,
                                                      std::vector<std::string>& problems);

// Reads the texts of `language` (2 Welsh, any other value English) from `texts.dir` into
// `texts`, and the tables of both languages. Returns the problems found, each also reported on
// standard error.
std::vector<std::string> load_texts(Texts& texts, double language);

// Loads the interface texts of `opt_language` (start-up, after the options; every change).
void set_language_text(GameState& gs);
// The player's choice of language (1 English, 2 Welsh; any other value changes nothing): stores
// it in `opt_language`, saves "options.ini", then reloads the texts, in that order, so the file
// holds the new language before any screen shows it.
void set_language(GameState& gs, int language);

}  // namespace game
