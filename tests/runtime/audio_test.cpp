#include "runtime/audio.hpp"

#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "support/temp_dir.hpp"

namespace {

namespace fs = std::filesystem;

constexpr int kChannels = 32;              // mixing channels for ordinary sounds
constexpr double kBlipS = 0.1;             // length of the short test sound
constexpr double kMusicS = 0.5;            // length of the streamed test sound
constexpr double kFrameS = 1.0 / 60;       // one game frame
constexpr double kLengthTolerance = 1e-3;  // seconds
constexpr rt::SoundId kBlip = 1, kMusic = 2, kOtherMusic = 3;

// Appends the low `bytes` bytes of `v` (at most 8), least significant first.
void put(std::string& s, uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
}

// A 16-bit PCM WAV of `seconds` of a quiet 440 Hz sine; without `data` it lacks its data chunk.
std::string wav(double seconds, int rate, int outputs, bool data = true) {
    const int frames = static_cast<int>(std::lround(seconds * rate));
    std::string samples;
    for (int f = 0; f < frames; ++f)
        for (int o = 0; o < outputs; ++o)
            put(samples,
                static_cast<uint16_t>(std::lround(8000 * std::sin(f * 2 * M_PI * 440 / rate))), 2);
    std::string s = "RIFF";
    put(s, 36 + samples.size(), 4);
    s += "WAVEfmt ";
    put(s, 16, 4);
    put(s, 1, 2);
    put(s, outputs, 2);
    put(s, rate, 4);
    put(s, rate * outputs * 2, 4);
    put(s, outputs * 2, 2);
    put(s, 16, 2);
    if (data) {
        s += "data";
        put(s, samples.size(), 4);
        s += samples;
    }
    return s;
}

// One Ogg page holding one packet; the checksum is left 0, as only headers are read from it.
std::string ogg_page(int type, uint64_t granule, const std::string& packet) {
    std::string s = "OggS";
    s += '\0';
    s += static_cast<char>(type);
    put(s, granule, 8);
    put(s, 1, 4);  // stream serial
    put(s, 0, 4);  // page sequence
    put(s, 0, 4);  // checksum
    s += '\1';
    s += static_cast<char>(packet.size());
    return s + packet;
}

// Two seconds at 8 kHz by its headers: a Vorbis identification page and a last page.
std::string ogg_two_seconds() {
    std::string ident = "\1vorbis";
    put(ident, 0, 4);     // version
    put(ident, 1, 1);     // channels
    put(ident, 8000, 4);  // sample rate
    put(ident, 0, 4);     // maximum bit rate
    put(ident, 0, 4);     // nominal bit rate
    put(ident, 0, 4);     // minimum bit rate
    put(ident, 0xB8, 1);  // block sizes
    put(ident, 1, 1);     // framing
    return ogg_page(2, 0, ident) + ogg_page(4, 16000, "audio");
}

// The sound files, written afresh for each test into a temporary folder removed after it.
struct SoundFiles {
    SoundFiles();
    test::TempDir dir;
    std::string blip, music, cut_short, garbage, truncated, no_data, empty, missing, ogg;
};

SoundFiles::SoundFiles() {
    auto write = [&](const char* name, const std::string& bytes) {
        const fs::path p = dir.path() / name;
        std::ofstream(p, std::ios::binary) << bytes;
        return p.string();
    };
    blip = write("blip.wav", wav(kBlipS, 22050, 1));
    music = write("music.wav", wav(kMusicS, 44100, 2));
    // The data chunk promises the whole blip, the file ends halfway through it.
    const std::string whole = wav(kBlipS, 22050, 1);
    cut_short = write("cut_short.wav", whole.substr(0, 44 + (whole.size() - 44) / 2));
    garbage = write("garbage.wav", "this is not a sound file\n");
    truncated = write("truncated.wav", wav(kBlipS, 22050, 1).substr(0, 20));
    no_data = write("no_data.wav", wav(kBlipS, 22050, 1, false));
    empty = write("empty.wav", "");
    missing = (dir.path() / "missing.wav").string();
    ogg = write("two_seconds.ogg", ogg_two_seconds());
}

struct Backend {
    const char* name;
    bool device;
};
// Names the backend in test names and messages (by default its bytes, an address among them,
// which changes the tests' names from build to build).
void PrintTo(const Backend& b, std::ostream* os) {
    *os << b.name;
}

// Every behaviour here must be the same with SDL_mixer and with the silent backend.
class AudioBackends : public ::testing::TestWithParam<Backend> {
  protected:
    void SetUp() override {
        audio_ = GetParam().device ? rt::Audio::create(true) : rt::Audio::create_silent();
        if (GetParam().device && !audio_->has_device()) GTEST_SKIP() << "no sound device";
        ASSERT_TRUE(audio_->load(kBlip, files_.blip, false));
        ASSERT_TRUE(audio_->load(kMusic, files_.music, true));
        ASSERT_TRUE(audio_->load(kOtherMusic, files_.music, true));
    }
    const SoundFiles files_;
    std::unique_ptr<rt::Audio> audio_;
};

TEST_P(AudioBackends, LoadKnowsLengthsAndRejectsUnreadableFiles) {
    struct Case {
        std::string path;
        bool streamed, ok;
        double length;
    };
    const SoundFiles& f = files_;
    const Case cases[] = {
        {f.blip, false, true, kBlipS},
        {f.blip, true, true, kBlipS},
        {f.music, true, true, kMusicS},
        {f.music, false, true, kMusicS},
        {f.cut_short, false, true, kBlipS / 2},
        {f.cut_short, true, true, kBlipS / 2},
        {f.garbage, false, false, 0},
        {f.garbage, true, false, 0},
        {f.truncated, false, false, 0},
        {f.truncated, true, false, 0},
        {f.no_data, false, false, 0},
        {f.no_data, true, false, 0},
        {f.empty, false, false, 0},
        {f.missing, false, false, 0},
        {f.missing, true, false, 0},
    };
    rt::SoundId id = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path + (c.streamed ? " streamed" : ""));
        ::testing::internal::CaptureStderr();
        const bool ok = audio_->load(++id, c.path, c.streamed);
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(ok, c.ok);
        EXPECT_EQ(audio_->loaded(id), c.ok);
        EXPECT_NEAR(audio_->length(id), c.length, kLengthTolerance);
        if (!c.ok) {
            EXPECT_NE(err.find(c.path), std::string::npos) << err;
        }
    }
    // A failed load leaves the earlier registration of the id in place.
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(audio_->load(kBlip, f.garbage, false));
    ::testing::internal::GetCapturedStderr();
    EXPECT_NEAR(audio_->length(kBlip), kBlipS, kLengthTolerance);
    // A successful one replaces it and stops its sounds.
    const rt::SoundHandle h = audio_->play(kBlip, 0, true);
    EXPECT_TRUE(audio_->is_playing(h));
    EXPECT_TRUE(audio_->load(kBlip, f.music, false));
    EXPECT_NEAR(audio_->length(kBlip), kMusicS, kLengthTolerance);
    EXPECT_FALSE(audio_->is_playing(h));
    EXPECT_NE(audio_->play(kBlip, 0, true), rt::kNoSound);
}

TEST_P(AudioBackends, StopEndsOneSoundOrAllOfAResource) {
    const rt::SoundHandle a = audio_->play(kBlip, 5, true), b = audio_->play(kBlip, 5, true);
    const rt::SoundHandle m = audio_->play(kMusic, 1, true);
    for (const rt::SoundHandle h : {a, b, m}) {
        EXPECT_NE(h, rt::kNoSound);
        EXPECT_NE(h, 0);
        EXPECT_TRUE(audio_->is_playing(h));
    }
    EXPECT_NE(a, b);
    EXPECT_TRUE(audio_->resource_playing(kBlip));
    EXPECT_FALSE(audio_->resource_playing(kOtherMusic));

    audio_->stop(a);
    EXPECT_FALSE(audio_->is_playing(a));
    EXPECT_TRUE(audio_->is_playing(b));
    EXPECT_TRUE(audio_->resource_playing(kBlip));

    audio_->stop_resource(kBlip);
    EXPECT_FALSE(audio_->is_playing(b));
    EXPECT_FALSE(audio_->resource_playing(kBlip));
    EXPECT_TRUE(audio_->is_playing(m));

    audio_->stop_all();
    EXPECT_FALSE(audio_->is_playing(m));
    EXPECT_FALSE(audio_->resource_playing(kMusic));
}

TEST_P(AudioBackends, StaleHandleLeavesTheNextSoundOnItsChannelAlone) {
    const rt::SoundHandle old = audio_->play(kBlip, 5, true);
    audio_->stop(old);
    const rt::SoundHandle next = audio_->play(kBlip, 5, true);  // the only free channel reused
    ASSERT_NE(next, rt::kNoSound);
    EXPECT_NE(next, old);
    audio_->stop(old);
    audio_->set_gain(old, 0.2, 0);
    EXPECT_FALSE(audio_->is_playing(old));
    EXPECT_EQ(audio_->gain(old), 0);
    EXPECT_TRUE(audio_->is_playing(next));
    EXPECT_EQ(audio_->gain(next), 1);
}

TEST_P(AudioBackends, UnknownIdsAndHandlesAreHarmless) {
    const rt::SoundHandle playing = audio_->play(kBlip, 5, true);
    const rt::SoundHandle bogus[] = {rt::kNoSound,
                                     0,
                                     1,
                                     33,
                                     12345,
                                     -2,
                                     std::numeric_limits<int64_t>::max(),
                                     std::numeric_limits<int64_t>::min(),
                                     playing + 64};
    for (const rt::SoundHandle h : bogus) {
        SCOPED_TRACE(h);
        audio_->stop(h);
        audio_->set_gain(h, 0.5, 100);
        EXPECT_FALSE(audio_->is_playing(h));
        EXPECT_EQ(audio_->gain(h), 0);
    }
    for (const rt::SoundId id : {rt::kNone, 0, 99999}) {
        EXPECT_EQ(audio_->play(id, 5, false), rt::kNoSound);
        audio_->stop_resource(id);
        EXPECT_FALSE(audio_->loaded(id));
        EXPECT_FALSE(audio_->resource_playing(id));
        EXPECT_EQ(audio_->length(id), 0);
    }
    EXPECT_TRUE(audio_->is_playing(playing));
    EXPECT_EQ(audio_->gain(playing), 1);
}

TEST_P(AudioBackends, FullChannelsGoToTheLowestOldestSoundOfNoHigherPriority) {
    struct Case {
        const char* name;
        std::vector<int> busy;   // priorities of the sounds on the 32 channels, oldest first
        std::vector<int> next;   // priorities of the sounds started then
        std::vector<int> taken;  // index into `busy` of the sound each one replaces; -1: refused
    };
    const std::vector<int> flat(kChannels, 5);
    std::vector<int> mixed(kChannels, 5);
    mixed[10] = 3;
    mixed[20] = 3;
    mixed[25] = 1;
    const Case cases[] = {
        {"equal priorities take the oldest", flat, {5, 5}, {0, 1}},
        {"a lower priority is refused", flat, {4}, {-1}},
        {"lowest first, then oldest", mixed, {4, 4, 4}, {25, 10, 20}},
        {"a priority above its own is never taken", mixed, {2, 0}, {25, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        audio_->stop_all();
        std::vector<rt::SoundHandle> busy;
        for (const int p : c.busy) busy.push_back(audio_->play(kBlip, p, true));
        for (const rt::SoundHandle h : busy) ASSERT_NE(h, rt::kNoSound);
        std::vector<bool> expect_playing(busy.size(), true);
        for (size_t i = 0; i < c.next.size(); ++i) {
            const rt::SoundHandle h = audio_->play(kBlip, c.next[i], true);
            EXPECT_EQ(h != rt::kNoSound, c.taken[i] >= 0) << "start " << i;
            if (c.taken[i] >= 0) expect_playing[c.taken[i]] = false;
        }
        for (size_t i = 0; i < busy.size(); ++i)
            EXPECT_EQ(audio_->is_playing(busy[i]), expect_playing[i]) << "channel sound " << i;
    }
}

TEST_P(AudioBackends, StreamedSoundsPlayOneAtATimeBesideTheChannels) {
    for (int i = 0; i < kChannels; ++i) ASSERT_NE(audio_->play(kBlip, 10, true), rt::kNoSound);
    const rt::SoundHandle music = audio_->play(kMusic, 1, true);
    EXPECT_TRUE(audio_->is_playing(music));
    EXPECT_EQ(audio_->play(kOtherMusic, 0, true), rt::kNoSound);
    EXPECT_TRUE(audio_->is_playing(music));
    const rt::SoundHandle other = audio_->play(kOtherMusic, 1, true);
    EXPECT_TRUE(audio_->is_playing(other));
    EXPECT_FALSE(audio_->is_playing(music));
    EXPECT_TRUE(audio_->resource_playing(kBlip));
}

TEST_P(AudioBackends, GainMovesLinearlyToItsTarget) {
    struct Step {
        double gain;  // a new target, or NAN to only let time pass
        int fade_ms;
        double seconds;  // then advanced by
        double expect;
    };
    const Step steps[] = {
        {0.25, 0, 0, 0.25},     {0.75, 500, 0.25, 0.5}, {NAN, 0, 0.25, 0.75}, {NAN, 0, 1, 0.75},
        {0.25, 1000, 0.5, 0.5}, {1, 0, 0, 1},           {2, 0, 0, 1},         {-1, 0, 0, 0},
        {3, 100, 0.05, 0.5},    {NAN, 0, -1, 0.5},      {NAN, 0, 1, 1},
    };
    const rt::SoundHandle h = audio_->play(kBlip, 5, true);
    EXPECT_EQ(audio_->gain(h), 1);
    for (size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE(i);
        const Step& s = steps[i];
        if (!std::isnan(s.gain)) audio_->set_gain(h, s.gain, s.fade_ms);
        audio_->update(s.seconds);
        EXPECT_NEAR(audio_->gain(h), s.expect, 1e-9);
    }
}

const Backend kBackends[] = {{"silent", false}, {"device", true}};
INSTANTIATE_TEST_SUITE_P(Audio, AudioBackends, ::testing::ValuesIn(kBackends),
                         [](const auto& info) { return std::string(info.param.name); });

// The silent backend's clock makes sound lengths testable frame by frame.
TEST(AudioSilent, SoundLastsItsLength) {
    const SoundFiles files;
    struct Case {
        bool loop;
        int frames;
        bool playing;
    };
    const Case cases[] = {{false, 5, true}, {false, 6, false}, {true, 600, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "loop " << c.loop << ", frames " << c.frames);
        auto audio = rt::Audio::create_silent();
        ASSERT_TRUE(audio->load(kBlip, files.blip, false));
        const rt::SoundHandle h = audio->play(kBlip, 5, c.loop);
        for (int i = 0; i < c.frames; ++i) audio->update(kFrameS);
        EXPECT_EQ(audio->is_playing(h), c.playing);
        EXPECT_EQ(audio->resource_playing(kBlip), c.playing);
        if (c.playing) continue;
        // The finished sound's channel is free again, and its handle no longer reaches it.
        const rt::SoundHandle next = audio->play(kBlip, 5, false);
        audio->stop(h);
        EXPECT_TRUE(audio->is_playing(next));
    }
}

TEST(AudioSilent, PauseHoldsClocksAndFades) {
    const SoundFiles files;
    auto audio = rt::Audio::create_silent();
    ASSERT_TRUE(audio->load(kBlip, files.blip, false));
    const rt::SoundHandle h = audio->play(kBlip, 5, false);
    audio->set_gain(h, 0, 100);
    audio->pause_all(true);
    const rt::SoundHandle later = audio->play(kBlip, 5, false);
    audio->update(1);
    EXPECT_TRUE(audio->is_playing(h));
    EXPECT_TRUE(audio->is_playing(later));
    EXPECT_EQ(audio->gain(h), 1);
    audio->pause_all(false);
    audio->update(0.05);
    EXPECT_NEAR(audio->gain(h), 0.5, 1e-9);
    audio->update(0.05);
    EXPECT_FALSE(audio->is_playing(h));
    EXPECT_FALSE(audio->is_playing(later));
}

TEST(AudioSilent, OggLengthComesFromItsHeaders) {
    const SoundFiles files;
    auto audio = rt::Audio::create_silent();
    ASSERT_TRUE(audio->load(kMusic, files.ogg, true));
    EXPECT_NEAR(audio->length(kMusic), 2.0, kLengthTolerance);
}

TEST(AudioCreate, FallsBackToSilentWithoutASoundCard) {
    const SoundFiles files;
    const char* was = std::getenv("SDL_AUDIODRIVER");
    const std::string saved = was ? was : "";
    setenv("SDL_AUDIODRIVER", "no_such_sound_card", 1);
    ::testing::internal::CaptureStderr();
    auto audio = rt::Audio::create(true);
    ::testing::internal::GetCapturedStderr();
    if (was) {
        setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    } else {
        unsetenv("SDL_AUDIODRIVER");
    }
    ASSERT_NE(audio, nullptr);
    EXPECT_FALSE(audio->has_device());
    ASSERT_TRUE(audio->load(kBlip, files.blip, false));
    EXPECT_TRUE(audio->is_playing(audio->play(kBlip, 5, false)));
}

// The mixer's own volumes follow the sound's gain times the master gain.
TEST(AudioDevice, GainAndMasterGainSetTheMixerVolumes) {
    const SoundFiles files;
    auto audio = rt::Audio::create(true);
    if (!audio->has_device()) GTEST_SKIP() << "no sound device";
    ASSERT_TRUE(audio->load(kBlip, files.blip, false));
    ASSERT_TRUE(audio->load(kMusic, files.music, true));
    audio->set_master_gain(0.5);
    const rt::SoundHandle sound = audio->play(kBlip, 5, true);
    const rt::SoundHandle music = audio->play(kMusic, 1, true);
    int channel = -1;
    for (int c = 0; c < kChannels; ++c)
        if (Mix_Playing(c)) channel = c;
    ASSERT_GE(channel, 0);
    ASSERT_TRUE(Mix_PlayingMusic());
    EXPECT_EQ(Mix_Volume(channel, -1), MIX_MAX_VOLUME / 2);
    EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME / 2);
    audio->set_gain(sound, 0.5, 0);
    audio->set_gain(music, 0.25, 0);
    EXPECT_EQ(Mix_Volume(channel, -1), MIX_MAX_VOLUME / 4);
    EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME / 8);
    audio->set_gain(sound, 0, 1000);
    audio->update(0.5);
    EXPECT_EQ(Mix_Volume(channel, -1), MIX_MAX_VOLUME / 8);
    audio->set_master_gain(1);
    EXPECT_EQ(Mix_Volume(channel, -1), MIX_MAX_VOLUME / 4);
    audio->stop(music);
    EXPECT_FALSE(Mix_PlayingMusic());
}

}  // namespace
