// Writing the rendered sounds: 16-bit mono WAV files and the manifest the game loads.
#pragma once

#include <string>
#include <vector>

#include "source.hpp"

namespace sfxgen {

// Writes `samples` (-1 to 1, at kSampleRate) as a 16-bit PCM mono WAV file. Returns false,
// with a message, when the file cannot be written.
bool write_wav(const std::string& path, const std::vector<float>& samples, std::string& error);

// The manifest: {"sounds":[{"id":N,"name":"snd_...","file":"snd_....wav","streamed":B}, ...]}
// with the sounds in rising id order.
std::string manifest_json(std::vector<const Sound*> sounds);

// Writes `text` to `path`. Returns false, with a message, on failure.
bool write_text(const std::string& path, const std::string& text, std::string& error);

}  // namespace sfxgen
