#!/usr/bin/env bash
# Every glyph of kst32b to polylines: the library natively (the packages'
# flat arrays, bench_polylines BM_AllGlyphsFlat) against
# @mlightcad/shx-parser 1.4.5 in node, on one core. The two alternate in
# ROUNDS blocks (five native repetitions, five peer rounds each); the
# figures are the medians of the blocks' medians. Needs the normal build
# with benchmarks (build/); installs the peer as bench-bindings.sh does.
# Usage: scripts/bench-native-peer.sh [CORE] [ROUNDS]
set -euo pipefail
cd "$(dirname "$0")/.."
core=${1:-1}
rounds=${2:-9}
root=$PWD
kst32b=$root/../shared/corpus/kst32b.shx
bench=build/bench/bench_polylines
[[ -f $kst32b ]] || { echo "the benchmark needs $kst32b" >&2; exit 1; }
[[ -x $bench ]] || { echo "$bench is missing: build the project with its benchmarks first" >&2; exit 1; }
peers=$root/build-wasm/peers
[[ -d $peers/node_modules/@mlightcad/shx-parser ]] ||
    (mkdir -p "$peers" && cd "$peers" && npm install --silent --no-save --no-audit --no-fund @mlightcad/shx-parser@1.4.5)

native=() peer=()
for ((round = 0; round < rounds; ++round)); do
    native+=("$(taskset -c "$core" "$bench" --benchmark_filter='^BM_AllGlyphsFlat/kst32b$' --benchmark_repetitions=5 \
        --benchmark_report_aggregates_only=true --benchmark_time_unit=ms 2> /dev/null | awk '/_median/ {print $2}')")
    peer+=("$(taskset -c "$core" node bench/bindings/peer_every_glyph.mjs "$peers" "$kst32b" 5)")
done
median() { printf '%s\n' "$@" | sort -g | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }
n=$(median "${native[@]}") p=$(median "${peer[@]}")
echo "every glyph of kst32b to polylines, medians of $rounds blocks on core $core:"
echo "  native ${n} ms (blocks: ${native[*]})"
echo "  shx-parser in node ${p} ms (blocks: ${peer[*]})"
awk -v n="$n" -v p="$p" 'BEGIN {printf "  shx-parser / native: %.1fx\n", p / n}'
