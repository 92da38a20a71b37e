// The web player in headless Chromium against the real server, played as a player does:
// pointer events (touch on the phone, the mouse on the desktop) on what is drawn. The page's
// `turretdeck` read-out is used only to find where things are drawn and to check what was
// stored.
//   TD_E2E_PROFILE=phone|desktop TD_WEB_ROOT=<assembled page> node --test tests/e2e/play.test.mjs
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { before, test } from 'node:test';
import { interfaceFaults, Player } from './player.mjs';
import { SHOTS as shots, SOURCE as source, webSession } from './session.mjs';

const profile = process.env.TD_E2E_PROFILE ?? 'phone';
// The native command line that replays a saved run (the dev build's, beside the page's module).
const cli = resolve(process.env.TD_CLI ?? join(source, 'build/dev/turretdeck_cli'));
const lessons = JSON.parse(readFileSync(join(source, 'assets/onboarding.json'), 'utf8'));
const web = webSession();

// One page for the whole file: the tests play on from where the one before left off.
let context, page, player, problems;

before(async () => {
  ({ context, page, problems } = await web.open(profile));
  // What the page asks of the device: every vibration and every sound it starts.
  await context.addInitScript(() => {
    window.__pulses = [];
    window.__sounds = 0;
    Object.defineProperty(navigator, 'vibrate', { configurable: true, value: (ms) => { window.__pulses.push(ms); return true; } });
    const start = AudioBufferSourceNode.prototype.start;
    AudioBufferSourceNode.prototype.start = function (...args) {
      window.__sounds++;
      return start.apply(this, args);
    };
  });
  // The phone plays with the device's reduced-motion setting on, the desktop without.
  if (profile === 'phone') await page.emulateMedia({ reducedMotion: 'reduce' });
  player = new Player(page, profile);
});

// The merge lesson's merge: the tank's piece onto its equal, the stand's middle piece, once
// the batch has landed; the attach words then ring the merged piece, which is returned.
async function mergeTankPieceOntoStand() {
  await player.settled('Piece_');
  // Landed: a piece stands on the stand's middle place (with less motion the batch appears
  // there whole, at the moment its flight would have landed).
  let middle, place;
  for (const end = Date.now() + 15000; ;) {
    middle = await player.stagePiece();
    [place] = await player.drawn('Place1');
    if (middle && place && Math.hypot(middle.x - place.x, middle.y - place.y) < 20) break;
    assert.ok(Date.now() < end, `no piece landed on the stand's middle: ${JSON.stringify(middle)} ${JSON.stringify(place)}`);
    await player.frames(3);
  }
  const away = (p) => Math.hypot(p.x - place.x, p.y - place.y);
  const onTank = (await player.drawn(middle.name)).sort((a, b) => away(b) - away(a))[0];
  assert.ok(onTank && away(onTank) > 1, `the tank holds a ${middle.name}`);
  await player.drag(onTank, middle);
  const attach = await player.waitForGuidance(lessons.firstMerges.attachMerged);
  const [merged] = await player.settled(middle.name);
  ringOn(attach.mask, merged, 'the merged piece');
  return merged;
}

test(`${profile}: the menu and the tank are drawn, with no console error`, async () => {
  const started = Date.now();
  await page.goto(web.url);
  // The game's name is on the screen while the module starts and the boot scene waits.
  assert.equal(await page.locator('#splash').textContent(), 'TURRET DECKLOADING');
  await player.waitForMenu();
  console.log(`menu drawn and touchable ${Date.now() - started} ms after navigation`);
  assert.equal(await page.locator('#splash').count(), 0, 'the title gives way to the menu');
  const tank = await player.drawn('Hull');
  assert.ok(tank.length > 0, 'the tank is drawn');
  // What is at the tank's place on the screen is the tank's blue, not the ground or sky, once
  // the sparkle that shows the stored body at every start has played (it may start after the
  // first frames, so the colour is watched rather than read once).
  let seen;
  const blue = ([r, g, b]) => b > r + 20 && b > g;
  for (const end = Date.now() + 30000; Date.now() < end;) {
    seen = await page.evaluate(({ x, y }) => window.turretdeck.pixelAt(x, y), tank[0]);
    if (blue(seen) && !(await page.evaluate(() => window.turretdeck.emitters().some((e) => e.startsWith('MachineUpgraded'))))) break;
    await player.frames(2);
  }
  assert.ok(blue(seen), `the tank's colour at its place, got rgb(${seen.join(', ')})`);
  assert.equal(await player.isEnabled('Play'), false, 'PLAY waits for a weapon on the tank');
  await page.screenshot({ path: join(shots, `menu-${profile}.png`) });
  assert.deepEqual(problems, []);
});

// The overlay's ring is centred on what it points at.
const ringOn = (mask, at, what) => {
  assert.ok(mask, `the ring is drawn on ${what}`);
  assert.ok(Math.hypot(mask.x - at.x, mask.y - at.y) < 3, `the ring on ${what}: ring at ${mask.x}, ${mask.y}; ${what} at ${at.x}, ${at.y}`);
};
const inside = (p, box) => p.x >= box.left && p.x <= box.right && p.y >= box.top && p.y <= box.bottom;
// The overlay's words are taken down (the lesson is over, or its element is not shown).
const guidanceGone = () => page.waitForFunction(() => ![...document.querySelectorAll('[data-name="Guidance"]')].some((el) => el.checkVisibility()),
  null, { timeout: 30000, polling: 100 });

test(`${profile}: the tutorial shows the first piece onto the tank, then PLAY; the run starts, shots are fired and enemies die`, async () => {
  const piece = await player.stagePiece();
  assert.ok(piece, 'a piece waits on the stand');
  // The overlay's words and ring over the piece; the stand's own hand shows the move.
  const attach = await player.waitForGuidance(lessons.firstMerges.attach);
  ringOn(attach.mask, piece, 'the stand piece');
  assert.equal(attach.hand, null, "the overlay's hand stays hidden while the stand's hand shows the drag");
  assert.ok(await player.shown('HandAttach'), "the stand's hand is drawn");
  if (profile === 'phone') {
    // With less motion the hand shows at the piece and at the cell in turn, fading, and is
    // never drawn on its way between them.
    assert.equal(await page.evaluate(() => document.documentElement.dataset.motion), 'reduced');
    const spots = [];
    for (let i = 0; i < 12; ++i) {
      const at = await player.shown('HandAttach');
      if (at && !spots.some((s) => Math.hypot(s.x - at.x, s.y - at.y) < 2)) spots.push(at);
      await player.gameSeconds(0.2);
    }
    assert.ok(spots.length <= 2, `the hand shows at its two ends only: ${JSON.stringify(spots.map(({ x, y }) => [x, y]))}`);
  }
  assert.ok(await player.dragPieceOntoTank(piece), 'the piece stays on the deck and PLAY is enabled');

  // Then PLAY, ringed, with the overlay's hand on it.
  const play = await player.waitForGuidance(lessons.firstMerges.play);
  ringOn(play.mask, await player.shown('Play'), 'PLAY');
  assert.ok(play.hand, "the overlay's hand points at PLAY");
  assert.equal(await player.shown('HandAttach'), null, "the stand's hand beside PLAY stands back: one hand shows");
  await page.screenshot({ path: join(shots, `onboarding-${profile}.png`) });

  const before = (await player.drawn('Tank'))[0].world;
  if (profile === 'desktop') {
    // From the keyboard: PLAY is a button of that name; Enter presses it.
    const button = page.getByRole('button', { name: 'PLAY', exact: true });
    await button.focus();
    await page.keyboard.press('Enter');
    await player.frames(2);
  } else {
    await player.tap(play.mask);  // where the ring is
  }
  await guidanceGone();  // the lesson is over once the run starts
  assert.equal(await player.shown('TapMask'), null);
  // The run stores the layout as it starts.
  const layout = (await player.status()).layout;
  assert.equal(layout.weapons.length, 1, `one weapon on the tank: ${JSON.stringify(layout)}`);
  assert.equal(layout.weapons[0].weaponType, piece.name.replace(/^Piece_|\(Clone\)$/g, ''));
  await page.waitForFunction((z) => window.turretdeck.drawn('Tank')[0].world[2] > z + 0.5, before[2], { timeout: 30000, polling: 100 });
  // At the first post the enemies are drawn and the tank's weapon fires at them.
  await page.waitForFunction(() => window.turretdeck.drawn('Ammo_').length > 0 && window.turretdeck.drawn('Enemy').length > 0,
    null, { timeout: 90000, polling: 100 });
  // The enemies of the first post die: each kill pays its reward into the balance.
  const balance = () => document.querySelector('[data-name="Balance"]')?.textContent ?? '';
  const start = await page.evaluate(balance);
  await page.waitForFunction((was) => {
    const now = document.querySelector('[data-name="Balance"]')?.textContent ?? '';
    return now !== '' && now !== was;
  }, start, { timeout: 90000, polling: 250 });
  // The hit and reward numbers in the world keep a shadow of a pixel or two, however far their
  // tiny letters are scaled up.
  const worldTexts = `[...document.querySelectorAll('#world-ui .t')].filter((t) => t.checkVisibility() && t.textContent.trim() && t.offsetHeight > 0)`;
  await page.waitForFunction(`${worldTexts}.length > 0`, null, { timeout: 60000, polling: 50 });
  const shadows = await page.evaluate(`${worldTexts}
    .map((t) => {
      const offset = parseFloat(getComputedStyle(t).textShadow.match(/(-?[\\d.]+)px\\s+(-?[\\d.]+)px/)?.[2] ?? '0');
      const scale = t.getBoundingClientRect().height / t.offsetHeight;
      return { text: t.textContent, shadow: offset * scale };
    })`);
  console.log(`text shadows in the world: ${JSON.stringify(shadows.slice(0, 6))}`);
  for (const { text, shadow } of shadows) assert.ok(shadow > 0.5 && shadow < 2.5, `"${text}" casts its shadow ${shadow.toFixed(1)} px below it`);
  // The numbers on the world's bars read at 12 CSS px on a 360 px phone: a phone's world is
  // fitted to its width, so a number here is drawn 360 / width as large there.
  if (profile === 'phone') {
    const barNumbers = await page.evaluate(`${worldTexts}
      .filter((t) => t.closest('[data-name="HealthBar"]'))
      .map((t) => ({ text: t.textContent, px: parseFloat(getComputedStyle(t).fontSize) * (t.getBoundingClientRect().height / t.offsetHeight) * Math.min(1, 360 / innerWidth) }))`);
    console.log(`bar numbers at 360 px: ${JSON.stringify(barNumbers.slice(0, 4))}`);
    for (const { text, px } of barNumbers) assert.ok(px >= 12 - 0.05, `"${text}" on a bar is ${px.toFixed(1)} CSS px at 360 px wide`);
  }
  // A screen reader hears the new balance, once the kills pause.
  await page.waitForFunction(() => document.getElementById('live').textContent.startsWith('Coins '), null, { timeout: 30000, polling: 250 });
  await page.screenshot({ path: join(shots, `run-${profile}.png`) });
  assert.deepEqual(problems, []);
});

// Played in real time up to the first chest (a minute or more of a software-drawn page): on
// the phone only, the profile players use. A first run that gets there takes its merge lesson
// at the chest; the desktop's run gets it at the next start's menu instead (below).
test(`${profile}: at the first chest a card is tapped, the merge lesson is followed at its stand, and a superpower is fired`,
  { skip: profile !== 'phone' && 'played on the phone profile' }, async () => {
  // The first shown element of a name: its centre, or null while none is laid out.
  const shown = (name, enabled = false) => page.evaluate(({ n, e }) => {
    for (const el of document.querySelectorAll(`[data-name="${n}"]`)) {
      const r = el.getBoundingClientRect();
      if (r.width <= 0 || r.height <= 0 || (e && el.dataset.interactable !== 'true')) continue;
      return { x: r.x + r.width / 2, y: r.y + r.height / 2 };
    }
    return null;
  }, { n: name, e: enabled });
  const waitShown = async (name, enabled, timeout) => {
    const until = Date.now() + timeout;
    for (;;) {
      const at = await shown(name, enabled);
      if (at) return at;
      if (await shown('GameOverPanel')) throw new Error(`the run was lost while waiting for ${name}`);
      if (Date.now() > until) {
        await page.screenshot({ path: join(shots, `no-${name}-${profile}.png`) });
        throw new Error(`${name} was never shown${enabled ? ' usable' : ''}`);
      }
      await page.waitForTimeout(250);
    }
  };

  // The tank drives into the first chest: the run pauses for the ability cards, which slide
  // into their row; a player taps one once it stands still.
  await waitShown('Tap', false, 240000);
  const card = await player.still('Tap');
  await page.screenshot({ path: join(shots, `chest-${profile}.png`) });
  assert.deepEqual(await interfaceFaults(page, 'the ability cards'), [], 'the ability cards');
  assert.equal(await page.getByRole('button', { name: /^Choose, / }).count(), 3, 'three cards, each a button named by its ability');
  // The tank took hits on the way: its bar is drawn centred above the deck, clear of its cells.
  const cells = await player.drawn('Cell_');
  const bar = await page.evaluate(() => [...document.querySelectorAll('#world-ui > [data-name="HealthBar"]')]
    .filter((el) => el.checkVisibility()).map((el) => el.getBoundingClientRect().toJSON()));
  const [deck] = await player.drawn('Hull');
  const tankBar = bar.sort((a, b) => Math.abs(a.x + a.width / 2 - deck.x) - Math.abs(b.x + b.width / 2 - deck.x))[0];
  if (tankBar) {
    const frontRow = Math.min(...cells.map((c) => c.y));
    assert.ok(tankBar.bottom < frontRow - 10, `the bar (bottom ${tankBar.bottom}) is above the front row (${frontRow})`);
    assert.ok(Math.abs(tankBar.x + tankBar.width / 2 - deck.x) < 12, `the bar (${JSON.stringify(tankBar)}) is centred over the tank (${deck.x})`);
  }
  await player.tap(card);

  // The chest's batch is the second tutorial batch: its words come with the stand's hand,
  // the overlay's own ring and hand stay away.
  const merge = await player.waitForGuidance('Drag to MERGE!', 30000);
  assert.equal(merge.mask, null, 'no ring while the merge is shown');
  assert.equal(merge.hand, null, "the overlay's hand stays hidden");
  assert.ok(await player.shown('HandMerge'), "the stand's hand shows the merge");
  // The tank's piece onto its equal, the stand's middle piece, once the batch has landed.
  const merged = await mergeTankPieceOntoStand();
  assert.ok(await player.dragPieceOntoTank(merged, 'PlayCheckpoint'), 'the merged piece goes back onto the tank');
  // Then CONTINUE, where PLAY stands in the menu.
  const go = await player.waitForGuidance(lessons.firstMerges.continue);
  ringOn(go.mask, await player.shown('PlayCheckpoint'), 'CONTINUE');
  assert.ok(go.hand, "the overlay's hand points at CONTINUE");
  assert.equal(await player.shown('HandAttach'), null, "one hand shows");
  await page.screenshot({ path: join(shots, `chest-lesson-${profile}.png`) });
  await player.tap(go.mask);
  await guidanceGone();
  const [weapon] = (await player.status()).layout.weapons;
  assert.equal(weapon.weaponLevel, 1, `the merged piece, one level up, is on the tank: ${JSON.stringify(weapon)}`);
  assert.equal((await player.status()).prefs.weaponSpawnAmount, 2, 'the lesson is stored as learnt with its batch');

  // Back on the road: the chosen ability's button, paid with the energy held.
  const amount = () => page.evaluate(() => {
    for (const el of document.querySelectorAll('[data-name="Amount"]'))
      if (el.getBoundingClientRect().width > 0) return Number(el.textContent);
    return NaN;
  });
  const button = await waitShown('SuperPowerButton', true, 90000);
  const held = await amount();
  await player.tap(button);
  await page.waitForFunction((was) => {
    for (const el of document.querySelectorAll('[data-name="Amount"]'))
      if (el.getBoundingClientRect().width > 0) return Number(el.textContent) < was;
    return false;
  }, held, { timeout: 30000, polling: 100 });
  await page.screenshot({ path: join(shots, `superpower-${profile}.png`) });
  assert.deepEqual(problems, []);
});

// The run so far, saved from the settings as a player would for a bug report, plays again
// natively: the command line's replay ends where the page was, with its kills, coins and result.
test(`${profile}: "Save this run" hands over a file that turretdeck replay plays to the page's own kills, coins and result`, async () => {
  await player.press('SettingsButton');
  await player.frames(2);
  const download = page.waitForEvent('download', { timeout: 60000 });
  await player.press('SaveRun');
  const file = join(shots, `run-${profile}.json`);
  const saved = await download;
  await saved.saveAs(file);
  const { name, tally, chars } = await page.evaluate(() => window.turretdeck.savedRun());
  assert.match(saved.suggestedFilename(), /^turretdeck-run-\d{8}-\d{6}\.json$/);
  assert.equal(saved.suggestedFilename(), name);
  assert.equal(readFileSync(file, 'utf8').length, chars, 'the file is the whole log');
  // This page's run is the list's last; the page keeps it again every half minute, so by now
  // it may be longer than the file.
  const kept = (await page.evaluate(() => window.turretdeck.keptRuns())).at(-1);
  assert.ok(kept.chars >= chars, `and the page keeps it: ${JSON.stringify(kept)} against ${chars} characters saved`);
  await page.screenshot({ path: join(shots, `settings-save-${profile}.png`) });
  await player.press('Close');
  await player.frames(2);

  assert.ok(['playing', 'won', 'lost'].includes(tally.result), `the page has played its first run: ${JSON.stringify(tally)}`);
  assert.ok(tally.kills > 0, `enemies died: ${JSON.stringify(tally)}`);
  const lines = execFileSync(cli, ['replay', file, '--json'], { encoding: 'utf8', timeout: 240000 })
    .trim().split('\n').map((line) => JSON.parse(line));
  const level = lines.filter((l) => l.type === 'level').at(-1);
  assert.ok(level, `the replay played a level: ${JSON.stringify(lines)}`);
  const replayed = { result: level.result, level: level.level, kills: level.kills, coins: level.coins, balance: level.balance };
  const shown = { result: tally.result, level: tally.level, kills: tally.kills, coins: tally.coins, balance: Math.round(tally.balance * 100) / 100 };
  assert.deepEqual(replayed, shown, 'the native replay ends where the page was');
  assert.deepEqual(problems, []);
});

test(`${profile}: a reload keeps the layout and the balance`, async () => {
  const saved = await player.status();
  await page.reload();
  await player.waitForMenu();
  const restored = await player.status();
  assert.deepEqual(restored.layout, saved.layout);
  // The run goes on until the page hides and kills keep paying; the save as it hides keeps
  // them, so the balance can only have grown.
  assert.ok(restored.dataFile.money >= saved.dataFile.money,
    `balance kept: ${saved.dataFile.money} -> ${restored.dataFile.money}`);
  assert.deepEqual(problems, []);
});

test(`${profile}: the merge lesson at the next start: merge on the stand, the merged piece back onto the tank, PLAY`,
  { skip: profile === 'phone' && 'the phone run had it at the first chest' }, async () => {
  const merge = await player.waitForGuidance('Drag to MERGE!');
  assert.equal(merge.mask, null, 'no ring while the merge is shown');
  assert.ok(await player.shown('HandMerge'), "the stand's hand shows the merge");
  const merged = await mergeTankPieceOntoStand();
  assert.ok(await player.dragPieceOntoTank(merged), 'the merged piece goes back onto the tank');
  const play = await player.waitForGuidance(lessons.firstMerges.play);
  ringOn(play.mask, await player.shown('Play'), 'PLAY');
  await player.tap(play.mask);
  await guidanceGone();
  const [weapon] = (await player.status()).layout.weapons;
  assert.equal(weapon.weaponLevel, 1, `the merged piece, one level up, is on the tank: ${JSON.stringify(weapon)}`);
  assert.deepEqual(problems, []);
});

// The phone's run paid for the upgrades at the chest; the desktop's has not earned enough.
test(`${profile}: the menu's lessons: the weapons tab ending on "upgrade weapon", then the tank tab`,
  { skip: profile !== 'phone' && 'the desktop run has not earned the upgrades' }, async () => {
  // The reload above is the third launch: its batch opens the tabs.
  const sequence = lessons.sequences.find((s) => s.start === 'weaponTabUnlocked');
  const open = await player.waitForGuidance(sequence.steps[0].message);
  const tab = await player.shown('WEAPONS');
  assert.ok(inside(open.mask, tab), 'the ring is on the weapons tab');
  await player.tap(open.mask);
  const tabAt = async (title) => {
    const box = await page.locator(`[data-name="BottomMenu"] [data-name="${title}"]`).first().boundingBox();
    return { x: box.x + box.width / 2, y: box.y + box.height / 2 };
  };
  let upgrade = await player.waitForGuidance('upgrade weapon');
  let buy = await player.shown('Upgrade');
  assert.ok(buy && inside(upgrade.mask, buy), "the ring is on the first card's upgrade button");
  // Off to the battle screen: the ring goes with the button; back, and it is on it again.
  await player.tap(await tabAt('BATTLE'));
  await guidanceGone();
  assert.equal(await player.shown('TapMask'), null, 'no ring over the battle screen');
  await player.tap(await tabAt('WEAPONS'));
  upgrade = await player.waitForGuidance('upgrade weapon');
  buy = await player.shown('Upgrade');
  assert.ok(buy && upgrade.mask && inside(upgrade.mask, buy), 'the ring is back on the upgrade button');
  const before = await player.status();
  await page.screenshot({ path: join(shots, `lesson-${profile}.png`) });
  await player.tap(upgrade.mask);
  await page.waitForFunction((money) => window.turretdeck.status().dataFile.money < money, before.dataFile.money,
    { timeout: 30000, polling: 100 });
  const after = await player.status();
  const raised = Object.keys(after.upgrades.weapons).filter((w) => after.upgrades.weapons[w] > before.upgrades.weapons[w]);
  assert.equal(raised.length, 1, `one weapon upgraded: ${JSON.stringify(after.upgrades.weapons)}`);
  assert.ok(after.dataFile.money < before.dataFile.money, `paid for: ${before.dataFile.money} -> ${after.dataFile.money}`);
  // The next lesson takes over: the tank tab, its upgrade, back to battle, ring by ring.
  const tank = lessons.sequences.find((s) => s.start === 'tankTabUnlocked');
  for (const step of tank.steps) {
    const { mask } = await player.waitForGuidance(step.message);
    await player.tap(mask);
  }
  await guidanceGone();
  const bought = await player.status();
  assert.equal(bought.upgrades.currentSubUpgrade + bought.upgrades.tankLevel, 1, `the tank upgrade is bought: ${JSON.stringify(bought.upgrades)}`);
  assert.ok(await player.shown('Play'), 'back on the battle screen');
  assert.deepEqual(problems, []);
});

test(`${profile}: the third start opens the weapon and tank tabs, each with its upgrade screen`, async () => {
  const tab = (title) => page.locator(`[data-name="BottomMenu"] [data-name="${title}"]`).first();
  // The merge lesson's menu, then the third batch: its start reveals the two tabs, fading
  // their covers for a second (a press before the end is ignored).
  await page.screenshot({ path: join(shots, `merge-lesson-${profile}.png`) });
  // Two batches so far, three on the phone, whose run took the first chest's batch as well:
  // either way the next start is at least the third.
  assert.ok((await player.status()).prefs.weaponSpawnAmount >= 2);
  await page.reload();
  await player.waitForMenu();
  // A tab opens once its cover has faded.
  await page.waitForFunction(() => [...document.querySelectorAll('[data-name="BottomMenu"] [data-name="Locked"]')]
    .filter((el) => el.checkVisibility()).length <= 1, null, { timeout: 30000, polling: 100 });
  for (const [title, view] of [['WEAPONS', 'Cards'], ['TANK', 'Upgrade']]) {
    const box = await tab(title).boundingBox();
    await player.tap({ x: box.x + box.width / 2, y: box.y + box.height / 2 });
    await page.locator(`[data-name="${view}"]:visible`).first().waitFor({ timeout: 30000 });
    await player.gameSeconds(1.2);  // the camera's swing to the tank
    await page.screenshot({ path: join(shots, `tab-${title.toLowerCase()}-${profile}.png`) });
    const size = page.viewportSize();
    let faults;
    try {
      await page.setViewportSize({ width: 360, height: 640 });
      await player.frames(3);
      faults = await interfaceFaults(page, `the ${title} tab`);
      await page.screenshot({ path: join(shots, `tab-${title.toLowerCase()}-360-${profile}.png`) });
    } finally {
      await page.setViewportSize(size);
      await player.frames(3);
    }
    assert.deepEqual(faults, [], `the ${title} tab at 360 px wide`);
  }
  const battle = await tab('BATTLE').boundingBox();
  await player.tap({ x: battle.x + battle.width / 2, y: battle.y + battle.height / 2 });
  await page.locator('[data-name="Play"]:visible').waitFor({ timeout: 30000 });
  await player.gameSeconds(1.2);
  assert.deepEqual(problems, []);
});

test(`${profile}: turning the screen re-fits the play area, its interface and its camera`, async () => {
  const size = page.viewportSize();
  const stageBox = async () => page.locator('#stage').boundingBox();
  const inside = (a, b) => a.x >= b.x - 1 && a.y >= b.y - 1 && a.x + a.width <= b.x + b.width + 1 && a.y + a.height <= b.y + b.height + 1;
  try {
    await page.setViewportSize({ width: size.height, height: size.width });
    await player.frames(3);
    const stage = await stageBox();
    // A wide window shows the game centred at the widest phone's proportions, 9 : 16.
    assert.ok(Math.abs(stage.width / stage.height - 9 / 16) < 0.02, `stage ${stage.width} x ${stage.height}`);
    assert.ok(Math.abs(stage.x + stage.width / 2 - size.height / 2) < 2, 'centred');
    const play = await page.locator('[data-name="Play"]').first().boundingBox();
    assert.ok(inside(play, stage), 'PLAY is laid out inside the play area');
    assert.ok((await player.drawn('Hull')).every((p) => p.x >= stage.x && p.x <= stage.x + stage.width), 'the tank is in view');
  } finally {
    await page.setViewportSize(size);
    await player.frames(3);
  }
  assert.ok(inside(await page.locator('[data-name="Play"]').first().boundingBox(), await stageBox()));
  assert.deepEqual(problems, []);
});

test(`${profile}: the vibration switch in the settings is felt when turned on, and the touch is heard`, async () => {
  await player.press('SettingsButton');
  await player.frames(2);
  await page.screenshot({ path: join(shots, `settings-${profile}.png`) });
  const before = await page.evaluate(() => ({ pulses: [...window.__pulses], sounds: window.__sounds }));
  await player.press('Switch');  // off: nothing to feel
  await player.frames(2);
  assert.deepEqual(await page.evaluate(() => window.__pulses), before.pulses);
  await player.press('Switch');  // on again: one firm pulse
  await page.waitForFunction((n) => window.__pulses.length > n, before.pulses.length, { timeout: 30000, polling: 50 });
  await player.frames(2);
  const after = await page.evaluate(() => ({ pulses: [...window.__pulses], sounds: window.__sounds }));
  assert.deepEqual(after.pulses.slice(before.pulses.length), [30]);
  assert.ok(after.sounds > before.sounds, 'the switch is heard');
  await player.press('Close');
  assert.deepEqual(problems, []);
});

// A small phone: every control a thumb can press and a screen reader names, every word
// readable; the settings' switch works from the keyboard.
test(`${profile}: at 360 px wide the menu and the settings are pressable, named and readable`, async () => {
  const size = page.viewportSize();
  try {
    await page.setViewportSize({ width: 360, height: 640 });
    await player.frames(3);
    assert.deepEqual(await interfaceFaults(page, 'the menu'), [], 'the menu');
    for (const [role, name] of [['button', 'PLAY'], ['button', /^REROLL \d/], ['button', 'Settings'], ['tab', 'BATTLE'], ['tab', /^UNITS, soon$/]])
      assert.equal(await page.getByRole(role, { name, exact: true }).count(), 1, `one ${role} named ${name}`);
    await page.screenshot({ path: join(shots, `menu-360-${profile}.png`) });
    await page.getByRole('button', { name: 'Settings', exact: true }).focus();
    await page.keyboard.press('Enter');
    await player.frames(3);
    assert.deepEqual(await interfaceFaults(page, 'the settings'), [], 'the settings');
    await page.screenshot({ path: join(shots, `settings-360-${profile}.png`) });
    for (const [role, name] of [['slider', 'Sound effects'], ['slider', 'Music'], ['switch', 'Vibration'], ['button', 'CLOSE, SETTINGS']])
      assert.equal(await page.getByRole(role, { name, exact: true }).count(), 1, `one ${role} named ${name}`);
    // The game's own setting: Space on the switch turns it on, and the game fades instead of moving.
    const motion = page.getByRole('switch', { name: 'Reduce motion', exact: true });
    assert.equal(await motion.getAttribute('aria-checked'), 'false');
    await motion.focus();
    await page.keyboard.press(' ');
    await player.frames(3);
    assert.equal(await motion.getAttribute('aria-checked'), 'true');
    assert.equal(await page.evaluate(() => document.documentElement.dataset.motion), 'reduced');
    await page.keyboard.press(' ');
    await player.frames(3);
    assert.equal(await motion.getAttribute('aria-checked'), 'false');
    assert.equal(await page.evaluate(() => document.documentElement.dataset.motion), profile === 'phone' ? 'reduced' : 'full');
    // A slider moves with the arrow keys.
    const music = page.getByRole('slider', { name: 'Music', exact: true });
    const was = Number(await music.getAttribute('aria-valuenow'));
    await music.focus();
    await page.keyboard.press('ArrowLeft');
    await player.frames(3);
    assert.ok(Number(await music.getAttribute('aria-valuenow')) < was, 'the music is turned down');
    await page.keyboard.press('End');
    await player.frames(3);
    await page.getByRole('button', { name: 'CLOSE, SETTINGS', exact: true }).focus();
    await page.keyboard.press('Enter');
    await player.frames(3);
    assert.equal(await player.shown('SettingsPanel'), null, 'the settings are closed');
  } finally {
    await page.setViewportSize(size);
    await player.frames(3);
  }
  assert.deepEqual(problems, []);
});

test(`${profile}: a game text with markup characters shows them as written`, async () => {
  // The page's own rich-text code, in the page, with a label as the game would send it.
  const code = readFileSync(join(source, 'web/src/richtext.js'), 'utf8').replace(/^export /gm, '');
  const result = await page.evaluate(`(() => {
    ${code}
    const el = document.createElement('div');
    renderRichText(el, 'Hi <b>bold</b> <img src=x onerror="window.pwned=1"> <color=#FF0000>red</color> <size=50%>s</size> &amp;', 40, 1);
    return { text: el.textContent, tags: [...el.querySelectorAll('*')].map((e) => e.tagName + ':' + e.getAttribute('style')) };
  })()`);
  assert.equal(result.text, 'Hi <b>bold</b> <img src=x onerror="window.pwned=1"> red s &amp;');
  assert.deepEqual(result.tags, ['SPAN:color: rgb(255, 0, 0);', 'SPAN:font-size: 20px;']);
});

test(`${profile}: every sound cue the game names, and a name it does not know yet, is heard`, async () => {
  const audio = JSON.parse(readFileSync(join(source, 'assets/audio.json'), 'utf8'));
  const clips = [...audio.cues.map((c) => [c.clip, c.length]), [audio.music.clip, 2], ['a_clip_added_later', 0.3]];
  const code = readFileSync(join(source, 'web/src/audio.js'), 'utf8').replace(/^export /gm, '');
  const heard = await page.evaluate(`(async () => {
    ${code}
    const out = {};
    for (const [clip, length] of ${JSON.stringify(clips)}) {
      const recipe = recipeFor(clip);
      const ctx = new OfflineAudioContext(1, Math.ceil(length * 22050), 22050);
      recipe.play(ctx, ctx.destination, 0, length);
      const data = (await ctx.startRendering()).getChannelData(0);
      let sum = 0, peak = 0;
      for (const v of data) { sum += v * v; peak = Math.max(peak, Math.abs(v)); }
      out[clip] = { rms: Math.sqrt(sum / data.length), peak, recipe: recipe.play.toString().slice(0, 80) };
    }
    return out;
  })()`);
  for (const [clip] of clips) {
    assert.ok(heard[clip].rms > 0.005, `${clip} is heard (rms ${heard[clip].rms})`);
    assert.ok(heard[clip].peak < 1.5, `${clip} does not clip hard (peak ${heard[clip].peak})`);
  }
  // Each cue has a sound of its own: only the two interface clicks and the two bow shots
  // share a recipe.
  const recipes = audio.cues.map((c) => heard[c.clip].recipe);
  assert.ok(new Set(recipes).size >= recipes.length - 2, 'cues are told apart');
});

test(`${profile}: every sprite the game showed has a drawing of its own`, async () => {
  // By now the menu, the tutorial, a run, the settings and (on the phone) a chest's cards,
  // a superpower and the upgrade screen have been on screen.
  assert.deepEqual(await page.evaluate(() => window.turretdeck.undrawnSprites()), []);
});

test(`${profile}: with the server stopped, a reload still starts the game`, async () => {
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.waitForFunction(() => !!navigator.serviceWorker.controller);
  await web.stopServer();
  await context.setOffline(true);
  await page.reload();
  await player.waitForMenu();
  assert.ok((await player.drawn('Hull')).length > 0, 'the tank is drawn from the kept copy');
  await context.setOffline(false);
});
