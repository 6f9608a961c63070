/*
 * Checks what create_explosion and lazer_explode put into a headless world, and how the pieces
 * move, burst and end once frames are stepped. The fixture registers the kinds, sprites and sounds
 * an explosion uses, so counting instances by kind and sprite shows what one call made. Instances,
 * sound lockouts and the shake live in the shared world and gs_, so each table row starts with
 * fresh. Pieces are counted before the first step where the full set matters, and after stepping
 * where lifetimes matter. Values drawn at random are checked against a range or a set.
 */
#include "game/combat/explosions.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "game/combat/effects.hpp"
#include "game/framework/sound.hpp"
#include "game/framework/state.hpp"
#include "game/kinds.hpp"
#include "runtime/headless.hpp"

namespace {

namespace fs = std::filesystem;

constexpr int kExplosionSounds[] = {12, 13, 14};  // the resources the explosion ids pick from
constexpr int kLongFrames = 400;                  // every piece of an explosion is gone by then
constexpr int kTestSpriteFrames = 64;             // one-shots live long enough to be counted
constexpr rt::KindId kBullet = 1;                 // a test kind that bursts like a bullet

// Appends the low `bytes` bytes of v, lowest first, as WAV headers need on any host. put(s, 8000,
// 4) takes 0x1F40 and appends 40 1F 00 00.
void put(std::string& s, uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
}

// A mono 8 kHz 16-bit WAV of a tenth of a second of silence.
std::string blip() {
    const int frames = 800;
    std::string s = "RIFF";
    // The RIFF size counts what follows this field: 4 bytes of "WAVE", 24 of the format chunk, 8
    // of the data header and the samples, here 36 + 1600 = 1636.
    put(s, 36 + frames * 2, 4);
    s += "WAVEfmt ";
    put(s, 16, 4);
    put(s, 1, 2);
    put(s, 1, 2);
    put(s, 8000, 4);
    // Bytes a second: 8000 frames of one 2-byte sample. It has to agree with the rate above and
    // the frame size below.
    put(s, 16000, 4);
    put(s, 2, 2);
    put(s, 16, 2);
    s += "data";
    put(s, frames * 2, 4);
    // The count-and-character constructor is needed here, because a literal of zero bytes would
    // end at its first one and append nothing.
    s += std::string(frames * 2, '\0');
    return s;
}

// A world with the explosion kinds, the effect kinds and every sprite the family names, each
// with many frames; the explosion sounds are loaded from a file in a temporary folder.
class Explosions : public ::testing::Test {
  protected:
    // The order matters: the folder must be current before the sound is written and loaded by its
    // bare name, and the kinds must be finalised and the sprites added before the world is built
    // on them.
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's
        // folders.
        dir_ = fs::temp_directory_path() / ("explosions_test_" + std::to_string(getpid()));
        fs::create_directories(dir_);
        old_dir_ = fs::current_path();
        fs::current_path(dir_);
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, well before the audio loads it.
        std::ofstream("blip.wav", std::ios::binary) << blip();

        game::register_explosion_kinds(kinds_);
        game::register_effect_kinds(kinds_);
        kinds_.add<rt::Instance>(kBullet, "bullet", rt::kNone);
        std::string err;
        ASSERT_TRUE(kinds_.finalise(err)) << err;
        // Sprites looked up by name get ids counted up from 100. The numbered ones below must keep
        // the ids the game's constants give them.
        rt::SpriteId next = 100;
        for (const char* name : {game::kSprExplosion8, game::kSprExplosion16, game::kSprExplosion24,
                                 game::kSprExplosion32, game::kSprGlow, game::kSprExplode12,
                                 game::kSprExplodeArm, game::kSprDebrisWhite, game::kSprDebrisBlack,
                                 game::kSprBigDebris, game::kSprBulletHit})
            add_sprite(next++, name);
        for (rt::SpriteId id : {game::kSprDebrisA, game::kSprDebrisB, game::kSprDebrisC,
                                game::kSprDebrisBig, game::kSprSmokeTrail})
            add_sprite(id, "spr_numbered_" + std::to_string(id));

        h_ = std::make_unique<rt::Headless>(kinds_, sprites_, 360, 202, false);
        world().set_room_size(2000, 2000);
        world().effects_random().reseed(11);
        world().report = [this](const std::string& m) { reports_.push_back(m); };
        game::bind_state(world(), gs_);
        gs_.opt.opt_sfx = 5;
        // All three ids share one file. Whichever one an explosion picks can then play, and
        // sounds_playing finds it.
        for (int id : kExplosionSounds) ASSERT_TRUE(world().audio().load(id, "blip.wav", false));
    }
    void TearDown() override {
        // The world goes first, while the folder its sounds came from is still there. The working
        // directory is then restored so that the process is not inside the folder being removed.
        h_.reset();
        fs::current_path(old_dir_);
        // With an error code remove_all does not throw on failure, so a leftover folder cannot
        // fail a test that passed.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    void add_sprite(rt::SpriteId id, const std::string& name) {
        rt::SpriteInfo s;
        s.id = id;
        s.name = name;
        s.width = s.height = 8;
        s.xorig = s.yorig = 4;
        s.frames.assign(kTestSpriteFrames, {0, 0});
        sprites_.add(s);
    }
    rt::World& world() { return h_->world(); }
    rt::SpriteId spr(const char* name) { return sprites_.find(name); }
    // Instances of `kind`, only those showing `sprite` when it is given.
    int count(rt::KindId kind, rt::SpriteId sprite = rt::kNone) {
        // With no sprite given the test is true for every instance; otherwise each match adds one
        // and each mismatch adds zero.
        int n = 0;
        for (rt::Instance* i : world().all(kind))
            n += sprite == rt::kNone || i->sprite_index == sprite;
        return n;
    }
    int sounds_playing() {
        int n = 0;
        for (int id : kExplosionSounds) n += world().audio().resource_playing(id);
        return n;
    }
    // Removes every instance and frees the sound lockouts, as between two stages.
    void fresh() {
        for (rt::Instance* i : world().all_instances()) world().destroy(i);
        world().audio().stop_all();
        game::sfx_control_init(gs_.sound);
        game::sound_lockouts_reset(gs_.sound);
        gs_.stage.temp_explode_sound_off = 0;
        gs_.stage.temp_screenshake_off = 0;
        gs_.screenshake = 0;
    }

    fs::path dir_, old_dir_;
    rt::KindRegistry kinds_;
    rt::SpriteRegistry sprites_;
    game::GameState gs_;
    std::unique_ptr<rt::Headless> h_;
    std::vector<std::string> reports_;
};

TEST_F(Explosions, EachSizeMakesItsPiecesAndTheFactorScalesOnlyTheDebris) {
    // One row per size and debris factor. The white counts fit 18 times the factor, rounded, and
    // the coloured ones fit the size times the factor: size 32 at 0.3 gives 5.4, so 5, and 9.6, so
    // 10. The big pieces stay at 30 from size 24 up, even at factor 0.
    struct Case {
        int size;
        double factor;
        int sfx;
        int puffs;
        int blasts;
        double shake;
        double glow_frame;
        int white, coloured, big;
        // The step counts an arm may draw. Each arm is checked for membership, as the draw itself
        // is random.
        std::set<int> arm_steps;
        double arm_initdist;
    };
    const Case cases[] = {
        {8, 0.75, game::SFX_EXPLOSION_SMALL, 3, 6, 1, 4, 14, 6, 0, {4, 5, 6}, 10},
        {16, 0, game::SFX_EXPLOSION_SMALL, 9, 10, 3, 3, 0, 0, 0, {5, 6, 7}, 16},
        {16, 1, game::SFX_EXPLOSION_SMALL, 9, 10, 3, 3, 18, 16, 0, {5, 6, 7}, 16},
        {24, 0.5, game::SFX_EXPLOSION_MEDIUM, 10, 13, 4, 2, 9, 12, 30, {6, 7, 8, 9}, 20},
        {24, 0, game::SFX_EXPLOSION_MEDIUM, 10, 13, 4, 2, 0, 0, 30, {6, 7, 8, 9}, 20},
        {32, 0.3, game::SFX_EXPLOSION_LARGE, 10, 13, 4, 1, 5, 10, 30, {8, 9, 10, 11, 12}, 28},
        {48, 0.2, game::SFX_EXPLOSION_LARGE, 11, 13, 4, 0, 4, 10, 30, {11, 12, 13, 14}, 34},
        {64, 1, game::SFX_EXPLOSION_LARGE, 18, 13, 4, 0, 18, 64, 30, {12, 13, 14}, 45},
    };
    const std::set<int> small_colours{game::kSprDebrisA, game::kSprDebrisB, game::kSprDebrisC};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "size " << c.size << " factor " << c.factor);
        fresh();
        ASSERT_TRUE(game::create_explosion(world(), c.size, 500, 400, c.factor));

        EXPECT_EQ(gs_.sound.sfx_playing[c.sfx], game::kSfxLockoutFrames);
        // One sound in total over the three ids, whichever was picked.
        EXPECT_EQ(sounds_playing(), 1);
        EXPECT_EQ(gs_.screenshake, c.shake);
        EXPECT_EQ(count(game::kExplosionPart), c.puffs);
        ASSERT_EQ(count(game::kExploder), 1);
        // No frame has run since the explosion was made, so expCount still holds the full number
        // of blasts to come.
        EXPECT_EQ(static_cast<game::Exploder*>(world().first(game::kExploder))->expCount, c.blasts);
        ASSERT_EQ(count(game::kThingEndAnimation, spr(game::kSprGlow)), 1);
        EXPECT_EQ(world().first(game::kThingEndAnimation)->image_index, c.glow_frame);
        EXPECT_EQ(count(game::kFragment, spr(game::kSprDebrisWhite)), c.white);
        // White and coloured pieces are of the same kind and differ by sprite, so the coloured
        // number is checked through the total.
        EXPECT_EQ(count(game::kFragment), c.white + c.coloured);
        EXPECT_EQ(count(game::kExplodeBigDebris), c.big);
        for (rt::Instance* f : world().all(game::kFragment)) {
            // Below size 24 the coloured pieces may show just the three small sprites; larger
            // sizes are not held to that set.
            if (f->sprite_index != spr(game::kSprDebrisWhite) && c.size < 24) {
                EXPECT_TRUE(small_colours.count(f->sprite_index)) << f->sprite_index;
            }
        }

        const std::vector<rt::Instance*> arms = world().all(game::kExplosionArm);
        // The number of arms is drawn too, so a range is checked here and the spacing below is
        // worked out from the number found.
        EXPECT_GE(arms.size(), 5u);
        EXPECT_LE(arms.size(), 7u);
        for (size_t i = 0; i < arms.size(); ++i) {
            const auto* a = static_cast<const game::ExplosionArm*>(arms[i]);
            EXPECT_TRUE(c.arm_steps.count(static_cast<int>(a->steps))) << a->steps;
            EXPECT_EQ(a->initdist, c.arm_initdist);
            const auto* first = static_cast<const game::ExplosionArm*>(arms[0]);
            // Arms share the circle evenly from a random start: with 6 arms, arm 2 stands 120
            // degrees on from arm 0. The remainder folds the difference into -180 to 180, so a
            // result just under 360 still counts as near 0.
            EXPECT_NEAR(std::remainder(a->ang - first->ang - i * 360.0 / arms.size(), 360), 0,
                        1e-9);
        }
        for (rt::Instance* p : world().all(game::kExplosionPart)) EXPECT_EQ(p->x, std::round(p->x));
    }
}

TEST_F(Explosions, AnUnknownSizeMakesNothing) {
    for (int size : {0, 12, 40, 100, -16}) {
        SCOPED_TRACE(::testing::Message() << "size " << size);
        fresh();
        reports_.clear();
        // A value other than the 0 that fresh leaves, so that a refused explosion clearing the
        // shake would show up.
        gs_.screenshake = 2;
        EXPECT_FALSE(game::create_explosion(world(), size, 500, 400, 1));
        EXPECT_TRUE(world().all_instances().empty());
        EXPECT_EQ(gs_.screenshake, 2);
        EXPECT_EQ(gs_.stage.temp_explode_sound_off, 0);
        EXPECT_EQ(sounds_playing(), 0);
        // A refusal is reported once, and the message must contain the size that was asked for.
        ASSERT_EQ(reports_.size(), 1u);
        EXPECT_NE(reports_[0].find(std::to_string(size)), std::string::npos) << reports_[0];
    }
}

TEST_F(Explosions, SoundAndShakeFollowTheStageLockouts) {
    struct Case {
        const char* name;
        double explode_sound_off;  // another explosion sounded this frame
        int explosion_lockout;     // frames left of the explosion lockout
        double screenshake_off;
        int sizes;  // explosions made at once
        int sounds;
        double shake;  // the shake before is 10
    };
    const Case cases[] = {
        {"plain", 0, 0, 0, 1, 1, 3},
        {"another sounded this frame", 1, 0, 0, 1, 0, 3},
        {"explosion lockout running", 0, 2, 0, 1, 0, 3},
        {"shake held off", 0, 0, 1, 1, 1, 10},
        {"two at once sound once, the last sets the shake", 0, 0, 0, 2, 1, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        gs_.stage.temp_explode_sound_off = c.explode_sound_off;
        gs_.sound.snd_explosion = c.explosion_lockout;
        gs_.stage.temp_screenshake_off = c.screenshake_off;
        // 10 differs from the 3 of size 16 and the 4 of size 32, so an untouched shake can be told
        // from one that was set. It also shows that a new explosion lowers a stronger shake.
        gs_.screenshake = 10;
        // The first explosion is size 16 and the second size 32. Both make their puffs, 9 + 10 =
        // 19, though the second stays silent and its shake of 4 replaces the 3.
        for (int i = 0; i < c.sizes; ++i)
            ASSERT_TRUE(game::create_explosion(world(), i == 0 ? 16 : 32, 500, 400, 0));
        EXPECT_EQ(sounds_playing(), c.sounds);
        EXPECT_EQ(gs_.screenshake, c.shake);
        EXPECT_EQ(count(game::kExplosionPart), c.sizes == 1 ? 9 : 19);  // both show in full
    }
}

TEST_F(Explosions, SmallBlastsCrowdTheCentreEverySecondFrame) {
    ASSERT_TRUE(game::create_explosion(world(), 8, 500, 400, 0));
    const rt::SpriteId blast = spr(game::kSprExplode12);
    for (int frame = 1; frame <= 11; ++frame) {
        h_->step();
        SCOPED_TRACE(::testing::Message() << "frame " << frame);
        // Integer division gives 1, 1, 2, 2 and so on: a new blast on each odd frame. The sixth
        // and last comes on frame 11, the frame the exploder goes. Earlier blasts are still
        // counted because the test sprites have 64 frames.
        EXPECT_EQ(count(game::kThingEndAnimation, blast), (frame + 1) / 2);
        EXPECT_EQ(count(game::kExploder), frame < 11 ? 1 : 0);
    }
    for (rt::Instance* b : world().all(game::kThingEndAnimation)) {
        if (b->sprite_index != blast) continue;
        EXPECT_LT(rt::point_distance(500, 400, b->x, b->y), 4);
        EXPECT_EQ(b->depth, 100);
    }
}

TEST_F(Explosions, BigDebrisChainsSpreadOutAndRestartByTheirDelay) {
    ASSERT_TRUE(game::create_explosion(world(), 24, 500, 400, 0));
    // Size 24 gives 30 pieces, read here in creation order as five chains of six: piece j of a
    // chain is at chain * 6 + j.
    const std::vector<rt::Instance*> pieces = world().all(game::kExplodeBigDebris);
    ASSERT_EQ(pieces.size(), 30u);
    for (int chain = 0; chain < 5; ++chain) {
        double last = 1e9;
        for (int j = 0; j < 6; ++j) {
            const auto* p = static_cast<const game::ExplodeBigDebris*>(pieces[chain * 6 + j]);
            const double d = rt::point_distance(500, 400, p->x, p->y);
            // Each piece lies nearer the centre than the one before it, and piece 5 lies exactly
            // on it. The large starting value lets piece 0 pass.
            EXPECT_LT(d, last) << "chain " << chain << " piece " << j;
            last = d;
            EXPECT_EQ(p->image_index, 2 * j);
            EXPECT_EQ(p->delay, (5 - j) / 2.0);
            EXPECT_NEAR(p->image_xscale, 1 - 0.1 * j, 1e-9);
        }
        EXPECT_EQ(last, 0);
        // Piece 0 was carried 5 times twice its velocity along the chain's heading.
        const rt::Instance* p0 = pieces[chain * 6];
        // The chains are 72 degrees apart starting from 24, so chain 2 heads for 168. The
        // tolerance allows 3 degrees either way.
        EXPECT_NEAR(rt::point_direction(500, 400, p0->x, p0->y), chain * 72 + 24, 3);
    }

    // A piece restarts once per whole or part of its delay, four frames a restart.
    struct Case {
        double delay;
        int life;  // frames, with a 12-frame animation at a frame a frame
    };
    // The life is the 12 frames plus 4 for each restart, with the delay rounded up: 2.5 gives 3
    // restarts and 12 + 12 = 24 frames, while 2 and 1.5 both give 2 restarts and 20.
    const Case cases[] = {{2.5, 24}, {2, 20}, {1.5, 20}, {0.5, 16}, {0, 12}};
    // The fixture's 64 frames would not give these lifetimes, so a copy cut to 12 is registered
    // again under the same id.
    rt::SpriteInfo s = *sprites_.get(spr(game::kSprBigDebris));
    s.frames.resize(12);
    sprites_.add(s);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "delay " << c.delay);
        fresh();
        auto* p = world().create_as<game::ExplodeBigDebris>(game::kExplodeBigDebris, 0, 0);
        p->sprite_index = s.id;
        p->delay = c.delay;
        // The handle is kept because the piece is destroyed during the steps below, after which p
        // must not be read.
        const rt::Handle id = p->id;
        h_->step(c.life - 1);
        EXPECT_TRUE(world().exists(id));
        h_->step();
        EXPECT_FALSE(world().exists(id));
    }
}

TEST_F(Explosions, AnArmJumpsOutCreepsAndLivesThreeFramesAStep) {
    for (double steps : {4.0, 9.0, 14.0}) {
        SCOPED_TRACE(::testing::Message() << steps << " steps");
        fresh();
        auto* a = world().create_as<game::ExplosionArm>(game::kExplosionArm, 100, 100);
        a->ox = a->oy = 100;
        a->ang = 90;
        a->initdist = 20;
        a->steps = steps;
        const rt::Handle id = a->id;
        h_->step();
        EXPECT_DOUBLE_EQ(a->maxdist, 20.5);
        // Angle 90 points up and y grows downward, so moving out means a smaller y.
        EXPECT_NEAR(a->y, 100 - 20.5, 1e-9);
        // With the first step this makes 3 * steps - 2 frames. For 4 steps that is 10 frames, a
        // reach of 20 + 5 = 25 and one step left; the arm is gone on frame 11.
        h_->step(static_cast<int>(3 * steps) - 3);
        ASSERT_TRUE(world().exists(id));
        EXPECT_EQ(a->steps, 1);
        EXPECT_DOUBLE_EQ(a->maxdist, 20 + 0.5 * (3 * steps - 2));
        h_->step();
        EXPECT_FALSE(world().exists(id));
    }
}

TEST_F(Explosions, PuffsSinkThenRiseAndEndWithTheirAnimation) {
    ASSERT_TRUE(game::create_explosion(world(), 8, 500, 400, 0));
    std::vector<rt::Handle> ids;
    for (rt::Instance* p : world().all(game::kExplosionPart)) {
        EXPECT_EQ(p->depth, 5);
        // Positive vspeed is downward, so each puff starts by sinking; thirty frames later the
        // sign must have turned.
        EXPECT_GE(p->vspeed(), 0.5);
        EXPECT_LT(p->vspeed(), 0.8);
        ids.push_back(p->id);
    }
    h_->step(30);
    for (rt::Instance* p : world().all(game::kExplosionPart)) {
        EXPECT_LT(p->vspeed(), 0);  // the pull has won
        EXPECT_NEAR(p->gravity, 0.045 - 0.03, 1e-9);
    }
    h_->step(kLongFrames);
    EXPECT_EQ(count(game::kExplosionPart), 0);
    EXPECT_EQ(count(game::kExploder), 0);
    EXPECT_EQ(count(game::kExplosionArm), 0);
}

TEST_F(Explosions, ABulletBurstsIntoASparkFragmentsAndItsExplosion) {
    struct Case {
        double aim, range;
        int expsz;
        int puffs;
    };
    // An explosion size of 0 or -1 means a burst without an explosion. Sizes 8 and 16 bring the
    // same 3 and 9 puffs as when create_explosion is called directly.
    const Case cases[] = {{0, 360, 0, 0}, {80, -160, 8, 3}, {10, 160, 16, 9}, {190, 160, -1, 0}};
    // The explosion makes fragments of the same kind, so the bullet's own four pieces are told
    // apart by these two sprites.
    const rt::SpriteId d1 = 7001, d2 = 7002;
    add_sprite(d1, "spr_bullet_debris_a");
    add_sprite(d2, "spr_bullet_debris_b");
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "aim " << c.aim << " range " << c.range);
        fresh();
        rt::Instance* bullet = world().create(kBullet, 300, 200);
        bullet->depth = 10;
        game::lazer_explode(*bullet, c.aim, c.range, d1, d2, c.expsz);
        EXPECT_EQ(count(game::kThingEndAnimation, spr(game::kSprBulletHit)), 1);
        int pieces = 0;
        for (rt::Instance* f : world().all(game::kFragment)) {
            if (f->sprite_index != d1 && f->sprite_index != d2) continue;
            ++pieces;
            // One less than the bullet's depth of 10.
            EXPECT_EQ(f->depth, 9);
            EXPECT_GE(f->alarm[0], 20);
            EXPECT_LE(f->alarm[0], 30);
            EXPECT_GE(f->speed(), 0.7);
            EXPECT_LT(f->speed(), 0.9);
            if (std::abs(c.range) < 360) {  // within the fan, on the range's side of aim
                // The signed angle from aim, which stays unambiguous because a range of 160 is
                // under half a turn. With aim 80 and range -160, a direction of 300 is 220 off,
                // folded to -140, and lies inside the fan.
                const double off = std::remainder(f->direction() - c.aim, 360);
                EXPECT_GE(off, std::min(0.0, c.range) - 1e-9);
                EXPECT_LE(off, std::max(0.0, c.range) + 1e-9);
            }
        }
        EXPECT_EQ(pieces, 4);
        EXPECT_EQ(count(game::kExplosionPart), c.puffs);
        EXPECT_EQ(sounds_playing(), c.puffs > 0 ? 1 : 0);
        if (c.expsz > 0) {  // debris factor 0.4
            // 18 * 0.4 is 7.2, rounded to 7.
            EXPECT_EQ(count(game::kFragment, spr(game::kSprDebrisWhite)), 7);
        }
    }
}

TEST_F(Explosions, BlackSmokeOnlyWithItsSwitchAndNeverASinglePiece) {
    const rt::SpriteId smoke = spr(game::kSprDebrisBlack);
    for (bool on : {false, true}) {
        gs_.sw.black_smoke = on;
        // The number of smoke pieces is drawn at random, so twenty seeds are tried. fresh does not
        // reseed, which is why each pass does.
        for (int seed = 1; seed <= 20; ++seed) {
            SCOPED_TRACE(::testing::Message() << "switch " << on << " seed " << seed);
            fresh();
            world().effects_random().reseed(seed);
            ASSERT_TRUE(game::create_explosion(world(), 64, 500, 400, 1));
            const int n = count(game::kFragment, smoke);
            if (!on) {
                EXPECT_EQ(n, 0);
                continue;
            }
            // Zero is allowed even with the switch on; a lone piece is not.
            EXPECT_NE(n, 1);
            EXPECT_LE(n, 13);
            for (rt::Instance* i : world().all(game::kFragment)) {
                if (i->sprite_index != smoke) continue;
                const auto* f = static_cast<const game::Fragment*>(i);
                EXPECT_EQ(f->degrade, 0.1);
                EXPECT_EQ(f->trail, game::kSprSmokeTrail);
            }
        }
    }
}

TEST_F(Explosions, ABossExplosionBurstsTwelveTimesOverThreeSeconds) {
    auto* b = world().create_as<game::BossExplode>(game::kBossExplode, 800, 600);
    const rt::Handle id = b->id;
    int bursts = 0, last_burst = 0;
    std::set<rt::Handle> seen;
    for (int frame = 1; frame <= 180; ++frame) {
        h_->step();
        // The boss explosion must last through frame 179 and be gone after frame 180, so the last
        // frame is left out here.
        if (frame < 180) {
            ASSERT_TRUE(world().exists(id)) << frame;
        }
        int made = 0;
        // An exploder lives for several frames and would be counted again on each. insert reports
        // true just the first time a handle is seen, so made holds the new ones of this frame.
        for (rt::Instance* e : world().all(game::kExploder)) made += seen.insert(e->id).second;
        if (made > 0) {
            EXPECT_EQ(made, 4) << frame;  // the centre and three on the ring
            ++bursts;
            last_burst = frame;
        }
    }
    EXPECT_FALSE(world().exists(id));
    EXPECT_EQ(bursts, 12);
    EXPECT_EQ(last_burst, 176);
}

}  // namespace
