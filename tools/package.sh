#!/usr/bin/env bash
# Builds the Debian package as a packager does: a Release build of its own in build-deb/ with
# Debian's build flags (dpkg-buildflags: CFLAGS, CXXFLAGS, CPPFLAGS and LDFLAGS, which honour the
# DEB_*_APPEND and DEB_BUILD_MAINT_OPTIONS a packager sets), then `cpack -G DEB`. Every file of the
# package carries SOURCE_DATE_EPOCH, the release's date unless set, so that two builds of one commit
# give the same package. Further arguments go to CMake's configure.
#   tools/package.sh [-DOPTION=VALUE...]
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
eval "$(dpkg-buildflags --export=sh)"
export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(date -d "$(sed -n 's/^ -- .*>  //p' \
    packaging/changelog | head -1)" +%s)}
cmake -S . -B build-deb -G Ninja -DCMAKE_BUILD_TYPE=Release "$@"
cmake --build build-deb
(cd build-deb && cpack -G DEB)
