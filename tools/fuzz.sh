#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, AddressSanitizer, UndefinedBehaviorSanitizer) in
# build-fuzz and runs each for the given number of seconds (default 60) on a copy of its seed
# corpus, so the corpus in the repository does not grow. Fails when any target finds a crash, a
# leak, a sanitizer report or a hang.
#   tools/fuzz.sh [seconds-per-target] [target...]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
shift || true
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
    targets=(convertertext datafile format journal zonetext)
fi

export QT_QPA_PLATFORM=offscreen
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$PWD}
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCRVN_FUZZ=ON -DCRVN_WERROR=ON -DCRVN_CCACHE="${CRVN_CCACHE:-OFF}" >/dev/null
cmake --build build-fuzz -j "$(nproc)" --target "${targets[@]/#/fuzz_}"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export LSAN_OPTIONS=suppressions=$PWD/tests/sanitizer/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
for target in "${targets[@]}"; do
    mkdir -p "$work/$target/corpus" "$work/$target/artifacts"
    cp -r fuzz/corpus/"$target"/. "$work/$target/corpus/"
    extra=()
    if [ "$target" = datafile ]; then
        extra=(-max_len=480000) # a whole data file
    fi
    echo "== fuzz_$target for ${seconds}s"
    if ! build-fuzz/fuzz/fuzz_"$target" "$work/$target/corpus" \
        -max_total_time="$seconds" -timeout=25 -rss_limit_mb=4096 -print_final_stats=1 \
        "${extra[@]}" -artifact_prefix="$work/$target/artifacts/" >"$work/$target/log" 2>&1; then
        status=1
        tail -n 80 "$work/$target/log"
        mkdir -p build-fuzz/findings
        cp "$work/$target/artifacts/"* build-fuzz/findings/ 2>/dev/null || true
        echo "fuzz_$target FAILED; the input is kept in build-fuzz/findings/"
    else
        grep -E '^stat::number_of_executed_units|^Done' "$work/$target/log" || true
    fi
done
exit $status
