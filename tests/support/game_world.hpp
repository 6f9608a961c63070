// A headless world with the whole game registered, as the game registers it, bound to a game
// state of its own; on request with the built sprites, drawn frames and the built rooms and
// sounds. Tests that play the game build on it instead of listing the registration calls.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/framework/state.hpp"
#include "game/game.hpp"
#include "runtime/headless.hpp"
#include "runtime/kind.hpp"
#include "runtime/sprite.hpp"
#include "runtime/world.hpp"

namespace test {

class GameWorld {
  public:
    struct Setup {
        // Registers the test's own kinds, before the game's (their parents may be the game's).
        std::function<void(rt::KindRegistry&)> test_kinds = {};
        bool built_sprites = true;  // the sprite manifest built into GAME_ASSET_DIR
        // Adds sprites made in code (after the built ones, if any), before the world is made.
        std::function<void(rt::SpriteRegistry&)> test_sprites = {};
        bool drawn = false;         // frames drawn at 1x with the built sprite sheets
        bool world_assets = false;  // the built sounds and rooms, and the rooms made in code
        // Built rooms left out of the world assets, as rooms not made yet (a stage room that
        // mission select must find missing).
        std::vector<rt::RoomId> rooms_held_back = {};
    };

    explicit GameWorld(const Setup& setup) {
        std::string err;
        if (setup.test_kinds) setup.test_kinds(kinds_);
        EXPECT_TRUE(game::register_kinds(kinds_, err)) << err;
        if (setup.built_sprites) {
            EXPECT_TRUE(game::load_sprites(sprites_, GAME_ASSET_DIR));
        }
        if (setup.test_sprites) setup.test_sprites(sprites_);
        h_ = std::make_unique<rt::Headless>(kinds_, sprites_, 360, 202, setup.drawn);
        if (setup.drawn) {
            EXPECT_NE(h_->graphics(), nullptr);
            if (h_->graphics()) {
                EXPECT_TRUE(h_->graphics()->load_sheets(GAME_ASSET_DIR "/sprites", err)) << err;
            }
        }
        rt::World& w = world();
        w.report = [this](const std::string& m) { messages.push_back(m); };
        game::bind_state(w, gs);
        game::bind_globals(w, gs);
        if (setup.world_assets) {
            game::load_world_assets(w, GAME_ASSET_DIR, setup.rooms_held_back);
            game::add_code_rooms(w);
        }
    }
    GameWorld() : GameWorld(Setup{}) {}
    GameWorld(const GameWorld&) = delete;
    GameWorld& operator=(const GameWorld&) = delete;

    rt::World& world() { return h_->world(); }
    rt::Headless& headless() { return *h_; }
    rt::Graphics* graphics() { return h_->graphics(); }
    // Sprites a test adds here are seen by the world.
    rt::SpriteRegistry& sprites() { return sprites_; }
    void step(int frames = 1) { h_->step(frames); }
    // Key codes as the options hold them.
    void hold(double key) { h_->hold(static_cast<int>(key)); }
    void release(double key) { h_->release(static_cast<int>(key)); }

  private:
    // Declared before the state and the world, so that the world goes first.
    rt::KindRegistry kinds_;
    rt::SpriteRegistry sprites_;

  public:
    game::GameState gs;
    std::vector<std::string> messages;  // what the world reported

  private:
    std::unique_ptr<rt::Headless> h_;
};

}  // namespace test
