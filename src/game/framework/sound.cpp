/*
 * Turns sound ids into playing audio, with counters in the world's SoundState deciding which
 * requests are heard. Effects go through play_sfx, which looks up a resource and volume factor in
 * a table; voice lines reach it through play_voice_sound, while music goes straight to the audio
 * layer. A counter that has been set blocks its sounds until a step function brings it back to 0,
 * so sfx_control_step (run by the controller instance), sound_lockouts_step and voice_gap_step
 * must keep running.
 */
#include "game/framework/sound.hpp"

#include "game/framework/state.hpp"
#include "game/kind_table.hpp"
#include "game/kinds.hpp"
#include "runtime/instance.hpp"
#include "runtime/world.hpp"

namespace game {

namespace {

constexpr int kSfxPriority = 10;    // effects play above the music
constexpr int kMusicPriority = 1;   // below every effect
// A double, so that dividing an integer option by it keeps the fraction: 3 gives 0.6, not 0.
constexpr double kVolumeSteps = 5;  // opt_sfx and opt_music run from 0 to 5
constexpr double kVoiceFactor = 0.6;
constexpr int kNoResource = -1;

// One row of the sound-id table: the resources it picks from (equal chances) and its factor
// on the effects volume. A row without resources plays nothing and only locks its id.
struct SfxEntry {
    int id;
    std::array<int, 4> sounds;
    // How many leading slots of sounds are real. The rest are zero-filled, and 0 is itself a
    // resource in use, so the unused slots cannot be told apart by value.
    int count;
    double factor;
};

// The three explosion sizes share resources 12 to 14 and differ only in factor.
constexpr SfxEntry kSfxTable[] = {
    {SFX_PLAYER_FIRE, {0, 1, 2}, 3, 1},
    {SFX_PLAYER_HIT, {16, 17, 18}, 3, 1},
    {SFX_PLAYER_ELECTROCUTED, {20}, 1, 1},
    {SFX_PLAYER_DEATH, {19}, 1, 1},
    {SFX_FOOTSTEP, {7, 8, 9, 10}, 4, 0.2},
    {SFX_JUMP, {11}, 1, 0.3},
    {SFX_CLIMB, {38}, 1, 0.6},
    {SFX_CHECKPOINT, {40}, 1, 1},
    {SFX_IMPACT, {3, 4, 5, 6}, 4, 1},
    {SFX_EXPLOSION_SMALL, {12, 13, 14}, 3, 0.7},
    {SFX_EXPLOSION_MEDIUM, {12, 13, 14}, 3, 0.9},
    {SFX_EXPLOSION_LARGE, {12, 13, 14}, 3, 1},
    {SFX_ENEMY1_HIT, {64}, 1, 1},
    {SFX_PLAYER_KNOCKBACK, {15}, 1, 0.6},
    {SFX_ENEMY1_FIRE, {22}, 1, 1},
    {SFX_ENEMY1_AIM, {21}, 1, 1},
    {SFX_MENU_MOVE, {42, 43, 44}, 3, 0.6},
    {SFX_MENU_SELECT, {41}, 1, 0.6},
    {SFX_BOMBER_GUNS, {45, 46, 47}, 3, 0.2},
    {SFX_FIGHTER_SHOT, {48}, 1, 0.4},
    {SFX_FIGHTER_DOUBLE_SHOT, {48}, 1, 0.4},
    {SFX_FIGHTER_UP_SHOT, {48}, 1, 0.4},
    {SFX_ENEMY_HIT, {66, 67}, 2, 0.6},
    {SFX_BOUNCER_JUMP, {68}, 1, 0.6},
    {SFX_HEALTH_PICKUP, {69}, 1, 0.5},
};

const SfxEntry* find_entry(int id) {
    for (const SfxEntry& e : kSfxTable)
        if (e.id == id) return &e;
    // An id without a row, such as SFX_VOICE, is not an error: play_sfx handles a null entry.
    return nullptr;
}

bool is_explosion(int id) {
    return id == SFX_EXPLOSION_SMALL || id == SFX_EXPLOSION_MEDIUM || id == SFX_EXPLOSION_LARGE;
}

// Picks one of the entry's resources with equal chances.
int pick(rt::World& world, const SfxEntry& e) {
    int i = static_cast<int>(world.effects_random().random(e.count));
    // Keeps a draw equal to count inside the filled slots: with 3 sounds, 2.7 gives index 2 and
    // 3.0 is brought down to 2.
    if (i >= e.count) i = e.count - 1;
    return e.sounds[i];
}

bool valid_set(int voice) {
    return voice >= 0 && voice < kVoiceSets;
}

class SfxControl : public rt::Instance {
  public:
    SfxControl() { visible = false; }
    void on_create() override {
        // One controller a room: a second one would count every lockout down twice as fast.
        rt::World& w = world();
        // The new instance is itself in the count, hence more than 1. Deactivated controllers are
        // looked up separately because they could be activated again later. Leaving before the
        // init below keeps the lockouts already running.
        if (w.count(kSfxControl) > 1 || !w.inactive(kSfxControl).empty()) {
            w.destroy(this);
            return;
        }
        sfx_control_init(state(w).sound);
    }
    void on_step() override { sfx_control_step(state(world()).sound); }
};

}  // namespace

rt::SoundHandle play_sfx(rt::World& world, int id, int mode, double x, double y) {
    GameState& gs = state(world);
    SoundState& snd = gs.sound;
    if (id < 0 || id >= kSfxIds) return rt::kNoSound;
    // A repeat of an id during its lockout is dropped whole, without extending the lockout.
    if (snd.sfx_playing[id] > 0) return rt::kNoSound;

    const bool fade = mode == SFX_DISTANCE_FADE;
    int sound = kNoResource;
    double factor = 1;
    const SfxEntry* entry = find_entry(id);
    if (is_explosion(id)) {
        // Only the first explosion of a frame is heard; every one starts the lockout.
        if (entry && gs.stage.temp_explode_sound_off == 0) {
            sound = pick(world, *entry);
            factor = entry->factor;
            // Stays set until sound_lockouts_step clears it, so later explosions of any size find
            // no resource.
            gs.stage.temp_explode_sound_off = 1;
        }
        // This second lockout spans frames and is shared by all three sizes. An explosion silenced
        // by it does not restart it, so a steady run of explosions is still heard at intervals.
        if (snd.snd_explosion > 0)
            factor = 0;
        else
            snd.snd_explosion = snd.snd_max;
    } else if (id == SFX_VOICE) {
        // For a voice, mode carries the resource to play, not a playing mode.
        sound = mode;
        factor = kVoiceFactor;
        if (snd.snd_voice > 0)
            factor = 0;
        else
            snd.snd_voice = snd.snd_max;
    } else if (id == SFX_FOOTSTEP) {
        if (entry && gs.sw.footstep_sfx) {
            sound = pick(world, *entry);
            factor = entry->factor;
        }
    } else if (entry) {
        sound = pick(world, *entry);
        factor = entry->factor;
    }

    if (fade) {
        const double d = rt::point_distance(x, y, gs.stage.play_x, gs.stage.play_y);
        // Linear fade: a quarter of sound_distance away leaves 0.75 of the factor. As d is not
        // negative, passing this test also means the divisor is above 0.
        if (d < snd.sound_distance)
            factor *= (snd.sound_distance - d) / snd.sound_distance;
        else
            factor = 0;
    }

    // Set before the checks below, so a request that turns out silent (volume 0, out of range, no
    // resource) locks its id as well.
    snd.sfx_playing[id] = kSfxLockoutFrames;
    if (sound < 0 || gs.opt.opt_sfx <= 0 || factor <= 0) return rt::kNoSound;
    rt::Audio& audio = world.audio();
    const rt::SoundHandle h = audio.play(sound, kSfxPriority, false);
    if (h == rt::kNoSound) return rt::kNoSound;
    // With opt_sfx at 3, a footstep gets 3 / 5 * 0.2 = 0.12.
    audio.set_gain(h, gs.opt.opt_sfx / kVolumeSteps * factor, 0);
    return h;
}

rt::SoundHandle play_sfx(rt::Instance& caller, int id, int mode) {
    return play_sfx(caller.world(), id, mode, caller.x, caller.y);
}

void end_sfx(rt::World& world, rt::SoundHandle handle) {
    if (handle == rt::kNoSound) return;
    world.audio().stop(handle);
}

void init_voices(SoundState& snd) {
    snd.voice_alert[VOICE_SET_ENEMY] = 27;
    snd.voice_hit1[VOICE_SET_ENEMY] = 28;
    snd.voice_hit2[VOICE_SET_ENEMY] = 29;
    snd.voice_dead1[VOICE_SET_ENEMY] = 30;
    snd.voice_dead2[VOICE_SET_ENEMY] = 31;
    snd.voice_dead3[VOICE_SET_ENEMY] = 32;
    snd.voice_alert[VOICE_SET_CREATURE] = 23;
    snd.voice_hit1[VOICE_SET_CREATURE] = 24;
    snd.voice_hit2[VOICE_SET_CREATURE] = 25;
    // All three death slots hold the same resource, so the random choice in play_voice_dead needs
    // no special case for this set.
    snd.voice_dead1[VOICE_SET_CREATURE] = 26;
    snd.voice_dead2[VOICE_SET_CREATURE] = 26;
    snd.voice_dead3[VOICE_SET_CREATURE] = 26;
}

void voice_stage_init(SoundState& snd) {
    // Zero lets the first voice of a stage play at once; each one played then starts a gap of 30
    // steps.
    snd.can_play_voice = 0;
    snd.can_play_voice_max = 30;
}

void play_voice_alert(rt::Instance& caller, int voice, rt::SoundHandle& voice_snd) {
    if (!valid_set(voice)) return;
    play_voice_sound(caller, state(caller.world()).sound.voice_alert[voice], voice_snd);
}

void play_voice_hit(rt::Instance& caller, int voice, rt::SoundHandle& voice_snd) {
    if (!valid_set(voice)) return;
    const SoundState& snd = state(caller.world()).sound;
    const int line =
        caller.world().effects_random().choose({snd.voice_hit1[voice], snd.voice_hit2[voice]});
    play_voice_sound(caller, line, voice_snd);
}

void play_voice_dead(rt::Instance& caller, int voice, rt::SoundHandle& voice_snd) {
    if (!valid_set(voice)) return;
    const SoundState& snd = state(caller.world()).sound;
    const int line = caller.world().effects_random().choose(
        {snd.voice_dead1[voice], snd.voice_dead2[voice], snd.voice_dead3[voice]});
    play_voice_sound(caller, line, voice_snd);
}

void play_voice_sound(rt::Instance& caller, int sound, rt::SoundHandle& voice_snd) {
    rt::World& world = caller.world();
    SoundState& snd = state(world).sound;
    // The gap is shared by all callers. A refused request leaves voice_snd alone, so the caller's
    // current line plays on.
    if (snd.can_play_voice > 0) return;
    snd.can_play_voice = snd.can_play_voice_max;
    // Stops the caller's previous line before its handle is overwritten. The new handle may be
    // kNoSound if play_sfx declines, and the gap has started even then.
    end_sfx(world, voice_snd);
    voice_snd = play_sfx(caller, SFX_VOICE, sound);
}

void sound_lockouts_reset(SoundState& snd) {
    snd.snd_explosion = 0;
    snd.snd_voice = 0;
}

void sound_lockouts_step(GameState& gs) {
    gs.stage.temp_explode_sound_off = 0;
    if (gs.sound.snd_explosion > 0) --gs.sound.snd_explosion;
    if (gs.sound.snd_voice > 0) --gs.sound.snd_voice;
}

void voice_gap_step(SoundState& snd) {
    if (snd.can_play_voice > 0) --snd.can_play_voice;
}

void start_music(rt::World& world, int track) {
    if (track < 0) return;
    rt::Audio& audio = world.audio();
    SoundState& snd = state(world).sound;
    // Asking for the track already playing lets it run on instead of restarting it.
    if (audio.is_playing(snd.music_playing) && audio.resource_playing(track)) return;
    end_sfx(world, snd.music_playing);
    snd.music_playing = audio.play(track, kMusicPriority, true);
    // Gain belongs to the handle, so a newly started track needs the music volume applied again.
    music_set_vol(world);
}

void music_set_vol(rt::World& world) {
    const GameState& gs = state(world);
    if (gs.sound.music_playing == rt::kNoSound) return;
    // At opt_music 0 the track goes on silently, so raising the option makes it audible without a
    // restart.
    world.audio().set_gain(gs.sound.music_playing, gs.opt.opt_music / kVolumeSteps, 0);
}

void sfx_control_init(SoundState& snd) {
    snd.sfx_playing.fill(0);
}

void sfx_control_step(SoundState& snd) {
    for (int& n : snd.sfx_playing)
        if (n > 0) --n;
}

void register_sound_kinds(rt::KindRegistry& kinds) {
    bind<SfxControl>(kinds, kSfxControl);
}

}  // namespace game
