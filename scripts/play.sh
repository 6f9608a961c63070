#!/usr/bin/env bash
# Sets up, builds in release mode and starts the game. Settings and progress files are kept
# in the folder it is started from.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/setup.sh" "$root/build"
exec "$root/build/obliteronaught"
