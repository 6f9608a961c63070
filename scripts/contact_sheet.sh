#!/bin/sh
# Writes the contact sheet of every sprite (frames side by side, number and name underneath).
#   scripts/contact_sheet.sh [OUT.png]     default: out/contact_sheet.png
# Builds the sprite compiler in $BUILD_DIR (default build-contact) first.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$root/out/contact_sheet.png}
build=${BUILD_DIR:-$root/build-contact}
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DGAME_BUILD_TESTS=OFF \
    -DGAME_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" --target spritec >/dev/null
"$build/spritec" --contact "$out" "$root/art"
echo "wrote $out"
