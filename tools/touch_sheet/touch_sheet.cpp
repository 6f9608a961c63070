// Writes pictures of the touch controls over the development stage, headless, each touch area
// outlined and labelled with the name of the key it presses:
//   touch_sheet ASSET_DIR OUT_DIR
// touch_defaults_rest.png and touch_defaults_45.png: the default layout with the stick at rest
// and pushed up and right; touch_sample_rest.png and touch_sample_45.png: the same with the
// layout file touchconfig_sample.ini, which is written beside them. Three times the GUI's size.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <numbers>
#include <string>

#include "game/framework/key_names.hpp"
#include "game/framework/language.hpp"
#include "game/framework/missions.hpp"
#include "game/framework/save_files.hpp"
#include "game/framework/startup.hpp"
#include "game/framework/state.hpp"
#include "game/framework/text.hpp"
#include "game/framework/touch_controls.hpp"
#include "game/game.hpp"
#include "game/kinds.hpp"
#include "game/stage/platforms.hpp"
#include "runtime/headless.hpp"
#include "runtime/ini.hpp"

namespace {

namespace fs = std::filesystem;

constexpr int kScale = 3;                  // output pixels a GUI pixel
constexpr int kSettleFrames = 150;         // the delivery and the fade-in over
constexpr double kPushDistance = 60;       // GUI px the finger is dragged out
constexpr double kPushAngle = 45;          // degrees, up and right
constexpr double kTakeDistance = 10;       // GUI px from the centre the finger goes down
constexpr rt::KindId kOverlayKind = 2219;  // the touch controls' block, kept for this tool
constexpr const char* kStage = "rm_dev_stage";
constexpr const char* kSampleFile = "touchconfig_sample.ini";
constexpr const char* kSample =
    "; A sample layout of the touch controls (640 x 480 units, stretched onto the screen).\n"
    "[CONFIG]\n"
    "zx = 470\nzy = 330\nxx = 545\nxy = 300\nrx = 560\nry = 20\n"
    "analog_posx = 20\nanalog_posy = 250\n"
    "button_scale = 3\nanalog_scale = 2.6\njoystick_type = 1\ncontrols_opacity = 0.7\n";

constexpr double kLabelHalfHeight = 4;  // px: half a line of the small font

struct AreaLook {
    game::TouchControl control;
    rt::Rgb colour;
};
constexpr AreaLook kAreas[] = {
    {game::TouchControl::kUp, {95, 205, 228}},      {game::TouchControl::kDown, {95, 205, 228}},
    {game::TouchControl::kLeft, {153, 229, 80}},    {game::TouchControl::kRight, {153, 229, 80}},
    {game::TouchControl::kJump, {251, 242, 54}},    {game::TouchControl::kFire, {217, 87, 99}},
    {game::TouchControl::kThird, {132, 126, 135}},  {game::TouchControl::kPause, {255, 255, 255}},
    {game::TouchControl::kSelect, {215, 123, 186}},
};

// Outlines every touch area of the controls and writes its key's name in it, in front of all.
class Overlay : public rt::Instance {
  public:
    void on_create() override { depth = -1e9; }
    void on_draw_gui() override {
        rt::World& w = world();
        rt::Graphics* g = w.graphics();
        auto* c = static_cast<game::MobileControls*>(w.first(game::kMobileControls));
        if (!g || !c) return;
        const game::GameState& gs = game::state(w);
        for (const AreaLook& a : kAreas) {
            const game::TouchRect& r = c->geo.areas[static_cast<int>(a.control)];
            g->set_colour(a.colour);
            g->draw_rectangle(r.x, r.y, r.x + r.w - 1, r.y + r.h - 1, true);
            const std::string name = game::get_key_display(gs.texts, game::kLanguageEnglish,
                                                           game::touch_key(a.control, gs.opt));
            // Labels sit in the middle of their area (the stick's four bands share a corner),
            // and stay on screen even where an area reaches past its edge.
            const game::TextStyle look{a.colour, 1};
            const double width = game::layout_text_7(0, 0, name, 0, gs.f7w, look).pen_end;
            const double lx =
                std::clamp(r.x + (r.w - width) / 2, 2.0, std::max(2.0, g->gui_width() - width - 2));
            const double ly = std::clamp(r.y + r.h / 2 - kLabelHalfHeight, 2.0,
                                         std::max(2.0, g->gui_height() - 2 * kLabelHalfHeight - 2));
            game::draw_layout(w, game::layout_text_7(lx, ly + 7, name, 0, gs.f7w, look));
        }
    }
};

double rad(double deg) {
    return deg * std::numbers::pi / 180.0;
}

bool save(rt::Headless& h, const fs::path& out) {
    if (!h.save_png(out.string())) {
        std::fprintf(stderr, "touch_sheet: cannot write %s\n", out.string().c_str());
        return false;
    }
    std::printf("wrote %s\n", out.string().c_str());
    return true;
}

// The stage with the controls laid out from the layout file in `data_dir` (none: defaults),
// pictured at rest and pushed.
bool sheet(const std::string& assets, const std::string& data_dir, const fs::path& out,
           const std::string& name) {
    rt::KindRegistry kinds;
    kinds.add<Overlay>(kOverlayKind, "touch_sheet_overlay", rt::kNone);
    std::string err;
    rt::SpriteRegistry sprites;
    if (!game::register_kinds(kinds, err) || !game::load_sprites(sprites, assets)) {
        std::fprintf(stderr, "touch_sheet: %s\n", err.c_str());
        return false;
    }
    rt::Headless h(kinds, sprites, 360 * kScale, 202 * kScale);
    if (!h.graphics() || !h.graphics()->load_sheets(assets + "/sprites", err)) {
        std::fprintf(stderr, "touch_sheet: %s\n", err.c_str());
        return false;
    }
    rt::World& w = h.world();
    game::GameState gs;
    game::bind_state(w, gs);
    game::bind_globals(w, gs);
    game::load_world_assets(w, assets);
    game::init_saveables(gs);
    game::init_globals(gs);
    game::init_plat_groups(gs);
    game::missions_init(gs);
    gs.texts.dir = assets + "/texts";
    gs.opt.opt_language = game::kLanguageEnglish;
    game::set_language_text(gs);
    gs.opt.opt_skill = 1;
    gs.sw.insta_start = true;
    gs.saves.dir = data_dir;
    const int room = w.find_room(kStage);
    if (room == rt::kNone || !w.start_room(room)) {
        std::fprintf(stderr, "touch_sheet: no room %s in %s\n", kStage, assets.c_str());
        return false;
    }
    w.create(kOverlayKind, 0, 0);
    h.input().sim_touch_device(1, true);  // a touch screen: the controls show from the start
    h.step(kSettleFrames);
    if (!save(h, out / ("touch_" + name + "_rest.png"))) return false;
    const auto* c = static_cast<game::MobileControls*>(w.first(game::kMobileControls));
    if (!c) {
        std::fprintf(stderr, "touch_sheet: %s holds no touch controls\n", kStage);
        return false;
    }
    const double cx = c->geo.centre_x, cy = c->geo.centre_y;
    h.input().sim_touch(1, cx + kTakeDistance * std::cos(rad(kPushAngle)),
                        cy - kTakeDistance * std::sin(rad(kPushAngle)), true);
    h.step();
    h.input().sim_touch(1, cx + kPushDistance * std::cos(rad(kPushAngle)),
                        cy - kPushDistance * std::sin(rad(kPushAngle)), true);
    h.step(2);
    return save(h, out / ("touch_" + name + "_45.png"));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: touch_sheet ASSET_DIR OUT_DIR\n");
        return 2;
    }
    const std::string assets = argv[1];
    const fs::path out = argv[2];
    std::error_code ec;
    fs::create_directories(out, ec);
    const fs::path empty = out / "no_layout";
    const fs::path sample = out / "sample_layout";
    fs::create_directories(empty, ec);
    fs::create_directories(sample, ec);
    if (!rt::write_file_atomic((sample / game::kTouchConfigFile).string(), kSample) ||
        !rt::write_file_atomic((out / kSampleFile).string(), kSample)) {
        std::fprintf(stderr, "touch_sheet: cannot write the sample layout in %s\n",
                     out.string().c_str());
        return 1;
    }
    const bool ok = sheet(assets, empty.string() + "/", out, "defaults") &&
                    sheet(assets, sample.string() + "/", out, "sample");
    return ok ? 0 : 1;
}
