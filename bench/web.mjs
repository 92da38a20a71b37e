// The web player's benchmark (./turretdeck bench --web): the assembled page from the local
// server in headless Chromium at a phone's size. Prints each figure with its goal and exits 1
// when one is missed.
//   - navigation to the page drawn, and to a touchable menu less the boot's fixed wait (median
//     of fresh visits, no cache);
//   - per frame of 1/60 s (the page plays fixed steps in the benchmark), the wasm tick plus
//     applying its snapshot, in the combat benchmark's crowd: the median and the 95th
//     percentile;
//   - what a first visit transfers (the bodies as sent, compressed), and their size unpacked.
//   node bench/web.mjs --root <assembled page>
import { resolve } from 'node:path';
import { launchBrowser, openPage, Player } from '../tests/e2e/player.mjs';
import { startServer } from '../web/server.mjs';

const GOALS = { drawnMs: 1000, menuMs: 1000, frameMs: 4, transferBytes: 1000 * 1000 };
// The boot scene waits this long after the analytics ready signal before it loads the menu: a
// start-up rule of the game, not page time, so the menu's goal is counted without it.
const BOOT_WAIT_MS = 1000;
const VISITS = 5;
// Headless Chromium draws the crowd in software, a few frames a second: enough to measure.
const MEASURED_FRAMES = 60;

const i = process.argv.indexOf('--root');
const root = resolve(i >= 0 ? process.argv[i + 1] : 'build/web');
const server = await startServer({ root, port: 0 });
const url = `http://127.0.0.1:${server.address().port}/`;
const browser = await launchBrowser();
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const results = [];
const report = (name, value, goal, unit, detail = '') => {
  const ok = value <= goal;
  results.push(ok);
  console.log(`${ok ? 'ok  ' : 'MISS'} ${name}: ${value.toFixed(unit === 'ms' ? 2 : 0)} ${unit} (goal: under ${goal} ${unit})${detail}`);
};

try {
  // A fresh context per visit: no cache, no service worker, no stored progress.
  const menu = [];
  const firstFrame = [];
  const firstPaint = [];
  let transfer = 0;
  let unpacked = 0;
  for (let v = 0; v < VISITS; ++v) {
    const { context, page } = await openPage(browser, 'phone');
    await page.goto(url);
    const player = new Player(page, 'phone');
    await player.waitForMenu();
    // Milliseconds since the navigation started, taken in the page.
    menu.push(await page.evaluate(() => performance.now()));
    firstFrame.push(await page.evaluate(() => window.turretdeck.timing.firstFrameAt));
    firstPaint.push(await page.evaluate(() => performance.getEntriesByName('first-contentful-paint')[0]?.startTime ?? NaN));
    if (v === 0) {
      const sizes = await page.evaluate(() => [...performance.getEntriesByType('navigation'), ...performance.getEntriesByType('resource')]
        .filter((e) => e.name.startsWith(location.origin))
        .map((e) => ({ sent: e.encodedBodySize, unpacked: e.decodedBodySize })));
      transfer = sizes.reduce((sum, e) => sum + e.sent, 0);
      unpacked = sizes.reduce((sum, e) => sum + e.unpacked, 0);
    }
    await context.close();
  }
  report('navigation to the page drawn (its title)', median(firstPaint), GOALS.drawnMs, 'ms');
  report('navigation to a touchable menu, less the boot\'s wait', median(menu) - BOOT_WAIT_MS, GOALS.menuMs, 'ms',
    ` [visits: ${menu.map((m) => m.toFixed(0)).join(', ')} ms in all; the first frame (boot scene) after ` +
    `${median(firstFrame).toFixed(0)} ms, then the boot scene waits ${BOOT_WAIT_MS / 1000} s of game time from the ` +
    'analytics ready signal before it loads the menu]');

  const { context, page } = await openPage(browser, 'phone');
  await page.goto(`${url}?bench=crowd`);
  await page.waitForSelector('body[data-ready="true"]', { timeout: 60000 });
  // The first frames carry the whole scene; the steady fight comes after them.
  await page.waitForFunction(() => window.turretdeck.timing.frames >= 5, null, { timeout: 60000, polling: 200 });
  await page.evaluate(() => window.turretdeck.resetTiming());
  await page.waitForFunction((n) => window.turretdeck.timing.frames >= n, MEASURED_FRAMES, { timeout: 120000, polling: 500 });
  const t = await page.evaluate(() => {
    const { frames, tickMs, applyMs, samples } = window.turretdeck.timing;
    const sorted = [...samples].sort((a, b) => a - b);
    return {
      frames, tick: tickMs / frames, apply: applyMs / frames, median: sorted[Math.floor(sorted.length / 2)],
      p95: sorted[Math.floor(sorted.length * 0.95)], objects: window.turretdeck.objectCount(),
    };
  });
  // The median: a frame that another process on the machine interrupted says little of ours.
  report('wasm tick + snapshot apply per 1/60 s frame (median), 100 enemies and 9 weapons', t.median, GOALS.frameMs,
    'ms', ` [95th percentile ${t.p95.toFixed(2)} ms; mean: tick ${t.tick.toFixed(2)} ms + apply ` +
    `${t.apply.toFixed(2)} ms; ${t.frames} frames; ${t.objects} objects]`);
  await context.close();

  report('a first visit\'s transfer (bodies as sent)', transfer, GOALS.transferBytes, 'bytes',
    ` [${(transfer / 1024 / 1024).toFixed(2)} MiB; ${(unpacked / 1024 / 1024).toFixed(2)} MiB unpacked]`);
} finally {
  await browser.close();
  server.closeAllConnections();
  server.close();
}
process.exit(results.every(Boolean) ? 0 : 1);
