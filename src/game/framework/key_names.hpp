// Display names of keyboard keys and gamepad buttons, for the controls screens, in the current
// language (2 Welsh, any other value English). Names come in capitals, spaces kept; the Welsh
// ones keep their accented capitals for the text routines to draw.
#pragma once

#include <string>

namespace game {

inline constexpr int kLanguageEnglish = 1;
inline constexpr int kLanguageWelsh = 2;

// The name of a key by its virtual key code. A key without a name shows its own character when
// the full font draws that character as itself (letters and digits among them), else "?".
std::string get_key_display(int language, int key);
// The name of a gamepad button by its button code (32769 to 32778); "?" for any other code.
std::string get_joypad_display(int language, int button);

}  // namespace game
