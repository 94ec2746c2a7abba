#!/usr/bin/env bash
# Installs what is missing, builds Vellumark and starts the viewer on the
# bundled sample fonts (or on the folder or .shx file given).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
bash scripts/deps.sh "${BUILD_PACKAGES[@]}"

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELLUMARK_TESTS=OFF -DVELLUMARK_BENCH=OFF > /dev/null
cmake --build build --target vellumark vellumark-cli
exec build/src/viewer/vellumark "${1:-samples/}"
