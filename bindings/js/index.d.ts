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

export type TextAlign = 'left' | 'center' | 'right' | 'middle' | 'aligned' | 'fit';

export interface StyleOptions {
  /** A big font: drawn first, this font for what it lacks. */
  bigFont?: Font;
  /** The code page of the text's codes: the big font's own unless given; "none" for none. */
  codePage?: string;
  /** Drawing units for the font's Above; 1 unless given. */
  height?: number;
  /** Widths times this; 1 unless given. */
  widthFactor?: number;
  /** The slant of the verticals to the right, in degrees (-85 to 85). */
  oblique?: number;
  /** Mirrored left to right about the insertion point. */
  backwards?: boolean;
  /** Mirrored about the baseline. */
  upsideDown?: boolean;
  /** Characters stacked downwards. */
  vertical?: boolean;
  /** How the text sits on its point(s); 'left' unless given. */
  align?: TextAlign;
  /** The insertion point (the first point of aligned and fit); [0, 0] unless given. */
  at?: [number, number];
  /** The second point: only, and always, for aligned and fit. */
  to?: [number, number];
}

/** A styled text as drawn, in the drawing's units. */
export interface TextMetrics {
  /** The box of the lines drawn, underlines included; null without ink. */
  ink: Bounds | null;
  /** Where the pen started and where it ended (where more text goes on). */
  start: [number, number];
  end: [number, number];
  /** The pen's way in the text's own frame, before placement and mirrors. */
  advance: [number, number];
  /** The height and width factor as drawn: aligned and fit change them. */
  height: number;
  widthFactor: number;
}

/** A styled text's polylines (as in Drawing) and its metrics. */
export interface StyledDrawing extends TextMetrics {
  points: Float64Array;
  starts: Uint32Array;
}

export interface Font {
  readonly info: FontInfo;
  /** The first shape of the number, drawn on its own from (0, 0). */
  glyph(number: number, options?: DrawOptions): Drawing;
  /** Every shape that is a glyph, in file order, in one call. */
  allGlyphs(options?: DrawOptions): AllGlyphs;
  /** A text from (0, 0), its characters as they stand (no special codes: see styledText). */
  text(text: string, options?: TextOptions): Drawing;
  /**
   * A text as a text style draws it: %%c %%d %%p %%nnn %%% %%u %%o and
   * \U+XXXX, \M+cXXXX read; width factor, slant, mirrors, vertical
   * stacking; placed by its alignment.
   */
  styledText(text: string, options?: StyleOptions): StyledDrawing;
  /** The same text's metrics alone, without drawing it. */
  measureText(text: string, options?: StyleOptions): TextMetrics;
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
