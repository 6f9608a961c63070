/*
 * Builds a headless world over the game's kinds and sprites and starts one room in it as a stage
 * at the given skill. When registering or loading fails, the constructor adds a message and
 * returns with headless_ null, so a caller must see started() true before using world() or
 * headless().
 */
#include "game/roomcheck/stage_world.hpp"

#include "game/framework/missions.hpp"
#include "game/framework/save_files.hpp"
#include "game/framework/startup.hpp"
#include "game/game.hpp"
#include "game/stage/platforms.hpp"

namespace game::roomcheck {

StageWorld::StageWorld(const rt::RoomData& room, int skill, const std::string& asset_dir,
                       std::vector<std::string>& messages, bool drawn) {
    std::string err;
    if (!register_kinds(kinds_, err)) {
        messages.push_back("the game's kinds do not register: " + err);
        return;
    }
    // Every box is sized by the built sprites' masks: without them nothing could be checked.
    if (!load_sprites(sprites_, asset_dir)) {
        messages.push_back("the built sprites do not load from " + asset_dir);
        return;
    }
    headless_ = std::make_unique<rt::Headless>(kinds_, sprites_, 360, 202, drawn);
    if (drawn && (!headless_->graphics() ||
                  !headless_->graphics()->load_sheets(asset_dir + "/sprites", err))) {
        messages.push_back("the sprite sheets do not load: " + err);
        headless_.reset();
        return;
    }
    rt::World& w = world();
    // The callback keeps a reference to the caller's vector, which must therefore outlive this
    // object.
    w.report = [&messages](const std::string& m) { messages.push_back(m); };
    bind_state(w, gs_);
    bind_globals(w, gs_);
    init_saveables(gs_);
    init_globals(gs_);
    init_plat_groups(gs_);
    missions_init(gs_);
    // Set after the inits, so that none of them can overwrite these, and before start_room, so
    // that they hold as the room starts.
    gs_.opt.opt_skill = skill;
    gs_.sw.insta_start = true;
    w.add_room(room);
    started_ = w.start_room(room.id);
}

}  // namespace game::roomcheck
