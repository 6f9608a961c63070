#include "game/framework/stage_end.hpp"

#include "game/framework/game_control.hpp"
#include "game/framework/save_files.hpp"
#include "game/framework/state.hpp"
#include "game/frontend/popups.hpp"
#include "game/kind_table.hpp"
#include "game/kinds.hpp"
#include "game/player/dropship.hpp"

namespace game {

namespace {
// Frames from the clear to the popup (or the fade), and after a boss.
constexpr double kClearWait = 90, kBossClearWait = 240;
// Frames from the loss of a body to taking a life, and from game over to its popup.
constexpr int kNextLifeWait = 90, kGameOverWait = 60;
// Opacity a fade gains or loses a frame.
constexpr double kFadeStep = 0.04;
// The fade's veil reaches this far past the GUI layer's edges.
constexpr double kFadeMargin = 10;
// Rooms kept for testing, which clear without stars or saving.
constexpr const char* kTestRooms[] = {"rm4_testing2000", "rm_testingBrutal", "rm_test_christmas"};

void fade_draw(rt::World& world, double fade) {
    rt::Graphics* g = world.graphics();
    if (!g) return;
    const GameState& gs = state(world);
    g->set_colour(rt::kBlack);
    g->set_alpha(fade);
    g->draw_rectangle(-kFadeMargin, -kFadeMargin, gs.screen.GUI_WIDTH + kFadeMargin,
                      gs.screen.GUI_HEIGHT + kFadeMargin, false);
    g->set_alpha(1);
}

class NextLevel : public rt::Instance {
  public:
    double show_menu = kClearWait;
    void on_create() override {
        rt::World& w = world();
        GameState& gs = state(w);
        StageState& st = gs.stage;
        show_menu = kClearWait;
        st.message_leave = 1;
        if (st.curr_stage == 9) show_menu = kBossClearWait;
        if (in_test_room(w)) return;
        calc_level_score(gs);
        st.stars = st.stars_hud;
        const int m = static_cast<int>(st.curr_mission), s = static_cast<int>(st.curr_stage);
        if (!gs.sw.demo_mode) {
            // A room that no mission lists keeps its stars to itself.
            if (gs.missions.current_listed && st.stars > gs.prog.m_lev_score[m][s])
                gs.prog.m_lev_score[m][s] = st.stars;
            save_progress(gs, gs.prog.GAME_NO);  // nothing while no save file is chosen
            check_unlock(gs, 1);
        } else {
            for (int d = 1; d <= 4; ++d)
                if (gs.demo_m[d] == m && gs.demo_s[d] == s && st.stars > gs.prog.demo_stars[d])
                    gs.prog.demo_stars[d] = st.stars;
            save_demo_progress(gs, 1);
        }
    }
    void on_step() override {
        if (show_menu <= 0) return;
        show_menu -= 1;
        if (show_menu >= 1) return;
        rt::World& w = world();
        GameState& gs = state(w);
        const int m = static_cast<int>(gs.stage.curr_mission);
        if (gs.stage.curr_stage < 9 || m == 6)
            popup_init_clear(w);
        else
            fade_to(w, gs.missions.mend[m]);
    }
};

class NextLife : public rt::Instance {
  public:
    void on_create() override { alarm[0] = kNextLifeWait; }
    void on_alarm(int) override {
        next_life_apply(world());
        world().destroy(this);
    }
};

class GameOver : public rt::Instance {
  public:
    void on_create() override { alarm[0] = kGameOverWait; }
    void on_alarm(int) override { popup_init_gameover(world()); }
};

class FadeIn : public rt::Instance {
  public:
    double fade = 1;
    void on_create() override { depth = kFadeDepth; }
    void on_step() override {
        fade -= kFadeStep;
        if (fade <= 0) world().destroy(this);
    }
    void on_draw_gui() override { fade_draw(world(), fade); }
};
}  // namespace

void FadeOut::on_step() {
    fade += kFadeStep;
    if (fade < 1) return;
    rt::World& w = world();
    w.destroy(this);
    if (nextRoom != -1) {
        // A room removed after the fade began (fade_to refuses a missing one at the start).
        const int room = static_cast<int>(nextRoom);
        if (!w.goto_room(room)) w.report("fade: there is no room " + std::to_string(room));
    } else if (action == "EXIT") {
        w.quit();
    }
}

void FadeOut::on_create() {
    depth = kFadeDepth;
}

void FadeOut::on_draw_gui() {
    fade_draw(world(), fade);
}

bool in_test_room(const rt::World& world) {
    const rt::RoomData* rd = world.room_data(world.room());
    if (!rd) return false;
    for (const char* test_room : kTestRooms)
        if (rd->name == test_room) return true;
    return false;
}

FadeOut* fade_to(rt::World& world, int room) {
    if (room != -1 && !world.room_data(room)) {
        world.report("fade: there is no room " + std::to_string(room) + " to go to");
        return nullptr;
    }
    auto* f = world.create_as<FadeOut>(kFadeOut, 0, 0);
    if (f) f->nextRoom = room;
    return f;
}

void return_title(rt::World& world) {
    fade_to(world, kTitleRoom);
}

void next_life_apply(rt::World& world) {
    GameState& gs = state(world);
    StageState& st = gs.stage;
    // A stage cleared meanwhile stays cleared: no life is lost and nobody is re-delivered.
    if (st.level_cleared == 1) return;
    st.lives -= 1;
    if (st.lives < 1) {
        st.game_over = 1;
        world.create(kGameOver, 0, 0);
    } else {
        dropship_init_checkpoint(world);
    }
}

void register_stage_end_kinds(rt::KindRegistry& kinds) {
    bind<NextLevel>(kinds, kNextLevel);
    bind<NextLife>(kinds, kNextLife);
    bind<GameOver>(kinds, kGameOver);
    bind<FadeIn>(kinds, kFadeIn);
    bind<FadeOut>(kinds, kFadeOut);
}

}  // namespace game
