// A consumer of the package's types: the tests check it with tsc --strict.
import loadVellumark, { VellumarkError, type AllGlyphs, type Drawing, type Font, type FontInfo, type StyledDrawing, type TextAlign, type TextMetrics } from 'vellumark';

async function draw(bytes: Uint8Array, big: Uint8Array): Promise<number> {
  const vm = await loadVellumark();
  const font: Font = vm.loadFont(bytes, 'font.shx');
  const info: FontInfo = font.info;
  const kind: 'shapes' | 'unifont' | 'bigfont' | 'unknown' = info.kind;
  const first: number | undefined = info.shapes[0]?.number;
  const glyph: Drawing = font.glyph(first ?? 65, { scale: 2 });
  const [endX, endY]: [number, number] = glyph.end;
  const all: AllGlyphs = font.allGlyphs();
  const points: Float64Array = all.points;
  const starts: Uint32Array = all.starts;
  const text = font.text('A、あ', { bigFont: vm.loadFont(big, 'big.shx'), codePage: 'CP932', height: 10 });
  const definition: string = font.definition(65);
  const align: TextAlign = 'fit';
  const styled: StyledDrawing = font.styledText('%%c25 %%uA%%u', {
    height: 2.5, widthFactor: 0.8, oblique: 15, backwards: false, upsideDown: false, align, at: [0, 0], to: [10, 0],
  });
  const metrics: TextMetrics = font.measureText('A', { vertical: true, bigFont: font, codePage: 'none' });
  const inkWidth: number = metrics.ink ? metrics.ink.xmax - metrics.ink.xmin : 0;
  const [advanceX, advanceY]: [number, number] = metrics.advance;
  try {
    font.glyph(-1);
  } catch (e) {
    if (e instanceof VellumarkError) console.log(e.message);
  }
  // The types are no mere any: wrong calls do not check.
  // @ts-expect-error a shape number is a number
  font.glyph('A');
  // @ts-expect-error the text options have no such field
  font.text('A', { bigfont: font });
  // @ts-expect-error an alignment is one of its names
  font.styledText('A', { align: 'centre' });
  // @ts-expect-error a text without ink has no box
  const left: number = metrics.ink.xmin;
  // @ts-expect-error the second point is a pair
  font.measureText('A', { align: 'aligned', to: 10 });
  // @ts-expect-error the arrays are typed
  const wrong: number[] = all.points;
  font.dispose();
  return kind.length + endX + endY + points.length + starts.length + text.bounds.xmax + definition.length + all.numbers[0]! + wrong.length +
    styled.points.length + styled.widthFactor + inkWidth + advanceX + advanceY + left;
}

export { draw };
