// room_picture: a picture of a whole room as its stage starts, for reviewing layouts by eye.
//
//   room_picture [--assets DIR] [--skill N] ROOM_FILE OUT.png
//
// The room is started headless at skill N (1 by default) with the hero delivered at once, run
// for two frames, and then drawn one view at a time, a frame each, with the camera held and
// without the HUD, the banner or the fade; the views are laid side by side into one picture of
// the room's size. Exits 1 when the room does
// not start or the picture cannot be written, 2 on a bad command line.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "game/game.hpp"
#include "game/kinds.hpp"
#include "game/roomcheck/stage_world.hpp"
#include "runtime/room_loader.hpp"

namespace {

constexpr int kFirstFrames = 2;            // frames run before the picture: platforms merge
constexpr int kViewW = 360, kViewH = 202;  // one view, drawn at 1x
// What belongs to the screen rather than the room, and the camera, which the picture moves.
constexpr rt::KindId kHeldKinds[] = {game::kHud, game::kFadeIn, game::kLevelIntro,
                                     game::kViewFollower};

}  // namespace

int main(int argc, char** argv) {
    std::string assets = game::asset_dir();
    int skill = 1;
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--assets" && i + 1 < argc) {
            assets = argv[++i];
        } else if (a == "--skill" && i + 1 < argc) {
            skill = std::clamp(std::atoi(argv[++i]), 0, 2);
        } else {
            args.push_back(a);
        }
    }
    if (args.size() != 2) {
        std::cerr << "usage: room_picture [--assets DIR] [--skill N] ROOM_FILE OUT.png\n";
        return 2;
    }
    rt::RoomData room;
    std::vector<rt::RoomMessage> problems;
    const bool loaded = rt::load_room_file(args[0], room, problems);
    for (const rt::RoomMessage& m : problems) std::cerr << m.text() << "\n";
    if (!loaded) return 1;
    std::vector<std::string> messages;
    game::roomcheck::StageWorld sw(room, skill, assets, messages, true);
    if (sw.started()) sw.headless().step(kFirstFrames);
    for (const std::string& m : messages) std::cerr << m << "\n";
    if (!sw.started()) {
        std::cerr << args[0] << ": the room does not start\n";
        return 1;
    }
    rt::World& w = sw.world();
    for (rt::KindId k : kHeldKinds) w.deactivate_kind(k);

    const int rw = w.room_width, rh = w.room_height;
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, rw, rh, 32, SDL_PIXELFORMAT_RGBA32);
    if (!out) {
        std::cerr << "room_picture: no picture of " << rw << " by " << rh << ": " << SDL_GetError()
                  << "\n";
        return 1;
    }
    std::vector<uint8_t> px;
    for (int ty = 0; ty < rh; ty += kViewH) {
        for (int tx = 0; tx < rw; tx += kViewW) {
            // The last view of a row or column ends at the room's edge.
            const int vx = std::max(0, std::min(tx, rw - kViewW));
            const int vy = std::max(0, std::min(ty, rh - kViewH));
            w.view.x = vx;
            w.view.y = vy;
            w.view.w = kViewW;
            w.view.h = kViewH;
            sw.headless().step(1);
            int gw = 0, gh = 0;
            if (!sw.headless().graphics()->read_output(px, gw, gh)) continue;
            for (int y = 0; y < gh && vy + y < rh; ++y) {
                const int n = std::min(gw, rw - vx);
                std::memcpy(static_cast<uint8_t*>(out->pixels) + (vy + y) * out->pitch + vx * 4,
                            &px[static_cast<size_t>(y) * gw * 4], static_cast<size_t>(n) * 4);
            }
        }
    }
    const bool saved = IMG_SavePNG(out, args[1].c_str()) == 0;
    SDL_FreeSurface(out);
    if (!saved) {
        std::cerr << "room_picture: cannot write " << args[1] << "\n";
        return 1;
    }
    return 0;
}
