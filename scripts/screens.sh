#!/bin/sh
# Writes a picture of each front-end screen, headless, played from an empty data folder: the
# splash, the language choice, and in English and Welsh the story, the controls screens, the
# how-to-play screen, the title's menus and mission select (the mission list, locked missions,
# SKILL, a stage list with a stage whose room is missing, and the unlock animation).
#   scripts/screens.sh [OUT_DIR]     default: out/screens/
# Builds the game in $BUILD_DIR (default build-screens) first.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$root/out/screens}
build=${BUILD_DIR:-$root/build-screens}
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DGAME_BUILD_TESTS=OFF \
    -DGAME_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" --target screens -j4 >/dev/null
SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-dummy} SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} \
    "$build/screens" "$build/assets" "$out"
