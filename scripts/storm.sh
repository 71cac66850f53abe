#!/usr/bin/env bash
# A long random event storm on the main window in the sanitizer build:
#
#   bash scripts/storm.sh [events] [seed]
#
# 100000 events by default, a fresh seed unless one is given; the seed is
# printed first, and again with any failure, so a failing storm can be run
# again exactly (TESSELLON_STORM_SEED, TESSELLON_STORM_EVENTS).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/scripts/deps.sh"
# The sanitizer build (the sanitize preset) is clang's, linked with lld.
tessellon_install_deps clang libclang-rt-14-dev lld

build="$root/build/sanitize"
cd "$root"
cmake --preset sanitize >/dev/null
cmake --build --preset sanitize --parallel "$(nproc)" --target tst_storm

export TESSELLON_STORM_EVENTS=${1:-100000}
if [ -n "${2:-}" ]; then
    export TESSELLON_STORM_SEED=$2
fi
# The whole storm is one test function, which Qt Test aborts after five
# minutes as if it had crashed.  Allow 50 ms an event in the sanitizer build
# (several times what an event takes there), never less than Qt's own five
# minutes, nor less than a limit already set.
storm_timeout=$((TESSELLON_STORM_EVENTS * 50))
storm_timeout=$((storm_timeout > 300000 ? storm_timeout : 300000))
if [ "${QTEST_FUNCTION_TIMEOUT:-0}" -gt "$storm_timeout" ] 2>/dev/null; then
    storm_timeout=$QTEST_FUNCTION_TIMEOUT
fi
export QTEST_FUNCTION_TIMEOUT=$storm_timeout
QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8 "$build/tests/tst_storm"
