// Sound playback with priorities, looping, gain and fades, over SDL_mixer or a silent backend.
//
// Ordinary sounds share 32 mixing channels; streamed resources (music) play one at a time in a
// slot of their own. Both follow the same priority rule and both backends keep the same
// bookkeeping, so the silent backend behaves like the device, advanced by `update`.
//
// A SoundHandle names one playing of a sound. It carries its channel and a generation that is
// never reused, so a handle of a sound that has finished never stops, queries or changes a later
// sound on its channel. Handles are never 0 or kNoSound.
#pragma once

#include <memory>
#include <string>

#include "runtime/types.hpp"

namespace rt {

using SoundHandle = int64_t;
constexpr SoundHandle kNoSound = -1;

class Audio {
  public:
    virtual ~Audio() = default;

    // Tries SDL_mixer on the default audio device; when that fails (no sound card), or when
    // `want_device` is false, returns the silent backend, which keeps the same bookkeeping.
    // Only one device backend exists at a time; a second one falls back to silent.
    static std::unique_ptr<Audio> create(bool want_device);
    static std::unique_ptr<Audio> create_silent();

    virtual bool has_device() const = 0;

    // Registers the sound resource `id` from a WAV or Ogg Vorbis file. `streamed` resources
    // (music) are read from disk while playing. Registering an id again replaces the earlier
    // resource and stops its sounds. Returns false on failure, with a message on stderr naming
    // the file, and leaves any earlier registration of `id` as it was.
    virtual bool load(SoundId id, const std::string& path, bool streamed) = 0;
    virtual bool loaded(SoundId id) const = 0;
    // Length of a loaded resource in seconds (0 when unknown).
    virtual double length(SoundId id) const = 0;

    // Starts the resource at gain 1. With every channel busy it takes the channel of the
    // lowest-priority sound whose priority is lower than or equal to `priority` (the oldest
    // among equals). Returns kNoSound when the resource is unknown or no channel can be had.
    virtual SoundHandle play(SoundId id, int priority, bool loop) = 0;
    // Stops one sound; a stale or unknown handle is ignored.
    virtual void stop(SoundHandle h) = 0;
    // Stops every sound of the resource `id`.
    virtual void stop_resource(SoundId id) = 0;
    virtual void stop_all() = 0;
    // True while the sound of `h` plays (a paused sound counts as playing).
    virtual bool is_playing(SoundHandle h) const = 0;
    // True while any sound of the resource `id` plays.
    virtual bool resource_playing(SoundId id) const = 0;

    // Gain from 0 to 1 (clamped), reached linearly over `fade_ms` milliseconds (0: at once).
    virtual void set_gain(SoundHandle h, double gain, int fade_ms) = 0;
    // Current gain of the sound, without the master gain; 0 for a stale handle.
    virtual double gain(SoundHandle h) const = 0;
    // Master gain from 0 to 1 (clamped) that multiplies every sound's gain.
    virtual void set_master_gain(double gain) = 0;

    // Advances time by one game frame of `seconds` (fades, and the silent backend's clocks).
    virtual void update(double seconds) = 0;
    // Pauses or resumes every sound at once. While paused, clocks and fades stand still and
    // sounds started meanwhile wait for the resume.
    virtual void pause_all(bool paused) = 0;
};

}  // namespace rt
