#!/usr/bin/env bash
# Compares this tree's kestro.jar with the jar of an earlier revision, built from the history,
# in one run: whole processes of the command line, wall and CPU time, kicks, path lengths and
# peak resident memory. Prints the figures and their ratios; asserts nothing.
#
#   bench/engine_comparison.sh BASE_REVISION [QUALITY_DIR]
#
# QUALITY_DIR holds uniform1000.tsp and uniform3000.tsp (default: ../shared/quality beside the
# project). Needs /usr/bin/time, python3 and this tree built (build/release/java/kestro.jar).
set -euo pipefail
cd "$(dirname "$0")/.."
base=${1:?usage: bench/engine_comparison.sh BASE_REVISION [QUALITY_DIR]}
quality=${2:-../shared/quality}
new_jar=$PWD/build/release/java/kestro.jar
[[ -f $new_jar ]] || { echo "build this tree first: cmake --workflow --preset release" >&2; exit 1; }

work=$(mktemp -d)
trap 'git worktree remove --force "$work/base" >/dev/null 2>&1 || true; rm -rf "$work"' EXIT
echo "building the jar of $base ..."
git worktree add --detach "$work/base" "$base" >/dev/null
cmake -S "$work/base" -B "$work/base/build" -G Ninja -DKESTRO_BUILD_TESTS=OFF \
    -DKESTRO_BUILD_BENCHMARKS=OFF >"$work/configure.log"
cmake --build "$work/base/build" --target kestro_jar >"$work/build.log"
old_jar=$work/base/build/java/kestro.jar

# Runs the command line; prints "wall cpu rss_kib" and leaves its output in $work/out.
run() {
    /usr/bin/time -f "%e %U %S %M" -o "$work/time" java "$@" >"$work/out" 2>"$work/err"
    read -r wall user sys rss <"$work/time"
    echo "$wall $(python3 -c "print(round($user + $sys, 2))") $rss"
}
length() { sed -n 's/^length: \([0-9.e+-]*\).*/\1/p' "$work/out"; }
kicks() { sed -n 's/^kicks: \([0-9]*\).*/\1/p' "$work/out"; }
ratio() { python3 -c "print(f'{$1 / $2:.2f}')"; }

u1000=$quality/uniform1000.tsp
u3000=$quality/uniform3000.tsp
fixed=(--improve --kicks 1000 --starts 8 --threads 8 --seed 1)

echo
echo "== ${fixed[*]} on uniform1000, whole process"
read -r old_wall old_cpu _ < <(run -jar "$old_jar" "${fixed[@]}" "$u1000")
old_length=$(length)
read -r new_wall new_cpu _ < <(run -jar "$new_jar" "${fixed[@]}" "$u1000")
new_length=$(length)
read -r c1_wall c1_cpu _ < <(run -XX:TieredStopAtLevel=1 -jar "$new_jar" "${fixed[@]}" "$u1000")
printf '%-34s %8s %8s %10s\n' "" "wall s" "cpu s" "length"
printf '%-34s %8s %8s %10s\n' "$base" "$old_wall" "$old_cpu" "$old_length"
printf '%-34s %8s %8s %10s\n' "this tree" "$new_wall" "$new_cpu" "$new_length"
printf '%-34s %8s %8s\n' "this tree, -XX:TieredStopAtLevel=1" "$c1_wall" "$c1_cpu"
echo "wall: $(ratio "$new_wall" "$old_wall") of $base's; cpu: $(ratio "$new_cpu" "$old_cpu");" \
    "default JVM against TieredStopAtLevel=1: $(ratio "$new_wall" "$c1_wall")"

echo
echo "== one thread, --iterationCount 10 --improve --time-limit 10 --threads 1 --seed 1 on uniform3000"
one=(--iterationCount 10 --improve --time-limit 10 --threads 1 --seed 1)
run -jar "$old_jar" "${one[@]}" "$u3000" >/dev/null
old_kicks=$(kicks)
old_length=$(length)
run -jar "$new_jar" "${one[@]}" "$u3000" >/dev/null
new_kicks=$(kicks)
new_length=$(length)
echo "$base: $old_kicks kicks, length $old_length; this tree: $new_kicks kicks, length" \
    "$new_length; kicks ratio $(ratio "$new_kicks" "$old_kicks")"

echo
echo "== --iterationCount 10 --improve --time-limit 1.9 --seed 1 on uniform3000, this tree"
short=(--iterationCount 10 --improve --time-limit 1.9 --seed 1)
run -jar "$new_jar" "${short[@]}" --starts 8 --threads 8 "$u3000" >/dev/null
eight=$(length)
run -jar "$new_jar" "${short[@]}" --threads 1 "$u3000" >/dev/null
single=$(length)
echo "8 starts on 8 threads: $eight; 1 thread: $single"

echo
echo "== peak resident memory of --improve --starts 8 --threads 8 on 6000 EUC_2D nodes"
python3 - "$work/e6000.tsp" <<'EOF'
import random, sys
random.seed(6000)
with open(sys.argv[1], "w") as f:
    f.write("NAME: e6000\nTYPE: TSP\nDIMENSION: 6000\nEDGE_WEIGHT_TYPE: EUC_2D\nNODE_COORD_SECTION\n")
    for i in range(6000):
        f.write(f"{i + 1} {random.randrange(10**6)} {random.randrange(10**6)}\n")
    f.write("EOF\n")
EOF
memory=(--improve --iterationCount 1 --starts 8 --threads 8 --seed 1)
for jar in "$old_jar" "$new_jar"; do
    read -r wall _ rss < <(run -jar "$jar" "${memory[@]}" "$work/e6000.tsp")
    echo "$( [[ $jar == "$old_jar" ]] && echo "$base" || echo "this tree"): peak" \
        "$((rss / 1024)) MiB, $wall s"
done
python3 - <<'EOF'
n, ants, colonies = 6000, 20, 8
footprint = (4.0 + 4.0 + 4.0 + 0.25) * n * n + 1100.0 * n + (ants + 1.0) * (33.0 * n + 256.0)
budget = 8 * n * n * 2 + colonies * footprint
print(f"the Java array, one native matrix and 8 colonies: {budget / 2**20:.0f} MiB;"
      f" plus 15 %: {1.15 * budget / 2**20:.0f} MiB")
EOF
