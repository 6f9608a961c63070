// A small room made in code for the flyers' tests, with the built sprites and the whole game
// registered: walls, platforms and a player are added by each test; and a room as a room file
// gives it, to load placed flyers with their settings and read the messages.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "game/combat/explosions.hpp"
#include "game/enemies/enemy_base.hpp"
#include "game/enemies/enemy_hit.hpp"
#include "game/framework/sound.hpp"
#include "game/framework/state.hpp"
#include "game/kinds.hpp"
#include "runtime/room_data.hpp"
#include "support/game_world.hpp"

namespace test {

inline constexpr int kRoomW = 480, kRoomH = 270;
inline constexpr double kWallCell = 16;  // px a side of a wall block

class FlyerRoom {
  public:
    // `setup` adds a test's own kinds or sprites to the game's; the view covers the room.
    explicit FlyerRoom(const test::GameWorld::Setup& setup = {}, int w = kRoomW, int h = kRoomH)
        : game_(setup) {
        rt::RoomData room;
        room.id = 950;
        room.name = "rm_test_flyers";
        room.width = w;
        room.height = h;
        room.view.enabled = true;
        room.view.w = w;
        room.view.h = h;
        world().add_room(room);
        EXPECT_TRUE(world().start_room(room.id));
        game_.gs.view.VIEW_L = 0;
        game_.gs.view.VIEW_R = w;
    }
    rt::World& world() { return game_.world(); }
    game::GameState& gs() { return game_.gs; }
    std::vector<std::string>& messages() { return game_.messages; }
    void step(int frames = 1) { game_.step(frames); }
    template <class T>
    T* make(rt::KindId kind, double x, double y) {
        return world().create_as<T>(kind, x, y);
    }
    int count(rt::KindId kind) { return static_cast<int>(world().count(kind)); }
    // A row of wall blocks from x0 to x1 with its top at y.
    void walls(double x0, double x1, double y) {
        for (double x = x0; x < x1; x += kWallCell) world().create(game::kWall1, x, y);
    }
    void platforms(double x0, double x1, double y) {
        for (double x = x0; x < x1; x += 8) world().create(game::kPlatG1A, x, y);
    }

  private:
    test::GameWorld game_;
};

// What hurting hits did to an enemy until it was gone.
struct Killed {
    int hits = 0;         // hits it took, the last one killing it (or `limit` if none did)
    double x = 0, y = 0;  // where it was when it went
    bool sounded = false, always_sounded = true;  // the enemy hit sound after the hits
};

// Hits `e` until it is gone, at most `limit` times, one hit a frame; `after_each` runs after
// every hit that left it in play, before the frame.
inline Killed hit_until_gone(FlyerRoom& room, game::EnemyParent& e, int limit,
                             const std::function<void()>& after_each = {}) {
    Killed k;
    const rt::Handle id = e.id;
    while (k.hits < limit) {
        room.gs().sound.sfx_playing[game::SFX_ENEMY_HIT] = 0;
        game::enemy_hit(e, true, 1);
        ++k.hits;
        const bool sounded = room.gs().sound.sfx_playing[game::SFX_ENEMY_HIT] > 0;
        k.sounded = k.sounded || sounded;
        k.always_sounded = k.always_sounded && sounded;
        if (!room.world().find(id)) {
            k.x = e.x;  // still readable until the end of the frame
            k.y = e.y;
            break;
        }
        if (after_each) after_each();
        room.step();
    }
    return k;
}

// The explosion parts a fresh explosion of `size` has made after its first frame.
inline int explosion_parts_of(int size) {
    FlyerRoom ref;
    game::create_explosion(ref.world(), size, 200, 100, 1);
    ref.step();
    return ref.count(game::kExplosionPart);
}

// Frames `e` stays alerted after the area alert over the whole room or a sighting, counted up
// to the frame in which its alert reaches 0 (at most `limit`).
inline int frames_alerted(FlyerRoom& room, game::EnemyParent& e, bool by_area, int limit) {
    if (by_area)
        game::alert_enemies(room.world(), 0, 0, kRoomW, kRoomH);
    else
        game::enemy_alert_seen(e);
    int frames = 0;
    while (e.alert > 0 && frames < limit) {
        room.step();
        ++frames;
    }
    return frames;
}

// A room with placed flyers, as a room file gives them.
inline std::vector<std::string> load_placed(const std::vector<rt::PlacedInstance>& placed) {
    FlyerRoom room;
    rt::RoomData rd;
    rd.id = 951;
    rd.name = "rm_test_placed";
    rd.file = "rooms/rm_test_placed.tmj";
    rt::RoomLayer layer;
    layer.name = "Instances";
    layer.instances = placed;
    rd.layers.push_back(layer);
    room.world().add_room(rd);
    room.messages().clear();
    EXPECT_TRUE(room.world().start_room(rd.id));
    room.step(3);
    return room.messages();
}

inline rt::Setting num(const char* target, double v) {
    rt::Setting s;
    s.target = target;
    s.value.type = rt::SettingValue::Type::Number;
    s.value.number = v;
    return s;
}

inline rt::PlacedInstance placed(int id, const char* kind, std::vector<rt::Setting> settings) {
    rt::PlacedInstance p;
    p.object_id = id;
    p.kind = kind;
    p.x = 100 + id * 10;
    p.y = 100;
    p.settings = std::move(settings);
    return p;
}

}  // namespace test
