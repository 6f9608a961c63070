#!/bin/sh
# Writes pictures of the touch controls over the development stage, headless: the default
# layout and a sample touchconfig.ini (written beside them), each touch area outlined and
# labelled with the name of its key, the stick at rest and pushed to 45 degrees.
#   scripts/touch_sheet.sh [DIR]     default: out/touch/
# Builds the game in $BUILD_DIR (default build-touch) first.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$root/out/touch}
build=${BUILD_DIR:-$root/build-touch}
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DGAME_BUILD_TESTS=OFF \
    -DGAME_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" --target touch_sheet -j4 >/dev/null
SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-dummy} SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} \
    "$build/touch_sheet" "$build/assets" "$out"
