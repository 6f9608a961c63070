// Every setting the stage rooms give the hazards loads without a message, at every skill:
// numbers given as sprite numbers, skill choices for patterns, negative radii and speeds, a
// square saw with no vertical side, copies of saws and mines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/kinds.hpp"
#include "game/stage/saws.hpp"
#include "game/stage/zappers.hpp"
#include "runtime/room_loader.hpp"
#include "support/game_world.hpp"

namespace {

const char* const kSettingsRoom = GAME_SOURCE_DIR "/tests/fixtures/hazards/rm_hazard_settings.tmj";

TEST(HazardSettings, EverySettingTheRoomsGiveLoadsWithoutAMessage) {
    for (int skill = 0; skill <= 2; ++skill) {
        SCOPED_TRACE(skill);
        test::GameWorld game;
        game.gs.opt.opt_skill = skill;
        rt::World& w = game.world();
        rt::RoomData room;
        std::vector<rt::RoomMessage> messages;
        ASSERT_TRUE(rt::load_room_file(kSettingsRoom, room, messages));
        EXPECT_TRUE(messages.empty()) << messages.front().text();
        const rt::RoomId id = room.id;
        w.add_room(room);
        ASSERT_TRUE(w.start_room(id));
        game.step(600);
        EXPECT_TRUE(game.messages.empty()) << game.messages.front();
        // The number 429 names the beam sprite; copies joined their paths.
        bool alt_beam = false;
        for (rt::Instance* i : w.all(game::kZapperHR))
            alt_beam = alt_beam || static_cast<game::ZapperHR*>(i)->zapsprite == "429";
        EXPECT_TRUE(alt_beam);
        EXPECT_EQ(w.count(game::kSaw1), 3 + 1 + 3);
        EXPECT_EQ(w.count(game::kMine2Move), 3);
    }
}

}  // namespace
