#!/usr/bin/env bash
# Installs what is missing, builds, and starts the app.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
app=build/bin/numerology
if [ ! -x "$app" ]; then
    echo "The app window is not part of this build yet; the engine and its tools are in build/." >&2
    exit 1
fi
exec "$app" "$@"
