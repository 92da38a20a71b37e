// How much the page draws. A weak phone's GPU, or a page drawn in software, cannot keep up
// with the screen's full density and the sun's shadows: the game then plays at a few frames a
// second, and its time runs slower than the clock. Frames that come slowly step the drawing
// down a tier at a time; a long run of quick frames steps it back up.

// From the best to the cheapest. The density is capped by the screen's own.
// Each step up at most 1.8 times the pixels.
const TIERS = [
  { ratio: 2, shadows: true },
  { ratio: 1.5, shadows: true },
  { ratio: 1.2, shadows: true },
  { ratio: 1, shadows: true },
  { ratio: 1, shadows: false },
];

// Measured over this many frames at a time, or a second of them on a slow page.
export const WINDOW = 20;
export const WINDOW_SECONDS = 1;
// Left out: the first frames (the module starts, shaders compile) and those just after a
// change (the new drawing compiles its own).
export const WARMUP = 30;
export const SETTLE = 5;
// Slower than 24 frames a second on average: a step down. A phone held at 30 by its power
// saving stays where it is.
export const SLOW = 1 / 24;
// Quicker than 50 a second in this many windows in a row: a step up. With the cost of a
// frame about its pixels, the step up (at most 1.8 times the pixels) stays under SLOW.
export const FAST = 1 / 50;
export const FAST_WINDOWS = 5;
// A gap this long is not the drawing's doing (a hidden page, loading, a pause of the
// browser's): it is left out.
export const STALL = 1.5;

export class Quality {
  constructor(screenRatio = 1) {
    const cap = Math.max(0.5, screenRatio);
    this.tiers = [];
    for (const t of TIERS) {
      const tier = { ratio: Math.min(t.ratio, cap), shadows: t.shadows };
      const last = this.tiers[this.tiers.length - 1];
      if (!last || last.ratio !== tier.ratio || last.shadows !== tier.shadows) this.tiers.push(tier);
    }
    this.index = 0;
    this.skip = WARMUP;
    this.sum = 0;
    this.count = 0;
    this.fastWindows = 0;
  }

  get tier() { return this.tiers[this.index]; }

  // One frame's interval in seconds. Returns the new tier when the drawing changes, else null.
  frame(interval) {
    if (!(interval >= 0) || interval > STALL) return null;
    if (this.skip > 0) {
      --this.skip;
      return null;
    }
    this.sum += interval;
    if (++this.count < WINDOW && this.sum < WINDOW_SECONDS) return null;
    const mean = this.sum / this.count;
    this.sum = 0;
    this.count = 0;
    if (mean > SLOW) {
      this.fastWindows = 0;
      return this.step(1);
    }
    if (mean < FAST && this.index > 0) {
      if (++this.fastWindows >= FAST_WINDOWS) {
        this.fastWindows = 0;
        return this.step(-1);
      }
      return null;
    }
    this.fastWindows = 0;
    return null;
  }

  step(by) {
    const next = Math.min(this.tiers.length - 1, Math.max(0, this.index + by));
    if (next === this.index) return null;
    this.index = next;
    this.skip = SETTLE;
    return this.tier;
  }
}
