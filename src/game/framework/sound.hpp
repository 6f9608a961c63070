// Game sounds: sound ids, voices, lockouts and music tracks.
//
// Effects are asked for by game sound id, never by sound resource: the id picks the resource
// (often one of several at random), its loudness against the effects volume and its lockout.
// Lockouts keep bursts of identical requests from stacking: each id sounds at most once in 5
// frames, explosions at most once in 3 frames, voice lines at most once in 30 frames.
// Resources that are not loaded simply play nothing.
#pragma once

#include <array>

#include "runtime/audio.hpp"
#include "runtime/kind.hpp"

namespace rt {
class Instance;
class World;
}  // namespace rt

namespace game {

struct GameState;

// Game sound ids.
enum SfxId : int {
    SFX_PLAYER_FIRE = 0,
    SFX_PLAYER_HIT = 1,
    SFX_PLAYER_ELECTROCUTED = 2,
    SFX_PLAYER_DEATH = 3,
    SFX_FOOTSTEP = 4,
    SFX_JUMP = 5,
    SFX_CLIMB = 6,
    SFX_CHECKPOINT = 7,
    SFX_IMPACT = 8,
    SFX_EXPLOSION_SMALL = 9,
    SFX_EXPLOSION_MEDIUM = 10,
    SFX_EXPLOSION_LARGE = 11,
    SFX_ENEMY1_HIT = 13,
    SFX_PLAYER_KNOCKBACK = 15,
    SFX_BATCH_FIRE = 16,
    SFX_ENEMY1_FIRE = 17,
    SFX_TURRET_FIRE = 18,
    SFX_ROBOT_FIRE = 19,
    SFX_BIG_FLOATER_FIRE = 20,
    SFX_ENEMY1_AIM = 24,
    SFX_VOICE = 26,
    SFX_MENU_MOVE = 28,
    SFX_MENU_SELECT = 29,
    SFX_BOMBER_GUNS = 30,
    SFX_FIGHTER_SHOT = 31,
    SFX_FIGHTER_DOUBLE_SHOT = 32,
    SFX_FIGHTER_UP_SHOT = 33,
    SFX_ENEMY_HIT = 35,
    SFX_BOUNCER_JUMP = 36,
    SFX_HEALTH_PICKUP = 37,
};

// Modes of play_sfx; for SFX_VOICE the mode is instead the sound resource of the line.
constexpr int SFX_NO_SOUND = -1;       // plain
constexpr int SFX_DISTANCE_FADE = -2;  // fades with the caller's distance from the player

// Music tracks (sound resources).
constexpr int MUSIC_TITLE = 52;
constexpr int MUSIC_GAME_CLEAR = 53;
constexpr int MUSIC_BOSS = 54;
constexpr int MUSIC_STAGE_A = 55;  // stages A to I: 55 to 63
constexpr int MUSIC_STAGE_I = 63;

// Voice sets.
constexpr int VOICE_SET_ENEMY = 0;
constexpr int VOICE_SET_CREATURE = 1;
constexpr int kVoiceSets = 2;

constexpr int kSfxIds = 200;          // size of the per-id lockout table
constexpr int kSfxLockoutFrames = 5;  // frames an id stays locked after a request

struct SoundState {
    rt::SoundHandle music_playing = rt::kNoSound;  // the music track that plays
    std::array<int, kSfxIds> sfx_playing{};        // per id: frames before it may sound again
    int snd_explosion = 0;                         // frames left of the explosion lockout
    int snd_voice = 0;                             // frames left of the voice lockout
    int snd_max = 3;                               // length of those two lockouts, frames
    double sound_distance = 100;  // pixels at which a distance-faded sound falls silent
    int can_play_voice = 0;       // frames until another voice line may start
    int can_play_voice_max = 30;  // frames between voice lines
    // Per voice set, the sound resource of each line (filled by init_voices).
    std::array<int, kVoiceSets> voice_alert{}, voice_hit1{}, voice_hit2{};
    std::array<int, kVoiceSets> voice_dead1{}, voice_dead2{}, voice_dead3{};
};

// --- Effects ---------------------------------------------------------------------------------

// Plays game sound `id` for a caller at (x, y) (its position counts for the distance fade, from
// the player's published position). Returns the handle of the sound it started, or kNoSound
// when the id is locked out, silent, faded to nothing, unknown or its resource is missing. A
// request that is not locked out locks the id for 5 frames even when nothing is heard.
rt::SoundHandle play_sfx(rt::World& world, int id, int mode, double x, double y);
// The same on behalf of `caller`, at its position.
rt::SoundHandle play_sfx(rt::Instance& caller, int id, int mode);
// Stops the sound of `handle` if it still plays; kNoSound and finished sounds are ignored.
void end_sfx(rt::World& world, rt::SoundHandle handle);

// --- Voices ----------------------------------------------------------------------------------

// Fills the voice sets; run once at start-up.
void init_voices(SoundState& snd);
// Sets the voice gap for a new stage (no gap pending, 30 frames between lines).
void voice_stage_init(SoundState& snd);
// The speaking instance's alert line, one of its hit lines or one of its death lines, through
// play_voice_sound. `voice` is its voice set (-1: it never speaks); `voice_snd` its last line.
void play_voice_alert(rt::Instance& caller, int voice, rt::SoundHandle& voice_snd);
void play_voice_hit(rt::Instance& caller, int voice, rt::SoundHandle& voice_snd);
void play_voice_dead(rt::Instance& caller, int voice, rt::SoundHandle& voice_snd);
// Starts the line `sound` (a sound resource) for the caller unless another line started within
// the voice gap, in which case the line is dropped. The caller's previous line is cut first.
void play_voice_sound(rt::Instance& caller, int sound, rt::SoundHandle& voice_snd);

// --- Stage lockouts (run by the stage's game control) ----------------------------------------

// Frees the explosion and voice lockouts; at the game control's creation.
void sound_lockouts_reset(SoundState& snd);
// Every frame, early in the game control's step: clears the frame's explosion flag
// (temp_explode_sound_off) and counts the explosion and voice lockouts down.
void sound_lockouts_step(GameState& gs);
// Every frame, at the end of the game control's step: counts the voice gap down.
void voice_gap_step(SoundState& snd);

// --- Music -----------------------------------------------------------------------------------

// Starts `track` looping at the music volume, replacing the music that plays. A negative
// track, or the track that already plays (it goes on undisturbed), does nothing. Music is not
// tied to rooms.
void start_music(rt::World& world, int track);
// Sets the gain of the playing music to opt_music / 5 at once; nothing when none plays.
void music_set_vol(rt::World& world);

// --- Kinds -----------------------------------------------------------------------------------

// The per-room lockout controller `sfx_control`: its create frees every id's lockout (or, when
// the room has one already, destroys itself), its step counts them down.
void sfx_control_init(SoundState& snd);
void sfx_control_step(SoundState& snd);
void register_sound_kinds(rt::KindRegistry& kinds);

}  // namespace game
