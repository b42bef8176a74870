# Shared start of the desktop tests that need a display of their own: sourced, not run.
#   require_commands NAME...  skips (77) naming the first command that is not installed
#   start_runtime             a private folder in $runtime, removed on exit with every process
#                             started through keep_pid
#   started_within_ten_seconds PID COMMAND...
#                             waits for a process started in the background to be ready
#   start_xvfb                an Xvfb screen of 1600x1000 on a free display, exported as DISPLAY
#   system_libraries_in_asan  strict string checks and leak checks off in a sanitizer build: the
#                             X, Wayland and D-Bus client libraries are the system's, not this
#                             program's

require_commands() {
    local name
    for name in "$@"; do
        command -v "$name" >/dev/null ||
            { echo "SKIP: $name is not installed (tools/install-deps.sh)"; exit 77; }
    done
}

pids=()
keep_pid() { pids+=("$1"); }

start_runtime() {
    runtime=$(mktemp -d)
    chmod 700 "$runtime"
    trap stop_runtime EXIT
}

stop_runtime() {
    local i
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
        kill "${pids[i]}" 2>/dev/null && wait "${pids[i]}" 2>/dev/null || true
    done
    rm -rf "$runtime"
}

# Waits until the command (the rest of the arguments) succeeds, ten seconds at most, or until the
# process of the first argument has ended; fails when the command never succeeded.
started_within_ten_seconds() {
    local pid=$1
    shift
    for _ in $(seq 100); do
        "$@" && return 0
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    "$@"
}

# Xvfb picks a free display and writes its number.
start_xvfb() {
    Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp 3>"$runtime/display" \
        >"$runtime/xvfb.log" 2>&1 &
    keep_pid $!
    started_within_ten_seconds $! test -s "$runtime/display" ||
        { echo "SKIP: Xvfb cannot start here:"; cat "$runtime/xvfb.log"; exit 77; }
    export DISPLAY=:$(head -1 "$runtime/display")
}

system_libraries_in_asan() {
    export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}strict_string_checks=0:detect_leaks=0
}
