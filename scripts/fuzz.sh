#!/usr/bin/env bash
# Builds the fuzz targets with clang and sanitizers into build-fuzz/; "run" also runs the short
# smoke run of each; "merge" re-minimises the kept corpus; "fold" does too, taking in what the
# runs found that reaches something new.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DNUMEROLOGY_FUZZ=ON > /dev/null
cmake --build build-fuzz --parallel "$(nproc)"
case "${1:-run}" in
run)
    ctest --test-dir build-fuzz --output-on-failure
    ;;
merge | fold)
    # Per target: the named seeds, then the fewest inputs of the kept corpus (and, folding, of
    # the runs' finds in build-fuzz/fuzz/corpus-<target>) that reach all they reach together.
    hashed='.*/[0-9a-f]{40}'
    for target in store catalog registry manifest profile help update_ready datetime; do
        kept="fuzz/corpus/$target"
        merged="build-fuzz/merge/$target"
        rm -rf "$merged"
        mkdir -p "$merged"
        found=()
        [ "$1" = fold ] && found=("build-fuzz/fuzz/corpus-$target")
        find "$kept" -maxdepth 1 -type f -regextype posix-extended ! -regex "$hashed" \
            -exec cp {} "$merged/" \;
        build-fuzz/fuzz/fuzz_"$target" -merge=1 -max_len=4096 -artifact_prefix=build-fuzz/merge/ \
            "$merged" "$kept" "${found[@]}" > "build-fuzz/merge/$target.log" 2>&1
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
    echo "usage: scripts/fuzz.sh [run | build | merge | fold]" >&2
    exit 2
    ;;
esac
