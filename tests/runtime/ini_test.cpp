/*
 * Drives rt::IniFile and rt::write_file_atomic on real files and checks both the values handed
 * back and the exact text left on disk. The usual path is open, which gives a status, then reads
 * and writes on the entries, then close, which saves what was written and reports whether that
 * worked. serialise gives the same text without a save. The tests of failing saves also look for
 * stray files in the folder. All paths are relative, so each test depends on the working folder
 * that the fixture sets up.
 */
#include "runtime/ini.hpp"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "support/files.hpp"
#include "support/temp_dir.hpp"

namespace fs = std::filesystem;

namespace {

using test::bytes;

// Every test runs in a fresh empty working folder, where it keeps its files.
class IniTest : public ::testing::Test {
  protected:
    static void put(const std::string& path, const std::string& text) {
        test::put_file(path, text);
    }
    static std::string get(const std::string& path) { return test::read_file(path); }
    // Names in the working folder other than `keep`: what a save left behind.
    static std::vector<std::string> others(const std::string& keep) {
        std::vector<std::string> out;
        // The order of a directory listing is unspecified, so callers compare the result only when
        // at most one name is expected and otherwise look at its size.
        for (const auto& e : fs::directory_iterator(".")) {
            if (e.path().filename() != keep) out.push_back(e.path().filename().string());
        }
        return out;
    }

    // GoogleTest builds a new fixture object for each test, so this folder is made before the test
    // body and goes away after it.
    test::TempDir dir_;
};

TEST_F(IniTest, RoundTripKeepsFirstWriteOrderAndWritesNumbersPlainly) {
    rt::IniFile ini;
    // Missing is not a failure: the object still takes writes, and close then creates the file.
    ASSERT_EQ(ini.open("options.ini"), rt::IniFile::Status::Missing);
    ini.write_real("options", "opt_screenshake", 1);
    ini.write_real("options", "opt_music", 0.7);
    ini.write_real("access", "opt_gamespeed", 1.25);
    ini.write_real("controls", "opt_key_up", 38);
    ini.write_real("options", "opt_skill", 2);        // joins the first "options" block
    ini.write_real("options", "opt_screenshake", 0);  // rewrite keeps its place
    // A line break inside a value would split the entry in two at the next open, so it is stored
    // as a space.
    ini.write_string("controls", "name", "two\nlines");
    ASSERT_TRUE(ini.close());

    // The whole text is compared, which fixes the layout too: one blank line between sections and
    // none after the last.
    EXPECT_EQ(get("options.ini"),
              "[options]\nopt_screenshake=0\nopt_music=0.7\nopt_skill=2\n\n"
              "[access]\nopt_gamespeed=1.25\n\n"
              "[controls]\nopt_key_up=38\nname=two lines\n");
    EXPECT_TRUE(others("options.ini").empty());

    ASSERT_EQ(ini.open("options.ini"), rt::IniFile::Status::Read);
    // The default -1 differs from every stored value here, so a failed lookup cannot pass for a
    // successful read.
    EXPECT_EQ(ini.read_real("options", "opt_music", -1), 0.7);
    EXPECT_EQ(ini.read_real("access", "opt_gamespeed", -1), 1.25);
    EXPECT_EQ(ini.read_real("controls", "opt_key_up", -1), 38);
    EXPECT_EQ(ini.read_real("access", "opt_music", -1), -1);  // key of another section
    // A new key goes after the keys read; the file's order is kept.
    ini.write_real("access", "opt_zoom", 2);
    EXPECT_EQ(ini.serialise(),
              "[options]\nopt_screenshake=0\nopt_music=0.7\nopt_skill=2\n\n"
              "[access]\nopt_gamespeed=1.25\nopt_zoom=2\n\n"
              "[controls]\nopt_key_up=38\nname=two lines\n");
}

// Numbers are written with at most six decimals and no trailing zeros, so some come back changed:
// 1/3 is stored as 0.333333 and reads as exactly that. This is why the table has its own read_back
// column.
TEST_F(IniTest, RealsAreWrittenAsTheGameShowsThemAndReadBackTheSame) {
    struct Case {
        double value;
        const char* text;
        double read_back;
    };
    // Both -0.0 and -1e-9, which rounds to minus zero at six decimals, must be written without a
    // sign. Only the text check can see this, because -0.0 == 0 holds in the read-back check. 1e6
    // guards against exponent notation.
    const Case cases[] = {
        {3, "3", 3},
        {-1, "-1", -1},
        {0, "0", 0},
        {-0.0, "0", 0},
        {1e6, "1000000", 1e6},
        {609, "609", 609},
        {0.1, "0.1", 0.1},
        {0.5, "0.5", 0.5},
        {-2.75, "-2.75", -2.75},
        {1.0 / 3.0, "0.333333", 0.333333},
        {2.0000004, "2", 2},  // beyond six decimals
        {-1e-9, "0", 0},
    };
    for (const Case& c : cases) {
        rt::IniFile ini;
        // From the second case on, n.ini still holds the previous value, so the write replaces an
        // entry that was read.
        ini.open("n.ini");
        ini.write_real("s", "k", c.value);
        EXPECT_EQ(ini.serialise(), std::string("[s]\nk=") + c.text + "\n") << c.value;
        ASSERT_TRUE(ini.close());
        ini.open("n.ini");
        EXPECT_EQ(ini.read_real("s", "k", 99), c.read_back) << c.text;
        ini.close();
    }
}

TEST_F(IniTest, MissingFileGivesDefaultsAndIsCreatedOnlyWhenWritten) {
    rt::IniFile ini;
    EXPECT_FALSE(rt::IniFile::exists("gamesave_1_0.ini"));
    ASSERT_EQ(ini.open("gamesave_1_0.ini"), rt::IniFile::Status::Missing);
    EXPECT_EQ(ini.read_real("prog", "score_101", -1), -1);
    EXPECT_EQ(ini.read_string("prog", "score_101", "none"), "none");
    // Reading with a default must not create the key, or the close below would have something to
    // save.
    EXPECT_FALSE(ini.has_key("prog", "score_101"));
    EXPECT_TRUE(ini.close());
    EXPECT_FALSE(fs::exists("gamesave_1_0.ini"));

    ini.open("gamesave_1_0.ini");
    ini.write_real("prog", "score_101", 3);
    EXPECT_TRUE(ini.close());
    EXPECT_TRUE(rt::IniFile::exists("gamesave_1_0.ini"));
    EXPECT_EQ(get("gamesave_1_0.ini"), "[prog]\nscore_101=3\n");
}

TEST_F(IniTest, AcceptsCommentsBlankLinesSpacingAndKeysBeforeAnySection) {
    // The text starts with a UTF-8 byte order mark and mixes CRLF and LF line ends, so neither may
    // end up in a key or a value.
    put("touchconfig.ini",
        "\xEF\xBB\xBF"
        "top = 4\r\n"
        "; a comment\r\n"
        "\r\n"
        "  # another comment\n"
        "[ CONFIG ]\n"
        "\tzx =  12.5 \n"
        "zy=\n"
        "label = a b ; c\n"
        "[other]\n"
        "zx=1\n"
        "[CONFIG]\n"
        "zx=13\n");  // a section given again joins the first, the last value wins
    rt::IniFile ini;
    ASSERT_EQ(ini.open("touchconfig.ini"), rt::IniFile::Status::Read) << ini.error();
    // Keys above the first header belong to the section with the empty name.
    EXPECT_EQ(ini.read_real("", "top", 0), 4);
    EXPECT_EQ(ini.read_real("CONFIG", "zx", 0), 13);
    // A key with an empty value still exists, so the read gives "" and not the default.
    EXPECT_TRUE(ini.has_key("CONFIG", "zy"));
    EXPECT_EQ(ini.read_string("CONFIG", "zy", "def"), "");
    // A semicolon starts a comment only at the beginning of a line; further on it is part of the
    // value.
    EXPECT_EQ(ini.read_string("CONFIG", "label", ""), "a b ; c");
    EXPECT_FALSE(ini.has_key("config", "zx"));  // names match exactly
    // Comments, spacing and the byte order mark are not written back. The nameless section comes
    // first and has no header, and zx keeps its first place with its last value.
    EXPECT_EQ(ini.serialise(), "top=4\n\n[CONFIG]\nzx=13\nzy=\nlabel=a b ; c\n\n[other]\nzx=1\n");
}

TEST_F(IniTest, ValuesThatAreNotNumbersReadAsTheDefault) {
    struct Case {
        const char* value;
        double expected;
    };
    // The whole value, after trimming, must be one finite decimal number. "1.5x" is therefore
    // refused rather than read as 1.5, and "1e999" is refused because it overflows a double.
    const Case cases[] = {
        {"abc", 7}, {"", 7},          {"nan", 7},    {"inf", 7},  {"-inf", 7},  {"1.5x", 7},
        {"1,5", 7}, {"0x10", 7},      {"--1", 7},    {"+-1", 7},  {"1e999", 7}, {" 2 ", 2},
        {"+3", 3},  {"-0.25", -0.25}, {"1e3", 1000}, {".5", 0.5},
    };
    for (const Case& c : cases) {
        put("v.ini", std::string("[s]\nk=") + c.value + "\n");
        rt::IniFile ini;
        ASSERT_EQ(ini.open("v.ini"), rt::IniFile::Status::Read) << c.value;
        EXPECT_EQ(ini.read_real("s", "k", 7), c.expected) << "value '" << c.value << "'";
    }
}

TEST_F(IniTest, UnreadableFileGivesDefaultsAndIsNeverWrittenOver) {
    struct Case {
        const char* name;
        std::string bytes;  // empty: a directory stands where the file should be
    };
    // The two binary cases go through bytes() because a std::string made directly from a literal
    // ends at its first NUL.
    const Case cases[] = {
        {"directory", ""},
        {"binary garbage", bytes("[s]\nk=1\n\x89PNG\x00\x01\xff")},
        {"NUL inside a value", bytes("[s]\nk=1\0\n")},
        {"line without =", "[s]\nk=1\njust words\n"},
        {"unclosed section", "[s]\nk=1\n[s\n"},
        {"empty section name", "[s]\nk=1\n[ ]\n"},
        {"empty key", "[s]\nk=1\n = 3\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous case may have left a directory under this name, which a plain file write
        // could not replace.
        fs::remove_all("options.ini");
        if (c.bytes.empty()) {
            fs::create_directory("options.ini");
        } else {
            put("options.ini", c.bytes);
        }
        rt::IniFile ini;
        ASSERT_EQ(ini.open("options.ini"), rt::IniFile::Status::Unreadable);
        EXPECT_NE(ini.error().find("options.ini"), std::string::npos) << ini.error();
        EXPECT_EQ(ini.read_real("s", "k", 5), 5);  // not even the good lines count
        ini.write_real("s", "k", 2);
        EXPECT_FALSE(ini.close());  // the write was dropped
        if (c.bytes.empty()) {
            EXPECT_TRUE(fs::is_directory("options.ini"));
        } else {
            EXPECT_EQ(get("options.ini"), c.bytes);
        }
        EXPECT_TRUE(others("options.ini").empty());
    }
}

TEST_F(IniTest, AtomicWriteReplacesTheFileAndLeavesNoTemporary) {
    put("a.ini", "old");
    ASSERT_TRUE(rt::write_file_atomic("a.ini", "new text\n"));
    EXPECT_EQ(get("a.ini"), "new text\n");
    EXPECT_TRUE(others("a.ini").empty());

    // Empty text is a valid content: the file must end up empty, not keep its old text.
    ASSERT_TRUE(rt::write_file_atomic("a.ini", ""));
    EXPECT_EQ(get("a.ini"), "");
}

TEST_F(IniTest, AtomicWriteNeverOpensWhatStandsAtATemporaryName) {
    // Whatever stands where a temporary file might go is left alone: a link to another file, a
    // link to nothing (which a plain create would make), a directory.
    struct Case {
        const char* name;
        std::function<void()> plant;
    };
    const Case cases[] = {
        {"link to a file", [] { fs::create_symlink("victim", "a.ini.tmp"); }},
        {"link to nothing", [] { fs::create_symlink("made_by_the_save", "a.ini.tmp"); }},
        {"directory", [] { fs::create_directory("a.ini.tmp"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // remove_all on a symbolic link removes the link itself and not its target.
        for (const auto& e : fs::directory_iterator(".")) fs::remove_all(e.path());
        put("victim", "keep me");
        put("a.ini", "old");
        c.plant();
        EXPECT_TRUE(rt::write_file_atomic("a.ini", "new\n"));
        EXPECT_EQ(get("a.ini"), "new\n");
        EXPECT_EQ(get("victim"), "keep me");
        EXPECT_FALSE(fs::exists("made_by_the_save"));
        // symlink_status looks at the name itself. A plain exists follows the link and would
        // report false for the one that leads nowhere.
        EXPECT_TRUE(fs::exists(fs::symlink_status("a.ini.tmp")));
        EXPECT_EQ(others("a.ini").size(), 2u);  // the victim and the planted name only
    }
}

TEST_F(IniTest, AtomicWriteGivesTheFileThePermissionsOfANewFile) {
    // Expected modes are 0666 without the mask bits: 022 gives 0644, 077 gives 0600 and 002 gives
    // 0664.
    const mode_t masks[] = {022, 077, 002};
    // The mask belongs to the whole process and can only be read by setting it, so it goes to 0
    // for a moment and is put back after the loop.
    const mode_t old_mask = ::umask(0);
    for (mode_t mask : masks) {
        ::umask(mask);
        ASSERT_TRUE(rt::write_file_atomic("a.ini", "x\n"));
        struct stat st {};
        ASSERT_EQ(::stat("a.ini", &st), 0);
        // From the second round on the file already exists with another mode, so this also shows
        // that the current mask decides and not the replaced file.
        EXPECT_EQ(st.st_mode & 0777, 0666 & ~mask) << std::oct << mask;
    }
    ::umask(old_mask);
}

TEST_F(IniTest, FailedAtomicWriteLeavesTheOldFileWholeAndNoTemporary) {
    put("a.ini", "old");
    // The temporary is made but cannot be written: files may not grow past 1 byte.
    struct rlimit old_limit {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old_limit), 0);
    struct rlimit tiny = old_limit;
    // Only the soft limit is lowered, because a process may raise that again up to the hard limit
    // without privileges.
    tiny.rlim_cur = 1;
    // The default action of SIGXFSZ ends the process. With the signal ignored, the write fails
    // with an error instead, so this must come before the limit is set.
    void (*old_handler)(int) = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &tiny), 0);
    // The result is kept and checked only after the limit is restored, since a test report written
    // to a file would run into the same limit.
    const bool written = rt::write_file_atomic("a.ini", "new text");
    ::setrlimit(RLIMIT_FSIZE, &old_limit);
    std::signal(SIGXFSZ, old_handler);
    EXPECT_FALSE(written);
    EXPECT_EQ(get("a.ini"), "old");
    EXPECT_TRUE(others("a.ini").empty());

    // The rename fails: the target is a directory.
    fs::create_directory("d.ini");
    EXPECT_FALSE(rt::write_file_atomic("d.ini", "new"));
    EXPECT_TRUE(fs::is_directory("d.ini"));

    // The folder does not exist.
    EXPECT_FALSE(rt::write_file_atomic("no_such_folder/a.ini", "new"));
    EXPECT_EQ(get("a.ini"), "old");
    EXPECT_TRUE(others("a.ini") == std::vector<std::string>{"d.ini"});
}

TEST_F(IniTest, CloseReportsAFailedSave) {
    rt::IniFile ini;
    // A missing folder looks the same as a missing file at open, so the trouble shows only when
    // close tries to save.
    ASSERT_EQ(ini.open("no_such_folder/options.ini"), rt::IniFile::Status::Missing);
    ini.write_real("options", "opt_skill", 1);
    EXPECT_FALSE(ini.close());
    EXPECT_NE(ini.error().find("no_such_folder/options.ini"), std::string::npos) << ini.error();
    // No entry has an empty name, so this lists everything: the failed save made neither the
    // folder nor a file.
    EXPECT_TRUE(others("").empty());
}

}  // namespace
