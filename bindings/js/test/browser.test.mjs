// The package in a browser: a headless Chromium page imports it over a
// local server (the default entry, which finds its .wasm by
// import.meta.url) and draws a glyph on a canvas.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import { extname, join, normalize } from 'node:path';

import { consumer, root } from './support.mjs';

const chromium = process.env.VELLUMARK_CHROMIUM ?? '/usr/bin/chromium';

const page = `<!doctype html>
<meta charset="utf-8">
<script type="importmap">{"imports": {"vellumark": "./node_modules/vellumark/index.js"}}</script>
<canvas id="canvas" width="240" height="240"></canvas>
<script type="module">
const report = (body) => fetch('/result', { method: 'POST', body: JSON.stringify(body) });
try {
  const { loadVellumark } = await import('vellumark');
  const vm = await loadVellumark();
  const font = vm.loadFont(await (await fetch('/font.shx')).arrayBuffer(), 'hershey-simplex.shx');
  const glyph = font.glyph(65, { scale: 8 });
  const context = document.getElementById('canvas').getContext('2d');
  context.fillStyle = '#fff';
  context.fillRect(0, 0, 240, 240);
  context.lineWidth = 6;
  context.lineCap = 'round';
  context.beginPath();
  for (let p = 0; p + 1 < glyph.starts.length; ++p)
    for (let i = glyph.starts[p]; i < glyph.starts[p + 1]; ++i) {
      const x = 48 + glyph.points[2 * i], y = 204 - glyph.points[2 * i + 1];
      i === glyph.starts[p] ? context.moveTo(x, y) : context.lineTo(x, y);
    }
  context.stroke();
  const pixels = context.getImageData(0, 0, 240, 240).data;
  let dark = 0;
  for (let i = 0; i < pixels.length; i += 4) if (pixels[i] < 128) ++dark;
  let error = '';
  try { font.glyph(999); } catch (e) { error = (e instanceof Error) + ' ' + e.message; }
  report({ points: glyph.points.length / 2, dark, error, png: document.getElementById('canvas').toDataURL() });
} catch (e) {
  report({ failure: String(e && e.stack || e) });
}
</script>`;

const types = { '.js': 'text/javascript', '.wasm': 'application/wasm', '.html': 'text/html', '.json': 'application/json' };

test('a Chromium page imports the package and draws a glyph on a canvas', { timeout: 90000 }, async () => {
  let finish;
  const result = new Promise((resolve) => (finish = resolve));
  const server = createServer((request, response) => {
    if (process.env.VELLUMARK_BROWSER_LOG) console.error('request', request.method, request.url);
    if (request.method === 'POST' && request.url === '/result') {
      let body = '';
      request.on('data', (chunk) => (body += chunk));
      request.on('end', () => {
        response.end('ok');
        finish(JSON.parse(body));
      });
      return;
    }
    let file;
    if (request.url === '/') file = null;
    else if (request.url === '/font.shx') file = join(root, 'samples/hershey-simplex.shx');
    else file = join(consumer, normalize(decodeURIComponent(request.url)).replace(/^(\.\.[/\\])+/, ''));
    try {
      const body = file ? readFileSync(file) : page;
      response.writeHead(200, { 'Content-Type': types[extname(file ?? 'index.html')] ?? 'application/octet-stream' });
      response.end(body);
    } catch {
      response.writeHead(404);
      response.end();
    }
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const profile = mkdtempSync(join(tmpdir(), 'vellumark-chromium-'));
  const args = ['--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', `--user-data-dir=${profile}`];
  // Chromium's sandbox refuses to start as root.
  if (process.geteuid?.() === 0) args.push('--no-sandbox');
  if (process.env.VELLUMARK_BROWSER_LOG) args.push('--enable-logging=stderr');
  args.push(`http://127.0.0.1:${server.address().port}/`);
  const browser = spawn(chromium, args, { stdio: process.env.VELLUMARK_BROWSER_LOG ? 'inherit' : 'ignore', detached: true });
  const timer = setTimeout(() => finish({ failure: 'no result from the page in 60 s' }), Number(process.env.VELLUMARK_BROWSER_WAIT ?? 60000));
  try {
    const answer = await result;
    assert.equal(answer.failure, undefined, answer.failure);
    assert.equal(answer.points, 6);  // the three strokes of 'A'
    assert.ok(answer.dark > 500, `${answer.dark} dark pixels`);
    assert.equal(answer.error, 'true Shape 999 not found!');
    if (process.env.VELLUMARK_BROWSER_PNG)
      writeFileSync(process.env.VELLUMARK_BROWSER_PNG, Buffer.from(answer.png.split(',')[1], 'base64'));
  } finally {
    clearTimeout(timer);
    // Chromium and its helpers share the process group it was started in.
    const exited = new Promise((resolve) => (browser.exitCode !== null ? resolve() : browser.once('exit', resolve)));
    try { process.kill(-browser.pid, 'SIGKILL'); } catch {}
    await Promise.race([exited, new Promise((resolve) => setTimeout(resolve, 5000))]);
    server.close();
    server.closeAllConnections?.();
    rmSync(profile, { recursive: true, force: true, maxRetries: 5, retryDelay: 200 });
  }
});
