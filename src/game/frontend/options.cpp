#include "game/frontend/options.hpp"

#include <algorithm>
#include <cmath>

#include "game/framework/save_files.hpp"
#include "game/framework/screen.hpp"
#include "game/framework/sound.hpp"
#include "game/framework/stage_end.hpp"
#include "game/framework/state.hpp"
#include "game/kind_table.hpp"
#include "game/kinds.hpp"

namespace game {

namespace {

// Steps of a volume bar, and of the stars a demo level shows.
constexpr int kVolumeSteps = 5;
constexpr int kDemoStarCount = 5;
// Icon cells of the sprite font: a volume bar's filled and empty steps, a won and an empty
// star, the per-cent sign.
constexpr char kIconVolumeFull = '[';
constexpr char kIconVolumeEmpty = 'a';
constexpr char kIconStarWon = 'q';
constexpr char kIconStarEmpty = 'p';
constexpr const char* kIconPerCent = "b";
// Game speed shown in per cent: the slowest, and the step of each value.
constexpr int kSpeedSlowest = 50, kSpeedStep = 5;
// The demo levels whose stars the table shows.
constexpr int kDemoLevels = 4;

// How an option's values read.
enum class Look { OffOn, NoYes, Volume, Backgrounds, Speed, Zoom, DemoStars, Skill };

// Where an option's value lives: a saved option, or the best stars of demo level `demo` (1 to
// 4; shown only).
struct OptionDef {
    const char* id;
    double Options::*field;
    int demo;
    int lo, hi;
    Look look;
};

// In table order.
constexpr OptionDef kOptionDefs[kOptionCount] = {
    {"SHAKE", &Options::opt_screenshake, 0, 0, 1, Look::OffOn},
    {"FULLSCREEN", &Options::opt_fullscreen, 0, 0, 1, Look::NoYes},
    {"MUSIC", &Options::opt_music, 0, 0, kVolumeSteps, Look::Volume},
    {"SFX", &Options::opt_sfx, 0, 0, kVolumeSteps, Look::Volume},
    {"BACKGROUNDS", &Options::opt_backgrounds, 0, 0, 4, Look::Backgrounds},
    {"SPEED", &Options::opt_gamespeed, 0, 0, 10, Look::Speed},
    {"ZOOM", &Options::opt_zoom, 0, 0, 4, Look::Zoom},
    {"DEMO1", nullptr, 1, 0, kDemoStarCount, Look::DemoStars},
    {"DEMO2", nullptr, 2, 0, kDemoStarCount, Look::DemoStars},
    {"DEMO3", nullptr, 3, 0, kDemoStarCount, Look::DemoStars},
    {"DEMO4", nullptr, 4, 0, kDemoStarCount, Look::DemoStars},
    {"SKILL", &Options::opt_skill, 0, 0, 2, Look::Skill},
};

// `filled` of `full`, then the rest of `count` as `empty`.
std::string icon_row(int filled, int count, char full, char empty) {
    return std::string(filled, full) + std::string(count - filled, empty);
}

std::string per_cent(int n) {
    return std::to_string(n) + kIconPerCent;
}

// The text of each value of `d`, lowest first, in the language of `t`.
std::vector<std::string> value_texts(const OptionDef& d, const Texts& t) {
    switch (d.look) {
        case Look::OffOn:
            return {t[TextKey::L_OFF], t[TextKey::L_ON]};
        case Look::NoYes:
            return {t[TextKey::L_NO], t[TextKey::L_YES]};
        case Look::Backgrounds:
            return {t[TextKey::L_OFF], per_cent(25), per_cent(50), per_cent(75),
                    t[TextKey::L_DEFAULT]};
        case Look::Zoom:
            return {"X 0.8", "X 0.9", "X 1", "X 1.1", "X 1.2"};
        case Look::Skill:
            return {t[TextKey::L_EASY], t[TextKey::L_NORMAL], t[TextKey::L_BRUTAL]};
        case Look::Volume:
        case Look::Speed:
        case Look::DemoStars:
            break;
    }
    std::vector<std::string> txt;
    for (int v = d.lo; v <= d.hi; ++v) {
        if (d.look == Look::DemoStars)
            txt.push_back(icon_row(v, kDemoStarCount, kIconStarWon, kIconStarEmpty));
        else if (d.look == Look::Speed)
            txt.push_back(per_cent(kSpeedSlowest + kSpeedStep * v));
        else
            txt.push_back(icon_row(v, kVolumeSteps, kIconVolumeFull, kIconVolumeEmpty));
    }
    return txt;
}

// The entry of `id` (the last one of that id), or nullptr.
const OptionDef* find_def(std::string_view id) {
    const OptionDef* found = nullptr;
    for (const OptionDef& d : kOptionDefs)
        if (id == d.id) found = &d;
    return found;
}

// The option's current value; the demo stars' is the level's best.
double current_value(const GameState& gs, const OptionDef& d) {
    if (d.field) return gs.opt.*d.field;
    return gs.prog.demo_stars[static_cast<size_t>(std::clamp(d.demo, 1, kDemoLevels))];
}

}  // namespace

OptionTable options_init(const GameState& gs) {
    OptionTable table;
    for (int i = 0; i < kOptionCount; ++i) {
        const OptionDef& d = kOptionDefs[i];
        table.opt[i] = {d.id, d.lo, d.hi, value_texts(d, gs.texts)};
    }
    return table;
}

std::string get_option_text(const OptionTable& table, const GameState& gs, std::string_view id) {
    const OptionEntry* entry = nullptr;
    for (const OptionEntry& e : table.opt)
        if (e.id == id) entry = &e;
    const OptionDef* d = find_def(id);
    if (!entry || !d || entry->txt.empty()) return "";
    const double v = current_value(gs, *d);
    // The nearest value in the range: a value the table has no text for shows the closest one.
    const int n = std::isfinite(v)
                      ? static_cast<int>(std::clamp(std::round(v), static_cast<double>(entry->lo),
                                                    static_cast<double>(entry->hi)))
                      : entry->lo;
    const size_t i = std::min(static_cast<size_t>(n - entry->lo), entry->txt.size() - 1);
    return entry->txt[i];
}

void option_change(rt::World& world, std::string_view id, int step, bool wrap) {
    const OptionDef* d = find_def(id);
    if (!d) return;
    GameState& gs = state(world);
    // The demo stars are never written: their change starts from nothing.
    double v = d->field ? gs.opt.*d->field : -1;
    if (!std::isfinite(v)) v = d->lo;
    v += step;
    if (d->hi != 1 && !wrap) {
        v = std::clamp(v, static_cast<double>(d->lo), static_cast<double>(d->hi));
    } else if (v < d->lo) {
        v = d->hi;
    } else if (v > d->hi) {
        v = d->lo;
    }
    if (!d->field) return;
    gs.opt.*d->field = v;
    if (d->field == &Options::opt_fullscreen) set_fullscreen(world);
}

void option_row_change(rt::World& world, std::string_view id, int step, bool wrap) {
    option_change(world, id, step, wrap);
    play_sfx(world, SFX_MENU_MOVE, SFX_NO_SOUND, 0, 0);
    music_set_vol(world);
    save_options(state(world));
}

bool start_demo_level(rt::World& world, int n) {
    GameState& gs = state(world);
    if (!gs.sw.demo_mode || n < 1 || n > kDemoLevels) return false;
    // A level whose room is not loaded is named and not started.
    if (!fade_to(world, gs.missions.m_room[gs.demo_m[n]][gs.demo_s[n]])) return false;
    play_sfx(world, SFX_MENU_SELECT, SFX_NO_SOUND, 0, 0);
    gs.demo_n = n;
    return true;
}

void OptionsDummy::on_create() {
    table = options_init(state(world()));
}

void register_options_kinds(rt::KindRegistry& kinds) {
    bind<OptionsDummy>(kinds, kOptionsDummy);
}

}  // namespace game
