// What the browser tests share: the served page in one headless chromium, the game's state read
// through the module's exports, the canvas's pixels, and the checks with their summary.
import { mkdtempSync, mkdirSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import puppeteer from 'puppeteer-core';

import { chooseTap, neighboursByDistance } from '../../bench/web-play.mjs';
import { serve } from '../../scripts/serve-web.mjs';
import { findChromium, chromiumArguments } from './chromium.mjs';

export const kStorageKey = 'hexmerge.prefs';

// The page's stored form of preferences (the text of engine/prefs/SlotPreferences): numbers are
// stored as integers, everything else as strings.
export function storedPreferences(entries) {
    const lines = Object.entries(entries).map(([key, value]) =>
        `${typeof value === 'number' ? 'i' : 's'}\t${key}\t${value}`);
    return ['hexmerge-preferences 1', ...lines, ''].join('\n');
}

// A returning player with nothing else stored: the guide does not cover the board and a fresh
// game starts.
export const kReturningPlayer = storedPreferences({ IsNewPlayer: 0 });

// A returning player's game on an empty board with a plain piece to place and another one in
// store, so a turn on the board comes out the same whatever the random draws.
export const kPlainPiecesEntries = { IsNewPlayer: 0, Version: 1, HasData: 1, NewAndSavePiece: '101,102' };
export const kPlainPiecesGame = storedPreferences(kPlainPiecesEntries);

// Reads SITE_DIR and ARTEFACT_DIR from the command line of a test file.
export function siteAndArtefacts(usage) {
    const [site, artefacts] = process.argv.slice(2);
    if (!site || !artefacts) {
        console.error(`usage: ${usage} SITE_DIR ARTEFACT_DIR`);
        process.exit(2);
    }
    mkdirSync(artefacts, { recursive: true });
    return { site, artefacts };
}

// The page served from `site` on a free port and one headless chromium with a fresh profile, in
// a phone's portrait viewport; `close()` ends both and removes the profile.
export async function launchPage(site, { extraArguments = [], deviceScaleFactor = 1, cacheHeaders = true } = {}) {
    const server = await serve(site, 0, { cacheHeaders });
    const address = `http://127.0.0.1:${server.address().port}/`;
    const profile = mkdtempSync(join(tmpdir(), 'hexmerge-chromium-'));
    const browser = await puppeteer.launch({
        executablePath: findChromium(),
        args: [...chromiumArguments(profile), ...extraArguments],
        defaultViewport: { width: 540, height: 960, deviceScaleFactor },
    });
    const close = async () => {
        await browser.close();
        server.close();
        rmSync(profile, { recursive: true, force: true });
    };
    return { server, address, browser, close };
}

// Runs `body({ browser, address, check })` against the page served from `site` in one chromium,
// prints every check and exits 0 only when all passed.
export async function runBrowserTest(site, body, { extraArguments = [], cacheHeaders = true } = {}) {
    const results = [];
    const check = (name, ok, detail = '') => {
        results.push(ok);
        console.log(`${ok ? 'ok' : 'FAIL'} ${name}${detail ? `: ${detail}` : ''}`);
    };
    const { address, browser, close } = await launchPage(site, { extraArguments, cacheHeaders });
    try {
        await body({ browser, address, check });
    } catch (error) {
        check('the test ran to its end', false, error.stack || String(error));
    } finally {
        await close();
    }
    const failed = results.filter((ok) => !ok).length;
    console.log(`${results.length - failed} passed, ${failed} failed`);
    process.exit(failed === 0 && results.length > 0 ? 0 : 1);
}

// Collects what the page reports as wrong: console errors, uncaught exceptions, failed requests.
export function watchProblems(page) {
    const problems = [];
    page.on('console', (message) => {
        if (message.type() === 'error') problems.push(message.text());
    });
    page.on('pageerror', (error) => problems.push(error.message));
    page.on('requestfailed', (request) => problems.push(`failed: ${request.url()}`));
    return problems;
}

// Replaces the browser's random source (the game's seed comes from it) with a fixed sequence, so
// two loads of the page draw the same pieces. Runs in the page before its scripts.
export function fixedRandomDraws() {
    let state = 0x2545f491;
    Crypto.prototype.getRandomValues = function (array) {
        const bytes = new Uint8Array(array.buffer, array.byteOffset, array.byteLength);
        for (let i = 0; i < bytes.length; ++i) {
            state = (Math.imul(state, 1103515245) + 12345) >>> 0;
            bytes[i] = state >>> 24;
        }
        return array;
    };
}

// Opens the page with `saved` as the whole saved game (null: none) and waits until it is at rest.
// The storage is set by a script that runs before the page's own on this one load only, so the
// game starts once and later reloads find what it saved.
export async function openWithSavedGame(page, address, saved) {
    const { identifier } = await page.evaluateOnNewDocument((key, text) => {
        localStorage.clear();
        if (text !== null) localStorage.setItem(key, text);
    }, kStorageKey, saved);
    await page.goto(address, { waitUntil: 'load' });
    await page.removeScriptToEvaluateOnNewDocument(identifier);
    await waitForRest(page);
}

export function savedGame(page) {
    return page.evaluate((key) => localStorage.getItem(key), kStorageKey);
}

// The game is at rest: loaded, taking taps, nothing moving.
export async function waitForRest(page, { timeout = 20000, polling = 100 } = {}) {
    await page.waitForFunction(() => HexmergeView.ready, { timeout });
    await page.waitForFunction(() => {
        const state = JSON.parse(Module.UTF8ToString(Module._hexmerge_dump()));
        return !state.loading && state.handleEnable;
    }, { timeout, polling });
}

export function dump(page) {
    return page.evaluate(() => JSON.parse(Module.UTF8ToString(Module._hexmerge_dump())));
}

// Waits until the turn counter has moved past `stepNum` and the game is at rest again.
export async function waitForTurnAfter(page, stepNum) {
    await page.waitForFunction((before) => {
        const state = JSON.parse(Module.UTF8ToString(Module._hexmerge_dump()));
        return state.stepNum > before && state.handleEnable;
    }, { timeout: 10000 }, stepNum);
    await waitForRest(page);
}

function parsePixel(text) {
    if (!text) return null;
    const [x, y] = text.split(',').map(Number);
    return { x, y };
}

export async function cellPixel(page, tag) {
    return parsePixel(await page.evaluate((t) => Module.UTF8ToString(Module._hexmerge_cell_pixel(t)), tag));
}

// A screen control by its name in the driver's `press` (menu, music, sound, ...).
export async function controlPixel(page, name) {
    return parsePixel(await page.evaluate((n) => Module.ccall('hexmerge_control_pixel', 'string',
        ['string'], [n]), name));
}

// The board as [tag, piece] pairs, the part of the state a placement decides.
export function boardOf(state) {
    return JSON.stringify(state.cells.map((cell) => [cell[0], cell[1]]));
}

export function emptyCells(state) {
    return state.cells.filter((cell) => cell[1] === 0).map((cell) => cell[0]);
}

// The canvas's pixels in a square around a point (canvas pixels are CSS pixels here).
export function pixelsAround(page, point, radius) {
    return page.evaluate(({ x, y, r }) => {
        const copy = document.createElement('canvas');
        const canvas = document.getElementById('game');
        copy.width = canvas.width;
        copy.height = canvas.height;
        copy.getContext('2d').drawImage(canvas, 0, 0);
        return Array.from(copy.getContext('2d').getImageData(x - r, y - r, 2 * r, 2 * r).data);
    }, { x: Math.round(point.x), y: Math.round(point.y), r: radius });
}

export function changedShare(before, after) {
    let changed = 0;
    for (let i = 0; i < before.length; i += 4) {
        const d = Math.abs(before[i] - after[i]) + Math.abs(before[i + 1] - after[i + 1]) +
                  Math.abs(before[i + 2] - after[i + 2]);
        if (d > 30) ++changed;
    }
    return changed / (before.length / 4);
}

export function pause(milliseconds) {
    return new Promise((done) => setTimeout(done, milliseconds));
}

// Plays the page's game, each piece where it merges when it can, until a turn has merged or
// `mostTurns` have passed; `afterTurn(state)` sees the state after each turn. The last state.
export async function playUntilMerged(page, { mostTurns = 40, afterTurn = async () => {} } = {}) {
    let state = await dump(page);
    const pixels = [];
    for (let tag = 1; tag <= state.cells.length; ++tag) {
        const point = await cellPixel(page, tag);
        pixels.push([point.x, point.y]);
    }
    const neighbours = neighboursByDistance(pixels);
    for (let turn = 0; turn < mostTurns && state.stats.fitCheck === 0 && state.message === null; ++turn) {
        const tag = chooseTap(state, neighbours);
        if (tag === null) break;
        await page.mouse.click(...pixels[tag - 1]);
        await waitForTurnAfter(page, state.stepNum);
        state = await dump(page);
        await afterTurn(state);
    }
    return state;
}
