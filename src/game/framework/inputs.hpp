// Logical inputs over keyboard, gamepad and touch, and gamepad hot-plug.
#pragma once

namespace game {

struct InputState {
    int joy_pad = -1;  // the gamepad slot in use, -1 none
};

}  // namespace game
