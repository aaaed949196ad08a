// Measurements of the web build in headless chromium from a local server; prints medians and
// never fails on time: node bench/web.mjs [SITE_DIR] [LOADS] [GAMES]
//   page ready: from the start of navigation until the module runs and its first frame is drawn
//               with every picture it shows (the page's own performance marks)
//   frame script time: the time each animation frame's callbacks take, over games played to
//               merge on purpose (seeds 1 to GAMES), and over the frames of the turns that merged
//   module size: the wasm file as served and gzip-compressed; the resources, file by file
//   requests: that no file of the page is fetched twice on a first visit
import { readFileSync, readdirSync, statSync } from 'node:fs';
import { loadavg } from 'node:os';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';

import * as Page from '../tests/web/page.mjs';
import { chooseTap, neighboursByDistance } from './web-play.mjs';

const [site = 'build-web/site', loadsText = '9', gamesText = '3'] = process.argv.slice(2);
const loads = Number(loadsText);
const games = Number(gamesText);
const kTurns = 60;
// After a turn's taps are taken again, its effects still play for a while.
const kSettleMilliseconds = 400;

const median = (values) => {
    const sorted = [...values].sort((a, b) => a - b);
    const middle = Math.floor(sorted.length / 2);
    return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};
const percentile = (values, p) => [...values].sort((a, b) => a - b)[Math.min(values.length - 1,
    Math.floor(values.length * p))];
const ms = (value) => `${value.toFixed(value < 10 ? 2 : 0)} ms`;
const spread = (values) => `median ${ms(median(values))}, 95th percentile ` +
    `${ms(percentile(values, 0.95))}, max ${ms(Math.max(...values))}`;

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

async function cellPixels(page, count) {
    return page.evaluate((n) => {
        const pixels = [];
        for (let tag = 1; tag <= n; ++tag) {
            pixels.push(Module.UTF8ToString(Module._hexmerge_cell_pixel(tag)).split(',').map(Number));
        }
        return pixels;
    }, count);
}

const waitForTaps = (page) => Page.waitForRest(page, { timeout: 30000, polling: 50 });

// Each first visit in a fresh browser context: the page's marks, and on the first one the
// requests and the files the server sent (the service worker's install fetches them too).
async function measureLoads(browser, address, server) {
    const phases = { module: [], booted: [], ready: [] };
    let requests = [];
    let bodies = new Map();
    for (let i = 0; i < loads; ++i) {
        const context = await browser.createBrowserContext();
        const page = await context.newPage();
        const seen = [];
        page.on('request', (request) => seen.push(request.url()));
        await page.goto(address, { waitUntil: 'load' });
        await page.waitForFunction(() => typeof HexmergeView !== 'undefined' && HexmergeView.complete,
            { timeout: 30000 });
        const marks = await page.evaluate(() => Object.fromEntries(performance.getEntriesByType('mark')
            .map((mark) => [mark.name, mark.startTime])));
        phases.module.push(marks['hexmerge-module']);
        phases.booted.push(marks['hexmerge-ready']);
        phases.ready.push(marks['hexmerge-first-frame']);
        if (i === 0) {
            requests = seen;
            await page.evaluate(() => navigator.serviceWorker.ready);
            await Page.pause(500);
            bodies = new Map(server.bodies);
        }
        await context.close();
    }
    return { phases, requests, bodies };
}

// A returning player's game from a fixed seed, each piece placed where it merges (a chain
// first), else beside its like: the frames of every turn, and of the turns that merged.
async function playMerges(browser, address, seed) {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.evaluateOnNewDocument(timeFrames);
    // Stored before the page's scripts run, so the game is the seed's from its first piece.
    await page.evaluateOnNewDocument((key, text) => localStorage.setItem(key, text), Page.kStorageKey,
        Page.kReturningPlayer);
    await page.goto(`${address}?seed=${seed}`, { waitUntil: 'load' });
    await waitForTaps(page);
    await Page.pause(kSettleMilliseconds);
    let state = await Page.dump(page);
    const pixels = await cellPixels(page, state.cells.length);
    const neighbours = neighboursByDistance(pixels);
    const all = [];
    const merging = [];
    let merges = 0;
    let longestChain = 0;
    let turns = 0;
    for (; turns < kTurns && state.message === null; ++turns) {
        const tag = chooseTap(state, neighbours);
        if (tag === null) break;
        await page.evaluate(() => { window.__frameTimes = []; });
        const [x, y] = pixels[tag - 1].map((v) => v / 2);
        await page.mouse.click(x, y);
        await waitForTaps(page);
        await Page.pause(kSettleMilliseconds);
        const frames = await page.evaluate(() => window.__frameTimes);
        const after = await Page.dump(page);
        const merged = after.stats.fitCheck - state.stats.fitCheck;
        all.push(...frames);
        if (merged > 0) merging.push(...frames);
        merges += merged;
        longestChain = Math.max(longestChain, merged);
        state = after;
    }
    await context.close();
    return { all, merging, merges, longestChain, turns };
}

function resourceSizes(directory) {
    return readdirSync(directory).filter((name) => statSync(join(directory, name)).isFile())
        .map((name) => `${name} ${(statSync(join(directory, name)).size / 1024).toFixed(0)} KiB`);
}

const { server, address, browser, close } = await Page.launchPage(site, { deviceScaleFactor: 2 });

try {
    const load = loadavg().map((value) => value.toFixed(2)).join(' ');
    const { phases, requests, bodies } = await measureLoads(browser, address, server);
    const plays = [];
    for (let seed = 1; seed <= games; ++seed) plays.push(await playMerges(browser, address, seed));
    const wasm = readFileSync(join(site, 'hexmerge.wasm'));
    const twice = [...bodies].filter(([, n]) => n > 1).map(([path]) => path);

    console.log(`machine load (1, 5, 15 minutes) at the start: ${load}`);
    console.log(`page ready: median ${ms(median(phases.ready))} over ${loads} first visits ` +
        `(target < 500 ms); module running ${ms(median(phases.module))}, game booted ` +
        `${ms(median(phases.booted))}; slowest ${ms(Math.max(...phases.ready))}`);
    const worst = (key) => plays.map((play) => Math.max(...play[key]));
    const every = (key) => plays.flatMap((play) => play[key]);
    console.log(`frame script time during merges (${every('merging').length} frames of the turns ` +
        `that merged, ${games} games): ${spread(every('merging'))} (target < 4 ms); worst frame of ` +
        `each game ${worst('merging').map(ms).join(', ')}, median ${ms(median(worst('merging')))}; ` +
        `frames of 4 ms or more: ${every('merging').filter((time) => time >= 4).length}`);
    console.log(`frame script time over the games (${every('all').length} frames, ` +
        `${plays.map((play) => `${play.turns} turns ${play.merges} merges longest chain ` +
        `${play.longestChain}`).join('; ')}): ${spread(every('all'))}; worst frame of each game ` +
        `${worst('all').map(ms).join(', ')}`);
    console.log(`module: ${(wasm.length / 1024).toFixed(0)} KiB, gzip ` +
        `${(gzipSync(wasm, { level: 9 }).length / 1024).toFixed(0)} KiB (targets < 1 MB, gzip < 400 KB)`);
    console.log(`site files: ${resourceSizes(site).join(', ')}`);
    console.log(`first visit: the page made ${requests.length} requests; the server sent ` +
        `${[...bodies.values()].reduce((a, b) => a + b, 0)} bodies for ${bodies.size} files; ` +
        `sent twice: ${twice.length ? twice.join(', ') : 'none'}`);
} finally {
    await close();
}
