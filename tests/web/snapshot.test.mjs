// The page's snapshot decoder reads what the engine wrote: tests/web/SnapshotScene.cpp builds
// a scene with every kind of record, and prints its snapshots with what it built; each is
// decoded here with web/src/snapshot.js and compared record by record.
//   TD_SNAPSHOT_SCENE=build/dev/snapshot_scene node --test tests/web/snapshot.test.mjs
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { test } from 'node:test';
import { applySnapshot, Rec } from '../../web/src/snapshot.js';

const program = process.env.TD_SNAPSHOT_SCENE;

// Records as the view is handed them, in the shape the scene program writes.
function decode(bytes) {
  const records = [];
  const add = (kind, id, fields) => records.push({ kind, id, ...fields });
  const view = {
    object: (id, parent, active, name, layer) => add('object', id, { parent, active, name, layer }),
    transform: (id, parent, placement) => add('transform', id, { parent, placement: Array.from(placement) }),
    rect: (id, sibling, width, height, pivotX, pivotY) => add('rect', id, { sibling, width, height, pivotX, pivotY }),
    canvas: (id, o) => add('canvas', id, o),
    canvasGroup: (id, o) => add('canvasGroup', id, o),
    image: (id, { kind: type, ...o }) => add('image', id, { ...o, type }),
    text: (id, o) => add('text', id, o),
    button: (id, o) => add('button', id, o),
    slider: (id, o) => add('slider', id, o),
    renderer: (id, o) => add('renderer', id, o),
    sprite: (id, o) => add('sprite', id, o),
    outline: (id, o) => add('outline', id, o),
    particles: (id, o) => add('particles', id, o),
    sound: (id, o) => add('sound', id, o),
    removed: (id, removedKind) => add('removed', id, { removedKind }),
    destroyed: (id) => add('destroyed', id, {}),
  };
  const header = applySnapshot(bytes, view);
  return { header, records };
}

// Floats as the snapshot carries them (single precision); ids stay exact.
function single(value, key) {
  if (typeof value === 'number') return key === 'id' || key === 'parent' ? value : Math.fround(value);
  if (Array.isArray(value)) return value.map((v) => single(v));
  if (value && typeof value === 'object')
    return Object.fromEntries(Object.keys(value).sort().map((k) => [k, single(value[k], k)]));
  return value;
}

const byKindAndId = (a, b) => (a.kind === b.kind ? a.id - b.id : a.kind < b.kind ? -1 : 1);
const sorted = (records) => records.map((r) => single(r)).sort(byKindAndId);

test('every record the engine writes decodes to what the scene holds', () => {
  assert.ok(program, 'TD_SNAPSHOT_SCENE names the scene program (CTest sets it: ctest -R web_units)');
  const { frames } = JSON.parse(execFileSync(program, { encoding: 'utf8' }));
  assert.equal(frames.length, 2);
  const kinds = new Set();
  for (const [i, frame] of frames.entries()) {
    const bytes = Uint8Array.from(Buffer.from(frame.hex, 'hex'));
    const { header, records } = decode(bytes);
    assert.deepEqual(header, { frame: frame.frame, time: Math.fround(frame.time), count: frame.count }, `frame ${i} header`);
    assert.deepEqual(sorted(records), sorted(frame.records), `frame ${i} records`);
    for (const r of records) kinds.add(r.kind);
  }
  // Every kind but the animator's, which the page reads past without drawing (the counts above
  // include it, and a misread body would throw or shift every record after it).
  const drawn = Object.keys(Rec).filter((k) => k !== 'Animator').map((k) => k[0].toLowerCase() + k.slice(1));
  assert.deepEqual([...kinds].sort(), drawn.sort());
});
