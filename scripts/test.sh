#!/usr/bin/env bash
# Checks that the sources follow .clang-format (scripts/format-check.sh);
# builds Tessellon plainly and runs every test; builds and checks the Debian
# package; runs every fuzz target for a short, fixed time (scripts/fuzz.sh);
# then builds again under AddressSanitizer and UndefinedBehaviorSanitizer and
# runs every test there.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/scripts/deps.sh"
tessellon_install_deps

jobs=$(nproc)
# The test builds carry line tables (-g1), which is what a sanitizer report, a
# crash's backtrace and a profile name their places with; the full debug
# information for every variable and type would cost a quarter more compile time.
run_suite() {
    local dir=$1
    shift
    cmake -S "$root" -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" "$@" >/dev/null
    cmake --build "$dir" --parallel "$jobs"
    ctest --test-dir "$dir" --output-on-failure --parallel "$jobs"
}

# Each stage reports its wall-clock and CPU time (its own and its children's,
# user + system) as it ends, so that the cost of each stays visible.
total_wall=0
total_cpu=0
stage() {
    local title=$1 timing wall user sys cpu
    shift
    echo "== $title"
    timing=$(mktemp)
    TIMEFORMAT='%R %U %S'
    { time "$@" 2>&1; } 2>"$timing"
    read -r wall user sys <"$timing"
    rm -f "$timing"
    cpu=$(awk -v u="$user" -v s="$sys" 'BEGIN { printf "%.0f", u + s }')
    wall=$(awk -v w="$wall" 'BEGIN { printf "%.0f", w }')
    total_wall=$((total_wall + wall))
    total_cpu=$((total_cpu + cpu))
    echo "-- $title: $wall s wall, $cpu s CPU"
}

# The sanitizer suite runs last, so that ctest's summary comes at the end.
stage "Formatting (clang-format)" bash "$root/scripts/format-check.sh"
stage "Normal build" run_suite "$root/build/normal"
stage "Debian package (contents, lintian; install, run, purge only under CI=true or TESSELLON_PACKAGE_INSTALL=1)" \
    bash "$root/scripts/package-check.sh"
stage "Fuzz targets (clang, 30 s each)" bash "$root/scripts/fuzz.sh" 30
stage "Sanitizer build (ASan + UBSan)" run_suite "$root/build/sanitize" -DTESSELLON_SANITIZE=ON
echo "-- All stages: $total_wall s wall, $total_cpu s CPU"
