// @mlightcad/shx-parser drawing every glyph of kst32b, as node_bench.mjs
// times it, on its own: a freshly loaded font each round, two warm-up
// rounds, then the median of ROUNDS in milliseconds. Run by
// scripts/bench-native-peer.sh beside the native figure.
// Usage: node peer_every_glyph.mjs PEER_DIR KST32B.shx [ROUNDS]
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';

const [peerDir, kstPath, roundsText] = process.argv.slice(2);
const rounds = Number(roundsText ?? 5);
const { ShxFont } = await import(pathToFileURL(join(peerDir, 'node_modules/@mlightcad/shx-parser/dist/index.es.js')).href);
const kst = readFileSync(kstPath);
const bytes = kst.buffer.slice(kst.byteOffset, kst.byteOffset + kst.byteLength);
const times = [];
for (let round = 0; round < rounds + 2; ++round) {
  const font = new ShxFont(bytes);
  const start = performance.now();
  let points = 0;
  for (const key of Object.keys(font.fontData.content.data)) {
    const shape = font.getCharShape(Number(key), font.fontData.content.height || 1);
    if (shape) for (const line of shape.polylines) points += line.length;
  }
  const elapsed = performance.now() - start;
  font.release();
  if (round >= 2) times.push(elapsed);
}
times.sort((a, b) => a - b);
console.log(times[Math.floor(times.length / 2)].toFixed(3));
