// What the package's tests share: the installed package (through a
// consumer folder, so that its "node" export is what resolves), the
// native command-line tool, and the fonts to compare on.
import { execFileSync } from 'node:child_process';
import { existsSync, readdirSync, writeFileSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';

export const root = resolve(new URL('../../..', import.meta.url).pathname);
export const consumer = process.env.VELLUMARK_CONSUMER;
export const cli = process.env.VELLUMARK_CLI ?? join(root, 'build/src/cli/vellumark-cli');

export async function loadPackage() {
  if (!consumer) throw new Error('VELLUMARK_CONSUMER names the folder the package is installed in');
  const entry = join(consumer, 'entry.mjs');
  writeFileSync(entry, "export * from 'vellumark';\nexport { default } from 'vellumark';\n");
  return import(pathToFileURL(entry).href);
}

// Every sample font and every real font of the corpus, when it is there.
export function fonts() {
  const list = [];
  for (const dir of [join(root, 'samples'), join(root, 'samples/bigfont'), join(root, '../shared/corpus')]) {
    if (!existsSync(dir)) continue;
    for (const name of readdirSync(dir).sort()) if (/\.shx$/i.test(name)) list.push(join(dir, name));
  }
  return list;
}

export function runCli(args) {
  return execFileSync(cli, args, { encoding: 'utf8', maxBuffer: 1 << 28 });
}
