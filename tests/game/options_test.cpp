#include "game/frontend/options.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "game/framework/missions.hpp"
#include "game/framework/save_files.hpp"
#include "game/framework/sound.hpp"
#include "game/framework/stage_end.hpp"
#include "game/framework/state.hpp"
#include "game/kinds.hpp"
#include "support/game_world.hpp"
#include "support/temp_dir.hpp"

namespace fs = std::filesystem;

namespace {

// A game with the shipped English texts and the built sounds, in a fresh working folder (where
// "options.ini" goes), the title music playing.
class OptionsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        game::init_saveables(gs());
        gs().texts.dir = GAME_SOURCE_DIR "/texts";
        game::load_texts(gs().texts, 1);
        game::start_music(world(), game::MUSIC_TITLE);
    }
    rt::World& world() { return g_.world(); }
    game::GameState& gs() { return g_.gs; }
    // "options.ini" as a fresh game would read it.
    game::Options read_back() {
        game::GameState back;
        game::init_saveables(back);
        EXPECT_EQ(game::load_options(back), rt::IniFile::Status::Read);
        return back.opt;
    }

    test::TempDir dir_;
    test::GameWorld g_{{.world_assets = true}};
};

// Each row change sets the value, sounds, applies the music volume and rewrites the settings
// file, also when the value stays (at an end, or for a row of no saved option).
TEST_F(OptionsTest, RowChangeSetsSoundsAppliesAndWritesEveryTime) {
    struct Case {
        const char* id;
        double game::Options::*field;  // nullptr: the row changes no saved option
        double before;
        int step;
        bool wrap;
        double after;
    };
    const Case cases[] = {
        {"MUSIC", &game::Options::opt_music, 5, +1, false, 5},  // right at the top
        {"MUSIC", &game::Options::opt_music, 5, +1, true, 0},   // select wraps
        {"MUSIC", &game::Options::opt_music, 2, -1, false, 1},
        {"SFX", &game::Options::opt_sfx, 0, -1, false, 0},
        {"SKILL", &game::Options::opt_skill, 2, +1, true, 0},
        {"SKILL", &game::Options::opt_skill, 0, -1, true, 2},
        {"SHAKE", &game::Options::opt_screenshake, 0, -1, false, 1},  // two values flip
        {"FULLSCREEN", &game::Options::opt_fullscreen, 1, +1, false, 0},
        {"FULLSCREEN", &game::Options::opt_fullscreen, 0, -1, false, 1},
        {"SPEED", &game::Options::opt_gamespeed, 0, -1, false, 0},
        {"SPEED", &game::Options::opt_gamespeed, 10, +1, true, 0},
        {"BACKGROUNDS", &game::Options::opt_backgrounds, 3, +1, false, 4},
        {"MUSIC", &game::Options::opt_music, 9, +1, false, 5},  // an edited file's value
        {"MUSIC", &game::Options::opt_music, 9, +1, true, 0},
        {"DEMO1", nullptr, 0, +1, true, 0},
        {"DEFINE_KEYS", nullptr, 0, +1, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.id << " from " << c.before << " by " << c.step
                                          << (c.wrap ? " wrapping" : ""));
        if (c.field) gs().opt.*c.field = c.before;
        const game::Options before = gs().opt;
        fs::remove("options.ini");
        gs().sound.sfx_playing.fill(0);

        game::option_row_change(world(), c.id, c.step, c.wrap);

        if (c.field) {
            EXPECT_EQ(gs().opt.*c.field, c.after);
        }
        ASSERT_TRUE(fs::exists("options.ini"));
        const game::Options back = read_back();
        EXPECT_EQ(back.opt_music, gs().opt.opt_music);
        if (c.field) {
            EXPECT_EQ(back.*c.field, c.after);
        }
        if (!c.field) {
            EXPECT_EQ(back.opt_skill, before.opt_skill);
        }
        EXPECT_GT(gs().sound.sfx_playing[game::SFX_MENU_MOVE], 0) << "the move sound";
        EXPECT_DOUBLE_EQ(world().audio().gain(gs().sound.music_playing), gs().opt.opt_music / 5);
    }
}

// Full screen follows the option the moment it changes.
TEST_F(OptionsTest, FullScreenSwitchesAtOnce) {
    gs().opt.opt_fullscreen = 1;
    world().display().set_fullscreen(true);
    game::option_change(world(), "FULLSCREEN", +1, false);
    EXPECT_FALSE(world().display().fullscreen());
    game::option_change(world(), "FULLSCREEN", -1, false);
    EXPECT_TRUE(world().display().fullscreen());
    game::option_change(world(), "MUSIC", -1, false);  // other options leave the window alone
    EXPECT_TRUE(world().display().fullscreen());
}

// The value texts, in the current language, including values the range has no text for: those
// show the nearest value's text.
TEST_F(OptionsTest, ValueTexts) {
    struct Case {
        const char* id;
        double value;
        const char* text;
    };
    const Case cases[] = {
        {"SHAKE", 0, "OFF"},       {"SHAKE", 1, "ON"},        {"SHAKE", 2, "ON"},
        {"FULLSCREEN", 1, "YES"},  {"MUSIC", 0, "aaaaa"},     {"MUSIC", 3, "[[[aa"},
        {"MUSIC", 7, "[[[[["},     {"SFX", -2, "aaaaa"},      {"SFX", NAN, "aaaaa"},
        {"BACKGROUNDS", 0, "OFF"}, {"BACKGROUNDS", 2, "50b"}, {"BACKGROUNDS", 4, "DEFAULT"},
        {"SPEED", 0, "50b"},       {"SPEED", 7, "85b"},       {"SPEED", 10, "100b"},
        {"SPEED", 11, "100b"},     {"ZOOM", 0, "X 0.8"},      {"ZOOM", 2, "X 1"},
        {"ZOOM", 4, "X 1.2"},      {"SKILL", 0, "NORMAL"},    {"SKILL", 1, "HARD"},
        {"SKILL", 2, "BRUTAL"},    {"SKILL", 3, "BRUTAL"},    {"DEMO1", -1, "ppppp"},
        {"DEMO2", 0, "ppppp"},     {"DEMO3", 3, "qqqpp"},     {"DEMO4", 5, "qqqqq"},
        {"DEMO4", 6, "qqqqq"},     {"LANG_EN", 1, ""},        {"", 0, ""},
    };
    const game::OptionTable table = game::options_init(gs());
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.id << " at " << c.value);
        const std::string id = c.id;
        game::Options& o = gs().opt;
        if (id == "SHAKE") o.opt_screenshake = c.value;
        if (id == "FULLSCREEN") o.opt_fullscreen = c.value;
        if (id == "MUSIC") o.opt_music = c.value;
        if (id == "SFX") o.opt_sfx = c.value;
        if (id == "BACKGROUNDS") o.opt_backgrounds = c.value;
        if (id == "SPEED") o.opt_gamespeed = c.value;
        if (id == "ZOOM") o.opt_zoom = c.value;
        if (id == "SKILL") o.opt_skill = c.value;
        if (id.rfind("DEMO", 0) == 0) gs().prog.demo_stars[id.back() - '0'] = c.value;
        EXPECT_EQ(game::get_option_text(table, gs(), c.id), c.text);
    }
}

// A table keeps the language it was filled in; one filled after a change shows the new texts.
// The holder kind fills its table when it is made.
TEST_F(OptionsTest, TablesTakeTheLanguageInForceWhenFilled) {
    gs().opt.opt_skill = 1;
    const game::OptionTable english = game::options_init(gs());
    game::load_texts(gs().texts, 2);
    const game::OptionTable welsh = game::options_init(gs());
    auto* holder = world().create_as<game::OptionsDummy>(game::kOptionsDummy, 0, 0);
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(game::get_option_text(english, gs(), "SKILL"), "HARD");
    EXPECT_EQ(game::get_option_text(welsh, gs(), "SKILL"), gs().texts[game::TextKey::L_NORMAL]);
    EXPECT_NE(gs().texts[game::TextKey::L_NORMAL], "HARD");
    EXPECT_EQ(game::get_option_text(holder->table, gs(), "SKILL"),
              gs().texts[game::TextKey::L_NORMAL]);
}

}  // namespace

// A demo menu's row starts its demo level in the demo build only: the select sound, the level
// remembered, a fade to its stage.
TEST_F(OptionsTest, DemoLevelsStartOnlyInTheDemoBuild) {
    game::missions_init(gs());
    struct Case {
        bool demo_build;
        int n;
        bool starts;
    };
    // The rooms of demo levels 1 and 4 are loaded; level 2 names a room that is not there.
    constexpr int kNoSuchRoom = 9999;
    gs().missions.m_room[gs().demo_m[2]][gs().demo_s[2]] = kNoSuchRoom;
    for (int n : {1, 4}) {
        rt::RoomData room;
        room.id = gs().missions.m_room[gs().demo_m[n]][gs().demo_s[n]];
        world().add_room(room);
    }
    const Case cases[] = {{true, 1, true},  {true, 4, true},  {true, 2, false},
                          {true, 0, false}, {true, 5, false}, {false, 2, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "level " << c.n << (c.demo_build ? " demo" : ""));
        for (rt::Instance* f : world().all(game::kFadeOut)) world().destroy(f);
        g_.step();
        gs().sw.demo_mode = c.demo_build;
        gs().demo_n = 0;
        gs().sound.sfx_playing.fill(0);
        EXPECT_EQ(game::start_demo_level(world(), c.n), c.starts);
        EXPECT_EQ(gs().demo_n, c.starts ? c.n : 0);
        EXPECT_EQ(gs().sound.sfx_playing[game::SFX_MENU_SELECT] > 0, c.starts);
        const std::vector<rt::Instance*> fades = world().all(game::kFadeOut);
        ASSERT_EQ(fades.size(), c.starts ? 1u : 0u);
        if (c.starts) {
            const int m = gs().demo_m[c.n], s = gs().demo_s[c.n];
            EXPECT_EQ(static_cast<game::FadeOut*>(fades[0])->nextRoom, gs().missions.m_room[m][s]);
        }
    }
}
