// Decodes one frame's change snapshot (the format is documented beside the engine's builder)
// and hands each record, in buffer order, to the view. Nothing is read past the buffer: a
// malformed snapshot throws with the offset, as the engine's own reader does.

export const Rec = Object.freeze({
  Object: 1, Transform: 2, Rect: 3, Canvas: 4, CanvasGroup: 5, Image: 6, Text: 7, Button: 8,
  Slider: 9, Renderer: 10, Sprite: 11, Outline: 12, Animator: 13, Particles: 14, Sound: 15,
  Removed: 16, Destroyed: 17,
});

const MAGIC = 0x4e534454;
// Position (3), rotation (x, y, z, w), scale (3) of the Transform record being read.
const placement = new Float32Array(10);
const decoder = new TextDecoder('utf-8');

class Cursor {
  constructor(bytes) {
    this.bytes = bytes;
    this.view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
    this.at = 0;
  }
  need(n, what) {
    if (this.at + n > this.bytes.byteLength) throw new Error(`snapshot: truncated ${what} at byte ${this.at}`);
  }
  u8(what) { this.need(1, what); return this.view.getUint8(this.at++); }
  u16(what) { this.need(2, what); const v = this.view.getUint16(this.at, true); this.at += 2; return v; }
  u32(what) { this.need(4, what); const v = this.view.getUint32(this.at, true); this.at += 4; return v; }
  i32(what) { this.need(4, what); const v = this.view.getInt32(this.at, true); this.at += 4; return v; }
  f32(what) { this.need(4, what); const v = this.view.getFloat32(this.at, true); this.at += 4; return v; }
  // Object ids are (generation << 32 | slot): exact as a Number while generations stay below 2^21.
  id(what) {
    this.need(8, what);
    const lo = this.view.getUint32(this.at, true);
    const hi = this.view.getUint32(this.at + 4, true);
    this.at += 8;
    return hi * 4294967296 + lo;
  }
  colour(what) { return [this.f32(what), this.f32(what), this.f32(what), this.f32(what)]; }
  str(what) {
    const n = this.u32(what);
    this.need(n, what);
    const s = decoder.decode(this.bytes.subarray(this.at, this.at + n));
    this.at += n;
    return s;
  }
}

// `view` has one method per record kind it draws (object, transform, rect, ...); missing ones
// are skipped. Returns the frame header.
export function applySnapshot(bytes, view) {
  const c = new Cursor(bytes);
  if (c.u32('header') !== MAGIC) throw new Error('snapshot: not a snapshot (bad magic)');
  const version = c.u16('version');
  if (version !== 1) throw new Error(`snapshot: version ${version} is not supported`);
  c.u16('reserved');
  const frame = c.u32('frame');
  const time = c.f32('time');
  const count = c.u32('record count');
  for (let i = 0; i < count; ++i) {
    const type = c.u8('record type');
    switch (type) {
      case Rec.Object: {
        const id = c.id('object'); const parent = c.id('parent');
        const flags = c.u8('flags'); const layer = c.u8('layer');
        const name = flags & 4 ? c.str('name') : null;
        view.object?.(id, parent, (flags & 1) !== 0, name, layer);
        break;
      }
      case Rec.Transform: {
        // The most frequent record: read into one reused array, which the view copies.
        const id = c.id('transform'); const parent = c.id('parent');
        c.need(40, 'transform');
        for (let k = 0; k < 10; ++k) placement[k] = c.f32('transform');
        view.transform?.(id, parent, placement);
        break;
      }
      case Rec.Rect: {
        const id = c.id('rect'); const sibling = c.u32('sibling index');
        const w = c.f32('size'); const h = c.f32('size'); const px = c.f32('pivot'); const py = c.f32('pivot');
        view.rect?.(id, sibling, w, h, px, py);
        break;
      }
      case Rec.Canvas: {
        const id = c.id('canvas'); const flags = c.u8('flags');
        const order = c.i32('sorting order'); const scale = c.f32('scale factor');
        view.canvas?.(id, { enabled: (flags & 1) !== 0, worldSpace: (flags & 2) !== 0, order, scale });
        break;
      }
      case Rec.CanvasGroup: {
        const id = c.id('canvas group'); const flags = c.u8('flags');
        const alpha = c.f32('alpha'); const effectiveAlpha = c.f32('alpha');
        view.canvasGroup?.(id, { enabled: (flags & 1) !== 0, ignoreParent: (flags & 8) !== 0, alpha, effectiveAlpha });
        break;
      }
      case Rec.Image: {
        const id = c.id('image'); const flags = c.u8('flags');
        const kind = c.u8('type'); const fillMethod = c.u8('fill method'); const fillOrigin = c.u8('fill origin');
        const fill = c.f32('fill amount'); const colour = c.colour('colour'); const sprite = c.str('sprite');
        view.image?.(id, {
          enabled: (flags & 1) !== 0, preserveAspect: (flags & 4) !== 0, clockwise: (flags & 8) !== 0,
          kind, fillMethod, fillOrigin, fill, colour, sprite,
        });
        break;
      }
      case Rec.Text: {
        const id = c.id('text'); const flags = c.u8('flags'); const alignment = c.u8('alignment');
        const size = c.f32('font size'); const colour = c.colour('colour'); const text = c.str('text');
        view.text?.(id, { enabled: (flags & 1) !== 0, alignment, size, colour, text });
        break;
      }
      case Rec.Button: {
        const id = c.id('button'); const flags = c.u8('flags');
        view.button?.(id, { enabled: (flags & 1) !== 0, interactable: (flags & 4) !== 0 });
        break;
      }
      case Rec.Slider: {
        const id = c.id('slider'); const flags = c.u8('flags'); const direction = c.u8('direction');
        const value = c.f32('value'); const min = c.f32('min'); const max = c.f32('max');
        view.slider?.(id, { enabled: (flags & 1) !== 0, interactable: (flags & 4) !== 0, direction, value, min, max });
        break;
      }
      case Rec.Renderer: {
        const id = c.id('renderer'); const flags = c.u8('flags'); const mesh = c.str('mesh');
        const materials = [];
        for (let m = c.u16('material count'); m > 0; --m) {
          const name = c.str('material name');
          const props = {};
          for (let p = c.u16('property count'); p > 0; --p) {
            const prop = c.str('property name');
            const kind = c.u8('property kind');
            if (kind === 0) props[prop] = c.colour('colour');
            else if (kind === 1) props[prop] = [c.f32('offset'), c.f32('offset')];
            else if (kind === 2) props[prop] = c.f32('float');
            else throw new Error(`snapshot: bad property kind ${kind} at byte ${c.at}`);
          }
          materials.push({ name, props });
        }
        const weights = [];
        for (let b = c.u16('blend shape count'); b > 0; --b) weights.push(c.f32('blend shape weight'));
        view.renderer?.(id, { enabled: (flags & 1) !== 0, skinned: (flags & 2) !== 0, mesh, materials, weights });
        break;
      }
      case Rec.Sprite: {
        const id = c.id('sprite'); const flags = c.u8('flags');
        const colour = c.colour('colour'); const sprite = c.str('sprite');
        view.sprite?.(id, { enabled: (flags & 1) !== 0, flipX: (flags & 2) !== 0, flipY: (flags & 4) !== 0, colour, sprite });
        break;
      }
      case Rec.Outline: {
        const id = c.id('outline'); const flags = c.u8('flags');
        const colour = c.colour('colour'); const width = c.f32('width');
        view.outline?.(id, { enabled: (flags & 1) !== 0, colour, width });
        break;
      }
      case Rec.Animator: {
        // Parameters drive no drawing here: the engine moves what they animate.
        c.id('animator'); c.u8('flags');
        for (let n = c.u16('parameter count'); n > 0; --n) { c.i32('hash'); c.u8('type'); c.u32('value'); }
        break;
      }
      case Rec.Particles: {
        const id = c.id('particles'); const flags = c.u8('flags');
        const duration = c.f32('duration'); const lifetime = c.f32('lifetime'); const speed = c.f32('speed');
        const size = c.f32('size'); const colour = c.colour('colour'); const rate = c.f32('rate');
        const max = c.u32('max particles');
        const bursts = [];
        for (let n = c.u16('burst count'); n > 0; --n)
          bursts.push({ time: c.f32('burst'), count: c.u32('burst'), cycles: c.u32('burst'), interval: c.f32('burst') });
        view.particles?.(id, {
          enabled: (flags & 1) !== 0, playing: (flags & 2) !== 0, restarted: (flags & 4) !== 0,
          cleared: (flags & 8) !== 0, loop: (flags & 16) !== 0,
          duration, lifetime, speed, size, colour, rate, max, bursts,
        });
        break;
      }
      case Rec.Sound: {
        const id = c.id('sound'); const action = c.u8('action'); const flags = c.u8('flags');
        const volume = c.f32('volume'); const length = c.f32('clip length'); const clip = c.str('clip');
        view.sound?.(id, { action, loop: (flags & 1) !== 0, mute: (flags & 2) !== 0, volume, length, clip });
        break;
      }
      case Rec.Removed: {
        const id = c.id('removed'); const kind = c.u8('removed kind');
        view.removed?.(id, kind);
        break;
      }
      case Rec.Destroyed:
        view.destroyed?.(c.id('destroyed'));
        break;
      default:
        throw new Error(`snapshot: unknown record type ${type} at byte ${c.at - 1}`);
    }
  }
  if (c.at !== bytes.byteLength) throw new Error(`snapshot: ${bytes.byteLength - c.at} bytes after the last record`);
  return { frame, time, count };
}
