// spritec: compiles the text art sources into sprite sheets and their manifest, or draws the
// contact sheet of all sprites.
//
//   spritec --out DIR [--max-sheet N] SOURCE...     writes DIR/sprites.json and DIR/sheet_K.png
//   spritec --contact FILE.png [--scale N] SOURCE...
//
// A SOURCE is a .spr file or a folder searched for .spr files. Any error in a source is
// reported as file:line and nothing is written.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "art_source.hpp"
#include "contact_sheet.hpp"
#include "packer.hpp"

namespace fs = std::filesystem;
using namespace spritec;

namespace {

constexpr int kDefaultContactScale = 3;  // contact sheet enlargement (screen pixels per pixel)
constexpr const char* kManifestName = "sprites.json";

struct Options {
    std::string out_dir, contact_file;
    int max_sheet = kMaxSheetSide;
    int scale = kDefaultContactScale;
    std::vector<std::string> sources;
};

int usage() {
    std::cerr << "usage: spritec --out DIR [--max-sheet N] SOURCE...\n"
                 "       spritec --contact FILE.png [--scale N] SOURCE...\n";
    return 2;
}

bool parse_number(const std::string& s, int lo, int hi, int& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size() && out >= lo && out <= hi;
}

bool parse_options(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool has_value = i + 1 < argc;
        if (a == "--out" && has_value) {
            o.out_dir = argv[++i];
        } else if (a == "--contact" && has_value) {
            o.contact_file = argv[++i];
        } else if (a == "--max-sheet" && has_value) {
            if (!parse_number(argv[++i], 1, kMaxSheetSide, o.max_sheet)) return false;
        } else if (a == "--scale" && has_value) {
            if (!parse_number(argv[++i], 1, 16, o.scale)) return false;
        } else if (a.rfind("--", 0) == 0) {
            return false;
        } else {
            o.sources.push_back(a);
        }
    }
    return o.out_dir.empty() != o.contact_file.empty() && !o.sources.empty();
}

// The .spr files named or found under the given folders, each folder's files sorted.
bool collect_files(const std::vector<std::string>& sources, std::vector<std::string>& files) {
    for (const std::string& s : sources) {
        std::error_code ec;
        if (fs::is_directory(s, ec)) {
            std::vector<std::string> found;
            for (const auto& e : fs::recursive_directory_iterator(s, ec))
                if (e.is_regular_file() && e.path().extension() == ".spr")
                    found.push_back(e.path().string());
            std::sort(found.begin(), found.end());
            files.insert(files.end(), found.begin(), found.end());
        } else if (fs::is_regular_file(s, ec)) {
            files.push_back(s);
        } else {
            std::cerr << s << ": no such file or folder\n";
            return false;
        }
    }
    return true;
}

bool read_sources(const std::vector<std::string>& files, std::vector<SpriteSource>& sprites) {
    bool ok = true;
    for (const std::string& f : files) {
        std::ifstream in(f, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        if (!in) {
            std::cerr << f << ": cannot read\n";
            ok = false;
            continue;
        }
        SpriteSource s;
        SourceError error;
        if (parse_sprite_source(text.str(), f, s, error)) {
            sprites.push_back(std::move(s));
        } else {
            std::cerr << error.text() << "\n";
            ok = false;
        }
    }
    SourceError error;
    if (ok && !check_unique(sprites, error)) {
        std::cerr << error.text() << "\n";
        ok = false;
    }
    return ok;
}

bool write_png(const fs::path& path, const Image& img) {
    static_assert(sizeof(Rgba) == 4, "pixels are written as packed RGBA bytes");
    if (stbi_write_png(path.string().c_str(), img.width, img.height, 4, img.pixels.data(),
                       img.width * 4))
        return true;
    std::cerr << path.string() << ": cannot write\n";
    return false;
}

bool write_sheets(const std::vector<SpriteSource>& sprites, const Options& o) {
    Packing packing;
    std::string error;
    if (!pack_sprites(sprites, o.max_sheet, packing, error)) {
        std::cerr << error << "\n";
        return false;
    }
    const fs::path dir = o.out_dir;
    std::error_code ec;
    fs::create_directories(dir, ec);
    const std::vector<Image> sheets = render_sheets(sprites, packing);
    for (size_t k = 0; k < sheets.size(); ++k)
        if (!write_png(dir / sheet_file_name(static_cast<int>(k)), sheets[k])) return false;
    // Sheets left over from a larger earlier build would only confuse.
    for (int k = static_cast<int>(sheets.size()); fs::exists(dir / sheet_file_name(k)); ++k)
        fs::remove(dir / sheet_file_name(k), ec);
    // The manifest goes last, so that it is only current when everything it names is.
    std::ofstream out(dir / kManifestName, std::ios::binary | std::ios::trunc);
    out << manifest_text(make_manifest(sprites, packing));
    if (!out) {
        std::cerr << (dir / kManifestName).string() << ": cannot write\n";
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!parse_options(argc, argv, o)) return usage();
    std::vector<std::string> files;
    std::vector<SpriteSource> sprites;
    if (!collect_files(o.sources, files) || !read_sources(files, sprites)) return 1;
    if (!o.contact_file.empty()) {
        const fs::path parent = fs::path(o.contact_file).parent_path();
        std::error_code ec;
        if (!parent.empty()) fs::create_directories(parent, ec);
        return write_png(o.contact_file, make_contact_sheet(sprites, o.scale)) ? 0 : 1;
    }
    return write_sheets(sprites, o) ? 0 : 1;
}
