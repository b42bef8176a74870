#!/usr/bin/env bash
# Makes the Debian package from the build (cpack -G DEB) in a scratch folder, unpacks it into a
# scratch root and checks it: the layout under /usr, the compressed manual page, changelog and
# the copyright file, stripped programs, the dependencies worked out from the programs and the
# recommended Wayland platform and translations; the programs pass hardening-check; a second
# package made from the same build is the same to the byte (SOURCE_DATE_EPOCH); lintian finds no
# error. It is never installed. A missing tool fails the check: tools/install-deps.sh installs
# them all.
set -euo pipefail
build=$1
id=io.github.corvane.Corvane2002
for tool in cpack dpkg-deb dpkg-shlibdeps file fakeroot lintian hardening-check; do
    if ! command -v "$tool" >/dev/null; then
        echo "FAIL: package not made, $tool is missing (tools/install-deps.sh installs it)"
        exit 1
    fi
done
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
# The time every file of the package carries: the release's, unless the packager sets one.
export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(date -d "$(sed -n 's/^ -- .*>  //p' \
    "$(dirname "$0")/../../packaging/changelog" | head -1)" +%s)}
make_package() {
    mkdir "$out/$1"
    (cd "$out/$1" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$out/$1" \
        >"$out/$1.log" 2>&1) || { cat "$out/$1.log"; exit 1; }
}
make_package first
make_package second
deb=$(echo "$out"/first/corvane2002_*.deb)
test -f "$deb"
cmp "$deb" "$out/second/$(basename "$deb")" ||
    { echo "two packages of one build differ"; exit 1; }

dpkg-deb -x "$deb" "$out/root"
usr=$out/root/usr
expected="usr/bin/Crvnw
usr/bin/corvane
usr/share/applications/$id.desktop
usr/share/bash-completion/completions/Crvnw
usr/share/bash-completion/completions/corvane
usr/share/corvane2002/shipped/Crvn.cvd
usr/share/doc/corvane2002/changelog.Debian.gz
usr/share/doc/corvane2002/copyright
usr/share/icons/hicolor/scalable/apps/$id.svg
usr/share/man/man1/Crvnw.1.gz
usr/share/man/man1/corvane.1.gz
usr/share/metainfo/$id.metainfo.xml"
actual=$(cd "$out/root" && find . -type f -o -type l | sed 's|^\./||' | LC_ALL=C sort)
if [ "$actual" != "$expected" ]; then
    echo "packaged files differ:"; diff <(echo "$expected") <(echo "$actual") || true; exit 1
fi
cmp "$usr/share/corvane2002/shipped/Crvn.cvd" "$build/Crvn.cvd.shipped"
grep -qx 'Exec="/usr/bin/Crvnw"' "$usr/share/applications/$id.desktop"
file -L "$usr/bin/Crvnw" | grep -q ', stripped'
file -L "$usr/bin/corvane" | grep -q ', stripped'
if ! grep -q '^CRVN_SANITIZE:BOOL=ON' "$build/CMakeCache.txt"; then
    for program in Crvnw corvane; do
        # No control-flow protection note: see install_test.sh.
        report=$(hardening-check --nocfprotection "$usr/bin/$program") ||
            { echo "hardening-check $program:"; echo "$report"; exit 1; }
    done
fi
gzip -t "$usr/share/man/man1/Crvnw.1.gz" "$usr/share/man/man1/corvane.1.gz" "$usr/share/doc/corvane2002/changelog.Debian.gz"
grep -q '^License: GPL-3+' "$usr/share/doc/corvane2002/copyright"
dpkg-deb -f "$deb" Depends | grep -q 'libqt6widgets6'
dpkg-deb -f "$deb" Recommends | grep -q 'qt6-wayland'

lintian --no-tag-display-limit "$deb" >"$out/lintian.log" 2>&1 || true
if grep -q '^E: ' "$out/lintian.log"; then
    echo "lintian finds errors:"; cat "$out/lintian.log"; exit 1
fi
echo "Debian package: ok ($(basename "$deb"))"
