// Assembles the web player into one folder: the bundled front end (app.js), the game module
// (game.mjs + game.wasm from an emscripten build), the page, the manifest, the icons and the
// service worker with the list of files it keeps.
//   node web/build.mjs --wasm <emscripten build folder> --out <folder>
import { createHash } from 'node:crypto';
import { copyFileSync, existsSync, mkdirSync, readdirSync, readFileSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { dirname, join, relative, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { brotliCompressSync, constants as zlib, gzipSync } from 'node:zlib';

const here = dirname(fileURLToPath(import.meta.url));

function option(name) {
  const i = process.argv.indexOf(name);
  if (i < 0 || i + 1 >= process.argv.length) {
    console.error(`usage: node web/build.mjs --wasm <emscripten build folder> --out <folder> (missing ${name})`);
    process.exit(2);
  }
  return resolve(process.argv[i + 1]);
}

const wasmDir = option('--wasm');
const out = option('--out');
for (const file of ['game.mjs', 'game.wasm']) {
  if (!existsSync(join(wasmDir, file))) {
    console.error(`web build: ${join(wasmDir, file)} not found: build the turretdeck_web target of that emscripten build first`);
    process.exit(1);
  }
}
let esbuild;
try {
  esbuild = await import('esbuild');
} catch {
  console.error('web build: esbuild is not installed: run `npm ci` in web/ (./turretdeck play and test do)');
  process.exit(1);
}

// Only what this build makes is replaced; screenshots and other results beside it stay.
const MADE = ['app.js', 'game.mjs', 'game.wasm', 'index.html', 'manifest.webmanifest', 'sw.js', 'icons'];
mkdirSync(out, { recursive: true });
for (const name of MADE) {
  for (const suffix of ['', '.br', '.gz']) rmSync(join(out, name + suffix), { recursive: true, force: true });
}

await esbuild.build({
  entryPoints: [join(here, 'src/main.js')],
  bundle: true,
  minify: true,
  format: 'esm',
  target: 'es2020',
  external: ['./game.mjs'],
  outfile: join(out, 'app.js'),
  logLevel: 'warning',
});
copyFileSync(join(wasmDir, 'game.mjs'), join(out, 'game.mjs'));
copyFileSync(join(wasmDir, 'game.wasm'), join(out, 'game.wasm'));
copyFileSync(join(here, 'index.html'), join(out, 'index.html'));
copyFileSync(join(here, 'manifest.webmanifest'), join(out, 'manifest.webmanifest'));
mkdirSync(join(out, 'icons'));
for (const icon of readdirSync(join(here, 'icons'))) copyFileSync(join(here, 'icons', icon), join(out, 'icons', icon));

const kept = ['index.html', 'app.js', 'game.mjs', 'game.wasm', 'manifest.webmanifest',
  ...readdirSync(join(out, 'icons')).map((f) => `icons/${f}`)];
const hash = createHash('sha256');
for (const file of kept) hash.update(file).update(readFileSync(join(out, file)));
const version = hash.digest('hex').slice(0, 16);
const worker = readFileSync(join(here, 'sw.js'), 'utf8')
  .replace('__VERSION__', version)
  .replace('__FILES__', JSON.stringify(['./', ...kept.map((f) => `./${f}`)]));
writeFileSync(join(out, 'sw.js'), worker);

// Compressed ahead of time, so the server sends the smallest copy the browser takes (a first
// visit transfers a third of the files' size) and compresses nothing per request.
const COMPRESSED = ['index.html', 'app.js', 'game.mjs', 'game.wasm', 'manifest.webmanifest', 'sw.js'];
for (const file of COMPRESSED) {
  const bytes = readFileSync(join(out, file));
  writeFileSync(join(out, `${file}.br`), brotliCompressSync(bytes, {
    params: { [zlib.BROTLI_PARAM_QUALITY]: 11, [zlib.BROTLI_PARAM_SIZE_HINT]: bytes.length },
  }));
  writeFileSync(join(out, `${file}.gz`), gzipSync(bytes, { level: 9 }));
}

const size = (f) => statSync(join(out, f)).size;
const total = [...kept, 'sw.js'].reduce((sum, f) => sum + size(f), 0);
const packed = [...kept, 'sw.js'].reduce((sum, f) => sum + (COMPRESSED.includes(f) ? size(`${f}.br`) : size(f)), 0);
console.log(`web build: ${relative(process.cwd(), out) || '.'} (${(total / 1024).toFixed(0)} KiB, ` +
  `${(packed / 1024).toFixed(0)} KiB with brotli, version ${version})`);
