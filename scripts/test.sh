#!/usr/bin/env bash
# Sets up, builds and runs the whole test suite (no display or sound card needed): first the
# ordinary release build in build/ and a check that every source is formatted, then the same
# suite built with AddressSanitizer and UndefinedBehaviorSanitizer in build-san/ (no
# benchmarks), where any finding fails the run.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

"$root/scripts/setup.sh" "$root/build"
"$root/scripts/check_format.sh"
(cd "$root/build" && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ctest --output-on-failure -j"$(nproc)")

# The tests carry their sanitizer options (tests/support/sanitizer_options.cpp).
echo "Building and running the tests under the sanitizers"
"$root/scripts/setup.sh" "$root/build-san" -DGAME_SANITIZE=ON -DGAME_BUILD_BENCH=OFF
(cd "$root/build-san" && ctest --output-on-failure -j"$(nproc)")
