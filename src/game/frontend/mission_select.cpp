#include "game/frontend/mission_select.hpp"

#include <algorithm>
#include <cmath>

#include "game/framework/inputs.hpp"
#include "game/framework/missions.hpp"
#include "game/framework/save_files.hpp"
#include "game/framework/sound.hpp"
#include "game/framework/stage_end.hpp"
#include "game/framework/state.hpp"
#include "game/framework/text.hpp"
#include "game/framework/text_tables.hpp"
#include "game/framework/util.hpp"
#include "game/frontend/achievements.hpp"
#include "game/frontend/menu_tables.hpp"
#include "game/frontend/options.hpp"
#include "game/frontend/stars.hpp"
#include "game/kind_table.hpp"
#include "game/kinds.hpp"
#include "runtime/graphics.hpp"

namespace game {

namespace {

// Depths: the controller (title, panel, joining line, the panel's contents), the entries and the
// mission selector behind it, the focused entry, the stage entries and the stage selector in
// front of everything.
constexpr double kControlDepth = 10;
constexpr double kEntryDepth = 11;
constexpr double kFrontDepth = -20;
// Row pitch of the mission list and of a stage list, in pixels.
constexpr double kEntryPitch = 20;
constexpr double kStagePitch = 17;
// The mission list's entries: their x, and the list's top above the room's middle (half the
// missions' rows, then this much more).
constexpr double kEntryX = 20;
constexpr double kEntryTopExtra = 10;
// The selectors: the mission selector at x 7, 9 px below its entry's top; the stage selector at
// x 165, 4 px below its stage's top. The stage entries at x 172, the first 9 px below the list's
// top.
constexpr double kMissionSelX = 7, kMissionSelDrop = 9;
constexpr double kStageSelX = 165, kStageSelDrop = 4;
constexpr double kStageX = 172, kStageTopDrop = 9;
// The mission selector's frame: 6 px right of it and 17 px above, 30 by 2 cells.
constexpr double kSelBoxDx = 6, kSelBoxDy = -17, kSelBoxW = 30, kSelBoxH = 2;
// The pointer's animation, frames a frame.
constexpr double kPointerSpeed = 0.2;
// The joining line between the selector's frame and the panel: at x 152, 13 px above the
// selector.
constexpr double kLineX = 152, kLineDy = -13;
// The title: double size, centred at (180, 4).
constexpr double kTitleX = 180, kTitleY = 4;
// The panel: a frame of 23 by 20 cells at x 160, 8 px above the list's top.
constexpr double kPanelX = 160, kPanelDy = -8, kPanelW = 23, kPanelH = 20;
// Inside the panel: the picture, the briefing (9 px a line), the stars and spy bots (icon, and
// the count right-aligned before it) and the skill help (8 px a line, 4 for an empty one).
constexpr double kPictureX = 170, kPictureDy = 4;
constexpr double kBriefingX = 170, kBriefingDy = 102, kBriefingPitch = 9;
constexpr double kCountIconX = 340, kCountTextX = 332, kStarsDy = 11, kSpyBotsDy = 28;
constexpr double kSkillHelpX = 170, kSkillHelpDy = 8, kSkillLinePitch = 8, kSkillEmptyPitch = 4;
// A mission entry: its second line 9 px down; on SKILL the star total right-aligned at +120
// and its icon at +128, 5 px down.
constexpr double kSubheadDy = 9, kTotalTextDx = 120, kTotalIconDx = 128, kTotalDy = 5;
// A stage entry: five stars from +70 every 20 px, the spy bot at +170, the locked word at +75.
constexpr double kStarsDx = 70, kStarsPitch = 20, kSpyBotDx = 170, kLockedDx = 75;
constexpr int kStarsPerStage = 5;
// Frames of the icons: lit, and empty.
constexpr int kIconLit = 0, kIconEmpty = 2;
// Stages whose spy bots count: 1 to 8 (the boss stage has none).
constexpr int kSpyBotStages = 8;
// Frames the panel's contents stay hidden after a move in the mission list, and after a change
// of list; the panel's contents fade in by this much a frame.
constexpr double kMoveHide = 5, kListHide = 10;
constexpr double kPanelFadeIn = 0.02;
// The unlock animation: the static tiles (three of 60 by 91 across the picture) until 30 frames
// are left, then the fading tiles; the static steadies until 140 frames are left, then flickers
// (and more below 80). A scrambled line is scrambled again one frame in ten.
constexpr double kFuzzTileW = 60, kFuzzTileH = 91;
constexpr int kFuzzTiles = 3, kFuzzFrames = 3;
constexpr double kFuzzFadeFrames = 30, kFuzzSteady = 140, kFuzzFlicker = 80;
constexpr double kLinesClearFrom = 30, kLineClearEvery = 5;
constexpr double kRescrambleOdds = 0.1;
constexpr rt::Rgb kScrambleColours[] = {
    {128, 128, 128}, {192, 192, 192}, {64, 64, 64}, {0, 0, 255}, {255, 0, 0}};
constexpr rt::Rgb kYellow{255, 255, 0}, kRed{255, 0, 0};
// A cell of the frame drawn by draw_box.
constexpr double kCell = 8;
// The frame's cells in its sprite.
constexpr int kBoxTopLeft = 0, kBoxTopRight = 1, kBoxBottomLeft = 2, kBoxBottomRight = 3,
              kBoxHorizontal = 4, kBoxVertical = 5;
// Sizes of the plain stand-ins drawn while a picture's art is missing.
constexpr double kPictureW = 180, kPictureH = 91;
constexpr double kIconSize = 7;

// The handle's instance as its class, or nothing.
template <class T>
T* part(rt::World& w, rt::Handle h) {
    return w.find_as<T>(h);
}

MissionsControl* owner_of(rt::World& w, rt::Handle h) {
    return w.find_as<MissionsControl>(h);
}

// A sprite of the art by name, kNone while it is missing.
rt::SpriteId art(const rt::World& w, const char* name) {
    return w.sprites().find(name);
}

// An icon (star or spy bot): its sprite, or a plain square while the art is missing.
void draw_icon(rt::World& w, const char* sprite, int frame, double x, double y, double alpha) {
    rt::Graphics* g = w.graphics();
    if (!g) return;
    const rt::SpriteId spr = art(w, sprite);
    if (spr != rt::kNone) {
        g->draw_sprite_ext(spr, frame, x, y, 1, 1, 0, rt::kWhite, alpha);
        return;
    }
    g->set_colour(frame == kIconLit ? kYellow : rt::Rgb{96, 96, 96});
    g->set_alpha(alpha);
    g->draw_rectangle(x, y, x + kIconSize - 1, y + kIconSize - 1, frame != kIconLit);
    g->set_alpha(1);
}

bool mission_unlocked(const GameState& gs, int m) {
    return m >= 1 && m <= kMissionCount && gs.prog.m_locked[m] != 1;
}

// Whether room `room` is loaded.
bool room_loaded(const rt::World& w, int room) {
    return w.room_data(room) != nullptr;
}

// Shows the stage list of the focused mission with stage `focus` focused.
void open_stage_list(MissionsControl& c, int focus) {
    rt::World& w = c.world();
    GameState& gs = state(w);
    c.max_submission = get_max_submission(gs, c.currMission);
    c.mode = SelectMode::kStages;
    c.hold = 1;
    c.nodraw = kListHide;
    c.submission = std::clamp(focus, 1, c.max_submission);
    if (auto* sel = part<MissionSel>(w, c.selSubObj)) {
        sel->x = kStageSelX;
        sel->y = sel->ty = stage_entry_y(c, c.submission) + kStageSelDrop;
        sel->submission = c.submission;
        sel->image_index = 0;
        sel->visible = true;
    }
    for (int i = 1; i <= kStageEntries; ++i) {
        auto* s = part<Submission>(w, c.submissionObj[i]);
        if (!s) continue;
        s->visible = true;
        s->currMission = c.currMission;
        s->locked = i > c.max_submission && !gs.sw.unlock_all ? 1 : 0;
        s->room_missing = room_loaded(w, gs.missions.m_room[c.currMission][i]) ? 0 : 1;
    }
    if (auto* sel = part<MissionSel>(w, c.selObj)) sel->drawPointer = 0;
}

// Back from a stage list to the mission list.
void close_stage_list(MissionsControl& c) {
    rt::World& w = c.world();
    c.mode = SelectMode::kMissions;
    c.hold = 1;
    c.nodraw = kListHide;
    if (auto* sel = part<MissionSel>(w, c.selObj)) {
        sel->x = kMissionSelX;
        sel->y = sel->ty;
        sel->drawPointer = 1;
    }
    if (auto* sel = part<MissionSel>(w, c.selSubObj)) sel->visible = false;
    for (int i = 1; i <= kStageEntries; ++i)
        if (auto* s = part<Submission>(w, c.submissionObj[i])) s->visible = false;
}

// Leaves for the title's save-file menu.
void leave_for_title(MissionsControl& c) {
    rt::World& w = c.world();
    c.exiting = 1;
    fade_to(w, kTitleRoom);
    state(w).menu.skip_to_menu = SAVE_FILE_MENU;
}

// Starts the focused stage, or, when its room is not loaded, says so and stays.
void start_stage(MissionsControl& c, bool with_sound) {
    rt::World& w = c.world();
    const GameState& gs = state(w);
    const int room = gs.missions.m_room[c.currMission][c.submission];
    if (!room_loaded(w, room)) {
        w.report("mission select: mission " + std::to_string(c.currMission) + ", stage " +
                 std::to_string(c.submission) + ": room " + std::to_string(room) +
                 " is not loaded");
        c.hold = 1;
        return;
    }
    if (with_sound) play_sfx(c, SFX_MENU_SELECT, SFX_NO_SOUND);
    fade_to(w, room);
    c.leavingroom = 1;
}

// The skill change: the next skill, saved; its progress loaded and the locks worked out anew;
// then the screen built again with the focus on SKILL.
void change_skill(MissionsControl& c) {
    rt::World& w = c.world();
    GameState& gs = state(w);
    gs.opt.opt_skill = std::fmod(gs.opt.opt_skill + 1, 3);
    save_options(gs);
    if (auto* opts = part<OptionsDummy>(w, c.myOpts)) {
        c.t_skill_text = get_option_text(opts->table, gs, "SKILL");
        if (auto* e = part<MissionOption>(w, c.miss[kSkillEntry])) e->subhead = c.t_skill_text;
    }
    if (gs.prog.GAME_NO != kNoSaveFile) load_progress(gs, gs.prog.GAME_NO);
    check_unlock(gs, false);
    gs.menu.mission_select_skip_to = kSkillEntry;
    mission_room_rebuild(w);
    w.destroy(&c);
}

// A move in the mission list: past locked missions, held within the list.
void move_mission(MissionsControl& c, int move) {
    rt::World& w = c.world();
    const GameState& gs = state(w);
    c.mission_alpha = 0;
    c.currMission = std::clamp(c.currMission + move, 1, gs.missions.no_missions + 2);
    while (c.currMission < kSkillEntry && c.currMission > 1 && !mission_unlocked(gs, c.currMission))
        c.currMission += move;
    c.currMission = std::max(c.currMission, 1);
    if (auto* sel = part<MissionSel>(w, c.selObj)) {
        sel->missionNo = c.currMission;
        sel->ty = mission_entry_y(c, c.currMission) + kMissionSelDrop;
        sel->image_index = 0;
    }
    c.hold = 1;
    c.nodraw = kMoveHide;
}

void move_stage(MissionsControl& c, int move) {
    c.submission = std::clamp(c.submission + move, 1, std::max(1, c.max_submission));
    if (auto* sel = part<MissionSel>(c.world(), c.selSubObj)) {
        sel->submission = c.submission;
        sel->ty = stage_entry_y(c, c.submission) + kStageSelDrop;
        sel->image_index = 0;
    }
    c.hold = 1;
}

// The panel's picture: its frame of the pictures, or a plain dark card while the art is
// missing.
void draw_picture(rt::World& w, int mission, double x, double y, double alpha) {
    rt::Graphics* g = w.graphics();
    const rt::SpriteId spr = art(w, kSprMissionThumbs);
    if (spr != rt::kNone) {
        g->draw_sprite_ext(spr, mission - 1, x, y, 1, 1, 0, rt::kWhite, alpha);
        return;
    }
    g->set_alpha(alpha);
    g->set_colour({34, 32, 52});
    g->draw_rectangle(x, y, x + kPictureW - 1, y + kPictureH - 1, false);
    g->set_alpha(1);
    draw_text_double(w, x + kPictureW / 2, y + kPictureH / 2 - kCell, std::to_string(mission),
                     kAlignCentre, {rt::kWhite, alpha});
}

// The static over the picture while a mission is revealed (a frames left).
void draw_static(MissionsControl& c, double a, double y) {
    rt::World& w = c.world();
    rt::Graphics* g = w.graphics();
    rt::Random& r = w.effects_random();
    const bool fading = a <= kFuzzFadeFrames;
    double alpha = std::min(c.mission_alpha, a / kFuzzFadeFrames);
    if (!fading) {
        double s = 1;
        if (a < kFuzzFlicker)
            s = 0.5 + r.random(0.5);
        else if (a < kFuzzSteady)
            s = 0.7 + r.random(0.3);
        alpha = std::min(c.mission_alpha, s);
    }
    const rt::SpriteId spr = art(w, fading ? kSprMissionFuzz2 : kSprMissionFuzz);
    for (int t = 0; t < kFuzzTiles; ++t) {
        const double frame = std::floor(r.random(kFuzzFrames));
        const bool mirror_x = r.random(1) < 0.5, mirror_y = r.random(1) < 0.5;
        const double tx = kPictureX + t * kFuzzTileW, ty = y;
        if (spr != rt::kNone) {
            g->draw_sprite_ext(spr, frame, tx + (mirror_x ? kFuzzTileW : 0),
                               ty + (mirror_y ? kFuzzTileH : 0), mirror_x ? -1 : 1,
                               mirror_y ? -1 : 1, 0, rt::kWhite, alpha);
            continue;
        }
        // Plain static: rows of grey at random shades.
        g->set_alpha(alpha);
        for (double row = 0; row < kFuzzTileH; row += 3) {
            const auto v = static_cast<uint8_t>(64 + r.random(160));
            g->set_colour({v, v, v});
            g->draw_rectangle(tx, ty + row, tx + kFuzzTileW - 1, ty + row + 2, false);
        }
        g->set_alpha(1);
    }
}

// The focused mission's page of the panel.
void draw_mission_page(MissionsControl& c) {
    rt::World& w = c.world();
    GameState& gs = state(w);
    const int m = c.currMission;
    const double top = c.mission_offy;
    draw_picture(w, m, kPictureX, top + kPictureDy, c.mission_alpha);
    const bool revealing = c.animatestep > 0 && c.animate == m;
    if (revealing) draw_static(c, c.animatestep, top + kPictureDy);
    const int clear = revealing ? briefing_lines_clear(c.animatestep) : kBriefingLines;
    rt::Random& r = w.effects_random();
    for (int t = 1; t <= kBriefingLines; ++t) {
        const double y = top + kBriefingDy + kBriefingPitch * (t - 1);
        if (t <= clear) {
            draw_text_7(w, kBriefingX, y, to_capitals(gs.missions.mgoal[m][t]), kAlignLeft, gs.f7w,
                        {rt::kWhite, c.mission_alpha});
            continue;
        }
        const rt::Rgb colour = kScrambleColours[r.irandom(std::size(kScrambleColours) - 1)];
        if (r.random(1) < kRescrambleOdds) c.randText[t] = randomize_text(c.randText[t], r);
        draw_text_7(w, kBriefingX, y, c.randText[t], kAlignLeft, gs.f7w, {colour, c.mission_alpha});
    }
    if (c.animatestep >= 1) return;
    const std::string stars = std::to_string(mission_get_stars_got(gs, m)) + "/" +
                              std::to_string(mission_get_stars_tot());
    draw_icon(w, kSprMissionStar, kIconLit, kCountIconX, top + kStarsDy, c.mission_alpha);
    draw_text(w, kCountTextX, top + kStarsDy, stars, kAlignRight, {rt::kWhite, c.mission_alpha});
    int caught = 0;
    for (int s = 1; s <= kSpyBotStages; ++s)
        if (gs.prog.m_lev_snitch[m][s] > 0) ++caught;
    if (caught == 0) return;
    draw_icon(w, kSprMissionSnitch, kIconLit, kCountIconX, top + kSpyBotsDy, c.mission_alpha);
    draw_text(w, kCountTextX, top + kSpyBotsDy,
              std::to_string(caught) + "/" + std::to_string(kSpyBotStages), kAlignRight,
              {rt::kWhite, c.mission_alpha});
}

// The skill help: a first character "!", "#", ":" or "~" colours its line and is not drawn.
void draw_skill_page(MissionsControl& c) {
    rt::World& w = c.world();
    const GameState& gs = state(w);
    double y = c.mission_offy + kSkillHelpDy;
    const int lines = std::min<int>(gs.text_skills_c, static_cast<int>(gs.text_skills.size()));
    for (int i = 0; i < lines; ++i) {
        std::string line = gs.text_skills[i];
        if (line.empty()) {
            y += kSkillEmptyPitch;
            continue;
        }
        rt::Rgb colour = rt::kWhite;
        bool coded = true;
        switch (line.front()) {
            case '!':
                colour = gs.col_green;
                break;
            case '#':
                colour = gs.col_orange;
                break;
            case ':':
                colour = gs.col_red;
                break;
            case '~':
                colour = gs.col_blue;
                break;
            default:
                coded = false;
                break;
        }
        if (coded) line.erase(0, 1);
        draw_text_7(w, kSkillHelpX, y, line, kAlignLeft, gs.f7w, {colour, c.mission_alpha});
        y += kSkillLinePitch;
    }
}

}  // namespace

double mission_entry_y(const MissionsControl& c, int i) {
    return c.mission_offy + kEntryPitch * (i - 1);
}

double stage_entry_y(const MissionsControl& c, int i) {
    return c.mission_offy + kStageTopDrop + kStagePitch * (i - 1);
}

int briefing_lines_clear(double a) {
    if (a <= 0) return kBriefingLines;
    if (a >= kLinesClearFrom) return 0;
    // Line t shows plain while t < 6 - a / 5.
    const double mt = kBriefingLines - a / kLineClearEvery;
    return std::clamp(static_cast<int>(std::ceil(mt)) - 1, 0, kBriefingLines);
}

void draw_box(rt::World& world, double x, double y, double w, double h, rt::SpriteId sprite) {
    rt::Graphics* g = world.graphics();
    if (!g) return;
    g->set_colour(rt::kBlack);
    g->set_alpha(1);
    g->draw_rectangle(x + 4, y + 4, x + kCell * w + 10, y + kCell * h + 10, false);
    const rt::SpriteInfo* info = world.sprites().get(sprite);
    if (!info || info->frame_count() <= kBoxVertical) {
        // Plain frame while the art is missing.
        g->set_colour(rt::kWhite);
        g->draw_rectangle(x + 2, y + 2, x + kCell * w + 13, y + kCell * h + 13, true);
        return;
    }
    const double right = x + kCell * w + kCell, bottom = y + kCell + kCell * h;
    const rt::Rgb white = rt::kWhite;
    g->draw_sprite_ext(sprite, kBoxTopLeft, x, y, 1, 1, 0, white, 1);
    g->draw_sprite_ext(sprite, kBoxHorizontal, x + kCell, y, w, 1, 0, white, 1);
    g->draw_sprite_ext(sprite, kBoxTopRight, right, y, 1, 1, 0, white, 1);
    g->draw_sprite_ext(sprite, kBoxVertical, x, y + kCell, 1, h, 0, white, 1);
    g->draw_sprite_ext(sprite, kBoxVertical, right + kCell, y + kCell, -1, h, 0, white, 1);
    g->draw_sprite_ext(sprite, kBoxBottomLeft, x, bottom, 1, 1, 0, white, 1);
    g->draw_sprite_ext(sprite, kBoxHorizontal, x + kCell, bottom + 1, w, 1, 0, white, 1);
    g->draw_sprite_ext(sprite, kBoxBottomRight, right, bottom, 1, 1, 0, white, 1);
}

// --- The entries --------------------------------------------------------------------------

void MissionOption::on_draw() {
    rt::World& w = world();
    const GameState& gs = state(w);
    draw_text(w, x, y, text, kAlignLeft, {});
    const rt::Rgb colour = locked ? kRed : kYellow;
    if (gs.missions.draw_missions_smaller == 1)
        draw_text_7(w, x, y + kSubheadDy, subhead, kAlignLeft, gs.f7w, {colour, 1});
    else
        draw_text(w, x, y + kSubheadDy, subhead, kAlignLeft, {colour, 1});
    if (show_stars != 1) return;
    draw_icon(w, kSprMissionStar, kIconLit, x + kTotalIconDx, y + kTotalDy, 1);
    if (const MissionsControl* c = owner_of(w, owner))
        draw_text(w, x + kTotalTextDx, y + kTotalDy, c->totStarsText, kAlignRight, {});
}

void MissionSel::on_begin_step() {
    y = std::round((y + ty) / 2);
    const bool arrived = std::abs(y - ty) <= 1;
    if (arrived) y = ty;
    // Only the focused list's selector tells whether the panel may show.
    MissionsControl* c = owner_of(world(), owner);
    if (!c) return;
    const rt::Handle focused = c->mode == SelectMode::kMissions ? c->selObj : c->selSubObj;
    if (focused == id) c->draw_mission_info = arrived ? 1 : 0;
}

void MissionSel::on_draw() {
    rt::World& w = world();
    if (drawBox == 1) draw_box(w, x + kSelBoxDx, y + kSelBoxDy, kSelBoxW, kSelBoxH, kSprDrawBox);
    if (drawPointer != 1) return;
    rt::Graphics* g = w.graphics();
    if (!g) return;
    rt::SpriteId spr = sprite_index;
    if (spr == rt::kNone) spr = art(w, "spr_menu_cursor");
    if (spr != rt::kNone) g->draw_sprite_ext(spr, image_index, x, y, 1, 1, 0, rt::kWhite, 1);
}

void Submission::on_draw() {
    rt::World& w = world();
    const GameState& gs = state(w);
    const MissionsControl* c = owner_of(w, owner);
    if (c && c->nodraw >= 1) return;
    const int m = std::clamp(currMission, 1, kMissionCount);
    const std::string label = subMissionNo == gs.missions.m_boss[m]
                                  ? gs.texts[TextKey::L_BOSS]
                                  : gs.texts[TextKey::L_STAGE] + " " + std::to_string(subMissionNo);
    draw_text(w, x, y, label, kAlignLeft, {room_missing ? kRed : rt::kWhite, 1});
    if (locked || room_missing) {
        draw_text(w, x + kLockedDx, y, gs.texts[TextKey::L_CLASSIFIED], kAlignLeft, {kRed, 1});
        return;
    }
    const double score = gs.prog.m_lev_score[m][subMissionNo];
    for (int i = 1; i <= kStarsPerStage; ++i)
        draw_icon(w, kSprMissionStar, i <= score ? kIconLit : kIconEmpty,
                  x + kStarsDx + kStarsPitch * (i - 1), y, 1);
    if (subMissionNo > kSpyBotStages) return;
    draw_icon(w, kSprMissionSnitch,
              gs.prog.m_lev_snitch[m][subMissionNo] > 0 ? kIconLit : kIconEmpty, x + kSpyBotDx, y,
              1);
}

// --- The controller ------------------------------------------------------------------------

void MissionsControl::on_create() {
    rt::World& w = world();
    GameState& gs = state(w);
    every_room_init(w);
    check_achievements(w);
    if (gs.prog.GAME_NO != kNoSaveFile) save_progress(gs, gs.prog.GAME_NO);
    missions_init(gs);
    self_init = 0;
    self_init_sel = 1;
    animate = -1;
    animatestep = 0;
    if (auto* o = w.create_as<OptionsDummy>(kOptionsDummy, 0, 0)) myOpts = o->id;
    if (gs.sw.demo_mode) {
        w.goto_room(kTitleRoom);
        return;
    }
    if (gs.unlock_mission_animation > -1) animate = static_cast<int>(gs.unlock_mission_animation);
    const int missions = std::clamp(gs.missions.no_missions, 1, kMissionCount);
    mission_offy = w.room_height / 2.0 - missions * kEntryPitch / 2 - kEntryTopExtra;

    // The selectors first: the entries, at the same depth, draw over the selector's frame.
    if (auto* sel = w.create_as<MissionSel>(kMissionSel, kMissionSelX, 0)) {
        selObj = sel->id;
        sel->owner = id;
        sel->missionNo = 1;
        sel->depth = kEntryDepth;
        sel->drawBox = 1;
        sel->drawPointer = 1;
        sel->image_speed = kPointerSpeed;
    }
    if (auto* sel = w.create_as<MissionSel>(kMissionSel, kMissionSelX, 0)) {
        selSubObj = sel->id;
        sel->owner = id;
        sel->depth = kFrontDepth;
        sel->visible = false;
        sel->drawPointer = 1;
        sel->image_speed = kPointerSpeed;
    }

    std::string skill_text;
    if (auto* opts = w.find_as<OptionsDummy>(myOpts))
        skill_text = get_option_text(opts->table, gs, "SKILL");
    t_skill_text = skill_text;
    for (int i = 1; i <= kMissionEntries; ++i) {
        auto* e = w.create_as<MissionOption>(kMissionOption, kEntryX, mission_entry_y(*this, i));
        if (!e) continue;
        miss[i] = e->id;
        e->owner = id;
        e->depth = kEntryDepth;
        if (i <= kMissionCount) {
            e->missionNo = i;
            e->text = gs.texts[TextKey::L_MISSION] + " " + std::to_string(i);
            e->locked = mission_unlocked(gs, i) ? 0 : 1;
            e->subhead = e->locked ? gs.texts[TextKey::L_CLASSIFIED] : gs.missions.mname[i];
        } else if (i == kSkillEntry) {
            e->text = gs.texts[TextKey::L_SKILL];
            e->subhead = skill_text;
            e->show_stars = 1;
        } else {
            e->text = gs.texts[TextKey::L_EXIT];
            e->subhead = gs.texts[TextKey::L_TO_MENU];
        }
    }

    currMission = 1;
    if (gs.menu.remember_mission_place == 1)
        currMission = self_init =
            std::clamp(static_cast<int>(gs.stage.curr_mission), 1, kMissionCount);
    hold = 1;
    draw_mission_info = 0;
    mode = SelectMode::kMissions;
    if (gs.menu.mission_select_skip_to > -1) {
        currMission = std::clamp(gs.menu.mission_select_skip_to, 1, kMissionEntries);
        gs.menu.mission_select_skip_to = -1;
        if (currMission == kSkillEntry)
            for (rt::Instance* f : w.all(kFadeIn)) w.destroy(f);
    }
    exiting = 0;
    submission = 1;
    if (gs.menu.remember_mission_place == 1)
        submission = std::clamp(static_cast<int>(gs.stage.curr_stage), 1, kStageEntries);
    nodraw = 0;
    for (int i = 1; i <= kStageEntries; ++i) {
        auto* s = w.create_as<Submission>(kSubmission, kStageX, stage_entry_y(*this, i));
        if (!s) continue;
        submissionObj[i] = s->id;
        s->owner = id;
        s->subMissionNo = i;
        s->currMission = 1;
        s->depth = kFrontDepth;
        s->visible = false;
    }
    leavingroom = 0;

    if (gs.unlock_mission_animation > -1) {
        gs.unlock_mission_animation = -1;
        currMission = std::clamp(animate, 1, kMissionCount);
        animatestep = kUnlockFrames;
        for (int t = 1; t <= kBriefingLines; ++t)
            randText[t] =
                randomize_text(to_capitals(gs.missions.mgoal[currMission][t]), w.effects_random());
        self_init_sel = 0;
    }
    // A locked mission never has the focus (a remembered or revealed one that is locked now
    // gives way to mission 1).
    if (currMission <= kMissionCount && !mission_unlocked(gs, currMission)) {
        currMission = 1;
        self_init = 0;
    }
    if (auto* sel = w.find_as<MissionSel>(selObj)) {
        sel->missionNo = currMission;
        sel->y = sel->ty = mission_entry_y(*this, currMission) + kMissionSelDrop;
    }
    mission_skill_desc_set(gs);
    totStarsText = get_tot_stars(gs);
    mission_alpha = 1;
    depth = kControlDepth;
    max_submission = 0;
    gs.menu.remember_mission_place = 0;
}

void MissionsControl::on_step() {
    rt::World& w = world();
    GameState& gs = state(w);
    const bool up = input_up(w), down = input_down(w), left = input_left(w), right = input_right(w),
               jump = input_jump(w, true), fire = input_fire(w, true);
    const bool any = up || down || left || right || jump || fire;
    mission_alpha = std::min(1.0, mission_alpha + kPanelFadeIn);
    // The unlock animation runs on the steps, drawn or not; no input acts meanwhile.
    const bool revealing = animatestep > 0;
    if (revealing) {
        submission = 1;
        animatestep -= 1;
    }
    if (exiting == 1 || leavingroom == 1 || revealing) return;
    count_down(nodraw);

    int move = 0, choice = 0;
    if (hold == 0) {
        if (up) move = -1;
        if (down) move = 1;
        if (jump || right) choice = 1;
        if (fire || left) choice = -1;
    }
    if (!any) hold = 0;
    if (move != 0) {
        play_sfx(*this, SFX_MENU_MOVE, SFX_NO_SOUND);
        if (mode == SelectMode::kMissions)
            move_mission(*this, move);
        else
            move_stage(*this, move);
    }
    const bool automatic = self_init > 0 && self_init_sel == 1;
    if (automatic) choice = 1;

    if (choice == 1) {
        const bool stage_choice = mode == SelectMode::kStages && currMission <= kMissionCount;
        // A stage whose room is missing is chosen in silence.
        const bool silent =
            automatic ||
            (stage_choice && !room_loaded(w, gs.missions.m_room[currMission][submission]));
        if (!silent) play_sfx(*this, SFX_MENU_SELECT, SFX_NO_SOUND);
        if (currMission <= kMissionCount) {
            if (mode == SelectMode::kMissions) {
                if (mission_unlocked(gs, currMission))
                    open_stage_list(*this, automatic ? submission : 1);
            } else {
                start_stage(*this, false);
            }
        } else if (currMission == kExitEntry) {
            leave_for_title(*this);
        } else if (currMission == kSkillEntry && hold == 0) {
            change_skill(*this);
            return;
        }
    } else if (choice == -1) {
        if (mode == SelectMode::kMissions)
            leave_for_title(*this);
        else
            close_stage_list(*this);
    }
    for (int i = 1; i <= kMissionEntries; ++i)
        if (rt::Instance* e = w.find(miss[i]))
            e->depth = i == currMission ? kFrontDepth : depth + 1;
    self_init = 0;
}

void MissionsControl::on_draw() {
    rt::World& w = world();
    const GameState& gs = state(w);
    rt::Graphics* g = w.graphics();
    if (!g) return;
    draw_text_double(w, kTitleX, kTitleY, gs.texts[TextKey::L_MISSION_SELECT], kAlignCentre, {});
    draw_box(w, kPanelX, mission_offy + kPanelDy, kPanelW, kPanelH, kSprDrawBox);
    if (const auto* sel = w.find_as<MissionSel>(selObj); sel && sel->visible) {
        const rt::SpriteId line = art(w, kSprMissionLine);
        if (line != rt::kNone) {
            g->draw_sprite(line, 0, kLineX, sel->y + kLineDy);
        } else {
            g->set_colour(rt::kWhite);
            g->draw_line(kLineX, sel->y + kLineDy, kPanelX + 2, sel->y + kLineDy);
        }
    }
    if (draw_mission_info != 1 || nodraw >= 1 || mode != SelectMode::kMissions) return;
    if (currMission == kSkillEntry)
        draw_skill_page(*this);
    else if (mission_unlocked(gs, currMission))
        draw_mission_page(*this);
}

void MissionsControl::on_destroy() {
    rt::World& w = world();
    for (rt::Handle h : miss) w.destroy(h);
    for (rt::Handle h : submissionObj) w.destroy(h);
    w.destroy(selObj);
    w.destroy(selSubObj);
    w.destroy(myOpts);
}

void mission_room_rebuild(rt::World& world) {
    for (rt::KindId k : {kOptionsDummy, kMissionOption, kMissionSel, kSubmission})
        for (rt::Instance* i : world.all(k)) world.destroy(i);
    world.create(kMissionsControl, 0, 0);
}

void register_mission_select_kinds(rt::KindRegistry& kinds) {
    bind<MissionsControl>(kinds, kMissionsControl);
    bind<MissionOption>(kinds, kMissionOption);
    bind<MissionSel>(kinds, kMissionSel);
    bind<Submission>(kinds, kSubmission);
}

}  // namespace game
