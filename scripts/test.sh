#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test; exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
export QT_QPA_PLATFORM=offscreen
# The readers of outside data, fuzzed briefly under AddressSanitizer and UndefinedBehaviorSanitizer.
bash scripts/fuzz.sh
ctest --test-dir build --output-on-failure --parallel "$(nproc)" --timeout 600
