#!/usr/bin/env bash
# Builds the fuzz targets with clang and sanitizers into build-fuzz/; "run" also runs the short
# smoke run of each.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DNUMEROLOGY_FUZZ=ON > /dev/null
cmake --build build-fuzz --parallel "$(nproc)"
if [ "${1:-run}" = "run" ]; then
    ctest --test-dir build-fuzz --output-on-failure
fi
