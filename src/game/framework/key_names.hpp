// Display names of keyboard keys and gamepad buttons, for the controls screens, in the current
// language (2 Welsh, any other value English). The codes of the named keys and buttons are listed
// here; their names are read from the language files ("key_names", "button_names", by the ids
// below). Names come in capitals, spaces kept; the Welsh ones keep their accented capitals for
// the text routines to draw.
#pragma once

#include <iterator>
#include <string>

namespace game {

struct Texts;

inline constexpr int kLanguageEnglish = 1;
inline constexpr int kLanguageWelsh = 2;

// A named key or button: its platform code and the id the language files name it by.
struct NamedCode {
    int code;
    const char* id;
};

// The keys with a name of their own, by virtual key code.
inline constexpr NamedCode kNamedKeys[] = {
    {8, "backspace"},
    {9, "tab"},
    {13, "return"},
    {16, "shift"},
    {17, "control"},
    {18, "alt"},
    {19, "pause"},
    {27, "escape"},
    {32, "space"},
    {33, "page_up"},
    {34, "page_down"},
    {35, "end"},
    {36, "home"},
    {37, "left_arrow"},
    {38, "up_arrow"},
    {39, "right_arrow"},
    {40, "down_arrow"},
    {44, "print_screen"},
    {45, "insert"},
    {46, "delete"},
    {96, "numpad_0"},
    {97, "numpad_1"},
    {98, "numpad_2"},
    {99, "numpad_3"},
    {100, "numpad_4"},
    {101, "numpad_5"},
    {102, "numpad_6"},
    {103, "numpad_7"},
    {104, "numpad_8"},
    {105, "numpad_9"},
    {106, "multiply"},
    {107, "add"},
    {109, "subtract"},
    {110, "decimal"},
    {111, "divide"},
    {112, "f1"},
    {113, "f2"},
    {114, "f3"},
    {115, "f4"},
    {116, "f5"},
    {117, "f6"},
    {118, "f7"},
    {119, "f8"},
    {120, "f9"},
    {121, "f10"},
    {122, "f11"},
    {123, "f12"},
    {160, "left_shift"},
    {161, "right_shift"},
    {162, "left_control"},
    {163, "right_control"},
    {164, "left_alt"},
    {165, "right_alt"},
};
inline constexpr int kNamedKeyCount = static_cast<int>(std::size(kNamedKeys));

// The gamepad buttons, by the platform's button code.
inline constexpr NamedCode kNamedButtons[] = {
    {32769, "a"},  {32770, "b"},  {32771, "x"},  {32772, "y"},      {32773, "l1"},
    {32774, "r1"}, {32775, "l2"}, {32776, "r2"}, {32777, "select"}, {32778, "start"},
};
inline constexpr int kNamedButtonCount = static_cast<int>(std::size(kNamedButtons));

// The name of a key by its virtual key code, in capitals. A key without a name (or whose name
// neither language file gives) shows its own character when the full font draws that character
// as itself (letters and digits among them), else "?".
std::string get_key_display(const Texts& texts, double language, int key);
// The name of a gamepad button by its button code (32769 to 32778); "?" for any other code and
// for a button neither language file names.
std::string get_joypad_display(const Texts& texts, double language, int button);

}  // namespace game
