#!/usr/bin/env bash
# Installs what is missing, builds everything (warnings as errors, AddressSanitizer
# and UndefinedBehaviorSanitizer) and runs the whole test suite headless, on the file and
# on a database server.
# TOLVA_JOBS caps the parallel build and test jobs (default: every core).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build="$here/build/test"
"$here/scripts/setup.sh" "$build" -DCMAKE_BUILD_TYPE=Debug -DTOLVA_WERROR=ON -DTOLVA_SANITIZE=ON -DTOLVA_TESTS=ON \
  "-DTOLVA_TEST_ENGINES=file;server"
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
cd "$build"
# The suites run on the file and on a PostgreSQL server of their own, started for this
# run and stopped and removed after it.
"$here/scripts/with-server.sh" ctest --output-on-failure --parallel "${TOLVA_JOBS:-$(nproc)}" "$@"
