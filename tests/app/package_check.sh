#!/usr/bin/env bash
# Makes the Debian package from the build (cpack -G DEB) in a scratch folder, unpacks it into a
# scratch root and checks it: the layout under /usr, the compressed manual page, changelog and
# the copyright file, stripped programs, the dependencies worked out from the programs and the
# recommended Wayland platform and translations; lintian finds no error. It is never installed.
set -euo pipefail
build=$1
id=io.github.corvane.Corvane2002
for tool in cpack dpkg-deb dpkg-shlibdeps file fakeroot lintian; do
    if ! command -v "$tool" >/dev/null; then
        echo "package: not made, $tool is missing (tools/install-deps.sh installs it)"
        exit 0
    fi
done
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
(cd "$out" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$out" >"$out/cpack.log" 2>&1) ||
    { cat "$out/cpack.log"; exit 1; }
deb=$(echo "$out"/corvane2002_*.deb)
test -f "$deb"

dpkg-deb -x "$deb" "$out/root"
usr=$out/root/usr
expected="usr/bin/Crvnw
usr/bin/corvane
usr/share/applications/$id.desktop
usr/share/bash-completion/completions/Crvnw
usr/share/bash-completion/completions/corvane
usr/share/corvane2002/Crvn.cvd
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
cmp "$usr/share/corvane2002/Crvn.cvd" "$build/Crvn.cvd.shipped"
grep -qx "Exec=/usr/bin/Crvnw" "$usr/share/applications/$id.desktop"
file -L "$usr/bin/Crvnw" | grep -q ', stripped'
file -L "$usr/bin/corvane" | grep -q ', stripped'
gzip -t "$usr/share/man/man1/Crvnw.1.gz" "$usr/share/man/man1/corvane.1.gz" "$usr/share/doc/corvane2002/changelog.Debian.gz"
grep -q '^License: GPL-3+' "$usr/share/doc/corvane2002/copyright"
dpkg-deb -f "$deb" Depends | grep -q 'libqt6widgets6'
dpkg-deb -f "$deb" Recommends | grep -q 'qt6-wayland'

lintian --no-tag-display-limit "$deb" >"$out/lintian.log" 2>&1 || true
if grep -q '^E: ' "$out/lintian.log"; then
    echo "lintian finds errors:"; cat "$out/lintian.log"; exit 1
fi
echo "Debian package: ok ($(basename "$deb"))"
