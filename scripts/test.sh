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
run_suite() {
    local dir=$1
    shift
    cmake -S "$root" -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
    cmake --build "$dir" --parallel "$jobs"
    ctest --test-dir "$dir" --output-on-failure --parallel "$jobs"
}

# The sanitizer suite runs last, so that ctest's summary closes the output.
echo "== Formatting (clang-format)"
bash "$root/scripts/format-check.sh"
echo "== Normal build"
run_suite "$root/build/normal"
echo "== Debian package (contents, lintian; install, run, purge only under CI=true or TESSELLON_PACKAGE_INSTALL=1)"
bash "$root/scripts/package-check.sh"
echo "== Fuzz targets (clang, 30 s each)"
bash "$root/scripts/fuzz.sh" 30
echo "== Sanitizer build (ASan + UBSan)"
run_suite "$root/build/sanitize" -DTESSELLON_SANITIZE=ON
