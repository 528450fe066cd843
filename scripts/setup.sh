#!/usr/bin/env bash
# Shared set-up of the two README commands: installs the Debian packages the
# program needs when any is missing, then configures and builds one build tree.
#   scripts/setup.sh BUILD_DIR [extra cmake options...]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:?build folder}
shift

packages=(cmake ninja-build g++ ccache pkg-config
  qt6-base-dev qt6-charts-dev qt6-translations-l10n libsqlcipher-dev sqlcipher libpq-dev postgresql libsodium-dev
  libjpeg-dev libxlsxwriter-dev libcups2-dev libgtest-dev libgmock-dev libbenchmark-dev
  fonts-noto-cjk poppler-utils)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq "${missing[@]}"
fi

launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
cmake -S "$here" -B "$build" -G Ninja "${launcher[@]}" "$@" >/dev/null
cmake --build "$build" --parallel "${TOLVA_JOBS:-$(nproc)}"
