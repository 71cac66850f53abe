#!/usr/bin/env bash
# Builds the libFuzzer targets of tests/fuzz/ with clang and runs each of them
# for the given number of seconds (default 30), one after the other.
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
# clang, and the runtime that holds libFuzzer and the sanitizers for it.
tessellon_install_deps clang libclang-rt-14-dev

seconds=${1:-30}
shift || true
build="$root/build/fuzz"
findings=${TESSELLON_FUZZ_FINDINGS:-$build/findings}

rm -f "$build/fuzz-targets.txt" # written again by a configure that can build the targets
# Line tables are all a finding's stack trace needs.
cmake -S "$root" -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -gline-tables-only -DNDEBUG" -DTESSELLON_FUZZ=ON >/dev/null
if [ ! -f "$build/fuzz-targets.txt" ]; then
    echo "clang++ cannot build libFuzzer targets here; see the warning above" >&2
    exit 1
fi
cmake --build "$build" --parallel "$(nproc)" --target tessellon_fuzz_targets
if [ "$#" -gt 0 ]; then
    targets=("$@")
else
    mapfile -t targets <"$build/fuzz-targets.txt"
fi

failed=()
for target in "${targets[@]}"; do
    mkdir -p "$build/corpus/$target" "$findings/$target" "$build/logs"
    log="$build/logs/$target.log"
    echo "== $target: ${seconds} s"
    status=0
    (
        cd "$build/logs" # libFuzzer writes its fuzz-*.log files here
        QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8 "$build/tests/fuzz/$target" \
            -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
            -artifact_prefix="$findings/$target/" \
            "$build/corpus/$target" "$root/tests/fuzz/corpus/$target"
    ) >"$log" 2>&1 || status=$?
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log")
    echo "   ${runs:-?} executions, ${rate:-?}/s; log: $log"
    if [ "$status" -ne 0 ] || [ -n "$(ls -A "$findings/$target")" ]; then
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
