#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it. On first start it creates
# data/qmx.cld beside the program and prints the super user's initial password.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build="$here/build/release"
"$here/scripts/setup.sh" "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTOLVA_TESTS=OFF -DTOLVA_BENCH=OFF
home="${TOLVA_HOME:-$build/app}"
if [ ! -f "$home/data/qmx.cld" ]; then
  "$build/tools/tolva-db" init "$home"
fi
exec "$build/app/tolva" "$@"
