#!/usr/bin/env bash
# Builds the fuzz targets with clang and sanitizers into build-fuzz/; "run" also runs the short
# smoke run of each; "merge" re-minimises the kept corpus, taking in what the runs found.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DNUMEROLOGY_FUZZ=ON > /dev/null
cmake --build build-fuzz --parallel "$(nproc)"
case "${1:-run}" in
run)
    ctest --test-dir build-fuzz --output-on-failure
    ;;
merge)
    # Per target: the named seeds, then the fewest inputs of the kept corpus and of the runs'
    # finds (build-fuzz/fuzz/corpus-<target>) that reach every feature they reach together.
    hashed='.*/[0-9a-f]{40}'
    for target in store catalog registry manifest profile help update_ready datetime; do
        kept="fuzz/corpus/$target"
        merged="build-fuzz/merge/$target"
        rm -rf "$merged"
        mkdir -p "$merged" "build-fuzz/fuzz/corpus-$target"
        find "$kept" -maxdepth 1 -type f -regextype posix-extended ! -regex "$hashed" \
            -exec cp {} "$merged/" \;
        build-fuzz/fuzz/fuzz_"$target" -merge=1 -max_len=4096 -artifact_prefix=build-fuzz/merge/ \
            "$merged" "$kept" "build-fuzz/fuzz/corpus-$target" > "build-fuzz/merge/$target.log" 2>&1
        find "$kept" -maxdepth 1 -type f -regextype posix-extended -regex "$hashed" -delete
        # A named seed's content under its hash name adds nothing.
        seeds="$(find "$merged" -maxdepth 1 -type f -regextype posix-extended ! -regex "$hashed" \
            -exec sha1sum {} + | cut -c1-40)"
        find "$merged" -maxdepth 1 -type f -regextype posix-extended -regex "$hashed" -printf '%f\n' |
            { grep -vxF -e "${seeds:-none}" || true; } | sed "s|^|$merged/|" | xargs -r cp -t "$kept/"
        echo "$target: $(find "$kept" -type f | wc -l) files"
    done
    ;;
build) ;;
*)
    echo "usage: scripts/fuzz.sh [run | build | merge]" >&2
    exit 2
    ;;
esac
