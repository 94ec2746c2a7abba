// The default entry (browsers, workers, bundlers): the module finds its
// .wasm beside itself by import.meta.url.
import createVellumarkModule from './vellumark-wasm.js';
import { createApi } from './core.js';

export { VellumarkError } from './core.js';

export async function loadVellumark(options = {}) {
  return createApi(await createVellumarkModule(options));
}

export default loadVellumark;
