// Sprites by name, drawn as SVG. The names the game uses today have their own drawing; any
// other name (a sprite added later) gets a badge coloured and lettered from the name itself,
// so nothing is ever left blank, and is listed by undrawnSprites() so the tests notice.

// A size of its own, so the sprite also loads as a texture image.
const svg = (body) =>
  `<svg xmlns="http://www.w3.org/2000/svg" width="128" height="128" viewBox="0 0 64 64">${body}</svg>`;

function hashHue(name) {
  let h = 2166136261;
  for (let i = 0; i < name.length; ++i) h = Math.imul(h ^ name.charCodeAt(i), 16777619);
  return (h >>> 0) % 360;
}

const escapeXml = (s) => s.replace(/[<>&"']/g, (c) => `&#${c.charCodeAt(0)};`);

// Each drawn as its piece on the deck (the same colours and parts), on a light plate inside the
// level's frame, so a dark weapon reads as well as a light one.
const WEAPON_SHAPES = {
  Catapult: '<path d="M12 48h40l-4 6H16z" fill="#8b5a2b"/><path d="M18 46V28M46 46V28" stroke="#5a3a1c" stroke-width="4"/><path d="M20 44L42 16" stroke="#a0703c" stroke-width="5" stroke-linecap="round"/><circle cx="44" cy="14" r="6" fill="#5a3a1c"/>',
  Arrow: '<path d="M32 12v42" stroke="#c8a060" stroke-width="7" stroke-linecap="round"/><path d="M12 26q20-14 40 0" stroke="#7a5a30" stroke-width="5" fill="none" stroke-linecap="round"/><path d="M14 27h36" stroke="#555" stroke-width="1.5"/><path d="M32 8l-5 8h10z" fill="#8a939c"/>',
  Rockets_4: '<rect x="10" y="14" width="44" height="38" rx="4" fill="#4e7d3a"/><g fill="#22301a"><circle cx="18" cy="24" r="5"/><circle cx="28" cy="24" r="5"/><circle cx="38" cy="24" r="5"/><circle cx="48" cy="24" r="5"/></g><rect x="10" y="38" width="44" height="5" fill="#f2f2e6"/>',
  Rockets_3: '<rect x="10" y="44" width="44" height="8" rx="2" fill="#6b8e23"/><g fill="#f0f0ea"><rect x="14" y="18" width="9" height="26" rx="4"/><rect x="27.5" y="18" width="9" height="26" rx="4"/><rect x="41" y="18" width="9" height="26" rx="4"/></g><g fill="#e5403a"><path d="M14 20l4.5-10 4.5 10z"/><path d="M27.5 20l4.5-10 4.5 10z"/><path d="M41 20l4.5-10 4.5 10z"/></g>',
  Rockets_1: '<rect x="22" y="14" width="20" height="40" rx="5" fill="#8fa33a"/><path d="M22 18l10-12 10 12z" fill="#e5403a"/><path d="M20 54h24l-3-6H23z" fill="#4a5a1e"/><rect x="42" y="26" width="5" height="8" fill="#2b2f36"/>',
  Rockets_1_small: '<rect x="10" y="36" width="44" height="16" rx="3" fill="#c8402f"/><g fill="#f4f4ef"><rect x="17" y="16" width="9" height="22" rx="4"/><rect x="38" y="16" width="9" height="22" rx="4"/></g><g fill="#e5403a"><path d="M17 18l4.5-9 4.5 9z"/><path d="M38 18l4.5-9 4.5 9z"/></g>',
  Cannon: '<rect x="26" y="8" width="12" height="36" rx="4" fill="#6f8fb0" stroke="#2b3a4a" stroke-width="2"/><rect x="24" y="6" width="16" height="6" rx="2" fill="#9fb6cc" stroke="#2b3a4a" stroke-width="2"/><circle cx="16" cy="46" r="8" fill="#3a2a1a"/><circle cx="48" cy="46" r="8" fill="#3a2a1a"/><circle cx="32" cy="46" r="9" fill="#6f8fb0" stroke="#2b3a4a" stroke-width="2"/>',
  FlameThrower: '<rect x="12" y="30" width="12" height="24" rx="5" fill="#d92e1f"/><rect x="40" y="30" width="12" height="24" rx="5" fill="#d92e1f"/><rect x="10" y="24" width="44" height="8" rx="2" fill="#e2582b"/><path d="M32 4c9 8 11 13 5 20h-10c-6-7-4-12 5-20z" fill="#ff9a1a"/>',
  Railgun: '<rect x="18" y="6" width="8" height="50" rx="2" fill="#7b4fd6"/><rect x="38" y="6" width="8" height="50" rx="2" fill="#7b4fd6"/><rect x="28" y="10" width="8" height="42" fill="#73f0ff"/><g fill="#b89cff"><rect x="14" y="18" width="36" height="4"/><rect x="14" y="32" width="36" height="4"/><rect x="14" y="46" width="36" height="4"/></g>',
};


// Round dark badge with a light rim: the ability icons read on every card colour and on the
// orange superpower buttons.
const badge = (body) => svg(`<circle cx="32" cy="32" r="30" fill="#1d2433" stroke="#f2f4f8" stroke-width="3"/>${body}`);

// The three blades of the radiation sign, as ring sectors.
function trefoil(cx, cy, inner, outer) {
  const pt = (r, deg) => {
    const a = (deg * Math.PI) / 180;
    return `${(cx + r * Math.cos(a)).toFixed(2)} ${(cy + r * Math.sin(a)).toFixed(2)}`;
  };
  let d = '';
  for (const mid of [-90, 30, 150]) {
    const a0 = mid - 30, a1 = mid + 30;
    d += `M${pt(inner, a0)}L${pt(outer, a0)}A${outer} ${outer} 0 0 1 ${pt(outer, a1)}L${pt(inner, a1)}A${inner} ${inner} 0 0 0 ${pt(inner, a0)}Z`;
  }
  return d;
}

const ABILITY_ICONS = {
  // Bullets streaking down from a gunship's guns.
  ability_bullet_rain: badge('<path d="M14 16h36l-6 7H20z" fill="#9aa7b8"/>' +
    '<g fill="#ffd23f" stroke="#a86b00" stroke-width="1.5"><path d="M19 27h5v13l-2.5 4-2.5-4z"/><path d="M29.5 31h5v13l-2.5 4-2.5-4z"/><path d="M40 27h5v13l-2.5 4-2.5-4z"/></g>' +
    '<path d="M21.5 47v6M32 50v5M42.5 47v6" stroke="#ffd23f" stroke-width="2" stroke-linecap="round" opacity="0.7"/>'),
  // A ball of fire with its tail.
  ability_fireball: badge('<path d="M10 16c8 2 14 6 18 10l-2-9c6 5 10 9 12 13l3-6c4 6 5 11 5 16 0 8-6 14-14 14s-14-6-14-14c0-2 0-4 1-6z" fill="#ff6a1a"/>' +
    '<circle cx="36" cy="40" r="10" fill="#ffb400"/><circle cx="37" cy="41" r="5" fill="#fff3b0"/>'),
  // Three riflemen in helmets.
  ability_backup_squad: badge('<g fill="#7fc35a" stroke="#22361a" stroke-width="2">' +
    '<circle cx="20" cy="27" r="6"/><path d="M11 48c0-9 4-14 9-14s9 5 9 14z"/>' +
    '<circle cx="44" cy="27" r="6"/><path d="M35 48c0-9 4-14 9-14s9 5 9 14z"/>' +
    '<circle cx="32" cy="23" r="7"/><path d="M21 50c0-11 5-17 11-17s11 6 11 17z"/></g>' +
    '<path d="M24 21a8 8 0 0116 0z" fill="#3f6b2a"/>'),
  // Double speed: two bold chevrons.
  ability_overdrive: badge('<path d="M12 18l14 14-14 14h10l14-14-14-14zM30 18l14 14-14 14h10l14-14-14-14z" fill="#ffd23f" stroke="#a86b00" stroke-width="2" stroke-linejoin="round"/>'),
  // A bomber seen from above, bombs falling under it.
  ability_air_strike: badge('<path d="M32 8c2 0 3 3 3 7v7l17 8v5l-17-4v10l6 4v4l-9-2-9 2v-4l6-4V31l-17 4v-5l17-8v-7c0-4 1-7 3-7z" fill="#c9d2de" stroke="#3a4456" stroke-width="1.5"/>' +
    '<g fill="#ff5a3c"><ellipse cx="17" cy="46" rx="3.5" ry="5"/><ellipse cx="47" cy="46" rx="3.5" ry="5"/></g>'),
  // The radiation sign.
  ability_nuke: badge(`<circle cx="32" cy="32" r="24" fill="#ffd23f"/><path d="${trefoil(32, 32, 7, 21)}" fill="#1d2433"/><circle cx="32" cy="32" r="4.5" fill="#1d2433"/>`),
};

const FIXED = {
  ...ABILITY_ICONS,
  coin: svg('<circle cx="32" cy="32" r="26" fill="#f5b400"/><circle cx="32" cy="32" r="19" fill="#ffd54a" stroke="#e09a00" stroke-width="3"/><path d="M32 20v24M26 26h9a4 4 0 010 8h-6a4 4 0 000 8h9" stroke="#b07000" stroke-width="4" fill="none" stroke-linecap="round"/>'),
  hand: svg('<path d="M26 58c-6-6-12-14-14-20-1-4 3-6 6-3l6 6V12a4 4 0 018 0v18-4a4 4 0 018 0v5-2a4 4 0 018 0v4a4 4 0 018 0v14c0 6-4 11-8 11z" fill="#fff" stroke="#333" stroke-width="3" stroke-linejoin="round"/>'),
  star: svg('<path d="M32 5l8 17 18 2-13 12 4 19-17-9-17 9 4-19L6 24l18-2z" fill="#ffd23f" stroke="#c98f00" stroke-width="3" stroke-linejoin="round"/>'),
  cell_fill: svg('<rect x="2" y="2" width="60" height="60" rx="10" fill="#fff"/>'),
  cell_border: svg('<rect x="4" y="4" width="56" height="56" rx="10" fill="none" stroke="#fff" stroke-width="6"/>'),
  stage: svg('<circle cx="32" cy="32" r="28" fill="#fff"/>'),
  circle: svg('<circle cx="32" cy="32" r="30" fill="#fff"/>'),
  // The overlay's focus ring: drawn in the overlay's tint, clear in the middle so what it
  // rings stays readable, with a soft glow inside its edge.
  tap_mask: svg('<defs><radialGradient id="g"><stop offset="0.6" stop-color="#fff" stop-opacity="0"/><stop offset="1" stop-color="#fff" stop-opacity="0.7"/></radialGradient></defs>' +
    '<circle cx="32" cy="32" r="27" fill="url(#g)"/><circle cx="32" cy="32" r="27" fill="none" stroke="#fff" stroke-width="5"/>'),
  // The energy timer: a dial that fills round as the next unit comes, with its bolt.
  energy: svg('<circle cx="32" cy="32" r="27" fill="none" stroke="#fff" stroke-width="6"/><path d="M36 9L17 36h12l-3 19 20-28H34z" fill="#fff"/>'),
  settings: svg('<path d="M28 4h8l2 8 6 3 7-4 6 6-4 7 3 6 8 2v8l-8 2-3 6 4 7-6 6-7-4-6 3-2 8h-8l-2-8-6-3-7 4-6-6 4-7-3-6-8-2v-8l8-2 3-6-4-7 6-6 7 4 6-3z" fill="#e8edf5" stroke="#56617a" stroke-width="2"/><circle cx="32" cy="32" r="9" fill="#56617a"/>'),
  sound_on: svg('<path d="M10 24h10l14-12v40L20 40H10z" fill="#fff"/><path d="M42 22c4 5 4 15 0 20M48 16c8 9 8 23 0 32" stroke="#fff" stroke-width="4" fill="none" stroke-linecap="round"/>'),
  sound_off: svg('<path d="M10 24h10l14-12v40L20 40H10z" fill="#fff"/><path d="M42 24l14 16M56 24L42 40" stroke="#ff6b6b" stroke-width="5" stroke-linecap="round"/>'),
  music_on: svg('<path d="M24 46V14l28-6v32" stroke="#fff" stroke-width="5" fill="none"/><circle cx="18" cy="46" r="8" fill="#fff"/><circle cx="46" cy="40" r="8" fill="#fff"/>'),
  music_off: svg('<path d="M24 46V14l28-6v32" stroke="#fff" stroke-width="5" fill="none"/><circle cx="18" cy="46" r="8" fill="#fff"/><circle cx="46" cy="40" r="8" fill="#fff"/><path d="M8 8l48 48" stroke="#ff6b6b" stroke-width="5" stroke-linecap="round"/>'),
  vibration: svg('<rect x="22" y="10" width="20" height="44" rx="4" fill="#fff"/><path d="M14 20l-4 6 4 6-4 6 4 6M50 20l4 6-4 6 4 6-4 6" stroke="#fff" stroke-width="3" fill="none" stroke-linecap="round"/>'),
  // Reduce motion: a ball with its motion lines.
  motion: svg('<circle cx="40" cy="32" r="13" fill="#fff"/><path d="M8 24h14M4 32h16M8 40h14" stroke="#fff" stroke-width="4" stroke-linecap="round"/>'),
  tab_units: svg('<circle cx="22" cy="22" r="9" fill="#fff"/><circle cx="44" cy="22" r="9" fill="#fff"/><path d="M8 52c0-10 6-16 14-16s14 6 14 16zM30 52c0-10 6-16 14-16s14 6 14 16z" fill="#fff"/>'),
  tab_weapons: svg('<rect x="28" y="6" width="8" height="30" rx="3" fill="#fff"/><circle cx="32" cy="42" r="14" fill="#fff"/>'),
  tab_battle: svg('<path d="M12 10l24 24-4 4L8 14zM52 10L28 34l4 4 24-24z" fill="#fff"/><path d="M10 46l8 8 6-6-8-8zM54 46l-8 8-6-6 8-8z" fill="#fff"/>'),
  tab_tank: svg('<rect x="8" y="34" width="48" height="16" rx="8" fill="#fff"/><rect x="18" y="22" width="24" height="14" rx="4" fill="#fff"/><rect x="40" y="26" width="18" height="5" fill="#fff"/>'),
};

function weaponSprite(name) {
  const m = /^(.*)_(\d)$/.exec(name);
  if (!m || !WEAPON_SHAPES[m[1]]) return null;
  const level = Number(m[2]);
  const frame = ['#4a5568', '#3182ce', '#d69e2e'][Math.min(2, Math.max(0, level - 1))] ?? '#4a5568';
  return svg(`<rect x="2" y="2" width="60" height="60" rx="12" fill="${frame}"/>` +
    `<rect x="6" y="6" width="52" height="52" rx="9" fill="#e9eef4"/>${WEAPON_SHAPES[m[1]]}`);
}

function fallbackSprite(name) {
  const hue = hashHue(name);
  const letters = escapeXml(name.replace(/[^A-Za-z0-9]+/g, ' ').trim().split(' ').map((w) => w[0]).join('').slice(0, 2).toUpperCase() || '?');
  return svg(`<circle cx="32" cy="32" r="28" fill="hsl(${hue} 65% 50%)" stroke="hsl(${hue} 65% 30%)" stroke-width="4"/>` +
    `<text x="32" y="41" font-family="sans-serif" font-weight="bold" font-size="24" text-anchor="middle" fill="#fff">${letters}</text>`);
}

const cache = new Map();
const undrawn = new Set();

// The names asked for that have no drawing of their own (drawn as a badge).
export const undrawnSprites = () => [...undrawn];

// The sprite's SVG as a data URL for CSS and for textures.
export function spriteUrl(name) {
  let url = cache.get(name);
  if (!url) {
    let text = FIXED[name] ?? weaponSprite(name);
    if (!text) {
      undrawn.add(name);
      text = fallbackSprite(name);
    }
    url = `data:image/svg+xml;charset=utf-8,${encodeURIComponent(text)}`;
    cache.set(name, url);
  }
  return url;
}
