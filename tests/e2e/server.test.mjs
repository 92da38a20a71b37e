// The web player's static server: it serves its folder and nothing outside it, with the
// types browsers insist on, and listens on 127.0.0.1 only.
import assert from 'node:assert/strict';
import { mkdirSync, mkdtempSync, rmSync, symlinkSync, writeFileSync } from 'node:fs';
import { request } from 'node:http';
import { networkInterfaces, tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { brotliCompressSync, brotliDecompressSync, gunzipSync, gzipSync } from 'node:zlib';
import { acceptedEncodings, startServer } from '../../web/server.mjs';

let server, port, base;

before(async () => {
  base = mkdtempSync(join(tmpdir(), 'td-server-'));
  const root = join(base, 'site');
  mkdirSync(join(root, 'sub'), { recursive: true });
  writeFileSync(join(root, 'index.html'), '<!doctype html><title>page</title>');
  writeFileSync(join(root, 'game.wasm'), Buffer.from([0, 97, 115, 109, 1, 0, 0, 0]));
  writeFileSync(join(root, 'game.mjs'), 'export default 1;');
  // Compressed copies as the web build writes them; the module has only a gzip one.
  writeFileSync(join(root, 'app.js'), 'console.log("app");');
  writeFileSync(join(root, 'app.js.br'), brotliCompressSync('console.log("app");'));
  writeFileSync(join(root, 'app.js.gz'), gzipSync('console.log("app");'));
  writeFileSync(join(root, 'game.mjs.gz'), gzipSync('export default 1;'));
  writeFileSync(join(base, 'secret.js.br'), brotliCompressSync('SECRET'));
  writeFileSync(join(root, 'secret.js'), 'public');
  symlinkSync(join(base, 'secret.js.br'), join(root, 'secret.js.br'));
  writeFileSync(join(root, 'sub', 'index.html'), 'sub page');
  writeFileSync(join(base, 'secret.txt'), 'SECRET');
  symlinkSync(join(base, 'secret.txt'), join(root, 'link-out.txt'));
  symlinkSync(base, join(root, 'dir-out'));
  server = await startServer({ root, port: 0 });
  port = server.address().port;
});

after(() => {
  server?.close();
  rmSync(base, { recursive: true, force: true });
});

// A raw request, so paths reach the server exactly as written (no client-side clean-up).
function get(path, { host = '127.0.0.1', method = 'GET', headers = {} } = {}) {
  return new Promise((resolve, reject) => {
    const req = request({ host, port, path, method, headers }, (res) => {
      const chunks = [];
      res.on('data', (d) => { chunks.push(d); });
      res.on('end', () => {
        const raw = Buffer.concat(chunks);
        resolve({
          status: res.statusCode, type: res.headers['content-type'], encoding: res.headers['content-encoding'],
          vary: res.headers.vary, length: Number(res.headers['content-length']), raw, body: raw.toString(),
        });
      });
    });
    req.on('error', reject);
    req.end();
  });
}

test('serves the page, the module and the folder index with their types', async () => {
  const cases = [
    ['/', 200, 'text/html; charset=utf-8'],
    ['/index.html?v=2', 200, 'text/html; charset=utf-8'],
    ['/game.wasm', 200, 'application/wasm'],
    ['/game.mjs', 200, 'text/javascript; charset=utf-8'],
    ['/sub/', 200, 'text/html; charset=utf-8'],
  ];
  for (const [path, status, type] of cases) {
    const res = await get(path);
    assert.equal(res.status, status, path);
    assert.equal(res.type, type, path);
  }
});

test('nothing outside the folder is served, however the path is written', async () => {
  const attempts = [
    '/../secret.txt', '/sub/../../secret.txt', '/%2e%2e/secret.txt', '/%2E%2E%2Fsecret.txt',
    '/sub/%2e%2e/%2e%2e/secret.txt', '/..%5csecret.txt', '//etc/passwd', '/%2fetc%2fpasswd',
    '/link-out.txt', '/dir-out/secret.txt', '/index.html%00.png', '/%E0%A4%A',
  ];
  for (const path of attempts) {
    const res = await get(path);
    assert.ok([400, 403, 404].includes(res.status), `${path} answered ${res.status}`);
    assert.ok(!res.body.includes('SECRET') && !res.body.includes('root:'), `${path} leaked a file`);
  }
});

test('a missing file is 404 and other methods are refused', async () => {
  assert.equal((await get('/nothing-here.js')).status, 404);
  assert.equal((await get('/sub')).status, 200);  // a folder without the slash still has its index
  assert.equal((await get('/', { method: 'POST' })).status, 405);
  assert.equal((await get('/game.wasm', { method: 'HEAD' })).status, 200);
});

test('answers only on 127.0.0.1', async () => {
  assert.equal(server.address().address, '127.0.0.1');
  const others = Object.values(networkInterfaces()).flat()
    .filter((a) => a && a.family === 'IPv4' && !a.address.startsWith('127.')).map((a) => a.address);
  for (const host of others) await assert.rejects(get('/', { host }), `reachable on ${host}`);
  await assert.rejects(get('/', { host: '::1' }));
});

// A rebinding page reaches 127.0.0.1 under its own name: only this machine's names are answered.
test('answers only requests addressed to 127.0.0.1 or localhost with its port', async () => {
  for (const host of [`127.0.0.1:${port}`, `localhost:${port}`]) {
    const res = await get('/', { headers: { Host: host } });
    assert.equal(res.status, 200, host);
  }
  for (const host of ['evil.example', `evil.example:${port}`, '127.0.0.1', `127.0.0.1:${port + 1}`, `localhost.evil.example:${port}`]) {
    const res = await get('/game.mjs', { headers: { Host: host } });
    assert.equal(res.status, 421, `Host "${host}" answered ${res.status}`);
    assert.ok(!res.body.includes('export default'), `Host "${host}" read the build`);
  }
});

test('a port in use is reported, not taken over', async () => {
  await assert.rejects(startServer({ root: base, port }), { code: 'EADDRINUSE' });
});

test('the smallest copy the client accepts is sent, under the file\'s own type', async () => {
  const unpack = { br: brotliDecompressSync, gzip: gunzipSync, undefined: (b) => b };
  const cases = [
    ['/app.js', 'gzip, deflate, br', 'br'],
    ['/app.js', 'gzip, deflate', 'gzip'],
    ['/app.js', 'br;q=0, gzip', 'gzip'],
    ['/app.js', '', undefined],
    ['/app.js', 'identity', undefined],
    ['/game.mjs', 'br, gzip', 'gzip'],
    ['/index.html', 'br, gzip', undefined],
    // A compressed copy that links out of the folder is never sent.
    ['/secret.js', 'br', undefined],
  ];
  for (const [path, accept, encoding] of cases) {
    const res = await get(path, { headers: { 'accept-encoding': accept } });
    assert.equal(res.status, 200, `${path} with '${accept}'`);
    assert.equal(res.encoding, encoding, `${path} with '${accept}'`);
    assert.equal(res.type, 'text/' + (path.endsWith('.html') ? 'html' : 'javascript') + '; charset=utf-8');
    assert.equal(res.vary, 'Accept-Encoding');
    assert.equal(res.length, res.raw.length);
    assert.ok(!unpack[encoding](res.raw).toString().includes('SECRET'), `${path} leaked`);
  }
  assert.equal(brotliDecompressSync((await get('/app.js', { headers: { 'accept-encoding': 'br' } })).raw).toString(),
    'console.log("app");');
  assert.deepEqual([...acceptedEncodings('GZIP;q=0.5, br;q=0.0, *')], ['gzip', '*']);
});
