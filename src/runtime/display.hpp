// The display and window as the game sees them.
#pragma once

namespace rt {

class Display {
  public:
    virtual ~Display() = default;
    // Size of the display the window is on; 0 when it cannot be read.
    virtual int display_width() const = 0;
    virtual int display_height() const = 0;
    virtual bool fullscreen() const = 0;
    virtual void set_fullscreen(bool on) = 0;
    virtual int window_width() const = 0;
    virtual int window_height() const = 0;
    virtual void set_window_size(int w, int h) = 0;
};

// A display of a fixed size with no window behind it (tests and headless runs).
class FixedDisplay final : public Display {
  public:
    FixedDisplay(int w = 1920, int h = 1080) : w_(w), h_(h), ww_(w), wh_(h) {}
    int display_width() const override { return w_; }
    int display_height() const override { return h_; }
    bool fullscreen() const override { return full_; }
    void set_fullscreen(bool on) override { full_ = on; }
    int window_width() const override { return ww_; }
    int window_height() const override { return wh_; }
    void set_window_size(int w, int h) override {
        ww_ = w;
        wh_ = h;
    }
    void set_display_size(int w, int h) {
        w_ = w;
        h_ = h;
    }

  private:
    int w_, h_, ww_, wh_;
    bool full_ = false;
};

}  // namespace rt
