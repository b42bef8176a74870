#!/usr/bin/env bash
# Runs the AT-SPI test program on an X server (Xvfb) and a D-Bus session bus of its own, on which
# the accessibility bus of at-spi2-core starts when it is asked for. Skips (77) with the reason
# when any of them is not installed or the accessibility bus does not answer.
set -euo pipefail
test_program=$1
command -v Xvfb >/dev/null || { echo "SKIP: Xvfb is not installed (tools/install-deps.sh)"; exit 77; }
command -v dbus-run-session >/dev/null && command -v dbus-send >/dev/null ||
    { echo "SKIP: dbus-run-session or dbus-send is not installed (dbus-daemon, dbus-bin)"; exit 77; }
[ -x /usr/libexec/at-spi-bus-launcher ] ||
    { echo "SKIP: the accessibility bus is not installed (at-spi2-core)"; exit 77; }
runtime=$(mktemp -d)
chmod 700 "$runtime"
cleanup() {
    [ -n "${xvfb_pid:-}" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
    rm -rf "$runtime"
}
trap cleanup EXIT
Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp 3>"$runtime/display" >"$runtime/xvfb.log" 2>&1 &
xvfb_pid=$!
display=""
for _ in $(seq 100); do
    display=$(cat "$runtime/display")
    [ -n "$display" ] && break
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.1
done
[ -n "$display" ] || { echo "SKIP: Xvfb cannot start here:"; cat "$runtime/xvfb.log"; exit 77; }
export DISPLAY=:$display XDG_RUNTIME_DIR=$runtime
# The X and D-Bus client libraries are the system's: leak checks are off in a sanitizer build.
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}strict_string_checks=0:detect_leaks=0
dbus-run-session -- bash -c '
    dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
        org.a11y.Bus.GetAddress >/dev/null 2>&1 ||
        { echo "SKIP: the accessibility bus does not answer"; exit 77; }
    QT_QPA_PLATFORM=offscreen "$0"' "$test_program"
