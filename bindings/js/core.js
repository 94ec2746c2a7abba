// The package's API over the WebAssembly module; index.js and node.js
// differ only in how they find the .wasm file.

/** A failure of the library, with its message. */
export class VellumarkError extends Error {
  constructor(message) {
    super(message);
    this.name = 'VellumarkError';
  }
}

const encoder = new TextEncoder();
const decoder = new TextDecoder();

const POINTS = 0, STARTS = 1, GLYPH_STARTS = 2, ENDS = 3, BOUNDS = 4, NUMBERS = 5;

export function createApi(m) {
  const fail = () => {
    throw new VellumarkError(readString(m._vm_error()));
  };
  function readString(ptr) {
    let end = ptr;
    const heap = m.HEAPU8;
    while (heap[end] !== 0) end++;
    return decoder.decode(heap.subarray(ptr, end));
  }
  // Bytes into the module's memory; the caller frees them.
  function copyIn(bytes, terminate) {
    const ptr = m._malloc(bytes.length + (terminate ? 1 : 0) || 1);
    if (!ptr) throw new VellumarkError('Out of memory');
    m.HEAPU8.set(bytes, ptr);
    if (terminate) m.HEAPU8[ptr + bytes.length] = 0;
    return ptr;
  }
  function withStrings(strings, call) {
    const ptrs = strings.map((s) => copyIn(encoder.encode(String(s)), true));
    try {
      return call(...ptrs);
    } finally {
      for (const ptr of ptrs) m._free(ptr);
    }
  }
  // The result's arrays, copied out: they own their data.
  function take(which, Type) {
    const ptr = m._vm_array(which);
    const length = m._vm_array_length(which);
    const heap = Type === Float64Array ? m.HEAPF64 : Type === Uint32Array ? m.HEAPU32 : m.HEAPU16;
    const first = ptr / Type.BYTES_PER_ELEMENT;
    // A new array filled by set: faster than slice while node warms up.
    const array = new Type(length);
    array.set(heap.subarray(first, first + length));
    return array;
  }
  function drawing() {
    const ends = take(ENDS, Float64Array);
    const b = take(BOUNDS, Float64Array);
    const result = {
      points: take(POINTS, Float64Array),
      starts: take(STARTS, Uint32Array),
      end: [ends[0], ends[1]],
      bounds: { xmin: b[0], ymin: b[1], xmax: b[2], ymax: b[3] },
    };
    m._vm_release();
    return result;
  }

  // The styled text's metrics, as the library measured them.
  function metrics() {
    const first = m._vm_metrics() / Float64Array.BYTES_PER_ELEMENT;
    const v = m.HEAPF64.slice(first, first + 13);
    return {
      ink: v[4] ? { xmin: v[0], ymin: v[1], xmax: v[2], ymax: v[3] } : null,
      start: [v[5], v[6]],
      end: [v[7], v[8]],
      advance: [v[9], v[10]],
      height: v[11],
      widthFactor: v[12],
    };
  }

  const registry = typeof FinalizationRegistry === 'function' ? new FinalizationRegistry((ptr) => m._vm_free(ptr)) : null;

  class Font {
    #ptr;
    #info = null;

    constructor(ptr) {
      this.#ptr = ptr;
      registry?.register(this, ptr, this);
    }

    #handle() {
      if (!this.#ptr) throw new VellumarkError('The font is disposed');
      return this.#ptr;
    }

    get info() {
      if (!this.#info) this.#info = JSON.parse(readString(m._vm_info(this.#handle())));
      return this.#info;
    }

    glyph(number, options = {}) {
      if (!m._vm_glyph(this.#handle(), number | 0, options.scale ?? 1)) fail();
      return drawing();
    }

    allGlyphs(options = {}) {
      if (!m._vm_all_glyphs(this.#handle(), options.scale ?? 1)) fail();
      const ends = take(ENDS, Float64Array);
      const result = {
        numbers: take(NUMBERS, Uint16Array),
        points: take(POINTS, Float64Array),
        starts: take(STARTS, Uint32Array),
        glyphStarts: take(GLYPH_STARTS, Uint32Array),
        ends,
        bounds: take(BOUNDS, Float64Array),
      };
      m._vm_release();
      return result;
    }

    text(text, options = {}) {
      const big = options.bigFont ? options.bigFont.#handle() : 0;
      const ok = withStrings([text, options.codePage ?? ''], (t, c) =>
        m._vm_text(this.#handle(), t, big, c, options.height ?? 1));
      if (!ok) fail();
      return drawing();
    }

    #styled(text, options, draw) {
      const big = options.bigFont ? options.bigFont.#handle() : 0;
      const [x, y] = options.at ?? [0, 0];
      const to = options.to;
      const flags = (options.backwards ? 1 : 0) | (options.upsideDown ? 2 : 0) | (options.vertical ? 4 : 0) |
        (to ? 8 : 0) | (draw ? 16 : 0);
      const ok = withStrings([text, options.codePage ?? '', options.align ?? 'left'], (t, c, a) =>
        m._vm_styled_text(this.#handle(), t, big, c, a, options.height ?? 1, options.widthFactor ?? 1,
          options.oblique ?? 0, flags, x, y, to ? to[0] : 0, to ? to[1] : 0));
      if (!ok) fail();
      return ok;
    }

    styledText(text, options = {}) {
      this.#styled(text, options, true);
      const result = { points: take(POINTS, Float64Array), starts: take(STARTS, Uint32Array), ...metrics() };
      m._vm_release();
      return result;
    }

    measureText(text, options = {}) {
      this.#styled(text, options, false);
      m._vm_release();
      return metrics();
    }

    definition(number) {
      const ptr = m._vm_definition(this.#handle(), number | 0);
      if (!ptr) fail();
      return readString(ptr);
    }

    dispose() {
      if (!this.#ptr) return;
      registry?.unregister(this);
      m._vm_free(this.#ptr);
      this.#ptr = 0;
    }
  }

  return {
    loadFont(bytes, name = 'font.shx') {
      const data = bytes instanceof Uint8Array ? bytes : new Uint8Array(bytes);
      const ptr = copyIn(data, false);
      try {
        const font = withStrings([name], (n) => m._vm_load(ptr, data.length, n));
        if (!font) fail();
        return new Font(font);
      } finally {
        m._free(ptr);
      }
    },
  };
}
