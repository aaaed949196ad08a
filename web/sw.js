// Keeps the page, the module and the resources, so that after one visit the game starts with no
// network. Each build names its own cache (the build puts a digest of its files in VERSION), and
// a new build replaces the old cache as a whole, so a page never mixes the files of two builds.
const VERSION = 'dev';
const CACHE = `hexmerge-${VERSION}`;
const FILES = [
    './',
    'index.html',
    'view.js',
    'hexmerge.js',
    'hexmerge.wasm',
    'hexmerge.data',
    'manifest.webmanifest',
    'hexmerge-256.png',
    'hexmerge.svg',
];

self.addEventListener('install', (event) => {
    event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
    event.waitUntil(
        caches.keys()
            .then((names) => Promise.all(names.filter((name) => name.startsWith('hexmerge-') && name !== CACHE)
                .map((name) => caches.delete(name))))
            .then(() => self.clients.claim()));
});

// The cache first: everything the page needs was stored at install, and a file is fetched from the
// network only when it is not there.
self.addEventListener('fetch', (event) => {
    if (event.request.method !== 'GET') {
        return;
    }
    event.respondWith(caches.open(CACHE).then((cache) =>
        cache.match(event.request, { ignoreSearch: true }).then((hit) => hit || fetch(event.request))));
});
