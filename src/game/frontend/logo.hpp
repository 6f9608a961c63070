// The maker's splash, the first screen after the start-up: the maker's logo, name and contact
// line on the splash room's background, giving way to the title on input once the logo has
// shown for a moment, or by itself a few seconds later.
#pragma once

#include <string>

#include "runtime/instance.hpp"
#include "runtime/kind.hpp"
#include "runtime/world.hpp"

namespace game {

inline constexpr const char* kSprGrelmox = "spr_grelmox";

// Frames the splash ignores input for, and the frame after which it leaves by itself.
constexpr int kLogoInputAfter = 30;
constexpr int kLogoLeaveAfter = 230;

// `logo_control`: the splash's controller, placed once in the splash room. Its create centres
// it, makes the logo (a `thing`), the maker's name and the contact line and runs the per-room
// set-up; its step starts the one fade to the title.
class LogoControl : public rt::Instance {
  public:
    int step = 0;
    int exiting = 0;  // 1 once the fade to the title has begun
    void on_create() override;
    void on_step() override;
};

// `general_text`: a line of text centred on its position in the 8 by 8 font at scale `sz`, in
// its blend colour and alpha (icon cells in white).
class GeneralText : public rt::Instance {
  public:
    std::string text;
    double sz = 1;
    void on_draw() override;
};

// `logo`: the maker's logo drawn with its three contact lines under it, in the black font. It
// only draws: its create centres it in the room and nothing else, and it has no step.
class Logo : public rt::Instance {
  public:
    void on_create() override;
    void on_draw() override;
};

// The splash's texts: the maker's name, the contact line under the logo, and the logo's three
// contact lines.
extern const char* const kMakerName;
extern const char* const kMakerContact;
extern const char* const kLogoContactLines[3];

// `logo_control`, `logo`, `general_text`.
void register_logo_kinds(rt::KindRegistry& kinds);

}  // namespace game
