#!/usr/bin/env bash
# Builds the benchmarks (Release) and runs them all, one program after the
# other, on one core. Each prints its time per run and, where a floor is
# defined, floor_us (reading the file and touching each byte, or copying
# the output bytes once) and x_floor, the time as a multiple of that floor.
# Arguments are passed to every program (e.g. --benchmark_repetitions=5).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
bash scripts/deps.sh "${TEST_PACKAGES[@]}"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELLUMARK_TESTS=ON -DVELLUMARK_BENCH=ON -DVELLUMARK_VIEWER=ON > /dev/null
cmake --build build -j "$(nproc)"
export QT_QPA_PLATFORM=offscreen
for program in build/bench/bench_*; do
    [ -x "$program" ] || continue
    echo "== $(basename "$program")"
    taskset -c 0 "$program" "$@"
done
