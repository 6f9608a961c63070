#include "game/framework/game_control.hpp"

#include <cmath>
#include <string>

#include "game/enemies/enemy_base.hpp"
#include "game/enemies/spy_bot.hpp"
#include "game/framework/camera.hpp"
#include "game/framework/inputs.hpp"
#include "game/framework/save_files.hpp"
#include "game/framework/sound.hpp"
#include "game/framework/stage_end.hpp"
#include "game/framework/state.hpp"
#include "game/frontend/pause.hpp"
#include "game/kind_table.hpp"
#include "game/kinds.hpp"
#include "game/stage/platforms.hpp"

namespace game {

namespace {
constexpr double kPi = 3.14159265358979323846;
// Frames of the pointers' flashing cycle, advanced a quarter frame a frame.
constexpr double kPointerFrames = 7, kPointerSpeed = 0.25;
// The HUD, the boss bar and the message line slide this far above the screen, a pixel a frame.
constexpr double kSlideHidden = -20;
// A leaving message is gone once it is this far up.
constexpr double kMessageGone = -15;
// Frames a ticker message stays.
constexpr double kMessageStay = 240;
// The zoom for a craft moves this much a frame.
constexpr double kZoomStep = 0.02;
// Life bars are at least this wide; they float this far above the sprite's origin.
constexpr double kMinLifebarWidth = 16, kLifebarLift = 7;
// Test builds: where the rifleman key puts its rifleman.
constexpr double kTestSoldierX = 200, kTestSoldierY = 100;
// Fire-interval factors by skill.
constexpr double kFireFactor[3] = {2, 1.4, 1.15};

class GameControl : public rt::Instance {
  public:
    int step = 0;
    double test_mission = 0;  // test builds: the mission picked on the keypad, 0 none
    void on_create() override;
    void on_step() override;
};

// Test builds: keys that change the skill, the speed, clear or lose the stage, make a rifleman,
// catch the spy bot, and jump to a stage. Returns true when the frame's work ends here.
bool test_keys(rt::World& w, GameControl& gc) {
    GameState& gs = state(w);
    rt::Input& in = w.input();
    struct SkillKey {
        int key;
        double skill;
    };
    constexpr SkillKey kSkillKeys[] = {{'E', 0}, {'M', 1}, {'H', 2}};
    for (const SkillKey& k : kSkillKeys)
        if (in.key_pressed(k.key)) {
            gs.opt.opt_skill = k.skill;
            save_options(gs);
            w.restart_room();
            return true;
        }
    if (in.key_pressed('S')) w.room_speed = 10;
    if (in.key_pressed('F')) w.room_speed = 60;
    if (in.key_pressed('C'))
        for (rt::Instance* e : w.all(kEnemyParent)) w.destroy(e);
    if (in.key_pressed('D')) {
        gs.stage.lives = 0;
        gs.stage.player_hits = 1;
    }
    // A rifleman to try things on, when none is in the room.
    if (in.key_pressed('Y') && !w.any(kEnemy3)) w.create(kEnemy3, kTestSoldierX, kTestSoldierY);
    // The spy bot caught at once.
    if (in.key_pressed('J')) {
        if (auto* bot = static_cast<EnemyParent*>(w.first(kSnitch))) {
            bot->hits = 1;
            snitch_hit(*bot, true);
        }
    }
    // Keypad 1 to 9 on release: first a mission (at most 6), then its stage; 0 clears.
    if (in.key_released(rt::vk::kNumpad0)) gc.test_mission = 0;
    for (int n = 1; n <= 9; ++n) {
        if (!in.key_released(rt::vk::kNumpad0 + n)) continue;
        if (gc.test_mission == 0) {
            gc.test_mission = std::min(n, kMissions);
        } else {
            fade_to(w, gs.missions.m_room[static_cast<int>(gc.test_mission)][n]);
            gc.test_mission = 0;
        }
    }
    return false;
}

class Screenshake : public rt::Instance {
  public:
    void on_step() override {
        GameState& gs = state(world());
        if (gs.screenshake > 0) gs.screenshake = std::max(0.0, gs.screenshake - gs.screenshakespd);
    }
};

void GameControl::on_create() {
    GameState& gs = state(world());
    StageState& st = gs.stage;
    step = 0;
    st.show_boss_health = st.boss_health_max = st.boss_health_curr = 0;
    world().create(kScreenshake, 0, 0);
    gs.screen.view_zoom = 0;
    gs.screen.VIEW_WIDTH_CURR = gs.screen.VIEW_WIDTH;
    gs.screen.VIEW_HEIGHT_CURR = gs.screen.VIEW_HEIGHT;
    st.level_cleared = 0;
    st.lives = gs.TOT_LIVES;
    st.max_lives = 3;
    sound_lockouts_reset(gs.sound);
}

void GameControl::on_step() {
    rt::World& w = world();
    GameState& gs = state(w);
    StageState& st = gs.stage;
    // The camera publishes the view later in this frame.
    gs.view.xview = gs.view.yview = -100;
    gs.view.wview = gs.screen.GUI_WIDTH;
    gs.view.hview = gs.screen.GUI_HEIGHT;
    // Pointer animation.
    st.pointers_anim += kPointerSpeed;
    if (st.pointers_anim > kPointerFrames) st.pointers_anim = 0;
    st.pointers_flash = (!st.message.empty() && st.message_leave == 0) ? 1 : 0;
    // Sound lockouts.
    sound_lockouts_step(gs);
    // HUD and boss bar slides.
    if (st.showLives == 1)
        st.hud_offset = std::min(0.0, st.hud_offset + 1);
    else
        st.hud_offset = std::max(kSlideHidden, st.hud_offset - 1);
    if (st.show_boss_health == 1) st.boss_hud_offset = std::min(0.0, st.boss_hud_offset + 1);
    // The message line.
    if (st.message_wait > 0) {
        st.message_wait -= 1;
        if (st.message_wait < 1) st.message_leave = 1;
    }
    if (!st.message.empty()) {
        if (st.message_leave == 0) {
            st.message_yoff = std::min(0.0, st.message_yoff + 1);
        } else {
            st.message_yoff = std::max(kSlideHidden, st.message_yoff - 1);
            if (st.message_yoff < kMessageGone) st.message.clear();
        }
    }
    // Stars; the first frame's preparation.
    ++step;
    calc_level_score(gs);
    if (step == 1) {
        init_lifebars(w);
        set_skill_changes(w);
        platforms_combine(w);
    }
    // Ticker.
    in_game_messages(w);
    // A pause that begins ends this frame's work.
    if (st.level_cleared == 0 && input_pause(w) && start_pause(w)) return;
    // Test keys (test builds only).
    if (gs.sw.is_test && test_keys(w, *this)) return;
    // The clear.
    st.en_count = w.count(kEnemyParent);
    if (st.en_count == 0 && !w.any(kNextLevel) && st.game_over == 0) {
        w.create(kNextLevel, 0, 0);
        st.level_cleared = 1;
    }
    // Craft zoom, eased by the value before this frame's change.
    const double z0 = gs.screen.view_zoom;
    if (st.play_in_veh == 1)
        gs.screen.view_zoom = std::min(1.0, gs.screen.view_zoom + kZoomStep);
    else
        gs.screen.view_zoom = std::max(0.0, gs.screen.view_zoom - kZoomStep);
    if (gs.screen.view_zoom != z0) view_set_size(w, zoom_fraction(z0));
    // Parallax.
    const double cx = w.view.x, cy = w.view.y;
    st.yview_max = w.room_height - gs.screen.VIEW_HEIGHT_CURR;
    const double v = st.yview_max == 0 ? 1 : 1 - cy / st.yview_max;
    for (int s = 0; s < 3; ++s) {
        w.backgrounds[s].x = st.bx + cx * st.b_s[s];
        w.backgrounds[s].y = st.b_yo[s] - v * st.b_s[s] * st.yview_max;
    }
    // Obstacle clock.
    st.obstacle_next -= 1;
    if (st.obstacle_next <= 0) {
        st.obstacle_next = st.obstacle_next_max;
        st.obstacle_step += 1;
        if (st.obstacle_step > st.obstacle_step_max) st.obstacle_step = 0;
    }
    // Voice gap.
    voice_gap_step(gs.sound);
}
}  // namespace

double zoom_fraction(double z) {
    return z * (1 - std::cos(kPi * z)) / 2;
}

void calc_level_score(GameState& gs) {
    StageState& st = gs.stage;
    double s = 5;
    if (st.hits_taken >= 3) s = 4;
    if (st.hits_taken >= 5) s = 3;
    if (st.hits_taken >= 7) s = 2;
    if (st.hits_taken >= 9) s = 1;
    if (st.game_over == 1) s = 0;
    st.stars_hud = s;
}

void init_lifebar(rt::World& world, EnemyParent& e) {
    if (e.lifebar != 1) return;
    e.lifebar_orig = e.hits;
    const rt::SpriteInfo* s = world.sprites().get(e.sprite_index);
    e.lifebar_w = std::max(kMinLifebarWidth, s ? static_cast<double>(s->width) : 0.0);
    e.lifebar_offy = (s ? s->yorig : 0) + kLifebarLift;
}

void init_lifebars(rt::World& world) {
    for (rt::Instance* i : world.all(kEnemyParent))
        init_lifebar(world, *static_cast<EnemyParent*>(i));
}

void set_skill_changes(rt::World& world) {
    GameState& gs = state(world);
    const int skill = std::clamp(static_cast<int>(std::lround(gs.opt.opt_skill)), 0, 2);
    gs.stage.canfiremaxchg = kFireFactor[skill];
    for (rt::Instance* i : world.all(kEnemyParent))
        set_skill_change(world, *static_cast<EnemyParent*>(i));
}

void set_skill_change(rt::World& world, EnemyParent& e) {
    if (e.skill_update != 0) return;
    e.skill_update = 1;
    const double factor = state(world).stage.canfiremaxchg;
    // Halves round away from zero.
    if (e.canfiremax > 0) e.canfiremax = std::round(e.canfiremax * factor);
    if (e.en_firelen > 0) e.en_firelen = std::round(e.en_firelen * factor);
}

void in_game_messages(rt::World& world) {
    GameState& gs = state(world);
    StageState& st = gs.stage;
    if (st.curr_stage >= 9 || st.showLives != 1) return;
    st.to_next_message -= 1;
    if (st.to_next_message >= 1) return;
    st.message_leave = 0;
    st.message.clear();
    const Texts& t = gs.texts;
    if (st.message_first == 1) {
        st.message = t[TextKey::L_DESTROY_THEM_ALL];
        st.message_first = 0;
    } else if (st.en_count == 1) {
        st.message = t[TextKey::L_GET_THE_LAST_ONE];
    } else if (st.en_count == 2) {
        st.message = t[TextKey::L_JUST_TWO_LEFT];
    } else if (st.en_count == 3) {
        st.message = t[TextKey::L_JUST_THREE_LET];
    } else if (st.en_count > 3) {
        st.message =
            std::to_string(static_cast<long>(st.en_count)) + " " + t[TextKey::L_ENEMIES_REMAINING];
    }
    st.to_next_message = st.to_next_message_next;
    if (!st.message.empty()) {
        st.message_yoff = kSlideHidden;
        st.message_wait = kMessageStay;
    }
}

void register_game_control_kinds(rt::KindRegistry& kinds) {
    bind<GameControl>(kinds, kGameControl);
    bind<Screenshake>(kinds, kScreenshake);
}

}  // namespace game
