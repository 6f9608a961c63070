// What choosing a menu row does: one table from each action string to its routine and sound.
#pragma once

#include <string_view>

namespace rt {
class World;
}

namespace game {

class Menu;
struct MenuRow;

// Runs the action of `row` chosen on menu `m`, with its sound. An action string the table does
// not hold (an option row's option id) does nothing. May remove `m` (the first-start language
// rows); the caller reads nothing of it afterwards when it returns false.
bool run_menu_action(Menu& m, const MenuRow& row);

}  // namespace game
