#!/usr/bin/env bash
# Builds the libFuzzer targets of tests/fuzz/ in the sanitizer build (the clang
# tree of the sanitize preset, build/sanitize) and runs each of them for the
# given number of seconds (default 30), as many at a time as there are cores.
#
#   bash scripts/fuzz.sh [seconds per target] [target...]
#
# Each target starts from its committed seeds (tests/fuzz/corpus/<target>/,
# never written to) and from what earlier runs learned (build/fuzz/corpus/
# <target>/).  An input that crashes, leaks, trips a sanitizer or hangs is kept
# in build/fuzz/findings/<target>/ (or $TESSELLON_FUZZ_FINDINGS/<target>/) and
# makes the script fail once every target has run.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/scripts/deps.sh"
# clang, the runtime that holds libFuzzer and the sanitizers for it, and the
# linker of the presets.
tessellon_install_deps clang libclang-rt-14-dev lld

seconds=${1:-30}
shift || true
build="$root/build/sanitize"
work="$root/build/fuzz" # what the runs learn, their logs and findings
findings=${TESSELLON_FUZZ_FINDINGS:-$work/findings}

cd "$root"
rm -f "$build/fuzz-targets.txt" # written again by a configure that can build the targets
cmake --preset sanitize >/dev/null
if [ ! -f "$build/fuzz-targets.txt" ]; then
    echo "clang++ cannot build libFuzzer targets here; see the warning above" >&2
    exit 1
fi
cmake --build --preset fuzz --parallel "$(nproc)"
if [ "$#" -gt 0 ]; then
    targets=("$@")
else
    mapfile -t targets <"$build/fuzz-targets.txt"
fi

# One target's run; its exit status goes to a file beside its log, so that the
# runs can go on side by side and be reported in order afterwards.
fuzz_one() {
    local target=$1 status=0
    (
        cd "$work/logs" # libFuzzer writes its fuzz-*.log files here
        QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8 "$build/tests/fuzz/$target" \
            -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
            -artifact_prefix="$findings/$target/" \
            "$work/corpus/$target" "$root/tests/fuzz/corpus/$target"
    ) >"$work/logs/$target.log" 2>&1 || status=$?
    echo "$status" >"$work/logs/$target.status"
}

at_once=$(nproc)
echo "== ${#targets[@]} targets, ${seconds} s each, $at_once at a time"
for target in "${targets[@]}"; do
    mkdir -p "$work/corpus/$target" "$findings/$target" "$work/logs"
    rm -f "$work/logs/$target.status"
    while [ "$(jobs -rp | wc -l)" -ge "$at_once" ]; do
        wait -n || true
    done
    fuzz_one "$target" &
done
wait

failed=()
for target in "${targets[@]}"; do
    log="$work/logs/$target.log"
    status=$(cat "$work/logs/$target.status" 2>/dev/null || echo "?")
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log")
    echo "== $target: ${seconds} s, ${runs:-?} executions, ${rate:-?}/s; log: $log"
    if [ "$status" != 0 ] || [ -n "$(ls -A "$findings/$target")" ]; then
        echo "   FINDING (exit status $status):" >&2
        grep -E 'ERROR|SUMMARY|runtime error|Test unit written' "$log" | head -n 10 >&2 || true
        failed+=("$target")
    fi
done

if [ "${#failed[@]}" -gt 0 ]; then
    echo "Fuzzing found problems in: ${failed[*]} (inputs in $findings/)" >&2
    exit 1
fi
echo "Fuzzing found nothing."
