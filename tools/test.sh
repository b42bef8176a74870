#!/usr/bin/env bash
# Installs what is missing, builds and runs every test headless: the Release build, then the same
# tests built with AddressSanitizer and UndefinedBehaviorSanitizer, then a short run of each
# fuzzer. Every build treats warnings as errors and compiles through ccache. At the end (also
# after a failure) it prints each stage's time and every test that skipped, with its reason.
set -euo pipefail
cd "$(dirname "$0")/.."
export QT_QPA_PLATFORM=offscreen
jobs=$(nproc)
# Cache hits across checkouts in other folders.
export CCACHE_BASEDIR="$PWD"
export CRVN_CCACHE=ON # tools/fuzz.sh too
options=(-G Ninja -DCRVN_WERROR=ON -DCRVN_CCACHE=ON)

stages=()
stage_start=$SECONDS
stage_name=""
stage() {
    [ -n "$stage_name" ] && stages+=("$(printf '%6d s  %s' $((SECONDS - stage_start)) "$stage_name")")
    stage_name=$1
    stage_start=$SECONDS
    echo "== $stage_name"
}

# The tests of a build that skipped, with the reason each gave (CTest's whole skips and Qt Test's
# skipped functions alike), from the log of the build's last run.
skipped_in() {
    local log=$1/Testing/Temporary/LastTest.log
    [ -f "$log" ] || return 0
    awk -v build="$1" '
        /^[0-9]+\/[0-9]+ Test: / { test = $3 }
        /^SKIP[ :]/ { sub(/^SKIP *: */, ""); print "  " build ": " test ": " $0 }
    ' "$log"
}

report() {
    local status=$?
    stage ""
    echo
    echo "Stage times:"
    printf '%s\n' "${stages[@]}"
    printf '%6d s  in all\n' "$SECONDS"
    echo "Skipped:"
    local skips
    skips=$(for build in build build-asan; do skipped_in "$build"; done)
    echo "${skips:-  none}"
    exit $status
}
trap report EXIT

stage "install what is missing"
tools/install-deps.sh

stage "Release: build"
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release "${options[@]}"
cmake --build build -j "$jobs"
stage "Release: tests"
ctest --test-dir build --output-on-failure -j "$jobs"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1
export LSAN_OPTIONS=suppressions=$PWD/tests/sanitizer/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
stage "sanitizers: build"
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DCRVN_SANITIZE=ON "${options[@]}"
cmake --build build-asan -j "$jobs"
stage "sanitizers: tests"
ctest --test-dir build-asan --output-on-failure -j "$jobs"

# A short run of each fuzz target (clang, libFuzzer) on its seed corpus.
stage "fuzzers: build and run"
tools/fuzz.sh 60
