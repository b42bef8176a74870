#!/usr/bin/env bash
# Runs the AT-SPI test program on an X server (Xvfb) and a D-Bus session bus of its own, on which
# the accessibility bus of at-spi2-core starts when it is asked for. Skips (77) with the reason
# when any of them is not installed (a failure under CI=true); a bus that is slow to answer is
# waited for.
set -euo pipefail
test_program=$1
source "$(dirname "$0")/../support/session.sh"
require_commands Xvfb dbus-daemon dbus-send
if [ ! -x /usr/libexec/at-spi-bus-launcher ]; then
    [ "${CI:-}" = true ] && { echo "FAIL: at-spi2-core is not installed"; exit 1; }
    echo "SKIP: the accessibility bus is not installed (at-spi2-core)"
    exit 77
fi
start_runtime
start_xvfb
start_session_bus
system_libraries_in_asan
a11y_bus_answers() {
    dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
        org.a11y.Bus.GetAddress >/dev/null 2>&1
}
wait_until 60 "the accessibility bus answers" a11y_bus_answers
QT_QPA_PLATFORM=offscreen "$test_program"
