#!/usr/bin/env bash
# Installs what is missing, builds, and starts the app.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    cat >&2 <<'TXT'
No display was found, so the app window has nowhere to appear.
On a machine without a display, start it on a virtual screen:
    xvfb-run -a -s "-screen 0 1280x800x24" bash scripts/run.sh
or render any tab to a PNG file instead:
    build/bin/screenshot --tab reading --out reading.png
TXT
    exit 1
fi
exec build/bin/numerology "$@"
