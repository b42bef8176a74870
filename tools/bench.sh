#!/usr/bin/env bash
# Builds in Release and prints the benchmark table: every bench/bench_*.cpp program prints its
# rows; start-up and memory run on the offscreen platform and under Xvfb.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build-bench >/dev/null

echo "Measured $(date -u +%Y-%m-%d) on $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ *//')"
echo
echo "| measure | program | floor | ratio | target |"
echo "|---|---|---|---|---|"
for bench in build-bench/bench_*; do
    name=$(basename "$bench")
    case "$name" in
    bench_startup)
        QT_QPA_PLATFORM=offscreen "$bench"
        xvfb-run -a -s "-screen 0 1280x1024x24" env QT_QPA_PLATFORM=xcb "$bench"
        ;;
    *)
        QT_QPA_PLATFORM=offscreen "$bench"
        ;;
    esac
done
