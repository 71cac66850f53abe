#!/usr/bin/env bash
# Builds Tessellon (installing what is missing) and starts it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/scripts/deps.sh"
# xvfb-run lets the program start on a machine without a display.
tessellon_install_deps xvfb xauth

cmake -S "$root" -B "$root/build/normal" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
# Both programs and the compressed manual pages, so that `cmake --install build/normal`
# finds everything it copies.
cmake --build "$root/build/normal" --parallel "$(nproc)" --target tessellon tessellon-calc tessellon_packaging_files

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    echo "Tessellon needs a graphical display: run it from a desktop session, or as: xvfb-run bash scripts/run.sh" >&2
    exit 1
fi
exec "$root/build/normal/tessellon"
