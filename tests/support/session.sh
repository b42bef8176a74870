# The one harness of every test that starts a display, a bus or the program: sourced, not run.
#
# Time: every limit is a number of seconds on a quiet machine, multiplied by CRVN_TEST_TIME_SCALE
# (1 unless set; the sanitizer build's tests get a larger one). A slow machine is given more time,
# never turned into a skip.
#   scaled SECONDS            SECONDS times the scale, rounded up, at least 1
#   wait_until SECONDS WHAT COMMAND...
#                             runs COMMAND every tenth of a second until it succeeds; fails with
#                             "FAIL: WHAT" when it has not within the scaled time
#   wait_while_running PID SECONDS WHAT COMMAND...
#                             the same, but fails at once when the process PID has ended
# Tools:
#   require_commands NAME...  skips (77) naming the first command that is not installed; under
#                             CI=true a missing tool that tools/install-deps.sh installs fails
# Places and processes (each removed or ended on exit, the last started first):
#   start_runtime             a private folder in $runtime holding HOME, XDG_RUNTIME_DIR,
#                             XDG_CONFIG_HOME, XDG_CACHE_HOME and XDG_DATA_HOME, so that nothing of
#                             whoever runs the tests is read or written; no session bus is known
#   keep_pid PID              a background process to end with SIGTERM, and wait for, on exit
#   start_xvfb                an Xvfb screen of 1600x1000 (or the size given) on a display it
#                             chooses itself (-displayfd), exported as DISPLAY
#   start_session_bus         a D-Bus session bus of the test's own, as DBUS_SESSION_BUS_ADDRESS
#   start_openbox             openbox on that display, once it has taken the screen
#   system_libraries_in_asan  strict string checks and leak checks off in a sanitizer build: the
#                             X, Wayland and D-Bus client libraries are the system's, not this
#                             program's

scaled() {
    awk -v s="$1" -v k="${CRVN_TEST_TIME_SCALE:-1}" \
        'BEGIN { t = s * k; r = int(t); if (r < t) r++; if (r < 1) r = 1; print r }'
}

wait_until() {
    local seconds=$1 what=$2
    shift 2
    wait_while_running "" "$seconds" "$what" "$@"
}

wait_while_running() {
    local pid=$1 seconds what=$3 limit
    seconds=$(scaled "$2")
    shift 3
    limit=$((SECONDS + seconds))
    while ((SECONDS <= limit)); do
        "$@" && return 0
        if [ -n "$pid" ] && ! kill -0 "$pid" 2>/dev/null; then
            echo "FAIL: $what (the process ended)"
            return 1
        fi
        sleep 0.1
    done
    "$@" && return 0
    echo "FAIL: $what, not within $seconds s (CRVN_TEST_TIME_SCALE=${CRVN_TEST_TIME_SCALE:-1})"
    return 1
}

require_commands() {
    local name
    for name in "$@"; do
        command -v "$name" >/dev/null && continue
        if [ "${CI:-}" = true ]; then
            echo "FAIL: $name is not installed, and tools/install-deps.sh installs it"
            exit 1
        fi
        echo "SKIP: $name is not installed (tools/install-deps.sh)"
        exit 77
    done
}

pids=()
keep_pid() { pids+=("$1"); }

start_runtime() {
    runtime=$(mktemp -d)
    chmod 700 "$runtime"
    trap stop_runtime EXIT
    mkdir -m 700 "$runtime/home" "$runtime/xdg-runtime" "$runtime/config" "$runtime/cache" \
        "$runtime/data"
    export HOME=$runtime/home XDG_RUNTIME_DIR=$runtime/xdg-runtime XDG_CONFIG_HOME=$runtime/config \
        XDG_CACHE_HOME=$runtime/cache XDG_DATA_HOME=$runtime/data
    unset DBUS_SESSION_BUS_ADDRESS
}

stop_runtime() {
    local i
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
        kill -TERM "${pids[i]}" 2>/dev/null && wait "${pids[i]}" 2>/dev/null || true
    done
    rm -rf "$runtime"
}

start_xvfb() {
    local size=${1:-1600x1000}
    Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3>"$runtime/display" \
        >"$runtime/xvfb.log" 2>&1 &
    keep_pid $!
    wait_while_running $! 60 "Xvfb writes its display number" test -s "$runtime/display" ||
        { cat "$runtime/xvfb.log"; exit 1; }
    export DISPLAY=:$(head -1 "$runtime/display")
}

start_session_bus() {
    dbus-daemon --session --nofork --nopidfile --print-address=3 3>"$runtime/bus" \
        >"$runtime/bus.log" 2>&1 &
    keep_pid $!
    wait_while_running $! 60 "the session bus writes its address" test -s "$runtime/bus" ||
        { cat "$runtime/bus.log"; exit 1; }
    DBUS_SESSION_BUS_ADDRESS=$(head -1 "$runtime/bus")
    export DBUS_SESSION_BUS_ADDRESS
}

start_openbox() {
    openbox --sm-disable >"$runtime/openbox.log" 2>&1 &
    keep_pid $!
    wait_while_running $! 60 "openbox takes the screen" \
        sh -c "xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'" ||
        { cat "$runtime/openbox.log"; exit 1; }
}

system_libraries_in_asan() {
    export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}strict_string_checks=0:detect_leaks=0
}
