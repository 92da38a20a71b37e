// The game's rich-text tags, <color=#RRGGBB>, <size=N%> and <size=N>, become styled spans.
// Everything else, tags of any other shape included, is shown as written: every run goes in
// as a text node, never as markup.

const TAG = /<(\/?)(color|size)(?:=([^<>]*))?>/gi;

// The largest and smallest text a size tag may ask for, in engine pixels: a quarter of the
// screen's 1080 px width. A tuning text's <size=99999999> drew a 1e8 px span that pushed the
// lesson's words out of its banner.
export const MAX_TEXT_SIZE = 270;
export const MIN_TEXT_SIZE = 1;

function parseColour(value) {
  const m = /^#?([0-9a-f]{6})([0-9a-f]{2})?$/i.exec(value ?? '');
  if (!m) return null;
  const alpha = m[2] ? (parseInt(m[2], 16) / 255).toFixed(3) : '1';
  const n = parseInt(m[1], 16);
  return `rgba(${(n >> 16) & 255}, ${(n >> 8) & 255}, ${n & 255}, ${alpha})`;
}

// A size relative to the label's own size (`base`, in engine pixels): "150%" or "40", held
// within the screen's bounds.
function parseSize(value, base) {
  const m = /^\s*(\d+(?:\.\d+)?)\s*(%|px)?\s*$/.exec(value ?? '');
  if (!m) return null;
  const n = parseFloat(m[1]);
  const size = m[2] === '%' ? base * n / 100 : n;
  return Math.min(MAX_TEXT_SIZE, Math.max(MIN_TEXT_SIZE, size));
}

// Fills `element` with the runs of `text`; sizes are in engine pixels times `scale` (CSS px).
export function renderRichText(element, text, base, scale) {
  element.replaceChildren();
  const stack = [];  // open tags: {kind, style}
  let at = 0;
  const append = (run) => {
    if (!run) return;
    let node = document.createTextNode(run);
    for (let i = stack.length - 1; i >= 0; --i) {
      const span = document.createElement('span');
      Object.assign(span.style, stack[i].style);
      span.appendChild(node);
      node = span;
    }
    element.appendChild(node);
  };
  TAG.lastIndex = 0;
  for (let m; (m = TAG.exec(text)) !== null;) {
    const [whole, closing, name, value] = m;
    const kind = name.toLowerCase();
    let style = null;
    if (!closing) {
      if (kind === 'color') {
        const colour = parseColour(value);
        if (colour) style = { color: colour };
      } else {
        const size = parseSize(value, base);
        if (size !== null) style = { fontSize: `${size * scale}px` };
      }
      if (!style) continue;  // not one of ours: shown as written
    } else if (!stack.some((t) => t.kind === kind)) {
      continue;  // a closing tag with nothing open stays visible too
    }
    append(text.slice(at, m.index));
    at = m.index + whole.length;
    if (closing) {
      const open = stack.map((t) => t.kind).lastIndexOf(kind);
      stack.splice(open, 1);
    } else {
      stack.push({ kind, style });
    }
  }
  append(text.slice(at));
}
