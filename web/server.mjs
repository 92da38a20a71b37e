// A small static server for the assembled web player. It listens on 127.0.0.1 only, answers
// only requests addressed to 127.0.0.1 or localhost with its port, and serves only the files
// inside its folder: a path that climbs out (.., encoded or not), a
// symlink that leads out, or anything but a regular file is refused.
//   node web/server.mjs --root <folder> [--port N]   (port 0 picks a free one)
import { createReadStream } from 'node:fs';
import { realpath, stat } from 'node:fs/promises';
import { createServer } from 'node:http';
import { extname, join, resolve, sep } from 'node:path';
import { pathToFileURL } from 'node:url';

export const HOST = '127.0.0.1';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.json': 'application/json; charset=utf-8',
  '.webmanifest': 'application/manifest+json; charset=utf-8',
  '.svg': 'image/svg+xml',
  '.png': 'image/png',
  '.ico': 'image/x-icon',
  '.css': 'text/css; charset=utf-8',
  '.txt': 'text/plain; charset=utf-8',
};

// The file a request path names inside `root` (already real), or an HTTP status to answer.
export async function resolveRequest(root, rawUrl) {
  let pathname;
  try {
    pathname = decodeURIComponent(new URL(rawUrl, 'http://localhost').pathname);
  } catch {
    return { status: 400 };
  }
  if (pathname.includes('\0') || pathname.includes('\\')) return { status: 400 };
  const parts = pathname.split('/').filter((p) => p !== '' && p !== '.');
  if (parts.includes('..')) return { status: 403 };
  let file = join(root, ...parts);
  try {
    let info = await stat(file);
    if (info.isDirectory()) {
      file = join(file, 'index.html');
      info = await stat(file);
    }
    if (!info.isFile()) return { status: 404 };
    const real = await realpath(file);
    if (real !== root && !real.startsWith(root + sep)) return { status: 403 };
    return { status: 200, file: real, size: info.size };
  } catch {
    return { status: 404 };
  }
}

// Only the names this server is reached by on this machine: a page of another site that
// points its own name at 127.0.0.1 (DNS rebinding) sends its name, and is refused.
function knownHost(host, port) {
  return host === `${HOST}:${port}` || host === `localhost:${port}` || (port === 80 && (host === HOST || host === 'localhost'));
}

// The encodings the client accepts, from its Accept-Encoding header ("br;q=0" refuses br).
export function acceptedEncodings(header) {
  const accepted = new Set();
  for (const part of String(header ?? '').split(',')) {
    const [name, ...params] = part.trim().toLowerCase().split(';');
    const q = params.map((p) => p.trim()).find((p) => p.startsWith('q='));
    if (name && !(q && Number(q.slice(2)) === 0)) accepted.add(name);
  }
  return accepted;
}

// The web build writes NAME.br and NAME.gz beside each large file: the one the client takes
// (brotli first), or the file itself.
async function compressedCopy(root, file, header) {
  const accepted = acceptedEncodings(header);
  for (const [encoding, suffix] of [['br', '.br'], ['gzip', '.gz']]) {
    if (!accepted.has(encoding) && !accepted.has('*')) continue;
    try {
      const info = await stat(file + suffix);
      const real = await realpath(file + suffix);
      // Held to the folder as the file itself is: a copy that is a link out is not served.
      if (info.isFile() && real.startsWith(root + sep)) return { file: real, size: info.size, encoding };
    } catch {
      // not made for this file
    }
  }
  return null;
}

export async function startServer({ root, port = 8080 }) {
  const realRoot = await realpath(resolve(root));
  const server = createServer(async (req, res) => {
    res.setHeader('X-Content-Type-Options', 'nosniff');
    if (!knownHost(req.headers.host, server.address().port)) {
      res.writeHead(421, { 'Content-Type': 'text/plain; charset=utf-8' });
      res.end('unknown host: use http://127.0.0.1 or http://localhost with the port\n');
      return;
    }
    // Always checked against the server, so a new build is seen at once; the service
    // worker keeps the offline copy.
    res.setHeader('Cache-Control', 'no-cache');
    if (req.method !== 'GET' && req.method !== 'HEAD') {
      res.writeHead(405, { Allow: 'GET, HEAD', 'Content-Type': 'text/plain; charset=utf-8' });
      res.end('method not allowed\n');
      return;
    }
    const found = await resolveRequest(realRoot, req.url ?? '/');
    if (found.status !== 200) {
      const text = { 400: 'bad request', 403: 'forbidden', 404: 'not found' }[found.status];
      res.writeHead(found.status, { 'Content-Type': 'text/plain; charset=utf-8' });
      res.end(`${text}\n`);
      return;
    }
    const packed = await compressedCopy(realRoot, found.file, req.headers['accept-encoding']);
    const headers = {
      'Content-Type': TYPES[extname(found.file).toLowerCase()] ?? 'application/octet-stream',
      'Content-Length': packed ? packed.size : found.size,
      Vary: 'Accept-Encoding',
    };
    if (packed) headers['Content-Encoding'] = packed.encoding;
    res.writeHead(200, headers);
    if (req.method === 'HEAD') {
      res.end();
      return;
    }
    createReadStream(packed ? packed.file : found.file).on('error', () => res.destroy()).pipe(res);
  });
  await new Promise((ok, fail) => {
    server.once('error', fail);
    server.listen(port, HOST, () => {
      server.off('error', fail);
      ok();
    });
  });
  return server;
}

async function main() {
  const args = process.argv.slice(2);
  const value = (name, fallback) => {
    const i = args.indexOf(name);
    return i >= 0 ? args[i + 1] : fallback;
  };
  const root = value('--root');
  const portText = value('--port', '8080');
  if (!root || !/^\d+$/.test(portText ?? '') || Number(portText) > 65535) {
    console.error('usage: node web/server.mjs --root <folder> [--port N] (N from 0 to 65535)');
    process.exit(2);
  }
  let server;
  try {
    server = await startServer({ root, port: Number(portText) });
  } catch (e) {
    if (e.code === 'EADDRINUSE') console.error(`turretdeck: port ${portText} on ${HOST} is already in use: stop what uses it or pick another with --port N`);
    else if (e.code === 'EACCES') console.error(`turretdeck: not allowed to listen on port ${portText}: pick one above 1023 with --port N`);
    else console.error(`turretdeck: cannot serve ${root}: ${e.message}`);
    process.exit(1);
  }
  const { port } = server.address();
  console.log(`Turret Deck is served at http://${HOST}:${port}/ (Ctrl+C to stop)`);
  const stop = () => server.close(() => process.exit(0));
  process.on('SIGINT', stop);
  process.on('SIGTERM', stop);
}

if (process.argv[1] && import.meta.url === pathToFileURL(process.argv[1]).href) main();
