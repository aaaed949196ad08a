// Keeps the page, the module and the resources, so that after one visit the game starts with no
// network. Each build names its own cache (the build puts a digest of its files in VERSION), and
// a new build replaces the old cache as a whole, so a page never mixes the files of two builds.
const VERSION = 'dev';
const CACHE = `hexmerge-${VERSION}`;
// Each file's SHA-256 as the build wrote it; empty in the source tree, where nothing is checked.
const DIGESTS = {};
// Both forms of the music are kept: the worker cannot tell which of them the page decodes.
const FILES = [
    'index.html',
    'view.js',
    'hexmerge.js',
    'hexmerge.wasm',
    'hexmerge.data',
    'manifest.webmanifest',
    'hexmerge-256.png',
    'hexmerge.svg',
    'music/BGM.ogg',
    'music/BGM.mp3',
    'pictures/Texture_Game/UI/Loading.png',
    'pictures/Texture_Game/Guide/Page1.png',
    'pictures/Texture_Game/Guide/Page2.png',
    'pictures/Texture_Game/Guide/Page3.png',
    'pictures/Texture_Game/Guide/Page4.png',
];
// The address of the folder answers with the page.
const ALIASES = { './': 'index.html' };

function hex(buffer) {
    return Array.from(new Uint8Array(buffer), (byte) => byte.toString(16).padStart(2, '0')).join('');
}

// A file of this build, confirmed by the server and never taken from the browser's HTTP cache as
// it stands: a host that sends no cache headers lets the browser keep the old build's files for
// days. The server is asked whether the copy the browser holds is still current (so a first
// visit's files are not sent twice); when the bytes are not the build's after all, the file is
// fetched again whole. Bytes that are still not the build's (a proxy's or a half-finished upload's)
// fail the install, and the old build stays until the next check.
async function fetchChecked(name) {
    for (const cache of ['no-cache', 'reload']) {
        const response = await fetch(name, { cache });
        if (!response.ok) throw new Error(`${name}: ${response.status} ${response.statusText}`);
        const bytes = await response.arrayBuffer();
        const wanted = DIGESTS[name];
        if (!wanted || hex(await crypto.subtle.digest('SHA-256', bytes)) === wanted) {
            return new Response(bytes, { status: response.status, statusText: response.statusText,
                                         headers: response.headers });
        }
    }
    throw new Error(`${name} is not the file of build ${VERSION}`);
}

async function fillCache() {
    const responses = await Promise.all(FILES.map(fetchChecked));
    const cache = await caches.open(CACHE);
    await Promise.all(FILES.map((name, i) => cache.put(name, responses[i].clone())));
    await Promise.all(Object.entries(ALIASES).map(([alias, name]) =>
        cache.put(alias, responses[FILES.indexOf(name)].clone())));
}

// The first build a browser sees starts at once. A later one waits until the page asks for it,
// between turns, so a running game never takes files of another build.
self.addEventListener('install', (event) => {
    event.waitUntil(fillCache().then(() => (self.registration.active ? undefined : self.skipWaiting())));
});

self.addEventListener('message', (event) => {
    if (event.data === 'hexmerge-update') self.skipWaiting();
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
