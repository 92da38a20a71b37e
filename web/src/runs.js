// The last few runs' input logs, kept in the browser's storage so that a run that went wrong
// can still be saved and replayed (`turretdeck replay FILE`) after the page was closed. The
// game's own files share the storage and always come first: a log that does not fit makes
// room by dropping older logs, and is not kept at all rather than crowding the game out.
export const INDEX_KEY = 'turretdeck.runs';
const RUN_PREFIX = 'turretdeck.run.';
// Runs kept, this page's included.
export const KEEP = 3;
// The most characters of logs kept together (the storage holds about five million).
export const BUDGET = 2000000;

export class RunKeeper {
  // `storage`: localStorage or anything with its getItem, setItem and removeItem.
  constructor(storage, { keep = KEEP, budget = BUDGET, now = () => Date.now() } = {}) {
    this.storage = storage;
    this.budget = budget;
    const started = now();
    let index = this.#read().filter((run) => run.startedAt !== started);
    // The oldest beyond the kept number go, leaving room for this page's run.
    while (index.length > keep - 1) this.#remove(index.shift());
    this.current = { key: `${RUN_PREFIX}${started}`, startedAt: started, chars: 0 };
    this.index = index;
    this.#write();
  }

  // The runs kept, oldest first: { key, startedAt, chars } (chars 0: this page's, not yet kept).
  list() { return [...this.index, this.current]; }
  // A kept run's log, or null.
  get(key) {
    try { return this.storage.getItem(key); } catch { return null; }
  }

  // Keeps this page's log as it is now; false when it could not be kept (it is too large,
  // or the storage is full even without the older logs).
  keep(text) {
    const fits = () => this.index.reduce((sum, run) => sum + run.chars, 0) + text.length <= this.budget;
    if (text.length > this.budget) return this.#drop();
    while (!fits() && this.index.length > 0) this.#remove(this.index.shift());
    for (;;) {
      try {
        this.storage.setItem(this.current.key, text);
        this.current.chars = text.length;
        this.#write();
        return true;
      } catch {
        if (this.index.length === 0) return this.#drop();
        this.#remove(this.index.shift());
        this.#write();
      }
    }
  }

  #drop() {
    this.#remove(this.current);
    this.current.chars = 0;
    this.#write();
    return false;
  }

  #read() {
    try {
      const index = JSON.parse(this.storage.getItem(INDEX_KEY) ?? '[]');
      return Array.isArray(index)
        ? index.filter((run) => run && typeof run.key === 'string' && run.key.startsWith(RUN_PREFIX) &&
            Number.isFinite(run.startedAt) && Number.isFinite(run.chars))
        : [];
    } catch {
      return [];  // unreadable: start a new index
    }
  }

  #write() {
    try {
      this.storage.setItem(INDEX_KEY, JSON.stringify(this.list().filter((run) => run.chars > 0)));
    } catch {
      // The index is small; a storage too full for it keeps the old one.
    }
  }

  #remove(run) {
    try { this.storage.removeItem(run.key); } catch { /* gone already */ }
  }
}

// "turretdeck-run-20270103-184512.json": when the run started, in local time.
export function runFileName(startedAt) {
  const d = new Date(startedAt);
  const two = (n) => String(n).padStart(2, '0');
  return `turretdeck-run-${d.getFullYear()}${two(d.getMonth() + 1)}${two(d.getDate())}-` +
    `${two(d.getHours())}${two(d.getMinutes())}${two(d.getSeconds())}.json`;
}
