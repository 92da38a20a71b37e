// The page keeps the last few runs' input logs beside the game's files, never in their way.
//   node --test tests/web/runs.test.mjs
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { INDEX_KEY, RunKeeper, runFileName } from '../../web/src/runs.js';

// A storage like the browser's, full past `quota` characters of keys and values.
class Storage {
  constructor(quota = Infinity) { this.items = new Map(); this.quota = quota; }
  getItem(key) { return this.items.has(key) ? this.items.get(key) : null; }
  setItem(key, value) {
    let used = 0;
    for (const [k, v] of this.items) if (k !== key) used += k.length + v.length;
    if (used + key.length + value.length > this.quota) throw new Error('QuotaExceededError');
    this.items.set(key, String(value));
  }
  removeItem(key) { this.items.delete(key); }
}

const pages = (storage, starts, options) => starts.map((t) => {
  const keeper = new RunKeeper(storage, { ...options, now: () => t });
  keeper.keep(`log of ${t}`);
  return keeper;
});

test('the last three runs are kept, oldest first, and each reads back', () => {
  const storage = new Storage();
  const keepers = pages(storage, [1, 2, 3, 4, 5]);
  const runs = keepers.at(-1).list();
  assert.deepEqual(runs.map((r) => r.startedAt), [3, 4, 5]);
  assert.deepEqual(runs.map((r) => keepers.at(-1).get(r.key)), ['log of 3', 'log of 4', 'log of 5']);
  assert.equal(storage.getItem('turretdeck.run.1'), null, 'the oldest logs are removed');
  assert.equal(storage.getItem('turretdeck.run.2'), null);
});

test('a log past the budget makes room by dropping older logs, and one larger than it is not kept', () => {
  const storage = new Storage();
  pages(storage, [1, 2], { budget: 30 });
  const keeper = new RunKeeper(storage, { budget: 30, now: () => 3 });
  assert.equal(keeper.keep('x'.repeat(25)), true);
  assert.deepEqual(keeper.list().map((r) => r.startedAt), [3], 'both older logs made room');
  assert.equal(keeper.keep('x'.repeat(31)), false);
  assert.equal(storage.getItem('turretdeck.run.3'), null, 'an oversized log leaves nothing half kept');
});

test('a full storage drops the older logs first, then gives up on this one, and the game\'s files stay', () => {
  const storage = new Storage(200);
  storage.setItem('turretdeck.file.prefs.json', 'p'.repeat(60));
  pages(storage, [1, 2]);
  const keeper = new RunKeeper(storage, { now: () => 3 });
  assert.equal(keeper.keep('y'.repeat(80)), true);
  assert.equal(storage.getItem('turretdeck.run.1'), null, 'an older log made room');
  assert.equal(keeper.keep('y'.repeat(150)), false);
  assert.equal(storage.getItem('turretdeck.file.prefs.json'), 'p'.repeat(60));
  assert.equal(storage.getItem('turretdeck.run.3'), null);
});

test('an index that is not ours is started afresh, and a run file name says when it started', () => {
  for (const junk of ['{', '{"a":1}', '[{"key":"elsewhere","startedAt":1,"chars":1}]', '[null, 5]']) {
    const storage = new Storage();
    storage.setItem(INDEX_KEY, junk);
    const keeper = new RunKeeper(storage, { now: () => 7 });
    assert.deepEqual(keeper.list().map((r) => r.startedAt), [7], junk);
  }
  assert.match(runFileName(Date.UTC(2027, 0, 3, 18, 45, 12)), /^turretdeck-run-2027010[34]-\d{6}\.json$/);
});
