/*
 * Turns a key or pad button code into the text shown for it in a given language. Both lookups
 * search a fixed code table and use the matching index in that language's names, falling back to a
 * question mark.
 */
#include "game/framework/key_names.hpp"

#include <string_view>

#include "game/framework/language.hpp"
#include "game/framework/text.hpp"

namespace game {

namespace {
constexpr std::string_view kUnknownName = "?";
}  // namespace

std::string get_key_display(const Texts& texts, double language, int key) {
    const TextTables& t = texts.tables_of(language);
    for (int i = 0; i < kNamedKeyCount; ++i) {
        if (kNamedKeys[i].code != key) continue;
        // The names run parallel to kNamedKeys, so the order of both must match.
        const std::string& name = t.key_names[static_cast<size_t>(i)];
        return name.empty() ? std::string(kUnknownName) : to_capitals(name);
    }
    // A key without a name: its own character, in capitals, where the full font shows it.
    if (key < 0 || key > 0x7F) return std::string(kUnknownName);
    // The range check above keeps this cast within ASCII; code 65 gives "A".
    const std::string capital = to_capitals(std::string(1, static_cast<char>(key)));
    if (!full_font_draws_itself(static_cast<char32_t>(capital[0])))
        return std::string(kUnknownName);
    return capital;
}

std::string get_joypad_display(const Texts& texts, double language, int button) {
    const TextTables& t = texts.tables_of(language);
    for (int i = 0; i < kNamedButtonCount; ++i) {
        if (kNamedButtons[i].code != button) continue;
        const std::string& name = t.button_names[static_cast<size_t>(i)];
        // Button names are returned as stored, without the capitals applied to key names.
        return name.empty() ? std::string(kUnknownName) : name;
    }
    return std::string(kUnknownName);
}

}  // namespace game
