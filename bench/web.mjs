// Measurements of the web build in headless chromium from a local server; prints medians and
// never fails on time: node bench/web.mjs [SITE_DIR] [LOADS] [GAMES]
//   page ready: from the start of navigation until the module runs and its first frame is drawn
//               with every picture it shows (the page's own performance marks), on first visits
//               and on return visits (the service worker's copy), beside a bare page of one
//               canvas loaded the same way in the same run
//   frames: over games played to merge on purpose (seeds 1 to GAMES) at pixel densities 1 and 3,
//               the time between frames as the player sees them (how late each frame is, past
//               one sixtieth of a second) and the script time of each frame, over every frame
//               and over the frames of the turns that merged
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

// Times the script of every animation frame (all its callbacks together: they share the frame's
// time) and notes when each frame came, before the page's own scripts run.
function timeFrames() {
    window.__frameScripts = new Map();
    window.__frameTimes = [];
    const request = window.requestAnimationFrame.bind(window);
    window.requestAnimationFrame = (callback) => request((time) => {
        const start = performance.now();
        callback(time);
        window.__frameScripts.set(time, (window.__frameScripts.get(time) || 0) + performance.now() - start);
    });
    const note = (time) => {
        window.__frameTimes.push(time);
        request(note);
    };
    request(note);
}

// A frame is due one sixtieth of a second after the last; a late one came this much later.
const kFrameMilliseconds = 1000 / 60;
const kLateMilliseconds = 25;
const lateness = (times) => times.slice(1).map((time, i) => Math.max(0, time - times[i] - kFrameMilliseconds));

// A page of one canvas drawn once, the floor a page of this kind cannot go below.
const kBarePage = `<!doctype html><html><head><meta charset="utf-8"><title>bare</title></head><body>
<canvas id="c" width="540" height="960"></canvas><script>
requestAnimationFrame(() => { const c = document.getElementById('c').getContext('2d');
  c.fillStyle = '#2a3a56'; c.fillRect(0, 0, 540, 960); performance.mark('hexmerge-first-frame'); });
</script></body></html>`;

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

async function firstFrameMark(page) {
    await page.waitForFunction(() => performance.getEntriesByName('hexmerge-first-frame').length > 0,
        { timeout: 60000, polling: 20 });
    return page.evaluate(() => performance.getEntriesByName('hexmerge-first-frame')[0].startTime);
}

// Each first visit in a fresh browser context, then a return visit in the same context once the
// service worker holds the page: the page's marks, and on the first one the requests and the
// files the server sent (the service worker's install fetches them too). `path` 'bare.html' is
// the bare page, answered by the browser test's own interception.
async function measureLoads(browser, address, server, path = '') {
    const phases = { module: [], booted: [], ready: [], returned: [] };
    let requests = [];
    let bodies = new Map();
    for (let i = 0; i < loads; ++i) {
        const context = await browser.createBrowserContext();
        const page = await context.newPage();
        const seen = [];
        page.on('request', (request) => seen.push(request.url()));
        if (path) {
            await page.setRequestInterception(true);
            page.on('request', (request) => (request.url().endsWith(path)
                ? request.respond({ contentType: 'text/html', body: kBarePage }) : request.continue()));
        }
        await page.goto(address + path, { waitUntil: 'load' });
        phases.ready.push(await firstFrameMark(page));
        const marks = await page.evaluate(() => Object.fromEntries(performance.getEntriesByType('mark')
            .map((mark) => [mark.name, mark.startTime])));
        phases.module.push(marks['hexmerge-module']);
        phases.booted.push(marks['hexmerge-ready']);
        if (!path) {
            await page.waitForFunction(() => navigator.serviceWorker.controller !== null, { timeout: 30000 });
        }
        if (i === 0) {
            requests = seen;
            await Page.pause(500);
            bodies = new Map(server.bodies);
        }
        await page.reload({ waitUntil: 'load' });
        phases.returned.push(await firstFrameMark(page));
        await context.close();
    }
    return { phases, requests, bodies };
}

// A returning player's game from a fixed seed at a pixel density, each piece placed where it
// merges (a chain first), else beside its like: the frames of every turn, and of the turns that
// merged, as their script times and their lateness.
async function playMerges(browser, address, seed, density) {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.setViewport({ width: 540, height: 960, deviceScaleFactor: density });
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
    const all = { script: [], late: [] };
    const merging = { script: [], late: [] };
    let merges = 0;
    let longestChain = 0;
    let turns = 0;
    for (; turns < kTurns && state.message === null; ++turns) {
        const tag = chooseTap(state, neighbours);
        if (tag === null) break;
        await page.evaluate(() => {
            window.__frameScripts = new Map();
            window.__frameTimes = [];
        });
        const [x, y] = pixels[tag - 1].map((v) => v / density);
        await page.mouse.click(x, y);
        await waitForTaps(page);
        await Page.pause(kSettleMilliseconds);
        const frames = await page.evaluate(() => ({ script: [...window.__frameScripts.values()],
            times: window.__frameTimes }));
        const after = await Page.dump(page);
        const merged = after.stats.fitCheck - state.stats.fitCheck;
        for (const into of merged > 0 ? [all, merging] : [all]) {
            into.script.push(...frames.script);
            into.late.push(...lateness(frames.times));
        }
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

const { server, address, browser, close } = await Page.launchPage(site);
const lateShare = (late) => `${(100 * late.filter((value) => value > kLateMilliseconds).length /
    Math.max(1, late.length)).toFixed(1)} %`;

try {
    const load = loadavg().map((value) => value.toFixed(2)).join(' ');
    const { phases, requests, bodies } = await measureLoads(browser, address, server);
    const bare = await measureLoads(browser, address, server, 'bare.html');
    const wasm = readFileSync(join(site, 'hexmerge.wasm'));
    const twice = [...bodies].filter(([, n]) => n > 1).map(([path]) => path);

    console.log(`machine load (1, 5, 15 minutes) at the start: ${load}`);
    const ratio = (game, floor) => (median(game) / median(floor)).toFixed(1);
    console.log(`page ready: first visit median ${ms(median(phases.ready))} over ${loads} visits, ` +
        `${ratio(phases.ready, bare.phases.ready)}x the bare page's ${ms(median(bare.phases.ready))} ` +
        `(target 2x); return visit ${ms(median(phases.returned))}, ` +
        `${ratio(phases.returned, bare.phases.returned)}x the bare page's ` +
        `${ms(median(bare.phases.returned))} (target 1.5x); module running ${ms(median(phases.module))}, ` +
        `game booted ${ms(median(phases.booted))}; slowest first visit ${ms(Math.max(...phases.ready))}`);
    for (const density of [1, 3]) {
        const plays = [];
        for (let seed = 1; seed <= games; ++seed) plays.push(await playMerges(browser, address, seed, density));
        const every = (group, key) => plays.flatMap((play) => play[group][key]);
        const worst = (group) => plays.map((play) => Math.max(...play[group].script));
        console.log(`density ${density}, ${games} games (${plays.map((play) => `${play.turns} turns ` +
            `${play.merges} merges longest chain ${play.longestChain}`).join('; ')}):`);
        console.log(`  frames more than ${kLateMilliseconds} ms late: ${lateShare(every('all', 'late'))} of ` +
            `${every('all', 'late').length} frames, ${lateShare(every('merging', 'late'))} of the ` +
            `${every('merging', 'late').length} frames of merging turns (target 5 % at density 3); ` +
            `lateness ${spread(every('all', 'late'))}`);
        console.log(`  frame script time: every frame ${spread(every('all', 'script'))}; merging turns ` +
            `${spread(every('merging', 'script'))} (target < 4 ms); worst frame of each game ` +
            `${worst('merging').map(ms).join(', ')}; frames of 4 ms or more: ` +
            `${every('merging', 'script').filter((time) => time >= 4).length}`);
    }
    console.log(`module: ${(wasm.length / 1024).toFixed(0)} KiB, gzip ` +
        `${(gzipSync(wasm, { level: 9 }).length / 1024).toFixed(0)} KiB (targets < 1 MB, gzip < 400 KB)`);
    console.log(`site files: ${resourceSizes(site).join(', ')}`);
    console.log(`first visit: the page made ${requests.length} requests; the server sent ` +
        `${[...bodies.values()].reduce((a, b) => a + b, 0)} bodies for ${bodies.size} files; ` +
        `sent twice: ${twice.length ? twice.join(', ') : 'none'}`);
} finally {
    await close();
}
