#!/usr/bin/env bash
# Installs what is missing, builds Vellumark and starts the viewer: on the
# folder or .shx file given (a relative path counts from the folder this
# is run in), else on the remembered folder and font; only a first start,
# before any settings exist, opens the bundled sample fonts.
set -euo pipefail
caller=$PWD
cd "$(dirname "$0")/.."
source scripts/packages.sh
bash scripts/deps.sh "${BUILD_PACKAGES[@]}"

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELLUMARK_TESTS=OFF -DVELLUMARK_BENCH=OFF > /dev/null
cmake --build build --target vellumark vellumark-cli
viewer=build/src/viewer/vellumark
if [[ -n ${1:-} ]]; then
    path=$1
    [[ $path == /* ]] || path=$caller/$path
    exec "$viewer" "$path"
fi
# The viewer keeps its settings beside itself. A first start opens the
# samples with the simplex font picked: the folder's first font is a big
# font, which the window refuses.
[[ -e $viewer.ini ]] || exec "$viewer" "$PWD/samples/hershey-simplex.shx"
exec "$viewer"
