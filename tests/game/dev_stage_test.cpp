// The development stage as it is shipped: its room file, the game's kinds and the built
// sprites, with the hero driven by keys.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/combat/humanoid.hpp"
#include "game/combat/player.hpp"
#include "game/dev_room.hpp"
#include "game/framework/missions.hpp"
#include "game/framework/save_files.hpp"
#include "game/framework/startup.hpp"
#include "game/framework/state.hpp"
#include "game/game.hpp"
#include "game/kinds.hpp"
#include "game/stage/platforms.hpp"
#include "runtime/headless.hpp"
#include "runtime/room_loader.hpp"

namespace {

using game::GameState;

constexpr double kLadderSection = 16;  // px of ladder one placed section covers
constexpr int kClimbLimit = 400;       // frames a climb of the stage's ladders may take
constexpr int kStandFrames = 60;       // frames the hero must stay up with up released

// The shipped stage entered at the middle skill, the hero delivered at the start at once.
class DevStage {
  public:
    DevStage() {
        std::string err;
        EXPECT_TRUE(game::register_kinds(kinds_, err)) << err;
        EXPECT_TRUE(game::load_sprites(sprites_, GAME_ASSET_DIR));
        h_ = std::make_unique<rt::Headless>(kinds_, sprites_, 360, 202, false);
        game::bind_state(world(), gs);
        game::bind_globals(world(), gs);
        world().report = [this](const std::string& m) { messages.push_back(m); };
        game::init_saveables(gs);
        game::init_globals(gs);
        game::init_plat_groups(gs);
        game::missions_init(gs);
        gs.opt.opt_skill = 1;
        gs.sw.insta_start = true;
        rt::RoomData room;
        std::vector<rt::RoomMessage> problems;
        EXPECT_TRUE(rt::load_room_file(GAME_SOURCE_DIR "/rooms/rm_dev_stage.tmj", room, problems));
        EXPECT_TRUE(problems.empty()) << problems.front().text();
        world().add_room(room);
        EXPECT_TRUE(world().start_room(room.id));
        h_->step();
    }
    rt::World& world() { return h_->world(); }
    void step(int frames = 1) { h_->step(frames); }
    void hold(double key) { h_->hold(static_cast<int>(key)); }
    void release(double key) { h_->release(static_cast<int>(key)); }
    // Takes the soldiers out of the way; a stand-in out of reach keeps the stage from clearing.
    void clear_of_enemies() {
        for (rt::Instance* e : world().all(game::kEnemyParent)) world().destroy(e);
        world().create(game::dev::kDevEnemy, 0, 0);
    }
    game::Player* player() { return static_cast<game::Player*>(world().first(game::kPlayer)); }

    GameState gs;
    std::vector<std::string> messages;

  private:
    rt::KindRegistry kinds_;
    rt::SpriteRegistry sprites_;
    std::unique_ptr<rt::Headless> h_;
};

// A ladder as the hero climbs it: the sections placed along one x, from the top of the
// highest to the bottom of the lowest.
struct LadderLine {
    double x, top, bottom;
};

std::vector<LadderLine> ladder_lines(rt::World& w) {
    std::map<double, LadderLine> lines;
    for (rt::Instance* l : w.all(game::kLadder)) {
        auto [it, made] = lines.try_emplace(l->x, LadderLine{l->x, l->y, l->y + kLadderSection});
        it->second.top = std::min(it->second.top, l->y);
        it->second.bottom = std::max(it->second.bottom, l->y + kLadderSection);
    }
    std::vector<LadderLine> out;
    for (const auto& [x, line] : lines) out.push_back(line);
    return out;
}

TEST(DevStage, EveryLadderLeadsOntoTheFloorAtItsTop) {
    DevStage probe;
    const std::vector<LadderLine> lines = ladder_lines(probe.world());
    ASSERT_FALSE(lines.empty());
    for (const LadderLine& line : lines) {
        DevStage s;
        game::Player* p = s.player();
        ASSERT_NE(p, nullptr);
        s.clear_of_enemies();
        // Dropped onto the ground at the ladder's foot.
        p->x = line.x;
        p->y = line.bottom - kLadderSection;
        p->mode = game::MODE_JUMP;
        s.step(30);
        ASSERT_EQ(p->mode, game::MODE_WALK) << "ladder at x " << line.x;
        const double foot = p->y;
        s.hold(s.gs.opt.opt_key_up);
        int f = 0;
        for (; f < kClimbLimit && !(p->mode == game::MODE_WALK && p->y < foot); ++f) s.step();
        s.release(s.gs.opt.opt_key_up);
        EXPECT_LT(f, kClimbLimit) << "the hero never got off the ladder at x " << line.x;
        for (int g = 0; g < kStandFrames; ++g) {
            s.step();
            ASSERT_EQ(p->mode, game::MODE_WALK)
                << "ladder at x " << line.x << ", " << g << " frames after the top";
        }
        EXPECT_DOUBLE_EQ(p->y, line.top) << "ladder at x " << line.x;
        EXPECT_DOUBLE_EQ(p->x, line.x);
        EXPECT_NE(p->plat, rt::kNoone);
    }
}

}  // namespace
