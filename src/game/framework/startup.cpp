/*
 * Boots the game from a room built in code. add_first_room registers that room with init as its
 * creation routine, so entering it resets the switches, fills the global tables, loads the saved
 * options, prepares texts and music, and then moves on to the next room. The steps share one
 * GameState and depend on their order, since later ones read switches and options set by earlier
 * ones. Apart from that path, check_front_end_rooms inspects room data alone and needs no world.
 */
#include "game/framework/startup.hpp"

#include <algorithm>

#include "game/framework/language.hpp"
#include "game/framework/missions.hpp"
#include "game/framework/save_files.hpp"
#include "game/framework/screen.hpp"
#include "game/framework/sound.hpp"
#include "game/framework/stage_end.hpp"
#include "game/framework/standins.hpp"
#include "game/framework/state.hpp"
#include "game/stage/platforms.hpp"

namespace game {

namespace {
constexpr int kTitleMusic = 52;
}  // namespace

void init_globals(GameState& gs) {
    init_voices(gs.sound);
    gs.col_orange = {255, 216, 0};
    gs.col_green = {0, 255, 0};
    gs.col_red = {255, 42, 0};
    gs.col_blue = {109, 150, 255};
    // Copies the value, so col_green has to be filled first.
    gs.col_menu_hi = gs.col_green;
    gs.veh_hits = 3;
    gs.pause_screenshot = rt::kNone;
    gs.pause_xscale = gs.pause_yscale = 0;
    gs.maxDist = 500;
    gs.depth_enemy = 6;
    gs.depth_enemy_gen = 7;
    gs.depth_v_launcher = 8;
    gs.depth_ladder = 9;
    gs.input.joy_pad = -1;
    gs.f7w = small_font_widths();
    // Parallel tables indexed by demo number, slot 0 unused: demo 3 is mission 1, stage 3.
    // NextLevel searches them to credit a demo's stars.
    gs.demo_m = {0, 1, 2, 1, 3};
    gs.demo_s = {0, 1, 1, 3, 3};
    gs.demo_n = 0;
    gs.joypad_button = {32769, 32770, 32771, 32772, 32773, 32775, 32774, 32776};
    gs.unlock_mission_animation = -1;
    gs.menu.skip_to_menu = 0;
    gs.menu.remember_mission_place = 0;
    gs.prog.temp_stars = 0;
}

void init(rt::World& world) {
    GameState& gs = state(world);
    world.random().seed_from_clock();
    world.effects_random().seed_from_clock();
    // Puts every switch back to its default, so a value set before init is lost; demo_mode and
    // unlock_all are read further down.
    gs.sw = BuildSwitches{};
    gs.TOT_LIVES = 3;
    gs.PLAYER_TOTAL_HITS = 3;
    gs.PLAYER_FIRE_SCREENSHAKE = 1;
    init_screen_sizes2(world);
    init_saveables(gs);
    init_globals(gs);
    init_plat_groups(gs);
    load_options(gs);
    set_fullscreen(world);
    // The interface texts of the language just read (English while none is chosen).
    // main names the assets' texts folder; without it (tests, tools) the build tree's.
    if (gs.texts.dir.empty()) gs.texts.dir = GAME_ASSET_DIR "/texts";
    set_language_text(gs);
    if (gs.sw.demo_mode) load_demo_progress(gs, 1);
    start_music(world, kTitleMusic);
    gs.prog.m_locked[1] = 0;
    if (gs.sw.unlock_all)
        for (int m = 1; m <= kMissions; ++m) gs.prog.m_locked[m] = 0;
    // The mission table is there before any stage can read it.
    missions_init(gs);
    // The development option's room, when it names one, instead of the usual next room.
    int next = after_startup_room(world);
    // A name that matches no room is reported, and next keeps the usual room.
    if (!gs.start_room.empty()) {
        const int named = world.find_room(gs.start_room);
        if (named != rt::kNone) {
            next = named;
        } else {
            world.report("start-up: no room named '" + gs.start_room + "'");
        }
    }
    // With neither a named room nor the logo room, the world stays in the first room.
    if (next != rt::kNone) world.goto_room(next);
}

void add_first_room(rt::World& world) {
    rt::RoomData first;
    first.id = kFirstRoom;
    first.name = kFirstRoomName;
    // Has to match the name given to add_room_routine below, which ties the room to its routine.
    first.creation = "init";
    world.add_room(first);
    world.add_room_routine("init", [](rt::World& w) { init(w); });
}

int after_startup_room(const rt::World& world) {
    return world.room_data(kLogoRoom) ? kLogoRoom : rt::kNone;
}

const FrontEndRoom kFrontEndRooms[3] = {
    {kLogoRoom, "rm_logo", "logo_control"},
    {kTitleRoom, "rm_title2", "title2_control"},
    {kMissionsRoom, "rm_missions", "missions_control"},
};

std::vector<std::string> check_front_end_rooms(const std::vector<rt::RoomData>& rooms) {
    std::vector<std::string> problems;
    for (const FrontEndRoom& want : kFrontEndRooms) {
        // Matches by id only: a room with the right name under another id counts as missing.
        const auto room = std::find_if(rooms.begin(), rooms.end(),
                                       [&](const rt::RoomData& r) { return r.id == want.id; });
        if (room == rooms.end()) {
            problems.push_back("rooms: the room " + std::to_string(want.id) + " (" + want.name +
                               ") is missing; the game cannot start without it");
            continue;
        }
        // Counts over all layers together, so one controller on each of two layers gives 2 and is
        // reported, as is 0.
        int controllers = 0;
        for (const rt::RoomLayer& layer : room->layers)
            for (const rt::PlacedInstance& p : layer.instances)
                if (p.kind == want.controller) controllers += 1;
        if (controllers != 1)
            problems.push_back(room->file + ": the room " + room->name + " holds " +
                               std::to_string(controllers) + " " + want.controller +
                               " where it needs exactly one");
    }
    return problems;
}

}  // namespace game
