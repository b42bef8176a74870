#!/usr/bin/env bash
# Runs one test program in a private folder of its own (tests/support/session.sh): its HOME and
# XDG folders lie there and no session bus is known, so that nothing of whoever runs the tests is
# read or written. The folder is removed at the end; the program's exit status is the test's.
#   run_test.sh PROGRAM [ARGUMENTS...]
set -uo pipefail
source "$(dirname "$0")/session.sh"
start_runtime
"$@"
