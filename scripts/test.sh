#!/usr/bin/env bash
# Installs what is missing, builds everything (warnings as errors, AddressSanitizer
# and UndefinedBehaviorSanitizer) and runs the whole test suite headless.
# TOLVA_JOBS caps the parallel build and test jobs (default: every core).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build="$here/build/test"
"$here/scripts/setup.sh" "$build" -DCMAKE_BUILD_TYPE=Debug -DTOLVA_WERROR=ON -DTOLVA_SANITIZE=ON -DTOLVA_TESTS=ON
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
cd "$build"
ctest --output-on-failure --parallel "${TOLVA_JOBS:-$(nproc)}" "$@"
