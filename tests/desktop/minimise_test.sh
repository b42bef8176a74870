#!/usr/bin/env bash
# Minimises a tool window under a real window manager (openbox on an Xvfb screen of its own): the
# main window stays on screen. Minimising the main window takes the tool with it, and restoring
# the main window brings both back. Skips (77) with the reason when Xvfb, openbox, xdotool or
# xwininfo is not installed, or the screen or the window manager cannot start here.
set -euo pipefail
program=$1
data_file=$2
source "$(dirname "$0")/../support/session.sh"
require_commands Xvfb openbox xdotool xwininfo xprop
start_runtime
tmp=$runtime

# The program and a copy of the data file in a folder of their own.
mkdir -m 700 "$tmp/program"
cp "$program" "$tmp/program/Crvnw"
cp "$data_file" "$tmp/program/Crvn.cvd"
chmod 600 "$tmp/program/Crvn.cvd"
start_xvfb
export QT_QPA_PLATFORM=xcb LANG=C.UTF-8
start_openbox

system_libraries_in_asan
"$tmp/program/Crvnw" >"$tmp/program.log" 2>&1 &
keep_pid $!
program_pid=$!

# The first shown window of that exact name, waited for while the program runs.
shown_named() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1 | grep -q .; }
window_named() {
    wait_while_running "$program_pid" 60 "a window named '$1' shows" shown_named "$1" >&2 ||
        exit 1
    xdotool search --onlyvisible --name "^$1\$" | head -1
}
viewable() { xwininfo -id "$1" | grep -q 'Map State: IsViewable'; }
hidden() { ! viewable "$1"; }
# Waits until the window is viewable (yes) or not (no).
wait_for() {
    local want=$1 id=$2 what=$3 check=viewable
    [ "$want" = no ] && check=hidden
    if ! wait_while_running "$program_pid" 10 "$what" "$check" "$id"; then
        xwininfo -root -tree | grep -E 'Corvane|Temperature' || true
        exit 1
    fi
}

main=$(window_named "Corvane 2002")
# The Temperature slot, the 13th: below the two strips (720 twips), 300 twips a slot, 15 a pixel.
xdotool mousemove --window "$main" 50 $(((720 + 12 * 300 + 150) / 15)) click 1
tool=$(window_named Temperature)

xdotool windowminimize "$tool"
wait_for no "$tool" "the minimised Temperature window is still on screen"
sleep 0.5
wait_for yes "$main" "minimising the Temperature window hid the main window"

# Opened again from its slot, the tool comes back.
xdotool mousemove --window "$main" 50 $(((720 + 12 * 300 + 150) / 15)) click 1
wait_for yes "$tool" "the Temperature slot does not bring its minimised window back"

# The main window takes its tool with it, and brings it back.
xdotool windowminimize "$main"
wait_for no "$main" "the minimised main window is still on screen"
wait_for no "$tool" "the Temperature window stays on screen when the main window is minimised"
xdotool windowactivate "$main"
wait_for yes "$main" "the main window does not come back"
wait_for yes "$tool" "restoring the main window does not restore the Temperature window"
echo "PASS"
