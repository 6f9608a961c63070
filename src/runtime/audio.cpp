#include "runtime/audio.hpp"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <unordered_map>
#include <vector>

namespace rt {

namespace {

constexpr int kChannels = 32;                    // mixing channels shared by ordinary sounds
constexpr int kStreamSlot = kChannels;           // the single slot of streamed resources
constexpr int kSlots = kChannels + 1;            // channels plus the stream slot
constexpr int kSlotBits = 6;                     // a handle is (generation << kSlotBits) | slot
constexpr int kMixRateHz = 44100;                // device sample rate
constexpr int kMixOutputs = 2;                   // stereo
constexpr int kMixBufferFrames = 1024;           // device buffer, about 23 ms at 44.1 kHz
constexpr double kClockSlackS = 1e-6;            // a sound this close to its end has finished
constexpr std::streamoff kOggTailBytes = 65536;  // the last Ogg page starts within this tail
constexpr size_t kOggHeadBytes = 4096;           // the first Ogg page fits in this head
static_assert(kSlots <= (1 << kSlotBits));

uint32_t le16(const unsigned char* p) {
    return p[0] | (p[1] << 8);
}
uint32_t le32(const unsigned char* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
uint64_t le64(const unsigned char* p) {
    return le32(p) | (static_cast<uint64_t>(le32(p + 4)) << 32);
}

// Length of a RIFF WAVE file from its fmt and data chunks; data cut short by the end of the
// file counts only as far as it goes.
bool wav_length(std::ifstream& in, std::streamoff size, double& seconds, std::string& error) {
    in.seekg(12);
    unsigned char fmt[16] = {};
    bool have_fmt = false;
    std::streamoff data_bytes = -1;
    unsigned char head[8];
    while (in.read(reinterpret_cast<char*>(head), 8)) {
        const std::streamoff body = in.tellg(), chunk = le32(head + 4);
        if (std::memcmp(head, "fmt ", 4) == 0 && chunk >= 16) {
            have_fmt = static_cast<bool>(in.read(reinterpret_cast<char*>(fmt), 16));
        } else if (std::memcmp(head, "data", 4) == 0) {
            data_bytes = std::min(chunk, size - body);
        }
        if (have_fmt && data_bytes >= 0) break;
        in.seekg(body + chunk + (chunk & 1));  // chunks are padded to an even size
    }
    if (!have_fmt) return error = "no format chunk", false;
    if (data_bytes < 0) return error = "no data chunk", false;
    const uint32_t tag = le16(fmt), outputs = le16(fmt + 2), rate = le32(fmt + 4);
    const uint32_t byte_rate = le32(fmt + 8), block = le16(fmt + 12);
    if (outputs == 0 || rate == 0 || block == 0) return error = "bad format chunk", false;
    const bool pcm = tag == 1 || tag == 3 || tag == 0xFFFE;  // integer, float, extensible
    if (pcm) {
        seconds = static_cast<double>(data_bytes / block) / rate;
    } else if (byte_rate > 0) {
        seconds = static_cast<double>(data_bytes) / byte_rate;
    } else {
        return error = "bad format chunk", false;
    }
    return true;
}

// Length of an Ogg Vorbis file: the granule position of its last page over the sample rate of
// its identification header.
bool ogg_length(std::ifstream& in, std::streamoff size, double& seconds, std::string& error) {
    std::vector<unsigned char> buf(kOggHeadBytes);
    in.seekg(0);
    in.read(reinterpret_cast<char*>(buf.data()), static_cast<std::streamsize>(buf.size()));
    const size_t got = static_cast<size_t>(in.gcount());
    const size_t packet = got > 27 ? 27 + buf[26] : got;  // after the segment table
    if (packet + 16 > got || buf[packet] != 1 || std::memcmp(&buf[packet + 1], "vorbis", 6) != 0)
        return error = "not an Ogg Vorbis stream", false;
    const uint32_t rate = le32(&buf[packet + 12]);
    if (rate == 0) return error = "bad Vorbis header", false;

    const std::streamoff from = std::max<std::streamoff>(0, size - kOggTailBytes);
    buf.assign(static_cast<size_t>(size - from), 0);
    in.clear();
    in.seekg(from);
    in.read(reinterpret_cast<char*>(buf.data()), static_cast<std::streamsize>(buf.size()));
    for (size_t i = buf.size() >= 14 ? buf.size() - 13 : 0; i-- > 0;) {
        if (std::memcmp(&buf[i], "OggS", 4) != 0) continue;
        const uint64_t granule = le64(&buf[i + 6]);
        if (granule == ~uint64_t{0}) continue;  // a page where no packet ends
        seconds = static_cast<double>(granule) / rate;
        return true;
    }
    return error = "no final Ogg page", false;
}

// Reads the length of a WAV or Ogg Vorbis file from its headers; false (with `error`) when the
// file cannot be read or is neither.
bool read_length(const std::string& path, double& seconds, std::string& error) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return error = "cannot open the file", false;
    const std::streamoff size = in.tellg();
    unsigned char magic[12] = {};
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(magic), 12)) return error = "file too short", false;
    if (std::memcmp(magic, "RIFF", 4) == 0 && std::memcmp(magic + 8, "WAVE", 4) == 0)
        return wav_length(in, size, seconds, error);
    if (std::memcmp(magic, "OggS", 4) == 0) return ogg_length(in, size, seconds, error);
    return error = "neither a WAV nor an Ogg file", false;
}

struct Resource {
    double length = 0;
    bool streamed = false;
    Mix_Chunk* chunk = nullptr;  // device backend, ordinary sounds
    Mix_Music* music = nullptr;  // device backend, streamed sounds
};

struct Slot {
    bool active = false;
    SoundId id = kNone;
    int priority = 0;
    bool loop = false;
    int64_t generation = 0;  // also the start order: higher is newer
    double elapsed = 0;      // seconds played
    double gain = 1, target = 1;
    double rate = 0;  // gain change per second while fading
};

// The bookkeeping both backends share; the hooks at the end talk to the device.
class Mixer : public Audio {
  public:
    bool load(SoundId id, const std::string& path, bool streamed) override {
        Resource r;
        r.streamed = streamed;
        std::string error;
        if (!open(path, streamed, r, error)) {
            std::fprintf(stderr, "audio: cannot load sound %d from '%s': %s\n", id, path.c_str(),
                         error.c_str());
            return false;
        }
        auto it = resources_.find(id);
        if (it != resources_.end()) {
            stop_resource(id);
            close(it->second);
            it->second = r;
        } else {
            resources_.emplace(id, r);
        }
        return true;
    }

    bool loaded(SoundId id) const override { return resources_.count(id) != 0; }

    double length(SoundId id) const override {
        auto it = resources_.find(id);
        return it == resources_.end() ? 0 : it->second.length;
    }

    SoundHandle play(SoundId id, int priority, bool loop) override {
        auto it = resources_.find(id);
        if (it == resources_.end()) return kNoSound;
        reap();
        const Resource& r = it->second;
        const int first = r.streamed ? kStreamSlot : 0, end = r.streamed ? kSlots : kChannels;
        int pick = -1;
        for (int i = first; i < end && pick < 0; ++i)
            if (!slots_[i].active) pick = i;
        if (pick < 0) {
            int victim = first;
            for (int i = first; i < end; ++i) {
                const Slot &s = slots_[i], &v = slots_[victim];
                if (s.priority < v.priority ||
                    (s.priority == v.priority && s.generation < v.generation))
                    victim = i;
            }
            if (slots_[victim].priority > priority) return kNoSound;
            stop_slot(victim);
            pick = victim;
        }
        set_volume(pick, master_);
        if (!start(pick, r, loop, paused_)) return kNoSound;
        Slot& s = slots_[pick];
        s = Slot{};
        s.active = true;
        s.id = id;
        s.priority = priority;
        s.loop = loop;
        s.generation = next_generation_++;
        return (s.generation << kSlotBits) | pick;
    }

    void stop(SoundHandle h) override {
        const int i = find(h);
        if (i >= 0) stop_slot(i);
    }

    void stop_resource(SoundId id) override {
        for (int i = 0; i < kSlots; ++i)
            if (slots_[i].active && slots_[i].id == id) stop_slot(i);
    }

    void stop_all() override {
        for (int i = 0; i < kSlots; ++i)
            if (slots_[i].active) stop_slot(i);
    }

    bool is_playing(SoundHandle h) const override { return find(h) >= 0; }

    bool resource_playing(SoundId id) const override {
        for (int i = 0; i < kSlots; ++i)
            if (live(i) && slots_[i].id == id) return true;
        return false;
    }

    void set_gain(SoundHandle h, double gain, int fade_ms) override {
        const int i = find(h);
        if (i < 0) return;
        Slot& s = slots_[i];
        s.target = std::isnan(gain) ? 0 : std::clamp(gain, 0.0, 1.0);
        s.rate = fade_ms > 0 ? std::abs(s.target - s.gain) * 1000.0 / fade_ms : 0;
        if (s.rate == 0) {
            s.gain = s.target;
            set_volume(i, s.gain * master_);
        }
    }

    double gain(SoundHandle h) const override {
        const int i = find(h);
        return i < 0 ? 0 : slots_[i].gain;
    }

    void set_master_gain(double gain) override {
        master_ = std::isnan(gain) ? 0 : std::clamp(gain, 0.0, 1.0);
        for (int i = 0; i < kSlots; ++i)
            if (slots_[i].active) set_volume(i, slots_[i].gain * master_);
    }

    void update(double seconds) override {
        if (!(seconds > 0) || paused_) return;
        for (int i = 0; i < kSlots; ++i) {
            Slot& s = slots_[i];
            if (!s.active) continue;
            s.elapsed += seconds;
            if (s.gain != s.target) {
                const double step = s.rate * seconds;
                s.gain = std::abs(s.target - s.gain) <= step
                             ? s.target
                             : s.gain + (s.target > s.gain ? step : -step);
                set_volume(i, s.gain * master_);
            }
        }
        reap();
    }

    void pause_all(bool paused) override {
        if (paused == paused_) return;
        paused_ = paused;
        pause_device(paused);
    }

  protected:
    // Reads the file into `r` (its length and any device data); false with `error` on failure.
    virtual bool open(const std::string& path, bool streamed, Resource& r, std::string& error) = 0;
    virtual void close(Resource&) {}
    // Starts `r` in `slot` (paused if `paused`); false when the device refuses.
    virtual bool start(int slot, const Resource& r, bool loop, bool paused) = 0;
    virtual void halt(int) {}
    // Device volume of a slot, 0 to 1.
    virtual void set_volume(int, double) {}
    // True once the sound in an active slot has come to its end.
    virtual bool ended(int slot, const Slot& s, const Resource& r) const = 0;
    virtual void pause_device(bool) {}

    // Stops every sound and closes every resource; the device backend calls this before it
    // closes the device.
    void release_all() {
        stop_all();
        for (auto& [id, r] : resources_) close(r);
        resources_.clear();
    }

  private:
    bool live(int i) const {
        const Slot& s = slots_[i];
        if (!s.active) return false;
        auto it = resources_.find(s.id);
        return it != resources_.end() && !ended(i, s, it->second);
    }

    // Slot of a handle whose sound still plays, or -1.
    int find(SoundHandle h) const {
        if (h <= 0) return -1;
        const int i = static_cast<int>(h & ((1 << kSlotBits) - 1));
        if (i >= kSlots || slots_[i].generation != (h >> kSlotBits)) return -1;
        return live(i) ? i : -1;
    }

    void stop_slot(int i) {
        halt(i);
        slots_[i].active = false;
    }

    // Frees the slots whose sounds have ended.
    void reap() {
        for (int i = 0; i < kSlots; ++i)
            if (slots_[i].active && !live(i)) slots_[i].active = false;
    }

    std::unordered_map<SoundId, Resource> resources_;
    std::array<Slot, kSlots> slots_{};
    int64_t next_generation_ = 1;
    double master_ = 1;
    bool paused_ = false;
};

// Plays nothing; a sound lasts its length on the clock that `update` advances.
class SilentMixer final : public Mixer {
  public:
    bool has_device() const override { return false; }

  protected:
    bool open(const std::string& path, bool, Resource& r, std::string& error) override {
        return read_length(path, r.length, error);
    }
    bool start(int, const Resource&, bool, bool) override { return true; }
    bool ended(int, const Slot& s, const Resource& r) const override {
        return !s.loop && s.elapsed >= r.length - kClockSlackS;
    }
};

bool g_device_open = false;  // SDL_mixer's channels belong to one backend at a time

// SDL_mixer: chunks on mixing channels 0-31, streamed resources as its music stream.
class DeviceMixer final : public Mixer {
  public:
    // Opens the default audio device; null (with a message) when there is none.
    static std::unique_ptr<Audio> open_device() {
        if (g_device_open) {
            std::fprintf(stderr, "audio: the sound device is already in use; sound is off\n");
            return nullptr;
        }
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            std::fprintf(stderr, "audio: no sound device (%s); sound is off\n", SDL_GetError());
            return nullptr;
        }
        if (Mix_OpenAudio(kMixRateHz, MIX_DEFAULT_FORMAT, kMixOutputs, kMixBufferFrames) != 0) {
            std::fprintf(stderr, "audio: cannot open the sound device (%s); sound is off\n",
                         Mix_GetError());
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return nullptr;
        }
        if (Mix_AllocateChannels(kChannels) != kChannels) {
            std::fprintf(stderr, "audio: cannot allocate %d mixing channels; sound is off\n",
                         kChannels);
            Mix_CloseAudio();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return nullptr;
        }
        int rate = 0, outputs = 0;
        Uint16 format = 0;
        Mix_QuerySpec(&rate, &format, &outputs);
        g_device_open = true;
        return std::unique_ptr<Audio>(
            new DeviceMixer(rate * outputs * static_cast<int>(SDL_AUDIO_BITSIZE(format) / 8)));
    }

    ~DeviceMixer() override {
        release_all();
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        g_device_open = false;
    }

    bool has_device() const override { return true; }

  protected:
    bool open(const std::string& path, bool streamed, Resource& r, std::string& error) override {
        if (!read_length(path, r.length, error)) return false;
        if (streamed) {
            r.music = Mix_LoadMUS(path.c_str());
            if (!r.music) return error = Mix_GetError(), false;  // keeps the header's length
        } else {
            r.chunk = Mix_LoadWAV(path.c_str());
            if (!r.chunk) return error = Mix_GetError(), false;
            if (bytes_per_second_ > 0)
                r.length = static_cast<double>(r.chunk->alen) / bytes_per_second_;
        }
        return true;
    }

    void close(Resource& r) override {
        if (r.chunk) Mix_FreeChunk(r.chunk);
        if (r.music) Mix_FreeMusic(r.music);
        r.chunk = nullptr;
        r.music = nullptr;
    }

    bool start(int slot, const Resource& r, bool loop, bool paused) override {
        if (slot == kStreamSlot) {
            if (Mix_PlayMusic(r.music, loop ? -1 : 1) != 0) return refused();
            if (paused) Mix_PauseMusic();
        } else {
            if (Mix_PlayChannel(slot, r.chunk, loop ? -1 : 0) != slot) return refused();
            if (paused) Mix_Pause(slot);
        }
        return true;
    }

    void halt(int slot) override {
        if (slot == kStreamSlot) {
            Mix_HaltMusic();
        } else {
            Mix_HaltChannel(slot);
        }
    }

    void set_volume(int slot, double v) override {
        const int volume = static_cast<int>(std::lround(v * MIX_MAX_VOLUME));
        if (slot == kStreamSlot) {
            Mix_VolumeMusic(volume);
        } else {
            Mix_Volume(slot, volume);
        }
    }

    bool ended(int slot, const Slot&, const Resource&) const override {
        return slot == kStreamSlot ? !Mix_PlayingMusic() : !Mix_Playing(slot);
    }

    void pause_device(bool paused) override {
        if (paused) {
            Mix_Pause(-1);
            Mix_PauseMusic();
        } else {
            Mix_Resume(-1);
            Mix_ResumeMusic();
        }
    }

  private:
    explicit DeviceMixer(int bytes_per_second) : bytes_per_second_(bytes_per_second) {}

    static bool refused() {
        std::fprintf(stderr, "audio: the mixer refused a sound: %s\n", Mix_GetError());
        return false;
    }

    int bytes_per_second_;  // of the device's sample format, to turn chunk sizes into seconds
};

}  // namespace

std::unique_ptr<Audio> Audio::create(bool want_device) {
    if (want_device) {
        if (auto device = DeviceMixer::open_device()) return device;
    }
    return create_silent();
}

std::unique_ptr<Audio> Audio::create_silent() {
    return std::make_unique<SilentMixer>();
}

}  // namespace rt
