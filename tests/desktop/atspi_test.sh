#!/usr/bin/env bash
# Runs the AT-SPI test program on an X server (Xvfb) and a D-Bus session bus of its own, on which
# the accessibility bus of at-spi2-core starts when it is asked for. Skips (77) with the reason
# when any of them is not installed or the accessibility bus does not answer.
set -euo pipefail
test_program=$1
source "$(dirname "$0")/session.sh"
require_commands Xvfb dbus-run-session dbus-send
[ -x /usr/libexec/at-spi-bus-launcher ] ||
    { echo "SKIP: the accessibility bus is not installed (at-spi2-core)"; exit 77; }
start_runtime
start_xvfb
export XDG_RUNTIME_DIR=$runtime
system_libraries_in_asan
dbus-run-session -- bash -c '
    dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
        org.a11y.Bus.GetAddress >/dev/null 2>&1 ||
        { echo "SKIP: the accessibility bus does not answer"; exit 77; }
    QT_QPA_PLATFORM=offscreen "$0"' "$test_program"
