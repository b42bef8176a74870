#!/usr/bin/env bash
# Starts a headless Wayland compositor (weston) in a runtime folder of its own and runs the
# Wayland test program on it with Qt's native Wayland platform. Skips (77) with the reason when
# weston or Qt's Wayland platform is not installed (a failure under CI=true).
set -euo pipefail
test_program=$1
source "$(dirname "$0")/../support/session.sh"
require_commands weston
if ! ls /usr/lib/*/qt6/plugins/platforms/libqwayland-generic.so >/dev/null 2>&1; then
    [ "${CI:-}" = true ] && { echo "FAIL: Qt's Wayland platform is not installed"; exit 1; }
    echo "SKIP: Qt's Wayland platform is not installed (qt6-wayland)"
    exit 77
fi
start_runtime
weston --backend=headless-backend.so --socket=wayland-crvn --idle-time=0 \
    --log="$runtime/weston.log" &
keep_pid $!
wait_while_running $! 60 "weston opens its socket" test -S "$XDG_RUNTIME_DIR/wayland-crvn" ||
    { cat "$runtime/weston.log" || true; exit 1; }
system_libraries_in_asan
WAYLAND_DISPLAY=wayland-crvn QT_QPA_PLATFORM=wayland "$test_program"
