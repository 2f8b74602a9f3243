#!/usr/bin/env bash
# Builds the project and runs one benchmark, offscreen: startup, typing, engine, report or fuzz
# (fuzz: every fuzz target for FUZZ_SECONDS each, 1800 unless set).
set -euo pipefail
cd "$(dirname "$0")/.."
which="${1:-startup}"
if [ "$which" = "fuzz" ]; then
    bash scripts/deps.sh
    bash scripts/fuzz.sh build
    for target in store catalog registry manifest profile help update_ready datetime; do
        mkdir -p "build-fuzz/fuzz/long-$target"
        build-fuzz/fuzz/fuzz_$target -max_total_time="${FUZZ_SECONDS:-1800}" -max_len=4096 \
            -timeout=10 -print_final_stats=1 -artifact_prefix="build-fuzz/fuzz/long-$target/" \
            "build-fuzz/fuzz/corpus-$target" "fuzz/corpus/$target"
    done
    exit 0
fi
bash scripts/build.sh > /dev/null
export QT_QPA_PLATFORM=offscreen
case "$which" in
    startup) build/bench/bench_startup "${2:-10}" ;;
    typing) build/bench/bench_typing ;;
    engine) build/bench/bench_engine ;;
    report) build/bench/bench_report ;;
    *) echo "usage: scripts/bench.sh startup [runs] | typing | engine | report | fuzz" >&2; exit 2 ;;
esac
