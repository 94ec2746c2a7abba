// The npm package against @mlightcad/shx-parser 1.4.5 in one node process:
// load kst32b; draw every glyph of kst32b; a 1,000-character text with a
// big font. Runs interleave (package, peer, package, ...) and the medians
// are reported. Run by scripts/bench-bindings.sh, which installs the peer.
// Usage: node node_bench.mjs PACKAGE_DIR PEER_DIR KST32B.shx SIMPLEX.shx BIGFONT.shx [ROUNDS]
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';

const [packageDir, peerDir, kstPath, simplexPath, bigPath, roundsText] = process.argv.slice(2);
const rounds = Number(roundsText ?? 15);
const { loadVellumark } = await import(pathToFileURL(join(packageDir, 'node.js')).href);
const { ShxFont } = await import(pathToFileURL(join(peerDir, 'node_modules/@mlightcad/shx-parser/dist/index.es.js')).href);

const vm = await loadVellumark();
const kst = readFileSync(kstPath), simplex = readFileSync(simplexPath), big = readFileSync(bigPath);
const buffer = (bytes) => bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.byteLength);

// The text: ASCII from the primary font; full-width Latin, Greek and
// Cyrillic letters from the big font; 1,000 characters.
const pieces = [...'Ab3 ＡＢＣａｂｃΑΒΓαβγАБВабв'];
const text = Array.from({ length: 1000 }, (_, i) => pieces[i % pieces.length]).join('');
// The peer has no text call: its Shift-JIS codes are given here, untimed,
// and each glyph is moved along by the pen's end, as a caller would.
const sjis = { 'Ａ': 0x8260, 'Ｂ': 0x8261, 'Ｃ': 0x8262, 'ａ': 0x8281, 'ｂ': 0x8282, 'ｃ': 0x8283,
  'Α': 0x839f, 'Β': 0x83a0, 'Γ': 0x83a1, 'α': 0x83bf, 'β': 0x83c0, 'γ': 0x83c1,
  'А': 0x8440, 'Б': 0x8441, 'В': 0x8442, 'а': 0x8470, 'б': 0x8471, 'в': 0x8472 };
const codes = [...text].map((c) => (c.codePointAt(0) < 0x80 ? [true, c.codePointAt(0)] : [false, sjis[c]]));

function peerText(primary, bigFont, size) {
  const lines = [];
  let x = 0;
  for (const [isPrimary, code] of codes) {
    const shape = (isPrimary ? primary : bigFont).getCharShape(code, size);
    if (!shape) continue;
    for (const line of shape.polylines) lines.push(line.map((p) => ({ x: p.x + x, y: p.y })));
    x += shape.lastPoint ? shape.lastPoint.x : 0;
  }
  return lines.reduce((n, line) => n + line.length, 0);
}

const cases = [
  {
    name: 'load kst32b',
    ours: () => vm.loadFont(kst, 'kst32b.shx').dispose(),
    peer: () => new ShxFont(buffer(kst)).release(),
  },
  {
    name: 'every glyph of kst32b',
    // A font freshly loaded for every run, so that nothing drawn before is kept.
    setup: () => ({ ours: vm.loadFont(kst, 'kst32b.shx'), peer: new ShxFont(buffer(kst)) }),
    ours: (font) => font.allGlyphs().points.length / 2,
    peer: (font) => {
      let points = 0;
      for (const key of Object.keys(font.fontData.content.data)) {
        const shape = font.getCharShape(Number(key), font.fontData.content.height || 1);
        if (shape) for (const line of shape.polylines) points += line.length;
      }
      return points;
    },
    teardown: (s) => { s.ours.dispose(); s.peer.release(); },
  },
  {
    name: '1,000 characters with a big font',
    setup: () => ({
      ours: [vm.loadFont(simplex, 'hershey-simplex.shx'), vm.loadFont(big, 'hershey-bigfont.shx')],
      peer: [new ShxFont(buffer(simplex)), new ShxFont(buffer(big))],
    }),
    ours: ([primary, bigFont]) => primary.text(text, { bigFont, height: 21 }).points.length / 2,
    peer: ([primary, bigFont]) => peerText(primary, bigFont, 21),
    teardown: (s) => { s.ours.forEach((f) => f.dispose()); s.peer.forEach((f) => f.release()); },
  },
];

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
console.log(`node ${process.version}, ${rounds} interleaved rounds, medians in ms`);
for (const c of cases) {
  const times = { ours: [], peer: [] };
  const counts = {};
  for (let round = 0; round < rounds + 2; ++round) {
    for (const side of round % 2 ? ['peer', 'ours'] : ['ours', 'peer']) {
      const state = c.setup?.();
      const start = performance.now();
      counts[side] = c[side](state?.[side] ?? state);
      const elapsed = performance.now() - start;
      c.teardown?.(state);
      if (round >= 2) times[side].push(elapsed);  // two warm-up rounds
    }
  }
  const ours = median(times.ours), peer = median(times.peer);
  const what = counts.ours !== undefined ? ` (points: ours ${counts.ours}, shx-parser ${counts.peer})` : '';
  console.log(`${c.name.padEnd(34)} vellumark ${ours.toFixed(2).padStart(8)}  shx-parser ${peer.toFixed(2).padStart(8)}  ${(peer / ours).toFixed(1)}x${what}`);
}

// Whether the peer's polylines are ours, glyph by glyph, to 1e-9.
function agreement(path) {
  const bytes = readFileSync(path);
  const all = vm.loadFont(bytes, path).allGlyphs();
  const peer = new ShxFont(buffer(bytes));
  let same = 0;
  for (let g = 0; g < all.numbers.length; ++g) {
    const shape = peer.getCharShape(all.numbers[g], peer.fontData.content.height || 1);
    const theirs = (shape?.polylines ?? []).filter((line) => line.length > 1);
    const first = all.glyphStarts[g], last = all.glyphStarts[g + 1];
    let equal = theirs.length === last - first;
    for (let p = 0; equal && p < theirs.length; ++p) {
      const from = all.starts[first + p], to = all.starts[first + p + 1];
      equal = theirs[p].length === to - from &&
        theirs[p].every((q, k) => Math.abs(q.x - all.points[2 * (from + k)]) <= 1e-9 && Math.abs(q.y - all.points[2 * (from + k) + 1]) <= 1e-9);
    }
    same += equal;
  }
  peer.release();
  return `${same} of ${all.numbers.length}`;
}
for (const path of [kstPath, join(kstPath, '../iso3098.shx')])
  console.log(`polylines identical to shx-parser's on ${path.split('/').pop()}: ${agreement(path)} glyphs`);
