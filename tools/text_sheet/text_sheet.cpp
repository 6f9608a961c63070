// Writes pictures of the game's sprite-font texts, so every glyph and name can be read before
// the screens that show them exist:
//   text_sheet ASSET_DIR OUT_DIR
// font_chart.png and font_chart_3x.png: every cell of every font with its character code, at
// 1x and magnified three times; key_names.png: every key and gamepad button name in English
// and in Welsh, drawn in the full font as the controls screens draw them; interface_texts.png
// and interface_texts_2x.png: every interface text key in English and in Welsh, labelled, in the
// look its screen draws it with; text_looks.png and text_looks_3x.png: every text look once on
// the 360x202 screen; tables_LANGUAGE_stories, _missions, _popups and _senders (1x and 2x): every
// table entry of the language in its screen's look and place on a strip of the 360-px screen, the
// screen's edges and the line's limit marked.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "game/framework/key_names.hpp"
#include "game/framework/language.hpp"
#include "game/framework/startup.hpp"
#include "game/framework/state.hpp"
#include "game/framework/text.hpp"
#include "game/framework/text_tables.hpp"
#include "runtime/headless.hpp"
#include "runtime/sprite.hpp"

namespace {

namespace fs = std::filesystem;

constexpr rt::Rgb kBackground{34, 32, 52};
constexpr rt::Rgb kPaper{203, 219, 252};
constexpr rt::Rgb kLabel{132, 126, 135};
constexpr rt::Rgb kHeading{255, 216, 0};
constexpr int kColumns = 16;  // cells per chart row
constexpr int kSlotW = 26;    // a cell and its code label
constexpr int kSlotH = 20;
constexpr int kMargin = 8;
constexpr int kChartW = kMargin * 2 + kColumns * kSlotW;

class Painter : public rt::Instance {
  public:
    std::function<void(rt::World&)> paint;
    void on_draw() override {
        if (paint) paint(world());
    }
};

// One font of the chart: its name, its first code, how many cells, and how to draw one cell.
struct FontRow {
    const char* title;
    int first, count;
    std::function<void(rt::World&, double, double, const std::string&)> draw;
    bool on_paper = false;
};

// The look a screen draws an interface text with: the controls screens use the full font, the
// mission-select title the double-size font, everything else the 8 by 8 font.
enum class Look { kText, kFull, kDouble };
Look look_of(game::TextKey key) {
    using game::TextKey;
    switch (key) {
        case TextKey::L_MISSION_SELECT:
            return Look::kDouble;
        case TextKey::L_KEYBOARD:
        case TextKey::L_GAMEPAD:
        case TextKey::L_K_UP:
        case TextKey::L_K_DOWN:
        case TextKey::L_K_LEFT:
        case TextKey::L_K_RIGHT:
        case TextKey::L_K_JUMP:
        case TextKey::L_K_FIRE:
        case TextKey::L_K_PAUSE:
        case TextKey::L_K_MOVE:
        case TextKey::L_ESC:
        case TextKey::L_K_STICK_DPAD:
        case TextKey::L_PRESS_KEY_FOR:
        case TextKey::L_PRESS_BUTTON_FOR:
        case TextKey::L_K_PRESS_KEY_FOR_UP:
        case TextKey::L_K_PRESS_KEY_FOR_DOWN:
        case TextKey::L_K_PRESS_KEY_FOR_LEFT:
        case TextKey::L_K_PRESS_KEY_FOR_RIGHT:
        case TextKey::L_K_PRESS_KEY_FOR_JUMP:
        case TextKey::L_K_PRESS_KEY_FOR_FIRE:
            return Look::kFull;
        default:
            return Look::kText;
    }
}

std::string one_char(int code) {
    return std::string(1, static_cast<char>(code));
}

int chart_height(int fonts, int cells_rows) {
    return kMargin * 2 + fonts * 14 + cells_rows * kSlotH;
}

bool render(rt::SpriteRegistry& sprites, const std::string& assets, int w, int h, int scale,
            const std::function<void(rt::World&)>& paint, const fs::path& out) {
    rt::KindRegistry kinds;
    kinds.add<Painter>(1, "painter", rt::kNone);
    std::string err;
    if (!kinds.finalise(err)) return false;
    rt::Headless hl(kinds, sprites, w * scale, h * scale);
    if (!hl.graphics() || !hl.graphics()->load_sheets(assets + "/sprites", err)) {
        std::fprintf(stderr, "text_sheet: %s\n", err.c_str());
        return false;
    }
    hl.graphics()->set_display_surface_size(w, h);
    rt::World& world = hl.world();
    world.set_room_size(w, h);
    world.view.enabled = world.view.visible = true;
    world.view.w = world.view.port_w = w;
    world.view.h = world.view.port_h = h;
    auto* p = static_cast<Painter*>(world.create(1, 0, 0));
    p->paint = paint;
    hl.step();
    if (!hl.save_png(out.string())) {
        std::fprintf(stderr, "text_sheet: cannot write %s\n", out.string().c_str());
        return false;
    }
    std::printf("wrote %s\n", out.string().c_str());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: text_sheet ASSET_DIR OUT_DIR\n");
        return 2;
    }
    const std::string assets = argv[1];
    const fs::path out = argv[2];
    std::error_code ec;
    fs::create_directories(out, ec);
    rt::SpriteRegistry sprites;
    std::string err;
    if (!rt::load_sprite_manifest(assets + "/sprites/sprites.json", sprites, err)) {
        std::fprintf(stderr, "text_sheet: %s\n", err.c_str());
        return 1;
    }
    game::GameState gs;
    game::init_globals(gs);
    const game::SmallFontWidths widths = gs.f7w;
    const game::TextStyle white{rt::kWhite, 1};
    const game::TextStyle label{kLabel, 1};

    const FontRow fonts[] = {
        {"SPR FONT8X8, DRAW TEXT", 39, 87,
         [&](rt::World& w, double x, double y, const std::string& t) {
             game::draw_layout(w, game::layout_text(x, y, t, 0, white));
         }},
        {"SPR FONT8X8B, DRAW TEXT BLACK", 39, 87,
         [&](rt::World& w, double x, double y, const std::string& t) {
             game::draw_layout(w, game::layout_text_black(x, y, t, 0, white));
         },
         true},
        {"400 FULL FONT, DRAW TEXT FULL", 33, 94,
         [&](rt::World& w, double x, double y, const std::string& t) {
             game::draw_layout(w, game::layout_text_full(x, y, t, 0, white));
         }},
        {"401 SMALL FONT, DRAW TEXT 7", 39, 87,
         [&](rt::World& w, double x, double y, const std::string& t) {
             game::draw_layout(w, game::layout_text_7(x, y, t, 0, widths, white));
         }},
        {"398 ACCENTED CAPITALS", 117, 8,
         [&](rt::World& w, double x, double y, const std::string& t) {
             game::TextLayout l;
             l.glyphs.push_back({game::TextSheet::kAccented, t[0] - 39, x, y});
             game::draw_layout(w, l);
         }},
    };
    int rows = 0;
    for (const FontRow& f : fonts) rows += (f.count + kColumns - 1) / kColumns;
    const int chart_h = chart_height(static_cast<int>(std::size(fonts)), rows) + 40;
    auto chart = [&](rt::World& w) {
        rt::Graphics* g = w.graphics();
        g->set_colour(kBackground);
        g->draw_rectangle(0, 0, kChartW, chart_h, false);
        double y = kMargin;
        for (const FontRow& f : fonts) {
            game::draw_layout(w, game::layout_text(kMargin, y, game::to_capitals(f.title), 0,
                                                   game::TextStyle{kHeading, 1}));
            y += 14;
            const int frows = (f.count + kColumns - 1) / kColumns;
            if (f.on_paper) {
                g->set_colour(kPaper);
                g->draw_rectangle(kMargin - 2, y - 2, kChartW - kMargin, y + frows * kSlotH - 4,
                                  false);
            }
            for (int i = 0; i < f.count; ++i) {
                const int code = f.first + i;
                const double x = kMargin + (i % kColumns) * kSlotW;
                const double cy = y + (i / kColumns) * kSlotH;
                f.draw(w, x, cy, one_char(code));
                game::draw_layout(
                    w, game::layout_text_7(x - 2, cy + 9, std::to_string(code), 0, widths, label));
            }
            y += frows * kSlotH;
        }
        // A pangram and the accented capitals in each look, to read letters side by side.
        const char* sample = "THE QUICK BROWN FOX, 0O 1I 5S _ 'NÔL ÂÊÎÔÏÌÒ";
        game::draw_layout(w, game::layout_text(kMargin, y + 4, sample, 0, white));
        game::draw_layout(w, game::layout_text_7(kMargin, y + 16, sample, 0, widths, white));
        g->set_colour(kLabel);
        g->draw_rectangle(kMargin, y + 26, kChartW - kMargin, y + 37, false);
        game::draw_layout(w, game::layout_text_message(kMargin + 8, y + 28,
                                                       "MESSAGE BAND c e f g h i n o d", 0, white));
    };
    bool ok = render(sprites, assets, kChartW, chart_h + 40, 1, chart, out / "font_chart.png");
    ok = render(sprites, assets, kChartW, chart_h + 40, 3, chart, out / "font_chart_3x.png") && ok;

    game::Texts texts[2];
    for (int lang : {game::kLanguageEnglish, game::kLanguageWelsh}) {
        texts[lang - 1].dir = assets + "/texts";
        if (!game::load_texts(texts[lang - 1], lang).empty()) ok = false;  // reported already
    }
    // Key and button names, by language, in the full font.
    constexpr int kLine = 10, kColW = 190, kPerCol = 40;
    constexpr int kNamesW = kMargin * 2 + 4 * kColW, kNamesH = kMargin * 2 + 16 + kPerCol * kLine;
    auto names = [&](rt::World& w) {
        rt::Graphics* g = w.graphics();
        g->set_colour(kBackground);
        g->draw_rectangle(0, 0, kNamesW, kNamesH, false);
        for (int lang : {game::kLanguageEnglish, game::kLanguageWelsh}) {
            const double x0 = kMargin + (lang - 1) * 2 * kColW;
            game::draw_layout(
                w,
                game::layout_text(x0, kMargin, lang == game::kLanguageWelsh ? "WELSH" : "ENGLISH",
                                  0, game::TextStyle{kHeading, 1}));
            int n = 0;
            auto line = [&](const std::string& code, const std::string& name) {
                const double x = x0 + (n / kPerCol) * kColW;
                const double y = kMargin + 16 + (n % kPerCol) * kLine;
                game::draw_layout(w, game::layout_text_7(x, y, code, 0, widths, label));
                game::draw_layout(w, game::layout_text_full(x + 40, y, name, 0, white));
                ++n;
            };
            // Every named key, then keys shown by their own character, a few of them, and two
            // that have neither (a control code and the code of an accented glyph).
            for (int key = 0; key < 256; ++key) {
                const std::string name = game::get_key_display(texts[0], lang, key);
                if (name != "?" && name != game::to_capitals(one_char(key)))
                    line(std::to_string(key), name);
            }
            for (int key : {65, 90, 48, 57, 59, 126, 7, 124})
                line(std::to_string(key), game::get_key_display(texts[0], lang, key));
            for (int b = 32769; b <= 32778; ++b)
                line(std::to_string(b), game::get_joypad_display(texts[0], lang, b));
        }
    };
    ok = render(sprites, assets, kNamesW, kNamesH, 1, names, out / "key_names.png") && ok;
    ok = render(sprites, assets, kNamesW, kNamesH, 2, names, out / "key_names_2x.png") && ok;
    // Every interface text key per language, its name on the left, its text in its look (a
    // frame shows where the text ends, so trailing spaces can be counted).
    constexpr int kKeyLine = 10, kDoubleLine = 18, kNameW = 216, kTextW = 300;
    constexpr int kKeysW = kMargin * 2 + 2 * (kNameW + kTextW);
    constexpr int kKeysH = kMargin * 2 + 16 + game::kTextKeyCount * kKeyLine + kDoubleLine;
    auto keys = [&](rt::World& w) {
        rt::Graphics* g = w.graphics();
        g->set_colour(kBackground);
        g->draw_rectangle(0, 0, kKeysW, kKeysH, false);
        for (int lang : {game::kLanguageEnglish, game::kLanguageWelsh}) {
            const double x0 = kMargin + (lang - 1) * (kNameW + kTextW);
            game::draw_layout(
                w,
                game::layout_text(x0, kMargin, lang == game::kLanguageWelsh ? "WELSH" : "ENGLISH",
                                  0, game::TextStyle{kHeading, 1}));
            double y = kMargin + 16;
            for (int i = 0; i < game::kTextKeyCount; ++i) {
                const auto key = static_cast<game::TextKey>(i);
                const std::string& text = texts[lang - 1][key];
                const Look look = look_of(key);
                // The full font, whose "_" is the underscore of the key's name.
                game::draw_layout(
                    w, game::layout_text_full(x0, y, game::text_key_name(key), 0, label));
                const double x = x0 + kNameW;
                const double cell = look == Look::kDouble ? 16 : 8;
                g->set_colour(kLabel);
                g->draw_rectangle(x - 1, y - 1, x + cell * game::text_length(text), y + cell, true);
                if (look == Look::kDouble) {
                    game::draw_text_double(w, x, y, text, 0, white);
                } else if (look == Look::kFull) {
                    game::draw_text_full(w, x, y, text, 0, white);
                } else {
                    game::draw_text(w, x, y, text, 0, white);
                }
                y += look == Look::kDouble ? kDoubleLine : kKeyLine;
            }
        }
    };
    ok = render(sprites, assets, kKeysW, kKeysH, 1, keys, out / "interface_texts.png") && ok;
    ok = render(sprites, assets, kKeysW, kKeysH, 2, keys, out / "interface_texts_2x.png") && ok;
    // Every look once, on the 360x202 screen, as the screens will use them.
    constexpr int kScreenW = 360, kScreenH = 202;
    const rt::Rgb orange{255, 216, 0}, green{0, 255, 0};
    auto looks = [&](rt::World& w) {
        rt::Graphics* g = w.graphics();
        g->set_colour(kBackground);
        g->draw_rectangle(0, 0, kScreenW, kScreenH, false);
        g->set_colour(rt::Rgb{118, 66, 138});
        g->draw_rectangle(0, 22, kScreenW, 33, false);  // something under the message band
        g->set_colour(kPaper);
        g->draw_rectangle(0, 186, kScreenW, kScreenH, false);
        game::draw_text(w, 4, 4, "DRAW TEXT: MISSION 1 pqq r 'NÔL", 0, {orange, 1});
        game::draw_text(w, 356, 12, "RIGHT-ALIGNED ENDS HERE", 2, {green, 1});
        game::draw_text_message(w, 180, 24, "GET THE LAST ONE_", 1, {rt::kWhite, 1});
        game::draw_text_full(w, 4, 38, "LEFT : SAETH CHWITH  FIRE : BWLCH-YN-ÔL", 0, white);
        game::draw_text_sz(w, 180, 50, "CLEAR_", 1, 3, {orange, 1});
        game::draw_text_sz(w, 180, 76, "c ALL DOWN e f g h i n o t d", 1, 1, {green, 1});
        game::draw_text_spaced(w, 4, 88, "MUSIC qqqpp  SPEED 100b  VEIL [[aa", 0, 0, white);
        game::draw_text_7(w, 4, 100, "BRIEFING: DESTROY THE REACTOR, THEN GET OUT. ", 0, widths,
                          white);
        game::draw_text_7(w, 4, 110, "SKILL: HARD ]  YN ÔL I'R DREF, Â Ê Î Ô Ï Ì Ò", 0, widths,
                          {orange, 1});
        game::draw_text_7_sz(w, 4, 122, "LEFEL Y BOS", 0, 2, widths, {orange, 1});
        game::draw_text_double(w, 180, 144, "MISSION SELECT", 1, {green, 1});
        game::draw_text(w, 180, 166, ">MISSION 3[", 1, white);
        game::draw_text_black(w, 180, 190, "A GAME BY r THE TEAM", 1, white);
    };
    ok = render(sprites, assets, kScreenW, kScreenH, 3, looks, out / "text_looks_3x.png") && ok;
    ok = render(sprites, assets, kScreenW, kScreenH, 1, looks, out / "text_looks.png") && ok;
    // Every table entry per language, each in its screen's look and place: a strip of the
    // 360-px screen (its edges and the line's limit marked) with the entry's index on the left.
    constexpr int kIndexW = 40, kStripW = 360, kColumnW = kIndexW + kStripW + kMargin;
    constexpr int kRowH = 10, kPageRows = 80;
    const rt::Rgb kStrip{20, 18, 30}, kEdge{90, 84, 110}, kLimit{160, 40, 60};
    struct Row {
        std::string label;
        int height;
        std::function<void(rt::World&, double, double)> draw;  // the strip's left and top
    };
    // Lays rows out in columns of kPageRows rows and writes the picture.
    auto page = [&](const std::string& title, const std::vector<Row>& rows,
                    const std::string& file) {
        std::vector<std::pair<int, int>> at;  // column, y of each row
        int column = 0, y = kMargin + 16, bottom = y;
        for (const Row& r : rows) {
            if (y + r.height > kMargin + 16 + kPageRows * kRowH) {
                ++column;
                y = kMargin + 16;
            }
            at.push_back({column, y});
            y += r.height;
            bottom = std::max(bottom, y);
        }
        const int w = kMargin * 2 + (column + 1) * kColumnW, h = bottom + kMargin;
        auto paint = [&](rt::World& world) {
            rt::Graphics* g = world.graphics();
            g->set_colour(kBackground);
            g->draw_rectangle(0, 0, w, h, false);
            game::draw_layout(
                world, game::layout_text(kMargin, kMargin, title, 0, game::TextStyle{kHeading, 1}));
            for (size_t i = 0; i < rows.size(); ++i) {
                const double x = kMargin + at[i].first * kColumnW, top = at[i].second;
                g->set_colour(kStrip);
                g->draw_rectangle(x + kIndexW, top, x + kIndexW + kStripW - 1,
                                  top + rows[i].height - 2, false);
                game::draw_layout(world,
                                  game::layout_text_7(x, top + 1, rows[i].label, 0, widths, label));
                rows[i].draw(world, x + kIndexW, top + 1);
            }
        };
        return render(sprites, assets, w, h, 1, paint, out / file) &&
               render(sprites, assets, w, h, 2, paint,
                      out / (file.substr(0, file.size() - 4) + "_2x.png"));
    };
    auto mark = [&](rt::World& world, double x, double top, int height, rt::Rgb colour) {
        rt::Graphics* g = world.graphics();
        g->set_colour(colour);
        g->draw_rectangle(x, top - 1, x, top + height - 3, false);
    };
    const char* kLanguageNames[] = {"ENGLISH", "WELSH"};
    for (int lang : {game::kLanguageEnglish, game::kLanguageWelsh}) {
        game::GameState shown;
        shown.texts = texts[lang - 1];
        shown.opt.opt_language = lang;
        const game::TextTables& t = shown.texts.tables_of(lang);
        const std::string name = lang == game::kLanguageWelsh ? "welsh" : "english";
        const std::string heading = kLanguageNames[lang - 1];
        std::vector<Row> rows;
        auto title_row = [&](const std::string& text) {
            rows.push_back(
                {"", 14, [text](rt::World& w, double x, double y) {
                     game::draw_text(w, x + 2, y + 2, text, 0, game::TextStyle{kHeading, 1});
                 }});
        };
        // The stories: 8 by 8 white, centred on the screen, in capitals (the end story's icon
        // line as written).
        std::vector<std::string> lines;
        int l = 0, line = 0, noconvert = -1;
        game::set_story(shown, lines, l, line);
        title_row("STORY");
        for (int i = 0; i < l; ++i) {
            const std::string s = game::to_capitals(lines[static_cast<size_t>(i)]);
            rows.push_back({std::to_string(i), kRowH, [s](rt::World& w, double x, double y) {
                                game::draw_text(w, x + 180, y, s, 1, game::TextStyle{});
                            }});
        }
        lines.clear();
        l = 0;
        game::set_end_story(shown, lines, l, noconvert);
        title_row("END STORY");
        for (int i = 0; i < l; ++i) {
            const std::string& raw = lines[static_cast<size_t>(i)];
            const std::string s = i == noconvert ? raw : game::to_capitals(raw);
            rows.push_back({std::to_string(i), kRowH, [s](rt::World& w, double x, double y) {
                                game::draw_text(w, x + 180, y, s, 1, game::TextStyle{});
                            }});
        }
        bool ok_page = page(heading + " STORIES", rows, "tables_" + name + "_stories.png");
        ok = ok_page && ok;

        // Mission select and the boss popup: the name under its entry (yellow, x 20, its
        // limit at 152), the briefing in the panel (x 170, ending by 350), the boss title in
        // red between the quote icons in the popup's line.
        rows.clear();
        game::missions_init(shown);
        const game::MissionTable& mt = shown.missions;
        const rt::Rgb yellow{255, 255, 0};
        for (int m = 1; m <= game::kMissionCount; ++m) {
            title_row("MISSION " + std::to_string(m));
            const std::string mname = mt.mname[m];
            const bool smaller = mt.draw_missions_smaller == 1;
            rows.push_back({"NAME", kRowH, [&, mname, smaller](rt::World& w, double x, double y) {
                                if (smaller) {
                                    game::draw_text_7(w, x + 20, y, mname, 0, widths, {yellow, 1});
                                } else {
                                    game::draw_text(w, x + 20, y, mname, 0, {yellow, 1});
                                }
                                mark(w, x + 152, y, kRowH, kLimit);
                            }});
            for (int i = 1; i <= game::kBriefingLines; ++i) {
                const std::string s = game::to_capitals(mt.mgoal[m][static_cast<size_t>(i)]);
                rows.push_back(
                    {"LINE " + std::to_string(i), kRowH, [&, s](rt::World& w, double x, double y) {
                         mark(w, x + 160, y, kRowH, kEdge);
                         game::draw_text_7(w, x + 170, y, s, 0, widths, white);
                         mark(w, x + 351, y, kRowH, kLimit);
                     }});
            }
            const std::string boss = "c" + mt.m_boss_name[m] + "d";
            const std::string skill = texts[lang - 1][game::TextKey::L_BRUTAL];
            rows.push_back({"BOSS", kRowH, [&, boss, skill](rt::World& w, double x, double y) {
                                game::draw_text_sz(w, x + 3, y, boss, 0, 1, {shown.col_red, 1});
                                game::draw_text_sz(w, x + 294, y, skill, 2, 1, {shown.col_red, 1});
                                mark(w, x + 300, y, kRowH, kLimit);
                            }});
        }
        // The skill help as the panel shows it with SKILL focused, every heading marked.
        title_row("SKILL HELP");
        game::mission_skill_desc_set(shown);
        for (int i = 0; i < shown.text_skills_c; ++i) {
            std::string s = shown.text_skills[static_cast<size_t>(i)];
            rt::Rgb colour = rt::kWhite;
            if (!s.empty()) {
                const char code = s[0];
                if (code == '~') colour = shown.col_blue;
                if (code == '!') colour = shown.col_green;
                if (code == '#') colour = shown.col_orange;
                if (code == ':') colour = shown.col_red;
                if (colour != rt::kWhite) {
                    s = s.substr(1);
                    if (code != '~' && s.find(" ]") == std::string::npos) s += " ]";
                }
            }
            rows.push_back({s.empty() ? "" : std::to_string(i), s.empty() ? 5 : kRowH,
                            [&, s, colour](rt::World& w, double x, double y) {
                                game::draw_text_7(w, x + 170, y, s, 0, widths, {colour, 1});
                                mark(w, x + 351, y, kRowH, kLimit);
                            }});
        }
        // The stage banner outside the campaign, at double size from x 4.
        title_row("BANNER");
        const std::string banner =
            ">" + texts[lang - 1][game::TextKey::L_MISSION] + " " + t.unknown_stage + "[";
        rows.push_back({"", 18, [banner](rt::World& w, double x, double y) {
                            game::draw_text_double(w, x + 4, y, banner, 0, game::TextStyle{});
                        }});
        ok = page(heading + " MISSIONS", rows, "tables_" + name + "_missions.png") && ok;

        // The popups: each message between the quote icons and a sender line, right-aligned 6
        // px inside the 300-px band (the small font over 34 characters).
        rows.clear();
        auto popup_row = [&](const std::string& label_text, const std::string& s) {
            rows.push_back({label_text, kRowH, [&, s](rt::World& w, double x, double y) {
                                if (game::text_length(s) > 34) {
                                    game::draw_text_7(w, x + 294, y, s, 2, widths, white);
                                } else {
                                    game::draw_text_sz(w, x + 294, y, s, 2, 1, white);
                                }
                                mark(w, x + 3, y, kRowH, kLimit);
                                mark(w, x + 300, y, kRowH, kEdge);
                            }});
        };
        std::vector<std::string> msg;
        int m = 0;
        struct Fill {
            const char* title;
            void (*fill)(const game::GameState&, std::vector<std::string>&, int&);
        };
        const Fill fills[] = {{"START MESSAGES", game::set_messages_goodluck},
                              {"GAME-OVER MESSAGES", game::set_messages_fail},
                              {"CLEAR MESSAGES", game::set_messages_clear}};
        for (const Fill& f : fills) {
            title_row(f.title);
            f.fill(shown, msg, m);
            for (int i = 0; i < m; ++i)
                popup_row(std::to_string(i), "c" + msg[static_cast<size_t>(i)] + "d");
        }
        title_row("SENDERS (LONGEST NAME)");
        game::set_emailaddresses(shown, msg, m);
        for (int i = 0; i < m; ++i)
            popup_row(std::to_string(i), "MAXIMILIAN.A@" + msg[static_cast<size_t>(i)]);
        ok = page(heading + " POPUPS", rows, "tables_" + name + "_popups.png") && ok;

        // The senders: every name as its sender line shows it, with an initial and the longest
        // place where it takes them, and under a special sender its own message.
        rows.clear();
        std::string longest;
        for (int i = 0; i < m; ++i)
            if (game::text_length(msg[static_cast<size_t>(i)]) > game::text_length(longest))
                longest = msg[static_cast<size_t>(i)];
        std::vector<std::string> senders;
        int n = 0;
        game::set_sender_names(shown, senders, n);
        title_row("SENDER NAMES");
        for (int i = 0; i < n; ++i) {
            std::string line = senders[static_cast<size_t>(i)], own;
            if (const size_t bar = line.find('|'); bar != std::string::npos) {
                own = line.substr(bar + 1);
                line.resize(bar);
            }
            if (line.find_first_of(".*@") == std::string::npos) line += ".A";
            if (line.find('@') == std::string::npos) line += "@" + longest;
            if (const size_t star = line.find('*'); star != std::string::npos) line.erase(star, 1);
            popup_row(std::to_string(i), line);
            if (!own.empty()) popup_row("OWN", "c" + own + "d");
        }
        ok = page(heading + " SENDERS", rows, "tables_" + name + "_senders.png") && ok;
    }
    return ok ? 0 : 1;
}
