#!/usr/bin/env bash
# Installs the Debian packages Tessellon needs, but only those that are missing,
# so a machine that already has them pays nothing.  Sourced by test.sh and run.sh.
set -euo pipefail

# What building and testing need; scripts that drive a real display add their own.
tessellon_packages=(
    build-essential cmake
    qt6-base-dev qt6-base-dev-tools libgl-dev
    libjpeg62-turbo-dev
    # FFTW3's header for the registration analysis, which opens the library itself.
    libfftw3-dev pkg-config
    # Little CMS for the colour model, and the print conditions' data sets it reads.
    liblcms2-dev icc-profiles-free
    # The desktop font; tst_appearance measures the captions with it.
    fonts-dejavu-core
    # pdftotext and pdfinfo; tst_registrationwindow reads the saved report back.
    poppler-utils
)

tessellon_missing_packages() {
    local pkg
    for pkg in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
            printf '%s\n' "$pkg"
        fi
    done
}

tessellon_install_deps() {
    local missing
    mapfile -t missing < <(tessellon_missing_packages "${tessellon_packages[@]}" "$@")
    [ "${#missing[@]}" -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    if [ "$(id -u)" -ne 0 ]; then
        echo "These packages are missing; run this command as root or install them first." >&2
        exit 1
    fi
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq "${missing[@]}"
}
