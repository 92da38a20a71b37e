// The web player: loads the game module, runs its frames on requestAnimationFrame, applies
// each frame's snapshot to the 3D world and the interface, and sends the player's pointer
// and the page's lifecycle to the game. No game rule lives here.
import createGame from './game.mjs';
import { applySnapshot, Rec } from './snapshot.js';
import { SoundPlayer } from './audio.js';
import { Quality } from './quality.js';
import { RunKeeper, runFileName } from './runs.js';
import { undrawnSprites } from './sprites.js';
import { UiView } from './ui.js';
import { WorldView } from './world.js';

// The interface is laid out for a screen this many engine pixels wide; the engine's screen
// keeps the play area's proportions at that width.
const ENGINE_WIDTH = 1080;
// A tall phone's proportions: the module's screen before the page is measured.
const PHONE_ASPECT = 9 / 19.5;
// The widest play area: a 9 : 16 phone, or a phone's browser with its bars shown, uses the
// whole window; a wider window (a desktop, a phone on its side) shows it centred.
const WIDEST_ASPECT = 9 / 16;
const MAX_FRAME = 0.1;

const stage = document.getElementById('stage');
const canvas = document.getElementById('world');
const screenLayer = document.getElementById('ui');
const worldLayer = document.getElementById('world-ui');
const failure = document.getElementById('failure');
let splash = document.getElementById('splash');

function fail(message) {
  splash?.querySelector('small')?.remove();  // not loading any more
  failure.textContent = message;
  failure.hidden = false;
}

// --- one tab owns the storage ---------------------------------------------------------------
// Two tabs playing at once would each save their own state over the other's (a purchase made
// in one, undone when the other closes). The tab that holds this lock is the only one that
// plays and saves; a second tab says so and offers to take over, and a tab whose lock was
// taken stops and never writes again.
const STORAGE_LOCK = 'turretdeck.storage';
const elsewhere = document.getElementById('elsewhere');

// Shows the notice and resolves when the player presses its button.
function askToPlayHere(message) {
  splash?.remove();
  splash = null;
  elsewhere.querySelector('p').textContent = message;
  elsewhere.hidden = false;
  const button = elsewhere.querySelector('button');
  button.focus();
  return new Promise((resolve) => {
    button.addEventListener('click', () => {
      elsewhere.hidden = true;
      resolve();
    }, { once: true });
  });
}

// Resolves once this tab holds the lock (at once, or after the player chose to play here);
// `onLost` runs if another tab takes it later. Without the Web Locks API (old browsers) the
// tab plays as before.
async function ownStorage(onLost) {
  if (!navigator.locks?.request) return;
  const request = (options) => new Promise((resolve) => {
    navigator.locks.request(STORAGE_LOCK, options, (lock) => {
      resolve(!!lock);
      // Held for the page's life: the promise never settles.
      return lock ? new Promise(() => {}) : undefined;
    }).catch(() => onLost());  // taken by another tab
  });
  if (await request({ ifAvailable: true })) return;
  await askToPlayHere('Turret Deck is already open in another tab. Only one tab plays at a time, so that neither undoes what the other saved.');
  await request({ steal: true });
}

async function boot() {
  const bench = new URLSearchParams(location.search).get('bench') === 'crowd';
  let lost = false;
  let module = null;
  const loseStorage = () => {
    if (lost) return;
    lost = true;
    module?._td_storage_lost();
    askToPlayHere('Turret Deck was opened in another tab, which plays and saves now. This tab has stopped.')
      .then(() => location.reload());
  };
  // The benchmark's fight stores nothing.
  if (!bench) await ownStorage(loseStorage);
  module = await createGame();
  if (lost) return;
  const world = new WorldView(canvas);
  const ui = new UiView(screenLayer, worldLayer);
  const sound = new SoundPlayer();
  const quality = new Quality(window.devicePixelRatio || 1);
  world.setDrawing(quality.tier);
  const nodes = new Map();
  let engineWidth = ENGINE_WIDTH;
  let engineHeight = Math.round(ENGINE_WIDTH / PHONE_ASPECT);

  // --- layout ---------------------------------------------------------------------------
  function fit() {
    const vw = window.innerWidth;
    const vh = window.innerHeight;
    let w = vw, h = vh;
    if (vw / vh > WIDEST_ASPECT) w = Math.round(vh * WIDEST_ASPECT);
    stage.style.width = `${w}px`;
    stage.style.height = `${h}px`;
    engineWidth = ENGINE_WIDTH;
    engineHeight = Math.max(1, Math.round(ENGINE_WIDTH * h / w));
    const scale = w / engineWidth;
    screenLayer.style.width = `${engineWidth}px`;
    screenLayer.style.height = `${engineHeight}px`;
    screenLayer.style.transform = `scale(${scale})`;
    ui.setLayerScale(scale);
    ui.screenHeight = engineHeight;
    world.resize(w, h);
    return { w, h };
  }
  let size = fit();

  // "?bench=crowd" runs the web benchmark's fight instead of the game.
  const started = bench
    ? module._td_start_crowd(engineWidth, engineHeight)
    : module._td_start(engineWidth, engineHeight, 96 * (window.devicePixelRatio || 1), (Math.random() * 4294967296) >>> 0);
  if (started !== 0) {
    fail(`The game could not start: ${module.UTF8ToString(module._td_error())}`);
    return;
  }
  window.addEventListener('resize', () => {
    size = fit();
    module._td_resize(engineWidth, engineHeight);
    for (const node of nodes.values()) if (node.el && !node.attachedTo) ui.dirtyLayout.add(node);
  });

  // --- snapshot → views -------------------------------------------------------------------
  const nodeOf = (id) => {
    let node = nodes.get(id);
    if (!node) {
      node = { id, parent: 0, name: null, active: true, layer: 0, transform: null };
      nodes.set(id, node);
    }
    return node;
  };
  const view = {
    object(id, parent, active, name) {
      const node = nodeOf(id);
      const moved = node.parent !== parent;
      node.parent = parent;
      if (name !== null) node.name = name;
      node.active = active;
      world.object(node, nodes);
      if (moved) ui.reparented(node, nodes);
      ui.applyActive(node);
    },
    transform(id, parent, t) {
      const node = nodeOf(id);
      if (!node.transform) node.transform = { p: [0, 0, 0], q: [0, 0, 0, 1], s: [1, 1, 1] };
      const { p, q, s } = node.transform;
      p[0] = t[0]; p[1] = t[1]; p[2] = t[2];
      q[0] = t[3]; q[1] = t[4]; q[2] = t[5]; q[3] = t[6];
      s[0] = t[7]; s[1] = t[8]; s[2] = t[9];
      if (!node.group) world.object(node, nodes);
      if (node.parent !== parent) {
        node.parent = parent;
        world.parentTo(node, nodes);
        ui.reparented(node, nodes);
      }
      world.transform(node);
      ui.transformChanged(node);
    },
    rect(id, sibling, w, h, px, py) { ui.rect(nodeOf(id), nodes, sibling, w, h, px, py); },
    canvas(id, c) { ui.canvas(nodeOf(id), nodes, c); },
    canvasGroup(id, g) { ui.canvasGroup(nodeOf(id), nodes, g); },
    image(id, i) { ui.image(nodeOf(id), nodes, i); },
    text(id, t) { ui.text(nodeOf(id), nodes, t); },
    button(id, b) { ui.button(nodeOf(id), nodes, b); },
    slider(id, s) { ui.slider(nodeOf(id), nodes, s); },
    renderer(id, r) { world.renderer3d(nodeOf(id), r); },
    sprite(id, s) { world.sprite(nodeOf(id), s); },
    outline(id, o) { world.outline(nodeOf(id), o); },
    particles(id, p) {
      const node = nodeOf(id);
      // Interface particles (a tab's sparks) are drawn by the interface, not in the 3D world.
      if (node.el) ui.particles(node, nodes, p);
      else world.particles(node, p);
    },
    sound(id, s) { sound.apply(id, s); },
    removed(id, kind) {
      const node = nodes.get(id);
      if (!node) return;
      world.removed(node, kind);
      ui.removed(node, kind);
      if (kind === Rec.Sound) sound.stop(id);
    },
    destroyed(id) {
      const node = nodes.get(id);
      if (!node) return;
      sound.stop(id);
      world.destroyed(node);
      ui.destroyed(node, nodes);
      nodes.delete(id);
    },
  };

  // --- input ------------------------------------------------------------------------------
  // Pointer Events cover touch, pen and mouse; positions go to the engine in its pixels,
  // origin bottom-left. The engine decides what the press hits, interface first.
  const down = new Set();
  const toEngine = (e) => {
    const r = stage.getBoundingClientRect();
    return [(e.clientX - r.left) * engineWidth / r.width, engineHeight - (e.clientY - r.top) * engineHeight / r.height];
  };
  stage.addEventListener('pointerdown', (e) => {
    sound.unlock();
    e.preventDefault();
    stage.setPointerCapture?.(e.pointerId);
    down.add(e.pointerId);
    const [x, y] = toEngine(e);
    module._td_pointer(0, e.pointerId, x, y);
  });
  stage.addEventListener('pointermove', (e) => {
    if (!down.has(e.pointerId)) return;
    e.preventDefault();
    const [x, y] = toEngine(e);
    module._td_pointer(1, e.pointerId, x, y);
  });
  const release = (e) => {
    if (!down.delete(e.pointerId)) return;
    const [x, y] = toEngine(e);
    module._td_pointer(2, e.pointerId, x, y);
  };
  stage.addEventListener('pointerup', release);
  stage.addEventListener('pointercancel', release);
  stage.addEventListener('contextmenu', (e) => e.preventDefault());

  // --- the run's input log ------------------------------------------------------------------
  // Kept in storage now and then and as the page goes, so the last few runs outlive the page;
  // "Save this run" in the settings hands the player this one as a file.
  let keeper = null;
  try {
    keeper = bench ? null : new RunKeeper(window.localStorage);
  } catch {
    keeper = null;  // no storage: the run can still be saved as a file
  }
  const runLog = () => module.UTF8ToString(module._td_run_log());
  const keepRun = () => {
    const text = runLog();
    if (keeper && text) keeper.keep(text);
    return text;
  };
  const saveRun = () => {
    const tally = JSON.parse(module.UTF8ToString(module._td_run_tally()));
    const text = keepRun();
    if (!text) return;
    const name = runFileName(keeper?.current.startedAt ?? Date.now());
    saved = { name, tally, chars: text.length };
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([text], { type: 'application/json' }));
    link.download = name;
    document.body.append(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 60000);
  };
  let saved = null;
  const KEEP_EVERY = 1800;  // frames: half a minute at 60 a second

  // The keyboard: Tab moves between the controls (the browser's focus), Enter and Space press
  // the focused one where a finger would, the arrow keys move a slider. A key press is a
  // press and release at the control's middle, so the game treats it as it treats a tap (an
  // overlay over the control takes it, as it would take the tap).
  const KEY_POINTER = 1000;
  let keyRelease = null;
  const centreOf = (el, t = 0.5) => {
    const r = el.getBoundingClientRect();
    return toEngine({ clientX: r.left + r.width * t, clientY: r.top + r.height / 2 });
  };
  document.addEventListener('keydown', (e) => {
    const el = e.target instanceof Element ? e.target.closest('.control') : null;
    if (!el || e.altKey || e.ctrlKey || e.metaKey) return;
    let at = null;
    if (e.key === 'Enter' || e.key === ' ') {
      if (el.getAttribute('role') === 'slider') return;
      at = centreOf(el);
    } else if (el.getAttribute('role') === 'slider' && ['ArrowLeft', 'ArrowRight', 'ArrowDown', 'ArrowUp', 'Home', 'End'].includes(e.key)) {
      const now = Number(el.getAttribute('aria-valuenow')) / 100;
      const step = e.key === 'ArrowLeft' || e.key === 'ArrowDown' ? -0.1 : 0.1;
      const to = e.key === 'Home' ? 0 : e.key === 'End' ? 1 : Math.min(1, Math.max(0, now + step));
      at = centreOf(el, to);
    } else {
      return;
    }
    e.preventDefault();
    if (e.repeat && (e.key === 'Enter' || e.key === ' ')) return;
    sound.unlock();
    if (keyRelease) module._td_pointer(2, KEY_POINTER, keyRelease[0], keyRelease[1]);
    module._td_pointer(0, KEY_POINTER, at[0], at[1]);
    // Released after the game has stepped a frame with the press.
    keyRelease = at;
  });

  // The balance and the level, said politely when they change (at most every few seconds for
  // the balance, which changes with every kill).
  const live = document.getElementById('live');
  const said = { Balance: '', LevelText: '' };
  let sayTimer = 0;
  ui.announce = (what, text) => {
    said[what] = what === 'Balance' ? `Coins ${text}` : text;
    if (what === 'LevelText') live.textContent = [said.LevelText, said.Balance].filter(Boolean).join('. ');
    else if (!sayTimer) sayTimer = setTimeout(() => {
      sayTimer = 0;
      live.textContent = said.Balance;
    }, 2500);
  };

  // Less motion: the device's setting, passed on to the game (the game's own setting is in
  // its settings panel); the page follows whichever the game reports in force.
  const motionQuery = window.matchMedia?.('(prefers-reduced-motion: reduce)');
  const tellMotion = () => module._td_notice(3, motionQuery?.matches ? 1 : 0);
  tellMotion();
  motionQuery?.addEventListener?.('change', tellMotion);

  // --- lifecycle ----------------------------------------------------------------------------
  // Hidden or left is the last moment a page is sure to run: the game saves on these notices.
  let paused = false;
  const setPaused = (p) => {
    if (p === paused || lost) return;
    paused = p;
    module._td_notice(1, p ? 0 : 1);
    module._td_notice(0, p ? 1 : 0);
    sound.suspend(p);
    if (!p) last = performance.now();
  };
  document.addEventListener('visibilitychange', () => setPaused(document.visibilityState === 'hidden'));
  window.addEventListener('pagehide', () => {
    if (lost) return;
    setPaused(true);
    module._td_notice(2, 0);
    keepRun();
  });
  window.addEventListener('pageshow', (e) => { if (e.persisted) setPaused(false); });

  // --- frames -------------------------------------------------------------------------------
  // played: the game seconds handed to the game so far (tests wait on it, not on the clock).
  const timing = { frames: 0, played: 0, tickMs: 0, applyMs: 0, worst: 0, samples: [] };
  let last = performance.now();
  function frame(now) {
    if (lost) return;  // another tab plays now
    requestAnimationFrame(frame);
    if (paused) return;
    const interval = (now - last) / 1000;
    // The benchmark measures 1/60 s frames: headless Chromium draws a few frames a second,
    // and a capped wall-clock step would make each measured frame several physics steps.
    const dt = bench ? 1 / 60 : Math.min(MAX_FRAME, Math.max(0, interval));
    last = now;
    const drawing = quality.frame(interval);
    if (drawing) world.setDrawing(drawing);
    const t0 = performance.now();
    const length = module._td_frame(dt);
    timing.played += dt;
    if (module._td_take_run_save_request()) saveRun();
    else if (!bench && timing.frames % KEEP_EVERY === KEEP_EVERY - 1) keepRun();
    if (keyRelease) {
      module._td_pointer(2, KEY_POINTER, keyRelease[0], keyRelease[1]);
      keyRelease = null;
    }
    const motion = module._td_motion_reduced() ? 'reduced' : 'full';
    if (document.documentElement.dataset.motion !== motion) document.documentElement.dataset.motion = motion;
    const t1 = performance.now();
    if (length > 0) {
      const ptr = module._td_snapshot();
      // The module's memory may have grown during the frame: take the view afresh.
      timing.records = applySnapshot(module.HEAPU8.subarray(ptr, ptr + length), view).count;
      timing.bytes = length;
    }
    const ta = performance.now();
    ui.finish(nodes);
    // The game's first interface (the menu) takes over from the page's title.
    if (splash && (bench || screenLayer.childElementCount > 0)) {
      splash.remove();
      splash = null;
    }
    const tb = performance.now();
    const cam = module._td_camera();
    if (cam) world.setCamera(new Float32Array(module.HEAPU8.buffer, cam, 10));
    ui.placeWorldCanvases((node) => world.project(node));
    const t2 = performance.now();
    timing.decodeMs = (timing.decodeMs ?? 0) + ta - t1;
    timing.layoutMs = (timing.layoutMs ?? 0) + tb - ta;
    timing.canvasMs = (timing.canvasMs ?? 0) + t2 - tb;
    world.render(dt);
    timing.renderMs = (timing.renderMs ?? 0) + performance.now() - t2;
    timing.calls = world.renderer.info.render.calls;
    timing.frames++;
    timing.tickMs += t1 - t0;
    timing.applyMs += t2 - t1;
    timing.worst = Math.max(timing.worst, t2 - t0);
    if (timing.samples.length < 2000) timing.samples.push(t2 - t0);
    if (timing.frames === 1) timing.firstFrameAt = performance.now();
    if (timing.frames === 2) document.body.dataset.ready = 'true';
  }
  requestAnimationFrame((now) => {
    last = now;
    frame(now);
  });

  // A read-out for tests and benchmarks; the tests still play through the pointer alone.
  window.turretdeck = {
    status: () => JSON.parse(module.UTF8ToString(module._td_status())),
    // The last run saved from the settings ({ name, tally, chars }), and the runs kept.
    savedRun: () => saved,
    keptRuns: () => keeper?.list() ?? [],
    keptRun: (key) => keeper?.get(key) ?? null,
    timing,
    resetTiming() { Object.assign(timing, { frames: 0, tickMs: 0, applyMs: 0, worst: 0, samples: [], decodeMs: 0, layoutMs: 0, canvasMs: 0, firstFrameAt: timing.firstFrameAt }); },
    // The drawn world objects whose name starts with `prefix`: where they are on the page
    // (CSS pixels) and in the world (engine coordinates), with their ids and their parents'.
    drawn(prefix) {
      const found = [];
      const r = stage.getBoundingClientRect();
      for (const node of nodes.values()) {
        if (!node.name || !node.name.startsWith(prefix) || !node.group || node.el) continue;
        let visible = node.group.visible;
        node.group.traverseAncestors((a) => { if (!a.visible) visible = false; });
        if (!visible) continue;
        const at = world.project(node);
        const p = node.group.getWorldPosition(node.group.position.clone());
        // A thing shrunk to nothing (a chest's piece before it appears) is not drawn.
        if (at && at.scale > 1e-6) found.push({ name: node.name, id: node.id, parent: node.parent, x: r.left + at.x, y: r.top + at.y, world: [p.x, p.y, -p.z] });
      }
      return found;
    },
    // The rectangle of the page (CSS pixels) that the shown meshes of the objects whose name
    // starts with `prefix` cover, with everything under them; null when none is drawn.
    box(prefix) {
      const r = stage.getBoundingClientRect();
      const groups = [];
      for (const node of nodes.values())
        if (node.name?.startsWith(prefix) && node.group && !node.el) groups.push(node.group);
      const b = world.screenBox(groups);
      return b && { left: r.left + b.left, top: r.top + b.top, right: r.left + b.right, bottom: r.top + b.bottom };
    },
    // The colour drawn at a point of the page (CSS pixels), as [r, g, b] from 0 to 255.
    pixelAt(x, y) {
      const r = stage.getBoundingClientRect();
      world.render(0);
      const gl = world.renderer.getContext();
      const ratio = world.renderer.getPixelRatio();
      const px = new Uint8Array(4);
      gl.readPixels(Math.round((x - r.left) * ratio), Math.round((r.bottom - y) * ratio), 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, px);
      return [px[0], px[1], px[2]];
    },
    // What is drawn under a point of the page, nearest first.
    objectsAt(x, y) {
      const r = stage.getBoundingClientRect();
      return world.pick(x - r.left, y - r.top);
    },
    // Particle emitters with live particles, by object name.
    emitters: () => [...world.particleSystems].filter((e) => e.points?.visible).map((e) => e.node.name),
    objectCount: () => nodes.size,
    // How the world is drawn now: its pixel density and whether the sun casts shadows.
    drawing: () => ({ ...quality.tier }),
    // Sprite names the game asked for that the page has no drawing of (shown as a badge).
    undrawnSprites,
  };
}

if ('serviceWorker' in navigator && location.protocol !== 'file:') {
  navigator.serviceWorker.register('./sw.js').catch((e) => console.warn(`offline copy unavailable: ${e}`));
}

boot().catch((e) => {
  console.error(e);
  fail(`The game could not start: ${e && e.message || e}`);
});
