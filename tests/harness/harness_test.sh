#!/usr/bin/env bash
# The harness's rules (tests/support/session.sh) where they can fail: a condition met later than a
# limit is waited for when the scale gives it the time and fails, never skips, when it does not; a
# missing tool skips, but fails under CI=true; the private places are the test's own. Then the
# C++ side (tst_harness) on a session bus of its own.
#   harness_test.sh <tst_harness>
set -uo pipefail
test_program=$1
source "$(dirname "$0")/../support/session.sh"
original_home=$HOME
start_runtime
failures=0
check() {
    local what=$1 expected=$2 actual=$3
    if [ "$expected" = "$actual" ]; then
        echo "PASS: $what"
    else
        echo "FAIL: $what: expected $expected, got $actual"
        ((failures++))
    fi
}

mark=$runtime/mark
(sleep 3 && touch "$mark") &
CRVN_TEST_TIME_SCALE=2 wait_until 2 "the mark shows" test -e "$mark" >"$runtime/out" 2>&1
check "a late condition within the scaled limit" 0 $?
rm -f "$mark"
(sleep 3 && touch "$mark") &
CRVN_TEST_TIME_SCALE=1 wait_until 2 "the mark shows" test -e "$mark" >"$runtime/out" 2>&1
check "a condition later than the limit fails" 1 $?
check "and says what it waited for" 1 "$(grep -c '^FAIL: the mark shows, not within 2 s' "$runtime/out")"
wait

(CI=true require_commands crvn-no-such-tool) >/dev/null
check "a missing tool under CI=true fails" 1 $?
(CI= require_commands crvn-no-such-tool) >/dev/null
check "a missing tool elsewhere skips" 77 $?

check "HOME is the test's own" "$runtime/home" "$HOME"
[ "$HOME" != "$original_home" ]
check "not the caller's" 0 $?
check "XDG_CONFIG_HOME is the test's own" "$runtime/config" "$XDG_CONFIG_HOME"
check "no session bus is inherited" "" "${DBUS_SESSION_BUS_ADDRESS:-}"

require_commands dbus-daemon
start_session_bus
# QtDBus keeps what a registration allocates until the process ends: the D-Bus client libraries
# are the system's, as in the accessibility test.
system_libraries_in_asan
QT_QPA_PLATFORM=offscreen "$test_program"
check "the C++ harness rules" 0 $?
exit $((failures > 0))
