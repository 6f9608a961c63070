// Writes a picture of each front-end screen, headless, played from an empty data folder as a
// new player meets them:
//   screens ASSET_DIR OUT_DIR
// splash.png and language_choice.png once; story, show_controls, how_to_play, define_keys_asking,
// define_keys_prompt, define_gamepad, menu_main, menu_options, menu_save_files and, while
// mission select is loaded, missions (four missions open), missions_locked (a new save file),
// missions_skill (SKILL focused), missions_stages (mission 1's stages, stage 2's room left out),
// missions_unlock_static and missions_unlock_clearing (mission 2 revealed), in English (_en) and
// Welsh (_cy). Twice the GUI's size.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "game/framework/key_names.hpp"
#include "game/framework/language.hpp"
#include "game/framework/save_files.hpp"
#include "game/framework/stage_end.hpp"
#include "game/framework/startup.hpp"
#include "game/framework/state.hpp"
#include "game/frontend/menu.hpp"
#include "game/frontend/mission_select.hpp"
#include "game/game.hpp"
#include "game/kinds.hpp"
#include "runtime/headless.hpp"

namespace {

namespace fs = std::filesystem;

constexpr int kScale = 2;          // output pixels a GUI pixel
constexpr int kSettle = 40;        // frames for a screen's fades and slides to end
constexpr int kStoryFrames = 700;  // the story's first lines risen into full view
constexpr int kMaxWait = 2000;     // frames to wait for a screen before giving up
// Mission select's stage list pictures stage 1 with its room and stage 2 without: the room of
// stage 1 stands in when not built yet, that of stage 2 is left out of the rooms.
constexpr rt::RoomId kShownStageRoom = 9, kLeftOutStageRoom = 10;
// The unlock animation: frames into it for the static and for the lines clearing.
constexpr int kUnlockStatic = 60, kUnlockClearing = 185;
// Save file 1's progress for each mission-select picture: cleared stages as score_MSS=stars.
constexpr const char* kFourMissionsOpen =
    "score_101=3\nscore_102=2\nscore_103=1\nscore_201=3\nscore_301=2\nscore_401=1\n";
constexpr const char* kNewFile = "";
constexpr const char* kMissionTwoOpen = "score_101=3\nscore_201=1\n";

class Shots {
  public:
    Shots(rt::Headless& h, game::GameState& gs, fs::path out) : h_(h), gs_(gs), out_(out) {}

    bool ok = true;

    rt::World& w() { return h_.world(); }
    void step(int n = 1) { h_.step(n); }
    // A key held for one frame, then released for one.
    void press(int key) {
        h_.hold(key);
        step();
        h_.release(key);
        step();
    }
    void press_jump() { press(static_cast<int>(gs_.opt.opt_key_jump)); }
    // Steps until `done` holds; false (and a message) after kMaxWait frames.
    bool wait(const char* what, const std::function<bool()>& done) {
        for (int i = 0; i < kMaxWait; ++i) {
            if (done()) return true;
            step();
        }
        std::fprintf(stderr, "screens: no %s after %d frames\n", what, kMaxWait);
        ok = false;
        return false;
    }
    void shot(const std::string& name) {
        const fs::path p = out_ / (name + ".png");
        if (!h_.save_png(p.string())) {
            std::fprintf(stderr, "screens: cannot write %s\n", p.string().c_str());
            ok = false;
            return;
        }
        std::printf("wrote %s\n", p.string().c_str());
    }
    // Opens a sub-screen from the controls menu as its row does, replacing the title menu.
    void open_screen(int id, int from_row) {
        for (rt::Instance* m : w().all(game::kMenu)) w().destroy(m);
        gs_.menu.MENU = game::CONTROLS_MENU;
        gs_.menu.OPT = from_row;
        game::menu_create_menu(w(), id, 0);
        step(kSettle);
    }
    void close_screen() {
        press(rt::vk::kEscape);
        step(kSettle);
    }
    // Mission select entered afresh on save file 1 holding `progress`, revealing mission
    // `reveal` (-1 for none); nullptr (and a message) when the controller is missing; a file
    // that cannot be written is named.
    game::MissionsControl* missions(const char* progress, int reveal = -1) {
        const std::string file = game::progress_file_name(1, gs_.opt.opt_skill);
        if (!(std::ofstream(file) << "[prog]\n" << progress)) {
            std::fprintf(stderr, "screens: cannot write %s\n", file.c_str());
            ok = false;
        }
        game::choose_save_file(gs_, 1);
        game::check_unlock(gs_, false);
        gs_.unlock_mission_animation = reveal;
        gs_.menu.remember_mission_place = 0;
        w().goto_room(game::kMissionsRoom);
        step(2);
        auto* c = static_cast<game::MissionsControl*>(w().first(game::kMissionsControl));
        if (!c) {
            std::fprintf(stderr, "screens: no mission select\n");
            ok = false;
        }
        return c;
    }

  private:
    rt::Headless& h_;
    game::GameState& gs_;
    fs::path out_;
};

// One language's screens, from a title showing its story.
void screens_of(Shots& s, game::GameState& gs, const std::string& lang) {
    rt::World& w = s.w();
    s.step(kStoryFrames);
    s.shot("story_" + lang);
    s.press_jump();
    if (!s.wait("show-controls", [&] { return w.any(game::kShowControls); })) return;
    s.step(kSettle);
    s.shot("show_controls_" + lang);
    s.press_jump();
    if (!s.wait("how-to-play", [&] { return w.any(game::kHowTo); })) return;
    s.step(kSettle);
    s.shot("how_to_play_" + lang);
    s.press_jump();
    if (!s.wait("title menu", [&] { return w.any(game::kMenu); })) return;
    s.step(kSettle);
    s.shot("menu_main_" + lang);
    const struct {
        int menu;
        const char* name;
    } menus[] = {{game::OPTIONS_MENU, "menu_options_"}, {game::SAVE_FILE_MENU, "menu_save_files_"}};
    for (const auto& m : menus) {
        gs.menu.MENU = m.menu;
        gs.menu.OPT = 0;
        s.step(kSettle);
        s.shot(m.name + lang);
    }
    s.open_screen(game::DEFINE_KEYS_MENU, 1);
    s.shot("define_keys_asking_" + lang);
    for (int key : {'A', 'S', 'D', 'F', 'G', 'H'}) {
        s.press(key);
        s.step(kSettle);
    }
    s.shot("define_keys_prompt_" + lang);
    s.close_screen();
    s.open_screen(game::DEFINE_JOYPAD_MENU, 2);
    s.shot("define_gamepad_" + lang);
    s.close_screen();
    if (!w.room_data(game::kMissionsRoom)) return;
    const int down = static_cast<int>(gs.opt.opt_key_down);
    if (!s.missions(kFourMissionsOpen)) return;
    s.step(kSettle * 2);
    s.shot("missions_" + lang);
    game::MissionsControl* c = s.missions(kNewFile);
    if (!c) return;
    s.step(kSettle * 2);
    s.shot("missions_locked_" + lang);
    for (int i = 0; i < game::kMissionEntries && c->currMission != game::kSkillEntry; ++i)
        s.press(down);
    s.step(kSettle * 2);
    s.shot("missions_skill_" + lang);
    if (!(c = s.missions(kFourMissionsOpen))) return;
    s.press_jump();
    s.step(kSettle * 2);
    s.shot("missions_stages_" + lang);
    if (!s.missions(kMissionTwoOpen, 2)) return;
    s.step(kUnlockStatic);
    s.shot("missions_unlock_static_" + lang);
    s.step(kUnlockClearing - kUnlockStatic);
    s.shot("missions_unlock_clearing_" + lang);
}

bool run(const std::string& assets, const fs::path& out) {
    rt::KindRegistry kinds;
    std::string err;
    rt::SpriteRegistry sprites;
    if (!game::register_kinds(kinds, err) || !game::load_sprites(sprites, assets)) {
        std::fprintf(stderr, "screens: %s\n", err.c_str());
        return false;
    }
    rt::Headless h(kinds, sprites, 360 * kScale, 202 * kScale);
    if (!h.graphics() || !h.graphics()->load_sheets(assets + "/sprites", err)) {
        std::fprintf(stderr, "screens: %s\n", err.c_str());
        return false;
    }
    // The room layer is drawn at the display's size: the logical screen, scaled up to the
    // pictures like the GUI layer.
    h.display().set_display_size(360, 202);
    rt::World& w = h.world();
    game::GameState gs;
    gs.texts.dir = assets + "/texts";
    game::bind_state(w, gs);
    game::bind_globals(w, gs);
    game::load_world_assets(w, assets, {kLeftOutStageRoom});
    game::add_code_rooms(w);
    if (!w.room_data(kShownStageRoom)) {
        rt::RoomData stage;
        stage.id = kShownStageRoom;
        stage.name = "rm_screens_stage";
        w.add_room(stage);
    }
    if (!w.start_room(game::kFirstRoom)) {
        std::fprintf(stderr, "screens: no first room\n");
        return false;
    }
    Shots s(h, gs, out);
    s.step(kSettle + 20);
    s.shot("splash");
    if (!s.wait("first-start language menu",
                [&] { return w.room() == game::kTitleRoom && w.any(game::kMenu); }))
        return false;
    s.step(kSettle);
    s.shot("language_choice");
    s.press_jump();  // ENGLISH
    screens_of(s, gs, "en");
    game::set_language(gs, game::kLanguageWelsh);
    gs.menu.skip_to_menu = 0;
    w.goto_room(game::kTitleRoom);
    s.step();
    screens_of(s, gs, "cy");
    return s.ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: screens ASSET_DIR OUT_DIR\n");
        return 2;
    }
    const std::string assets = fs::absolute(argv[1]).string();
    const fs::path out = fs::absolute(argv[2]);
    std::error_code ec;
    fs::create_directories(out, ec);
    // A fresh data folder of its own: the first start, and nothing of the player's touched.
    char tmpl[] = "/tmp/screens_XXXXXX";
    if (!mkdtemp(tmpl)) {
        std::fprintf(stderr, "screens: cannot make a data folder\n");
        return 1;
    }
    const fs::path data = tmpl;
    fs::current_path(data, ec);
    const bool ok = run(assets, out);
    fs::current_path(out, ec);
    fs::remove_all(data, ec);
    return ok ? 0 : 1;
}
