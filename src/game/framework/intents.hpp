// What the player's controller asked for this frame, kept game-wide for the parts that read it
// (the craft, the touch controls).
#pragma once

namespace game {

// The intents the player's controller gave this frame, for the parts that read them.
struct PlayerIntents {
    double lr = 0, ud = 0, fire = 0, jump = 0;
};

}  // namespace game
