// Sprite registry, manifest reading, and the sprite compiler's parser and packer.
#include "runtime/sprite.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

#include "spritec/art_source.hpp"
#include "spritec/packer.hpp"

namespace fs = std::filesystem;

namespace {

// Only the id, the name and an 8 by 8 size are set. Mask, sheet and frames keep their defaults,
// which is enough for the registry tests because add accepts such a sprite.
rt::SpriteInfo sprite(rt::SpriteId id, const std::string& name) {
    rt::SpriteInfo s;
    s.id = id;
    s.name = name;
    s.width = s.height = 8;
    return s;
}

// --- Registry ---------------------------------------------------------------------------------

TEST(SpriteRegistry, AddFindGetRemove) {
    rt::SpriteRegistry reg;
    EXPECT_TRUE(reg.add(sprite(3, "spr_a")));
    EXPECT_TRUE(reg.add(sprite(7, "spr_b")));
    // A negative id is refused as a whole: the name must not be left behind in the lookup, which
    // the next line checks.
    EXPECT_FALSE(reg.add(sprite(-2, "spr_bad")));
    EXPECT_EQ(reg.find("spr_bad"), rt::kNone);

    EXPECT_EQ(reg.find("spr_b"), 7);
    ASSERT_NE(reg.get(7), nullptr);
    EXPECT_EQ(reg.get(7)->name, "spr_b");
    // Ids may have gaps. One that lies between two used ids gives a null pointer, just like one
    // that was removed.
    EXPECT_EQ(reg.get(5), nullptr);
    EXPECT_EQ(reg.find("spr_none"), rt::kNone);

    reg.remove(3);
    EXPECT_EQ(reg.get(3), nullptr);
    EXPECT_EQ(reg.find("spr_a"), rt::kNone);
    reg.remove(3);  // removing twice is harmless
    EXPECT_EQ(reg.all().size(), 1u);
}

// Names and ids are two views of the same sprites, and each change to one has to be carried over
// to the other. Replacing a sprite must drop its old name, or a search would return an id that now
// belongs to something else.
TEST(SpriteRegistry, ReplacingKeepsNamesConsistent) {
    rt::SpriteRegistry reg;
    reg.add(sprite(1, "spr_old"));
    reg.add(sprite(1, "spr_new"));  // same id, new name: the old name goes
    EXPECT_EQ(reg.find("spr_old"), rt::kNone);
    EXPECT_EQ(reg.find("spr_new"), 1);

    reg.add(sprite(2, "spr_new"));  // the name moves to another sprite
    EXPECT_EQ(reg.find("spr_new"), 2);
    // Sprite 1 was also added as "spr_new", but the name now leads to sprite 2. Removing 1 may
    // clear the name only if it still leads to 1; clearing it by text alone would make sprite 2
    // impossible to find.
    reg.remove(1);  // ... and stays with it when the first one goes
    EXPECT_EQ(reg.find("spr_new"), 2);
}

// The result is the highest id present plus one, and 0 for an empty registry. Gaps are not filled:
// with 4 and 9000 present it is 9001, not 0. Once 9000 is removed the answer falls to 5, so an id
// can be handed out again after its sprite has gone.
TEST(SpriteRegistry, NextFreeIdIsAboveEverySprite) {
    rt::SpriteRegistry reg;
    EXPECT_EQ(reg.next_free_id(), 0);
    reg.add(sprite(9000, "spr_x"));
    reg.add(sprite(4, "spr_y"));
    EXPECT_EQ(reg.next_free_id(), 9001);
    reg.remove(9000);
    EXPECT_EQ(reg.next_free_id(), 5);
}

// --- Manifest ---------------------------------------------------------------------------------

class SpriteManifest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id and the test name keep the directories apart when tests run in parallel,
        // since all of them write a file with the same name.
        dir_ = fs::temp_directory_path() /
               ("sprite_manifest_test_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Writes the manifest and returns its path. The file is truncated first, so a loop can call
    // this once per case without remains of a longer earlier text.
    std::string write(const std::string& text) {
        const fs::path p = dir_ / "sprites.json";
        // The temporary stream is closed at the end of this statement, so the text is on disk
        // before the caller gets the path and loads it.
        std::ofstream(p, std::ios::binary | std::ios::trunc) << text;
        return p.string();
    }

    fs::path dir_;
};

constexpr const char* kGoodManifest = R"({"sheets":["sheet_0.png","sheet_1.png"],
"sprites":[
 {"id":9003,"name":"spr_walker","w":12,"h":20,"xorig":6,"yorig":20,"mask":[3,2,8,19],
  "sheet":1,"frames":[[0,0],[13,0],[26,0]]},
 {"id":5,"name":"spr_dot","w":1,"h":1,"xorig":0,"yorig":0,"mask":[0,0,0,0],
  "sheet":0,"frames":[[40,2]]}
]})";

// The larger id comes first in the manifest and the walker lies on the second sheet, so neither
// file order nor a default sheet of 0 would pass. Its four mask numbers are left, top, right and
// bottom, all different, so that two swapped fields would show up.
TEST_F(SpriteManifest, RoundTrip) {
    rt::SpriteRegistry reg;
    std::string error;
    ASSERT_TRUE(rt::load_sprite_manifest(write(kGoodManifest), reg, error)) << error;
    EXPECT_EQ(reg.sheets, (std::vector<std::string>{"sheet_0.png", "sheet_1.png"}));
    // This has to be fatal: the next line dereferences what get returns for the same id.
    ASSERT_EQ(reg.find("spr_walker"), 9003);
    const rt::SpriteInfo& w = *reg.get(9003);
    EXPECT_EQ(w.width, 12);
    EXPECT_EQ(w.height, 20);
    EXPECT_EQ(w.xorig, 6);
    EXPECT_EQ(w.yorig, 20);
    EXPECT_EQ(w.mask.left, 3);
    EXPECT_EQ(w.mask.top, 2);
    EXPECT_EQ(w.mask.right, 8);
    EXPECT_EQ(w.mask.bottom, 19);
    EXPECT_EQ(w.sheet, 1);
    ASSERT_EQ(w.frame_count(), 3);
    EXPECT_EQ(w.frames[2].x, 26);
    EXPECT_EQ(w.frames[2].y, 0);
    ASSERT_NE(reg.get(5), nullptr);
    EXPECT_EQ(reg.get(5)->frames[0].y, 2);
}

// One row of the table of bad files. When `field` is null, `value` must not be, because it is then
// used as the text of the file. A null `value` is meaningful only together with a field, where it
// means that the field is absent.
struct BadManifest {
    const char* what;
    const char* field;    // nullptr: `value` is the whole file; else the sprite field to change
    const char* value;    // JSON for `field`, nullptr to leave the field out
    const char* message;  // part of the expected error
};

// Mask edges are inclusive, so in a frame 8 wide the last valid column is 7 and [0,0,8,7] is
// outside; [0,5,7,4] ends above its own top. Sheet 1 is out of range because the base manifest has
// one sheet, number 0. The fraction and the bool need an explicit type check, since the JSON
// library's plain conversion to int would turn 8.5 into 8 and true into 1.
const BadManifest kBadManifests[] = {
    {"not JSON", nullptr, R"({"sheets":[)", "not valid JSON"},
    {"top level array", nullptr, R"([1,2])", "\"sheets\""},
    {"no sheets", nullptr, R"({"sprites":[]})", "\"sheets\""},
    {"sprites not an array", nullptr, R"({"sheets":[],"sprites":{}})", "\"sprites\""},
    {"sheet not a name", nullptr, R"({"sheets":[3],"sprites":[]})", "file names"},
    {"sprite not an object", nullptr, R"({"sheets":[],"sprites":[7]})", "not an object"},
    {"missing id", "id", nullptr, "missing \"id\""},
    {"id a string", "id", R"("1")", "\"id\" is not an integer"},
    {"negative id", "id", "-1", "negative id"},
    {"width a fraction", "w", "8.5", "\"w\" is not an integer"},
    {"zero height", "h", "0", "frame size"},
    {"origin a bool", "xorig", "true", "\"xorig\" is not an integer"},
    {"empty name", "name", R"("")", "\"name\""},
    {"missing name", "name", nullptr, "\"name\""},
    {"mask of three", "mask", "[0,0,7]", "\"mask\""},
    {"mask outside frame", "mask", "[0,0,8,7]", "inside the frame"},
    {"mask upside down", "mask", "[0,5,7,4]", "inside the frame"},
    {"no frames", "frames", "[]", "\"frames\""},
    {"frame of one number", "frames", "[[1]]", "[x, y]"},
    {"sheet out of range", "sheet", "1", "\"sheet\""},
    {"duplicate id", nullptr,
     R"({"sheets":["s.png"],"sprites":[)"
     R"({"id":4,"name":"a","w":8,"h":8,"xorig":0,"yorig":0,"mask":[0,0,7,7],"sheet":0,"frames":[[0,0]]},)"
     R"({"id":4,"name":"b","w":8,"h":8,"xorig":0,"yorig":0,"mask":[0,0,7,7],"sheet":0,"frames":[[9,0]]}]})",
     "id 4 appears twice"},
    {"duplicate name", nullptr,
     R"({"sheets":["s.png"],"sprites":[)"
     R"({"id":4,"name":"a","w":8,"h":8,"xorig":0,"yorig":0,"mask":[0,0,7,7],"sheet":0,"frames":[[0,0]]},)"
     R"({"id":5,"name":"a","w":8,"h":8,"xorig":0,"yorig":0,"mask":[0,0,7,7],"sheet":0,"frames":[[9,0]]}]})",
     "name appears twice"},
};

// The text of a bad case: a one-sprite manifest with one field changed, or as given.
std::string bad_manifest_text(const BadManifest& c) {
    if (!c.field) return c.value;
    // The base sprite is valid in every field, so the one change made below is the only possible
    // reason for a rejection.
    nlohmann::json doc = nlohmann::json::parse(
        R"({"sheets":["sheet_0.png"],"sprites":[{"id":1,"name":"spr_a","w":8,"h":8,"xorig":0,)"
        R"("yorig":0,"mask":[0,0,7,7],"sheet":0,"frames":[[0,0]]}]})");
    // This is a reference into doc, not a copy, so the changes below end up in the text that is
    // dumped.
    nlohmann::json& spr = doc["sprites"][0];
    // The value is parsed as JSON before it is stored, so "-1" becomes a number and "\"1\"" a
    // string. Leaving a field out needs erase: storing null would test a wrong type instead of a
    // missing key.
    if (c.value)
        spr[c.field] = nlohmann::json::parse(c.value);
    else
        spr.erase(c.field);
    return doc.dump();
}

// Loading is all or nothing. The duplicate cases show why this matters: their first sprite is good
// and the fault appears only at the second, so a loader that added sprites as it read them would
// leave id 4 behind. The new contents may reach the registry only after the whole file has passed.
TEST_F(SpriteManifest, RejectsBadFilesAndKeepsTheRegistry) {
    for (const BadManifest& c : kBadManifests) {
        SCOPED_TRACE(c.what);
        rt::SpriteRegistry reg;
        reg.add(sprite(77, "spr_kept"));
        reg.sheets = {"old.png"};
        std::string error;
        EXPECT_FALSE(rt::load_sprite_manifest(write(bad_manifest_text(c)), reg, error));
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        // The message also has to name the file, not just the fault.
        EXPECT_NE(error.find("sprites.json"), std::string::npos) << error;
        EXPECT_EQ(reg.find("spr_kept"), 77);
        // The count catches sprites left over from a half-read file, which looking up "spr_kept"
        // alone would not notice.
        EXPECT_EQ(reg.all().size(), 1u);
        EXPECT_EQ(reg.sheets, std::vector<std::string>{"old.png"});
    }
}

// A file that cannot be opened is reported through the same return value and error text as one
// with bad contents, and again with its name.
TEST_F(SpriteManifest, MissingFileIsAnError) {
    rt::SpriteRegistry reg;
    std::string error;
    EXPECT_FALSE(rt::load_sprite_manifest((dir_ / "none.json").string(), reg, error));
    EXPECT_NE(error.find("none.json"), std::string::npos);
}

// The manifest the build made from art/, loaded once for the checks of agreed geometry.
struct BuiltGeometry {
    // The rows are filled in by position: id, width, height, the origin's x and y, then the number
    // of frames. Most of these are plain ints, so two swapped numbers compile without complaint.
    const char* name;
    rt::SpriteId id;
    int w, h, xorig, yorig, frames;
};

void expect_built_geometry(const rt::SpriteRegistry& reg,
                           std::initializer_list<BuiltGeometry> rows) {
    for (const BuiltGeometry& e : rows) {
        SCOPED_TRACE(e.name);
        // A fatal assertion returns only from this helper, not from the calling test. It protects
        // the dereference on the next line, and it also means that the rows after a missing sprite
        // are not checked.
        ASSERT_EQ(reg.find(e.name), e.id);
        const rt::SpriteInfo& s = *reg.get(e.id);
        EXPECT_EQ(s.width, e.w);
        EXPECT_EQ(s.height, e.h);
        EXPECT_EQ(s.xorig, e.xorig);
        EXPECT_EQ(s.yorig, e.yorig);
        EXPECT_EQ(s.frame_count(), e.frames);
    }
}

class SpriteManifestBuilt : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string error;
        // GAME_ASSET_DIR must be a string literal, because it is joined to the rest of the path at
        // compile time. If loading fails here, gtest skips the test body, so the tests can count
        // on a filled registry.
        ASSERT_TRUE(rt::load_sprite_manifest(GAME_ASSET_DIR "/sprites/sprites.json", reg_, error))
            << error;
    }
    rt::SpriteRegistry reg_;
};

// The development sprites keep their agreed geometry.
TEST_F(SpriteManifestBuilt, DevelopmentSprites) {
    // The walker is 12 by 20 with its origin at (6, 20): half way across and one row below the
    // last, which is row 19. Placed at a floor's y, it therefore stands on the floor without
    // covering its top row.
    expect_built_geometry(reg_, {
                                    {"spr_dev_block", 9000, 16, 16, 0, 0, 1},
                                    {"spr_dev_platform", 9001, 8, 8, 0, 0, 1},
                                    {"spr_dev_marker", 9002, 8, 8, 4, 4, 1},
                                    {"spr_dev_walker", 9003, 12, 20, 6, 20, 4},
                                });
    // The walker stands on its origin: its mask ends on the row just above.
    EXPECT_EQ(reg_.get(9003)->mask.bottom, reg_.get(9003)->yorig - 1);
}

// The splash, title and mission-select art: the screens place, tile, cut and pick frames of
// these by their sizes, origins and frame counts.
TEST_F(SpriteManifestBuilt, FrontEndSprites) {
    // Many origins are the centre rounded down, such as 163 for a width of 327. The demo title is
    // 4 rows taller than the plain one but keeps yorig 18, so the two line up when drawn at the
    // same place. The fire base has its origin at the bottom centre, (56, 56) in 112 by 56. Each
    // fuzz frame is 60 wide, a third of a 180-pixel thumbnail. The mission box is the one sprite
    // here with an id outside the 2700 range.
    expect_built_geometry(reg_, {
                                    {"spr_grelmox", 2700, 56, 48, 28, 24, 1},
                                    {"spr_logo_background", 2701, 32, 32, 0, 0, 1},
                                    {"spr_title2", 2702, 327, 36, 163, 18, 1},
                                    {"spr_title2_demo", 2703, 327, 40, 163, 18, 1},
                                    {"spr_title2_background", 2704, 360, 202, 0, 0, 1},
                                    {"spr_title_heli", 2705, 34, 15, 17, 8, 4},
                                    {"spr_fire_base", 2706, 112, 56, 56, 56, 1},
                                    {"spr_t2_fl", 2707, 20, 30, 10, 15, 6},
                                    {"spr_ash", 2708, 3, 3, 1, 1, 8},
                                    {"spr_mission_box", 705, 8, 8, 0, 0, 6},
                                    {"spr_mission_pointer", 2709, 7, 7, 1, 3, 4},
                                    {"spr_mission_select_black_line", 2710, 13, 28, 0, 2, 1},
                                    {"spr_mission_thumbs", 2711, 180, 91, 0, 0, 6},
                                    {"spr_mission_thumbs_fuzz", 2712, 60, 91, 0, 0, 3},
                                    {"spr_mission_thumbs_fuzz2", 2713, 60, 91, 0, 0, 3},
                                    {"spr_mission_star", 2714, 9, 9, 1, 1, 3},
                                    {"spr_mission_snitch", 2715, 9, 9, 1, 1, 3},
                                    {"spr_how_to", 2716, 346, 150, 0, 0, 1},
                                });
}

// --- Art sources ------------------------------------------------------------------------------

TEST(SpriteSource, PaletteKeysAreUnique) {
    std::set<char> keys;
    for (const spritec::PaletteEntry& e : spritec::palette()) {
        // insert reports false in `second` when the key is already in the set. Two colours sharing
        // a key would make a pixel in the art ambiguous, and '.' is ruled out because it stands
        // for a transparent pixel.
        EXPECT_TRUE(keys.insert(e.key).second) << "key " << e.key << " used twice";
        EXPECT_NE(e.key, '.');
    }
    // The total is fixed on purpose, so adding or removing a colour means changing this number
    // too.
    EXPECT_EQ(keys.size(), 32u + 4u);  // the game palette and the UI colours
}

TEST(SpriteSource, ParsesGridsAndTransforms) {
    // The first frame is a grid with the rows "kw." and "..1"; the others are derived from it by
    // number. The mirror gives ".wk" and "1..". The shift by (1, 1) gives "..." and ".kw": the top
    // row moves down and right, while the '1' would land at (3, 2), outside the 3 by 2 frame, and
    // is lost.
    const std::string text =
        "# a comment\n"
        "id 12\nname spr_test\nsize 3 2\norigin 1 2\n"
        "frame\n"
        "kw.\r\n"  // Windows line ends are fine
        "..1\n"
        "\n"
        "frame mirror 0\n"
        "frame shift 0 1 1\n";
    spritec::SpriteSource s;
    spritec::SourceError error;
    ASSERT_TRUE(spritec::parse_sprite_source(text, "t.spr", s, error)) << error.text();
    EXPECT_EQ(s.id, 12);
    EXPECT_EQ(s.name, "spr_test");
    EXPECT_EQ(s.xorig, 1);
    EXPECT_EQ(s.yorig, 2);
    // No mask line: the whole frame.
    EXPECT_EQ(s.mask.right, 2);
    EXPECT_EQ(s.mask.bottom, 1);
    ASSERT_EQ(s.frames.size(), 3u);

    // The expected pixels are looked up by key, so most checks below hold even if a shade in the
    // palette changes. Only white and the UI orange are pinned to exact values.
    spritec::Rgba black, white, ui_orange;
    ASSERT_TRUE(spritec::palette_colour('k', black));
    ASSERT_TRUE(spritec::palette_colour('w', white));
    ASSERT_TRUE(spritec::palette_colour('1', ui_orange));
    EXPECT_EQ(white, (spritec::Rgba{255, 255, 255, 255}));
    EXPECT_EQ(ui_orange, (spritec::Rgba{255, 216, 0, 255}));
    const spritec::Image& f0 = s.frames[0];
    EXPECT_EQ(f0.at(0, 0), black);
    EXPECT_EQ(f0.at(2, 0), spritec::kTransparent);
    // Pixels are addressed as column, then row, both from 0, so (2, 1) is the last character of
    // the second row.
    EXPECT_EQ(f0.at(2, 1), ui_orange);
    const spritec::Image& mirror = s.frames[1];
    EXPECT_EQ(mirror.at(2, 0), black);
    EXPECT_EQ(mirror.at(1, 0), white);
    EXPECT_EQ(mirror.at(0, 1), ui_orange);
    const spritec::Image& shift = s.frames[2];  // moved right and down, the rest cut off
    EXPECT_EQ(shift.at(1, 1), black);
    EXPECT_EQ(shift.at(2, 1), white);
    EXPECT_EQ(shift.at(0, 0), spritec::kTransparent);
    EXPECT_EQ(shift.at(0, 1), spritec::kTransparent);
}

// Lines count from 1. A `line` of 0 marks an error that belongs to the source as a whole, such as
// a missing id, for which no single line is to blame.
struct BadSource {
    const char* what;
    const char* text;
    int line;
    const char* message;
};

// A row of the wrong length is reported at the row itself, but a wrong number of rows at the
// "frame" line that opened the grid. Columns count from 1, so the x in "kx" is in column 2. The
// mirror case refers to frame 0 while defining frame 0, so even a frame's own number is not an
// earlier one. Sources such as "id -4" lack almost everything, yet the bad line must be reported
// before the missing parts.
const BadSource kBadSources[] = {
    {"unknown colour", "id 1\nname spr_a\nsize 2 1\nframe\nkx\n", 5, "'x' in column 2"},
    {"short row", "id 1\nname spr_a\nsize 3 2\nframe\nkkk\nkk\n", 6, "2 pixels, expected 3"},
    {"too few rows", "id 1\nname spr_a\nsize 1 3\nframe\nk\n", 4, "1 rows, expected 3"},
    {"missing id", "name spr_a\nsize 1 1\nframe\nk\n", 0, "missing 'id'"},
    {"no frames", "id 1\nname spr_a\nsize 1 1\n", 0, "no frames"},
    {"bad number", "id 1\nname spr_a\nsize 8 x\n", 3, "'x' is not a number"},
    {"negative id", "id -4\n", 1, "negative"},
    {"bad name", "id 1\nname Spr-A\n", 2, "name must be"},
    {"twice", "id 1\nid 2\n", 2, "given twice"},
    {"mask outside", "id 1\nname spr_a\nsize 4 4\nmask 0 0 4 3\nframe\n", 4, "inside the frame"},
    {"mirror of later frame", "id 1\nname spr_a\nsize 1 1\nframe mirror 0\n", 4,
     "not an earlier frame"},
    {"unknown transform", "id 1\nname spr_a\nsize 1 1\nframe\nk\nframe spin 0\n", 6,
     "'mirror N' or 'shift N dx dy'"},
    {"header after frames", "id 1\nname spr_a\nsize 1 1\nframe\nk\norigin 0 0\n", 6,
     "after the frames"},
    {"unknown line", "id 1\ncolour red\n", 2, "unknown line"},
};

TEST(SpriteSource, ErrorsNameFileAndLine) {
    for (const BadSource& c : kBadSources) {
        SCOPED_TRACE(c.what);
        spritec::SpriteSource s;
        spritec::SourceError error;
        EXPECT_FALSE(spritec::parse_sprite_source(c.text, "art/x.spr", s, error));
        EXPECT_EQ(error.file, "art/x.spr");
        EXPECT_EQ(error.line, c.line) << error.text();
        EXPECT_NE(error.message.find(c.message), std::string::npos) << error.text();
    }
}

// Makes a source without parsing any text. The file name is built from the sprite's name so that
// error messages can be checked against it. Every frame gets the declared size, which the packing
// checks rely on, and the same plain colour, since these tests do not look at pixels. The number
// of frames must not be negative.
spritec::SpriteSource source(int id, const std::string& name, int w, int h, int frames) {
    spritec::SpriteSource s;
    s.file = name + ".spr";
    s.id = id;
    s.name = name;
    s.width = w;
    s.height = h;
    s.frames.assign(frames, spritec::Image(w, h, spritec::Rgba{1, 2, 3, 255}));
    return s;
}

TEST(SpriteSource, DuplicateIdsAndNamesFail) {
    spritec::SourceError error;
    EXPECT_TRUE(spritec::check_unique({source(1, "a", 1, 1, 1), source(2, "b", 1, 1, 1)}, error));
    // The clash is reported against the later source, b.spr, and the message names the earlier
    // one, so both files can be found from a single error.
    EXPECT_FALSE(spritec::check_unique({source(1, "a", 1, 1, 1), source(1, "b", 1, 1, 1)}, error));
    EXPECT_EQ(error.file, "b.spr");
    EXPECT_NE(error.message.find("a.spr"), std::string::npos);
    // Here the ids differ and only the name is shared, which is enough to fail.
    EXPECT_FALSE(spritec::check_unique({source(1, "a", 1, 1, 1), source(2, "a", 1, 1, 1)}, error));
    EXPECT_NE(error.message.find("name a"), std::string::npos);
}

// --- Packing ----------------------------------------------------------------------------------

TEST(SpritePacker, SpillsOntoMoreSheetsWithoutOverlap) {
    // 64-pixel sheets hold a few of these; all frames of one sprite share a sheet.
    const std::vector<spritec::SpriteSource> sprites = {
        source(1, "a", 20, 30, 3), source(2, "b", 10, 10, 9), source(3, "c", 64, 64, 1),
        source(4, "d", 30, 20, 2), source(5, "e", 5, 40, 4)};
    spritec::Packing packing;
    std::string error;
    ASSERT_TRUE(spritec::pack_sprites(sprites, 64, packing, error)) << error;
    // Sprite c fills a 64 by 64 sheet by itself, so it fits only if no margin is demanded at the
    // sheet's edge. The others cover 1800 + 900 + 1200 + 800 = 4700 pixels, more than the 4096 of
    // one sheet, so spilling over cannot be avoided.
    EXPECT_GT(packing.sheet_sizes.size(), 1u);

    struct Placed {
        int sheet, x, y, w, h;
    };
    std::vector<Placed> placed;
    for (size_t i = 0; i < sprites.size(); ++i) {
        // The packed sprites come back in the order of the input, whatever order the packer placed
        // them in; index i means the same sprite in both lists.
        const spritec::PackedSprite& p = packing.sprites[i];
        ASSERT_EQ(p.frames.size(), sprites[i].frames.size());
        // This must hold before the next line uses the sheet number as an index.
        ASSERT_LT(p.sheet, static_cast<int>(packing.sheet_sizes.size()));
        // The bounds below use the sheet's own reported size and not the limit of 64, so a sheet
        // that is smaller than the limit must still contain all its frames.
        const spritec::FramePos size = packing.sheet_sizes[p.sheet];
        for (const spritec::FramePos& f : p.frames) {
            EXPECT_GE(f.x, 0);
            EXPECT_GE(f.y, 0);
            EXPECT_LE(f.x + sprites[i].width, size.x);
            EXPECT_LE(f.y + sprites[i].height, size.y);
            placed.push_back({p.sheet, f.x, f.y, sprites[i].width, sprites[i].height});
        }
    }
    // Each pair is compared once, across sprites as well as within one: 19 frames make 171 pairs.
    for (size_t a = 0; a < placed.size(); ++a)
        for (size_t b = a + 1; b < placed.size(); ++b) {
            const Placed &p = placed[a], &q = placed[b];
            // Rectangles include their left and top edges but not their right and bottom ones, so
            // frames that merely touch do not overlap: one at x 0 with width 20 may have a
            // neighbour at x 20. Equal positions on different sheets are no conflict either.
            const bool overlap = p.sheet == q.sheet && p.x < q.x + q.w && q.x < p.x + p.w &&
                                 p.y < q.y + q.h && q.y < p.y + p.h;
            EXPECT_FALSE(overlap) << "frames " << a << " and " << b;
        }

    // The manifest lists the sheets and the sprites by id, with what the packer decided.
    const nlohmann::ordered_json m = spritec::make_manifest(sprites, packing);
    // The manifest has to agree with the packer: one name for each sheet, numbered from 0, and for
    // each sprite the sheet it was put on. Index 4 is sprite e in both lists because the input is
    // already in id order.
    ASSERT_EQ(m["sheets"].size(), packing.sheet_sizes.size());
    EXPECT_EQ(m["sheets"][0], "sheet_0.png");
    EXPECT_EQ(m["sprites"][4]["id"], 5);
    EXPECT_EQ(m["sprites"][4]["frames"].size(), 4u);
    EXPECT_EQ(m["sprites"][4]["sheet"], packing.sprites[4].sheet);
}

// One frame of 40 by 40 fits a 64-pixel sheet, but two do not, as 40 + 40 = 80 both across and
// down. All frames of a sprite must share a sheet, so opening further sheets cannot help and
// packing has to fail, naming the sprite.
TEST(SpritePacker, SpriteTooBigForOneSheetFails) {
    spritec::Packing packing;
    std::string error;
    EXPECT_FALSE(spritec::pack_sprites({source(1, "spr_huge", 40, 40, 5)}, 64, packing, error));
    EXPECT_NE(error.find("spr_huge"), std::string::npos) << error;
}

}  // namespace
