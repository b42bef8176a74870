#!/usr/bin/env bash
# Installs the build into a temporary folder and starts the installed program under Xvfb: it must
# find its data file beside it and show its main window; without the data file it shows only the
# message and leaves no file behind. A second install keeps the user's data file.
set -euo pipefail
build=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
prefix=$tmp/prefix
export CRVN_DESKTOP_ENTRY_DIR=$tmp/applications

cmake --install "$build" --prefix "$prefix" >/dev/null
test -x "$prefix/Crvnw"
test "$(stat -c %s "$prefix/Crvn.cvd")" -eq 480000
test -f "$prefix/corvane2002.svg"
grep -qx "Exec=$prefix/Crvnw" "$prefix/corvane2002.desktop"
grep -qx "Icon=$prefix/corvane2002.svg" "$prefix/corvane2002.desktop"
cmp -s "$prefix/corvane2002.desktop" "$tmp/applications/corvane2002.desktop"
# The installed program loads no library from the folder it is started in.
cmake -DFILES="$prefix/Crvnw" -P "$(dirname "$0")/../../tools/CheckRunpath.cmake"

# A reinstall never overwrites the user's converters.
printf 'MINE' | dd of="$prefix/Crvn.cvd" bs=1 seek=3000 conv=notrunc status=none
cmake --install "$build" --prefix "$prefix" >/dev/null
test "$(dd if="$prefix/Crvn.cvd" bs=1 skip=3000 count=4 status=none)" = MINE

# Which windows titled "Corvane 2002" the program shows within a few seconds: "main" for one at
# least 640 pixels wide (the main window), "message" for a smaller one (the message box). In a
# sanitizer build the X keyboard library reads past a string's end at start-up (a system library,
# not this program), so strict string checks and leak checks are off for this one start.
shown_window() {
    xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
        ASAN_OPTIONS=strict_string_checks=0:detect_leaks=0 QT_QPA_PLATFORM=xcb "$1" >/dev/null 2>&1 &
        pid=$!
        result=none
        for _ in $(seq 100); do
            line=$(xwininfo -root -tree 2>/dev/null | grep "\"Corvane 2002\": (\"Crvnw\"" | head -1 || true)
            if [ -n "$line" ]; then
                width=$(echo "$line" | grep -oE "[0-9]+x[0-9]+\+" | head -1 | cut -dx -f1)
                if [ "$width" -ge 640 ]; then result=main; else result=message; fi
                break
            fi
            sleep 0.1
        done
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
        echo "$result"
    ' _ "$1"
}

test "$(shown_window "$prefix/Crvnw")" = main
mv "$prefix/Crvn.cvd" "$tmp/saved.cvd"
test "$(shown_window "$prefix/Crvnw")" = message
test ! -e "$prefix/Crvn.cvd"
echo "install and start: ok"
