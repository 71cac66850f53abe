#!/usr/bin/env bash
# The colour model on the installed print conditions, in a Release build: for
# each data set the ΔE00 of every patch predicted by the model fitted to it
# (mean, 95th percentile, maximum; over all patches and over the three- and
# four-ink ones, which the fit never sees) and the time to read, fit and
# predict; then the wall time of tessellon-calc --predict of a 1617-patch set,
# fit included.  Prints Markdown; bench/colour.md keeps a run.
# Usage: bash bench/colour.sh [runs of --predict]
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/deps.sh
tessellon_install_deps
build=build/release
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --parallel 2 --target tessellon_bench_colour tessellon-calc >/dev/null
echo "machine: $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)"
echo
"$build/bench/colour/tessellon_bench_colour"
set_file=/usr/share/color/icc/FOGRA39L.ti3
[ -f "$set_file" ] || exit 0
runs=${1:-10}
best=
for _ in $(seq "$runs"); do
    start=$(date +%s%N)
    "$build/cli/tessellon-calc" --condition "$set_file" --predict "$set_file" >/dev/null
    elapsed=$(( ($(date +%s%N) - start) / 1000000 ))
    if [ -z "$best" ] || [ "$elapsed" -lt "$best" ]; then best=$elapsed; fi
done
echo
echo "tessellon-calc --predict of FOGRA39L (1617 patches, fit included): best of $runs runs $best ms"
