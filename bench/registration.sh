#!/usr/bin/env bash
# Times a full update of the registration analysis in a Release build: the
# analysis alone, and with the window's figures, views and repaint (offscreen
# unless QT_QPA_PLATFORM says otherwise).  Prints the grid size and the times.
# Usage: bash bench/registration.sh [runs]
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/deps.sh
tessellon_install_deps
build=build/release
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --parallel 2 --target tessellon_bench_registration >/dev/null
echo "machine: $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)"
QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} "$build/bench/registration/tessellon_bench_registration" "${1:-40}"
