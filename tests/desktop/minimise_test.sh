#!/usr/bin/env bash
# Minimises a tool window under a real window manager (openbox on an Xvfb screen of its own): the
# main window stays on screen. Minimising the main window takes the tool with it, and restoring
# the main window brings both back. Skips (77) with the reason when Xvfb, openbox, xdotool or
# xwininfo is not installed, or the screen or the window manager cannot start here.
set -euo pipefail
program=$1
data_file=$2
source "$(dirname "$0")/session.sh"
require_commands Xvfb openbox xdotool xwininfo xprop
start_runtime
tmp=$runtime

# The program and a copy of the data file in a folder of their own, with a home of its own.
mkdir -m 700 "$tmp/home"
cp "$program" "$tmp/Crvnw"
cp "$data_file" "$tmp/Crvn.cvd"
chmod 600 "$tmp/Crvn.cvd"
start_xvfb
export HOME=$tmp/home XDG_CONFIG_HOME=$tmp/home/.config XDG_DATA_HOME= QT_QPA_PLATFORM=xcb
export LANG=C.UTF-8

openbox --sm-disable >"$tmp/openbox.log" 2>&1 &
keep_pid $!
for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.1
done
xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' ||
    { echo "SKIP: openbox cannot start here:"; cat "$tmp/openbox.log"; exit 77; }

system_libraries_in_asan
"$tmp/Crvnw" >"$tmp/program.log" 2>&1 &
keep_pid $!

# The first shown window of that exact name.
window_named() {
    local id
    for _ in $(seq 100); do
        id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1 || true)
        [ -n "$id" ] && { echo "$id"; return 0; }
        sleep 0.1
    done
    echo "no window named '$1'" >&2
    return 1
}
viewable() { xwininfo -id "$1" | grep -q 'Map State: IsViewable'; }
# Waits until the window is viewable (yes) or not (no).
wait_for() {
    local want=$1 id=$2 what=$3
    for _ in $(seq 50); do
        if viewable "$id"; then [ "$want" = yes ] && return 0; else [ "$want" = no ] && return 0; fi
        sleep 0.1
    done
    echo "FAIL: $what"
    xwininfo -root -tree | grep -E 'Corvane|Temperature' || true
    exit 1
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
