#!/usr/bin/env bash
# The quality table: whole processes of the command line on the quality instances, one run each,
# seed 1, each length's gap above the reference open length of the instances' README. Prints
# the figures; asserts nothing (the machine may be shared).
#
#   bench/quality_table.sh [QUALITY_DIR] [ROW ...]
#
# A ROW is one of: equal-time (one thread at TIMES seconds of wall time, default "2 10 30"),
# eight-threads, improve (no kicks, seeds default and 1 - 5), fixed (--kicks 1000 --starts 8);
# all by default. FILES picks instances (default: all five), JAR another build's jar.
# QUALITY_DIR defaults to ../shared/quality beside the project. Needs python3 and this tree
# built (build/release/java/kestro.jar).
set -euo pipefail
cd "$(dirname "$0")/.."
quality=${1:-../shared/quality}
shift || true
rows=("$@")
[[ ${#rows[@]} -gt 0 ]] || rows=(equal-time eight-threads improve fixed)
jar=${JAR:-$PWD/build/release/java/kestro.jar}
[[ -f $jar ]] || { echo "build this tree first: cmake --workflow --preset release" >&2; exit 1; }
read -r -a files <<<"${FILES:-uniform1000 u1060 uniform2000 uniform3000 clustered2000}"

reference() {
    sed -n "s/^| $1\.tsp | [0-9]* | \([0-9]*\) |.*/\1/p" "$quality/README.md"
}

# Runs the command line on one instance; prints its wall time, kicks and gap.
run() {
    local file=$1
    shift
    local out start end
    start=$(date +%s.%N)
    out=$(java -jar "$jar" "$@" "$quality/$file.tsp")
    end=$(date +%s.%N)
    local length kicks
    length=$(sed -n 's/^length: \([0-9.e+-]*\).*/\1/p' <<<"$out")
    kicks=$(sed -n 's/^kicks: \([0-9]*\).*/\1/p' <<<"$out")
    python3 -c "print(f'{$end - $start:6.2f} s  {\"${kicks:-0}\":>8} kicks  \
{100 * ($length - $(reference "$file")) / $(reference "$file"):+.3f} %')"
}

row() {
    local label=$1 file=$2
    shift 2
    printf '%-14s %-58s %s\n' "$file" "$label" "$(run "$file" "$@")"
}

for r in "${rows[@]}"; do
    case $r in
    equal-time)
        for t in ${TIMES:-2 10 30}; do
            limit=$(python3 -c "print($t - 0.1)")
            for f in "${files[@]}"; do
                row "1 thread, $t s" "$f" --seed 1 --iterationCount 10 --improve \
                    --time-limit "$limit" --threads 1
            done
        done
        ;;
    eight-threads)
        for f in "${files[@]}"; do
            row "8 threads, 10 s" "$f" --seed 1 --iterationCount 10 --improve --time-limit 9.9 \
                --starts 8 --threads 8
        done
        ;;
    improve)
        for f in "${files[@]}"; do
            row "--improve, default seed" "$f" --improve
            for s in 1 2 3 4 5; do
                row "--improve, seed $s" "$f" --improve --seed "$s"
            done
        done
        ;;
    fixed)
        for f in "${files[@]}"; do
            row "--improve --kicks 1000 --starts 8" "$f" --seed 1 --improve --kicks 1000 \
                --starts 8
        done
        ;;
    *)
        echo "unknown row $r" >&2
        exit 1
        ;;
    esac
done
