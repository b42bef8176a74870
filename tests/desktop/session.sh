# Shared start of the desktop tests that need a display of their own: sourced, not run.
#   require_commands NAME...  skips (77) naming the first command that is not installed
#   start_runtime             a private folder in $runtime, removed on exit with every process
#                             started through keep_pid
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

# Xvfb picks a free display and writes its number.
start_xvfb() {
    Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp 3>"$runtime/display" \
        >"$runtime/xvfb.log" 2>&1 &
    local xvfb_pid=$!
    keep_pid "$xvfb_pid"
    for _ in $(seq 100); do
        [ -s "$runtime/display" ] && break
        kill -0 "$xvfb_pid" 2>/dev/null || break
        sleep 0.1
    done
    [ -s "$runtime/display" ] || { echo "SKIP: Xvfb cannot start here:"; cat "$runtime/xvfb.log"; exit 77; }
    export DISPLAY=:$(head -1 "$runtime/display")
}

system_libraries_in_asan() {
    export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}strict_string_checks=0:detect_leaks=0
}
