// A consumer of the package's types: the tests check it with tsc --strict.
import loadVellumark, { VellumarkError, type AllGlyphs, type Drawing, type Font, type FontInfo } from 'vellumark';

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
  // @ts-expect-error the arrays are typed
  const wrong: number[] = all.points;
  font.dispose();
  return kind.length + endX + endY + points.length + starts.length + text.bounds.xmax + definition.length + all.numbers[0]! + wrong.length;
}

export { draw };
