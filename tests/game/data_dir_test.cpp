// Where the settings and progress files live: the folder named on the command line or in the
// environment, else the game's folder in the user's data directory, else the folder started from.
#include "game/framework/data_dir.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "support/files.hpp"
#include "support/temp_dir.hpp"

namespace fs = std::filesystem;

namespace {

// Sets an environment variable for one test and puts the old value back.
class ScopedVariable {
  public:
    ScopedVariable(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        ::setenv(name, value.c_str(), 1);
    }
    ~ScopedVariable() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }

  private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(DataDir, CommandLineWinsOverTheEnvironment) {
    struct Case {
        std::vector<const char*> args;  // after the program's name
        const char* variable;
        const char* named;
        bool reported;
    };
    const Case cases[] = {
        {{}, nullptr, "", false},
        {{}, "", "", false},
        {{}, "/srv/saves", "/srv/saves", false},
        {{"--data-dir", "mine"}, "/srv/saves", "mine", false},
        {{"--fullscreen", "--data-dir", "a", "--data-dir", "b"}, nullptr, "b", false},
        {{"--data-dir"}, "/srv/saves", "/srv/saves", true},
        {{"--data-dir", ""}, nullptr, "", true},
        {{"--data-dir=mine"}, nullptr, "", false},  // not the option's form: left to others
    };
    for (const Case& c : cases) {
        std::vector<const char*> argv{"obliteronaught"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        std::string message;
        const std::string named =
            game::named_data_dir(static_cast<int>(argv.size()), argv.data(), c.variable, message);
        const std::string what = (c.args.empty() ? "" : c.args.back()) + std::string(" / ") +
                                 (c.variable ? c.variable : "unset");
        EXPECT_EQ(named, c.named) << what;
        EXPECT_EQ(!message.empty(), c.reported) << what << ": " << message;
    }
}

TEST(DataDir, ANamedFolderIsMadeOrTheStartFolderIsUsedWithAMessage) {
    test::TempDir dir;
    fs::create_directory("existing");
    test::put_file("file", "not a folder");
    struct Case {
        const char* named;
        const char* path;  // "" for the folder started from
    };
    const Case cases[] = {
        {"saves", "saves/"},        {"deep/er/saves", "deep/er/saves/"},
        {"existing/", "existing/"}, {"file", ""},
        {"file/saves", ""},
    };
    for (const Case& c : cases) {
        const game::DataDir d = game::choose_data_dir(c.named);
        EXPECT_EQ(d.path, c.path) << c.named;
        EXPECT_EQ(d.message.empty(), *c.path != '\0') << c.named << ": " << d.message;
        if (*c.path != '\0') {
            EXPECT_TRUE(fs::is_directory(c.path)) << c.named;
        }
    }
    EXPECT_EQ(test::read_file("file"), "not a folder");
}

// Without a named folder: the game's own folder in the user's data directory, made when missing.
// The data directory is pointed into the test's folder, so the user's own is never touched.
TEST(DataDir, WithoutANamedFolderTheGamesFolderInTheUsersDataDirectory) {
    test::TempDir dir;
    const std::string root = dir.path().string();
    {
        ScopedVariable data_home("XDG_DATA_HOME", root + "/share");
        const game::DataDir d = game::choose_data_dir("");
        EXPECT_EQ(d.path, root + "/share/obliteronaught/");
        EXPECT_TRUE(d.message.empty()) << d.message;
        EXPECT_TRUE(fs::is_directory(root + "/share/obliteronaught"));
    }
    {
        // An empty data-directory variable stands for the default one under the home folder.
        ScopedVariable home("HOME", root + "/home");
        ScopedVariable data_home("XDG_DATA_HOME", "");
        const game::DataDir d = game::choose_data_dir("");
        EXPECT_EQ(d.path, root + "/home/.local/share/obliteronaught/");
        EXPECT_TRUE(fs::is_directory(root + "/home/.local/share/obliteronaught"));
    }
    {
        test::put_file("file", "");
        ScopedVariable data_home("XDG_DATA_HOME", root + "/file/share");  // cannot be made
        const game::DataDir d = game::choose_data_dir("");
        EXPECT_EQ(d.path, "");
        EXPECT_NE(d.message.find("started from"), std::string::npos) << d.message;
    }
}

}  // namespace
