#!/usr/bin/env bash
# Benchmarks the bindings against their peers, each in one process with
# interleaved runs and medians, on one core: the npm package against
# @mlightcad/shx-parser 1.4.5 (from npm, installed into build-wasm/peers),
# the Python module against ezdxf's shape-file reader (Debian's
# python3-ezdxf). Builds both with scripts/bindings.sh first.
# Usage: scripts/bench-bindings.sh [CORE] [ROUNDS]
set -euo pipefail
cd "$(dirname "$0")/.."
core=${1:-1}
rounds=${2:-15}
root=$PWD
kst32b=$root/../shared/corpus/kst32b.shx
[[ -f $kst32b ]] || { echo "the benchmarks need $kst32b" >&2; exit 1; }

bash scripts/bindings.sh > /dev/null
echo "vellumark-wasm.wasm: $(gzip -9c build-wasm/vellumark-wasm.wasm | wc -c) bytes gzipped"

peers=$root/build-wasm/peers
[[ -d $peers/node_modules/@mlightcad/shx-parser ]] ||
    (mkdir -p "$peers" && cd "$peers" && npm install --silent --no-save --no-audit --no-fund @mlightcad/shx-parser@1.4.5)
echo "== node"
taskset -c "$core" node bench/bindings/node_bench.mjs build-wasm/package "$peers" "$kst32b" \
    samples/hershey-simplex.shx samples/bigfont/hershey-bigfont.shx "$rounds"

echo "== Python"
venv=$root/build-wasm/venv-bench
rm -rf "$venv"
/usr/bin/python3 -m venv --system-site-packages "$venv"
"$venv/bin/pip" install --no-index --quiet dist/vellumark-*.whl
(cd "$venv" && taskset -c "$core" "$venv/bin/python" "$root/bench/bindings/python_bench.py" "$kst32b" "$rounds")
