#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: the
# normal build, then the library, tool and window under AddressSanitizer
# and UndefinedBehaviorSanitizer, and the drawing from many threads under
# ThreadSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
bash scripts/deps.sh "${TEST_PACKAGES[@]}"

jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen

echo "== Build and test"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELLUMARK_TESTS=ON -DVELLUMARK_BENCH=ON -DVELLUMARK_VIEWER=ON > /dev/null
cmake --build build -j "$jobs"
ctest --test-dir build --no-tests=error --output-on-failure -j "$jobs"

echo "== Bindings: the npm package and the Python wheel, built into dist/ and tested"
bash scripts/bindings.sh test

echo "== Debian package"
bash scripts/package.sh build

echo "== Fuzz each target for a bounded time on its seeds"
bash scripts/fuzz.sh

echo "== Build and test with AddressSanitizer and UndefinedBehaviorSanitizer"
# -O1 and line tables only: what the sanitizers' reports need, and about
# half the compile and link time of full optimisation and debug info.
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1" \
    -DVELLUMARK_SANITIZE=ON -DVELLUMARK_BENCH=OFF > /dev/null
cmake --build build-asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 LSAN_OPTIONS=suppressions=$PWD/scripts/lsan.supp UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --test-dir build-asan --no-tests=error --output-on-failure -j "$jobs"

echo "== One font drawn from many threads under ThreadSanitizer"
cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1" \
    -DVELLUMARK_TSAN=ON -DVELLUMARK_VIEWER=OFF -DVELLUMARK_BENCH=OFF > /dev/null
cmake --build build-tsan -j "$jobs" --target drawing_threads_test
TSAN_OPTIONS=halt_on_error=1 ctest --test-dir build-tsan -R '^drawing_threads$' --no-tests=error --output-on-failure
