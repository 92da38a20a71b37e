// The screens at the end of a checkpoint and of a run, as a phone player sees them: the
// ability cards at a chest, the level-complete panel and the game-over panel. Run by hand,
// not by CTest: it plays a whole level in real time (about four minutes of a software-drawn
// page), which the test run cannot afford.
//   node tests/e2e/panels.mjs [--root build/web]     (./turretdeck play or test builds the page)
// It plays through the pointer alone, from a fresh start: the first level to its end, then a
// run of a stored level far ahead, which the tank loses. Each screen is saved at the phone
// profile's size and at a small phone's (360 x 640) in build/web/screenshots/, and checked
// for what would not ship: a text outside its box or the screen, texts over each other, a
// button smaller than a thumb (44 CSS pixels). It exits 1 naming every such fault.
import { mkdirSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { openPage, Player, serveAndLaunch, watchProblems } from './player.mjs';

const i = process.argv.indexOf('--root');
const root = resolve(i >= 0 ? process.argv[i + 1] : 'build/web');
const shots = resolve('build/web/screenshots');
mkdirSync(shots, { recursive: true });
const SMALL_PHONE = { width: 360, height: 640 };
const THUMB = 44;
// A stored level the first tank cannot survive: its enemies are many times as strong.
const HOPELESS_LEVEL = 40;

const web = await serveAndLaunch(root);
const { url } = web;
const problems = [];
const faults = [];
const log = (line) => console.log(`${new Date().toISOString().slice(11, 19)} ${line}`);

// What a player would not accept on the screen under `panel` (a data-name).
async function judge(page, panel, what) {
  const found = await page.evaluate(({ panel, thumb }) => {
    const out = [];
    const root = [...document.querySelectorAll(`[data-name="${panel}"]`)].find((el) => el.checkVisibility());
    if (!root) return [`${panel} is not shown`];
    const view = { left: 0, top: 0, right: innerWidth, bottom: innerHeight };
    const inside = (a, b, slack = 1) => a.left >= b.left - slack && a.top >= b.top - slack && a.right <= b.right + slack && a.bottom <= b.bottom + slack;
    const overlap = (a, b) => Math.min(a.right, b.right) - Math.max(a.left, b.left) > 2 && Math.min(a.bottom, b.bottom) - Math.max(a.top, b.top) > 2;
    const texts = [];
    for (const label of root.querySelectorAll('.t')) {
      if (!label.checkVisibility({ opacityProperty: true, visibilityProperty: true }) || !label.textContent.trim()) continue;
      const ink = label.firstElementChild?.getBoundingClientRect();
      if (!ink || ink.width === 0) continue;
      const name = `"${label.textContent.trim()}"`;
      if (!inside(ink, label.getBoundingClientRect(), 2)) out.push(`${name} spills out of its box`);
      if (!inside(ink, view)) out.push(`${name} is cut off by the screen's edge`);
      texts.push({ name, box: ink });
    }
    for (let a = 0; a < texts.length; ++a)
      for (let b = a + 1; b < texts.length; ++b)
        if (overlap(texts[a].box, texts[b].box)) out.push(`${texts[a].name} and ${texts[b].name} overlap`);
    for (const el of root.querySelectorAll('[data-interactable]')) {
      if (!el.checkVisibility()) continue;
      const r = el.getBoundingClientRect();
      const name = `the button "${el.textContent.trim()}"`;
      if (r.width < thumb || r.height < thumb) out.push(`${name} is ${r.width.toFixed(0)} x ${r.height.toFixed(0)} CSS px`);
      if (!inside(r, view)) out.push(`${name} is partly off the screen`);
    }
    return out;
  }, { panel, thumb: THUMB });
  for (const f of found) faults.push(`${what}: ${f}`);
}

// Saves the screen at the phone's size and at a small phone's, judging it at both.
async function capture(page, panel, name) {
  const size = page.viewportSize();
  await page.waitForTimeout(1200);  // the panel's own animations
  await page.screenshot({ path: join(shots, `${name}-phone.png`) });
  await judge(page, panel, `${name} at ${size.width} x ${size.height}`);
  await page.setViewportSize(SMALL_PHONE);
  await page.waitForTimeout(800);
  await page.screenshot({ path: join(shots, `${name}-small-phone.png`) });
  await judge(page, panel, `${name} at ${SMALL_PHONE.width} x ${SMALL_PHONE.height}`);
  await page.setViewportSize(size);
  await page.waitForTimeout(800);
  log(`saved ${name}-phone.png and ${name}-small-phone.png`);
}

// The first shown element of a name: its centre, or null.
const shown = (page, name, enabled = false) => page.evaluate(({ n, e }) => {
  for (const el of document.querySelectorAll(`[data-name="${n}"]`)) {
    const r = el.getBoundingClientRect();
    if (r.width <= 0 || r.height <= 0 || !el.checkVisibility() || (e && el.dataset.interactable !== 'true')) continue;
    return { x: r.x + r.width / 2, y: r.y + r.height / 2 };
  }
  return null;
}, { n: name, e: enabled });

// Drives the run on until one of the end panels shows, passing every chest as a player does;
// returns the panel's name. `onCards` sees the first ability cards.
async function playToTheEnd(page, player, onCards) {
  const until = Date.now() + 8 * 60 * 1000;
  let cardsSeen = false;
  while (Date.now() < until) {
    for (const panel of ['GameFinishedPanel', 'GameOverPanel'])
      if (await shown(page, panel)) return panel;
    const card = await shown(page, 'Tap');
    if (card) {
      if (!cardsSeen) {
        cardsSeen = true;
        await onCards();
      }
      await player.tap(card);
      await page.waitForTimeout(4000);
      // The first chest of a first run brings the merge lesson, which holds the play buttons.
      if (!(await player.isEnabled('PlayCheckpoint'))) {
        const middle = await player.stagePiece();
        const [hull] = await player.drawn('Hull');
        const d = (p) => (p.x - hull.x) ** 2 + (p.y - hull.y) ** 2;
        const onTank = (await player.drawn('Piece_')).sort((a, b) => d(a) - d(b))[0];
        if (middle && onTank) {
          await player.drag(onTank, middle);
          const grown = await player.stagePiece();
          if (grown) await player.dragPieceOntoTank(grown, 'PlayCheckpoint');
        }
      }
      const play = await waitFor(page, 'PlayCheckpoint', 15000);
      await player.tap(play);
      log('passed a chest');
    }
    await page.waitForTimeout(500);
  }
  throw new Error('the run did not end within 8 minutes');
}

async function waitFor(page, name, timeout) {
  const until = Date.now() + timeout;
  for (;;) {
    const at = await shown(page, name, true);
    if (at) return at;
    if (Date.now() > until) throw new Error(`${name} was never usable`);
    await page.waitForTimeout(250);
  }
}

// Puts a stand piece on the tank and presses PLAY.
async function startRun(page, player) {
  const piece = await player.stagePiece();
  if (!piece || !(await player.dragPieceOntoTank(piece))) throw new Error('no piece would go on the tank');
  await player.tap(await waitFor(page, 'Play', 10000));
  log('the run is on');
}

try {
  const { context, page } = await openPage(web.browser, 'phone', problems);
  const player = new Player(page, 'phone');
  await page.goto(url);
  await player.waitForMenu();
  await startRun(page, player);
  const end = await playToTheEnd(page, player, () => capture(page, 'AbilitiesCanvas', 'cards'));
  if (end !== 'GameFinishedPanel') throw new Error(`the first level was lost (${end}): nothing to see of its end`);
  await capture(page, end, 'level-complete');

  // A stored level far ahead: the next page of this profile starts there.
  await page.close();
  const next = await context.newPage();
  watchProblems(next, problems);
  await next.addInitScript((level) => {
    const key = 'turretdeck.file.prefs.json';
    const prefs = JSON.parse(localStorage.getItem(key) ?? '{}');
    prefs.CurrentLevel = { type: 'int', value: level };
    localStorage.setItem(key, JSON.stringify(prefs));
  }, HOPELESS_LEVEL);
  const nextPlayer = new Player(next, 'phone');
  await next.goto(url);
  await nextPlayer.waitForMenu();
  await next.waitForTimeout(1500);
  await startRun(next, nextPlayer);
  const lost = await playToTheEnd(next, nextPlayer, async () => {});
  if (lost !== 'GameOverPanel') throw new Error(`level ${HOPELESS_LEVEL + 1} was won: no game-over panel to see`);
  await capture(next, lost, 'game-over');
} finally {
  await web.close();
}
for (const p of problems) faults.push(p);
if (faults.length) {
  console.log(`What would not ship:\n${faults.map((f) => `  - ${f}`).join('\n')}`);
  process.exit(1);
}
log('every screen passes');
