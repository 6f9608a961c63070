// The on-foot stages of mission 1 played from their start to their clear at every skill by the
// careful stage player (support/stage_player.hpp), who uses only the keys. Each stage's row is
// its way: the route a player who has seen the stage takes (where to walk, which ladders to
// climb, which pads to take); he reads the screen for the rest. The frames, the lives lost and
// the hits taken are printed; STAGE_TRACE=1 prints where he is twice a second.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/stage_player.hpp"

namespace {

using test::Move;
using test::Stage;

const std::vector<Stage>& stages() {
    static const std::vector<Stage> all = {
        {"rm1_1",
         {{Move::kWalk, 540},
          {Move::kUp, 560},
          {Move::kWalk, 1560},
          {Move::kUp, 1568},
          {Move::kWalk, 1880},
          {Move::kWalk, 1580},
          {Move::kDown, 1568},
          {Move::kUp, 2896},
          {Move::kWalk, 3488},
          {Move::kUp, 3488},
          {Move::kWalk, 3152},
          {Move::kUp, 3152},
          {Move::kDrop, 3800},
          {Move::kWalk, 5080}}},
        {"rm1_2",
         {{Move::kPad, 1560},
          {Move::kDrop, 1900},
          {Move::kPad, 2104},
          {Move::kDrop, 2620},
          {Move::kPad, 2936},
          {Move::kWalk, 3880},
          {Move::kDown, 3888},
          {Move::kWalk, 3380},
          {Move::kWalk, 3880},
          {Move::kUp, 3888},
          {Move::kWalk, 5000},
          {Move::kUp, 5008},
          {Move::kWalk, 5070},
          {Move::kWalk, 5020},
          {Move::kDown, 5008},
          {Move::kWalk, 5240}}},
        {"rm1_3",
         {{Move::kWalk, 312},
          {Move::kRide, 312},
          {Move::kWalk, 90},
          {Move::kWalk, 118},  // back to the pit's edge: the troll woke as he rode over
          {Move::kWalk, 32},
          {Move::kDown, 32},
          {Move::kWalk, 120},
          {Move::kRide, 120},
          {Move::kWalk, 340},
          {Move::kWalk, 314},  // back to the pit's edge for the lower troll
          {Move::kWalk, 2100},
          {Move::kWalk, 1560},  // back over the yard for the dropped riflemen
          {Move::kWalk, 2210},
          {Move::kPad, 2220},
          {Move::kWalk, 2345},
          {Move::kWalk, 2555},
          {Move::kPad, 2562},
          {Move::kWalk, 2770}}},
        {"rm1_4",
         {{Move::kWalk, 540},
          {Move::kWalk, 300},  // back: up the steps again for the flyers over them
          {Move::kWalk, 930},
          {Move::kUp, 944},
          {Move::kDrop, 1128},
          {Move::kUp, 3576},
          {Move::kUp, 3904},
          {Move::kDrop, 4200},
          {Move::kWalk, 4712}}},
        {"rm1_5",
         {{Move::kPad, 2216},
          {Move::kWalk, 2690},  // along the climb's floor, under its low flyer
          {Move::kWalk, 2420},
          {Move::kUp, 2432},
          {Move::kWalk, 2512},
          {Move::kUp, 2512},
          {Move::kWalk, 3120},  // short of the blue pad
          {Move::kPad, 3168},
          {Move::kWalk, 3320}}},
        {"rm1_6",
         {{Move::kWalk, 256},
          {Move::kRide, 256},
          {Move::kWalk, 420},
          {Move::kWalk, 392},  // back to the pit's edge: the troll woke as he rode over
          {Move::kWalk, 1830},
          {Move::kUp, 1840},
          {Move::kWalk, 2144},
          {Move::kUp, 2144},
          {Move::kWalk, 2150},
          {Move::kDown, 2144},
          {Move::kWalk, 3580}}},
    };
    return all;
}

class StageCareful : public ::testing::TestWithParam<test::StageCase> {};

TEST_P(StageCareful, ACarefulPlayerClearsTheStage) {
    test::play_stage_to_clear(*GetParam().stage, GetParam().skill);
}

INSTANTIATE_TEST_SUITE_P(Stages, StageCareful, ::testing::ValuesIn(test::every_skill(stages())),
                         test::stage_case_name);

}  // namespace
