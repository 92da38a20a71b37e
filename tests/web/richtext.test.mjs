// The page's rich text: the game's size and colour tags become spans, anything else stays text,
// and no size tag can make a text larger than the screen allows.
//   node --test tests/web/richtext.test.mjs
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { MAX_TEXT_SIZE, MIN_TEXT_SIZE, renderRichText } from '../../web/src/richtext.js';

// Just enough of the DOM for renderRichText: text nodes and spans with a style.
class Node {
  constructor(text = null) { this.text = text; this.children = []; this.style = {}; }
  appendChild(child) { this.children.push(child); return child; }
  replaceChildren() { this.children = []; }
  get textContent() { return this.text ?? this.children.map((c) => c.textContent).join(''); }
}
globalThis.document = { createTextNode: (t) => new Node(t), createElement: () => new Node() };

// Each span's font size, outermost first.
const sizes = (node) => [node.style.fontSize, ...node.children.flatMap(sizes)].filter(Boolean);

test('size tags are held within the screen, whatever the text asks', () => {
  const cases = [
    ['<size=99999999>far too big</size>', `${MAX_TEXT_SIZE * 2}px`],
    ['<size=1e8>not a size</size>', undefined],
    ['<size=100000%>far too big</size>', `${MAX_TEXT_SIZE * 2}px`],
    ['<size=0>too small</size>', `${MIN_TEXT_SIZE * 2}px`],
    ['<size=30>as asked</size>', '60px'],
    ['<size=80%>as asked</size>', '64px'],
  ];
  for (const [text, expected] of cases) {
    const el = new Node();
    renderRichText(el, text, 40, 2);
    assert.deepEqual(sizes(el), expected ? [expected] : [], text);
  }
});
