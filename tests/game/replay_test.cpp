// Replay of the development stage: a copy of the stage kept as a fixture
// (tests/fixtures/replay/rm_replay_stage.tmj, its own room number and name) is played from the
// start-up on, headless, from a scripted input, and a trace of what happens is compared with
// the one recorded in tests/fixtures/replay/dev_stage.trace. Any change to how the stage plays
// shows as a differing line.
//
// Re-recording, in a commit of its own that says why the stage now plays differently: run
//     REPLAY_RECORD=1 build/game_tests --gtest_filter='Replay.*'
// which rewrites the recorded trace. After a mismatch the new trace is also in
// build/replay/dev_stage.trace, so copying that file over the recorded one re-records too.
// REPLAY_PNG=<folder> also draws the stage and saves a picture of every 30th frame there (for
// checking what the script makes the hero do; the trace is the same with or without it).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "game/combat/effects.hpp"
#include "game/combat/explosions.hpp"
#include "game/enemies/enemy_base.hpp"
#include "game/enemies/soldiers.hpp"
#include "game/framework/startup.hpp"
#include "game/framework/state.hpp"
#include "game/game.hpp"
#include "game/kinds.hpp"
#include "game/player/player.hpp"
#include "runtime/headless.hpp"
#include "runtime/room_loader.hpp"
#include "support/game_world.hpp"
#include "support/temp_dir.hpp"

namespace {

namespace fs = std::filesystem;

const char* const kFixtureRoom = GAME_SOURCE_DIR "/tests/fixtures/replay/rm_replay_stage.tmj";
const char* const kRecordedTrace = GAME_SOURCE_DIR "/tests/fixtures/replay/dev_stage.trace";
const char* const kNewTrace = GAME_BINARY_DIR "/replay/dev_stage.trace";

constexpr uint64_t kSeed = 20240601;         // the gameplay generator's seed for the whole replay
constexpr uint64_t kEffectsSeed = 20240602;  // the effects generator's
constexpr int kTraceEvery = 10;              // frames between two lines of the trace
constexpr int kPictureEvery = 30;            // frames between two pictures with REPLAY_PNG

// The keys of the game's default bindings the script holds.
enum Key : unsigned {
    kLeft = 1u << 0,
    kRight = 1u << 1,
    kUp = 1u << 2,
    kDown = 1u << 3,
    kJump = 1u << 4,
    kFire = 1u << 5,
};

// From `frame` on, exactly `keys` are held (until the next step).
struct Step {
    int frame;
    unsigned keys;
};

// What the hero does. The dropship delivers him at the start by frame 250. The three snipers
// patrol the ground past the block (x 470), the platform the first ladder leads to (840) and
// the one the second ladder leads to (1200); the pit lies between the first sniper and the
// first checkpoint. Positions that later steps rely on are made the same whatever the snipers
// do: the hero is pushed back against the block, and the ladders set his x.
constexpr Step kScript[] = {
    {0, 0},                 // the start-up, the stage and the delivery
    {270, kRight},          // runs off
    {300, kRight | kJump},  // onto the low platform
    {330, kRight},          //
    {345, kRight | kJump},  // onto the higher one
    {375, kRight},          //
    {400, kRight | kJump},  // over the block
    {430, kRight},          //
    {458, 0},               // lands past the block and waits until the first sniper shoots him
    {660, kRight},          // faces the sniper
    {662, kFire},           // and shoots him down
    {760, kLeft},           // back against the block
    {800, kRight},          // picks up the health pack on the way to the pit
    {909, kRight | kJump},  // a running jump over the pit
    {945, kRight},          // touches the first checkpoint
    {985, 0},               //
    {995, kLeft},           // walks back into the pit and loses a body
    {1075, 0},              // waits to be delivered again at the checkpoint
    {1410, kRight},         // to the first ladder
    {1453, kUp},            // climbs it onto the second sniper's platform
    {1537, kRight},         // faces the sniper
    {1540, kFire},          // and shoots him down
    {1640, kRight},         // off the platform's far end, the second pack and checkpoint
    {1892, kUp},            // climbs the second ladder
    {1962, kRight},         // faces the third sniper
    {1965, kFire},          // shoots him down standing
    {2010, kDown | kFire},  // or ducking, as he ducks: the stage is clear
    {2060, kFire},          //
    {2100, 0},              // the clear plays out
};
constexpr int kFrames = 2400;

// One line of the trace: the frame; the hero (x, y, hits) or "-" while there is none; the
// stage's lives and hits taken; each enemy in creation order (kind name, x, y, hits); the
// number of instances alive. Kinds go by the names rooms use, which stay, not by number.
std::string trace_line(rt::World& w, const game::GameState& gs, int frame) {
    std::ostringstream out;
    char buf[64];
    auto num = [&](double v) {
        std::snprintf(buf, sizeof buf, "%.3f", v + 0.0);  // + 0.0: no "-0.000"
        return std::string(buf);
    };
    out << frame;
    if (auto* p = static_cast<game::Player*>(w.first(game::kPlayer))) {
        out << " P " << num(p->x) << ' ' << num(p->y) << ' ' << num(p->hits);
    } else {
        out << " P -";
    }
    out << " L " << num(gs.stage.lives) << " T " << num(gs.stage.hits_taken) << " E";
    for (rt::Instance* i : w.all(game::kEnemyParent)) {
        const auto* e = static_cast<game::EnemyParent*>(i);
        out << ' ' << w.kinds().name(e->kind) << ' ' << num(e->x) << ' ' << num(e->y) << ' '
            << num(e->hits);
    }
    out << " N " << w.all_instances().size();
    return out.str();
}

// The whole game as it starts, in a fresh temporary working folder, which stands for the data
// folder when none is chosen (so the start-up reads default options and no progress and
// writes nothing elsewhere), sent from the start-up into the fixture room instead of its usual
// next room.
class Replay {
  public:
    explicit Replay(bool draw) : game_({.drawn = draw, .world_assets = true}) {
        rt::World& w = world();
        rt::RoomData room;
        std::vector<rt::RoomMessage> problems;
        EXPECT_TRUE(rt::load_room_file(kFixtureRoom, room, problems));
        for (const rt::RoomMessage& m : problems) ADD_FAILURE() << m.text();
        stage = room.id;
        w.add_room(std::move(room));
        EXPECT_TRUE(w.start_room(game::kFirstRoom));
        // The start-up has run: fix the generators it seeded from the clock, and go to the
        // fixture instead.
        w.random().reseed(kSeed);
        w.effects_random().reseed(kEffectsSeed);
        EXPECT_TRUE(w.goto_room(stage));
    }
    rt::World& world() { return game_.world(); }
    rt::Headless& headless() { return game_.headless(); }

    // Holds exactly `keys`, by the bindings in the options.
    void hold(unsigned keys) {
        const game::Options& o = gs.opt;
        const std::pair<Key, double> bound[] = {{kLeft, o.opt_key_left}, {kRight, o.opt_key_right},
                                                {kUp, o.opt_key_up},     {kDown, o.opt_key_down},
                                                {kJump, o.opt_key_jump}, {kFire, o.opt_key_fire}};
        for (const auto& [key, code] : bound) {
            if ((keys & key) && !(held_ & key)) game_.hold(code);
            if (!(keys & key) && (held_ & key)) game_.release(code);
        }
        held_ = keys;
    }

  private:
    test::TempDir dir_;  // the working folder, and so the data folder, of this run
    test::GameWorld game_;
    unsigned held_ = 0;

  public:
    game::GameState& gs = game_.gs;
    rt::RoomId stage = rt::kNone;
    std::vector<std::string>& messages = game_.messages;
};

// What a replay gave: the trace, and the frames where the script's aims were met (-1: never),
// so that a script that no longer does what it says is told apart from a changed stage.
struct Played {
    std::vector<std::string> trace;
    int first_sniper_down = -1;  // the first sniper gone
    int shot = -1;               // the hero lost hits to a shot and stayed up
    int life_lost = -1;          // a body lost
    int delivered_again = -1;    // the hero back on the stage after losing a body
    int stage_clear = -1;        // no sniper left
    double next_draw = -1;       // the gameplay generator's next draw after the last frame
};

// Plays the script through; `pictures`, when not empty, is a folder for a picture of every
// kPictureEvery-th frame; `extra`, when given, runs after every frame.
Played play(const std::string& pictures,
            const std::function<void(rt::World&, int frame)>& extra = {}) {
    Replay r(!pictures.empty());
    rt::World& w = r.world();
    Played out;
    size_t next = 0;
    double hits = 0, lives = 0;
    rt::Handle hero = rt::kNoone;
    for (int frame = 0; frame < kFrames; ++frame) {
        while (next < std::size(kScript) && kScript[next].frame <= frame)
            r.hold(kScript[next++].keys);
        r.headless().step();
        if (frame % kTraceEvery == 0) out.trace.push_back(trace_line(w, r.gs, frame));
        if (!pictures.empty() && frame % kPictureEvery == 0) {
            char name[32];
            std::snprintf(name, sizeof name, "/f%05d.png", frame);
            r.headless().save_png(pictures + name);
        }
        auto mark = [frame](int& at, bool now) {
            if (at < 0 && now) at = frame;
        };
        const auto* p = static_cast<const game::Player*>(w.first(game::kPlayer));
        const int snipers = w.count(game::kEnemy1);
        mark(out.first_sniper_down, frame > 0 && snipers < 3);
        mark(out.stage_clear, frame > 0 && snipers == 0);
        mark(out.shot, p && p->id == hero && p->hits < hits);
        mark(out.life_lost, frame > 0 && r.gs.stage.lives < lives);
        mark(out.delivered_again, out.life_lost >= 0 && p && p->id != hero);
        hits = p ? p->hits : 0;
        hero = p ? p->id : rt::kNoone;
        lives = r.gs.stage.lives;
        if (extra) extra(w, frame);
    }
    out.next_draw = w.random().random(1);
    EXPECT_EQ(w.room(), r.stage);
    for (const std::string& m : r.messages) ADD_FAILURE() << "reported: " << m;
    return out;
}

std::vector<std::string> read_lines(const std::string& path) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

void write_lines(const std::string& path, const std::vector<std::string>& lines) {
    std::error_code ec;
    fs::create_directories(fs::path(path).parent_path(), ec);
    std::ofstream out(path, std::ios::binary);
    for (const std::string& l : lines) out << l << '\n';
    out.close();
    EXPECT_TRUE(out) << "cannot write " << path;
}

TEST(Replay, DevelopmentStagePlaysAsRecorded) {
    const char* pictures = std::getenv("REPLAY_PNG");
    const Played played = play(pictures ? pictures : "");
    const std::vector<std::string>& trace = played.trace;
    // The script does what it says, in its order.
    const std::string frames = "shot at frame " + std::to_string(played.shot) +
                               ", first sniper down at " +
                               std::to_string(played.first_sniper_down) + ", body lost at " +
                               std::to_string(played.life_lost) + ", delivered again at " +
                               std::to_string(played.delivered_again) + ", stage clear at " +
                               std::to_string(played.stage_clear);
    EXPECT_GT(played.shot, 0) << frames;
    EXPECT_GT(played.first_sniper_down, played.shot) << frames;
    EXPECT_GT(played.life_lost, played.first_sniper_down) << frames;
    EXPECT_GT(played.delivered_again, played.life_lost) << frames;
    EXPECT_GT(played.stage_clear, played.delivered_again) << frames;
    ASSERT_FALSE(trace.empty());
    const char* record = std::getenv("REPLAY_RECORD");
    if (record && std::string(record) == "1") {
        write_lines(kRecordedTrace, trace);
        GTEST_SKIP() << "recorded " << kRecordedTrace;
    }
    const std::vector<std::string> recorded = read_lines(kRecordedTrace);
    ASSERT_FALSE(recorded.empty()) << "no recorded trace in " << kRecordedTrace;
    if (trace == recorded) return;
    write_lines(kNewTrace, trace);
    size_t i = 0;
    while (i < trace.size() && i < recorded.size() && trace[i] == recorded[i]) ++i;
    ADD_FAILURE() << "the replay differs from the recorded trace at line " << i + 1
                  << "\n  recorded: " << (i < recorded.size() ? recorded[i] : "(end)")
                  << "\n  now:      " << (i < trace.size() ? trace[i] : "(end)")
                  << "\nthe new trace is in " << kNewTrace
                  << "; copy it over the recorded one if the change is meant";
}

// Effects made on top of the script's own (explosions with their debris, smoke and sound, shot
// flashes) leave the snipers' choices and the gameplay generator as they were. The added
// explosions do not shake the screen: the shake moves the view, which decides where the
// snipers see and shoot.
TEST(Replay, AddedEffectsChangeNoGameplayDraw) {
    constexpr int kEffectEvery = 20;  // frames between two added bursts
    const Played plain = play("");
    int bursts = 0;
    const Played busy = play("", [&bursts](rt::World& w, int frame) {
        if (frame % kEffectEvery != 0) return;
        game::GameState& gs = game::state(w);
        gs.sw.black_smoke = true;
        const double shake_off = gs.stage.temp_screenshake_off;
        gs.stage.temp_screenshake_off = 1;
        const rt::Instance* p = w.first(game::kPlayer);
        const double x = p ? p->x : w.room_width / 2, y = p ? p->y : w.room_height / 2;
        EXPECT_TRUE(game::create_explosion(w, 32, x, y - 8, 1));
        game::spr_gun_hit(w, x + 20, y - 8, 0, 1);
        gs.stage.temp_screenshake_off = shake_off;
        gs.sw.black_smoke = false;
        ++bursts;
    });
    ASSERT_GT(bursts, 100);
    // Every line but the count of instances alive, which the added effects raise.
    auto without_count = [](std::string line) { return line.substr(0, line.rfind(" N ")); };
    ASSERT_EQ(plain.trace.size(), busy.trace.size());
    for (size_t i = 0; i < plain.trace.size(); ++i)
        ASSERT_EQ(without_count(plain.trace[i]), without_count(busy.trace[i])) << "line " << i + 1;
    EXPECT_NE(plain.trace.back(), busy.trace.back());  // the effects were there
    EXPECT_EQ(plain.stage_clear, busy.stage_clear);
    EXPECT_EQ(plain.next_draw, busy.next_draw);
}

}  // namespace
