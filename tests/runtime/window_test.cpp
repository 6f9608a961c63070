/*
 * Drives a WindowDisplay over a real SDL window and checks that its full-screen state, its
 * reported sizes and the pointer agree after each change. The fixture starts SDL's video
 * subsystem, makes the window and hands it to the display, so each test begins from the same
 * windowed state.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include "runtime/app.hpp"

namespace rt {
namespace {

// A real SDL window (the tests' video driver draws nowhere) behind a WindowDisplay.
class WindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        window_ = SDL_CreateWindow("window test", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   kWindowW, kWindowH, SDL_WINDOW_RESIZABLE);
        ASSERT_NE(window_, nullptr) << SDL_GetError();
        display_ = std::make_unique<WindowDisplay>(window_);
    }
    // Runs even when an assertion in SetUp failed, so the window may still be null here. The
    // display goes first because it was built on the raw window pointer.
    void TearDown() override {
        display_.reset();
        if (window_) SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    static constexpr int kWindowW = 640, kWindowH = 400;
    SDL_Window* window_ = nullptr;
    std::unique_ptr<WindowDisplay> display_;
};

TEST_F(WindowTest, FullScreenCoversTheDisplayAndLeavingItGivesTheWindowBack) {
    // Asked twice, as the start-up and an option change may both do.
    const int repeats[] = {1, 2};
    for (int n : repeats) {
        SCOPED_TRACE(n);
        // Two requests followed by one call to leave must still end in a window: full screen is a
        // state, not a count.
        for (int i = 0; i < n; ++i) display_->set_fullscreen(true);
        EXPECT_TRUE(display_->fullscreen());
        EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE) << "pointer hidden in full screen";
        EXPECT_EQ(display_->window_width(), display_->display_width());
        EXPECT_EQ(display_->window_height(), display_->display_height());
        display_->set_fullscreen(false);
        EXPECT_FALSE(display_->fullscreen());
        EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE) << "pointer shown in a window";
        EXPECT_EQ(display_->window_width(), kWindowW);
        EXPECT_EQ(display_->window_height(), kWindowH);
    }
}

TEST_F(WindowTest, WindowIsNeverSmallerThanTheLogicalScreen) {
    // Each side is raised to its minimum on its own: 359x400 becomes 360x400, while 360x202 stays
    // as it is.
    const struct {
        int w, h, want_w, want_h;
    } cases[] = {{100, 50, 360, 202},
                 {359, 400, 360, 400},
                 {500, 201, 500, 202},
                 {360, 202, 360, 202},
                 {800, 450, 800, 450}};
    for (const auto& c : cases) {
        display_->set_window_size(c.w, c.h);
        EXPECT_EQ(display_->window_width(), c.want_w) << c.w << "x" << c.h;
        EXPECT_EQ(display_->window_height(), c.want_h) << c.w << "x" << c.h;
    }
}

}  // namespace
}  // namespace rt
