// The game-wide state that lives across rooms: build switches, options, progress, the mission
// table and the state of the stage being played. One GameState exists for the whole run; every
// kind reaches it through its world (state(world)).
#pragma once

#include <array>
#include <string>
#include <vector>

#include "game/framework/gun_state.hpp"
#include "game/framework/inputs.hpp"
#include "game/framework/intents.hpp"
#include "game/framework/language.hpp"
#include "game/framework/missions.hpp"
#include "game/framework/plat_groups.hpp"
#include "game/framework/save_files.hpp"
#include "game/framework/sound.hpp"
#include "game/framework/text.hpp"
#include "game/framework/touch_controls.hpp"
#include "runtime/types.hpp"
#include "runtime/world.hpp"

namespace game {

// Build switches: fixed at start-up.
struct BuildSwitches {
    bool is_test = false;
    bool demo_mode = false;
    bool unlock_all = false;
    bool intros = true;
    bool insta_start = false;
    bool invincible = false;
    bool season_halloween = false;
    bool season_xmas = false;
    bool trailer_intro = false;
    bool trailer_text = false;
    bool draw_pointers = true;
    bool draw_rounded = false;
    bool show_hud = true;
    bool show_mouse = false;
    bool slow_on_destroy = false;
    bool black_smoke = false;
    bool footstep_sfx = true;
    bool sel_language = true;
    bool actual_size = false;
    bool b6t = false;
    bool dist_steam = false;
};

// Saved settings ("options.ini").
struct Options {
    double opt_screenshake = 1;
    double opt_music = 5;
    double opt_sfx = 3;
    double opt_backgrounds = 4;
    double opt_gamespeed = 10;
    double opt_zoom = 2;
    double opt_skill = 0;
    double opt_fullscreen = 1;
    double opt_language = 0;
    double opt_key_up = 38, opt_key_down = 40, opt_key_left = 37, opt_key_right = 39;
    double opt_key_jump = 90, opt_key_fire = 88, opt_key_pause = 27;
    double opt_joy_jump = 32769, opt_joy_fire = 32771, opt_joy_pause = 32778;
    double opt_joy_sensitivity = 5;
};

constexpr int kMissions = 6;
constexpr int kStages = 9;

// Saved progress of the current save file and skill. Indices are 1-based (0 unused).
struct Progress {
    std::array<std::array<double, kStages + 1>, kMissions + 1> m_lev_score{};
    std::array<std::array<double, kStages + 1>, kMissions + 1> m_lev_snitch{};
    // Locks are never stored: they follow from the scores.
    std::array<double, kMissions + 1> m_locked{1, 0, 1, 1, 1, 1, 1};
    std::array<double, 5> demo_stars{};
    // The save file chosen on the title (1 to kSaveFiles); kNoSaveFile until one is chosen,
    // and progress is then never written.
    int GAME_NO = kNoSaveFile;
    // Where the scores in memory were read from (load_progress): the save file (kNoSaveFile
    // while none was read) and the skill. Progress is saved only back to that file and skill.
    int loaded_file = kNoSaveFile;
    int loaded_skill = 0;
    double temp_stars = 0;
    // Each save file's best star total over the three skills, for the save-file rows (1-based).
    std::array<int, kSaveFiles + 1> save_file_perc{};
};

// The published view of the current frame (xview -100: not published yet this frame).
struct PublishedView {
    double xview = -100, yview = -100, wview = 360, hview = 202;
    double VIEW_L = 0, VIEW_R = 0, VIEW_U = 0, VIEW_D = 0;
};

struct Screen {
    int GUI_WIDTH = 360, GUI_HEIGHT = 202;
    int VIEW_WIDTH = 360, VIEW_HEIGHT = 202;
    int VEH_VIEW_WIDTH = 480, VEH_VIEW_HEIGHT = 270;
    int VIEW_HBORDER = 171, VIEW_VBORDER = 96;
    double DISP_WIDTH = 360, DISP_HEIGHT = 202;
    double SCALE_X = 1, SCALE_Y = 1;
    double width_diff = 0;
    double VIEW_WIDTH_CURR = 360, VIEW_HEIGHT_CURR = 202;
    double view_zoom = 0;
};

// State of the stage being played, reset by the stage set-up.
struct StageState {
    double player_hits = 0, player_transit_hits = 0;
    rt::Handle follow_player = rt::kNoone;
    double obj_camera_follow_follow = 1;
    double game_over = 0;
    double stars_hud = 0, stars = 5, hits_taken = 0;
    double tiles_depth = 0;
    double hud_offset = -20, boss_hud_offset = -20;
    double saw_speed_mult = 1;
    double activate_pause = 0;
    double play_in_veh = 0;
    double showLives = 0;
    double px = 0, py = 0;
    double play_x = 0, play_y = 0, play_ladder = 0, play_dir = 0, play_hspeed = 0;
    double player_on_plat = 0;
    double yview_max = 0, bx = 0;
    std::array<double, 3> b_s{}, b_yo{};
    double obstacle_step = 0, obstacle_step_max = 7, obstacle_next_max = 60, obstacle_next = 60;
    double curr_mission = 0, curr_stage = 0;
    std::string mission_no;
    double temp_screenshake_off = 0, temp_explode_sound_off = 0;
    double bouncerFire = 0;
    std::string message;
    double message_yoff = 0, message_wait = 0, message_leave = 0;
    double to_next_message = 240, to_next_message_next = 1800, message_first = 1;
    double en_count = 0;
    double pointers_flash = 0, pointers_anim = 0;
    double prevFinished = 0;
    double spider_no = 0;
    double lives = 3, max_lives = 3;
    double level_cleared = 0;
    double show_boss_health = 0, boss_health_max = 0, boss_health_curr = 0;
    double canfiremaxchg = 1;
};

// The menus' game-wide state: the set of menus a new menu builds (`MENU_TYPE`), the menu shown
// (`MENU`) and its current row (`OPT`), and what the title and mission select hand each other.
struct MenuGlobals {
    int MENU = 0, OPT = 0, MENU_TYPE = 0;
    int skip_to_menu = 0;             // a menu the title opens on directly, 0 for none
    int remember_mission_place = 0;   // 1: mission select reopens on the stage just played
    int mission_select_skip_to = -1;  // the entry mission select opens focused on, -1 for none
    // The title's story: its lines are drawn only while `show_story` is 1; `key_hold` is 1 while
    // the input that opened the story may still be held (input ends the story only after a
    // frame with none at all).
    int show_story = 0, key_hold = 0;
};

// The wind of the title's burning city (and of the wrecks of the end-of-world scenes): the
// phase of the current gust (0 calm, then up to 1), the y of the middle of its band, its phase
// step a frame, its peak strength and its current strength.
struct Wind {
    double windp = 0, windy = 0, windspd = 0, windstrbase = 0, windstr = 0;
};

struct GameState {
    BuildSwitches sw;
    Texts texts;
    Options opt;
    Progress prog;
    SaveFilesState saves;
    // The room the start-up goes to instead of its usual next room (`--room NAME`); empty for
    // the usual one.
    std::string start_room;
    PlatformGroups plat;
    PlayerIntents intents;
    GunState gun;  // the player's beam colour cycle  // the player's intents this frame, for the
                   // parts that read them
    MissionTable missions;
    // Mission select's skill help (mission_skill_desc_set): its lines and how many there are.
    std::vector<std::string> text_skills;
    int text_skills_c = 0;
    Screen screen;
    PublishedView view;
    StageState stage;
    MenuGlobals menu;
    Wind wind;
    SoundState sound;
    InputState input;
    TouchState touch;

    // Numeric constants fixed at start-up.
    double TOT_LIVES = 3, PLAYER_TOTAL_HITS = 3, PLAYER_FIRE_SCREENSHAKE = 1;
    double veh_hits = 3, maxDist = 500;
    double screenshake = 0, screenshakemax = 2, screenshakespd = 0.1;
    rt::SpriteId pause_screenshot = rt::kNone;
    double pause_xscale = 0, pause_yscale = 0;
    bool pause_picture_failed = false;  // a pause picture could not be made (said once a run)
    double unlock_mission_animation = -1;
    // Demo levels by number 1 to 4: their mission and stage; the one being played.
    std::array<int, 5> demo_m{0, 1, 2, 1, 3}, demo_s{0, 1, 1, 3, 3};
    int demo_n = 0;
    // Pad buttons accepted when defining the pad controls, in order.
    std::array<int, 8> joypad_button{32769, 32770, 32771, 32772, 32773, 32775, 32774, 32776};
    // Widths of the small proportional font's glyphs (advance less one), by character code - 39.
    SmallFontWidths f7w{};
    // Game colours.
    rt::Rgb col_orange{255, 216, 0}, col_green{0, 255, 0}, col_red{255, 42, 0},
        col_blue{109, 150, 255}, col_menu_hi{0, 255, 0};
    // Draw depths the stage set-up applies.
    double depth_enemy = 6, depth_enemy_gen = 7, depth_v_launcher = 8, depth_ladder = 9;
};

// The game state of the world (set by the start-up).
GameState& state(rt::World& world);
void bind_state(rt::World& world, GameState& gs);

}  // namespace game
