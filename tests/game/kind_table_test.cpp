// The kind table against the game as registered, and the faults a family can make binding.
#include "game/kind_table.hpp"

#include <gtest/gtest.h>

#include <string>

#include "game/game.hpp"
#include "game/stage/solids.hpp"

namespace {

// The numbers rooms and tables refer to: these never change.
struct Fixed {
    const char* name;
    rt::KindId number;
};
// Written out by hand instead of taken from the kind table, so that renumbering a row there makes
// the test fail.
constexpr Fixed kFixedNumbers[] = {
    {"platform_base", 1}, {"wall_parent", 2}, {"all_plat_walls", 6}, {"plat_g1_b", 7},
    {"plat_g1_a", 10},    {"plat_g1_c", 14},  {"plat_g1_d", 15},     {"ladder", 16},
    {"plat_g2_a", 33},    {"plat_g2_b", 35},  {"plat_g2_c", 38},     {"plat_g2_d", 39},
    {"plat_g3_b", 42},    {"plat_g3_a", 43},  {"plat_g3_c", 59},     {"plat_g4_b", 60},
    {"plat_g4_c", 61},    {"plat_g4_d", 62},  {"plat_g4_a", 71},     {"plat_g5_a", 76},
    {"plat_g5_b", 88},    {"plat_g5_c", 89},  {"plat_g5_d", 90},     {"plat_g6_a", 92},
    {"plat_g6_b", 98},    {"plat_g6_c", 99},  {"plat_g6_d", 100},
};

TEST(KindTable, TheWholeGameRegistersEveryRowAndNothingElse) {
    rt::KindRegistry kinds;
    std::string err;
    ASSERT_TRUE(game::register_kinds(kinds, err)) << err;
    // Equal sizes, together with the lookup of each row below, rule out a registered kind that has
    // no row.
    EXPECT_EQ(kinds.size(), game::kind_table().size());
    for (const game::KindRow& row : game::kind_table()) {
        const rt::KindInfo* k = kinds.get(row.number);
        ASSERT_NE(k, nullptr) << row.name;
        EXPECT_EQ(k->name, row.name);
        EXPECT_EQ(k->parent, row.parent) << row.name;
        EXPECT_EQ(k->default_sprite_name, row.sprite) << row.name;
    }
    // The count catches a row marked fixed but absent from the list above; the loop after it
    // catches a listed kind that has lost its mark, its name or its number.
    size_t fixed_rows = 0;
    for (const game::KindRow& row : game::kind_table()) fixed_rows += row.fixed ? 1 : 0;
    EXPECT_EQ(fixed_rows, std::size(kFixedNumbers));
    for (const Fixed& f : kFixedNumbers) {
        EXPECT_EQ(kinds.find(f.name), f.number) << f.name;
        const game::KindRow* row = game::kind_row(f.number);
        ASSERT_NE(row, nullptr) << f.name;
        EXPECT_TRUE(row->fixed) << f.name;
    }
}

// Binding a number without a row, a row twice, or leaving a row unbound stops the start-up
// with a message naming the kind.
TEST(KindTable, BindingFaultsAreReported) {
    struct Case {
        const char* what;
        void (*bind)(rt::KindRegistry&);
        const char* named;
    };
    const Case cases[] = {
        {"no row", [](rt::KindRegistry& k) { game::bind<rt::Instance>(k, 4321); }, "4321"},
        {"bound twice",
         [](rt::KindRegistry& k) {
             game::bind<rt::Instance>(k, game::kHud);
             game::bind<rt::Instance>(k, game::kHud);
         },
         "'hud'"},
        {"row left unbound", [](rt::KindRegistry& k) { game::check_every_row_bound(k); },
         "'plat_g1_a'"},
    };
    for (const Case& c : cases) {
        // A new registry for each case keeps one fault from showing up in the next case's message.
        rt::KindRegistry kinds;
        // Binds the solid kinds only, which leaves rows such as plat_g1_a unbound for the third
        // case to find.
        game::register_solid_kinds(kinds);
        c.bind(kinds);
        std::string err;
        // Binding itself returns nothing to check; the fault comes out here, as a failed finalise
        // with its text in err.
        EXPECT_FALSE(kinds.finalise(err)) << c.what;
        // Looks for the name or number alone, so the wording around it may change freely.
        EXPECT_NE(err.find(c.named), std::string::npos) << c.what << ": " << err;
    }
}

}  // namespace
