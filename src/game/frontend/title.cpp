#include "game/frontend/title.hpp"

#include <algorithm>
#include <cmath>

#include "game/framework/inputs.hpp"
#include "game/framework/sound.hpp"
#include "game/framework/state.hpp"
#include "game/framework/text_tables.hpp"
#include "game/framework/util.hpp"
#include "game/frontend/controls_screens.hpp"
#include "game/frontend/menu.hpp"
#include "game/frontend/stars.hpp"
#include "game/frontend/title_ambience.hpp"
#include "game/kind_table.hpp"
#include "game/kinds.hpp"

namespace game {

namespace {
// Depths of the title's controller and of its story lines.
constexpr double kTitleControlDepth = -20, kStoryDepth = -4;
// Height of a glyph (px): a line fades in over this much rise, and out over this much above
// `miny`; a glyph less than kGlyphMinShown px in view is not drawn.
constexpr double kGlyphHeight = 8, kGlyphMinShown = 1;

// The flow's first step: the story, a given menu at once, or the first-start language menu.
void start_flow(Title2Control& c) {
    rt::World& w = c.world();
    GameState& gs = state(w);
    if (gs.opt.opt_language == 0 && gs.sw.sel_language) {
        t2_init_menu(w);
        gs.menu.MENU_TYPE = MENU_TYPE_LANGUAGE_FIRST;
        gs.menu.MENU = LANGUAGE_FIRST;
        gs.menu.skip_to_menu = 0;
        gs.menu.show_story = 0;
        c.showmenu = 0;
    } else if (gs.menu.skip_to_menu != 0) {
        t2_init_menu(w);
        gs.menu.MENU = gs.menu.skip_to_menu;
        gs.menu.skip_to_menu = 0;
        gs.menu.show_story = 0;
        c.showmenu = 0;
    } else {
        story_init(c);
        gs.menu.show_story = 1;
        c.showmenu = kStoryToControls;
    }
}

// Starts the story's next line when its time has come, or the story again from the top.
void launch_story_line(Title2Control& c) {
    c.nextline -= 1;
    if (c.nextline > 0) return;
    if (c.lineNo >= c.maxLines) {
        c.lineNo = 0;
        c.nextline = kStoryRestart;
        return;
    }
    rt::World& w = c.world();
    auto* s = w.create_as<StoryLine>(kStoryLine, kStoryX, kStoryY);
    if (s) {
        s->set_vspeed(kStorySpeed);
        s->text = c.lines[c.lineNo];
        s->depth = kStoryDepth;
        s->maxy = kStoryY;
        s->miny = kStoryFadeTop;
    }
    c.nextline = kStoryLineGap;
    c.lineNo += 1;
}
}  // namespace

void story_init(Title2Control& c) {
    const GameState& gs = state(c.world());
    c.l = 0;
    int last = 0;
    set_story(gs, c.lines, c.l, last);
    c.maxLines = std::max(c.l - 1, 0);
    c.line = c.maxLines;
    for (int i = 0; i < c.maxLines; ++i) c.lines[i] = to_capitals(c.lines[i]);
    c.lineNo = 0;
    c.nextline = kStoryFirstLine;
}

void Title2Control::on_create() {
    rt::World& w = world();
    GameState& gs = state(w);
    every_room_init(w);
    start_music(w, MUSIC_TITLE);
    step = 0;
    gs.menu.key_hold = 0;
    gs.wind = Wind{};
    // Each save file's best over the skills, read from the files; the progress in play stays.
    fill_save_file_perc(gs);
    make_title_city(w);
    title = w.first(kTitle);
    const std::vector<rt::Instance*> helis = w.all(kTitleHeli);
    h1 = helis.size() > 0 ? helis[0] : nullptr;
    h2 = helis.size() > 1 ? helis[1] : nullptr;
    h3 = helis.size() > 2 ? helis[2] : nullptr;
    depth = kTitleControlDepth;
    start_flow(*this);
    make_title_fires(w);
    title_warm_up(w, kTitleWarmUp);
}

void Title2Control::on_step() {
    rt::World& w = world();
    GameState& gs = state(w);
    step += 1;
    wind_update(gs.wind, w.room_height, w.effects_random());
    const bool any = input_any(w);
    if (!any) gs.menu.key_hold = 0;
    if (any && gs.menu.key_hold == 0) gs.menu.show_story = 0;
    if (gs.menu.show_story == 0 && showmenu > 0) {
        showmenu -= 1;
        if (showmenu == 0) open_title_controls(w);
    }
    if (gs.menu.show_story == 0) return;
    launch_story_line(*this);
}

void StoryLine::on_step() {
    if (y < 0) world().destroy(this);
}

TextLayout story_line_layout(const GameState& gs, double x, double y, std::string_view text,
                             double maxy, double miny) {
    if (gs.menu.show_story == 0) return {};
    double h = std::min(maxy - y, kGlyphHeight);
    if (y < miny) h = kGlyphHeight - (miny - y);
    if (!(h > kGlyphMinShown)) return {};
    return layout_text(std::round(x), y, text, kAlignCentre, {rt::kWhite, h / kGlyphHeight});
}

void StoryLine::on_draw() {
    rt::World& w = world();
    draw_layout(w, story_line_layout(state(w), x, y, text, maxy, miny));
}

void Title::on_create() {
    const rt::World& w = world();
    if (state(const_cast<rt::World&>(w)).sw.demo_mode) {
        const rt::SpriteId demo = w.sprites().find(kSprTitleDemo);
        if (demo != rt::kNone) sprite_index = demo;
    }
}

bool title_story_after_language(rt::World& world) {
    auto* c = static_cast<Title2Control*>(world.first(kTitle2Control));
    if (!c) return false;
    GameState& gs = state(world);
    story_init(*c);
    gs.menu.show_story = 1;
    c->showmenu = kStoryToControls;
    gs.menu.key_hold = 1;
    return true;
}

void register_title_kinds(rt::KindRegistry& kinds) {
    bind<Title2Control>(kinds, kTitle2Control);
    bind<StoryLine>(kinds, kStoryLine);
    bind<Title>(kinds, kTitle);
}

}  // namespace game
