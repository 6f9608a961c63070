#!/bin/sh
# Writes a picture of each whole room, as its stage starts at the middle skill, for reviewing
# the layouts by eye: OUT_DIR/<room>.png, one per room file in rooms/.
#   scripts/rooms.sh [OUT_DIR]     default: out/rooms/
# Builds the game in $BUILD_DIR (default build-rooms) first.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$root/out/rooms}
build=${BUILD_DIR:-$root/build-rooms}
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DGAME_BUILD_TESTS=OFF \
    -DGAME_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" --target room_picture -j4 >/dev/null
mkdir -p "$out"
for room in "$root"/rooms/*.tmj; do
    name=$(basename "$room" .tmj)
    SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-dummy} SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} \
        "$build/room_picture" --assets "$build/assets" "$room" "$out/$name.png"
    echo "wrote $out/$name.png"
done
