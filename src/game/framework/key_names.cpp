#include "game/framework/key_names.hpp"

#include <string_view>

#include "game/framework/text.hpp"

namespace game {

namespace {

struct KeyName {
    int code;
    std::string_view english, welsh;
};

// Named keys. The English names are written in mixed case and shown in capitals.
constexpr KeyName kKeyNames[] = {
    {8, "Backspace", "BWLCH-YN-ÔL"},
    {9, "Tab", "TAB"},
    {13, "Return", "DYCHWELYD"},
    {16, "Shift", "SHIFFT "},
    {17, "Control", "CONTROL"},
    {18, "Alt", "Alt"},
    {19, "Pause", "RHEWI"},
    {27, "Escape", "DIANC"},
    {32, "Space", "BWLCH"},
    {33, "Page Up", "TUDALEN I FYNY"},
    {34, "Page Down", "TUDALEN LAWR "},
    {35, "End", "DIWEDD"},
    {36, "Home", "CARTREF"},
    {37, "Left Arrow", "SAETH CHWITH"},
    {38, "Up Arrow", "SAETH LAN"},
    {39, "Right Arrow", "SAETH DE"},
    {40, "Down Arrow", "SAETH LAWR"},
    {44, "Print Screen", "ARGRAFFWCH Y SGRIN"},
    {45, "Insert", "MEWNOSOD"},
    {46, "Delete", "DILEU"},
    {96, "Numpad 0", "PAD RHIF  0"},
    {97, "Numpad 1", "PAD RHIF  1"},
    {98, "Numpad 2", "PAD RHIF  2"},
    {99, "Numpad 3", "PAD RHIF  3"},
    {100, "Numpad 4", "PAD RHIF  4"},
    {101, "Numpad 5", "PAD RHIF  5"},
    {102, "Numpad 6", "PAD RHIF  6"},
    {103, "Numpad 7", "PAD RHIF  7"},
    {104, "Numpad 8", "PAD RHIF  8"},
    {105, "Numpad 9", "PAD RHIF  9"},
    {106, "Multiply", "LLUOSI"},
    {107, "Add", "ADIO"},
    {109, "Subtract", "TYNNU"},
    {110, "Decimal", "DEGOLYN"},
    {111, "Divide", "RHANNU"},
    {112, "F1", "F1"},
    {113, "F2", "F2"},
    {114, "F3", "F3"},
    {115, "F4", "F4"},
    {116, "F5", "F5"},
    {117, "F6", "F6"},
    {118, "F7", "F7"},
    {119, "F8", "F8"},
    {120, "F9", "F9"},
    {121, "F10", "F10"},
    {122, "F11", "F11"},
    {123, "F12", "F12"},
    {160, "Left Shift", "SIFFT CHWITH"},
    {161, "Right Shift", "SIFFT DE"},
    {162, "Left Control", "RHEOLI CHWITH"},
    {163, "Right Control", "RHEOLI DE"},
    {164, "Left Alt", "ALT CHWITH"},
    {165, "Right Alt", "ALT DE"},
};

struct ButtonName {
    int code;
    std::string_view english, welsh;
};

constexpr ButtonName kButtonNames[] = {
    {32769, "A", "A"},           {32770, "B", "B"},   {32771, "X", "X"},
    {32772, "Y", "Y"},           {32773, "L1", "L1"}, {32774, "R1", "R1"},
    {32775, "L2", "L2"},         {32776, "R2", "R2"}, {32777, "SELECT", "DEWIS"},
    {32778, "START", "CYCHWYN"},
};

constexpr std::string_view kUnknownName = "?";

}  // namespace

std::string get_key_display(int language, int key) {
    const bool welsh = language == kLanguageWelsh;
    for (const KeyName& k : kKeyNames)
        if (k.code == key) return to_capitals(welsh ? k.welsh : k.english);
    // A key without a name: its own character, in capitals, where the full font shows it.
    if (key < 0 || key > 0x7F) return std::string(kUnknownName);
    const std::string capital = to_capitals(std::string(1, static_cast<char>(key)));
    if (!full_font_draws_itself(static_cast<char32_t>(capital[0])))
        return std::string(kUnknownName);
    return capital;
}

std::string get_joypad_display(int language, int button) {
    const bool welsh = language == kLanguageWelsh;
    for (const ButtonName& b : kButtonNames)
        if (b.code == button) return std::string(welsh ? b.welsh : b.english);
    return std::string(kUnknownName);
}

}  // namespace game
