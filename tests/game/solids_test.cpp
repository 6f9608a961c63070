// Solids as the creates of other instances see them.
#include "game/stage/solids.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/kinds.hpp"
#include "game/stage/platforms.hpp"
#include "runtime/headless.hpp"
#include "runtime/room_loader.hpp"
#include "runtime/sprite.hpp"

namespace {

// A kind that measures in its create, as crushers, flyers and walkers do: it looks for a solid
// at each of the points where tests/fixtures/rooms/rm_measure_first.tmj places one, after it.
constexpr rt::KindId kMeasurer = 9500;
struct Point {
    double x, y;
    rt::KindId kind;
};
constexpr Point kSolidsAfter[] = {
    {40, 72, game::kWallParent},     // inside wall_1 at (32, 64)
    {100, 52, game::kPlatformBase},  // inside plat_g1_a at (96, 48)
    {128, 40, game::kLadder},        // inside ladder_1 at (128, 32)
};

class Measurer : public rt::Instance {
  public:
    std::vector<bool> found;
    void on_create() override {
        for (const Point& p : kSolidsAfter)
            found.push_back(world().instance_position(p.x, p.y, p.kind, this) != nullptr);
    }
};

TEST(Solids, ACreateFindsTheSolidsPlacedAfterIt) {
    rt::KindRegistry kinds;
    game::register_solid_kinds(kinds);
    game::register_platform_kinds(kinds);
    kinds.add<Measurer>(kMeasurer, "measurer", rt::kNone);
    std::string err;
    ASSERT_TRUE(kinds.finalise(err)) << err;
    rt::SpriteRegistry sprites;
    ASSERT_TRUE(rt::load_sprite_manifest(GAME_ASSET_DIR "/sprites/sprites.json", sprites, err))
        << err;
    rt::Headless h(kinds, sprites, 360, 202, false);

    rt::RoomData room;
    std::vector<rt::RoomMessage> problems;
    ASSERT_TRUE(rt::load_room_file(GAME_SOURCE_DIR "/tests/fixtures/rooms/rm_measure_first.tmj",
                                   room, problems));
    h.world().add_room(room);
    ASSERT_TRUE(h.world().start_room(room.id));
    const auto* m = static_cast<const Measurer*>(h.world().first(kMeasurer));
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(m->found.size(), std::size(kSolidsAfter));
    for (size_t i = 0; i < m->found.size(); ++i)
        EXPECT_TRUE(m->found[i]) << "solid " << i << " of the fixture room";
}

}  // namespace
