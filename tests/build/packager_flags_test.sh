#!/usr/bin/env bash
# The flags a packager passes in the environment (dpkg-buildflags: CXXFLAGS, CPPFLAGS, LDFLAGS)
# reach every compile and link of a fresh configure, after the project's own hardening flags so
# that they win; a _FORTIFY_SOURCE level the packager chose is not defined a second time.
#   packager_flags_test.sh <source folder> <scratch folder>
set -euo pipefail
source_dir=$1
scratch=$2
rm -rf "$scratch"
trap 'rm -rf "$scratch"' EXIT
CXXFLAGS="-O2 -DCRVN_PACKAGER_CXXFLAGS" CPPFLAGS="-D_FORTIFY_SOURCE=3 -DCRVN_PACKAGER_CPPFLAGS" \
    LDFLAGS="-Wl,--build-id=sha1" \
    cmake -S "$source_dir" -B "$scratch" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
commands=$scratch/compile_commands.json
failures=0
expect() {
    if grep -q -- "$2" "$3"; then echo "PASS: $1"; else echo "FAIL: $1"; ((failures++)); fi
}
refuse() {
    if grep -q -- "$2" "$3"; then echo "FAIL: $1"; ((failures++)); else echo "PASS: $1"; fi
}
expect "CXXFLAGS reach the compiler" 'CRVN_PACKAGER_CXXFLAGS' "$commands"
expect "CPPFLAGS reach the compiler" 'CRVN_PACKAGER_CPPFLAGS' "$commands"
expect "LDFLAGS reach the linker" 'build-id=sha1' "$scratch/build.ninja"
expect "the project's stack protector" 'fstack-protector-strong' "$commands"
expect "the project's immediate binding" 'z,now' "$scratch/build.ninja"
refuse "no second buffer-check level" '_FORTIFY_SOURCE=2' "$commands"
exit $((failures > 0))
