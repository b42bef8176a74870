#!/usr/bin/env bash
# Starts a headless Wayland compositor (weston) in a runtime folder of its own and runs the
# Wayland test program on it with Qt's native Wayland platform. Skips (77) with the reason when
# weston or Qt's Wayland platform is not installed, or weston cannot start here.
set -euo pipefail
test_program=$1
command -v weston >/dev/null || { echo "SKIP: weston is not installed (tools/install-deps.sh)"; exit 77; }
if ! ls /usr/lib/*/qt6/plugins/platforms/libqwayland-generic.so >/dev/null 2>&1; then
    echo "SKIP: Qt's Wayland platform is not installed (qt6-wayland)"
    exit 77
fi
runtime=$(mktemp -d)
chmod 700 "$runtime"
cleanup() {
    [ -n "${weston_pid:-}" ] && kill "$weston_pid" 2>/dev/null && wait "$weston_pid" 2>/dev/null
    rm -rf "$runtime"
}
trap cleanup EXIT
export XDG_RUNTIME_DIR=$runtime
weston --backend=headless-backend.so --socket=wayland-crvn --idle-time=0 \
    --log="$runtime/weston.log" &
weston_pid=$!
for _ in $(seq 100); do
    [ -S "$runtime/wayland-crvn" ] && break
    kill -0 "$weston_pid" 2>/dev/null || break
    sleep 0.1
done
if [ ! -S "$runtime/wayland-crvn" ]; then
    echo "SKIP: weston cannot start here:"
    cat "$runtime/weston.log" || true
    exit 77
fi
# As for the X11 start of the install test, strict string checks and leak checks are off in a
# sanitizer build: the keyboard and Wayland client libraries are the system's, not this program's.
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}strict_string_checks=0:detect_leaks=0
WAYLAND_DISPLAY=wayland-crvn QT_QPA_PLATFORM=wayland "$test_program"
