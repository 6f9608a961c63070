#!/usr/bin/env bash
# Installs what the build needs (Debian 12) and builds.
# Usage: scripts/setup.sh [--game-only] [build-dir] [extra cmake arguments...]
#   --game-only  installs and builds only the game (no tests, no benchmarks)
# Called by play.sh and test.sh.
set -euo pipefail

game_only=0
if [ "${1:-}" = "--game-only" ]; then
    game_only=1
    shift
fi

PACKAGES=(build-essential cmake pkg-config libsdl2-dev libsdl2-mixer-dev libsdl2-image-dev
          libstb-dev nlohmann-json3-dev)
if [ "$game_only" -eq 0 ]; then
    PACKAGES+=(libgtest-dev libbenchmark-dev clang-format)
fi

missing=()
for p in "${PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done
if [ ${#missing[@]} -gt 0 ]; then
    install="apt-get update && apt-get install -y ${missing[*]}"
    if [ "$(id -u)" -eq 0 ]; then
        echo "Installing: ${missing[*]}"
        export DEBIAN_FRONTEND=noninteractive
        apt-get update -qq
        apt-get install -y -qq "${missing[@]}"
    else
        echo "These packages are missing: ${missing[*]}"
        echo "Install them as root, then run this script again:"
        if command -v sudo >/dev/null 2>&1; then
            echo "  sudo sh -c '$install'"
        else
            echo "  su -c '$install'"
        fi
        exit 1
    fi
fi

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build}"
shift || true
if [ "$game_only" -eq 1 ]; then
    cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DGAME_BUILD_TESTS=OFF \
        -DGAME_BUILD_BENCH=OFF "$@" >/dev/null
    cmake --build "$build" -j"$(nproc)" --target obliteronaught
else
    cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DGAME_BUILD_TESTS=ON \
        -DGAME_BUILD_BENCH=ON "$@" >/dev/null
    cmake --build "$build" -j"$(nproc)"
fi
