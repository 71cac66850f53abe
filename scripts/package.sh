#!/usr/bin/env bash
# Builds the Debian package build/normal/tessellon_<version>_amd64.deb (installing
# what is missing): the window, tessellon-calc, the desktop entry, the icons,
# the AppStream metainfo, the manual pages and the copyright file.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/scripts/deps.sh"
# dpkg-shlibdeps (dpkg-dev) works out the package's dependencies; CPack finds the
# programs to give it with file.
tessellon_install_deps dpkg-dev file

cmake -S "$root" -B "$root/build/normal" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$root/build/normal" --parallel "$(nproc)" --target package
