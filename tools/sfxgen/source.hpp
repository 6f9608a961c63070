// Sound sources: the text files under sounds/, read into lines and rendered into samples.
//
// A file named NAME.sfx is one sound effect, NAME.mus one music track; NAME is the sound's
// name and the stem of its WAV file. sounds/README.md describes both formats.
#pragma once

#include <string>
#include <vector>

namespace sfxgen {

// One non-empty source line, split into words, with where it came from.
struct SourceLine {
    std::string file;
    int line = 0;
    std::vector<std::string> words;

    // "file:line: message", for errors about this line.
    std::string where(const std::string& message) const;
};

// Reads `path` into lines. With `allow_include`, a line "include FILE" is replaced by the
// lines of FILE (relative to the including file). Returns false, with a message, when a file
// cannot be read or includes nest too deeply.
bool read_source(const std::string& path, bool allow_include, std::vector<SourceLine>& lines,
                 std::string& error);

// A rendered sound resource.
struct Sound {
    int id = -1;
    std::string name;
    bool streamed = false;       // music: long, looping, read from disk while it plays
    std::vector<float> samples;  // mono, at kSampleRate, within -1 to 1
};

// Renders one effect (.sfx) or music track (.mus). Returns false, with a message naming the
// file and line, when the source is unreadable or wrong.
bool render_source(const std::string& path, Sound& sound, std::string& error);

// Builders behind render_source, one per format; `name` is the file's stem.
bool build_effect(const std::vector<SourceLine>& lines, const std::string& name, Sound& sound,
                  std::string& error);
bool build_track(const std::vector<SourceLine>& lines, const std::string& name, Sound& sound,
                 std::string& error);

}  // namespace sfxgen
