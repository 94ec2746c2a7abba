// The npm package against the native library: the same points, ends and
// boxes on every font, the same definitions, and errors as Errors.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { basename, join } from 'node:path';

import { fonts, loadPackage, root, runCli } from './support.mjs';

const pkg = await loadPackage();
const vm = await pkg.loadVellumark();
const load = (path) => vm.loadFont(readFileSync(path), basename(path));

function close(actual, expected, what) {
  if (!(Math.abs(actual - expected) <= 1e-9 * Math.max(1, Math.abs(expected))))
    assert.fail(`${what}: ${actual} against ${expected}`);
}

// "shape NUMBER POLYLINES ENDX ENDY", then a line of x y pairs per polyline.
function parsePolylines(text) {
  const glyphs = [];
  const lines = text.split('\n');
  for (let i = 0; i < lines.length; ) {
    if (!lines[i]) { ++i; continue; }
    const [, number, count, endX, endY] = lines[i++].split(' ');
    const polylines = [];
    for (let k = 0; k < Number(count); ++k) polylines.push(lines[i++].split(' ').map(Number));
    glyphs.push({ number: Number(number), polylines, end: [Number(endX), Number(endY)] });
  }
  return glyphs;
}

for (const path of fonts()) {
  test(`every glyph of ${basename(path)} agrees with the native tool`, () => {
    const font = load(path);
    const all = font.allGlyphs();
    const expected = parsePolylines(runCli(['polylines', path]));
    assert.equal(all.numbers.length, expected.length);
    assert.equal(all.glyphStarts.length, expected.length + 1);
    assert.equal(all.starts[all.starts.length - 1], all.points.length / 2);
    // measure: "number endX endY Xmin Xmax Ymin Ymax" for every shape.
    const boxes = new Map();
    for (const line of runCli(['measure', path]).trim().split('\n')) {
      const [number, , , xmin, xmax, ymin, ymax] = line.split(' ').map(Number);
      if (!boxes.has(number)) boxes.set(number, [xmin, ymin, xmax, ymax]);
    }
    expected.forEach((glyph, g) => {
      const what = `shape ${glyph.number}`;
      assert.equal(all.numbers[g], glyph.number);
      close(all.ends[2 * g], glyph.end[0], what);
      close(all.ends[2 * g + 1], glyph.end[1], what);
      const box = boxes.get(glyph.number);
      for (let k = 0; k < 4; ++k) close(all.bounds[4 * g + k], box[k], `${what} box`);
      const first = all.glyphStarts[g], last = all.glyphStarts[g + 1];
      assert.equal(last - first, glyph.polylines.length, what);
      glyph.polylines.forEach((coordinates, p) => {
        const from = all.starts[first + p], to = all.starts[first + p + 1];
        assert.equal(2 * (to - from), coordinates.length, `${what} polyline ${p}`);
        for (let k = 0; k < coordinates.length; ++k) close(all.points[2 * from + k], coordinates[k], what);
      });
    });
    // One glyph on its own draws as it does among all.
    const g = Math.floor(expected.length / 2);
    const one = font.glyph(expected[g].number);
    const from = all.starts[all.glyphStarts[g]], to = all.starts[all.glyphStarts[g + 1]];
    assert.deepEqual(one.points, all.points.slice(2 * from, 2 * to));
    assert.deepEqual(one.end, [all.ends[2 * g], all.ends[2 * g + 1]]);
    font.dispose();
  });
}

test('info and definitions are the native ones', () => {
  const path = join(root, 'samples/bigfont/hershey-bigfont.shx');
  const font = load(path);
  const info = font.info;
  assert.equal(info.kind, 'bigfont');
  assert.equal(info.name, 'Hershey Full Width');
  assert.deepEqual(info.ranges, [[0x81, 0x9f], [0xe0, 0xfc]]);
  assert.equal(info.codePage, 'CP932');
  assert.ok(info.shapes.some((s) => s.number === 0x8260));
  const native = runCli(['def', path, '0x8260']).replace(/\r?\n$/, '');
  assert.equal(font.definition(0x8260).replace(/\r\n$/, '').replace(/\r\n/g, '\n'), native.replace(/\r\n/g, '\n'));
  const simplex = load(join(root, 'samples/hershey-simplex.shx')).info;
  assert.equal(simplex.kind, 'shapes');
  assert.deepEqual(simplex.ranges, []);
  assert.equal(simplex.codePage, '');
});

test('a text with a big font draws in its code page, not in a stand-in', () => {
  const simplex = load(join(root, 'samples/hershey-simplex.shx'));
  const big = load(join(root, 'samples/bigfont/hershey-bigfont.shx'));
  // 'A' from the primary font, '、' from the big font, 'あ' (which
  // neither has) as the primary's '?': 27 points, as natively.
  const text = simplex.text('A、あ', { bigFont: big });
  assert.equal(text.points.length / 2, 27);
  assert.ok(text.bounds.xmax > text.bounds.xmin);
  // Twice the height: every point twice as far from the origin.
  const tall = simplex.text('A、あ', { bigFont: big, height: 2 });
  tall.points.forEach((v, i) => close(v, 2 * text.points[i], 'height'));
  // Without a code page the two-byte codes are not reached.
  assert.notEqual(simplex.text('A、あ', { bigFont: big, codePage: 'none' }).points.length / 2, 27);
  const word = simplex.text('AB');
  const a = simplex.glyph(65), b = simplex.glyph(66);
  assert.equal(word.points.length, a.points.length + b.points.length);
});

test('failures are Errors with the library message', () => {
  const simplex = load(join(root, 'samples/hershey-simplex.shx'));
  const cases = [
    [() => vm.loadFont(new Uint8Array([1, 2, 3]), 'x.shx'), /Error Reading File/],
    [() => vm.loadFont(new Uint8Array(0)), /./],
    [() => simplex.glyph(12345), /^Shape 12345 not found!$/],
    [() => simplex.definition(-1), /not found/],
    [() => simplex.glyph(65, { scale: 0 }), /scale/],
    [() => simplex.text('A', { height: NaN }), /height/],
    [() => simplex.text('A', { bigFont: simplex, codePage: 'NO-SUCH-PAGE' }), /Unknown code page "NO-SUCH-PAGE"/],
  ];
  for (const [call, message] of cases) {
    assert.throws(call, (e) => e instanceof Error && e instanceof pkg.VellumarkError && message.test(e.message));
  }
  // A failure leaves the font usable, and a disposed font says so.
  assert.equal(simplex.glyph(65).starts.length, 4);
  simplex.dispose();
  assert.throws(() => simplex.glyph(65), /disposed/);
});
