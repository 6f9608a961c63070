#include "game/frontend/popups.hpp"

#include <algorithm>
#include <cmath>

#include "game/framework/language.hpp"
#include "game/framework/stage_end.hpp"
#include "game/framework/state.hpp"
#include "game/framework/text_tables.hpp"
#include "game/frontend/menu.hpp"
#include "game/frontend/menu_tables.hpp"
#include "game/frontend/options.hpp"
#include "game/kind_table.hpp"
#include "game/kinds.hpp"

namespace game {

namespace {

// The band's rates a frame: widening by a tenth of what is left (at least 1 px), opening and
// closing by 0.15 of what is left or there is (at least 1 px), narrowing by 0.15 of the width
// (at least 2 px) until it is this far past the screen's left edge.
constexpr double kWidenRate = 0.1, kOpenRate = 0.15, kNarrowRate = 0.15;
constexpr double kMinWiden = 1, kMinOpen = 1, kMinNarrow = 2;
constexpr double kGoneWidth = -25;
// The title shows once the band is this high; it is fully opaque when the band is open.
constexpr double kTitleShowHeight = 40;
// The band reaches this far beyond its height above and below; the black body starts this far
// inside the top edge, ends this far inside the bottom one and this far before the right end.
constexpr double kBandMargin = 5, kBodyTop = 4, kBodyBottom = 3, kBodyRight = 4;
constexpr double kBodyAlpha = 0.8;
// The border sprite's frames: the stretching top and bottom edges, their right-hand ends; the
// edges are drawn this wide unstretched.
constexpr int kBorderTop = 0, kBorderBottom = 1, kBorderTopEnd = 2, kBorderBottomEnd = 3;
constexpr double kBorderCell = 8;
// Lines hang this far below the band's top (plus their own y).
constexpr double kLineTop = 10;
// Titles up to this many characters in the 8 by 8 font at scale 3 from (0, top + 6); longer ones
// in the small proportional font from x -3: at scale 3 from top + 6, or smaller from top + 10
// for the long Welsh titles.
constexpr int kTitleFixedMax = 10;
constexpr double kTitleScale = 3, kTitleTop = 6, kSmallTitleX = -3, kSmallTitleTopLow = 10;
struct SmallTitle {
    const char* prefix;
    double scale;
};
constexpr SmallTitle kSmallerTitles[] = {{"BUDD", 2.4}, {"LEFEL Y B", 2.5}};
// Lines up to this many characters in the 8 by 8 font, longer ones in the small one.
constexpr int kLineFixedMax = 34;
// A line keeps this far inside the band's left end, and a right-aligned one ends kRightX inside
// its right end; a title keeps kTitleGap clear of its menu's cursor. Texts wider than that are
// drawn narrower to fit.
constexpr double kLineMargin = 3, kTitleGap = 2;
// Frames between the stars' arrivals, counted from the start of the waiting; their places.
constexpr double kStarInterval = 10;
constexpr int kStarCount = 5;
constexpr double kStarX = 9, kStarSpacing = 18, kStarDrop = 2;
constexpr double kStarOffscreen = -100;
// A won star's frames advanced a frame once it has arrived.
constexpr double kStarLightSpeed = 0.25;

// Where the makers put their lines: the stage line on the left at (3, 22), the skill on the
// right at (-6, 22), the message at (-6, 37) and the sender at (-6, 47).
constexpr double kInfoX = 3, kInfoY = 22, kRightX = -6, kMessageY = 37, kSenderY = 47;
// The boss stage's number in every mission.
constexpr double kBossStage = 9;
// The clear popup of a boss stage sits this much higher.
constexpr double kBossClearOffy = -54;
// The initial's letters by position 1 to 28, and the odds of each position.
constexpr std::string_view kInitials = "AABCDEFGHIJKLMNOPQRSTUVWXYZR";
constexpr double kInitialDraw = 25;

double widen(double left, double rate, double least) {
    return std::max(least, left * rate);
}

// A pick from a list of `count` entries: a real in [0, count - 1) to the nearest whole number.
int pick(rt::Random& r, int count) {
    return static_cast<int>(std::round(r.random(count - 1)));
}

}  // namespace

void Popup::on_create() {
    depth = kPopupDepth;
    if (rt::Instance* o = world().create(kOptionsDummy, 0, 0)) myOpts = o->id;
}

void Popup::on_step() {
    popup_step(*this);
}

void Popup::on_draw_gui() {
    popup_draw(*this);
}

void Popup::on_destroy() {
    rt::World& w = world();
    w.destroy(myOpts);
    w.destroy(menu_id);
    for (rt::Handle s : star_ids) w.destroy(s);
}

void popup_add_message(Popup& p, std::string text, double x, double y, int align, rt::Rgb colour) {
    p.lines.push_back({std::move(text), x, y, align, colour, 0});
}

void popup_step(Popup& p) {
    rt::World& w = p.world();
    GameState& gs = state(w);
    p.step += 1;
    if (p.mode == MODE_WAIT) {
        if (p.wait_step > 0) {
            p.wait_step -= 1;
            if (p.wait_step <= 0) p.mode = MODE_HEIGHT_DOWN;
        }
        if (p.menu != -1) {
            gs.menu.MENU = 0;
            gs.menu.OPT = 0;
            gs.menu.MENU_TYPE = p.menu;
            if (auto* m = w.create_as<Menu>(kLevelMenu, 0, 0)) {
                m->offy = p.offy;
                p.menu_id = m->id;
            }
            p.menu = -1;
        }
        if (p.showstars == 1) {
            const double g = std::round(gs.screen.GUI_HEIGHT / 2.0);
            for (int i = 1; i <= kStarCount; ++i) {
                if (p.step != p.mode_wait_start + kStarInterval * i) continue;
                auto* s = w.create_as<LevelEndStar>(kLevelEndStar, kStarOffscreen, kStarOffscreen);
                if (!s) continue;
                s->tx = kStarX + kStarSpacing * (i - 1);
                s->ty = g + kStarDrop + p.offy;
                s->anim = i <= gs.stage.stars ? 1 : 0;
                s->depth = p.depth - i;
                s->image_speed = 0;
                p.star_ids.push_back(s->id);
            }
        }
    }
    if (p.mode == MODE_HEIGHT_UP) {
        p.height += widen(p.heightmax - p.height, kOpenRate, kMinOpen);
        if (p.height >= p.heightmax - 1) {
            p.height = p.heightmax;
            p.mode = MODE_WAIT;
            p.mode_wait_start = p.step;
        }
    }
    if (p.mode == MODE_HEIGHT_DOWN) {
        p.height -= widen(p.height, kOpenRate, kMinOpen);
        if (p.height <= 1) {
            p.height = 0;
            p.mode = MODE_DISAPPEAR;
        }
    }
    if (p.mode == MODE_DISAPPEAR) {
        p.width -= widen(p.width, kNarrowRate, kMinNarrow);
        if (p.width <= kGoneWidth) {
            w.destroy(&p);
            return;
        }
    }
    if (p.mode == MODE_APPEAR) {
        p.width += widen(p.widthmax - p.width, kWidenRate, kMinWiden);
        if (p.width >= p.widthmax - 1) {
            p.width = p.widthmax;
            p.mode = MODE_HEIGHT_UP;
        }
    }
    p.main_alpha = p.height > kTitleShowHeight
                       ? (p.height - kTitleShowHeight) / (p.heightmax - kTitleShowHeight)
                       : 0;
    for (PopupLine& line : p.lines)
        line.alpha = p.height > line.y ? (p.height - line.y) / (p.heightmax - line.y) : 0;
}

PopupLayout popup_layout(Popup& p) {
    const GameState& gs = state(p.world());
    PopupLayout out;
    const double mid = gs.screen.GUI_HEIGHT / 2.0;
    out.top = mid - p.height / 2 - kBandMargin + p.offy;
    out.bottom = mid + p.height / 2 + kBandMargin + p.offy;

    // The title: left-aligned, so its right end grows with its scale; a title that would reach
    // its menu's cursor (or leave the band) is drawn smaller, from the same top.
    const TextStyle title_style{p.main_color, p.main_alpha};
    const double room = p.title_room > 0 ? p.title_room : p.widthmax - kBodyRight;
    out.title_small = text_length(p.main_text) > kTitleFixedMax;
    double x = 0, y = out.top + kTitleTop, scale = kTitleScale;
    if (out.title_small) {
        x = kSmallTitleX;
        for (const SmallTitle& t : kSmallerTitles) {
            if (!string_starts_with(p.main_text, t.prefix)) continue;
            scale = t.scale;
            y = out.top + kSmallTitleTopLow;
            break;
        }
    }
    const auto title_at = [&](double s) {
        return out.title_small
                   ? layout_text_7_sz(x, y, p.main_text, kAlignLeft, s, gs.f7w, title_style)
                   : layout_text_sz(x, y, p.main_text, kAlignLeft, s, title_style);
    };
    out.title = title_at(scale);
    if (out.title.pen_end > room && out.title.pen_end > x) {
        scale *= (room - x) / (out.title.pen_end - x);
        out.title = title_at(scale);
    }
    out.title_scale = scale;

    // The lines: one wider than the band's room is drawn narrower (the 8 by 8 font) or smaller
    // (the small font) to fill it.
    const double line_room = p.widthmax - kLineMargin + kRightX;
    for (const PopupLine& line : p.lines) {
        const double lx = line.align == kAlignRight ? p.width + line.x : line.x;
        const double ly = out.top + kLineTop + line.y;
        const TextStyle style{line.colour, line.alpha};
        const bool small = text_length(line.text) > kLineFixedMax;
        const double wide = (small ? layout_text_7(0, 0, line.text, kAlignLeft, gs.f7w, style)
                                   : layout_text_sz(0, 0, line.text, kAlignLeft, 1, style))
                                .pen_end;
        const double s = wide > line_room ? line_room / wide : 1;
        TextLayout l = !small  ? layout_text_sz2(lx, ly, line.text, line.align, s, 1, style)
                       : s < 1 ? layout_text_7_sz(lx, ly, line.text, line.align, s, gs.f7w, style)
                               : layout_text_7(lx, ly, line.text, line.align, gs.f7w, style);
        out.lines.push_back(std::move(l));
    }
    return out;
}

void popup_draw(Popup& p) {
    rt::World& w = p.world();
    const PopupLayout l = popup_layout(p);
    if (rt::Graphics* g = w.graphics()) {
        const rt::SpriteId border = w.sprites().find(kSprPopupBorder);
        const double stretch = p.width / kBorderCell;
        g->draw_sprite_ext(border, kBorderTop, 0, l.top, stretch, 1, 0, rt::kWhite, 1);
        g->draw_sprite_ext(border, kBorderBottom, 0, l.bottom, stretch, 1, 0, rt::kWhite, 1);
        g->draw_sprite(border, kBorderTopEnd, p.width, l.top);
        g->draw_sprite(border, kBorderBottomEnd, p.width, l.bottom);
        g->set_colour(rt::kBlack);
        g->set_alpha(kBodyAlpha);
        g->draw_rectangle(0, l.top + kBodyTop, p.width - kBodyRight, l.bottom - kBodyBottom, false);
        g->set_alpha(1);
        g->set_colour(rt::kWhite);
    }
    draw_layout(w, l.title);
    for (const TextLayout& line : l.lines) draw_layout(w, line);
}

void LevelEndStar::on_create() {
    image_speed = 0;
}

void LevelEndStar::on_step() {
    x = (tx + x) / 2;
    y = ty - (tx - x) / 2;
    if (std::round(x) == std::round(tx)) {
        x = std::round(tx);
        if (anim == 1) image_index = std::min(kStarLitFrame, image_index + kStarLightSpeed);
    }
}

void LevelEndStar::on_draw_gui() {
    if (rt::Graphics* g = world().graphics()) g->draw_sprite(sprite_index, image_index, x, y);
}

// --- The makers ---------------------------------------------------------------------------

namespace {

// A new popup at (0, 0), replacing any popup still showing (with its menu and stars).
Popup* new_popup(rt::World& w) {
    for (rt::Instance* old : w.all(kPopup)) w.destroy(old);
    return w.create_as<Popup>(kPopup, 0, 0);
}

std::string whole(double v) {
    return std::to_string(static_cast<long long>(std::llround(v)));
}

}  // namespace

Popup* popup_init_start(rt::World& world) {
    GameState& gs = state(world);
    const StageState& st = gs.stage;
    Popup* p = new_popup(world);
    if (!p) return nullptr;
    const auto& t = gs.texts;
    if (!gs.sw.demo_mode) {
        const int m = static_cast<int>(std::llround(st.curr_mission));
        if (st.curr_stage == kBossStage) {
            p->main_text = t[TextKey::L_BOSS_STAGE] + " " + whole(st.curr_mission);
            p->main_color = gs.col_orange;
            const std::string boss =
                m >= 1 && m <= kMissionCount ? gs.missions.m_boss_name[m] : std::string();
            popup_add_message(*p, "c" + boss + "d", kInfoX, kInfoY, kAlignLeft, gs.col_red);
        } else {
            p->main_text =
                t[TextKey::L_MISSION] + " " + whole(st.curr_mission) + "." + whole(st.curr_stage);
            p->main_color = gs.col_orange;
            popup_add_message(*p, t[TextKey::L_OBLITERONAUGHT_DEPLOYED], kInfoX, kInfoY, kAlignLeft,
                              gs.col_orange);
        }
        if (auto* o = world.find_as<OptionsDummy>(p->myOpts))
            p->t_skill_text = get_option_text(o->table, gs, "SKILL");
        const rt::Rgb skill_colours[] = {gs.col_green, gs.col_orange, gs.col_red};
        const int skill = std::clamp(static_cast<int>(std::llround(gs.opt.opt_skill)), 0, 2);
        popup_add_message(*p, p->t_skill_text, kRightX, kInfoY, kAlignRight, skill_colours[skill]);
    } else {
        p->main_text = t[TextKey::L_DEMO_LEVEL] + " " + std::to_string(gs.demo_n);
        p->main_color = gs.col_orange;
        popup_add_message(*p, t[TextKey::L_OBLITERONAUGHT_DEPLOYED], kInfoX, kInfoY, kAlignLeft,
                          gs.col_orange);
    }
    get_message(*p, kMessageStart);
    return p;
}

Popup* popup_init_gameover(rt::World& world) {
    GameState& gs = state(world);
    gs.stage.showLives = 0;
    Popup* p = new_popup(world);
    if (!p) return nullptr;
    p->wait_step = 0;
    p->menu = MENU_TYPE_GAME_OVER;
    p->main_text = gs.texts[TextKey::L_FAILED];
    p->main_color = gs.col_red;
    popup_add_message(*p, gs.texts[TextKey::L_OBLITERONAUGHT_DESTROYED], kInfoX, kInfoY, kAlignLeft,
                      gs.col_orange);
    p->title_room = popup_menu_left(main_menu_of(gs, p->menu)) - kTitleGap;
    get_message(*p, kMessageFail);
    return p;
}

Popup* popup_init_clear(rt::World& world) {
    GameState& gs = state(world);
    const StageState& st = gs.stage;
    gs.stage.showLives = 0;
    Popup* p = new_popup(world);
    if (!p) return nullptr;
    p->main_color = gs.col_blue;
    if (in_test_room(world)) {
        // A room kept for testing: the title alone, closing by itself.
        p->main_text = gs.texts[TextKey::L_CLEAR] + "_";
        return p;
    }
    const int m = static_cast<int>(std::llround(st.curr_mission));
    p->wait_step = 0;
    p->menu = MENU_TYPE_CLEAR;
    if (m == kMissionCount && st.curr_stage == kBossStage)
        p->menu = st.prevFinished == 1 ? MENU_TYPE_GAME_CLEAR_AGAIN : MENU_TYPE_GAME_CLEAR;
    if (st.curr_stage != kBossStage) {
        p->main_text = gs.texts[TextKey::L_CLEAR] + "_";
    } else {
        p->main_text = gs.texts[TextKey::L_VICTORY] + "_";
        p->offy = kBossClearOffy;
        if (m >= 1 && m < kMissionCount && st.prevFinished == 0) p->menu = MENU_TYPE_MISSION_CLEAR;
    }
    p->showstars = 1;
    p->title_room = popup_menu_left(main_menu_of(gs, p->menu)) - kTitleGap;
    get_message(*p, kMessageClear);
    return p;
}

// --- Messages -----------------------------------------------------------------------------

void msg_constructor(Popup& p) {
    const GameState& gs = state(p.world());
    set_messages_goodluck(gs, p.msg, p.m);
    set_emailaddresses(gs, p.locn, p.l);
    set_sender_names(gs, p.name, p.n);
}

void msg_constructor_failed(Popup& p) {
    set_messages_fail(state(p.world()), p.msg, p.m);
}

void msg_constructor_clear(Popup& p) {
    set_messages_clear(state(p.world()), p.msg, p.m);
}

void get_message(Popup& p, int type) {
    rt::Random& r = p.world().effects_random();
    msg_constructor(p);
    if (type == kMessageFail) msg_constructor_failed(p);
    if (type == kMessageClear) msg_constructor_clear(p);
    const int names = std::min(p.n, static_cast<int>(p.name.size()));
    const int msgs = std::min(p.m, static_cast<int>(p.msg.size()));
    const int places = std::min(p.l, static_cast<int>(p.locn.size()));

    std::string name = names > 0 ? p.name[pick(r, names)] : std::string();
    std::string message = msgs > 0 ? p.msg[pick(r, msgs)] : std::string();
    const std::string place = places > 0 ? p.locn[pick(r, places)] : std::string();

    const bool has_initial = name.find('.') != std::string::npos;
    const bool has_place = name.find('@') != std::string::npos;
    const bool no_initial = name.find('*') != std::string::npos;
    if (!name.empty()) {
        if (!has_initial && !no_initial && !has_place) {
            const size_t at = 1 + static_cast<size_t>(std::llround(r.random(kInitialDraw)));
            name += ".";
            name += kInitials[at - 1];
        }
        if (!has_place && !place.empty()) name += "@" + place;
        if (const size_t star = name.find('*'); star != std::string::npos) name.erase(star, 1);
        if (const size_t bar = name.find('|'); bar != std::string::npos) {
            message = name.substr(bar + 1);
            name.erase(bar);
        }
    }
    // The special senders' own messages show on start popups only.
    if (type != kMessageStart) message = msgs > 0 ? p.msg[pick(r, msgs)] : std::string();

    if (!message.empty())
        popup_add_message(p, "c" + message + "d", kRightX, kMessageY, kAlignRight, rt::kWhite);
    if (!name.empty()) popup_add_message(p, name, kRightX, kSenderY, kAlignRight, rt::kWhite);
}

void register_popup_kinds(rt::KindRegistry& kinds) {
    bind<Popup>(kinds, kPopup);
    bind<LevelEndStar>(kinds, kLevelEndStar);
}

}  // namespace game
