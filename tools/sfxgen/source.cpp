/*
 * Turns one source path into a rendered sound: render_source checks the extension and file name,
 * has read_source collect the lines as words, then hands them to the effect or the track builder.
 * read_source starts the recursive read_into, which appends to one shared vector, so included
 * lines land where their include line stood. Only .mus files may include others. A failed step
 * returns at once, with the message in error.
 */
#include "source.hpp"

#include <filesystem>
#include <fstream>

#include "notation.hpp"

namespace sfxgen {

namespace {

constexpr int kMaxIncludeDepth = 4;

bool read_into(const std::filesystem::path& path, bool allow_include, int depth,
               std::vector<SourceLine>& lines, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = path.string() + ": cannot be read";
        return false;
    }
    std::string text;
    int number = 0;
    while (std::getline(in, text)) {
        ++number;
        SourceLine line{path.string(), number, split_words(text)};
        if (line.words.empty()) continue;
        if (allow_include && line.words[0] == "include") {
            if (line.words.size() != 2) {
                error = line.where("'include' takes one file name");
                return false;
            }
            // The top file has depth 0, so include lines work at depths 0 to 3 and fail at depth
            // 4. This also ends a file that includes itself.
            if (depth >= kMaxIncludeDepth) {
                error = line.where("includes nest too deeply");
                return false;
            }
            if (!read_into(path.parent_path() / line.words[1], true, depth + 1, lines, error)) {
                // Every level puts its own include line in front, so the message traces the path
                // down to the fault.
                error = line.where(error);
                return false;
            }
            continue;
        }
        lines.push_back(std::move(line));
    }
    if (in.bad()) {
        error = path.string() + ": read error";
        return false;
    }
    return true;
}

bool valid_name(const std::string& name) {
    // rfind from position 0 can match only at the start; length 4 is the bare prefix.
    if (name.rfind("snd_", 0) != 0 || name.size() == 4) return false;
    for (char c : name) {
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) return false;
    }
    return true;
}

}  // namespace

std::string SourceLine::where(const std::string& message) const {
    return file + ":" + std::to_string(line) + ": " + message;
}

bool read_source(const std::string& path, bool allow_include, std::vector<SourceLine>& lines,
                 std::string& error) {
    return read_into(path, allow_include, 0, lines, error);
}

bool render_source(const std::string& path, Sound& sound, std::string& error) {
    const std::filesystem::path p(path);
    const std::string name = p.stem().string();
    const std::string ext = p.extension().string();
    if (ext != ".sfx" && ext != ".mus") {
        error = path + ": not a sound source (.sfx or .mus)";
        return false;
    }
    if (!valid_name(name)) {
        error = path + ": the file name must be snd_ followed by lower-case letters, digits or _";
        return false;
    }
    std::vector<SourceLine> lines;
    if (!read_source(path, ext == ".mus", lines, error)) return false;
    return ext == ".sfx" ? build_effect(lines, name, sound, error)
                         : build_track(lines, name, sound, error);
}

}  // namespace sfxgen
