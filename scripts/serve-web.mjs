// Serves a built web page from one folder on the loopback address, for playing and for the
// browser tests: node scripts/serve-web.mjs DIR [PORT]. Port 0 picks a free one; the address is
// printed as the first line ("http://127.0.0.1:PORT/").
import { createReadStream, statSync } from 'node:fs';
import { createServer } from 'node:http';
import { extname, join, normalize, resolve } from 'node:path';

const kTypes = {
    '.html': 'text/html; charset=utf-8',
    '.js': 'text/javascript; charset=utf-8',
    '.wasm': 'application/wasm',
    '.data': 'application/octet-stream',
    '.webmanifest': 'application/manifest+json',
    '.json': 'application/json',
    '.png': 'image/png',
    '.svg': 'image/svg+xml',
};

// Answers a request whose copy is still current with 304 and no body, as static hosts do, so a
// file the browser holds already (the service worker's install asks again for what the page
// loaded) is not sent twice. `server.bodies` counts, per path, the responses that carried the file.
// With `cacheHeaders` false it sends no Cache-Control, as a plain static host does: browsers then
// keep files for a share of their age without asking.
export function serve(directory, port = 0, { cacheHeaders = true } = {}) {
    const root = resolve(directory);
    const bodies = new Map();
    const server = createServer((request, response) => {
        const path = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
        let file = normalize(join(root, path));
        if (!file.startsWith(root)) {
            response.writeHead(403).end();
            return;
        }
        try {
            if (statSync(file).isDirectory()) file = join(file, 'index.html');
            const { size, mtime } = statSync(file);
            const modified = new Date(Math.floor(mtime.getTime() / 1000) * 1000);
            const since = Date.parse(request.headers['if-modified-since'] || '');
            const headers = { 'Last-Modified': modified.toUTCString() };
            if (cacheHeaders) headers['Cache-Control'] = 'no-cache';
            if (!Number.isNaN(since) && since >= modified.getTime()) {
                response.writeHead(304, headers).end();
                return;
            }
            bodies.set(path, (bodies.get(path) || 0) + 1);
            response.writeHead(200, {
                ...headers,
                'Content-Type': kTypes[extname(file)] || 'application/octet-stream',
                'Content-Length': size,
            });
            createReadStream(file).pipe(response);
        } catch {
            response.writeHead(404).end();
        }
    });
    server.bodies = bodies;
    return new Promise((done) => server.listen(port, '127.0.0.1', () => done(server)));
}

if (import.meta.url === `file://${process.argv[1]}`) {
    const [directory, port = '8080'] = process.argv.slice(2);
    if (!directory) {
        console.error('usage: serve-web.mjs DIR [PORT]');
        process.exit(2);
    }
    const server = await serve(directory, Number(port));
    console.log(`http://127.0.0.1:${server.address().port}/`);
}
