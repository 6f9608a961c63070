// The settings that menu rows change in place: each option's id (also the action of the rows
// that show it), its range, its value texts in the language in force when the table was filled,
// and the saved option it reads and writes. Plus the start of a demo level, which the demo
// menu's rows call.
//
// Every menu keeps its own table (options_init when it starts); code outside the menus reads
// value texts through an `options_dummy`, a holder of one table.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/instance.hpp"
#include "runtime/kind.hpp"
#include "runtime/world.hpp"

namespace game {

struct GameState;

// Entries of the table, and the highest index.
constexpr int kOptionCount = 12;
constexpr int kMaxOpts = kOptionCount - 1;

struct OptionEntry {
    std::string id;  // "MUSIC"
    int lo = 0, hi = 0;
    std::vector<std::string> txt;  // the text of each value lo..hi
};

struct OptionTable {
    std::array<OptionEntry, kOptionCount> opt;
};

// The table in the language in force (its value texts are read now, so a table filled after a
// language change shows the new texts).
OptionTable options_init(const GameState& gs);

// The value text of option `id` at the option's current value; "" for an id the table does not
// hold. A value outside the range (an edited settings file, a demo file's missing stars) shows
// the text of the nearest value in the range.
std::string get_option_text(const OptionTable& table, const GameState& gs, std::string_view id);

// Changes the option `id` by `step` (-1 or +1). Without `wrap` the value is held within its range
// (no change past either end); with it, or for a two-valued option, a step past one end goes to
// the other. The demo levels' stars are shown only and never written. A change of full screen
// switches the window at once. An id without an entry changes nothing.
void option_change(rt::World& world, std::string_view id, int step, bool wrap);

// What a menu's option row does on a fresh press (select: +1 wrapping; right +1, left -1, held at
// the ends): option_change, then the move sound, the music volume applied, and "options.ini"
// written, whether or not the value changed (also for rows of no option: the define rows).
void option_row_change(rt::World& world, std::string_view id, int step, bool wrap);

// In the demo build: starts demo level `n` (1 to 4) with the select sound and a fade to its
// stage; the calling menu sets itself exiting. Outside the demo build, for another `n`, or for a
// level whose room is not loaded (named on standard error), it does nothing and returns false.
bool start_demo_level(rt::World& world, int n);

// `options_dummy`: holds a table, filled when it is made, so that other code (the popups,
// mission select) can read value texts. It lives until the room ends or its maker removes it.
class OptionsDummy : public rt::Instance {
  public:
    OptionTable table;
    void on_create() override;
};

// Registers `options_dummy`.
void register_options_kinds(rt::KindRegistry& kinds);

}  // namespace game
