// The node entry: node's fetch does not read file paths, so the .wasm is
// read here and handed over as wasmBinary.
import { readFile } from 'node:fs/promises';
import createVellumarkModule from './vellumark-wasm.js';
import { createApi } from './core.js';

export { VellumarkError } from './core.js';

export async function loadVellumark(options = {}) {
  const wasmBinary = options.wasmBinary ?? (await readFile(new URL('./vellumark-wasm.wasm', import.meta.url)));
  return createApi(await createVellumarkModule({ ...options, wasmBinary }));
}

export default loadVellumark;
