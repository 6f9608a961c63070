// The on-foot stages of mission 2 played from their start to their clear at every skill by the
// careful stage player (support/stage_player.hpp), who uses only the keys. Each stage's row is
// its way: the route a player who has seen the stage takes (where to walk, which ladders to
// climb, which pads to take, where to step off a ledge); he reads the screen for the rest. The
// frames, the lives lost and the hits taken are printed; STAGE_TRACE=1 prints where he is twice
// a second.
#include <gtest/gtest.h>

#include <vector>

#include "support/stage_player.hpp"

namespace {

using test::Move;
using test::Stage;

const std::vector<Stage>& stages() {
    static const std::vector<Stage> all = {
        {"rm2_1",
         {{Move::kWalk, 1290},
          {Move::kUp, 1304},
          {Move::kWalk, 1340},
          {Move::kWalk, 1308},
          {Move::kDown, 1304},
          {Move::kWalk, 3680}}},
        {"rm2_2", {{Move::kWalk, 1380}, {Move::kUp, 1392}, {Move::kWalk, 3590}}},
        {"rm2_3",
         {{Move::kWalk, 975},
          {Move::kUp, 984},
          {Move::kWalk, 998},
          {Move::kUp, 1000},
          {Move::kDrop, 1500},
          {Move::kUp, 1528},
          {Move::kWalk, 1644},
          {Move::kUp, 1648},
          {Move::kWalk, 1690},
          {Move::kWalk, 1652},
          {Move::kDown, 1648},
          {Move::kWalk, 1800},
          {Move::kDown, 1808},
          {Move::kPad, 2192},
          {Move::kUp, 3504},
          {Move::kDown, 3848},
          {Move::kWalk, 4570}}},
        {"rm2_4",
         {{Move::kUp, 1568},
          {Move::kDown, 1624},
          {Move::kUp, 1816},
          {Move::kDown, 2408},
          {Move::kHop, 2656},  // up the stairs of platforms to the last sniper's
          {Move::kHop, 2744},
          {Move::kHop, 2840},
          {Move::kWalk, 2900},
          {Move::kWalk, 3570}}},
        {"rm2_5",
         {{Move::kUp, 1616},
          {Move::kDrop, 1700},
          {Move::kDrop, 1800},
          {Move::kUp, 1824},
          {Move::kDrop, 2460},
          {Move::kWalk, 3380}}},
        {"rm2_6",
         {{Move::kUp, 600},
          {Move::kWalk, 1270},
          {Move::kDrop, 1304},
          {Move::kDrop, 1322},
          {Move::kWalk, 1420},
          {Move::kUp, 2072},
          {Move::kWalk, 2690},
          {Move::kDrop, 2728},
          {Move::kDrop, 2746},
          {Move::kWalk, 2840},
          {Move::kWalk, 3170}}},
    };
    return all;
}

class Stage2Careful : public ::testing::TestWithParam<test::StageCase> {};

TEST_P(Stage2Careful, ACarefulPlayerClearsTheStage) {
    test::play_stage_to_clear(*GetParam().stage, GetParam().skill);
}

INSTANTIATE_TEST_SUITE_P(Stages, Stage2Careful, ::testing::ValuesIn(test::every_skill(stages())),
                         test::stage_case_name);

}  // namespace
