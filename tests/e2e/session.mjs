// What every browser test file starts from: the assembled page (TD_WEB_ROOT, else
// build/web/) served and a browser launched before its first test, both closed after its
// last; screenshots go to build/web/screenshots/.
import { mkdirSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { after, before } from 'node:test';
import { serveAndLaunch } from './player.mjs';

export const SOURCE = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
export const SHOTS = join(SOURCE, 'build/web/screenshots');
const ROOT = resolve(process.env.TD_WEB_ROOT ?? join(SOURCE, 'build/web'));

// Fills in `url`, `browser`, `open(profile)` (a page with a storage of its own, and the list
// its console and page errors go to) and `stopServer()` before the file's first test. A
// file's own `before` may call `open` at once: it waits for the start (node runs the
// top-level hooks of a file side by side).
export function webSession() {
  let web;  // what serveAndLaunch gives, once asked for
  const started = () => {
    if (!web) {
      mkdirSync(SHOTS, { recursive: true });
      web = serveAndLaunch(ROOT).then((w) => Object.assign(session, { url: w.url, browser: w.browser }) && w);
    }
    return web;
  };
  const session = {
    open: async (profile) => (await started()).open(profile),
    stopServer: async () => (await started()).stopServer(),
  };
  before(started);
  after(async () => { if (web) await (await web).close(); });
  return session;
}
