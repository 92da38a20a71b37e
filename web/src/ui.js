// The interface: one absolutely placed element per widget, laid out from the snapshot's rect
// records in engine pixels (y up, each widget's pivot relative to its parent's pivot) under
// one scaled layer, so the whole tree maps onto the play area with a single CSS transform.
// Elements never take pointer events: every press goes to the engine, which decides which
// widget it hits, exactly as natively. Each control is also exposed to assistive technology
// and the keyboard as what it is (a button, a switch, a slider, a tab) named by its words;
// a key press on it presses it where a finger would (see main.js).
import { renderRichText } from './richtext.js';
import { spriteUrl } from './sprites.js';

const css = (c, alphaScale = 1) =>
  `rgba(${Math.round(c[0] * 255)}, ${Math.round(c[1] * 255)}, ${Math.round(c[2] * 255)}, ${Math.max(0, Math.min(1, c[3] * alphaScale))})`;
const isWhite = (c) => c[0] > 0.99 && c[1] > 0.99 && c[2] > 0.99;

// Spoken names of the controls that draw no words of their own (or not the ones that say what
// they do), by object name.
const SPOKEN = { SettingsButton: 'Settings', Tap: 'Choose', SuperPowerButton: 'Superpower',
  PlayCheckpoint: 'Continue', EnergyUpgrade: 'Energy' };
const words = (name) => SPOKEN[name] ?? name.replace(/([a-z])([A-Z])/g, '$1 $2').replace(/_/g, ' ');
const hiddenWithin = (t, el) => {
  for (let at = t; at && at !== el; at = at.parentElement) if (at.style.display === 'none' || at.classList.contains('off')) return true;
  return false;
};
const shownText = (el) => [...el.querySelectorAll('.t')]
  .filter((t) => !hiddenWithin(t, el)).map((t) => t.textContent.trim()).filter(Boolean);

const nodesParentIsViews = (node) => node.attachedTo?.name === 'Views';

const JUSTIFY = ['flex-start', 'center', 'flex-end'];
const ALIGN_TEXT = ['left', 'center', 'right'];

export class UiView {
  constructor(screenLayer, worldLayer) {
    this.screenLayer = screenLayer;  // scaled: engine pixels
    this.worldLayer = worldLayer;    // unscaled: CSS pixels, for canvases drawn in the world
    this.screenHeight = 1920;
    this.dirtyLayout = new Set();
    this.dirtyOrder = new Set();
    this.worldCanvases = new Set();
    // Widgets whose parent was not known as a widget yet when they appeared.
    this.orphans = new Set();
    // Buttons and sliders a player can press, and whether their names need a new look.
    this.controls = new Set();
    this.namesDirty = false;
    // Polite announcements of the balance and the level: set by the page (main.js).
    this.announce = null;
    // One CSS pixel in the scaled layer's pixels: text shadows stay 1.5 CSS px at any scale.
    this.setLayerScale(1);
  }

  setLayerScale(scale) {
    this.screenLayer.style.setProperty('--px', `${1 / scale}px`);
  }

  // --- records ------------------------------------------------------------------------

  ensureElement(node, nodes) {
    if (node.el) return node.el;
    const el = document.createElement('div');
    el.className = 'w';
    if (node.name) el.dataset.name = node.name;
    const content = document.createElement('div');
    content.className = 'c';
    el.appendChild(content);
    node.el = el;
    node.content = content;
    node.kids = [];
    node.rect = { w: 0, h: 0, px: 0.5, py: 0.5, sibling: 0 };
    this.attach(node, nodes);
    this.applyActive(node);
    for (const orphan of this.orphans) if (orphan.parent === node.id) this.attach(orphan, nodes);
    return el;
  }

  // Puts the element under its parent's element (or a layer for a root).
  attach(node, nodes) {
    const parent = nodes.get(node.parent);
    if (node.attachedTo && node.attachedTo !== parent) {
      const i = node.attachedTo.kids?.indexOf(node.id) ?? -1;
      if (i >= 0) node.attachedTo.kids.splice(i, 1);
    }
    if (parent && parent.el && !node.worldCanvas) {
      if (node.attachedTo !== parent) parent.kids.push(node.id);
      node.attachedTo = parent;
      parent.el.appendChild(node.el);
      this.dirtyOrder.add(parent);
    } else {
      node.attachedTo = null;
      (node.worldCanvas ? this.worldLayer : this.screenLayer).appendChild(node.el);
    }
    if (!node.attachedTo && node.parent && !node.worldCanvas) this.orphans.add(node);
    else this.orphans.delete(node);
    this.dirtyLayout.add(node);
  }

  reparented(node, nodes) {
    if (node.el) this.attach(node, nodes);
  }

  applyActive(node) {
    if (!node.el) return;
    node.el.style.display = node.active ? '' : 'none';
    // A tab's view or cover shown or hidden changes what its tab says.
    if (node.name === 'Locked' || nodesParentIsViews(node)) this.namesDirty = true;
  }

  transformChanged(node) {
    if (!node.el) return;
    this.dirtyLayout.add(node);
    // A switch's knob moved: it says on or off.
    if (node.name === 'Knob') this.namesDirty = true;
  }

  rect(node, nodes, sibling, w, h, px, py) {
    this.ensureElement(node, nodes);
    const r = node.rect;
    r.w = w; r.h = h; r.px = px; r.py = py;
    if (r.sibling !== sibling || node.orderPending === undefined) {
      r.sibling = sibling;
      node.orderPending = true;
      if (node.attachedTo) this.dirtyOrder.add(node.attachedTo);
    }
    this.dirtyLayout.add(node);
    // Children are placed from this pivot.
    for (const kid of node.kids) this.dirtyLayout.add(nodes.get(kid));
  }

  canvas(node, nodes, c) {
    this.ensureElement(node, nodes);
    const wasWorld = !!node.worldCanvas;
    node.worldCanvas = c.worldSpace && !nodes.get(node.parent)?.el;
    if (node.worldCanvas) this.worldCanvases.add(node); else this.worldCanvases.delete(node);
    if (wasWorld !== node.worldCanvas) {
      this.attach(node, nodes);
      // Scaled about its top-left corner, so its pivot lands where its object is drawn; about
      // its middle, a far bar slid off to the side of its combatant.
      node.el.style.transformOrigin = node.worldCanvas ? '0 0' : '';
    }
    node.el.style.zIndex = String(c.order);
    node.el.classList.toggle('hidden-canvas', !c.enabled);
  }

  canvasGroup(node, nodes, g) {
    this.ensureElement(node, nodes);
    node.el.style.opacity = g.enabled ? String(g.alpha) : '';
  }

  image(node, nodes, img) {
    this.ensureElement(node, nodes);
    const s = node.content.style;
    node.content.classList.toggle('off', !img.enabled);
    node.sprite = img.sprite;
    if (img.sprite) {
      const url = `url("${spriteUrl(img.sprite)}")`;
      const size = img.preserveAspect ? 'contain' : '100% 100%';
      if (isWhite(img.colour)) {
        s.backgroundColor = 'transparent';
        s.backgroundImage = url;
        s.backgroundSize = size;
        s.maskImage = s.webkitMaskImage = '';
        s.opacity = String(img.colour[3]);
      } else {
        // A tinted sprite: its shape in the tint colour.
        s.backgroundImage = '';
        s.backgroundColor = css(img.colour, 1);
        s.maskImage = s.webkitMaskImage = url;
        s.maskSize = s.webkitMaskSize = size;
        s.opacity = '';
      }
    } else {
      s.backgroundImage = '';
      s.maskImage = s.webkitMaskImage = '';
      s.backgroundColor = css(img.colour);
      s.opacity = '';
    }
    s.clipPath = '';
    if (img.kind === 3 && img.fill < 1) this.fill(node.content, img);
    else if (img.kind === 3 && !img.sprite) s.maskImage = s.webkitMaskImage = '';
    node.hasImage = true;
  }

  // A filled image shows only part of itself: a strip for the straight fills, a sector of a
  // circle for the radial ones.
  fill(content, img) {
    const s = content.style;
    const cut = `${(1 - img.fill) * 100}%`;
    if (img.fillMethod === 0) {
      s.clipPath = img.fillOrigin === 1 ? `inset(0 0 0 ${cut})` : `inset(0 ${cut} 0 0)`;
    } else if (img.fillMethod === 1) {
      s.clipPath = img.fillOrigin === 1 ? `inset(0 0 ${cut} 0)` : `inset(${cut} 0 0 0)`;
    } else {
      const degrees = img.fill * 360;
      const start = [180, 270, 0, 90][img.fillOrigin & 3];
      const sweep = img.clockwise
        ? `conic-gradient(from ${start}deg, #000 ${degrees}deg, transparent ${degrees}deg)`
        : `conic-gradient(from ${start - degrees}deg, #000 ${degrees}deg, transparent ${degrees}deg)`;
      if (!img.sprite) s.maskImage = s.webkitMaskImage = sweep;
      else {
        s.maskImage = s.webkitMaskImage = `${sweep}, ${s.maskImage || `url("${spriteUrl(img.sprite)}")`}`;
        s.maskComposite = 'intersect';
      }
      s.maskSize = s.webkitMaskSize = '100% 100%';
    }
  }

  text(node, nodes, t) {
    this.ensureElement(node, nodes);
    let label = node.label;
    if (!label) {
      label = node.label = document.createElement('div');
      label.className = 't';
      node.el.insertBefore(label, node.content.nextSibling);
    }
    label.classList.toggle('off', !t.enabled);
    const row = Math.floor(t.alignment / 3);
    const col = t.alignment % 3;
    label.style.alignItems = JUSTIFY[row] ?? 'center';
    label.style.justifyContent = JUSTIFY[col] ?? 'center';
    label.style.textAlign = ALIGN_TEXT[col] ?? 'center';
    label.style.fontSize = `${t.size}px`;
    label.style.color = css(t.colour);
    // The shadow fades with the letters: left at full strength, a fading text (a reward or a
    // hit number) leaves a dark ghost of itself over the road. Its offset is in CSS pixels
    // (--px is one of them in the label's own units), so a text in the world, drawn at a
    // tiny font size and scaled up many times, keeps a shadow of a pixel or two.
    const alpha = Math.max(0, Math.min(1, t.colour[3]));
    label.style.textShadow = `0 calc(var(--px, 1px) * 1.5) 0 rgba(0, 0, 0, ${(0.45 * alpha).toFixed(3)})`;
    if (node.textValue !== t.text || node.textSize !== t.size) {
      if (node.textValue !== t.text) {
        this.namesDirty = true;
        if (this.announce && (node.name === 'Balance' || node.name === 'LevelText')) this.announce(node.name, t.text);
      }
      node.textValue = t.text;
      node.textSize = t.size;
      const inner = document.createElement('span');
      renderRichText(inner, t.text, t.size, 1);
      label.replaceChildren(inner);
    }
  }

  button(node, nodes, b) {
    this.ensureElement(node, nodes);
    const usable = b.enabled && b.interactable;
    node.el.classList.toggle('inactive', !usable);
    node.el.dataset.interactable = String(usable);
    this.control(node, usable);
  }

  slider(node, nodes, s) {
    this.ensureElement(node, nodes);
    node.el.dataset.value = String(s.value);
    // A bar that only shows a value (health, progress) is no control.
    if (!s.interactable) return;
    node.slider = s;
    this.control(node, s.enabled);
    const el = node.el;
    el.setAttribute('aria-valuemin', '0');
    el.setAttribute('aria-valuemax', '100');
    const range = s.max - s.min;
    const percent = Math.round(range > 0 ? (s.value - s.min) / range * 100 : 0);
    el.setAttribute('aria-valuenow', String(percent));
    el.setAttribute('aria-valuetext', `${percent}%`);
  }

  // A widget the player can press: reachable with Tab, named, its state told.
  control(node, usable) {
    const el = node.el;
    if (!this.controls.has(node)) {
      this.controls.add(node);
      el.classList.add('control');
      el.tabIndex = 0;
    }
    // A disabled control stays reachable, so a player hears that PLAY waits for a weapon.
    if (usable) el.removeAttribute('aria-disabled'); else el.setAttribute('aria-disabled', 'true');
    this.namesDirty = true;
  }

  // The role, name and state of every control, from what is drawn: its words (a price is
  // said with what it buys), the title of its row (a switch, a slider), the card it sits on.
  nameControls(nodes) {
    const kid = (node, name) => {
      for (const id of node.kids ?? []) {
        const k = nodes.get(id);
        if (!k) continue;
        if (k.name === name) return k;
        const deeper = kid(k, name);
        if (deeper) return deeper;
      }
      return null;
    };
    const titleIn = (el) => el && [...el.querySelectorAll(':scope > [data-name="Title"], :scope > [data-name="Name"], :scope > * > [data-name="Title"]')]
      .map((t) => t.textContent.trim()).find(Boolean);
    for (const node of this.controls) {
      const el = node.el;
      if (!el) continue;
      const parent = node.attachedTo;
      const own = shownText(el);
      let role = 'button';
      let name;
      if (node.slider || node.name === 'Switch') {
        // The title of its row says what it sets.
        role = node.slider ? 'slider' : 'switch';
        name = titleIn(parent?.el) ?? words(node.name);
        if (role === 'switch') el.setAttribute('aria-checked', String((kid(node, 'Knob')?.transform?.p[0] ?? 0) > 0));
      } else if (parent?.name === 'BottomMenu') {
        role = 'tab';
        const view = document.querySelector(`[data-name="Views"] > [data-name="${node.name}"]`);
        el.setAttribute('aria-selected', String(!!view && view.style.display !== 'none'));
        const locked = el.querySelector('[data-name="Locked"]');
        const title = titleIn(el) ?? node.name;
        name = locked && locked.style.display !== 'none' ? `${title}, ${locked.textContent.trim().toLowerCase()}` : title;
        if (parent.el.getAttribute('role') !== 'tablist') parent.el.setAttribute('role', 'tablist');
      } else {
        // Words of its own, unless they are only a price; then what it is, and the card it is on.
        // An icon says what a price-only button buys (a superpower's ability).
        const icon = kid(node, 'Icon')?.sprite?.replace(/^ability_/, '');
        const what = icon ? `${words(node.name)} ${words(icon)}` : words(node.name);
        const said = own.length && !own.every((w) => /^[\d.,kMBT+]+$/.test(w)) ? own.join(' ') : [what, ...own].join(' ');
        const card = el.parentElement?.closest('[data-name="Frame"], [data-name$="(Clone)"]');
        const title = titleIn(card);
        name = title && !said.includes(title) ? `${said}, ${title}` : said;
        const description = node.name === 'Tap' && card?.querySelector('[data-name="Description"]')?.textContent.trim();
        if (description) name = `${name}: ${description}`;
      }
      if (el.getAttribute('role') !== role) el.setAttribute('role', role);
      if (el.getAttribute('aria-label') !== name) el.setAttribute('aria-label', name);
    }
  }

  // Interface particles (a tab's sparks when it opens) fly out from the widget's middle.
  particles(node, nodes, p) {
    this.ensureElement(node, nodes);
    if (!p.restarted || !p.enabled || !node.active) return;
    // With less motion the sparks glow and fade where they are, without flying out.
    const still = document.documentElement.dataset.motion === 'reduced';
    const count = Math.min(40, p.bursts.reduce((n, b) => n + b.count * Math.max(1, b.cycles), 0) +
      Math.round(p.rate * Math.max(0.1, p.duration)));
    const life = Math.max(0.2, Math.min(3, p.lifetime || 1)) * 1000;
    const size = Math.max(8, Math.min(40, (p.size || 1) * 12));
    for (let i = 0; i < count; ++i) {
      const spark = document.createElement('div');
      spark.className = 'spark';
      Object.assign(spark.style, { width: `${size}px`, height: `${size}px`, marginLeft: `${-size / 2}px`, marginTop: `${-size / 2}px`,
        background: `radial-gradient(circle, ${css(p.colour)} 0%, ${css(p.colour, 0)} 70%)` });
      node.el.appendChild(spark);
      const angle = Math.random() * Math.PI * 2;
      const reach = (60 + Math.random() * 120) * Math.max(0.5, Math.min(3, p.speed / 5 || 1));
      spark.animate([
        { transform: 'translate(0, 0)', opacity: 1 },
        { transform: still ? 'translate(0, 0)' : `translate(${Math.cos(angle) * reach}px, ${Math.sin(angle) * reach}px)`, opacity: 0 },
      ], { duration: life, easing: 'cubic-bezier(0.2, 0.7, 0.3, 1)' }).onfinish = () => spark.remove();
    }
  }

  removed(node, kind) {
    if (!node.el) return;
    if (kind === 6) {
      const s = node.content.style;
      s.backgroundImage = s.maskImage = s.webkitMaskImage = s.clipPath = '';
      s.backgroundColor = 'transparent';
    } else if (kind === 7 && node.label) {
      node.label.remove();
      node.label = null;
      node.textValue = undefined;
    } else if (kind === 8 || kind === 9) {
      node.el.classList.remove('inactive');
    } else if (kind === 5) {
      node.el.style.opacity = '';
    }
  }

  destroyed(node, nodes) {
    this.controls.delete(node);
    if (!node.el) return;
    const parent = node.attachedTo;
    if (parent && parent.kids) {
      const i = parent.kids.indexOf(node.id);
      if (i >= 0) parent.kids.splice(i, 1);
    }
    node.el.remove();
    this.worldCanvases.delete(node);
    this.orphans.delete(node);
    this.dirtyLayout.delete(node);
    node.el = null;
  }

  // --- per frame ------------------------------------------------------------------------

  // Sibling order, then placement of every widget that moved or whose parent did.
  finish(nodes) {
    for (const parent of this.dirtyOrder) {
      if (!parent.el) continue;
      const moved = parent.kids.filter((id) => nodes.get(id)?.orderPending);
      if (moved.length) {
        const stay = parent.kids.filter((id) => !nodes.get(id)?.orderPending);
        moved.sort((a, b) => nodes.get(a).rect.sibling - nodes.get(b).rect.sibling);
        for (const id of moved) {
          stay.splice(Math.min(nodes.get(id).rect.sibling, stay.length), 0, id);
          nodes.get(id).orderPending = false;
        }
        parent.kids = stay;
        for (const id of stay) parent.el.appendChild(nodes.get(id).el);
      }
    }
    this.dirtyOrder.clear();
    for (const node of this.dirtyLayout) if (node && node.el) this.place(node, nodes);
    this.dirtyLayout.clear();
    if (this.namesDirty) {
      this.namesDirty = false;
      this.nameControls(nodes);
    }
  }

  place(node, nodes) {
    const r = node.rect;
    const t = node.transform;
    if (!t) return;
    const parent = node.attachedTo;
    const s = node.el.style;
    s.width = `${r.w}px`;
    s.height = `${r.h}px`;
    let left, top;
    if (node.worldCanvas) {
      left = -r.px * r.w;
      top = -(1 - r.py) * r.h;
    } else if (parent) {
      const pr = parent.rect;
      left = pr.px * pr.w + t.p[0] - r.px * r.w;
      top = (1 - pr.py) * pr.h - t.p[1] - (1 - r.py) * r.h;
    } else {
      // A screen canvas: its position is the screen position of its pivot.
      left = t.p[0] - r.px * r.w;
      top = this.screenHeight - t.p[1] - (1 - r.py) * r.h;
    }
    s.left = `${left}px`;
    s.top = `${top}px`;
    const q = t.q;
    const angle = -2 * Math.atan2(q[2], q[3]);
    const turned = Math.abs(angle) > 1e-4;
    const scaled = Math.abs(t.s[0] - 1) > 1e-4 || Math.abs(t.s[1] - 1) > 1e-4;
    if (node.worldCanvas) return;
    s.transformOrigin = `${r.px * 100}% ${(1 - r.py) * 100}%`;
    s.transform = turned || scaled ? `rotate(${angle}rad) scale(${t.s[0]}, ${t.s[1]})` : '';
  }

  // Canvases drawn in the world follow their object's projection on the screen.
  placeWorldCanvases(project) {
    for (const node of this.worldCanvases) {
      if (!node.el || !node.active) continue;
      const at = project(node);
      if (!at) {
        node.el.style.visibility = 'hidden';
        continue;
      }
      node.el.style.visibility = '';
      const r = node.rect;
      node.el.style.transform =
        `translate(${at.x}px, ${at.y}px) scale(${at.scale}) translate(${-r.px * r.w}px, ${-(1 - r.py) * r.h}px)`;
      node.el.style.setProperty('--px', `${1 / Math.max(1e-6, at.scale)}px`);
      node.el.style.left = node.el.style.top = '0px';
    }
  }
}
