// The command-line options and the development option's start room: the start-up runs as
// always and then goes to the named room instead of its usual next one.
#include "game/framework/command_line.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/framework/data_dir.hpp"
#include "game/framework/startup.hpp"
#include "game/framework/state.hpp"
#include "game/game.hpp"
#include "support/game_world.hpp"
#include "support/temp_dir.hpp"

namespace {

// Both lookups read the same argument list, so each row also shows that one option does not
// disturb the other. With --room given twice the last value counts: rm_dev followed by
// rm_dev_stage gives rm_dev_stage. A missing or empty name gives an empty value with a message,
// while leaving the option out gives an empty value without one.
TEST(CommandLine, OptionValuesSideBySide) {
    struct Case {
        const char* what;
        std::vector<const char*> args;
        const char* room;
        const char* data_dir;
        bool room_message;
    };
    const Case cases[] = {
        {"no option", {"game"}, "", "", false},
        {"a room", {"game", "--room", "rm_dev"}, "rm_dev", "", false},
        {"both options",
         {"game", "--data-dir", "d", "--room", "rm_dev_stage"},
         "rm_dev_stage",
         "d",
         false},
        {"the last room given",
         {"game", "--room", "rm_dev", "--room", "rm_dev_stage"},
         "rm_dev_stage",
         "",
         false},
        {"a room without a name", {"game", "--room"}, "", "", true},
        {"an empty name", {"game", "--room", ""}, "", "", true},
        {"other arguments left alone", {"game", "rm_dev", "--rooms", "x"}, "", "", false},
    };
    for (const Case& c : cases) {
        const int argc = static_cast<int>(c.args.size());
        std::string message;
        EXPECT_EQ(game::option_value(argc, c.args.data(), game::kRoomOption, message), c.room)
            << c.what;
        // Checked before named_data_dir runs, because that call is handed the same string.
        EXPECT_EQ(!message.empty(), c.room_message) << c.what << ": " << message;
        EXPECT_EQ(game::named_data_dir(argc, c.args.data(), nullptr, message), c.data_dir)
            << c.what;
    }
}

// An empty result means the room is accepted. A refusal names the room asked for and mentions at
// least rm_dev_stage from the shipped ones.
TEST(CommandLine, StartRoomMustBeAShippedRoom) {
    const std::vector<std::string> shipped = game::room_names(GAME_ASSET_DIR);
    for (const char* known : {"rm_dev", "rm_dev_stage"})
        EXPECT_EQ(game::check_start_room(known, shipped), "") << known;
    const std::string message = game::check_start_room("rm_nope", shipped);
    EXPECT_NE(message.find("rm_nope"), std::string::npos) << message;
    EXPECT_NE(message.find("rm_dev_stage"), std::string::npos) << message;
}

// The whole game started from its first room, as main starts it, in a fresh working folder.
struct StartUp {
    // The name is stored before the first room starts, so it is in place when the start-up runs.
    // One step is then enough for the following room to be the current one.
    explicit StartUp(const std::string& start_room) {
        game_.gs.start_room = start_room;
        EXPECT_TRUE(game_.world().start_room(game::kFirstRoom));
        game_.step();
    }
    std::string room() {
        // A null result becomes an empty name, which fails the comparison instead of crashing the
        // test.
        const rt::RoomData* r = game_.world().room_data(game_.world().room());
        return r ? r->name : "";
    }

    // Members are built in this order, so the folder exists before the game and outlives it, and
    // the references below bind to a game_ that is already built.
    test::TempDir dir;
    test::GameWorld game_{{.world_assets = true}};
    game::GameState& gs = game_.gs;
    std::vector<std::string>& messages = game_.messages;
};

TEST(CommandLine, StartUpGoesToTheNamedRoom) {
    struct Case {
        const char* start_room;
        const char* want;
        bool reported;
    };
    const Case cases[] = {
        {"", "rm_logo", false},  // no option: the start-up's usual next room
        {"rm_dev", "rm_dev", false},
        {"rm_dev_stage", "rm_dev_stage", false},
        {"rm_nope", "rm_logo", true},  // main stops before; the start-up keeps its own way
    };
    // Each row gets its own game and folder, so nothing the start-up changes or reports carries
    // over to the next row.
    for (const Case& c : cases) {
        StartUp s(c.start_room);
        EXPECT_EQ(s.room(), c.want) << c.start_room;
        EXPECT_TRUE(s.gs.prog.m_locked[1] == 0) << c.start_room << ": the start-up ran";
        EXPECT_EQ(!s.messages.empty(), c.reported) << c.start_room;
    }
}

}  // namespace
