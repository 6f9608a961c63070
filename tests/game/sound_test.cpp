/*
 * Checks the sound layer of the game, effects, voice lines and music, against a headless world
 * whose audio can be asked for gains and for which resources are playing. The fixture writes two
 * short silent WAV files, loads them under the resource numbers the game uses, and starts a room
 * holding the lockout controller. Tests then send requests through the game routines, run frames
 * to let the lockouts expire, and compare handles, gains and counters in the shared game state.
 * Effect lockouts, the explosion flag and the voice gap carry over between requests, so loops over
 * unrelated cases clear them first.
 */
#include "game/framework/sound.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "game/framework/state.hpp"
#include "game/kinds.hpp"
#include "runtime/headless.hpp"

namespace {

namespace fs = std::filesystem;

constexpr rt::KindId kSpeaker = 1;  // a test kind that speaks through the voice routines
constexpr rt::RoomId kRoomA = 1, kRoomB = 2;
// The loading loops in SetUp stop just short of these two numbers, so 0 to 62 and 64 to 68 are
// loaded. Moving either one changes what gets loaded as well as what is missing.
constexpr int kMissingSound = 69;  // the health pick-up sound is never loaded here
constexpr int kMissingTrack = 63;  // nor is the last stage track
constexpr double kGainTolerance = 1e-9;
constexpr double kLongTime = 10;  // seconds: every effect has finished by then

// Appends the low `bytes` bytes of v, lowest first, as WAV headers need whatever the byte order of
// the host. For example 8000 (0x1F40) in four bytes becomes 40 1F 00 00; higher bytes that do not
// fit are dropped.
void put(std::string& s, uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
}

// A mono 8 kHz 16-bit WAV of `seconds` of silence.
std::string wav(double seconds) {
    const int rate = 8000;
    // Rounded rather than truncated, so a product just under a whole number does not lose a frame:
    // 0.05 s gives 400 frames and 0.25 s gives 2000.
    const int frames = static_cast<int>(std::lround(seconds * rate));
    std::string s = "RIFF";
    // The RIFF size counts what follows this field: 4 bytes of "WAVE", 24 of the fmt chunk, 8 of
    // the data chunk's header, then two bytes per frame. The 0.05 s file has 836 here and 800 in
    // the data size below.
    put(s, 36 + frames * 2, 4);
    s += "WAVEfmt ";
    put(s, 16, 4);
    // Format 1 is plain PCM, and the next field is the one channel. The byte rate and the block
    // size further down follow from two bytes per frame, so they must change together with the
    // channel count or the sample width.
    put(s, 1, 2);
    put(s, 1, 2);
    put(s, rate, 4);
    put(s, rate * 2, 4);
    put(s, 2, 2);
    put(s, 16, 2);
    s += "data";
    put(s, frames * 2, 4);
    s += std::string(frames * 2, '\0');
    return s;
}

// Carries the two values the voice routines take from their caller: the voice set, and the handle
// of the speaker's last line, which the routines get by reference and overwrite. Each speaker
// needs its own handle, since a new line cuts the one stored there.
class Speaker : public rt::Instance {
  public:
    int voice = game::VOICE_SET_ENEMY;
    rt::SoundHandle voiceSnd = rt::kNoSound;
};

// Gives each test a fresh world, sound state and temporary directory. A failed ASSERT in SetUp
// skips the test body, but TearDown still runs, so it has to cope with h_ being null.
class Sound : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time from sharing, and
        // deleting, each other's files.
        dir_ = fs::temp_directory_path() / ("sound_test_" + std::to_string(getpid()));
        fs::create_directories(dir_);
        old_dir_ = fs::current_path();
        // The files are written and loaded by bare name, so the working directory must be the
        // temporary one before either happens. The old one is kept for TearDown.
        fs::current_path(dir_);
        std::ofstream("blip.wav", std::ios::binary) << wav(0.05);
        std::ofstream("track.wav", std::ios::binary) << wav(0.25);

        // Both registrations come before finalise, and the headless world is built only from the
        // finalised registry. The state is then bound to the world before a room starts, as the
        // rooms create sound controllers.
        game::register_sound_kinds(kinds_);
        kinds_.add<Speaker>(kSpeaker, "speaker", rt::kNone);
        std::string err;
        ASSERT_TRUE(kinds_.finalise(err)) << err;
        h_ = std::make_unique<rt::Headless>(kinds_, sprites_, 360, 202, false);
        game::bind_state(world(), gs_);
        game::init_voices(gs_.sound);
        game::voice_stage_init(gs_.sound);
        for (int id = 0; id < game::MUSIC_TITLE; ++id)
            ASSERT_TRUE(audio().load(id, "blip.wav", false));
        for (int id = game::MUSIC_TITLE; id < kMissingTrack; ++id)
            ASSERT_TRUE(audio().load(id, "track.wav", true));
        for (int id = 64; id < kMissingSound; ++id)
            ASSERT_TRUE(audio().load(id, "blip.wav", false));

        // Each room makes its lockout controller twice, as a doubled per-room set-up would.
        world().add_room_routine("every_room", [](rt::World& w) {
            w.create(game::kSfxControl, 0, 0);
            w.create(game::kSfxControl, 0, 0);
        });
        for (rt::RoomId id : {kRoomA, kRoomB}) {
            rt::RoomData room;
            room.id = id;
            room.name = "rm_" + std::to_string(id);
            room.creation = "every_room";
            world().add_room(room);
        }
        ASSERT_TRUE(world().start_room(kRoomA));
        // Volumes run from 0 to 5, and 5 is full: a level contributes level / 5 to the gain. Tests
        // that leave the options alone can therefore expect an id's bare factor.
        gs_.opt.opt_sfx = 5;
        gs_.opt.opt_music = 5;
        gs_.stage.play_x = 200;
        gs_.stage.play_y = 100;
    }
    void TearDown() override {
        // The world goes first, while the state and registries it was built on still exist. The
        // working directory is restored before its removal, and the error_code overload keeps a
        // failed clean-up from throwing.
        h_.reset();
        fs::current_path(old_dir_);
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    rt::World& world() { return h_->world(); }
    rt::Audio& audio() { return h_->world().audio(); }
    // Runs whole frames, with the stage control's per-frame sound work.
    void advance(int frames) {
        for (int i = 0; i < frames; ++i) {
            h_->step();
            // These run once per frame, after the world's own step. Tests count frames exactly, so
            // an extra call here or a missing one shifts each expected lockout and gap.
            game::sound_lockouts_step(gs_);
            game::voice_gap_step(gs_.sound);
        }
    }
    // Frees every lockout and stops every sound, as between unrelated requests.
    void fresh() {
        // Stopping the sounds matters as much as freeing the ids, because tests count the
        // resources playing and a leftover would be counted too. The voice gap is not set here;
        // the test that needs it open sets can_play_voice itself.
        audio().stop_all();
        game::sfx_control_init(gs_.sound);
        game::sound_lockouts_reset(gs_.sound);
        gs_.stage.temp_explode_sound_off = 0;
    }
    // dx and dy are offsets from the player's position, so they give the distance directly.
    // SFX_NO_SOUND as the mode means no distance fade, not silence: the sound plays at full gain
    // even 150 px away.
    rt::SoundHandle play(int id, int mode = game::SFX_NO_SOUND, double dx = 0, double dy = 0) {
        return game::play_sfx(world(), id, mode, gs_.stage.play_x + dx, gs_.stage.play_y + dy);
    }
    Speaker* speaker() { return world().create_as<Speaker>(kSpeaker, 0, 0); }

    fs::path dir_, old_dir_;
    rt::KindRegistry kinds_;
    rt::SpriteRegistry sprites_;
    game::GameState gs_;
    // Declared after the registries and the state, so it is also destroyed before them.
    std::unique_ptr<rt::Headless> h_;
};

// The expected gain is opt_sfx / 5 times a factor of the id. A footstep at volume 3 gives 0.6 *
// 0.2 = 0.12, a jump at volume 4 gives 0.8 * 0.3 = 0.24.
TEST_F(Sound, GainFollowsTheEffectsVolumeAndTheIdsFactorWithTheIdsOwnSounds) {
    struct Case {
        double opt_sfx;
        int id;
        std::vector<int> sounds;  // the resources the id may pick; empty: nothing is heard
        double gain;
        bool footsteps = true;
    };
    const Case cases[] = {
        {5, game::SFX_PLAYER_FIRE, {0, 1, 2}, 1.0}, {3, game::SFX_FOOTSTEP, {7, 8, 9, 10}, 0.12},
        {3, game::SFX_FOOTSTEP, {}, 0, false},      {3, game::SFX_MENU_MOVE, {42, 43, 44}, 0.36},
        {1, game::SFX_ENEMY_HIT, {66, 67}, 0.12},   {4, game::SFX_JUMP, {11}, 0.24},
        {5, game::SFX_ENEMY1_HIT, {64}, 1.0},       {0, game::SFX_PLAYER_FIRE, {}, 0},
        {5, game::SFX_TURRET_FIRE, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "id " << c.id << " at volume " << c.opt_sfx);
        fresh();
        gs_.opt.opt_sfx = c.opt_sfx;
        gs_.sw.footstep_sfx = c.footsteps;
        const rt::SoundHandle h = play(c.id);
        EXPECT_EQ(gs_.sound.sfx_playing[c.id], game::kSfxLockoutFrames);  // heard or not
        if (c.sounds.empty()) {
            EXPECT_EQ(h, rt::kNoSound);
            continue;
        }
        ASSERT_NE(h, rt::kNoSound);
        EXPECT_NEAR(audio().gain(h), c.gain, kGainTolerance);
        int playing = 0;
        // fresh() stopped everything else, so the sum counts this request alone. It is 0 if a
        // resource outside the list was picked and 2 or more if several started.
        for (int s : c.sounds) playing += audio().resource_playing(s);
        EXPECT_EQ(playing, 1);
    }
}

// The gains fit 1 - distance / 100, with the distance in a straight line: (-30, 40) is 50 px away
// and gives 0.5. From 100 px on no sound is started at all, rather than one with zero or negative
// gain.
TEST_F(Sound, DistanceFadeFallsToSilenceAtTheSoundDistance) {
    struct Case {
        double dx, dy;
        int mode;
        double gain;  // 0: nothing plays
    };
    const Case cases[] = {
        {0, 0, game::SFX_DISTANCE_FADE, 1.0},    {50, 0, game::SFX_DISTANCE_FADE, 0.5},
        {-30, 40, game::SFX_DISTANCE_FADE, 0.5}, {100, 0, game::SFX_DISTANCE_FADE, 0},
        {150, 0, game::SFX_DISTANCE_FADE, 0},    {150, 0, game::SFX_NO_SOUND, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "offset " << c.dx << "," << c.dy);
        fresh();
        const rt::SoundHandle h = play(game::SFX_CHECKPOINT, c.mode, c.dx, c.dy);
        if (c.gain == 0) {
            EXPECT_EQ(h, rt::kNoSound);
        } else {
            ASSERT_NE(h, rt::kNoSound);
            EXPECT_NEAR(audio().gain(h), c.gain, kGainTolerance);
        }
    }
}

TEST_F(Sound, AnIdSoundsAtMostOnceInFiveFramesEvenWhenTheFirstWasTooFarToHear) {
    for (double first_dx : {0.0, 150.0}) {
        SCOPED_TRACE(::testing::Message() << "first impact " << first_dx << " px away");
        fresh();
        const rt::SoundHandle first = play(game::SFX_IMPACT, game::SFX_DISTANCE_FADE, first_dx);
        EXPECT_EQ(first != rt::kNoSound, first_dx == 0);
        // The player's own impact, every frame after: silent while the id is locked.
        for (int frame = 0; frame < game::kSfxLockoutFrames; ++frame) {
            // Each refused request must leave the running lockout as it is. If a refusal started
            // it again, the request after the loop would still be silent.
            EXPECT_EQ(play(game::SFX_IMPACT, game::SFX_DISTANCE_FADE), rt::kNoSound)
                << "frame " << frame;
            advance(1);
        }
        EXPECT_NE(play(game::SFX_IMPACT, game::SFX_DISTANCE_FADE), rt::kNoSound);
        EXPECT_NE(play(game::SFX_PLAYER_FIRE), rt::kNoSound);  // other ids are not locked
    }
}

TEST_F(Sound, OnlyOneExplosionSoundsPerFrameAndNoneWithinThreeFrames) {
    struct Step {
        int frames_before;  // frames run before the request
        int id;
        bool silenced;    // the caller asks for a silent explosion first
        double gain;      // 0: nothing plays
        bool temp_after;  // the frame's explosion flag after the request
    };
    // Explosions of sizes 16, 24 and 64 in one frame; then, once every id is free again, more
    // explosions as the 3-frame lockout runs out.
    const Step steps[] = {
        {0, game::SFX_EXPLOSION_SMALL, false, 0.7, true},
        {0, game::SFX_EXPLOSION_MEDIUM, false, 0, true},
        {0, game::SFX_EXPLOSION_LARGE, false, 0, true},
        {game::kSfxLockoutFrames, game::SFX_EXPLOSION_SMALL, false, 0.7, true},
        {2, game::SFX_EXPLOSION_MEDIUM, false, 0, true},
        {1, game::SFX_EXPLOSION_LARGE, false, 1.0, true},
        {3, game::SFX_EXPLOSION_SMALL, true, 0, true},
        {1, game::SFX_EXPLOSION_MEDIUM, false, 0, true},  // the silent one started the lockout
        {2, game::SFX_EXPLOSION_LARGE, false, 1.0, true},
        {1, game::SFX_ENEMY1_HIT, false, 1.0, false},
    };
    fresh();
    int n = 0;
    // With a five-frame id lockout, the requests after the first three fall on frames 5, 7, 8, 11,
    // 12, 14 and 15. Requests for the same size are at least five frames apart, so from the fourth
    // on only the lockout shared by the explosions can silence one: frame 7 is two frames after
    // the sound at 5, frame 8 is three.
    for (const Step& s : steps) {
        SCOPED_TRACE(::testing::Message() << "request " << n++);
        advance(s.frames_before);
        // Set after the frames have run and right before the request, so the explosion finds the
        // flag already up.
        if (s.silenced) gs_.stage.temp_explode_sound_off = 1;
        const rt::SoundHandle h = play(s.id);
        if (s.gain == 0) {
            EXPECT_EQ(h, rt::kNoSound);
        } else {
            ASSERT_NE(h, rt::kNoSound);
            EXPECT_NEAR(audio().gain(h), s.gain, kGainTolerance);
        }
        EXPECT_EQ(gs_.stage.temp_explode_sound_off, s.temp_after ? 1 : 0);
    }
}

TEST_F(Sound, VoiceLinesKeepAThirtyFrameGapAcrossEverySpeaker) {
    Speaker* a = speaker();
    Speaker* b = speaker();
    game::play_voice_alert(*a, a->voice, a->voiceSnd);
    ASSERT_NE(a->voiceSnd, rt::kNoSound);
    EXPECT_TRUE(audio().resource_playing(27));
    // The speaker stands at (0, 0), about 224 px from the player and far past the fade distance,
    // yet 0.6 is expected: voice lines do not fade.
    EXPECT_NEAR(audio().gain(a->voiceSnd), 0.6, kGainTolerance);
    advance(10);
    game::play_voice_alert(*b, b->voice, b->voiceSnd);
    EXPECT_EQ(b->voiceSnd, rt::kNoSound);  // dropped, not queued
    // 10 + 19 puts this request on frame 29, the last one inside the gap, and one more frame opens
    // it. The two refused lines must not extend the gap, or the line on frame 30 would be dropped.
    advance(19);
    game::play_voice_hit(*b, b->voice, b->voiceSnd);
    EXPECT_EQ(b->voiceSnd, rt::kNoSound);
    advance(1);
    game::play_voice_hit(*b, b->voice, b->voiceSnd);
    ASSERT_NE(b->voiceSnd, rt::kNoSound);
    EXPECT_TRUE(audio().resource_playing(28) || audio().resource_playing(29));
    // The line is only a 0.05 s blip but must still count as playing after 30 frames. This relies
    // on frames not moving sound time on; audio().update does that where a test wants sounds to
    // finish.
    EXPECT_TRUE(audio().is_playing(a->voiceSnd));  // another speaker's line is left alone
}

TEST_F(Sound, ASpeakersNewLineCutsItsOwnLastOneAndSetsPickTheirLines) {
    struct Case {
        int voice;
        void (*line)(rt::Instance&, int, rt::SoundHandle&);
        std::vector<int> sounds;  // empty: the speaker never speaks
    };
    const Case cases[] = {
        {game::VOICE_SET_ENEMY, game::play_voice_dead, {30, 31, 32}},
        {game::VOICE_SET_CREATURE, game::play_voice_alert, {23}},
        {game::VOICE_SET_CREATURE, game::play_voice_hit, {24, 25}},
        {game::VOICE_SET_CREATURE, game::play_voice_dead, {26}},
        {-1, game::play_voice_dead, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "voice set " << c.voice << ", first line "
                                          << (c.sounds.empty() ? -1 : c.sounds[0]));
        fresh();
        gs_.sound.can_play_voice = 0;
        Speaker* s = speaker();
        s->voice = c.voice;
        rt::SoundHandle last = rt::kNoSound;
        // Several rounds, because a set may offer more than one resource. The count of one also
        // catches an earlier line left playing under a different resource.
        for (int line = 0; line < 4; ++line) {
            c.line(*s, s->voice, s->voiceSnd);
            if (c.sounds.empty()) {
                EXPECT_EQ(s->voiceSnd, rt::kNoSound);
                EXPECT_EQ(gs_.sound.can_play_voice, 0);  // no gap for the others either
                continue;
            }
            ASSERT_NE(s->voiceSnd, rt::kNoSound);
            EXPECT_FALSE(audio().is_playing(last));
            int playing = 0;
            for (int snd : c.sounds) playing += audio().resource_playing(snd);
            EXPECT_EQ(playing, 1);
            last = s->voiceSnd;
            // Waits out the whole gap so that the next round is refused for no other reason and
            // the cut of the speaker's own line is what gets tested.
            advance(gs_.sound.can_play_voice_max);
        }
    }
}

TEST_F(Sound, HandlesOfFinishedSoundsNeverStopALaterSound) {
    Speaker* s = speaker();
    const rt::SoundHandle aim = play(game::SFX_ENEMY1_AIM);
    game::play_voice_alert(*s, s->voice, s->voiceSnd);
    ASSERT_NE(aim, rt::kNoSound);
    // Ends both sounds by time rather than by a stop call, which leaves aim and the speaker's
    // handle stale but still held.
    audio().update(kLongTime);
    ASSERT_FALSE(audio().is_playing(aim));
    advance(gs_.sound.can_play_voice_max);
    // The later sounds take the channels the finished ones left.
    const rt::SoundHandle shot = play(game::SFX_PLAYER_FIRE);
    const rt::SoundHandle hit = play(game::SFX_PLAYER_HIT);
    game::end_sfx(world(), aim);
    game::end_sfx(world(), rt::kNoSound);
    game::play_voice_alert(*s, s->voice, s->voiceSnd);  // cuts its finished last line
    EXPECT_TRUE(audio().is_playing(shot));
    EXPECT_TRUE(audio().is_playing(hit));
    EXPECT_TRUE(audio().is_playing(s->voiceSnd));
}

TEST_F(Sound, MissingResourcesAndIdsWithoutSoundPlayNothingButLockTheirId) {
    struct Case {
        int id, mode;
        bool locks;
    };
    const Case cases[] = {
        {game::SFX_HEALTH_PICKUP, game::SFX_NO_SOUND, true},
        {game::SFX_VOICE, kMissingSound, true},
        {game::SFX_VOICE, game::SFX_NO_SOUND, true},
        {game::SFX_BATCH_FIRE, game::SFX_NO_SOUND, true},
        {12, game::SFX_DISTANCE_FADE, true},
        {-3, game::SFX_NO_SOUND, false},
        {game::kSfxIds, game::SFX_NO_SOUND, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "id " << c.id << " mode " << c.mode);
        fresh();
        EXPECT_EQ(play(c.id, c.mode), rt::kNoSound);
        // The last two ids lie below and past the range of sfx_playing, so reading their entry
        // would be out of bounds. For them only the missing handle is checked.
        if (c.locks) {
            EXPECT_EQ(gs_.sound.sfx_playing[c.id], game::kSfxLockoutFrames);
        }
    }
}

TEST_F(Sound, MusicLoopsGoesOnWhenRestartedAndSurvivesRoomChanges) {
    gs_.opt.opt_music = 4;
    game::start_music(world(), game::MUSIC_STAGE_A);
    const rt::SoundHandle first = gs_.sound.music_playing;
    ASSERT_NE(first, rt::kNoSound);
    EXPECT_NEAR(audio().gain(first), 0.8, kGainTolerance);
    audio().update(kLongTime);  // far past the track's length: it loops
    EXPECT_TRUE(audio().is_playing(first));

    // Asking for the track already playing, or for -1, must keep the same handle. A new handle
    // would mean the music had started over.
    game::start_music(world(), game::MUSIC_STAGE_A);
    game::start_music(world(), -1);
    EXPECT_EQ(gs_.sound.music_playing, first);
    EXPECT_TRUE(audio().is_playing(first));

    ASSERT_TRUE(world().start_room(kRoomB));
    advance(3);
    game::start_music(world(), game::MUSIC_STAGE_A);  // the next stage has the same music
    EXPECT_EQ(gs_.sound.music_playing, first);
    EXPECT_TRUE(audio().is_playing(first));

    game::start_music(world(), game::MUSIC_BOSS);
    EXPECT_FALSE(audio().is_playing(first));
    EXPECT_FALSE(audio().resource_playing(game::MUSIC_STAGE_A));
    EXPECT_TRUE(audio().is_playing(gs_.sound.music_playing));
    EXPECT_TRUE(audio().resource_playing(game::MUSIC_BOSS));

    // The old track stops even though the new one cannot start, and the stored handle is cleared
    // rather than left pointing at the stopped track.
    game::start_music(world(), kMissingTrack);
    EXPECT_EQ(gs_.sound.music_playing, rt::kNoSound);
    EXPECT_FALSE(audio().resource_playing(game::MUSIC_BOSS));
    game::music_set_vol(world());  // nothing plays: nothing to do
}

TEST_F(Sound, MusicVolumeFollowsTheOptionAtOnce) {
    game::start_music(world(), game::MUSIC_TITLE);
    // Zero sits in the middle on purpose: the track must keep playing silently, so that raising
    // the option to 5 brings it back to 1.0 without another start_music.
    for (double level : {2.0, 0.0, 5.0}) {
        gs_.opt.opt_music = level;
        game::music_set_vol(world());
        EXPECT_NEAR(audio().gain(gs_.sound.music_playing), level / 5, kGainTolerance);
    }
}

TEST_F(Sound, EachRoomHasOneLockoutControllerThatFreesAndCountsTheLockouts) {
    EXPECT_EQ(world().count(game::kSfxControl), 1);
    play(game::SFX_IMPACT);
    advance(1);
    EXPECT_EQ(gs_.sound.sfx_playing[game::SFX_IMPACT], game::kSfxLockoutFrames - 1);

    // A controller made while the room's own is deactivated (paused) also gives way.
    world().deactivate_all();
    world().create(game::kSfxControl, 0, 0);
    world().activate_all();
    EXPECT_EQ(world().count(game::kSfxControl), 1);
    // The surplus controller must also leave the counters alone. Had it cleared them before giving
    // way, the locked id would be free here.
    EXPECT_EQ(gs_.sound.sfx_playing[game::SFX_IMPACT], game::kSfxLockoutFrames - 1);

    ASSERT_TRUE(world().start_room(kRoomB));
    EXPECT_EQ(world().count(game::kSfxControl), 1);
    // Starting a room frees the ids, unlike the music, which plays on across the change.
    EXPECT_EQ(gs_.sound.sfx_playing[game::SFX_IMPACT], 0);
    play(game::SFX_IMPACT);
    advance(2);
    // Two frames take off exactly two. A second controller still counting in this room would take
    // off more.
    EXPECT_EQ(gs_.sound.sfx_playing[game::SFX_IMPACT], game::kSfxLockoutFrames - 2);
}

}  // namespace
