#!/usr/bin/env bash
# Builds Tessellon twice, once plainly and once under AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs every test in both builds; then runs
# every fuzz target for a short, fixed time (scripts/fuzz.sh).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/scripts/deps.sh"
tessellon_install_deps

jobs=$(nproc)
run_suite() {
    local dir=$1
    shift
    cmake -S "$root" -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
    cmake --build "$dir" --parallel "$jobs"
    ctest --test-dir "$dir" --output-on-failure --parallel "$jobs"
}

echo "== Normal build"
run_suite "$root/build/normal"
echo "== Sanitizer build (ASan + UBSan)"
run_suite "$root/build/sanitize" -DTESSELLON_SANITIZE=ON
echo "== Fuzz targets (clang, 30 s each)"
bash "$root/scripts/fuzz.sh" 30
