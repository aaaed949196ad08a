// Measurements of the web build in headless chromium from a local server; prints medians and
// never fails on time: node bench/web.mjs [SITE_DIR] [LOADS]
//   page ready: from the start of navigation until the module runs and its first frame is drawn
//   frame script time: the time each animation frame's callbacks take while the board merges
//   module size: the wasm file as served and gzip-compressed
//   requests: that no file of the page is fetched twice on a first visit
import { readFileSync, statSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';
import puppeteer from 'puppeteer-core';

import { serve } from '../scripts/serve-web.mjs';
import { findChromium, chromiumArguments } from '../tests/web/chromium.mjs';

const [site = 'build-web/site', loadsText = '7'] = process.argv.slice(2);
const loads = Number(loadsText);

const median = (values) => {
    const sorted = [...values].sort((a, b) => a - b);
    const middle = Math.floor(sorted.length / 2);
    return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};
const percentile = (values, p) => [...values].sort((a, b) => a - b)[Math.min(values.length - 1,
    Math.floor(values.length * p))];

// Times every animation-frame callback, before the page's own scripts run.
function timeFrames() {
    window.__frameTimes = [];
    const request = window.requestAnimationFrame.bind(window);
    window.requestAnimationFrame = (callback) => request((time) => {
        const start = performance.now();
        callback(time);
        window.__frameTimes.push(performance.now() - start);
    });
}

const server = await serve(site, 0);
const address = `http://127.0.0.1:${server.address().port}/`;
const profile = mkdtempSync(join(tmpdir(), 'hexmerge-bench-'));
const browser = await puppeteer.launch({
    executablePath: findChromium(),
    args: chromiumArguments(profile),
    defaultViewport: { width: 540, height: 960, deviceScaleFactor: 2 },
});

try {
    const readyTimes = [];
    let requests = [];
    let firstVisitBodies = new Map();
    for (let i = 0; i < loads; ++i) {
        const context = await browser.createBrowserContext();
        const page = await context.newPage();
        const seen = [];
        page.on('request', (request) => seen.push(request.url()));
        await page.goto(address, { waitUntil: 'load' });
        await page.waitForFunction(() => typeof HexmergeView !== 'undefined' && HexmergeView.ready);
        await page.waitForFunction(() => Module._hexmerge_dump !== undefined);
        // The first frame is drawn by the first animation frame after the game is ready.
        const ready = await page.evaluate(() => new Promise((done) => requestAnimationFrame(() =>
            requestAnimationFrame(() => done(performance.now())))));
        readyTimes.push(ready);
        if (i === 0) {
            requests = seen;
            // The service worker's install fetches the page's files as well.
            await page.evaluate(() => navigator.serviceWorker.ready);
            await new Promise((done) => setTimeout(done, 500));
            firstVisitBodies = new Map(server.bodies);
        }
        await context.close();
    }

    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.evaluateOnNewDocument(timeFrames);
    await page.goto(address, { waitUntil: 'load' });
    await page.evaluate(() => localStorage.setItem('hexmerge.prefs',
        'hexmerge-preferences 1\ni\tIsNewPlayer\t0\n'));
    await page.reload({ waitUntil: 'load' });
    await page.waitForFunction(() => {
        if (typeof HexmergeView === 'undefined' || !HexmergeView.ready) return false;
        const state = JSON.parse(Module.UTF8ToString(Module._hexmerge_dump()));
        return !state.loading && state.handleEnable;
    }, { polling: 100, timeout: 30000 });
    await page.evaluate(() => { window.__frameTimes = []; });
    let merges = 0;
    for (let turn = 0; turn < 40; ++turn) {
        const state = await page.evaluate(() => JSON.parse(Module.UTF8ToString(Module._hexmerge_dump())));
        const empty = state.cells.filter((cell) => cell[1] === 0);
        if (empty.length === 0 || state.message !== null) break;
        const tag = empty[turn % empty.length][0];
        const [x, y] = (await page.evaluate((t) => Module.UTF8ToString(Module._hexmerge_cell_pixel(t)), tag))
            .split(',').map((v) => Number(v) / 2);
        await page.mouse.click(x, y);
        await page.waitForFunction(() => {
            const s = JSON.parse(Module.UTF8ToString(Module._hexmerge_dump()));
            return s.handleEnable;
        }, { polling: 50 });
        await new Promise((done) => setTimeout(done, 250));
        const after = await page.evaluate(() => JSON.parse(Module.UTF8ToString(Module._hexmerge_dump())));
        merges = after.stats.fitCheck;
    }
    const frames = await page.evaluate(() => window.__frameTimes);
    await context.close();

    const wasm = readFileSync(join(site, 'hexmerge.wasm'));
    const twice = [...firstVisitBodies].filter(([, n]) => n > 1).map(([path]) => path);

    console.log(`page ready: median ${median(readyTimes).toFixed(0)} ms over ${loads} first visits ` +
        `(target < 500 ms)`);
    console.log(`frame script time while playing (${frames.length} frames, ${merges} merge checks): ` +
        `median ${median(frames).toFixed(2)} ms, 95th percentile ${percentile(frames, 0.95).toFixed(2)} ms, ` +
        `max ${Math.max(...frames).toFixed(2)} ms (target < 4 ms)`);
    console.log(`module: ${(wasm.length / 1024).toFixed(0)} KiB, gzip ${(gzipSync(wasm, { level: 9 }).length / 1024).toFixed(0)} KiB ` +
        `(targets < 1 MB, gzip < 400 KB); resources package ${(statSync(join(site, 'hexmerge.data')).size / 1024).toFixed(0)} KiB`);
    console.log(`first visit: the page made ${requests.length} requests; files the server sent ` +
        `${[...firstVisitBodies.values()].reduce((a, b) => a + b, 0)} times for ` +
        `${firstVisitBodies.size} files; sent twice: ${twice.length ? twice.join(', ') : 'none'}`);
} finally {
    await browser.close();
    server.close();
    rmSync(profile, { recursive: true, force: true });
}
