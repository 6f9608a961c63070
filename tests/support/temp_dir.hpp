// Runs a test inside a fresh temporary working folder, so the files it writes go nowhere else.
#pragma once

#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <system_error>

namespace test {

class TempDir {
  public:
    // Throws when no folder can be made, so the test fails instead of working elsewhere.
    TempDir() {
        char tmpl[] = "/tmp/game_test_XXXXXX";
        if (!mkdtemp(tmpl))
            throw std::system_error(errno, std::generic_category(), "cannot make a test folder");
        path_ = tmpl;
        old_ = std::filesystem::current_path();
        std::filesystem::current_path(path_);
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::current_path(old_, ec);
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_, old_;
};

}  // namespace test
