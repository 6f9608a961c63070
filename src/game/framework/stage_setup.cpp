#include "game/framework/stage_setup.hpp"

#include <algorithm>
#include <cmath>

#include "game/framework/inputs.hpp"
#include "game/framework/missions.hpp"
#include "game/framework/save_files.hpp"
#include "game/framework/sound.hpp"
#include "game/framework/stage_end.hpp"
#include "game/framework/state.hpp"
#include "game/framework/util.hpp"
#include "game/frontend/popups.hpp"
#include "game/kind_table.hpp"
#include "game/kinds.hpp"
#include "game/player/dropship.hpp"

namespace game {

namespace {
// The set-up holder draws in front of everything it makes.
constexpr double kControlDepth = -100;
// Parallax factors of background slots 0, 1 and 2.
constexpr double kParallax[3] = {0.6, 0.4, 0.2};
// Frames per step of the obstacle clock, and at the lowest skill (after the first step).
constexpr double kObstacleStep = 60, kObstacleStepEasy = 90;
// Depth of the checkpoint kind at every stage start.
constexpr double kCheckpointDepth = 9;

// Kinds of the stage's furniture, and the depths every stage start gives them.
struct KindDepth {
    const char* kind;
    double depth;
};
constexpr KindDepth kFurnitureDepths[] = {
    {"o_base", 7},
    {"static_zap_v", 14},
    {"static_zap_v_gate", 14},
    {"platform_base", 11},
    {"teleport_base", 11},
    {"wall_parent", 13},
    {"wall_detail", 13},
    {"wall_corner", 10},
    {"ladder", 9},
    {"enemy_parent", 6},
    {"generator_base", 7},
    {"launcher", 8},
    {"checkpoint", kCheckpointDepth},
};

class RoomControl : public rt::Instance {
  public:
    void on_create() override { init_level(world(), *this); }
};

class RoomInit : public rt::Instance {
  public:
    void on_create() override { world().create(kRoomControl, 0, 0); }
    void on_key_press(int key) override {
        if (key != rt::vk::kEscape) return;
        // One press of Escape either pauses the stage or leads back to the title, never both:
        // while a pause would be taken up this frame, the pause wins.
        GameState& gs = state(world());
        if (gs.stage.level_cleared == 0 && pause_requested(world())) return;
        return_title(world());
    }
};
}  // namespace

double game_speed_rate(double opt_gamespeed) {
    return opt_gamespeed >= 10 ? 60 : 30 + 3 * opt_gamespeed;
}

void game_implement_options(rt::World& world) {
    world.room_speed = game_speed_rate(state(world).opt.opt_gamespeed);
}

void init_level(rt::World& world, rt::Instance& control) {
    GameState& gs = state(world);
    StageState& st = gs.stage;
    const double skill = gs.opt.opt_skill;
    // Writes nothing while no save file is chosen (save_progress refuses kNoSaveFile).
    if (!gs.sw.demo_mode) save_progress(gs, gs.prog.GAME_NO);
    st.player_transit_hits = 0;
    world.create(kEnemyPointersDraw, 0, 0);
    st.follow_player =
        world.create(kPlayerFollow, world.room_width / 2.0, world.room_height / 2.0)->id;
    voice_stage_init(gs.sound);
    world.create(kCheckpointPointer, 0, 0);
    st.obj_camera_follow_follow = 1;
    st.game_over = 0;
    st.stars_hud = 0;

    // The tile layer's depth, and the skill layers.
    rt::TileLayerState* tiles = world.tile_layer("Tiles_1");
    if (!tiles) {
        world.report("room " + std::to_string(world.room()) +
                     ": no tile layer \"Tiles_1\"; the darkener goes behind everything");
    }
    st.tiles_depth = tiles ? tiles->depth : 10000;
    st.hud_offset = -20;
    st.player_hits = 0;
    st.boss_hud_offset = -20;
    st.saw_speed_mult = skill == 0 ? 0.7 : skill == 1 ? 0.9 : 1;
    auto clear_layer = [&](const char* name) {
        for (rt::Instance* i : world.layer_instances(name)) world.destroy(i);
    };
    if (skill < 2) clear_layer("Hard");
    if (skill < 1) clear_layer("Normal");
    if (skill > 0) clear_layer("Easy");
    st.stars = 5;
    st.hits_taken = 0;
    st.activate_pause = 0;
    // A pause key held into the stage (or left down from a pause on the stage before) pauses
    // only once pressed anew.
    gs.input.pause_was_held = pause_held(world);
    every_room_init(world);
    control.depth = kControlDepth;
    st.play_in_veh = st.showLives = 0;

    // The start point.
    if (rt::Instance* start = world.first(kPlayerStart)) {
        st.px = start->x;
        st.py = start->y;
    } else {
        world.report("room " + std::to_string(world.room()) +
                     ": no player_start; the stage starts at the room's centre");
        st.px = world.room_width / 2.0;
        st.py = world.room_height / 2.0;
    }
    st.play_x = st.px;
    st.play_y = st.py;
    st.play_ladder = st.play_dir = st.play_hspeed = 0;
    dropship_init(world, st.px, st.py, 0);

    world.create(kHud, 0, 0);
    world.create(kViewFollower, world.room_width / 2.0, world.room_height / 2.0);
    world.create(kGameControl, 0, 0);
    world.create(kFadeIn, 0, 0);
    rt::Instance* checkpoint = world.create(kCheckpoint, st.px, st.py);
    rt::Instance* darken = world.create(kBackDarken, 0, 0);
    darken->depth = st.tiles_depth - 1;
    set_checkpoint_on(world, *checkpoint);
    for (rt::Instance* s : world.all(kPlayerStart)) world.destroy(s);

    // The view on the start point, and the parallax slots.
    rt::View& v = world.view;
    st.yview_max = world.room_height - v.h;
    st.bx = world.backgrounds[0].x;
    v.x = std::min(world.room_width - v.w, std::max(0.0, st.px - v.w / 2));
    v.y = std::min(world.room_height - v.h, std::max(0.0, st.py - v.h / 2));
    for (int s = 0; s < 3; ++s) {
        st.b_s[s] = 0;
        st.b_yo[s] = 0;
        rt::BackgroundState& b = world.backgrounds[s];
        if (!b.visible) continue;
        st.b_s[s] = kParallax[s];
        const rt::SpriteInfo* img = world.sprites().get(b.sprite);
        st.b_yo[s] = world.room_height - (img ? img->height : 0);
        b.y = st.b_yo[s];
    }

    // The obstacle clock: the first step lasts 60 frames at every skill.
    st.obstacle_step = 0;
    st.obstacle_step_max = 7;
    st.obstacle_next_max = kObstacleStep;
    st.obstacle_next = kObstacleStep;
    if (skill == 0) st.obstacle_next_max = kObstacleStepEasy;

    for (const KindDepth& kd : kFurnitureDepths) {
        const rt::KindId k = world.kinds().find(kd.kind);
        if (k == rt::kNone) continue;
        for (rt::Instance* i : world.all(k)) i->depth = kd.depth;
    }

    find_my_mission(world);
    if (gs.sw.intros) popup_init_start(world);
    game_implement_options(world);
    st.temp_screenshake_off = st.temp_explode_sound_off = 0;
    const int m = static_cast<int>(st.curr_mission), s = static_cast<int>(st.curr_stage);
    start_music(world, gs.missions.rm_music[m][s]);
    st.bouncerFire = 0;
    st.player_on_plat = 0;
    st.message.clear();
    st.message_yoff = st.message_wait = 0;
    st.to_next_message = 240;
    st.to_next_message_next = 1800;
    st.message_first = 1;
    st.message_leave = 0;
    st.en_count = st.pointers_flash = st.pointers_anim = 0;
    gs.view.VIEW_L = gs.view.VIEW_R = gs.view.VIEW_U = gs.view.VIEW_D = 0;
    st.prevFinished = gs.prog.m_lev_score[m][s] > 0 ? 1 : 0;
    st.spider_no = 0;
}

void register_stage_setup_kinds(rt::KindRegistry& kinds) {
    for (rt::KindInfo* k :
         {bind<RoomControl>(kinds, kRoomControl), bind<RoomInit>(kinds, kRoomInit)})
        if (k) k->create_first = true;
}

}  // namespace game
