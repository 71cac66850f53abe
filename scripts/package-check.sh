#!/usr/bin/env bash
# Builds the Debian package and checks it: its contents list, lintian (no
# errors, no hardening tags), the desktop entry and the AppStream metainfo.
#
# On request it also installs the package with apt-get, runs tessellon-calc
# 40 10 60 10 and purges the package again: with TESSELLON_PACKAGE_INSTALL=1,
# or under CI=true unless TESSELLON_PACKAGE_INSTALL=0.  That changes the
# machine, so it needs root and is never done on a plain run; a tessellon
# package that was installed before is left alone and the step is skipped.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/scripts/deps.sh"
tessellon_install_deps dpkg-dev lintian desktop-file-utils appstream

bash "$root/scripts/package.sh" >/dev/null 2>&1 || bash "$root/scripts/package.sh"
# The version the build gave the package, as CMake wrote it.
version=$(cat "$root/build/package/tessellon-version.txt")
deb="$root/build/package/tessellon_${version}_amd64.deb"
[ -f "$deb" ] || { echo "package-check: $deb was not built" >&2; exit 1; }
echo "Package: $deb"

work=$(mktemp -d)
installed_here=
cleanup() {
    if [ -n "$installed_here" ]; then
        DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 purge -y -qq tessellon >/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT

# The files, without the directories, against the list they must be.
dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { sub(/^\.\//, "", $6); print $6 }' | sort >"$work/files"
sort >"$work/expected" <<LIST
usr/bin/tessellon
usr/bin/tessellon-calc
usr/share/applications/tessellon.desktop
usr/share/doc/tessellon/changelog.gz
usr/share/doc/tessellon/copyright
usr/share/icons/hicolor/128x128/apps/tessellon.png
usr/share/icons/hicolor/256x256/apps/tessellon.png
usr/share/icons/hicolor/32x32/apps/tessellon.png
usr/share/icons/hicolor/48x48/apps/tessellon.png
usr/share/icons/hicolor/64x64/apps/tessellon.png
usr/share/man/man1/tessellon-calc.1.gz
usr/share/man/man1/tessellon.1.gz
usr/share/metainfo/example.tessellon.Tessellon.metainfo.xml
LIST
if ! diff -u "$work/expected" "$work/files"; then
    echo "package-check: the package's files differ from the expected list" >&2
    exit 1
fi
echo "Contents: as expected"

# Little CMS comes in through the linked libraries (shlibdeps); the data sets
# the colour model reads are only recommended, so the program installs without.
depends=$(dpkg-deb -f "$deb" Depends)
recommends=$(dpkg-deb -f "$deb" Recommends)
if ! grep -q 'liblcms2-2' <<<"$depends" || ! grep -q 'icc-profiles-free' <<<"$recommends"; then
    echo "package-check: Depends ($depends) lacks liblcms2-2 or Recommends ($recommends) lacks icc-profiles-free" >&2
    exit 1
fi
echo "Dependencies: liblcms2-2 required, icc-profiles-free recommended"

# lintian: errors fail the check, and so does any hardening tag (the package is
# built with Debian's hardening flags); warnings and notes are shown.
lintian --no-tag-display-limit --display-info "$deb" 2>/dev/null | tee "$work/lintian" || true
if grep -q '^E:' "$work/lintian"; then
    echo "package-check: lintian reports errors" >&2
    exit 1
fi
if grep -q '^[EWI]: tessellon: hardening-' "$work/lintian"; then
    echo "package-check: lintian finds the programs built without a hardening flag" >&2
    exit 1
fi
echo "lintian: no errors, no hardening tags"

dpkg-deb -x "$deb" "$work/tree"
desktop_messages=$(desktop-file-validate "$work/tree/usr/share/applications/tessellon.desktop" 2>&1 || true)
if [ -n "$desktop_messages" ]; then
    echo "$desktop_messages" >&2
    echo "package-check: desktop-file-validate is not silent" >&2
    exit 1
fi
appstreamcli validate --no-net "$work"/tree/usr/share/metainfo/*.metainfo.xml
echo "Desktop entry and metainfo: valid"

install_asked=${TESSELLON_PACKAGE_INSTALL:-}
if [ -z "$install_asked" ] && [ "${CI:-}" = true ]; then
    install_asked=ci
fi
case $install_asked in
"" | 0)
    echo "The install test is skipped (TESSELLON_PACKAGE_INSTALL=1 or CI=true asks for it)."
    exit 0
    ;;
esac
if [ "$(id -u)" -ne 0 ]; then
    if [ "$install_asked" = ci ]; then
        echo "Not root: the install test is skipped."
        exit 0
    fi
    echo "package-check: TESSELLON_PACKAGE_INSTALL=1, but installing the package needs root" >&2
    exit 1
fi
if dpkg-query -W -f='${Status}' tessellon 2>/dev/null | grep -q 'install ok installed'; then
    echo "A tessellon package is installed already: the install test is skipped."
    exit 0
fi
installed_here=yes
DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 install -y -qq "$deb" >"$work/apt.log" 2>&1 ||
    { cat "$work/apt.log" >&2; exit 1; }
command -v tessellon tessellon-calc
[ "$(tessellon-calc --version)" = "tessellon-calc $version" ]
tessellon-calc 40 10 60 10 | tee "$work/calc"
grep -q '^Maximum Coverage  *97.43 %   grey 7$' "$work/calc"
echo "Installed, ran tessellon-calc 40 10 60 10, removing it again."
