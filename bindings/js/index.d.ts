// Types of the vellumark package (written by hand; checked by tsc --strict
// on a consumer file in the tests).

/** A failure of the library; the message is the library's own. */
export declare class VellumarkError extends Error {}

export interface Bounds {
  xmin: number;
  ymin: number;
  xmax: number;
  ymax: number;
}

/**
 * Polylines in two arrays: `points` holds x, y pairs; `starts` the index
 * (in points) where each polyline starts, then the count of points, so
 * that polyline i is points starts[i] .. starts[i + 1] - 1.
 */
export interface Drawing {
  points: Float64Array;
  starts: Uint32Array;
  /** The pen's end (the advance); [0, 0] for a text. */
  end: [number, number];
  bounds: Bounds;
}

/**
 * Every glyph in one set of arrays: glyph g is shape numbers[g]; its
 * polylines are starts' polylines glyphStarts[g] .. glyphStarts[g + 1] - 1;
 * ends holds two numbers a glyph, bounds four (xmin, ymin, xmax, ymax).
 */
export interface AllGlyphs {
  numbers: Uint16Array;
  points: Float64Array;
  starts: Uint32Array;
  glyphStarts: Uint32Array;
  ends: Float64Array;
  bounds: Float64Array;
}

export interface ShapeEntry {
  number: number;
  name: string;
}

export interface FontInfo {
  name: string;
  kind: 'shapes' | 'unifont' | 'bigfont' | 'unknown';
  above: number;
  below: number;
  modes: number;
  /** A big font's lead-byte ranges, both ends included. */
  ranges: Array<[number, number]>;
  /** The code page a big font's numbers are taken in; "" for none. */
  codePage: string;
  extended: boolean;
  /** What the load read past without failing. */
  warnings: string[];
  shapes: ShapeEntry[];
}

export interface DrawOptions {
  /** Drawing units per shape unit; 1 unless given. */
  scale?: number;
}

export interface TextOptions {
  /** A big font: drawn first, this font for what it lacks. */
  bigFont?: Font;
  /** The code page of the text's codes: the big font's own unless given; "none" for none. */
  codePage?: string;
  /** Drawing units for the font's Above; 1 unless given. */
  height?: number;
}

export interface Font {
  readonly info: FontInfo;
  /** The first shape of the number, drawn on its own from (0, 0). */
  glyph(number: number, options?: DrawOptions): Drawing;
  /** Every shape that is a glyph, in file order, in one call. */
  allGlyphs(options?: DrawOptions): AllGlyphs;
  /** A text from (0, 0), as a text style draws it. */
  text(text: string, options?: TextOptions): Drawing;
  /** The shape's .shp definition text, lines ending in CR LF. */
  definition(number: number): string;
  /** Frees the font's memory now rather than when it is collected. */
  dispose(): void;
}

export interface Vellumark {
  /** Reads a .shx font of any kind; `name` stands for its file name. */
  loadFont(bytes: Uint8Array | ArrayBuffer, name?: string): Font;
}

export interface LoadOptions {
  /** The .wasm file's bytes, when the caller has them already. */
  wasmBinary?: ArrayBuffer | Uint8Array;
  /** Where the .wasm file is, given its name. */
  locateFile?: (path: string, prefix: string) => string;
}

export declare function loadVellumark(options?: LoadOptions): Promise<Vellumark>;
export default loadVellumark;
