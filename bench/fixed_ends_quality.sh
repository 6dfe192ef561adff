#!/usr/bin/env bash
# The quality of paths with both ends fixed (--first 0 --last 1) on the quality files, seed 1:
# the gap of --improve --kicks 1000 --starts 8 above the best path that a long run with the same
# ends finds (--iterationCount 10 --improve --kicks 20000 --starts 15), with both runs' lengths,
# lower bounds and wall times (on THREADS threads, default 4). Prints the figures; asserts nothing.
#
#   bench/fixed_ends_quality.sh [QUALITY_DIR]
#
# QUALITY_DIR holds the .tsp files (default: ../shared/quality beside the project). Needs this
# tree built (build/release/java/kestro.jar).
set -euo pipefail
cd "$(dirname "$0")/.."
quality=${1:-../shared/quality}
jar=$PWD/build/release/java/kestro.jar
[[ -f $jar ]] || { echo "build this tree first: cmake --workflow --preset release" >&2; exit 1; }

# The lengths do not depend on the thread count; THREADS only sets the wall times.
ends=(--seed 1 --first 0 --last 1 --threads "${THREADS:-4}")
# Prints "length seconds" of one command line run.
run() {
    local start end length
    start=$(date +%s.%N)
    length=$(java -jar "$jar" "${ends[@]}" "$@" | sed -n 's/^length: //p' | tail -1)
    end=$(date +%s.%N)
    echo "$length $(python3 -c "print(round($end - $start, 1))")"
}

printf '%-18s %12s %7s %12s %7s %8s %12s\n' file short s long s gap bound
for file in "$quality"/*.tsp; do
    read -r short short_s < <(run --improve --kicks 1000 --starts 8 "$file")
    read -r long long_s < <(run --iterationCount 10 --improve --kicks 20000 --starts 15 "$file")
    bound=$(java -jar "$jar" "${ends[@]}" --iterationCount 1 --antCount 1 --bound "$file" \
        | sed -n 's/^lower bound: \([^ ]*\).*/\1/p')
    gap=$(python3 -c "print(f'{100 * ($short - $long) / $long:+.3f} %')")
    printf '%-18s %12s %7s %12s %7s %8s %12s\n' "$(basename "$file")" "$short" "$short_s" \
        "$long" "$long_s" "$gap" "$bound"
done
