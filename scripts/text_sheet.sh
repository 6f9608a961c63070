#!/bin/sh
# Writes pictures of the game's texts, headless: the font chart (every cell and its code, at 1x
# and 3x), every key and gamepad button name, every interface text and every table entry (story,
# end story, mission texts, skill help, the banner outside the campaign, popup messages and
# senders) per language, drawn as the game draws them.
#   scripts/text_sheet.sh [DIR]     default: out/texts/
# Builds the game in $BUILD_DIR (default build-texts) first.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$root/out/texts}
build=${BUILD_DIR:-$root/build-texts}
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DGAME_BUILD_TESTS=OFF \
    -DGAME_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" --target text_sheet -j8 >/dev/null
SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-dummy} SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} \
    "$build/text_sheet" "$build/assets" "$out"
