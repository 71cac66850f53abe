#!/usr/bin/env bash
# Builds the Debian package build/package/tessellon_<version>_amd64.deb (installing
# what is missing): the window, tessellon-calc, the desktop entry, the icons,
# the AppStream metainfo, the manual pages and the copyright file.
#
# The package is made from the plain build (the normal preset, build/normal),
# which is compiled with Debian's hardening flags (dpkg-buildflags with every
# hardening feature: stack protector, fortified functions, read-only
# relocations bound at start-up), so the tests run on the objects the package
# carries and nothing is compiled twice.  The version it carries is in
# build/package/tessellon-version.txt.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/scripts/deps.sh"
# dpkg-shlibdeps (dpkg-dev) works out the package's dependencies; CPack finds the
# programs to give it with file.  The presets link with lld.
tessellon_install_deps dpkg-dev file lld

cd "$root"
cmake --preset normal >/dev/null
# The programs and files the package carries; cpack's first step then builds
# the rest of the tree as well (the tests, which the test command has built
# already).
cmake --build --preset package --parallel "$(nproc)"
cpack --preset package
cp build/normal/tessellon-version.txt build/package/tessellon-version.txt
