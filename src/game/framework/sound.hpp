// Game sounds: sound ids, voices, lockouts and music tracks.
#pragma once

namespace game {

struct SoundState {};

}  // namespace game
