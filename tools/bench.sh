#!/usr/bin/env bash
# Builds the benchmarks in Release and prints the benchmark table: every bench/bench_*.cpp program
# prints its rows. Start-up, memory and window opening run on the offscreen platform and under
# Xvfb; the others on the offscreen platform. Qt's own notices go to build-bench/bench.log.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
benches=()
for source in bench/bench_*.cpp; do
    benches+=("$(basename "$source" .cpp)")
done
cmake --build build-bench --target "${benches[@]}" probe_program probe_bare crvn_data_file >/dev/null

log=build-bench/bench.log
: >"$log"
xvfb() { xvfb-run -a -s "-screen 0 1280x1024x24" env QT_QPA_PLATFORM=xcb "$@"; }

echo "Measured $(date -u '+%Y-%m-%d %H:%M UTC') on $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ *//'), $(awk '/^MemTotal:/ {printf "%.0f", $2 / 1048576}' /proc/meminfo) GiB, load average $(cut -d' ' -f1-3 /proc/loadavg)"
echo
echo "| measure | program | floor | ratio | target |"
echo "|---|---|---|---|---|"
for name in "${benches[@]}"; do
    bench=build-bench/$name
    case "$name" in
    bench_startup | bench_windows)
        QT_QPA_PLATFORM=offscreen "$bench" 2>>"$log"
        xvfb "$bench" 2>>"$log"
        ;;
    *)
        QT_QPA_PLATFORM=offscreen "$bench" 2>>"$log"
        ;;
    esac
done
