// Stored profiles a test page starts from: written into the browser's storage before the page
// loads, in the form the game itself stores (the preferences as the native JSON store keeps
// them, under turretdeck.file.prefs.json), so the game reads them as it reads any profile.
// A test that needs a later point of the game (a strong tank, the boss, the end panels) starts
// there instead of playing minutes of levels to reach it.

// SoldierType values of the weapon kinds.
export const WEAPON = {
  Catapult: 0, Arrow: 1, Rockets_4: 2, Rockets_3: 3, Rockets_1: 4, Rockets_1_small: 5, Cannon: 6,
  FlameThrower: 7, Railgun: 8,
};

// A veteran past the tutorial and the menu's lessons: the tabs open, every weapon bought up to
// `upgrade`, the tank at `tankLevel` with `pieces` on its deck ([kind, column, row, piece level],
// anchors in cell group 0), playing the 0-based `level`.
export function veteran({ level = 2, tankLevel = 2, subUpgrade = 0, upgrade = 2, pieces = [] } = {}) {
  const int = (value) => ({ type: 'int', value });
  const prefs = {
    first_game: int(1),
    key_firstLaunch: int(1),
    weaponSpawnAmount: int(6),
    CurrentLevel: int(level),
    TankLevel: int(tankLevel),
    CurrentSubUpgrade: int(subUpgrade),
    AttachedWeapons: {
      type: 'string',
      value: JSON.stringify(pieces.map(([kind, x, y, weaponLevel]) => ({
        weaponType: WEAPON[kind], cellCoordinates: { Item1: x, Item2: y }, cellGroupSiblingIndex: 0, weaponLevel,
      }))),
    },
  };
  for (const kind of Object.keys(WEAPON)) prefs[`WeaponUpgradeLevel_${kind}`] = int(upgrade);
  return prefs;
}

// The third tank body (four columns, three rows) full of every footprint of piece, at each
// piece level: the deck a player has after a few evenings.
export const FULL_DECK = [
  ['Rockets_4', 0, 1, 2], ['Cannon', 2, 1, 1], ['Railgun', 3, 1, 2],
  ['FlameThrower', 0, 2, 1], ['Arrow', 2, 2, 0], ['Rockets_1', 3, 2, 2],
];

// Before the page's own scripts run, the stored preferences are replaced by `prefs`.
export async function startFrom(context, prefs) {
  await context.addInitScript((text) => {
    // Once per page: a reload keeps what the game stored meanwhile.
    if (sessionStorage.getItem('turretdeck.test.profile') === text) return;
    localStorage.setItem('turretdeck.file.prefs.json', text);
    sessionStorage.setItem('turretdeck.test.profile', text);
  }, JSON.stringify(prefs));
}
