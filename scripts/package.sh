#!/usr/bin/env bash
# Builds the Debian package into build/ from the built tree, and renders the store listing's
# screenshots into build/screenshots/ for publishing beside it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh "$@" > /dev/null
cmake --build build --target screenshots > /dev/null
cpack --config build/CPackConfig.cmake -B build
