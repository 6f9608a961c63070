// Runs a test inside a fresh temporary working folder, so the files it writes go nowhere else.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>

namespace test {

class TempDir {
public:
    TempDir() {
        char tmpl[] = "/tmp/game_test_XXXXXX";
        char* made = mkdtemp(tmpl);
        path_ = made ? made : "/tmp";
        old_ = std::filesystem::current_path();
        std::filesystem::current_path(path_);
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::current_path(old_, ec);
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_, old_;
};

}  // namespace test
