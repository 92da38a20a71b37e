// The page's drawing steps down while frames come slowly and back up once they are quick.
//   node --test tests/web/quality.test.mjs
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { FAST_WINDOWS, Quality, SETTLE, WARMUP, WINDOW } from '../../web/src/quality.js';

// Frames of one interval; the drawings the page is told to change to.
const play = (quality, frames, interval) => {
  const changes = [];
  for (let i = 0; i < frames; ++i) {
    const tier = quality.frame(interval);
    if (tier) changes.push(tier);
  }
  return changes;
};
// Slow (under 24 a second), yet a window of them is under a second: windows of WINDOW frames.
const SLOWISH = 0.045;
const started = (ratio) => {
  const q = new Quality(ratio);
  play(q, WARMUP, 1 / 60);
  return q;
};

test('the tiers run from the screen\'s density, at most 2, down to 1 without shadows', () => {
  const cases = [
    [3, [2, 1.5, 1.2, 1, 1], true],
    [2, [2, 1.5, 1.2, 1, 1], true],
    [1, [1, 1], false],
    [0.75, [0.75, 0.75], false],
  ];
  for (const [screen, ratios, dense] of cases) {
    const q = new Quality(screen);
    assert.deepEqual(q.tiers.map((t) => t.ratio), ratios, `screen ${screen}`);
    assert.equal(q.tier.shadows, true);
    assert.equal(q.tiers.at(-1).shadows, false);
    assert.equal(q.tiers.length > 2, dense);
  }
});

test('quick frames and a phone held at 30 a second keep the best drawing', () => {
  for (const interval of [1 / 120, 1 / 60, 1 / 30]) {
    const q = started(2);
    assert.deepEqual(play(q, 600, interval), [], `interval ${interval}`);
    assert.equal(q.index, 0);
  }
});

test('slow frames step down a tier a window, down to the cheapest, and no further', () => {
  const q = started(2);
  const steps = play(q, 20 * (WINDOW + SETTLE), SLOWISH);
  assert.deepEqual(steps.map((t) => [t.ratio, t.shadows]), [[1.5, true], [1.2, true], [1, true], [1, false]]);
  // At a few frames a second a window is a second long, not twenty frames.
  const crawl = started(2);
  assert.equal(play(crawl, 5, 1 / 4).length, 1);
});

test('the first frames, stalls and the frames just after a change are not judged', () => {
  const q = new Quality(2);
  assert.deepEqual(play(q, WARMUP, 1 / 5), [], 'start-up frames');
  assert.deepEqual(play(q, 100, 2), [], 'a hidden page or a long load');
  assert.deepEqual(play(q, 100, NaN), []);
  assert.equal(play(q, WINDOW, SLOWISH).length, 1);
  // The new drawing compiles its shaders: those frames may be slow.
  assert.deepEqual(play(q, SETTLE, 0.3), []);
  assert.deepEqual(play(q, WINDOW, 1 / 60), []);
  assert.equal(q.index, 1);
});

test('a long run of quick frames steps back up, one tier at a time', () => {
  const q = started(2);
  play(q, 2 * (WINDOW + SETTLE), SLOWISH);
  assert.equal(q.index, 2);
  assert.deepEqual(play(q, FAST_WINDOWS * WINDOW - 1, 1 / 60), [], 'not on one quick window');
  assert.equal(play(q, 1, 1 / 60)[0].ratio, 1.5);
  // A slow window among the quick ones starts the count again.
  play(q, SETTLE + (FAST_WINDOWS - 1) * WINDOW, 1 / 60);
  play(q, WINDOW, 1 / 35);
  assert.deepEqual(play(q, (FAST_WINDOWS - 1) * WINDOW, 1 / 60), []);
  assert.equal(play(q, WINDOW, 1 / 60)[0].ratio, 2);
});
