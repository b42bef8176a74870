#!/usr/bin/env bash
# Installs the build as `cmake --install` does, into a staging folder (DESTDIR) and under a
# prefix, and checks the layout: the program in bin, the shipped data file in
# share/corvane2002/shipped,
# the desktop entry, icon, metainfo and manual page where the desktop and man find them, nothing
# else and nothing outside; the desktop entry and the metainfo pass their validators. Then the
# installed program starts under Xvfb with a home folder of its own: it makes the user's data file
# from the shipped one and shows its main window; without a shipped file it shows only the
# message and leaves no file behind; a reinstall leaves the user's data file alone. Installs under
# a /usr-like, a /usr/local-like, the user's own ~/.local and a prefix with a blank, twice each and
# one after the other for one user, keep the converter that user imported. The installed
# programs pass hardening-check. Last, the Debian package is made and checked
# (tests/app/package_check.sh).
set -euo pipefail
build=$1
here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(cd "$here/../.." && pwd)
id=io.github.corvane.Corvane2002
source "$here/../support/session.sh"
require_commands Xvfb xwininfo desktop-file-validate appstreamcli man hardening-check
start_runtime
tmp=$runtime
chmod 755 "$tmp"

# Installing reads nothing of, and writes nothing to, the home folder of whoever installs.
mkdir -m 700 "$tmp/installer-home"
stage=$tmp/stage
prefix=/opt/corvane-test
HOME=$tmp/installer-home DESTDIR=$stage cmake --install "$build" --prefix "$prefix" >/dev/null
test -z "$(ls -A "$tmp/installer-home")"
root=$stage$prefix

expected="bin/Crvnw
bin/corvane
share/applications/$id.desktop
share/bash-completion/completions/Crvnw
share/bash-completion/completions/corvane
share/corvane2002/shipped/Crvn.cvd
share/icons/hicolor/scalable/apps/$id.svg
share/man/man1/Crvnw.1
share/man/man1/corvane.1
share/metainfo/$id.metainfo.xml"
actual=$(cd "$root" && find . -type f -o -type l | sed 's|^\./||' | LC_ALL=C sort)
if [ "$actual" != "$expected" ]; then
    echo "installed files differ:"; diff <(echo "$expected") <(echo "$actual") || true; exit 1
fi
# Nothing outside the prefix.
test "$(cd "$stage" && find . -mindepth 1 -maxdepth 1)" = "./opt"

test -x "$root/bin/Crvnw"
cmp "$root/share/corvane2002/shipped/Crvn.cvd" "$build/Crvn.cvd.shipped"
entry=$root/share/applications/$id.desktop
grep -qx "Exec=\"$prefix/bin/Crvnw\"" "$entry"
grep -qx "TryExec=$prefix/bin/Crvnw" "$entry"
grep -qx "StartupNotify=true" "$entry"
grep -q "<binary>corvane</binary>" "$root/share/metainfo/$id.metainfo.xml"
grep -qx "Icon=$id" "$entry"
grep -qx "StartupWMClass=Crvnw" "$entry"
report=$(desktop-file-validate "$entry" 2>&1) || { echo "$report"; exit 1; }
[ -z "$report" ] || { echo "desktop-file-validate: $report"; exit 1; }
# The id's capitals are the one remark of the pedantic check: the id is the project's own.
report=$(appstreamcli validate --no-net --pedantic "$root/share/metainfo/$id.metainfo.xml" 2>&1) ||
    { echo "$report"; exit 1; }
remarks=$(echo "$report" | grep -E '^[EWIP]: ' | grep -v 'cid-contains-uppercase-letter' || true)
[ -z "$remarks" ] || { echo "appstreamcli: $remarks"; exit 1; }
# Under a prefix with a blank and the characters a shell or the Exec key reads specially, the entry
# still names the installed program as one argument, as a launcher reads it back: the string
# escape undone, then the quote, then %%.
odd_prefix='/opt/corvane test "q" $HOME `x` 100%'
DESTDIR=$tmp/odd cmake --install "$build" --prefix "$odd_prefix" >/dev/null
odd_entry=$tmp/odd$odd_prefix/share/applications/$id.desktop
report=$(desktop-file-validate "$odd_entry" 2>&1) || { echo "$report"; exit 1; }
[ -z "$report" ] || { echo "desktop-file-validate: $report"; exit 1; }
exec_value=$(sed -n 's/^Exec=//p' "$odd_entry")
exec_value=${exec_value//\\\\/\\}
[[ $exec_value == \"*\" ]] || { echo "Exec is not one quoted argument: $exec_value"; exit 1; }
exec_value=${exec_value:1:-1}
exec_value=$(sed -E 's/\\(["`$\\])/\1/g; s/%%/%/g' <<<"$exec_value")
[ "$exec_value" = "$odd_prefix/bin/Crvnw" ] ||
    { echo "Exec reads back as '$exec_value', not '$odd_prefix/bin/Crvnw'"; exit 1; }
[ "$(sed -n 's/^TryExec=//p' "$odd_entry")" = "$odd_prefix/bin/Crvnw" ]

# The manual pages tell nothing of the build and read without warnings.
for name in Crvnw corvane; do
    page=$root/share/man/man1/$name.1
    ! grep -qF -e "$build" -e "$source_dir" "$page"
    grep -q "^\.TH ${name^^} 1 " "$page"
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null || true)
    [ -z "$warnings" ] || { echo "man $name: $warnings"; exit 1; }
done
# The installed programs load no library from the folder they are started in.
cmake -DFILES="$root/bin/Crvnw;$root/bin/corvane" -P "$source_dir/tools/CheckRunpath.cmake"
# They are hardened as Debian's own programs are: PIE, stack protector, checked buffer functions,
# read-only relocations and immediate binding. The control-flow protection note cannot show:
# Debian 12's C start files (crt1.o, crti.o) carry none, and the linker keeps the note only when
# every object has it (Debian's own /usr/bin/ls fails that check alike). A sanitizer build
# replaces the checked functions with its own, so it is held to the rest.
hardening=(--nocfprotection)
grep -q '^CRVN_SANITIZE:BOOL=ON' "$build/CMakeCache.txt" && hardening+=(--nofortify)
for program in Crvnw corvane; do
    report=$(hardening-check "${hardening[@]}" "$root/bin/$program") ||
        { echo "hardening-check $program:"; echo "$report"; exit 1; }
done

# Which windows titled "Corvane 2002" the program shows: "main" for one at least 640 pixels wide
# (the main window), "message" for a smaller one (the message box), "none" when it ended or showed
# nothing in time. In a sanitizer build the X keyboard library reads past a string's end at
# start-up (a system library, not this program), so strict string checks and leak checks are off
# for these starts.
start_xvfb 1280x1024
# The window class is the program's own, as the desktop entry's StartupWMClass says.
window_line() { xwininfo -root -tree 2>/dev/null | grep '"Corvane 2002": ("Crvnw" "Crvnw")' | head -1; }
shown_window() {
    local pid line width result=none
    local log=$tmp/program.log status=0
    ASAN_OPTIONS=strict_string_checks=0:detect_leaks=0 QT_QPA_PLATFORM=xcb "$1" >"$log" 2>&1 &
    pid=$!
    if wait_while_running "$pid" 60 "a window of the program shows" \
        sh -c "xwininfo -root -tree 2>/dev/null | grep -q '\"Corvane 2002\": (\"Crvnw\" \"Crvnw\")'" >&2; then
        line=$(window_line)
        width=$(echo "$line" | grep -oE "[0-9]+x[0-9]+\+" | head -1 | cut -dx -f1)
        if [ "$width" -ge 640 ]; then result=main; else result=message; fi
    fi
    kill -TERM "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || status=$?
    # A start that showed nothing says why: its exit status and what it wrote.
    if [ "$result" = none ]; then
        echo "the program ended with status $status, having written:" >&2
        cat "$log" >&2
    fi
    echo "$result"
}

# The user's own data file, made at the first start; the installed one stays as it was.
mkdir -m 700 "$tmp/user-home"
own=$tmp/user-home/.local/share/corvane2002/Crvn.cvd
test "$(HOME=$tmp/user-home XDG_DATA_HOME= shown_window "$root/bin/Crvnw")" = main
# The shipped file's bytes, but for the window's placement (record 27) written at the close.
cmp -n 1560 "$own" "$build/Crvn.cvd.shipped"
cmp -i 1620 "$own" "$build/Crvn.cvd.shipped"
cmp "$root/share/corvane2002/shipped/Crvn.cvd" "$build/Crvn.cvd.shipped"
test ! -e "$root/bin/Crvn.cvd"

# A reinstall never touches the user's converters.
printf 'MINE' | dd of="$own" bs=1 seek=3000 conv=notrunc status=none
HOME=$tmp/installer-home DESTDIR=$stage cmake --install "$build" --prefix "$prefix" >/dev/null
test "$(dd if="$own" bs=1 skip=3000 count=4 status=none)" = MINE

# One user's converter through installs under every kind of prefix, each installed twice: a
# system-wide one (/usr, /usr/local; staged with DESTDIR, as a package or `sudo cmake --install`
# puts them), the user's own ~/.local, whose share/corvane2002 is the folder of the user's data
# file itself, and a prefix with a blank. Before the first import, a conversion and a list read the
# shipped file and make nothing; the import makes the user's copy (0600, in a folder no one else
# may write); no install writes it, and every later program reads the converter back.
mkdir -m 700 "$tmp/owner-home"
owner_home=$tmp/owner-home
copy=$owner_home/.local/share/corvane2002/Crvn.cvd
as_owner() { HOME=$owner_home XDG_DATA_HOME= "$@"; }
install_twice() { # DESTDIR prefix
    local round
    for round in 1 2; do
        HOME=$tmp/installer-home DESTDIR=$1 cmake --install "$build" --prefix "$2" >/dev/null
        cmp "$1$2/share/corvane2002/shipped/Crvn.cvd" "$build/Crvn.cvd.shipped"
        if [ -e "$copy" ]; then
            cmp "$copy" "$tmp/copy-before" ||
                { echo "the install under '$2' (round $round) changed the user's data file"; exit 1; }
        fi
    done
}
mine=$tmp/mine.txt
for prefix_case in /usr /usr/local "$owner_home/.local" "$tmp/corvane prefix/with blank"; do
    case $prefix_case in
        /usr*) destdir=$tmp/system$(tr / _ <<<"$prefix_case") ;;
        *) destdir= ;;
    esac
    install_twice "$destdir" "$prefix_case"
    program=$destdir$prefix_case/bin/corvane
    [ "$(as_owner "$program" --convert 1 mile km)" = 1.609344 ]
    if [ ! -e "$mine" ]; then
        # No copy yet: reading commands make none, in any folder.
        as_owner "$program" --help | grep -qxF "Data file: $copy"
        as_owner "$program" --list >/dev/null
        test ! -e "$copy"
        [ "$prefix_case" = "$owner_home/.local" ] || test ! -e "$owner_home/.local"
        as_owner "$program" --export 6 "$tmp/six.txt"
        sed "s/^title\t.*/title\tMine through every install/" "$tmp/six.txt" >"$mine"
        as_owner "$program" --import 150 "$mine"
        test "$(stat -c %a "$copy")" = 600
        test "$(stat -c %a "$(dirname "$copy")")" = 700
        cp "$copy" "$tmp/copy-before"
    fi
    as_owner "$program" --export 150 - | cmp - "$mine" ||
        { echo "the user's converter is lost under '$prefix_case'"; exit 1; }
    install_twice "$destdir" "$prefix_case"
    as_owner "$program" --export 150 - | cmp - "$mine"
    cmp "$copy" "$tmp/copy-before"
    # Nothing the install writes has the user's data file's name in the user's data folder.
    if grep '/share/corvane2002/Crvn\.cvd$' "$build/install_manifest.txt"; then
        echo "the install under '$prefix_case' wrote the user's data file's path"; exit 1
    fi
done
# The user's data folder holds the copy and, from the ~/.local install, the shipped folder only.
test "$(ls -A "$(dirname "$copy")" | LC_ALL=C sort | tr '\n' ' ')" = "Crvn.cvd shipped "
# A copy that is the shipped file itself (a link onto it) is refused, and nothing is written.
mv "$copy" "$tmp/copy-kept"
ln -s "$owner_home/.local/share/corvane2002/shipped/Crvn.cvd" "$copy"
if message=$(as_owner "$owner_home/.local/bin/corvane" --import 150 "$mine" 2>&1); then
    echo "an import went into the shipped file"; exit 1
fi
grep -qF "is the installed file itself" <<<"$message" || { echo "$message"; exit 1; }
if message=$(as_owner "$owner_home/.local/bin/corvane" --list 2>&1); then
    echo "the shipped file was taken for the user's"; exit 1
fi
cmp "$owner_home/.local/share/corvane2002/shipped/Crvn.cvd" "$build/Crvn.cvd.shipped"
rm "$copy"
mv "$tmp/copy-kept" "$copy"
echo "installs under every prefix, twice each, the user's converter kept: ok"

# Nothing shipped and no data file: the message, and no file left behind.
mv "$root/share/corvane2002/shipped/Crvn.cvd" "$tmp/shipped.cvd"
mkdir -m 700 "$tmp/user-home2"
test "$(HOME=$tmp/user-home2 XDG_DATA_HOME= shown_window "$root/bin/Crvnw")" = message
test ! -e "$root/bin/Crvn.cvd"
test -z "$(ls -A "$tmp/user-home2")"
echo "install and start: ok"

"$here/package_check.sh" "$build"
