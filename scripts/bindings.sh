#!/usr/bin/env bash
# Builds the bindings into dist/: the WebAssembly npm package (npm pack)
# and the Python wheel. With "test", then runs their tests: the package
# in node and in a headless Chromium, its types under tsc --strict, and
# the wheel installed offline into a fresh venv. The tests compare with
# the native vellumark-cli of the normal build (build/).
# Usage: scripts/bindings.sh [test]
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
bash scripts/deps.sh "${BINDINGS_PACKAGES[@]}"
# node and npm may come from elsewhere than Debian (NodeSource's nodejs
# carries its own npm, which Debian's npm package would clash with).
command -v npm > /dev/null || bash scripts/deps.sh npm
jobs=$(nproc)
root=$PWD
mkdir -p dist

echo "== WebAssembly module"
# The link runs acorn from Debian's node-acorn, outside node's own path.
export NODE_PATH=/usr/share/nodejs
emcmake cmake -S bindings/js -B build-wasm -G Ninja > /dev/null
cmake --build build-wasm -j "$jobs"
rm -rf build-wasm/package && mkdir -p build-wasm/package
cp bindings/js/{package.json,index.js,node.js,core.js,index.d.ts,README.md} build-wasm/vellumark-wasm.{js,wasm} build-wasm/package/
wasm_gz=$(gzip -9c build-wasm/vellumark-wasm.wasm | wc -c)
echo "vellumark-wasm.wasm: $(stat -c %s build-wasm/vellumark-wasm.wasm) bytes, $wasm_gz gzipped"
tarball=$(cd build-wasm/package && npm pack --silent --pack-destination "$root/dist")
echo "dist/$tarball"

echo "== Python wheel"
rm -rf bindings/python/build bindings/python/vellumark.egg-info dist/vellumark-*.whl
(cd bindings/python && VELLUMARK_JOBS=$jobs /usr/bin/python3 -m build --wheel --no-isolation --outdir "$root/dist" > "$root/build-wasm/wheel.log" 2>&1) \
    || { tail -30 build-wasm/wheel.log >&2; exit 1; }
wheel=$(ls dist/vellumark-*.whl)
echo "$wheel"

[[ ${1:-} == test ]] || exit 0

[[ -x build/src/cli/vellumark-cli ]] || { echo "build/src/cli/vellumark-cli is missing: build the project first" >&2; exit 1; }
export VELLUMARK_CLI=$root/build/src/cli/vellumark-cli

echo "== npm package: node, Chromium and tsc --strict"
# The package as a user installs it: the packed tarball in a consumer's
# node_modules.
consumer=$root/build-wasm/consumer
rm -rf "$consumer" && mkdir -p "$consumer/node_modules/vellumark"
tar -xzf "dist/$tarball" -C "$consumer/node_modules/vellumark" --strip-components=1
echo '{"type": "module", "private": true}' > "$consumer/package.json"
cp bindings/js/test/consumer.ts "$consumer/"
tools=$root/build-wasm/tools
[[ -x $tools/node_modules/.bin/tsc ]] || (mkdir -p "$tools" && cd "$tools" && npm install --silent --no-save --no-audit --no-fund typescript@5)
"$tools/node_modules/.bin/tsc" --strict --noEmit --module nodenext --moduleResolution nodenext --target es2022 \
    --noUncheckedIndexedAccess "$consumer/consumer.ts"
VELLUMARK_CONSUMER=$consumer node --test bindings/js/test/*.test.mjs

echo "== Python wheel: installed offline into a venv"
venv=$root/build-wasm/venv
rm -rf "$venv"
/usr/bin/python3 -m venv --system-site-packages "$venv"
"$venv/bin/pip" install --no-index --quiet "$wheel"
(cd "$venv" && VELLUMARK_ROOT=$root "$venv/bin/python" "$root/bindings/python/tests/test_vellumark.py")
