#!/usr/bin/env bash
# Times the real program from launch to its window on screen, with a font
# remembered (kst32b.shx of the test corpus unless a .shx file is given):
# a copy of the program in a temporary folder, so that its settings file
# (next to it) is its own, started ten times under Xvfb; prints each time
# and the median. The window is mapped after the first preview is drawn.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
bash scripts/deps.sh "${BUILD_PACKAGES[@]}" xvfb xauth xdotool
font=$(realpath "${1:-../shared/corpus/kst32b.shx}")
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release > /dev/null
cmake --build build --target vellumark > /dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp build/src/viewer/vellumark "$work/"
printf '[Main]\r\nFontsDirPath=%s/\r\nFontFileName=%s\r\nShapeIndex=0\r\n' \
    "$(dirname "$font")" "$(basename "$font")" > "$work/vellumark.ini"
cat > "$work/measure.sh" <<'INNER'
set -euo pipefail
for run in $(seq 1 10); do
    start=$(date +%s%N)
    "$1/vellumark" & pid=$!
    # xdotool's own --sync waits in half seconds: ask often instead.
    until xdotool search --onlyvisible --name "^Vellumark - " > /dev/null 2>&1; do sleep 0.002; done
    end=$(date +%s%N)
    kill "$pid"; wait "$pid" 2>/dev/null || true
    echo $(( (end - start) / 1000000 ))
done
INNER
xvfb-run -a -s "-screen 0 1280x1024x24" bash "$work/measure.sh" "$work" | sort -n | awk '
    { t[NR] = $1; printf "start to window: %d ms\n", $1 }
    END { printf "median: %d ms\n", (t[5] + t[6]) / 2 }'
