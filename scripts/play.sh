#!/usr/bin/env bash
# Sets up, builds the game in release mode (no tests, no benchmarks) and starts it. Arguments
# are passed on to the game.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/setup.sh" --game-only "$root/build"
exec "$root/build/obliteronaught" "$@"
