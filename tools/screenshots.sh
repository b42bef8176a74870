#!/usr/bin/env bash
# Builds the program and saves a picture of every window into docs/, at scale 1 (<name>.png) and
# at scale 2 (<name>@2x.png). The windows run on a virtual X display on a copy of the shipped
# data file, so the pictures never depend on the user's own converters.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=${BUILD_TYPE:-Release} >/dev/null
cmake --build "$build" --target crvn_screenshots crvn_data_file
mkdir -p docs
shot() {
    QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR=$1 \
        xvfb-run -a -s "-screen 0 1600x1200x24" \
        "$build/tools/crvn_screenshots" "$build/Crvn.cvd.shipped" docs "$2"
}
shot 1 ""
shot 2 "@2x"
ls -l docs/*.png
