#!/usr/bin/env bash
# Checks that the sources follow .clang-format (scripts/format-check.sh);
# builds Tessellon plainly and runs every test; builds the Debian package from
# that build and checks it; builds everything again with clang under
# AddressSanitizer and UndefinedBehaviorSanitizer, fuzz targets included; runs
# every fuzz target for a short, fixed time (scripts/fuzz.sh); then runs every
# test in the sanitizer build.  The builds are the presets of
# CMakePresets.json, which the other scripts use as well.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/scripts/deps.sh"
# The sanitizer build is clang's; the presets link with lld.
tessellon_install_deps clang libclang-rt-14-dev lld
cd "$root"

jobs=$(nproc)
build() {
    cmake --preset "$1" >/dev/null
    cmake --build --preset "$1" --parallel "$jobs"
}
normal_suite() {
    build normal
    ctest --preset normal --parallel "$jobs"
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
stage "Normal build and ctest" normal_suite
stage "Debian package from the normal build (contents, lintian; install, run, purge only under CI=true or TESSELLON_PACKAGE_INSTALL=1)" \
    bash "$root/scripts/package-check.sh"
stage "Sanitizer build (clang, ASan + UBSan, fuzz targets)" build sanitize
stage "Fuzz targets (30 s each, $jobs at a time)" bash "$root/scripts/fuzz.sh" 30
stage "Sanitizer ctest" ctest --preset sanitize --parallel "$jobs"
echo "-- All stages: $total_wall s wall, $total_cpu s CPU"
