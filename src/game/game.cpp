/*
 * Puts the game's parts into the runtime: it registers the kinds of each family, gives the world
 * the named values that room settings use, and loads sprites, sounds and rooms from one asset
 * folder. asset_dir finds that folder, and the loaders take it as a plain string and add their own
 * subfolder. Registering kinds and loading sprites give a pass or fail result, while trouble with
 * sounds and rooms goes to the world's report and loading carries on. Rooms reach the world in two
 * ways, from files through load_world_assets and from code through add_code_rooms.
 */
#include "game/game.hpp"

#include <SDL.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "game/combat/bullets.hpp"
#include "game/combat/corpses.hpp"
#include "game/combat/effects.hpp"
#include "game/combat/explosions.hpp"
#include "game/combat/player_damage.hpp"
#include "game/combat/player_gun.hpp"
#include "game/dev_room.hpp"
#include "game/enemies/big_floaters.hpp"
#include "game/enemies/big_humanoids.hpp"
#include "game/enemies/big_robots.hpp"
#include "game/enemies/big_turrets.hpp"
#include "game/enemies/bouncers.hpp"
#include "game/enemies/enemy_base.hpp"
#include "game/enemies/enemy_dropship.hpp"
#include "game/enemies/extending_turrets.hpp"
#include "game/enemies/flying_robots.hpp"
#include "game/enemies/followers.hpp"
#include "game/enemies/generators.hpp"
#include "game/enemies/ground_hiders.hpp"
#include "game/enemies/grouped_flyers.hpp"
#include "game/enemies/hider_tank.hpp"
#include "game/enemies/hover_tanks.hpp"
#include "game/enemies/laser_turrets.hpp"
#include "game/enemies/motherships.hpp"
#include "game/enemies/mover_robots.hpp"
#include "game/enemies/moving_turrets.hpp"
#include "game/enemies/pattern_flyers.hpp"
#include "game/enemies/platform_bolts.hpp"
#include "game/enemies/pointers.hpp"
#include "game/enemies/riflemen.hpp"
#include "game/enemies/shielded_flyers.hpp"
#include "game/enemies/sky_floater.hpp"
#include "game/enemies/soldiers.hpp"
#include "game/enemies/spawners.hpp"
#include "game/enemies/speeders.hpp"
#include "game/enemies/spy_bot.hpp"
#include "game/enemies/trolls.hpp"
#include "game/enemies/turrets.hpp"
#include "game/enemies/vertical_shooters.hpp"
#include "game/enemies/walkers.hpp"
#include "game/enemies/wall_crawlers.hpp"
#include "game/enemies/wall_jumpers.hpp"
#include "game/enemies/wall_spiders.hpp"
#include "game/framework/camera.hpp"
#include "game/framework/game_control.hpp"
#include "game/framework/hud.hpp"
#include "game/framework/inputs.hpp"
#include "game/framework/screen.hpp"
#include "game/framework/sound.hpp"
#include "game/framework/stage_end.hpp"
#include "game/framework/stage_setup.hpp"
#include "game/framework/standins.hpp"
#include "game/framework/startup.hpp"
#include "game/framework/state.hpp"
#include "game/framework/touch_controls.hpp"
#include "game/framework/util.hpp"
#include "game/frontend/controls_screens.hpp"
#include "game/frontend/logo.hpp"
#include "game/frontend/menu.hpp"
#include "game/frontend/mission_select.hpp"
#include "game/frontend/options.hpp"
#include "game/frontend/pause.hpp"
#include "game/frontend/popups.hpp"
#include "game/frontend/standin_screens.hpp"
#include "game/frontend/title.hpp"
#include "game/frontend/title_ambience.hpp"
#include "game/kind_table.hpp"
#include "game/player/dropship.hpp"
#include "game/player/player.hpp"
#include "game/player/player_teleport.hpp"
#include "game/stage/crushers.hpp"
#include "game/stage/movers.hpp"
#include "game/stage/moving_platforms.hpp"
#include "game/stage/obstacles.hpp"
#include "game/stage/platforms.hpp"
#include "game/stage/props.hpp"
#include "game/stage/room_settings.hpp"
#include "game/stage/saws.hpp"
#include "game/stage/shooters.hpp"
#include "game/stage/solids.hpp"
#include "game/stage/teleports.hpp"
#include "game/stage/triggers.hpp"
#include "game/stage/wall_screens.hpp"
#include "game/stage/zappers.hpp"
#include "game/vehicles/bombers.hpp"
#include "game/vehicles/craft.hpp"
#include "game/vehicles/craft_bullets.hpp"
#include "game/vehicles/fighters.hpp"
#include "game/vehicles/launchers.hpp"
#include "runtime/audio.hpp"
#include "runtime/room_loader.hpp"

namespace game {

namespace fs = std::filesystem;

// The families come first and the closing calls last, and that order matters.
// check_every_row_bound looks for a registered kind behind each row of the kind table, so a family
// called after it would be reported as unbound. finalise then closes the registration, and its
// result and reason go back to the caller unchanged. The call for a new family belongs among the
// others, above the closing three.
bool register_kinds(rt::KindRegistry& kinds, std::string& error) {
    dev::register_kinds(kinds);
    register_stage_setup_kinds(kinds);
    register_game_control_kinds(kinds);
    register_stage_end_kinds(kinds);
    register_camera_kinds(kinds);
    register_screen_kinds(kinds);
    register_inputs_kinds(kinds);
    register_touch_kinds(kinds);
    register_sound_kinds(kinds);
    register_util_kinds(kinds);
    register_effect_kinds(kinds);
    register_dropship_kinds(kinds);
    register_bullet_kinds(kinds);
    register_player_kinds(kinds);
    register_player_gun_kinds(kinds);
    register_corpse_kinds(kinds);
    register_player_damage_kinds(kinds);
    register_soldier_kinds(kinds);
    register_rifleman_kinds(kinds);
    register_walker_kinds(kinds);
    register_generator_kinds(kinds);
    register_enemy_dropship_kinds(kinds);
    register_spy_bot_kinds(kinds);
    register_flying_robot_kinds(kinds);
    register_big_floater_kinds(kinds);
    register_grouped_flyer_kinds(kinds);
    register_pattern_flyer_kinds(kinds);
    register_big_robot_kinds(kinds);
    register_follower_kinds(kinds);
    register_big_humanoid_kinds(kinds);
    register_wall_crawler_kinds(kinds);
    register_bouncer_kinds(kinds);
    register_turret_kinds(kinds);
    register_hover_tank_kinds(kinds);
    register_mover_robot_kinds(kinds);
    register_wall_spider_kinds(kinds);
    register_speeder_kinds(kinds);
    register_platform_bolt_kinds(kinds);
    register_moving_turret_kinds(kinds);
    register_laser_turret_kinds(kinds);
    register_extending_turret_kinds(kinds);
    register_big_turret_kinds(kinds);
    register_hider_tank_kinds(kinds);
    register_ground_hider_kinds(kinds);
    register_wall_jumper_kinds(kinds);
    register_troll_kinds(kinds);
    register_shielded_flyer_kinds(kinds);
    register_sky_floater_kinds(kinds);
    register_mothership_kinds(kinds);
    register_enemy_base_kinds(kinds);
    register_explosion_kinds(kinds);
    register_pointer_kinds(kinds);
    register_solid_kinds(kinds);
    register_platform_kinds(kinds);
    register_obstacle_kinds(kinds);
    register_zapper_kinds(kinds);
    register_crusher_kinds(kinds);
    register_saw_kinds(kinds);
    register_shooter_kinds(kinds);
    register_mover_kinds(kinds);
    register_hud_kinds(kinds);
    register_prop_kinds(kinds);
    register_moving_platform_kinds(kinds);
    register_options_kinds(kinds);
    register_teleport_kinds(kinds);
    register_player_teleport_kinds(kinds);
    register_trigger_kinds(kinds);
    register_launcher_kinds(kinds);
    register_craft_kinds(kinds);
    register_bomber_kinds(kinds);
    register_fighter_kinds(kinds);
    register_craft_bullet_kinds(kinds);
    register_spawner_kinds(kinds);
    register_vertical_shooter_kinds(kinds);
    register_wall_screen_kinds(kinds);
    register_menu_kinds(kinds);
    register_popup_kinds(kinds);
    register_controls_screen_kinds(kinds);
    register_standin_screen_kinds(kinds);
    register_mission_select_kinds(kinds);
    register_logo_kinds(kinds);
    register_title_kinds(kinds);
    register_title_ambience_kinds(kinds);
    register_pause_kinds(kinds);
    standin::register_kinds(kinds);
    accept_unread_settings(kinds);
    // For example, without the call to register_title_ambience_kinds the rows fire_base, t2_fl,
    // ash and title_heli would have no kind behind them, and this would record four faults. It
    // runs before finalise so that its faults are already recorded when the registry gives its
    // answer.
    check_every_row_bound(kinds);
    return kinds.finalise(error);
}

// bind_real is given the addresses of fields inside `gs`, so the state has to stay at the same
// place in memory for as long as the world may read these names.
void bind_globals(rt::World& world, GameState& gs) {
    rt::Globals& g = world.globals();
    g.bind_real("opt_skill", &gs.opt.opt_skill);
    g.bind_real("obstacle_next_max", &gs.stage.obstacle_next_max);
    g.bind_real("obstacle_step", &gs.stage.obstacle_step);
    // Unlike the bound values above, these are handed over as plain numbers and follow no field.
    // Room settings reach them by the text of the name, so a changed spelling here breaks the
    // settings that use the old one.
    g.constant("MODE_WALK", 0);
    g.constant("MODE_JUMP", 1);
    g.constant("MODE_CLIMB", 2);
    g.constant("MODE_HIT", 3);
    g.constant("MODE_AFTERFIRE", 4);
    g.constant("MODE_REST", 5);
}

// Reads the folder afresh on each call and keeps nothing. The loader's messages are collected
// because it asks for a place to put them, and are then dropped; load_world_assets is the one that
// passes them on.
std::vector<rt::RoomData> room_files(const std::string& dir) {
    std::vector<rt::RoomMessage> messages;
    return rt::load_room_folder((fs::path(dir) / "rooms").string(), messages);
}

std::vector<std::string> room_names(const std::string& dir) {
    std::vector<std::string> names;
    // The whole rooms are loaded just to copy out their names, so a caller that needs both should
    // call room_files once. The returned vector is a temporary, which the range-for keeps alive
    // until the loop ends.
    for (const rt::RoomData& room : room_files(dir)) names.push_back(room.name);
    return names;
}

void add_code_rooms(rt::World& world) {
    add_first_room(world);
}

// The folder beside the executable wins whenever it exists, even when the build tree has one too,
// so a stale copy there hides newly built assets.
std::string asset_dir() {
    // Next to the executable first (an installed or copied build), then the build tree.
    if (char* base = SDL_GetBasePath()) {
        // The path holds its own copy of the text, so the string from SDL can be freed at once,
        // before either way out of this block. SDL returns null when it cannot tell the base path,
        // and the block is then skipped.
        fs::path p = fs::path(base) / "assets";
        SDL_free(base);
        std::error_code ec;
        // The form with an error code returns false instead of throwing when the folder is missing
        // or cannot be read, so either case falls through to the build tree.
        if (fs::is_directory(p, ec)) return p.string();
    }
    // This path is fixed at build time and is returned without a look at the disk. If it is not
    // there, the loaders are the first to notice.
    return GAME_ASSET_DIR;
}

bool load_sprites(rt::SpriteRegistry& sprites, const std::string& dir) {
    std::string error;
    // This function gets only the sprite registry and no world, so its message goes to stderr and
    // the caller learns of the failure from the result.
    if (!rt::load_sprite_manifest((fs::path(dir) / "sprites" / "sprites.json").string(), sprites,
                                  error)) {
        std::fprintf(stderr, "sprites: %s\n", error.c_str());
        return false;
    }
    return true;
}

// Sounds and rooms are independent here: a missing or broken sound manifest is reported, and the
// rooms are still loaded. Nothing is returned, so the world's report is the only sign of trouble.
void load_world_assets(rt::World& world, const std::string& dir,
                       const std::vector<rt::RoomId>& left_out) {
    // Sounds: the manifest lists each resource's number, file and whether it streams.
    const fs::path sounds = fs::path(dir) / "sounds";
    std::ifstream in(sounds / "sounds.json");
    if (!in) {
        world.report("sounds: no manifest in " + sounds.string());
    } else {
        // With exceptions turned off, a syntax error gives a discarded value instead of a throw.
        // The next line tests for that first, then for a "sounds" member that is an array, so the
        // loop can index it freely.
        nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
        if (j.is_discarded() || !j.contains("sounds") || !j["sounds"].is_array()) {
            world.report("sounds: the manifest is not readable");
        } else {
            for (const auto& s : j["sounds"]) {
                // An entry without a whole-number id or a text file name is passed over without a
                // report, and the entries after it still load. The contains tests come before the
                // indexing because indexing a const JSON object with an absent key is not allowed.
                if (!s.is_object() || !s.contains("id") || !s["id"].is_number_integer() ||
                    !s.contains("file") || !s["file"].is_string())
                    continue;
                // "streamed" may be left out, which counts as false.
                const bool streamed = s.value("streamed", false);
                world.audio().load(s["id"].get<int>(),
                                   (sounds / s["file"].get<std::string>()).string(), streamed);
            }
        }
    }
    // Rooms: every map in the rooms folder, in file name order.
    std::vector<rt::RoomMessage> messages;
    std::vector<rt::RoomData> rooms =
        rt::load_room_folder((fs::path(dir) / "rooms").string(), messages);
    // Messages are passed on for the whole folder, including those about rooms that the filter
    // below then leaves out.
    for (const auto& m : messages) world.report(m.text());
    // The id is compared before the room is moved into the world, since a moved-from room should
    // not be read again. With the default empty `left_out` the search finds nothing and each
    // loaded room is added.
    for (rt::RoomData& room : rooms)
        if (std::find(left_out.begin(), left_out.end(), room.id) == left_out.end())
            world.add_room(std::move(room));
}

}  // namespace game
