// The web build in a real browser (Debian's chromium, driven by puppeteer-core):
//   node tests/web/browser.mjs SITE_DIR ARTEFACT_DIR
// The page loads with no console error; a click on a cell's place on the screen puts a piece
// there (the pixels there change); a reload resumes the same board, and so does one with no
// network; a screenshot of the running game is kept in ARTEFACT_DIR.
import { mkdtempSync, mkdirSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import puppeteer from 'puppeteer-core';

import { serve } from '../../scripts/serve-web.mjs';
import { findChromium, chromiumArguments } from './chromium.mjs';

const [site, artefacts] = process.argv.slice(2);
if (!site || !artefacts) {
    console.error('usage: browser.mjs SITE_DIR ARTEFACT_DIR');
    process.exit(2);
}
mkdirSync(artefacts, { recursive: true });

const results = [];
function check(name, ok, detail = '') {
    results.push(ok);
    console.log(`${ok ? 'ok' : 'FAIL'} ${name}${detail ? `: ${detail}` : ''}`);
}

const server = await serve(site, 0);
const address = `http://127.0.0.1:${server.address().port}/`;
const profile = mkdtempSync(join(tmpdir(), 'hexmerge-chromium-'));
const browser = await puppeteer.launch({
    executablePath: findChromium(),
    args: chromiumArguments(profile),
    defaultViewport: { width: 540, height: 960, deviceScaleFactor: 1 },
});

// The game is at rest: loaded, taking taps, nothing moving.
async function waitForRest(page) {
    await page.waitForFunction(() => HexmergeView.ready, { timeout: 20000 });
    await page.waitForFunction(() => {
        const state = JSON.parse(Module.UTF8ToString(Module._hexmerge_dump()));
        return !state.loading && state.handleEnable;
    }, { timeout: 20000, polling: 100 });
}

function dump(page) {
    return page.evaluate(() => JSON.parse(Module.UTF8ToString(Module._hexmerge_dump())));
}

async function cellPixel(page, tag) {
    const text = await page.evaluate((t) => Module.UTF8ToString(Module._hexmerge_cell_pixel(t)), tag);
    const [x, y] = text.split(',').map(Number);
    return { x, y };
}

// The canvas's pixels in a square around a point (canvas pixels are CSS pixels here).
function pixelsAround(page, point, radius) {
    return page.evaluate(({ x, y, r }) => {
        const copy = document.createElement('canvas');
        const canvas = document.getElementById('game');
        copy.width = canvas.width;
        copy.height = canvas.height;
        copy.getContext('2d').drawImage(canvas, 0, 0);
        return Array.from(copy.getContext('2d').getImageData(x - r, y - r, 2 * r, 2 * r).data);
    }, { x: Math.round(point.x), y: Math.round(point.y), r: radius });
}

function changedShare(before, after) {
    let changed = 0;
    for (let i = 0; i < before.length; i += 4) {
        const d = Math.abs(before[i] - after[i]) + Math.abs(before[i + 1] - after[i + 1]) +
                  Math.abs(before[i + 2] - after[i + 2]);
        if (d > 30) ++changed;
    }
    return changed / (before.length / 4);
}

try {
    const page = await browser.newPage();
    const problems = [];
    page.on('console', (message) => {
        if (message.type() === 'error') problems.push(message.text());
    });
    page.on('pageerror', (error) => problems.push(error.message));
    page.on('requestfailed', (request) => problems.push(`failed: ${request.url()}`));

    // A returning player, so the guide does not cover the board.
    await page.goto(address, { waitUntil: 'load' });
    await page.evaluate(() => localStorage.clear());
    await page.evaluate(() => localStorage.setItem('hexmerge.prefs',
        'hexmerge-preferences 1\ni\tIsNewPlayer\t0\n'));
    await page.reload({ waitUntil: 'load' });
    await waitForRest(page);
    check('the page loads with no console error', problems.length === 0, problems.join(' | '));

    const before = await dump(page);
    const empty = before.cells.find((cell) => cell[1] === 0);
    const tag = empty[0];
    const point = await cellPixel(page, tag);
    const pixelsBefore = await pixelsAround(page, point, 20);
    await page.mouse.click(point.x, point.y);
    await page.waitForFunction((t) => {
        const state = JSON.parse(Module.UTF8ToString(Module._hexmerge_dump()));
        return state.cells[t - 1][1] !== 0 && state.handleEnable;
    }, { timeout: 10000 }, tag);
    await waitForRest(page);
    await new Promise((done) => setTimeout(done, 300));
    const after = await dump(page);
    const share = changedShare(pixelsBefore, await pixelsAround(page, point, 20));
    check('a click on a cell places one piece there', after.stepNum === before.stepNum + 1 &&
          after.cells[tag - 1][1] !== 0, `cell ${tag} holds ${after.cells[tag - 1][1]}, turn ${after.stepNum}`);
    check('the pixels at the cell change', share > 0.1, `${Math.round(share * 100)}% changed`);
    await page.screenshot({ path: join(artefacts, 'browser-game.png') });

    await page.reload({ waitUntil: 'load' });
    await waitForRest(page);
    const resumed = await dump(page);
    const board = (state) => JSON.stringify(state.cells.map((cell) => [cell[0], cell[1]]));
    check('a reload resumes the same board', board(resumed) === board(after) &&
          resumed.newPiece === after.newPiece && resumed.score === after.score);
    check('no console error after playing and reloading', problems.length === 0, problems.join(' | '));

    // After one visit the service worker has everything: the game starts with no network.
    await page.evaluate(() => navigator.serviceWorker.ready);
    await page.setOfflineMode(true);
    await page.reload({ waitUntil: 'load' });
    await waitForRest(page);
    const offline = await dump(page);
    check('with no network the page starts the same game', board(offline) === board(after));
    await page.setOfflineMode(false);
} finally {
    await browser.close();
    server.close();
    rmSync(profile, { recursive: true, force: true });
}

const failed = results.filter((ok) => !ok).length;
console.log(`${results.length - failed} passed, ${failed} failed`);
process.exit(failed === 0 ? 0 : 1);
