#include "game/frontend/logo.hpp"

#include "game/framework/inputs.hpp"
#include "game/framework/stage_end.hpp"
#include "game/framework/text.hpp"
#include "game/framework/util.hpp"
#include "game/kind_table.hpp"
#include "game/kinds.hpp"

namespace game {

const char* const kMakerName = "GRELMOX GAMES";
// The social-page icon (the face cell) and the maker's handle.
const char* const kMakerContact = "n GRELMOXHQ";
const char* const kLogoContactLines[3] = {"GRELMOX GAMES ON THE WEB", "GRELMOX GAMES SOCIAL",
                                          "n GRELMOXHQ"};

namespace {
// Offsets from the room's centre (px): the logo above it, the name and the contact line below.
constexpr double kLogoAbove = 30, kNameBelow = 10, kContactBelow = 40;
// Scale of the maker's name.
constexpr double kNameScale = 2;
// The logo's contact lines: the first this far below it, the others this far apart (px).
constexpr double kLogoLinesBelow = 40, kLogoLineSpacing = 12;

GeneralText* make_text(rt::World& w, double x, double y, const char* text, double sz) {
    auto* t = w.create_as<GeneralText>(kGeneralText, x, y);
    if (!t) return nullptr;
    t->text = text;
    t->sz = sz;
    t->image_blend = rt::kBlack;
    return t;
}
}  // namespace

void LogoControl::on_create() {
    rt::World& w = world();
    step = 0;
    exiting = 0;
    x = w.room_width / 2.0;
    y = w.room_height / 2.0;
    if (rt::Instance* logo = w.create(kThing, x, y - kLogoAbove))
        logo->sprite_index = w.sprites().find(kSprGrelmox);
    make_text(w, x, y + kNameBelow, kMakerName, kNameScale);
    make_text(w, x, y + kContactBelow, kMakerContact, 1);
    every_room_init(w);
}

void LogoControl::on_step() {
    rt::World& w = world();
    step += 1;
    if (step <= kLogoInputAfter || exiting != 0) return;
    if (!input_any(w) && step <= kLogoLeaveAfter) return;
    exiting = 1;
    fade_to(w, kTitleRoom);
}

void GeneralText::on_draw() {
    draw_text_sz(world(), x, y, text, kAlignCentre, sz, {image_blend, image_alpha});
}

void Logo::on_create() {
    x = world().room_width / 2.0;
    y = world().room_height / 2.0;
}

void Logo::on_draw() {
    rt::World& w = world();
    draw_self();
    for (int i = 0; i < 3; ++i)
        draw_text_black(w, x, y + kLogoLinesBelow + i * kLogoLineSpacing, kLogoContactLines[i],
                        kAlignCentre, {});
}

void register_logo_kinds(rt::KindRegistry& kinds) {
    bind<LogoControl>(kinds, kLogoControl);
    bind<Logo>(kinds, kLogo);
    bind<GeneralText>(kinds, kGeneralText);
}

}  // namespace game
