// The world as a phone player sees it, from a later point of the game: a stored profile (a
// veteran's deck, past the tutorial) written into the browser's storage before the page
// loads, as the game itself would have stored it. From there one level is played to its boss
// and its end in about two minutes, then a hopeless level is lost. Each screen is saved in
// build/web/screenshots/ (world-*.png), the README's pictures among them.
//   TD_WEB_ROOT=<assembled page> node --test tests/e2e/world.test.mjs
import assert from 'node:assert/strict';
import { join } from 'node:path';
import { test } from 'node:test';
import { interfaceFaults, Player, PROFILES } from './player.mjs';
import { FULL_DECK, startFrom, veteran } from './profiles.mjs';
import { SHOTS as shots, webSession } from './session.mjs';

// The 0-based level whose boss is the armoured boss tank (the third final tile).
const BOSS_LEVEL = 2;
// A level the deck below cannot survive: its enemies are many times as strong.
const HOPELESS_LEVEL = 40;
const web = webSession();

// The end panel shown now, judged on a small phone as the menu and the tabs are: every
// control 44 CSS px with a role and a name, every text 12 CSS px with its contrast. Saved as
// world-<name>-360.png; the page goes back to its own size after.
async function judgeAt360(page, player, name) {
  const size = page.viewportSize();
  let faults;
  try {
    await page.setViewportSize({ width: 360, height: 640 });
    await player.frames(3);
    faults = await interfaceFaults(page, `the ${name} panel`);
    await page.screenshot({ path: join(shots, `world-${name}-360.png`) });
  } finally {
    await page.setViewportSize(size);
    await player.frames(3);
  }
  assert.deepEqual(faults, [], `the ${name} panel at 360 px wide`);
}

// A phone page started from a stored profile, at its menu.
async function open(prefs, viewport = PROFILES.phone.viewport) {
  const { context, page, problems } = await web.open('phone');
  if (viewport !== PROFILES.phone.viewport) await page.setViewportSize(viewport);
  await startFrom(context, prefs);
  const player = new Player(page, 'phone');
  await page.goto(web.url);
  await player.waitForMenu();
  await player.gameSeconds(1.5);  // the camera settles on the deck
  return { context, page, player, problems };
}

const box = (page, prefix) => page.evaluate((p) => window.turretdeck.box(p), prefix);
const text = (page, name) => page.evaluate((n) => {
  for (const el of document.querySelectorAll(`[data-name="${n}"]`))
    if (el.checkVisibility({ opacityProperty: true })) return el.textContent;
  return null;
}, name);
// The box of the first shown element of that name (CSS pixels), or null.
const element = (page, name) => page.evaluate((n) => {
  for (const el of document.querySelectorAll(`[data-name="${n}"]`)) {
    const r = el.getBoundingClientRect();
    if (r.width > 0 && el.checkVisibility({ opacityProperty: true })) return r.toJSON();
  }
  return null;
}, name);

test('the tank fits the screen in every camera placement from 360 to 430 px wide', async () => {
  for (const viewport of [{ width: 360, height: 640 }, { width: 360, height: 780 }, { width: 390, height: 844 }, { width: 430, height: 932 }]) {
    // The largest body, its deck full.
    const { context, page, player, problems } = await open(veteran({ tankLevel: 3, pieces: FULL_DECK }), viewport);
    const inView = async (where) => {
      const tank = await box(page, 'Body_L');
      assert.ok(tank, `the tank is drawn (${where})`);
      const slack = 1;
      assert.ok(tank.left >= -slack && tank.right <= viewport.width + slack && tank.top >= -slack,
        `the tank at ${viewport.width} x ${viewport.height} (${where}) spans ${Math.round(tank.left)}..${Math.round(tank.right)} px`);
    };
    await inView('menu');
    const stand = await box(page, 'WeaponStand');
    assert.ok(stand.left >= 0, `the stand is in view at ${viewport.width} px: from ${Math.round(stand.left)}`);
    const tab = await page.locator('[data-name="BottomMenu"] [data-name="TANK"]').first().boundingBox();
    await player.tap({ x: tab.x + tab.width / 2, y: tab.y + tab.height / 2 });
    await player.gameSeconds(1.2);
    await inView('tank tab');
    assert.deepEqual(problems, []);
    await context.close();
  }
});

test('a level from the menu to its boss and its end: pieces, a refused merge, the fight, the boss, the cards, the win', async () => {
  const { context, page, player, problems } = await open(veteran({ level: BOSS_LEVEL, pieces: FULL_DECK }));
  await page.screenshot({ path: join(shots, 'world-menu.png') });

  // A top-level piece of the deck let go over a stand piece: no merge, and the screen says why.
  // The deck's railgun, the one nearest the hull: the stand may hold railguns too.
  const target = await player.stagePiece();
  const [hull] = await player.drawn('Hull');
  const near = (p) => (p.x - hull.x) ** 2 + (p.y - hull.y) ** 2;
  const [railgun] = (await player.drawn('Piece_Railgun')).sort((a, b) => near(a) - near(b));
  assert.ok(railgun && target, 'a railgun on the deck and a piece on the stand');
  // A stand railgun is below the top level, or (rarely) at it.
  const why = target.name.startsWith('Piece_Railgun') ? ['Only the same level merges', 'Top level: it merges no more'] : ['Only the same weapon merges'];
  const told = () => page.waitForFunction((w) => [...document.querySelectorAll('[data-name="Why"]')].some((el) => el.checkVisibility() && w.includes(el.textContent)),
    why, { timeout: 5000, polling: 100 }).then(() => true, () => false);
  // As a player would, it tries again when a drop went unseen (the piece's centre probes
  // what lies under it, which a hurried drop on a small piece can miss).
  let notice = false;
  for (let attempt = 0; attempt < 3 && !notice; ++attempt) {
    const held = attempt ? (await player.drawn('Piece_Railgun')).sort((a, b) => near(a) - near(b))[0] : railgun;
    await player.drag(await player.middle(held), await player.middle(target));
    notice = await told();
  }
  if (!notice) {
    await page.screenshot({ path: join(shots, 'world-no-notice.png') });
    assert.fail(`no notice "${why.join('" or "')}" after the railgun was let go over ${target.name} three times`);
  }
  assert.equal((await player.status()).layout.weapons.length, FULL_DECK.length, 'the railgun went back to its cells');

  await player.press('Play');
  // The fight at the first post: the tank's weapons fire at the soldiers.
  await page.waitForFunction(() => window.turretdeck.drawn('Ammo_').length > 0 && window.turretdeck.drawn('Enemy').length > 0,
    null, { timeout: 90000, polling: 100 });
  await player.gameSeconds(1);
  await page.screenshot({ path: join(shots, 'world-fight.png') });

  // Every chest on the way: a card, then CONTINUE. Then the boss, announced; then the win.
  let cards = 0;
  let bossSeen = false;
  const until = Date.now() + 5 * 60 * 1000;
  while (Date.now() < until) {
    if (await element(page, 'GameFinishedPanel')) break;
    assert.equal(await element(page, 'GameOverPanel'), null, 'the veteran deck wins the level');
    if (!bossSeen && await element(page, 'BossBanner')) {
      bossSeen = true;
      await page.screenshot({ path: join(shots, 'world-boss-banner.png') });
      const bar = await element(page, 'BossBar');
      const progress = await element(page, 'LevelProgress');
      assert.ok(bar && bar.width > 250, `a large boss bar: ${JSON.stringify(bar)}`);
      assert.equal(await text(page, 'BossName'), 'BOSS');
      assert.ok(bar.top >= progress.bottom - 1, 'the boss bar is under the progress bar');
      await player.gameSeconds(1.5);  // the tank rolls up to it
      const boss = await box(page, 'Guard');
      assert.ok(boss, 'the boss is drawn');
      const hud = await element(page, 'BossBar');
      assert.ok(boss.top > (hud?.bottom ?? bar.bottom), `the boss (top ${Math.round(boss.top)}) is framed below the HUD (${Math.round(hud?.bottom ?? bar.bottom)})`);
      await page.screenshot({ path: join(shots, 'world-boss.png') });
    }
    const card = await element(page, 'Tap');
    if (card) {
      const still = await player.still('Tap');
      if (++cards === 1) await page.screenshot({ path: join(shots, 'world-cards.png') });
      await player.tap(still);
      await player.tap(await player.still('PlayCheckpoint'));
    }
    await page.waitForTimeout(400);
  }
  assert.ok(bossSeen, 'the boss was announced');
  assert.ok(cards >= 1, 'a chest offered its cards');
  assert.ok(await element(page, 'GameFinishedPanel'), 'the level was won');

  // The win celebrates: stars burst from the title while the coins count up to the total.
  const counted = [];
  for (let i = 0; i < 12; ++i) {
    counted.push(await text(page, 'Coins'));
    await player.frames(1);
  }
  await player.gameSeconds(2);
  const total = await text(page, 'Coins');
  const value = (t) => Number(String(t).replace(/[^0-9.]/g, ''));
  assert.ok(value(total) > 0, `coins earned: ${total}`);
  assert.ok(counted.some((t) => value(t) < value(total)), `the coins count up to ${total}: ${JSON.stringify(counted)}`);
  assert.ok(counted.every((t, i) => i === 0 || value(t) >= value(counted[i - 1])), `never down: ${JSON.stringify(counted)}`);
  assert.ok(await player.shown('Spark') !== null || (await page.locator('[data-name="Spark"]').count()) > 0, 'the burst is on the panel');
  // Nothing of the world (health bars, floating numbers) is stacked over the interface.
  const layers = await page.evaluate(() => [document.getElementById('world-ui'), document.getElementById('ui')]
    .map((el) => Number(getComputedStyle(el).zIndex)));
  assert.ok(layers[0] < layers[1], `the world's labels lie under the interface: ${layers}`);
  await page.screenshot({ path: join(shots, 'world-level-complete.png') });
  await judgeAt360(page, player, 'level-complete');
  assert.deepEqual(problems, []);
  await context.close();
});

test('a lost run says in one line what would help', async () => {
  // Two equal crossbows and room to spare: merging them is the advice.
  const { context, page, player, problems } = await open(veteran({
    level: HOPELESS_LEVEL, tankLevel: 0, pieces: [['Arrow', 0, 1, 0], ['Arrow', 2, 1, 0]],
  }));
  await player.press('Play');
  await page.waitForFunction(() => [...document.querySelectorAll('[data-name="GameOverPanel"]')].some((el) => el.checkVisibility()),
    null, { timeout: 180000, polling: 250 });
  await player.gameSeconds(1);
  assert.equal(await text(page, 'Advice'), 'Tip: merge two equal pieces');
  const advice = await element(page, 'Advice');
  const sheet = await element(page, 'Sheet');
  assert.ok(advice.left >= sheet.left && advice.right <= sheet.right, 'the advice is on the panel');
  await page.screenshot({ path: join(shots, 'world-game-over.png') });
  await judgeAt360(page, player, 'game-over');
  assert.deepEqual(problems, []);
  await context.close();
});
