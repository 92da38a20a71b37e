// A player at the web page: finds what is drawn and touches it with real pointer events
// (touch through Chromium's input, or the mouse). Shared by the end-to-end tests and the
// web benchmark.
import { execFileSync } from 'node:child_process';
import { chromium } from '../../web/node_modules/playwright-core/index.mjs';
import { startServer } from '../../web/server.mjs';

export const PROFILES = {
  phone: { viewport: { width: 390, height: 844 }, hasTouch: true, isMobile: true, deviceScaleFactor: 2 },
  desktop: { viewport: { width: 1280, height: 800 }, hasTouch: false, isMobile: false, deviceScaleFactor: 1 },
};

// Debian's chromium, or the one named by CHROMIUM.
export function chromiumPath() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  try {
    return execFileSync('sh', ['-c', 'command -v chromium || command -v chromium-browser'], { encoding: 'utf8' }).trim();
  } catch {
    throw new Error('chromium not found: install the Debian package chromium (./turretdeck test does) or set CHROMIUM');
  }
}

export function launchBrowser() {
  return chromium.launch({
    executablePath: chromiumPath(),
    // This machine has no network beyond the local server: keep Chromium from trying.
    args: ['--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run'],
  });
}

// Collects the page's console errors and uncaught errors in `problems`.
export function watchProblems(page, problems) {
  page.on('console', (m) => { if (m.type() === 'error') problems.push(`console: ${m.text()}`); });
  page.on('pageerror', (e) => problems.push(`page error: ${e.message}`));
  return problems;
}

// A page at the profile's size, in a context (a storage) of its own; console errors and page
// errors are collected in `problems`.
export async function openPage(browser, profile, problems = []) {
  const context = await browser.newContext(PROFILES[profile]);
  const page = await context.newPage();
  watchProblems(page, problems);
  return { context, page };
}

// The assembled page in `root` served on a free port of 127.0.0.1, and a browser to play it
// in. `open(profile)` gives a fresh page with its problems; `stopServer()` takes the page off
// the network (a test of the kept copy); `close()` stops both.
export async function serveAndLaunch(root) {
  const server = await startServer({ root, port: 0 });
  const stopServer = () => new Promise((done) => {
    server.closeAllConnections();
    server.close(() => done());
  });
  let browser;
  try {
    browser = await launchBrowser();
  } catch (e) {
    await stopServer();
    throw e;
  }
  return {
    url: `http://127.0.0.1:${server.address().port}/`,
    browser,
    async open(profile) {
      const problems = [];
      return { ...(await openPage(browser, profile, problems)), problems };
    },
    stopServer,
    async close() {
      await browser.close();
      await stopServer();
    },
  };
}

export class Player {
  constructor(page, profile) {
    this.page = page;
    this.touch = PROFILES[profile].hasTouch;
  }

  async cdp() {
    if (!this.session) this.session = await this.page.context().newCDPSession(this.page);
    return this.session;
  }

  // The menu is up when the page has drawn frames and the PLAY button is laid out.
  async waitForMenu() {
    await this.page.waitForSelector('body[data-ready="true"]', { timeout: 30000 });
    await this.page.waitForFunction(() => {
      const el = document.querySelector('[data-name="Play"]');
      if (!el) return false;
      const r = el.getBoundingClientRect();
      return r.width > 0 && r.height > 0 && getComputedStyle(el).display !== 'none';
    }, null, { timeout: 30000 });
  }

  status() { return this.page.evaluate(() => window.turretdeck.status()); }
  drawn(prefix) { return this.page.evaluate((p) => window.turretdeck.drawn(p), prefix); }

  async isEnabled(name) {
    return this.page.evaluate((n) => document.querySelector(`[data-name="${n}"]`)?.dataset.interactable === 'true', name);
  }

  // The first element of that name that is drawn: its box (CSS pixels) and text; or null.
  async shown(name) {
    return this.page.evaluate((n) => {
      for (const el of document.querySelectorAll(`[data-name="${n}"]`)) {
        const r = el.getBoundingClientRect();
        if (r.width > 0 && r.height > 0 && el.checkVisibility({ opacityProperty: true }))
          return { x: r.x + r.width / 2, y: r.y + r.height / 2, left: r.left, right: r.right, top: r.top, bottom: r.bottom, text: el.textContent };
      }
      return null;
    }, name);
  }

  // Waits for the tutorial overlay's message to read `text` (its rich-text tags left out, as
  // drawn), and returns where its ring and its hand are.
  async waitForGuidance(text, timeout = 20000) {
    const words = text.replace(/<[^>]*>/g, '');
    try {
      await this.page.waitForFunction((w) => [...document.querySelectorAll('[data-name="Guidance"]')]
        .some((el) => el.checkVisibility() && el.textContent === w), words, { timeout, polling: 100 });
    } catch (e) {
      await this.page.screenshot({ path: `build/web/screenshots/no-guidance-${this.touch ? 'phone' : 'desktop'}.png` }).catch(() => {});
      throw new Error(`the overlay never said "${words}"; it shows ${JSON.stringify((await this.shown('Guidance'))?.text ?? null)}`);
    }
    return { mask: await this.shown('TapMask'), hand: await this.shown('Hand') };
  }

  async centreOf(name) {
    const box = await this.page.locator(`[data-name="${name}"]`).first().boundingBox();
    if (!box) throw new Error(`${name} is not drawn`);
    return { x: box.x + box.width / 2, y: box.y + box.height / 2 };
  }

  async press(name) { await this.tap(await this.centreOf(name)); }

  // The waits below count what the page has stepped, not the clock: a software-drawn page
  // on a loaded machine may draw a few frames a second, and the game only sees a press, a
  // move or a release at its next frame.
  frameCount() { return this.page.evaluate(() => window.turretdeck.timing.frames); }
  playedSeconds() { return this.page.evaluate(() => window.turretdeck.timing.played); }

  // Waits until the page has stepped `n` more frames (a benchmark's resetTiming restarts the
  // count, which ends the wait).
  async frames(n = 1, timeout = 60000) {
    const from = await this.frameCount();
    await this.page.waitForFunction(({ from, n }) => {
      const now = window.turretdeck.timing.frames;
      return now >= from + n || now < from;
    }, { from, n }, { timeout, polling: 'raf' });
  }

  // Waits until the game has played `seconds` more of its own time (time the page handed to
  // it; it runs slower than the clock when frames are slow).
  async gameSeconds(seconds, timeout = 120000) {
    const from = await this.playedSeconds();
    await this.page.waitForFunction(({ from, seconds }) => window.turretdeck.timing.played >= from + seconds,
      { from, seconds }, { timeout, polling: 50 });
  }

  // A tap, then the two frames in which the game takes it and the page draws what it did.
  async tap({ x, y }) {
    if (this.touch) await this.page.touchscreen.tap(x, y);
    else await this.page.mouse.click(x, y);
    await this.frames(2);
  }

  // Press, move in steps, release, each step in a frame of its own: as a finger drags,
  // however slowly the page draws.
  async drag(from, to, steps = 8) {
    const at = (i) => ({ x: from.x + (to.x - from.x) * i / steps, y: from.y + (to.y - from.y) * i / steps });
    let down, move, up;
    if (this.touch) {
      const cdp = await this.cdp();
      const point = (p) => [{ x: p.x, y: p.y, id: 1, radiusX: 4, radiusY: 4, force: 1 }];
      down = (p) => cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: point(p) });
      move = (p) => cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: point(p) });
      up = () => cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    } else {
      down = async (p) => { await this.page.mouse.move(p.x, p.y); await this.page.mouse.down(); };
      move = (p) => this.page.mouse.move(p.x, p.y);
      up = () => this.page.mouse.up();
    }
    await down(from);
    await this.frames(1);
    for (let i = 1; i <= steps; ++i) {
      await move(at(i));
      await this.frames(1);
    }
    // A frame over the target, so the piece's probes look at what lies under it.
    await this.frames(1);
    await up();
    await this.frames(3);
  }

  // What `drawn` finds once it stands still over a few frames (pieces fly onto a stand as
  // it opens at a chest, then drop into place).
  async settled(prefix, timeout = 30000) {
    const same = (a, b) => a.length === b.length && a.every((p, i) => Math.hypot(p.x - b[i].x, p.y - b[i].y) < 1);
    let was = await this.drawn(prefix);
    for (const end = Date.now() + timeout; Date.now() < end;) {
      await this.frames(3);
      const now = await this.drawn(prefix);
      if (same(now, was)) return now;
      was = now;
    }
    throw new Error(`${prefix}* never stood still: ${JSON.stringify(was)}`);
  }

  // The centre of the first shown, usable element of that name once it stands still (the
  // ability cards slide into their row); null while none is shown.
  async still(name, timeout = 30000) {
    let was = await this.shown(name);
    for (const end = Date.now() + timeout; Date.now() < end;) {
      await this.frames(3);
      const now = await this.shown(name);
      if (now && was && Math.hypot(now.x - was.x, now.y - was.y) < 1 && await this.isEnabled(name)) return now;
      was = now;
    }
    throw new Error(`${name} never stood still and usable`);
  }

  // Where a player holds a piece: the middle of its footprint (a long piece's anchor is at
  // one end), which is also where it looks for a piece to merge with when let go.
  async middle(piece) {
    const probe = (await this.drawn('MergeProbe')).find((p) => p.parent === piece.id);
    return probe ? { ...piece, x: probe.x, y: probe.y } : piece;
  }

  // The stand's middle piece, where the tutorial's hand starts.
  async stagePiece() {
    const [place] = await this.drawn('Place1');
    const pieces = await this.drawn('Piece_');
    if (!place || !pieces.length) return null;
    const d = (p) => (p.x - place.x) ** 2 + (p.y - place.y) ** 2;
    return pieces.sort((a, b) => d(a) - d(b))[0];
  }

  // Drags the piece to the deck's cells nearest the middle of the tank until one takes it,
  // as a player tries again when a piece springs back; the play button (PLAY, or CONTINUE at
  // a checkpoint) lighting up tells it took. Returns the cell, or null.
  async dragPieceOntoTank(piece, play = 'Play') {
    const [hull] = await this.drawn('Hull');
    const cells = (await this.drawn('Cell_')).sort((a, b) =>
      ((a.x - hull.x) ** 2 + (a.y - hull.y) ** 2) - ((b.x - hull.x) ** 2 + (b.y - hull.y) ** 2));
    for (const cell of cells.slice(0, 4)) {
      const [current] = (await this.drawn(piece.name)).sort((a, b) =>
        ((a.x - piece.x) ** 2 + (a.y - piece.y) ** 2) - ((b.x - piece.x) ** 2 + (b.y - piece.y) ** 2));
      await this.drag(current ?? piece, cell);
      // What the player sees of it: PLAY lights up once the tank holds a weapon.
      for (let wait = 0; wait < 10; ++wait) {
        if (await this.isEnabled(play)) return cell;
        await this.frames(1);
      }
    }
    return null;
  }
}

// What a player with a small phone, weak eyes or a keyboard could not use on the screen now,
// at the current size: each shown control smaller than a thumb (44 CSS px) or without a role
// and a name, each shown text under 12 CSS px, and each text with less contrast than 4.5 : 1
// against what is drawn behind it (3 : 1 for large text; disabled controls are exempt). The
// background is the stack of solid faces behind the text, over the world's pixel there.
export async function interfaceFaults(page, what = 'the screen') {
  const { out: found, least } = await page.evaluate(() => {
    const out = [];
    const least = { control: Infinity, text: Infinity, contrast: Infinity };
    const scale = document.getElementById('stage').getBoundingClientRect().width / 1080;
    const rgba = (s) => {
      const m = s.match(/rgba?\(([^)]+)\)/);
      if (!m) return null;
      const [r, g, b, a = 1] = m[1].split(',').map(Number);
      return [r / 255, g / 255, b / 255, a];
    };
    const over = (top, under) => top.slice(0, 3).map((v, i) => v * top[3] + under[i] * (1 - top[3]));
    const lum = ([r, g, b]) => {
      const f = (v) => (v <= 0.03928 ? v / 12.92 : ((v + 0.055) / 1.055) ** 2.4);
      return 0.2126 * f(r) + 0.7152 * f(g) + 0.0722 * f(b);
    };
    const ratio = (a, b) => (Math.max(lum(a), lum(b)) + 0.05) / (Math.min(lum(a), lum(b)) + 0.05);
    const shown = (el) => el.checkVisibility({ opacityProperty: true, visibilityProperty: true });
    for (const el of document.querySelectorAll('#ui .control')) {
      if (!shown(el)) continue;
      const r = el.getBoundingClientRect();
      const name = el.getAttribute('aria-label');
      const what = `${el.getAttribute('role') ?? 'control'} "${name ?? el.dataset.name}"`;
      least.control = Math.min(least.control, r.width, r.height);
      if (r.width < 44 - 0.5 || r.height < 44 - 0.5) out.push(`${what} is ${r.width.toFixed(1)} x ${r.height.toFixed(1)} CSS px`);
      if (!el.getAttribute('role') || !name) out.push(`${what} has no role or no name`);
    }
    // Every solid face of the interface, in the order it is drawn, with the opacity of its
    // own and its groups'. A tinted shape (a disc behind a number) is a face only for a text
    // it wholly holds; a drawn sprite is none.
    const opacity = (el) => {
      let o = 1;
      for (let at = el; at && at.id !== 'ui'; at = at.parentElement) o *= Number(getComputedStyle(at).opacity);
      return o;
    };
    const faces = [];
    for (const el of document.querySelectorAll('#ui .c')) {
      if (el.classList.contains('off') || !shown(el.parentElement)) continue;
      const st = getComputedStyle(el);
      if (st.backgroundImage !== 'none') continue;
      const shape = (st.maskImage && st.maskImage !== 'none') || (st.webkitMaskImage && st.webkitMaskImage !== 'none');
      const c = rgba(st.backgroundColor);
      if (!c || c[3] <= 0) continue;
      c[3] *= opacity(el);
      faces.push({ el, r: el.getBoundingClientRect(), c, shape });
    }
    for (const label of document.querySelectorAll('#ui .t')) {
      if (!shown(label) || !label.textContent.trim()) continue;
      const words = `"${label.textContent.trim().slice(0, 40)}"`;
      for (const span of [label, ...label.querySelectorAll('span')]) {
        if (![...span.childNodes].some((n) => n.nodeType === 3 && n.textContent.trim())) continue;
        const size = parseFloat(getComputedStyle(span).fontSize) * scale;
        least.text = Math.min(least.text, size);
        if (size < 12 - 0.05) out.push(`${words} is ${size.toFixed(1)} CSS px`);
      }
      if (label.closest('[aria-disabled="true"]')) continue;
      const colour = rgba(getComputedStyle(label).color);
      if (!colour || colour[3] < 0.99) continue;  // a text fading in or out
      // The solid faces drawn before the label under its middle, nearest last.
      const box = label.firstElementChild?.getBoundingClientRect() ?? label.getBoundingClientRect();
      const x = box.x + box.width / 2, y = box.y + box.height / 2;
      const holds = (f) => f.shape
        ? f.r.left <= box.left + 1 && box.right <= f.r.right + 1 && f.r.top <= box.top + 1 && box.bottom <= f.r.bottom + 1
        : f.r.left <= x && x <= f.r.right && f.r.top <= y && y <= f.r.bottom;
      const under = faces.filter((f) => holds(f) && (f.el.compareDocumentPosition(label) & Node.DOCUMENT_POSITION_FOLLOWING));
      let from = under.length - 1;
      while (from > 0 && under[from].c[3] < 0.99) --from;
      const opaque = from >= 0 && under[from].c[3] >= 0.99;
      let back = opaque ? under[from].c.slice(0, 3) : window.turretdeck.pixelAt(x, y).map((v) => v / 255);
      for (let i = opaque ? from + 1 : 0; i < under.length; ++i) back = over(under[i].c, back);
      const large = parseFloat(getComputedStyle(label).fontSize) * scale >= 18.66;
      const need = large ? 3 : 4.5;
      const got = ratio(colour, back);
      least.contrast = Math.min(least.contrast, got / need * 4.5);
      if (got < need) out.push(`${words} has contrast ${got.toFixed(2)} : 1 (needs ${need})`);
    }
    return { out, least };
  });
  // The figures behind the verdict: the smallest control and text, the lowest contrast (as
  // if every text needed 4.5 : 1).
  console.log(`${what} at ${page.viewportSize().width} px: smallest control ${least.control.toFixed(1)} CSS px, ` +
    `smallest text ${least.text.toFixed(1)} CSS px, lowest contrast ${least.contrast.toFixed(2)} : 1 (scaled to 4.5)`);
  return [...new Set(found)];
}
