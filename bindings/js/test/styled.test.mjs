// Styled text in the npm package against the native tool: the metrics
// of measure --text on a table of styled texts, the drawn points inside
// exactly that ink, and the style's own effects on a glyph's points.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync, readFileSync } from 'node:fs';
import { basename, join } from 'node:path';

import { loadPackage, root, runCli } from './support.mjs';

const pkg = await loadPackage();
const vm = await pkg.loadVellumark();
const load = (path) => vm.loadFont(readFileSync(join(root, path)), basename(path));
const { cases } = JSON.parse(readFileSync(join(root, 'bindings/common/styled-text-cases.json'), 'utf8'));

function close(actual, expected, what) {
  if (!(Math.abs(actual - expected) <= 1e-9 * Math.max(1, Math.abs(expected))))
    assert.fail(`${what}: ${actual} against ${expected}`);
}
const closePair = (actual, expected, what) => actual.forEach((v, i) => close(v, expected[i], what));

// The case as measure's options: the same names, as the command line spells them.
function cliArgs(c) {
  const o = c.options;
  const args = ['measure', join(root, c.font), '--text', c.text];
  if (c.bigFont) args.push('--bigfont', join(root, c.bigFont));
  if (o.codePage) args.push('--encoding', o.codePage);
  args.push('--height', String(o.height ?? 1));
  if (o.widthFactor) args.push('--width-factor', String(o.widthFactor));
  if (o.oblique) args.push('--oblique', String(o.oblique));
  for (const [flag, name] of [['backwards', '--backwards'], ['upsideDown', '--upside-down'], ['vertical', '--vertical']])
    if (o[flag]) args.push(name);
  if (o.align) args.push('--align', o.align);
  if (o.to) args.push('--to', o.to.join(','));
  return args;
}

// "bounds Xmin Xmax Ymin Ymax" or "bounds none", "advance X Y", "end X Y".
function parseMeasure(text) {
  const lines = Object.fromEntries(text.trim().split('\n').map((l) => {
    const [key, ...values] = l.split(' ');
    return [key, values];
  }));
  const b = lines.bounds.map(Number);
  return {
    ink: lines.bounds[0] === 'none' ? null : { xmin: b[0], ymin: b[2], xmax: b[1], ymax: b[3] },
    advance: lines.advance.map(Number),
    end: lines.end.map(Number),
  };
}

function extent(points) {
  const box = { xmin: Infinity, ymin: Infinity, xmax: -Infinity, ymax: -Infinity };
  for (let i = 0; i < points.length; i += 2) {
    box.xmin = Math.min(box.xmin, points[i]);
    box.xmax = Math.max(box.xmax, points[i]);
    box.ymin = Math.min(box.ymin, points[i + 1]);
    box.ymax = Math.max(box.ymax, points[i + 1]);
  }
  return box;
}

for (const c of cases) {
  const present = existsSync(join(root, c.font));
  test(`"${c.text}" in ${basename(c.font)} ${JSON.stringify(c.options)} measures as natively`, { skip: !present }, () => {
    const font = load(c.font);
    const big = c.bigFont ? load(c.bigFont) : undefined;
    const options = { ...c.options, bigFont: big };
    const expected = parseMeasure(runCli(cliArgs(c)));
    const measured = font.measureText(c.text, options);
    const drawn = font.styledText(c.text, options);
    for (const m of [measured, drawn]) {
      closePair(m.advance, expected.advance, 'advance');
      closePair(m.end, expected.end, 'end');
      assert.equal(m.ink === null, expected.ink === null, 'ink or none');
      if (m.ink) for (const k of ['xmin', 'ymin', 'xmax', 'ymax']) close(m.ink[k], expected.ink[k], k);
    }
    assert.deepEqual(drawn.ink, measured.ink);
    // The ink is the points' own box, and the starts close the polylines.
    assert.equal(drawn.starts[drawn.starts.length - 1], drawn.points.length / 2);
    if (drawn.ink) assert.deepEqual(extent(drawn.points), drawn.ink);
    else assert.equal(drawn.points.length, 0);
    font.dispose();
    big?.dispose();
  });
}

test('the style acts on each glyph as its options say', () => {
  const simplex = load('samples/hershey-simplex.shx');
  const unicode = load('samples/hershey-unicode.shx');
  const a = simplex.glyph(65);  // shape units; Above 21
  // Width factor and slant: x becomes wf * x + tan(oblique) * y.
  const styled = simplex.styledText('A', { height: 21, widthFactor: 2, oblique: 30 });
  assert.equal(styled.points.length, a.points.length);
  for (let i = 0; i < a.points.length; i += 2) {
    close(styled.points[i], 2 * a.points[i] + Math.tan(Math.PI / 6) * a.points[i + 1], 'x');
    close(styled.points[i + 1], a.points[i + 1], 'y');
  }
  close(styled.end[0], 2 * a.end[0], 'advance of A');
  // The insertion point moves every point by itself.
  const plain = simplex.styledText('AB', { height: 7 });
  const moved = simplex.styledText('AB', { height: 7, at: [100, -50] });
  plain.points.forEach((v, i) => close(moved.points[i], v + (i % 2 ? -50 : 100), 'at'));
  closePair(moved.start, [100, -50], 'start');
  // An underline adds one line below the baseline, its width that of the word.
  const word = unicode.styledText('ab', { height: 10 }), under = unicode.styledText('%%uab%%u', { height: 10 });
  assert.equal(under.starts.length, word.starts.length + 1);
  assert.ok(under.ink.ymin < 0 && word.ink.ymin >= under.ink.ymin);
  // Aligned and fit end exactly on the second point; aligned scales the height, fit keeps it.
  const aligned = simplex.styledText('Text', { height: 5, align: 'aligned', at: [10, 10], to: [70, 40] });
  const fit = simplex.styledText('Text', { height: 5, align: 'fit', at: [10, 10], to: [70, 40] });
  assert.deepEqual(aligned.end, [70, 40]);
  assert.deepEqual(fit.end, [70, 40]);
  assert.equal(fit.height, 5);
  close(aligned.height / 5, aligned.widthFactor, 'aligned keeps the proportions');
  // Vertical text goes down from the insertion point and keeps x.
  const column = unicode.measureText('ABC', { height: 10, vertical: true });
  assert.equal(column.end[0], 0);
  assert.ok(column.end[1] < -2 * 10);
});

// Each code as the font's own glyph for it, not the '?' of a missing one
// (the real fonts' rows run where the corpus is at hand).
const CODES = [
  ['samples/hershey-unicode.shx', '%%065', 'A'],
  ['samples/hershey-unicode.shx', '%%%', '%'],
  ['samples/hershey-unicode.shx', '%%U%%o', ''],
  ['../shared/corpus/iso3098.shx', '%%d', '\u00b0'],
  ['../shared/corpus/iso3098.shx', '%%P', '\u00b1'],
  ['../shared/corpus/iso3098.shx', '%%c', '\u00d8'],
  ['../shared/corpus/ISO3098B.SHX', '%%d', '%%127'],
  ['../shared/corpus/ISO3098B.SHX', '%%p', '%%128'],
  ['../shared/corpus/ISO3098B.SHX', '%%C', '%%129'],
];
test('codes draw the glyphs they stand for', () => {
  for (const [path, code, same] of CODES) {
    if (!existsSync(join(root, path))) continue;
    const font = load(path);
    const drawn = font.styledText(code, { height: 10 }), literal = font.styledText(same, { height: 10 });
    assert.deepEqual(drawn.points, literal.points, `${code} in ${path}`);
    if (same) assert.notDeepEqual(drawn.points, font.styledText('?', { height: 10 }).points, `${code} in ${path}`);
    font.dispose();
  }
});

test('styled text failures are Errors with the message', () => {
  const simplex = load('samples/hershey-simplex.shx');
  const big = load('samples/bigfont/hershey-bigfont.shx');
  const cases = [
    [{ align: 'centre' }, /^Unknown text alignment "centre"/],
    [{ align: 'fit' }, /needs the second point/],
    [{ to: [1, 1] }, /goes with aligned and fit/],
    [{ align: 'aligned', to: [0, 0] }, /Two Different Points/],
    [{ align: 'fit', to: [5, 0], vertical: true }, /Cannot Be Vertical/],
    [{ oblique: 90 }, /Oblique Angle Out of Range/],
    [{ widthFactor: 0 }, /Width Factor Out of Range/],
    [{ height: -1 }, /Text Height Out of Range/],
    [{ bigFont: simplex }, /not a big font/],
    [{ bigFont: big, codePage: 'NO-SUCH-PAGE' }, /Unknown code page "NO-SUCH-PAGE"/],
  ];
  for (const [options, message] of cases) {
    for (const call of [() => simplex.styledText('A', options), () => simplex.measureText('A', options)])
      assert.throws(call, (e) => e instanceof pkg.VellumarkError && message.test(e.message), JSON.stringify(options));
  }
  assert.throws(() => big.styledText('A', { bigFont: big }), /Two Big Fonts/);
  // The fonts draw on after a failure.
  assert.ok(simplex.styledText('A').points.length > 0);
});
