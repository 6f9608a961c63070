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

// Two tests run stage hazards from room data and read the messages the world collects. The first
// loads a room file of accepted settings once per skill and wants silence; the second builds a
// room in memory whose objects lack settings or hold bad ones, and wants each fault reported while
// play continues. Both step the world well past the start, so a complaint raised later in play
// counts too.
const char* const kSettingsRoom = GAME_SOURCE_DIR "/tests/fixtures/hazards/rm_hazard_settings.tmj";

TEST(HazardSettings, EverySettingTheRoomsGiveLoadsWithoutAMessage) {
    for (int skill = 0; skill <= 2; ++skill) {
        SCOPED_TRACE(skill);
        test::GameWorld game;
        // Set before the room starts, so settings that choose by skill see this run's value from
        // the first step.
        game.gs.opt.opt_skill = skill;
        rt::World& w = game.world();
        rt::RoomData room;
        std::vector<rt::RoomMessage> messages;
        ASSERT_TRUE(rt::load_room_file(kSettingsRoom, room, messages));
        // The streamed text is evaluated only when the check fails, so front() is never called on
        // an empty list.
        EXPECT_TRUE(messages.empty()) << messages.front().text();
        const rt::RoomId id = room.id;
        w.add_room(room);
        ASSERT_TRUE(w.start_room(id));
        game.step(600);
        EXPECT_TRUE(game.messages.empty()) << game.messages.front();
        // The number 429 names the beam sprite; copies joined their paths.
        bool alt_beam = false;
        // zapsprite is held as text even when the room gives a number, hence the comparison with
        // "429"; one matching zapper is enough.
        for (rt::Instance* i : w.all(game::kZapperHR))
            alt_beam = alt_beam || static_cast<game::ZapperHR*>(i)->zapsprite == "429";
        EXPECT_TRUE(alt_beam);
        EXPECT_EQ(w.count(game::kSaw1), 3 + 1 + 3);
        EXPECT_EQ(w.count(game::kMine2Move), 3);
    }
}

// The type says which value counts; string settings pass 0 as the number, and numeric ones leave
// the text empty.
rt::Setting setting(const std::string& target, rt::SettingValue::Type type, double number,
                    const std::string& text = {}) {
    rt::Setting s;
    s.target = target;
    s.value.type = type;
    s.value.number = number;
    s.value.text = text;
    return s;
}

TEST(HazardSettings, BadRoomDataIsReportedByFileAndObjectAndPlaysOn) {
    using T = rt::SettingValue::Type;
    struct Case {
        int object;
        const char* kind;
        std::vector<rt::Setting> settings;
        std::vector<const char*> reasons;  // each in one message about this object
    };
    const std::vector<Case> cases = {
        {1, "o_zapper_h_r", {}, {"no pat", "no end piece"}},
        {2, "o_zapper_move", {}, {"no pat"}},
        {3, "updown1", {}, {"no pat"}},
        {4, "o_saw_square1", {}, {"no dir", "no h", "no v"}},
        {5, "mine2_move", {}, {"no rad", "no spd", "no ang"}},
        {6, "o_crusher", {setting("seq", T::Number, 0)}, {"seq"}},
        {7, "o_saw1", {setting("type", T::String, 0, "Q")}, {"unknown saw type 'Q'"}},
        {8,
         "o_saw_square1",
         {setting("dir", T::Number, 0), setting("h", T::Number, -16), setting("v", T::Number, 8)},
         {"h -16"}},
        {9,
         "o_zapper_h_r",
         {setting("pat", T::String, 0, "1"), setting("zapsprite", T::String, 0, "spr_nothing")},
         {"zapsprite 'spr_nothing'", "no end piece"}},
        {10, "o_spinner1", {setting("fireno", T::Number, 0)}, {"fireno"}},
    };
    test::GameWorld game;
    rt::RoomData r;
    r.id = 79;
    r.file = "rooms/rm_bad_hazards.tmj";
    r.width = 640;
    r.height = 240;
    rt::RoomLayer l;
    l.name = "Instances";
    for (const Case& c : cases) {
        rt::PlacedInstance p;
        p.object_id = c.object;
        p.kind = c.kind;
        // Spreads the objects 60 apart: object 1 lands at 80 and object 10 at 620, still inside
        // the 640 width.
        p.x = 20 + 60 * c.object;
        p.y = 100;
        p.settings = c.settings;
        l.instances.push_back(p);
    }
    r.layers = {l};
    game.world().add_room(r);
    ASSERT_TRUE(game.world().start_room(79));
    game.step(300);  // plays on with the safe defaults
    size_t expected = 0;
    for (const Case& c : cases) {
        const std::string where =
            "rooms/rm_bad_hazards.tmj: object " + std::to_string(c.object) + " (" + c.kind + ")";
        for (const char* reason : c.reasons) {
            ++expected;
            bool found = false;
            // The place must open the message. Its " (kind)" part also keeps object 1 from
            // matching a message about object 10.
            for (const std::string& m : game.messages)
                found = found || (m.find(where) == 0 && m.find(reason) != std::string::npos);
            EXPECT_TRUE(found) << where << ": " << reason;
        }
    }
    // The reasons add up to 16, so an extra message, or one repeated on later steps, fails here
    // even when each reason was found.
    EXPECT_EQ(game.messages.size(), expected);
    // Object 7 is the one placed as o_saw1; its unknown type 'Q' is reported, yet the saw stays in
    // the room.
    EXPECT_EQ(game.world().count(game::kSaw1), 1);
}

}  // namespace
