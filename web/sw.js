// Keeps the page, the game module and its assets, so a second visit plays without the
// server. The build writes the list of files and a version made from their contents; a new
// build is a new version, and the old copy is dropped once the new one is in place.
const VERSION = '__VERSION__';
const FILES = __FILES__;
const CACHE = `turretdeck-${VERSION}`;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k.startsWith('turretdeck-') && k !== CACHE).map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

// The kept copy first (it is exactly the build this worker belongs to), then the network.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    const kept = await cache.match(request, { ignoreSearch: true }) ??
      (request.mode === 'navigate' ? await cache.match('./index.html') : undefined);
    return kept ?? fetch(request);
  })());
});
