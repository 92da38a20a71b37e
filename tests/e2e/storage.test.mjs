// The browser's storage as a player meets it: two tabs of the game, and damaged values left in
// localStorage. Each test has a browser context (a storage) of its own.
//   TD_WEB_ROOT=<assembled page> node --test tests/e2e/storage.test.mjs
import assert from 'node:assert/strict';
import { join } from 'node:path';
import { test } from 'node:test';
import { Player } from './player.mjs';
import { SHOTS as shots, webSession } from './session.mjs';

const profile = 'phone';
const FILE = 'turretdeck.file.';
const web = webSession();

// A fresh storage holding `items` before the game first runs (set from a page of the same
// origin that is not the game).
async function contextWith(items) {
  const { context, page, problems } = await web.open(profile);
  await page.goto(`${web.url}icons/icon.svg`);
  await page.evaluate((entries) => { for (const [k, v] of entries) localStorage.setItem(k, v); }, Object.entries(items));
  return { context, page, problems };
}

const noticeOf = (page) => page.evaluate(() => {
  const el = document.getElementById('elsewhere');
  if (el.hidden) return null;
  const button = el.querySelector('button');
  const r = button.getBoundingClientRect();
  return { text: el.querySelector('p').textContent, button: button.textContent, width: r.width, height: r.height,
           x: r.x + r.width / 2, y: r.y + r.height / 2, focused: document.activeElement === button };
});

test('a second tab says the game is open in another tab; taking over stops the first, which never saves again', async () => {
  const { context, page: first, problems } = await web.open(profile);
  await first.goto(web.url);
  await new Player(first, profile).waitForMenu();

  const second = await context.newPage();
  await second.goto(web.url);
  await second.waitForFunction(() => !document.getElementById('elsewhere').hidden);
  const waiting = await noticeOf(second);
  assert.match(waiting.text, /already open in another tab/);
  assert.equal(waiting.button, 'Play here');
  assert.ok(waiting.width >= 44 && waiting.height >= 44, `the button is large enough (${waiting.width} x ${waiting.height})`);
  assert.ok(waiting.focused, 'the button takes the keyboard');
  assert.equal(await second.evaluate(() => document.body.dataset.ready), undefined, 'the second tab does not play');
  await second.screenshot({ path: join(shots, `storage-${profile}-elsewhere.png`) });

  await second.keyboard.press('Enter');
  await new Player(second, profile).waitForMenu();
  await first.waitForFunction(() => !document.getElementById('elsewhere').hidden);
  assert.match((await noticeOf(first)).text, /opened in another tab/);
  await first.screenshot({ path: join(shots, `storage-${profile}-taken-over.png`) });

  // The first tab's state is older now: whatever it is asked to do, it stores nothing.
  await second.evaluate((key) => localStorage.removeItem(key), `${FILE}loc_gd_v2.dat`);
  await first.evaluate(() => {
    document.dispatchEvent(new Event('visibilitychange'));
    window.dispatchEvent(new PageTransitionEvent('pagehide'));
    window.turretdeck.status();
  });
  await first.close({ runBeforeUnload: true });
  assert.equal(await second.evaluate((key) => localStorage.getItem(key), `${FILE}loc_gd_v2.dat`), null,
               'the tab that lost the storage wrote nothing');
  assert.deepEqual(problems, []);
  await context.close();
});

test('a damaged data file too large to copy is set aside in place, the game saves again, and status lists it', async () => {
  // 3,000,000 characters: a second copy would not fit in the origin's storage.
  const { context, page } = await contextWith({ [`${FILE}loc_gd_v2.dat`]: 'x'.repeat(3_000_000) });
  await page.goto(web.url);
  await new Player(page, profile).waitForMenu();
  const status = await new Player(page, profile).status();
  assert.equal(status.dataFile.state, 'ok');
  assert.equal(status.dataFile.money, 7.5);
  assert.deepEqual(status.setAside, [{ name: 'loc_gd_v2.dat.bad-1', of: 'loc_gd_v2.dat' }]);
  assert.equal(await page.evaluate((key) => localStorage.getItem(key).length, `${FILE}loc_gd_v2.dat.bad-1`), 3_000_000,
               'the damaged value is kept whole');
  await context.close();
});

test('one unusable preference, even a huge one, costs only itself; the whole file is kept aside and listed', async () => {
  const prefs = JSON.stringify({
    CurrentLevel: { type: 'int', value: 6 },
    TankLevel: { type: 'int', value: true },
    key_firstLaunch: { type: 'int', value: 1 },
    zz: { type: 'int', value: 'x'.repeat(3_000_000) },
  });
  const { context, page, problems } = await contextWith({ [`${FILE}prefs.json`]: prefs });
  await page.goto(web.url);
  const player = new Player(page, profile);
  await player.waitForMenu();
  const status = await player.status();
  assert.equal(status.level.currentLevel, 6, 'the level is kept');
  assert.equal(status.prefs.TankLevel, undefined);
  assert.equal(status.prefsFile.state, 'ok');
  assert.deepEqual(status.setAside, [{ name: 'prefs.json.bad-1', of: 'prefs.json' }]);
  assert.equal(await page.evaluate((key) => localStorage.getItem(key), `${FILE}prefs.json.bad-1`), prefs);
  assert.deepEqual(problems, []);
  await context.close();
});
