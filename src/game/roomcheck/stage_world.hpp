// A room started as a stage at one skill over the game's kinds, headless: what the room check
// reads and what the room pictures draw. The hero is delivered at once (no dropship wait).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/framework/state.hpp"
#include "runtime/headless.hpp"
#include "runtime/kind.hpp"
#include "runtime/room_data.hpp"
#include "runtime/sprite.hpp"
#include "runtime/world.hpp"

namespace game::roomcheck {

class StageWorld {
  public:
    // What the world reports goes to `messages`. With `drawn`, frames are drawn at 1x with
    // the sprite sheets built into `asset_dir`.
    StageWorld(const rt::RoomData& room, int skill, const std::string& asset_dir,
               std::vector<std::string>& messages, bool drawn = false);
    StageWorld(const StageWorld&) = delete;
    StageWorld& operator=(const StageWorld&) = delete;

    bool started() const { return headless_ && started_; }
    rt::World& world() { return headless_->world(); }
    rt::Headless& headless() { return *headless_; }
    GameState& gs() { return gs_; }

  private:
    // Declared before the state and the headless world, so that the world goes first.
    rt::KindRegistry kinds_;
    rt::SpriteRegistry sprites_;
    GameState gs_;
    std::unique_ptr<rt::Headless> headless_;
    bool started_ = false;
};

}  // namespace game::roomcheck
