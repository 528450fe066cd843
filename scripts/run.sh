#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it. On first start the
# program creates data/qmx.cld beside itself and prints the super user's initial password.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/setup.sh" "$here/build/release" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTOLVA_TESTS=OFF
exec "$here/build/release/app/tolva" "$@"
