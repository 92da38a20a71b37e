// Sounds by clip name, synthesised with the Web Audio API. The game says which clip starts or
// stops, at what volume, looping or muted; this file only knows how each name sounds. A clip
// is rendered once into a buffer (for the length the game gives it) and played from there.
// The recipe is the first entry of RECIPES whose word is in the clip's name; a name
// with none of them still gets a short sound of its own, pitched from the name itself.
// Browsers keep audio suspended until the first touch: sounds asked for before it are
// dropped, except a looping one (the music), which starts on that touch.

const SAMPLE_RATE = 44100;

function envelope(g, param, t, attack, dur, peak) {
  param.setValueAtTime(0.0001, t);
  param.exponentialRampToValueAtTime(peak, t + Math.max(0.002, attack));
  param.exponentialRampToValueAtTime(0.0001, t + Math.max(attack + 0.01, dur));
}

function tone(ctx, out, t, { type = 'sine', f0 = 440, f1 = f0, dur = 0.2, gain = 0.3, attack = 0.005 }) {
  const o = ctx.createOscillator();
  const g = ctx.createGain();
  o.type = type;
  o.frequency.setValueAtTime(f0, t);
  if (f1 !== f0) o.frequency.exponentialRampToValueAtTime(Math.max(1, f1), t + dur);
  envelope(g, g.gain, t, attack, dur, gain);
  o.connect(g).connect(out);
  o.start(t);
  o.stop(t + dur + 0.05);
}

let noiseBuffer = null;
function noise(ctx, out, t, { dur = 0.2, gain = 0.3, type = 'lowpass', f0 = 2000, f1 = f0, q = 1, attack = 0.003 }) {
  if (!noiseBuffer || noiseBuffer.sampleRate !== ctx.sampleRate) {
    noiseBuffer = ctx.createBuffer(1, ctx.sampleRate, ctx.sampleRate);
    const d = noiseBuffer.getChannelData(0);
    let seed = 12345;
    for (let i = 0; i < d.length; ++i) {
      seed = (seed * 1103515245 + 12345) >>> 0;
      d[i] = (seed / 4294967296) * 2 - 1;
    }
  }
  const src = ctx.createBufferSource();
  src.buffer = noiseBuffer;
  src.loop = true;
  const filter = ctx.createBiquadFilter();
  filter.type = type;
  filter.Q.value = q;
  filter.frequency.setValueAtTime(f0, t);
  if (f1 !== f0) filter.frequency.exponentialRampToValueAtTime(Math.max(20, f1), t + dur);
  const g = ctx.createGain();
  envelope(g, g.gain, t, attack, dur, gain);
  src.connect(filter).connect(g).connect(out);
  src.start(t);
  src.stop(t + dur + 0.05);
}

const notes = (ctx, out, t, freqs, step, opts) =>
  freqs.forEach((f, i) => tone(ctx, out, t + i * step, { f0: f, ...opts }));

// A calm loop: a four-chord progression with bass and an arpeggio, fitted to `len` seconds.
function music(ctx, out, t, len) {
  const chords = [[220, 261.6, 329.6], [174.6, 220, 261.6], [196, 246.9, 293.7], [164.8, 207.7, 246.9]];
  const bar = len / chords.length;
  chords.forEach((chord, k) => {
    const at = t + k * bar;
    tone(ctx, out, at, { type: 'triangle', f0: chord[0] / 2, dur: bar * 0.95, gain: 0.12, attack: 0.05 });
    const steps = 8;
    for (let s = 0; s < steps; ++s)
      tone(ctx, out, at + s * bar / steps, { type: 'sine', f0: chord[s % 3] * 2, dur: bar / steps * 0.9, gain: 0.05 });
  });
}

// [word in the clip name, default length in seconds, recipe(ctx, out, t, length)]
const RECIPES = [
  ['music', 8, (c, o, t, len) => music(c, o, t, len)],
  ['loop', 8, (c, o, t, len) => music(c, o, t, len)],
  ['merge', 0.45, (c, o, t) => {
    notes(c, o, t, [523.3, 784, 1046.5], 0.07, { type: 'triangle', dur: 0.25, gain: 0.25 });
    noise(c, o, t + 0.05, { dur: 0.3, gain: 0.05, type: 'highpass', f0: 6000 });
  }],
  ['attach', 0.18, (c, o, t) => {
    tone(c, o, t, { type: 'square', f0: 220, f1: 110, dur: 0.09, gain: 0.18 });
    noise(c, o, t, { dur: 0.05, gain: 0.15, type: 'bandpass', f0: 3000, q: 2 });
  }],
  ['nuke', 2.5, (c, o, t, len) => {
    noise(c, o, t, { dur: len, gain: 0.6, f0: 1200, f1: 60, attack: 0.02 });
    tone(c, o, t, { f0: 80, f1: 25, dur: len, gain: 0.5 });
  }],
  ['airstrike', 1.4, airStrike], ['air_strike', 1.4, airStrike], ['air strike', 1.4, airStrike],
  ['bulletrain', 1, bulletRain], ['bullet_rain', 1, bulletRain], ['bullet rain', 1, bulletRain],
  ['fireball', 1, (c, o, t, len) => {
    noise(c, o, t, { dur: len, gain: 0.4, type: 'bandpass', f0: 300, f1: 900, q: 0.7, attack: 0.08 });
    tone(c, o, t, { type: 'sawtooth', f0: 90, f1: 60, dur: len, gain: 0.1 });
  }],
  ['backup', 1, squad], ['squad', 1, squad],
  ['boost', 0.8, (c, o, t, len) => {
    tone(c, o, t, { type: 'sawtooth', f0: 200, f1: 1200, dur: len, gain: 0.12 });
    tone(c, o, t, { type: 'square', f0: 300, f1: 1800, dur: len, gain: 0.06 });
  }],
  ['cannon', 0.5, (c, o, t, len) => {
    noise(c, o, t, { dur: len, gain: 0.45, f0: 900, f1: 80 });
    tone(c, o, t, { f0: 110, f1: 40, dur: len * 0.8, gain: 0.4 });
  }],
  ['rocket', 0.6, (c, o, t, len) => noise(c, o, t, { dur: len, gain: 0.3, type: 'bandpass', f0: 400, f1: 2400, q: 1.5, attack: 0.04 })],
  ['rail', 0.4, (c, o, t, len) => tone(c, o, t, { type: 'sawtooth', f0: 2400, f1: 200, dur: len, gain: 0.15 })],
  ['flame', 0.5, (c, o, t, len) => noise(c, o, t, { dur: len, gain: 0.3, type: 'bandpass', f0: 700, q: 0.6, attack: 0.03 })],
  ['arrow', 0.25, twang], ['catapult', 0.3, twang],
  ['enemy', 0.15, (c, o, t, len) => tone(c, o, t, { type: 'square', f0: 500, f1: 140, dur: len, gain: 0.07 })],
  ['shot', 0.18, pew], ['shoot', 0.18, pew], ['fire', 0.18, pew], ['gun', 0.18, pew],
  ['tank_hit', 0.2, (c, o, t, len) => {
    noise(c, o, t, { dur: len, gain: 0.4, f0: 900, f1: 120 });
    tone(c, o, t, { type: 'triangle', f0: 120, f1: 50, dur: len, gain: 0.35 });
  }],
  ['hit', 0.15, (c, o, t, len) => {
    noise(c, o, t, { dur: len, gain: 0.35, f0: 1800, f1: 300 });
    tone(c, o, t, { type: 'square', f0: 160, f1: 80, dur: len * 0.6, gain: 0.1 });
  }],
  ['destroy', 0.8, (c, o, t, len) => {
    noise(c, o, t, { dur: len, gain: 0.5, f0: 2000, f1: 80 });
    notes(c, o, t + 0.1, [200, 150, 100], 0.12, { type: 'square', dur: 0.15, gain: 0.08 });
  }],
  ['explo', 0.8, (c, o, t, len) => noise(c, o, t, { dur: len, gain: 0.5, f0: 1500, f1: 60 })],
  ['coin', 0.3, (c, o, t) => notes(c, o, t, [987.8, 1318.5], 0.07, { type: 'square', dur: 0.16, gain: 0.1 })],
  ['money', 0.3, (c, o, t) => notes(c, o, t, [987.8, 1318.5], 0.07, { type: 'square', dur: 0.16, gain: 0.1 })],
  ['upgrade', 0.6, (c, o, t) => notes(c, o, t, [523.3, 659.3, 784, 1046.5], 0.09, { type: 'triangle', dur: 0.22, gain: 0.22 })],
  ['chest', 0.9, (c, o, t) => {
    tone(c, o, t, { f0: 140, f1: 70, dur: 0.2, gain: 0.3 });
    notes(c, o, t + 0.15, [784, 987.8, 1174.7, 1568], 0.08, { type: 'sine', dur: 0.3, gain: 0.15 });
  }],
  ['wave', 0.8, (c, o, t) => notes(c, o, t, [587.3, 740, 880], 0.1, { type: 'triangle', dur: 0.3, gain: 0.2 })],
  ['tick', 0.12, (c, o, t) => tone(c, o, t, { type: 'sine', f0: 1800, f1: 1400, dur: 0.04, gain: 0.15 })],
  ['won', 1.4, fanfare], ['win', 1.4, fanfare], ['victory', 1.4, fanfare], ['complete', 1.4, fanfare], ['finish', 1.4, fanfare],
  ['lost', 1.4, sadTrombone], ['lose', 1.4, sadTrombone], ['loss', 1.4, sadTrombone], ['fail', 1.4, sadTrombone], ['over', 1.4, sadTrombone],
  ['card', 0.3, (c, o, t) => notes(c, o, t, [659.3, 880], 0.06, { type: 'triangle', dur: 0.2, gain: 0.18 })],
  ['reroll', 0.4, (c, o, t) => notes(c, o, t, [392, 523.3, 392, 659.3], 0.06, { type: 'square', dur: 0.08, gain: 0.08 })],
  ['click', 0.08, uiClick], ['button', 0.08, uiClick], ['tap', 0.08, uiClick], ['ui', 0.08, uiClick],
];

function airStrike(c, o, t, len) {
  tone(c, o, t, { type: 'sine', f0: 1800, f1: 300, dur: len * 0.6, gain: 0.12 });
  noise(c, o, t + len * 0.55, { dur: len * 0.45, gain: 0.5, f0: 1200, f1: 70 });
}
function bulletRain(c, o, t, len) {
  for (let at = 0; at < len; at += 0.06) noise(c, o, t + at, { dur: 0.04, gain: 0.2, type: 'bandpass', f0: 2500, q: 3 });
}
function squad(c, o, t) {
  notes(c, o, t, [392, 523.3, 392, 523.3], 0.15, { type: 'sawtooth', dur: 0.14, gain: 0.1 });
}
function twang(c, o, t, len) {
  tone(c, o, t, { type: 'triangle', f0: 420, f1: 180, dur: len, gain: 0.22 });
  noise(c, o, t, { dur: 0.04, gain: 0.1, type: 'highpass', f0: 4000 });
}
function pew(c, o, t, len) {
  tone(c, o, t, { type: 'square', f0: 900, f1: 250, dur: len, gain: 0.1 });
}
function fanfare(c, o, t) {
  notes(c, o, t, [523.3, 659.3, 784], 0.14, { type: 'triangle', dur: 0.2, gain: 0.22 });
  tone(c, o, t + 0.45, { type: 'triangle', f0: 1046.5, dur: 0.8, gain: 0.25 });
  tone(c, o, t + 0.45, { type: 'sine', f0: 784, dur: 0.8, gain: 0.12 });
}
function sadTrombone(c, o, t) {
  notes(c, o, t, [392, 370, 349.2], 0.28, { type: 'sawtooth', dur: 0.26, gain: 0.1, attack: 0.03 });
  tone(c, o, t + 0.84, { type: 'sawtooth', f0: 329.6, f1: 300, dur: 0.5, gain: 0.1, attack: 0.03 });
}
function uiClick(c, o, t) {
  tone(c, o, t, { type: 'sine', f0: 1200, f1: 800, dur: 0.05, gain: 0.12 });
}

function hash(name) {
  let h = 2166136261;
  for (let i = 0; i < name.length; ++i) h = Math.imul(h ^ name.charCodeAt(i), 16777619);
  return h >>> 0;
}

// A clip no recipe knows: two notes whose pitch and timbre come from its name.
function fallback(name) {
  const h = hash(name);
  const base = 300 + (h % 600);
  const type = ['sine', 'triangle', 'square'][(h >>> 10) % 3];
  const up = ((h >>> 12) & 1) === 1;
  return (c, o, t, len) => {
    tone(c, o, t, { type, f0: base, dur: len * 0.5, gain: type === 'square' ? 0.08 : 0.18 });
    tone(c, o, t + len * 0.4, { type, f0: base * (up ? 1.5 : 0.75), dur: len * 0.6, gain: type === 'square' ? 0.08 : 0.18 });
  };
}

// A word of the recipe table matches the start of a word of the clip's name ("coin" finds
// "coins", not "close" for "lose"); a word with an underscore matches anywhere.
export function recipeFor(name) {
  const lower = name.toLowerCase();
  const words = lower.split(/[^a-z0-9]+/);
  const found = RECIPES.find(([word]) => (word.includes('_') || word.includes(' ') ? lower.includes(word) : words.some((w) => w.startsWith(word))));
  return found ? { length: found[1], play: found[2] } : { length: 0.3, play: fallback(lower) };
}

export class SoundPlayer {
  constructor() {
    this.ctx = null;
    this.buffers = new Map();  // "name/length" -> Promise<AudioBuffer>
    this.voices = new Map();   // source id -> {source, gain, loop, clip}
    this.pendingLoops = new Map();
  }

  // Called from the first touch: browsers start audio only inside a gesture.
  unlock() {
    if (!this.ctx) {
      const Ctx = window.AudioContext || window.webkitAudioContext;
      if (!Ctx) return;
      this.ctx = new Ctx();
      this.master = this.ctx.createGain();
      this.master.connect(this.ctx.destination);
    }
    if (this.ctx.state === 'suspended') this.ctx.resume();
    for (const [id, s] of this.pendingLoops) this.start(id, s);
    this.pendingLoops.clear();
  }

  suspend(hidden) {
    if (!this.ctx) return;
    if (hidden) this.ctx.suspend(); else this.ctx.resume();
  }

  render(clip, length) {
    const key = `${clip}/${length}`;
    let p = this.buffers.get(key);
    if (!p) {
      const recipe = recipeFor(clip);
      const len = length > 0 ? Math.min(length, 30) : recipe.length;
      const offline = new OfflineAudioContext(1, Math.max(1, Math.ceil(len * SAMPLE_RATE)), SAMPLE_RATE);
      recipe.play(offline, offline.destination, 0, len);
      p = offline.startRendering();
      this.buffers.set(key, p);
    }
    return p;
  }

  // A snapshot's sound record for source `id`.
  apply(id, s) {
    if (s.action === 2) return this.stop(id);
    if (s.action === 3) {
      const v = this.voices.get(id);
      if (v) {
        v.gain.gain.value = s.mute ? 0 : s.volume;
        v.source.loop = s.loop;
      } else if (this.pendingLoops.has(id)) {
        this.pendingLoops.set(id, { ...this.pendingLoops.get(id), ...s, action: 1 });
      }
      return;
    }
    if (s.action === 1) this.start(id, s);
  }

  start(id, s) {
    this.stop(id);
    if (!this.ctx || this.ctx.state !== 'running') {
      if (s.loop) this.pendingLoops.set(id, s);
      return;
    }
    const token = {};
    this.voices.set(id, { token, source: null, gain: null, pending: true });
    this.render(s.clip, s.length).then((buffer) => {
      const v = this.voices.get(id);
      if (!v || v.token !== token) return;  // stopped while rendering
      const source = this.ctx.createBufferSource();
      source.buffer = buffer;
      source.loop = s.loop;
      const gain = this.ctx.createGain();
      gain.gain.value = s.mute ? 0 : s.volume;
      source.connect(gain).connect(this.master);
      source.onended = () => {
        if (this.voices.get(id)?.token === token) this.voices.delete(id);
      };
      source.start();
      Object.assign(v, { source, gain, pending: false });
    }).catch((e) => console.warn(`sound "${s.clip}" could not be made: ${e}`));
  }

  stop(id) {
    this.pendingLoops.delete(id);
    const v = this.voices.get(id);
    if (!v) return;
    this.voices.delete(id);
    try { v.source?.stop(); } catch { /* already ended */ }
  }
}
