#!/usr/bin/env bash
# Builds the benchmarks in Release and prints the benchmark table: every bench/bench_*.cpp program
# prints its rows. Start-up, memory and window opening run on the offscreen platform and under
# Xvfb; the others on the offscreen platform. Qt's own notices go to build-bench/bench.log.
#
#   tools/bench.sh                    every benchmark
#   tools/bench.sh startup windows    only these (bench_startup, bench_windows)
#   tools/bench.sh phases             the table of where start-up time goes, under Xvfb
#
# Figures are taken on a quiet machine: before each benchmark the script waits while the 1-minute
# load average is above half the cores, three minutes at most over the whole run, prints the load
# each benchmark started at, and says so when the machine never got quiet.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null

chosen=("$@")
if [ ${#chosen[@]} -eq 0 ]; then
    for source in bench/bench_*.cpp; do
        name=$(basename "$source" .cpp)
        chosen+=("${name#bench_}")
    done
fi
targets=(crvn_data_file)
for name in "${chosen[@]}"; do
    case "$name" in
    phases) targets+=(bench_startup) ;;
    *)
        if [ ! -f "bench/bench_$name.cpp" ]; then
            echo "no benchmark bench/bench_$name.cpp" >&2
            exit 2
        fi
        targets+=("bench_$name")
        ;;
    esac
done
cmake --build build-bench --target "${targets[@]}" >/dev/null

log=build-bench/bench.log
: >"$log"
xvfb() { xvfb-run -a -s "-screen 0 1280x1024x24" env QT_QPA_PLATFORM=xcb "$@"; }

cores=$(nproc)
half=$(awk -v c="$cores" 'BEGIN { print c / 2 }')
waited=0
# Waits while the machine is busier than half its cores, within the run's budget of three
# minutes, and prints the load average the benchmark starts at.
quiet() {
    while awk -v l="$(cut -d' ' -f1 /proc/loadavg)" -v h="$half" 'BEGIN { exit !(l > h) }'; do
        if [ "$waited" -ge 180 ]; then
            echo "$1: load average $(cut -d' ' -f1-3 /proc/loadavg); NOT a quiet machine (above $half, half the cores, after waiting 3 minutes)"
            return
        fi
        sleep 10
        waited=$((waited + 10))
    done
    echo "$1: load average $(cut -d' ' -f1-3 /proc/loadavg), quiet (at most $half, half the cores)"
}

echo "Measured $(date -u '+%Y-%m-%d %H:%M UTC') on $cores cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ *//'), $(awk '/^MemTotal:/ {printf "%.0f", $2 / 1048576}' /proc/meminfo) GiB"
for name in "${chosen[@]}"; do
    echo
    quiet "$name"
    echo
    if [ "$name" = phases ]; then
        xvfb build-bench/bench_startup --phases 15 2>>"$log"
        continue
    fi
    echo "| measure | program | floor | ratio | target |"
    echo "|---|---|---|---|---|"
    bench=build-bench/bench_$name
    case "$name" in
    startup)
        QT_QPA_PLATFORM=offscreen "$bench" 15 2>>"$log"
        xvfb "$bench" 15 2>>"$log"
        ;;
    windows)
        QT_QPA_PLATFORM=offscreen "$bench" 2>>"$log"
        xvfb "$bench" 2>>"$log"
        ;;
    *)
        QT_QPA_PLATFORM=offscreen "$bench" 2>>"$log"
        ;;
    esac
done
