#!/usr/bin/env bash
# Builds the Debian package build/package/tessellon_<version>_amd64.deb (installing
# what is missing): the window, tessellon-calc, the desktop entry, the icons,
# the AppStream metainfo, the manual pages and the copyright file.
#
# The package has a build directory of its own, without tests, compiled with
# Debian's hardening flags (dpkg-buildflags with every hardening feature: stack
# protector, fortified functions, read-only relocations bound at start-up), so
# it leaves build/normal, where the tests run, as it was.  The version it
# carries is in build/package/tessellon-version.txt.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/scripts/deps.sh"
# dpkg-shlibdeps (dpkg-dev) works out the package's dependencies; CPack finds the
# programs to give it with file.
tessellon_install_deps dpkg-dev file

build=$root/build/package
flag() { DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get "$1"; }
# Run from the source tree, so that the file prefix map in the flags names it.
cd "$root"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF \
    -DCMAKE_CXX_FLAGS="$(flag CPPFLAGS) $(flag CXXFLAGS)" \
    -DCMAKE_EXE_LINKER_FLAGS="$(flag LDFLAGS)" >/dev/null
cmake --build "$build" --parallel "$(nproc)" --target package
