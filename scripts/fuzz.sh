#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a bounded time
# on its seeds (FUZZ_SECONDS, default 60), all at once. A finding fails the
# run and is left in build-fuzz/findings/<target>/ to be fixed and kept in
# fuzz/regressions/<target>/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${FUZZ_SECONDS:-60}
jobs=$(nproc)

# The seeds come from the test build's fixture builder.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELLUMARK_TESTS=ON -DVELLUMARK_BENCH=ON -DVELLUMARK_VIEWER=ON > /dev/null
cmake --build build -j "$jobs" --target make_fuzz_seeds
CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELLUMARK_FUZZ=ON \
    -DVELLUMARK_VIEWER=OFF -DVELLUMARK_TESTS=OFF -DVELLUMARK_BENCH=OFF > /dev/null
cmake --build build-fuzz -j "$jobs" --target fuzz_targets

rm -rf build-fuzz/seeds build-fuzz/findings
build/tests/make_fuzz_seeds build-fuzz/seeds

pids=()
for target in build-fuzz/fuzz/fuzz_*; do
    name=$(basename "$target")
    name=${name#fuzz_}
    mkdir -p "build-fuzz/work/$name" "build-fuzz/findings/$name"
    seeds="build-fuzz/seeds/$name"
    [ -d "$seeds" ] || seeds="build-fuzz/seeds/reader"
    "$target" -max_total_time="$seconds" -timeout=30 -rss_limit_mb=2048 -max_len=65536 -print_final_stats=1 \
        -artifact_prefix="build-fuzz/findings/$name/" "build-fuzz/work/$name" "$seeds" $([ -d fuzz/regressions/"$name" ] && echo fuzz/regressions/"$name") \
        > "build-fuzz/$name.log" 2>&1 &
    pids+=("$!:$name")
done
status=0
for entry in "${pids[@]}"; do
    pid=${entry%%:*}
    name=${entry#*:}
    if wait "$pid"; then
        runs=$(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' "build-fuzz/$name.log" | grep -o '[0-9]*$' || echo "?")
        echo "fuzz $name: $runs runs, no finding"
    else
        echo "fuzz $name: FINDING, see build-fuzz/$name.log and build-fuzz/findings/$name/"
        tail -40 "build-fuzz/$name.log"
        status=1
    fi
done
exit $status
