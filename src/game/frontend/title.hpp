// The title room: its controller with the title flow (the first-start language menu, or the
// story rising up the screen until a key ends it, then the show-controls and how-to-play
// screens and the title menu; or a given menu at once), the story lines and the title logo.
// The burning city around them is in title_ambience.hpp.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "game/framework/text.hpp"
#include "runtime/instance.hpp"
#include "runtime/kind.hpp"
#include "runtime/world.hpp"

namespace game {

struct GameState;

inline constexpr const char* kSprTitle = "spr_title2";
inline constexpr const char* kSprTitleDemo = "spr_title2_demo";

// Where the story's lines start (px), how fast they rise (px a frame) and the y above which
// they fade out; frames between two lines, before the first and before the story starts again.
constexpr double kStoryX = 180, kStoryY = 140, kStorySpeed = -0.1, kStoryFadeTop = 64;
constexpr int kStoryLineGap = 100, kStoryFirstLine = 2, kStoryRestart = 1100;
// Frames from the story's end to the show-controls screen.
constexpr int kStoryToControls = 30;
// Frames the title's fires burn before its first frame.
constexpr int kTitleWarmUp = 100;

// `title2_control`: the title's controller, placed once in the title room. Its create runs the
// per-room set-up and the title music, works out the save files' bests, makes the burning city,
// the helicopters and the title logo, starts the flow and warms the fires up; its step runs the
// wind and the flow. It draws nothing.
class Title2Control : public rt::Instance {
  public:
    int step = 0;
    // Frames still to wait, once the story has ended, before the show-controls screen: 0 when
    // no screens follow.
    int showmenu = 0;
    // The story: its lines, the counter while filling, the lines shown, the next line to start
    // and the frames until it starts.
    std::vector<std::string> lines;
    int l = 0, line = 0, maxLines = 0, lineNo = 0, nextline = 0;
    rt::Instance* title = nullptr;
    rt::Instance *h1 = nullptr, *h2 = nullptr, *h3 = nullptr;

    void on_create() override;  // t2_init
    void on_step() override;    // t2_step
    void on_draw() override {}
};

// `story_line`: one line of a story, rising by the speed its maker gives it, fading in over its
// first 8 px and out above `miny`, removed once above the room.
class StoryLine : public rt::Instance {
  public:
    std::string text;
    double maxy = 0;  // the y it was made at
    double miny = kStoryFadeTop;
    void on_step() override;
    void on_draw() override;
};

// `title`: the game's title logo (its demo picture in a demo build).
class Title : public rt::Instance {
  public:
    void on_create() override;
};

// Fills the controller's story in the language in force, every shown line in capitals, and
// starts it from its first line.
void story_init(Title2Control& c);

// What a story line draws at (x, y): nothing while the story is hidden; else its characters in
// the 8 by 8 font in white (a character without a cell draws nothing), centred on x by
// characters, each glyph at the alpha its height in view gives (fading in below `maxy`, out
// above `miny`; nothing under 2 px). Its maker has put the text in capitals.
TextLayout story_line_layout(const GameState& gs, double x, double y, std::string_view text,
                             double maxy, double miny);

// The first-start language choice's way on: on the title, the story (its input held until
// everything is released) with the screens after it. False where there is no title controller.
bool title_story_after_language(rt::World& world);

// `title2_control`, `story_line`, `title`.
void register_title_kinds(rt::KindRegistry& kinds);

}  // namespace game
