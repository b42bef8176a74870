#!/usr/bin/env bash
# Starts a headless Wayland compositor (weston) in a runtime folder of its own and runs the
# Wayland test program on it with Qt's native Wayland platform. Skips (77) with the reason when
# weston or Qt's Wayland platform is not installed, or weston cannot start here.
set -euo pipefail
test_program=$1
source "$(dirname "$0")/session.sh"
require_commands weston
if ! ls /usr/lib/*/qt6/plugins/platforms/libqwayland-generic.so >/dev/null 2>&1; then
    echo "SKIP: Qt's Wayland platform is not installed (qt6-wayland)"
    exit 77
fi
start_runtime
export XDG_RUNTIME_DIR=$runtime
weston --backend=headless-backend.so --socket=wayland-crvn --idle-time=0 \
    --log="$runtime/weston.log" &
keep_pid $!
if ! started_within_ten_seconds $! test -S "$runtime/wayland-crvn"; then
    echo "SKIP: weston cannot start here:"
    cat "$runtime/weston.log" || true
    exit 77
fi
system_libraries_in_asan
WAYLAND_DISPLAY=wayland-crvn QT_QPA_PLATFORM=wayland "$test_program"
