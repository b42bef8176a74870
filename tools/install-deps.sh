#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need, when any is missing.
set -euo pipefail

# The program itself runs natively on Wayland and speaks the desktop's language in Qt's own
# buttons; the install test validates the desktop entry, the metainfo and the manual page, builds
# the Debian package (dpkg-shlibdeps, file, fakeroot) and checks it with lintian; weston is the
# headless Wayland compositor of the Wayland test; make builds with the Unix Makefiles generator;
# openbox and xdotool let the minimising test drive the program under a real window manager;
# the world clock tells the time of its zones from the time-zone database (tzdata).
# The AT-SPI test reads the program's accessibility tree as a screen reader does, over the
# accessibility bus of at-spi2-core on a D-Bus session bus of its own (dbus-daemon, dbus-bin).
# Start-up asks fontconfig directly (libfontconfig-dev). The format test runs clang-format; the
# install test and the package check run hardening-check, which devscripts holds (taken without
# the many tools it recommends).
packages=(cmake ninja-build make g++ qt6-base-dev qt6-base-dev-tools libfontconfig-dev
          units tzdata xvfb xauth x11-utils openbox xdotool
          fonts-liberation ccache clang libclang-rt-14-dev clang-format
          qt6-wayland qt6-translations-l10n weston
          at-spi2-core dbus-daemon dbus-bin
          desktop-file-utils appstream man-db dpkg-dev file fakeroot lintian)
without_recommends=(devscripts)

missing_of() {
    local p
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || echo "$p"
    done
}
mapfile -t missing < <(missing_of "${packages[@]}")
mapfile -t missing_bare < <(missing_of "${without_recommends[@]}")
[ ${#missing[@]} -eq 0 ] && [ ${#missing_bare[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
$sudo apt-get update -qq
if [ ${#missing[@]} -gt 0 ]; then
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
fi
if [ ${#missing_bare[@]} -gt 0 ]; then
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends \
        "${missing_bare[@]}"
fi
