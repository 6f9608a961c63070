// Parser of sprite art sources (see art/README.md for the format).
#include "art_source.hpp"

#include <array>
#include <charconv>
#include <map>
#include <sstream>

namespace spritec {

namespace {

// Each cast keeps the lowest 8 bits, so 0xdf7126 gives 223, 113, 38; alpha is always 255.
constexpr Rgba rgb(uint32_t hex) {
    return Rgba{static_cast<uint8_t>(hex >> 16), static_cast<uint8_t>(hex >> 8),
                static_cast<uint8_t>(hex), 255};
}

// Line of a source file after comments and blank lines are dropped.
struct Line {
    int number = 0;  // 1-based
    std::string text;
};

// Trailing blanks go but leading ones stay, since grid() compares a row's length with the sprite
// width: a full row that is indented counts as too wide. Blank lines and lines starting with #
// vanish even inside a grid.
std::vector<Line> meaningful_lines(const std::string& text) {
    std::vector<Line> lines;
    std::istringstream in(text);
    std::string s;
    int number = 0;
    while (std::getline(in, s)) {
        // Counted before lines are dropped, so messages give the line's place in the source file.
        ++number;
        // A file with CRLF line ends can leave a '\r' here, which would add a column to each grid
        // row.
        while (!s.empty() && (s.back() == '\r' || s.back() == ' ' || s.back() == '\t'))
            s.pop_back();
        const size_t first = s.find_first_not_of(" \t");
        if (first == std::string::npos || s[first] == '#') continue;
        lines.push_back({number, s});
    }
    return lines;
}

std::vector<std::string> words(const std::string& s) {
    std::vector<std::string> out;
    std::istringstream in(s);
    std::string w;
    while (in >> w) out.push_back(w);
    return out;
}

// The whole word must be one number that fits an int: -3 passes, while 12x, +3 and an overflowing
// value fail.
bool to_int(const std::string& s, int& out) {
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, out);
    return ec == std::errc() && p == end;
}

bool valid_name(const std::string& s) {
    if (s.empty() || s[0] < 'a' || s[0] > 'z') return false;
    for (char c : s)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) return false;
    return true;
}

Image mirrored(const Image& src) {
    Image out(src.width, src.height);
    for (int y = 0; y < src.height; ++y)
        for (int x = 0; x < src.width; ++x) out.set(src.width - 1 - x, y, src.at(x, y));
    return out;
}

// Pixels pushed past an edge are lost; nothing wraps round to the other side.
Image shifted(const Image& src, int dx, int dy) {
    Image out(src.width, src.height);
    out.blit(src, dx, dy);
    return out;
}

// Reads the parts of a source one line at a time; every failure names its line.
class Parser {
  public:
    // Keeps references to all three arguments, so they must outlive the parser.
    Parser(const std::string& file, SpriteSource& out, SourceError& error)
        : file_(file), out_(out), error_(error) {}

    // Header lines come first, in any order, then the frames. frame() moves i past all the lines
    // it reads, while a header line takes one step here. On failure out_ keeps whatever was read
    // so far, so callers must not use it.
    bool run(const std::vector<Line>& lines) {
        out_ = SpriteSource{};
        out_.file = file_;
        size_t i = 0;
        while (i < lines.size()) {
            const Line& line = lines[i];
            const std::vector<std::string> w = words(line.text);
            if (w[0] == "frame") {
                // The header is checked first because frame() needs the width and height to build
                // and measure a grid.
                if (!header_done() || !frame(lines, i)) return false;
                continue;
            }
            if (!out_.frames.empty()) return fail(line.number, "'" + w[0] + "' after the frames");
            if (!header_line(line.number, w)) return false;
            ++i;
        }
        if (!header_done()) return false;
        if (out_.frames.empty()) return fail(0, "no frames");
        return true;
    }

  private:
    bool fail(int line, const std::string& message) {
        error_ = SourceError{file_, line, message};
        return false;
    }

    // w[0] is the keyword and exactly count numbers must follow it; dst needs room for count
    // values. Some may already be stored when a later word fails.
    bool ints(int line, const std::vector<std::string>& w, size_t count, int* dst) {
        if (w.size() != count + 1)
            return fail(line, "'" + w[0] + "' takes " +
                                  (count == 1 ? "one number" : std::to_string(count) + " numbers"));
        for (size_t k = 0; k < count; ++k)
            if (!to_int(w[k + 1], dst[k])) return fail(line, "'" + w[k + 1] + "' is not a number");
        return true;
    }

    bool header_line(int line, const std::vector<std::string>& w) {
        const std::string& key = w[0];
        if (seen_.count(key)) return fail(line, "'" + key + "' given twice");
        // header_done() uses this entry to tell which lines were given and to find the mask's line
        // for its message.
        seen_[key] = line;
        if (key == "id") {
            if (!ints(line, w, 1, &out_.id)) return false;
            if (out_.id < 0) return fail(line, "id must not be negative");
        } else if (key == "name") {
            if (w.size() != 2 || !valid_name(w[1]))
                return fail(line,
                            "name must be one word of a-z, 0-9 and _, starting with a letter");
            out_.name = w[1];
        } else if (key == "size") {
            int wh[2];
            if (!ints(line, w, 2, wh)) return false;
            if (wh[0] < 1 || wh[1] < 1 || wh[0] > kMaxFrameSide || wh[1] > kMaxFrameSide)
                return fail(line, "frame size must be 1 to " + std::to_string(kMaxFrameSide));
            out_.width = wh[0];
            out_.height = wh[1];
        } else if (key == "origin") {
            int xy[2];
            if (!ints(line, w, 2, xy)) return false;
            out_.xorig = xy[0];
            out_.yorig = xy[1];
        } else if (key == "mask") {
            int m[4];
            if (!ints(line, w, 4, m)) return false;
            // Not compared with the frame yet, as the size line may come later; header_done() does
            // that.
            out_.mask = {m[0], m[1], m[2], m[3]};
        } else {
            return fail(line, "unknown line '" + key + "'");
        }
        return true;
    }

    // Checks the header once, when the first frame starts (or at the end of a frameless file).
    bool header_done() {
        if (checked_) return true;
        checked_ = true;
        for (const char* key : {"id", "name", "size"})
            if (!seen_.count(key)) return fail(0, std::string("missing '") + key + "' line");
        if (!seen_.count("mask")) {
            // Right and bottom are inclusive, so a 16 by 16 sprite gets 0 0 15 15 by default.
            out_.mask = {0, 0, out_.width - 1, out_.height - 1};
            return true;
        }
        const MaskBounds& m = out_.mask;
        if (m.left < 0 || m.top < 0 || m.right >= out_.width || m.bottom >= out_.height ||
            m.left > m.right || m.top > m.bottom)
            return fail(seen_["mask"], "mask must be left top right bottom inside the frame");
        return true;
    }

    // Reads the frame that starts at lines[i] and moves i past it.
    bool frame(const std::vector<Line>& lines, size_t& i) {
        const Line& head = lines[i++];
        const std::vector<std::string> w = words(head.text);
        const int index = static_cast<int>(out_.frames.size());
        if (w.size() == 1) return grid(lines, i, head.number, index);
        int args[3] = {0, 0, 0};
        if (w[1] == "mirror") {
            // Dropping the first word makes 'mirror' the keyword that ints() expects in front of
            // the numbers.
            if (!ints(head.number, {w.begin() + 1, w.end()}, 1, args)) return false;
        } else if (w[1] == "shift") {
            if (!ints(head.number, {w.begin() + 1, w.end()}, 3, args)) return false;
        } else {
            return fail(head.number, "a frame is a grid, 'mirror N' or 'shift N dx dy'");
        }
        // index is the number of frames so far, so the first frame must be a grid and no frame can
        // refer to itself. A copy may itself be copied.
        if (args[0] < 0 || args[0] >= index)
            return fail(head.number,
                        "frame " + std::to_string(args[0]) + " is not an earlier frame");
        const Image& src = out_.frames[args[0]];
        // The new image is complete before push_back can move the stored frames, so src is still
        // valid while it is read.
        out_.frames.push_back(w[1] == "mirror" ? mirrored(src) : shifted(src, args[1], args[2]));
        return true;
    }

    // Takes exactly height lines as rows, whatever they hold: if a grid is short, the next 'frame'
    // line is read and checked as a row. In a 16-row sprite, a 17th row of pixels is left to
    // run(), which reports it as standing after the frames.
    bool grid(const std::vector<Line>& lines, size_t& i, int head_line, int index) {
        Image img(out_.width, out_.height);
        const std::string which = "frame " + std::to_string(index);
        for (int y = 0; y < out_.height; ++y, ++i) {
            if (i >= lines.size())
                return fail(head_line, which + " has " + std::to_string(y) + " rows, expected " +
                                           std::to_string(out_.height));
            const Line& row = lines[i];
            if (static_cast<int>(row.text.size()) != out_.width)
                return fail(row.number, which + " row has " + std::to_string(row.text.size()) +
                                            " pixels, expected " + std::to_string(out_.width));
            for (int x = 0; x < out_.width; ++x) {
                const char c = row.text[x];
                Rgba colour = kTransparent;
                // '.' is tested first because the palette has no entry for it. Keys are
                // case-sensitive: b is brown, B dark brown.
                if (c != '.' && !palette_colour(c, colour))
                    return fail(row.number, std::string("unknown colour '") + c + "' in column " +
                                                std::to_string(x + 1));
                img.set(x, y, colour);
            }
        }
        // Stored only once complete, so a failed grid leaves no partial frame.
        out_.frames.push_back(std::move(img));
        return true;
    }

    const std::string& file_;
    SpriteSource& out_;
    SourceError& error_;
    std::map<std::string, int> seen_;  // header keyword -> its line
    bool checked_ = false;
};

}  // namespace

// Copies the source as it is, transparent pixels included, so they erase what was there; nothing
// is blended. Parts outside the target are skipped: a 4-wide source at x = -1 lands its columns 1
// to 3 on 0 to 2.
void Image::blit(const Image& src, int x, int y) {
    for (int sy = 0; sy < src.height; ++sy) {
        const int dy = y + sy;
        if (dy < 0 || dy >= height) continue;
        for (int sx = 0; sx < src.width; ++sx) {
            const int dx = x + sx;
            if (dx >= 0 && dx < width) set(dx, dy, src.at(sx, sy));
        }
    }
}

// Built on the first call and kept for the rest of the run, so the reference stays valid. Each key
// must be unique and must not be '.', which grid() takes as transparent.
const std::vector<PaletteEntry>& palette() {
    static const std::vector<PaletteEntry> entries = {
        {'k', rgb(0x000000), "black"},
        {'n', rgb(0x222034), "night"},
        {'p', rgb(0x45283c), "plum"},
        {'B', rgb(0x663931), "dark brown"},
        {'b', rgb(0x8f563b), "brown"},
        {'o', rgb(0xdf7126), "orange"},
        {'t', rgb(0xd9a066), "tan"},
        {'s', rgb(0xeec39a), "skin"},
        {'y', rgb(0xfbf236), "yellow"},
        {'l', rgb(0x99e550), "lime"},
        {'g', rgb(0x6abe30), "green"},
        {'j', rgb(0x37946e), "jade"},
        {'G', rgb(0x4b692f), "dark green"},
        {'m', rgb(0x524b24), "mud"},
        {'c', rgb(0x323c39), "charcoal"},
        {'i', rgb(0x3f3f74), "indigo"},
        {'d', rgb(0x306082), "denim"},
        {'A', rgb(0x5b6ee1), "deep azure"},
        {'a', rgb(0x639bff), "azure"},
        {'q', rgb(0x5fcde4), "aqua"},
        {'f', rgb(0xcbdbfc), "frost"},
        {'w', rgb(0xffffff), "white"},
        {'h', rgb(0x9badb7), "haze"},
        {'H', rgb(0x847e87), "dark haze"},
        {'z', rgb(0x696a6a), "zinc"},
        {'Z', rgb(0x595652), "dark zinc"},
        {'v', rgb(0x76428a), "violet"},
        {'R', rgb(0xac3232), "dark red"},
        {'r', rgb(0xd95763), "red"},
        {'P', rgb(0xd77bba), "pink"},
        {'O', rgb(0x8f974a), "olive"},
        {'Y', rgb(0x8a6f30), "ochre"},
        // The UI colours are off the palette; digits make them stand out in a grid.
        {'1', Rgba{255, 216, 0, 255}, "UI orange"},
        {'2', Rgba{0, 255, 0, 255}, "UI green"},
        {'3', Rgba{255, 42, 0, 255}, "UI red"},
        {'4', Rgba{109, 150, 255, 255}, "UI blue"},
    };
    return entries;
}

bool palette_colour(char key, Rgba& out) {
    // Maps each byte value to its palette index, or -1, once, so looking up a pixel needs no
    // search.
    static const auto table = [] {
        std::array<int, 256> t;
        t.fill(-1);
        const auto& p = palette();
        // char may be signed, so without the cast a byte above 127 could index below the array.
        for (size_t i = 0; i < p.size(); ++i) t[static_cast<unsigned char>(p[i].key)] = int(i);
        return t;
    }();
    const int i = table[static_cast<unsigned char>(key)];
    if (i < 0) return false;
    out = palette()[i].colour;
    return true;
}

std::string SourceError::text() const {
    return line > 0 ? file + ":" + std::to_string(line) + ": " + message : file + ": " + message;
}

bool parse_sprite_source(const std::string& text, const std::string& file, SpriteSource& out,
                         SourceError& error) {
    return Parser(file, out, error).run(meaningful_lines(text));
}

bool check_unique(const std::vector<SpriteSource>& sprites, SourceError& error) {
    std::map<int, const SpriteSource*> ids;
    std::map<std::string, const SpriteSource*> names;
    for (const SpriteSource& s : sprites) {
        // emplace leaves an existing entry in place, so on a clash the iterator points at the
        // earlier sprite, whose file the message names. The stored pointers hold because the
        // vector does not change meanwhile.
        if (auto [it, fresh] = ids.emplace(s.id, &s); !fresh) {
            error = {s.file, 0,
                     "id " + std::to_string(s.id) + " is also used by " + it->second->file};
            return false;
        }
        if (auto [it, fresh] = names.emplace(s.name, &s); !fresh) {
            error = {s.file, 0, "name " + s.name + " is also used by " + it->second->file};
            return false;
        }
    }
    return true;
}

}  // namespace spritec
